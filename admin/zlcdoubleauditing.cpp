/*
 * Switches a database to double auditing by running statements one after another and rewriting the
 * report views as text. run() is the way in: it looks at the picture tables first, goes through
 * function, views and columns when either table lacks its column, and ends with the switch row.
 * The views are read with SHOW CREATE VIEW, changed by literal replacement and created anew. A
 * step that fails leaves its text in m_messages through tell() and returns false, which stops the
 * steps after it.
 */
#include "admin/zlcdoubleauditing.h"

#include "core/sqlerrortext.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// The statements run as written: their texts are what stations and other
// sites have in their databases.
const char kCreateFunction[] =
    "CREATE FUNCTION fRefurb() RETURNS int(11)  NO SQL  DETERMINISTIC  IF @pRefurb IS NULL THEN    "
    "RETURN 0;  ELSE    RETURN @pRefurb;  END IF";
// DATABASE() limits the count to the schema in use, so a function of the same name in another
// schema does not count.
const char kFunctionExists[] =
    "SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
    "AND ROUTINE_TYPE = 'FUNCTION' AND ROUTINE_NAME = 'fRefurb'";
// Existing pictures get 0, the value fRefurb() returns while @pRefurb is NULL.
const char kAlterPictures[] = "ALTER TABLE %1 ADD COLUMN Refurbished INT(1) DEFAULT 0";
const char kSwitchRowCount[] = "SELECT COUNT(*) FROM Clients_Params WHERE Name = 'DoubleAuditing'";
const char kInsertSwitchRow[] =
    "INSERT INTO Clients_Params (Name, Type, Data, Clients) Values('DoubleAuditing', 1, '', 'PCX' ) ";

// Has to match the server's printed text to the character, backquotes and brackets included;
// otherwise the replacement finds nothing and the view keeps its old join.
const char kPlainDeviceJoin[] = "(`Units_Devices`.`UnitID` = `Units`.`UnitID`)";
const char kAuditDeviceJoin[] =
    "(`Units_Devices`.`UnitID` = `Units`.`UnitID`) and (`Units_Devices`.`Refurbished` = fRefurb()) ";

// One literal replacement in a view's text. The alias stays the same on both sides, so readers of
// the view find the same column names.
struct Rule {
    const char *pFrom;
    const char *pTo;
};
// After the device join (kept apart, the advanced commands use it alone).
const Rule kColumnRules[] = {
    {"`Units`.`ObservCodes` AS `ObservCodes`",
     "IF((FREFURB() = 1), `Units`.`RObservCodes`, `Units`.`ObservCodes`) AS `ObservCodes`"},
    {"`Units`.`ObservNotes` AS `ObservNotes`",
     "IF((FREFURB() = 1), `Units`.`RObservNotes`, `Units`.`ObservNotes`) AS `ObservNotes`"},
    {"`Units`.`Grade` AS `Grade`", "IF((FREFURB() = 1), `Units`.`RGrade`, `Units`.`Grade`) AS `Grade`"},
    {"`Units`.`User` AS `User`", "IF((FREFURB() = 1), `Units`.`RUser`, `Units`.`User`) AS `User`"},
};
// Continues a condition that already ends the view's text. With fRefurb() = 0 it comes down to (0
// = 0) and lets every unit through; with 1 it leaves out the units whose RAudited is 2001-01-01
// 00:00:00.
const char kUnitFilterAnd[] = " AND IF((FREFURB() = 1), (`Units`.`RAudited` <> '2001-01-01 00:00:00'), (0 = 0)) ";
const char kUnitFilterWhere[] =
    " WHERE IF((FREFURB() = 1), (`Units`.`RAudited` <> '2001-01-01 00:00:00'), (0 = 0)) ";

QString tr(const char *pText)
{
    return QCoreApplication::translate("ZlcDoubleAuditing", pText);
}

} // namespace

ZlcDoubleAuditing::ZlcDoubleAuditing(const QSqlDatabase &db) : m_db(db) {}

// The order counts: convertReportViews() pairs each name with the definition at the same index.
const QStringList &ZlcDoubleAuditing::reportViews()
{
    static const QStringList views{QStringLiteral("Units_Reports"), QStringLiteral("Units_Reports_LotParam"),
                                   QStringLiteral("Units_Reports_UnitParam")};
    return views;
}

QString ZlcDoubleAuditing::plainDeviceJoin()
{
    return QLatin1String(kPlainDeviceJoin);
}

QString ZlcDoubleAuditing::auditDeviceJoin()
{
    return QLatin1String(kAuditDeviceJoin);
}

bool ZlcDoubleAuditing::isDoubleAuditingView(const QString &sDefinition)
{
    // The server prints the call back as `fRefurb`() or `FREFURB`().
    return sDefinition.contains(QLatin1String("fRefurb"), Qt::CaseInsensitive);
}

void ZlcDoubleAuditing::toDoubleAuditingView(QString &sDefinition)
{
    // A second filter on a converted view would be harmless SQL but is never
    // what anyone wants; the rules themselves find nothing there any more.
    if (isDoubleAuditingView(sDefinition))
        return;
    sDefinition.replace(QLatin1String(kPlainDeviceJoin), QLatin1String(kAuditDeviceJoin), Qt::CaseSensitive);
    for (const Rule &rule : kColumnRules)
        sDefinition.replace(QLatin1String(rule.pFrom), QLatin1String(rule.pTo), Qt::CaseSensitive);
    // Every text holds its own view's name, so the longer names go first.
    if (sDefinition.contains(QLatin1String("Units_Reports_LotParam"))
        || sDefinition.contains(QLatin1String("Units_Reports_UnitParam")))
        sDefinition.append(QLatin1String(kUnitFilterAnd));
    else if (sDefinition.contains(QLatin1String("Units_Reports")))
        sDefinition.append(QLatin1String(kUnitFilterWhere));
}

bool ZlcDoubleAuditing::readViewDefinitions(QSqlQuery &query, QStringList *pDefinitions, QString *pError)
{
    pDefinitions->clear();
    for (const QString &view : reportViews()) {
        if (!query.exec(QStringLiteral("SHOW CREATE VIEW ") + view)) {
            *pError = sqlErrorText(query.lastError());
            return false;
        }
        // The definition is the second column of the last row.
        pDefinitions->append(query.last() ? query.value(1).toString() : QString());
    }
    return true;
}

bool ZlcDoubleAuditing::run()
{
    m_messages.clear();
    // Both picture tables with the column: the schema was converted before.
    if (!hasRefurbishedPictureColumns()) {
        // The picture columns come last because run() takes their presence as proof that function
        // and views are done. Added earlier, they would make the next run pass over views that had
        // failed.
        if (!createFunction() || !convertReportViews() || !addRefurbishedPictureColumns())
            return false;
    }
    return insertSwitchRow();
}

bool ZlcDoubleAuditing::hasColumn(const QString &sTable) const
{
    return m_db.record(sTable).contains(QStringLiteral("Refurbished"));
}

// One table is not enough: if a run stopped after Units_Pictures, this is false and the next run
// goes on to Zap_Units_Pictures.
bool ZlcDoubleAuditing::hasRefurbishedPictureColumns() const
{
    return hasColumn(QStringLiteral("Units_Pictures")) && hasColumn(QStringLiteral("Zap_Units_Pictures"));
}

// The return value tells whether the question could be answered, *pFound what the answer is;
// *pFound is left alone on failure.
bool ZlcDoubleAuditing::hasFunction(bool *pFound)
{
    QSqlQuery query(m_db);
    if (!query.exec(QLatin1String(kFunctionExists)) || !query.next()) {
        tell(false, sqlErrorText(query.lastError()));
        return false;
    }
    *pFound = query.value(0).toInt() > 0;
    return true;
}

bool ZlcDoubleAuditing::createFunction()
{
    bool bFound = false;
    if (!hasFunction(&bFound))
        return false;
    if (bFound)
        return true;
    QSqlQuery query(m_db);
    if (!query.exec(QLatin1String(kCreateFunction))) {
        tell(false, sqlErrorText(query.lastError()));
        return false;
    }
    return true;
}

bool ZlcDoubleAuditing::convertReportViews()
{
    QSqlQuery query(m_db);
    QStringList definitions;
    QString sError;
    // All the definitions are read before the first DROP, so the old texts are at hand if a view
    // cannot be created.
    if (!readViewDefinitions(query, &definitions, &sError)) {
        tell(false, sError);
        return false;
    }
    const QStringList &views = reportViews();
    bool bReplaced = true;
    for (int nView = 0; nView < views.size() && bReplaced; ++nView) {
        if (isDoubleAuditingView(definitions.at(nView)))
            continue;
        QString sConverted = definitions.at(nView);
        toDoubleAuditingView(sConverted);
        bReplaced = replaceView(views.at(nView), sConverted);
    }
    if (bReplaced)
        return true;
    // Bring back the view that was dropped and not created again; the others
    // still exist, their statements fail and say so.
    for (const QString &sDefinition : qAsConst(definitions))
        replaceView(QString(), sDefinition);
    // False even if the old view came back, so run() stops before the picture columns and a later
    // run tries the views again.
    return false;
}

bool ZlcDoubleAuditing::replaceView(const QString &sView, const QString &sStatement)
{
    QSqlQuery query(m_db);
    if (!sView.isEmpty() && !query.exec(QStringLiteral("DROP VIEW %1").arg(sView))) {
        tell(true, tr("Unable to drop original view"));
        return false;
    }
    // When a name was given, the old view is gone by now; if the statement fails,
    // convertReportViews() has to bring it back.
    if (!query.exec(sStatement)) {
        tell(true, tr("View could not be updated. Error message: %1").arg(sqlErrorText(query.lastError())));
        return false;
    }
    return true;
}

bool ZlcDoubleAuditing::addRefurbishedPictureColumns()
{
    const struct {
        const char *pTable;
        const char *pMessage;
    } tables[] = {
        {"Units_Pictures", QT_TRANSLATE_NOOP("ZlcDoubleAuditing", "Table Units_Pictures could not be altered. Error message: %1")},
        {"Zap_Units_Pictures",
         QT_TRANSLATE_NOOP("ZlcDoubleAuditing", "Table Zap_Units_Pictures could not be altered. Error message: %1")},
    };
    QSqlQuery query(m_db);
    for (const auto &table : tables) {
        const QString sTable = QLatin1String(table.pTable);
        // Without this a repeated run would fail on a table altered before, as the column cannot
        // be added twice.
        if (hasColumn(sTable))
            continue;
        if (!query.exec(QLatin1String(kAlterPictures).arg(sTable))) {
            tell(true, tr(table.pMessage).arg(sqlErrorText(query.lastError())));
            return false;
        }
    }
    return true;
}

bool ZlcDoubleAuditing::hasSwitchRow(bool *pFound)
{
    QSqlQuery query(m_db);
    if (!query.exec(QLatin1String(kSwitchRowCount)) || !query.next()) {
        tell(false, sqlErrorText(query.lastError()));
        return false;
    }
    *pFound = query.value(0).toInt() > 0;
    return true;
}

bool ZlcDoubleAuditing::insertSwitchRow()
{
    // A second row would read as "off" at the next login.
    bool bFound = false;
    if (!hasSwitchRow(&bFound))
        return false;
    if (bFound)
        return true;
    QSqlQuery query(m_db);
    if (!query.exec(QLatin1String(kInsertSwitchRow))) {
        tell(false, sqlErrorText(query.lastError()));
        return false;
    }
    return true;
}

void ZlcDoubleAuditing::tell(bool bCritical, const QString &sText)
{
    m_messages.append({bCritical, sText});
}
