#pragma once

// What the lots tests share: a database of this binary with lots over three
// owners, units audited and not, a duplicated device row, the bin tables and
// users of every owner list; the program's globals and shared connection on
// it; and an answerer for the message boxes the pane asks.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "support/sessionfixture.h"
#include "support/testdb.h"

namespace LotsFixture {

inline bool fillDatabase(const QString &sName)
{
    QString sql = QStringLiteral(
        "INSERT INTO Lots_Owners (ID, Name) VALUES (1, 'ALPHA'), (3, 'GAMMA'), (5, 'EPSILON');"
        "INSERT INTO Lots (LotID, Number, Owner, Customer, Description, Status, Created, Uploaded) VALUES"
        " (1001, 'N1', 'ALPHA', 'C1', 'open alpha', 0, '2024-01-01 10:00:00', '2001-01-01 00:00:00'),"
        " (1002, 'N2', 'GAMMA', 'C2', 'closed gamma', 1, '2024-01-02 10:00:00', '2023-05-06 07:08:09'),"
        " (1003, 'N3', 'EPSILON', 'C3', 'pending epsilon', 2, '2024-01-03 10:00:00', '2001-01-01 00:00:00'),"
        " (1004, 'N4', 'GAMMA', 'C4', 'open gamma', 0, '2024-01-04 10:00:00', '2001-01-01 00:00:00'),"
        " (1005, 'N5', 'EPSILON', 'C5', 'closed epsilon', 1, '2024-01-05 10:00:00', '2001-01-01 00:00:00'),"
        " (1006, 'N6', 'ALPHA', 'C6', 'pending alpha', 2, '2024-01-06 10:00:00', '2001-01-01 00:00:00');"
        "INSERT INTO Units (UnitID, LotID, Audited) VALUES"
        " (11, 1001, '2024-02-01 09:00:00'), (12, 1001, '2024-02-01 09:30:00'), (13, 1001, '2001-01-01 00:00:00'),"
        " (21, 1004, '2024-02-02 09:00:00'), (31, 1002, '2024-02-03 09:00:00');"
        "INSERT INTO Units_Devices (UnitID, Category, Didx, Refurbished) VALUES"
        " (21, 'STORAGE', 0, 0), (21, 'STORAGE', 0, 0), (21, 'CPU', 0, 0),"
        " (11, 'STORAGE', 0, 0), (11, 'STORAGE', 1, 0), (11, 'STORAGE', 0, 1);"
        "INSERT INTO Zap_Lots (LotID, Owner, Status, Uploaded) VALUES"
        " (2001, 'ALPHA', 0, '2001-01-01 00:00:00'), (2002, 'GAMMA', 1, '2001-01-01 00:00:00');"
        "INSERT INTO Zap_Units (UnitID, LotID, Audited) VALUES"
        " (91, 2001, '2001-01-01 00:00:00'), (92, 2001, '2024-03-01 00:00:00');"
        "INSERT INTO Clients_Params (Name, Data) VALUES ('SafeDelete', '0'), ('RecycleBin', '1');");
    return TestDb::rootExec(sql, sName);
}

// Users of every owner list, who may create and edit lots and never upload
// them; a reader, a creator and an uploader that may do only what they are
// named for, and an administrator that may do none of it himself.
inline QList<SessionFixture::User> users()
{
    const SessionFixture::Rights lots;
    SessionFixture::Rights none;
    none.bCreateLots = false;
    none.bEditLots = false;
    SessionFixture::Rights creator = none;
    creator.bCreateLots = true;
    SessionFixture::Rights uploader = none;
    uploader.bUploadLots = true;
    return {{"owner3", 2, "3", lots},     {"nobody", 2, "", lots},      {"all", 2, "0,5", lots},
            {"manager", 0, "", lots},     {"mixed", 2, "3,x", lots},    {"alpha", 2, "1", lots},
            {"reader", 2, "0", none},     {"creator", 2, "0", creator}, {"uploader", 2, "0", uploader},
            {"admin1", 1, "0", none}};
}

// The program's session on a database of this binary filled as above.
class Session : public SessionFixture
{
public:
    bool open() { return SessionFixture::open(users(), fillDatabase); }
};

} // namespace LotsFixture
