#include "lots/zlclotexport.h"

#include <QDateTime>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <utility>

#include "core/zlcglobal.h"
#include "lots/zlclotexchangefile.h"

namespace {

using Kind = ZlcLotExchangeFile::Kind;

// The ids in these statements are the program's own numbers.
bool runForId(QSqlQuery &query, const char *pSql, quint32 nId)
{
    query.setForwardOnly(true);
    return query.exec(QString::fromLatin1(pSql).arg(nId));
}

bool writeAll(QIODevice &out, const QByteArray &baText)
{
    return out.write(baText) == baText.size();
}

// An object in the indented form, its lines after the first moved in to
// nesting depth nDepth, without a final line end. A line end inside a value
// is written escaped, so each one in the text ends a line.
QByteArray indentedAt(const QJsonObject &object, int nDepth)
{
    QByteArray baText = QJsonDocument(object).toJson(QJsonDocument::Indented);
    baText.chop(1);
    return baText.replace('\n', QByteArray("\n") + QByteArray(4 * nDepth, ' '));
}

} // namespace

ZlcLotExport::ZlcLotExport(quint32 nLotID, Progress progress)
    : m_nLotId(nLotID), m_progress(std::move(progress))
{
}

bool ZlcLotExport::writeDocument(QIODevice &out)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // A lot deleted since the pane showed it has no row to read either.
    if (!runForId(query, "SELECT * FROM Lots WHERE LotID = %1 ", m_nLotId) || !query.next())
        return false;
    QJsonObject lot = ZlcLotExchangeFile::encodeRow(query.record(), ZlcLotExchangeFile::lotColumns());
    lot.insert(QStringLiteral("LotID"), QString::number(m_nLotId));
    query.finish();

    // The lot's own members, then "Units", written a unit at a time so that
    // only one unit's rows are held at once, whatever the lot's size. The
    // text is the indented form of the whole document.
    QByteArray baLot = indentedAt(lot, 1);
    baLot.chop(6); // the line "    }": "Units" and the brace follow the units
    if (!writeAll(out, "{\n    \"Lot\": ") || !writeAll(out, baLot) || !writeAll(out, ",\n        \"Units\": [")
        || !writeUnits(out) || !writeAll(out, "\n        ]\n    },\n    \"Metadata\": "))
        return false;

    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    QJsonObject metadata;
    metadata.insert(QStringLiteral("Version"), QStringLiteral("1.0"));
    metadata.insert(QStringLiteral("ExportTime"),
                    ZlcLotExchangeFile::encode(QDateTime::currentDateTime(), Kind::DateTime));
    metadata.insert(QStringLiteral("User"), pGlobal ? pGlobal->userName() : QString());
    metadata.insert(QStringLiteral("ServerID"), pGlobal ? pGlobal->mainServerId() : QString());
    metadata.insert(QStringLiteral("DoubleAuditing"), pGlobal && pGlobal->doubleAuditing());
    return writeAll(out, indentedAt(metadata, 1)) && writeAll(out, "\n}\n");
}

bool ZlcLotExport::writeUnits(QIODevice &out)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!runForId(query, "SELECT * FROM Units WHERE LotID = %1 ", m_nLotId))
        return false;
    const int nTotal = qMax(0, query.size());
    int nDone = 0;
    m_progress(nDone, nTotal);
    const char *pSeparator = "\n            ";
    while (query.next()) {
        QJsonObject unit = ZlcLotExchangeFile::encodeRow(query.record(), ZlcLotExchangeFile::unitColumns());
        const quint32 nUnitId = query.value(QStringLiteral("UnitID")).toUInt();
        if (!addUnitDevices(nUnitId, unit) || !addUnitPictures(nUnitId, unit))
            return false;
        if (!writeAll(out, pSeparator) || !writeAll(out, indentedAt(unit, 3)))
            return false;
        pSeparator = ",\n            ";
        m_progress(++nDone, nTotal);
    }
    return true;
}

bool ZlcLotExport::addUnitDevices(quint32 nUnitId, QJsonObject &unit)
{
    return addUnitRows("SELECT * FROM Units_Devices WHERE UnitID = %1", nUnitId, ZlcLotExchangeFile::deviceColumns(),
                       "Units_Devices", unit);
}

bool ZlcLotExport::addUnitPictures(quint32 nUnitId, QJsonObject &unit)
{
    const bool bDoubleAuditing = ZlcGlobal::instance() && ZlcGlobal::instance()->doubleAuditing();
    return addUnitRows("SELECT * FROM Units_Pictures WHERE UnitID = %1 ", nUnitId,
                       ZlcLotExchangeFile::pictureColumns(bDoubleAuditing), "Units_Pictures", unit);
}

// Each row with its ID: "0" where the rows carry no ID column.
bool ZlcLotExport::addUnitRows(const char *pSql, quint32 nUnitId, const QVector<ZlcLotExchangeFile::Column> &columns,
                               const char *pKey, QJsonObject &unit)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!runForId(query, pSql, nUnitId))
        return false;
    QJsonArray rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QJsonObject row = ZlcLotExchangeFile::encodeRow(record, columns);
        row.insert(QStringLiteral("ID"), ZlcLotExchangeFile::encode(record.value(QStringLiteral("ID")), Kind::Integer));
        rows.append(row);
    }
    unit.insert(QLatin1String(pKey), rows);
    return true;
}
