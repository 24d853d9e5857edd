/*
 * Decides what happens when lots and units are deleted, purged or restored, and leaves the
 * database changes to a ZlcRecycleBin built on the spot for the lot in focus. deleteLot() chooses
 * between a purge, a refusal, a direct removal and a safe delete. A safe delete goes out as
 * checkLotInUse and ends either in lotInUseAnswer() or in the time-out; whichever comes first
 * stops the wait, and an answer that finds no running wait is dropped. The change signals are
 * emitted only after the recycle bin call has reported success.
 */
#include "lots/zlclotdeletion.h"

#include <QMessageBox>
#include <QSqlQuery>
#include <QVariant>

#include <utility>

#include "core/zlcglobal.h"
#include "lots/zlcrecyclebin.h"
#include "lots/zlcunitsdeletion.h"

namespace {

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

// Without a ZlcGlobal instance this reads as "not in the bin", so deleteLot() then takes the
// ordinary path with its closed-lot check.
bool inRecycleBin()
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return pGlobal && pGlobal->recycleBinMode();
}

} // namespace

// The callback is invoked without a check, so it must not be empty: calling an empty std::function
// throws. The pane becomes the QObject parent and destroys this object with itself.
ZlcLotDeletion::ZlcLotDeletion(QWidget *pPane, std::function<quint32()> focusedLot)
    : QObject(pPane), m_pPane(pPane), m_focusedLot(std::move(focusedLot))
{
}

bool ZlcLotDeletion::askYesNo(const QString &sText)
{
    return QMessageBox::question(m_pPane, boxTitle(), sText, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void ZlcLotDeletion::inform(const QString &sText)
{
    QMessageBox::information(m_pPane, boxTitle(), sText);
}

// ---- deleting a lot -------------------------------------------------------

void ZlcLotDeletion::deleteLot(int nStatus)
{
    if (m_focusedLot() == 0)
        return;
    if (inRecycleBin()) {
        purgeFocusedLot();
        return;
    }
    // Tested after the bin branch, so a lot in the bin is purged whatever its status.
    if (nStatus != 1) {
        inform(tr("Only closed Lots can be deleted. Please close the Lot before deleting."));
        return;
    }
    if (!askYesNo(tr("Delete lot %1, its units and its devices. Are you sure?").arg(m_focusedLot())))
        return;
    // The count runs only after the first Yes, and the second question appears only for a lot with
    // audited units.
    if (lotHasAuditedUnits()
        && !askYesNo(tr("Warning: This lot has units that have been audited.\nAre you sure you want to delete the lot?")))
        return;
    if (!ZlcRecycleBin::switchOn(QStringLiteral("SafeDelete"))) {
        removeLotAndNotify();
        return;
    }
    startLotSafeDelete();
}

bool ZlcLotDeletion::lotHasAuditedUnits() const
{
    // A count that cannot be read asks the stronger question.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // A unit whose Audited is NULL is not counted, because a comparison with NULL is not true in
    // SQL.
    query.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM Units WHERE Audited <> '2001-01-01 00:00:00' AND LotID = :lotId"));
    query.bindValue(QStringLiteral(":lotId"), m_focusedLot());
    if (!query.exec() || !query.next())
        return true;
    return query.value(0).toLongLong() > 0;
}

void ZlcLotDeletion::removeLotAndNotify()
{
    // Taken once, so that lotRemoved names the lot that was removed even if a listener of
    // listChanged moves the focus in between.
    const quint32 nLotId = m_focusedLot();
    ZlcRecycleBin bin(m_pPane, nLotId);
    if (!bin.removeLot())
        return;
    emit listChanged(false);
    emit lotRemoved(nLotId);
}

// ---- the safe delete's wait -----------------------------------------------

void ZlcLotDeletion::startLotSafeDelete()
{
    // The wait has to run before the signal goes out: a directly connected receiver may answer
    // within the emit, and lotInUseAnswer() drops an answer that finds no running wait.
    m_safeDeleteWait.start(
        m_pPane, tr("Checking if the lot is in use, please wait..."), [this] { OnSafeDeleteTimeout(); },
        [this] { OnResetSafeDeleteTimer(); });
    emit checkLotInUse(m_focusedLot());
}

void ZlcLotDeletion::OnSafeDeleteTimeout()
{
    if (!m_safeDeleteWait.tick())
        return;
    // Stopped before the box opens, because a modal box runs its own event loop, in which further
    // time-outs could arrive.
    OnResetSafeDeleteTimer();
    inform(tr("The selected lot seems to be in use and cannot be deleted."));
}

void ZlcLotDeletion::OnResetSafeDeleteTimer()
{
    m_safeDeleteWait.stop();
}

void ZlcLotDeletion::lotInUseAnswer(quint32 nLotID)
{
    // An answer after the wait ended (time-out, cancel) finds no timer.
    if (!m_safeDeleteWait.isRunning())
        return;
    OnResetSafeDeleteTimer();
    if (nLotID == 0)
        removeLotAndNotify();
    else
        inform(tr("Lot %1 is currently in use and cannot be deleted.").arg(nLotID));
}

// ---- units leaving and returning ------------------------------------------

void ZlcLotDeletion::removeUnits(const QString &sUnitsList)
{
    ZlcRecycleBin bin(m_pPane, m_focusedLot());
    if (bin.removeUnits(sUnitsList))
        emit listChanged(true);
}

void ZlcLotDeletion::restoreUnitsFromBin(const QString &sUnitsList)
{
    ZlcRecycleBin bin(m_pPane, m_focusedLot());
    if (!bin.restoreUnitsFromBin(sUnitsList))
        return;
    inform(tr("Restore completed successfully."));
    emit listChanged(true);
}

// ---- the recycle bin ------------------------------------------------------

void ZlcLotDeletion::purgeFocusedLot()
{
    // No change notice: the stations never saw the lot in the bin.
    if (!askYesNo(tr("Permamentely delete lot %1, its units and its devices. Are you sure?").arg(m_focusedLot())))
        return;
    ZlcRecycleBin bin(m_pPane, m_focusedLot());
    if (bin.purgeLotFromBin())
        emit listChanged(true);
}

void ZlcLotDeletion::emptyBin()
{
    // No focused lot is required here, unlike in restoreLot(), since the question covers the whole
    // bin.
    if (!askYesNo(tr("Permamently delete all lots and units from the Recycle Bin? This action cannot be undone.")))
        return;
    ZlcRecycleBin bin(m_pPane, m_focusedLot());
    if (!bin.emptyBin())
        return;
    inform(tr("Recycle Bin emptied successfully"));
    emit listChanged(true);
}

void ZlcLotDeletion::restoreLot()
{
    if (m_focusedLot() == 0)
        return;
    if (!ZlcUnitsDeletion::mayStartRestore(m_pPane))
        return;
    ZlcRecycleBin bin(m_pPane, m_focusedLot());
    if (!bin.restoreLot())
        return;
    inform(tr("Restore completed successfully."));
    emit listChanged(true);
}
