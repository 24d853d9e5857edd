// What the program's report sources share: the definition reader creates
// each by its id, their column tables as the designer lists them, and what
// an open that finds nothing says.

#include "report/program/nvxtestdatads.h"
#include "report/program/nvxwipedatads.h"
#include "report/program/zlbexpcodesds.h"
#include "report/program/zlbprogramsources.h"
#include "report/program/zlbtstdatads.h"
#include "report/program/zlcersdatadds.h"

#include "report/engine/pagrexcustomsourcecreators.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexxmldefreader.h"

#include "sourcerun.h"
#include "support/testdb.h"

#include <QtTest>

using namespace ErasureFixture;

namespace {

// Compared character by character, line break included, with the error of the two erasure sources;
// the other sources report kNoData.
const char kErasure[] =
    "There is no erasure certificate data stored for this unit in the database, this would imply "
    "that the unit has not been erased.\nInformation about which devices have been erased can be "
    "found in the Erasable Devices tab in Stalwen Manager.";

// Opens a source of the id over a query that selects nothing.
template<typename Source>
QPair<bool, QString> openEmpty(bool allowEmpty)
{
    // No unit has the ID 0, so the query is valid but selects no row. That separates an empty
    // result from a failing statement.
    SourceRun<Source> run(QStringLiteral("SELECT * FROM Units WHERE UnitID = 0"), Fixture::key(), allowEmpty);
    // The open comes first because the error text is its outcome; after a successful open it is
    // expected to be empty.
    const bool opened = run.open();
    return {opened, run.error()};
}

// Turns an id known only at run time into the source type that the template needs. Ids not named
// here end at ZLCErsDatadDs, so a further source needs its own branch, both here and in tableOf.
QPair<bool, QString> openEmptyOf(const QString &id, bool allowEmpty)
{
    if (id == QLatin1String(ZLBTstDataDs::kId))
        return openEmpty<ZLBTstDataDs>(allowEmpty);
    if (id == QLatin1String(ZLBExpCodesDs::kId))
        return openEmpty<ZLBExpCodesDs>(allowEmpty);
    if (id == QLatin1String(NvxWipeDataDs::kId))
        return openEmpty<NvxWipeDataDs>(allowEmpty);
    if (id == QLatin1String(NvxTestDataDs::kId))
        return openEmpty<NvxTestDataDs>(allowEmpty);
    return openEmpty<ZLCErsDatadDs>(allowEmpty);
}

// Gives three parallel lists with one entry for each column: the names, the descriptions, and a
// third that columns() expects to hold only empty strings.
QList<QStringList> tableOf(const QString &id)
{
    if (id == QLatin1String(ZLBTstDataDs::kId))
        return columnTable<ZLBTstDataDs>();
    if (id == QLatin1String(ZLBExpCodesDs::kId))
        return columnTable<ZLBExpCodesDs>();
    if (id == QLatin1String(NvxWipeDataDs::kId))
        return columnTable<NvxWipeDataDs>();
    if (id == QLatin1String(NvxTestDataDs::kId))
        return columnTable<NvxTestDataDs>();
    return columnTable<ZLCErsDatadDs>();
}

} // namespace

// Two of the three tests work without a database, on the registered creators and the column tables
// alone; only emptyOpen runs a query.
class tst_ZlbProgramSources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { TestDb::close(TestDb::sharedConnection()); }

    void readerCreatesSource_data();
    void readerCreatesSource();
    void columns_data();
    void columns();
    void emptyOpen_data();
    void emptyOpen();
};

void tst_ZlbProgramSources::initTestCase()
{
    // Registered before the database check, because readerCreatesSource needs the creators even
    // when there is no database.
    registerProgramDataSources();
    if (!TestDb::available())
        return;
    QVERIFY(openSourceDatabase(TestDb::sharedConnection()));
}

void tst_ZlbProgramSources::readerCreatesSource_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("className");
    QTest::newRow("TestData") << "TestData" << "ZLBTstDataDs";
    QTest::newRow("ExpCodesData") << "ExpCodesData" << "ZLBExpCodesDs";
    QTest::newRow("ErasureDataNew") << "ErasureDataNew" << "NvxWipeDataDs";
    QTest::newRow("TestDataNew") << "TestDataNew" << "NvxTestDataDs";
    QTest::newRow("WDErasureData") << "WDErasureData" << "ZLCErsDatadDs";
}

void tst_ZlbProgramSources::readerCreatesSource()
{
    QFETCH(QString, id);
    QFETCH(QString, className);
    QVERIFY(PagrexCustomSourceCreators::hasCreator(id));
    PagrexDef definition;
    definition.setProgramContext(QStringLiteral("S1"), QByteArrayLiteral("k"), QString());
    PagrexXMLDefReader reader(&definition);
    // The definition holds the id twice, once as registered and once in lower case, to show that
    // creators are matched by exact case. The blanks and line breaks around SELECT 1 are there to
    // be trimmed.
    QVERIFY(reader.read(nullptr, QStringLiteral("<Pagrex version=\"2.20.1\" name=\"t\"><datasources>"
                                                "<datasource id=\"%1\" type=\"custom\">\n SELECT 1 \n</datasource>"
                                                "<datasource id=\"%2\" type=\"custom\"/>"
                                                "</datasources></Pagrex>")
                                     .arg(id, id.toLower())));
    // The cast gives null both when the reader made no source and when it made one of another
    // kind, so the check below covers both.
    auto *source = qobject_cast<ZlbProgramDataSource *>(definition.sources().dataSource(id));
    QVERIFY(source);
    // The meta object names the class that was really created, not the base class it is held by.
    QCOMPARE(QString::fromLatin1(source->metaObject()->className()), className);
    // As a QObject child, the source is deleted together with its definition.
    QCOMPARE(source->parent(), &definition);
    QCOMPARE(source->type(), int(PagrexDataSource::CustomType));
    QCOMPARE(source->origin().spec, QStringLiteral("SELECT 1"));
    QCOMPARE(source->connectionName(), TestDb::sharedConnection());
    // Passes whether the lower-case id gave no source at all or one that is not a program source.
    QVERIFY(!qobject_cast<ZlbProgramDataSource *>(definition.sources().dataSource(id.toLower())));
}

// Names and descriptions as templates and the designer know them, their
// misspellings included.
void tst_ZlbProgramSources::columns_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("count");
    // Counted from 0, so the "last" rows use the count less one, such as 24 of 25 or 57 of 58. The
    // position matters as well as the name: a column inserted in the middle shifts the later ones
    // and fails their rows.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("TestData first") << "TestData" << 25 << 0 << "ServerID" << "Main Server ID";
    QTest::newRow("TestData last") << "TestData" << 25 << 24 << "etTestFullUser"
                                   << "Full name of operator who performed the test";
    QTest::newRow("TestData didx") << "TestData" << 25 << 15 << "edDeviceDidx" << "Device didx";
    QTest::newRow("ExpCodes unit") << "ExpCodesData" << 4 << 0 << "UnitID" << "UnitID";
    QTest::newRow("ExpCodes total") << "ExpCodesData" << 4 << 3 << "exCodesValueTotal" << "Sum of values";
    QTest::newRow("wipe transport") << "ErasureDataNew" << 34 << 17 << "fwrSTrasnport"
                                    << "Transport type of the storage";
    QTest::newRow("wipe SMART warnings") << "ErasureDataNew" << 34 << 19 << "fwrSSMartWarn"
                                         << "SMART warnings or erros";
    QTest::newRow("wipe solid") << "ErasureDataNew" << 34 << 20 << "fwrSSolid" << "Storage is sold media";
    QTest::newRow("wipe last") << "ErasureDataNew" << 34 << 33 << "fwrUEmail" << "Erasure operator e-mail";
    // The two blanks after "Size" are part of the expected text.
    QTest::newRow("test size") << "TestDataNew" << 30 << 16 << "ftrDSize" << "Size  of the device";
    QTest::newRow("test last") << "TestDataNew" << 30 << 29 << "ftrUEmail" << "Testing operator e-mail";
    QTest::newRow("WipeDrive asset tag") << "WDErasureData" << 58 << 5 << "wdAssettag"
                                         << "Asset tag of the host machine";
    // From here on the descriptions repeat the column name, mostly without its "wd"; the start
    // time in the next row keeps it.
    QTest::newRow("WipeDrive first operation") << "WDErasureData" << 58 << 10 << "wdSecurityCode"
                                               << "SecurityCode";
    QTest::newRow("WipeDrive start UTC") << "WDErasureData" << 58 << 16 << "wdStartTimeUTC" << "wdStartTimeUTC";
    QTest::newRow("WipeDrive serial") << "WDErasureData" << 58 << 50 << "wdSerial" << "Serial";
    QTest::newRow("WipeDrive last") << "WDErasureData" << 58 << 57 << "wdPostWipeSMARTStatus"
                                    << "PostWipeSMARTStatus";
}

void tst_ZlbProgramSources::columns()
{
    QFETCH(QString, id);
    QFETCH(int, count);
    QFETCH(int, column);
    const QList<QStringList> table = tableOf(id);
    // Checked first because QCOMPARE leaves the function on a mismatch, which keeps the later
    // access to the names by position within range.
    QCOMPARE(table.at(0).size(), count);
    // A set drops duplicates, so an equal size proves that no column name occurs twice.
    QCOMPARE(QSet<QString>(table.at(0).cbegin(), table.at(0).cend()).size(), count);
    QTEST(table.at(0).at(column), "name");
    QTEST(table.at(1).at(column), "description");
    for (const QString &extra : table.at(2))
        QVERIFY(extra.isEmpty());
}

void tst_ZlbProgramSources::emptyOpen_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("allowEmpty");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("message");

    // TestData and ErasureDataNew follow the flag, so each has a row for both settings.
    QTest::newRow("TestData, empty allowed") << "TestData" << true << true << "";
    QTest::newRow("TestData, empty forbidden") << "TestData" << false << false << kNoData;
    // This source fails on an empty result even where that is allowed, as TestDataNew and
    // WDErasureData do; the flag set to true is the case that shows it.
    QTest::newRow("ExpCodesData, empty allowed") << "ExpCodesData" << true << false << kNoData;
    QTest::newRow("ErasureDataNew, empty allowed") << "ErasureDataNew" << true << true << "";
    QTest::newRow("ErasureDataNew, empty forbidden") << "ErasureDataNew" << false << false << kErasure;
    QTest::newRow("TestDataNew, empty allowed") << "TestDataNew" << true << false << kNoData;
    QTest::newRow("WDErasureData, empty allowed") << "WDErasureData" << true << false << kErasure;
}

void tst_ZlbProgramSources::emptyOpen()
{
    TESTDB_REQUIRE();
    QFETCH(QString, id);
    QFETCH(bool, allowEmpty);
    // The flag goes to the run before the open, and the pair brings back both the outcome and the
    // message, so a source that fails with the wrong text is caught too.
    const QPair<bool, QString> result = openEmptyOf(id, allowEmpty);
    QTEST(result.first, "opened");
    QTEST(result.second, "message");
}

QTEST_MAIN(tst_ZlbProgramSources)
#include "tst_zlbprogramsources.moc"
