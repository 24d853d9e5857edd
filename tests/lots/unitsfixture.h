#pragma once

// What the units and devices tests share: lots open, closed and pending;
// units audited, pending, with and without a second audit, a smartphone, a
// unit with a duplicated device row; pictures for some codes, a compressed
// model picture, packages open and closed, grades, users of each kind, the
// bin tables, and lots of 5,000 and 4,999 units for the sorting rule.

#include <QBuffer>
#include <QImage>
#include <QSqlDatabase>
#include <QStringList>

#include "support/sessionfixture.h"
#include "support/testdb.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"

namespace UnitsFixture {

// A small PNG, compressed and hex-coded as Clients_Pictures keeps it.
inline QByteArray storedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return qCompress(bytes).toHex();
}

inline bool fillDatabase(const QString &sName)
{
    QString sql = QStringLiteral(
        "ALTER TABLE Units_Pictures ADD COLUMN Refurbished INT NOT NULL DEFAULT 0;"
        "INSERT INTO Lots (LotID, Owner, Status, Created) VALUES (1001, 'A', 0, NOW()), (1002, 'A', 1, NOW()),"
        " (1003, 'A', 2, NOW()), (1004, 'A', 0, NOW()), (1005, 'A', 0, NOW());"
        "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Grade, ObservCodes, RGrade, RObservCodes, "
        "User, RUser, HwID, PictureID, PackGroupType, PackGroupNumber, Created, Audited, RAudited) VALUES"
        " (101, 1001, 'DESKTOP', 'hp', 'A', 'X  Y', '', 'X', 'ann', '', 'AB12', 1, 'Box', 7, '2024-01-01 08:00:00',"
        "  '2024-02-01 09:00:00', '2001-01-01 00:00:00'),"
        " (102, 1001, 'LAPTOP', 'dell', 'A', '', '', '', 'bob', '', 'CD34', 0, 'Pallet', 8, '2024-01-01 08:00:00',"
        "  '2024-02-01 09:00:00', '2001-01-01 00:00:00'),"
        " (103, 1001, 'DESKTOP', 'hp', '', '', '', '', '', '', '', 0, '', 0, '2024-01-01 08:00:00',"
        "  '2001-01-01 00:00:00', '2001-01-01 00:00:00'),"
        " (104, 1001, 'SMARTPHONE', 'apple', 'B', '', '', '', 'ann', '', 'P1', 0, '', 0, '2024-01-01 08:00:00',"
        "  '2024-02-02 09:00:00', '2001-01-01 00:00:00'),"
        " (105, 1001, 'DESKTOP', 'hp', 'OLDG', '', '', '', 'ann', '', 'P2', 0, '', 0, '2024-01-01 08:00:00',"
        "  '2024-02-02 09:00:00', '2001-01-01 00:00:00'),"
        " (106, 1001, 'DESKTOP', 'hp', 'A', '', 'B', '', 'ann', 'bob', 'P3', 0, '', 0, '2024-01-01 08:00:00',"
        "  '2024-02-02 09:00:00', '2024-03-02 09:00:00'),"
        " (107, 1001, 'DESKTOP', 'hp', 'A', '', '', '', 'ann', '', 'P4', 0, '', 0, '2024-01-01 08:00:00',"
        "  '2024-02-02 09:00:00', '2001-01-01 00:00:00'),"
        " (121, 1002, 'DESKTOP', 'hp', 'A', '', '', '', 'ann', '', 'C1', 1, '', 0, '2024-01-01 08:00:00',"
        "  '2024-02-02 09:00:00', '2001-01-01 00:00:00'),"
        " (122, 1002, 'DESKTOP', 'hp', 'A', '', '', '', 'ann', '', 'C2', 0, '', 0, '2024-01-01 08:00:00',"
        "  '2024-02-02 09:00:00', '2001-01-01 00:00:00');"
        "INSERT INTO Units (UnitID, LotID, Audited) SELECT 10000 + seq, 1004, '2024-01-01 00:00:00' FROM seq_1_to_5000;"
        "INSERT INTO Units (UnitID, LotID, Audited) SELECT 20000 + seq, 1005, '2024-01-01 00:00:00' FROM seq_1_to_4999;"
        "INSERT INTO Units_Devices (ID, UnitID, Category, Didx, Manufacturer, Model, Serial, Size, Info1, Info2, "
        "Refurbished, Erased, Tested) VALUES"
        " (1, 102, 'STORAGE', 0, 'wd', 'm1', 's1', '500GB', '', '', 0, 0, 0),"
        " (2, 102, 'STORAGE', 0, 'wd', 'm1', 's1', '1TB', '', '', 1, 0, 0),"
        " (3, 102, 'CPU', 0, 'intel', 'i5', '', '', '', '', 0, 0, 0),"
        " (4, 102, 'CPU', 0, 'intel', 'i5', '', '', '', '', 1, 0, 0),"
        " (5, 102, 'OPTICAL', 0, 'lg', 'dvd', 'o1', '', 'DVD-RW', '', 1, 0, 0),"
        " (6, 104, 'BOARD', 0, 'apple', 'b', '', '4GB', '', '356000', 0, 0, 0),"
        " (7, 105, 'BOARD', 0, 'hp', 'b', '', '8GB', '', '999000', 0, 0, 0),"
        " (8, 107, 'STORAGE', 0, 'wd', 'm2', 's7', '250GB', '', '', 0, 0, 0),"
        " (9, 107, 'STORAGE', 0, 'wd', 'm2', 's7', '250GB', '', '', 0, 0, 0),"
        " (10, 107, 'CPU', 0, 'amd', 'r5', '', '', '', '', 0, 0, 0),"
        " (11, 101, 'CPU', 0, 'intel', 'i7', '', '', '', '', 0, 0, 0),"
        " (12, 121, 'CPU', 0, 'intel', 'i3', '', '', '', '', 0, 0, 0);"
        "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, Refurbished) VALUES (101, 'AB12', 'X', 0),"
        " (201, 'ZZ', 'Q', 0);"
        "INSERT INTO Zap_Units (UnitID, LotID, ObservCodes, HwID, Audited) VALUES"
        " (201, 1001, 'Q', 'ZZ', '2024-01-01 00:00:00');"
        "INSERT INTO Zap_Units_Devices (ID, UnitID, Category, Didx, Size, Refurbished) VALUES"
        " (1, 201, 'STORAGE', 0, '2TB', 0);"
        "INSERT INTO Clients_Grade (Name) VALUES ('A'), ('B');"
        "INSERT INTO Units_Packaging (PackGroupType, PackGroupNumber, Status) VALUES ('Box', 7, 'Open'),"
        " ('Pallet', 8, 'Closed');"
        "INSERT INTO Clients_Params (Name, Type, Data) VALUES ('AutoCreateUnits', 0, '');");
    sql += QStringLiteral("INSERT INTO Clients_Pictures (ID, Manufacturer, P1Data) VALUES (1, 'hp', '%1');")
               .arg(QString::fromLatin1(storedPicture(40, 20)));
    return TestDb::rootExec(sql, sName);
}

// The administrator and the reader may not edit units, ann and bob may.
inline QList<SessionFixture::User> users()
{
    SessionFixture::Rights viewer;
    viewer.bEditUnits = false;
    return {{"admin", 1, "0", viewer}, {"ann", 2}, {"bob", 2}, {"reader", 2, "0", viewer}};
}

inline QSqlDatabase db()
{
    return QSqlDatabase::database(TestDb::sharedConnection());
}

inline QVariant scalar(const QString &sSql) { return TestDb::scalar(sSql, TestDb::sharedConnection()); }

// The program's session on a database of this binary filled as above:
// what the units and devices panes' tests run on.
class Session : public SessionFixture
{
public:
    bool open() { return SessionFixture::open(users(), fillDatabase); }

    // Each test starts as the administrator on a tab with nothing kept from
    // the tests before it: folds, pictures, hidden columns, zoom, pins and
    // the grid's saved layout.
    void startTest(const char *pLayout) const
    {
        for (const char *pKey : {"UnitsExpanded", "DevicesExpanded", "LotsExpanded", "UnitShowPictures",
                                 "UserColHidden", "client_tbl_units_zoomf", "client_tbl_units_pin",
                                 "client_tbl_devs_zoomf", "client_tbl_devs_pin"})
            ZlcSettings::remove(QLatin1String(pKey));
        ZlxQtitanGridCfg::removeLayout(QLatin1String(pLayout));
        login("admin");
    }
};

} // namespace UnitsFixture
