/*
 * Tests the erasure data source at three depths: its helper functions and name tables alone, the
 * source opened directly through Source, and complete report runs through DirectorRun with an
 * output that records the printed text. The database is filled once in initTestCase() and shared,
 * so a test that alters a device has to put it back, while init() resets the audit variable before
 * every test function and data row. In Source, parameters come first, then evaluateSpec() turns
 * the specification into a prepared statement with bound values, and open() runs it and collects
 * one row per listed device. Tests of option stripping, deciphering, names and definition reading
 * need no database.
 */
#include "report/program/zlbersdatads.h"
#include "report/program/zlbprogramsources.h"
#include "report/program/zlbsourcehelpers.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexcustomsourcecreators.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexxmldefreader.h"

#include "erasurefixture.h"
#include "support/report/pagrexrecordingoutput.h"
#include "support/report/pagrextesttextitem.h"
#include "support/testdb.h"

#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace ErasureFixture;

namespace {


// Expected when a statement runs but yields no device and an empty result is forbidden. It is
// compared as a whole, so any change of wording in the source has to be repeated here.
const char kErasureMessage[] =
    "There is no erasure certificate data stored for this unit in the database, this would imply "
    "that the unit has not been erased.\nInformation about which devices have been erased can be "
    "found in the Erasable Devices tab in Stalwen Manager.";
// Expected when no SQL is left, either because the specification is empty or because it held
// nothing but options.
const char kSpecMessage[] =
    "Custom specification is empty\nPlease type in a valid query in datasource custom specification";

// Builds the expected column for a value shared by several rows, such as the host's serial number
// on each of its devices.
QStringList repeated(int count, const QString &text)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << text;
    return list;
}

QString unitSpec(uint unit)
{
    return QStringLiteral("SELECT * FROM Units WHERE UnitID = %1").arg(unit);
}

// The record goes under "otst" when parts is 1 and under "oers" otherwise, so envelope(1, ...)
// makes an envelope without an "oers" entry. Base64 is needed because a JSON string cannot carry
// arbitrary bytes.
QByteArray envelope(int parts, const QByteArray &record)
{
    QJsonObject object;
    object.insert(QStringLiteral("vers"), 1);
    object.insert(QStringLiteral("otpe"), parts);
    if (parts != 1)
        object.insert(QStringLiteral("oers"), QString::fromLatin1(record.toBase64()));
    else
        object.insert(QStringLiteral("otst"), QString::fromLatin1(record.toBase64()));
    return Fixture::envelopeText(object);
}

// A source made as the definition reader makes it, with its error sink and
// the evaluator of a run.
struct Source
{
    // The defaults describe a source that works: the fixture's key, the shared connection and
    // empty results allowed. A test passes only the arguments it wants to vary.
    Source(const QString &spec, const QByteArray &key = Fixture::key(),
           const QString &connection = TestDb::sharedConnection(), bool allowEmpty = true)
        : definition(new PagrexDef)
    {
        definition->setProgramContext(QLatin1String(kServerId), key, connection);
        // The definition is the parent and owns the source, so this pointer is never deleted here
        // and is valid only as long as the definition lives.
        source = new ZLBErsDataDs(definition.get());
        source->setId(QStringLiteral("ErasureData"));
        source->origin().spec = spec;
        source->link().allowEmpty = allowEmpty;
        // Failures of the source are written into the definition's error object, which is where
        // error() reads them.
        source->setErrorSink(&definition->error());
        evaluator.setReportDef(definition.get());
    }

    // The order is fixed: evaluateSpec() resolves tokens and options, and open() runs what it
    // prepared. A parameter added after this call has no effect on the rows already read.
    bool open()
    {
        source->evaluateSpec(&evaluator);
        return source->open();
    }

    // Walks the rows with seek() and leaves the cursor on the last one, so a test that reads
    // single values afterwards must seek again. A null value arrives as an empty string.
    QStringList column(const QString &name)
    {
        QStringList values;
        for (int row = 0; row < source->rowCount(); ++row) {
            source->seek(row);
            values << source->value(name).toString();
        }
        return values;
    }

    QString error() const { return definition->error().message(); }

    // Declared first and therefore destroyed last, after the evaluator that points to it.
    std::unique_ptr<PagrexDef> definition;
    ZLBErsDataDs *source = nullptr;
    PagrexEvaluator evaluator;
};

// A definition read as the program reads it and run by the director into a
// recording output, which the report holds only for the run.
struct DirectorRun
{
    // Parameters are added after the XML has been read. That works because tokens such as
    // $P{LotID} stay in the definition and are resolved during the run.
    explicit DirectorRun(const QString &xml, const QVariantMap &parameters = {}) : output(72)
    {
        definition->setProgramContext(QLatin1String(kServerId), Fixture::key(), TestDb::sharedConnection());
        PagrexXMLDefReader reader(definition);
        read = reader.read(nullptr, xml);
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            definition->addParameter(it.key(), it.value());
    }

    // The output is a member of this struct, so the report must neither delete it nor keep its
    // address. Auto-delete is switched off before the output is attached, and it is detached after
    // the run whether or not the run succeeded. Since output is destroyed before report, a pointer
    // left in place would dangle.
    bool run()
    {
        output.setAutoDelete(false);
        // The recorder takes its options from the definition, so this has to follow the reading of
        // the XML in the constructor.
        output.setReportOptions(definition->options());
        report.setOutput(&output);
        PagrexDirector director(&report);
        director.setDefinition(definition);
        director.counters().resetPages();
        const bool succeeded = director.run();
        report.setOutput(nullptr);
        return succeeded;
    }

    QString error() const { return definition->error().message(); }

    Pagrex report;
    // Points to the definition inside report, so report has to be declared above it.
    PagrexDef *definition = report.reportDef();
    PagrexRecordingOutput output;
    // Tells a definition that could not be read from a run that failed. Tests check it before
    // calling run().
    bool read = false;
};

} // namespace

// The shared data are unit 5001 with seven devices, a unit signed as destroyed and a unit of
// another lot. Expected row counts throughout the tests follow from which of these devices are
// listed.
class tst_ZLBErsDataDs : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db() const { return QSqlDatabase::database(TestDb::sharedConnection(), false); }

    // Runs on the connection the sources use. That matters for SET, because a user variable is
    // visible only in its own session.
    bool exec(const QString &sql) { return ErasureFixture::exec(db(), sql); }

    // 0 selects the first audit and 1 the second. A source picks the value up when it opens, so
    // call this before open().
    bool setAudit(int audit) { return exec(QStringLiteral("SET @pRefurb=%1").arg(audit)); }

    // Not a slot, so that Qt Test does not run it as a test.
    void insertFixtureUnit();

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void stripOptions_data();
    void stripOptions();
    void decipherBlob_data();
    void decipherBlob();
    void readerCreatesRegisteredSource();
    void columnInfos();
    void nameTables_data();
    void nameTables();
    void rowsOfFirstAudit();
    void rowsOfSecondAudit();
    void templateKeepsTheAudit_data();
    void templateKeepsTheAudit();
    void operatorAndIdentifier();
    void destroyedCertificate();
    void rowStore_data();
    void rowStore();
    void emptyAndFailedOpens_data();
    void emptyAndFailedOpens();
    void emptyConnectionNameUsesZqm();
    void updateRequeries();
    void directorRunListsLot();
    void directorRunReportsForbiddenEmpty();
    void tokenValuesAreBound_data();
    void tokenValuesAreBound();
    void optionTokens_data();
    void optionTokens();
};

// Registration comes before the availability check because tests without a database also rely on
// it: readerCreatesRegisteredSource() finds the source through its registered creator. The test
// text item is what the director tests use as "testtext" in their definitions.
void tst_ZLBErsDataDs::initTestCase()
{
    registerProgramDataSources();
    PagrexTestTextItem::registerKind();
    if (!TestDb::available())
        return;
    const QString name = TestDb::createDatabase();
    QVERIFY(!name.isEmpty());
    QVERIFY(TestDb::open(TestDb::sharedConnection(), name).isOpen());
    QVERIFY(prepareDatabase(db()));
    insertFixtureUnit();
    QVERIFY(insertDestroyedUnit(db()));
    QVERIFY(insertOtherLotUnit(db()));
}

// One unit with a device of every kind that matters: three listed (Erased
// 3, 4 and 5 in Types 5, 7 with tag 3 and 7 with tag 1), three left out
// (absent, failed, and a test-only envelope) and one of the second audit.
void tst_ZLBErsDataDs::insertFixtureUnit()
{
    using Fixture::erasureRecord;
    QVERIFY(insertUnit(db(), kUnit, kLot, QStringLiteral("AT-5001")));
    // The last two numbers of a record show up as passes and storage kind: 3 and 1 here become "3"
    // and "HDD", 1 and 2 in the next record "1" and "SSD".
    const QByteArray v1 = erasureRecord(1, 8, 34u, 3, 1, strings("WD-1234", "2024-03-05 14:07:09", "a  b"));
    const QByteArray v2 = erasureRecord(2, 3, QStringLiteral("Vendor wipe 2.1"), 1, 2,
                                        strings("SSD-77", "2024-03-06 09:00:00", "nobody"));
    // Zero passes and an empty operator are deliberate edge values. They have to appear as "0" and
    // as an empty text without the row being dropped.
    const QByteArray v3 = erasureRecord(3, 5, 38u, 0, 3, strings("NV-9", "2024-03-07 10:00:00", ""));
    QVERIFY(insertDevice(db(), kUnit, 0, 0, 3, 5, Fixture::packedPart(v1)));
    QVERIFY(insertDevice(db(), kUnit, 1, 0, 4, 7,
                         Fixture::tagged(3, QByteArray(), Fixture::packedPart(v2)).toHex()));
    QVERIFY(insertDevice(db(), kUnit, 2, 0, 5, 7,
                         Fixture::tagged(1, QByteArray(), Fixture::packedPart(v3)).toHex()));
    // Devices 3 and 4 carry the same good record as device 0, so it is their states 7 and 2 that
    // keep them out of the list, not unreadable data. updateRequeries() depends on this when it
    // makes device 4 appear by changing its state alone.
    QVERIFY(insertDevice(db(), kUnit, 3, 0, 7, 9, envelope(2, v1)));
    QVERIFY(insertDevice(db(), kUnit, 4, 0, 2, 5, Fixture::packedPart(v1)));
    QVERIFY(insertDevice(db(), kUnit, 5, 0, 8, 9, envelope(1, Fixture::testRecord(1, 30, "Pass", {}))));
    // The 1 after the device index puts device 6 into the second audit. It is missing from the
    // first audit's rows and is the single row of the second.
    const QByteArray second = erasureRecord(1, 3, 43u, 1, 7, strings("R-1", "2024-04-01 08:00:00", ""));
    QVERIFY(insertDevice(db(), kUnit, 6, 1, 3, 9, envelope(3, second)));
}

void tst_ZLBErsDataDs::cleanupTestCase()
{
    TestDb::close(TestDb::sharedConnection());
}

// Qt Test calls this before every data row as well as every function, so a test that switched to
// the second audit cannot affect the next one. Without a database there is nothing to reset, and
// the remaining tests still run.
void tst_ZLBErsDataDs::init()
{
    if (TestDb::available())
        QVERIFY(setAudit(0));
}

// The transform flag picks the set of options: false recognises PrintNotTested and AuditNum, true
// recognises Transform. The value column holds the number handed back, which is 0 when no option
// was recognised.
void tst_ZLBErsDataDs::stripOptions_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<bool>("transform");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("value");

    const QString base = QStringLiteral("SELECT * FROM Units WHERE LotID = 5");
    QTest::newRow("PrintNotTested 1 at the end") << base + " PrintNotTested = 1" << false << base << 1;
    // A value of 0 is also what a missing option yields, so here the shortened SQL is the evidence
    // that the option was found.
    QTest::newRow("PrintNotTested 0") << base + " PrintNotTested=0" << false << base << 0;
    // 2 is outside the option's range. The text then stays in the statement untouched and the
    // number is not reported.
    QTest::newRow("PrintNotTested 2 stays") << base + " PrintNotTested=2" << false
                                            << base + " PrintNotTested=2" << 0;
    QTest::newRow("letter case counts") << base + " printnottested = 1" << false
                                        << base + " printnottested = 1" << 0;
    // AuditNum is removed from the text but its number is not handed back, hence 0 although the
    // option says 1.
    QTest::newRow("AuditNum 1 in front") << "AuditNum = 1 " + base << false << base << 0;
    QTest::newRow("AuditNum 1 inside") << "SELECT * FROM Units AuditNum=1 WHERE LotID = 5" << false << base << 0;
    QTest::newRow("AuditNum 2 stays") << base + " AuditNum=2" << false << base + " AuditNum=2" << 0;
    // 10 is the largest number accepted here and must be consumed as a whole; reading just the 1
    // would leave a stray 0 in the SQL.
    QTest::newRow("Transform 10") << base + " Transform=10" << true << base << 10;
    QTest::newRow("Transform 7") << base + "  Transform = 7 " << true << base << 7;
    // 11 is refused outright. It must not be read as Transform = 1 with a second 1 left over.
    QTest::newRow("Transform 11 stays") << base + " Transform = 11" << true << base + " Transform = 11" << 0;
    QTest::newRow("Transform is no erasure option") << base + " Transform=3" << false
                                                    << base + " Transform=3" << 0;
    QTest::newRow("blanks simplified") << "  SELECT *\n FROM\tUnits  " << false << "SELECT * FROM Units" << 0;
}

void tst_ZLBErsDataDs::stripOptions()
{
    QFETCH(QString, spec);
    QFETCH(bool, transform);
    // Starts at a number no row expects, so a row expecting 0 fails if the function does not write
    // the value.
    int value = -1;
    QFETCH(QString, sql);
    QCOMPARE(stripCustomSpecOptions(spec, &value, transform), sql);
    QTEST(value, "value");
}

// Every failing case expects an empty array, so a caller can treat empty as "no record" without a
// separate error flag.
void tst_ZLBErsDataDs::decipherBlob_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("blob");
    QTest::addColumn<bool>("unpackFirst");
    QTest::addColumn<QByteArray>("plain");
    const QByteArray plain("erasure record bytes");
    // packedPart() returns hex text, the form the device rows store, whereas decipherDeviceBlob()
    // takes raw bytes.
    const QByteArray packed = QByteArray::fromHex(Fixture::packedPart(plain));
    QTest::newRow("packed") << Fixture::key() << packed << true << plain;
    QTest::newRow("enciphered only") << Fixture::key() << Fixture::encipher(plain) << false << plain;
    QTest::newRow("no key") << QByteArray() << packed << true << QByteArray();
    // The blob deciphers with this key, but it was never packed. Asking for unpacking first makes
    // it fail, so the flag has to match how the blob was made.
    QTest::newRow("does not unpack") << Fixture::key() << Fixture::encipher(plain) << true << QByteArray();
    QTest::newRow("wrong key") << QByteArray("other") << packed << true << QByteArray();
}

void tst_ZLBErsDataDs::decipherBlob()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, blob);
    QFETCH(bool, unpackFirst);
    QTEST(decipherDeviceBlob(key, blob, unpackFirst), "plain");
}

// Checks what a definition turns into without opening anything, so it needs no database.
void tst_ZLBErsDataDs::readerCreatesRegisteredSource()
{
    QVERIFY(PagrexCustomSourceCreators::hasCreator(QStringLiteral("ErasureData")));
    PagrexDef definition;
    // These values differ from the fixture's, so finding them in the source shows that they came
    // from this definition's context.
    definition.setProgramContext(QStringLiteral("S1"), QByteArrayLiteral("k"), QStringLiteral("Other"));
    PagrexXMLDefReader reader(&definition);
    // The specification is surrounded by line breaks and blanks, which must be gone in the source.
    // Note that the attribute is the opposite of the field it sets: emptyIsForbidden="true"
    // becomes allowEmpty false.
    QVERIFY(reader.read(nullptr, QStringLiteral(
        "<Pagrex version=\"2.20.1\" name=\"t\"><datasources>"
        "<datasource id=\"ErasureData\" type=\"custom\" emptyIsForbidden=\"true\">\n"
        "  SELECT * FROM Units WHERE UnitID = 1  \n</datasource>"
        "<datasource id=\"erasuredata\" type=\"custom\"/>"
        "</datasources></Pagrex>")));
    // The cast gives null for a source of another class, so the checks below also depend on the
    // registered creator having been used.
    auto *source = qobject_cast<ZLBErsDataDs *>(definition.sources().dataSource(QStringLiteral("ErasureData")));
    QVERIFY(source);
    QCOMPARE(source->parent(), &definition);
    QCOMPARE(source->type(), int(PagrexDataSource::CustomType));
    QCOMPARE(source->origin().kind, int(PagrexDataSource::StaticSource));
    QCOMPARE(source->origin().spec, QString("SELECT * FROM Units WHERE UnitID = 1"));
    QVERIFY(!source->link().allowEmpty);
    QCOMPARE(source->serverId(), QString("S1"));
    QCOMPARE(source->connectionName(), QString("Other"));
    // Ids are matched exactly: another spelling is none of ours.
    QVERIFY(!qobject_cast<ZLBErsDataDs *>(definition.sources().dataSource(QStringLiteral("erasuredata"))));
}

// The order of the names is a contract, because values can be read by index: 1 is UnitID, 12 is
// ecStorSerial and 18 is ecStorUID. The source is never opened here, so the columns are known
// before any query runs.
void tst_ZLBErsDataDs::columnInfos()
{
    const QStringList names = {
        "ServerID", "UnitID", "LotID", "AssetTag", "ProductType", "SerialNumber", "Manufacturer",
        "Model", "ecStorIndex", "ecStorType", "ecStorModel", "ecStorSize", "ecStorSerial",
        "ecStorResult", "ecStorTime", "ecStorMethod", "ecStorPass", "ecStorUser", "ecStorUID",
        "ecStorFullUser"};
    // Same order as the names. The blank at the end of the size description belongs to the
    // compared text.
    const QStringList descriptions = {
        "Main Server ID", "Unit ID of the host machine", "Lot ID of the host machine",
        "Asset tag of the host machine", "Product type of the host machine",
        "Serial number of the host machine", "Manufacturer of the host machine",
        "Model of the host machine", "Index of storage device", "Type of storage device",
        "Model of storage device", "Size of storage device ", "Serial number of storage device",
        "Erasure result", "Erasure timestamp", "Erasure method", "Number of passes",
        "Erasure operator", "Unique Erasure ID", "Erasure operator full user name"};
    PagrexDef definition;
    ZLBErsDataDs source(&definition);
    // The source is a local object and ends with its scope, so the definition is not left as its
    // owner.
    source.setParent(nullptr);
    QCOMPARE(source.columnCount(), 20);
    const QList<PagrexDataFieldInfo> infos = source.fieldInfos();
    QStringList infoNames, infoDescriptions, extras;
    for (const PagrexDataFieldInfo &info : infos) {
        infoNames << info.name();
        infoDescriptions << info.description();
        extras << info.extra();
    }
    QCOMPARE(infoNames, names);
    QCOMPARE(infoDescriptions, descriptions);
    QCOMPARE(extras, repeated(20, QString()));
    QCOMPARE(source.columnNames(), names);
    QCOMPARE(source.columnName(18), QString("ecStorUID"));
    // 20 is one past the last column and gives an empty name. The search by name is case sensitive
    // and answers -1 for a name it does not know.
    QCOMPARE(source.columnName(20), QString());
    QCOMPARE(source.indexOfColumn(QStringLiteral("ecStorUID")), 18);
    QCOMPARE(source.indexOfColumn(QStringLiteral("ecstoruid")), -1);
}

// Table 0 holds results, 1 methods and 2 storage kinds. Several codes may share one name, as 3 and
// 8 do for "Erased", and a code without an entry gives an empty text.
void tst_ZLBErsDataDs::nameTables_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("result 3") << 0 << 3u << "Erased";
    QTest::newRow("result 8") << 0 << 8u << "Erased";
    QTest::newRow("result 6") << 0 << 6u << "Destroyed";
    QTest::newRow("result 9") << 0 << 9u << "";
    QTest::newRow("method 34") << 1 << 34u << "sanitize overwrite";
    QTest::newRow("method 38") << 1 << 38u << "sanitize overwrite";
    QTest::newRow("method 43") << 1 << 43u << "sanitize overwrite";
    QTest::newRow("method 46") << 1 << 46u << "cryptographic erase";
    QTest::newRow("method 8") << 1 << 8u << "";
    QTest::newRow("kind 4") << 2 << 4u << "INTEGRATED FLASH";
    QTest::newRow("kind 0") << 2 << 0u << "";
}

void tst_ZLBErsDataDs::nameTables()
{
    QFETCH(int, table);
    QFETCH(uint, code);
    // The three lookups are static and need neither a source nor a database.
    const QString name = table == 0   ? ZLBErsDataDs::resultName(code)
                         : table == 1 ? ZLBErsDataDs::methodName(code)
                                      : ZLBErsDataDs::storageKindName(code);
    QTEST(name, "name");
}

// Of the seven devices of the unit, 3, 4 and 5 are left out by their kind or state and 6 belongs
// to the second audit. That leaves the indexes 0, 1 and 2, in that order for every column.
void tst_ZLBErsDataDs::rowsOfFirstAudit()
{
    TESTDB_REQUIRE();
    Source source(unitSpec(kUnit));
    QVERIFY2(source.open(), qPrintable(source.error()));
    QCOMPARE(source.column("ecStorIndex"), QStringList({"0", "1", "2"}));
    QCOMPARE(source.column("ecStorResult"), QStringList({"Erased", "Erased", "Degaussed"}));
    // The second record stores its method as text, which is shown as it is; the codes 34 and 38 of
    // the other two go through the method table.
    QCOMPARE(source.column("ecStorMethod"),
             QStringList({"sanitize overwrite", "Vendor wipe 2.1", "sanitize overwrite"}));
    QCOMPARE(source.column("ecStorType"), QStringList({"HDD", "SSD", "NVME"}));
    QCOMPARE(source.column("ecStorSerial"), QStringList({"WD-1234", "SSD-77", "NV-9"}));
    QCOMPARE(source.column("ecStorModel"), QStringList({"Model WD-1234", "Model SSD-77", "Model NV-9"}));
    QCOMPARE(source.column("ecStorPass"), QStringList({"3", "1", "0"}));
    QCOMPARE(source.column("ecStorSize"), repeated(3, QStringLiteral("500 GB")));
    // SerialNumber is the host's and repeats on each row, while ecStorSerial above is the device's
    // own.
    QCOMPARE(source.column("SerialNumber"), repeated(3, QStringLiteral("HOST-1")));
    QCOMPARE(source.column("ecStorTime"),
             QStringList({"2024-03-05 14:07:09", "2024-03-06 09:00:00", "2024-03-07 10:00:00"}));
    QCOMPARE(source.column("AssetTag"), repeated(3, QStringLiteral("AT-5001")));
    QCOMPARE(source.column("ServerID"), repeated(3, QLatin1String(kServerId)));
    QCOMPARE(source.column("Model"), repeated(3, QStringLiteral("Book 13")));
    // column() left the cursor on the last row. The unit number is then read by index to check
    // that it stays an unsigned integer instead of becoming text.
    source.source->seek(0);
    const QVariant unit = source.source->value(1);
    QCOMPARE(unit.type(), QVariant::UInt);
    QCOMPARE(unit.toUInt(), kUnit);
    QCOMPARE(source.source->value(2).toUInt(), kLot);
    QCOMPARE(source.source->auditNumber(), 0);
}

void tst_ZLBErsDataDs::rowsOfSecondAudit()
{
    TESTDB_REQUIRE();
    // Must come before open(), which reads the variable. init() sets it back to 0 for the next
    // test.
    QVERIFY(setAudit(1));
    Source source(unitSpec(kUnit));
    QVERIFY(source.open());
    QCOMPARE(source.source->auditNumber(), 1);
    QCOMPARE(source.column("ecStorIndex"), QStringList({"6"}));
    QCOMPARE(source.column("ecStorMethod"), QStringList({"sanitize overwrite"}));
    QCOMPARE(source.column("ecStorType"), QStringList({"MMC"}));
}

// The print run chose the first audit on the connection; a template's
// statement that assigns the variable fRefurb() reads would switch every
// later source of the run to the second.
void tst_ZLBErsDataDs::templateKeepsTheAudit_data()
{
    QTest::addColumn<QString>("spec");
    // Adds an assignment to an otherwise ordinary statement, so its rows alone would not show that
    // the audit had changed.
    QTest::newRow("in the select list") << "SELECT *, @pRefurb := 1 AS a FROM Units WHERE UnitID = 5001";
    // The arithmetic cancels out: 5001 + 1 - 1 is 5001 again. If it ran, it would select the
    // expected unit and switch the audit along the way.
    QTest::newRow("in a subquery") << "SELECT * FROM Units WHERE UnitID = (SELECT 5001 + (@pRefurb:=1) - 1)";
    // There is no blank between the number and INTO, so a check that splits words at blanks alone
    // would miss the keyword.
    QTest::newRow("into the variable") << "SELECT 1.5INTO @pRefurb";
}

void tst_ZLBErsDataDs::templateKeepsTheAudit()
{
    TESTDB_REQUIRE();
    QFETCH(QString, spec);
    Source assigning(spec);
    // The result is kept and checked last, so if the audit did change, the test reports that
    // first. The second source uses the same connection, where a changed variable would be
    // visible.
    const bool opened = assigning.open();
    Source next(unitSpec(kUnit));
    QVERIFY2(next.open(), qPrintable(next.error()));
    QCOMPARE(next.source->auditNumber(), 0);
    QCOMPARE(next.column("ecStorIndex"), QStringList({"0", "1", "2"}));
    QVERIFY(!opened);
    QVERIFY2(assigning.error().startsWith(QLatin1String("Not a valid SQL statement: ")),
             qPrintable(assigning.error()));
}

// The identifier is a CRC-32 over the device serial, one blank and the time stamp: "WD-1234
// 2024-03-05 14:07:09" gives 3528218550. An operator without a known full name, like "nobody",
// gets an empty full name and keeps the row.
void tst_ZLBErsDataDs::operatorAndIdentifier()
{
    TESTDB_REQUIRE();
    Source source(unitSpec(kUnit));
    QVERIFY(source.open());
    QCOMPARE(source.column("ecStorUID").value(0), QString("3528218550"));
    QCOMPARE(source.column("ecStorUser"), QStringList({"a b", "nobody", ""}));
    QCOMPARE(source.column("ecStorFullUser"), QStringList({"Alice Bee", "", ""}));
    QCOMPARE(ZLBErsDataDs::crc32OfText(QByteArrayLiteral("WD-1234 2024-03-05 14:07:09")), 3528218550u);
    // The array has 32 bytes: 27 of text, a null byte and "tail". The same checksum as above shows
    // that the calculation stops at the first null byte.
    QCOMPARE(ZLBErsDataDs::crc32OfText(QByteArray("WD-1234 2024-03-05 14:07:09\0tail", 32)), 3528218550u);
}

// This row comes from the unit's signed certificate. It shows "Destroyed" as result and as method,
// and still names the operator in full.
void tst_ZLBErsDataDs::destroyedCertificate()
{
    TESTDB_REQUIRE();
    Source source(unitSpec(kDestroyedUnit));
    QVERIFY(source.open());
    QCOMPARE(source.column("ecStorSerial"), QStringList({"DESTROYED-1"}));
    QCOMPARE(source.column("ecStorResult"), QStringList({"Destroyed"}));
    QCOMPARE(source.column("ecStorMethod"), QStringList({"Destroyed"}));
    QCOMPARE(source.column("ecStorFullUser"), QStringList({"Alice Bee"}));
}

// An opened source stands on row 0. Unit 5001 has rows 0 to 2, unit 999 has none. The table lists
// the steps, the return value of the last one, and the row and end marks expected afterwards.
void tst_ZLBErsDataDs::rowStore_data()
{
    QTest::addColumn<uint>("unit");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<bool>("atBegin");

    // -1 is accepted as a way to reach the first row, unlike the lower numbers tested below.
    QTest::newRow("seek -1 selects row 0") << kUnit << QStringList{"seek 2", "seek -1"} << true << 0 << false << false;
    // Seeking to the row count fails but still moves the cursor, here from 0 to 2. A refused
    // negative number leaves it where it was.
    QTest::newRow("seek rowCount stays on last") << kUnit << QStringList{"seek 3"} << false << 2 << false << false;
    QTest::newRow("seek below -1 refused") << kUnit << QStringList{"seek 1", "seek -5"} << false << 1 << false << false;
    QTest::newRow("next steps") << kUnit << QStringList{"next"} << true << 1 << false << false;
    // A failed next() stays on the last row and sets the end mark; previous() on row 0 does the
    // same with the begin mark.
    QTest::newRow("next past the end") << kUnit << QStringList{"last", "next"} << false << 2 << true << false;
    QTest::newRow("previous at start") << kUnit << QStringList{"previous"} << false << 0 << false << true;
    // Asking for a next row neither moves the cursor nor sets the end mark.
    QTest::newRow("hasNext on last") << kUnit << QStringList{"last", "hasNext"} << false << 2 << false << false;
    QTest::newRow("hasNext before last") << kUnit << QStringList{"seek 1", "hasNext"} << true << 1 << false << false;
    // With no rows the last index is 0 - 1 = -1, and the call still reports success.
    QTest::newRow("last on empty") << 999u << QStringList{"last"} << true << -1 << false << false;
    // first() goes to row 0 even though that row does not exist. A caller must therefore compare
    // the row with rowCount() and not rely on the return value.
    QTest::newRow("first on empty") << 999u << QStringList{"first"} << true << 0 << false << false;
}

// Each step is a word with an optional number, such as "seek 2". Only the result of the last step
// survives the loop, so the earlier ones just set the starting position. A new step word needs its
// own branch, or it would be passed over silently.
void tst_ZLBErsDataDs::rowStore()
{
    TESTDB_REQUIRE();
    QFETCH(uint, unit);
    QFETCH(QStringList, steps);
    Source source(unitSpec(unit));
    QVERIFY(source.open());
    ZLBErsDataDs *ds = source.source;
    bool result = false;
    for (const QString &step : qAsConst(steps)) {
        const QStringList parts = step.split(QLatin1Char(' '));
        const QString op = parts.first();
        if (op == QLatin1String("seek"))
            result = ds->seek(parts.value(1).toInt());
        else if (op == QLatin1String("next"))
            result = ds->next();
        else if (op == QLatin1String("previous"))
            result = ds->previous();
        else if (op == QLatin1String("last"))
            result = ds->last();
        else if (op == QLatin1String("first"))
            result = ds->first();
        else if (op == QLatin1String("hasNext"))
            result = ds->hasNext();
    }
    QTEST(result, "result");
    QTEST(ds->cursor().row, "row");
    QTEST(ds->cursor().atEnd, "atEnd");
    QTEST(ds->cursor().atBegin, "atBegin");
    // Off the rows every value is null; on a row only known columns answer.
    const bool onRow = ds->cursor().row >= 0 && ds->cursor().row < ds->rowCount();
    // Column 12 is ecStorSerial, which is filled on each row of unit 5001, so a null here can only
    // mean that the cursor is off the rows.
    bool hit = false;
    QCOMPARE(ds->value(12, &hit).isNull(), !onRow);
    QCOMPARE(hit, onRow);
    QVERIFY(ds->value(20).isNull());
    QVERIFY(ds->value(-1).isNull());
    // Starts as true so that the lookup has to clear it for an unknown name.
    bool found = true;
    QVERIFY(ds->value(QStringLiteral("nope"), &found).isNull());
    QVERIFY(!found);
}

// allowEmpty decides about statements that ran and found nothing. A specification that is empty,
// refused or failing does not open even with allowEmpty set. An empty message in the last column
// stands for a successful open.
void tst_ZLBErsDataDs::emptyAndFailedOpens_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("allowEmpty");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");

    const QByteArray key = Fixture::key();
    const QString none = QStringLiteral("SELECT * FROM Units WHERE LotID = 999");
    QTest::newRow("no unit, empty allowed") << none << key << true << true << 0 << "";
    QTest::newRow("no unit, empty forbidden") << none << key << false << false << 0 << kErasureMessage;
    QTest::newRow("empty specification") << "" << key << true << false << 0 << kSpecMessage;
    QTest::newRow("options only") << "AuditNum = 1 PrintNotTested = 0" << key << true << false << 0 << kSpecMessage;
    // The unit and its devices exist, but without a key no record can be read. The result then
    // counts as empty, not as an error, and so follows allowEmpty.
    QTest::newRow("no key, empty allowed") << unitSpec(kUnit) << QByteArray() << true << true << 0 << "";
    QTest::newRow("no key, empty forbidden") << unitSpec(kUnit) << QByteArray() << false << false << 0
                                             << kErasureMessage;
    QTest::newRow("wrong key") << unitSpec(kUnit) << QByteArray("another key") << true << true << 0 << "";
    QTest::newRow("sql error") << "SELECT * FROM NoSuchTable" << key << true << false << 0 << "NoSuchTable";
    // The statement returns nothing but a unit number, yet the three devices are found, so UnitID
    // is enough to collect rows.
    QTest::newRow("spec without driver columns") << "SELECT 5001 AS UnitID" << key << true << true << 3 << "";
    // A source's text is a template's SQL: only a read runs.
    QTest::newRow("a write behind a comment") << "/* c */ UPDATE Units SET Model = 'x'" << key << true << false << 0
                                              << "Not a valid SQL statement: /* c */ UPDATE Units SET Model = 'x'\n"
                                                 "it starts with UPDATE";
    QTest::newRow("a second statement") << "SELECT * FROM Units; DELETE FROM Units" << key << true << false << 0
                                        << "Not a valid SQL statement: SELECT * FROM Units; DELETE FROM Units\n"
                                           "it holds more than one statement.";
}

void tst_ZLBErsDataDs::emptyAndFailedOpens()
{
    TESTDB_REQUIRE();
    QFETCH(QString, spec);
    QFETCH(QByteArray, key);
    QFETCH(bool, allowEmpty);
    QFETCH(QString, message);
    Source source(spec, key, TestDb::sharedConnection(), allowEmpty);
    QTEST(source.open(), "opened");
    QTEST(source.source->rowCount(), "rows");
    // The opened mark has to agree with the message: set exactly when no error is expected.
    QCOMPARE(source.source->cursor().opened, message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(!source.definition->error().hasError());
    } else {
        // The code is -1 for every kind of failure tested here, so the text alone tells them
        // apart. It is compared as a whole where the source words it, by its beginning for refused
        // statements and by the table name for database errors.
        QCOMPARE(source.definition->error().code(), -1);
        // The database's own words for a failing statement, which name the table.
        if (message == QLatin1String("NoSuchTable"))
            QVERIFY2(source.error().contains(message), qPrintable(source.error()));
        else if (message.startsWith(QLatin1String("Not a valid SQL statement")))
            QVERIFY2(source.error().startsWith(message), qPrintable(source.error()));
        else
            QCOMPARE(source.error(), message);
    }
}

// An empty connection name in the context falls back to the shared connection. The name itself is
// checked before TESTDB_REQUIRE(), since that part needs no database.
void tst_ZLBErsDataDs::emptyConnectionNameUsesZqm()
{
    Source bare(QString(), Fixture::key(), QString());
    QCOMPARE(bare.source->connectionName(), TestDb::sharedConnection());
    TESTDB_REQUIRE();
    Source source(unitSpec(kUnit), Fixture::key(), QString());
    QVERIFY(source.open());
    QCOMPARE(source.source->rowCount(), 3);
}

void tst_ZLBErsDataDs::updateRequeries()
{
    TESTDB_REQUIRE();
    Source source(unitSpec(kUnit));
    QVERIFY(source.open());
    // Moves off row 0 so that the check after update() can tell a kept position from a reset one.
    source.source->seek(1);
    // State 3 makes device 4 a listed one, so the next query finds four devices instead of three.
    QVERIFY(exec(QStringLiteral("UPDATE Units_Devices SET Erased = 3 WHERE UnitID = 5001 AND Didx = 4")));
    QVERIFY(source.source->update());
    // Restored before the comparisons, because a failing QCOMPARE leaves the function at once and
    // later tests would then see a fourth device. The count stays 4 as the source holds the rows
    // it has read.
    QVERIFY(exec(QStringLiteral("UPDATE Units_Devices SET Erased = 2 WHERE UnitID = 5001 AND Didx = 4")));
    QCOMPARE(source.source->rowCount(), 4);
    QCOMPARE(source.source->cursor().row, 1);
    // A source that is not open opens, with its checks.
    source.source->close();
    // Closing does not discard the rows; the old count stays until the next open replaces them.
    QCOMPARE(source.source->rowCount(), 4);
    QVERIFY(source.source->update());
    QCOMPARE(source.source->rowCount(), 3);
    QVERIFY(source.source->cursor().opened);
}

// The whole path in one run: the definition is read, the lot parameter resolved, the source opened
// by the director and one line printed for each device. The expected lines cover both units of the
// lot, and the unit of the other lot must not appear.
void tst_ZLBErsDataDs::directorRunListsLot()
{
    TESTDB_REQUIRE();
    DirectorRun run(QStringLiteral(
        "<Pagrex version=\"2.20.1\" name=\"certificate\">"
        "<options><pagesize width=\"100\" height=\"200\">CUSTOM</pagesize></options>"
        "<datasources><datasource id=\"ErasureData\" type=\"custom\">"
        "SELECT * FROM Units WHERE LotID = $P{LotID}</datasource></datasources>"
        "<details><detail datasource=\"ErasureData\" height=\"6\"><items>"
        "<testtext id=\"row\" posX=\"10\" width=\"80\" height=\"5\">"
        "$D{ErasureData.UnitID} $D{ErasureData.ecStorSerial} $D{ErasureData.ecStorResult} "
        "$D{ErasureData.ServerID}</testtext>"
        "</items></detail></details></Pagrex>"),
        {{QStringLiteral("LotID"), kLot}});
    QVERIFY(run.read);
    QVERIFY2(run.run(), qPrintable(run.error()));
    QCOMPARE(run.output.texts(QStringLiteral("row")),
             QStringList({"5001 WD-1234 Erased SRV-0042", "5001 SSD-77 Erased SRV-0042",
                          "5001 NV-9 Degaussed SRV-0042", "5002 DESTROYED-1 Destroyed SRV-0042"}));
}

// Lot 999 has no units, so the statement succeeds without rows and emptyIsForbidden turns that
// into a failed run. The engine puts the source's name in front of the message.
void tst_ZLBErsDataDs::directorRunReportsForbiddenEmpty()
{
    TESTDB_REQUIRE();
    DirectorRun run(QStringLiteral(
        "<Pagrex version=\"2.20.1\" name=\"certificate\">"
        "<datasources><datasource id=\"ErasureData\" type=\"custom\" emptyIsForbidden=\"true\">"
        "SELECT * FROM Units WHERE LotID = 999</datasource></datasources>"
        "<details><detail datasource=\"ErasureData\" height=\"6\"><items>"
        "<testtext id=\"row\" posX=\"10\" width=\"80\" height=\"5\">$D{ErasureData.ecStorSerial}</testtext>"
        "</items></detail></details></Pagrex>"));
    QVERIFY(run.read);
    QVERIFY(!run.run());
    QCOMPARE(run.error(),
             QStringLiteral("Cannot open datasource \"ErasureData\"\nError: ") + QLatin1String(kErasureMessage));
}

// Parameter and source values never become SQL text: a quoted token is one
// value, a list outside quotes one value per item, whatever they hold.
void tst_ZLBErsDataDs::tokenValuesAreBound_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("units");

    const QString byUser = QStringLiteral("SELECT * FROM Units WHERE User = '$P{Value}'");
    // Bound as one value, the whole text is compared with the user name and matches no unit. The
    // UPDATE inside it would change every lot if it ran, which the check on Lots would show.
    QTest::newRow("second statement") << byUser
        << QVariant(QStringLiteral("x'; UPDATE Lots SET Description = 'injected' WHERE '1'='1")) << QStringList();
    QTest::newRow("always true") << byUser << QVariant(QStringLiteral("nobody' OR '1'='1")) << QStringList();
    QTest::newRow("double quotes") << QStringLiteral("SELECT * FROM Units WHERE User = \"$P{Value}\"")
                                   << QVariant(QStringLiteral("nobody\" OR \"1\"=\"1")) << QStringList();
    // Without a comma this is a list of one item. MySQL compares a number with such a text by its
    // leading digits, here 0, and no unit has that number.
    QTest::newRow("unquoted") << QStringLiteral("SELECT * FROM Units WHERE UnitID = $P{Value}")
                              << QVariant(QStringLiteral("0 OR 1=1")) << QStringList();
    QTest::newRow("quoted value") << QStringLiteral("SELECT * FROM Units WHERE AssetTag = '$P{Value}'")
                                  << QVariant(QStringLiteral("AT-5001")) << repeated(3, QStringLiteral("5001"));
    // The text is split at the comma into the values 5001 and 5002. Rows are devices, so unit 5001
    // appears three times and unit 5002 once.
    QTest::newRow("list") << QStringLiteral("SELECT * FROM Units WHERE UnitID IN ($P{Value}) ORDER BY UnitID")
                          << QVariant(QStringLiteral("5001, 5002"))
                          << repeated(3, QStringLiteral("5001")) + QStringList{QStringLiteral("5002")};
    // The items are "5002" and "0) OR (1=1". The second stays one value and finds nothing, so unit
    // 5001 must not appear.
    QTest::newRow("list with a statement") << QStringLiteral("SELECT * FROM Units WHERE UnitID IN ($P{Value})")
                                           << QVariant(QStringLiteral("5002,0) OR (1=1"))
                                           << QStringList{QStringLiteral("5002")};
}

void tst_ZLBErsDataDs::tokenValuesAreBound()
{
    TESTDB_REQUIRE();
    QFETCH(QString, spec);
    QFETCH(QVariant, value);
    // REPLACE gives each data row the same starting text, whatever an earlier one left behind.
    QVERIFY(exec(QStringLiteral("REPLACE INTO Lots (LotID, Description) VALUES (77, 'kept'), (78, 'kept')")));
    Source source(spec);
    // Added before open(), which resolves the token.
    source.definition->addParameter(QStringLiteral("Value"), value);
    QVERIFY2(source.open(), qPrintable(source.error()));
    QTEST(source.column(QStringLiteral("UnitID")), "units");
    // Reads the lots back in a fixed order, so a change to either one alters the joined text
    // "kept,kept".
    QSqlQuery lots(db());
    QVERIFY(lots.exec(QStringLiteral("SELECT GROUP_CONCAT(Description ORDER BY LotID) FROM Lots WHERE LotID IN (77, 78)")) && lots.next());
    QCOMPARE(lots.value(0).toString(), QStringLiteral("kept,kept"));
}

// An option takes its number from a token only when the number is one the
// option allows; anything else stays a bound value in the statement.
void tst_ZLBErsDataDs::optionTokens_data()
{
    // The prepared column is the statement as it would be sent, and bound is the number of values
    // that go with it. An option that was taken leaves neither text nor value behind.
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<int>("bound");

    const QString base = QStringLiteral("SELECT * FROM Units WHERE UnitID = 5001");
    QTest::newRow("PrintNotTested from a parameter") << base + " PrintNotTested = $P{Value}" << QVariant(1) << base << 0;
    QTest::newRow("AuditNum from a parameter") << "AuditNum = $P{Value} " + base << QVariant(QStringLiteral("1"))
                                               << base << 0;
    // 2 is not allowed for this option, so it is not taken. The token becomes a placeholder with
    // one bound value, and the option's name remains in the SQL.
    QTest::newRow("a number the option refuses") << base + " PrintNotTested = $P{Value}" << QVariant(2)
                                                 << base + " PrintNotTested = ?" << 1;
    QTest::newRow("SQL in the option") << base + " PrintNotTested = $P{Value}"
                                       << QVariant(QStringLiteral("1; DELETE FROM Lots"))
                                       << base + " PrintNotTested = ?" << 1;
    // 3 is a number Transform allows, so it is written into the text and not bound. This source
    // does not take that option, though, and the text stays.
    QTest::newRow("Transform is no erasure option") << base + " Transform = $P{Value}" << QVariant(3)
                                                    << base + " Transform = 3" << 0;
}

// Stops after evaluateSpec() and never opens the source, so the statements need not be valid SQL
// and no database is required.
void tst_ZLBErsDataDs::optionTokens()
{
    QFETCH(QString, spec);
    QFETCH(QVariant, value);
    Source source(spec);
    source.definition->addParameter(QStringLiteral("Value"), value);
    source.source->evaluateSpec(&source.evaluator);
    QTEST(source.source->preparedSpec(), "prepared");
    QTEST(source.source->boundValues().size(), "bound");
}

// The test class is declared in a source file, so the moc output has to be included after it;
// without that the meta-object code would be missing at link time.
QTEST_MAIN(tst_ZLBErsDataDs)
#include "tst_zlbersdatads.moc"
