/*
 * Runs reports from a real designer window against a test database and checks what comes out: the
 * written file, the print job, the preview window or the error box. A test stores a small XML
 * template, opens it through openWindow, queues answers for the modal dialogs it expects, calls
 * runReport and then reads the output back as text. Answers have to be queued before the run
 * starts, because the dialogs open while it is under way. The temporary folder, which is also the
 * current folder, and the database last for the whole class, while window, document and credential
 * store are made anew for each test and data row.
 */
#include "designerdbsupport.h"
#include "designertestsupport.h"

#include "support/modalanswerer.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdreportruns.h"
#include "report/designer/pxdtemplateroutes.h"
#include "report/designer/pxdtestdatawindow.h"
#include "report/designer/pxdtextoutputtemplateselect.h"
#include "report/engine/pagrex.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsource.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbreporttemplate.h"
#include "report/engine/run/runsupport.h"
#include "support/modalanswerer.h"
#include "support/testdb.h"
#include "support/testenv.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace DesignerTest;

namespace {

// The template is stored, opened and read back under this name, and definition() carries the same
// text in its name attribute.
const QString kTemplate = QStringLiteral("Lot list");

// Units of a lot, one field per unit, then the test data's string list.
QString definition(const QString &query, const QString &extra = QString())
{
    // The query is escaped because it sits inside XML: "a < b" becomes "a &lt; b" and is turned
    // back by the parser. The extra items go in as they are, since they are XML themselves. Both
    // go through one two-argument arg() call, which fills the markers in a single pass, so a
    // percent sign followed by a digit in the query is not taken for a marker.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<Pagrex version=\"2.20.1\" name=\"Lot list\" type=\"report\">"
               "<options><pagesize width=\"210\" height=\"297\">A4</pagesize></options>"
               "<datasources><datasource id=\"units\" type=\"sql\" connection=\"internal\">%1</datasource>"
               "<datasource id=\"L\" type=\"list\" listID=\"names\"/></datasources>"
               "<details>"
               "<detail id=\"Detail1\" datasource=\"units\" height=\"8\"><items>"
               "<field id=\"s\" posX=\"10\" posY=\"1\" width=\"80\" height=\"6\" fontName=\"Liberation Sans\" "
               "fontSize=\"10\">units.SerialNumber</field>%2</items></detail>"
               "<detail id=\"Detail2\" datasource=\"L\" height=\"8\"><items>"
               "<field id=\"n\" posX=\"10\" posY=\"1\" width=\"80\" height=\"6\" fontName=\"Liberation Sans\" "
               "fontSize=\"10\">L.col0</field></items></detail>"
               "</details></Pagrex>")
        .arg(query.toHtmlEscaped(), extra);
}

// $P{LotID} is filled from the report parameter that openWindow remembers as 1000. The WHERE
// clause is what keeps SN-2000-X out of the output, which checkUnitsListed relies on.
const QString kLotQuery = QStringLiteral("SELECT * FROM Units WHERE LotID = $P{LotID} ORDER BY UnitID");

// Filled while the dialog is still open. The handler keeps a plain pointer to it, so it must live
// until the script has finished.
struct Picked
{
    QString caption;
    QStringList filters;
    QString folder;
    QString proposed;
};

// Answers the next file dialog with the target (or cancels it when empty),
// noting what it showed.
void answerFileDialog(ModalAnswerer &script, Picked *picked, const QString &target)
{
    script.then<QFileDialog>([picked, target](QFileDialog *d) {
        picked->caption = d->windowTitle();
        picked->filters = d->nameFilters();
        picked->folder = d->directory().absolutePath();
        // The edit is found by the object name it has in Qt's own file dialog. The proposed name
        // is read here, before the target replaces it.
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        picked->proposed = name ? name->text() : QString();
        // After a cancel the values in picked are still valid, so a test can check what was
        // offered even when nothing is chosen.
        if (target.isEmpty()) {
            d->reject();
            return;
        }
        d->setDirectory(QFileInfo(target).absolutePath());
        name->setText(target);
        // Queued, so the dialog closes only once this handler has returned and control is back in
        // the event loop.
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
}

} // namespace

class tst_PxdReportRuns : public QObject
{
    Q_OBJECT

    QString m_sDatabase;
    // Holds the test data file, the "out" folder and the other target folders. It is removed
    // together with the test object.
    QTemporaryDir m_dir;
    // Empty when there is no test print server; printerWithoutDialog then skips.
    QString m_jobs;
    QString m_previousCurrent;
    // Owned by the test: init creates it, cleanup deletes it.
    ZlcMemoryCredentialStore *m_pStore = nullptr;
    std::unique_ptr<PxdMainWindow> m_window;
    // Belongs to the window, so it is valid only as long as m_window is. Whoever resets the window
    // must clear this too.
    PxdDocument *m_doc = nullptr;
    // Status bar texts of the current test, used to explain a failure in fileKinds.
    QStringList m_messages;

    static QSqlDatabase db() { return DesignerDb::db(); }
    QString out(const QString &name) const { return m_dir.filePath(QStringLiteral("out/") + name); }

    // Empties the whole table first, so the template just stored is the only one and nothing a
    // previous test saved can be picked up.
    bool storeTemplate(const QString &xml)
    {
        QSqlQuery q(db());
        q.exec(QStringLiteral("DELETE FROM Clients_Formats"));
        return storeReportTemplate(TestDb::sharedConnection(), kTemplate, 0, 0, xml);
    }

    static QString storedXml() { return DesignerDb::storedTemplate(kTemplate).definition; }

    // A window with the stored template open, LotID 1000 remembered.
    void openWindow(const QString &xml)
    {
        QVERIFY(storeTemplate(xml));
        m_window = std::make_unique<PxdMainWindow>();
        // The window works on the same shared connection that the tests use for storing and
        // reading back, so both sides see the same rows.
        m_window->setConnectionInfo(QStringLiteral("SRV-1"), QByteArray("key"), TestDb::sharedConnection());
        m_window->designerOptions().outputdir = m_dir.filePath(QStringLiteral("out"));
        // With a remembered value the run has no need to ask for LotID. askedParameter overwrites
        // it with "?" to force the question.
        m_window->reportDef()->addParameter(QStringLiteral("LotID"), 1000);
        m_window->show();
        // Connected before the report is opened, so messages from loading are collected as well.
        // The signal also fires with an empty text when a message is cleared; those are dropped.
        connect(m_window->statusBar(), &QStatusBar::messageChanged, this, [this](const QString &text) {
            if (!text.isEmpty())
                m_messages << text;
        });
        PagrexSource source;
        source.setSourceType(PagrexSource::XmlTextSource);
        source.setFileName(kTemplate);
        source.setXmlText(xml);
        QVERIFY(m_window->templateRoutes()->openReportFromDatabase(source, -1, -1, false));
        m_doc = m_window->activeDocument();
        QVERIFY(m_doc);
    }

    // The two serial numbers of lot 1000 show that rows were printed; the absence of SN-2000-X
    // shows that the parameter reached the query and filtered it.
    static void checkUnitsListed(const QString &text)
    {
        QVERIFY2(text.contains(QStringLiteral("SN-1000-A")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("SN-1000-B")));
        QVERIFY(!text.contains(QStringLiteral("SN-2000-X")));
    }

    // A file that can't be opened gives an empty text, so the content check that follows fails
    // instead of passing unnoticed.
    static QString readAll(const QString &fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Matches by prefix because a run may write under a name other than the chosen one, for
    // instance one file per page. An empty list means that nothing was written.
    QStringList outputsStartingWith(const QString &base) const
    {
        return QDir(m_dir.filePath(QStringLiteral("out"))).entryList({base + QStringLiteral("*")}, QDir::Files);
    }

private slots:
    void initTestCase()
    {
        registerPagrexItems();
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("out")));
        // The runs read the default test data from the current folder.
        m_previousCurrent = QDir::currentPath();
        // Must come before the data file is written: its default name is resolved against the
        // current folder, by this function and by the runs alike.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QFile data(PxdTestDataWindow::defaultFileName());
        QVERIFY(data.open(QIODevice::WriteOnly));
        // One enabled and one disabled list. The enabled one has the id that datasource L asks
        // for, so its two lines fill Detail2; the disabled one must not show up anywhere.
        data.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PagrexTestData version=\"1.0\">\n"
                   "<data id=\"names\" type=\"list\" enabled=\"true\">Alpha line\nBravo line\n</data>\n"
                   "<data id=\"hidden\" type=\"list\" enabled=\"false\">Hidden line\n</data>\n"
                   "</PagrexTestData>\n");
        data.close();
        m_jobs = TestEnv::cupsJobsFolder();
        // Without a database the set-up ends here and m_sDatabase stays empty. The folders and the
        // test data file exist by then.
        if (!TestDb::available())
            return;
        m_sDatabase = DesignerDb::openWithLotUnits();
        QVERIFY(!m_sDatabase.isEmpty());
    }

    void cleanupTestCase()
    {
        // Leaves the temporary folder before it is removed, so the process doesn't stay in a
        // folder that is about to vanish.
        QDir::setCurrent(m_previousCurrent);
        TestDb::close(TestDb::sharedConnection());
    }

    // Runs before each data row too, so rows of one test don't share settings, messages or
    // credentials.
    void init()
    {
        TESTDB_REQUIRE();
        clearSettings();
        m_pStore = new ZlcMemoryCredentialStore;
        ZlcCredentialStore::setCurrent(m_pStore);
        m_messages.clear();
        // A failedStoreRunsNothing that stopped halfway would leave its trigger behind, and later
        // updates of stored templates would then fail. Dropping it here and in cleanup covers both
        // sides.
        TestDb::rootExec(QStringLiteral("DROP TRIGGER IF EXISTS keep_formats"), m_sDatabase);
    }

    void cleanup()
    {
        TestDb::rootExec(QStringLiteral("DROP TRIGGER IF EXISTS keep_formats"), m_sDatabase);
        // Some tests end with a changed document, failedStoreRunsNothing on purpose. The flag is
        // cleared while the document still exists, before the window takes it along.
        if (m_doc)
            m_doc->setModified(false);
        m_window.reset();
        m_doc = nullptr;
        // Deregistered before it is deleted, so the current store never points to freed memory.
        // The window is already gone by then and can't ask for it.
        ZlcCredentialStore::setCurrent(nullptr);
        delete m_pStore;
        m_pStore = nullptr;
    }

    // The first PDF run: proposed name, units of the lot, test data, runtime.
    void pdfRun()
    {
        openWindow(definition(kLotQuery));
        ModalAnswerer script;
        Picked picked;
        const QString target = out(QStringLiteral("first.pdf"));
        answerFileDialog(script, &picked, target);
        m_window->runReport(PxdReportRuns::PdfKind);
        QTRY_VERIFY(script.finished());
        QCOMPARE(picked.caption, QStringLiteral("Save to PDF file"));
        QCOMPARE(picked.filters, QStringList{QStringLiteral("Pdf file (*.pdf)")});
        QCOMPARE(picked.folder, m_dir.filePath(QStringLiteral("out")));
        // The counter starts at 1 after clearSettings and is raised before it is used, so the
        // first name carries 0002.
        QCOMPARE(picked.proposed, QStringLiteral("report_result_0002.pdf"));
        const QString text = RunSupport::pdfText(target);
        checkUnitsListed(text);
        // Only the enabled table of the test-data file reached the run.
        QVERIFY(text.contains(QStringLiteral("Alpha line")));
        QVERIFY(text.contains(QStringLiteral("Bravo line")));
        QVERIFY(!text.contains(QStringLiteral("Hidden line")));
        QVERIFY(QRegularExpression(QStringLiteral("^Report runtime: \\d+ ms$"))
                    .match(m_window->statusBar()->currentMessage())
                    .hasMatch());
        // A run to a file drops its report object when it ends, unlike a preview, which keeps it
        // for as long as its window is open.
        QVERIFY(!m_window->reportRuns()->reportObject());
        QCOMPARE(m_window->reportRuns()->lastOutputDir(), m_dir.filePath(QStringLiteral("out")));
    }

    void askedParameter_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("answered") << true;
        QTest::newRow("cancelled") << false;
    }

    // The file dialog is answered first and the parameter dialog second, in the order the run
    // opens them. A target has therefore been accepted in the cancelled row as well, and the check
    // is that no file appears there all the same.
    void askedParameter()
    {
        QFETCH(bool, answer);
        openWindow(definition(kLotQuery));
        m_window->reportDef()->addParameter(QStringLiteral("LotID"), QStringLiteral("?"));
        ModalAnswerer script;
        Picked picked;
        const QString target = out(answer ? QStringLiteral("asked.pdf") : QStringLiteral("cancelled.pdf"));
        answerFileDialog(script, &picked, target);
        QString title;
        QString label;
        // The lambda writes to locals by reference, so title and label are compared only after the
        // script has finished.
        script.then<QInputDialog>([&](QInputDialog *d) {
            title = d->windowTitle();
            label = d->labelText();
            if (!answer) {
                d->reject();
                return;
            }
            d->setTextValue(QStringLiteral("1000"));
            d->accept();
        });
        m_window->runReport(PxdReportRuns::PdfKind);
        QTRY_VERIFY(script.finished());
        QCOMPARE(title, QStringLiteral("Get parameter"));
        QCOMPARE(label, QStringLiteral("LotID:"));
        QCOMPARE(QFile::exists(target), answer);
        if (answer)
            checkUnitsListed(RunSupport::pdfText(target));
        QVERIFY(!m_window->reportRuns()->reportObject());
    }

    // The label exists only in the open document, not in the XML that openWindow stored. Finding
    // it in the database and in the PDF shows that the run saved the change and then printed the
    // changed version.
    void modifiedDocumentIsStoredFirst()
    {
        openWindow(definition(kLotQuery));
        PagrexItem *label = PagrexItemCreators::create(QStringLiteral("label"), m_doc->definition());
        label->setText(QStringLiteral("Stored before run"), QString());
        label->itemData()->pos = QPointF(10, 1);
        label->itemData()->size = QSizeF(80, 6);
        m_doc->definition()->details().first()->addSceneItem(label, true);
        label->updateSceneSize();
        label->updateScenePos();
        m_doc->setDocumentModified();
        ModalAnswerer script;
        Picked picked;
        const QString target = out(QStringLiteral("stored.pdf"));
        answerFileDialog(script, &picked, target);
        m_window->runReport(PxdReportRuns::PdfKind);
        QTRY_VERIFY(script.finished());
        QVERIFY(storedXml().contains(QStringLiteral("Stored before run")));
        QVERIFY(!m_doc->isModified());
        QVERIFY(RunSupport::pdfText(target).contains(QStringLiteral("Stored before run")));
    }

    // When saving fails, the run must stop before it asks for a file: one message box, no file
    // dialog, no report object, and the document still counts as modified so the change isn't
    // lost.
    void failedStoreRunsNothing()
    {
        openWindow(definition(kLotQuery));
        // Created after openWindow, which has to store the template itself. From here on the
        // database rejects an UPDATE of any row in this table, while DELETE still works for the
        // next test.
        QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TRIGGER keep_formats BEFORE UPDATE ON Clients_Formats "
                                                "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kept'"),
                                 m_sDatabase));
        m_doc->setDocumentModified();
        ModalAnswerer answerer;
        // Would deal with a file dialog if one came up, so that a wrong run ends in a failed check
        // rather than hanging in a modal loop.
        answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("QFileDialog");
        m_window->runReport(PxdReportRuns::PdfKind);
        QCOMPARE(answerer.dialogs.size(), 0);
        QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Pagrex Designer")});
        QVERIFY(m_doc->isModified());
        QVERIFY(!m_window->reportRuns()->reportObject());
        // The other tests choose their own file names, so a file with the proposed name could only
        // come from this run.
        QVERIFY(outputsStartingWith(QStringLiteral("report_result")).isEmpty());
    }

    void printerWithoutDialog()
    {
        if (m_jobs.isEmpty())
            QSKIP("no test CUPS server (run the test through ctest)");
        openWindow(definition(kLotQuery));
        m_window->designerOptions().noPrinterDialog = true;
        m_window->designerOptions().defaultPrinterName = QStringLiteral("stalwen-test");
        // Counted before the run, so that waitForJob can tell the new job from those left by
        // earlier runs.
        const int before = RunSupport::jobFiles(m_jobs, QStringLiteral("stalwen-test")).size();
        m_window->runReport(PxdReportRuns::PrinterKind);
        const QString job = RunSupport::waitForJob(m_jobs, QStringLiteral("stalwen-test"), before);
        QVERIFY(!job.isEmpty());
        checkUnitsListed(RunSupport::pdfText(job));
        QVERIFY(!m_window->reportRuns()->reportObject());
    }

    // The query names a table that doesn't exist, so the error comes from the database while the
    // report runs. A preview asks for no file, which leaves the error box as the one dialog to
    // answer.
    void engineErrorShowsReportError()
    {
        openWindow(definition(QStringLiteral("SELECT * FROM NoSuchTable")));
        ModalAnswerer script;
        script.thenAnswer();
        m_window->runReport(PxdReportRuns::PreviewKind);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.boxes.first().title, QStringLiteral("Report error"));
        QVERIFY2(script.boxes.first().text.contains(QStringLiteral("NoSuchTable")), qPrintable(script.boxes.first().text));
        QVERIFY(m_window->findChildren<PagrexPreviewWindow *>().isEmpty());
        // A preview run keeps its object after an error; the next run resets it.
        QVERIFY(m_window->reportRuns()->reportObject());
    }

    // A stored template runs as every user who prints with it: whatever
    // its SQL hides behind, nothing is written, the run stops and says why.
    void writingTemplatesNeverRun_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("reason");
        // The row name is cut to the first 24 characters of the statement to keep the test log
        // readable; the full statement is passed as data.
        for (const auto &statement : DesignerDb::writingStatements())
            QTest::newRow(qPrintable(statement.first.left(24))) << statement.first << statement.second;
    }

    void writingTemplatesNeverRun()
    {
        QFETCH(QString, query);
        QFETCH(QString, reason);
        QVERIFY(DesignerDb::createWritingFunction(m_sDatabase));
        openWindow(definition(query));
        // Taken after openWindow, which writes the template itself. The comparison at the end then
        // covers the run alone.
        const QString before = DesignerDb::dataPrint();
        ModalAnswerer script;
        script.thenAnswer();
        m_window->runReport(PxdReportRuns::PreviewKind);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.boxes.first().title, QStringLiteral("Report error"));
        QVERIFY2(script.boxes.first().text.contains(reason), qPrintable(script.boxes.first().text));
        QVERIFY(m_window->findChildren<PagrexPreviewWindow *>().isEmpty());
        QCOMPARE(DesignerDb::dataPrint(), before);
    }

    // Numbers no page holds open in the designer and print, clamped.
    void hostileNumbers_data()
    {
        QTest::addColumn<QString>("number");
        // 2147483648 is one more than a 32-bit int can hold, 1e23 is too big for 64 bits, and
        // 1e308 fits a double but not a float and becomes infinite when multiplied by ten. The
        // last three aren't finite at all.
        for (const char *number : {"1e9", "2147483648", "1e23", "1e308", "-1e308", "inf", "-inf", "nan"})
            QTest::newRow(number) << QString::fromLatin1(number);
    }

    void hostileNumbers()
    {
        QFETCH(QString, number);
        // A single arg() call replaces each %1, so position, size, font and line width all get the
        // same value at once.
        const QString item =
            QStringLiteral("<field id=\"h\" posX=\"%1\" posY=\"%1\" width=\"%1\" height=\"%1\" "
                           "fontName=\"Liberation Sans\" fontSize=\"%1\" letterSpacing=\"%1\" lineWidth=\"%1\">"
                           "units.LotID</field>"
                           "<line id=\"l\" posX=\"%1\" posY=\"1\" width=\"%1\" height=\"1\" lineWidth=\"%1\"/>"
                           "<rectangle id=\"r\" posX=\"1\" posY=\"1\" width=\"%1\" height=\"%1\" "
                           "lineWidth=\"%1\"/>")
                .arg(number);
        QString xml = definition(kLotQuery, item);
        xml.replace(QStringLiteral("<options>"),
                    QStringLiteral("<options><columnspace>%1</columnspace><zoneSpacing>%1</zoneSpacing>").arg(number));
        openWindow(xml);
        // Lets the pending events run, so the open designer window has handled these items before
        // the report starts.
        QTest::qWait(0);
        ModalAnswerer script;
        Picked picked;
        const QString target = out(QStringLiteral("hostile.pdf"));
        // The rows share one target. A PDF left by the previous row would otherwise satisfy the
        // size check.
        QFile::remove(target);
        answerFileDialog(script, &picked, target);
        m_window->runReport(PxdReportRuns::PdfKind);
        QTRY_VERIFY(script.finished());
        QVERIFY(QFileInfo(target).size() > 0);
        checkUnitsListed(RunSupport::pdfText(target));
    }

    // Margins no page holds: the run ends, with a readable PDF or with the
    // engine's own message, and the designer goes on.
    void hostileMargins_data() { hostileNumbers_data(); }

    void hostileMargins()
    {
        QFETCH(QString, number);
        QString xml = definition(kLotQuery);
        xml.replace(QStringLiteral("<options>"),
                    QStringLiteral("<options><leftmargin>%1</leftmargin><rightmargin>%1</rightmargin>"
                                   "<topmargin>%1</topmargin><bottommargin>%1</bottommargin>")
                        .arg(number));
        openWindow(xml);
        ModalAnswerer script;
        Picked picked;
        const QString target = out(QStringLiteral("margins.pdf"));
        QFile::remove(target);
        answerFileDialog(script, &picked, target);
        // A second answerer for message boxes, since it isn't known beforehand whether a row
        // brings one up. The script handles the file dialog alone, and its finished() doesn't
        // depend on a box.
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        m_window->runReport(PxdReportRuns::PdfKind);
        QTRY_VERIFY(script.finished());
        // No box means the margins were accepted and at least one page must exist. Otherwise there
        // must be exactly one box, with exactly this text; a second message or another one fails
        // the test.
        if (boxes.texts().isEmpty()) {
            QVERIFY(RunSupport::pdfPages(target) >= 1);
        } else {
            QCOMPARE(boxes.titles(), QStringList{QStringLiteral("Report error")});
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Invalid section size: detail")});
        }
        QVERIFY(!m_window->reportRuns()->reportObject());
    }

    // runReport returns while the preview is still open, so the test can look at the window and
    // close it. Closing must delete both the window and the report behind it.
    void previewWindowHoldsTheReport()
    {
        openWindow(definition(kLotQuery));
        m_window->runReport(PxdReportRuns::PreviewKind);
        const QList<PagrexPreviewWindow *> previews = m_window->findChildren<PagrexPreviewWindow *>();
        QCOMPARE(previews.size(), 1);
        QPointer<PagrexPreviewWindow> preview = previews.first();
        QTRY_VERIFY(preview->isVisible());
        QCOMPARE(preview->windowModality(), Qt::ApplicationModal);
        QPointer<Pagrex> report = m_window->reportRuns()->reportObject();
        QVERIFY(report);
        preview->close();
        // QPointer turns null when its object is deleted. The checks wait, because the deletion
        // may come only after close() has returned, from the event loop.
        QTRY_VERIFY(preview.isNull());
        QTRY_VERIFY(report.isNull());
        QVERIFY(!m_window->reportRuns()->reportObject());
    }

    // Here the main window goes while the preview is still open. Both objects must be gone as soon
    // as reset() returns, so nothing is waited for.
    void windowGoesWithItsPreview()
    {
        openWindow(definition(kLotQuery));
        m_window->runReport(PxdReportRuns::PreviewKind);
        QPointer<PagrexPreviewWindow> preview = m_window->findChild<PagrexPreviewWindow *>();
        QVERIFY(preview);
        QPointer<Pagrex> report = m_window->reportRuns()->reportObject();
        QVERIFY(report);
        m_doc->setModified(false);
        // Cleared before the window takes the document along, as cleanup would otherwise call
        // setModified on a deleted object.
        m_doc = nullptr;
        m_window.reset();
        QVERIFY(preview.isNull());
        QVERIFY(report.isNull());
    }

    void cancelledFileDialogKeepsFolder()
    {
        openWindow(definition(kLotQuery));
        const QString other = m_dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(other));
        ModalAnswerer script;
        Picked first;
        answerFileDialog(script, &first, other + QStringLiteral("/kept.pdf"));
        m_window->runReport(PxdReportRuns::PdfKind);
        QTRY_VERIFY(script.finished());
        QCOMPARE(m_window->reportRuns()->lastOutputDir(), other);
        Picked second;
        // An empty target makes the handler cancel. The dialog still starts in the folder of the
        // first run, and that folder stays remembered afterwards.
        answerFileDialog(script, &second, QString());
        m_window->runReport(PxdReportRuns::PdfKind);
        QTRY_VERIFY(script.finished());
        QCOMPARE(second.folder, other);
        // The first run used up 0002 although its file was saved as kept.pdf: the number is spent
        // on the proposal, not on the name chosen in the end.
        QCOMPARE(second.proposed, QStringLiteral("report_result_0003.pdf"));
        QCOMPARE(m_window->reportRuns()->lastOutputDir(), other);
        QCOMPARE(QDir(other).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
        QVERIFY(!m_window->reportRuns()->reportObject());
    }

    void outputNames_data()
    {
        QTest::addColumn<int>("counter");
        QTest::addColumn<bool>("chosenBefore");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << 1 << false << "report_result_0002.pdf";
        // Four digits is the least width, not a limit: 9999 goes on to 10000 and doesn't wrap or
        // get cut.
        QTest::newRow("past four digits") << 9999 << false << "report_result_10000.pdf";
        QTest::newRow("folder of the last run first") << 41 << true << "report_result_0042.pdf";
    }

    void outputNames()
    {
        QFETCH(int, counter);
        QFETCH(bool, chosenBefore);
        QFETCH(QString, expected);
        openWindow(definition(kLotQuery));
        const QString chosen = m_dir.filePath(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(chosen));
        m_window->designerOptions().outputdir = m_dir.filePath(QStringLiteral("out"));
        // The run below uses up one number, so the counter starts one lower when there is such a
        // run. For 41: set to 40, raised to 41 by the run, then to 42 by the direct call, which
        // gives report_result_0042.pdf.
        m_window->designerOptions().filecounter = counter - (chosenBefore ? 1 : 0);
        if (chosenBefore) {
            ModalAnswerer script;
            Picked picked;
            answerFileDialog(script, &picked, chosen + QStringLiteral("/before.pdf"));
            m_window->runReport(PxdReportRuns::PdfKind);
            QTRY_VERIFY(script.finished());
        }
        const QString folder = chosenBefore ? chosen : m_dir.filePath(QStringLiteral("out"));
        // The folder chosen in the last run wins over the outputdir option, which counts only
        // while nothing has been chosen. Each call raises the counter, so the name is asked for
        // just once.
        QCOMPARE(m_window->reportRuns()->outputFileName(QStringLiteral("pdf")), folder + QLatin1Char('/') + expected);
        QCOMPARE(m_window->designerOptions().filecounter, counter + 1);
    }

    void fileKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("extension");
        QTest::newRow("svg") << 5 << "Save to SVG file(s)" << "Svg files (*.svg)" << "svg";
        QTest::newRow("image") << 6 << "Save to Image file(s)" << "Images (*.png *.jpg *.jpeg *.bmp *.ppm *.tiff)"
                               << "jpg";
        QTest::newRow("text") << 7 << "Save to Text file" << "Text file (*.txt *.html *.htm *.xml *.xls *.csv)"
                              << "txt";
        QTest::newRow("html") << 9 << "Save to HTML file" << "Html file (*.html)" << "html";
        QTest::newRow("excel") << 11 << "Save to XLS file" << "Xls file (*.xls *.html)" << "xls";
    }

    void fileKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, filter);
        QFETCH(QString, extension);
        openWindow(definition(kLotQuery));
        ModalAnswerer script;
        // Text output needs a template file as well. Its dialog comes before the file dialog, so
        // its answer is queued first.
        if (kind == 7) {
            const QString templateFile = m_dir.filePath(QStringLiteral("units.tpl"));
            QFile tpl(templateFile);
            QVERIFY(tpl.open(QIODevice::WriteOnly));
            // The block is tied to Detail1 and has to be repeated for each unit; written only
            // once, it would miss one of the two serial numbers that are checked below.
            tpl.write("<!-- BEGIN {D.Detail1} -->\nserial $D{units.SerialNumber}\n<!-- END -->\n");
            tpl.close();
            script.then<PxdTextOutputTemplateSelect>([templateFile](PxdTextOutputTemplateSelect *d) {
                d->findChild<QLineEdit *>(QStringLiteral("wFileName"))->setText(templateFile);
                d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            });
        }
        Picked picked;
        // None of the resulting bases, such as kind5 or kind11, is the start of another, so the
        // prefix search finds only the files of its own row.
        const QString base = QStringLiteral("kind%1").arg(kind);
        const QString target = out(base + QLatin1Char('.') + extension);
        answerFileDialog(script, &picked, target);
        m_window->runReport(kind);
        QTRY_VERIFY(script.finished());
        QCOMPARE(picked.caption, caption);
        QCOMPARE(picked.filters, QStringList{filter});
        QCOMPARE(picked.proposed, QStringLiteral("report_result_0002.") + extension);
        const QStringList written = outputsStartingWith(base);
        QVERIFY2(!written.isEmpty(), qPrintable(m_messages.join('|')));
        // The content is checked for these three because their output can be read as text. For SVG
        // and images it is enough that a file was written.
        if (kind == 7 || kind == 9 || kind == 11)
            checkUnitsListed(readAll(out(written.first())));
        QVERIFY(!m_window->reportRuns()->reportObject());
    }
};

QTEST_MAIN(tst_PxdReportRuns)
#include "tst_pxdreportruns.moc"
