#pragma once

// What the erasable devices tests share: open lots 17 and 18, closed lot 19,
// lots of 4,999 and 5,000 drives; in lot 17 a unit with drives of every
// erasure state in the 1st audit (an outside eraser's report among them) and
// two in the 2nd, a unit without storage and a third unit; a picture of a
// code in the 1st audit only; users of every kind with and without the
// unit-edit right; the globals and the shared connection on that database.

#include <QSqlDatabase>
#include <QStringList>

#include "support/sessionfixture.h"
#include "support/testdb.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"

namespace ErasableFixture {

constexpr char kLayout[] = "erasable_tbl_devs";

inline bool fillDatabase(const QString &sName)
{
    QString sql = QStringLiteral(
        "ALTER TABLE Units_Pictures ADD COLUMN Refurbished INT(1) DEFAULT 0;"
        "INSERT INTO Lots (LotID, Number, Owner, Customer, Description, Status, Created) VALUES"
        " (17, 'N17', '', 'Acme', 'drives', 0, NOW()), (18, 'N18', '', 'Beta', 'empty', 0, NOW()),"
        " (19, 'N19', '', 'Gamma', 'closed', 1, NOW()), (20, 'N20', '', 'Big', 'under', 0, NOW()),"
        " (21, 'N21', '', 'Big', 'over', 0, NOW());"
        "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, SerialNumber, HwID, ObservCodes,"
        " ObservNotes, RObservCodes, RObservNotes, Audited) VALUES"
        " (1207, 17, 'LAPTOP', 'hp', 'elite', 'U1', 'ABC', '3B1 AX2', 'first notes', '3B1', 'second notes',"
        "  '2024-01-01 00:00:00'),"
        " (1208, 17, 'DESKTOP', 'dell', 'opti', 'U2', 'DEF', '', '', '', '', '2024-01-01 00:00:00'),"
        " (1209, 17, 'DESKTOP', 'dell', 'opti', 'U3', 'GHI', '', '', '', '', '2024-01-01 00:00:00'),"
        " (1901, 19, 'DESKTOP', 'dell', 'opti', 'U4', 'JKL', '', '', '', '', '2024-01-01 00:00:00');"
        "INSERT INTO Units_Devices (ID, UnitID, Category, Didx, Manufacturer, Model, Serial, Size, Refurbished,"
        " Erased, Tested, Type) VALUES"
        " (1, 1207, 'STORAGE', 0, 'wd', 'm', 's1', '1TB', 0, 0, 2, 0),"
        " (2, 1207, 'STORAGE', 1, 'wd', 'm', 's2', '1TB', 0, 1, 2, 0),"
        " (3, 1207, 'STORAGE', 2, 'wd', 'm', 's3', '1TB', 0, 2, 2, 0),"
        " (4, 1207, 'STORAGE', 3, 'wd', 'm', 's4', '1TB', 0, 3, 2, 0),"
        " (5, 1207, 'STORAGE', 4, 'wd', 'm', 's5', '1TB', 0, 4, 2, 0),"
        " (6, 1207, 'STORAGE', 5, 'wd', 'm', 's6', '1TB', 0, 5, 2, 0),"
        " (7, 1207, 'STORAGE', 6, 'wd', 'm', 's7', '1TB', 0, 6, 2, 0),"
        " (8, 1207, 'STORAGE', 7, 'wd', 'm', 's8', '1TB', 0, 7, 2, 0),"
        " (9, 1207, 'STORAGE', 8, 'wd', 'm', 's9', '1TB', 0, 8, 2, 0),"
        " (10, 1207, 'STORAGE', 9, 'wd', 'm', 's10', '1TB', 0, 2, 2, 8),"
        " (11, 1207, 'STORAGE', 10, 'wd', 'm', 's11', '1TB', 0, 3, 2, 8),"
        " (12, 1207, 'CPU', 0, 'intel', 'i5', '', '', 0, 0, 2, 0),"
        " (20, 1207, 'STORAGE', 0, 'wd', 'm', 's1', '1TB', 1, 3, 2, 0),"
        " (21, 1207, 'STORAGE', 1, 'wd', 'm', 's2', '1TB', 1, 1, 2, 0),"
        " (30, 1208, 'CPU', 0, 'intel', 'i3', '', '', 0, 0, 2, 0),"
        " (40, 1209, 'STORAGE', 0, 'sg', 'b', 's40', '500GB', 0, 1, 2, 0),"
        " (41, 1209, 'STORAGE', 1, 'sg', 'b', 's41', '500GB', 0, 5, 2, 0),"
        " (50, 1901, 'STORAGE', 0, 'sg', 'b', 's50', '500GB', 0, 1, 2, 0);"
        "INSERT INTO Units (UnitID, LotID, Audited) SELECT 100000 + seq, 20, NOW() FROM seq_1_to_4999;"
        "INSERT INTO Units (UnitID, LotID, Audited) SELECT 200000 + seq, 21, NOW() FROM seq_1_to_5000;"
        "INSERT INTO Units_Devices (UnitID, Category, Serial, Refurbished, Erased)"
        " SELECT UnitID, 'STORAGE', CONCAT('S', LPAD(UnitID MOD 100000, 5, '0')), 0, 1 FROM Units"
        " WHERE LotID IN (20, 21);"
        "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, Refurbished) VALUES (1207, 'ABC', '3B1', 0);");
    return TestDb::rootExec(sql, sName);
}

// Only the editor of the plain users may edit units; every one may use all
// formats.
inline QList<SessionFixture::User> users()
{
    SessionFixture::Rights viewer;
    viewer.bEditUnits = false;
    const SessionFixture::Rights editor;
    return {{"master", 0, "0", viewer, "0"},
            {"admin", 1, "0", viewer, "0"},
            {"editor", 2, "0", editor, "0"},
            {"viewer", 2, "0", viewer, "0"}};
}

inline QSqlDatabase db()
{
    return QSqlDatabase::database(TestDb::sharedConnection());
}

inline QVariant scalar(const QString &sSql) { return TestDb::scalar(sSql, TestDb::sharedConnection()); }

// The program's session on a database of this binary filled as above.
class Session : public SessionFixture
{
public:
    bool open() { return SessionFixture::open(users(), fillDatabase); }

    // Each test starts as the master administrator, single auditing, with no
    // layout, zoom or pinning kept from the tests before it.
    void startTest() const
    {
        for (const char *pKey : {"erasable_tbl_devs_zoomf", "erasable_tbl_devs_pin", "LastIndvPdfFolder"})
            ZlcSettings::remove(QLatin1String(pKey));
        ZlxQtitanGridCfg::removeLayout(QLatin1String(kLayout));
        login("master");
    }
};

} // namespace ErasableFixture
