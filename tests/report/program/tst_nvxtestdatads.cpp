#include "report/program/nvxtestdatads.h"

#include "sourcerun.h"
#include "support/testdb.h"

#include <QJsonObject>
#include <QtTest>

using namespace ErasureFixture;

namespace {

constexpr uint kTested = 9101;
constexpr uint kUntested = 9102;
const char kSpec[] = "SELECT * FROM Units WHERE UnitID = 9101";

} // namespace

class tst_NvxTestDataDs : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db() const { return QSqlDatabase::database(TestDb::sharedConnection(), false); }

    bool device(uint unit, int didx, int tested, int type, const QString &category, const QByteArray &data)
    {
        return insertRow(db(), "Units_Devices",
                         {{"UnitID", unit}, {"Didx", didx}, {"Refurbished", 0}, {"Tested", tested}, {"Type", type},
                          {"Category", category}, {"Size", "8 GB"}, {"Data", QString::fromLatin1(data)}});
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { TestDb::close(TestDb::sharedConnection()); }

    void testRows_data();
    void testRows();
    void noTestRecords_data();
    void noTestRecords();
    void manyUnitsKeepTheQueryOrder();
};

// An untested device with its own result, a "no driver" device silent on
// its result, category and operator, a device in a state without a name,
// an erasure-only record and an erasure record of the old kind.
void tst_NvxTestDataDs::initTestCase()
{
    if (!TestDb::available())
        return;
    QVERIFY(openSourceDatabase(TestDb::sharedConnection()));
    for (uint unit : {kTested, kUntested})
        QVERIFY(insertRow(db(), "Units", {{"UnitID", unit}, {"LotID", kLot}, {"ProductType", "LAPTOP"},
                                          {"Manufacturer", "ACME"}, {"Model", "Book 13"}}));
    QVERIFY(device(kTested, 0, 0, 9, "LCD",
                   jsonEnvelope(1, {}, {{"ftrDSerial", "T-0"}, {"ftrTResult", "Checked"}, {"ftrUUser", "a b"},
                                        {"ftrGManuf", "Maker X"}, {"ftrDIndex", 4}})));
    QVERIFY(device(kTested, 1, 4, 9, "BATTERY",
                   jsonEnvelope(3, {{"fwrSSerial", "W"}},
                                {{"ftrDSerial", "T-1"}, {"ftrDCategory", ""}, {"ftrDMobile", 1}})));
    QVERIFY(device(kTested, 2, 7, 9, "CAMERA", jsonEnvelope(1, {}, {{"ftrDSerial", "T-2"}, {"ftrDMobile", true}})));
    QVERIFY(device(kTested, 3, 2, 9, "DISK", jsonEnvelope(2, {{"fwrSSerial", "W"}}, {{"ftrDSerial", "WIPE-ONLY"}})));
    QVERIFY(device(kTested, 4, 2, 5, "DISK",
                   Fixture::packedPart(Fixture::erasureRecord(1, 3, 1u, 1, 1, strings("E", "t", "")))));
    QVERIFY(device(kUntested, 0, 2, 9, "DISK", jsonEnvelope(2, {{"fwrSSerial", "W"}}, {})));
}

void tst_NvxTestDataDs::testRows_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariantList>("values");

    const QString all = QLatin1String(kSpec);
    const QString tested = all + QStringLiteral(" PrintNotTested=1");
    QTest::newRow("serials") << all << "ftrDSerial" << QVariantList{"T-0", "T-1", "T-2"};
    QTest::newRow("serials, PrintNotTested") << tested << "ftrDSerial" << QVariantList{"T-1", "T-2"};
    // The record's own result, else the name of the Tested state, if it has one.
    QTest::newRow("result") << all << "ftrTResult" << QVariantList{"Checked", "No driver", ""};
    QTest::newRow("category") << all << "ftrDCategory" << QVariantList{"LCD", "BATTERY", "CAMERA"};
    QTest::newRow("mobile") << all << "ftrDMobile" << QVariantList{false, false, true};
    // Each record starts from the unit: the first record's maker and operator stay its own.
    QTest::newRow("maker") << all << "ftrGManuf" << QVariantList{"Maker X", "ACME", "ACME"};
    QTest::newRow("operator name") << all << "ftrUName" << QVariantList{"Alice Bee", "", ""};
    QTest::newRow("operator e-mail") << all << "ftrUEmail" << QVariantList{"alice@example.com", "", ""};
    QTest::newRow("device index") << all << "ftrGIndex" << QVariantList{0, 1, 2};
    QTest::newRow("record index") << all << "ftrDIndex" << QVariantList{4, 0, 0};
    QTest::newRow("size") << all << "ftrDSize" << QVariantList{"8 GB", "8 GB", "8 GB"};
    QTest::newRow("lot") << tested << "ftrGLotID" << QVariantList{kLot, kLot};
}

void tst_NvxTestDataDs::testRows()
{
    TESTDB_REQUIRE();
    QFETCH(QString, spec);
    QFETCH(QString, column);
    QFETCH(QVariantList, values);
    SourceRun<NvxTestDataDs> run(spec);
    QVERIFY2(run.open(), qPrintable(run.error()));
    const QVariantList read = run.values(column);
    QCOMPARE(read.size(), values.size());
    for (int row = 0; row < read.size(); ++row) {
        // Types count too: an index is an int, a flag a bool, the lot unsigned.
        QCOMPARE(read.at(row).userType(), values.at(row).userType());
        QCOMPARE(read.at(row), values.at(row));
    }
}

void tst_NvxTestDataDs::noTestRecords_data()
{
    QTest::addColumn<QString>("spec");
    QTest::newRow("unit without test records") << QStringLiteral("SELECT * FROM Units WHERE UnitID = %1").arg(kUntested);
    QTest::newRow("no unit") << QStringLiteral("SELECT * FROM Units WHERE UnitID = 1");
}

// Whatever the template allows, a test certificate without tests fails.
void tst_NvxTestDataDs::noTestRecords()
{
    TESTDB_REQUIRE();
    QFETCH(QString, spec);
    SourceRun<NvxTestDataDs> run(spec, Fixture::key(), true);
    QVERIFY(!run.open());
    QCOMPARE(run.error(), QLatin1String(kNoData));
    QCOMPARE(run.definition->error().code(), -1);
}

// Devices are read for many units at once: over several batches, every
// unit still gives its own rows, once, in the order the source query lists
// the units.
void tst_NvxTestDataDs::manyUnitsKeepTheQueryOrder()
{
    TESTDB_REQUIRE();
    constexpr uint kFirst = 20001;
    constexpr uint kCount = 401;
    QVERIFY(db().transaction());
    for (uint unit = kFirst; unit < kFirst + kCount; ++unit) {
        QVERIFY(insertRow(db(), "Units", {{"UnitID", unit}, {"LotID", kLot}, {"ProductType", "LAPTOP"}}));
        QVERIFY(device(unit, 0, 0, 9, "LCD", jsonEnvelope(1, {}, {{"ftrDSerial", QStringLiteral("S-%1").arg(unit)}})));
    }
    QVERIFY(db().commit());
    SourceRun<NvxTestDataDs> run(
        QStringLiteral("SELECT * FROM Units WHERE UnitID >= %1 ORDER BY UnitID DESC").arg(kFirst));
    QVERIFY2(run.open(), qPrintable(run.error()));
    QVariantList expected;
    for (uint unit = kFirst + kCount - 1; unit >= kFirst; --unit)
        expected << QStringLiteral("S-%1").arg(unit);
    QCOMPARE(run.values(QStringLiteral("ftrDSerial")), expected);
}

QTEST_MAIN(tst_NvxTestDataDs)
#include "tst_nvxtestdatads.moc"
