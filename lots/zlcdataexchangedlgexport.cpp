// The export's document: the lot row, its units in the order the database
// returns them, and each unit's devices and pictures, read on the shared
// connection. The first query that fails ends the export, and nothing is
// written.
#include "lots/zlcdataexchangedlg.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QProgressBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "app/zlcglobal.h"
#include "lots/zlclotexchangefile.h"

namespace {

using Kind = ZlcLotExchangeFile::Kind;

// The ids in these statements are the program's own numbers.
bool runForId(QSqlQuery &query, const char *pSql, quint32 nId)
{
    query.setForwardOnly(true);
    return query.exec(QString::fromLatin1(pSql).arg(nId));
}

} // namespace

bool ZlcDataExchangeDlg::buildLotDocument(QJsonObject &root)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // A lot deleted since the pane showed it has no row to read either.
    if (!runForId(query, "SELECT * FROM Lots WHERE LotID = %1 ", m_nLotId) || !query.next())
        return false;
    QJsonObject lot = ZlcLotExchangeFile::encodeRow(query.record(), ZlcLotExchangeFile::lotColumns());
    lot.insert(QStringLiteral("LotID"), QString::number(m_nLotId));
    query.finish();
    if (!addUnits(lot))
        return false;

    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    QJsonObject metadata;
    metadata.insert(QStringLiteral("Version"), QStringLiteral("1.0"));
    metadata.insert(QStringLiteral("ExportTime"),
                    ZlcLotExchangeFile::encode(QDateTime::currentDateTime(), Kind::DateTime));
    metadata.insert(QStringLiteral("User"), pGlobal ? pGlobal->userName() : QString());
    metadata.insert(QStringLiteral("ServerID"), pGlobal ? pGlobal->mainServerId() : QString());
    metadata.insert(QStringLiteral("DoubleAuditing"), pGlobal && pGlobal->doubleAuditing());
    root.insert(QStringLiteral("Lot"), lot);
    root.insert(QStringLiteral("Metadata"), metadata);
    return true;
}

bool ZlcDataExchangeDlg::addUnits(QJsonObject &lot)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!runForId(query, "SELECT * FROM Units WHERE LotID = %1 ", m_nLotId))
        return false;
    pgb_Progress->setMaximum(qMax(0, query.size()));
    pgb_Progress->setValue(0);
    QJsonArray units;
    while (query.next()) {
        QJsonObject unit = ZlcLotExchangeFile::encodeRow(query.record(), ZlcLotExchangeFile::unitColumns());
        const quint32 nUnitId = query.value(QStringLiteral("UnitID")).toUInt();
        if (!addUnitDevices(nUnitId, unit) || !addUnitPictures(nUnitId, unit))
            return false;
        units.append(unit);
        pgb_Progress->setValue(pgb_Progress->value() + 1);
    }
    lot.insert(QStringLiteral("Units"), units);
    return true;
}

bool ZlcDataExchangeDlg::addUnitDevices(quint32 nUnitId, QJsonObject &unit)
{
    return addUnitRows("SELECT * FROM Units_Devices WHERE UnitID = %1", nUnitId, ZlcLotExchangeFile::deviceColumns(),
                       "Units_Devices", unit);
}

bool ZlcDataExchangeDlg::addUnitPictures(quint32 nUnitId, QJsonObject &unit)
{
    const bool bDoubleAuditing = ZlcGlobal::instance() && ZlcGlobal::instance()->doubleAuditing();
    return addUnitRows("SELECT * FROM Units_Pictures WHERE UnitID = %1 ", nUnitId,
                       ZlcLotExchangeFile::pictureColumns(bDoubleAuditing), "Units_Pictures", unit);
}

// Each row with its ID: "0" where the rows carry no ID column.
bool ZlcDataExchangeDlg::addUnitRows(const char *pSql, quint32 nUnitId,
                                     const QVector<ZlcLotExchangeFile::Column> &columns, const char *pKey,
                                     QJsonObject &unit)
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
