#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.0 server on loopback answering fixed paths; with tls it
// speaks HTTPS with a self-signed certificate made for the test run, which
// no client trusts.
class TestHttpServer : public QTcpServer
{
public:
    struct Reply {
        int status = 200;
        QByteArray body{};
        QByteArray location{}; // sent as Location for a redirect
        QByteArray realm{};    // sent as a Basic challenge
        bool silent = false;   // reads the request and never answers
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
