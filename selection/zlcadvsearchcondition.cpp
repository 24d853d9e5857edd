// Everything in the statement but the bound values comes from the tables
// below: column names, operator texts, the keyword SQL, AND/OR and brackets
// of "(" or ")" only. The user's own SQL text is the feature of SQL mode; it
// runs as one term in parentheses, inside the owner limit, after the word
// and shape checks.
#include "selection/zlcadvsearchcondition.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QHash>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/sqlerrortext.h"
#include "selection/zlcadvsearchparamsdlg.h"
#include "selection/zlcadvsearchstore.h"
#include "selection/zlcconditioncheck.h"
#include "selection/zlcsearchclock.h"
#include "selection/zlcsearchtimelimit.h"

namespace {

// The stored date that stands for "no audit yet". Audited is compared with it for the first audit
// and RAudited for the second. The quotes belong to the text because it goes into the statement as
// a literal, not as a bound value.
const char kNotAudited[] = "'2001-01-01 00:00:00' ";
// The angle bracket marks a field that is no column of its own. columnForField hands such a label
// back unchanged, and appendConditionLine sends it to appendAuditConditionLine because of the "<".
const char kIsAudited[] = "<IS AUDITED [YES/NO]>";
const char kAuditNumber[] = "<AUDIT NUMBER [1st/2nd]>";
const char kWithin[] = "WITHIN TIME PERIOD";
// Placeholders for dates asked at run time. In SQL mode they stand inside the condition text; in
// assisted mode a whole bound value equals one of them. askDates replaces both kinds.
const char kInitialDate[] = "<INITIAL DATE?>";
const char kFinalDate[] = "<FINAL DATE?>";
// Columns of Clients_Advsl that hold the six texts of a line.
const int kFirstTextColumn = 3;

void inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, QStringLiteral("Stalwen Manager"), sText);
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString monthStart(const QDate &date, int year)
{
    return QStringLiteral("%1-%2-01 00:00:00").arg(year).arg(twoDigits(date.month()));
}

// The year is a parameter of its own, so the caller decides it; the month and its length come from
// the date. 10 February 2024 with year 2024 gives "2024-02-29 23:59:59", the last second that
// BETWEEN still includes.
QString monthEnd(const QDate &date, int year)
{
    return QStringLiteral("%1-%2-%3 23:59:59").arg(year).arg(twoDigits(date.month())).arg(date.daysInMonth());
}

// Column and bounds become part of the SQL text and are not bound, so pass program-made texts
// here, never a value the user typed.
QString between(const QString &sColumn, const QString &sStart, const QString &sEnd)
{
    return QStringLiteral("%1 BETWEEN '%2' AND '%3'").arg(sColumn, sStart, sEnd);
}

// The SQL of a date keyword with WITHIN TIME PERIOD; empty when V is none.
QString periodSql(const QString &sValue, const QString &sColumn)
{
    // Month and year periods are worked out from this date, while the day and week terms leave the
    // date to the server's CURDATE().
    const QDate today = ZlcSearchClock::today();
    if (sValue == QLatin1String("<TODAY>"))
        return QStringLiteral("DATE(%1) = CURDATE() ").arg(sColumn);
    // Mode 3 is the ISO week with its own year, so the days around New
    // Year fall into the week they belong to.
    if (sValue == QLatin1String("<CURRENT WEEK>"))
        return QStringLiteral(" ( YEARWEEK(%1, 3) = YEARWEEK(CURDATE(), 3) ) ").arg(sColumn);
    // The week is moved back by date, not by subtracting 1 from the week number. On 2 January 2025
    // the current week is 202501; a week earlier is 26 December 2024, week 202452, whereas 202501
    // - 1 would name a week that does not exist.
    if (sValue == QLatin1String("<LAST WEEK>"))
        return QStringLiteral(" ( YEARWEEK(%1, 3) = YEARWEEK(DATE_ADD(CURDATE(), INTERVAL -1 WEEK ), 3) ) ")
            .arg(sColumn);
    if (sValue == QLatin1String("<CURRENT MONTH>"))
        return between(sColumn, monthStart(today, today.year()), monthEnd(today, today.year()));
    if (sValue == QLatin1String("<PREVIOUS MONTH>")) {
        // addMonths shortens the day where the month before is shorter, so 31 March gives the last
        // day of February and not a date in March.
        const QDate before = today.addMonths(-1);
        // December as the previous month means today is in January, so the year goes back by one:
        // 15 January 2025 gives 2024-12-01 to 2024-12-31.
        const int year = before.month() == 12 ? today.year() - 1 : today.year();
        return between(sColumn, monthStart(before, year), monthEnd(before, year));
    }
    if (sValue == QLatin1String("<CURRENT YEAR>"))
        return between(sColumn, QStringLiteral("%1-01-01 00:00:00").arg(today.year()),
                       QStringLiteral("%1-12-31 23:59:59").arg(today.year()));
    // An empty result means the value is no period keyword; appendAuditConditionLine turns it into
    // a message and stops the build.
    return QString();
}

// The comparison is exact, so the type name must be in lower case, as columnDataType returns it.
bool isDataTypeWithValue(const QString &sType)
{
    static const QStringList types{QStringLiteral("varchar"), QStringLiteral("char"), QStringLiteral("date"),
                                   QStringLiteral("datetime"), QStringLiteral("int")};
    return types.contains(sType);
}

} // namespace

// The owner limit is taken once, for the user current at construction. The store is kept as a
// plain pointer and used by columnDataType and prepareLimited, so it must outlive this object.
ZlcAdvSearchCondition::ZlcAdvSearchCondition(QWidget *pParent, const ZlcAdvSearchStore *pStore)
    : m_pParent(pParent)
    , m_pStore(pStore)
    , m_ownerLimit(ZlcOwnerLimit::forCurrentUser())
{
}

// ---- the tables -----------------------------------------------------------

QStringList ZlcAdvSearchCondition::fieldLabels(bool bDoubleAuditing)
{
    // These labels are keys as well as display texts: structureAllowed compares the lines with
    // them and columnForField derives the column from them. A label changed here needs the same
    // change there, and lines that hold the old text are then refused.
    if (bDoubleAuditing)
        return {QString(), QStringLiteral("Unit ID"), QStringLiteral("Lot ID"), QStringLiteral("Serial Number"),
                QStringLiteral("Asset Tag"), QStringLiteral("Part Number"), QStringLiteral("1st Audit Date"),
                QStringLiteral("2nd Audit Date"), QStringLiteral("Product Type"), QStringLiteral("Manufacturer"),
                QStringLiteral("Model"), QStringLiteral("Chassis"), QStringLiteral("Warehouse loc."),
                QStringLiteral("1st Audit Grade"), QStringLiteral("2nd Audit Grade"), QStringLiteral("1st Audit User"),
                QStringLiteral("2nd Audit User"), QLatin1String(kIsAudited), QLatin1String(kAuditNumber),
                QStringLiteral("Exported")};
    return {QString(), QStringLiteral("Unit ID"), QStringLiteral("Lot ID"), QStringLiteral("Serial Number"),
            QStringLiteral("Asset Tag"), QStringLiteral("Part Number"), QStringLiteral("Audit Date"),
            QStringLiteral("Product Type"), QStringLiteral("Manufacturer"), QStringLiteral("Model"),
            QStringLiteral("Chassis"), QStringLiteral("Warehouse loc."), QStringLiteral("Grade"), QStringLiteral("User"),
            QLatin1String(kIsAudited), QLatin1String(kAuditNumber), QStringLiteral("Exported")};
}

QStringList ZlcAdvSearchCondition::operatorLabels()
{
    // WITHIN TIME PERIOD has no counterpart in sqlOperator, because periodSql builds the whole
    // comparison for it.
    return {QString(), QStringLiteral("EQUAL TO"), QStringLiteral("NOT EQUAL TO"), QLatin1String(kWithin),
            QStringLiteral("CONTAINS"), QStringLiteral("GREATER THAN"), QStringLiteral("GREATER THAN OR EQUAL TO"),
            QStringLiteral("LESS THAN"), QStringLiteral("LESS THAN OR EQUAL TO")};
}

QString ZlcAdvSearchCondition::columnForField(const QString &sLabel)
{
    // Holds the labels whose column name cannot be had by removing blanks. "Audit Date" and "1st
    // Audit Date" both mean Audited, so lines from either label list reach the same column.
    static const QHash<QString, QString> fixed{
        {QStringLiteral("1st Audit User"), QStringLiteral("User")},
        {QStringLiteral("2nd Audit User"), QStringLiteral("RUser")},
        {QStringLiteral("1st Audit Date"), QStringLiteral("Audited")},
        {QStringLiteral("Audit Date"), QStringLiteral("Audited")},
        {QStringLiteral("2nd Audit Date"), QStringLiteral("RAudited")},
        {QStringLiteral("1st Audit Grade"), QStringLiteral("Grade")},
        {QStringLiteral("2nd Audit Grade"), QStringLiteral("RGrade")},
        {QStringLiteral("Warehouse loc."), QStringLiteral("WarehLocation")}};
    if (fixed.contains(sLabel))
        return fixed.value(sLabel);
    if (sLabel.contains(QLatin1Char('<')))
        return sLabel;
    // Works on a copy, since remove changes the string in place. "Serial Number" becomes
    // SerialNumber.
    return QString(sLabel).remove(QLatin1Char(' '));
}

QString ZlcAdvSearchCondition::sqlOperator(const QString &sLabel)
{
    // The blanks around each operator are part of the text, because the callers put column,
    // operator and "?" together without adding any. An unknown label gives an empty text.
    static const QHash<QString, QString> texts{
        {QStringLiteral("EQUAL TO"), QStringLiteral(" = ")},
        {QStringLiteral("NOT EQUAL TO"), QStringLiteral(" <> ")},
        {QStringLiteral("CONTAINS"), QStringLiteral(" LIKE ")},
        {QStringLiteral("GREATER THAN"), QStringLiteral(" > ")},
        {QStringLiteral("GREATER THAN OR EQUAL TO"), QStringLiteral(" >= ")},
        {QStringLiteral("LESS THAN"), QStringLiteral(" < ")},
        {QStringLiteral("LESS THAN OR EQUAL TO"), QStringLiteral(" <= ")}};
    return texts.value(sLabel);
}

// Asks the server for the type of a Units column, with one query for each call. An empty name, a
// failed query and an unknown column all give an empty string.
QString ZlcAdvSearchCondition::columnDataType(const QString &sColumn) const
{
    if (sColumn.isEmpty())
        return QString();
    QSqlDatabase db = m_pStore->database();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT DATA_TYPE FROM information_schema.columns WHERE TABLE_SCHEMA = :schema "
                                 "AND TABLE_NAME = 'Units' AND COLUMN_NAME = :column"));
    query.bindValue(QStringLiteral(":schema"), db.databaseName());
    query.bindValue(QStringLiteral(":column"), sColumn);
    if (query.exec() && query.next())
        return query.value(0).toString().toLower();
    return QString();
}

// Returns a point in time for the four month and year keywords and hands any other text back
// unchanged. On 10 February 2024 <END OF MONTH> gives "2024-02-29 23:59:59". The result is meant
// for binding, so it carries no quotes.
QString ZlcAdvSearchCondition::expandDateKeyword(const QString &sValue)
{
    const QDate today = ZlcSearchClock::today();
    if (sValue == QLatin1String("<BEG. OF MONTH>"))
        return monthStart(today, today.year());
    if (sValue == QLatin1String("<END OF MONTH>"))
        return monthEnd(today, today.year());
    if (sValue == QLatin1String("<BEG. OF YEAR>"))
        return QStringLiteral("%1-01-01 00:00:00").arg(today.year());
    if (sValue == QLatin1String("<END OF YEAR>"))
        return QStringLiteral("%1-12-31 23:59:59").arg(today.year());
    return sValue;
}

// Applied to the SQL text of every user, unlike the check for other owners' rows, which build
// skips when the owner limit is unlimited.
bool ZlcAdvSearchCondition::sqlTextAllowed(const QString &sText)
{
    return ZlcConditionCheck::holdsNoneOf(sText, {QStringLiteral("insert"), QStringLiteral("update"),
                                                  QStringLiteral("delete"), QStringLiteral("alter")});
}

// ---- the build ------------------------------------------------------------

bool ZlcAdvSearchCondition::build(bool bAssisted, const QAbstractItemModel *pLines, const QString &sSqlText)
{
    // Clears what an earlier build left, or its conditions and values would be added to. When
    // build returns false the members may hold half a condition, so use them only after true.
    m_sCondition.clear();
    m_lValues.clear();
    m_bInitialDateNeeded = false;
    m_bFinalDateNeeded = false;
    // Must be set before askDates runs, which decides by it whether a date is put in quotes.
    m_bSqlCondition = !bAssisted;
    if (bAssisted) {
        // Stops at the first line that fails. The user has been told by then, so no further
        // message is needed here.
        for (int row = 0; row < pLines->rowCount(); ++row)
            if (!appendLineOfRow(pLines, row))
                return false;
    } else {
        const QString &sText = sSqlText;
        if (!sqlTextAllowed(sText)) {
            inform(m_pParent, tr("Tokens like insert, update, delete, alter etc. are not allowed."));
            return false;
        }
        // An empty refusal means the text may run; otherwise it is the message to show.
        const QString sRefusal =
            m_ownerLimit.isUnlimited() ? QString() : ZlcConditionCheck::otherRowsRefusal(sText);
        if (!sRefusal.isEmpty()) {
            inform(m_pParent, sRefusal);
            return false;
        }
        m_sCondition = sText;
        m_bInitialDateNeeded = sText.contains(QLatin1String(kInitialDate));
        m_bFinalDateNeeded = sText.contains(QLatin1String(kFinalDate));
    }
    // Brackets of the lines may not reach out of the parentheses the
    // condition is run in, nor may the user's text.
    if (!ZlcConditionCheck::isSingleTerm(m_sCondition)) {
        inform(m_pParent, ZlcConditionCheck::shapeMessage());
        return false;
    }
    // The dates are asked for last, so the user is not made to fill in dates for a condition that
    // is then refused.
    if (!m_bInitialDateNeeded && !m_bFinalDateNeeded)
        return true;
    return askDates();
}

bool ZlcAdvSearchCondition::askDates()
{
    auto *pDialog = new ZlcAdvSearchParamsDlg(m_pParent, m_bInitialDateNeeded, m_bFinalDateNeeded);
    const bool bAccepted = pDialog->exec() == QDialog::Accepted;
    // The dates have to be read before the dialog is deleted in the next steps.
    const QString sInitial = pDialog->initialDate();
    const QString sFinal = pDialog->finalDate();
    delete pDialog;
    // A cancelled dialog stops here: a search with the bare placeholder
    // would find nothing or fail at the server.
    if (!bAccepted)
        return false;
    const auto fillIn = [this](const char *pPlaceholder, const QString &sDate) {
        const QString sPlaceholder = QLatin1String(pPlaceholder);
        // In SQL mode the date is quoted here, so the user writes the placeholder bare: "Audited >
        // <INITIAL DATE?>" becomes "Audited > '2024-03-01'". In assisted mode the condition holds
        // "?" instead, and the loop below swaps the bound value, which needs no quotes.
        m_sCondition.replace(sPlaceholder, m_bSqlCondition ? QStringLiteral("'%1'").arg(sDate) : sDate);
        for (QVariant &value : m_lValues)
            if (value.toString() == sPlaceholder)
                value = sDate;
    };
    if (m_bInitialDateNeeded)
        fillIn(kInitialDate, sInitial);
    if (m_bFinalDateNeeded)
        fillIn(kFinalDate, sFinal);
    return true;
}

bool ZlcAdvSearchCondition::appendLineOfRow(const QAbstractItemModel *pLines, int row)
{
    QStringList texts;
    // The six texts are, in order: left brackets, field, operator, value, right brackets and
    // AND/OR.
    for (int column = kFirstTextColumn; column < kFirstTextColumn + 6; ++column)
        texts << pLines->index(row, column).data().toString();
    // The value, text 3, is left out of this check because it never becomes part of the SQL text:
    // it is compared with keywords or bound.
    if (!structureAllowed(texts.at(0), texts.at(1), texts.at(2), texts.at(4), texts.at(5))) {
        inform(m_pParent, tr("Line %1 of the search cannot be used: its field, operator, brackets or AND/OR are "
                        "not ones the lists offer.")
                         .arg(row + 1));
        return false;
    }
    return appendConditionLine(texts.at(0), texts.at(1), texts.at(2), texts.at(3), texts.at(4), texts.at(5));
}

// Tests each text by itself, so it does not see whether brackets balance across lines; build
// checks that on the finished condition. Labels of both auditing modes are accepted, and so are an
// empty field and operator: such a line adds just its brackets and AND/OR.
bool ZlcAdvSearchCondition::structureAllowed(const QString &sLeft, const QString &sField, const QString &sOperator,
                                       const QString &sRight, const QString &sConnector) const
{
    static const QRegularExpression leftOnly(QStringLiteral("^\\(*$"));
    static const QRegularExpression rightOnly(QStringLiteral("^\\)*$"));
    return leftOnly.match(sLeft).hasMatch() && rightOnly.match(sRight).hasMatch()
           && (fieldLabels(false).contains(sField) || fieldLabels(true).contains(sField))
           && operatorLabels().contains(sOperator)
           && (sConnector.isEmpty() || sConnector == QLatin1String("AND") || sConnector == QLatin1String("OR"));
}

void ZlcAdvSearchCondition::appendPiece(const QString &sLeft, const QString &sMiddle, const QString &sRight,
                                  const QString &sConnector)
{
    // "(", "Grade = ?", no right bracket and "AND" give " (Grade = ? AND ". The outer blanks keep
    // neighbouring lines apart.
    m_sCondition += QLatin1Char(' ') + sLeft + sMiddle + sRight + QLatin1Char(' ') + sConnector + QLatin1Char(' ');
}

bool ZlcAdvSearchCondition::appendConditionLine(const QString &sLeft, const QString &sField, const QString &sOperator,
                                                const QString &sValue, const QString &sRight, const QString &sConnector)
{
    const QString sColumn = columnForField(sField);
    // The test for "Audited" also catches RAudited, so both audit dates take the audit path.
    if (sColumn.contains(QLatin1Char('<')) || sColumn.contains(QLatin1String("Audited")))
        return appendAuditConditionLine(sLeft, sField, sOperator, sValue, sRight, sConnector);
    const QString sType = columnDataType(sColumn);
    const QString sExpanded = sValue.startsWith(QLatin1Char('<')) ? expandDateKeyword(sValue) : sValue;
    QString sMiddle = sColumn + sqlOperator(sOperator);
    if (sOperator == QLatin1String("CONTAINS")) {
        // Begins with: the only wildcard is the one behind the value.
        sMiddle += QLatin1Char('?');
        // The typed text is put in upper case and gets the wildcard behind it: "abc" is bound as
        // "ABC%". Values are bound by position, so each must be added in the order of its "?" in
        // the condition.
        m_lValues << QVariant(sExpanded.toUpper() + QLatin1Char('%'));
    } else if (isDataTypeWithValue(sType)) {
        sMiddle += QLatin1Char('?');
        m_lValues << QVariant(sExpanded);
    }
    appendPiece(sLeft, sMiddle, sRight, sConnector);
    return true;
}

bool ZlcAdvSearchCondition::appendAuditConditionLine(const QString &sLeft, const QString &sField,
                                                     const QString &sOperator, const QString &sValue,
                                                     const QString &sRight, const QString &sConnector)
{
    const bool bEqual = sOperator == QLatin1String("EQUAL TO");
    const bool bNotEqual = sOperator == QLatin1String("NOT EQUAL TO");
    const QString sColumn = columnForField(sField);
    QString sMiddle;
    if (sField == QLatin1String(kIsAudited)) {
        const bool bYes = sValue == QLatin1String("<YES>");
        // A value other than the two keywords is refused here; without this test it would count as
        // <NO>.
        if (!(bEqual || bNotEqual) || !(bYes || sValue == QLatin1String("<NO>"))) {
            inform(m_pParent, tr("IS AUDITED can only be EQUAL/NOT EQUAL to YES/NO"));
            return false;
        }
        // Two negatives cancel out: EQUAL TO <YES> and NOT EQUAL TO <NO> both give "<>", meaning a
        // real audit date is stored. The two mixed cases give "=".
        sMiddle = QStringLiteral("Audited %1 ").arg(bEqual == bYes ? QStringLiteral("<>") : QStringLiteral("="))
                  + QLatin1String(kNotAudited);
    } else if (sField == QLatin1String(kAuditNumber)) {
        const bool bFirst = sValue == QLatin1String("<1st AUDIT>");
        if (!(bEqual || bNotEqual) || !(bFirst || sValue == QLatin1String("<2nd AUDIT>"))) {
            inform(m_pParent, tr("AUDIT NUMBER can only be EQUAL/NOT EQUAL to 1st/2nd"));
            return false;
        }
        // The first audit means that no second one is stored: EQUAL TO <1st AUDIT> and NOT EQUAL
        // TO <2nd AUDIT> both compare RAudited with the "no audit" date by "=".
        sMiddle = QStringLiteral("RAudited %1 ").arg(bEqual == bFirst ? QStringLiteral("=") : QStringLiteral("<>"))
                  + QLatin1String(kNotAudited);
    } else if (sColumn.contains(QLatin1String("Audited")) && sOperator == QLatin1String(kWithin)) {
        sMiddle = periodSql(sValue, sColumn);
        if (sMiddle.isEmpty()) {
            inform(m_pParent, tr("Audit Date <WITHIN RANGE> can only be <TODAY>, <CURRENT WEEK>, <LAST WEEK>, <CURRENT "
                            "MONTH>, <LAST MONTH> or <CURRENT YEAR>"));
            return false;
        }
    } else if (sColumn.contains(QLatin1String("Audited"))) {
        if (sValue == QLatin1String("<TODAY>")) {
            // Today is written as CURDATE(), so no "?" appears and no value may be added to the
            // list.
            sMiddle = QStringLiteral("DATE(%1) %2 CURDATE()").arg(sColumn, sqlOperator(sOperator));
        } else {
            // DATE() drops the time of day, so EQUAL TO finds all audits of that day and not just
            // those at midnight.
            sMiddle = QStringLiteral("DATE(%1)%2?").arg(sColumn, sqlOperator(sOperator));
            // A placeholder is bound as it stands, and the flag set below makes build call
            // askDates, which replaces it in the list.
            m_lValues << QVariant(sValue);
            if (sValue == QLatin1String(kInitialDate))
                m_bInitialDateNeeded = true;
            if (sValue == QLatin1String(kFinalDate))
                m_bFinalDateNeeded = true;
        }
    }
    appendPiece(sLeft, sMiddle, sRight, sConnector);
    return true;
}

// ---- the statements -------------------------------------------------------

bool ZlcAdvSearchCondition::prepareLimited(QSqlQuery &query, const QString &sColumns, const QString &sCondition,
                                           const QVariantList &lValues, QString *pStatement) const
{
    // A copy, because this method is const and readUnits is called on the limit. The units are
    // read again for each statement.
    ZlcOwnerLimit limit = m_ownerLimit;
    limit.readUnits(m_pStore->database());
    // All three texts go in with one arg call, so a "%1" inside the user's condition, as in LIKE
    // '%1%', is not taken for a place marker. The owner limit enters through the table after FROM,
    // and the parentheses keep an OR within the condition.
    const QString sSearch = QStringLiteral("SELECT %1 FROM %2 WHERE (%3)")
                                .arg(sColumns, limit.unitsTable(sColumns + QLatin1Char(' ') + sCondition), sCondition);
    // Filled before anything runs, so the caller has the text even if the statement fails. It is
    // the search without the time limit added below.
    if (pStatement)
        *pStatement = sSearch;
    const QString sStatement = ZlcSearchTimeLimit::limited(sSearch, limit.unitsTableSettings());
    // Without values the text goes as it is: a user's SQL may hold
    // question marks or colons of its own.
    if (lValues.isEmpty())
        return query.exec(sStatement);
    if (!query.prepare(sStatement))
        return false;
    // lValues must hold one value for each "?" in the condition, in the same order.
    for (const QVariant &value : lValues)
        query.addBindValue(value);
    return query.exec();
}
