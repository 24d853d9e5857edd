/*
 * Checks a data source that splits each string of a list into fields and serves it as one row. The
 * first test takes the route of a real report: the list is registered under a name in the
 * definition, the XML refers to that name by listID, and the reader builds the source. The other
 * two build the source directly to pin down cursor moves and the failure to open without rows.
 */
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexstringlistdatasource.h"
#include "report/engine/pagrexxmldefreader.h"

#include <QtTest>

class TestPagrexStringListDataSource : public QObject
{
    Q_OBJECT

private slots:
    void readsRegisteredList();
    void navigation();
    void noRows();
};

void TestPagrexStringListDataSource::readsRegisteredList()
{
    PagrexDef definition;
    // The strings hold 3, 4 and 1 fields on purpose: the column count follows the first one, so
    // the others are too long and too short for it.
    definition.lookups().addStringList(QStringLiteral("labels"), {QStringLiteral("a;b;c"), QStringLiteral("d;e;f;g"), QStringLiteral("h")});
    PagrexXMLDefReader reader(&definition);
    QVERIFY(reader.read(nullptr, QStringLiteral(
        "<Pagrex version=\"2.20.1\"><datasources><datasource id=\"L\" type=\"list\" listID=\"labels\" "
        "columnDelimiter=\"semicolon\"/></datasources></Pagrex>")));
    auto *source = qobject_cast<PagrexStringListDataSource *>(definition.sources().dataSource(QStringLiteral("L")));
    QVERIFY(source);
    QVERIFY(source->open());
    QCOMPARE(source->columnCount(), 3);
    QCOMPARE(source->columnNames(), (QStringList{"col0", "col1", "col2"}));
    QCOMPARE(source->rowCount(), 3);
    QVERIFY(source->next());
    bool found = false;
    // Opening already stands on the first row, so one next() reaches d;e;f;g. Its fourth field can
    // be read as col3 although columnCount() is 3.
    QCOMPARE(source->value(QStringLiteral("col3"), &found).toString(), QStringLiteral("g"));
    QVERIFY(found);
    QCOMPARE(source->value(QStringLiteral("1")).toString(), QStringLiteral("e"));
    QVERIFY(source->next());
    // Row h has one field, yet column 2 lies within the three columns: it counts as found and
    // gives an empty string.
    QCOMPARE(source->value(2, &found), QVariant(QString()));
    QVERIFY(found);
}

void TestPagrexStringListDataSource::navigation()
{
    PagrexStringListDataSource source;
    source.setDelimiterType(0);
    source.setStringList({QStringLiteral("1\tx"), QStringLiteral("2\ty"), QStringLiteral("3\tz")});
    QVERIFY(source.open());
    QVERIFY(source.seek(2));
    // A negative row is clamped to the first and succeeds, while seek(7) below reports failure but
    // still moves to the last row.
    QVERIFY(source.seek(-1));
    QCOMPARE(source.value(0).toString(), QStringLiteral("1"));
    QVERIFY(!source.seek(7));
    QCOMPARE(source.value(1).toString(), QStringLiteral("z"));
    QVERIFY(!source.hasNext());
    QVERIFY(!source.next());
    // Running past the end sets atEnd but leaves the last row readable.
    QVERIFY(source.cursor().atEnd);
    QCOMPARE(source.value(0).toString(), QStringLiteral("3"));
    QVERIFY(source.first());
    QVERIFY(!source.previous());
    QCOMPARE(source.value(0).toString(), QStringLiteral("1"));
}

void TestPagrexStringListDataSource::noRows()
{
    PagrexDef definition;
    PagrexStringListDataSource source(&definition);
    source.setErrorSink(&definition.error());
    QVERIFY(!source.open());
    QVERIFY(!source.cursor().opened);
    QCOMPARE(definition.error().message(), QStringLiteral("No StringList added to datasource"));
    // Starts as true so that the false below proves value() wrote to it.
    bool found = true;
    QVERIFY(!source.value(0, &found).isValid());
    QVERIFY(!found);
    QCOMPARE(source.columnCount(), 0);
}

QTEST_MAIN(TestPagrexStringListDataSource)
#include "tst_pagrexstringlistdatasource.moc"
