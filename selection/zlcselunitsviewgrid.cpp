// The tab's grid: its columns and editors, the lists that narrow while an
// editor is open, grouping and sorting around the code links, and the
// settings the user keeps under "units_tbl_units".
#include "selection/zlcselunitsview.h"

#include <QSqlQueryModel>

#include "core/zlcglobal.h"
#include "lots/unitsgridsql.h"
#include "core/zlcgridsettings.h"
#include "lots/zlcunitslookuplists.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/columngroupargs.h"
#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/cellbuttonclickeventargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"

namespace {

const char kLayoutName[] = "units_tbl_units";
const int kColumnActivation = 48;

} // namespace

GridTableColumn *ZlcSelUnitsView::column(const char *pName) const
{
    return m_pView->columnByName(QLatin1String(pName));
}

void ZlcSelUnitsView::setupUnitColumns()
{
    for (const UnitsGridSql::ColumnSpec &spec : UnitsGridSql::kColumns) {
        if (GridTableColumn *pColumn = column(spec.pName)) {
            pColumn->setWidth(spec.width);
            pColumn->setEditorKind(GridEditorKind::Text);
            // The picture column has no caption of its own here.
            pColumn->setCaption(qstrcmp(spec.pName, "PictureID") == 0 ? QString::fromLatin1(spec.pName)
                                                                      : tr(spec.pCaption));
        }
    }
    QList<const char *> hidden = {"Exported", "PictureID", "WarehLocation", "PackGroupType", "PackGroupNumber",
                                  "HwID", "DiskSize", "RAM", "Optical"};
    if (!bDoubleAuditing)
        hidden << "RGrade" << "RObservCodes" << "RObservNotes" << "RUser" << "RAudited";
    for (const char *pName : hidden)
        if (GridTableColumn *pColumn = column(pName))
            pColumn->setVisible(false);
    for (const char *pName : {"Created", "Audited", "RAudited"})
        if (GridTableColumn *pColumn = column(pName))
            pColumn->setEditorKind(GridEditorKind::DateTime);
    for (const char *pName : {"ObservCodes", "RObservCodes"}) {
        if (GridTableColumn *pColumn = column(pName)) {
            pColumn->setEditorKind(GridEditorKind::Memo);
            pColumn->setHtml(true);
        }
    }
    if (GridTableColumn *pCodes = column("ObservCodes")) {
        pCodes->setCellButton(GridCellButton::Always);
        connect(pCodes, &GridTableColumn::buttonClicked, this, &ZlcSelUnitsView::OnObsCodeTblCellBtnClicked,
                Qt::UniqueConnection);
    }
    if (GridTableColumn *pRCodes = column("RObservCodes")) {
        pRCodes->setEditable(false);
        if (bDoubleAuditing) {
            pRCodes->setCellButton(GridCellButton::Always);
            connect(pRCodes, &GridTableColumn::buttonClicked, this, &ZlcSelUnitsView::OnRObsCodeTblCellBtnClicked,
                    Qt::UniqueConnection);
        }
    }
    if (GridTableColumn *pUnitId = column("UnitID"))
        pUnitId->setFooterSummary(GridSummary::Count);
    setupColumnEditors();
    m_pView->setFooterVisible(true);
}

void ZlcSelUnitsView::setupColumnEditors()
{
    if (!m_pLists)
        m_pLists = new ZlcUnitsLookupLists(this);
    m_pLists->bind(m_pView, true, false);
}

void ZlcSelUnitsView::OnEditorStarting(EditorEventArgs *pArgs)
{
    if (!pArgs || !pArgs->column())
        return;
    using namespace UnitsGridSql;
    switch (pArgs->column()->modelColumn()) {
    case ZlcUnitsModel::ColLotId:
        ZlcUnitsLookupLists::load(m_pLists->lots(), QLatin1String(kOpenLotsList));
        break;
    case ZlcUnitsModel::ColProductType:
        ZlcUnitsLookupLists::load(m_pLists->products(), QLatin1String(kProductList));
        break;
    case ZlcUnitsModel::ColManufacturer:
        ZlcUnitsLookupLists::load(m_pLists->manufacturers(), QLatin1String(kManufacturerList));
        break;
    case ZlcUnitsModel::ColPictureId:
        ZlcUnitsLookupLists::load(m_pLists->pictures(), QLatin1String(kPictureList));
        break;
    case ZlcUnitsModel::ColGrade:
    case ZlcUnitsModel::ColRGrade:
        ZlcUnitsLookupLists::load(m_pLists->grades(), QLatin1String(kGradeEditingList));
        break;
    case ZlcUnitsModel::ColPackGroupNumber:
        if (isFocusedPackageOpen())
            ZlcUnitsLookupLists::load(m_pLists->packages(), QLatin1String(kOpenPackagesList));
        break;
    case ZlcUnitsModel::ColUser:
    case ZlcUnitsModel::ColRUser:
        ZlcUnitsLookupLists::load(m_pLists->users(), QLatin1String(kUserEditingList));
        break;
    default:
        break;
    }
}

void ZlcSelUnitsView::OnEditorStopped(EditorEventArgs *pArgs)
{
    if (!pArgs || !pArgs->column())
        return;
    using namespace UnitsGridSql;
    switch (pArgs->column()->modelColumn()) {
    case ZlcUnitsModel::ColLotId:
        ZlcUnitsLookupLists::load(m_pLists->lots(), QLatin1String(kAllLotsList));
        break;
    case ZlcUnitsModel::ColGrade:
    case ZlcUnitsModel::ColRGrade:
        ZlcUnitsLookupLists::load(m_pLists->grades(), QLatin1String(kGradeShowingList));
        break;
    case ZlcUnitsModel::ColPackGroupNumber:
        ZlcUnitsLookupLists::load(m_pLists->packages(), QLatin1String(kAllPackagesList));
        break;
    case ZlcUnitsModel::ColUser:
    case ZlcUnitsModel::ColRUser:
        ZlcUnitsLookupLists::load(m_pLists->users(), QLatin1String(kUserShowingList));
        break;
    default:
        break;
    }
}

void ZlcSelUnitsView::OnUnitsGrouping(ColumnGroupArgs *args)
{
    if (!args || !args->column())
        return;
    const QString sCaption = args->column()->caption();
    if (sCaption == QLatin1String("Observations") || sCaption == QLatin1String("Ref. Observations"))
        m_pModel->setGroupedByObservations(args->groupIndex() >= 0);
}

void ZlcSelUnitsView::OnUnitsGridStartSorting(bool &bCancel)
{
    Q_UNUSED(bCancel)
    m_pModel->setSorting(true);
}

void ZlcSelUnitsView::OnUnitsGridFinishedSorting()
{
    m_pModel->setSorting(false);
}

// ---- settings ---------------------------------------------------------------

void ZlcSelUnitsView::OnResetUnitsGrid()
{
    m_pView->setModel(nullptr);
    m_pView->setModel(m_pModel);
    setupUnitColumns();
    ZlxQtitanGridCfg::setupGridOptions(m_pView, true, true, true);
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    // Several rows are read at once: removal and labels.
    m_pView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
    ZlxQtitanGridCfg::resetColumnEditors(m_pView);
    ZlxQtitanGridCfg::setupColumns(m_pView, kColumnActivation);
    OnUpdateUserCols();
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
    ZlxQtitanGridCfg::resetGrid(m_pView);
    // The editors were all made read-only above; the rules give them back.
    if (!bLoading)
        updateActions();
}

void ZlcSelUnitsView::OnSaveGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

void ZlcSelUnitsView::OnRestoreDefaultGridSettings()
{
    ZlcGridSettings::restoreDefaults(kLayoutName);
    OnResetUnitsGrid();
}

void ZlcSelUnitsView::OnSetStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
}

void ZlcSelUnitsView::OnUpdateUserCols()
{
    const QString sUser = ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString();
    if (!ZlcSettings::value(QStringLiteral("UserColHidden/%1").arg(sUser), false).toBool())
        return;
    for (const char *pName : {"User", "RUser"})
        if (GridTableColumn *pColumn = column(pName); pColumn && pColumn->isVisible())
            pColumn->setVisible(false);
}
