/*
 * Tests the preview window through its actions, its dialogs, its keyboard handling and the
 * settings it stores. Most tests run a report of custom rows to a preview, give the output to a
 * window and trigger actions found by their text, then compare the page, the scale or the exported
 * file. Modal dialogs are answered by a timer that is queued before the action opens them. The
 * window can export recorded pages as PDF by itself, while SVG and XLS need the report to be set
 * so that it can run again. Stored settings are cleared before each test.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewpage.h"
#include "report/engine/pagrexpreviewpagecontainer.h"
#include "report/engine/pagrexpreviewwindow.h"

#include "previewsupport.h"
#include "report/engine/run/outputsupport.h"
#include "support/report/pagrextesttextitem.h"
#include "support/testdb.h"
#include "support/testenv.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace RunSupport;
using namespace PreviewSupport;

namespace {


// The text must match letter for letter, and the first action that has it wins. Callers use the
// result at once, so a changed text in the window has to be changed here too; the warning names
// the one not found.
QAction *action(const QWidget &window, const QString &text)
{
    for (QAction *candidate : window.findChildren<QAction *>())
        if (candidate->text() == text)
            return candidate;
    qWarning() << "no action" << text;
    return nullptr;
}

// Takes the first combo box found below the window, so it relies on the zoom box being that one.
QComboBox *zoomCombo(const QWidget &window)
{
    return window.findChild<QComboBox *>();
}

// Takes the first spin box found below the window, so the page number box has to be that one.
QSpinBox *pageSpin(const QWidget &window)
{
    return window.findChild<QSpinBox *>();
}

// Scrolling is tested through the bar of the window's scroll area, not through the page widgets.
QScrollBar *verticalBar(const QWidget &window)
{
    return window.findChild<QScrollArea *>()->verticalScrollBar();
}

// Reads the temporary message of the status bar, which is where the window writes its page
// position.
QString statusText(const QMainWindow &window)
{
    return window.statusBar()->currentMessage();
}

// The output outlives the Pagrex object of this function, and the tests pass it straight to
// setOutput. A window filled this way has no report to run again, because setReport is not called.
PagrexPreviewOutput *preview(const QString &xml)
{
    Pagrex pagrex;
    pagrex.setReportXml(xml);
    pagrex.runReportToPreview();
    return qobject_cast<PagrexPreviewOutput *>(pagrex.output());
}

// Answers the next file dialog with `file` (or cancels when empty) and
// tells what it proposed, and with `asked` its title and filters ("title|filters").
void answerFileDialog(const QString &file, QString *proposed, QString *asked = nullptr)
{
    // A zero timer fires when events are next processed, which happens inside the dialog's own
    // loop. The call must therefore come before the action that opens the dialog, and the strings
    // behind the pointers must live until it has closed.
    QTimer::singleShot(0, [file, proposed, asked]() {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Without this check a dialog that didn't open would crash the test; now the text "no
        // dialog" shows up in the comparison.
        if (!dialog) {
            *proposed = QStringLiteral("no dialog");
            return;
        }
        *proposed = dialog->selectedFiles().value(0);
        if (asked)
            *asked = dialog->windowTitle() + QLatin1Char('|') + dialog->nameFilters().join(QLatin1Char(';'));
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        // "fileNameEdit" is the object name of the name field inside Qt's own file dialog. Return
        // then accepts the full path as a user would.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        edit->setText(file);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// Top of the first word "Page" in the file, in millimetres from the page's top.
double firstFooterTopMm(const QString &file)
{
    // The -bbox option prints the box of each word, -f and -l limit it to page 1, and the final
    // "-" sends the result to standard output.
    const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                           QStringLiteral("1"), QStringLiteral("-l"),
                                                           QStringLiteral("1"), file, QStringLiteral("-")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("yMin=\"([\\d.]+)\"[^>]*>Page<")).match(boxes);
    // The boxes are in points of 1/72 inch: 99.2 points give 99.2 * 25.4 / 72 = 35 mm. Without a
    // match the result is -1, which is far enough off to fail the caller's check.
    return m.hasMatch() ? m.captured(1).toDouble() * 25.4 / 72 : -1;
}

// Answers the "Go to page" dialog with a page, or cancels it for 0.
void answerGoToDialog(int page, QString *seen)
{
    // Queued like the file dialog's answer, so it too must be set up before the action is
    // triggered.
    QTimer::singleShot(0, [page, seen]() {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            *seen = QStringLiteral("no dialog");
            return;
        }
        *seen = QStringLiteral("%1|%2|%3|%4").arg(dialog->windowTitle(), dialog->labelText())
                    .arg(dialog->intMinimum()).arg(dialog->intMaximum());
        // A cancelled dialog must leave the page as it was, and 0 can stand for this because pages
        // start at 1.
        if (page == 0) {
            dialog->reject();
            return;
        }
        dialog->setIntValue(page);
        dialog->accept();
    });
}

// enabledNavigation() returns its texts in this order, so expected lists have to be written in it
// as well, with "Next report" before "Previous report".
const QStringList kNavigation{"First page", "Previous page", "Next page", "Last page", "Next report",
                              "Previous report"};

} // namespace

// The slots go from navigation and zoom over keys, scrolling and stored settings to the exports.
class TestPagrexPreviewWindow : public QObject
{
    Q_OBJECT

private:
    // Serves as the proposed folder and the target of the exports, and is removed with its files
    // at the end.
    QTemporaryDir m_dir;

    // Reduces the state of the six navigation actions to one list, so a test compares them all at
    // once and a failure shows which one differs.
    QStringList enabledNavigation(const QWidget &window) const
    {
        QStringList enabled;
        for (const QString &text : kNavigation)
            if (action(window, text)->isEnabled())
                enabled << text;
        return enabled;
    }
    // Removes the whole "preview" group: view mode, zoom, last folder and window geometry.
    void clearSettings() const
    {
        QSettings().remove(QStringLiteral("preview"));
    }
    // Gives one page per serial number of the lot, since a page has room for a single row.
    QString sqlReport() const
    {
        return pageReport(QStringLiteral("<datasource id=\"ds\" type=\"sql\" connection=\"internal\">"
                                         "SELECT SerialNumber FROM Units WHERE LotID = $P{LotID} "
                                         "ORDER BY UnitID</datasource>"),
                          QStringLiteral("ds"), QStringLiteral("$D{ds.SerialNumber}"));
    }
    // Sets the connection and the LotID that the query needs but doesn't run the report. The same
    // object can later be given to the window, which runs it again with these values.
    void prepareSqlReport(Pagrex *pagrex) const
    {
        pagrex->setReportXml(sqlReport());
        pagrex->setProgramContext(QStringLiteral("1"), QByteArray(), TestDb::privateConnection());
        pagrex->addParameter(QStringLiteral("LotID"), 42);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // These two names decide where a default QSettings stores its values, so they must be set
        // before the first one is created. Names of its own keep the test away from the settings
        // of other programs.
        QCoreApplication::setOrganizationName(QStringLiteral("Kelvaro"));
        QCoreApplication::setApplicationName(QStringLiteral("PreviewTest"));
        PagrexTestTextItem::registerKind();
        // Without a database only the tests with TESTDB_REQUIRE are affected, so setup ends here
        // without failing.
        if (!TestDb::available())
            return;
        const QString database = TestDb::createDatabase({QStringLiteral("tests/report/engine/run/data/units.sql")});
        QVERIFY(!database.isEmpty());
        QVERIFY(TestDb::open(TestDb::privateConnection(), database).isOpen());
    }
    // Runs before each test function and each of its data rows, so a zoom or view mode stored by
    // one window can't reach the next.
    void init()
    {
        clearSettings();
    }

    // A count of 0 means that no output is set. With three pages the window starts on page 1, so
    // just the forward actions are enabled.
    void navigationFollowsTheOutput_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("no output") << 0 << QStringList();
        QTest::newRow("one page") << 1 << QStringList();
        QTest::newRow("three pages") << 3 << QStringList{"Next page", "Last page"};
    }
    void navigationFollowsTheOutput()
    {
        QFETCH(int, pages);
        QFETCH(QStringList, enabled);
        PagrexPreviewWindow window;
        if (pages > 0)
            window.setOutput(preview(rowsReport(pages)));
        window.show();
        QCOMPARE(enabledNavigation(window), enabled);
        // Called directly, these methods bypass the disabled actions and so must stop at the
        // limits themselves. With one report nextReport() must not move the page either.
        window.nextPage();
        window.lastPage();
        window.nextReport();
        QCOMPARE(window.currentPage(), pages > 1 ? pages : 1);
        // Without an output the page is still 1 and the count 0, so the text reads "Page: 1/0".
        QCOMPARE(statusText(window), QStringLiteral("Page: %1/%2").arg(window.currentPage()).arg(pages));
    }

    // A step is the text of an action, "spin 3" to type into the page box, or "goto 3" to answer
    // the dialog. A bare "goto" cancels it.
    void pageActionsAndSpinBoxMove_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("enabled");
        const QStringList all{"First page", "Previous page", "Next page", "Last page"};
        QTest::newRow("next") << QStringList{"Next page"} << 2 << all;
        QTest::newRow("last") << QStringList{"Last page"} << 4 << QStringList{"First page", "Previous page"};
        QTest::newRow("last, previous") << QStringList{"Last page", "Previous page"} << 3 << all;
        QTest::newRow("last, first") << QStringList{"Last page", "First page"} << 1
                                     << QStringList{"Next page", "Last page"};
        QTest::newRow("spin box 3") << QStringList{"spin 3"} << 3 << all;
        QTest::newRow("go to 3") << QStringList{"goto 3"} << 3 << all;
        QTest::newRow("go to, cancelled") << QStringList{"Next page", "goto"} << 2 << all;
    }
    void pageActionsAndSpinBoxMove()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, page);
        QFETCH(QStringList, enabled);
        PagrexPreviewWindow window;
        window.setOutput(preview(rowsReport(4)));
        window.show();
        QSpinBox *spin = pageSpin(window);
        QCOMPARE(spin->suffix(), QStringLiteral("/4"));
        QCOMPARE(spin->maximum(), 4);
        for (const QString &step : steps) {
            if (step.startsWith(QLatin1String("spin"))) {
                // Selecting everything first makes the typed digit replace the old number; without
                // it the digit would be added to it.
                spin->setFocus();
                spin->selectAll();
                QTest::keyClicks(spin, step.mid(5));
                QTest::keyClick(spin, Qt::Key_Return);
            } else if (step.startsWith(QLatin1String("goto"))) {
                QString seen;
                // mid(5) cuts "goto " off and leaves the number. For the bare "goto" it leaves
                // nothing, which converts to 0 and so cancels the dialog.
                answerGoToDialog(step.mid(5).toInt(), &seen);
                action(window, QStringLiteral("Go to page..."))->trigger();
                // The dialog must offer the pages 1 to 4 and no more.
                QCOMPARE(seen, QStringLiteral("Go to page|Page number:|1|4"));
            } else {
                action(window, step)->trigger();
            }
        }
        // Whatever moved the page, the window, the page box, the status bar, the actions and the
        // picture shown must agree on it.
        QCOMPARE(window.currentPage(), page);
        QCOMPARE(spin->value(), page);
        QCOMPARE(statusText(window), QStringLiteral("Page: %1/4").arg(page));
        QStringList shown = enabledNavigation(window);
        QCOMPARE(shown, enabled);
        auto *container = window.pageContainer();
        QCOMPARE(container->pageWidget(0)->pictureData(), window.output()->pages().at(page - 1));
    }

    // The batch has reports of two and three pages, so their first pages are 1 and 3.
    void reportNavigationJumpsToFirstPages()
    {
        Pagrex pagrex;
        pagrex.setBatchSources({rowsReport(2), rowsReport(3)});
        pagrex.runReportToPreview();
        PagrexPreviewWindow window;
        window.setOutput(qobject_cast<PagrexPreviewOutput *>(pagrex.output()));
        window.show();
        QCOMPARE(enabledNavigation(window), (QStringList{"Next page", "Last page", "Next report"}));
        action(window, QStringLiteral("Next report"))->trigger();
        QCOMPARE(window.currentPage(), 3);
        QCOMPARE(window.currentReport(), 2);
        // The second report is the last one, so there is nothing further to jump to.
        QVERIFY(!action(window, QStringLiteral("Next report"))->isEnabled());
        // Paging does not change the report.
        action(window, QStringLiteral("First page"))->trigger();
        QCOMPARE(window.currentReport(), 2);
        // From page 1 with report 2 still current, this step has to bring the report back to 1
        // without leaving the page.
        action(window, QStringLiteral("Previous report"))->trigger();
        QCOMPARE(window.currentPage(), 1);
        QCOMPARE(window.currentReport(), 1);
        QVERIFY(!action(window, QStringLiteral("Previous report"))->isEnabled());
    }

    // Each step changes the scale by 0.1: seven steps from 1 give 1.7 and fifty give 6. Eighty
    // would give 9 and stop at 7, and twenty steps down stop at 0.1. The combo box is blank where
    // it has no entry for the scale.
    void zoomStaysWithinItsLimits_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<int>("times");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("combo");
        QTest::newRow("seven zoom-ins") << "Zoom in the page" << 7 << 1.7 << "170 %";
        QTest::newRow("fifty zoom-ins") << "Zoom in the page" << 50 << 6.0 << "";
        QTest::newRow("up to the top") << "Zoom in the page" << 80 << 7.0 << "";
        QTest::newRow("down to the bottom") << "Zoom out page" << 20 << 0.1 << "10 %";
        QTest::newRow("back to 1:1") << "Original page size" << 1 << 1.0 << "100 %";
    }
    void zoomStaysWithinItsLimits()
    {
        QFETCH(QString, act);
        QFETCH(int, times);
        QFETCH(double, scale);
        QFETCH(QString, combo);
        PagrexPreviewWindow window;
        window.setOutput(preview(rowsReport(2)));
        window.show();
        QCOMPARE(zoomCombo(window)->count(), 23);
        QCOMPARE(zoomCombo(window)->currentText(), QStringLiteral("100 %"));
        // The window opens at 100 %, so the scale must be moved away first or going back to 1:1
        // would prove nothing. The number is a percentage: 250 means 2.5.
        if (act == QLatin1String("Original page size"))
            window.zoomChanged(250);
        for (int n = 0; n < times; ++n)
            action(window, act)->trigger();
        // A tenth has no exact binary form, so many steps can leave a tiny rest; hence the
        // tolerance.
        QVERIFY(qAbs(window.pageContainer()->scale() - scale) < 1e-9);
        QCOMPARE(zoomCombo(window)->currentText(), combo);
        QCOMPARE(window.pageContainer()->pageWidget(0)->scale(), window.pageContainer()->scale());
    }

    // Chooses an entry through the open list with the keyboard, so the signals of a real selection
    // are tested and not just the slot behind them.
    void zoomComboSetsTheScale()
    {
        PagrexPreviewWindow window;
        window.setOutput(preview(rowsReport(2)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QComboBox *combo = zoomCombo(window);
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        // The list may take some event processing to open and to close, so both states are waited
        // for.
        QTRY_VERIFY(view->isVisible());
        const QModelIndex entry = combo->model()->index(combo->findText(QStringLiteral("300 %")), 0);
        view->setCurrentIndex(entry);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(window.pageContainer()->scale(), 3.0);
        QCOMPARE(combo->currentText(), QStringLiteral("300 %"));
        // Text that is no zoom, or out of range, changes nothing.
        window.zoomChanged(QStringLiteral("abc"));
        // 800 is above the limit of 700 percent and 5 is below the limit of 10. Here such values
        // are ignored, not pulled to the nearest limit.
        window.zoomChanged(QStringLiteral("800 %"));
        window.zoomChanged(5);
        QCOMPARE(window.pageContainer()->scale(), 3.0);
    }

    // A stored zoom outside 0.1 to 7 falls back to 1 and is not pulled to the limit, so 9 gives 1
    // and not 7.
    void storedZoomOutsideTheLimitsIsIgnored_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("scale");
        QTest::newRow("9") << 9.0 << 1.0;
        QTest::newRow("0.05") << 0.05 << 1.0;
        QTest::newRow("1.5") << 1.5 << 1.5;
    }
    void storedZoomOutsideTheLimitsIsIgnored()
    {
        QFETCH(double, stored);
        QFETCH(double, scale);
        // Written before the window is created, so that the window finds it when it reads its
        // settings.
        QSettings().setValue(QStringLiteral("preview/zoomlevel"), stored);
        PagrexPreviewWindow window;
        window.setOutput(preview(rowsReport(2)));
        QCOMPARE(window.pageContainer()->scale(), scale);
        QCOMPARE(window.pageContainer()->pageWidget(0)->scale(), scale);
    }

    // PageDown and PageUp scroll within a page first and turn it only at its edge, while Home and
    // End stay on the page.
    void pageKeysTurnPagesAtTheEdges()
    {
        PagrexPreviewWindow window;
        window.setOutput(preview(rowsReport(4)));
        window.setWindowState(Qt::WindowNoState);
        // At 300 % the page is about 709 pixels high, so it can't fit into a window of 400 and
        // there is something to scroll.
        window.resize(700, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.zoomChanged(300);
        QScrollBar *bar = verticalBar(window);
        QVERIFY(bar->maximum() > 0);
        QScrollArea *area = window.findChild<QScrollArea *>();
        window.gotoPage(2);
        QCOMPARE(bar->value(), 0);
        // At most 20 key presses, so a bar that doesn't move fails the comparison below and
        // doesn't hang the test.
        for (int n = 0; n < 20 && bar->value() < bar->maximum(); ++n)
            QTest::keyClick(area, Qt::Key_PageDown);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(window.currentPage(), 2);
        // At the lower edge one more press turns the page, and the new one starts at its top.
        QTest::keyClick(area, Qt::Key_PageDown);
        QCOMPARE(window.currentPage(), 3);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(window.pageContainer()->pageWidget(0)->pictureData(), window.output()->pages().at(2));
        // Going back lands at the bottom of the page before, so reading upwards continues where it
        // left off.
        QTest::keyClick(area, Qt::Key_PageUp);
        QCOMPARE(window.currentPage(), 2);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(area, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(window.currentPage(), 2);
        QTest::keyClick(area, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        window.grab().save(TestEnv::outputPath(QStringLiteral("single-page-2.png")));
    }

    // In continuous mode the position of the scroll bar decides the current page, and the page box
    // has to follow it.
    void continuousScrollBarSetsTheCurrentPage()
    {
        PagrexPreviewWindow window;
        window.setOutput(preview(rowsReport(10)));
        window.show();
        action(window, QStringLiteral("Continous"))->trigger();
        QCOMPARE(window.pageContainer()->viewMode(), 2);
        QCOMPARE(window.pageContainer()->pageWidgetCount(), 10);
        QScrollBar *bar = verticalBar(window);
        QVERIFY(bar->maximum() > 0);
        // Adding 1 before halving rounds an odd maximum up, so the bar is never short of the
        // middle. The middle of ten pages counts as page 6.
        bar->setValue((bar->maximum() + 1) / 2);
        QCOMPARE(window.currentPage(), 6);
        QCOMPARE(pageSpin(window)->value(), 6);
        bar->setValue(bar->maximum());
        QCOMPARE(window.currentPage(), 10);
        // PageDown scrolls in continuous mode rather than turning the page.
        bar->setValue(0);
        QTest::keyClick(window.findChild<QScrollArea *>(), Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        window.grab().save(TestEnv::outputPath(QStringLiteral("continuous.png")));
    }

    // One window changes the view and closes, then a second one must open with the same view mode,
    // zoom and folder.
    void settingsAreKeptBetweenSessions()
    {
        {
            PagrexPreviewWindow window;
            window.setOutput(preview(rowsReport(3)));
            window.show();
            action(window, QStringLiteral("Two pages"))->trigger();
            window.zoomChanged(150);
            window.setLastDirectory(m_dir.path());
            // The inner block closes and destroys the first window before the settings are read.
            QVERIFY(window.close());
        }
        QSettings settings;
        // The view mode is stored as its number, 1 for two pages, and the zoom as a factor, so 150
        // % becomes 1.5.
        QCOMPARE(settings.value(QStringLiteral("preview/viewmode")).toInt(), 1);
        QCOMPARE(settings.value(QStringLiteral("preview/zoomlevel")).toDouble(), 1.5);
        QCOMPARE(settings.value(QStringLiteral("preview/lastdir")).toString(), m_dir.path());
        QVERIFY(!settings.value(QStringLiteral("preview/geometry")).toByteArray().isEmpty());
        PagrexPreviewWindow again;
        again.setOutput(preview(rowsReport(3)));
        QCOMPARE(again.pageContainer()->viewMode(), 1);
        QCOMPARE(again.pageContainer()->pageWidgetCount(), 2);
        // The restored mode must show in the checked action as well as in the container.
        QVERIFY(action(again, QStringLiteral("Two pages"))->isChecked());
        QCOMPARE(again.pageContainer()->scale(), 1.5);
        QCOMPARE(zoomCombo(again)->currentText(), QStringLiteral("150 %"));
        QCOMPARE(again.lastDirectory(), m_dir.path());
    }

    // exec() blocks until the window closes, so the closing has to be queued beforehand and runs
    // inside that call.
    void execEndsWithTheWindow()
    {
        PagrexPreviewWindow window;
        window.setOutput(preview(rowsReport(1)));
        QTimer::singleShot(0, &window, [&window]() { action(window, QStringLiteral("Close"))->trigger(); });
        window.exec();
        QVERIFY(!window.isVisible());
    }

    // With a report set the PDF comes from running it again; without one it is made from the
    // recorded pages. Both must give the same pages.
    void pdfWritesTheShownPages_data()
    {
        QTest::addColumn<bool>("withReport");
        QTest::newRow("report run again") << true;
        QTest::newRow("recorded pages") << false;
    }
    void pdfWritesTheShownPages()
    {
        TESTDB_REQUIRE();
        QFETCH(bool, withReport);
        Pagrex pagrex;
        prepareSqlReport(&pagrex);
        pagrex.runReportToPreview();
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        PagrexPreviewWindow window;
        window.setOutput(qobject_cast<PagrexPreviewOutput *>(pagrex.output()));
        if (withReport)
            window.setReport(&pagrex);
        window.setLastDirectory(m_dir.path());
        window.show();
        QSignalSpy done(&window, &PagrexPreviewWindow::runPdfDone);
        // The flag becomes 1 or 0 in the name, so the two rows write separate files and neither
        // can pass on the other's result.
        const QString file = m_dir.filePath(QStringLiteral("window-%1.pdf").arg(withReport));
        QString proposed;
        answerFileDialog(file, &proposed);
        action(window, QStringLiteral("Print report to PDF file"))->trigger();
        // Without an export name the window proposes "report.pdf" in the last folder used.
        QCOMPARE(proposed, m_dir.filePath(QStringLiteral("report.pdf")));
        QVERIFY(window.pdfDone());
        // The signal reports a finished run of the report, so it is not sent when the recorded
        // pages are written, although pdfDone() is true in both cases.
        QCOMPARE(done.count(), withReport ? 1 : 0);
        QVERIFY(window.isEnabled());
        QCOMPARE(pdfPages(file), window.output()->pageCount());
        QCOMPARE(pdfPageSizes(file), (QStringList{"100x50", "100x50", "100x50"}));
        const QString text = pdfText(file);
        QCOMPARE(inOrder(text, {"SN-A1001", "SN-B1002", "SN-C1003", "SN-X2001"}),
                 (QStringList{"SN-A1001", "SN-B1002", "SN-C1003"}));
        QCOMPARE(inOrder(text, {"Page 1", "Page 2", "Page 3"}), (QStringList{"Page 1", "Page 2", "Page 3"}));
        // The footer sits 35 mm down in the report, whichever device drew it.
        QVERIFY2(qAbs(firstFooterTopMm(file) - 35) < 1.5, qPrintable(QString::number(firstFooterTopMm(file))));
        // The preview is still the window's and still shows its pages.
        QCOMPARE(window.output()->pageCount(), 3);
    }

    // Progress is reported in the middle of the run, so closing from there tests the window while
    // the export is still busy. It must refuse, because the run goes on using it.
    void closeIsRefusedWhileAPdfIsWritten()
    {
        Pagrex pagrex;
        pagrex.setReportXml(rowsReport(3));
        pagrex.runReportToPreview();
        PagrexPreviewWindow window;
        window.setOutput(qobject_cast<PagrexPreviewOutput *>(pagrex.output()));
        window.setReport(&pagrex);
        window.show();
        QList<bool> closedDuringRun;
        connect(&pagrex, qOverload<int>(&Pagrex::pageProgress), &window,
                [&]() { closedDuringRun << window.close(); });
        QString proposed;
        answerFileDialog(m_dir.filePath(QStringLiteral("closing.pdf")), &proposed);
        window.activatePdf();
        // Three pages mean three attempts, each of them refused.
        QCOMPARE(closedDuringRun, (QList<bool>{false, false, false}));
        QVERIFY(window.isVisible());
        // activatePdf() returns when the file is written, so it can be read at once and must not
        // have suffered from the attempts.
        QCOMPARE(pdfPages(m_dir.filePath(QStringLiteral("closing.pdf"))), 3);
        // Once the export is over the window has to close normally again.
        QVERIFY(window.close());
    }

    // "{DT}" in the export name becomes the date and time, written with hyphens because a colon is
    // not allowed in file names on some systems.
    void exportNameWithDateTimeIsAValidFileName()
    {
        PagrexPreviewWindow window;
        window.setOutput(preview(rowsReport(1)));
        window.setLastDirectory(m_dir.path());
        window.setExportName(QStringLiteral("labels {DT}"));
        window.show();
        QString proposed;
        // The empty name cancels the dialog, as only the proposed name matters here.
        answerFileDialog(QString(), &proposed);
        const QDateTime before = QDateTime::currentDateTime();
        window.activatePdf();
        QVERIFY2(proposed.startsWith(m_dir.path() + QStringLiteral("/labels ")), qPrintable(proposed));
        const QString name = QFileInfo(proposed).fileName();
        QVERIFY(!name.contains(QLatin1Char(':')));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^labels (\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)\\.pdf$")).match(name);
        QVERIFY2(m.hasMatch(), qPrintable(name));
        const QDateTime stamp = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
        // The time is taken just before the dialog opens; up to 5 seconds are allowed for a slow
        // start.
        QVERIFY(qAbs(stamp.secsTo(before)) < 5);
        // A cancelled export doesn't count as done, and it must leave the window enabled.
        QVERIFY(!window.pdfDone());
        QVERIFY(window.isEnabled());
    }

    // Looks at a window without output or report. The exports are offered even then, and what they
    // need is checked when they are used.
    void windowStartsWithItsActions()
    {
        PagrexPreviewWindow window;
        QVERIFY(action(window, QStringLiteral("Print report to SVG files"))->isEnabled());
        QVERIFY(action(window, QStringLiteral("Print report to XLS/HTML file"))->isEnabled());
        QVERIFY(!action(window, QStringLiteral("Open report file"))->isEnabled());
        QVERIFY(window.menuBar()->isHidden());
        QCOMPARE(window.windowTitle(), QStringLiteral("Pagrex 2.20.1  preview"));
    }

    // The dialog column holds title and filters joined by a bar, the form in which
    // answerFileDialog() reports them.
    void svgAndXlsRunTheReportAgain_data()
    {
        QTest::addColumn<QString>("actionText");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("extension");
        QTest::newRow("svg") << "Print report to SVG files" << "Save to SVG File(s)|Svg files (*.svg)" << "svg";
        QTest::newRow("xls") << "Print report to XLS/HTML file" << "Save to XLS/HTML File|Xls files (*.xls)" << "xls";
    }
    // Both exports run the report again through the window and share these checks; just the files
    // they write differ.
    void svgAndXlsRunTheReportAgain()
    {
        QFETCH(QString, actionText);
        QFETCH(QString, dialog);
        QFETCH(QString, extension);
        const bool svg = extension == QLatin1String("svg");
        // A folder for each format lets the check below compare its full list of files.
        const QString folder = m_dir.filePath(QStringLiteral("export-") + extension);
        QVERIFY(QDir().mkpath(folder));
        Pagrex pagrex;
        pagrex.setReportXml(rowsReport(3));
        pagrex.runReportToPreview();
        // Held by a pointer so that the window can be destroyed before the settings are read at
        // the end of the test.
        auto window = std::make_unique<PagrexPreviewWindow>();
        window->setOutput(qobject_cast<PagrexPreviewOutput *>(pagrex.output()));
        window->setReport(&pagrex);
        window->show();
        QSignalSpy svgDone(window.get(), &PagrexPreviewWindow::runSvgDone);
        QSignalSpy xlsDone(window.get(), &PagrexPreviewWindow::runXlsDone);
        QString proposed;
        QString seen;
        answerFileDialog(folder + QStringLiteral("/units.") + extension, &proposed, &seen);
        action(*window, actionText)->trigger();
        QCOMPARE(seen, dialog);
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("report.") + extension);
        // Only the signal of the chosen format may be sent, and the done flags must follow the
        // same pattern.
        QCOMPARE(svgDone.count(), svg ? 1 : 0);
        QCOMPARE(xlsDone.count(), svg ? 0 : 1);
        QCOMPARE(window->svgDone(), svg);
        QCOMPARE(window->xlsDone(), !svg);
        // The folder of the chosen file becomes the last directory, even though the dialog opened
        // elsewhere.
        QCOMPARE(window->lastDirectory(), folder);
        QVERIFY(window->isEnabled());
        // The window keeps showing its own pages.
        QCOMPARE(window->output()->pageCount(), 3);

        if (svg) {
            // The SVG export writes one file per page and puts the page number into the chosen
            // name: "units.svg" becomes "units_p1.svg" and so on.
            QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
                     (QStringList{"units_p1.svg", "units_p2.svg", "units_p3.svg"}));
            for (int page = 1; page <= 3; ++page) {
                const QByteArray content = OutputSupport::bytes(folder + QStringLiteral("/units_p%1.svg").arg(page));
                // Page n holds row n, so the content also proves that the files are in the right
                // order.
                QVERIFY(content.contains(QStringLiteral("Row %1").arg(page).toUtf8()));
            }
        } else {
            // Plain HTML with its rules inline, one table for the run of detail rows.
            const OutputSupport::HtmlDocument doc(folder + QStringLiteral("/units.xls"));
            QVERIFY(doc.doctype().contains(QLatin1String("XHTML 1.0 Transitional")));
            QCOMPARE(doc.all(QStringLiteral("style")).size(), 1);
            QVERIFY(doc.all(QStringLiteral("link")).isEmpty());
            // Collects the rows of all tables in document order, with the cells of a row joined by
            // a bar.
            QStringList rows;
            for (int table : doc.all(QStringLiteral("table")))
                for (int row : doc.children(table, QStringLiteral("tr")))
                    rows << doc.cellTexts(row).join(QLatin1Char('|'));
            // A continuous layout breaks no pages: one footer at the end.
            QCOMPARE(rows, (QStringList{"Row 1", "Row 2", "Row 3", "Page 1"}));
        }
        QVERIFY(window->close());
        // Destroys the window first, so the stored folder is read after everything it saves has
        // been saved.
        window.reset();
        QCOMPARE(QSettings().value(QStringLiteral("preview/lastdir")).toString(), folder);
    }

    // Without a report the dialog still opens and its folder is remembered, but nothing is written
    // and no signal is sent. The recorded pages are no substitute here, as they are for PDF.
    void svgAndXlsNeedTheReport()
    {
        PagrexPreviewWindow window;
        window.setOutput(preview(rowsReport(1)));
        window.setLastDirectory(m_dir.path());
        window.show();
        QSignalSpy svgDone(&window, &PagrexPreviewWindow::runSvgDone);
        const QString folder = m_dir.filePath(QStringLiteral("no-report"));
        QVERIFY(QDir().mkpath(folder));
        QString proposed;
        answerFileDialog(folder + QStringLiteral("/alone.svg"), &proposed);
        window.activateSvg();
        QCOMPARE(proposed, m_dir.filePath(QStringLiteral("report.svg")));
        QCOMPARE(svgDone.count(), 0);
        QVERIFY(!window.svgDone());
        QCOMPARE(window.lastDirectory(), folder);
        // The folder was created empty for this test, so a single file in it would reveal an
        // export.
        QVERIFY(QDir(folder).isEmpty());
    }
};

// The .moc file included below belongs to the Q_OBJECT class in this source file and must come
// after its declaration.
QTEST_MAIN(TestPagrexPreviewWindow)
#include "tst_pagrexpreviewwindow.moc"
