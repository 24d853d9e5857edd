/*
 * Stores units and device records in the test database once, then opens a ZLBTstDataDs on
 * different specs and compares whole columns of the rows it yields. initTestCase has to come
 * first, since the database cases read what it stored; they call TESTDB_REQUIRE themselves because
 * it returns early without a database. The few named units vary record version, wrapper and
 * product type, while the numbered range checks row order over a large selection. The name tables
 * are tested through static calls and need no stored data.
 */
#include "report/program/zlbtstdatads.h"

#include "sourcerun.h"
#include "support/testdb.h"

#include <QJsonObject>
#include <QtTest>

using namespace ErasureFixture;

namespace {


enum : uint { kPhone = 7001, kPc = 7002, kTablet = 7003, kLaptop = 7004, kOtherAudit = 7005 };

// More units than one batch of device reads, each with devices stored in
// an order that is neither that of their categories nor of their indexes.
constexpr uint kManyFirst = 7101;
// The ids run from 7101 to 7330, so each remainder by 5 occurs 46 times: 46 units have no device,
// 46 have one and 138 have four.
constexpr uint kManyCount = 230;

// The tail of a test record: comments, -, time, model, serial, -, -, operator.
QStringList tail(const QString &comments, const QString &serial, const QString &user)
{
    // The model is built from the serial, so BAT-1 also gives "Model BAT-1", which recordColumns
    // expects.
    return {comments, "-", "2024-06-01 10:00:00", "Model " + serial, serial, "-", "-", user};
}

// The record goes in as Base64 because a JSON string holds text, not raw bytes. The key follows
// parts: the callers pass 1 with a test record, stored under otst, and 2 with an erasure record,
// stored under oers.
QByteArray testEnvelope(int parts, const QByteArray &record)
{
    QJsonObject object;
    object.insert(QStringLiteral("vers"), 1);
    object.insert(QStringLiteral("otpe"), parts);
    object.insert(parts == 2 ? QStringLiteral("oers") : QStringLiteral("otst"),
                  QString::fromLatin1(record.toBase64()));
    return Fixture::envelopeText(object);
}

} // namespace

class tst_ZLBTstDataDs : public QObject
{
    Q_OBJECT

private:
    // Passing false fetches the handle without opening the connection; initTestCase opens it
    // before the first insert.
    QSqlDatabase db() const { return QSqlDatabase::database(TestDb::sharedConnection(), false); }

    // The asset tag and host serial carry the id, for example AT-7005 and HOST-7005, so a row
    // filled from another unit shows up in a comparison.
    bool unit(uint id, const QString &productType)
    {
        return insertRow(db(), "Units", {{"UnitID", id}, {"LotID", kLot}, {"ProductType", productType},
                                         {"AssetTag", QStringLiteral("AT-%1").arg(id)},
                                         {"SerialNumber", QStringLiteral("HOST-%1").arg(id)}});
    }

    // The category is derived from the index, so CAT-1 can only come from device 1. audit goes
    // into Refurbished: rows are expected for 0, while 1 places the device in another audit.
    bool device(uint id, int didx, int tested, int type, const QByteArray &data, int audit = 0)
    {
        return insertRow(db(), "Units_Devices",
                         {{"UnitID", id}, {"Didx", didx}, {"Refurbished", audit}, {"Tested", tested},
                          {"Type", type}, {"Data", QString::fromLatin1(data)}, {"Category", "CAT-" + QString::number(didx)},
                          {"Size", "16 GB"}, {"Speed", "fast"}, {"Info1", "i1"}, {"Info2", "i2"}, {"Info3", "i3"}});
    }

    // The units of manyUnits, in one transaction.
    bool layManyUnits()
    {
        using Fixture::packedPart;
        // Takes the category from the caller, unlike device(), because BATTERY and CPU share index
        // 0 and only the category can order them.
        const auto deviceOf = [this](uint id, const char *category, int didx, int tested, int type,
                                     const QByteArray &data, int audit = 0) {
            return insertRow(db(), "Units_Devices",
                             {{"UnitID", id}, {"Category", category}, {"Didx", didx}, {"Refurbished", audit},
                              {"Tested", tested}, {"Type", type}, {"Data", QString::fromLatin1(data)}});
        };
        const QByteArray erasure = packedPart(Fixture::erasureRecord(1, 3, 1u, 1, 1, strings("E", "t", "")));
        bool laid = db().transaction();
        // The first failed insert clears laid, which ends the loop and short-circuits the
        // remaining inserts of that unit.
        for (uint id = kManyFirst; laid && id < kManyFirst + kManyCount; ++id) {
            const auto record = [id](const char *prefix) {
                return Fixture::testRecord(1, 6, "Pass",
                                           tail("", QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(id), ""));
            };
            laid = unit(id, "LAPTOP");
            // For example, 7101 leaves 1 and gets only the erasure record, 7102 to 7104 get four
            // devices each, and 7105 leaves 0 and stays without a device.
            if (id % 5 == 1)
                laid = laid && deviceOf(id, "STORAGE", 0, 2, 5, erasure);
            else if (id % 5 != 0)
                laid = laid && deviceOf(id, "LCD", 1, 2, 9, testEnvelope(1, record("L")))
                    && deviceOf(id, "BATTERY", 0, 2, 6, packedPart(record("B")))
                    && deviceOf(id, "CPU", 0, 1, 6, QByteArray())
                    && deviceOf(id, "BOARD", 0, 2, 6, packedPart(record("R")), 1);
        }
        // The commit is reached only if every insert succeeded; its own result counts as well.
        return laid && db().commit();
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { TestDb::close(TestDb::sharedConnection()); }

    void rowsPerDevice_data();
    void rowsPerDevice();
    void recordColumns();
    void nameTables_data();
    void nameTables();
    void manyUnits_data();
    void manyUnits();
};

// A phone and a PC with version-1 records of the same code; a tablet with
// a version-2 record in a Type 7 wrapper and another in an envelope, an
// erasure-only envelope and an erasure record; a laptop with versions 2
// and 3; a unit whose only device belongs to the other audit.
void tst_ZLBTstDataDs::initTestCase()
{
    if (!TestDb::available())
        return;
    QVERIFY(openSourceDatabase(TestDb::sharedConnection()));
    using Fixture::packedPart;
    using Fixture::testRecord;
    QVERIFY(unit(kPhone, "SMARTPHONE"));
    // The line breaks and doubled spaces are deliberate: recordColumns expects them collapsed and
    // trimmed to "cracked back cover" and "a b".
    QVERIFY(device(kPhone, 0, 2, 6,
                   packedPart(testRecord(1, 1, "Pass", tail("cracked\nback  cover\n", "BAT-1", "a  b")))));
    // The code is 1 as for the phone, so only the product type can make the name CMOS here and
    // BATTERY there.
    QVERIFY(unit(kPc, "PC"));
    QVERIFY(device(kPc, 0, 3, 6, packedPart(testRecord(1, 1, "Fail", tail("", "CMOS-1", "")))));
    QVERIFY(unit(kTablet, "TABLET"));
    QVERIFY(device(kTablet, 0, 2, 7,
                   Fixture::tagged(1, packedPart(testRecord(2, 11, 2u, tail("", "CAM-F", ""))), QByteArray()).toHex()));
    // Code 11 again, but at index 1, which makes it BCAMERA where index 0 gives FCAMERA. The
    // numeric result 3 must read as Fail, as 2 does as Pass.
    QVERIFY(device(kTablet, 1, 3, 9, testEnvelope(1, testRecord(2, 11, 3u, tail("", "CAM-B", "")))));
    // Tested is 0, so this device stays out even with PrintNotTested, and the expected indexes go
    // from 1 straight to 3.
    QVERIFY(device(kTablet, 2, 0, 9, testEnvelope(2, Fixture::erasureRecord(1, 3, 1u, 1, 1, strings("E", "t", "")))));
    QVERIFY(device(kTablet, 3, 2, 5, packedPart(Fixture::erasureRecord(1, 3, 1u, 1, 1, strings("E", "t", "")))));
    QVERIFY(unit(kLaptop, "LAPTOP"));
    // On a laptop code 11 must come out as WEBCAM, not as one of the two tablet cameras.
    QVERIFY(device(kLaptop, 0, 2, 6, packedPart(testRecord(2, 11, 2u, tail("", "CAM-L", "")))));
    QVERIFY(device(kLaptop, 1, 2, 7,
                   Fixture::tagged(3, packedPart(testRecord(3, 10, "Good", tail("", "BAT-L", ""))), QByteArray()).toHex()));
    QVERIFY(unit(kOtherAudit, "PC"));
    QVERIFY(device(kOtherAudit, 0, 2, 6, packedPart(testRecord(1, 1, "Pass", tail("", "R-1", ""))), 1));
    QVERIFY(layManyUnits());
}

void tst_ZLBTstDataDs::rowsPerDevice_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("tests");
    QTest::addColumn<QStringList>("indexes");

    // The id has to remain the eighth word: rowsPerDevice cuts it out of the spec by splitting at
    // spaces, and text such as PrintNotTested may only follow it.
    const QString byUnit = QStringLiteral("SELECT * FROM Units WHERE UnitID = %1");
    QTest::newRow("phone, version 1") << byUnit.arg(kPhone) << QStringList{"BATTERY"} << QStringList{"0"};
    QTest::newRow("PC, version 1") << byUnit.arg(kPc) << QStringList{"CMOS"} << QStringList{"0"};
    // The erasure-only envelope and the erasure record give no test row.
    QTest::newRow("tablet cameras") << byUnit.arg(kTablet) << QStringList{"FCAMERA", "BCAMERA"}
                                    << QStringList{"0", "1"};
    QTest::newRow("laptop, versions 2 and 3") << byUnit.arg(kLaptop) << QStringList{"WEBCAM", "BATTERY"}
                                              << QStringList{"0", "1"};
    // Every device with a Tested state; the erasure record's device with its own columns only.
    QTest::newRow("PrintNotTested") << byUnit.arg(kTablet) + " PrintNotTested = 1"
                                    << QStringList{"FCAMERA", "BCAMERA", ""} << QStringList{"0", "1", "3"};
    // A unit without a matching device still yields one row. Its test name is empty, but its index
    // reads "0", the same text as for a real device 0.
    QTest::newRow("no device of the audit") << byUnit.arg(kOtherAudit) << QStringList{""} << QStringList{"0"};
}

void tst_ZLBTstDataDs::rowsPerDevice()
{
    TESTDB_REQUIRE();
    QFETCH(QString, spec);
    SourceRun<ZLBTstDataDs> run(spec);
    QVERIFY2(run.open(), qPrintable(run.error()));
    QTEST(run.column("etDeviceType"), "tests");
    QTEST(run.column("edDeviceDidx"), "indexes");
    // Every row is the unit's, whatever its devices gave.
    const QString unit = spec.section(QLatin1Char(' '), 7, 7);
    for (const QString &id : run.column("UnitID"))
        QCOMPARE(id, unit);
    // value(0) gives an empty string for an empty list, so a missing row fails the comparison
    // instead of reading out of bounds.
    QCOMPARE(run.column("AssetTag").value(0), QStringLiteral("AT-%1").arg(unit));
}

void tst_ZLBTstDataDs::recordColumns()
{
    TESTDB_REQUIRE();
    // The comparisons go by position, so the order matters: row 0 is the phone, rows 1 and 2 are
    // the tablet's cameras and row 3 is the unit without a device of this audit.
    SourceRun<ZLBTstDataDs> run(QStringLiteral("SELECT * FROM Units WHERE UnitID IN (%1, %2, %3) ORDER BY UnitID")
                                    .arg(kPhone).arg(kTablet).arg(kOtherAudit));
    QVERIFY(run.open());
    QCOMPARE(run.column("etTestComments").value(0), QStringLiteral("cracked back cover"));
    QCOMPARE(run.column("etTestUser").value(0), QStringLiteral("a b"));
    QCOMPARE(run.column("etTestFullUser"), QStringList({"Alice Bee", "", "", ""}));
    QCOMPARE(run.column("etTestResult"), QStringList({"Pass", "Pass", "Fail", ""}));
    QCOMPARE(run.column("edDeviceTested"), QStringList({"Pass", "Pass", "Fail", ""}));
    QCOMPARE(run.column("etDeviceSerial"), QStringList({"BAT-1", "CAM-F", "CAM-B", ""}));
    QCOMPARE(run.column("etDeviceModel").value(0), QStringLiteral("Model BAT-1"));
    QCOMPARE(run.column("etTestTime").value(0), QStringLiteral("2024-06-01 10:00:00"));
    QCOMPARE(run.column("edDeviceCategory"), QStringList({"CAT-0", "CAT-0", "CAT-1", ""}));
    QCOMPARE(run.column("edDeviceInfo3"), QStringList({"i3", "i3", "i3", ""}));
    QCOMPARE(run.column("SerialNumber").value(3), QStringLiteral("HOST-7005"));
    QCOMPARE(run.column("ServerID").value(3), QLatin1String(kServerId));
    // The text columns would hide the variant type, so it is checked on the raw values: the index
    // is signed and the unit id unsigned.
    const QVariantList didx = run.values("edDeviceDidx");
    QCOMPARE(didx.value(2).type(), QVariant::Int);
    QCOMPARE(run.values("UnitID").value(0).type(), QVariant::UInt);
}

// table selects the function in nameTables: 0 for results, 1 for PC, 2 for mobile and 3 for
// unified codes. Code 30 has a different name in tables 1 and 2, and the codes without a name must
// give an empty string.
void tst_ZLBTstDataDs::nameTables_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<uint>("code");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("result 4") << 0 << 4u << 0 << "No driver";
    QTest::newRow("result 5") << 0 << 5u << 0 << "";
    QTest::newRow("pc 30") << 1 << 30u << 0 << "HARDDRIVE";
    QTest::newRow("mobile 30") << 2 << 30u << 0 << "STORAGE";
    QTest::newRow("unified 11 mobile 0") << 3 << 11u << 0 << "FCAMERA";
    QTest::newRow("unified 11 mobile 1") << 3 << 11u << 1 << "BCAMERA";
    QTest::newRow("unified 55") << 3 << 55u << 0 << "ACCELEROM";
    QTest::newRow("unified 16") << 3 << 16u << 0 << "";
}

// Only the unified lookup uses index, and it is called as mobile throughout; the laptop in
// rowsPerDevice covers its other side.
void tst_ZLBTstDataDs::nameTables()
{
    QFETCH(int, table);
    QFETCH(uint, code);
    QFETCH(int, index);
    const QString name = table == 0   ? ZLBTstDataDs::testResultName(code)
                         : table == 1 ? ZLBTstDataDs::pcTestName(code)
                         : table == 2 ? ZLBTstDataDs::mobileTestName(code)
                                      : ZLBTstDataDs::unifiedTestName(code, true, index);
    QTEST(name, "name");
}

// Units in the source query's order (highest first), over more than one
// batch: one with nothing stored, one whose only device holds an erasure
// record, the others with a test in an envelope, a test record, a device
// whose record is empty and a device of the other audit, stored in that
// order. Each row names its unit, device and test serial; a unit's devices
// come by category and index.
void tst_ZLBTstDataDs::manyUnits_data()
{
    QTest::addColumn<bool>("printNotTested");
    QTest::addColumn<QStringList>("rows");

    QStringList tested, everyTested;
    // Counts down to match ORDER BY UnitID DESC. The unsigned counter cannot wrap, because the
    // loop ends at 7100.
    for (uint id = kManyFirst + kManyCount - 1; id >= kManyFirst; --id) {
        const QString host = QStringLiteral("%1||").arg(id);
        if (id % 5 == 0) {
            tested << host;
            everyTested << host;
        } else if (id % 5 == 1) {
            tested << host;
            everyTested << QStringLiteral("%1|STORAGE 0|").arg(id);
        } else {
            // BATTERY comes before LCD although LCD was stored first. The BOARD device appears in
            // neither list, since it belongs to audit 1.
            tested << QStringLiteral("%1|BATTERY 0|B-%1").arg(id) << QStringLiteral("%1|LCD 1|L-%1").arg(id);
            // The CPU device has Tested 1 but an empty record, so it gives a row only here,
            // without a serial.
            everyTested << QStringLiteral("%1|BATTERY 0|B-%1").arg(id) << QStringLiteral("%1|CPU 0|").arg(id)
                        << QStringLiteral("%1|LCD 1|L-%1").arg(id);
        }
    }
    QTest::newRow("test records") << false << tested;
    QTest::newRow("PrintNotTested") << true << everyTested;
}

void tst_ZLBTstDataDs::manyUnits()
{
    TESTDB_REQUIRE();
    QFETCH(bool, printNotTested);
    // BETWEEN includes both ends, hence the -1 on the upper bound. The option is appended after
    // ORDER BY, or nothing is.
    SourceRun<ZLBTstDataDs> run(QStringLiteral("SELECT * FROM Units WHERE UnitID BETWEEN %1 AND %2 "
                                               "ORDER BY UnitID DESC%3")
                                    .arg(kManyFirst)
                                    .arg(kManyFirst + kManyCount - 1)
                                    .arg(printNotTested ? QStringLiteral(" PrintNotTested = 1") : QString()));
    QVERIFY2(run.open(), qPrintable(run.error()));
    const QStringList units = run.column("UnitID");
    const QStringList categories = run.column("edDeviceCategory");
    const QStringList indexes = run.column("edDeviceDidx");
    const QStringList serials = run.column("etDeviceSerial");
    QStringList rows;
    for (int i = 0; i < units.size(); ++i) {
        // The category decides whether the row has a device, because the index alone reads 0 in
        // both cases.
        const QString device = categories.at(i).isEmpty() ? QString() : categories.at(i) + ' ' + indexes.at(i);
        rows << units.at(i) + '|' + device + '|' + serials.at(i);
    }
    QTEST(rows, "rows");
}

QTEST_MAIN(tst_ZLBTstDataDs)
#include "tst_zlbtstdatads.moc"
