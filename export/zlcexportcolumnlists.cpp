/*
 * Runs the two field lists of an export format: the columns it holds and the query columns still
 * free to add. showItems fills both from given items and a query, while takeQueryColumns refits
 * the current selection to a new query; both learn the column names from a run with LIMIT 0. The
 * slots then move items between the two models, reorder them or append computed columns made from
 * transform codes, tests and erasure facts. User edits and a new query emit changed, but showItems
 * and clear do not. The choice lists must exist before the selected grid is set up.
 */
#include "export/zlcexportcolumnlists.h"

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "export/zlcexpersseldlg.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportitemmodel.h"
#include "export/zlcexptestseldlg.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqtitangridcfg.h"

#include <QComboBox>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>

#include <algorithm>
#include <functional>

namespace {

const char kBoxTitle[] = "Stalwen Manager";

// The parameter kinds in the order the trial run looks for them, with
// their neutral values.
const struct {
    // The closing brace belongs to the name, so $P{UnitID} does not match inside $P{UnitIDList}.
    // The list's value has two numbers and fits an IN clause: "in ($P{UnitIDList})" becomes "in
    // (0,1)".
    const char *pName;
    const char *pValue;
} kParameters[] = {
    {"$P{LotID}", "0"},
    {"$P{UnitIDList}", "0,1"},
    {"$P{UnitID}", "0"},
    {"$P{PackageID}", "0"},
};
// Kept out of the table because it may stand beside any of those kinds; sampleQuery stops at the
// first kind found but still replaces this one.
const char kRefurbished[] = "$P{Refurbished}";

QSqlDatabase sharedDatabase()
{
    return ZlcGlobal::sharedDatabase();
}

// False as well when there is no ZlcGlobal instance, so the second-audit choices are then left
// out.
bool doubleAuditing()
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return pGlobal && pGlobal->doubleAuditing();
}

// The first-audit transforms that need a UnitID column, in the order the
// save check tests them.
QStringList unitIdTransforms()
{
    // These strings are compared exactly with an item's transform, so they must be spelled as
    // fillChoiceLists and buildExpandedCodeItem spell them.
    QStringList lTransforms;
    for (int n = 1; n <= 10; ++n)
        lTransforms << QString::number(n);
    lTransforms << QStringLiteral("Value") << QStringLiteral("Values total") << QStringLiteral("Value 2nd audit")
                << QStringLiteral("Values total 2nd audit");
    return lTransforms;
}

// Fills an item for an expanded code. Only name, description, type and transform differ between
// the choices; width, alignment and decimals start the same for all and can be changed in the grid
// later.
void setItem(ZlcExportItem &item, const QString &sName, const QString &sDesc, const QString &sType,
             const QString &sTransform)
{
    item.setName(sName);
    item.setDesc(sDesc);
    item.setType(sType);
    item.setWidth(QStringLiteral("80"));
    item.setAlignment(QStringLiteral("Left"));
    item.setHasDecimals(QStringLiteral("No"));
    item.setTransform(sTransform);
}

// A one-column list headed with the attribute's name, as the grid's
// choice editors read them.
QStandardItemModel *choiceList(QObject *pParent, const QString &sHeader)
{
    // The header is needed, not decoration: the grid's combo editors are given the list together
    // with a column name, such as "Alignment".
    auto *pList = new QStandardItemModel(0, 1, pParent);
    pList->setHorizontalHeaderLabels({sHeader});
    return pList;
}

void setChoices(QStandardItemModel *pList, const QStringList &lValues)
{
    // Removes the rows instead of calling clear(), which would take the header away too.
    pList->removeRows(0, pList->rowCount());
    for (const QString &sValue : lValues)
        pList->appendRow(new QStandardItem(sValue));
}

} // namespace

// The order of the steps matters. The choice lists and m_pSelModel must exist before
// OnInitializeSelectedFieldsGrid runs, since it hands them to the view. The object is a child of
// the dialog and goes with it.
ZlcExportColumnLists::ZlcExportColumnLists(QWidget *pDialog, ZlxQtitanGridCfg *pGridCfg, QFrame *pAvailFrame,
                                           QFrame *pSelFrame, QComboBox *pExpandedCodes)
    : QObject(pDialog), m_pDialog(pDialog), m_pExpandedCodes(pExpandedCodes)
{
    m_pAvailGrid = ZlxQtitanGridCfg::createGridIn(pAvailFrame, "grd_AvailFields");
    m_pSelGrid = ZlxQtitanGridCfg::createGridIn(pSelFrame, "grd_SelFields");
    m_pAvailView = m_pAvailGrid->tableView();
    m_pSelView = m_pSelGrid->tableView();
    ZlxGridResetBtn *pSelResetBtn = pGridCfg->addResetButton(m_pSelGrid);
    fillChoiceLists();
    m_pAvailModel = new ZlcExportItemModel(false, this);
    setupAvailableFieldsGrid();
    m_pSelModel = new ZlcExportItemModel(true, this);
    OnInitializeSelectedFieldsGrid();
    connect(pSelResetBtn, &ZlxGridResetBtn::clicked, this, &ZlcExportColumnLists::OnInitializeSelectedFieldsGrid);
    connect(pSelResetBtn, &ZlxGridResetBtn::saveMySettings, this,
            &ZlcExportColumnLists::OnSaveSelFieldsGridSettings);
    connect(pSelResetBtn, &ZlxGridResetBtn::restoreDefaults, this,
            &ZlcExportColumnLists::OnRestoreSelFieldsDefaultGridSettings);
}

ZlcExportColumnLists::~ZlcExportColumnLists() = default;

void ZlcExportColumnLists::inform(const QString &sText)
{
    QMessageBox::information(m_pDialog, QLatin1String(kBoxTitle), sText);
}

void ZlcExportColumnLists::critical(const QString &sText)
{
    QMessageBox::critical(m_pDialog, QLatin1String(kBoxTitle), sText);
}

// ---- the grids -------------------------------------------------------------

void ZlcExportColumnLists::setupAvailableFieldsGrid()
{
    m_pAvailView->setModel(m_pAvailModel);
    ZlxQtitanGridCfg::setupGridOptions(m_pAvailView, false, false, false);
    ZlxQtitanGridCfg::applyGridPalette(m_pAvailView);
    m_pAvailView->setReadOnly(true);
    // Several rows may be chosen at once here, and OnSelectField moves them all; the selected grid
    // takes one row at a time.
    m_pAvailView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
    const QList<GridTableColumn *> columns = m_pAvailView->columns();
    // Only the name is shown. The other attributes stay in the model and travel with the item when
    // it is selected.
    for (GridTableColumn *pColumn : columns)
        pColumn->setVisible(pColumn->modelColumn() == 0);
    if (GridTableColumn *pName = m_pAvailView->column(0)) {
        pName->setCaption(tr("Name"));
        pName->setWidth(150);
        pName->setEditable(false);
    }
    if (GridTableColumn *pDecimals = m_pAvailView->column(5))
        pDecimals->setCaption(tr("Decimals"));
}

void ZlcExportColumnLists::fillChoiceLists()
{
    m_pAlignmentList = choiceList(this, QStringLiteral("Alignment"));
    setChoices(m_pAlignmentList, {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    m_pDecimalsList = choiceList(this, QStringLiteral("HasDecimals"));
    setChoices(m_pDecimalsList, {QStringLiteral("Yes"), QStringLiteral("No")});
    m_pTransformList = choiceList(this, QStringLiteral("Transform"));
    // The leading empty entry lets the user take a transform off a column. With it the list has 13
    // entries, or 25 when double auditing is on. That setting is read just once, while this object
    // is constructed.
    QStringList lTransforms{QString()};
    for (int n = 1; n <= 10; ++n)
        lTransforms << QString::number(n);
    lTransforms << QStringLiteral("Value") << QStringLiteral("Values total");
    if (doubleAuditing()) {
        for (int n = 1; n <= 10; ++n)
            lTransforms << QStringLiteral("%1 2nd audit").arg(n);
        lTransforms << QStringLiteral("Value 2nd audit") << QStringLiteral("Values total 2nd audit");
    }
    setChoices(m_pTransformList, lTransforms);
}

// Sets the selected grid up from scratch. It runs at construction, on the reset button and after
// the stored layout was removed, so it must work on a view that is already in use.
void ZlcExportColumnLists::OnInitializeSelectedFieldsGrid()
{
    // Detaching the model first makes the view take it as a new one, so the set-up below does not
    // build on the columns of the previous round.
    m_pSelView->setModel(nullptr);
    m_pSelView->setModel(m_pSelModel);
    m_pSelView->setSelectionPolicy(GridSelectionPolicy::SingleRow);
    // One visible column of the grid. Captions are marked with QT_TR_NOOP and translated in the
    // loop. pList and pListColumn are set for combo box columns and null for the others.
    struct Column {
        int nModelColumn;
        const char *pCaption;
        int nWidth;
        GridEditorKind kind;
        QStandardItemModel *pList;
        const char *pListColumn;
    };
    const Column columns[] = {
        {0, QT_TR_NOOP("Name"), 130, GridEditorKind::Text, nullptr, nullptr},
        {1, QT_TR_NOOP("Description"), 150, GridEditorKind::Text, nullptr, nullptr},
        {3, QT_TR_NOOP("Width"), 70, GridEditorKind::Numeric, nullptr, nullptr},
        {4, QT_TR_NOOP("Alignment"), 80, GridEditorKind::ComboBox, m_pAlignmentList, "Alignment"},
        {5, QT_TR_NOOP("Decimals"), 80, GridEditorKind::ComboBox, m_pDecimalsList, "HasDecimals"},
        {6, QT_TR_NOOP("Transform"), 80, GridEditorKind::ComboBox, m_pTransformList, "Transform"},
    };
    for (const Column &column : columns) {
        GridTableColumn *pColumn = m_pSelView->column(column.nModelColumn);
        if (!pColumn)
            continue;
        pColumn->setCaption(tr(column.pCaption));
        pColumn->setWidth(column.nWidth);
        pColumn->setEditorKind(column.kind);
        if (column.kind == GridEditorKind::Numeric)
            pColumn->setNumericRange(0, 9999, 0);
        if (column.pList)
            pColumn->setComboList(column.pList, QLatin1String(column.pListColumn));
    }
    // Model column 2 holds the type, which comes from the query or from the kind of computed
    // column and is not for the user to change.
    if (GridTableColumn *pType = m_pSelView->column(2))
        pType->setVisible(false);
    ZlxQtitanGridCfg::setupGridOptions(m_pSelView, false, false, false);
    ZlxQtitanGridCfg::applyGridPalette(m_pSelView);
    // Loaded after the default captions and widths, so that a stored layout has the last word over
    // them.
    ZlxQtitanGridCfg::loadLayout(m_pSelGrid, QStringLiteral("exportcfg_tbl_selected"));
    // The columns were just set up again, so the edit state last asked for has to be put on them
    // once more.
    setEditable(m_bEditable);
}

void ZlcExportColumnLists::OnSaveSelFieldsGridSettings()
{
    ZlxQtitanGridCfg::saveLayout(m_pSelGrid, QStringLiteral("exportcfg_tbl_selected"));
}

void ZlcExportColumnLists::OnRestoreSelFieldsDefaultGridSettings()
{
    // The stored layout must go first, or the set-up that follows would load it again instead of
    // leaving the defaults.
    ZlxQtitanGridCfg::removeLayout(QStringLiteral("exportcfg_tbl_selected"));
    OnInitializeSelectedFieldsGrid();
}

// Model columns 0 and 2, name and type, stay locked even in edit mode: the name ties an item to
// its query column. The state is remembered for the next set-up of the grid.
void ZlcExportColumnLists::setEditable(bool bEditable)
{
    m_bEditable = bEditable;
    const QList<GridTableColumn *> columns = m_pSelView->columns();
    for (GridTableColumn *pColumn : columns)
        pColumn->setEditable(bEditable && pColumn->modelColumn() != 0 && pColumn->modelColumn() != 2);
}

// ---- the lists' contents ---------------------------------------------------

void ZlcExportColumnLists::showItems(const QList<ZlcExportItem *> &items, const QString &sQuery)
{
    // The selected list is filled from the given items whatever the query does. If the query
    // fails, availableFields reports the error and only the available list stays empty.
    m_pSelModel->setItems(items);
    m_pAvailModel->setItems(availableFields(sQuery, items));
}

void ZlcExportColumnLists::clear()
{
    m_pSelModel->setItems({});
    m_pAvailModel->setItems({});
}

int ZlcExportColumnLists::selectedCount() const
{
    return m_pSelModel->rowCount();
}

int ZlcExportColumnLists::availableCount() const
{
    return m_pAvailModel->rowCount();
}

// ---- field discovery -------------------------------------------------------

QString ZlcExportColumnLists::columnTypeName(QVariant::Type type)
{
    // Reduces the driver's type to the five names newFieldItem knows. A type without a case of its
    // own, such as QVariant::Time, counts as String.
    switch (type) {
    case QVariant::Int: return QStringLiteral("Int");
    case QVariant::Double: return QStringLiteral("Double");
    case QVariant::String: return QStringLiteral("String");
    case QVariant::Date: return QStringLiteral("Date");
    case QVariant::DateTime: return QStringLiteral("Datetime");
    default: return QStringLiteral("String");
    }
}

// Puts neutral values in place of the parameters so that the query can run without a real lot,
// unit or package. "where LotID=$P{LotID} and r=$P{Refurbished}" becomes "where LotID=0 and r=0".
// An empty query comes back empty.
QString ZlcExportColumnLists::sampleQuery(const QString &sQuery)
{
    if (sQuery.isEmpty())
        return sQuery;
    QString sSample = sQuery;
    // Only the first kind found: a statement mixing two kinds keeps a
    // placeholder and fails its trial, as the export run would give it one
    // kind only.
    for (const auto &parameter : kParameters) {
        if (sSample.contains(QLatin1String(parameter.pName))) {
            sSample.replace(QLatin1String(parameter.pName), QLatin1String(parameter.pValue));
            break;
        }
    }
    sSample.replace(QLatin1String(kRefurbished), QStringLiteral("0"));
    return sSample;
}

// Compares names without regard to case and skips items with a transform. An item "observcodes"
// with transform "3" therefore does not use up the query column ObservCodes, which is still
// offered as available.
bool ZlcExportColumnLists::isQueryFieldSelected(const QString &sColumn, const QList<ZlcExportItem *> &items)
{
    const QString sUpper = sColumn.toUpper();
    return std::any_of(items.cbegin(), items.cend(), [&sUpper](const ZlcExportItem *pItem) {
        return pItem->transform().isEmpty() && pItem->name().toUpper() == sUpper;
    });
}

// Compares the exact spelling, unlike isQueryFieldSelected: "unitid" does not count as "UnitID".
bool ZlcExportColumnLists::hasItemNamed(const QString &sName, const QList<ZlcExportItem *> &items)
{
    return std::any_of(items.cbegin(), items.cend(),
                       [&sName](const ZlcExportItem *pItem) { return pItem->name() == sName; });
}

// Looks through both lists for an exact transform; a caller that cares about one list passes an
// empty second one.
bool ZlcExportColumnLists::hasTransform(const QString &sTransform, const QList<ZlcExportItem *> &first,
                                 const QList<ZlcExportItem *> &second)
{
    const auto matches = [&sTransform](const ZlcExportItem *pItem) { return pItem->transform() == sTransform; };
    return std::any_of(first.cbegin(), first.cend(), matches) || std::any_of(second.cbegin(), second.cend(), matches);
}

// Makes an item with default looks for its type: whole numbers and decimals to the right, dates
// centred, the rest to the left. The name doubles as the description until the user changes it.
// The item has no parent; callers collect such items and pass them to a model.
ZlcExportItem *ZlcExportColumnLists::newFieldItem(const QString &sName, const QString &sType)
{
    auto *pItem = new ZlcExportItem;
    pItem->setName(sName);
    pItem->setDesc(sName);
    pItem->setType(sType);
    if (sType == QLatin1String("Int")) {
        pItem->setWidth(QStringLiteral("80"));
        pItem->setAlignment(QStringLiteral("Right"));
        pItem->setHasDecimals(QStringLiteral("No"));
    } else if (sType == QLatin1String("Double")) {
        pItem->setWidth(QStringLiteral("9"));
        pItem->setAlignment(QStringLiteral("Right"));
        pItem->setHasDecimals(QStringLiteral("Yes"));
    } else if (sType == QLatin1String("Date") || sType == QLatin1String("Datetime")) {
        pItem->setWidth(QStringLiteral("80"));
        pItem->setAlignment(QStringLiteral("Center"));
        pItem->setHasDecimals(QStringLiteral("No"));
    } else {
        pItem->setWidth(QStringLiteral("100"));
        pItem->setAlignment(QStringLiteral("Left"));
        pItem->setHasDecimals(QStringLiteral("No"));
    }
    return pItem;
}

// Turns a query into one that returns its columns but no rows. "select a from t limit 5, 10;"
// becomes "select a from t LIMIT 0", and a query without a closing limit gets one appended. The
// pattern is tied to the end of the text, so a limit inside a subquery, with its bracket after it,
// is left alone.
QString ZlcExportColumnLists::columnProbe(const QString &sQuery)
{
    // A second LIMIT after the query's own is a syntax error.
    static const QRegularExpression kClosingLimit(
        QStringLiteral("\\bLIMIT\\s+\\d+(\\s*,\\s*\\d+|\\s+OFFSET\\s+\\d+)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kClosingLimit.match(sQuery);
    if (match.hasMatch())
        return sQuery.left(match.capturedStart()) + QStringLiteral("LIMIT 0");
    return sQuery + QStringLiteral(" LIMIT 0 ");
}

// True when the whole text is one call of ZLBDATA and that procedure exists. The argument part may
// not contain a semicolon, so a call followed by a second statement does not match. "call
// zlbdata(1, 2);" matches, with or without the schema prefix.
bool ZlcExportColumnLists::isStoredExportCall(const QString &sQuery)
{
    static const QRegularExpression kCall(
        QStringLiteral("^CALL\\s+(ZLBC_DB\\s*\\.\\s*)?ZLBDATA\\s*\\([^;]*\\)\\s*;?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kCall.match(sQuery.trimmed());
    if (!match.hasMatch())
        return false;
    QSqlQuery query(sharedDatabase());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_TYPE = 'PROCEDURE' "
                                 "AND ROUTINE_NAME = 'ZLBDATA' AND ROUTINE_SCHEMA = "
                                 "IF(:qualified, 'zlbc_db', DATABASE())"));
    // Group 1 is the schema prefix. With it the procedure is looked up in zlbc_db, without it in
    // the connection's current database, which is where the server would look for an unqualified
    // call.
    query.bindValue(QStringLiteral(":qualified"), match.capturedLength(1) > 0 ? 1 : 0);
    // A failed lookup counts as no such procedure, and availableFields then tries the text as an
    // ordinary query.
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

// Returns new items for the query's columns that the given items do not already use. The list is
// empty for a stored procedure call and also after a failed query; only the failure shows a
// message.
QList<ZlcExportItem *> ZlcExportColumnLists::availableFields(const QString &sQuery, const QList<ZlcExportItem *> &items)
{
    QList<ZlcExportItem *> fields;
    // A procedure call cannot be tried with a limit; its columns come with
    // the definition it was imported with.
    if (isStoredExportCall(sampleQuery(sQuery)))
        return fields;
    QSqlQuery query(sharedDatabase());
    if (!query.exec(columnProbe(sampleQuery(sQuery)))) {
        critical(sqlErrorText(query.lastError()));
        return fields;
    }
    // The record describes the result's columns even though LIMIT 0 returns no rows, so there is
    // no need to step to a first row.
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        if (isQueryFieldSelected(field.name(), items))
            continue;
        fields << newFieldItem(field.name(), columnTypeName(field.type()));
    }
    return fields;
}

QList<ZlcExportItem *> ZlcExportColumnLists::selectedItems() const
{
    return m_pSelModel->items();
}

QList<ZlcExportItem *> ZlcExportColumnLists::availableItems() const
{
    return m_pAvailModel->items();
}

bool ZlcExportColumnLists::inEitherList(const QString &sName) const
{
    return hasItemNamed(sName, selectedItems()) || hasItemNamed(sName, availableItems());
}

// Tells whether the query offers the codes of the second audit. refillExpandedCodeChoices uses it
// to decide on the second-audit entries, and OnInsertExpandedCode asks for the same name before
// adding one.
bool ZlcExportColumnLists::usesSecondAuditCodes() const
{
    const QString sName = QStringLiteral("RObservCodes");
    return hasItemNamed(sName, selectedItems()) || hasItemNamed(sName, availableItems());
}

// ---- checks before saving --------------------------------------------------

QString ZlcExportColumnLists::savedQueryTrial(const QString &sQuery)
{
    // Replaces every parameter kind, where sampleQuery stops after the first one found. With
    // $P{LotID} and $P{PackageID} in one query both become 0 here, while sampleQuery would leave
    // $P{PackageID} standing.
    QString sTrial = sQuery;
    for (const auto &parameter : kParameters)
        sTrial.replace(QLatin1String(parameter.pName), QLatin1String(parameter.pValue));
    sTrial.replace(QLatin1String(kRefurbished), QStringLiteral("0"));
    return sTrial;
}

// A UnitID column in either list settles the check, as it only has to be part of the query, not of
// the export. Without it, a selected item with one of the listed transforms, or a test or erasure
// column, stops the save with a message. A format of plain query columns passes.
bool ZlcExportColumnLists::checkUnitIdForSave()
{
    const QString sUnitId = QStringLiteral("UnitID");
    if (inEitherList(sUnitId))
        return true;
    const QList<ZlcExportItem *> selected = selectedItems();
    const QStringList lTransforms = unitIdTransforms();
    for (const QString &sTransform : lTransforms) {
        // The second list is left empty on purpose: an item in the available list is not part of
        // the format and must not block the save.
        if (hasTransform(sTransform, selected, {})) {
            inform(tr("UnitID must be a field selected by the query when using transform codes or value/value "
                      "total fields"));
            return false;
        }
    }
    const bool bComputed = std::any_of(selected.cbegin(), selected.cend(), [](const ZlcExportItem *pItem) {
        return pItem->isTest() || pItem->isErasure();
    });
    if (bComputed) {
        inform(tr("UnitID must be a field selected by the query when the format contains Test or Erasure fields."));
        return false;
    }
    return true;
}

// ---- moving between and within the lists -----------------------------------

void ZlcExportColumnLists::OnSelectField()
{
    const QList<int> rows = m_pAvailView->selection()->modelRows();
    if (rows.isEmpty()) {
        inform(tr("Please select a field to select."));
        return;
    }
    const QList<ZlcExportItem *> available = availableItems();
    for (int row : rows) {
        const ZlcExportItem *pItem = available.value(row);
        // A row without an item gives null from value() and is passed over. The two false flags
        // add the item as a plain field, neither test nor erasure.
        if (pItem)
            m_pSelModel->appendItem(pItem->name(), pItem->desc(), pItem->type(), pItem->width(), pItem->alignment(),
                                    pItem->hasDecimals(), pItem->transform(), false, false);
    }
    QList<int> sorted = rows;
    // Rows are removed from the bottom up, because each removal shifts the rows below it. With
    // rows 1 and 3 chosen, removing 1 first would turn row 3 into row 2 and the wrong field would
    // go.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    for (int row : qAsConst(sorted))
        m_pAvailModel->removeRow(row);
    emit changed();
}

void ZlcExportColumnLists::OnUnSelectField()
{
    const int row = m_pSelView->focusedRow();
    // The focused row is a position in the view; modelRow turns it into the model's row, which is
    // what the item list is indexed by.
    const ZlcExportItem *pItem = row < 0 ? nullptr : selectedItems().value(m_pSelView->modelRow(row));
    if (!pItem) {
        inform(tr("Please select a field to unselect."));
        return;
    }
    // A test or erasure column moved back becomes a plain field.
    m_pAvailModel->appendItem(pItem->name(), pItem->desc(), pItem->type(), pItem->width(), pItem->alignment(),
                              pItem->hasDecimals(), pItem->transform(), false, false);
    // Comes after the append, which still reads the item's attributes through pItem.
    m_pSelModel->removeRow(m_pSelView->modelRow(row));
    emit changed();
}

void ZlcExportColumnLists::OnMoveSelectedUp()
{
    moveSelected(-1);
}

void ZlcExportColumnLists::OnMoveSelectedDown()
{
    moveSelected(1);
}

// The focused entry swaps with its neighbour and the focus goes with it;
// nothing moves past either end.
void ZlcExportColumnLists::moveSelected(int nStep)
{
    const int row = m_pSelView->focusedRow();
    if (row < 0) {
        inform(tr("Please select a field to move."));
        return;
    }
    const int target = row + nStep;
    // The target is checked against the view's rows: at row 0 a step up gives -1, and in a view of
    // 5 rows a step down from row 4 gives 5, so neither moves anything.
    if (target >= 0 && target < m_pSelView->rowCount()) {
        if (nStep < 0)
            m_pSelModel->moveItemUp(m_pSelView->modelRow(row));
        else
            m_pSelModel->moveItemDown(m_pSelView->modelRow(row));
        m_pSelView->setFocusedRow(target);
    }
    emit changed();
}

// ---- computed columns ------------------------------------------------------

void ZlcExportColumnLists::refillExpandedCodeChoices()
{
    // Starts with an empty entry, so that no transform is chosen until the user picks one. These
    // texts are what buildExpandedCodeItem parses; changing one here means changing it there too.
    QStringList lChoices{QString()};
    for (int n = 1; n <= 10; ++n)
        lChoices << QStringLiteral("Transform %1").arg(n);
    lChoices << QStringLiteral("Value") << QStringLiteral("Values total");
    if (doubleAuditing() && usesSecondAuditCodes()) {
        for (int n = 1; n <= 10; ++n)
            lChoices << QStringLiteral("Transform %1 2nd audit").arg(n);
        lChoices << QStringLiteral("Value 2nd audit") << QStringLiteral("Values total 2nd audit");
    }
    m_pExpandedCodes->clear();
    m_pExpandedCodes->addItems(lChoices);
}

// Translates a text from the drop-down into an item and returns false, with the item untouched,
// for a text it does not know. "Transform 3" gives observcodes with transform "3"; "Transform 3
// 2nd audit" gives robservcodes with transform "3 2nd audit".
bool ZlcExportColumnLists::buildExpandedCodeItem(const QString &sChoice, ZlcExportItem &item) const
{
    static const QRegularExpression kTransform(QStringLiteral("^Transform (\\d+)( 2nd audit)?$"));
    const QRegularExpressionMatch match = kTransform.match(sChoice);
    if (match.hasMatch()) {
        if (match.capturedLength(2) > 0)
            setItem(item, QStringLiteral("robservcodes"), QStringLiteral("Expanded Codes 2nd audit"),
                    QStringLiteral("String"), match.captured(1) + QStringLiteral(" 2nd audit"));
        else
            setItem(item, QStringLiteral("observcodes"), QStringLiteral("Expanded Codes"), QStringLiteral("String"),
                    match.captured(1));
        return true;
    }
    // The item is named "Values" while its transform stays "Value", the choice itself; "Values
    // total" below uses one text for both and is a Double.
    if (sChoice == QLatin1String("Value") || sChoice == QLatin1String("Value 2nd audit")) {
        const QString sName = sChoice == QLatin1String("Value") ? QStringLiteral("Values")
                                                                 : QStringLiteral("Values 2nd audit");
        setItem(item, sName, sName, QStringLiteral("String"), sChoice);
        return true;
    }
    if (sChoice == QLatin1String("Values total") || sChoice == QLatin1String("Values total 2nd audit")) {
        setItem(item, sChoice, sChoice, QStringLiteral("Double"), sChoice);
        return true;
    }
    return false;
}

void ZlcExportColumnLists::OnInsertExpandedCode()
{
    const QString sChoice = m_pExpandedCodes->currentText();
    ZlcExportItem item;
    if (sChoice.isEmpty() || !buildExpandedCodeItem(sChoice, item)) {
        inform(tr("Please choose a transform value from the dropdown."));
        return;
    }
    // The ending of the choice decides which code column the query must supply: "Value 2nd audit"
    // needs RObservCodes, "Value" needs ObservCodes.
    const QString sRequired = sChoice.endsWith(QLatin1String(" 2nd audit")) ? QStringLiteral("RObservCodes")
                                                                            : QStringLiteral("ObservCodes");
    if (!inEitherList(sRequired)) {
        inform(tr("%1 must be present in the SQL query in order to add an Expanded Codes field.").arg(sRequired));
        return;
    }
    // The available list is searched as well, since an expanded code that was unselected keeps its
    // transform there and can simply be selected again.
    if (hasTransform(item.transform(), selectedItems(), availableItems())) {
        QMessageBox::warning(m_pDialog, QLatin1String(kBoxTitle),
                             tr("The chosen tranform value is already present in this format."));
        return;
    }
    m_pSelModel->appendItem(item.name(), item.desc(), item.type(), item.width(), item.alignment(),
                            item.hasDecimals(), item.transform(), false, false);
    emit changed();
}

// Appends a test or erasure column unless either list already has that name, in which case it does
// nothing and gives no message. Repeating an insert is therefore harmless: erasure fields added
// for 1 disk and then for 2 gain only the columns of disk 2.
void ZlcExportColumnLists::appendComputedColumn(const QString &sName, const QString &sDesc, bool bIsTest, bool bIsErasure)
{
    if (inEitherList(sName))
        return;
    m_pSelModel->appendItem(sName, sDesc, QStringLiteral("String"), QStringLiteral("200"), QStringLiteral("Left"),
                            QStringLiteral("No"), QString(), bIsTest, bIsErasure);
}

void ZlcExportColumnLists::OnInsertTests()
{
    auto *pPicker = new ZlcExpTestSelDlg(m_pDialog);
    if (pPicker->exec() == QDialog::Accepted) {
        // The choices are read from the picker after exec() returns, so it must still exist here;
        // deleteLater is called only once they have been used.
        const QList<ZlcExpTestSelDlg::Test> tests = pPicker->selectedTests();
        for (const ZlcExpTestSelDlg::Test &test : tests)
            appendComputedColumn(test.first, test.second, true, false);
    }
    pPicker->deleteLater();
    emit changed();
}

void ZlcExportColumnLists::OnInsertErasureFields()
{
    auto *pPicker = new ZlcExpErsSelDlg(m_pDialog);
    if (pPicker->exec() == QDialog::Accepted) {
        const int nDisks = pPicker->numDisks();
        const QList<ZlcExpErsSelDlg::Field> fields = pPicker->selectedFields();
        // Disk by disk, each disk's facts in the picker's order.
        for (int nDisk = 1; nDisk <= nDisks; ++nDisk) {
            // With storage type and size ticked for 2 disks the names are ErsStorageType1,
            // ErsStorageSize1, ErsStorageType2, ErsStorageSize2. The description gets the number
            // after a space, as in "Storage type 2".
            for (const ZlcExpErsSelDlg::Field &field : fields)
                appendComputedColumn(QStringLiteral("%1%2").arg(field.first).arg(nDisk),
                                     QStringLiteral("%1 %2").arg(field.second).arg(nDisk), false, true);
        }
    }
    pPicker->deleteLater();
    emit changed();
}

// ---- a new query ------------------------------------------------------------

bool ZlcExportColumnLists::takeQueryColumns(const QString &sTrial)
{
    QSqlQuery query(sharedDatabase());
    // The text runs with no parameter replaced here, so the caller must already have put values
    // in. On failure both lists stay as they were and changed is not emitted.
    if (!query.exec(columnProbe(sTrial))) {
        critical(QStringLiteral("Invalid SQL query:\n") + sqlErrorText(query.lastError()));
        return false;
    }
    const QSqlRecord record = query.record();
    // Names are held in upper case so that a column written differently in the new query, such as
    // unitid for UnitID, still keeps its item with the width and caption the user gave it.
    QSet<QString> columns;
    for (int i = 0; i < record.count(); ++i)
        columns.insert(record.fieldName(i).toUpper());

    QList<ZlcExportItem *> kept;
    QSet<QString> used;
    const QList<ZlcExportItem *> selected = selectedItems();
    for (const ZlcExportItem *pItem : selected) {
        // A plain item stays only if the new query still returns its column. Items with a
        // transform and test or erasure columns stay in any case, as their names need not be
        // columns of the query.
        if (columns.contains(pItem->name().toUpper()) || !pItem->transform().isEmpty() || pItem->isTest()
            || pItem->isErasure()) {
            // The new list gets clones, so setItems is not handed the very items the model still
            // holds.
            kept << pItem->clone(nullptr);
            used.insert(pItem->name().toUpper());
        }
    }
    QList<ZlcExportItem *> available;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        if (!used.contains(field.name().toUpper()))
            available << newFieldItem(field.name(), columnTypeName(field.type()));
    }
    // Both models are replaced only now, after selectedItems() has been read to the end and both
    // new lists are complete.
    m_pSelModel->setItems(kept);
    m_pAvailModel->setItems(available);
    emit changed();
    return true;
}
