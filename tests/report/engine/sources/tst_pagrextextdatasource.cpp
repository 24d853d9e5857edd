/*
 * Tests the data source that reads delimited text from a file, from the element's own text or over
 * HTTP. Most tests build a small report definition with readSource(), which parses one datasource
 * element and routes its errors to the definition, and then open the source and walk its rows.
 * File input is first written to the test output folder by writeFile(). The last test runs whole
 * reports to PDF and checks the rows in the printed text. Rows are read as the cursor advances, so
 * the tests also cover what last(), seek() and rowCount() answer before the end is reached.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrextextdatasource.h"
#include "report/engine/pagrexxmldefreader.h"

#include "report/engine/run/runsupport.h"
#include "sourcestestsupport.h"
#include "support/report/testhttpserver.h"
#include "support/testenv.h"

#include <QFile>
#include <QtTest>

namespace {

using Rows = QList<QStringList>;

// A definition holding one text source read from its element.
PagrexTextDataSource *readSource(PagrexDef &definition, const QString &attributes, const QString &text)
{
    // The two-argument arg() fills both places in one pass, so a percent sign in the attributes is
    // not taken for a place marker. The text is escaped because it becomes element content: a raw
    // < or & in it would break the document.
    const QString document = QStringLiteral(
        "<Pagrex version=\"2.20.1\"><datasources><datasource id=\"T\" type=\"txt\" %1>%2</datasource>"
        "</datasources></Pagrex>").arg(attributes, text.toHtmlEscaped());
    PagrexXMLDefReader reader(&definition);
    if (!reader.read(nullptr, document))
        return nullptr;
    // The source is looked up in the definition, so the caller must keep the definition alive
    // while using the pointer. The cast gives null if T is missing or of another type.
    auto *source = qobject_cast<PagrexTextDataSource *>(definition.sources().dataSource(QStringLiteral("T")));
    if (source)
        source->setErrorSink(&definition.error());
    return source;
}

// The file is closed, and its bytes flushed, when the local QFile goes out of scope, so a source
// can read the whole content as soon as the path is returned.
QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = TestEnv::outputPath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

class TestPagrexTextDataSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls the slot with the _data suffix first and then runs the slot of the plain name
    // once for each row it added.
    void readsRows_data();
    void readsRows();
    void columnsByName();
    void trailingBlankLine();
    void lastBeforeTheEnd();
    void unreadableFile();
    void overHttp();
    void runsToPdf_data();
    void runsToPdf();
};

void TestPagrexTextDataSource::initTestCase()
{
    // Has to happen before a report with testtext items is read, as runsToPdf() does; QtTest runs
    // initTestCase() ahead of the other tests.
    PagrexTestTextItem::registerKind();
}

void TestPagrexTextDataSource::readsRows_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<Rows>("rows");

    const QString semicolon = QStringLiteral("columnDelimiter=\"semicolon\"");
    QTest::newRow("header") << semicolon + " hasColumnHeader=\"true\"" << QByteArray("a;b;c\n1;2;3\n4;5;6\n")
                            << QStringList{"a", "b", "c"} << Rows{{"1", "2", "3"}, {"4", "5", "6"}};
    QTest::newRow("no header") << semicolon << QByteArray("1;2;3\n4;5;6\n")
                               << QStringList{"col0", "col1", "col2"} << Rows{{"1", "2", "3"}, {"4", "5", "6"}};
    // The first line sets three columns. The second has one field, so the missing two come out as
    // empty strings.
    QTest::newRow("short line") << semicolon << QByteArray("1;2;3\n4\n")
                                << QStringList{"col0", "col1", "col2"} << Rows{{"1", "2", "3"}, {"4", "", ""}};
    // Neighbouring delimiters are not merged: the header a;;c gives a column with an empty name,
    // and ;2; gives three fields with 2 in the middle.
    QTest::newRow("empty fields kept") << semicolon + " hasColumnHeader=\"1\"" << QByteArray("a;;c\n;2;\n")
                                       << QStringList{"a", "", "c"} << Rows{{"", "2", ""}};
    // Just the # of the two characters separates fields, so 1#2;x#3 splits into 1, 2;x and 3, with
    // the semicolon kept as data.
    QTest::newRow("custom, first character") << QStringLiteral("columnDelimiter=\"custom\" customDelimChar=\"#;\"")
                                             << QByteArray("1#2;x#3\n") << QStringList{"col0", "col1", "col2"}
                                             << Rows{{"1", "2;x", "3"}};
    // With no columnDelimiter attribute the fields are split at tabs. The carriage return belongs
    // to the line end and must not stick to the last field.
    QTest::newRow("tab, CRLF") << QString() << QByteArray("1\t2\r\n3\t4\r\n")
                               << QStringList{"col0", "col1"} << Rows{{"1", "2"}, {"3", "4"}};
    // Byte E9 is é in ISO-8859-1 but is not valid UTF-8 in this place, so the expected text
    // appears only if the encoding attribute is honoured.
    QTest::newRow("Latin-1 file") << semicolon + " encoding=\"ISO-8859-1\"" << QByteArray("caf\xe9;x\n")
                                  << QStringList{"col0", "col1"} << Rows{{QStringLiteral("café"), "x"}};
}

void TestPagrexTextDataSource::readsRows()
{
    QFETCH(QString, attributes);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, columns);
    QFETCH(Rows, rows);

    const QString path = writeFile(QStringLiteral("rows.txt"), content);
    for (const bool fromFile : {true, false}) {
        PagrexDef definition;
        // The element's text means two things: with source="file" it is the path, otherwise it is
        // the data itself. Both must give the same rows.
        PagrexTextDataSource *source = fromFile
            ? readSource(definition, attributes + " source=\"file\"", path)
            : readSource(definition, attributes, QString::fromLatin1(content));
        QVERIFY(source);
        if (!fromFile && attributes.contains(QLatin1String("ISO")))
            continue; // an encoding is for files only
        QVERIFY(source->open());
        QCOMPARE(source->columnNames(), columns);
        QCOMPARE(allRows(source), rows);
        // The count stays at -1, meaning unknown, even after the rows have been walked.
        QCOMPARE(source->rowCount(), -1);
        QVERIFY(source->close());
        QVERIFY(!source->isValid());
    }
}

void TestPagrexTextDataSource::columnsByName()
{
    PagrexDef definition;
    PagrexTextDataSource *headed = readSource(definition, "columnDelimiter=\"semicolon\" hasColumnHeader=\"true\"",
                                              "a;b;c\n1;2;3");
    // The chain stops at the first failure, so a null source is never dereferenced.
    QVERIFY(headed && headed->open() && headed->first());
    bool found = false;
    QCOMPARE(headed->value(QStringLiteral("b"), &found).toString(), QStringLiteral("2"));
    QVERIFY(found);
    // An unknown name differs from an empty field: the variant is invalid and found turns false.
    QVERIFY(!headed->value(QStringLiteral("zz"), &found).isValid());
    QVERIFY(!found);
    // Each column is listed twice, bare and prefixed with the source id, in column order.
    QCOMPARE(headed->qualifiedColumnNames(), (QStringList{"a", "T.a", "b", "T.b", "c", "T.c"}));

    PagrexDef plainDefinition;
    PagrexTextDataSource *plain = readSource(plainDefinition, "columnDelimiter=\"semicolon\"", "1;2;3");
    QVERIFY(plain);
    // Asked while closed, the names come from the input without opening the source.
    QCOMPARE(plain->columnNames(), (QStringList{"col0", "col1", "col2"}));
    QVERIFY(!plain->cursor().opened);
    QVERIFY(plain->open() && plain->first());
    QCOMPARE(plain->value(QStringLiteral("col1")).toString(), QStringLiteral("2"));
    // A name that is a number works as a zero-based index, so 1 and col1 both reach the second
    // field.
    QCOMPARE(plain->value(QStringLiteral("1")).toString(), QStringLiteral("2"));
    QVERIFY(!plain->next());
}

void TestPagrexTextDataSource::trailingBlankLine()
{
    PagrexDef definition;
    // The content ends in two newlines, which leaves an empty line after 3,4.
    PagrexTextDataSource *source = readSource(definition, "columnDelimiter=\"comma\" source=\"file\"",
                                              writeFile(QStringLiteral("blank.txt"), "1,2\n3,4\n\n"));
    QVERIFY(source && source->open() && source->first());
    while (source->next()) {
    }
    QVERIFY(!source->hasNext());
    // The empty line must not be taken for the last row: the cursor has to land on 3,4, where
    // value(0) is 3 and not an empty string.
    QVERIFY(source->last());
    QCOMPARE(source->value(0).toString(), QStringLiteral("3"));
}

void TestPagrexTextDataSource::lastBeforeTheEnd()
{
    PagrexDef definition;
    PagrexTextDataSource *source = readSource(definition, "columnDelimiter=\"comma\"", "1\n2\n3\n4");
    QVERIFY(source && source->open());
    QVERIFY(source->next());
    QVERIFY(source->hasNext());
    // Four lines exist, but last() goes to the last row read so far rather than reading on to the
    // end. At this point that is row 2.
    QVERIFY(source->last());
    QCOMPARE(source->value(0).toString(), QStringLiteral("2"));
    // Seeking past the end fails and leaves the cursor where it was; it does not run on to row 4.
    QVERIFY(!source->seek(5));
    QCOMPARE(source->value(0).toString(), QStringLiteral("2"));
    // Rows already read stay reachable, so going back needs no reopening.
    QVERIFY(source->seek(0));
    QCOMPARE(source->value(0).toString(), QStringLiteral("1"));
}

void TestPagrexTextDataSource::unreadableFile()
{
    PagrexDef definition;
    const QString path = TestEnv::outputPath(QStringLiteral("missing.txt"));
    // Removes a file left by an earlier run, which would let open() succeed.
    QFile::remove(path);
    PagrexTextDataSource *source = readSource(definition, "source=\"file\"", path);
    QVERIFY(source);
    QVERIFY(!source->open());
    QVERIFY(!source->cursor().opened);
    // The message reaches the definition through the error sink set in readSource().
    QCOMPARE(definition.error().message(), QStringLiteral("Cannot open file %1").arg(path));
    QCOMPARE(definition.error().code(), -1);
}

void TestPagrexTextDataSource::overHttp()
{
    TestHttpServer server;
    QVERIFY(server.isListening());
    server.setReply("/rows.txt", {200, "x;y\n1;2\n3;4\n", {}});
    // The third field of a reply is the redirect target: /moved leads to the rows on the same
    // server and /local to a file URL.
    server.setReply("/moved", {302, {}, server.url("/rows.txt").toLatin1()});
    server.setReply("/local", {302, {}, "file:///etc/hostname"});

    // Returns the rows found at a path, with the marker <not opened> if open() failed. An empty
    // result therefore means that the source opened but had no rows. The definition lives inside
    // the lambda, so the rows and column names are copied out before it goes away.
    const auto fetch = [&server](const QString &path, QStringList &columns) {
        PagrexDef definition;
        PagrexTextDataSource *source = readSource(
            definition, "source=\"http\" columnDelimiter=\"semicolon\" hasColumnHeader=\"true\"", server.url(path));
        if (!source || !source->open())
            return Rows{{"<not opened>"}};
        columns = source->columnNames();
        // Calls first() only if the cursor is not on a row already, and treats a source without
        // columns as having no rows.
        return source->isValid() || source->first() ? (source->columnCount() ? allRows(source) : Rows{}) : Rows{};
    };
    QStringList columns;
    QCOMPARE(fetch(QStringLiteral("/rows.txt"), columns), (Rows{{"1", "2"}, {"3", "4"}}));
    QCOMPARE(columns, (QStringList{"x", "y"}));
    QCOMPARE(fetch(QStringLiteral("/moved"), columns), (Rows{{"1", "2"}, {"3", "4"}}));
    // A web server cannot send the report to a local file: nothing is read.
    columns.clear();
    QCOMPARE(fetch(QStringLiteral("/local"), columns), Rows{});
    QVERIFY(columns.isEmpty());
    // No reply is set for this path. The source still opens and is simply empty, since the result
    // is not the marker.
    QCOMPARE(fetch(QStringLiteral("/absent"), columns), Rows{});
}

void TestPagrexTextDataSource::runsToPdf_data()
{
    QTest::addColumn<double>("detailHeight");
    QTest::addColumn<int>("pages");
    // On a 100 x 50 mm page with 5 mm margins and a 10 mm footer, 5 mm rows
    // share one page and 20 mm rows take a page each.
    QTest::newRow("one page") << 5.0 << 1;
    // The 50 mm page loses 10 mm to margins and 10 mm to the footer, which leaves 30 mm. Three 5
    // mm rows need 15 mm and fit, while two 20 mm rows would need 40 mm.
    QTest::newRow("page per row") << 20.0 << 3;
}

// The rows are out of sort order so that the PDF can only show them in
// file order if the run read the file row by row.
void TestPagrexTextDataSource::runsToPdf()
{
    QFETCH(double, detailHeight);
    QFETCH(int, pages);
    const QString data = writeFile(QStringLiteral("units.txt"), "serial;model\nSN-C3;Gamma\nSN-A1;Alpha\nSN-B2;Beta\n");
    const QString source = QStringLiteral("<datasource id=\"ds\" type=\"txt\" source=\"file\" "
                                          "columnDelimiter=\"semicolon\" hasColumnHeader=\"true\">%1</datasource>")
                               .arg(data.toHtmlEscaped());
    // The expressions join the source id ds with a column name from the file's header line, so
    // they resolve only if that line was read as names.
    const QString items = QStringLiteral(
        "<testtext id=\"sn\" posX=\"0\" posY=\"0\" width=\"40\" height=\"5\">$D{ds.serial}</testtext>"
        "<testtext id=\"md\" posX=\"45\" posY=\"0\" width=\"40\" height=\"5\">$D{ds.model}</testtext>");
    RunSupport::Page page;
    page.size = QStringLiteral("<pagesize width=\"100\" height=\"50\">CUSTOM</pagesize>");
    page.margin = 5;
    Pagrex pagrex;
    pagrex.setReportXml(RunSupport::report(source, items, detailHeight, page));
    const QString pdf = TestEnv::outputPath(QStringLiteral("textsource-%1.pdf").arg(QTest::currentDataTag()));
    // A PDF from an earlier run would otherwise satisfy the checks even if this run wrote nothing.
    QFile::remove(pdf);
    pagrex.runReportToPdf(pdf);
    QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));

    const QString text = RunSupport::pdfText(pdf);
    const QStringList serials{"SN-C3", "SN-A1", "SN-B2"};
    QCOMPARE(RunSupport::inOrder(text, serials), serials);
    QCOMPARE(RunSupport::pdfPages(pdf), pages);
    // Each row's fields share a printed line; the header line is no row.
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QStringList models{"Gamma", "Alpha", "Beta"};
    for (int row = 0; row < serials.size(); ++row) {
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const QString &l) { return l.contains(serials.at(row)); });
        // Must come before the dereference below, as a serial missing from the text leaves the
        // iterator at the end.
        QVERIFY(line != lines.end());
        QVERIFY2(line->contains(models.at(row)), qPrintable(*line));
    }
    // The search is case-sensitive, and neither word occurs in the data, so a hit would mean that
    // the header was printed as a row.
    QVERIFY(!text.contains(QLatin1String("serial")));
    QVERIFY(!text.contains(QLatin1String("model")));
}

QTEST_MAIN(TestPagrexTextDataSource)
#include "tst_pagrextextdatasource.moc"
