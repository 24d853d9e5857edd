// Opens the "TestDataNew" source over 1,000 units with six Type 9 test
// records each, every record naming one of 20 operators. The baseline reads
// the same Units_Devices rows with one QSqlQuery and deciphers and parses
// every record. Target: the open at most twice the baseline's time, the
// median of paired rounds.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

#include "benchdbserver.h"
#include "benchrounds.h"
#include "devices/zlcdevicecodes.h"
#include "net/blowfishcipher.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/program/nvxtestdatads.h"
#include "report/program/zlbsourcehelpers.h"

namespace {

// recordText enciphers with this key, baseline deciphers with it and openSource hands it to the
// definition, so all three have to use the same bytes.
const char kKey[] = "bench-station-key";
constexpr int kUnits = 1000;
constexpr int kRecordsPerUnit = 6;
constexpr int kOperators = 20;
constexpr int kRounds = 9;
constexpr double kTarget = 2.0;

QString rowsSql()
{
    // An unset @pRefurb reads as NULL, which IFNULL turns into 0, the Refurbished value
    // insertDevices stores.
    QString sql = QStringLiteral("CREATE FUNCTION fRefurb() RETURNS INT DETERMINISTIC NO SQL RETURN IFNULL(@pRefurb, 0);\n"
                                 "INSERT INTO Lots (LotID, Owner) VALUES (1, 'ACME');\n");
    // Creates op0 to op19, the same range the modulo in recordText yields, so every record names
    // an existing user.
    for (int user = 0; user < kOperators; ++user)
        sql += QStringLiteral("INSERT INTO Users (UserName, Name, Email) VALUES ('op%1', 'Operator %1', "
                              "'op%1@example.com');\n")
                   .arg(user);
    // All units go into lot 1, the lot openSource selects; the single arg() fills both %1 places.
    for (int unit = 1; unit <= kUnits; ++unit)
        sql += QStringLiteral("INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, AssetTag) "
                              "VALUES (%1, 1, 'LAPTOP', 'ACME', 'Book 13', 'AT-%1');\n")
                   .arg(unit);
    return sql;
}

// Wraps the test object in an envelope, then applies compact JSON, Blowfish and base64 in that
// order; baseline undoes the steps in reverse.
QByteArray recordText(int unit, int didx)
{
    // The operator number runs on from record to record: unit 1, didx 0 gives 6 % 20, so op6, and
    // unit 3, didx 5 gives 23 % 20, so op3. Over 6,000 consecutive numbers each operator gets 300
    // records.
    QJsonObject test{{"ftrGVer", "2.4"},     {"ftrDSerial", QStringLiteral("S-%1-%2").arg(unit).arg(didx)},
                     {"ftrDIndex", didx},    {"ftrDCategory", "BATTERY"},
                     {"ftrTResult", "Pass"}, {"ftrTTime", "2024-06-01 10:00:00"},
                     {"ftrUUser", QStringLiteral("op%1").arg((unit * kRecordsPerUnit + didx) % kOperators)}};
    const QJsonObject envelope{{"vers", 1}, {"type", 1}, {"test", test}};
    const QByteArray json = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    return BlowfishCipher(QByteArray(kKey)).encrypt(json).toBase64();
}

// Needs the shared connection open and the units already inserted. The first failed insert returns
// false before the commit.
bool insertDevices()
{
    QSqlDatabase db = QSqlDatabase::database(BenchDb::sharedConnection());
    // One transaction spans all inserts, which spares a commit per row.
    db.transaction();
    QSqlQuery query(db);
    // The fixed Refurbished 0 and Type 9 are what the WHERE clause in baseline selects.
    query.prepare(QStringLiteral("INSERT INTO Units_Devices (UnitID, Category, Size, Didx, Refurbished, Tested, "
                                 "Type, Data) VALUES (?, 'BATTERY', '50 Wh', ?, 0, 2, 9, ?)"));
    for (int unit = 1; unit <= kUnits; ++unit) {
        for (int didx = 0; didx < kRecordsPerUnit; ++didx) {
            // Values bind by position, so these three calls must keep the order of the
            // placeholders: UnitID, Didx, Data.
            query.addBindValue(unit);
            query.addBindValue(didx);
            query.addBindValue(QString::fromLatin1(recordText(unit, didx)));
            if (!query.exec()) {
                QTextStream(stderr) << "insert failed\n";
                return false;
            }
        }
    }
    return db.commit();
}

// The same rows, each record deciphered and parsed; the count of parsed ones.
int baseline()
{
    QSqlQuery query(QSqlDatabase::database(BenchDb::sharedConnection()));
    query.setForwardOnly(true);
    query.exec(QStringLiteral("SELECT Category, Size, Speed, Info1, Info2, Info3, Tested, Didx, Refurbished, Type, "
                              "Data FROM Units_Devices WHERE Refurbished=0 AND Type=9"));
    int parsed = 0;
    while (query.next()) {
        // Column 10 is Data, the last of the eleven selected; changing the select list moves this
        // index.
        const QByteArray payload = QByteArray::fromBase64(query.value(10).toByteArray());
        const QJsonObject root =
            QJsonDocument::fromJson(decipherDeviceBlob(QByteArray(kKey), payload, false)).object();
        // A record that does not decipher or parse ends as an empty object and adds 0, so it shows
        // up as a short count in main.
        parsed += root.value(QLatin1String("test")).toObject().isEmpty() ? 0 : 1;
    }
    return parsed;
}

// Builds definition, source and evaluator anew on each call, so their construction counts towards
// the measured time. A failed open gives -1, which can't match the expected count.
int openSource()
{
    PagrexDef definition;
    definition.setProgramContext(QStringLiteral("SRV"), QByteArray(kKey), BenchDb::sharedConnection());
    NvxTestDataDs source(&definition);
    // The query text has to be in place before evaluateSpec, which in turn runs before open.
    source.origin().spec = QStringLiteral("SELECT * FROM Units WHERE LotID = 1");
    PagrexEvaluator evaluator;
    evaluator.setReportDef(&definition);
    source.evaluateSpec(&evaluator);
    return source.open() ? source.rowCount() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchDb::Server server(QStringLiteral("testdatanew"));
    BenchTimer setup;
    // The order matters: the port is read once the server has started, and insertDevices uses the
    // connection opened just before it.
    if (!server.start(rowsSql()) || !BenchDb::openConnection(BenchDb::sharedConnection(), server.port())
        || !insertDevices())
        return 1;
    QTextStream(stdout) << "server started and " << kUnits * kRecordsPerUnit << " records stored in "
                        << QString::number(setup.elapsedMs() / 1000.0, 'f', 1) << " s\n";

    const int expected = kUnits * kRecordsPerUnit;
    BenchRounds::Paired pairs(QStringLiteral("open / baseline"), QStringLiteral("TestDataNew open"),
                              QStringLiteral("baseline (one QSqlQuery, decipher and parse)"));
    // Passes the time through only if all 6,000 records were seen; otherwise it returns -1.0, a
    // value no real timing can have.
    const auto counted = [expected](const char *pSide, int records, double ms) {
        if (records == expected)
            return ms;
        QTextStream(stderr) << pSide << ": " << records << " records, expected " << expected << '\n';
        return -1.0;
    };
    if (!pairs.run(
            kRounds,
            [&] {
                BenchTimer timer;
                // The count is taken in its own statement because C++ leaves the evaluation order
                // of call arguments open; inside the call below, the clock could be read before
                // the work ran.
                const int rows = openSource();
                return counted("source", rows, timer.elapsedMs());
            },
            [&] {
                BenchTimer timer;
                const int parsed = baseline();
                return counted("baseline", parsed, timer.elapsedMs());
            }))
        return 1;
    // The exit code is 0 whether or not the target is met; only failed setup or rounds return 1.
    pairs.report(kTarget);
    return 0;
}
