/*
 * Checks the behaviour that report data sources inherit from their base class, the keyword tables
 * for source attributes, and how a source is made from its id. BareSource gives fixed answers so
 * that the base defaults show through, while PagrexTestDataSource holds rows in memory for the
 * naming and navigation checks. Creation tries the creators registered under an id first and the
 * definition's factory after that, and the new source becomes a child of the definition. The
 * registry is shared by the whole program, so a test that registers an id takes it out again at
 * its end.
 */
#include "report/engine/pagrexcustomsourcecreators.h"
#include "report/engine/pagrexdatasourcefactory.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexsourcekeywords.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourceorigin.h"

#include "support/report/pagrextestdatasource.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Only the base behaviour: five unnamed columns.
class BareSource : public PagrexDataSource
{
public:
    using PagrexDataSource::PagrexDataSource;
    // Fixes the valid range that validColumns() probes: 0 to 4 pass, 5 and -1 do not.
    int columnCount() const override { return 5; }
    bool open() override { return false; }
    bool close() override { return true; }
    bool first() override { return false; }
    bool last() override { return false; }
    bool next() override { return false; }
    bool previous() override { return false; }
    bool hasNext() override { return false; }
    bool seek(int) override { return false; }
    int size() override { return 0; }
    // The text carries the column number, which shows which column the base class asked for; the
    // found flag is left untouched.
    QVariant value(int column, bool *, int) override { return QStringLiteral("v%1").arg(column); }
    QVariant value(const QString &, bool *, int) override { return QVariant(); }
    bool isValid() override { return false; }
};

// Notes each id it is asked for, so a test can tell whether the factory was consulted at all. An
// id other than "FromFactory" gets null, and the source it does make has no parent yet.
class CountingFactory : public PagrexDataSourceFactory
{
public:
    QStringList asked;
    PagrexDataSource *create(const QString &id) override
    {
        asked << id;
        return id == QLatin1String("FromFactory") ? new PagrexTestDataSource : nullptr;
    }
};
}

class tst_PagrexDataSource : public QObject
{
    Q_OBJECT
private slots:
    void baseDefaults()
    {
        BareSource source;
        QCOMPARE(source.type(), int(PagrexDataSource::CustomType));
        QVERIFY(source.link().allowEmpty);
        QVERIFY(source.isEnabled());
        QVERIFY(source.cursor().available);
        QVERIFY(!source.cursor().opened);
        QCOMPARE(source.origin().encoding, QString("UTF-8"));
        // A fresh source reports -1 although size() returns 0, so the row count is not taken from
        // size() here.
        QCOMPARE(source.rowCount(), -1);
        // Without names of its own a source falls back to "col" plus the index, and the title and
        // tooltip follow the name.
        QCOMPARE(source.columnName(3), QString("col3"));
        QCOMPARE(source.columnTitle(3), QString("col3"));
        QCOMPARE(source.columnToolTip(1), QString("col1"));
        QVERIFY(source.fieldInfos().isEmpty());
        QVERIFY(!source.userFunction(1, "x").isValid());
        // link() gives access to the stored link, so this assignment steers primaryKeyValue():
        // column 2 is read through value() and comes back as "v2".
        source.link().primaryKeyColumn = 2;
        QCOMPARE(source.primaryKeyValue(), QString("v2"));
    }

    // Tests both edges of the five columns of BareSource and the first index beyond each.
    void validColumns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("valid");
        QTest::newRow("first") << 0 << true;
        QTest::newRow("last") << 4 << true;
        QTest::newRow("past the end") << 5 << false;
        QTest::newRow("negative") << -1 << false;
    }
    void validColumns()
    {
        QFETCH(int, column);
        QFETCH(bool, valid);
        BareSource source;
        QCOMPARE(source.isValidColumn(column), valid);
    }

    void columnNames()
    {
        // The unnamed middle column drops out of the name lists but keeps its place in the
        // numbering, which is why "name" is at index 2 and not 1.
        PagrexTestDataSource source({"id", "", "name"}, {});
        source.setId("ds");
        QCOMPARE(source.columnNames(), (QStringList{"id", "name"}));
        // The plain names come first, followed by the same names prefixed with the source id.
        QCOMPARE(source.qualifiedColumnNames(), (QStringList{"id", "name", "ds.id", "ds.name"}));
        QVERIFY(source.hasColumn("name"));
        QVERIFY(!source.hasColumn("Name"));
        QCOMPARE(source.indexOfColumn("name"), 2);
        QCOMPARE(source.indexOfColumn("missing"), -1);
    }

    void baseUpdateAsksTheProgram()
    {
        BareSource source;
        source.setId("units");
        source.link().foreignKeyValue = "42";
        // The spy has to be connected before update(), or the signal would go unrecorded.
        QSignalSpy spy(&source, &PagrexDataSource::updateRequestFKey);
        QVERIFY(source.update());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("units"));
        QCOMPARE(spy.at(0).at(1).toString(), QString("42"));
    }

    // Each row is checked in both directions: name to value, then value to name. An unknown name
    // does not survive the round trip: "json" becomes -1, which is written back as "custom", and
    // "later" becomes 0, which is written back as "begin".
    void keywords_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("writtenBack");
        QTest::newRow("type sql") << "type" << "sql" << 0 << "sql";
        QTest::newRow("type unknown") << "type" << "json" << -1 << "custom";
        QTest::newRow("kind parameter") << "kind" << "parameter" << 4 << "parameter";
        QTest::newRow("kind empty") << "kind" << "" << 0 << "static";
        QTest::newRow("role sub") << "role" << "sub" << 3 << "sub";
        QTest::newRow("role unknown") << "role" << "later" << 0 << "begin";
    }
    void keywords()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(int, value);
        QFETCH(QString, writtenBack);
        // The kind column picks the pair of lookup functions; a value other than "type" or "kind"
        // is tested as a role.
        if (kind == "type") {
            QCOMPARE(PagrexSourceKeywords::typeFromName(name), value);
            QCOMPARE(PagrexSourceKeywords::typeName(value), writtenBack);
        } else if (kind == "kind") {
            QCOMPARE(PagrexSourceKeywords::sourceKindFromName(name), value);
            QCOMPARE(PagrexSourceKeywords::sourceKindName(value), writtenBack);
        } else {
            QCOMPARE(PagrexSourceKeywords::openRoleFromName(name), value);
            QCOMPARE(PagrexSourceKeywords::openRoleName(value), writtenBack);
        }
    }

    void expandedLocation()
    {
        BareSource source;
        // The outer blanks test the trimming. Expansion returns a new string, and the stored
        // location must keep its blanks and placeholder.
        source.origin().location = " {TEMP}/rows.txt ";
        QCOMPARE(source.origin().expandedLocation(), QDir::tempPath() + "/rows.txt");
        QCOMPARE(source.origin().location, QString(" {TEMP}/rows.txt "));
    }

    void testSourceNavigates()
    {
        // Declared before the source, so it is destroyed after the source that points to it.
        PagrexError error;
        PagrexTestDataSource source({"n"}, {{1}, {2}});
        // Opening fails until an error sink is set, so setErrorSink() has to come before open().
        QVERIFY(!source.open());
        source.setErrorSink(&error);
        QVERIFY(source.open());
        QVERIFY(source.first());
        // A failed step leaves the cursor where it was: row 0 still gives 1 here, and after the
        // failed next() below row 1 still gives 2.
        QVERIFY(!source.previous());
        QCOMPARE(source.value(0), QVariant(1));
        QVERIFY(source.next());
        QVERIFY(!source.next());
        QCOMPARE(source.value("n"), QVariant(2));
        // Starts as true so that the check below proves the call cleared it.
        bool found = true;
        QVERIFY(!source.value(3, &found).isValid());
        QVERIFY(!found);
        // Row -1 is the place before the first row, so the following next() lands on row 0.
        QVERIFY(source.seek(-1));
        QVERIFY(source.next());
        QCOMPARE(source.cursor().row, 0);
        QVERIFY(source.close());
    }

    void customSourceCreation()
    {
        PagrexDef definition;
        QVERIFY(!PagrexCustomSourceCreators::create("NobodyKnowsMe", &definition));
        QVERIFY(!PagrexCustomSourceCreators::create("ErasureData", &definition));

        PagrexTestDataSource::registerSource("MemoryRows", {"a", "b"}, {{1, 2}});
        PagrexDataSource *source = PagrexCustomSourceCreators::create("MemoryRows", &definition);
        QVERIFY(source);
        // As a QObject child of the definition the source is deleted with it, so the test does not
        // delete it.
        QCOMPARE(source->parent(), &definition);
        QCOMPARE(source->id(), QString("MemoryRows"));
        QCOMPARE(source->columnCount(), 2);
        // Ids are matched with regard to case.
        QVERIFY(!PagrexCustomSourceCreators::create("memoryrows", &definition));
        PagrexCustomSourceCreators::unregisterCreator("MemoryRows");
        QVERIFY(!PagrexCustomSourceCreators::hasCreator("MemoryRows"));
    }

    void factoryIsAskedForUnknownIds()
    {
        PagrexDef definition;
        QCOMPARE(definition.sources().dataSourceFactory(), PagrexDummyDataSourceFactory::sharedInstance());
        CountingFactory factory;
        definition.sources().setDataSourceFactory(&factory);
        PagrexTestDataSource::registerSource("Registered", {"a"}, {});
        QVERIFY(PagrexCustomSourceCreators::create("Registered", &definition));
        PagrexDataSource *made = PagrexCustomSourceCreators::create("FromFactory", &definition);
        QVERIFY(made);
        QCOMPARE(made->parent(), &definition);
        // "Registered" is missing from the list because its creator answered before the factory
        // was needed.
        QCOMPARE(factory.asked, QStringList{"FromFactory"});
        // Null brings back the shared dummy factory. It also detaches the local factory, which is
        // destroyed before the definition because it was declared later.
        definition.sources().setDataSourceFactory(nullptr);
        QCOMPARE(definition.sources().dataSourceFactory(), PagrexDummyDataSourceFactory::sharedInstance());
        PagrexCustomSourceCreators::unregisterCreator("Registered");
    }
};

QTEST_MAIN(tst_PagrexDataSource)
#include "tst_pagrexdatasource.moc"
