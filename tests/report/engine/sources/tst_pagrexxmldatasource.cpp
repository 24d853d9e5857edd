/*
 * Tests the data source that reads its columns, rows and parameters from an XML document. A
 * document may hold several tables, and the source takes the one whose id matches its own. Each
 * test sets the origin by hand, with the document itself in spec or with a kind and a location for
 * file and HTTP input, and then opens the source. The tests cover choosing a table, short rows,
 * parameters and the errors reported for bad or missing input.
 */
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexxmldatasource.h"

#include "sourcestestsupport.h"
#include "support/report/testhttpserver.h"
#include "support/testenv.h"

#include <QFile>
#include <QtTest>

namespace {

using Rows = QList<QStringList>;

// Two tables of different shape, two columns by two rows and one column by three, so that reading
// the wrong one shows at once. Served inline in readsTable() and by the web server in overHttp().
const char kTwoSources[] =
    "<doc><datasources>"
    "<datasource id=\"A\"><columns><column>n</column><column>t</column></columns>"
    "<row><d>1</d><d>one</d></row><row><d>2</d><d>two</d></row></datasource>"
    "<datasource id=\"B\"><columns><column>code</column></columns>"
    "<row><d>X</d></row><row><d>Y</d></row><row><d>Z</d></row></datasource>"
    "</datasources></doc>";

} // namespace

class TestPagrexXMLDataSource : public QObject
{
    Q_OBJECT

private slots:
    void readsTable_data();
    void readsTable();
    void parametersBecomeSourceParameters();
    void shortRow();
    void malformedDocument();
    void unreadableFile();
    void overHttp();

private:
    // Shared by the tests that expect no error. Those that check an error message create their own
    // definition, so no message can carry over.
    PagrexDef m_definition;
};

void TestPagrexXMLDataSource::readsTable_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<Rows>("rows");

    QTest::newRow("first of two") << "A" << kTwoSources << QStringList{"n", "t"}
                                  << Rows{{"1", "one"}, {"2", "two"}};
    QTest::newRow("second of two") << "B" << kTwoSources << QStringList{"code"} << Rows{{"X"}, {"Y"}, {"Z"}};
    // No table has this id. The source still opens, but with no columns and no rows.
    QTest::newRow("another id") << "C" << kTwoSources << QStringList{} << Rows{};
    // Without datasource elements the id plays no part, and the rows directly under the root are
    // used.
    QTest::newRow("rows under the root") << "any"
                                         << "<r><columns><column>v</column></columns><row><d>7</d></row><row><d>8</d></row></r>"
                                         << QStringList{"v"} << Rows{{"7"}, {"8"}};
}

void TestPagrexXMLDataSource::readsTable()
{
    QFETCH(QString, id);
    QFETCH(QString, document);
    QFETCH(QStringList, columns);
    QFETCH(Rows, rows);

    PagrexXMLDataSource source(&m_definition);
    source.setId(id);
    source.origin().spec = document;
    QVERIFY(source.open());
    // Opening an open source is refused and leaves it usable; closing twice is refused in the same
    // way below.
    QVERIFY(!source.open());
    QCOMPARE(source.columnNames(), columns);
    QCOMPARE(allRows(&source), rows);
    // Unlike the text source, this one knows its row count.
    QCOMPARE(source.rowCount(), rows.size());
    if (!rows.isEmpty()) {
        QVERIFY(source.last());
        QCOMPARE(source.value(0).toString(), rows.last().first());
        QVERIFY(source.seek(0));
        // The numbered name works even where the document names the column: in the first table
        // col0 is the column n.
        QCOMPARE(source.value(QStringLiteral("col0")).toString(), rows.first().first());
    }
    QVERIFY(source.close());
    QVERIFY(!source.close());
    QVERIFY(!source.isValid());
}

void TestPagrexXMLDataSource::parametersBecomeSourceParameters()
{
    PagrexXMLDataSource source(&m_definition);
    source.setId(QStringLiteral("P"));
    source.origin().spec = QStringLiteral("<x><parameters><d id=\"LotID\">42</d><d id=\"Who\">Ann</d></parameters>"
                                  "<row><d>1</d></row></x>");
    QVERIFY(source.open());
    QVERIFY(source.hasParameters());
    QCOMPARE(source.parameters().size(), 2);
    // Values arrive as strings: 42 is text here, not a number.
    QCOMPARE(source.parameters().value(QStringLiteral("LotID")), QVariant(QStringLiteral("42")));
    QCOMPARE(source.parameters().value(QStringLiteral("Who")), QVariant(QStringLiteral("Ann")));
}

void TestPagrexXMLDataSource::shortRow()
{
    PagrexXMLDataSource source(&m_definition);
    source.origin().spec = QStringLiteral("<x><columns><column>a</column><column>b</column></columns>"
                                  "<row><d>1</d></row></x>");
    QVERIFY(source.open() && source.first());
    bool found = true;
    QCOMPARE(source.value(0, &found).toString(), QStringLiteral("1"));
    QVERIFY(found);
    // The row has one field for two columns. The missing one is reported as not found, just like
    // the unknown name further down, and not as an empty string.
    QVERIFY(!source.value(1, &found).isValid());
    QVERIFY(!found);
    QVERIFY(!source.value(QStringLiteral("zz"), &found).isValid());
    QVERIFY(!found);
}

void TestPagrexXMLDataSource::malformedDocument()
{
    PagrexDef definition;
    PagrexXMLDataSource source(&definition);
    source.setErrorSink(&definition.error());
    // The second line closes row while d is still open. Its end tag finishes at character 15 of
    // that line, hence the position expected in the message.
    source.origin().spec = QStringLiteral("<x>\n<row><d>1</row>\n</x>");
    QVERIFY(!source.open());
    QVERIFY(!source.cursor().opened);
    QVERIFY(!source.isValid());
    const QString message = definition.error().message();
    QVERIFY2(message.endsWith(QLatin1String(" at line 2, column 15")), qPrintable(message));
    // The message must be longer than the position alone, so some description has to stand before
    // it.
    QVERIFY(message.size() > QStringLiteral(" at line 2, column 15").size());
}

void TestPagrexXMLDataSource::unreadableFile()
{
    PagrexDef definition;
    PagrexXMLDataSource source(&definition);
    source.setErrorSink(&definition.error());
    source.origin().kind = PagrexDataSource::FileSource;
    const QString path = TestEnv::outputPath(QStringLiteral("none.xml"));
    QFile::remove(path);
    // For files and HTTP the location says where to read; the inline tests fill spec instead.
    source.origin().location = path;
    QVERIFY(!source.open());
    QCOMPARE(definition.error().message(), QStringLiteral("Cannot open file %1").arg(path));
}

void TestPagrexXMLDataSource::overHttp()
{
    TestHttpServer server;
    server.setReply("/table.xml", {200, kTwoSources, {}});
    PagrexXMLDataSource source(&m_definition);
    source.setId(QStringLiteral("B"));
    source.origin().kind = PagrexDataSource::HttpSource;
    source.origin().location = server.url(QStringLiteral("/table.xml"));
    QVERIFY(source.open());
    QCOMPARE(allRows(&source), (Rows{{"X"}, {"Y"}, {"Z"}}));
    // Opening and walking all rows must cost one request, so the document is not fetched again for
    // the rows.
    QCOMPARE(server.requestCount(), 1);
}

QTEST_MAIN(TestPagrexXMLDataSource)
#include "tst_pagrexxmldatasource.moc"
