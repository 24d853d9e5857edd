// Removing one lot of 5,000 units, ten device rows and two picture rows
// each, on a private MariaDB server: once with the recycle bin on, so lot,
// units, devices and pictures are copied into the Zap_ tables in the same
// transaction before they leave, and once with the bin off, the deletes
// alone. The lot is laid anew before every removal, and the server has
// purged the rows the last one left before the next is timed. Target: with
// the bin at most 2.5 x the time without, the median of paired rounds.
#include "core/zlcglobal.h"
#include "lots/zlcrecyclebin.h"

#include "benchapp.h"
#include "benchrounds.h"
#include "lots/lotsbenchserver.h"

namespace {

const quint32 kLotId = 1001;
const int kUnits = 5000;
const int kRounds = 21;
const double kTarget = 2.5;

bool run(const QString &sSql)
{
    QSqlQuery query(QSqlDatabase::database(BenchDb::sharedConnection()));
    if (query.exec(sSql))
        return true;
    QTextStream(stderr) << "statement failed: " << query.lastError().text() << '\n';
    return false;
}

// The lot with its units, devices and pictures, and an empty bin. The
// pictures carry a kilobyte of text each, a small stored picture.
bool layLot(bool bRecycleBin)
{
    const QString sLot = QString::number(kLotId);
    const QString sUnits = QString::number(kUnits);
    const QStringList statements{
        QStringLiteral("DELETE FROM Zap_Units_Pictures"), QStringLiteral("DELETE FROM Zap_Units_Devices"),
        QStringLiteral("DELETE FROM Zap_Units"), QStringLiteral("DELETE FROM Zap_Lots"),
        QStringLiteral("UPDATE Clients_Params SET Data = '%1' WHERE Name = 'RecycleBin'")
            .arg(bRecycleBin ? 1 : 0),
        QStringLiteral("INSERT INTO Lots (LotID, Number, Owner, Customer, Status, Params, Created) "
                       "VALUES (%1, 'B1', 'A', 'C', 1, 'params', NOW())")
            .arg(sLot),
        QStringLiteral("INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, SerialNumber, Grade, "
                       "ObservCodes, HwID, User, Created, Audited) "
                       "SELECT 100000 + seq, %1, 'DESKTOP', 'hp', 'z2', CONCAT('SN', seq), 'A', 'C1  C2', "
                       "CONCAT('HW', seq), 'ann', '2024-01-01 08:00:00', '2024-02-01 09:00:00' FROM seq_1_to_%2")
            .arg(sLot, sUnits),
        QStringLiteral("INSERT INTO Units_Devices (UnitID, Category, Didx, Manufacturer, Model, Serial, Size, "
                       "Info1, Info2, Erased, Tested, Data) "
                       "SELECT 100000 + u.seq, ELT(1 + d.seq, 'STORAGE', 'STORAGE', 'CPU', 'BOARD', 'MEMORY', "
                       "'MEMORY', 'OPTICAL', 'BATTERY', 'DISPLAY', 'GPU'), IF(d.seq IN (1, 5), 1, 0), 'maker', "
                       "CONCAT('model ', d.seq), CONCAT('S', u.seq, '-', d.seq), '500GB', 'info', '356000', "
                       "d.seq MOD 2, d.seq MOD 3, IF(d.seq < 2, REPEAT('d', 200), '') "
                       "FROM seq_1_to_%1 u CROSS JOIN seq_0_to_9 d")
            .arg(sUnits),
        QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
                       "SELECT 100000 + u.seq, CONCAT('HW', u.seq), CONCAT('C', p.seq), REPEAT('iVBORw0K', 128), "
                       "'', '' FROM seq_1_to_%1 u CROSS JOIN seq_1_to_2 p")
            .arg(sUnits)};
    for (const QString &sSql : statements) {
        if (!run(sSql))
            return false;
    }
    return true;
}

int liveRows()
{
    QSqlQuery query(QSqlDatabase::database(BenchDb::sharedConnection()));
    query.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM Lots) + (SELECT COUNT(*) FROM Units) + "
                              "(SELECT COUNT(*) FROM Units_Devices) + (SELECT COUNT(*) FROM Units_Pictures)"));
    return query.next() ? query.value(0).toInt() : -1;
}

int binRows()
{
    QSqlQuery query(QSqlDatabase::database(BenchDb::sharedConnection()));
    query.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM Zap_Lots) + (SELECT COUNT(*) FROM Zap_Units) + "
                              "(SELECT COUNT(*) FROM Zap_Units_Devices) + (SELECT COUNT(*) FROM Zap_Units_Pictures)"));
    return query.next() ? query.value(0).toInt() : -1;
}

// One removal of the freshly laid lot, in ms; -1 when it failed or left
// rows behind (or, with the bin, copied fewer than it removed).
double removeOnce(bool bRecycleBin)
{
    // The server purges what the last removal and the emptied bin left
    // behind before this removal is timed, not while it runs.
    if (!layLot(bRecycleBin) || !LotsBench::waitForPurge())
        return -1;
    const int nLaid = liveRows();
    ZlcRecycleBin bin(nullptr, kLotId);
    BenchTimer timer;
    const bool bRemoved = bin.removeLot();
    const double ms = timer.elapsedMs();
    if (!bRemoved || liveRows() != 0 || binRows() != (bRecycleBin ? nLaid : 0)) {
        QTextStream(stderr) << "removal " << (bRecycleBin ? "with" : "without") << " the bin failed; live rows "
                            << liveRows() << ", bin rows " << binRows() << ", laid " << nLaid << '\n';
        return -1;
    }
    return ms;
}

int benchmark()
{
    LotsBench::Server server;
    if (!server.start(QStringLiteral("INSERT INTO Clients_Params (Name, Data) VALUES ('RecycleBin', '1'), "
                                     "('SafeDelete', '0');"))) {
        QTextStream(stderr) << "the bench database did not start\n";
        return 1;
    }
    ZlcGlobal global;
    QTextStream(stdout) << "units: " << kUnits << ", device rows: " << kUnits * 10
                        << ", picture rows: " << kUnits * 2 << '\n';
    BenchRounds::Paired pairs(QStringLiteral("bin/no bin"), QStringLiteral("remove lot with recycle bin"),
                              QStringLiteral("remove lot without recycle bin"));
    if (!pairs.run(
            kRounds, [] { return removeOnce(true); }, [] { return removeOnce(false); }))
        return 1;
    pairs.report(kTarget);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, benchmark);
}
