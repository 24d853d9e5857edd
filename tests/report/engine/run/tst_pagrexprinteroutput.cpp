/*
 * Prints small reports to test CUPS queues, to PDF files and to the Qt preview, and checks page
 * counts, job counts and dialog handling. Queue tests count the jobs before printing and then wait
 * for a new one, since jobs of earlier tests remain. Dialog tests install a watcher before they
 * start the run, because the modal dialog blocks until the watcher answers it. Without a CUPS
 * server the whole class is skipped, including the tests that need no queue.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexpdfoutput.h"
#include "report/engine/pagrexprinteroutput.h"
#include "report/engine/pagrexqtpreviewoutput.h"
#include "report/engine/pagrexreportoptions.h"

#include "runsupport.h"
#include "support/report/pagrextestdatasource.h"
#include "support/modalanswerer.h"
#include "support/report/pagrextesttextitem.h"
#include "support/testenv.h"

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace RunSupport;

namespace {

// A printer output that counts its clean-ups.
class CountingPrinterOutput : public PagrexPrinterOutput
{
public:
    CountingPrinterOutput() : PagrexPrinterOutput(2, -1) {}
    void cleanup() override
    {
        // Counted before the base class does its work, so a test can see how often the engine
        // asked for it.
        ++cleanups;
        PagrexPrinterOutput::cleanup();
    }
    int cleanups = 0;
};

// Calls the handler with the first modal dialog of type T that appears;
// the caller deletes the watch when no dialog is expected to come.
template <typename T>
ModalAnswerer *whenDialogShows(const std::function<void(T *)> &handler, int *shown)
{
    // The watch lives on the heap because it has to outlast this call. The handler is copied into
    // it, but the counter is only pointed to and must stay alive until the dialog has come or the
    // watch is deleted.
    auto *watch = new ModalAnswerer;
    watch->then<T>([watch, handler, shown](T *dialog) {
        // Deletion is deferred because this code is itself called by the watch.
        watch->deleteLater();
        ++*shown;
        handler(dialog);
    });
    return watch;
}

} // namespace

class TestPagrexPrinterOutput : public QObject
{
    Q_OBJECT

private:
    // The folder where the CUPS jobs are looked up; empty when there is no test server.
    QString m_jobs;
    QTemporaryDir m_dir;

    // Printed with the three rows of the source "ds", this report gives three pages, on which the
    // page counts of the queue tests rest.
    QString oneRowReport() const
    {
        Page page;
        page.size = QStringLiteral("<pagesize width=\"100\" height=\"50\">CUSTOM</pagesize>");
        page.margin = 5;
        return report(QStringLiteral("<datasource id=\"ds\" type=\"custom\"/>"),
                      text(QStringLiteral("t"), QStringLiteral("row $D{ds.n}")), 20, page);
    }
    // The RunSupport prefix is needed: inside the class the member of the same name hides the free
    // function.
    QStringList jobFiles(const QString &queue) const { return RunSupport::jobFiles(m_jobs, queue); }
    QString waitForJob(const QString &queue, int before) const { return RunSupport::waitForJob(m_jobs, queue, before); }
    // Counts the lines of lpstat that begin with the queue name, a hyphen and a job number, as in
    // "queue-12". The multiline option lets the anchor match at each line start instead of only at
    // the start of the output.
    int completedJobs(const QString &queue) const
    {
        const QString out = run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                           QStringLiteral("-o"), queue});
        return out.count(QRegularExpression(QStringLiteral("^") + queue + QStringLiteral("-\\d+"),
                                            QRegularExpression::MultilineOption));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qRegisterMetaType<PagrexDef *>();
        PagrexTestTextItem::registerKind();
        PagrexTestDataSource::registerSource(QStringLiteral("ds"), {QStringLiteral("n")}, {{1}, {2}, {3}});
        m_jobs = TestEnv::cupsJobsFolder();
        // A skip in initTestCase makes Qt Test skip all test slots of the class.
        if (m_jobs.isEmpty())
            QSKIP("no test CUPS server (run the test through ctest)");
    }

    void namedQueueWithoutDialog()
    {
        const int before = jobFiles(QStringLiteral("stalwen-label")).size();
        const int completed = completedJobs(QStringLiteral("stalwen-label"));
        Pagrex pagrex;
        pagrex.setReportXml(oneRowReport());
        pagrex.runReportToPrinter(1, false, nullptr, QStringLiteral("stalwen-label"));
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        // The output made for this run is no longer held by the engine afterwards.
        QVERIFY(!pagrex.output());
        const QString job = waitForJob(QStringLiteral("stalwen-label"), before);
        QVERIFY(!job.isEmpty());
        QCOMPARE(pdfPages(job), 3);
        QCOMPARE(inOrder(pdfText(job), {"row 1", "row 2", "row 3"}), (QStringList{"row 1", "row 2", "row 3"}));
        // The server finishes a job on its own time, so the count is polled instead of read once.
        QTRY_COMPARE(completedJobs(QStringLiteral("stalwen-label")), completed + 1);
    }

    void batchIsOneJob()
    {
        const int before = jobFiles(QStringLiteral("stalwen-test")).size();
        Pagrex pagrex;
        pagrex.setBatchSources({oneRowReport(), oneRowReport(), oneRowReport()});
        pagrex.runReportToPrinterNoDialog(1, QStringLiteral("stalwen-test"));
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        const QString job = waitForJob(QStringLiteral("stalwen-test"), before);
        QVERIFY(!job.isEmpty());
        // Three reports of three pages each have to arrive in the same job.
        QCOMPARE(pdfPages(job), 9);
        // Gives a wrongly sent second job time to appear before the jobs are counted.
        QTest::qWait(300);
        QCOMPARE(jobFiles(QStringLiteral("stalwen-test")).size(), before + 1);
    }

    // Drives the output by hand through a batch of three reports. The first paints nothing, so the
    // second uses its sheet and only the third starts a new one: two pages in all.
    void laterReportStartsASheetOnlyAfterPainting()
    {
        const QString file = m_dir.filePath(QStringLiteral("batch.pdf"));
        PagrexPdfOutput out(2, 300, QPrinter::PdfFormat);
        out.setFileName(file);
        QVERIFY(out.setup());
        out.runFlags().batchMode = true;
        out.runFlags().firstInBatch = true;
        out.begin(); // report 1 paints nothing
        out.end();
        out.runFlags().firstInBatch = false;
        out.begin(); // no new sheet: nothing painted yet
        out.painter()->drawText(100, 100, QStringLiteral("second"));
        // The text is drawn directly with the painter, so the test itself has to mark the page as
        // used; the next begin() depends on it.
        out.setPageHasContent(true);
        out.end();
        out.runFlags().lastInBatch = true;
        out.begin(); // a new sheet
        out.painter()->drawText(100, 100, QStringLiteral("third"));
        out.end();
        // The end of the last report in the batch closes the painter, and the file can be read
        // from then on.
        QVERIFY(!out.painter());
        QCOMPARE(pdfPages(file), 2);
    }

    void dialogAcceptedOnce()
    {
        Pagrex pagrex;
        pagrex.setReportXml(oneRowReport());
        CountingPrinterOutput out;
        // The output is a local variable, so the engine must not delete it.
        out.setAutoDelete(false);
        out.runFlags().showPrintDialog = true;
        out.printer()->setOutputFileName(m_dir.filePath(QStringLiteral("dialog.pdf")));
        pagrex.setOutput(&out);
        int shown = 0;
        whenDialogShows<QPrintDialog>([](QPrintDialog *dialog) {
            dialog->setPrintRange(QAbstractPrintDialog::AllPages);
            dialog->accept();
        }, &shown);
        QVERIFY2(pagrex.runReport(), qPrintable(pagrex.lastErrorMessage()));
        QCOMPARE(shown, 1);
        QCOMPARE(out.pageSelection().firstPage(), 1);
        // Choosing all pages is stored as the range 1 to 9999.
        QCOMPARE(out.pageSelection().lastPage(), 9999);
        QVERIFY(out.dialogDone());
        // The same output prints again without asking.
        ModalAnswerer *watch = whenDialogShows<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); }, &shown);
        const bool again = pagrex.runReport();
        QTest::qWait(100);
        const bool asked = shown > 1;
        // Done before the checks, because a failing QVERIFY leaves the function at once and the
        // unused watch would answer a dialog of a later test.
        if (!asked)
            delete watch;
        QVERIFY(again);
        QVERIFY(!asked);
        // The output is destroyed before the engine, as it was declared later, so the engine has
        // to let go of it first.
        pagrex.setOutput(nullptr);
    }

    void dialogCancelled()
    {
        Pagrex pagrex;
        pagrex.setReportXml(oneRowReport());
        CountingPrinterOutput out;
        out.setAutoDelete(false);
        out.runFlags().showPrintDialog = true;
        pagrex.setOutput(&out);
        QSignalSpy pages(&pagrex, qOverload<int>(&Pagrex::pageProgress));
        int shown = 0;
        whenDialogShows<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); }, &shown);
        QVERIFY(!pagrex.runReport());
        QCOMPARE(shown, 1);
        // Cancelling ends the run before the first page is reported, yet the clean-up still
        // happens, and exactly once.
        QCOMPARE(pages.count(), 0);
        QCOMPARE(out.cleanups, 1);
        QVERIFY(!out.dialogDone());
        pagrex.setOutput(nullptr);
    }

    void qtPreviewRendersAllPages()
    {
        // Cleared first, so that finding the key at the end proves that this preview stored it.
        QSettings().remove(QLatin1String(PagrexQtPreviewOutput::kGeometryKey));
        Pagrex pagrex;
        pagrex.setReportXml(oneRowReport());
        QSignalSpy shows(&pagrex, &Pagrex::showQtPreviewDialog);
        QSignalSpy pages(&pagrex, qOverload<int>(&Pagrex::pageProgress));
        int shown = 0;
        int seenPages = 0;
        whenDialogShows<QPrintPreviewDialog>([&pages, &seenPages](QPrintPreviewDialog *dialog) {
            // The preview draws its pages after the dialog has appeared, so counting waits 200 ms.
            // With the dialog as context the timer is dropped if the dialog goes away earlier.
            QTimer::singleShot(200, dialog, [dialog, &pages, &seenPages]() {
                seenPages = pages.count();
                dialog->resize(640, 480);
                dialog->reject();
            });
        }, &shown);
        pagrex.runReportToQtPreview();
        QCOMPARE(shows.count(), 1);
        QCOMPARE(shown, 1);
        // The preview may render its pages more than once, so three is a lower bound.
        QVERIFY(seenPages >= 3);
        QVERIFY(pagrex.lastRunSucceeded());
        QVERIFY(!pagrex.output());
        QVERIFY(QSettings().contains(QLatin1String(PagrexQtPreviewOutput::kGeometryKey)));
    }

    // Different ids can lead to the same paper: 4 and 71 are both Executive, 0 and 62 both A4. An
    // id outside the range, such as 500, falls back to A4.
    void pageSizeIds_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("toolkit");
        QTest::newRow("A4") << 0 << int(QPageSize::A4);
        QTest::newRow("letter") << 2 << int(QPageSize::Letter);
        QTest::newRow("executive keeps its paper") << 4 << int(QPageSize::Executive);
        QTest::newRow("custom") << 30 << int(QPageSize::Custom);
        QTest::newRow("62 is A4") << 62 << int(QPageSize::A4);
        QTest::newRow("71") << 71 << int(QPageSize::Executive);
        QTest::newRow("out of range") << 500 << int(QPageSize::A4);
    }
    void pageSizeIds()
    {
        QFETCH(int, id);
        QFETCH(int, toolkit);
        QCOMPARE(PagrexPrinterOutput::toolkitPageSizeId(id), toolkit);
    }

    void rotationTurnsThePrinter()
    {
        PagrexPrinterOutput out(2, 300);
        PagrexReportOptions options;
        options.setPageSizeId(0, 0);
        out.setReportOptions(options);
        out.setRotation(90);
        // Options and rotation are set first, since this call is what carries them over to the
        // printer.
        out.configurePrinter();
        QCOMPARE(out.printer()->pageLayout().orientation(), QPageLayout::Landscape);
    }
};

QTEST_MAIN(TestPagrexPrinterOutput)
#include "tst_pagrexprinteroutput.moc"
