/*
 * Checks how the XML test-data file is read, written and turned into data for a report, with no
 * editor window involved. The tests write a small file under the default name, load it into a
 * report definition or a four-column item model, and compare the result as compact text. The
 * temporary folder has to be current before anything is loaded, because the default name is
 * resolved against it. The last test carries one string list through a whole engine run to the
 * printed PDF.
 */
#include "report/designer/pxdtestdatafile.h"
#include "report/designer/pxdtestdatawindow.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/items/pagrexitemsregistration.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// QVERIFY leaves only this helper when the open fails: the test is marked as failed, but the
// caller carries on. The QFile closes on return, so the bytes are on disk before the next read.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Returns the trimmed standard output and does not look at the exit code. A program that cannot
// start gives an empty string, which then fails the caller's comparison.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// One table per line: "id|type|enabled|content", the content with \n.
QByteArray testData(const QStringList &tables, const QByteArray &between = QByteArray())
{
    // The text in between lands right after the root's start tag, before the first table. That
    // lets a data row open an element there and close it behind the last table.
    QByteArray xml = QByteArray(kHead) + "<PagrexTestData version=\"1.0\">\n" + between;
    for (const QString &table : tables) {
        // A table needs all four fields, and its content must hold no '|', since only the fourth
        // part is used.
        const QStringList parts = table.split(QLatin1Char('|'));
        xml += QStringLiteral("<data id=\"%1\" type=\"%2\" enabled=\"%3\">%4</data>\n")
                   .arg(parts.at(0), parts.at(1), parts.at(2), parts.at(3).toHtmlEscaped())
                   .toUtf8();
    }
    return xml + "</PagrexTestData>\n";
}

// The cells of a model, rows joined by ";" and cells by ",".
QString cells(const QAbstractItemModel *model)
{
    // An id can be registered with a null model. It gets a text of its own, so it differs from a
    // model with no rows.
    if (!model)
        return QStringLiteral("<none>");
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->index(r, c).data(Qt::EditRole).toString();
        rows << row.join(QLatin1Char(','));
    }
    // The size goes in front because empty cells are hard to count in the joined text: rows of 2
    // and 4 fields give "2x4:0,1,,;a,b,c,d".
    return QStringLiteral("%1x%2:").arg(model->rowCount()).arg(model->columnCount()) + rows.join(QLatin1Char(';'));
}

} // namespace

class tst_PxdTestDataFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Read before the temporary folder becomes current and restored in cleanupTestCase, so that
    // the folder is no longer the current one when m_dir removes it.
    QString m_oldCurrent;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        registerPagrexItems();
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCurrent); }
    // Runs before each data row too, so the row without a file does not find the one its
    // predecessor wrote.
    void init() { QFile::remove(PxdTestDataWindow::defaultFileName()); }

    // The three expectation columns hold "id=value" entries joined by "|": list lines joined by
    // "/", models in the form of cells(), parameters as their plain text.
    void registersEnabledTables_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("lists");
        QTest::addColumn<QString>("models");
        QTest::addColumn<QString>("parameters");

        // The line break at the end closes the third line and does not start a fourth, empty one.
        QTest::newRow("a list of three lines")
            << testData({"L|list|true|one\ntwo\nthree\n"}) << "L=one/two/three" << "" << "";
        // The widest line sets the column count: the first line has 2 fields, the second 4, so the
        // first row is filled up with two empty cells.
        QTest::newRow("a model of 2 then 4 fields")
            << testData({"M|model|true|0\t1\na\tb\tc\td\n"}) << "" << "M=2x4:0,1,,;a,b,c,d" << "";
        // A parameter is not split into lines: the empty line and the final line break stay in its
        // value.
        QTest::newRow("a parameter over an empty line")
            << testData({"P|spar|true|a\n\nb\n"}) << "" << "" << "P=a\nb\n";
        QTest::newRow("a disabled table is absent")
            << testData({"L|list|false|x\n", "M|model|false|x\n", "P|spar|false|x\n"}) << "" << "" << "";
        QTest::newRow("type table reads as a list")
            << testData({"T|table|true|x\ny\n"}) << "T=x/y" << "" << "";
        // Only the exact text "true" enables a table here; neither "True" nor "1" does.
        QTest::newRow("enabled True reads as disabled")
            << testData({"T|list|True|x\n", "U|list|1|y\n"}) << "" << "" << "";
        // The replace closes the options element behind the table, so the table sits inside it and
        // must still be found. The unknown element and its child are skipped.
        QTest::newRow("an options element passes")
            << testData({"L|list|true|x\n"}, "<options><skipped a=\"1\"><deep/></skipped>")
                   .replace("</PagrexTestData>", "</options></PagrexTestData>")
            << "L=x" << "" << "";
        // One tab separates two empty fields, so the line counts as a row of two cells; the line
        // "z" is padded to the same width.
        QTest::newRow("a line of tabs is a row")
            << testData({"M|model|true|\t\nz\n"}) << "" << "M=2x2:,;z," << "";
        QTest::newRow("two models and two parameters keep their own rows")
            << testData({"A|model|true|1\n", "B|model|true|2\n3\n", "P|spar|true|p\n", "Q|spar|true|q\n"})
            << "" << "A=1x1:1|B=2x1:2;3" << "P=p\n|Q=q\n";
        QTest::newRow("an empty model table registers none")
            << testData({"M|model|true|\n\n"}) << "" << "M=<none>" << "";
        // A null byte array, as opposed to an empty one, tells the test to write no file at all.
        QTest::newRow("a missing file succeeds with nothing") << QByteArray() << "" << "" << "";
    }
    void registersEnabledTables()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, lists);
        QFETCH(QString, models);
        QFETCH(QString, parameters);
        if (!file.isNull())
            writeFile(PxdTestDataWindow::defaultFileName(), file);

        QObject report;
        auto *definition = new PagrexDef(&report);
        QVERIFY(loadTestDataSources(PxdTestDataWindow::defaultFileName(), definition));

        QStringList seen;
        const QStringList expectedLists = lists.isEmpty() ? QStringList() : lists.split(QLatin1Char('|'));
        // Lists are fetched by the ids of the expected text, so the joined result has the same
        // order and form as that text.
        for (const QString &entry : expectedLists) {
            const QString id = entry.section(QLatin1Char('='), 0, 0);
            seen << id + QLatin1Char('=') + definition->lookups().stringList(id).join(QLatin1Char('/'));
        }
        QCOMPARE(seen.join(QLatin1Char('|')), lists);

        QStringList modelTexts;
        // Walks the whole map and not just the expected ids, so a model registered by mistake,
        // such as one from a disabled table, fails the comparison.
        for (auto it = definition->lookups().itemModels().cbegin(); it != definition->lookups().itemModels().cend(); ++it) {
            modelTexts << it.key() + QLatin1Char('=') + cells(it.value());
            if (it.value())
                QCOMPARE(it.value()->parent(), definition);
        }
        QCOMPARE(modelTexts.join(QLatin1Char('|')), models);

        QStringList parameterTexts;
        const QVariantMap &values = definition->parameters();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // toString() would also accept a number or a bool, so the stored type is checked on
            // its own.
            QCOMPARE(it.value().userType(), int(QMetaType::QString));
            parameterTexts << it.key() + QLatin1Char('=') + it.value().toString();
        }
        QCOMPARE(parameterTexts.join(QLatin1Char('|')), parameters);
    }

    // The models of a run go with the run's report object.
    void modelsGoWithTheReport()
    {
        writeFile(PxdTestDataWindow::defaultFileName(), testData({"M|model|true|1\n"}));
        // A QPointer turns null when its object is destroyed, which makes the deletion visible
        // without touching freed memory.
        QPointer<QAbstractItemModel> first;
        QPointer<QAbstractItemModel> second;
        {
            QObject report;
            auto *definition = new PagrexDef(&report);
            QVERIFY(loadTestDataSources(PxdTestDataWindow::defaultFileName(), definition));
            first = definition->lookups().itemModels().value(QStringLiteral("M"));
            QVERIFY(first);
            // A second run of the same report replaces and frees the first model.
            QVERIFY(loadTestDataSources(PxdTestDataWindow::defaultFileName(), definition));
            second = definition->lookups().itemModels().value(QStringLiteral("M"));
            QVERIFY(second);
            // No event loop runs between the load and this check, so the old model must be deleted
            // at once and not merely scheduled for deletion.
            QVERIFY(!first);
            QCOMPARE(cells(second), QStringLiteral("1x1:1"));
        }
        QVERIFY(!second);
    }

    // An empty message means that only the failure is checked, because that wording is not fixed
    // here. The rows column counts the tables still in the model after the failed read: with a
    // child inside the second table, the complete first one stays, giving 1.
    void readerErrors_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");

        const QString wrongRoot = QStringLiteral("The file is not an PagrexTestData version 1.0 test data file.");
        QTest::newRow("wrong root") << QByteArray(kHead) + "<Other version=\"1.0\"/>\n" << wrongRoot << 0;
        QTest::newRow("wrong version") << QByteArray(kHead) + "<PagrexTestData version=\"2.0\"/>\n" << wrongRoot << 0;
        QTest::newRow("child inside data")
            << QByteArray(kHead) + "<PagrexTestData version=\"1.0\"><data id=\"a\">x</data>"
                                   "<data id=\"b\">x<b/></data></PagrexTestData>"
            << "" << 1;
        QTest::newRow("malformed") << QByteArray(kHead) + "<PagrexTestData version=\"1.0\"><data>" << "" << 0;
    }
    // Compares two behaviours on the same broken file: the reader keeps the tables it finished
    // before the error, while loadTestDataSources must register nothing at all.
    void readerErrors()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QFETCH(int, rows);
        writeFile(PxdTestDataWindow::defaultFileName(), file);
        QStandardItemModel model(0, 4);
        PxdTestDataReader reader;
        reader.setModel(&model);
        QVERIFY(!reader.read(PxdTestDataWindow::defaultFileName()));
        if (!message.isEmpty())
            QCOMPARE(reader.errorString(), message);
        QVERIFY(reader.lineNumber() > 0);
        QCOMPARE(model.rowCount(), rows);

        auto *definition = new PagrexDef(this);
        // The id is that of the intact first table in the "child inside data" row, so a partial
        // registration would overwrite "kept".
        definition->lookups().addStringList(QStringLiteral("a"), {QStringLiteral("kept")});
        QVERIFY(!loadTestDataSources(PxdTestDataWindow::defaultFileName(), definition));
        QCOMPARE(definition->lookups().stringList(QStringLiteral("a")), QStringList{QStringLiteral("kept")});
        QVERIFY(definition->lookups().itemModels().isEmpty());
        delete definition;
    }

    // Covers an empty model, a round trip with markup characters, tabs and line breaks, and a path
    // that cannot be written.
    void writerRoundTrip()
    {
        const QString empty = m_dir.filePath(QStringLiteral("empty.xml"));
        QStandardItemModel none(0, 4);
        PxdTestDataWriter writer;
        writer.setModel(&none);
        QVERIFY(writer.write(empty));
        QFile file(empty);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PagrexTestData version=\"1.0\"/>\n"));
        QStandardItemModel read(0, 4);
        PxdTestDataReader reader;
        reader.setModel(&read);
        QVERIFY(reader.read(empty));
        QCOMPARE(read.rowCount(), 0);

        QStandardItemModel tables(0, 4);
        PxdTestDataWindow::addDataRow(&tables, {QStringLiteral("a<&>"), PxdTestItemModel, true, QStringLiteral("1\t2\n<x>\n")});
        PxdTestDataWindow::addDataRow(&tables, {QStringLiteral("p"), PxdTestStringParameter, false, QString()});
        const QString full = m_dir.filePath(QStringLiteral("full.xml"));
        PxdTestDataWriter second;
        second.setModel(&tables);
        QVERIFY(second.write(full));
        // An outside XML tool looks at the attributes, so an error that writer and reader share
        // cannot cancel itself out. XPath counts from 1, so data[1] is row 0.
        QCOMPARE(run(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("string(//data[1]/@type)"), full}),
                 QStringLiteral("model"));
        QCOMPARE(run(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("string(//data[2]/@enabled)"), full}),
                 QStringLiteral("false"));
        QStandardItemModel back(0, 4);
        PxdTestDataReader again;
        again.setModel(&back);
        QVERIFY(again.read(full));
        QCOMPARE(back.rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 4; ++column)
                QCOMPARE(back.index(row, column).data(Qt::EditRole), tables.index(row, column).data(Qt::EditRole));
        }
        // The parent folder does not exist, and the writer must report that through its return
        // value.
        QVERIFY(!second.write(m_dir.filePath(QStringLiteral("no/such/folder.xml"))));
    }

    // A report over a string list that only the test-data file registers.
    void engineRunPrintsTheList()
    {
        writeFile(PxdTestDataWindow::defaultFileName(),
                  testData({"lines|list|true|Alpha line\nBravo line\nCharlie line\n"}));
        const QString pdf = m_dir.filePath(QStringLiteral("run.pdf"));
        Pagrex pagrex;
        pagrex.setReportXml(QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Pagrex version=\"2.20.1\" name=\"t\" type=\"report\">"
            "<options><pagesize>A4</pagesize></options>"
            "<datasources><datasource id=\"L\" type=\"list\" listID=\"lines\"/></datasources>"
            "<details><detail id=\"d\" datasource=\"L\" height=\"8\"><items>"
            "<field id=\"f\" posX=\"10\" posY=\"1\" width=\"80\" height=\"6\" fontName=\"Liberation Sans\" "
            "fontSize=\"10\">L.col0</field></items></detail></details></Pagrex>"));
        // The report XML names the list only by its id "lines"; its contents have to be in the
        // definition before the run starts.
        QVERIFY(loadTestDataSources(PxdTestDataWindow::defaultFileName(), pagrex.reportDef()));
        pagrex.runReportToPDF(pdf);
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        const QStringList lines = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The pattern keeps only text lines ending in "line". Comparing the whole list also proves
        // the order and that no row is printed twice.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("line$"))),
                 (QStringList{"Alpha line", "Bravo line", "Charlie line"}));
    }
};

QTEST_MAIN(tst_PxdTestDataFile)
#include "tst_pxdtestdatafile.moc"
