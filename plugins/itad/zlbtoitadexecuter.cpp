// The run of one upload: connections, the checks before the transaction,
// the transaction itself and the hand-over of requests to the user
// interface thread.

#include "plugins/itad/zlbtoitadexecuter.h"

#include "plugins/itad/zlbtoitaddevicedata.h"
#include "plugins/itad/zlbtoitadtablewriter.h"

#include <QEventLoop>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#include <utility>

namespace {

const char kItadConnection[] = "ITADDbConn";
// Tags this plug-in's deciphering requests and names its main connection.
const char kRequestId[] = "5f0c2a6e-8d3b-4c71-9a42-1e7b9d3c6f08";

const char kAccessDenied[] = "ITAD Connect: ERROR: 1000\nPlease contact Kelvaro support";
const char kUnreachable[] = "ITAD Connect: Incorrect MySQL Server IP Address and/or Port";
const char kOtherConnectError[] = "ITAD Connect: ERROR: 1001\nPlease contact Kelvaro support";

QString connectErrorText(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("1045"))
        return QLatin1String(kAccessDenied);
    if (code == QLatin1String("2002") || code == QLatin1String("2003"))
        return QLatin1String(kUnreachable);
    return QLatin1String(kOtherConnectError);
}

QString errorText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

void removeConnection(const QString &sName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(sName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(sName);
}

} // namespace

ZlbToITADExecuter::ZlbToITADExecuter(const QString &sMainHost, int nMainPort, const QString &sMainDbName,
                                     const QString &sMainUser, const QString &sMainPassword,
                                     const QString &sMainServerId, quint32 nEntityId, const QString &sItadHost,
                                     int nItadPort, const QString &sItadUser, const QString &sItadPassword,
                                     const QString &sItadDbName, quint32 nLotId, QObject *parent)
    : QThread(parent),
      m_nEntityId(nEntityId),
      m_sMainServerId(sMainServerId),
      m_sMainHost(sMainHost),
      m_nMainPort(nMainPort),
      m_sMainUser(sMainUser),
      m_sMainPassword(sMainPassword),
      m_sMainDbName(sMainDbName),
      m_sItadHost(sItadHost),
      m_nItadPort(nItadPort),
      m_sItadUser(sItadUser),
      m_sItadPassword(sItadPassword),
      m_sItadDbName(sItadDbName),
      m_nLotId(nLotId),
      m_sRequestId(QLatin1String(kRequestId))
{
}

void ZlbToITADExecuter::OnCancelProcess()
{
    m_bCancel = true;
    m_bOk = false;
    // A worker waiting for an answer that no one may give any more (the
    // dialog is going away) must not wait for ever.
    emit OnReceivedBAData();
    emit OnReceivedContinueUnsecUnitsAnswer();
    emit OnReceivedGenericYesNoAnswer();
}

void ZlbToITADExecuter::OnSetBAData(QString sIdentifier, QByteArray baData)
{
    if (sIdentifier != m_sRequestId)
        return;
    m_baAnswer = baData;
    emit OnReceivedBAData();
}

void ZlbToITADExecuter::OnSetUnsecUnitsListAnswer(bool bContinue)
{
    m_bContinue = bContinue;
    emit OnReceivedContinueUnsecUnitsAnswer();
}

void ZlbToITADExecuter::OnSetGenericYesNoAnswer(bool bAnswer)
{
    m_bYesNoAnswer = bAnswer;
    emit OnReceivedGenericYesNoAnswer();
}

void ZlbToITADExecuter::OnSendBAData()
{
    m_baAnswer.clear();
    emit OnGetBAData(m_sRequestId, m_baRequest);
}

void ZlbToITADExecuter::OnSendUnsecUnitsList()
{
    emit OnGetUnsecUnitsAnswer(m_sUnsecUnits);
}

void ZlbToITADExecuter::OnSendGenericYesNoQuestion()
{
    emit OnGetGenericYesNoAnswer(m_sQuestion);
}

void ZlbToITADExecuter::run()
{
    m_nItadLotId = 0;
    bool ok = connectMainDatabase();
    if (ok)
        ok = connectItadDatabase();
    if (ok)
        ok = uploadLot();
    m_bOk = ok;
    closeConnections();
    emit OnFinishedUpload(ok);
}

bool ZlbToITADExecuter::connectMainDatabase()
{
    return openConnection(m_sRequestId, m_sMainHost, m_nMainPort, m_sMainDbName, m_sMainUser, m_sMainPassword);
}

bool ZlbToITADExecuter::connectItadDatabase()
{
    return openConnection(QLatin1String(kItadConnection), m_sItadHost, m_nItadPort, m_sItadDbName, m_sItadUser,
                          m_sItadPassword);
}

// No automatic reconnect: a link dropped inside the transaction would come
// back in autocommit mode and leave a partial lot behind.
bool ZlbToITADExecuter::openConnection(const QString &sName, const QString &sHost, int nPort,
                                       const QString &sDbName, const QString &sUser, const QString &sPassword)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), sName);
    db.setHostName(sHost);
    db.setPort(nPort);
    db.setDatabaseName(sDbName);
    db.setUserName(sUser);
    db.setPassword(sPassword);
    db.setConnectOptions(QString());
    if (db.open())
        return true;
    emit OnError(connectErrorText(db.lastError()));
    return false;
}

void ZlbToITADExecuter::closeConnections()
{
    removeConnection(QLatin1String(kItadConnection));
    removeConnection(m_sRequestId);
}

QSqlDatabase ZlbToITADExecuter::mainDb() const
{
    return QSqlDatabase::database(m_sRequestId, false);
}

QSqlDatabase ZlbToITADExecuter::itadDb() const
{
    return QSqlDatabase::database(QLatin1String(kItadConnection), false);
}

bool ZlbToITADExecuter::uploadLot()
{
    if (isLotUploaded()) {
        emit OnInfo(QStringLiteral("This lot has already been uploaded."));
        return false;
    }
    if (!collectUnsecuredUnits())
        return false;
    emitTotalUnits();
    QSqlDatabase itad = itadDb();
    if (!itad.transaction()) {
        emit OnError(errorText(itad.lastError()));
        emit OnError(QStringLiteral("Upload failed."));
        return false;
    }
    ZlbToITADTableWriter tables(*this, mainDb(), itadDb(),
                                {m_nLotId, m_nEntityId, m_sMainServerId, m_nItadLotId});
    m_bOk = tables.write();
    return finishUpload();
}

bool ZlbToITADExecuter::isLotUploaded()
{
    m_nItadLotId = 0;
    m_sLotNumber.clear();
    QSqlQuery lot(mainDb());
    lot.prepare(QStringLiteral("SELECT Number FROM Lots WHERE LotID = :LotID"));
    lot.bindValue(QStringLiteral(":LotID"), m_nLotId);
    if (lot.exec()) {
        while (lot.next())
            m_sLotNumber = lot.value(0).toString();
    }
    QSqlQuery itad(itadDb());
    itad.prepare(QStringLiteral("SELECT LotID FROM Lots WHERE AudEntityID = :AudEntityID AND AudLotNumber = :AudLotNumber"));
    itad.bindValue(QStringLiteral(":AudEntityID"), m_nEntityId);
    itad.bindValue(QStringLiteral(":AudLotNumber"), m_sLotNumber);
    if (itad.exec() && itad.next()) {
        m_nItadLotId = itad.value(0).toUInt();
        return true;
    }
    return false;
}

// False when the user does not want to go on with unerased storage.
bool ZlbToITADExecuter::collectUnsecuredUnits()
{
    m_sUnsecUnits.clear();
    QSqlQuery query(mainDb());
    // In the units' order: without one the list's order is the plan's, which
    // a key the devices' reads use could change from one server to the next.
    query.prepare(QStringLiteral(
        "SELECT DISTINCT Units.UnitID FROM Units INNER JOIN Units_Devices ON Units.UnitID = Units_Devices.UnitID "
        "WHERE Units.LotID = :LotID AND Units_Devices.Category = 'STORAGE' AND Units_Devices.Erased IN (0, 1, 2) "
        "ORDER BY Units.UnitID"));
    query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    if (query.exec()) {
        QStringList units;
        while (query.next())
            units << QString::number(query.value(0).toUInt());
        m_sUnsecUnits = units.join(QStringLiteral(", "));
    }
    if (m_sUnsecUnits.isEmpty())
        return true;
    m_bContinue = false;
    if (!waitForAnswer(SIGNAL(OnReceivedContinueUnsecUnitsAnswer()), SLOT(OnSendUnsecUnitsList())))
        return false;
    return m_bContinue;
}

void ZlbToITADExecuter::emitTotalUnits()
{
    QSqlQuery query(mainDb());
    query.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM Units WHERE LotID = :LotID AND Audited <> '2001-01-01 00:00:00'"));
    query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    uint count = 0;
    if (query.exec() && query.next())
        count = query.value(0).toUInt();
    emit OnTotalUnits(count);
}

// Once the commit has gone through the lot is in the ITAD database, so a
// cancel that comes later no longer undoes anything: the lot is marked and
// reported as uploaded.
bool ZlbToITADExecuter::finishUpload()
{
    QSqlDatabase itad = itadDb();
    if (m_bOk && !canceled()) {
        if (itad.commit()) {
            markLotUploaded();
            emit OnInfo(QStringLiteral("Upload complete."));
            return true;
        }
        emit OnError(errorText(itad.lastError()));
        m_bOk = false;
    }
    itad.rollback();
    if (canceled())
        emit OnInfo(QStringLiteral("Upload canceled."));
    else
        emit OnError(QStringLiteral("Upload failed."));
    return m_bOk;
}

void ZlbToITADExecuter::markLotUploaded()
{
    QSqlQuery query(mainDb());
    query.prepare(QStringLiteral("UPDATE Lots SET Uploaded = NOW() WHERE LotID = :LotID"));
    query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    if (!query.exec())
        emit OnError(errorText(query.lastError()));
}

// Hands a request to this object's thread through a timer made here and
// waits for its answer. The timer fires only inside the loop, so the
// answer cannot come before the wait; a cancel ends the wait as well, and
// once canceled no new wait starts. False when the wait was canceled.
bool ZlbToITADExecuter::waitForAnswer(const char *pReceivedSignal, const char *pSendSlot)
{
    QEventLoop loop;
    connect(this, pReceivedSignal, &loop, SLOT(quit()));
    if (canceled())
        return false;
    QTimer::singleShot(m_nRequestIntervalMs, this, pSendSlot);
    loop.exec();
    return !canceled();
}

bool ZlbToITADExecuter::waitForBAData()
{
    return waitForAnswer(SIGNAL(OnReceivedBAData()), SLOT(OnSendBAData()));
}

QByteArray ZlbToITADExecuter::convertDeviceData(quint32 nType, QByteArray baData)
{
    return ZlbToITADDeviceData(*this).convert(nType, std::move(baData));
}

QByteArray ZlbToITADExecuter::decipher(const QByteArray &baData)
{
    if (baData.isEmpty() || canceled())
        return QByteArray();
    m_baRequest = baData;
    m_baAnswer.clear();
    if (!waitForBAData())
        return QByteArray();
    return m_baAnswer;
}
