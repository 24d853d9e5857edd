#pragma once

// What the erasure-data tests share: a lot's units with their devices'
// stored erasure records, a unit another lot owns, the audit function and
// the operator the source reads beside them, and the statements laying them.

#include <QByteArray>
#include <QDebug>
#include <QJsonObject>
#include <QVariantMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "devices/fixtures.h"
#include "devices/zlccertificatebuilder.h"

namespace ErasureFixture {

inline const char kServerId[] = "SRV-0042";
constexpr uint kLot = 77;
constexpr uint kUnit = 5001;
constexpr uint kDestroyedUnit = 5002;
constexpr uint kOtherLotUnit = 6001;

// The strings of an erasure record: time, model, serial, host serial, size, operator.
inline QStringList strings(const QString &serial, const QString &time, const QString &user)
{
    return {time, QStringLiteral("Model ") + serial, serial, QStringLiteral("HOST-1"),
            QStringLiteral("500 GB"), user};
}

inline bool exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

inline bool insertUnit(const QSqlDatabase &db, uint unit, uint lot, const QString &assetTag)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, "
                                 "AssetTag) VALUES (:u, :l, 'LAPTOP', 'ACME', 'Book 13', :a)"));
    query.bindValue(QStringLiteral(":u"), unit);
    query.bindValue(QStringLiteral(":l"), lot);
    query.bindValue(QStringLiteral(":a"), assetTag);
    return query.exec();
}

inline bool insertDevice(const QSqlDatabase &db, uint unit, int didx, int refurbished, int erased, int type,
                         const QByteArray &data)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO Units_Devices (UnitID, Category, Didx, Refurbished, "
                                 "Erased, Type, Data) VALUES (:u, 'STORAGE', :d, :r, :e, :t, :data)"));
    query.bindValue(QStringLiteral(":u"), unit);
    query.bindValue(QStringLiteral(":d"), didx);
    query.bindValue(QStringLiteral(":r"), refurbished);
    query.bindValue(QStringLiteral(":e"), erased);
    query.bindValue(QStringLiteral(":t"), type);
    query.bindValue(QStringLiteral(":data"), QString::fromLatin1(data));
    if (!query.exec())
        qWarning() << query.lastError().text();
    return query.lastError().type() == QSqlError::NoError;
}

// The audit-number function the source's statements call, and the operator
// "a b" whose full name a certificate shows.
inline bool prepareDatabase(const QSqlDatabase &db)
{
    return exec(db, QStringLiteral("CREATE FUNCTION fRefurb() RETURNS int(11)  NO SQL  DETERMINISTIC  "
                                   "IF @pRefurb IS NULL THEN    RETURN 0;  ELSE    RETURN @pRefurb;  END IF"))
           && exec(db, QStringLiteral("INSERT INTO Users (UserName, Name, Email) VALUES "
                                      "('a b', 'Alice Bee', 'alice@example.com')"));
}

// Unit 5002 of the lot, its one disk signed by the certificate builder as destroyed.
inline bool insertDestroyedUnit(const QSqlDatabase &db)
{
    if (!insertUnit(db, kDestroyedUnit, kLot, QStringLiteral("AT-5002")))
        return false;
    ZlcCertificateBuilder::Device device;
    device.model = QStringLiteral("Old Disk");
    device.serial = QStringLiteral("DESTROYED-1");
    device.hostSerial = QStringLiteral("HOST-2");
    ZlcCertificateBuilder::Signing signing;
    signing.erasedCode = 6;
    signing.serverTime = QStringLiteral("2024-05-01 12:00:00");
    signing.localTime = signing.serverTime;
    signing.userName = QStringLiteral("a b");
    const QByteArray data = ZlcCertificateBuilder(Fixture::key()).build(device, signing);
    return !data.isEmpty() && insertDevice(db, kDestroyedUnit, 0, 0, 6, 9, data);
}

// A unit of the next lot with an erased disk that nothing of this lot may list.
inline bool insertOtherLotUnit(const QSqlDatabase &db)
{
    return insertUnit(db, kOtherLotUnit, kLot + 1, QStringLiteral("AT-OTHER"))
           && insertDevice(db, kOtherLotUnit, 0, 0, 3, 5,
                           Fixture::packedPart(Fixture::erasureRecord(
                               1, 3, 1u, 1, 1, strings("OTHER-LOT", "2024-01-01 00:00:00", "x"))));
}

// A row of the given columns; the names are the tests' own, the values bound.
inline bool insertRow(const QSqlDatabase &db, const QString &table, const QVariantMap &columns)
{
    QStringList names, marks;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        marks << QLatin1Char(':') + it.key();
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")));
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        qWarning() << table << query.lastError().text();
    return query.lastError().type() == QSqlError::NoError;
}

// A Type 9 Data text with the JSON parts the newer sources read: "type"
// says which of "wipe" and "test" it carries.
inline QByteArray jsonEnvelope(const QJsonValue &type, const QJsonObject &wipe, const QJsonObject &test,
                               const QJsonValue &vers = 1)
{
    QJsonObject object;
    object.insert(QStringLiteral("vers"), vers);
    object.insert(QStringLiteral("type"), type);
    if (!wipe.isEmpty())
        object.insert(QStringLiteral("wipe"), wipe);
    if (!test.isEmpty())
        object.insert(QStringLiteral("test"), test);
    return Fixture::envelopeText(object);
}

// A Type 8 Data text: the station's record around an outside eraser's
// report, packed and enciphered as the stations store it.
inline QByteArray wipeDriveRecord(quint32 version, const QString &driveSerial, const QByteArray &report)
{
    const QByteArray plain = packUInt32(version) + packBytes16("station") + packBytes16(driveSerial.toUtf8())
                             + packBytes16("model") + packUInt32(1) + packUInt32(2) + packBytes16("x")
                             + packUInt32(3) + packBytes16(report);
    return Fixture::packedPart(plain);
}

} // namespace ErasureFixture
