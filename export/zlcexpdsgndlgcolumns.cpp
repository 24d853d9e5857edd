// The designer's two column lists: the fields a query offers, the moves
// between the lists, the computed columns (expanded codes, tests, erasure
// results per disk), the query editor and the checks before a save.
#include "export/zlcexpdsgndlg.h"
#include "export/zlcexpdsgndlg_p.h"

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "export/zlceditsqlquerydlg.h"
#include "export/zlcexpersseldlg.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportitemmodel.h"
#include "export/zlcexptestseldlg.h"
#include "widgets/grid/gridtableview.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <functional>

namespace {

const char kBoxTitle[] = "Stalwen Manager";

// The parameter kinds in the order the trial run looks for them, with
// their neutral values.
const struct {
    // The closing brace belongs to the searched text, so $P{UnitID} never matches inside
    // $P{UnitIDList} and replacing one cannot damage the other.
    const char *pName;
    const char *pValue;
} kParameters[] = {
    {"$P{LotID}", "0"},
    {"$P{UnitIDList}", "0,1"},
    {"$P{UnitID}", "0"},
    {"$P{PackageID}", "0"},
};
// Kept out of the table because sampleQuery stops at the first table entry it finds, while this
// one is replaced in addition to whichever kind that was.
const char kRefurbished[] = "$P{Refurbished}";

QSqlDatabase sharedDatabase()
{
    return ZlcGlobal::sharedDatabase();
}

// False also when there is no ZlcGlobal instance; the second-audit choices then stay out of the
// dropdown.
bool doubleAuditing()
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return pGlobal && pGlobal->doubleAuditing();
}

// The first-audit transforms that need a UnitID column, in the order the
// save check tests them.
QStringList unitIdTransforms()
{
    QStringList lTransforms;
    // Bare numbers, because that is what buildExpandedCodeItem stores: the choice "Transform 3"
    // becomes the transform "3".
    for (int n = 1; n <= 10; ++n)
        lTransforms << QString::number(n);
    lTransforms << QStringLiteral("Value") << QStringLiteral("Values total") << QStringLiteral("Value 2nd audit")
                << QStringLiteral("Values total 2nd audit");
    return lTransforms;
}

// Fills in what the expanded code and value columns have in common; only name, heading, type and
// transform differ. The test and erasure marks are not touched here.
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

} // namespace

// ---- field discovery -------------------------------------------------------

QString ZlcExpDsgnDlg::columnTypeName(QVariant::Type type)
{
    // Types without a case, such as LongLong, UInt or Bool, end as String, and newFieldItem then
    // gives them the left-aligned text layout.
    switch (type) {
    case QVariant::Int: return QStringLiteral("Int");
    case QVariant::Double: return QStringLiteral("Double");
    case QVariant::String: return QStringLiteral("String");
    case QVariant::Date: return QStringLiteral("Date");
    case QVariant::DateTime: return QStringLiteral("Datetime");
    default: return QStringLiteral("String");
    }
}

// Makes a statement runnable without a real lot, unit or package. "WHERE LotID = $P{LotID} AND R =
// $P{Refurbished}" becomes "WHERE LotID = 0 AND R = 0". Every occurrence of the chosen placeholder
// is replaced, and a text without placeholders comes back unchanged.
QString ZlcExpDsgnDlg::sampleQuery(const QString &sQuery)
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

// Only entries without a transform count as the query field itself. An expanded codes column is
// named observcodes and would otherwise hide the field ObservCodes, because the names are compared
// without regard to case.
bool ZlcExpDsgnDlg::isQueryFieldSelected(const QString &sColumn, const QList<ZlcExportItem *> &items)
{
    const QString sUpper = sColumn.toUpper();
    return std::any_of(items.cbegin(), items.cend(), [&sUpper](const ZlcExportItem *pItem) {
        return pItem->transform().isEmpty() && pItem->name().toUpper() == sUpper;
    });
}

// Compares with exact case, unlike isQueryFieldSelected. The checks for UnitID, ObservCodes and
// RObservCodes therefore need that very spelling in the query's result, and a computed column
// named observcodes does not pass for ObservCodes.
bool ZlcExpDsgnDlg::hasItemNamed(const QString &sName, const QList<ZlcExportItem *> &items)
{
    return std::any_of(items.cbegin(), items.cend(),
                       [&sName](const ZlcExportItem *pItem) { return pItem->name() == sName; });
}

// Compares the whole text, so "1" does not match "10". An empty sTransform would match every plain
// field, so callers pass a real one; an empty second list limits the search to the first.
bool ZlcExpDsgnDlg::hasTransform(const QString &sTransform, const QList<ZlcExportItem *> &first,
                                 const QList<ZlcExportItem *> &second)
{
    const auto matches = [&sTransform](const ZlcExportItem *pItem) { return pItem->transform() == sTransform; };
    return std::any_of(first.cbegin(), first.cend(), matches) || std::any_of(second.cbegin(), second.cend(), matches);
}

// The item is created without a parent, so the caller has to pass it on or delete it. The heading
// starts as the field name, and the type text alone decides width, alignment and decimals.
ZlcExportItem *ZlcExpDsgnDlg::newFieldItem(const QString &sName, const QString &sType)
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

// Recognises a call of the export procedure in two steps: the text must have the right shape, and
// the procedure must exist in the database. "call zlbc_db.zlbdata(0);" has the shape; "CALL
// ZLBDATA(0); SELECT 1" has not, because a semicolon may stand only at the very end.
bool ZlcExpDsgnDlg::isStoredExportCall(const QString &sQuery)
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
    // Group 1 is the optional schema prefix. When it was written the procedure is looked up in
    // zlbc_db, otherwise in the connection's current database.
    query.bindValue(QStringLiteral(":qualified"), match.capturedLength(1) > 0 ? 1 : 0);
    // A failed lookup also gives false, and the callers then treat the text as an ordinary
    // statement and try it with a limit.
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

// Lists the result columns of the query that items does not yet hold as plain fields. An empty
// list can mean that all are selected, that the query is a procedure call or that the trial
// failed; only the last shows a message. The caller receives new items without a parent.
QList<ZlcExportItem *> ZlcExpDsgnDlg::availableFields(const QString &sQuery, const QList<ZlcExportItem *> &items)
{
    QList<ZlcExportItem *> fields;
    // A procedure call cannot be tried with a limit; its columns come with
    // the definition it was imported with.
    if (isStoredExportCall(sampleQuery(sQuery)))
        return fields;
    QSqlQuery query(sharedDatabase());
    // With a limit of 0 the server still describes the result columns but sends no rows. The
    // leading space separates the clause from the last word. A statement that already ends in its
    // own LIMIT clause becomes a syntax error here.
    if (!query.exec(sampleQuery(sQuery) + QStringLiteral(" limit 0 "))) {
        critical(sqlErrorText(query.lastError()));
        return fields;
    }
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        if (isQueryFieldSelected(field.name(), items))
            continue;
        fields << newFieldItem(field.name(), columnTypeName(field.type()));
    }
    return fields;
}

QList<ZlcExportItem *> ZlcExpDsgnDlg::selectedItems() const
{
    return m_pSelModel->items();
}

QList<ZlcExportItem *> ZlcExpDsgnDlg::availableItems() const
{
    return m_pAvailModel->items();
}

bool ZlcExpDsgnDlg::inEitherList(const QString &sName) const
{
    return hasItemNamed(sName, selectedItems()) || hasItemNamed(sName, availableItems());
}

bool ZlcExpDsgnDlg::usesSecondAuditCodes() const
{
    // This means the raw query field; the computed column robservcodes differs in case and does
    // not count.
    const QString sName = QStringLiteral("RObservCodes");
    return hasItemNamed(sName, selectedItems()) || hasItemNamed(sName, availableItems());
}

// ---- checks before saving --------------------------------------------------

bool ZlcExpDsgnDlg::checkQueryForSave()
{
    const QString sRefused = tr("Unable to save the format. A valid SQL sentence is required.");
    // A local copy, so the placeholders filled in below never reach the text in the form.
    QString sQuery = m_pForm->edt_SqlQuery->toPlainText();
    if (sQuery.isEmpty()) {
        inform(sRefused);
        return false;
    }
    // Every kind is replaced here, where sampleQuery stops at the first one found, so the two are
    // not interchangeable.
    for (const auto &parameter : kParameters)
        sQuery.replace(QLatin1String(parameter.pName), QLatin1String(parameter.pValue));
    sQuery.replace(QLatin1String(kRefurbished), QStringLiteral("0"));
    // The export dialog runs these calls as they are; a limit would break them.
    if (isStoredExportCall(sQuery))
        return true;
    QSqlQuery query(sharedDatabase());
    if (!query.exec(sQuery + QStringLiteral(" limit 0 "))) {
        inform(sRefused);
        return false;
    }
    return true;
}

// Transforms, tests and erasure results all need a UnitID column. It is enough that the query
// offers it: UnitID may stay in the available list and need not be exported.
bool ZlcExpDsgnDlg::checkUnitIdForSave()
{
    const QString sUnitId = QStringLiteral("UnitID");
    if (inEitherList(sUnitId))
        return true;
    const QList<ZlcExportItem *> selected = selectedItems();
    const QStringList lTransforms = unitIdTransforms();
    for (const QString &sTransform : lTransforms) {
        // The empty second list is deliberate: a transform lying in the available list is not
        // exported and sets no condition.
        if (hasTransform(sTransform, selected, {})) {
            inform(tr("UnitID must be a field selected by the query when using transform codes or value/value "
                      "total fields"));
            return false;
        }
    }
    // Test and erasure columns are appended with an empty transform, so the loop above cannot find
    // them and their marks have to be asked.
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

void ZlcExpDsgnDlg::OnSelectField()
{
    const QList<int> rows = m_pAvailView->selection()->modelRows();
    if (rows.isEmpty()) {
        inform(tr("Please select a field to select."));
        return;
    }
    const QList<ZlcExportItem *> available = availableItems();
    // All chosen fields are copied before any is removed, as a removal would shift the rows still
    // to be read. A row outside the list yields null and is skipped.
    for (int row : rows) {
        const ZlcExportItem *pItem = available.value(row);
        if (pItem)
            m_pSelModel->appendItem(pItem->name(), pItem->desc(), pItem->type(), pItem->width(), pItem->alignment(),
                                    pItem->hasDecimals(), pItem->transform(), false, false);
    }
    QList<int> sorted = rows;
    // Highest row first: with rows 1 and 3 chosen, removing 1 first would turn 3 into 2, and the
    // wrong entry would go.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    for (int row : qAsConst(sorted))
        m_pAvailModel->removeRow(row);
    OnUpdateCtrlStates();
}

void ZlcExpDsgnDlg::OnUnSelectField()
{
    const int row = m_pSelView->focusedRow();
    // The focus is a row of the view, while the items are indexed by model row, hence the
    // translation. No focus and no item end in the same message.
    const ZlcExportItem *pItem = row < 0 ? nullptr : selectedItems().value(m_pSelView->modelRow(row));
    if (!pItem) {
        inform(tr("Please select a field to unselect."));
        return;
    }
    // A test or erasure column moved back becomes a plain field.
    m_pAvailModel->appendItem(pItem->name(), pItem->desc(), pItem->type(), pItem->width(), pItem->alignment(),
                              pItem->hasDecimals(), pItem->transform(), false, false);
    // Removed only after the copy, because pItem points to this very entry.
    m_pSelModel->removeRow(m_pSelView->modelRow(row));
    OnUpdateCtrlStates();
}

void ZlcExpDsgnDlg::OnMoveSelectedUp()
{
    moveSelected(-1);
}

void ZlcExpDsgnDlg::OnMoveSelectedDown()
{
    moveSelected(1);
}

// The focused entry swaps with its neighbour and the focus goes with it;
// nothing moves past either end.
void ZlcExpDsgnDlg::moveSelected(int nStep)
{
    const int row = m_pSelView->focusedRow();
    if (row < 0) {
        inform(tr("Please select a field to move."));
        return;
    }
    // Neighbours are counted in view rows, while the model gets the translated row. From row 0 a
    // step of -1 gives -1, which fails the range test, so nothing moves and no message appears.
    const int target = row + nStep;
    if (target >= 0 && target < m_pSelView->rowCount()) {
        if (nStep < 0)
            m_pSelModel->moveItemUp(m_pSelView->modelRow(row));
        else
            m_pSelModel->moveItemDown(m_pSelView->modelRow(row));
        m_pSelView->setFocusedRow(target);
    }
    OnUpdateCtrlStates();
}

// ---- computed columns ------------------------------------------------------

void ZlcExpDsgnDlg::refillExpandedCodeChoices()
{
    // The first choice is empty, so nothing is preselected and OnInsertExpandedCode can ask for a
    // value.
    QStringList lChoices{QString()};
    // These texts are parsed back by buildExpandedCodeItem. They must match its pattern and
    // comparisons exactly, which is why they do not go through tr().
    for (int n = 1; n <= 10; ++n)
        lChoices << QStringLiteral("Transform %1").arg(n);
    lChoices << QStringLiteral("Value") << QStringLiteral("Values total");
    // Depends on what the two lists hold at the moment of the call, so the choices are only as
    // current as the last refill.
    if (doubleAuditing() && usesSecondAuditCodes()) {
        for (int n = 1; n <= 10; ++n)
            lChoices << QStringLiteral("Transform %1 2nd audit").arg(n);
        lChoices << QStringLiteral("Value 2nd audit") << QStringLiteral("Values total 2nd audit");
    }
    m_pForm->cmb_InsertExpCodeField->clear();
    m_pForm->cmb_InsertExpCodeField->addItems(lChoices);
}

// Turns a dropdown text into a column. "Transform 3" gives the name observcodes and the transform
// "3"; "Transform 3 2nd audit" gives robservcodes and "3 2nd audit". An unknown text returns false
// and leaves the item untouched.
bool ZlcExpDsgnDlg::buildExpandedCodeItem(const QString &sChoice, ZlcExportItem &item) const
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
    if (sChoice == QLatin1String("Value") || sChoice == QLatin1String("Value 2nd audit")) {
        // The column name is plural while the transform keeps the choice's own text, "Value";
        // unitIdTransforms relies on that text.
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

void ZlcExpDsgnDlg::OnInsertExpandedCode()
{
    const QString sChoice = m_pForm->cmb_InsertExpCodeField->currentText();
    // Only a carrier for the values; the model is given the single texts, not this local object.
    ZlcExportItem item;
    if (sChoice.isEmpty() || !buildExpandedCodeItem(sChoice, item)) {
        inform(tr("Please choose a transform value from the dropdown."));
        return;
    }
    // The suffix alone decides which raw codes field is needed, so "Value" and "Values total" ask
    // for ObservCodes just as the numbered transforms do.
    const QString sRequired = sChoice.endsWith(QLatin1String(" 2nd audit")) ? QStringLiteral("RObservCodes")
                                                                            : QStringLiteral("ObservCodes");
    if (!inEitherList(sRequired)) {
        inform(tr("%1 must be present in the SQL query in order to add an Expanded Codes field.").arg(sRequired));
        return;
    }
    // Both lists are searched because a column moved back to the available fields keeps its
    // transform and could be selected again beside a second copy.
    if (hasTransform(item.transform(), selectedItems(), availableItems())) {
        QMessageBox::warning(this, QLatin1String(kBoxTitle),
                             tr("The chosen tranform value is already present in this format."));
        return;
    }
    m_pSelModel->appendItem(item.name(), item.desc(), item.type(), item.width(), item.alignment(),
                            item.hasDecimals(), item.transform(), false, false);
    OnUpdateCtrlStates();
}

void ZlcExpDsgnDlg::appendComputedColumn(const QString &sName, const QString &sDesc, bool bIsTest, bool bIsErasure)
{
    // A name already in either list is passed over silently, so repeating an insertion adds only
    // the columns that are new.
    if (inEitherList(sName))
        return;
    m_pSelModel->appendItem(sName, sDesc, QStringLiteral("String"), QStringLiteral("200"), QStringLiteral("Left"),
                            QStringLiteral("No"), QString(), bIsTest, bIsErasure);
}

void ZlcExpDsgnDlg::OnInsertTests()
{
    auto *pPicker = new ZlcExpTestSelDlg(this);
    if (pPicker->exec() == QDialog::Accepted) {
        const QList<ZlcExpTestSelDlg::Test> tests = pPicker->selectedTests();
        for (const ZlcExpTestSelDlg::Test &test : tests)
            appendComputedColumn(test.first, test.second, true, false);
    }
    // The picker is a child of this dialog and would otherwise stay in memory until the dialog
    // itself goes. A cancelled picker adds nothing but is released here too.
    pPicker->deleteLater();
    OnUpdateCtrlStates();
}

void ZlcExpDsgnDlg::OnInsertErasureFields()
{
    auto *pPicker = new ZlcExpErsSelDlg(this);
    if (pPicker->exec() == QDialog::Accepted) {
        const int nDisks = pPicker->numDisks();
        const QList<ZlcExpErsSelDlg::Field> fields = pPicker->selectedFields();
        // Disk by disk, each disk's facts in the picker's order.
        for (int nDisk = 1; nDisk <= nDisks; ++nDisk) {
            // The disk number is joined to the name directly and to the heading with a space. Two
            // disks with fields A and B give the names A1, B1, A2, B2 in that order.
            for (const ZlcExpErsSelDlg::Field &field : fields)
                appendComputedColumn(QStringLiteral("%1%2").arg(field.first).arg(nDisk),
                                     QStringLiteral("%1 %2").arg(field.second).arg(nDisk), false, true);
        }
    }
    pPicker->deleteLater();
    OnUpdateCtrlStates();
}

// ---- the query editor ------------------------------------------------------

void ZlcExpDsgnDlg::OnEditSqlQuery()
{
    auto *pEditor = new ZlcEditSqlQueryDlg(this, m_pForm->edt_SqlQuery->toPlainText());
    if (pEditor->exec() != QDialog::Accepted) {
        pEditor->deleteLater();
        return;
    }
    const QString sQuery = pEditor->query();
    QString sTrial = pEditor->substitutedQuery();
    pEditor->deleteLater();
    // The form takes the new text before the trial. When the trial fails, the text stays, both
    // lists keep their old entries, and it is checkQueryForSave that keeps such a query from being
    // stored.
    m_pForm->edt_SqlQuery->setPlainText(sQuery);
    // Without the sample rows the columns still come from the statement.
    if (sTrial.isEmpty())
        sTrial = sQuery;
    sTrial = sampleQuery(sTrial);
    // The columns of a procedure call cannot be read by a trial, so both lists stay as they are.
    if (isStoredExportCall(sTrial)) {
        OnUpdateCtrlStates();
        return;
    }
    QSqlQuery query(sharedDatabase());
    if (!query.exec(sTrial + QStringLiteral(" LIMIT 0"))) {
        critical(QStringLiteral("Invalid SQL query:\n") + sqlErrorText(query.lastError()));
        return;
    }
    const QSqlRecord record = query.record();
    // Names are held in upper case, so a query that merely changes the case of a column keeps that
    // entry with its heading and width.
    QSet<QString> columns;
    for (int i = 0; i < record.count(); ++i)
        columns.insert(record.fieldName(i).toUpper());

    // An entry survives when the new result still has its column or when it is computed. With the
    // plain fields LotID and Name selected and a query now returning LotID and Serial, LotID
    // stays, Name is dropped and Serial becomes available.
    QList<ZlcExportItem *> kept;
    QSet<QString> used;
    const QList<ZlcExportItem *> selected = selectedItems();
    for (const ZlcExportItem *pItem : selected) {
        if (columns.contains(pItem->name().toUpper()) || !pItem->transform().isEmpty() || pItem->isTest()
            || pItem->isErasure()) {
            // Cloned because the originals come from the model whose whole list setItems replaces
            // below.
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
    m_pSelModel->setItems(kept);
    m_pAvailModel->setItems(available);
    OnUpdateCtrlStates();
}
