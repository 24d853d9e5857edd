#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "core/ownconnection.h"

class QJsonArray;
class QJsonObject;
class QSqlQuery;
class QWidget;

// The import of a lot exchange file's content: the lot under a new LotID,
// its units under their own or new UnitIDs, and their devices and
// pictures, every value of the file bound. It is one transaction on a
// connection of the import's own, which never reconnects by itself: it
// commits the whole lot or nothing, and a connection lost half-way fails it
// instead of going on in a new session. The first statement that fails, or
// an element that is not an object, ends it and everything rolls back.
class ZlcLotImport : public QObject
{
    Q_OBJECT

public:
    // progress hears the units inserted so far of how many there are;
    // busy is told true while the rows go in and false after.
    using Progress = std::function<void(int nDone, int nTotal)>;
    using Busy = std::function<void(bool bBusy)>;

    // pPane parents the messages, the questions and the range chooser.
    ZlcLotImport(QWidget *pPane, Progress progress, Busy busy);
    ~ZlcLotImport() override;

    // The LotID of the last import's lot; 0 until an import inserted one.
    quint32 newLotId() const { return m_nNewLotId; }

    // Imports the document root, whose memory goes before the commit; with
    // bNewRange the units take new UnitIDs from a range the user picks (as
    // they do when their own are taken). Tells the user how it ended.
    void run(QJsonObject &root, bool bNewRange);

private:
    struct ImportRun;

    bool startImport();
    bool prepareImportQueries();
    bool importLot(const QJsonObject &root, bool bNewRange);
    bool lotNumberConfirmed(const QString &sNumber);
    bool importUnits(const QJsonArray &units, bool bNewRange);
    bool unitIdsExist(const QJsonArray &units);
    bool importUnit(quint32 nUnitId, const QJsonObject &unit);
    bool importDevice(quint32 nUnitId, const QJsonObject &device);
    bool importPicture(quint32 nUnitId, const QJsonObject &picture);
    // Runs a statement of the import; a refused one is shown with the
    // database's text, as a critical box when bCritical.
    bool insertRow(QSqlQuery &query, bool bCritical = false);
    void inform(const QString &sText);

    QWidget *m_pPane;
    Progress m_progress;
    Busy m_busy;
    quint32 m_nNewLotId = 0;
    // Set when the user declined to go on, so that no failure message follows.
    bool m_bQuietFailure = false;
    ZlcOwnConnection m_importConnection;
    // The connection's transaction and statements while an import runs.
    std::unique_ptr<ImportRun> m_pImport;
};
