/*
 * Prepares the choices and the columns for the grid of search lines and the grid of found units.
 * loadChoiceLists has to run before setupConditionGrid, which hands the loaded lists to the
 * columns as their combo boxes. The lists for brackets and values come from the database and are
 * deleted here; those for fields, operators and connectors are fixed and belong to the owner
 * object. setupResultGrid needs none of these lists and can be used without an instance. The
 * double auditing setting decides which fields can be chosen and how the result columns are named
 * or hidden.
 */
#include "selection/zlcadvsearchgrids.h"

#include <QRegularExpressionValidator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QStringListModel>

#include "core/zlcglobal.h"
#include "selection/zlcadvsearchcondition.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

// The activation value every grid of the program uses (see ZlxQtitanGridCfg).
const int kColumnActivation = 48;

// Without a global object the program counts as single auditing.
bool doubleAuditing()
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return pGlobal && pGlobal->doubleAuditing();
}

// The text goes into the statement without escaping, so an entry containing a quote would break
// it.
QString quoted(const QString &sText)
{
    // Only the program's own fixed entries come here.
    return QLatin1Char('\'') + sText + QLatin1Char('\'');
}

} // namespace

ZlcAdvSearchGrids::ZlcAdvSearchGrids(QObject *pOwner) : m_pOwner(pOwner)
{
}

// The three query models have no parent and must go before their connection is closed. The string
// lists are left to m_pOwner, so they are not deleted here.
ZlcAdvSearchGrids::~ZlcAdvSearchGrids()
{
    delete m_pLeftBrackets;
    delete m_pValues;
    delete m_pRightBrackets;
}

// For the values this gives "SELECT '<TODAY>' AS SearchValue UNION SELECT '<CURRENT WEEK>'" and so
// on, ending in "UNION SELECT SearchValue FROM Clients_Advsl WHERE SearchValue IS NOT NULL". The
// caller owns the returned model; if the statement fails, it gets a model without rows.
QSqlQueryModel *ZlcAdvSearchGrids::storedChoiceList(const QStringList &lFixed, const char *pColumn,
                                                    const QSqlDatabase &db)
{
    // One statement: the fixed entries, then what the stored lines hold,
    // without repeats, in the order the server gives.
    const QString sColumn = QLatin1String(pColumn);
    QStringList parts;
    // A union takes its column names from its first SELECT, so only that one needs the alias.
    for (const QString &sEntry : lFixed)
        parts << (parts.isEmpty() ? QStringLiteral("SELECT %1 AS %2").arg(quoted(sEntry), sColumn)
                                  : QStringLiteral("SELECT %1").arg(quoted(sEntry)));
    parts << QStringLiteral("SELECT %1 FROM Clients_Advsl WHERE %1 IS NOT NULL").arg(sColumn);
    auto *pModel = new QSqlQueryModel();
    pModel->setQuery(parts.join(QStringLiteral(" UNION ")), db);
    // Fetches the whole list now, so that choices beyond the first batch are not missing.
    while (pModel->canFetchMore())
        pModel->fetchMore();
    return pModel;
}

// Call it once per object: each call makes new lists and does not delete earlier ones.
void ZlcAdvSearchGrids::loadChoiceLists(const QSqlDatabase &db)
{
    m_pLeftBrackets = storedChoiceList({QString(), QStringLiteral("("), QStringLiteral("(("), QStringLiteral("(((")},
                                       "LeftBracket", db);
    m_pRightBrackets = storedChoiceList(
        {QString(), QStringLiteral(")"), QStringLiteral("))"), QStringLiteral(")))")}, "RightBracket", db);
    // These entries are stored in the lines as they stand, so they are not translated: a search
    // must mean the same in every language.
    m_pValues = storedChoiceList({QStringLiteral("<TODAY>"), QStringLiteral("<CURRENT WEEK>"),
                                  QStringLiteral("<LAST WEEK>"), QStringLiteral("<CURRENT MONTH>"),
                                  QStringLiteral("<PREVIOUS MONTH>"), QStringLiteral("<CURRENT YEAR>"),
                                  QStringLiteral("<INITIAL DATE?>"), QStringLiteral("<FINAL DATE?>"),
                                  QStringLiteral("<YES>"), QStringLiteral("<NO>"), QStringLiteral("<1st AUDIT>"),
                                  QStringLiteral("<2nd AUDIT>")},
                                 "SearchValue", db);
    // The field labels follow the auditing setting at the time of loading; a later change does not
    // reach this list.
    m_pFields = new QStringListModel(ZlcAdvSearchCondition::fieldLabels(doubleAuditing()), m_pOwner);
    m_pOperators = new QStringListModel(ZlcAdvSearchCondition::operatorLabels(), m_pOwner);
    m_pConnectors = new QStringListModel({QString(), QStringLiteral("AND"), QStringLiteral("OR")}, m_pOwner);
}

// Call it after loadChoiceLists, since the list pointers are copied into the columns here and are
// null before that.
void ZlcAdvSearchGrids::setupConditionGrid(GridTableView *pView, QSqlTableModel *pLines) const
{
    pView->setModel(pLines);
    ZlxQtitanGridCfg::setupGridOptions(pView, false, true, true);
    ZlxQtitanGridCfg::applyGridPalette(pView);
    // These columns are hidden but stay in the model, because the dialog reads ID and Order from
    // it to delete and move lines.
    for (const char *pHidden : {"ID", "AdvSearchID", "Order"})
        if (GridTableColumn *pColumn = pView->columnByName(QLatin1String(pHidden)))
            pColumn->setVisible(false);
    // The validators test the whole text: "((((" passes although the list offers three at most,
    // while "(a" does not. The owner keeps them alive for the editors.
    auto *pLeftOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\(*")), m_pOwner);
    auto *pRightOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\)*")), m_pOwner);
    // bTyping tells whether a text outside the list may be entered; a null pValidator sets no
    // check on it.
    struct ColumnSetup {
        const char *pName;
        const char *pCaption;
        int width;
        QAbstractItemModel *pList;
        bool bTyping;
        QValidator *pValidator;
    };
    // The names are the columns of Clients_Advsl. The captions are only marked for translation
    // here, and tr() below looks them up.
    const ColumnSetup columns[] = {
        {"LeftBracket", QT_TR_NOOP("Left bracket"), 80, m_pLeftBrackets, true, pLeftOnly},
        {"FieldName", QT_TR_NOOP("Field name"), 200, m_pFields, false, nullptr},
        {"Operator", QT_TR_NOOP("Operator"), 150, m_pOperators, false, nullptr},
        {"SearchValue", QT_TR_NOOP("Search value"), 300, m_pValues, true, nullptr},
        {"RightBracket", QT_TR_NOOP("Right bracket"), 80, m_pRightBrackets, true, pRightOnly},
        {"AndOrConnector", QT_TR_NOOP("AND / OR"), 80, m_pConnectors, false, nullptr},
    };
    for (const ColumnSetup &setup : columns) {
        GridTableColumn *pColumn = pView->columnByName(QLatin1String(setup.pName));
        if (!pColumn)
            continue;
        pColumn->setCaption(tr(setup.pCaption));
        pColumn->setWidth(setup.width);
        pColumn->setEditorKind(GridEditorKind::ComboBox);
        // The name goes along with the list because storedChoiceList calls its single column by
        // it.
        pColumn->setComboList(setup.pList, QLatin1String(setup.pName));
        pColumn->setComboTyping(setup.bTyping, setup.pValidator);
    }
    ZlxQtitanGridCfg::setupColumns(pView, kColumnActivation);
}

// Works on whatever columns the view offers: a name in the table below that the view does not know
// is skipped.
void ZlcAdvSearchGrids::setupResultGrid(GridTableView *pView, QSqlQueryModel *pResults)
{
    pView->setModel(pResults);
    ZlxQtitanGridCfg::setupGridOptions(pView, false, true, true);
    ZlxQtitanGridCfg::applyGridPalette(pView);
    const bool bDouble = doubleAuditing();
    struct ColumnSetup {
        const char *pName;
        const char *pCaption;
        const char *pSingleCaption; // without double auditing; null: hidden then
        int width;
    };
    const ColumnSetup columns[] = {
        {"UnitID", QT_TR_NOOP("Unit ID"), QT_TR_NOOP("Unit ID"), 80},
        {"LotID", QT_TR_NOOP("Lot ID"), QT_TR_NOOP("Lot ID"), 80},
        {"ProductType", QT_TR_NOOP("Product type"), QT_TR_NOOP("Product type"), 120},
        {"Manufacturer", QT_TR_NOOP("Manufacturer"), QT_TR_NOOP("Manufacturer"), 150},
        {"Model", QT_TR_NOOP("Model"), QT_TR_NOOP("Model"), 150},
        {"Chassis", QT_TR_NOOP("Chassis"), QT_TR_NOOP("Chassis"), 150},
        {"SerialNumber", QT_TR_NOOP("Serial number"), QT_TR_NOOP("Serial number"), 150},
        {"AssetTag", QT_TR_NOOP("Asset tag"), QT_TR_NOOP("Asset tag"), 120},
        {"PartNumber", QT_TR_NOOP("Part number"), QT_TR_NOOP("Part number"), 120},
        {"Audited", QT_TR_NOOP("1st Audit date"), QT_TR_NOOP("Audited"), 120},
        {"RAudited", QT_TR_NOOP("2nd Audit date"), nullptr, 120},
        {"Grade", QT_TR_NOOP("1st Audit grade"), QT_TR_NOOP("Grade"), 100},
        {"RGrade", QT_TR_NOOP("2nd Audit grade"), nullptr, 120},
        {"User", QT_TR_NOOP("1st Audit user"), QT_TR_NOOP("User"), 120},
        {"RUser", QT_TR_NOOP("2nd Audit user"), nullptr, 120},
    };
    for (const ColumnSetup &setup : columns) {
        GridTableColumn *pColumn = pView->columnByName(QLatin1String(setup.pName));
        if (!pColumn)
            continue;
        pColumn->setWidth(setup.width);
        // Under double auditing "Audited" is headed "1st Audit date", otherwise plain "Audited".
        // "RAudited" has no single caption, so it is hidden in the second case.
        if (bDouble)
            pColumn->setCaption(tr(setup.pCaption));
        else if (setup.pSingleCaption)
            pColumn->setCaption(tr(setup.pSingleCaption));
        else
            pColumn->setVisible(false);
        // The two audit times show date and time down to the second; the other columns keep their
        // default editor.
        if (qstrcmp(setup.pName, "Audited") == 0 || qstrcmp(setup.pName, "RAudited") == 0) {
            pColumn->setEditorKind(GridEditorKind::DateTime);
            pColumn->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
    }
    ZlxQtitanGridCfg::setupColumns(pView, kColumnActivation);
    ZlxQtitanGridCfg::resetColumnEditors(pView);
}
