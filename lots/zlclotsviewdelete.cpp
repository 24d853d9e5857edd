// How the lots pane deletes lots, waits for the server's in-use answer, and
// works the recycle bin: purge, empty, restore. The database work itself is
// the recycle bin's.
#include "lots/zlclotsview.h"

#include <QMessageBox>
#include <QSqlQuery>
#include <QTimer>

#include "core/zlcglobal.h"
#include "lots/zlcclientview.h"
#include "lots/zlcrecyclebin.h"
#include "lots/zlcunitsview.h"

namespace {

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

bool inRecycleBin()
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return pGlobal && pGlobal->recycleBinMode();
}

} // namespace

// ---- deleting a lot -------------------------------------------------------

void ZlcLotsView::OnRemLot()
{
    if (m_nFocusedLotId == 0)
        return;
    if (inRecycleBin()) {
        purgeFocusedLot();
        return;
    }
    if (m_nFocusedStatus != 1) {
        QMessageBox::information(this, boxTitle(),
                                 tr("Only closed Lots can be deleted. Please close the Lot before deleting."));
        return;
    }
    if (!askYesNo(tr("Delete lot %1, its units and its devices. Are you sure?").arg(m_nFocusedLotId)))
        return;
    if (lotHasAuditedUnits()
        && !askYesNo(tr("Warning: This lot has units that have been audited.\nAre you sure you want to delete the lot?")))
        return;
    if (!ZlcRecycleBin::switchOn(QStringLiteral("SafeDelete"))) {
        removeLotAndNotify();
        return;
    }
    startLotSafeDelete();
}

bool ZlcLotsView::lotHasAuditedUnits() const
{
    // A count that cannot be read asks the stronger question.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM Units WHERE Audited <> '2001-01-01 00:00:00' AND LotID = :lotId"));
    query.bindValue(QStringLiteral(":lotId"), m_nFocusedLotId);
    if (!query.exec() || !query.next())
        return true;
    return query.value(0).toLongLong() > 0;
}

void ZlcLotsView::removeLotAndNotify()
{
    const quint32 nLotId = m_nFocusedLotId;
    ZlcRecycleBin bin(this, nLotId);
    if (!bin.removeLot())
        return;
    OnFilterLots();
    if (m_pTab)
        m_pTab->notifyLotChange(QStringLiteral("Lots-%1").arg(nLotId), true);
}

// ---- the safe delete's wait -----------------------------------------------

void ZlcLotsView::startLotSafeDelete()
{
    m_safeDeleteWait.start(
        this, tr("Checking if the lot is in use, please wait..."), [this] { OnSafeDeleteTimeout(); },
        [this] { OnResetSafeDeleteTimer(); });
    emit OnCheckDeleteLot(m_nFocusedLotId);
}

void ZlcLotsView::OnSafeDeleteTimeout()
{
    if (!m_safeDeleteWait.tick())
        return;
    OnResetSafeDeleteTimer();
    QMessageBox::information(this, boxTitle(), tr("The selected lot seems to be in use and cannot be deleted."));
}

void ZlcLotsView::OnResetSafeDeleteTimer()
{
    m_safeDeleteWait.stop();
}

void ZlcLotsView::onLotInUseAnswer(quint32 nLotID)
{
    // An answer after the wait ended (time-out, cancel) finds no timer.
    if (!m_safeDeleteWait.isRunning())
        return;
    OnResetSafeDeleteTimer();
    if (nLotID == 0)
        removeLotAndNotify();
    else
        QMessageBox::information(this, boxTitle(), tr("Lot %1 is currently in use and cannot be deleted.").arg(nLotID));
}

// ---- units leaving and returning ------------------------------------------

void ZlcLotsView::removeUnits(const QString &sUnitsList)
{
    ZlcRecycleBin bin(this, m_nFocusedLotId);
    if (bin.removeUnits(sUnitsList))
        reloadAnnouncing();
}

void ZlcLotsView::restoreUnitsFromBin(const QString &sUnitsList)
{
    ZlcRecycleBin bin(this, m_nFocusedLotId);
    if (!bin.restoreUnitsFromBin(sUnitsList))
        return;
    QMessageBox::information(this, boxTitle(), tr("Restore completed successfully."));
    reloadAnnouncing();
}

// ---- the recycle bin ------------------------------------------------------

void ZlcLotsView::purgeFocusedLot()
{
    // No change notice: the stations never saw the lot in the bin.
    if (!askYesNo(tr("Permamentely delete lot %1, its units and its devices. Are you sure?").arg(m_nFocusedLotId)))
        return;
    ZlcRecycleBin bin(this, m_nFocusedLotId);
    if (bin.purgeLotFromBin())
        reloadAnnouncing();
}

void ZlcLotsView::OnEmptyBin()
{
    if (!askYesNo(tr("Permamently delete all lots and units from the Recycle Bin? This action cannot be undone.")))
        return;
    ZlcRecycleBin bin(this, m_nFocusedLotId);
    if (!bin.emptyBin())
        return;
    QMessageBox::information(this, boxTitle(), tr("Recycle Bin emptied successfully"));
    reloadAnnouncing();
}

void ZlcLotsView::OnRestoreLot()
{
    if (m_nFocusedLotId == 0)
        return;
    if (!ZlcUnitsView::mayStartRestore(this))
        return;
    ZlcRecycleBin bin(this, m_nFocusedLotId);
    if (!bin.restoreLot())
        return;
    QMessageBox::information(this, boxTitle(), tr("Restore completed successfully."));
    reloadAnnouncing();
}
