// The designer's features as a user reaches them: menu entries through the
// menu bar, shortcuts on the window, and tool-bar buttons that always show
// a picture or a text.

#include "documenttestsupport.h"

#include "support/modalanswerer.h"
#include "report/designer/pxdtestdatawindow.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsource.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/engine/run/runsupport.h"
#include "support/modalanswerer.h"

#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// Goes into the template unescaped, so it must not contain XML characters such as < or &.
// pdfRunFromTheMenu() looks for the same text in the written PDF.
const char kLabelText[] = "Reached through the menu";

// A report with one detail and one label; openFileSavesBackToTheFile() counts on exactly that
// item. Its list "names" is filled by the data entry of the same id that initTestCase() writes.
QString templateXml()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<Pagrex version=\"2.20.1\" name=\"Opened\" type=\"report\">"
                          "<options><pagesize width=\"210\" height=\"297\">A4</pagesize></options>"
                          "<datasources><datasource id=\"L\" type=\"list\" listID=\"names\"/></datasources>"
                          "<details><detail id=\"Detail1\" datasource=\"L\" height=\"30\"><items>"
                          "<label id=\"l\" posX=\"10\" posY=\"1\" width=\"120\" height=\"6\" "
                          "fontName=\"Liberation Sans\" fontSize=\"10\">%1</label>"
                          "</items></detail></details></Pagrex>")
        .arg(QLatin1String(kLabelText));
}

// Fills the file dialog's name with the target and accepts it; an empty
// target cancels it. The caption is kept.
void answerFileDialog(ModalAnswerer &script, QString *caption, const QString &target)
{
    // Only queues the answer, so it has to be called before the dialog opens. The caption is
    // written later through the pointer, so the caller's string must live until the script has
    // finished.
    script.then<QFileDialog>([caption, target](QFileDialog *d) {
        *caption = d->windowTitle();
        if (target.isEmpty()) {
            d->reject();
            return;
        }
        d->setDirectory(QFileInfo(target).absolutePath());
        // Looks for the name field inside Qt's own file dialog by its object name; a native system
        // dialog has no such child.
        d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(target);
        // accept() is protected in QFileDialog, so it is invoked by name. Queued, it runs once
        // this handler has returned to the event loop.
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
}

// Searches the application's top-level windows, as the editor is not modal. Hidden editors are
// passed over, so null also means that an editor was closed but still exists.
PxdTestDataWindow *openTestDataWindow()
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (auto *editor = qobject_cast<PxdTestDataWindow *>(w)) {
            if (editor->isVisible())
                return editor;
        }
    }
    return nullptr;
}

// A button nothing is drawn on shows one colour only.
bool drawsNothing(QWidget *button)
{
    // Renders the button as it would appear on screen. Its first pixel serves as the background,
    // and one differing pixel is enough to count as a drawing.
    const QImage image = button->grab().toImage();
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

} // namespace

// The tests share one temporary folder, which is also the current folder while they run. fresh()
// provides a window with an open template, and modalOpenedBy() turns an entry into the class name
// of the modal it opens, so that most checks become plain comparisons.
class tst_PxdReachability : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The working folder belongs to the whole process, so it is remembered here and put back in
    // cleanupTestCase().
    QString m_previousCurrent;

    // Gives the full path of the written file, or an empty string when it could not be opened or
    // written.
    QString writeTemplate(const QString &name) const
    {
        const QString file = m_dir.filePath(name);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(templateXml().toUtf8()) <= 0)
            return QString();
        return file;
    }

    // A designer window showing a template file with one label.
    Designer fresh()
    {
        // The template is written again for each window, so a change saved to it earlier does not
        // reach the next test.
        const QString file = writeTemplate(QStringLiteral("reached.xml"));
        Designer d = openDesigner(false, [file](PxdDocument *doc) { return doc->openFile(file); });
        // Keeps output that goes to the configured folder inside the temporary one, which is
        // removed at the end.
        d.window->designerOptions().outputdir = m_dir.path();
        // Wide enough for the whole menu bar.
        d.window->resize(1400, 900);
        // Qt delivers shortcuts to the active window, so without this the key clicks might trigger
        // nothing.
        QApplication::setActiveWindow(d.window.get());
        return d;
    }

    // Runs the entry (a menu path, or a shortcut when the key is set) and
    // names the class of the modal that opens, closed again at once.
    static QString modalOpenedBy(Designer &d, const QStringList &path, int key, QString *title = nullptr)
    {
        // Stays empty until a modal was met, which is what the wait below looks for.
        QString seen;
        QString shownTitle;
        // A box (a run's error) is answered and named instead.
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        // Has to be registered before the entry is triggered. It writes into local variables, so
        // this function waits for it before it returns normally.
        onNextModal([&seen, &shownTitle](QWidget *modal) {
            seen = QString::fromLatin1(modal->metaObject()->className());
            shownTitle = modal->windowTitle();
            modal->close();
        });
        // A key of 0 selects the menu path; any other key is sent together with Ctrl, and the path
        // is then not used.
        if (key)
            QTest::keyClick(d.window.get(), Qt::Key(key), Qt::ControlModifier);
        else if (!clickMenuPath(d.window.get(), path))
            return QStringLiteral("no such entry");
        // The modal may open only after the click has returned. When the wait runs out, a readable
        // text takes the place of the class name, so the failed comparison in entries() tells what
        // happened.
        if (!QTest::qWaitFor([&seen] { return !seen.isEmpty(); }))
            return QStringLiteral("nothing opened");
        // The text of a message box takes precedence over the class name, so a run that reports an
        // error shows up as that error.
        if (!boxes.texts().isEmpty())
            return boxes.texts().join(QLatin1Char('|'));
        if (title)
            *title = shownTitle;
        return seen;
    }

private slots:
    void initTestCase()
    {
        registerPagrexItems();
        QVERIFY(m_dir.isValid());
        // Runs read the default test data from the current folder.
        m_previousCurrent = QDir::currentPath();
        // Must precede the writing of the test data, whose default file name is looked up in the
        // current folder.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QFile data(PxdTestDataWindow::defaultFileName());
        QVERIFY(data.open(QIODevice::WriteOnly));
        // The id "names" has to equal the listID in templateXml(), since that is how the report's
        // data source finds its entry.
        data.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PagrexTestData version=\"1.0\">\n"
                   "<data id=\"names\" type=\"list\" enabled=\"true\">Alpha line\n</data>\n</PagrexTestData>\n");
    }
    void cleanupTestCase() { QDir::setCurrent(m_previousCurrent); }
    void init() { clearSettings(); }
    // Runs after each test and data row, including failed ones, so that a window left open does
    // not get in the way of the next. The loop is needed because modals can be stacked.
    void cleanup()
    {
        while (QWidget *w = QApplication::activeModalWidget())
            w->close();
        if (PxdTestDataWindow *editor = openTestDataWindow())
            editor->close();
    }

    // A key of 0 means that the entry has no shortcut to try, and an empty title means that the
    // title is not compared.
    void entries_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("title");
        const QString report = QStringLiteral("&Report");
        const QString runTo = QStringLiteral("Run to");
        QTest::newRow("run report") << QStringList{report, "Run report..."} << int(Qt::Key_R) << "PxdRunnerDialog"
                                    << "Run report";
        QTest::newRow("qt preview") << QStringList{report, "Qt preview"} << 0 << "QPrintPreviewDialog" << "";
        QTest::newRow("pdf") << QStringList{report, runTo, "PDF file..."} << 0 << "QFileDialog"
                             << "Save to PDF file";
        QTest::newRow("svg") << QStringList{report, runTo, "SVG file..."} << 0 << "QFileDialog"
                             << "Save to SVG file(s)";
        QTest::newRow("image") << QStringList{report, runTo, "Image file..."} << 0 << "QFileDialog"
                               << "Save to Image file(s)";
        // The text output asks for a template first, so the first modal here is not a file dialog
        // as it is for the other targets.
        QTest::newRow("text") << QStringList{report, runTo, "Text file..."} << 0 << "PxdTextOutputTemplateSelect"
                              << "";
        QTest::newRow("html") << QStringList{report, runTo, "HTML file..."} << 0 << "QFileDialog"
                              << "Save to HTML file";
        QTest::newRow("excel") << QStringList{report, runTo, "Excel file..."} << 0 << "QFileDialog"
                               << "Save to XLS file";
        QTest::newRow("connections") << QStringList{"&Tools", "Database connections..."} << 0
                                     << "PxdConnectionDialog" << "Database connections";
        QTest::newRow("open file") << QStringList{"&File", "&Open file..."} << int(Qt::Key_O) << "QFileDialog"
                                   << "Open report file";
    }

    // From a fresh designer window, by the menu entry and by the shortcut
    // where the entry has one.
    void entries()
    {
        QFETCH(QStringList, path);
        QFETCH(int, key);
        QFETCH(QString, opens);
        QFETCH(QString, title);
        // 0 stands for the menu. An entry with a key is run a second time by Ctrl and that key,
        // and both ways must open the same modal.
        QList<int> ways = {0};
        if (key)
            ways << key;
        for (int byKey : ways) {
            // A new window per way, so the second attempt does not depend on what the first one
            // left behind.
            Designer d = fresh();
            QString shown;
            QCOMPARE(modalOpenedBy(d, path, byKey, &shown), opens);
            if (!title.isEmpty())
                QCOMPARE(shown, title);
        }
    }

    // The test data editor is a window of its own, not a modal.
    void testDataEditor()
    {
        for (bool byKey : {false, true}) {
            Designer d = fresh();
            if (byKey)
                QTest::keyClick(d.window.get(), Qt::Key_T, Qt::ControlModifier);
            else
                QVERIFY(clickMenuPath(d.window.get(), {QStringLiteral("&Tools"), QStringLiteral("Test data editor...")}));
            // Waits with a retry, since the editor need not be visible as soon as the click
            // returns.
            QTRY_VERIFY(openTestDataWindow());
            QVERIFY(openTestDataWindow()->windowTitle().startsWith(QStringLiteral("Test data editor")));
            openTestDataWindow()->close();
            // The editor has to be gone before the second round, which would otherwise find the
            // window opened by the first.
            QTRY_VERIFY(!openTestDataWindow());
        }
    }

    // Run to > PDF file... writes the report: its label is in the file.
    void pdfRunFromTheMenu()
    {
        Designer d = fresh();
        ModalAnswerer script;
        QString caption;
        const QString target = m_dir.filePath(QStringLiteral("menu.pdf"));
        // Queued before the menu click, because the file dialog needs its answer while it is open.
        answerFileDialog(script, &caption, target);
        QVERIFY(clickMenuPath(d.window.get(),
                              {QStringLiteral("&Report"), QStringLiteral("Run to"), QStringLiteral("PDF file...")}));
        // First the dialog has to be answered, then the file has to appear; only after that can
        // its text be read.
        QTRY_VERIFY(script.finished());
        QTRY_VERIFY(QFileInfo::exists(target));
        QVERIFY(RunSupport::pdfText(target).contains(QLatin1String(kLabelText)));
    }

    // Batch runs are offered by the run dialog that Ctrl+R opens, once a
    // second document is open.
    void batchModeFromTheRunDialog()
    {
        Designer d = fresh();
        // The document is added to the window before newReport() is called on it, the same order
        // as for the document that is read again in openFileSavesBackToTheFile().
        auto *second = new PxdDocument(d.window.get());
        d.window->addDocument(second);
        second->newReport(QStringLiteral("Second"));
        second->subWindow()->show();
        bool offered = false;
        onNextModal([&offered](QWidget *modal) {
            auto *batch = modal->findChild<QAbstractButton *>(QStringLiteral("cbBatchMode"));
            // Stays false both when the dialog has no such button and when the button is disabled.
            offered = batch && batch->isEnabled();
            modal->close();
        });
        // Activates the main window again after the second document was shown, so that Ctrl+R
        // arrives there.
        QApplication::setActiveWindow(d.window.get());
        QTest::keyClick(d.window.get(), Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY(offered);
    }

    // The run entries need a document, like Preview and Printer...; the
    // tools and Open file... do not.
    void enabledLikeTheirNeighbours()
    {
        // A window without a document comes first; the same entries are then looked up in a window
        // that has one.
        auto window = std::make_unique<PxdMainWindow>();
        const QStringList runs = {"Run report...", "Preview", "Printer...", "Qt preview", "PDF file...",
                                  "SVG file...", "Image file...", "Text file...", "HTML file...", "Excel file...",
                                  "Run to"};
        const QStringList always = {"Test data editor...", "Database connections...", "&Open file..."};
        for (const QString &text : runs)
            QVERIFY2(!findAction(window.get(), text)->isEnabled(), qPrintable(text));
        for (const QString &text : always)
            QVERIFY2(findAction(window.get(), text)->isEnabled(), qPrintable(text));
        // With a document open both groups must be enabled, so opening one must not disable the
        // entries that were available before.
        Designer d = fresh();
        for (const QString &text : runs + always)
            QVERIFY2(findAction(d.window.get(), text)->isEnabled(), qPrintable(text));
    }

    // Open file... reads the template; Save writes it back to that file and
    // the file reads back with the change.
    void openFileSavesBackToTheFile()
    {
        const QString file = writeTemplate(QStringLiteral("opened.xml"));
        QVERIFY(!file.isEmpty());
        // Starts without a document, so the one found after Ctrl+O can only come from the chosen
        // file.
        auto window = std::make_unique<PxdMainWindow>();
        window->show();
        QApplication::setActiveWindow(window.get());
        ModalAnswerer script;
        QString caption;
        answerFileDialog(script, &caption, file);
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(script.finished());
        QCOMPARE(caption, QStringLiteral("Open report file"));
        QTRY_VERIFY(window->activeDocument());
        PxdDocument *doc = window->activeDocument();
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QFileInfo(doc->source()->fileName()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
        PxdDesignSection *detail = doc->designSectionOf(doc->definition()->details().first());
        QCOMPARE(detail->sectionScene()->allReportItems().size(), 1);

        QVERIFY(clickToolButton(window.get(), QStringLiteral("Rectangle")));
        // Draws from (200, 10) to (260, 40), well to the right of the label's start, with a point
        // in between so that the press is followed by real movement.
        drag(detail->designArea()->viewport(), {{200, 10}, {230, 20}, {260, 40}});
        QVERIFY(doc->isModified());
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        // Checked without waiting: the file name is known from opening, so saving has to finish
        // within the key press and without asking for a name.
        QVERIFY(!doc->isModified());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("File saved"));

        // Reads the file in a second window, so the result comes from the disk and not from the
        // document still open in the first.
        PxdMainWindow again;
        auto *reread = new PxdDocument(&again);
        again.addDocument(reread);
        QVERIFY(reread->openFile(file));
        const QList<PagrexItem *> items =
            reread->designSectionOf(reread->definition()->details().first())->sectionScene()->allReportItems();
        // The label from the template and the rectangle drawn above.
        QCOMPARE(items.size(), 2);
        QVERIFY(QFile(file).size() > 0);
    }

    void toolBarsShowSomething_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("Adwaita") << QStringLiteral("Adwaita");
        QTest::newRow("no theme") << QString();
    }

    // Every tool-bar button draws a picture or its text, with a document
    // open and without one.
    void toolBarsShowSomething()
    {
        QFETCH(QString, theme);
        // Search paths and theme name apply to the whole application, so the old values are kept
        // and put back at the end.
        const QStringList paths = QIcon::themeSearchPaths();
        const QString name = QIcon::themeName();
        if (theme.isEmpty()) {
            // Without search paths and with a theme name that is not expected to exist, no icon
            // can come from a system theme; buttons must then use another picture or their text.
            QIcon::setThemeSearchPaths({});
            QIcon::setThemeName(QStringLiteral("none"));
        } else {
            QVERIFY(QDir(QStringLiteral("/usr/share/icons/") + theme).exists());
            QIcon::setThemeName(theme);
        }
        for (bool withDocument : {false, true}) {
            std::unique_ptr<PxdMainWindow> bare;
            // Stays empty in the round without a document, so d.doc is null there and is tested
            // before use at the end of the loop.
            Designer d;
            PxdMainWindow *window = nullptr;
            if (withDocument) {
                d = fresh();
                window = d.window.get();
            } else {
                bare = std::make_unique<PxdMainWindow>();
                bare->show();
                window = bare.get();
            }
            QStringList blank;
            // Counted so that the test cannot pass merely because no button was found.
            int buttons = 0;
            const QList<QToolBar *> bars = window->findChildren<QToolBar *>();
            for (QToolBar *bar : bars) {
                for (QAction *a : bar->actions()) {
                    // Combo boxes, spin boxes and other embedded widgets fail this cast and are
                    // skipped.
                    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
                    if (a->isSeparator() || !a->isVisible() || !button)
                        continue;
                    ++buttons;
                    // An icon can be set and still have nothing to show, so a pixmap in the bar's
                    // icon size is requested as well.
                    const bool picture = !a->icon().isNull() && !a->icon().pixmap(bar->iconSize()).isNull();
                    // A button is reported when it has neither a picture nor a text, or when its
                    // rendered image is a single colour. All such buttons are collected, so one
                    // failure message lists them together.
                    if ((!picture && a->text().isEmpty()) || drawsNothing(button))
                        blank << bar->objectName() + QLatin1Char('/') + a->text();
                }
            }
            QVERIFY(buttons > 0);
            QVERIFY2(blank.isEmpty(), qPrintable(blank.join(QStringLiteral(", "))));
            // The window is destroyed at the end of the round; with the flag cleared it holds no
            // unsaved change at that point.
            if (d.doc)
                d.doc->setModified(false);
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(name);
    }
};

QTEST_MAIN(tst_PxdReachability)
#include "tst_pxdreachability.moc"
