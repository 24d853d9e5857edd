/*
 * Tests how report runs are recorded as pictures, page by page, and how those pictures are shown
 * in a page widget and in a container of such widgets. A test either runs report XML through
 * Pagrex or drives PagrexPreviewOutput by hand with begin, newPage and end. Recorded pages are
 * checked by replaying them into a PDF and reading its text back, or by grabbing a widget as an
 * image. The SQL report needs the database opened in initTestCase; the other reports use custom
 * sources that live in memory.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewpage.h"
#include "report/engine/pagrexpreviewpagecontainer.h"
#include "report/engine/pagrexunitconverter.h"

#include "previewsupport.h"
#include "support/report/pagrextesttextitem.h"
#include "support/testdb.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace RunSupport;
using namespace PreviewSupport;

namespace {


// Prints the recorded pages into a PDF the way a reader would see them.
QString printPages(const PagrexPreviewOutput &output, const QString &file)
{
    // The size of page 1 is used for the whole PDF, so this helper suits outputs whose pages share
    // one size.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(output.pageSize(1), QPageSize::Millimeter));
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&printer);
    // The pictures are recorded in the dots of the output's unit converter, so they must be scaled
    // to the printer's own resolution. With 120 dpi in the picture and 96 on the printer the
    // factor would be 0.8.
    const double factor = printer.resolution() / output.unitConverter().dpi();
    painter.scale(factor, factor);
    for (int n = 1; n <= output.pageCount(); ++n) {
        // Starting the painter has already opened the first sheet, so a new page before picture 1
        // would leave a blank sheet in front.
        if (n > 1)
            printer.newPage();
        QPicture picture;
        PagrexPreviewOutput::loadPicture(output.pages().at(n - 1), &picture);
        painter.drawPicture(0, 0, picture);
    }
    // The PDF is complete only once the painter has ended, so this has to come before the file is
    // read.
    painter.end();
    return pdfText(file);
}

// Expected footers for both ends inclusive: 3 and 5 give "Page 3", "Page 4", "Page 5". A first
// page after the last gives an empty list.
QStringList pageFooters(int first, int last)
{
    QStringList footers;
    for (int n = first; n <= last; ++n)
        footers << QStringLiteral("Page %1").arg(n);
    return footers;
}

// Counts pixels with a grey value under 100 on the scale of 0 to 255. The comparison yields 0 or
// 1, which is added straight to the sum.
int darkPixels(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

// Peak resident memory of this process in kilobytes.
long peakMemoryKb()
{
    // This status file exists on Linux. Where it can't be opened or has no VmHWM line the result
    // is -1, which is merely logged and fails no test.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line reads like "VmHWM:   51200 kB": dropping the six characters of the label, trimming
    // and taking the first word leaves 51200.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

// The slots follow the data: first the recorded output, then the single page widget, then the
// container, and last the size of a long recording.
class TestPagrexPreviewOutput : public QObject
{
    Q_OBJECT

private:
    // Holds the PDFs the tests write and is removed with them when the test object goes.
    QTemporaryDir m_dir;
    // Stays empty when no test database is available; initTestCase fills it otherwise.
    QString m_database;

    // Runs the report text into a fresh preview output that the caller owns.
    PagrexPreviewOutput *runToPreview(const QString &xml)
    {
        // The Pagrex object ends with this function while the output lives on, because a preview
        // output is not deleted by its run. A failed run is only logged here, so callers check the
        // pointer before using it.
        Pagrex pagrex;
        pagrex.setReportXml(xml);
        pagrex.runReportToPreview();
        auto *out = qobject_cast<PagrexPreviewOutput *>(pagrex.output());
        if (!out || !pagrex.lastRunSucceeded())
            qWarning() << "preview run failed:" << pagrex.lastErrorMessage();
        return out;
    }

    // Records blank pages without running a report, for tests that need just a page count. begin()
    // opens page 1, so a count of 3 takes two newPage() calls. The caller owns the result.
    PagrexPreviewOutput *recordedPages(int count)
    {
        auto *out = new PagrexPreviewOutput;
        out->runFlags().reportNumber = 1;
        out->begin();
        for (int n = 1; n < count; ++n)
            out->newPage();
        out->end();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Comes before the early return below, so the item kind is registered even when there is
        // no database.
        PagrexTestTextItem::registerKind();
        // Returning early is no failure: the tests on custom sources still run, and the SQL test
        // has its own TESTDB_REQUIRE.
        if (!TestDb::available())
            return;
        m_database = TestDb::createDatabase({QStringLiteral("tests/report/engine/run/data/units.sql")});
        QVERIFY(!m_database.isEmpty());
        QVERIFY(TestDb::open(TestDb::privateConnection(), m_database).isOpen());
    }

    // The output.

    void sqlReportIsRecordedPageByPage()
    {
        // Follows one SQL report through the whole path: query, recording, page sizes, replay as
        // PDF, and ownership after a further run.
        TESTDB_REQUIRE();
        Pagrex pagrex;
        pagrex.setReportXml(pageReport(QStringLiteral("<datasource id=\"ds\" type=\"sql\" connection=\"internal\">"
                                                      "SELECT SerialNumber FROM Units WHERE LotID = $P{LotID} "
                                                      "ORDER BY UnitID</datasource>"),
                                       QStringLiteral("ds"), QStringLiteral("$D{ds.SerialNumber}")));
        // Hands over the private connection that initTestCase opened; it and the LotID parameter
        // must be set before the run, since the query depends on both.
        pagrex.setProgramContext(QStringLiteral("1"), QByteArray(), TestDb::privateConnection());
        pagrex.addParameter(QStringLiteral("LotID"), 42);
        pagrex.runReportToPreview();
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        // A guarded pointer turns null if the object is deleted, which lets the check after the
        // PDF run notice a lost preview.
        QPointer<PagrexPreviewOutput> out = qobject_cast<PagrexPreviewOutput *>(pagrex.output());
        QVERIFY(out);
        // Without auto-delete the preview belongs to the caller, hence the delete at the end of
        // this test.
        QVERIFY(!out->autoDelete());
        QCOMPARE(out->outputType(), int(PagrexOutput::PreviewOutput));
        QCOMPARE(out->pageCount(), 3);
        QCOMPARE(out->pages().size(), 3);
        QCOMPARE(out->reportFirstPages(), QList<int>{1});
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(out->pageSize(n), QSizeF(100, 50));
        const QString text = printPages(*out, m_dir.filePath(QStringLiteral("sql.pdf")));
        // SN-X2001 is searched for as well but must be missing from the result, which shows that
        // the LotID condition took effect.
        QCOMPARE(inOrder(text, {"SN-A1001", "SN-B1002", "SN-C1003", "SN-X2001"}),
                 (QStringList{"SN-A1001", "SN-B1002", "SN-C1003"}));
        QCOMPARE(inOrder(text, pageFooters(1, 3)), pageFooters(1, 3));
        // Another run-to-output leaves the caller's preview alone.
        pagrex.runReportToPdf(m_dir.filePath(QStringLiteral("after.pdf")));
        // The PDF run has dropped Pagrex's own pointer to the preview, but the object itself must
        // still exist.
        QVERIFY(out);
        QVERIFY(!pagrex.output());
        delete out.data();
    }

    // Two reports of two pages each are recorded into one output. The second starts right after
    // page 2, so the first pages are 1 and 3.
    void batchMarksEachReportsFirstPage()
    {
        Pagrex pagrex;
        pagrex.setBatchSources({rowsReport(2, QStringLiteral("First")), rowsReport(2, QStringLiteral("Second"))});
        pagrex.runReportToPreview();
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        QScopedPointer<PagrexPreviewOutput> out(qobject_cast<PagrexPreviewOutput *>(pagrex.output()));
        QVERIFY(out);
        QCOMPARE(out->pageCount(), 4);
        QCOMPARE(out->reportFirstPages(), (QList<int>{1, 3}));
        const QString text = printPages(*out, m_dir.filePath(QStringLiteral("batch.pdf")));
        QCOMPARE(inOrder(text, {"First 1", "First 2", "Second 1", "Second 2"}),
                 (QStringList{"First 1", "First 2", "Second 1", "Second 2"}));
    }

    // Two passes under one report number stand for two copies of a report. Each pass records two
    // pages, one from begin() and one from newPage(), so the count is 4 while page 1 stays the
    // sole first page.
    void sameReportNumberAddsNoFirstPage()
    {
        PagrexPreviewOutput out;
        out.runFlags().reportNumber = 1;
        for (int copy = 0; copy < 2; ++copy) {
            out.begin();
            out.newPage();
            out.end();
        }
        QCOMPARE(out.pageCount(), 4);
        QCOMPARE(out.reportFirstPages(), QList<int>{1});
        // The painter exists only between begin() and end().
        QVERIFY(!out.painter());
    }

    // Page numbers count from 1, so with three recorded pages 0, 4 and -1 lie outside and must
    // give an empty size instead of failing.
    void pageSizeOutsideTheRangeIsEmpty_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("empty");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("count") << 3 << false;
        QTest::newRow("count + 1") << 4 << true;
        QTest::newRow("-1") << -1 << true;
    }
    void pageSizeOutsideTheRangeIsEmpty()
    {
        QFETCH(int, page);
        QFETCH(bool, empty);
        QScopedPointer<PagrexPreviewOutput> out(recordedPages(3));
        QCOMPARE(out->pageSize(page).isEmpty(), empty);
    }

    // The rows give the range asked for, the length of the report, and the pages that should be
    // recorded.
    void pageRangeLimitsTheRecordedPages_data()
    {
        QTest::addColumn<bool>("asList");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstRecorded");
        QTest::addColumn<int>("lastRecorded");
        QTest::newRow("range 3 to 5") << false << 3 << 5 << 6 << 3 << 5;
        QTest::newRow("list 3-5") << true << 3 << 5 << 6 << 3 << 5;
        // The last page moves ahead of the recorded count, so the run goes on.
        QTest::newRow("range 1 to 2") << false << 1 << 2 << 5 << 1 << 5;
    }
    // Sets the same limits in two ways, as text in the run settings or as numbers on the output's
    // page selection, and expects the same pages from both.
    void pageRangeLimitsTheRecordedPages()
    {
        QFETCH(bool, asList);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, rows);
        QFETCH(int, firstRecorded);
        QFETCH(int, lastRecorded);
        Pagrex pagrex;
        pagrex.setReportXml(rowsReport(rows));
        // Pagrex takes over this output, so it must not be deleted here, and it is read below
        // while the Pagrex object is still alive.
        auto *out = new PagrexPreviewOutput;
        out->setAutoDelete(true);
        if (asList)
            pagrex.runSettings().pageRange = QStringLiteral("%1-%2").arg(first).arg(last);
        else
            out->pageSelection().setPageRange(first, last);
        pagrex.setOutput(out, true);
        QVERIFY2(pagrex.runReport(), qPrintable(pagrex.lastErrorMessage()));
        // Both ends count: 3 to 5 gives 5 - 3 + 1 = 3 pages.
        QCOMPARE(out->pageCount(), lastRecorded - firstRecorded + 1);
        const QString text = printPages(*out, m_dir.filePath(QStringLiteral("range.pdf")));
        // The search covers the footers of the full report, so a page recorded by mistake would
        // show up. Pages keep their numbers from the full run: the first one recorded for 3 to 5
        // says "Page 3".
        QCOMPARE(inOrder(text, pageFooters(1, rows)), pageFooters(firstRecorded, lastRecorded));
    }

    // begin() and newPage() both have to set the rotation on the painter. The transforms are read
    // while recording, because the painter is gone after end().
    void rotationTurnsTheFirstPageToo()
    {
        PagrexPreviewOutput out;
        out.reportOptions().setPageSizeName(QStringLiteral("CUSTOM"), QSizeF(100, 50));
        out.setRotation(90);
        out.runFlags().reportNumber = 1;
        out.begin();
        const QTransform first = out.painter()->transform();
        out.newPage();
        const QTransform second = out.painter()->transform();
        out.end();
        // Two unrotated pages would also have equal transforms, so the first must differ from the
        // identity too.
        QVERIFY(!first.isIdentity());
        QCOMPARE(first, second);
    }

    // A content height set between two passes applies to the pages begun after it. Page 1 keeps
    // its height of 50 and page 2 gets 123, so the size has to be stored with each page; the width
    // stays 100.
    void endlessPagesTakeTheMeasuredHeight()
    {
        PagrexPreviewOutput out;
        out.reportOptions().setPageSizeName(QStringLiteral("CUSTOM"), QSizeF(100, 50));
        out.runFlags().reportNumber = 1;
        out.begin();
        out.end();
        out.setContentHeight(123);
        out.begin();
        out.end();
        QCOMPARE(out.pageSize(1), QSizeF(100, 50));
        QCOMPARE(out.pageSize(2), QSizeF(100, 123));
    }

    // The page widget.

    void pageWidgetSize_data()
    {
        // A4 is 210 x 297 mm, which at 120 dpi is 992 x 1403 pixels, plus 5 for the sheet: 997 x
        // 1408. The 5 is not scaled, so at 0.1 the width is 99 + 5 = 104. Scales of 0.05 and 9 are
        // pulled to the limits 0.1 and 7.
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("shownScale");
        QTest::addColumn<QSize>("size");
        QTest::newRow("A4 at 1") << 1.0 << 1.0 << QSize(997, 1408);
        QTest::newRow("0.05 gives 0.1") << 0.05 << 0.1 << QSize(104, 145);
        QTest::newRow("9 gives 7") << 9.0 << 7.0 << QSize(6950, 9827);
    }
    void pageWidgetSize()
    {
        QFETCH(double, scale);
        QFETCH(double, shownScale);
        QFETCH(QSize, size);
        // The expected pixel sizes hold for 120 dpi only, so another default should fail here with
        // a clear message.
        QCOMPARE(PagrexUnitConverter().dpi(), 120.0);
        PagrexPreviewPage page;
        page.setScale(scale);
        page.setPageSize(QSizeF(210, 297));
        QCOMPARE(page.scale(), shownScale);
        QCOMPARE(page.size(), size);
        // Equal minimum and maximum sizes keep a layout from stretching the page.
        QCOMPARE(page.minimumSize(), page.maximumSize());
    }

    // Grabs the widget before and after it gets its picture, so that the difference comes from the
    // recorded page alone.
    void pageWidgetPaintsTheRecordedPage()
    {
        QScopedPointer<PagrexPreviewOutput> out(runToPreview(rowsReport(1)));
        QVERIFY(out);
        PagrexPreviewPage page;
        page.setPageSize(out->pageSize(1));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QImage blank = page.grab().toImage();
        page.setPictureData(out->pages().first());
        const QImage shown = page.grab().toImage();
        shown.save(TestEnv::outputPath(QStringLiteral("page.png")));
        QCOMPARE(blank.pixel(page.width() / 2, page.height() / 2), QColor(Qt::white).rgb());
        // The sheet's frame only, then the frame and the page's text.
        const int frame = darkPixels(blank);
        // The margin of 50 pixels asks for real text and not just a slight change in the frame.
        QVERIFY(darkPixels(shown) > frame + 50);
    }

    // The signal must carry the position in the widget's own coordinates, just as it was clicked.
    void doubleClickReportsThePosition()
    {
        PagrexPreviewPage page;
        page.setPageSize(QSizeF(100, 50));
        page.show();
        QSignalSpy clicks(&page, &PagrexPreviewPage::pageDoubleClicked);
        QTest::mouseDClick(&page, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().first().toPoint(), QPoint(30, 40));
    }

    // The container.

    void containerHoldsWidgetsByMode_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("widgets");
        QTest::addColumn<QSize>("size");
        // A 100 x 50 mm page is 472 x 236 pixels at 120 dpi, plus 5 for the sheet.
        QTest::newRow("single") << 5 << 0 << 1 << QSize(20 + 477 + 20, 10 + 241 + 10);
        // Each of the two places is 477 wide with a gap of 10, so the width is 20 + 974 + 20 =
        // 1014.
        QTest::newRow("double") << 5 << 1 << 2 << QSize(20 + 2 * (477 + 10) + 20, 10 + 241 + 10);
        // One page makes one widget, yet the gap of 10 beside it remains, so the width is 527 and
        // not the 517 of the single view.
        QTest::newRow("double over one page") << 1 << 1 << 1 << QSize(20 + 477 + 10 + 20, 10 + 241 + 10);
        // All five pages are stacked, each 241 high with a gap of 10: 10 + 1255 + 10 = 1275.
        QTest::newRow("continuous") << 5 << 2 << 5 << QSize(20 + 477 + 20, 10 + 5 * (241 + 10) + 10);
    }
    void containerHoldsWidgetsByMode()
    {
        QFETCH(int, pages);
        QFETCH(int, mode);
        QFETCH(int, widgets);
        QFETCH(QSize, size);
        QScopedPointer<PagrexPreviewOutput> out(runToPreview(rowsReport(pages)));
        QVERIFY(out);
        PagrexPreviewPageContainer container;
        container.setViewMode(mode);
        container.setOutput(out.data());
        QCOMPARE(container.pageWidgetCount(), widgets);
        // Valid indexes run from 0 to the number of widgets less one; outside them the container
        // returns null.
        QVERIFY(container.pageWidget(widgets - 1));
        QVERIFY(!container.pageWidget(widgets));
        QVERIFY(!container.pageWidget(-1));
        QCOMPARE(container.size(), size);
        for (int i = 0; i < widgets; ++i) {
            // The container starts at page 1, so widget i shows page i + 1, which is entry i of
            // the list.
            QCOMPARE(container.pageWidget(i)->pictureData(), out->pages().at(i));
            QCOMPARE(container.pageWidget(i)->size(), QSize(477, 241));
        }
    }

    // With five pages shown in pairs, the last one stands alone. The second widget is kept but
    // hidden and emptied, and must come back when a full pair is shown.
    void lastPageInDoubleModeHidesTheSecondWidget()
    {
        QScopedPointer<PagrexPreviewOutput> out(runToPreview(rowsReport(5)));
        QVERIFY(out);
        PagrexPreviewPageContainer container;
        container.setViewMode(PagrexPreviewPageContainer::DoubleView);
        container.setOutput(out.data());
        // isVisible() is true only below a shown parent, so the container has to be shown before
        // the checks.
        container.show();
        container.setCurrentPage(5);
        QCOMPARE(container.pageWidget(0)->pictureData(), out->pages().at(4));
        QVERIFY(container.pageWidget(0)->isVisible());
        QVERIFY(container.pageWidget(1)->isHidden());
        QVERIFY(container.pageWidget(1)->pictureData().isEmpty());
        container.setCurrentPage(3);
        QVERIFY(container.pageWidget(1)->isVisible());
        QCOMPARE(container.pageWidget(1)->pictureData(), out->pages().at(3));
    }

    // Going from one widget to three creates new ones, which must take the scale already set and
    // not start at 1.
    void scaleSurvivesAModeChange()
    {
        QScopedPointer<PagrexPreviewOutput> out(runToPreview(rowsReport(3)));
        QVERIFY(out);
        PagrexPreviewPageContainer container;
        container.setOutput(out.data());
        container.setScale(1.5);
        container.setViewMode(PagrexPreviewPageContainer::ContinuousView);
        QCOMPARE(container.scale(), 1.5);
        QCOMPARE(container.pageWidgetCount(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(container.pageWidget(i)->scale(), 1.5);
        container.setScale(9);
        QCOMPARE(container.scale(), 7.0);
        // A new output starts again at 1.
        QScopedPointer<PagrexPreviewOutput> other(recordedPages(2));
        container.setOutput(other.data());
        QCOMPARE(container.scale(), 1.0);
        // The view mode outlives the change of output: in continuous mode the two new pages give
        // two widgets.
        QCOMPARE(container.pageWidgetCount(), 2);
    }

    // Each setter must be harmless without an output. The scale of 2 is not kept either, it stays
    // at 1.
    void containerWithoutOutputHoldsNothing()
    {
        PagrexPreviewPageContainer container;
        container.setScale(2);
        container.setViewMode(PagrexPreviewPageContainer::ContinuousView);
        container.setCurrentPage(1);
        container.layoutPages();
        QCOMPARE(container.pageWidgetCount(), 0);
        QCOMPARE(container.scale(), 1.0);
    }

    // Five hundred text pages stay small once recorded.
    void manyPagesStayCompact()
    {
        // The time covers the run, the recording and the first painting of a page, which is what a
        // user waits for.
        QElapsedTimer clock;
        clock.start();
        QScopedPointer<PagrexPreviewOutput> out(runToPreview(rowsReport(500)));
        QVERIFY(out);
        PagrexPreviewPageContainer container;
        container.setOutput(out.data());
        container.show();
        // Rendering into an image forces the page to be painted at once, without waiting for the
        // window to appear.
        QImage first(container.pageWidget(0)->size(), QImage::Format_RGB32);
        container.pageWidget(0)->render(&first);
        const qint64 firstShownMs = clock.elapsed();
        QCOMPARE(out->pageCount(), 500);
        qint64 bytes = 0;
        for (const QByteArray &page : out->pages())
            bytes += page.size();
        // Logged before the size check, so the figures are there even when that check fails.
        qInfo("500 pages: %lld bytes recorded (%lld per page), first page shown after %lld ms, peak memory %ld KB",
              bytes, bytes / 500, firstShownMs, peakMemoryKb());
        // The limit is an average of 200 KB, or 204800 bytes, per page.
        QVERIFY(bytes / 500 < 200 * 1024);
    }
};

// The .moc file has to be included below because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(TestPagrexPreviewOutput)
#include "tst_pagrexpreviewoutput.moc"
