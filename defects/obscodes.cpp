/*
 * Works out which module and which code table apply to a unit, then reads the codes from that
 * table for lists and viewers. A unit's hardware id and product type give the module, and the
 * lot's owner gives the table suffix, which codeTable() turns into the name the choice queries
 * need. Table and column names are inserted into the SQL text, as identifiers cannot be bound,
 * while modules and codes are bound as values. Most lookups treat a failed statement like an empty
 * result, so callers cannot tell the two apart. The remaining functions split and join codes texts
 * and build conditions for picture rows.
 */
#include "defects/obscodes.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include "core/zlcglobal.h"
#include "platform/zlcsettings.h"

namespace ObsCodes {

// A const at namespace scope is normally local to its source; the extern declaration in the header
// is what lets others link to it.
const char kDetachedModule[] = "HWX-DET";

namespace {

const char kPcModule[] = "PCX";
const char kMobileModule[] = "MBX";
const int kHandAuditIdLength = 19;

// The hardware ids the program gives hand-audited devices: two letters and
// a 17-character time stamp.
QString handAuditModule(const QString &sHwId)
{
    // Length is tested first, so an ordinary id that happens to begin with "MN" or "PR" is not
    // taken for a hand-audited device. A prefix outside the table gives an empty text, and the
    // caller then goes by product type.
    if (sHwId.size() != kHandAuditIdLength)
        return QString();
    static const QList<QPair<QString, QString>> prefixes = {
        {QStringLiteral("DT"), QStringLiteral("HWX-DET")}, {QStringLiteral("FL"), QStringLiteral("HWX-FSD")},
        {QStringLiteral("ST"), QStringLiteral("HWX-HDD")}, {QStringLiteral("MN"), QStringLiteral("HWX-MON")},
        {QStringLiteral("PR"), QStringLiteral("HWX-PRN")}, {QStringLiteral("UD"), QStringLiteral("HWX-USB")}};
    for (const auto &prefix : prefixes)
        if (sHwId.startsWith(prefix.first))
            return prefix.second;
    return QString();
}

bool isMobileType(const QString &sProductType)
{
    return sProductType == QLatin1String("SMARTPHONE") || sProductType == QLatin1String("TABLET");
}

// HwID and ProductType of the unit's last row; false without a row.
bool readUnit(quint32 nUnitID, QString &sHwId, QString &sProductType)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT HwID, ProductType FROM Units WHERE UnitID = :UnitID"));
    query.bindValue(QStringLiteral(":UnitID"), nUnitID);
    bool bFound = false;
    // Without a row both output texts stay as the caller passed them.
    if (query.exec())
        while (query.next()) {
            bFound = true;
            sHwId = query.value(0).toString();
            sProductType = query.value(1).toString();
        }
    return bFound;
}

// Expects a prepared query with the owner name in column 0 and the Common flag in column 1. Owner
// "NORD" with Common 0 gives "_NORD"; a non-zero Common or a failed statement gives "", which
// leads to the shared table. The name pattern matters because the suffix ends up inside a table
// name. With several rows, the last one that qualifies counts.
QString suffixFrom(QSqlQuery &query)
{
    static const QRegularExpression validName(QStringLiteral("^[A-Z0-9_]+$"));
    QString sSuffix;
    if (query.exec())
        while (query.next()) {
            const QString sName = query.value(0).toString();
            if (query.value(1).toInt() == 0 && validName.match(sName).hasMatch())
                sSuffix = QLatin1Char('_') + sName;
        }
    return sSuffix;
}

// The Clients text is searched for the module anywhere inside it, so one row can serve several
// modules: "HWX-MON" becomes "%HWX-MON%".
QString modulePattern(const QString &sModule)
{
    return QLatin1Char('%') + sModule + QLatin1Char('%');
}

Choices readChoices(QSqlQuery &query)
{
    Choices choices;
    if (query.exec())
        while (query.next())
            choices.append({query.value(0).toString(), query.value(1).toString()});
    return choices;
}

} // namespace

// A 19-character id beginning "MN" gives "HWX-MON" whatever the product type. Otherwise
// "SMARTPHONE" or "TABLET" gives "MBX", and everything else, an empty type included, gives "PCX".
QString moduleForUnit(const QString &sHwId, const QString &sProductType)
{
    const QString sHandAudit = handAuditModule(sHwId);
    if (!sHandAudit.isEmpty())
        return sHandAudit;
    return QLatin1String(isMobileType(sProductType) ? kMobileModule : kPcModule);
}

QString moduleOfUnit(quint32 nUnitID)
{
    QString sHwId, sProductType;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT HwID, ProductType FROM Units WHERE UnitID = :UnitID"));
    query.bindValue(QStringLiteral(":UnitID"), nUnitID);
    if (query.exec())
        while (query.next()) {
            sHwId = query.value(0).toString();
            sProductType = query.value(1).toString();
            // Decided inside the loop because only here is it certain that a row exists. Without a
            // row both texts are empty too, but then moduleForUnit() turns them into "PCX".
            if (sHwId.isEmpty() && sProductType.isEmpty())
                return QLatin1String(kDetachedModule);
        }
    return moduleForUnit(sHwId, sProductType);
}

QString viewerModuleOfUnit(quint32 nUnitID, const QString &sCode)
{
    if (sCode.startsWith(QLatin1String("GEN")))
        return QLatin1String(kDetachedModule);
    QString sHwId, sProductType;
    // The result is not needed: a missing row and a blank one both leave empty texts, which end as
    // "PCX".
    readUnit(nUnitID, sHwId, sProductType);
    // handAuditModule() has no "MA" prefix, so moduleForUnit() would go by product type. For such
    // an id with a blank type the viewers therefore take "MBX", while moduleOfUnit() gives "PCX".
    if (sHwId.size() == kHandAuditIdLength && sHwId.startsWith(QLatin1String("MA")))
        return QLatin1String(kMobileModule);
    return moduleForUnit(sHwId, sProductType);
}

QString moduleLabel(const QString &sModule)
{
    static const QList<QPair<QString, QString>> labels = {
        {QStringLiteral("PCX"), QStringLiteral("PC Vettor")},
        {QStringLiteral("MBX"), QStringLiteral("Mobile Vettor")},
        {QStringLiteral("HWX-MON"), QStringLiteral("Monitors")},
        {QStringLiteral("HWX-PRN"), QStringLiteral("Printers")},
        {QStringLiteral("HWX-USB"), QStringLiteral("USB devices")},
        {QStringLiteral("HWX-HDD"), QStringLiteral("Drives")},
        {QStringLiteral("HWX-FSD"), QStringLiteral("Flash devices")},
        {QStringLiteral("HWX-DET"), QStringLiteral("Detached devices ")}};
    for (const auto &label : labels)
        if (label.first == sModule)
            return label.second;
    // An unlisted module is shown by its own code.
    return sModule;
}

// Goes from the unit to its lot and from there to the owner's name; a unit whose lot has no
// matching owner row gives "".
QString codeTableSuffixOfUnit(quint32 nUnitID)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Name, Common FROM Lots_Owners lo INNER JOIN Lots ON lo.Name = Lots.Owner "
                                 "INNER JOIN Units ON Units.LotID = Lots.LotID WHERE Units.UnitID = :UnitID"));
    query.bindValue(QStringLiteral(":UnitID"), nUnitID);
    return suffixFrom(query);
}

QString codeTableSuffixOfLot(quint32 nLotID)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral(
        "SELECT Name, Common FROM Lots_Owners lo INNER JOIN Lots ON lo.Name = Lots.Owner WHERE Lots.LotID = :LotID"));
    query.bindValue(QStringLiteral(":LotID"), nLotID);
    return suffixFrom(query);
}

// The suffix is put between the backticks without escaping, so it has to come from the suffix
// functions above, which check the name. "_NORD" gives `Clients_Errors_NORD`.
QString codeTable(const QString &sSuffix)
{
    return QStringLiteral("`Clients_Errors%1`").arg(sSuffix);
}

// The Clients_Params row is consulted only when the local setting turns translations on.
QString textColumn()
{
    QString sColumn = QStringLiteral("Description");
    if (!ZlcSettings::value(QStringLiteral("Translations/UseTransformParam"), false).toBool())
        return sColumn;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (query.exec(QStringLiteral("SELECT Data from Clients_Params where Name = 'ErrorsTransform' ")))
        while (query.next()) {
            const uint nTransform = query.value(0).toUInt();
            // 3 gives "Transform3"; 0, 11 or a text that is not a number gives "Description". The
            // range check thus limits the result to eleven fixed names, which the queries insert
            // unquoted.
            sColumn = nTransform >= 1 && nTransform <= 10 ? QStringLiteral("Transform%1").arg(nTransform)
                                                          : QStringLiteral("Description");
        }
    return sColumn;
}

// No order is requested, so areas come as the database returns them; typeChoices() does the same.
Choices areaChoices(const QString &sTable, const QString &sModule)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT DISTINCT Area, AreaName FROM %1 WHERE Clients LIKE :ModulePattern").arg(sTable));
    query.bindValue(QStringLiteral(":ModulePattern"), modulePattern(sModule));
    return readChoices(query);
}

Choices typeChoices(const QString &sTable, const QString &sModule, const QString &sArea)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(
        QStringLiteral("SELECT DISTINCT Type, TypeName FROM %1 WHERE Clients LIKE :ModulePattern AND Area = :Area")
            .arg(sTable));
    query.bindValue(QStringLiteral(":ModulePattern"), modulePattern(sModule));
    query.bindValue(QStringLiteral(":Area"), sArea);
    return readChoices(query);
}

// DISTINCT works on the pair, so a grade stored with two different texts appears twice.
Choices gradeChoices(const QString &sTable, const QString &sModule, const QString &sArea, const QString &sType,
                     const QString &sTextColumn)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT DISTINCT ce.Grade, ce.%2 FROM %1 ce WHERE ce.Clients LIKE :ModulePattern "
                                 "AND ce.Area = :Area AND ce.Type = :Type ORDER BY ce.Grade")
                      .arg(sTable, sTextColumn));
    query.bindValue(QStringLiteral(":ModulePattern"), modulePattern(sModule));
    query.bindValue(QStringLiteral(":Area"), sArea);
    query.bindValue(QStringLiteral(":Type"), sType);
    return readChoices(query);
}

// The three columns are joined for the comparison in the same order as Cascade::codeOf() joins
// them, so area "A", type "0" and grade 1 match "A01". If several rows match, the last one read
// supplies the text.
QString codeText(const QString &sTable, const QString &sModule, const QString &sCode, const QString &sTextColumn)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT %2 FROM %1 WHERE Clients LIKE :ModulePattern "
                                 "AND CONCAT(Area, Type, Grade) = :Code")
                      .arg(sTable, sTextColumn));
    query.bindValue(QStringLiteral(":ModulePattern"), modulePattern(sModule));
    query.bindValue(QStringLiteral(":Code"), sCode);
    QString sText;
    if (query.exec())
        while (query.next())
            sText = query.value(0).toString();
    return sText;
}

// Only the space separates codes; a tab between two codes would leave them as one piece.
QStringList splitCodes(const QString &sCodes)
{
    return sCodes.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The list is taken by value because sort() works in place; "B02" and "A01" become "A01 B02" and
// the caller's list keeps its order.
QString joinCodes(QStringList lCodes)
{
    lCodes.sort(Qt::CaseSensitive);
    return lCodes.join(QLatin1Char(' '));
}

// Starts with " AND", so it can only follow an existing WHERE condition.
QString auditCondition(bool bDoubleAuditing, bool bSecondAudit)
{
    if (!bDoubleAuditing)
        return QString();
    return bSecondAudit ? QStringLiteral(" AND Refurbished = 1") : QStringLiteral(" AND Refurbished = 0");
}

// Both placeholders have to be bound. The test for a non-zero UnitID keeps a bound 0 from matching
// the pending rows of every device. The outer brackets let a further AND, such as
// auditCondition(), apply to both alternatives, since AND binds tighter than OR.
QString unitRowsCondition()
{
    return QStringLiteral("((UnitID <> 0 AND UnitID = :UnitID) OR (UnitID = 0 AND HwID = :HwID))");
}

bool unitHasPictureRow(quint32 nUnitID, const QString &sCode, bool bDoubleAuditing, bool bSecondAudit)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures WHERE UnitID = :UnitID AND ObservCode = :Code")
                  + auditCondition(bDoubleAuditing, bSecondAudit));
    query.bindValue(QStringLiteral(":UnitID"), nUnitID);
    query.bindValue(QStringLiteral(":Code"), sCode);
    // A failed statement also gives false, so false does not prove that there is no row.
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

} // namespace ObsCodes
