/*
 * Tests the report designer's main window from opening to closing: its menus and tool bars, tools,
 * options, stored settings and passwords, and SQL connections. One test opens it through the main
 * program, while the others build it directly on the shared test connection. Many tests follow the
 * same path: write settings, open a window, change something, close it, then read the settings
 * file or open a second window to see what was kept. Modal dialogs block their caller, so the
 * handler that answers one is registered before the call that opens it. The database is set up
 * once for the run, whereas settings and the password store start afresh for each test.
 */
#include "designertestsupport.h"

#include "support/mainwindowfixture.h"
#include "support/modalanswerer.h"
#include "report/designer/pxdconnectiondialog.h"
#include "report/designer/pxddesigneroptions.h"
#include "report/designer/pxddesignersettings.h"
#include "report/designer/pxddocumentcommands.h"
#include "report/designer/pxditemtools.h"
#include "report/designer/pxdreportdialogs.h"
#include "report/designer/pxdsqlconnections.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbprogramsources.h"
#include "platform/zlcsettings.h"

#include <QClipboard>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace MainWindowFixture;
using namespace DesignerTest;

namespace {

const QString kSeparator = QStringLiteral("-");

// Entries of a menu or tool bar as shown: texts, "-" for a rule.
QStringList entries(const QList<QAction *> &actions)
{
    // Hidden actions are left out, so the result is what a user would see and not the full list of
    // actions.
    QStringList texts;
    for (QAction *a : actions) {
        if (!a->isVisible())
            continue;
        texts << (a->isSeparator() ? kSeparator : a->text());
    }
    return texts;
}

// A menu of the menu bar, or a submenu of one, by its title.
QMenu *findMenu(QMainWindow *window, const QString &title)
{
    // Titles are compared with their ampersand, as in "&File". The search goes one level down,
    // which is enough for "Run to" inside "&Report"; a menu nested deeper would give a null
    // pointer.
    const QList<QAction *> actions = window->menuBar()->actions();
    for (QAction *a : actions) {
        if (!a->menu())
            continue;
        if (a->menu()->title() == title)
            return a->menu();
        for (QAction *inner : a->menu()->actions()) {
            if (inner->menu() && inner->menu()->title() == title)
                return inner->menu();
        }
    }
    return nullptr;
}

// Every place an action is shown: menus and tool bars.
QStringList placesOf(QMainWindow *window, QAction *action)
{
    // Menus come first, by title, then tool bars by object name. Submenus are not searched, so an
    // action that sits in "Run to" alone would give an empty list.
    QStringList places;
    const QList<QAction *> menus = window->menuBar()->actions();
    for (QAction *m : menus) {
        if (m->menu() && m->menu()->actions().contains(action))
            places << m->menu()->title();
    }
    const QList<QToolBar *> bars = window->findChildren<QToolBar *>();
    for (QToolBar *bar : bars) {
        if (bar->actions().contains(action))
            places << bar->objectName();
    }
    return places;
}

} // namespace

// Slots share the database created in initTestCase() and the password store replaced in init(). A
// test that needs certain settings writes them itself before it opens a window.
class tst_PxdMainWindow : public QObject
{
    Q_OBJECT

    QString m_sDatabase;
    // Owned by this class: created in init() and deleted in cleanup(). The credential store class
    // holds it as the current store in between.
    ZlcMemoryCredentialStore *m_pStore = nullptr;

    // Opens a designer without login or main program. The window has read the settings by the time
    // it is returned, so a test must write its settings before this call. The caller owns the
    // window, and it has to be shown separately where focus or size matters.
    std::unique_ptr<PxdMainWindow> openDirect()
    {
        auto window = std::make_unique<PxdMainWindow>();
        window->setConnectionInfo(QStringLiteral("SRV-1"), QByteArray("key"), TestDb::sharedConnection());
        return window;
    }

    // Closes a window as the user would; true when the close was accepted.
    static bool closeWindow(PxdMainWindow *window)
    {
        // The spy has to exist before close(), as the signal is sent during that call. A count of
        // exactly one also catches a window that announces its closing twice.
        QSignalSpy closing(window, &PxdMainWindow::aboutToClose);
        window->close();
        return closing.count() == 1;
    }

private slots:
    void initTestCase()
    {
        // Report items and program data sources are registered once, before the first window is
        // built.
        registerPagrexItems();
        registerProgramDataSources();
        TESTDB_REQUIRE();
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        // Empties the user table first, so that "boss" is the one account the login test can meet.
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Users;")));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0")));
    }

    void init()
    {
        // Runs before each test and each data row. Settings left by an earlier test would
        // otherwise be loaded by the next window.
        clearSettings();
        m_pStore = new ZlcMemoryCredentialStore;
        ZlcCredentialStore::setCurrent(m_pStore);
    }

    void cleanup()
    {
        // The store is taken out of use before it is deleted, so that no pointer to a dead object
        // stays current. The shared connection is closed too, which gives the next test a new one.
        ZlcCredentialStore::setCurrent(nullptr);
        delete m_pStore;
        m_pStore = nullptr;
        TestDb::close(TestDb::sharedConnection());
    }

    // --- opening from the program ----------------------------------------

    void freshStartThroughTheProgram()
    {
        // The long way in: log in, trigger the report action, then look for the designer that this
        // opened. It covers what openDirect() leaves out, such as the server ID passed on by the
        // program and the maximised start.
        QMenuBar menuBar;
        ZlcMainWindow program(&menuBar);
        QVERIFY(login(program, m_sDatabase, QStringLiteral("boss")));
        // Has to be set before the action is triggered, since the designer takes the ID when it
        // opens. It is expected back twice, from serverId() and as the report parameter ServerID.
        ZlcGlobal::instance()->setMainServerId(QStringLiteral("SRV-42"));
        action(menuBar, "act_Report")->trigger();

        // trigger() returns nothing, so the window is searched for among the top-level widgets.
        // The QPointer turns null when the window is deleted, which the end of this test relies
        // on.
        QPointer<PxdMainWindow> designer;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            if (auto *d = qobject_cast<PxdMainWindow *>(w))
                designer = d;
        }
        QVERIFY(designer);
        QVERIFY(designer->isVisible());
        QVERIFY(designer->windowState() & Qt::WindowMaximized);
        QCOMPARE(designer->windowTitle(), QStringLiteral("Pagrex Designer 2.20.1 "));
        QCOMPARE(designer->serverId(), QStringLiteral("SRV-42"));
        QCOMPARE(designer->connectionName(), TestDb::sharedConnection());
        QVERIFY(findAction(designer, QStringLiteral("Selection"))->isChecked());
        QCOMPARE(designer->itemTools()->currentTool(), int(PxdItemTools::SelectionTool));

        // The seeded keys are the window definition's parameters.
        QSettings settings = ZlcSettings::store();
        settings.beginGroup(QStringLiteral("parameters"));
        QStringList seeded = settings.childKeys();
        settings.endGroup();
        QStringList names = designer->reportDef()->parameterNames();
        // The two lists come from different sources and their order does not matter here, so both
        // are sorted before they are compared.
        seeded.sort();
        names.sort();
        QCOMPARE(names, seeded);
        QCOMPARE(names.size(), 8);
        QCOMPARE(designer->reportParameters().value(QStringLiteral("ServerID")).toString(), QStringLiteral("SRV-42"));
        QCOMPARE(designer->reportParameters().value(QStringLiteral("UnitIDList")).toString(),
                 QStringLiteral("100000, 100001, 100002"));

        // No document is open after the start, so what works on a document must be off.
        // "Selection" is in the list although it is checked: an action can be checked and disabled
        // at once.
        const QStringList disabled = {
            "&Save", "Report and page settings...", "Data sources...", "Details and grouping...", "Variables...",
            "Scripts...", "Run report...", "Preview", "Printer...", "Edit selected item...",
            "Edit selected section...", "Cu&t", "&Copy", "&Paste", "Zoom in", "Zoom out", "Zoom one",
            "Bring to Front", "Move to Back", "Move forwards", "Move backwards", "Align left", "Align right",
            "Center horizontally", "Center vertically", "Align top", "Align bottom", "Set widths the same",
            "Set heights the same", "&Lock items", "&Unlock items", "Selection", "Label", "Text", "Field", "Line",
            "Rectangle", "Ellipse", "Image", "Barcode", "Graph", "Cross tab", "Chart", "Table View", "Cl&ose",
            "Close &All", "&Tile", "&Cascade", "Ne&xt", "Pre&vious"};
        for (const QString &text : disabled) {
            QAction *a = findAction(designer, text);
            QVERIFY2(a, qPrintable(text));
            QVERIFY2(!a->isEnabled(), qPrintable(text));
        }
        // These have to stay usable without a document, or the user could not create one, choose a
        // database or leave.
        for (const char *text : {"&New", "&Report database...", "Parameters...", "Preferences...", "E&xit"}) {
            QAction *a = findAction(designer, QLatin1String(text));
            QVERIFY2(a && a->isEnabled(), text);
        }

        QVERIFY(closeWindow(designer));
        // The window deletes itself, but later than close() returns. QTRY_VERIFY keeps the event
        // loop running until the pointer is null.
        QTRY_VERIFY(designer.isNull());
    }

    // --- menus and tool bars -----------------------------------------------

    void menusAndToolBars_data()
    {
        // The form of "place" decides where the test looks: empty means the menu bar, a name
        // starting with "tb" is a tool bar's object name, and anything else is a menu title.
        QTest::addColumn<QString>("place");
        QTest::addColumn<QStringList>("expected");
        const QString s = kSeparator;
        // One list serves both the Align menu and tbAlign, so the two must offer the same entries
        // in the same order.
        const QStringList align = {"Bring to Front", "Move to Back", s, "Align left", "Center horizontally",
                                   "Align right", "Align top", "Center vertically", "Align bottom", s,
                                   "Set widths the same", "Set heights the same"};
        // "Chart" is absent on purpose here, as actionsInNoMenuOrBar() expects that action in no
        // menu or bar. "Selection" is added per row, because the menu puts a rule after it and the
        // tool bar does not.
        const QStringList tools = {"Label", "Text", "Field", "Line", "Rectangle", "Ellipse", "Image", "Barcode",
                                   "Graph", "Cross tab", "Table View"};
        QTest::newRow("menu bar") << QString() << QStringList{"&File", "&Report", "&Edit", "&View", "&Insert",
                                                               "F&ormat", "&Align", "&Tools", "&Window", s, "&Help"};
        QTest::newRow("File") << QString("&File")
                              << QStringList{"&New", "&Open file...", "&Report database...", "&Save", s,
                                             "Copy source to clipboard", "Preferences...", s, "E&xit"};
        QTest::newRow("Report") << QString("&Report")
                                << QStringList{"Report and page settings...", "Data sources...",
                                               "Details and grouping...", "Variables...", "Scripts...", s,
                                               "Edit selected item...", "Edit selected section...", s,
                                               "Parameters...", s, "Run report...", "Preview", "Qt preview",
                                               "Printer...", "Run to"};
        QTest::newRow("Run to") << QString("Run to")
                                << QStringList{"PDF file...", "SVG file...", "Image file...", "Text file...",
                                               "HTML file...", "Excel file..."};
        QTest::newRow("Tools") << QString("&Tools") << QStringList{"Test data editor...", "Database connections..."};
        QTest::newRow("Edit") << QString("&Edit")
                              << QStringList{"Undo", "Redo", "&Lock items", "&Unlock items", "Set zone ID...", s,
                                             "Cu&t", "&Copy", "&Paste"};
        QTest::newRow("View") << QString("&View")
                              << QStringList{"Zoom in", "Zoom out", "Zoom one", s, "Show grid", "Snap to grid", s,
                                             "Geometry editor", "Datasource manager"};
        QTest::newRow("Insert") << QString("&Insert") << QStringList{"Selection", s} + tools;
        QTest::newRow("Format") << QString("F&ormat")
                                << QStringList{"&Bold", "&Italic", "&Underline", "-", "Left", "Center", "Right",
                                               "Justify", "-", "Top", "Middle", "Bottom", "-", "Text &color..."};
        QTest::newRow("Align") << QString("&Align") << align;
        QTest::newRow("Window") << QString("&Window")
                                << QStringList{"Cl&ose", "Close &All", s, "&Tile", "&Cascade", s, "Ne&xt",
                                               "Pre&vious"};
        QTest::newRow("Help") << QString("&Help") << QStringList{"&About", "About &Qt"};
        QTest::newRow("tbFile") << QString("tbFile")
                                << QStringList{"&New", "&Save", s, "Printer...", "Preview", s, "Parameters..."};
        QTest::newRow("tbEdit") << QString("tbEdit")
                                << QStringList{"Undo", "Redo", "&Lock items", "&Unlock items", s, "Cu&t", "&Copy",
                                               "&Paste"};
        QTest::newRow("tbReport") << QString("tbReport")
                                  << QStringList{"Report and page settings...", "Data sources...",
                                                 "Details and grouping...", "Variables...", "Scripts...",
                                                 "Parameters..."};
        QTest::newRow("tbTools") << QString("tbTools") << QStringList{"Selection"} + tools;
        QTest::newRow("tbAlign") << QString("tbAlign") << align;
        // The combos and the width box show as entries without text.
        QTest::newRow("tbTextProps") << QString("tbTextProps")
                                     << QStringList{"",       "-",       "",     "-",      "&Bold",  "&Italic",
                                                    "&Underline", "-",   "Left", "Center", "Right",  "Justify",
                                                    "Top",    "Middle",  "Bottom", "-",    "Text &color..."};
        QTest::newRow("tbShapeProps") << QString("tbShapeProps")
                                      << QStringList{"", "", "Line &color...", "-", "", "Fill &color..."};
    }

    void menusAndToolBars()
    {
        QFETCH(QString, place);
        QFETCH(QStringList, expected);
        auto window = openDirect();
        QStringList shown;
        if (place.isEmpty()) {
            // Read without entries(), so a hidden top-level menu would be listed here as well.
            for (QAction *a : window->menuBar()->actions())
                shown << (a->isSeparator() ? kSeparator : a->text());
        } else if (place.startsWith(QLatin1String("tb"))) {
            auto *bar = window->findChild<QToolBar *>(place);
            QVERIFY(bar);
            shown = entries(bar->actions());
        } else {
            QMenu *menu = findMenu(window.get(), place);
            QVERIFY(menu);
            // The menu is not popped up in this test, so the signal is sent by hand. Whatever
            // updates the menu at that moment would not run otherwise.
            if (place == QLatin1String("&Window"))
                emit menu->aboutToShow();
            shown = entries(menu->actions());
        }
        QCOMPARE(shown, expected);
    }

    void actionsInNoMenuOrBar()
    {
        auto window = openDirect();
        // These actions exist and can be found by text, yet no menu or tool bar shows them.
        // Putting one into a menu makes this test fail.
        for (const char *text : {"Chart", "Show source", "Move forwards", "Move backwards", "Execute test function"}) {
            QAction *a = findAction(window.get(), QLatin1String(text));
            QVERIFY2(a, text);
            QVERIFY2(placesOf(window.get(), a).isEmpty(), text);
        }
        // The counter-check: an action with three known places shows that placesOf() does find
        // something, so the empty results above carry weight.
        QCOMPARE(placesOf(window.get(), findAction(window.get(), QStringLiteral("Parameters..."))),
                 (QStringList{"&Report", "tbFile", "tbReport"}));
    }

    void spotRows()
    {
        auto window = openDirect();
        QCOMPARE(findAction(window.get(), QStringLiteral("Run report..."))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_R));
        QCOMPARE(findAction(window.get(), QStringLiteral("&Unlock items"))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
        QCOMPARE(findAction(window.get(), QStringLiteral("Zoom in"))->statusTip(),
                 QStringLiteral("Zoom in the current view"));
        QCOMPARE(findAction(window.get(), QStringLiteral("Zoom in"))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QCOMPARE(findAction(window.get(), QStringLiteral("Undo"))->statusTip(),
                 QStringLiteral("Undo the last action"));
        QVERIFY(findAction(window.get(), QStringLiteral("Show grid"))->isCheckable());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Ready"));
        // The tools exclude one another through one action group. Thirteen fits "Selection", the
        // eleven tools of the Insert menu and "Chart".
        QCOMPARE(findAction(window.get(), QStringLiteral("Selection"))->actionGroup()->actions().size(), 13);
    }

    // --- tools ---------------------------------------------------------------

    void customTools_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("customId");
        // The rows sit on the edges of the ranges: 999 selects the graph tool, 1000 and 1999 are
        // the first and last IDs tested for the field tool, and 2000 is past the end. The ignored
        // ID must leave the selection tool active and the custom ID at 0.
        QTest::newRow("999 graph") << 999 << int(PxdItemTools::GraphTool) << 999;
        QTest::newRow("1000 field") << 1000 << int(PxdItemTools::FieldTool) << 1000;
        QTest::newRow("1999 field") << 1999 << int(PxdItemTools::FieldTool) << 1999;
        QTest::newRow("2000 ignored") << 2000 << int(PxdItemTools::SelectionTool) << 0;
    }

    void customTools()
    {
        QFETCH(int, typeId);
        QFETCH(int, tool);
        QFETCH(int, customId);
        auto window = openDirect();
        window->itemTools()->activateCustom(typeId);
        QCOMPARE(window->itemTools()->currentTool(), tool);
        QCOMPARE(window->itemTools()->customItemTypeId(), customId);
        // Custom ID 0 stands for no custom item here. The mode is therefore 1 for the three
        // accepted IDs and 0 for 2000.
        QCOMPARE(window->itemTools()->toolMode(), customId ? 1 : 0);
    }

    void toolChoice()
    {
        auto window = openDirect();
        QSignalSpy changed(window.get(), &PxdMainWindow::currentToolChanged);
        window->itemTools()->activate(PxdItemTools::LabelTool);
        // The second call asks for the tool that is already active and must not signal again, so
        // the count stays at one.
        window->itemTools()->activate(PxdItemTools::LabelTool);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(window->itemTools()->currentTool(), int(PxdItemTools::LabelTool));
        QCOMPARE(window->itemTools()->toolMode(), 1);

        QAction *selection = findAction(window.get(), QStringLiteral("Selection"));
        QAction *label = findAction(window.get(), QStringLiteral("Label"));
        // activate() changes the tool but not the checked action: the label tool is current while
        // "Selection" is still the checked one.
        QVERIFY(selection->isChecked());
        label->setEnabled(true); // the tools are off without a document
        label->trigger();
        QVERIFY(label->isChecked());
        QVERIFY(!selection->isChecked());
        window->itemTools()->activateSelection();
        QVERIFY(selection->isChecked());
        QCOMPARE(window->itemTools()->currentTool(), int(PxdItemTools::SelectionTool));
        // The first activate() gave one signal. Triggering "Label" added none, as that tool was
        // current already, and activateSelection() gave the second.
        QCOMPARE(changed.count(), 2);
    }

    void documentCommandsNeedADocument()
    {
        auto window = openDirect();
        // A known text that cut, copy or saveClipboard would replace if they ran without a
        // document.
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        // Declared before the answerer, whose handler writes to it. Locals are destroyed in
        // reverse order, so the flag outlives the handler.
        bool modalSeen = false;
        ModalAnswerer watch;
        watch.onEvery<QWidget>(
            [&modalSeen](QWidget *modal) {
                modalSeen = true;
                modal->close();
            },
            ModalAnswerer::Match::ActiveModal);
        // The commands are held as member function pointers, so one loop calls them all. To cover
        // another command, add it to the list; it must take no arguments and return nothing.
        const QList<void (PxdDocumentCommands::*)()> commands = {
            &PxdDocumentCommands::saveClipboard, &PxdDocumentCommands::editItem, &PxdDocumentCommands::editSection,
            &PxdDocumentCommands::cut,           &PxdDocumentCommands::copy,     &PxdDocumentCommands::paste,
            &PxdDocumentCommands::zoomIn,        &PxdDocumentCommands::lock,     &PxdDocumentCommands::alignLeft};
        for (auto command : commands)
            (window->documentCommands()->*command)();
        const QList<void (PxdReportDialogs::*)()> dialogs = {
            &PxdReportDialogs::detailsDialog, &PxdReportDialogs::pageSettingsDialog, &PxdReportDialogs::variablesDialog,
            &PxdReportDialogs::dataSourcesDialog, &PxdReportDialogs::editScripts};
        for (auto dialog : dialogs)
            (window->reportDialogs()->*dialog)();
        // Gives a dialog that is opened from the event loop time to appear, and the answerer time
        // to notice it, before the flag is checked.
        QTest::qWait(50);
        QVERIFY(!modalSeen);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void propertyManagers()
    {
        auto window = openDirect();
        QVERIFY(window->propertyManager(QStringLiteral("pmtxt")));
        QVERIFY(window->propertyManager(QStringLiteral("pmshape")));
        // An unknown name gives a null pointer. Setting a null document must be accepted and must
        // not make such a name known.
        QVERIFY(!window->propertyManager(QStringLiteral("other")));
        window->setPropertyManagersDocument(nullptr);
        QVERIFY(!window->propertyManager(QStringLiteral("other")));
    }

    // --- options ---------------------------------------------------------------

    void optionsDefaults()
    {
        QTemporaryDir dir;
        // The file does not exist in the fresh directory, so load() finds no keys and each value
        // checked below is a default.
        QSettings settings(dir.filePath(QStringLiteral("empty.ini")), QSettings::IniFormat);
        PxdDesignerOptions options;
        options.load(settings);
        QCOMPARE(options.defaultfontfamily, QStringLiteral("Arial"));
        QCOMPARE(options.defaultfontpointsize, 10);
        QVERIFY(!options.gridvisible);
        QVERIFY(options.snaptogrid);
        QCOMPARE(options.gridX, 6);
        QCOMPARE(options.gridY, 6);
        QCOMPARE(options.filecounter, 1);
        QCOMPARE(options.printerDPI, 0);
        for (const QString &folder : {options.reportdir, options.pdfdir, options.svgdir, options.outputdir,
                                      options.templatedir, options.zintdir})
            QVERIFY(folder.isEmpty());
    }

    void optionsRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("options.ini"));
        PxdDesignerOptions written;
        written.pdfdir = QStringLiteral("/srv/pdf");
        written.svgdir = QStringLiteral("/srv/svg");
        // A line break and an equals sign both have a meaning in an INI file. The text comes back
        // whole only if it is escaped on writing.
        written.customSettings = QStringLiteral("first line\nsecond = line");
        // Zero is a real value here. If load() took it for a missing key, the default of 6 would
        // come back.
        written.gridX = 0;
        written.filecounter = 12;
        written.bpa = true;
        {
            // The block ends the writer's life, and its destructor writes the file. The reader
            // below is opened after that.
            QSettings settings(path, QSettings::IniFormat);
            written.save(settings);
        }
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("gridX")).toInt(), 0);
        PxdDesignerOptions read;
        read.load(settings);
        QCOMPARE(read.pdfdir, written.pdfdir);
        QCOMPARE(read.svgdir, written.svgdir);
        QCOMPARE(read.customSettings, written.customSettings);
        QCOMPARE(read.gridX, 0);
        QCOMPARE(read.filecounter, 12);
        QVERIFY(read.bpa);
    }

    void showGridStaysInMemory()
    {
        auto window = openDirect();
        QAction *grid = findAction(window.get(), QStringLiteral("Show grid"));
        QVERIFY(!window->isGridVisible());
        grid->trigger();
        QVERIFY(window->isGridVisible());
        QVERIFY(window->designerOptions().gridvisible);
        // Switching the grid reaches the window and its options at once, but the settings are not
        // written at that moment.
        QVERIFY(!ZlcSettings::contains(QStringLiteral("gridvisible")));
    }

    // --- settings ---------------------------------------------------------------

    void settingsRoundTrip()
    {
        {
            // The block makes sure these settings are written out before the window below reads
            // them.
            QSettings settings = ZlcSettings::store();
            settings.beginWriteArray(QStringLiteral("connections"));
            const char *rows[][2] = {{"stock", "old.host"}, {"stock", "new.host"}, {"audit", "audit.host"},
                                     {"spare", "spare.host"}};
            for (int i = 0; i < 4; ++i) {
                settings.setArrayIndex(i);
                settings.setValue(QStringLiteral("name"), QLatin1String(rows[i][0]));
                settings.setValue(QStringLiteral("host"), QLatin1String(rows[i][1]));
                settings.setValue(QStringLiteral("driver"), 2);
                settings.setValue(QStringLiteral("port"), 3307);
            }
            settings.endArray();
            settings.setValue(QStringLiteral("parameters/LotID"), QStringLiteral("1000"));
            settings.setValue(QStringLiteral("parameters/PackageID"), QStringLiteral("1"));
            settings.setValue(QStringLiteral("mDBTable"), QStringLiteral("Units"));
            settings.setValue(QStringLiteral("mDBKeyValue"), QStringLiteral("a b;c"));
        }
        auto window = openDirect();
        // Two of the four rows are named "stock". The later one replaces the earlier, which leaves
        // three connections and "new.host" as the host.
        QCOMPARE(window->sqlConnections().size(), 3);
        QCOMPARE(window->sqlConnections().value(QStringLiteral("stock")).host, QStringLiteral("new.host"));
        QCOMPARE(window->sqlConnections().value(QStringLiteral("audit")).port, 3307);

        // Remove "spare" in the dialog and confirm it on OK.
        QString question;
        // Two modal windows are nested here. The handler for the question box is registered inside
        // the first handler, just before accept(), because the question comes on OK and not on
        // Remove.
        onNextModal([&question](QWidget *modal) {
            auto *dialog = qobject_cast<PxdConnectionDialog *>(modal);
            if (!dialog)
                return;
            auto *list = dialog->findChild<QListView *>(QStringLiteral("listConns"));
            const QModelIndexList rows = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                                               QStringLiteral("spare"));
            // value(0) gives an invalid index when nothing matched, where at(0) would stop the
            // program. The missing question would then fail the test.
            list->setCurrentIndex(rows.value(0));
            dialog->findChild<QPushButton *>(QStringLiteral("btnRemove"))->click();
            onNextModal([&question](QWidget *box) { answerBox(box, QMessageBox::Yes, nullptr, &question); });
            dialog->accept();
        });
        // Returns after the dialog has closed, so the question has been filled in by the next
        // line.
        window->connectDB();
        QCOMPARE(question, QStringLiteral("Are you sure to remove SQL connection spare?"));
        QCOMPARE(window->sqlConnections().size(), 2);

        // A parameter edited, one removed as the parameter editor does it.
        window->reportDef()->addParameter(QStringLiteral("LotID"), QStringLiteral("4711"));
        window->reportDef()->removeParameter(QStringLiteral("PackageID"));
        // The name also goes into parameterValues(). After the close below, the key must be gone
        // from the file, although it was there when the window opened.
        window->parameterValues() << QStringLiteral("PackageID");
        window->designerOptions().filecounter = 17;
        // Leaves the maximised state first, so that the geometry below belongs to a normal window
        // and the second window can be checked for not being maximised.
        window->showNormal();
        window->setGeometry(40, 50, 900, 640);
        // The size is read back, as the window system may not grant exactly 900 by 640.
        const QSize size = window->size();
        QVERIFY(closeWindow(window.get()));
        // The first window is destroyed here, so what the second one shows can come from the
        // stored settings alone.
        window.reset();

        const QString text = settingsText();
        // The array shrinks from four stored rows to two. The size key alone would not prove that
        // the surplus rows are gone, so the raw text is searched for "spare" as well.
        QCOMPARE(QSettings(settingsPath(), QSettings::IniFormat).value(QStringLiteral("connections/size")).toInt(),
                 2);
        QVERIFY(!text.contains(QStringLiteral("spare")));
        QVERIFY(!text.contains(QStringLiteral("PackageID")));
        QVERIFY(text.contains(QStringLiteral("LotID=4711")));
        QVERIFY(text.contains(QStringLiteral("filecounter=17")));

        window = openDirect();
        QCOMPARE(window->sqlConnections().keys().size(), 2);
        QVERIFY(!window->sqlConnections().contains(QStringLiteral("spare")));
        QCOMPARE(window->sqlConnections().value(QStringLiteral("stock")).host, QStringLiteral("new.host"));
        QCOMPARE(window->reportParameters().value(QStringLiteral("LotID")).toString(), QStringLiteral("4711"));
        QVERIFY(!window->reportParameters().contains(QStringLiteral("PackageID")));
        QCOMPARE(window->designerOptions().filecounter, 17);
        QVERIFY(!(window->windowState() & Qt::WindowMaximized));
        window->show();
        QCOMPARE(window->size(), size);
        QVERIFY(closeWindow(window.get()));
        // By now two windows have been closed. The two mDB values written at the start must have
        // survived both, and mDBConnectionID is present although this test did not write it.
        const QString again = settingsText();
        QVERIFY(again.contains(QStringLiteral("mDBTable=Units")));
        // Read through the settings and not searched for in the text, because a value with a
        // semicolon is written to an INI file in quotes.
        QCOMPARE(ZlcSettings::value(QStringLiteral("mDBKeyValue")).toString(), QStringLiteral("a b;c"));
        QVERIFY(again.contains(QStringLiteral("mDBConnectionID=")));
    }

    // --- stored passwords ---------------------------------------------------------

    void storedPasswords_data()
    {
        QTest::addColumn<QString>("legacyPwd");   // "pwd" older settings hold, empty for none
        QTest::addColumn<bool>("bpa");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("typed");       // set in the table before closing, empty for none
        QTest::addColumn<QString>("readBack");    // the password the first window reads
        QTest::addColumn<QString>("afterReopen"); // the password a second window reads
        QTest::addColumn<bool>("pwdKept");        // the "pwd" key still in the file

        // The non-ASCII letter makes encoding mistakes visible: the password has to pass through
        // UTF-8 and Base64 and come back the same.
        const QString secret = QStringLiteral("Säkret-Pa55");
        const QString base64 = QString::fromLatin1(secret.toUtf8().toBase64());
        QTest::newRow("typed, into the store") << QString() << false << true << secret << QString() << secret
                                               << false;
        // With a reachable store, an old "pwd" entry is read, moved to the store and removed from
        // the file. The bpa flag tells whether the entry is plain text or Base64.
        QTest::newRow("legacy plain moved") << secret << false << true << QString() << secret << secret << false;
        QTest::newRow("legacy Base64 moved") << base64 << true << true << QString() << secret << secret << false;
        // Without a store the typed password lives as long as the window does. It must not fall
        // back to the file, so the second window reads an empty one.
        QTest::newRow("no store: memory only") << QString() << false << false << secret << QString() << QString()
                                               << false;
        // The old entry is the one stored copy when the store cannot be reached. It has to stay in
        // the file, or the password would be lost.
        QTest::newRow("no store: legacy untouched") << secret << false << false << QString() << secret << secret
                                                    << true;
    }

    void storedPasswords()
    {
        QFETCH(QString, legacyPwd);
        QFETCH(bool, bpa);
        QFETCH(bool, reachable);
        QFETCH(QString, typed);
        QFETCH(QString, readBack);
        QFETCH(QString, afterReopen);
        QFETCH(bool, pwdKept);
        {
            QSettings settings = ZlcSettings::store();
            settings.setValue(QStringLiteral("bpa"), bpa);
            settings.beginWriteArray(QStringLiteral("connections"));
            settings.setArrayIndex(0);
            settings.setValue(QStringLiteral("name"), QStringLiteral("stock"));
            settings.setValue(QStringLiteral("driver"), 2);
            if (!legacyPwd.isEmpty())
                settings.setValue(QStringLiteral("pwd"), legacyPwd);
            settings.endArray();
        }
        // Set before the window opens, because passwords are already read and moved at that point.
        m_pStore->setReachable(reachable);
        auto window = openDirect();
        QCOMPARE(window->sqlConnections().value(QStringLiteral("stock")).password, readBack);
        if (!typed.isEmpty())
            window->sqlConnections()[QStringLiteral("stock")].password = typed;
        // The password the window holds when it closes: the one typed into the table, or else the
        // one it loaded.
        const QString password = typed.isEmpty() ? readBack : typed;
        QVERIFY(closeWindow(window.get()));
        window.reset();

        const QString text = settingsText();
        QCOMPARE(text.contains(QStringLiteral("pwd=")), pwdKept);
        // Looks for the password in three forms: as text, as Base64 and as hex digits. The check
        // is skipped where the old entry is meant to stay.
        if (!pwdKept) {
            QVERIFY(!text.contains(password));
            QVERIFY(!text.contains(QString::fromLatin1(password.toUtf8().toBase64())));
            QVERIFY(!text.contains(QString::fromLatin1(password.toUtf8().toHex()), Qt::CaseInsensitive));
        }
        QSettings settings = ZlcSettings::store();
        // The key is made from the settings object and the connection name, and ends in
        // "connections/stock". Changing its form would cut users off from passwords already
        // stored.
        const QString key = PxdSqlConnections::passwordKey(settings, QStringLiteral("stock"));
        QCOMPARE(key, QStringLiteral("Kelvaro/KelvaroZQM/connections/stock"));
        // An unreachable store must have received nothing, not even an entry without a value.
        if (reachable)
            QCOMPARE(m_pStore->entries().value(key), password);
        else
            QVERIFY(m_pStore->entries().isEmpty());

        window = openDirect();
        QCOMPARE(window->sqlConnections().value(QStringLiteral("stock")).password, afterReopen);
    }

    void deletedConnectionTakesItsSecret()
    {
        auto window = openDirect();
        PxdSqlConnection record;
        record.name = QStringLiteral("gone");
        record.password = QStringLiteral("pw-gone");
        window->sqlConnections().insert(record.name, record);
        QVERIFY(closeWindow(window.get()));
        QSettings settings = ZlcSettings::store();
        const QString key = PxdSqlConnections::passwordKey(settings, record.name);
        // Proves that the first close did store the password. Without this check, its absence at
        // the end could also mean that it was not saved in the first place.
        QVERIFY(m_pStore->entries().contains(key));

        // The new window is built before the assignment destroys the old one. That does no harm
        // here, because the old one was closed and had written its settings.
        window = openDirect();
        window->sqlConnections().remove(record.name);
        QVERIFY(closeWindow(window.get()));
        QVERIFY(!m_pStore->entries().contains(key));
    }

    // --- recent files ----------------------------------------------------------------

    void recentFiles()
    {
        auto window = openDirect();
        // Six files go into a list that holds five, newest first, so r1 drops out at the end.
        for (int i = 1; i <= 6; ++i)
            window->designerSettings()->addRecentFile(QStringLiteral("/reports/r%1.xml").arg(i));
        // Reads the settings anew at each call, which also shows that addRecentFile() stores the
        // list at once, without waiting for the window to close.
        const auto recent = [] {
            return ZlcSettings::value(QStringLiteral("recentFileList")).toStringList();
        };
        QCOMPARE(recent(), (QStringList{"/reports/r6.xml", "/reports/r5.xml", "/reports/r4.xml", "/reports/r3.xml",
                                        "/reports/r2.xml"}));
        // A file that is already listed moves to the front and is not added twice. The other four
        // keep their order and none is pushed out.
        window->designerSettings()->addRecentFile(QStringLiteral("/reports/r3.xml"));
        QCOMPARE(recent(), (QStringList{"/reports/r3.xml", "/reports/r6.xml", "/reports/r5.xml", "/reports/r4.xml",
                                        "/reports/r2.xml"}));
    }

    // --- connections ------------------------------------------------------------------

    void switchSqlConnection()
    {
        TESTDB_REQUIRE();
        const TestDb::Server server = TestDb::server();
        auto window = openDirect();
        // A name that is not in the connection table is refused, even though nothing was tried on
        // a server.
        QVERIFY(!window->switchSqlConnection(QStringLiteral("unknown"), true));

        PxdSqlConnection good;
        good.name = QStringLiteral("designer_good");
        good.driver = 2;
        good.host = server.host;
        good.port = server.port;
        good.database = m_sDatabase;
        good.user = QLatin1String(ZlcSecrets::kManagerAccount);
        good.password = QLatin1String(ZlcSecrets::kManagerPasswordDefault);
        window->sqlConnections().insert(good.name, good);
        QVERIFY(window->switchSqlConnection(good.name, false)); // not open: still true
        QVERIFY(window->switchSqlConnection(good.name, true));
        QVERIFY(window->sqlConnections().value(good.name).connected);
        // The second argument keeps database() from opening the connection itself, so isOpen()
        // reports what the switch has done.
        QVERIFY(QSqlDatabase::database(good.name, false).isOpen());
        // Already open: true, and the same connection stays.
        QSqlDatabase::database(good.name, false).exec(QStringLiteral("SET @marker = 5"));
        // The marker is a variable of the server session and is lost when the session ends.
        // Reading 5 back shows that the second switch kept the session and did not reconnect.
        QVERIFY(window->switchSqlConnection(good.name, true));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT @marker"), good.name).toInt(), 5);
        QVERIFY(window->switchSqlConnection(good.name, false));
        // Switching off also removes the name from Qt's list of connections, beyond clearing the
        // connected flag in the table.
        QVERIFY(!QSqlDatabase::contains(good.name));
        QVERIFY(!window->sqlConnections().value(good.name).connected);

        // Same server, database and user as before; just the name and the password differ, so the
        // failure can be put down to the password.
        PxdSqlConnection bad = good;
        bad.name = QStringLiteral("designer_bad");
        bad.password = QStringLiteral("wrong");
        window->sqlConnections().insert(bad.name, bad);
        QString title, text;
        onNextModal([&](QWidget *box) { answerBox(box, QMessageBox::Ok, &title, &text); });
        QVERIFY(!window->switchSqlConnection(bad.name, true));
        QCOMPARE(title, QStringLiteral("Connection error"));
        // This wording comes from the database server, so the box has to pass on the server's own
        // message and not merely say that something failed.
        QVERIFY2(text.contains(QStringLiteral("Access denied")), qPrintable(text));
        QVERIFY(!window->sqlConnections().value(bad.name).connected);
        // Clears the name from Qt's list, in case the failed attempt left it there for later
        // tests.
        QSqlDatabase::removeDatabase(bad.name);
    }

    // --- about and close ----------------------------------------------------------------

    void aboutBox()
    {
        auto window = openDirect();
        QString title, text;
        // trigger() blocks while the box is open. The handler reads title and text and then
        // presses OK, so both strings are filled when trigger() returns.
        onNextModal([&](QWidget *box) { answerBox(box, QMessageBox::Ok, &title, &text); });
        findAction(window.get(), QStringLiteral("&About"))->trigger();
        QCOMPARE(title, QStringLiteral("About"));
        QVERIFY(text.startsWith(
            QStringLiteral("<h3>Pagrex Designer 2.20.1 </h3><p>Application for designing Pagrex files</p>")));
        QVERIFY(text.contains(QStringLiteral("<p>Part of Stalwen Manager by Kelvaro.</p>")));
    }

    void closeWritesTheSettings()
    {
        auto window = openDirect();
        window->show();
        // Opening and showing the window must not write its geometry. This makes the same check
        // after the close meaningful.
        QVERIFY(!settingsText().contains(QStringLiteral("geometry=")));
        window->activateWindow();
        // A shortcut fires in an active window. Without this wait the key press could be lost and
        // the test would fail now and then.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QSignalSpy closing(window.get(), &PxdMainWindow::aboutToClose);
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier); // E&xit
        // Waits in the event loop for the signal, so the close need not have happened by the time
        // the key press returns.
        QTRY_COMPARE(closing.count(), 1);
        QVERIFY(!window->isVisible());
        const QString text = settingsText();
        QVERIFY(text.contains(QStringLiteral("geometry=")));
        QVERIFY(text.contains(QStringLiteral("state=")));
        // The counter was not touched, so its default of 1 must be written as well: closing stores
        // the options whether or not they were changed.
        QVERIFY(text.contains(QStringLiteral("filecounter=1")));
    }
};

// Creates the QApplication the widgets need and runs the test slots in the order of their
// declaration. init() and cleanup() run around each data row too, so rows of one table do not
// share settings.
QTEST_MAIN(tst_PxdMainWindow)
#include "tst_pxdmainwindow.moc"
