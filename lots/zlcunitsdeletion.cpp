#include "lots/zlcunitsdeletion.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>

#include <utility>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "lots/zlcrecyclebin.h"

namespace {

// The server takes the requests one by one; a short gap keeps them apart.
const int kCheckSpacingMs = 5;

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

void inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, boxTitle(), sText);
}

bool askYesNo(QWidget *pParent, const QString &sText)
{
    return QMessageBox::question(pParent, boxTitle(), sText, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
           == QMessageBox::Yes;
}

QString noSelectionText()
{
    return QObject::tr("Please select one or more units before choosing this option.");
}

// A count over the listed units; a failed query, or a list that is not all
// numbers, counts as found so that the caller takes the careful path.
bool countsAny(const QString &sSql, const QString &sList, const QString &sUserName = QString())
{
    if (!ZlcRecycleBin::isUnitIdList(sList))
        return true;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(sSql.arg(sList));
    if (sSql.contains(QLatin1String(":user")))
        query.bindValue(QStringLiteral(":user"), sUserName);
    if (!query.exec() || !query.next())
        return true;
    return query.value(0).toLongLong() > 0;
}

} // namespace

ZlcUnitsDeletion::ZlcUnitsDeletion(QWidget *pPane, const UserEntry *pUser,
                                   std::function<QStringList()> selectedUnitIds)
    : QObject(pPane), m_pPane(pPane), m_pUser(pUser), m_selectedUnitIds(std::move(selectedUnitIds))
{
}

// ---- deleting -------------------------------------------------------------

void ZlcUnitsDeletion::deleteSelected(bool bAdministrator)
{
    const QStringList ids = m_selectedUnitIds();
    if (ids.isEmpty()) {
        inform(m_pPane, noSelectionText());
        return;
    }
    const QString sList = ids.join(QLatin1Char(','));
    if (!bAdministrator && hasUnitsOfOtherUsers(sList)) {
        inform(m_pPane, tr("One or more of the selected units have not been audited by the current user, and cannot be "
                        "deleted.\nPlease unselect those units and try again."));
        return;
    }
    const QString sQuestion =
        hasAuditedUnits(sList)
            ? tr("One or more of the selected units have been audited.\nAre you sure you want to delete them?")
            : tr("Delete the selected unit(s), are you sure?");
    if (!askYesNo(m_pPane, sQuestion))
        return;
    if (ZlcRecycleBin::switchOn(QStringLiteral("SafeDelete")))
        startUnitsSafeDelete(ids);
    else
        emit removeUnits(sList);
}

bool ZlcUnitsDeletion::hasUnitsOfOtherUsers(const QString &sList) const
{
    // The latest audit counts: the second one once it happened.
    return countsAny(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID IN (%1) AND "
                                    "COALESCE(IF(RAudited <> '2001-01-01 00:00:00', RUser, User), '') <> :user"),
                     sList, m_pUser ? m_pUser->userName() : QString());
}

bool ZlcUnitsDeletion::hasAuditedUnits(const QString &sList) const
{
    return countsAny(QStringLiteral("SELECT COUNT(*) FROM Units WHERE Audited <> '2001-01-01 00:00:00' AND UnitID IN (%1)"),
                     sList);
}

// ---- the safe delete's wait -----------------------------------------------

void ZlcUnitsDeletion::startUnitsSafeDelete(const QStringList &lUnitIds)
{
    m_safeDeleteWait.start(
        m_pPane, tr("Checking if any of the units are in use, please wait..."), [this] { OnSafeDeleteTimeout(); },
        [this] { OnResetSafeDeleteTimer(); });

    m_nPendingAnswers = lUnitIds.size();
    m_lChecksToSend.clear();
    for (const QString &sId : lUnitIds)
        m_lChecksToSend << sId.toUInt();
    // The first request, too, leaves from the event loop, behind the wait that start() showed.
    QTimer::singleShot(0, this, &ZlcUnitsDeletion::sendNextCheck);
}

void ZlcUnitsDeletion::sendNextCheck()
{
    // Each request is timed from the one before, so a busy moment of the
    // event loop cannot send two at once; a wait that ended sends no more.
    if (!m_safeDeleteWait.isRunning() || m_lChecksToSend.isEmpty())
        return;
    emit checkUnitInUse(m_lChecksToSend.takeFirst());
    if (!m_lChecksToSend.isEmpty())
        QTimer::singleShot(kCheckSpacingMs, this, &ZlcUnitsDeletion::sendNextCheck);
}

void ZlcUnitsDeletion::unitInUseAnswer(quint32 nUnitID)
{
    // Answers after the wait ended (time-out, cancel, a refusal) find no timer.
    if (!m_safeDeleteWait.isRunning())
        return;
    if (nUnitID != 0) {
        OnResetSafeDeleteTimer();
        inform(m_pPane, tr("Unit %1 is currently in use and cannot be deleted.").arg(nUnitID));
        return;
    }
    if (--m_nPendingAnswers > 0)
        return;
    OnResetSafeDeleteTimer();
    emit removeUnits(m_selectedUnitIds().join(QLatin1Char(',')));
}

void ZlcUnitsDeletion::OnSafeDeleteTimeout()
{
    if (!m_safeDeleteWait.tick())
        return;
    OnResetSafeDeleteTimer();
    inform(m_pPane, tr("One or more of the selected units are currently in use and cannot be deleted."));
}

void ZlcUnitsDeletion::OnResetSafeDeleteTimer()
{
    m_safeDeleteWait.stop();
}

// ---- restoring from the bin -----------------------------------------------

void ZlcUnitsDeletion::restoreSelected()
{
    if (!mayStartRestore(m_pPane))
        return;
    const QStringList ids = m_selectedUnitIds();
    if (ids.isEmpty()) {
        inform(m_pPane, noSelectionText());
        return;
    }
    emit restoreUnits(ids.join(QLatin1Char(',')));
}

int ZlcUnitsDeletion::connectedMachineCount(QString *pError)
{
    // Seeing the other sessions takes the PROCESS privilege; without it only
    // our own would be listed and the restore guard would always pass.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("SELECT user FROM information_schema.processlist "
                                   "WHERE user = 'zlbcclient' OR user = 'zlbcmanager' "))) {
        if (pError)
            *pError = query.lastError().databaseText();
        return -1;
    }
    int nClients = 0;
    int nManagers = 0;
    while (query.next()) {
        const QString sUser = query.value(0).toString();
        if (sUser == QLatin1String("zlbcclient"))
            ++nClients;
        else if (sUser == QLatin1String("zlbcmanager"))
            ++nManagers;
    }
    return nClients + nManagers - (nManagers > 0 ? 1 : 0);
}

bool ZlcUnitsDeletion::mayStartRestore(QWidget *pParent)
{
    // A count that cannot be read refuses: the restore must not run beside
    // stations that may be creating units.
    QString sError;
    const int nMachines = connectedMachineCount(&sError);
    if (nMachines < 0) {
        inform(pParent, sError);
        return false;
    }
    if (nMachines > 0) {
        inform(pParent, tr("There are %1 machines currently connected to the server. The restoration process cannot be "
                           "initiated until all the active connections are terminated. \nPlease shut down all the "
                           "connected machines and retry the operation.")
                            .arg(nMachines));
        return false;
    }
    return askYesNo(pParent, tr("To guarantee that all the selected units can be successfully restored, please make "
                                "sure that no machines are started from the server during the process. \nAre you "
                                "ready to proceed?"));
}
