#include "plugins/itad/zlbtoitadlotreader.h"

#include <QSqlRecord>

#include <algorithm>

namespace {

// The units in the order their index under the lot gives them (Audited, then
// UnitID); the devices and pictures in the order of their units.
const char kUnitsOfLot[] = " FROM Units u JOIN %1 ON %2.UnitID = u.UnitID WHERE u.LotID = :LotID "
                           "AND u.Audited <> '2001-01-01 00:00:00' ORDER BY u.Audited, u.UnitID";

} // namespace

ZlbToITADLotReader::ZlbToITADLotReader(const QSqlDatabase &db)
    : m_db(db), m_units(db)
{
    m_devices.query = QSqlQuery(db);
    m_pictures.query = QSqlQuery(db);
}

QString ZlbToITADLotReader::unitsStatement()
{
    return QStringLiteral(
        "SELECT UnitID, AssetTag, Created, ProductType, UPPER(Manufacturer), Model, PartNumber, SerialNumber, "
        "Chassis, OSRestored, ObservCodes, ObservNotes, Grade, Audited, RAudited, PictureID, User, HwID, "
        "WarehLocation, PackGroupType, PackGroupNumber, RGrade, RObservCodes, RObservNotes FROM Units "
        "WHERE LotID = :LotID AND Audited <> '2001-01-01 00:00:00' ORDER BY Audited, UnitID");
}

QString ZlbToITADLotReader::devicesStatement()
{
    return QStringLiteral(
               "SELECT d.UnitID, d.ID, CASE WHEN d.Category = 'LCD' THEN 1 WHEN d.Category = 'CPU' THEN 2 "
               "WHEN d.Category = 'STORAGE' THEN 3 WHEN d.Category = 'BOARD' THEN 4 WHEN d.Category = 'OPTICAL' "
               "THEN 5 WHEN d.Category = 'KEYBOARD' THEN 6 WHEN d.Category = 'WEBCAM' THEN 7 WHEN d.Category = "
               "'COA' THEN 8 WHEN d.Category = 'BATTERY' THEN 9 ELSE 0 END, d.Category, d.Manufacturer, d.Model, "
               "d.Serial, d.Size, d.Speed, d.Info1, d.Info2, d.Info3, d.Didx, d.Refurbished, d.Erased, d.Tested, "
               "d.Type, d.Data") +
           QLatin1String(kUnitsOfLot).arg(QStringLiteral("Units_Devices d"), QStringLiteral("d"));
}

// A picture's place is its rank among its unit's pictures by ObservCode,
// then ID, as their index under the unit orders them; the server counts it,
// so that its collation decides.
QString ZlbToITADLotReader::picturesStatement()
{
    return QStringLiteral(
               "SELECT p.UnitID, (SELECT COUNT(*) FROM Units_Pictures q WHERE q.UnitID = p.UnitID AND "
               "(q.ObservCode < p.ObservCode OR (q.ObservCode <=> p.ObservCode AND q.ID < p.ID) OR "
               "(q.ObservCode IS NULL AND p.ObservCode IS NOT NULL))), p.HwID, p.ObservCode, p.P1Data, p.P2Data, "
               "p.P3Data") +
           QLatin1String(kUnitsOfLot).arg(QStringLiteral("Units_Pictures p"), QStringLiteral("p"));
}

bool ZlbToITADLotReader::failed(const QSqlQuery &query)
{
    m_error = query.lastError();
    return false;
}

bool ZlbToITADLotReader::read(quint32 nLotId)
{
    QSqlQuery snapshot(m_db);
    if (!snapshot.exec(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY")))
        return failed(snapshot);
    const struct {
        QSqlQuery *pQuery;
        QString sStatement;
    } reads[] = {{&m_units, unitsStatement()},
                 {&m_devices.query, devicesStatement()},
                 {&m_pictures.query, picturesStatement()}};
    for (const auto &set : reads) {
        set.pQuery->prepare(set.sStatement);
        set.pQuery->bindValue(QStringLiteral(":LotID"), nLotId);
        if (!set.pQuery->exec()) {
            failed(*set.pQuery);
            snapshot.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (!snapshot.exec(QStringLiteral("COMMIT")))
        return failed(snapshot);
    for (Set *pSet : {&m_devices, &m_pictures}) {
        pSet->columns = pSet->query.record().count();
        pSet->more = pSet->query.next();
    }
    return true;
}

// The rows of the unit at the head of a set: the units' order is the same
// in all three, so they stand together, before those of the units after it.
ZlbToITADLotReader::Rows ZlbToITADLotReader::takeRows(Set &set, quint32 nUnitId)
{
    Rows rows;
    while (set.more && set.query.value(0).toUInt() == nUnitId) {
        QVector<QVariant> row;
        row.reserve(set.columns);
        for (int i = 0; i < set.columns; ++i)
            row << set.query.value(i);
        rows << row;
        set.more = set.query.next();
    }
    return rows;
}

bool ZlbToITADLotReader::next()
{
    if (!m_units.next())
        return false;
    m_nUnitId = m_units.value(0).toUInt();
    m_unitDevices = takeRows(m_devices, m_nUnitId);
    std::sort(m_unitDevices.begin(), m_unitDevices.end(), [](const QVector<QVariant> &a, const QVector<QVariant> &b) {
        return a.at(DevId).toUInt() < b.at(DevId).toUInt();
    });
    m_unitPictures = takeRows(m_pictures, m_nUnitId);
    std::sort(m_unitPictures.begin(), m_unitPictures.end(), [](const QVector<QVariant> &a, const QVector<QVariant> &b) {
        return a.at(DefPlace).toUInt() < b.at(DefPlace).toUInt();
    });
    return true;
}
