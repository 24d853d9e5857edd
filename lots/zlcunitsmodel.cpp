/*
 * Serves a units query to a grid and changes some answers on the way out. data() colours rows,
 * blanks the placeholder audit date and turns code texts into links, for which the picture keys
 * have to be set beforehand; the sorting and grouping flags switch the links off. setData() turns
 * one edited cell into an UPDATE keyed by the UnitID in column 0 of the same row. It changes
 * neither the loaded result nor signals a change, so the new value appears only after the query is
 * run again.
 */
#include "lots/zlcunitsmodel.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/zlcglobal.h"
#include "lots/obscodelinks.h"

namespace {

const QColor kUnitIdColour(0x00, 0x63, 0xB1);
const QColor kSecondAuditColour(76, 153, 0);

// The date the database keeps for "not audited yet".
bool isNeverDate(const QVariant &value)
{
    // A null value gives an invalid date-time, which differs from the placeholder, so null is not
    // "never" here; hasSecondAudit() tests for null itself.
    return value.toDateTime() == QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0));
}

// setData() parses values for these columns first, so that text such as "12a" is refused and never
// reaches the statement.
bool isIntegerColumn(int column)
{
    return column == ZlcUnitsModel::ColLotId || column == ZlcUnitsModel::ColExported
           || column == ZlcUnitsModel::ColPictureId || column == ZlcUnitsModel::ColPackGroupNumber;
}

bool isDateTimeColumn(int column)
{
    return column == ZlcUnitsModel::ColCreated || column == ZlcUnitsModel::ColAudited
           || column == ZlcUnitsModel::ColRAudited;
}

// The Units column each writable model column stands for; the statement
// takes its identifier from here only.
QString unitsColumnName(int column)
{
    // Indexed by the Column enum, so the order has to follow it: ColGrade is 11 and entry 11 is
    // "Grade". A column inserted in one place only would send edits to the wrong field.
    static const char *const names[] = {
        "UnitID", "LotID", "ProductType", "Manufacturer", "Model", "PartNumber", "SerialNumber", "Chassis",
        "Exported", "PictureID", "AssetTag", "Grade", "ObservCodes", "ObservNotes", "OSRestored", "RGrade",
        "RObservCodes", "RObservNotes", "WarehLocation", "PackGroupType", "PackGroupNumber", "User", "RUser", "HwID",
        "Created", "Audited", "RAudited"};
    // Column 0, the key, and columns 27 to 33 after ColRAudited get no name, which makes setData()
    // refuse them.
    if (column < 1 || column > ZlcUnitsModel::ColRAudited)
        return QString();
    return QLatin1String(names[column]);
}

QString connectionName()
{
    return ZlcGlobal::instance() ? ZlcGlobal::instance()->connectionName() : QString();
}

} // namespace

ZlcUnitsModel::ZlcUnitsModel(QObject *pParent, bool bDoubleAuditing)
    : QSqlQueryModel(pParent), m_bDoubleAuditing(bDoubleAuditing)
{
}

// Asks the base class and not data(), so the text is the one the query returned, without links or
// blanked dates.
QString ZlcUnitsModel::cellText(int row, int column) const
{
    return QSqlQueryModel::data(index(row, column), Qt::EditRole).toString();
}

// RGrade text alone is enough; without it RAudited has to hold a real date, neither null nor the
// placeholder.
bool ZlcUnitsModel::hasSecondAudit(int row) const
{
    if (!cellText(row, ColRGrade).isEmpty())
        return true;
    const QVariant audited = QSqlQueryModel::data(index(row, ColRAudited), Qt::EditRole);
    return !audited.isNull() && !isNeverDate(audited);
}

QString ZlcUnitsModel::codeLinks(quint32 nUnitID, const QString &sHwID, const QString &sCodes, int nAudit) const
{
    // Empty parts are skipped, so two codes parted by two spaces still give two links. The
    // callback answers for each code whether its key is among those set; nAudit is 0 for the first
    // audit and 1 for the second.
    return ObsCodeLinks::links(sCodes.split(QLatin1Char(' '), Qt::SkipEmptyParts), [&](const QString &sCode) {
        return m_lKeys.contains(ObsCodeLinks::pictureKey(nUnitID, sHwID, sCode, nAudit));
    });
}

QVariant ZlcUnitsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int column = index.column();
    // The order sets the priority: the Unit ID keeps its own colour in a second-audit row as well.
    if (role == Qt::ForegroundRole) {
        if (column == ColUnitId)
            return QBrush(kUnitIdColour);
        if (m_bDoubleAuditing && hasSecondAudit(index.row()))
            return QBrush(kSecondAuditColour);
        return QSqlQueryModel::data(index, role);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QSqlQueryModel::data(index, role);

    // The placeholder becomes an empty text for display and edit alike, so a unit not yet audited
    // shows no date.
    if (column == ColAudited || column == ColRAudited) {
        const QVariant value = QSqlQueryModel::data(index, role);
        return isNeverDate(value) ? QVariant(QString()) : value;
    }
    // While sorting, or when grouped by observations, the plain codes go out, so that rows compare
    // by their codes and not by anchor text. Otherwise the edit role gets the links too; code in
    // this class that needs the raw text asks the base class.
    if ((column == ColObservCodes || column == ColRObservCodes) && !m_bSorting && !m_bGroupedByObservations) {
        const QString sCodes = QSqlQueryModel::data(index, role).toString();
        if (sCodes.isEmpty())
            return sCodes;
        const quint32 nUnitID = QSqlQueryModel::data(this->index(index.row(), ColUnitId), Qt::EditRole).toUInt();
        return codeLinks(nUnitID, cellText(index.row(), ColHwId), sCodes, column == ColObservCodes ? 0 : 1);
    }
    return QSqlQueryModel::data(index, role);
}

Qt::ItemFlags ZlcUnitsModel::flags(const QModelIndex &index) const
{
    // The same range, 1 to 26, that unitsColumnName() has names for, so each cell offered for
    // editing has a column to be written to.
    if (index.isValid() && index.column() >= ColLotId && index.column() <= ColRAudited)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return QSqlQueryModel::flags(index);
}

bool ZlcUnitsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const int column = index.column();
    const QString sColumn = unitsColumnName(column);
    if (sColumn.isEmpty())
        return false;
    const quint32 nUnitID = QSqlQueryModel::data(this->index(index.row(), ColUnitId), Qt::EditRole).toUInt();

    // The false keeps Qt from opening a closed connection here; exec() then fails and the edit is
    // turned down.
    QSqlQuery query(QSqlDatabase::database(connectionName(), false));
    if (column == ColPackGroupNumber) {
        // The type goes with the number, so that deleting or renumbering the
        // package finds the unit; no package (0) has no type.
        bool bOk = false;
        // Negative, fractional and empty texts fail to parse and leave the unit as it is.
        const uint nNumber = value.toString().toUInt(&bOk);
        if (!bOk)
            return false;
        // A number without a row in Units_Packaging makes the subquery null, which COALESCE turns
        // into ''. Both :number and :package have to get the same value, or number and type would
        // drift apart.
        query.prepare(QStringLiteral(
            "UPDATE Units SET PackGroupNumber = :number, PackGroupType = COALESCE((SELECT PackGroupType FROM "
            "Units_Packaging WHERE PackGroupNumber = :package), '') WHERE UnitID = :unit"));
        query.bindValue(QStringLiteral(":number"), nNumber);
        query.bindValue(QStringLiteral(":package"), nNumber);
    } else if (isIntegerColumn(column)) {
        bool bOk = false;
        const qlonglong nValue = value.toString().toLongLong(&bOk);
        if (!bOk)
            return false;
        // A column name can't be bound as a value, so it goes in by arg(); the value itself is
        // bound.
        query.prepare(QStringLiteral("UPDATE Units SET %1 = :value WHERE UnitID = :unit").arg(sColumn));
        query.bindValue(QStringLiteral(":value"), nValue);
    } else if (isDateTimeColumn(column)) {
        const QDateTime when = value.toDateTime();
        if (!when.isValid())
            return false;
        // This format and the one in toString() below have to agree: day 5 of month 3 at 14:07:09
        // starts as "05/03/" and is read back day first. arg() replaces %1 and leaves %d, %m and
        // the rest alone.
        query.prepare(QStringLiteral("UPDATE Units SET %1 = STR_TO_DATE(:value, '%d/%m/%Y %H:%i:%s') "
                                     "WHERE UnitID = :unit").arg(sColumn));
        query.bindValue(QStringLiteral(":value"), when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    } else {
        query.prepare(QStringLiteral("UPDATE Units SET %1 = :value WHERE UnitID = :unit").arg(sColumn));
        query.bindValue(QStringLiteral(":value"), value.toString());
    }
    query.bindValue(QStringLiteral(":unit"), nUnitID);
    // True means that the statement ran, not that a row changed: a UnitID that is no longer there
    // gives true as well.
    return query.exec();
}
