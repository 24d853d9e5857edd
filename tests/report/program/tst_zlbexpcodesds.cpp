/*
 * Checks how a unit's audit codes are expanded into texts and values, by opening the source over
 * queries on a MySQL test database. The start-up step fills lots, units and code tables once; each
 * database test then opens a fresh source, or loads the code tables directly, and compares the
 * result with those rows. The tests share one connection, its session variable @pRefurb and ACME's
 * code table, so a test that changes the table has to put it back. Only the test of the line break
 * function itself needs no database.
 */
#include "report/program/zlbexpcodesds.h"
#include "report/program/zlbprogramsources.h"

#include "report/engine/pagrex.h"
#include "report/items/pagrexitemsregistration.h"

#include "report/engine/run/runsupport.h"
#include "sourcerun.h"
#include "support/testdb.h"
#include "support/testenv.h"

#include <QSqlQuery>
#include <QtTest>

using namespace ErasureFixture;

namespace {


// Each lot stands for one case of ownership: 91 belongs to ACME, which has its own code table, 92
// to BETA, which has none, and 93 has an empty owner.
enum : uint { kOwnLot = 91, kSharedLot = 92, kNoOwnerLot = 93 };
// 8001 is also written out in the SQL text of the "Transform 11 stays" row, so the two must change
// together.
enum : uint { kTwoCodes = 8001, kDetachedCode = 8002, kShared = 8003, kNoOwner = 8004, kDetached = 8005,
              kSecondOfOwner = 8006 };

// units({8001, 8003}) gives "... WHERE UnitID IN (8001, 8003) ORDER BY UnitID". The ordering fixes
// which unit comes first, which the checks on value(0) and on whole columns rely on. The list must
// not be empty, because "IN ()" is not valid MySQL.
QString units(std::initializer_list<uint> ids)
{
    QStringList list;
    for (uint id : ids)
        list << QString::number(id);
    return QStringLiteral("SELECT * FROM Units WHERE UnitID IN (%1) ORDER BY UnitID").arg(list.join(", "));
}

} // namespace

class tst_ZLBExpCodesDs : public QObject
{
    Q_OBJECT

private:
    // The false keeps this from opening the connection itself; it relies on initTestCase having
    // done so.
    QSqlDatabase db() const { return QSqlDatabase::database(TestDb::sharedConnection(), false); }

    // Area and grade together answer to a code on a unit: area "A" with grade 1 is found by "A01",
    // area "G" with grade 5 by "G05". The clients are a comma-separated list.
    bool code(const QString &table, const QString &clients, const QString &area, int grade,
              const QString &description, const QString &transform10, double value)
    {
        return insertRow(db(), table, {{"Clients", clients}, {"Area", area}, {"Type", "0"}, {"Grade", grade},
                                       {"Description", description}, {"Transform10", transform10},
                                       {"Value", value}});
    }

    // Codes are separated by blanks. The second list is the one used while @pRefurb is 1.
    bool unit(uint id, uint lot, const QString &codes, const QString &secondCodes = QString(),
              const QString &hwId = QString())
    {
        return insertRow(db(), "Units", {{"UnitID", id}, {"LotID", lot}, {"ProductType", "PC"}, {"HwID", hwId},
                                         {"ObservCodes", codes}, {"RObservCodes", secondCodes}});
    }

    // Reads the server's count of statements for this session, which includes the SHOW itself.
    // Returns -1 if it cannot be read.
    qlonglong statements()
    {
        QSqlQuery query(db());
        if (!query.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'")) || !query.next())
            return -1;
        return query.value(1).toLongLong();
    }

    // The statements one open of a fresh source costs.
    qlonglong statementsOfOpen(const QString &spec)
    {
        // Built before the first count, so that setting up the run is not counted as part of the
        // open.
        SourceRun<ZLBExpCodesDs> run(spec);
        const qlonglong before = statements();
        if (!run.open())
            return -1;
        // The second count includes its own SHOW, hence the 1 taken off: 100 before, four
        // statements in the open and the SHOW read 105, and 105 - 100 - 1 = 4.
        return statements() - before - 1;
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { TestDb::close(TestDb::sharedConnection()); }
    // secondAuditCodes leaves @pRefurb at 1, so it is set back before each test. Without a
    // database the check passes, which lets lineBreaks run.
    void init() { QVERIFY(TestDb::available() ? exec(db(), QStringLiteral("SET @pRefurb=0")) : true); }

    void expandedCodes_data();
    void expandedCodes();
    void transformOption_data();
    void transformOption();
    void secondAuditCodes();
    void ownerTableReadOnce();
    void failedTableIsTriedAgain();
    void lineBreaks_data();
    void lineBreaks();
    void lineBreaksPrinted();
};

// One owner with a table of its own, one without, a lot without owner;
// "A" and "B" codes for PCs, "G" only for detached devices.
void tst_ZLBExpCodesDs::initTestCase()
{
    registerPagrexItems();
    registerProgramDataSources();
    if (!TestDb::available())
        return;
    QVERIFY(openSourceDatabase(TestDb::sharedConnection()));
    // LIKE copies the columns but no rows, so ACME knows only the codes inserted below.
    QVERIFY(exec(db(), QStringLiteral("CREATE TABLE Clients_Errors_ACME LIKE Clients_Errors")));
    QVERIFY(insertRow(db(), "Lots", {{"LotID", kOwnLot}, {"Owner", "ACME"}}));
    QVERIFY(insertRow(db(), "Lots", {{"LotID", kSharedLot}, {"Owner", "BETA"}}));
    QVERIFY(insertRow(db(), "Lots", {{"LotID", kNoOwnerLot}, {"Owner", ""}}));
    QVERIFY(code("Clients_Errors", "PCX,MBX", "A", 1, "Shared A", "Shared ten", 1));
    // The stop followed by a blank is where lineBreaksPrinted expects the text to break. Only PCX
    // is listed, so MBX must not find this row.
    QVERIFY(code("Clients_Errors_ACME", "PCX", "A", 1, "Acme A. Acme A2", "Acme A ten", 2.5));
    // With Transform10 chosen, this empty text must add nothing to the unit's description, not
    // even a blank.
    QVERIFY(code("Clients_Errors_ACME", "PCX,MBX", "B", 2, "Acme B", "", 1.25));
    QVERIFY(code("Clients_Errors_ACME", "HWX-DET", "G", 5, "Acme detached", "Acme G ten", 4));
    QVERIFY(unit(kTwoCodes, kOwnLot, "A01  B02", "B02"));
    QVERIFY(unit(kDetachedCode, kOwnLot, "G05 Z99"));
    QVERIFY(unit(kShared, kSharedLot, "A01"));
    QVERIFY(unit(kNoOwner, kNoOwnerLot, "A01"));
    QVERIFY(unit(kDetached, kOwnLot, "G05", QString(), "DT20240102030405999"));
    QVERIFY(unit(kSecondOfOwner, kOwnLot, "B02"));
}

void tst_ZLBExpCodesDs::expandedCodes_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QVariantList>("totals");

    // The values are 2.5 and 1.25, so the total is 3.75. An empty code between the two blanks
    // would show up as an extra "0.00".
    QTest::newRow("two blanks between codes") << units({kTwoCodes}) << QStringList{"Acme A. Acme A2 Acme B"}
                                              << QStringList{"2.50 1.25"} << QVariantList{3.75};
    // A PC unit finds a detached device's code; a code nobody knows is "0.00".
    QTest::newRow("detached fallback") << units({kDetachedCode}) << QStringList{"Acme detached"}
                                       << QStringList{"4.00 0.00"} << QVariantList{4.0};
    QTest::newRow("owner without a table") << units({kShared}) << QStringList{"Shared A"} << QStringList{"1.00"}
                                           << QVariantList{1.0};
    QTest::newRow("detached unit") << units({kDetached}) << QStringList{"Acme detached"} << QStringList{"4.00"}
                                   << QVariantList{4.0};
    // Two units are selected but one row is expected: the unit whose lot has no owner is left out.
    QTest::newRow("lot without owner") << units({kTwoCodes, kNoOwner}) << QStringList{"Acme A. Acme A2 Acme B"}
                                       << QStringList{"2.50 1.25"} << QVariantList{3.75};
}

void tst_ZLBExpCodesDs::expandedCodes()
{
    TESTDB_REQUIRE();
    QFETCH(QString, spec);
    SourceRun<ZLBExpCodesDs> run(spec);
    QVERIFY2(run.open(), qPrintable(run.error()));
    QTEST(run.column("exCodesDescription"), "descriptions");
    QTEST(run.column("exCodesValue"), "values");
    QTEST(run.values("exCodesValueTotal"), "totals");
    QCOMPARE(run.values("UnitID").value(0).type(), QVariant::UInt);
}

void tst_ZLBExpCodesDs::transformOption_data()
{
    QTest::addColumn<QString>("spec");
    // An invalid variant means that the definition gets no parameter.
    QTest::addColumn<QVariant>("transformId");
    QTest::addColumn<int>("transform");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("optionInSql");

    const QString base = units({kTwoCodes});
    // The option follows the ORDER BY, where it would break the statement if it were left in, so a
    // successful open also depends on its removal.
    QTest::newRow("Transform from a parameter") << base + " Transform = $P{TransformID}" << QVariant(10) << 10
                                                << "Acme A ten" << false;
    QTest::newRow("no option") << base << QVariant() << 0 << "Acme A. Acme A2 Acme B" << false;
    // 11 is no option: it stays in the statement, here inside a text.
    QTest::newRow("Transform 11 stays") << "SELECT * FROM Units WHERE UnitID = 8001 AND 'Transform = 11' <> ''"
                                        << QVariant() << 0 << "Acme A. Acme A2 Acme B" << true;
}

void tst_ZLBExpCodesDs::transformOption()
{
    TESTDB_REQUIRE();
    QFETCH(QString, spec);
    QFETCH(QVariant, transformId);
    SourceRun<ZLBExpCodesDs> run(spec);
    if (transformId.isValid())
        run.definition->addParameter(QStringLiteral("TransformID"), transformId);
    QVERIFY2(run.open(), qPrintable(run.error()));
    QTEST(run.source->transform(), "transform");
    QTEST(run.column("exCodesDescription").value(0), "description");
    QTEST(run.source->preparedSpec().contains(QLatin1String("Transform")), "optionInSql");
}

void tst_ZLBExpCodesDs::secondAuditCodes()
{
    TESTDB_REQUIRE();
    // The variable belongs to the session, so it has to be set on the shared connection. The
    // unit's second list holds just "B02", so the text of "A01" must disappear.
    QVERIFY(exec(db(), QStringLiteral("SET @pRefurb=1")));
    SourceRun<ZLBExpCodesDs> run(units({kTwoCodes}));
    QVERIFY(run.open());
    QCOMPARE(run.column("exCodesDescription"), QStringList{"Acme B"});
}

// A second unit of an owner costs only its lot's statement; a unit of
// another owner costs that owner's table besides.
void tst_ZLBExpCodesDs::ownerTableReadOnce()
{
    TESTDB_REQUIRE();
    const qlonglong one = statementsOfOpen(units({kTwoCodes}));
    const qlonglong sameOwner = statementsOfOpen(units({kTwoCodes, kSecondOfOwner}));
    const qlonglong otherOwner = statementsOfOpen(units({kTwoCodes, kShared}));
    // A failed open gives -1, which must not pass as a cost.
    QVERIFY(one > 0);
    QCOMPARE(sameOwner - one, 1);
    QVERIFY2(otherOwner - one > 1, qPrintable(QString::number(otherOwner - one)));
}

// A table that cannot be read leaves the unit without texts; the owner's
// next unit reads it again and gets them.
void tst_ZLBExpCodesDs::failedTableIsTriedAgain()
{
    TESTDB_REQUIRE();
    ExpCodeTables tables;
    QVERIFY(exec(db(), QStringLiteral("ALTER TABLE Clients_Errors_ACME RENAME COLUMN Value TO Worth")));
    // The result is kept and checked only after the column has its name back. QVERIFY leaves the
    // function when it fails, and the renamed column would then spoil the tests that follow.
    const bool failed = !tables.loadOwnerCodes(TestDb::sharedConnection(), QStringLiteral("ACME"));
    QVERIFY(exec(db(), QStringLiteral("ALTER TABLE Clients_Errors_ACME RENAME COLUMN Worth TO Value")));
    QVERIFY(failed);
    QVERIFY(!tables.isLoaded(QStringLiteral("ACME")));
    QVERIFY(tables.loadOwnerCodes(TestDb::sharedConnection(), QStringLiteral("ACME")));
    QCOMPARE(tables.codeDescription("PCX", "B02", 0, "ACME"), QStringLiteral("Acme B"));
    QCOMPARE(tables.codeValue("PCX", "A01", "ACME"), 2.5);
    // ACME's row for "A" lists only PCX, so MBX gets no text, although the shared table has an "A"
    // row for MBX.
    QCOMPARE(tables.codeDescription("MBX", "A01", 0, "ACME"), QString());
}

void tst_ZLBExpCodesDs::lineBreaks_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QVariant>("result");
    // The blank after the stop is replaced by the line break, not kept beside it.
    QTest::newRow("text") << QVariant("A. B") << "ExpCodesWithLineBreaks" << QVariant("A.\r\nB");
    QTest::newRow("no blank after the stop") << QVariant("A.B. C") << "ExpCodesWithLineBreaks"
                                             << QVariant("A.B.\r\nC");
    // A value that is not text, like an unknown function name in the next row, gives an invalid
    // variant.
    QTest::newRow("number") << QVariant(3.75) << "ExpCodesWithLineBreaks" << QVariant();
    QTest::newRow("other function") << QVariant("A. B") << "Other" << QVariant();
}

void tst_ZLBExpCodesDs::lineBreaks()
{
    QFETCH(QVariant, value);
    QFETCH(QString, function);
    PagrexDef definition;
    ZLBExpCodesDs source(&definition);
    QTEST(source.userFunction(value, function), "result");
}

// Printed, the broken text takes two lines, from a field and from a script.
void tst_ZLBExpCodesDs::lineBreaksPrinted()
{
    TESTDB_REQUIRE();
    const QString token = QStringLiteral("$D{ExpCodesData.exCodesDescription.USERFUNC(ExpCodesWithLineBreaks)}");
    // The fields stand side by side at the same height, so that their texts share the lines of the
    // PDF. %2 occurs twice and takes the token both times; in the script it lands between quotes,
    // so the line break has to survive inside a string literal.
    const QString xml = QStringLiteral(
        "<Pagrex version=\"2.20.1\" name=\"codes\" type=\"report\">"
        "<options><pagesize>A4</pagesize></options>"
        "<datasources><datasource id=\"ExpCodesData\" type=\"custom\">%1</datasource></datasources>"
        "<details><detail datasource=\"ExpCodesData\" height=\"40\"><items>"
        "<field id=\"plain\" posX=\"10\" posY=\"0\" width=\"80\" height=\"15\" ftype=\"tpl\" "
        "fontName=\"Liberation Sans\" fontSize=\"10\">F[%2]</field>"
        "<field id=\"script\" posX=\"100\" posY=\"0\" width=\"80\" height=\"15\" ftype=\"exp\" "
        "fontName=\"Liberation Sans\" fontSize=\"10\">'S[' + '%2' + ']'</field>"
        "</items></detail></details></Pagrex>")
                            .arg(units({kTwoCodes}), token);
    Pagrex pagrex;
    pagrex.setProgramContext(QLatin1String(kServerId), Fixture::key(), TestDb::sharedConnection());
    pagrex.setReportXml(xml);
    const QString file = TestEnv::outputPath(QStringLiteral("expcodes-breaks.pdf"));
    // Without this, a file left by an earlier run could be read in place of the new one.
    QFile::remove(file);
    pagrex.runReportToPdf(file);
    QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
    QStringList lines;
    for (const QString &line : RunSupport::pdfText(file).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    }
    // Both fields begin on the first line, and simplified() has shrunk the gap between them to one
    // blank. value() gives an empty string if there is no such line, so the check fails with a
    // message instead of asserting.
    QVERIFY2(lines.value(0) == QLatin1String("F[Acme A. S[Acme A."), qPrintable(lines.join('|')));
    QVERIFY2(lines.value(1) == QLatin1String("Acme A2 Acme B] Acme A2 Acme B]"), qPrintable(lines.join('|')));
}

QTEST_MAIN(tst_ZLBExpCodesDs)
#include "tst_zlbexpcodesds.moc"
