#pragma once

// What the tests of saving a hand audit add to the detached devices data:
// lots that ask for a package or location or for an asset tag, pending
// units, audits whose serial numbers come again (audited by ann, audited
// again by bob), their devices and pictures, users of every kind, open and
// closed packages and the switches of Clients_Params.

#include "detachedfixture.h"

#include "support/sessionfixture.h"

namespace SaveFixture {

using DetachedFixture::exec;
using DetachedFixture::scalar;

constexpr quint32 kPlainLot = 1006;    // asks for nothing
constexpr quint32 kPackLot = 1011;     // a package or a location
constexpr quint32 kAssetLot = 1012;    // an asset tag
constexpr quint32 kNoPendingLot = 1013; // no pending unit

inline bool fillDatabase(const QString &sName)
{
    if (!DetachedFixture::fillDatabase(sName))
        return false;
    const QString sql =
        QStringLiteral("INSERT INTO Lots (LotID, Number, Owner, Customer, Status, Params, Created) VALUES"
                       " (1011, 'N1011', 'SHARED', 'Pack or location', 0, %1, NOW()),"
                       " (1012, 'N1012', 'SHARED', 'Asset tag', 0, %2, NOW()),"
                       " (1013, 'N1013', 'SHARED', 'No pending', 0, '', NOW());"
                       "INSERT INTO Units_Packaging (PackGroupType, PackGroupNumber, Status, Comments) VALUES"
                       " ('Box', 7, 'Open', 'blue shelf'), ('Pallet', 8, 'Open', '');"
                       "INSERT INTO Clients_Params (Name, Data) VALUES ('AutoCreateUnits', '0'), ('PackOrLoc', '0'),"
                       " ('RecycleBin', '0'), ('SafeDelete', '0');")
            .arg(DetachedFixture::quoted(DetachedFixture::taggedColumn(false, false, true, false)),
                 DetachedFixture::quoted(DetachedFixture::taggedColumn(false, false, false, true)));
    return TestDb::rootExec(sql, sName);
}

// A user of every kind, and the two who audit the units.
inline QList<SessionFixture::User> users()
{
    const SessionFixture::Rights rights;
    return {{"boss", 0, "0", rights, "", "x"},
            {"chief", 1, "0", rights, "", "x"},
            {"ann", 2, "0", rights, "", "x"},
            {"bob", 2, "0", rights, "", "x"}};
}

// Pending units, earlier audits with serials that come again, and their
// rows; laid anew before every test.
inline bool resetUnits()
{
    return exec(QStringLiteral("DELETE FROM Units WHERE UnitID >= 7000 OR UnitID = 6001"))
           && exec(QStringLiteral("DELETE FROM Units_Devices WHERE UnitID >= 6000"))
           && exec(QStringLiteral("DELETE FROM Units_Pictures"))
           && exec(QStringLiteral("DELETE FROM Zap_Units")) && exec(QStringLiteral("DELETE FROM Zap_Units_Devices"))
           && exec(QStringLiteral("DELETE FROM Zap_Units_Pictures")) && exec(QStringLiteral("DELETE FROM Zap_Lots"))
           && exec(QStringLiteral("DELETE FROM Clients_Config WHERE Type = 1"))
           && exec(QStringLiteral("INSERT IGNORE INTO Clients_Params (Name, Data) VALUES ('AutoCreateUnits', '0')"))
           && exec(QStringLiteral("UPDATE Clients_Params SET Data = '0'"))
           && exec(QStringLiteral(
               "INSERT INTO Units (UnitID, LotID, HwID, User, RUser, SerialNumber, Created, Audited, RAudited) VALUES"
               " (7002, 1006, '', '', '', '', '2020-05-05 05:05:05', '2001-01-01 00:00:00', '2001-01-01 00:00:00'),"
               " (7001, 1006, '', '', '', '', '2020-04-04 04:04:04', '2001-01-01 00:00:00', '2001-01-01 00:00:00'),"
               " (7101, 1011, '', '', '', '', '2020-04-04 04:04:04', '2001-01-01 00:00:00', '2001-01-01 00:00:00'),"
               " (7201, 1012, '', '', '', '', '2020-04-04 04:04:04', '2001-01-01 00:00:00', '2001-01-01 00:00:00'),"
               " (8001, 1001, 'ST-1', 'ann', '', 'DUP-ANN', '2022-01-01 00:00:00', '2022-01-01 00:00:00',"
               "  '2001-01-01 00:00:00'),"
               " (8002, 1008, 'ST-2', 'ann', 'bob', 'DUP-BOB', '2022-01-01 00:00:00', '2022-01-01 00:00:00',"
               "  '2023-03-03 00:00:00');"
               "INSERT INTO Units_Devices (UnitID, Category, Manufacturer, Model, Serial, Size, Info1) VALUES"
               " (8001, 'CPU', '', 'old cpu', '', '', ''), (8002, 'CPU', '', 'old cpu 2', '', '', '');"
               "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) VALUES"
               " (8001, 'ST-1', 'A1', 'p1', '', ''), (8002, 'ST-2', 'A1', 'p2', '', '');"));
}

// A trigger that refuses inserting a device row of one category.
inline bool refuseDevice(const QString &sName, const QString &sCategory)
{
    return TestDb::rootExec(QStringLiteral("DELIMITER //\nCREATE TRIGGER refuse_device BEFORE INSERT ON Units_Devices "
                                           "FOR EACH ROW IF NEW.Category = '%1' THEN SIGNAL SQLSTATE '45000' SET "
                                           "MESSAGE_TEXT = 'refused by test'; END IF //\nDELIMITER ;\n")
                                .arg(sCategory),
                            sName);
}

inline bool dropRefusal(const QString &sName)
{
    return TestDb::rootExec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_device"), sName);
}

} // namespace SaveFixture
