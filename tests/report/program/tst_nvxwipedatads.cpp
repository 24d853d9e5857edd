/*
 * Checks the rows NvxWipeDataDs reads from a real database. initTestCase() stores one unit with
 * seven devices, of which three must be listed. erasureRows() then opens a new source for each
 * table row and compares a single column in value and type. updateReloads() changes one device in
 * the shared data, compares a reloaded source with a newly opened one, and puts the device back,
 * since all tests read the same rows.
 */
#include "report/program/nvxwipedatads.h"

#include "sourcerun.h"
#include "support/testdb.h"

#include <QJsonObject>
#include <QtTest>

using namespace ErasureFixture;

namespace {

constexpr uint kWiped = 9001;
// The unit number is written out here and in the UPDATE statements below, so it must change
// together with kWiped.
const char kSpec[] = "SELECT * FROM Units WHERE UnitID = 9001";

} // namespace

class tst_NvxWipeDataDs : public QObject
{
    Q_OBJECT

private:
    // The false keeps this lookup from opening the connection by itself; openSourceDatabase() has
    // to have done so.
    QSqlDatabase db() const { return QSqlDatabase::database(TestDb::sharedConnection(), false); }

    // Didx sets the device's place in the expected lists. Refurbished is 0, the number
    // openSourceDatabase() puts in @pRefurb.
    bool device(int didx, int erased, const QByteArray &data)
    {
        return insertRow(db(), "Units_Devices", {{"UnitID", kWiped}, {"Didx", didx}, {"Refurbished", 0},
                                                 {"Erased", erased}, {"Type", 9}, {"Data", QString::fromLatin1(data)}});
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { TestDb::close(TestDb::sharedConnection()); }

    void erasureRows_data();
    void erasureRows();
    void updateReloads();
};

// Three listed erasures: the first with members of the wrong JSON kinds,
// the second naming its own maker and an unknown operator, the third
// silent on both; then what is never listed: an absent and a failed
// device, a test-only record and one whose version is a text.
void tst_NvxWipeDataDs::initTestCase()
{
    // Without a database, setup ends here without failing, and each test makes its own check
    // through TESTDB_REQUIRE.
    if (!TestDb::available())
        return;
    QVERIFY(openSourceDatabase(TestDb::sharedConnection()));
    QVERIFY(insertRow(db(), "Units", {{"UnitID", kWiped}, {"LotID", kLot}, {"ProductType", "LAPTOP"},
                                      {"Manufacturer", "ACME"}, {"Model", "Book 13"}, {"AssetTag", "AT-9001"}}));
    // The index and the flag are texts and the size is a number. Members of the wrong kind are not
    // converted: the rows show 0, false and an empty size.
    const QJsonObject first{{"fwrGVer", "3.1"},   {"fwrGManuf", ""},      {"fwrGType", "SERVER"},
                            {"fwrSIndex", "2"},   {"fwrSSolid", "true"},  {"fwrSSize", 500},
                            {"fwrSSerial", "S-1"}, {"fwrUUser", "a b"},   {"fwrWResult", "Erased"},
                            {"fwrSTrasnport", "SATA"}};
    // The user "ghost" has no row in Users, so the name and e-mail stay empty while the user name
    // itself is still shown.
    const QJsonObject second{{"fwrGManuf", "Other Maker"}, {"fwrSIndex", 1}, {"fwrSSolid", true},
                             {"fwrSSize", "1000"},         {"fwrSSerial", "S-2"}, {"fwrUUser", "ghost"},
                             {"fwrGModel", "Tower"}};
    const QJsonObject third{{"fwrSSerial", "S-3"}, {"fwrWMethod", "Zeros"}};
    // Type 3 announces a test part too, but jsonEnvelope() leaves out an empty object. The erasure
    // is listed all the same.
    QVERIFY(device(0, 3, jsonEnvelope(3, first, {})));
    QVERIFY(device(1, 4, jsonEnvelope(2, second, {})));
    QVERIFY(device(2, 8, jsonEnvelope(2, third, {})));
    // This record and the next are complete; their Erased states 7 and 2 alone keep them out.
    QVERIFY(device(3, 7, jsonEnvelope(2, {{"fwrSSerial", "ABSENT"}}, {})));
    QVERIFY(device(4, 2, jsonEnvelope(2, {{"fwrSSerial", "FAILED"}}, {})));
    // A wipe part is present, but type 1 does not announce it, so the type decides and not the
    // content.
    QVERIFY(device(5, 3, jsonEnvelope(1, {{"fwrSSerial", "TEST-ONLY"}}, {{"ftrDSerial", "T"}})));
    QVERIFY(device(6, 3, jsonEnvelope(2, {{"fwrSSerial", "TEXT-VERSION"}}, {}, QStringLiteral("1"))));
}

// Each row names one column and its value for devices 0, 1 and 2, in that order.
void tst_NvxWipeDataDs::erasureRows_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariantList>("values");

    // Wraps each text as a QString variant, the type erasureRows() compares against.
    const auto texts = [](const QStringList &list) {
        QVariantList values;
        for (const QString &text : list)
            values << text;
        return values;
    };
    QTest::newRow("serials") << "fwrSSerial" << texts({"S-1", "S-2", "S-3"});
    QTest::newRow("device index") << "fwrGIndex" << QVariantList{0, 1, 2};
    // An empty or missing member shows the unit's own value, never the previous record's.
    QTest::newRow("maker") << "fwrGManuf" << texts({"ACME", "Other Maker", "ACME"});
    QTest::newRow("type") << "fwrGType" << texts({"SERVER", "LAPTOP", "LAPTOP"});
    QTest::newRow("model") << "fwrGModel" << texts({"Book 13", "Tower", "Book 13"});
    // The first 0 comes from the text "2", which is not taken as a number; the last comes from a
    // missing member.
    QTest::newRow("storage index") << "fwrSIndex" << QVariantList{0, 1, 0};
    QTest::newRow("solid") << "fwrSSolid" << QVariantList{false, true, false};
    QTest::newRow("size") << "fwrSSize" << texts({"", "1000", ""});
    QTest::newRow("operator") << "fwrUUser" << texts({"a b", "ghost", ""});
    QTest::newRow("operator name") << "fwrUName" << texts({"Alice Bee", "", ""});
    QTest::newRow("operator e-mail") << "fwrUEmail" << texts({"alice@example.com", "", ""});
    QTest::newRow("method") << "fwrWMethod" << texts({"", "", "Zeros"});
    QTest::newRow("transport") << "fwrSTrasnport" << texts({"SATA", "", ""});
    QTest::newRow("version") << "fwrGVer" << texts({"3.1", "", ""});
    QTest::newRow("server") << "fwrGSID" << texts({kServerId, kServerId, kServerId});
    QTest::newRow("unit") << "fwrGUnitID" << QVariantList{kWiped, kWiped, kWiped};
    QTest::newRow("asset tag") << "fwrGAssetTag" << texts({"AT-9001", "AT-9001", "AT-9001"});
    QTest::newRow("refurbished") << "fwrSRefurb" << QVariantList{0, 0, 0};
}

void tst_NvxWipeDataDs::erasureRows()
{
    TESTDB_REQUIRE();
    QFETCH(QString, column);
    QFETCH(QVariantList, values);
    SourceRun<NvxWipeDataDs> run{QLatin1String(kSpec)};
    QVERIFY2(run.open(), qPrintable(run.error()));
    const QVariantList read = run.values(column);
    // Checked first, so that the loop below cannot index past the shorter list.
    QCOMPARE(read.size(), values.size());
    for (int row = 0; row < read.size(); ++row) {
        // Types count too: an index is an int, a flag a bool, the unit unsigned.
        QCOMPARE(read.at(row).userType(), values.at(row).userType());
        QCOMPARE(read.at(row), values.at(row));
    }
}

// A reload on an open source gives the rows a fresh open gives, and keeps
// the cursor; past the new rows it reads nothing.
void tst_NvxWipeDataDs::updateReloads()
{
    TESTDB_REQUIRE();
    SourceRun<NvxWipeDataDs> run{QLatin1String(kSpec)};
    QVERIFY(run.open());
    // Placed before the reload, because the cursor check below expects it still on row 2.
    run.source->seek(2);
    // State 3 makes device 3 a listed erasure, so the reload must grow from three rows to four.
    QVERIFY(exec(db(), QStringLiteral("UPDATE Units_Devices SET Erased = 3 WHERE UnitID = 9001 AND Didx = 3")));
    QVERIFY(run.source->update());
    SourceRun<NvxWipeDataDs> fresh{QLatin1String(kSpec)};
    // QVERIFY leaves the function on failure, so the result is held until the device is back at
    // state 7.
    const bool freshOpened = fresh.open();
    QVERIFY(exec(db(), QStringLiteral("UPDATE Units_Devices SET Erased = 7 WHERE UnitID = 9001 AND Didx = 3")));
    QVERIFY(freshOpened);
    // Must come before the column loop, because values() moves the cursor with each seek.
    QCOMPARE(run.source->cursor().row, 2);
    // The database is already back to three listed devices; the source still shows the four it
    // read at the reload.
    QCOMPARE(run.source->rowCount(), 4);
    for (const QString &column : run.source->columnNames())
        QCOMPARE(run.values(column), fresh.values(column));
    // value() gives an empty string when the row is missing, so the comparison fails without an
    // out-of-range access.
    QCOMPARE(run.column("fwrSSerial").value(3), QStringLiteral("ABSENT"));

    // Row 3 exists now but not after the next reload, which finds rows 0 to 2. The cursor stays at
    // 3, and reading there gives a null value.
    run.source->seek(3);
    QVERIFY(run.source->update());
    QCOMPARE(run.source->rowCount(), 3);
    QCOMPARE(run.source->cursor().row, 3);
    QVERIFY(run.source->value(QStringLiteral("fwrSSerial")).isNull());
}

QTEST_MAIN(tst_NvxWipeDataDs)
#include "tst_nvxwipedatads.moc"
