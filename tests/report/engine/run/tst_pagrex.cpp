/*
 * Runs reports from template text to finished output and checks them from outside: PDF files
 * through pdfinfo and pdftotext, laid-out texts through a recording output, and the course of a
 * run through signal spies. initTestCase() registers the item kind and the row sources that the
 * later tests refer to by name, and creates the database when a server is available. Tests of that
 * database start with TESTDB_REQUIRE(); the others use registered rows, a SQLite file or a
 * definition that is read but not run. Many expected page counts follow from one sum: page height
 * less both margins and the 10 mm page footer of report(), divided by the detail height.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexforwardreading.h"
#include "report/engine/pagrexpdfoutput.h"
#include "report/engine/pagrexpdfwriteroutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsource.h"
#include "report/engine/pagrexsqldatasource.h"
#include "report/engine/pagrexxmldefreader.h"

#include "runsupport.h"
#include "support/report/pagrexrecordingoutput.h"
#include "support/report/pagrextestdatasource.h"
#include "support/report/pagrextesttextitem.h"
#include "support/testdb.h"
#include "support/testenv.h"

#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace RunSupport;

namespace {

// Rows of the serials source: 20 pages of a 13 mm detail on A4.
constexpr int kSerialRows = 400;

// Tests that run this source pass the connection through setProgramContext() and the lot through
// addParameter(). The ORDER BY is needed because the tests compare the order of the serials.
QString sqlSource()
{
    return QStringLiteral("<datasource id=\"ds\" type=\"sql\" connection=\"internal\">"
                          "SELECT SerialNumber FROM Units WHERE LotID = $P{LotID} ORDER BY UnitID</datasource>");
}

// A 100 x 50 mm page with 5 mm margins.
Page smallPage()
{
    // The body is 50 - 2 x 5 - 10 = 30 mm high, so one 20 mm detail fits and three rows make three
    // pages.
    Page page;
    page.size = QStringLiteral("<pagesize width=\"100\" height=\"50\">CUSTOM</pagesize>");
    page.margin = 5;
    return page;
}

// The id doubles as the name under which rows were registered, so "ds" and "serials" find the rows
// of initTestCase().
QString customSource(const QString &id = QStringLiteral("ds"))
{
    return QStringLiteral("<datasource id=\"%1\" type=\"custom\"/>").arg(id);
}

// Records the batch flags each setup() saw and whether setup/cleanup ran.
class FlagOutput : public PagrexRecordingOutput
{
public:
    // Notes the flags before the base class sets up, as three digits for batch, first and last.
    // "110" is the first of several reports in a batch, "101" the last.
    bool setup() override
    {
        flags << QStringLiteral("%1%2%3").arg(runFlags().batchMode).arg(runFlags().firstInBatch).arg(runFlags().lastInBatch);
        return PagrexRecordingOutput::setup();
    }
    void cleanup() override
    {
        ++cleanups;
        PagrexRecordingOutput::cleanup();
    }
    void begin() override
    {
        // Noted in begin() and not in setup(), so the list holds a number for each report that
        // really began.
        reportNumbers << runFlags().reportNumber;
        PagrexRecordingOutput::begin();
    }
    QStringList flags;
    QList<int> reportNumbers;
    // Counted to show that a batch failing before setup() does not clean up either.
    int cleanups = 0;
};

// Answers the next input dialog: a value to confirm, or cancel when empty.
void answerInputDialog(const QVariant &answer, QStringList *seen)
{
    // Must be called before the run. runReport() blocks in the dialog's own event loop, and the
    // zero timer fires there, once the dialog is the active modal widget. The answer is captured
    // by value, but the list behind seen has to outlive the timer.
    QTimer::singleShot(0, [answer, seen]() {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        // Without a dialog the list gets an entry of its own, so the test's comparison shows what
        // went wrong and a null pointer is not followed.
        if (!dialog) {
            seen->append(QStringLiteral("no dialog"));
            return;
        }
        QString kind = QStringLiteral("text");
        // The start value is read before the answer is set, since it shows what the parameter's
        // default put into the dialog.
        QString start = dialog->textValue();
        if (dialog->inputMode() == QInputDialog::IntInput) {
            kind = QStringLiteral("int");
            start = QString::number(dialog->intValue());
        } else if (dialog->inputMode() == QInputDialog::DoubleInput) {
            kind = QStringLiteral("double");
            start = QString::number(dialog->doubleValue());
        }
        // A default of 5 for parameter X gives "int|Get parameter|X:|5", so one string checks the
        // dialog's kind, title, label and start value.
        seen->append(QStringLiteral("%1|%2|%3|%4").arg(kind, dialog->windowTitle(), dialog->labelText(), start));
        // Validity decides, not content: an empty string would still be confirmed, and an invalid
        // QVariant cancels.
        if (!answer.isValid()) {
            dialog->reject();
            return;
        }
        // The value has to go in through the setter of the dialog's mode, because the dialog keeps
        // a separate value for text, integer and double input.
        if (dialog->inputMode() == QInputDialog::IntInput)
            dialog->setIntValue(answer.toInt());
        else if (dialog->inputMode() == QInputDialog::DoubleInput)
            dialog->setDoubleValue(answer.toDouble());
        else
            dialog->setTextValue(answer.toString());
        dialog->accept();
    });
}

} // namespace

class TestPagrex : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests write, and is removed with its content when the test object goes.
    QTemporaryDir m_dir;
    // Stays empty when no test database is available.
    QString m_database;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Returns the full path, so the call can stand where a file name is expected. An existing file
    // of that name is replaced.
    QString writeFile(const QString &name, const QString &content) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(content.toUtf8());
        return path(name);
    }
    // With the three rows of "ds" this lays out three pages, one row on each. The marker is the
    // text of item "t", which the tests look up by that id.
    QString simpleReport(const QString &marker = QStringLiteral("row $D{ds.n}")) const
    {
        const Page page = smallPage();
        return report(customSource(), text(QStringLiteral("t"), marker), 20, page);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qRegisterMetaType<PagrexDef *>();
        // The templates in these tests are built from testtext items, so their kind is registered
        // before the first template is read.
        PagrexTestTextItem::registerKind();
        PagrexTestDataSource::registerSource(QStringLiteral("ds"), {QStringLiteral("n")}, {{1}, {2}, {3}});
        PagrexTestDataSource::Rows serials;
        // Padding to five digits keeps a serial from being part of another: "SN-00001" does not
        // occur in "SN-00010", whereas "SN-1" would occur in "SN-10". The text search in
        // runToPdfWritesTextAsText() relies on this.
        for (int n = 1; n <= kSerialRows; ++n)
            serials.append({QStringLiteral("SN-%1").arg(n, 5, 10, QLatin1Char('0'))});
        PagrexTestDataSource::registerSource(QStringLiteral("serials"), {QStringLiteral("sn")}, serials);
        // The database comes last, so leaving early here still gives the other tests their item
        // kind and rows.
        if (!TestDb::available())
            return;
        m_database = TestDb::createDatabase({QStringLiteral("tests/report/engine/run/data/units.sql")});
        QVERIFY(!m_database.isEmpty());
        QVERIFY(TestDb::open(TestDb::privateConnection(), m_database).isOpen());
    }

    // Run to PDF.

    void runToPdf_data()
    {
        // The page counts come from three rows. A4 has 297 - 20 - 10 = 267 mm of body and
        // EXECUTIVE 254 - 20 - 10 = 224 mm; both hold two 100 mm details, which makes two pages.
        // The custom page holds one 20 mm detail, which makes three.
        QTest::addColumn<int>("outputType");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<double>("detailHeight");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("size");
        const QString custom = QStringLiteral("<pagesize width=\"100\" height=\"50\">CUSTOM</pagesize>");
        // Both PDF outputs get the same cases and must agree on page count and size; runToPdf()
        // picks the method to call by this number.
        for (int type : {3, 16}) {
            const QByteArray name = type == 3 ? "pdf output" : "pdf writer";
            QTest::newRow(name + " A4") << type << "<pagesize>A4</pagesize>" << "portrait" << 100.0 << 2 << "210x297";
            QTest::newRow(name + " custom") << type << custom << "portrait" << 20.0 << 3 << "100x50";
            // Landscape does not swap a custom size: the page stays 100 x 50 mm as given.
            QTest::newRow(name + " custom landscape")
                << type << custom << "landscape" << 20.0 << 3 << "100x50";
            QTest::newRow(name + " executive") << type << "<pagesize>EXECUTIVE</pagesize>" << "portrait" << 100.0
                                                << 2 << "191x254";
        }
    }
    void runToPdf()
    {
        TESTDB_REQUIRE();
        QFETCH(int, outputType);
        QFETCH(QString, pageSize);
        QFETCH(QString, orientation);
        QFETCH(double, detailHeight);
        QFETCH(int, pages);
        QFETCH(QString, size);
        Page page;
        page.size = pageSize;
        page.orientation = orientation;
        // The tall details belong to the A4 and EXECUTIVE cases with 10 mm margins. The 20 mm ones
        // belong to the custom page, where 5 mm margins leave room for one row.
        page.margin = detailHeight > 50 ? 10 : 5;
        Pagrex pagrex;
        pagrex.setReportXml(report(sqlSource(), text(QStringLiteral("sn"), QStringLiteral("$D{ds.SerialNumber}")),
                                   detailHeight, page));
        pagrex.setProgramContext(QStringLiteral("1"), QByteArray(), TestDb::privateConnection());
        pagrex.addParameter(QStringLiteral("LotID"), 42);
        // The output type and data tag are part of the name, so no case reads the PDF of another.
        const QString file = path(QStringLiteral("run-%1-%2.pdf").arg(outputType).arg(QTest::currentDataTag()));
        if (outputType == 3)
            pagrex.runReportToPdf(file);
        else
            pagrex.runReportToPdfWriter(file, 300);
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        // The output made for the PDF run is no longer set once the run has ended.
        QVERIFY(!pagrex.output());
        QCOMPARE(pdfPages(file), pages);
        // Expects the same size for every page, for example three times "100x50", so a single page
        // of another size fails.
        QCOMPARE(pdfPageSizes(file), QStringList(QVector<QString>(pages, size).toList()));
        const QString text = pdfText(file);
        QStringList pageWords;
        for (int n = 1; n <= pages; ++n)
            pageWords << QStringLiteral("Page %1").arg(n);
        // SN-X2001 is searched for but not expected, so a run that prints it despite the LotID
        // parameter fails here.
        QCOMPARE(inOrder(text, {"SN-A1001", "SN-B1002", "SN-C1003", "SN-X2001"}),
                 (QStringList{"SN-A1001", "SN-B1002", "SN-C1003"}));
        // Checks that the footers count up through the file: each "Page n" appears once and in
        // order.
        QCOMPARE(inOrder(text, pageWords), pageWords);
    }

    // The PDF holds its text as text in an embedded font subset, not as
    // outlines: every serial reads back, and pages stay small.
    void runToPdfWritesTextAsText()
    {
        Page page;
        page.size = QStringLiteral("<pagesize>A4</pagesize>");
        page.margin = 10;
        Pagrex pagrex;
        // 267 mm of page body under the footer: 20 rows of 13 mm a page.
        // A row as full as a unit list's: three lines of text.
        const QString row = text(QStringLiteral("sn"), QStringLiteral("$D{serials.sn} Latitude 5490"), 0, 4)
                            + text(QStringLiteral("cpu"), QStringLiteral("Core i5-8350U 16 GB 512 GB SSD"), 4, 4)
                            + text(QStringLiteral("grade"), QStringLiteral("Grade A, erased and tested"), 8, 4);
        // report() ties its detail to "ds", while the source declared here is "serials", so the
        // detail's attribute is rewritten to match.
        pagrex.setReportXml(report(customSource(QStringLiteral("serials")), row, 13, page)
                                .replace(QStringLiteral("datasource=\"ds\""), QStringLiteral("datasource=\"serials\"")));
        const QString file = path(QStringLiteral("text-as-text.pdf"));
        pagrex.runReportToPdf(file);
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        const int pages = pdfPages(file);
        // 267 / 13 gives 20 whole rows a page, and 400 / 20 makes 20 pages.
        QCOMPARE(pages, kSerialRows / 20);
        const QString content = pdfText(file);
        for (int n = 1; n <= kSerialRows; ++n) {
            const QString serial = QStringLiteral("SN-%1").arg(n, 5, 10, QLatin1Char('0'));
            QVERIFY2(content.contains(serial), qPrintable(serial));
        }
        // The limit grows with the page count: 20 pages allow 20 x 100 x 1024 = 2,048,000 bytes.
        // Glyphs drawn as outlines would repeat their shapes for each of the 400 rows.
        QVERIFY2(QFileInfo(file).size() < qint64(pages) * 100 * 1024, qPrintable(QString::number(QFileInfo(file).size())));
    }

    // A report that reads its SQL source once, first row to last, reads it
    // forward only for the run; a second pass or a scan of the source in the
    // report footer needs the rows again and keeps the scrollable query.
    // Either way every row prints, the scan too.
    void sqlSourceReadOnceReadsForwardOnly_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<bool>("forwardOnly");
        // The scan prints one "x" per row between brackets, so the three rows of the lot must give
        // "[xxx]". A scan that starts after the last row was read, without getting the rows again,
        // would print fewer.
        const QString scan = QStringLiteral("<reportfooter height=\"10\">%1</reportfooter>")
                                 .arg(text(QStringLiteral("all"), QStringLiteral("[$SCAN{ds}x$ENDSCAN{}]")));
        QTest::newRow("read once") << QString() << QString() << true;
        QTest::newRow("second pass") << "<doublePass>true</doublePass>" << QString() << false;
        QTest::newRow("scan in the report footer") << QString() << scan << false;
    }
    void sqlSourceReadOnceReadsForwardOnly()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, options);
        QFETCH(QString, footer);
        QFETCH(bool, forwardOnly);
        const Page page = smallPage();
        QString xml = report(sqlSource(), text(QStringLiteral("sn"), QStringLiteral("$D{ds.SerialNumber}")), 20, page,
                             footer);
        // The option goes in right behind the opening tag; an empty one leaves the template as it
        // was.
        xml.replace(QStringLiteral("<options>"), QStringLiteral("<options>") + options);
        Pagrex pagrex;
        pagrex.setReportXml(xml);
        pagrex.setProgramContext(QStringLiteral("1"), QByteArray(), TestDb::privateConnection());
        pagrex.addParameter(QStringLiteral("LotID"), 42);
        QList<bool> readForward;
        // The query is looked at during the run, at each page, because the run gives the source
        // its own setting back at the end. A missing source or query counts as not forward only.
        connect(&pagrex, QOverload<int>::of(&Pagrex::pageProgress), this, [&pagrex, &readForward] {
            auto *sql = qobject_cast<PagrexSQLDataSource *>(pagrex.reportDef()->sources().dataSource(QStringLiteral("ds")));
            readForward << (sql && sql->query() && sql->query()->isForwardOnly());
        });
        const QString file = path(QStringLiteral("read-once-%1.pdf").arg(QTest::currentDataTag()));
        pagrex.runReportToPdf(file);
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        // Needed for the next comparison: with no page reported, both lists would be empty and
        // compare equal.
        QVERIFY(!readForward.isEmpty());
        QCOMPARE(readForward, QList<bool>(QVector<bool>(readForward.size(), forwardOnly).toList()));
        const QString content = pdfText(file);
        QCOMPARE(inOrder(content, {"SN-A1001", "SN-B1002", "SN-C1003"}), (QStringList{"SN-A1001", "SN-B1002", "SN-C1003"}));
        if (!footer.isEmpty())
            QVERIFY2(content.contains(QLatin1String("[xxx]")), qPrintable(content));
    }

    // What lets a run read a source forward only: it is the source of one
    // detail and no text seeks a row, steps ahead or runs the query again;
    // the run gives the source back as it found it.
    void readOnceDecision_data()
    {
        // Starts from a plain column that is read row by row, then adds one thing at a time that
        // might need a row again. Only a scan of a different source leaves "ds" readable in one
        // pass.
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("beforeDetails");
        QTest::addColumn<QString>("moreDetails");
        QTest::addColumn<bool>("readsOnce");
        const QString serial = text(QStringLiteral("sn"), QStringLiteral("$D{ds.SerialNumber}"));
        QTest::newRow("column read row by row") << serial << QString() << QString() << true;
        QTest::newRow("scan of another source")
            << serial + text(QStringLiteral("o"), QStringLiteral("$SCAN{other}x$ENDSCAN{}")) << QString() << QString()
            << true;
        // The index after the comma asks for a given row instead of the current one, which a
        // forward-only query cannot go back to.
        QTest::newRow("row index") << text(QStringLiteral("sn"), QStringLiteral("$D{ds.SerialNumber, 1}")) << QString()
                                   << QString() << false;
        // Printing on @NEXT needs a look at the row after the current one, so the source does not
        // count as read once.
        QTest::newRow("step ahead") << serial + QStringLiteral("<testtext id=\"n\" printWhen=\"@NEXT\">x</testtext>")
                                    << QString() << QString() << false;
        // The variable calls update() on the source, so the query can run a second time while the
        // report is being laid out.
        QTest::newRow("query run again")
            << serial << QStringLiteral("<variables><variable id=\"v\" funcType=\"count\">ds.update()</variable></variables>")
            << QString() << false;
        // The second detail reads the same source from the start after the first has used up its
        // rows.
        QTest::newRow("two details")
            << serial << QString()
            << QStringLiteral("<detail datasource=\"ds\" height=\"5\"><items>%1</items></detail>").arg(serial) << false;
    }
    // Needs no database: the template is read into a definition and judged, but its query is not
    // run.
    void readOnceDecision()
    {
        QFETCH(QString, items);
        QFETCH(QString, beforeDetails);
        QFETCH(QString, moreDetails);
        QFETCH(bool, readsOnce);
        // Both sources are declared in every case, although just one case scans "other".
        QString xml = report(sqlSource() + customSource(QStringLiteral("other")), items, 20);
        xml.replace(QStringLiteral("<details>"), beforeDetails + QStringLiteral("<details>"));
        xml.replace(QStringLiteral("</details>"), moreDetails + QStringLiteral("</details>"));
        PagrexDef definition;
        PagrexXMLDefReader reader(&definition);
        QVERIFY2(reader.read(nullptr, xml), qPrintable(definition.error().message()));
        // Shows that the added detail really reached the definition; otherwise the "two details"
        // case would judge a template with one.
        QCOMPARE(definition.details().size(), moreDetails.isEmpty() ? 1 : 2);
        const PagrexDataSource *source = definition.sources().dataSource(QStringLiteral("ds"));
        QVERIFY(source);
        QCOMPARE(PagrexForwardReading::readsOnce(definition, *source), readsOnce);
        auto *sql = qobject_cast<PagrexSQLDataSource *>(definition.sources().dataSource(QStringLiteral("ds")));
        QVERIFY(sql);
        {
            // The reading object works by scope: its constructor switches the sources that are
            // read once to forward only, and its destructor puts the setting back. The inner block
            // ends its life before the check below.
            const PagrexForwardReading reading(&definition);
            QCOMPARE(sql->forwardOnly(), readsOnce);
        }
        // The template's own setting is back after the run.
        QVERIFY(!sql->forwardOnly());
    }

    // A forward-only query cannot tell how many rows it has: an empty result
    // of a template's own SQLite connection is still empty, as it is when
    // read scrollable (no detail prints, and where the source must have rows
    // the run fails), and a full one prints every row.
    void forwardOnlySqliteResultKnowsWhenEmpty_data()
    {
        // Crosses three ways of reading with three results, nine cases in all. Lot 0 matches no
        // row and lot 42 matches two. The last way uses two passes to keep the query scrollable,
        // as a measure for the other two.
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("lot");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("succeeds");
        const QString mustHaveRows = QStringLiteral(" allowEmpty=\"false\"");
        const QString twoPasses = QStringLiteral("<doublePass>true</doublePass>");
        const QList<QPair<QByteArray, QPair<QString, QString>>> readings = {
            {"chosen by the run", {QString(), QString()}},
            {"marked in the template", {QStringLiteral(" fwOnly=\"true\""), QString()}},
            {"scrollable", {QString(), twoPasses}}};
        for (const auto &reading : readings) {
            const QByteArray &tag = reading.first;
            const QString &marked = reading.second.first;
            const QString &options = reading.second.second;
            QTest::newRow(tag + ", empty") << marked << options << 0 << QStringList() << true;
            // Same empty result as the case before, but the source now insists on rows, so the run
            // has to fail.
            QTest::newRow(tag + ", empty, rows needed") << marked + mustHaveRows << options << 0 << QStringList()
                                                        << false;
            QTest::newRow(tag + ", rows") << marked + mustHaveRows << options << 42
                                          << QStringList{"row:SN-A1001", "row:SN-B1002"} << true;
        }
    }
    void forwardOnlySqliteResultKnowsWhenEmpty()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, options);
        QFETCH(int, lot);
        QFETCH(QStringList, rows);
        QFETCH(bool, succeeds);
        // All nine cases share this file, which is why the table is dropped and built anew each
        // time.
        const QString database = path(QStringLiteral("units.sqlite"));
        {
            // The connection and the query live in this block because removeDatabase() expects no
            // object to use the connection any more; Qt warns and leaves queries broken otherwise.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sqlite-rows"));
            db.setDatabaseName(database);
            QVERIFY(db.open());
            QSqlQuery query(db);
            query.exec(QStringLiteral("DROP TABLE IF EXISTS Units"));
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE Units (UnitID INTEGER PRIMARY KEY, LotID INTEGER, "
                                              "SerialNumber TEXT)")));
            // The unit of lot 7 must not print in any case.
            QVERIFY(query.exec(QStringLiteral("INSERT INTO Units VALUES (1001, 42, 'SN-A1001'), (1002, 42, 'SN-B1002'), "
                                              "(2001, 7, 'SN-X2001')")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("sqlite-rows"));
        // The template names the driver and file itself, so the test sets no program context. The
        // additional attributes go in before the tag closes.
        const QString source = QStringLiteral("<datasource id=\"ds\" type=\"sql\" connection=\"external\" "
                                              "connID=\"lite\" driver=\"QSQLITE\" database=\"%1\"%2>"
                                              "SELECT SerialNumber FROM Units WHERE LotID = $P{LotID} ORDER BY UnitID"
                                              "</datasource>")
                                   .arg(database, attributes);
        const Page page = smallPage();
        Pagrex pagrex;
        // The "row:" prefix makes a detail visible even when its serial is empty.
        QString xml = report(source, text(QStringLiteral("sn"), QStringLiteral("row:$D{ds.SerialNumber}")), 20, page);
        xml.replace(QStringLiteral("<options>"), QStringLiteral("<options>") + options);
        pagrex.setReportXml(xml);
        pagrex.addParameter(QStringLiteral("LotID"), lot);
        const QString file = path(QStringLiteral("sqlite-%1.pdf").arg(QTest::currentDataTag()));
        pagrex.runReportToPdf(file);
        QCOMPARE(pagrex.lastRunSucceeded(), succeeds);
        // A failed run is checked by its message alone, and its file is not read.
        if (!succeeds) {
            QVERIFY2(pagrex.lastErrorMessage().contains(QLatin1String("Data not found in datasource: ds")),
                     qPrintable(pagrex.lastErrorMessage()));
            return;
        }
        const QString content = pdfText(file);
        QCOMPARE(inOrder(content, {"row:SN-A1001", "row:SN-B1002", "SN-X2001"}), rows);
        // inOrder() finds just the words it is asked for. Counting the prefix also catches an
        // extra detail without a serial: for the empty lot, one blank detail would give 1 instead
        // of 0.
        QCOMPARE(content.count(QLatin1String("row:")), rows.size());
    }

    void runToPdfRefusesUnwritableFile()
    {
        // Root may write any file with permission bits; this one no one may.
        const QString file = QStringLiteral("/proc/sys/kernel/ostype");
        // Makes sure the file exists and is refused on this system, since the test would prove
        // nothing otherwise.
        QVERIFY(QFileInfo::exists(file) && !QFileInfo(file).isWritable());
        Pagrex pagrex;
        pagrex.setReportXml(simpleReport());
        PagrexRecordingOutput keep;
        keep.setAutoDelete(true);
        pagrex.setOutput(&keep);
        QSignalSpy starts(&pagrex, &Pagrex::reportStarts);
        pagrex.runReportToPdf(file);
        QCOMPARE(pagrex.lastErrorMessage(), QStringLiteral("File is not writable: ") + file);
        QVERIFY(!pagrex.lastRunSucceeded());
        // The file is checked before the report starts, so listeners do not hear of a run that
        // cannot write.
        QCOMPARE(starts.count(), 0);
        QCOMPARE(pagrex.output(), &keep); // nothing replaced
        pagrex.setOutput(nullptr);
    }

    // Definition sources.

    void definitionSources_data()
    {
        // Type 5 takes the definition from text and type 0 from a file. The section count tells a
        // load that read a template from one that just reported success.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("sections");
        const QString good = simpleReport();
        QTest::newRow("text, empty") << 5 << QString() << QString() << false
                                     << "Report definition XML string is undefined." << 0;
        QTest::newRow("text") << 5 << QString() << good << true << QString() << 1;
        // The %1 is filled with the full path in the test function.
        QTest::newRow("missing file") << 0 << "missing.xml" << QString() << false << "Cannot open file %1" << 0;
        QTest::newRow("malformed file") << 0 << "bad.xml" << "<Pagrex version=\"2.20\">\n<options>\n</Pagrex>"
                                        << false << "Parse error in file %1 at line 3, column 9:\nOpening and ending tag mismatch." << 0;
        QTest::newRow("file") << 0 << "good.xml" << good << true << QString() << 1;
        // Types 2 and 9 do not read the file: load() reports success without an error, but the
        // definition has no detail.
        QTest::newRow("reserved 2") << 2 << "good.xml" << good << true << QString() << 0;
        QTest::newRow("unknown 9") << 9 << "good.xml" << good << true << QString() << 0;
    }
    void definitionSources()
    {
        QFETCH(int, type);
        QFETCH(QString, fileName);
        QFETCH(QString, xml);
        QFETCH(bool, loads);
        QFETCH(QString, message);
        QFETCH(int, sections);
        PagrexDef definition;
        PagrexSource source;
        source.setReportDef(&definition);
        source.setSourceType(type);
        if (!fileName.isEmpty()) {
            const QString file = path(fileName);
            // An empty text means the file is not written, which is how "missing.xml" stays
            // missing.
            if (!xml.isEmpty())
                writeFile(fileName, xml);
            source.setFileName(file);
            if (message.contains(QLatin1String("%1")))
                message = message.arg(file);
        } else {
            source.setXmlText(xml);
        }
        PagrexXMLDefReader reader(&definition);
        QCOMPARE(source.load(&reader), loads);
        // An empty expected message matches every text here; the error check on the next line
        // covers the cases that should load.
        QVERIFY2(definition.error().message().startsWith(message), qPrintable(definition.error().message()));
        QCOMPARE(definition.error().hasError(), !loads);
        QCOMPARE(definition.details().size(), sections);
    }

    // load() puts the parameters into the source's own text, both as {{name}} and as $P{name}, and
    // escapes them for XML. The test loads the replaced text again and prints it, to show that the
    // escaping is undone exactly once.
    void substitutionIsForTheNextLoad()
    {
        PagrexDef definition;
        PagrexSource source;
        source.setReportDef(&definition);
        source.setSourceType(PagrexSource::XmlTextSource);
        source.setXmlText(simpleReport(QStringLiteral("{{LotID}} $P{LotID} $P{Name}")));
        source.setParameter(QStringLiteral("LotID"), QStringLiteral("42"));
        source.setParameter(QStringLiteral("Name"), QStringLiteral("<a & 'b'>"));
        PagrexXMLDefReader reader(&definition);
        QVERIFY(source.load(&reader));
        // The value contains each of <, &, ' and >, so a character left unescaped would either
        // break the second load or change the printed text.
        QVERIFY(source.xmlText().contains(QLatin1String("42 42 &lt;a &amp; &apos;b&apos;&gt;")));
        // The text still loads, and the value reads back as it was given.
        definition.reset(false, false, false, false, true);
        PagrexXMLDefReader again(&definition);
        QVERIFY2(source.load(&again), qPrintable(definition.error().message()));
        Pagrex pagrex;
        pagrex.setReportSource(&source);
        auto *out = new PagrexRecordingOutput(254);
        pagrex.setOutput(out, true);
        QVERIFY(pagrex.runReport());
        QCOMPARE(out->texts(QStringLiteral("t")).value(0), QStringLiteral("42 42 <a & 'b'>"));
    }

    void copyAndFileName()
    {
        PagrexSource from;
        from.setParameter(QStringLiteral("A"), QStringLiteral("1"));
        from.setSourceType(5);
        from.setXmlText(QStringLiteral("<x/>"));
        from.setFileName(QStringLiteral("a.xml"));
        // Setting a file name also publishes its folder as an application property; a bare name
        // such as "a.xml" gives ".".
        QCOMPARE(qApp->property("REPORT_PATH").toString(), QStringLiteral("."));
        PagrexSource to;
        to.setParameter(QStringLiteral("B"), QStringLiteral("2"));
        to.copy(from);
        QCOMPARE(to.xmlText(), from.xmlText());
        QCOMPARE(to.sourceType(), 5);
        // copy() takes over the text and type but not the parameters: "to" keeps its own B and
        // does not get A.
        QCOMPARE(to.parameters().keys(), QStringList{QStringLiteral("B")});
    }

    void databaseDefinition_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("message");
        QTest::newRow("row") << "label" << true << QString();
        QTest::newRow("missing row") << "nope" << false << "No report definition found!";
        // The key has to be compared as a plain value. Pasted into the statement, its quotes would
        // make the condition true for the "label" row and load a report.
        QTest::newRow("key is a value") << "label' OR '1'='1" << false << "No report definition found!";
    }
    void databaseDefinition()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, key);
        QFETCH(bool, loads);
        QFETCH(QString, message);
        QSqlQuery insert(QSqlDatabase::database(TestDb::privateConnection()));
        // The row is written for the failing keys too, so those cases fail because of their key
        // and not because the table is empty.
        insert.prepare(QStringLiteral("REPLACE INTO Test_Defs (DefKey, DefText) VALUES ('label', :text)"));
        insert.bindValue(QStringLiteral(":text"), simpleReport());
        QVERIFY(insert.exec());
        PagrexDef definition;
        definition.setProgramContext(QString(), QByteArray(), TestDb::privateConnection());
        PagrexSource source;
        source.setReportDef(&definition);
        source.setSourceType(PagrexSource::DatabaseSource);
        source.setTable(QStringLiteral("Test_Defs"));
        source.setColumn(QStringLiteral("DefText"));
        source.setKeyColumn(QStringLiteral("DefKey"));
        source.setKeyValue(key);
        PagrexXMLDefReader reader(&definition);
        QCOMPARE(source.load(&reader), loads);
        // The expected message is empty for the key that loads, so this also checks that success
        // leaves no error text.
        QCOMPARE(definition.error().message(), message);
        QCOMPARE(definition.details().size(), loads ? 1 : 0);
    }

    // Outputs and their ownership.

    void runWithoutOutput()
    {
        // Covers an output that was not set and one deleted by its owner. In both cases the run
        // returns false without signals and without recording an error, so a caller has the return
        // value to go by.
        Pagrex pagrex;
        pagrex.setReportXml(simpleReport());
        QSignalSpy starts(&pagrex, &Pagrex::reportStarts);
        QSignalSpy ends(&pagrex, &Pagrex::reportEnds);
        QVERIFY(!pagrex.runReport());
        auto *gone = new PagrexRecordingOutput;
        pagrex.setOutput(gone);
        // Deleting the output behind the report's back must leave output() null instead of a
        // dangling pointer.
        delete gone;
        QVERIFY(!pagrex.output());
        QVERIFY(!pagrex.runReport());
        QCOMPARE(starts.count() + ends.count(), 0);
        QVERIFY(!pagrex.hasError());
    }

    void setOutputOwnership_data()
    {
        QTest::addColumn<bool>("autoDelete");
        QTest::newRow("auto-delete on") << true;
        QTest::newRow("auto-delete off") << false;
    }
    void setOutputOwnership()
    {
        QFETCH(bool, autoDelete);
        Pagrex pagrex;
        // The QPointer turns null when the object is deleted, so the test can ask about it without
        // touching freed memory.
        QPointer<PagrexOutput> a = new PagrexRecordingOutput;
        a->setAutoDelete(autoDelete);
        // Lives on the stack, so auto-delete must be off. It is destroyed before pagrex, which
        // forgets a deleted output, as runWithoutOutput() shows.
        PagrexRecordingOutput b;
        b.setAutoDelete(false);
        pagrex.setOutput(a, false);
        pagrex.setOutput(&b, true);
        // The second arguments of setOutput() are the same in both cases, so the flag set on the
        // replaced output decides whether it is deleted.
        QCOMPARE(a.isNull(), autoDelete);
        QCOMPARE(pagrex.output(), &b);
        // Frees the output when auto-delete was off; when it is gone already, this deletes a null
        // pointer, which does nothing.
        delete a.data();
    }

    // Batches.

    void batchRunsEachSourceIntoOneOutput()
    {
        // The batch mixes both kinds of entry, a path ending in .xml and the template text itself.
        const QString file = writeFile(QStringLiteral("first.xml"), simpleReport(QStringLiteral("A$D{ds.n}")));
        Pagrex pagrex;
        pagrex.setBatchSources({file, simpleReport(QStringLiteral("B$D{ds.n}"))});
        auto *out = new FlagOutput;
        pagrex.setOutput(out, true);
        QSignalSpy pages(&pagrex, qOverload<int>(&Pagrex::pageProgress));
        QVERIFY2(pagrex.runReport(), qPrintable(pagrex.lastErrorMessage()));
        // The one output is set up once for each report: first "110" for batch and first, then
        // "101" for batch and last.
        QCOMPARE(out->flags, (QStringList{"110", "101"}));
        QCOMPARE(out->reportNumbers, (QList<int>{1, 2}));
        QCOMPARE(out->texts(QStringLiteral("t")), (QStringList{"A1", "A2", "A3", "B1", "B2", "B3"}));
        QList<int> numbers;
        for (const QList<QVariant> &signal : pages)
            numbers << signal.at(0).toInt();
        // Page numbers run on across the batch: three pages of the first report, then 4 to 6 for
        // the second.
        QCOMPARE(numbers, (QList<int>{1, 2, 3, 4, 5, 6}));
    }

    void batchStopsAtAFailure_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("setups");
        // Only a lower-case ending marks a file name here, so "report.XML" is parsed as template
        // text and fails in the parser, not when opening a file.
        QTest::newRow("upper-case .XML is text") << QStringList{"report.XML"} << "Parse error in file" << 0;
        // The empty second entry is a placeholder that the test replaces with a good report.
        QTest::newRow("failing first entry") << QStringList{"nothing.xml", QString()} << "Cannot open file" << 0;
    }
    void batchStopsAtAFailure()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        QFETCH(int, setups);
        // A sound second entry proves that the batch stops: if it went on, its setup would show up
        // in the flags.
        if (entries.size() > 1)
            entries[1] = simpleReport();
        Pagrex pagrex;
        pagrex.setBatchSources(entries);
        auto *out = new FlagOutput;
        pagrex.setOutput(out, true);
        QSignalSpy changes(&pagrex, &Pagrex::reportDefChange);
        QVERIFY(!pagrex.runReport());
        QVERIFY(pagrex.lastErrorMessage().startsWith(message));
        QCOMPARE(out->flags.size(), setups);
        QCOMPARE(out->cleanups, 0);
        // One change of definition for two entries means the second was not even begun.
        QCOMPARE(changes.count(), 1);
        QVERIFY(!pagrex.lastRunSucceeded());
    }

    void languageHoldsDuringTheRunOnly()
    {
        // French differs from both the run's German and the C locale, so the checks can tell
        // whether the old default came back or some other one.
        const QLocale before(QLocale::French, QLocale::France);
        QLocale::setDefault(before);
        Pagrex pagrex;
        pagrex.setReportXml(simpleReport());
        pagrex.setCurrentLanguage(QStringLiteral("de"));
        pagrex.setOutput(new PagrexRecordingOutput, true);
        QString during;
        // A default-constructed QLocale takes the current default, so this samples the language
        // while pages are being laid out.
        connect(&pagrex, qOverload<int>(&Pagrex::pageProgress), this,
                [&during]() { during = QLocale().name(); });
        QVERIFY(pagrex.runReport());
        QCOMPARE(during, QStringLiteral("de_DE"));
        QCOMPARE(QLocale().name(), before.name());
        // The default locale belongs to the whole process; left at French, it would change number
        // texts in the tests that follow.
        QLocale::setDefault(QLocale::c());
    }

    // Signals.

    void signalTexts()
    {
        Pagrex pagrex;
        pagrex.setReportXml(simpleReport());
        pagrex.setOutput(new PagrexRecordingOutput, true);
        QSignalSpy open(&pagrex, &Pagrex::dataSourceOpen);
        QSignalSpy opened(&pagrex, &Pagrex::dataSourceOpened);
        // Both forms of pageProgress write into the same list, which shows their order: the number
        // first, then the text for the same page.
        QStringList progress;
        connect(&pagrex, qOverload<int>(&Pagrex::pageProgress), this,
                [&progress](int page) { progress << QString::number(page); });
        connect(&pagrex, qOverload<const QString &>(&Pagrex::pageProgress), this,
                [&progress](const QString &text) { progress << text; });
        QVERIFY(pagrex.runReport());
        // value() gives an empty default where a signal is missing, so the test then fails in the
        // comparison and does not read past the list.
        QCOMPARE(open.value(0).value(0).toString(), QStringLiteral("Opening data source: ds"));
        QCOMPARE(opened.value(0).value(0).toString(), QStringLiteral("Data source opened: ds"));
        // The second argument is the number of rows in the opened source.
        QCOMPARE(opened.value(0).value(1).toInt(), 3);
        QCOMPARE(progress.mid(0, 4), (QStringList{"1", "Report is running (page 1)...", "2",
                                                 "Report is running (page 2)..."}));
        QCOMPARE(Pagrex::infoText(), QStringLiteral("Pagrex 2.20.1  Part of Stalwen Manager by Kelvaro."));
    }

    // The per-row and per-section signals reach whoever listens, through the
    // report object as the designer's progress bar hears them, and a report
    // run with no one listening still lays out every row.
    void rowProgressReachesListeners()
    {
        Pagrex pagrex;
        pagrex.setReportXml(simpleReport());
        pagrex.setOutput(new PagrexRecordingOutput, true);
        {
            // The spies live in this block, so they are disconnected before the second run, which
            // then has no listener.
            QSignalSpy rows(&pagrex, qOverload<int>(&Pagrex::dataRowProgress));
            QSignalSpy rowsOf(&pagrex, qOverload<const QString &, int>(&Pagrex::dataRowProgress));
            QSignalSpy sections(&pagrex, &Pagrex::sectionProgress);
            QVERIFY(pagrex.runReport());
            QList<int> numbers;
            for (const QList<QVariant> &signal : rows)
                numbers << signal.at(0).toInt();
            // Three rows give two signals, numbered 1 and 2, and the form with the source id comes
            // equally often.
            QCOMPARE(numbers, (QList<int>{1, 2}));
            QCOMPARE(rowsOf.count(), 2);
            QCOMPARE(rowsOf.value(1).value(0).toString(), QStringLiteral("ds"));
            QCOMPARE(rowsOf.value(1).value(1).toInt(), 2);
            // The detail of each of the three rows.
            QCOMPARE(sections.count(), 3);
        }
        auto *unheard = new PagrexRecordingOutput;
        pagrex.setOutput(unheard, true);
        QVERIFY(pagrex.runReport());
        // The same report object runs a second time here with a new output and must start again at
        // row 1.
        QCOMPARE(unheard->texts(QStringLiteral("t")), (QStringList{"row 1", "row 2", "row 3"}));
    }

    // Prompts.

    void prompts_data()
    {
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("dialog");
        // The type of the default picks the dialog: an integer opens an integer input starting at
        // that value, a double a decimal one.
        QTest::newRow("integer") << QVariant(5) << QVariant(7) << "int|Get parameter|X:|5";
        QTest::newRow("double") << QVariant(2.5) << QVariant(3.5) << "double|Get parameter|X:|2.5";
        // Without a default the dialog takes text and starts empty, which leaves nothing after the
        // last bar.
        QTest::newRow("no default") << QVariant() << QVariant(QStringLiteral("abc")) << "text|Get parameter|X:|";
    }
    void prompts()
    {
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariant, answer);
        QFETCH(QString, dialog);
        Pagrex pagrex;
        pagrex.setReportXml(simpleReport());
        pagrex.setOutput(new PagrexRecordingOutput, true);
        pagrex.addParameter(QStringLiteral("X"), QStringLiteral("{GET}"));
        // Only the upper-case {GET} asks. The lower-case one must pass as a plain value without a
        // second dialog.
        pagrex.addParameter(QStringLiteral("L"), QStringLiteral("{get}"));
        // The default travels as a parameter of its own, named after the prompted one with
        // _DEFAULT added.
        if (defaultValue.isValid())
            pagrex.addParameter(QStringLiteral("X_DEFAULT"), defaultValue);
        QStringList seen;
        answerInputDialog(answer, &seen);
        QVERIFY(pagrex.runReport());
        QCOMPARE(seen, QStringList{dialog});
        const QVariant stored = pagrex.reportDef()->parameter(QStringLiteral("X"));
        QCOMPARE(stored, answer);
        // Comparing QVariants may convert between types, so 7 and "7" can count as equal; the type
        // is therefore checked separately.
        QCOMPARE(stored.type(), answer.type());
        QCOMPARE(pagrex.reportDef()->parameter(QStringLiteral("L")).toString(), QStringLiteral("{get}"));
    }

    void cancelledPromptStopsTheRun()
    {
        Pagrex pagrex;
        pagrex.setReportXml(simpleReport());
        pagrex.setOutput(new PagrexRecordingOutput, true);
        pagrex.addParameter(QStringLiteral("A"), QStringLiteral("{GET}"));
        pagrex.addParameter(QStringLiteral("B"), QStringLiteral("{GET}"));
        QSignalSpy starts(&pagrex, &Pagrex::reportStarts);
        QSignalSpy ends(&pagrex, &Pagrex::reportEnds);
        QStringList seen;
        answerInputDialog(QStringLiteral("first"), &seen);
        // The first answer is taken in the event loop of the first dialog. The second is queued 50
        // ms later, while the dialog for B is waiting, and its invalid value cancels that dialog.
        QTimer::singleShot(50, [&seen]() { answerInputDialog(QVariant(), &seen); });
        QVERIFY(!pagrex.runReport());
        QCOMPARE(seen.size(), 2);
        // The answer to A stays in the definition although the run is given up at B.
        QCOMPARE(pagrex.reportDef()->parameter(QStringLiteral("A")).toString(), QStringLiteral("first"));
        QCOMPARE(pagrex.lastErrorMessage(), QStringLiteral("Parameter B input is cancelled by the user."));
        // Prompts come before the start signal, so a cancelled run reports neither a start nor an
        // end.
        QCOMPARE(starts.count() + ends.count(), 0);
    }
};

// The prompt tests open real dialogs and therefore need the QApplication that this main function
// creates in a widgets build.
QTEST_MAIN(TestPagrex)
#include "tst_pagrex.moc"
