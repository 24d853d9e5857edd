// What the lots pane does on the user's request: status changes, the lot
// dialog, the duplicate device mode, collapsing and the grid settings.
#include "lots/zlclotsview.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

#include "core/zlcglobal.h"
#include "lots/zlcaddlotdlg.h"
#include "lots/zlcclientview.h"
#include "core/zlcgridsettings.h"
#include "lots/zlclotsmodel.h"
#include "lots/zlcpanecollapser.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

// Gives the pane time to appear before the first load starts, see showEvent.
constexpr int kFirstLoadDelayMs = 150;

// Saving and restoring defaults must use the same name, or the defaults would be restored for a
// different layout.
const char kLayoutName[] = "client_tbl_lots";

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

} // namespace

// Only an explicit Yes returns true; closing the box counts as No.
bool ZlcLotsView::askYesNo(const QString &sText)
{
    return QMessageBox::question(this, boxTitle(), sText, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// ---- reloads --------------------------------------------------------------

void ZlcLotsView::reloadAnnouncing()
{
    // Raised before the reload, so that it is already set when the reload looks for a focused lot.
    m_bForcedNotice = true;
    OnFilterLots();
}

void ZlcLotsView::OnReload()
{
    reloadAnnouncing();
}

void ZlcLotsView::OnRefresh()
{
    reloadAnnouncing();
}

void ZlcLotsView::OnInitializeLots()
{
    OnFilterLots();
}

void ZlcLotsView::OnInitializeControls()
{
    // Only an expanded pane has a collapse to ask for.
    if (m_pCollapser->isExpanded())
        m_pCollapser->restoreState();
}

void ZlcLotsView::showEvent(QShowEvent *pEvent)
{
    QWidget::showEvent(pEvent);
    // True only for the first show. Later ones keep the loaded list and just send the signal
    // below.
    if (!m_bInitialised) {
        m_bInitialised = true;
        QTimer::singleShot(kFirstLoadDelayMs, this, &ZlcLotsView::OnInitializeLots);
    }
    emit OnLotsTabShowing(true);
}

void ZlcLotsView::hideEvent(QHideEvent *pEvent)
{
    QWidget::hideEvent(pEvent);
    emit OnLotsTabShowing(false);
}

// ---- lots -----------------------------------------------------------------

void ZlcLotsView::OnAddLot()
{
    ZlcAddLotDlg dialog(this, 0);
    connect(&dialog, &ZlcAddLotDlg::OnNotifyAddLot, this, &ZlcLotsView::OnNotifyAddLot);
    if (dialog.exec() == QDialog::Accepted)
        OnFilterLots();
}

void ZlcLotsView::OnNotifyAddLot(quint32 nLotID)
{
    if (m_pTab)
        m_pTab->notifyLotChange(QStringLiteral("Lots-%1").arg(nLotID), false);
}

void ZlcLotsView::OnEdtLot()
{
    // Open (0) and pending (2) lots may be edited. The test stands here as well because the slot
    // can be reached without the Edit button.
    if (m_nFocusedStatus != 0 && m_nFocusedStatus != 2) {
        QMessageBox::information(this, boxTitle(), tr("The lot is closed and cannot be edited"));
        return;
    }
    ZlcAddLotDlg dialog(this, m_nFocusedLotId);
    if (dialog.exec() == QDialog::Accepted)
        OnFilterLots();
}

void ZlcLotsView::OnToggleStatus()
{
    // An unaudited unit does not forbid closing, it only changes the question. Any status other
    // than 0 and 1 returns before the database is touched.
    if (m_nFocusedStatus == 0) {
        if (!confirmCloseLot())
            return;
    } else if (m_nFocusedStatus == 1) {
        if (!askYesNo(tr("Re-open the lot?")))
            return;
    } else {
        return;
    }
    toggleLotStatus();
    reloadAnnouncing();
}

bool ZlcLotsView::confirmCloseLot()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = :lotId AND Audited = '2001-01-01 00:00:00' "));
    query.bindValue(QStringLiteral(":lotId"), m_nFocusedLotId);
    qlonglong pending = 0;
    // On a failed query the count stays 0 and the plain question is asked.
    if (query.exec() && query.next())
        pending = query.value(0).toLongLong();
    if (pending != 0)
        return askYesNo(tr("%1 unit(s) in this lot have not been audited yet. Do you want to close it anyway?")
                            .arg(pending));
    return askYesNo(tr("Do you want to close the lot?"));
}

void ZlcLotsView::toggleLotStatus()
{
    // A failure stays silent: the reload that follows shows the old status.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("UPDATE Lots SET Status = :status WHERE LotID = :lotId "));
    // An open lot becomes closed, anything else open, so the caller has to let only 0 and 1
    // through. The focused status is still the old one here; the reload comes later.
    query.bindValue(QStringLiteral(":status"), m_nFocusedStatus == 0 ? 1 : 0);
    query.bindValue(QStringLiteral(":lotId"), m_nFocusedLotId);
    query.exec();
}

void ZlcLotsView::OnAddToSelUnits()
{
    emit OnAddLotToSelectedUnits(m_nFocusedLotId);
}

void ZlcLotsView::OnDuplDevShortcutActivated()
{
    if (!askYesNo(tr("Do you want to activate the duplicate device deletion mode?")))
        return;
    if (ZlcGlobal *pGlobal = ZlcGlobal::instance())
        pGlobal->setDuplicateDeletionMode(true);
    // Clearing the id before the reload drops the old focus, since the lot may not be among those
    // with duplicate devices.
    m_nFocusedLotId = 0;
    OnFilterLots();
    m_pLblDuplicateDevMode->show();
    emit OnDuplicateMode();
}

// ---- collapsing -----------------------------------------------------------

void ZlcLotsView::OnToggleClicked(bool bChecked)
{
    m_pCollapser->toggle(bChecked);
}

// ---- grid settings --------------------------------------------------------

void ZlcLotsView::OnSetStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
}

void ZlcLotsView::OnSaveGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

// The order matters: the stored layout is put back to its defaults first, then the grid is set up
// again, and the reload fills it last.
void ZlcLotsView::OnRestoreDefaultGridSettings()
{
    ZlcGridSettings::restoreDefaults(kLayoutName);
    setupLotsGrid();
    OnFilterLots();
}

// Unlike OnRestoreDefaultGridSettings this does not touch the stored layout. The view is reset
// last, once the grid is set up and the reload has been asked for.
void ZlcLotsView::OnResetLotsGrid()
{
    setupLotsGrid();
    OnFilterLots();
    ZlxQtitanGridCfg::resetGrid(m_pView);
}
