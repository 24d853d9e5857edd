/*
 * Configures the columns of a units grid by field name and switches the lookup lists between a
 * short form for editing and a fuller one for display. Clicks on a code button first move the
 * focus to their row, then after a short delay become a request that the owner of the rights
 * answers, possibly by calling editCodes(). The model is told when the view sorts or groups by
 * codes. Cell and selection readers give the owners the focused and selected units, and the
 * dialogs run modally from static methods.
 */
#include "lots/zlcunitsgridcolumns.h"

#include <QDialog>
#include <QList>
#include <QSqlQueryModel>
#include <QTimer>

#include "core/columnlengths.h"
#include "core/zlcglobal.h"
#include "defects/obscodes.h"
#include "defects/zlceditobscodesdlg.h"
#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"
#include "lots/obscodelinks.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcunitslookuplists.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/cellbuttonclickeventargs.h"
#include "widgets/grid/columngroupargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/gridmodelcontroller.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

namespace {

// A code button's dialog opens only once the grid has handled the click and
// the focus change it made, so that the dialog edits the clicked row's unit.
constexpr int kAfterFocusChangeMs = 200;

} // namespace

ZlcUnitsGridColumns::ZlcUnitsGridColumns(GridTableView *pView, ZlcUnitsModel *pModel, const Options &options,
                                         QObject *pParent)
    : QObject(pParent), m_pView(pView), m_pModel(pModel), m_options(options)
{
    connect(m_pView, &GridTableView::startGrouping, this, &ZlcUnitsGridColumns::onGrouping);
    GridModelController *pController = m_pView->modelController();
    // The model is flagged as sorting from this signal until sortCompleted; the bool that comes
    // with the signal is left as it is.
    connect(pController, &GridModelController::aboutToBeSorted, this, [this](bool &) { m_pModel->setSorting(true); });
    connect(pController, &GridModelController::sortCompleted, this, [this] { m_pModel->setSorting(false); });
}

// Callers test the result for null, so a column the view does not have is passed over.
GridTableColumn *ZlcUnitsGridColumns::column(const char *pName) const
{
    return m_pView->columnByName(QLatin1String(pName));
}

void ZlcUnitsGridColumns::setupColumns(bool bDoubleAuditing)
{
    for (const UnitsGridSql::ColumnSpec &spec : UnitsGridSql::kColumns) {
        if (GridTableColumn *pColumn = column(spec.pName)) {
            // The picture column keeps its raw field name where the options hide it; other columns
            // get the translated caption.
            const bool bBareName = !m_options.bShowPictureColumn && qstrcmp(spec.pName, "PictureID") == 0;
            pColumn->setCaption(bBareName ? QString::fromLatin1(spec.pName) : tr(spec.pCaption));
            pColumn->setWidth(spec.width);
            // Text is the starting kind; the date and code columns replace it further down, so
            // this loop has to come first.
            pColumn->setEditorKind(GridEditorKind::Text);
        }
    }
    applyColumnLengths(m_pView, "Units");
    // Columns are hidden here but not shown again. With the picture column shown and no double
    // auditing the list holds 8 + 5 = 13 names.
    QList<const char *> hidden = {"Exported", "HwID", "WarehLocation", "PackGroupType", "PackGroupNumber",
                                  "DiskSize", "RAM", "Optical"};
    if (!m_options.bShowPictureColumn)
        hidden << "PictureID";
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
            // The cell text is shown as HTML, which lets the codes appear as links.
            pColumn->setHtml(true);
        }
    }
    if (GridTableColumn *pCodes = column("ObservCodes")) {
        // Editing is only switched off here; without the option the flag stays as it was, for the
        // grid's own rules.
        if (m_options.bFirstCodesReadOnly)
            pCodes->setEditable(false);
        pCodes->setCellButton(m_options.codeButton);
        // This method may run again on the same columns. Without the unique connection a second
        // run would make one click call the slot twice and ask for the dialog twice. Such a
        // connection needs a member function, not a lambda.
        connect(pCodes, &GridTableColumn::buttonClicked, this, &ZlcUnitsGridColumns::onCodesButtonClicked,
                Qt::UniqueConnection);
    }
    if (GridTableColumn *pRCodes = column("RObservCodes")) {
        // Read-only with or without double auditing; only the button depends on it.
        pRCodes->setEditable(false);
        if (bDoubleAuditing) {
            pRCodes->setCellButton(m_options.codeButton);
            connect(pRCodes, &GridTableColumn::buttonClicked, this, &ZlcUnitsGridColumns::onRCodesButtonClicked,
                    Qt::UniqueConnection);
        }
    }
    if (GridTableColumn *pUnitId = column("UnitID"))
        pUnitId->setFooterSummary(GridSummary::Count);
    m_pView->setFooterVisible(true);
}

void ZlcUnitsGridColumns::loadEditingList(ZlcUnitsLookupLists *pLists, int modelColumn,
                                          const std::function<bool()> &packageOpen) const
{
    using namespace UnitsGridSql;
    // Both grade columns share one list, and so do both user columns, so narrowing it for one
    // changes what the other looks up until loadRestingList() runs.
    switch (modelColumn) {
    case ZlcUnitsModel::ColLotId:
        ZlcUnitsLookupLists::load(pLists->lots(), QLatin1String(kOpenLotsList));
        break;
    case ZlcUnitsModel::ColProductType:
        ZlcUnitsLookupLists::load(pLists->products(), productList(ZlcGlobal::sharedSchemaFeatures()));
        break;
    case ZlcUnitsModel::ColManufacturer:
        ZlcUnitsLookupLists::load(pLists->manufacturers(),
                                  manufacturerList(ZlcGlobal::sharedSchemaFeatures()));
        break;
    case ZlcUnitsModel::ColPictureId:
        ZlcUnitsLookupLists::load(pLists->pictures(), QLatin1String(kPictureList));
        break;
    case ZlcUnitsModel::ColGrade:
    case ZlcUnitsModel::ColRGrade:
        ZlcUnitsLookupLists::load(pLists->grades(), QLatin1String(kGradeEditingList));
        break;
    case ZlcUnitsModel::ColPackGroupNumber:
        // With a closed package the list stays as it was, so nothing is loaded for this editor.
        if (packageOpen())
            ZlcUnitsLookupLists::load(pLists->packages(), QLatin1String(kOpenPackagesList));
        break;
    case ZlcUnitsModel::ColUser:
    case ZlcUnitsModel::ColRUser:
        ZlcUnitsLookupLists::load(pLists->users(), QLatin1String(kUserEditingList));
        break;
    default:
        break;
    }
}

void ZlcUnitsGridColumns::loadRestingList(ZlcUnitsLookupLists *pLists, int modelColumn) const
{
    using namespace UnitsGridSql;
    // Products, manufacturers and pictures have no case here and keep the list their editor
    // loaded.
    switch (modelColumn) {
    case ZlcUnitsModel::ColLotId:
        // With a null option the lot list stays as the editor left it.
        if (m_options.pLotRestingList)
            ZlcUnitsLookupLists::load(pLists->lots(), QLatin1String(m_options.pLotRestingList));
        break;
    case ZlcUnitsModel::ColGrade:
    case ZlcUnitsModel::ColRGrade:
        ZlcUnitsLookupLists::load(pLists->grades(), gradeShowingList(ZlcGlobal::sharedSchemaFeatures()));
        break;
    case ZlcUnitsModel::ColPackGroupNumber:
        ZlcUnitsLookupLists::load(pLists->packages(), QLatin1String(kAllPackagesList));
        break;
    case ZlcUnitsModel::ColUser:
    case ZlcUnitsModel::ColRUser:
        ZlcUnitsLookupLists::load(pLists->users(), userShowingList(ZlcGlobal::sharedSchemaFeatures()));
        break;
    default:
        break;
    }
}

void ZlcUnitsGridColumns::focusButtonRow(CellButtonClickEventArgs *pArgs, bool bSecondAudit)
{
    if (!pArgs)
        return;
    // The focus moves first, because the later request carries no unit: whoever answers it reads
    // the focused one.
    if (pArgs->row() != m_pView->focusedRow())
        m_pView->setFocusedRow(pArgs->row());
    // Sent even if the row already had the focus, so receivers must accept a repeated row.
    emit codeButtonRowFocused(pArgs->row());
    // The event object is not captured, as it may be gone when the timer fires; the audit flag is
    // copied instead. With this object as context, the call is dropped if the object is destroyed
    // first.
    QTimer::singleShot(kAfterFocusChangeMs, this, [this, bSecondAudit] { emit editCodesRequested(bSecondAudit); });
}

void ZlcUnitsGridColumns::onCodesButtonClicked(CellButtonClickEventArgs *pArgs)
{
    focusButtonRow(pArgs, false);
}

void ZlcUnitsGridColumns::onRCodesButtonClicked(CellButtonClickEventArgs *pArgs)
{
    focusButtonRow(pArgs, true);
}

void ZlcUnitsGridColumns::onGrouping(ColumnGroupArgs *pArgs)
{
    if (!pArgs || !pArgs->column())
        return;
    const QString sCaption = pArgs->column()->caption();
    // A group index of 0 or more means the column is now grouped, so 0 switches the model's flag
    // on and -1 switches it off. Grouping by other columns leaves the flag alone.
    if (sCaption == QLatin1String("Observations") || sCaption == QLatin1String("Ref. Observations"))
        m_pModel->setGroupedByObservations(pArgs->groupIndex() >= 0);
}

void ZlcUnitsGridColumns::openCodeLink(QWidget *pParent, quint32 nUnitID, EditorLinkEventArgs *pArgs,
                                       bool bDoubleAuditing)
{
    // Unit 0 stands for no focused unit, for which there is nothing to open.
    if (!pArgs || !pArgs->column() || nUnitID == 0)
        return;
    const QString sCode = ObsCodeLinks::codeOfLink(pArgs->href());
    const bool bSecondAudit = pArgs->column()->caption() != QLatin1String("Observations");
    QDialog *pDialog = nullptr;
    // The picture dialog needs a picture row for this unit, code and audit; otherwise the defect's
    // own dialog opens.
    if (ObsCodes::unitHasPictureRow(nUnitID, sCode, bDoubleAuditing, bSecondAudit))
        pDialog = new ZlcUnitDefectPictures(pParent, nUnitID, sCode, bSecondAudit ? 1 : 0);
    else
        pDialog = new ZlcUnitDefectDlg(pParent, nUnitID, sCode);
    pDialog->exec();
    // The dialog has a parent that would keep it alive after exec(), so each opening would leave
    // one more behind without this.
    pDialog->deleteLater();
}

QString ZlcUnitsGridColumns::focusedCell(int modelColumn) const
{
    const int row = m_pView->focusedRow();
    // No focus and a group row both give an empty text, the same as an empty cell. The rights
    // checks therefore read a missing row as a unit without a second grade.
    if (row < 0 || !m_pView->isDataRow(row))
        return QString();
    return m_pView->modelIndex(row, modelColumn).data(Qt::EditRole).toString();
}

QStringList ZlcUnitsGridColumns::selectedUnitIds() const
{
    QStringList ids;
    // These are rows of the model, not of the view, so they index the model directly;
    // focusedCell() has a view row and must go through the view. An empty selection gives an empty
    // list.
    const QList<int> rows = m_pView->selection()->modelRows();
    for (int row : rows)
        ids << m_pModel->index(row, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toString();
    return ids;
}

void ZlcUnitsGridColumns::hideUserColumns() const
{
    // Nothing in this class shows the two columns again once they are hidden.
    for (const char *pName : {"User", "RUser"})
        if (GridTableColumn *pColumn = column(pName); pColumn && pColumn->isVisible())
            pColumn->setVisible(false);
}

bool ZlcUnitsGridColumns::editCodes(QWidget *pParent, quint32 nUnitID, bool bSecondAudit)
{
    auto *pDialog = new ZlcEditObsCodesDlg(pParent, nUnitID, QString(), bSecondAudit, false);
    // Blocks until the user closes the dialog. A cancelled dialog gives false, and the caller then
    // reports no changed codes.
    const int result = pDialog->exec();
    pDialog->deleteLater();
    return result == QDialog::Accepted;
}
