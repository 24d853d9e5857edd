/*
 * Stores one unit with five drives, each holding a wipe report as JSON, and checks the rows
 * ZLCErsDatadDs makes of them. The reports differ in where and how the drive's serial appears, in
 * value types and in record version, so most columns are expected to be empty for some drive.
 * initTestCase stores the data for reportRows and specAndColumns, which work on the same unit;
 * jsonText tests the value conversion alone and needs no database.
 */
#include "report/program/zlcersdatadds.h"

#include "sourcerun.h"
#include "support/testdb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace ErasureFixture;

namespace {

constexpr uint kWiped = 9201;
// The id is written out here and in the statements of specAndColumns, so a change of kWiped must
// be repeated there.
const char kSpec[] = "SELECT * FROM Units WHERE UnitID = 9201";

QByteArray report(const QJsonObject &root)
{
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Wraps operations as one entry of a report's Jobs array; their order is kept, and the search for
// a drive's serial depends on it.
QJsonObject job(const QJsonArray &operations)
{
    return {{"Operations", operations}};
}

} // namespace

class tst_ZLCErsDatadDs : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db() const { return QSqlDatabase::database(TestDb::sharedConnection(), false); }

    // Refurbished is 0 for each drive, which specAndColumns changes for a moment to take drive 0
    // out of the audit.
    bool device(int didx, const QByteArray &data)
    {
        return insertRow(db(), "Units_Devices", {{"UnitID", kWiped}, {"Didx", didx}, {"Refurbished", 0},
                                                 {"Erased", 8}, {"Type", 8}, {"Data", QString::fromLatin1(data)}});
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { TestDb::close(TestDb::sharedConnection()); }

    void reportRows_data();
    void reportRows();
    void specAndColumns();
    void jsonText_data();
    void jsonText();
};

// A report with two jobs for the drive and an operation for a serial of
// another letter case; a drive whose report has no operation for it; a
// record of version 2; and reports with the byte count as text and
// without the SSD flag.
void tst_ZLCErsDatadDs::initTestCase()
{
    if (!TestDb::available())
        return;
    QVERIFY(openSourceDatabase(TestDb::sharedConnection()));
    QVERIFY(insertRow(db(), "Units", {{"UnitID", kWiped}, {"LotID", kLot}, {"ProductType", "LAPTOP"}}));
    // AssetTag is a number on purpose: the expected column is empty, so it is not converted to
    // text as a numeric Product is.
    const QJsonObject hardware{{"AssetTag", 123}, {"ChassisType", "Laptop"}, {"ComputerSerial", "H-1"}};
    // For DRV-1 the first operation must be passed over because of its letter case, and the second
    // one taken. "Second job" matches too, but comes too late.
    const QJsonArray jobs{
        job({QJsonObject{{"Serial", "drv-1"}, {"Method", "Other case"}},
             QJsonObject{{"Serial", "DRV-1"}, {"Method", "First job"}, {"IsSSD", true}, {"Bytes", 500107862016.0},
                         {"StartTimeUTC", "2024-07-01T10:00:00Z"}}}),
        job({QJsonObject{{"Serial", "DRV-1"}, {"Method", "Second job"}, {"IsSSD", false}}})};
    QVERIFY(device(0, wipeDriveRecord(1, "DRV-1", report({{"Product", "WipeDrive 9"}, {"Hardware", hardware},
                                                           {"Jobs", jobs}}))));
    // The record says drv-2 and the operation DRV-2, so no operation matches. The product still
    // appears, as it belongs to the report and not to an operation.
    QVERIFY(device(1, wipeDriveRecord(1, "drv-2", report({{"Product", 9.5},
                                                           {"Jobs", QJsonArray{job({QJsonObject{
                                                                        {"Serial", "DRV-2"}, {"Method", "X"}}})}}}))));
    // A version 2 record must give no row, which is why the expected indexes are 0, 1, 3 and 4.
    QVERIFY(device(2, wipeDriveRecord(2, "DRV-V2", report({{"Product", "V2"}}))));
    QVERIFY(device(3, wipeDriveRecord(1, "DRV-3", report({{"Product", QJsonValue()},
                                                           {"Hardware", QJsonObject{{"AssetTag", "AT-3"}}},
                                                           {"Jobs", QJsonArray{job({QJsonObject{
                                                                        {"Serial", "DRV-3"}, {"IsSSD", false},
                                                                        {"Bytes", "500107862016"}}})}}}))));
    // IsSSD is null here, which must give an empty text and not "No"; the report also lacks
    // Product and Hardware.
    QVERIFY(device(4, wipeDriveRecord(1, "DRV-4", report({{"Jobs", QJsonArray{job({QJsonObject{
                                                                        {"Serial", "DRV-4"}, {"IsSSD", QJsonValue()},
                                                                        {"Method", "Zeros"}}})}}}))));
}

// Each case names one column and its texts for drives 0, 1, 3 and 4, in that order.
void tst_ZLCErsDatadDs::reportRows_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("index") << "zlbIndex" << QStringList{"0", "1", "3", "4"};
    // The first job holding the drive's serial, exactly as written; a drive
    // without an operation keeps the unit's empty columns, not the previous drive's.
    QTest::newRow("method") << "wdMethod" << QStringList{"First job", "", "", "Zeros"};
    QTest::newRow("ssd") << "wdIsSSD" << QStringList{"Yes", "", "No", ""};
    // A JSON number is shortened to six significant digits, so 500107862016 becomes 5.00108e+11,
    // while the same count stored as text keeps all its digits.
    QTest::newRow("bytes") << "wdBytes" << QStringList{"5.00108e+11", "", "500107862016", ""};
    QTest::newRow("start UTC") << "wdStartTimeUTC" << QStringList{"2024-07-01T10:00:00Z", "", "", ""};
    QTest::newRow("product") << "wdProduct" << QStringList{"WipeDrive 9", "9.5", "", ""};
    QTest::newRow("asset tag") << "wdAssettag" << QStringList{"", "", "AT-3", ""};
    QTest::newRow("chassis") << "wdChassisType" << QStringList{"Laptop", "", "", ""};
    QTest::newRow("host serial") << "wdComputerSerial" << QStringList{"H-1", "", "", ""};
    QTest::newRow("server") << "zlbServerID" << QStringList{kServerId, kServerId, kServerId, kServerId};
    QTest::newRow("unit") << "zlbUnitID" << QStringList{"9201", "9201", "9201", "9201"};
}

void tst_ZLCErsDatadDs::reportRows()
{
    TESTDB_REQUIRE();
    QFETCH(QString, column);
    SourceRun<ZLCErsDatadDs> run{QLatin1String(kSpec)};
    QVERIFY2(run.open(), qPrintable(run.error()));
    QTEST(run.column(column), "values");
    // The unit and lot keep their unsigned type, whereas the index is delivered as a string.
    QCOMPARE(run.values("zlbUnitID").value(0).type(), QVariant::UInt);
    QCOMPARE(run.values("zlbLotID").value(0).type(), QVariant::UInt);
    QCOMPARE(run.values("zlbIndex").value(0).type(), QVariant::String);
}

void tst_ZLCErsDatadDs::specAndColumns()
{
    TESTDB_REQUIRE();
    // PrintNotTested must be cut from the prepared spec. The reference to an unknown source stays
    // as a plain literal, which is not empty, so the condition holds and all four rows remain.
    SourceRun<ZLCErsDatadDs> run(QStringLiteral("SELECT * FROM Units WHERE UnitID = 9201 "
                                                "AND '$D{Other.Field}' <> '' PrintNotTested = 1"));
    QVERIFY2(run.open(), qPrintable(run.error()));
    QCOMPARE(run.source->preparedSpec(),
             QStringLiteral("SELECT * FROM Units WHERE UnitID = 9201 AND '$D{Other.Field}' <> ''"));
    QCOMPARE(run.source->rowCount(), 4);
    // Index 57 still has a value; 58 and -1 lie outside the columns and must give null rather than
    // fail.
    QVERIFY(run.source->value(58).isNull());
    QVERIFY(run.source->value(-1).isNull());
    QVERIFY(!run.source->value(57).isNull());
    QCOMPARE(run.source->columnName(58), QString());
    // A re-query through the engine keeps the rows open loaded.
    QVERIFY(exec(db(), QStringLiteral("UPDATE Units_Devices SET Refurbished = 1 WHERE UnitID = 9201 AND Didx = 0")));
    // The result is kept and checked only after the second UPDATE, because a failing QVERIFY
    // returns at once and would leave drive 0 in the other audit.
    const bool updated = run.source->update();
    QVERIFY(exec(db(), QStringLiteral("UPDATE Units_Devices SET Refurbished = 0 WHERE UnitID = 9201 AND Didx = 0")));
    QVERIFY(updated);
    // Loading again during the change would have found only drives 1, 3 and 4, so a count of 4
    // shows that the rows were kept.
    QCOMPARE(run.source->rowCount(), 4);
}

void tst_ZLCErsDatadDs::jsonText_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("true") << QJsonValue(true) << "Yes";
    QTest::newRow("false") << QJsonValue(false) << "No";
    QTest::newRow("null") << QJsonValue() << "";
    QTest::newRow("large number") << QJsonValue(500107862016.0) << "5.00108e+11";
    QTest::newRow("small number") << QJsonValue(3) << "3";
    QTest::newRow("string") << QJsonValue("500107862016") << "500107862016";
    // Arrays and objects have no text form here and count as empty, like null.
    QTest::newRow("array") << QJsonValue(QJsonArray{1}) << "";
    QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << "";
}

void tst_ZLCErsDatadDs::jsonText()
{
    QFETCH(QJsonValue, value);
    QTEST(ZLCErsDatadDs::jsonText(QJsonObject{{"k", value}}, QStringLiteral("k")), "text");
    // A missing key must give the same empty text as a null value.
    QCOMPARE(ZLCErsDatadDs::jsonText(QJsonObject{}, QStringLiteral("k")), QString());
}

QTEST_MAIN(tst_ZLCErsDatadDs)
#include "tst_zlcersdatadds.moc"
