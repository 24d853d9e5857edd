#include "selection/zlcselunitsview.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "lots/obscodelinks.h"
#include "lots/unitsgridsql.h"
#include "core/zlcgridsettings.h"
#include "lots/zlcunitsgridcolumns.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridmodelcontroller.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxframestyle.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

constexpr int kStylesDelayMs = 160;
constexpr int kFocusReportDelayMs = 10;

ZlcGlobal *global()
{
    return ZlcGlobal::instance();
}

// What makes two entries of the list the same unit: a text that reads as a
// whole number is that number (" 1001" and "01001" are unit 1001), any
// other text only itself.
QString unitKey(const QString &sId)
{
    bool bOk = false;
    const quint32 nId = sId.trimmed().toUInt(&bOk);
    return bOk ? QString::number(nId) : sId;
}

} // namespace

// The buttons' pictures live in this library and the lots library; a static
// library's resources are linked only when something names them.
static void initSelectionResources()
{
    Q_INIT_RESOURCE(zlclots);
    Q_INIT_RESOURCE(zlcselection);
}

ZlcSelUnitsView::ZlcSelUnitsView(QWidget *parent) : QWidget(parent)
{
    initSelectionResources();
    buildForm();
    setWindowTitle(tr("Selected units"));
    frm_Thdr->setStyleSheet(ZlxFrameStyle::sheet(frm_Thdr->objectName(), 0, QString()));

    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_pUsers = new ZlcUsers(this);
    m_pUsers->load();
    pCurrentUser = m_pUsers->user(global() ? global()->userName() : QString());
    bEditClosedLots = false;
    nFocusedUnitID = 0;
    bDoubleAuditing = global() && global()->doubleAuditing();

    createGrid();
    ZlcUnitsGridColumns::Options columns;
    columns.codeButton = GridCellButton::Always;
    columns.bShowPictureColumn = false;
    columns.bFirstCodesReadOnly = false;
    columns.pLotRestingList = UnitsGridSql::kAllLotsList;
    m_pColumns = new ZlcUnitsGridColumns(m_pView, m_pModel, columns, this);
    connect(m_pColumns, &ZlcUnitsGridColumns::editCodesRequested, this, &ZlcSelUnitsView::editObservCodes);
    OnResetUnitsGrid();
    loadSavedSearches();
    QTimer::singleShot(kStylesDelayMs, this, &ZlcSelUnitsView::OnSetStyles);
    ZlcGridSettings::addResetButton(m_pGridCfg, m_pGrid, this, &ZlcSelUnitsView::OnResetUnitsGrid,
                                    &ZlcSelUnitsView::OnSaveGridSettings,
                                    &ZlcSelUnitsView::OnRestoreDefaultGridSettings);

    connect(m_pView, &GridTableView::focusRowChanged, this, &ZlcSelUnitsView::OnUnitSelected);
    connect(m_pView, &GridTableView::editorLinkActivated, this, &ZlcSelUnitsView::OnActivateEditorLink);
    connect(m_pView, &GridTableView::editorStarting, this, &ZlcSelUnitsView::OnEditorStarting);
    connect(m_pView, &GridTableView::editorStopped, this, &ZlcSelUnitsView::OnEditorStopped);
    GridModelController *pController = m_pView->modelController();
    connect(pController, &GridModelController::changed, this, &ZlcSelUnitsView::OnUpdateUserCols);
    connectControls();
    applySiteButtons();

    updateActions();
    lne_AddUnits->setFocus();
    bLoading = false;
    bWaitCursor = false;
}

ZlcSelUnitsView::~ZlcSelUnitsView()
{
    m_pGridCfg->deleteLater();
}

void ZlcSelUnitsView::createGrid()
{
    m_pGrid = new Grid;
    m_pGrid->setViewType(Grid::TableView);
    m_pGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pView = m_pGrid->tableView();
    m_pModel = new ZlcUnitsModel(m_pGrid, bDoubleAuditing);
    m_pModel->setQuery(UnitsGridSql::emptyUnitsStatement(), ZlcGlobal::sharedDatabase());
    frm_Main->layout()->addWidget(m_pGrid);
}

// ---- the list and the title -------------------------------------------------

QString ZlcSelUnitsView::validUnitIdList() const
{
    // The list may hold anything a search, a lot or an import handed over;
    // only whole numbers are written into a statement.
    QStringList valid;
    for (const QString &sId : lUnitIds) {
        bool bOk = false;
        const quint32 nId = sId.trimmed().toUInt(&bOk);
        if (bOk)
            valid << QString::number(nId);
    }
    return valid.isEmpty() ? QStringLiteral("0") : valid.join(QLatin1Char(','));
}

void ZlcSelUnitsView::appendUnits(const QStringList &lUnitList)
{
    if (lUnitList.isEmpty() || (lUnitList.size() == 1 && lUnitList.first().isEmpty()))
        return;
    addNewUnitIds(lUnitList);
    reloadUnits();
    retitle();
}

void ZlcSelUnitsView::addNewUnitIds(const QStringList &lUnitList)
{
    QSet<QString> known;
    for (const QString &sId : qAsConst(lUnitIds))
        known.insert(unitKey(sId));
    for (const QString &sId : lUnitList) {
        if (!known.contains(unitKey(sId))) {
            known.insert(unitKey(sId));
            lUnitIds << sId;
        }
    }
}

void ZlcSelUnitsView::retitle()
{
    const QString sOldTitle = windowTitle();
    const int bracket = sOldTitle.indexOf(QLatin1Char('('));
    const QString sName = (bracket < 0 ? sOldTitle : sOldTitle.left(bracket)).trimmed();
    const QString sNewTitle = QStringLiteral("%1 (%2)").arg(sName).arg(lUnitIds.size());
    setWindowTitle(sNewTitle);
    emit OnChangeTabTitle(sOldTitle, sNewTitle);
}

void ZlcSelUnitsView::reloadUnits()
{
    const QString sList = validUnitIdList();
    bLoading = true;
    m_pModel->setDefectPictureKeys(ObsCodeLinks::readPictureKeys(sList, bDoubleAuditing));
    beginLoading();
    showUnitRows(QSqlQuery(UnitsGridSql::unitsStatement(QStringLiteral("UnitID IN (%1)").arg(sList)),
                           ZlcGlobal::sharedDatabase()));
}

void ZlcSelUnitsView::beginLoading()
{
    bLoading = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    bWaitCursor = true;
}

void ZlcSelUnitsView::endWaitCursor()
{
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    bWaitCursor = false;
}

void ZlcSelUnitsView::showUnitRows(const QSqlQuery &rows)
{
    const quint32 nRemembered = nFocusedUnitID;
    m_pModel->setQuery(rows);
    // The statement resets the grid, whose focus signals cleared it.
    nFocusedUnitID = nRemembered;
    endWaitCursor();

    if (m_pModel->rowCount() > 0) {
        QTimer::singleShot(kFocusReportDelayMs, this, &ZlcSelUnitsView::OnUnitFocus);
    } else {
        nFocusedUnitID = 0;
        updateActions();
    }
    bLoading = false;
}

void ZlcSelUnitsView::OnRemUnit()
{
    QSet<QString> selected;
    for (const QString &sId : selectedUnitIds())
        selected.insert(unitKey(sId));
    lUnitIds.erase(std::remove_if(lUnitIds.begin(), lUnitIds.end(),
                                  [&selected](const QString &sId) { return selected.contains(unitKey(sId)); }),
                   lUnitIds.end());
    reloadUnits();
    if (lUnitIds.isEmpty()) {
        m_pView->clearSelection();
        nFocusedUnitID = 0;
    } else {
        ZlxQtitanGridCfg::resetGrid(m_pView);
    }
    retitle();
}

void ZlcSelUnitsView::OnRemAll()
{
    lUnitIds.clear();
    reloadUnits();
    m_pView->clearSelection();
    nFocusedUnitID = 0;
    updateActions();
    retitle();
}

QStringList ZlcSelUnitsView::selectedUnitIds() const
{
    return m_pColumns->selectedUnitIds();
}

// ---- focus --------------------------------------------------------------

void ZlcSelUnitsView::OnUnitFocus()
{
    int target = 0;
    for (int row = 0; row < m_pView->rowCount(); ++row) {
        if (!m_pView->isDataRow(row))
            continue;
        if (m_pView->modelIndex(row, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toUInt() == nFocusedUnitID) {
            target = row;
            break;
        }
    }
    if (m_pView->rowCount() > 0)
        m_pView->setFocusedRow(target);
    const int focused = m_pView->focusedRow();
    nFocusedUnitID = focused >= 0 && m_pView->isDataRow(focused)
                         ? m_pView->modelIndex(focused, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toUInt()
                         : 0;
    updateActions();
}

void ZlcSelUnitsView::OnUnitSelected(int oldRow, int newRow)
{
    Q_UNUSED(oldRow)
    nFocusedUnitID = newRow >= 0 && m_pView->isDataRow(newRow)
                         ? m_pView->modelIndex(newRow, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toUInt()
                         : 0;
    updateActions();
}

// ---- buttons ----------------------------------------------------------------

bool ZlcSelUnitsView::isAdministrator() const
{
    return pCurrentUser && (pCurrentUser->kind() == 0 || pCurrentUser->kind() == 1);
}

bool ZlcSelUnitsView::canEditUnits() const
{
    return pCurrentUser && pCurrentUser->canEditUnits();
}

void ZlcSelUnitsView::updateActions()
{
    const bool bFocused = nFocusedUnitID != 0;
    const bool bUnits = !lUnitIds.isEmpty();
    for (QPushButton *pButton : {btn_RemUnit, btn_ExpUnits, btn_PrtUnits, btn_Devices})
        pButton->setEnabled(bFocused);
    btn_EditClosedLots->setEnabled(!bEditClosedLots && (isAdministrator() || canEditUnits()) && bUnits);
    btn_PrtLabels->setEnabled(bUnits);
    btn_RemAll->setEnabled(bUnits);
    btn_UVKFile->setEnabled(bUnits);
    btn_MoveToLot->setEnabled(isAdministrator() && bUnits);
    applyRowEditability();
}
