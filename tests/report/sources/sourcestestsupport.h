#pragma once

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexsection.h"

#include "support/report/pagrextesttextitem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTcpServer>

class PagrexDataSource;
class QTcpSocket;

// The texts of every row of an open source, from its first row on; none
// when the source has no valid first row.
QList<QStringList> allRows(PagrexDataSource *source);

// The test text item with a writer of its own (tag "wtext"): id, zValue,
// box and text, so that definitions with items can make a round trip.
class PagrexWritableTestItem : public PagrexTestTextItem
{
public:
    static const QString kWritableTag;

    explicit PagrexWritableTestItem(PagrexDef *definition);
    static void registerKind();

    bool read(PagrexXMLReader *reader) override;
    bool write(PagrexXMLWriter *writer) override;
};

// A section that keeps its items in its scene, placed at screen
// resolution from their millimetres, as the designer's sections do.
class PagrexSceneTestSection : public PagrexSection
{
public:
    using PagrexSection::PagrexSection;
    void addSceneItem(PagrexItem *item, bool fromDefinition) override;
};

class PagrexSceneTestDef : public PagrexDef
{
public:
    using PagrexDef::PagrexDef;
    PagrexSection *createSection() override;
};

// A small HTTP/1.0 server on loopback answering fixed paths; with tls it
// speaks HTTPS with a self-signed certificate made for the test run, which
// no client trusts.
class TestHttpServer : public QTcpServer
{
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray location; // sent as Location for a redirect
        QByteArray realm;    // sent as a Basic challenge
        bool silent = false; // reads the request and never answers
        // The body's second half follows this long after the first.
        int secondHalfDelayMs = 0;
    };

    explicit TestHttpServer(bool tls = false);
    void setReply(const QByteArray &path, const Reply &reply) { m_replies.insert(path, reply); }
    QString url(const QString &path) const;
    int requestCount() const { return m_requests; }
    // Slow replies whose second half was sent (or whose client had gone by then).
    int slowRepliesDone() const { return m_slowDone; }
    bool isTls() const { return m_tls; }
    // Whether the certificate and key for HTTPS could be made.
    static bool tlsReady();

protected:
    void incomingConnection(qintptr handle) override;

private:
    void answer(QTcpSocket *socket);

    QHash<QByteArray, Reply> m_replies;
    bool m_tls = false;
    int m_requests = 0;
    int m_slowDone = 0;
};
