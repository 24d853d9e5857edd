// The grid helper and its reset button through real grids offscreen: the
// button's place, clicks and menu, the layout files in the test's own
// configuration folder, and what the set-up calls leave in the grid.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QStandardPaths>
#include <QtTest>

#include "widgets/grid/grid.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqtitangridcfg.h"

#include "widgets/resetmenu.h"

namespace {

// The values are model column numbers and must keep the order of the header labels in makeModel().
// ColCount stays last, so that it equals the number of columns.
enum Col { ColId, ColName, ColQty, ColDone, ColDate, ColCount };

// The values follow from the row number, so a test can tell rows apart: row 2 has ID 3, "name2",
// quantity 5.0 and 3 January 2024. The model belongs to pParent and is deleted with it.
QStandardItemModel *makeModel(int rows, QObject *pParent)
{
    auto *pModel = new QStandardItemModel(0, ColCount, pParent);
    pModel->setHorizontalHeaderLabels({"ID", "Name", "Qty", "Done", "Date"});
    for (int row = 0; row < rows; ++row) {
        QList<QStandardItem *> items;
        for (int c = 0; c < ColCount; ++c)
            items << new QStandardItem;
        items[ColId]->setData(row + 1, Qt::EditRole);
        items[ColName]->setData(QStringLiteral("name%1").arg(row), Qt::EditRole);
        items[ColQty]->setData(2.5 * row, Qt::EditRole);
        items[ColDone]->setData(0, Qt::EditRole);
        // The row number goes into the day of January, so the dates are valid for up to 31 rows.
        items[ColDate]->setData(QDate(2024, 1, 1 + row), Qt::EditRole);
        pModel->appendRow(items);
    }
    return pModel;
}

// A shown grid over a model, its columns given the kinds a view would give.
struct Fixture {
    // Declared first because members are initialised in this order, and both pointers below are
    // set up from the grid. The grid also owns the model, so nothing needs deleting here.
    Grid grid;
    QStandardItemModel *pModel;
    GridTableView *pView;

    explicit Fixture(int rows = 6, const QSize &size = QSize(420, 240))
        : pModel(makeModel(rows, &grid)), pView(grid.tableView())
    {
        // The model has to be set before setKinds(), which looks up columns by their model index
        // and uses the pointers unchecked.
        pView->setModel(pModel);
        setKinds();
        grid.resize(size);
        grid.show();
        // Tests send real mouse clicks and grab pixels, which need a window on screen. A grid that
        // is not exposed in time gives only a warning, and the test goes on.
        if (!QTest::qWaitForWindowExposed(&grid))
            qWarning("the grid was not exposed");
    }
    void setKinds()
    {
        pView->column(ColQty)->setEditorKind(GridEditorKind::Numeric);
        pView->column(ColDone)->setEditorKind(GridEditorKind::CheckBox);
        pView->column(ColDate)->setEditorKind(GridEditorKind::Date);
    }
    // The result is in the grid's coordinates, not the viewport's, so tryEdit() maps it before
    // clicking.
    QPoint cellCentre(int row, int column) const { return pView->cellRect(row, pView->column(column)).center(); }
};

// Reads the environment on each call instead of keeping the value, since layoutSaveFolder()
// changes the variable while it runs.
QString configFolder()
{
    return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
}

// Where the layouts go: the program's folder inside the configuration folder.
QString layoutFolder()
{
    // On Linux this path is also derived from XDG_CONFIG_HOME at each call, so it moves together
    // with configFolder().
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

// Sets the two sides independently, which lets a test start from a mixed state that the menu's
// toggle never leaves behind.
void setPins(GridTableView *pView, bool bLeft, bool bRight)
{
    pView->setColumnPinningEnabled(GridPinSide::Left, bLeft);
    pView->setColumnPinningEnabled(GridPinSide::Right, bRight);
}

// Whether the given way of starting an edit opened an editor or changed a value.
enum class Trigger { Click, ClickFocused, DoubleClick, F2, Typing };

// Works on row 1 of the given column and reports true if an editor was open or the value changed.
// Both signs are needed: a check box can change its value on a click without any editor staying
// open.
bool tryEdit(Fixture &f, int column, Trigger trigger)
{
    const QVariant before = f.pModel->index(1, column).data(Qt::EditRole);
    QWidget *pViewport = f.grid.findChild<QTableView *>()->viewport();
    const QPoint pos = pViewport->mapFrom(&f.grid, f.cellCentre(1, column));
    // Focus starts on another row, so the first click on row 1 hits a cell that is not focused
    // yet. That is what separates Click from ClickFocused.
    f.pView->setFocusedRow(0);
    switch (trigger) {
    case Trigger::Click:
        QTest::mouseClick(pViewport, Qt::LeftButton, {}, pos);
        break;
    case Trigger::ClickFocused:
        QTest::mouseClick(pViewport, Qt::LeftButton, {}, pos);
        // Waits beyond the double click interval. Otherwise the second click could count as a
        // double click, and the wrong trigger would be tested.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(pViewport, Qt::LeftButton, {}, pos);
        break;
    case Trigger::DoubleClick:
        QTest::mouseClick(pViewport, Qt::LeftButton, {}, pos);
        QTest::mouseDClick(pViewport, Qt::LeftButton, {}, pos);
        break;
    case Trigger::F2:
        QTest::mouseClick(pViewport, Qt::LeftButton, {}, pos);
        // Keys go to the table itself, while mouse events go to its viewport, as Qt's item views
        // expect. The click before it moves the focus to the cell under test.
        QTest::keyClick(f.grid.findChild<QTableView *>(), Qt::Key_F2);
        break;
    case Trigger::Typing:
        QTest::mouseClick(pViewport, Qt::LeftButton, {}, pos);
        QTest::keyClick(f.grid.findChild<QTableView *>(), Qt::Key_7);
        break;
    }
    // Has to be read before postEditor(), which may end the editing. The value is compared only
    // after that call, so an edit that was still pending counts as well.
    const bool bOpened = f.pView->isEditing();
    f.pView->postEditor();
    return bOpened || f.pModel->index(1, column).data(Qt::EditRole) != before;
}

} // namespace

// Needed to use these enums as data columns with addColumn() and QFETCH. The macro must stand at
// global scope, hence after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(GridEditorKind)

class tst_ZlxQtitanGridCfg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // Qt Test pairs these slots by name: a slot ending in _data fills a table, and the slot
    // without the ending runs once for each row. A renamed test must keep both names in step.
    void resetButtonLooksAsDesigned();
    void resetButtonFollowsResize_data();
    void resetButtonFollowsResize();
    void resetButtonLeftClick();
    void resetButtonMenu_data();
    void resetButtonMenu();
    void togglePinning_data();
    void togglePinning();

    void layoutRoundTrip();
    void layoutRemovedThenLoadedGivesDefaults();
    void layoutLoadIgnoresWhatIsNoLayout_data();
    void layoutLoadIgnoresWhatIsNoLayout();
    void layoutSaveFolder_data();
    void layoutSaveFolder();

    void resetGrid_data();
    void resetGrid();

    void setupColumns_data();
    void setupColumns();
    void setupColumnsActivation_data();
    void setupColumnsActivation();
    void resetColumnEditorsLeavesNothingEditable_data();
    void resetColumnEditorsLeavesNothingEditable();

    void setupGridOptions_data();
    void setupGridOptions();
    void applyGridPalette();
    void applyZoomAndPinning_data();
    void applyZoomAndPinning();
};

// Failing here stops the whole run, because Qt Test calls no test function after a failed
// initTestCase(). That matters since cleanup() deletes the configuration folder with everything in
// it.
void tst_ZlxQtitanGridCfg::initTestCase()
{
    Grid::initResources();
    // Layout files must land in the folder CTest gives this test alone.
    QVERIFY(!configFolder().isEmpty());
    // The empty check above has to come first, as every string starts with an empty one and this
    // line would then prove nothing.
    QVERIFY(layoutFolder().startsWith(configFolder()));
    QVERIFY(QDir().mkpath(layoutFolder()));
}

// Runs after each test function and each data row, so no layout file written by one row is seen by
// the next. The folder is taken from the environment at that moment, so a test that changes the
// variable must put it back before it returns.
void tst_ZlxQtitanGridCfg::cleanup()
{
    // Never clear a folder that is not this test's own.
    if (configFolder().isEmpty())
        return;
    QDir(configFolder()).removeRecursively();
    // Created again at once, because the next test may write a file there directly, and QFile does
    // not create missing folders.
    QDir().mkpath(layoutFolder());
}

// ---- reset button ---------------------------------------------------------

void tst_ZlxQtitanGridCfg::resetButtonLooksAsDesigned()
{
    Fixture f;
    ZlxQtitanGridCfg cfg;
    ZlxGridResetBtn *pButton = cfg.addResetButton(&f.grid);
    QCOMPARE(pButton->parentWidget(), &f.grid);
    QCOMPARE(pButton->objectName(), QStringLiteral("btn_reset"));
    QVERIFY(pButton->text().isEmpty());
    // The picture comes from this library's own resources.
    QVERIFY(!pButton->icon().isNull());
    QCOMPARE(pButton->toolTip(), QStringLiteral("Restore default column settings"));
    QCOMPARE(pButton->styleSheet(), QStringLiteral("background-color:#ffffff; border:no-border"));
    // The grid is already on screen when the button is added, and Qt leaves a child added to a
    // visible parent hidden until it is shown. The helper therefore has to show it.
    QVERIFY(pButton->isVisible());
    // On top of the table, so that a click in the corner reaches it.
    QCOMPARE(f.grid.childAt(pButton->geometry().center()), pButton);
}

void tst_ZlxQtitanGridCfg::resetButtonFollowsResize_data()
{
    QTest::addColumn<QSize>("size");
    // The size equals the starting size, so no resize takes place. This row checks the place that
    // addResetButton() itself gives the button.
    QTest::newRow("unchanged") << QSize(420, 240);
    QTest::newRow("larger") << QSize(640, 410);
    QTest::newRow("smaller") << QSize(160, 90);
    QTest::newRow("width only") << QSize(300, 240);
}

void tst_ZlxQtitanGridCfg::resetButtonFollowsResize()
{
    QFETCH(QSize, size);
    Fixture f(6, QSize(420, 240));
    ZlxQtitanGridCfg cfg;
    ZlxGridResetBtn *pButton = cfg.addResetButton(&f.grid);
    f.grid.resize(size);
    // The button is 14 x 14 and leaves one pixel free to the right and below. In a grid of 640 x
    // 410 it sits at (625, 395) and covers the columns 625 to 638, while 639 stays free. The check
    // follows without an event loop, because a visible widget gets its resize event inside
    // resize().
    QCOMPARE(pButton->geometry(), QRect(size.width() - 15, size.height() - 15, 14, 14));
    // The grid itself still gets its resize: its table fills it.
    QCOMPARE(f.grid.findChild<QTableView *>()->width(), size.width());
}

// A left click must give the plain clicked signal and nothing else: no save request and no popup
// left open.
void tst_ZlxQtitanGridCfg::resetButtonLeftClick()
{
    Fixture f;
    ZlxQtitanGridCfg cfg;
    ZlxGridResetBtn *pButton = cfg.addResetButton(&f.grid);
    QSignalSpy clicked(pButton, &QToolButton::clicked);
    QSignalSpy saved(pButton, &ZlxGridResetBtn::saveMySettings);
    QTest::mouseClick(pButton, Qt::LeftButton, {}, QPoint(7, 7));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(saved.count(), 0);
    QVERIFY(!QApplication::activePopupWidget());
}

// Saving and restoring only raise a signal of the button, which others have to act on. Toggling
// the pins raises neither signal, and its effect shows in the grid straight away.
void tst_ZlxQtitanGridCfg::resetButtonMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("restores");
    QTest::addColumn<bool>("pinned");
    QTest::newRow("save") << "Save my settings" << 1 << 0 << false;
    QTest::newRow("restore") << "Restore defaults" << 0 << 1 << false;
    QTest::newRow("toggle pinning") << "Toggle pinning" << 0 << 0 << true;
}

void tst_ZlxQtitanGridCfg::resetButtonMenu()
{
    QFETCH(QString, entry);
    QFETCH(int, saves);
    QFETCH(int, restores);
    QFETCH(bool, pinned);
    Fixture f;
    ZlxQtitanGridCfg cfg;
    ZlxGridResetBtn *pButton = cfg.addResetButton(&f.grid);
    QSignalSpy clicked(pButton, &QToolButton::clicked);
    QSignalSpy saved(pButton, &ZlxGridResetBtn::saveMySettings);
    QSignalSpy restored(pButton, &ZlxGridResetBtn::restoreDefaults);

    QMenu *pMenu = ResetMenu::open(pButton);
    QVERIFY(pMenu);
    // (7, 7) is the middle of the 14 x 14 button, given in screen coordinates because a popup menu
    // is a window of its own.
    QCOMPARE(pMenu->pos(), pButton->mapToGlobal(QPoint(7, 7)));
    QCOMPARE(pMenu->styleSheet(), QStringLiteral("QMenu::item { padding: 6px; }"));
    QStringList texts;
    const QList<QAction *> actions = pMenu->actions();
    for (QAction *pAction : actions)
        texts << pAction->text();
    // Compares the whole list, so the order and the number of entries are fixed as well as the
    // texts.
    QCOMPARE(texts, QStringList({"Save my settings", "Restore defaults", "Toggle pinning"}));
    pMenu->close();

    QVERIFY(ResetMenu::choose(pButton, entry));
    QCOMPARE(saved.count(), saves);
    QCOMPARE(restored.count(), restores);
    QCOMPARE(ZlxQtitanGridCfg::isPinned(f.pView), pinned);
    QCOMPARE(f.pView->isColumnPinningEnabled(GridPinSide::Left), pinned);
    // A right click is no reset.
    QCOMPARE(clicked.count(), 0);
}

// The new state of both sides is the opposite of the right one. With only left pinned, right is
// off, so both go on; with only right pinned, both go off.
void tst_ZlxQtitanGridCfg::togglePinning_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("afterOne");
    QTest::newRow("both off") << false << false << true;
    QTest::newRow("both on") << true << true << false;
    // The second switch decides, and both follow it.
    QTest::newRow("only left") << true << false << true;
    QTest::newRow("only right") << false << true << false;
}

void tst_ZlxQtitanGridCfg::togglePinning()
{
    QFETCH(bool, left);
    QFETCH(bool, right);
    QFETCH(bool, afterOne);
    Fixture f;
    ZlxQtitanGridCfg cfg;
    ZlxGridResetBtn *pButton = cfg.addResetButton(&f.grid);
    setPins(f.pView, left, right);

    QVERIFY(ResetMenu::choose(pButton, QStringLiteral("Toggle pinning")));
    QCOMPARE(f.pView->isColumnPinningEnabled(GridPinSide::Left), afterOne);
    QCOMPARE(f.pView->isColumnPinningEnabled(GridPinSide::Right), afterOne);
    // A second toggle does not bring back a mixed start. After "only left" (on, off) the first
    // toggle gives (on, on) and this one (off, off), so both sides are compared with the old right
    // value.
    QVERIFY(ResetMenu::choose(pButton, QStringLiteral("Toggle pinning")));
    QCOMPARE(f.pView->isColumnPinningEnabled(GridPinSide::Left), right);
    QCOMPARE(f.pView->isColumnPinningEnabled(GridPinSide::Right), right);
}

// ---- layout files ---------------------------------------------------------

void tst_ZlxQtitanGridCfg::layoutRoundTrip()
{
    const QString sFile = layoutFolder() + QStringLiteral("/client_tbl_test.xml");
    {
        Fixture f;
        f.pView->columnByName(QStringLiteral("Name"))->setWidth(173);
        f.pView->columnByName(QStringLiteral("Qty"))->setVisible(false);
        QVERIFY(!ZlxQtitanGridCfg::layoutExists(QStringLiteral("client_tbl_test")));
        ZlxQtitanGridCfg::saveLayout(&f.grid, QStringLiteral("client_tbl_test"));
    }
    QVERIFY(QFileInfo(sFile).isFile());
    QVERIFY(ZlxQtitanGridCfg::layoutExists(QStringLiteral("client_tbl_test")));

    // A new grid, as a view opened again would build it.
    Fixture again;
    // The default of 100 is checked before loading; only then does 173 afterwards prove that the
    // file was applied.
    QCOMPARE(again.pView->columnByName(QStringLiteral("Name"))->width(), 100);
    ZlxQtitanGridCfg::loadLayout(&again.grid, QStringLiteral("client_tbl_test"));
    QCOMPARE(again.pView->columnByName(QStringLiteral("Name"))->width(), 173);
    QVERIFY(!again.pView->columnByName(QStringLiteral("Qty"))->isVisible());
    QVERIFY(again.pView->columnByName(QStringLiteral("ID"))->isVisible());
}

// Once a layout is removed, loading it must leave a new grid's own widths alone, which is how the
// defaults come back. The second file makes sure that only the named layout goes.
void tst_ZlxQtitanGridCfg::layoutRemovedThenLoadedGivesDefaults()
{
    {
        Fixture f;
        f.pView->columnByName(QStringLiteral("Name"))->setWidth(173);
        ZlxQtitanGridCfg::saveLayout(&f.grid, QStringLiteral("client_tbl_test"));
        // Another view's layout is left alone.
        ZlxQtitanGridCfg::saveLayout(&f.grid, QStringLiteral("client_tbl_other"));
    }
    ZlxQtitanGridCfg::removeLayout(QStringLiteral("client_tbl_test"));
    QVERIFY(!ZlxQtitanGridCfg::layoutExists(QStringLiteral("client_tbl_test")));
    QVERIFY(!QFile::exists(layoutFolder() + QStringLiteral("/client_tbl_test.xml")));
    QVERIFY(ZlxQtitanGridCfg::layoutExists(QStringLiteral("client_tbl_other")));
    // Removing again is no error.
    ZlxQtitanGridCfg::removeLayout(QStringLiteral("client_tbl_test"));

    Fixture again;
    ZlxQtitanGridCfg::loadLayout(&again.grid, QStringLiteral("client_tbl_test"));
    QCOMPARE(again.pView->columnByName(QStringLiteral("Name"))->width(), 100);
}

// Three things can stand in the way of a layout: no file, a folder of the same name, and a file
// that breaks off in the middle.
void tst_ZlxQtitanGridCfg::layoutLoadIgnoresWhatIsNoLayout_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("damaged") << "damaged";
}

void tst_ZlxQtitanGridCfg::layoutLoadIgnoresWhatIsNoLayout()
{
    QFETCH(QString, what);
    const QString sPath = layoutFolder() + QStringLiteral("/client_tbl_test.xml");
    if (what == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(sPath));
    } else if (what == QLatin1String("damaged")) {
        QFile file(sPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text ends inside a column element that already names the width 173. Applying what
        // was read up to the error would change the column, which the width check below would
        // catch.
        file.write("<gridLayout version=\"1\"><columns><column field=\"Name\" width=\"173\"");
    }
    // layoutExists() asks only whether a plain file is there, not whether it can be read as a
    // layout, so the damaged one counts as existing.
    QCOMPARE(ZlxQtitanGridCfg::layoutExists(QStringLiteral("client_tbl_test")), what == QLatin1String("damaged"));

    Fixture f;
    // 120 differs from the default of 100 and from the 173 in the damaged file. The check after
    // loading thus tells an untouched column from a reset one and from a half loaded one.
    f.pView->columnByName(QStringLiteral("Name"))->setWidth(120);
    ZlxQtitanGridCfg::loadLayout(&f.grid, QStringLiteral("client_tbl_test"));
    QCOMPARE(f.pView->columnByName(QStringLiteral("Name"))->width(), 120);
    QCOMPARE(f.pView->columns().size(), int(ColCount));

    // A folder in the file's place is not the layout, and is not removed.
    ZlxQtitanGridCfg::removeLayout(QStringLiteral("client_tbl_test"));
    QCOMPARE(QFileInfo(sPath).isDir(), what == QLatin1String("folder"));
}

// The missing parents have to be created by saving. Below a plain file no folder can be made, so
// saving must give up without leaving a file or ending the program.
void tst_ZlxQtitanGridCfg::layoutSaveFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("saved");
    QTest::newRow("existing") << "" << true;
    QTest::newRow("missing parents") << "/a/b/c" << true;
    QTest::newRow("below a file") << "/plain.txt/config" << false;
}

void tst_ZlxQtitanGridCfg::layoutSaveFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, saved);
    // Kept so that the variable can be put back before the first comparison whose failure could
    // leave the function.
    const QByteArray original = qgetenv("XDG_CONFIG_HOME");
    QFile plain(configFolder() + QStringLiteral("/plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString sFolder = configFolder() + folder;
    // From here on both configFolder() and layoutFolder() follow the new value, and so does the
    // code under test.
    qputenv("XDG_CONFIG_HOME", sFolder.toLocal8Bit());
    {
        Fixture f;
        ZlxQtitanGridCfg::saveLayout(&f.grid, QStringLiteral("client_tbl_test"));
    }
    // Both answers are stored while the changed folder is still in force, and compared only after
    // it has been put back. A failing QCOMPARE returns at once, and cleanup() would otherwise work
    // on the wrong folder.
    const bool bWritten = QFileInfo(layoutFolder() + QStringLiteral("/client_tbl_test.xml")).isFile();
    const bool bSeen = ZlxQtitanGridCfg::layoutExists(QStringLiteral("client_tbl_test"));
    qputenv("XDG_CONFIG_HOME", original);
    QCOMPARE(bWritten, saved);
    QCOMPARE(bSeen, saved);
}

// ---- view set-up ----------------------------------------------------------

void tst_ZlxQtitanGridCfg::resetGrid_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("expectedFocus");
    QTest::addColumn<QList<int>>("expectedSelected");
    QTest::addColumn<bool>("announced");
    QTest::newRow("empty model") << 0 << -1 << QList<int>() << -1 << QList<int>() << false;
    QTest::newRow("focus further down") << 6 << 3 << QList<int>({3}) << 0 << QList<int>({0}) << true;
    QTest::newRow("several selected") << 6 << 0 << QList<int>({0, 2, 4}) << 0 << QList<int>({0}) << true;
    QTest::newRow("nothing focused") << 6 << -1 << QList<int>() << 0 << QList<int>({0}) << true;
}

void tst_ZlxQtitanGridCfg::resetGrid()
{
    QFETCH(int, rows);
    QFETCH(int, focus);
    QFETCH(QList<int>, selected);
    QFETCH(int, expectedFocus);
    QFETCH(QList<int>, expectedSelected);
    QFETCH(bool, announced);
    Fixture f(rows);
    f.pView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
    if (focus < 0)
        f.pView->clearFocusedRow();
    else
        f.pView->setFocusedRow(focus);
    // Setting the focus may have selected a row, so the selection is emptied before the rows of
    // the table are added one by one.
    f.pView->clearSelection();
    for (int row : qAsConst(selected))
        f.pView->selectRow(row, GridSelectMode::Add);
    // Makes sure that selecting rows has not moved the focus, since the row would otherwise start
    // from a different state than it names.
    QCOMPARE(f.pView->focusedRow(), focus);
    // The spies are made after the preparation, so they count only what resetGrid() causes.
    QSignalSpy focusSpy(f.pView, &GridTableView::focusRowChanged);
    QSignalSpy selectionSpy(f.pView, &GridTableView::selectionChanged);

    ZlxQtitanGridCfg::resetGrid(f.pView);
    QCOMPARE(f.pView->focusedRow(), expectedFocus);
    QCOMPARE(f.pView->selection()->rows(), expectedSelected);
    // Either signal will do. In "several selected" the focus is on row 0 from the start, so the
    // change may show in the selection alone.
    QCOMPARE(focusSpy.count() + selectionSpy.count() > 0, announced);
}

// Numbers go right, check boxes and dates to the centre, and the other kinds listed go left. The
// flags are stored as int, a type that addColumn() knows without a declaration.
void tst_ZlxQtitanGridCfg::setupColumns_data()
{
    QTest::addColumn<GridEditorKind>("kind");
    QTest::addColumn<int>("alignment");
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int centre = int(Qt::AlignCenter);
    QTest::newRow("text") << GridEditorKind::Text << left;
    QTest::newRow("memo") << GridEditorKind::Memo << left;
    QTest::newRow("combo") << GridEditorKind::ComboBox << left;
    QTest::newRow("lookup") << GridEditorKind::Lookup << left;
    QTest::newRow("delegate") << GridEditorKind::Delegate << left;
    QTest::newRow("numeric") << GridEditorKind::Numeric << int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("check box") << GridEditorKind::CheckBox << centre;
    QTest::newRow("date") << GridEditorKind::Date << centre;
    QTest::newRow("date and time") << GridEditorKind::DateTime << centre;
}

void tst_ZlxQtitanGridCfg::setupColumns()
{
    QFETCH(GridEditorKind, kind);
    QFETCH(int, alignment);
    Fixture f;
    GridTableColumn *pColumn = f.pView->column(ColName);
    pColumn->setEditorKind(kind);
    // Whatever a column had before, the set-up decides its alignment.
    pColumn->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    ZlxQtitanGridCfg::setupColumns(f.pView, 48);
    QCOMPARE(int(pColumn->alignment()), alignment);
    const QList<GridTableColumn *> columns = f.pView->columns();
    // The decoration colour goes to all columns, whatever their kind, so the whole list is checked
    // and not just the column under test.
    for (GridTableColumn *pEach : columns)
        QCOMPARE(pEach->decorationColor(), QColor(224, 218, 212));
}

// Five triggers with three rows each give 15 cases. With 48 only a double click and F2 may open an
// editor; with 0x3FF all five may.
void tst_ZlxQtitanGridCfg::setupColumnsActivation_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<bool>("opens");
    const QList<QPair<Trigger, const char *>> triggers = {{Trigger::Click, "click"},
                                                         {Trigger::ClickFocused, "click focused"},
                                                         {Trigger::DoubleClick, "double click"},
                                                         {Trigger::F2, "F2"},
                                                         {Trigger::Typing, "typing"}};
    for (const auto &trigger : triggers) {
        const bool bStandard = trigger.first == Trigger::DoubleClick || trigger.first == Trigger::F2;
        QTest::addRow("48, %s", trigger.second) << 48 << true << trigger.first << bStandard;
        QTest::addRow("0x3FF, %s", trigger.second) << 0x3FF << true << trigger.first << true;
        // A column made read-only before the set-up keeps what it had.
        QTest::addRow("0x3FF, read-only column, %s", trigger.second) << 0x3FF << false << trigger.first << false;
    }
}

// The set-up writes its triggers only into editable columns. ClickFocused is put in beforehand as
// a mark, so that a read-only column can be shown to have kept it.
void tst_ZlxQtitanGridCfg::setupColumnsActivation()
{
    QFETCH(int, flags);
    QFETCH(bool, editable);
    QFETCH(Trigger, trigger);
    QFETCH(bool, opens);
    Fixture f;
    GridTableColumn *pName = f.pView->column(ColName);
    pName->setEditTriggers(GridEditTrigger::ClickFocused);
    pName->setEditable(editable);
    ZlxQtitanGridCfg::setupColumns(f.pView, flags);
    if (!editable) {
        QCOMPARE(pName->editTriggers(), GridEditTriggers(GridEditTrigger::ClickFocused));
        // Made editable only after the set-up, since a read-only column would open for no trigger
        // and the kept policy could not be seen at work.
        pName->setEditable(true);
        // Opening now follows the kept policy, not the one passed.
        opens = trigger == Trigger::ClickFocused;
    }
    QCOMPARE(tryEdit(f, ColName, trigger), opens);
}

void tst_ZlxQtitanGridCfg::resetColumnEditorsLeavesNothingEditable_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::newRow("click") << Trigger::Click;
    QTest::newRow("click focused") << Trigger::ClickFocused;
    QTest::newRow("double click") << Trigger::DoubleClick;
    QTest::newRow("F2") << Trigger::F2;
    QTest::newRow("typing") << Trigger::Typing;
}

// Calls the set-up before and after resetColumnEditors(). The second call must not open the
// columns again, which works because the set-up passes over columns that are not editable.
void tst_ZlxQtitanGridCfg::resetColumnEditorsLeavesNothingEditable()
{
    QFETCH(Trigger, trigger);
    Fixture f;
    // The widest policy first, as a view that sets columns up and then
    // makes its grid read-only does; the order of the calls must not matter.
    ZlxQtitanGridCfg::setupColumns(f.pView, 0x3FF);
    ZlxQtitanGridCfg::resetColumnEditors(f.pView);
    ZlxQtitanGridCfg::setupColumns(f.pView, 0x3FF);
    // Goes through all five columns because their editors differ: the check box column would show
    // a change of value, the others an open editor. The field name tells which column failed.
    for (int column = 0; column < ColCount; ++column)
        QVERIFY2(!tryEdit(f, column, trigger), qPrintable(f.pView->column(column)->fieldName()));
}

void tst_ZlxQtitanGridCfg::setupGridOptions_data()
{
    QTest::addColumn<bool>("groupPanel");
    QTest::addColumn<bool>("horz");
    QTest::addColumn<bool>("vert");
    QTest::newRow("all on") << true << true << true;
    QTest::newRow("devices pane") << false << true << true;
    QTest::newRow("only vertical") << false << false << true;
    QTest::newRow("only horizontal") << true << true << false;
}

// Checks the options on the view and, where they have to reach it, on the inner QTableView too,
// since a value that the view merely remembers would not change what is drawn.
void tst_ZlxQtitanGridCfg::setupGridOptions()
{
    QFETCH(bool, groupPanel);
    QFETCH(bool, horz);
    QFETCH(bool, vert);
    Fixture f;
    auto *pTable = f.grid.findChild<QTableView *>();
    // Start from the opposite of every option, so each one must be set.
    f.pView->setGroupPanelVisible(!groupPanel);
    f.pView->setAlternatingRowColors(false);
    f.pView->setFilteringEnabled(false);
    f.pView->setCellFocusFrame(true);
    // 33, 31 and 40 differ from the fixed heights expected below, 20, 20 and 27, so none of those
    // can pass by being left as it was.
    f.pView->setRowHeight(33);
    f.pView->setHeaderHeight(31);
    f.pView->setGroupPanelHeight(40);
    f.pView->setColumnsMovable(false);
    f.pView->setColumnsResizable(false);
    // The starting policy is never the expected one: true starts from always off and must end at
    // always on, false starts from always on and must end at as needed.
    f.grid.setHorizontalScrollBarPolicy(horz ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    f.grid.setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);

    ZlxQtitanGridCfg::setupGridOptions(f.pView, groupPanel, horz, vert);
    QCOMPARE(f.pView->isGroupPanelVisible(), groupPanel);
    QVERIFY(pTable->alternatingRowColors());
    QVERIFY(f.pView->isFilteringEnabled());
    QVERIFY(!f.pView->hasCellFocusFrame());
    QCOMPARE(f.pView->rowHeight(), 20);
    QCOMPARE(f.pView->headerHeight(), 20);
    QCOMPARE(pTable->rowHeight(0), 20);
    QCOMPARE(f.pView->groupPanelHeight(), 27);
    // The header is painted with a picture: the brush has a texture, which a plain colour would
    // not have.
    QVERIFY(!f.pView->headerBackground().texture().isNull());
    QVERIFY(pTable->horizontalHeader()->sectionsMovable());
    QCOMPARE(pTable->horizontalHeader()->sectionResizeMode(ColName), QHeaderView::Interactive);
    QCOMPARE(pTable->horizontalScrollBarPolicy(), horz ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    QCOMPARE(pTable->verticalScrollBarPolicy(), vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void tst_ZlxQtitanGridCfg::applyGridPalette()
{
    Fixture f;
    // Turns the alternating row colours on, without which row 1 would not show the alternate
    // colour sampled at the end.
    ZlxQtitanGridCfg::setupGridOptions(f.pView, true, true, true);
    ZlxQtitanGridCfg::applyGridPalette(f.pView);
    const QColor accent(67, 135, 203);
    // All three groups must hold the same colours, or the grid would change its look when its
    // window loses the focus or is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QPalette view = f.pView->palette();
        QCOMPARE(view.color(group, QPalette::BrightText), accent);
        QCOMPARE(view.color(group, QPalette::Dark), QColor(Qt::white));
        // Selected text is the grid widget's black: the accent is too pale on the highlight.
        QCOMPARE(view.color(group, QPalette::HighlightedText), QColor(Qt::black));
        QCOMPARE(view.color(group, QPalette::Highlight), QColor(204, 224, 239));
        QCOMPARE(view.color(group, QPalette::AlternateBase), QColor(245, 245, 245));
        const QPalette grid = f.grid.palette();
        QCOMPARE(grid.color(group, QPalette::HighlightedText), QColor(Qt::black));
        QCOMPARE(grid.color(group, QPalette::AlternateBase), QColor(245, 245, 245));
        QCOMPARE(grid.color(group, QPalette::Window), QColor(Qt::white));
        QCOMPARE(grid.color(group, QPalette::Highlight), QColor(204, 224, 239));
    }
    QCOMPARE(f.pView->textColor(), QColor(QStringLiteral("#494949")));

    // What the rows show: the selected row in the grid's highlight, the
    // next one in the alternate colour, both away from any text.
    f.pView->setFocusedRow(0);
    // The grab covers the whole grid, and cellRect() answers in grid coordinates, so cell
    // positions serve directly as pixel positions. This holds for a device pixel ratio of 1.
    const QImage image = f.grid.grab().toImage();
    auto sample = [&](int row) {
        const QRect cell = f.pView->cellRect(row, f.pView->column(ColName));
        // Four pixels inside the right edge at half height: clear of the grid line, and beyond a
        // short text such as "name0" that starts at the left.
        return QColor(image.pixel(cell.right() - 4, cell.center().y()));
    };
    QCOMPARE(sample(0), QColor(204, 224, 239));
    QCOMPARE(sample(1), QColor(245, 245, 245));
}

void tst_ZlxQtitanGridCfg::applyZoomAndPinning_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<bool>("zoomEnabled");
    QTest::addColumn<double>("shownZoom");
    QTest::newRow("stored zoom, pinned") << 1.5 << true << true << 1.5;
    QTest::newRow("defaults") << 1.0 << false << true << 1.0;
    // While zooming is off the factor reads 1.0, which is what gets saved.
    QTest::newRow("zooming off") << 1.5 << true << false << 1.0;
}

// Starts with both pins opposite to the wanted state, so a call that leaves them alone fails in
// each row.
void tst_ZlxQtitanGridCfg::applyZoomAndPinning()
{
    QFETCH(double, zoom);
    QFETCH(bool, pinned);
    QFETCH(bool, zoomEnabled);
    QFETCH(double, shownZoom);
    Fixture f;
    setPins(f.pView, !pinned, !pinned);
    // Set before the call under test, because it decides whether the zoom passed in takes effect:
    // with zooming off, 1.5 still reads as 1.0.
    f.pView->setZoomEnabled(zoomEnabled);
    const int rowHeight = f.grid.findChild<QTableView *>()->rowHeight(0);
    ZlxQtitanGridCfg::applyZoomAndPinning(f.pView, zoom, pinned);
    QCOMPARE(f.pView->zoomFactor(), shownZoom);
    // Compares the height actually drawn with the one measured before, rounded to whole pixels. At
    // 1.5 a row of 20 would become 30, and with zooming off it must stay as it was.
    QCOMPARE(f.grid.findChild<QTableView *>()->rowHeight(0), qRound(rowHeight * shownZoom));
    QCOMPARE(f.pView->isColumnPinningEnabled(GridPinSide::Left), pinned);
    QCOMPARE(f.pView->isColumnPinningEnabled(GridPinSide::Right), pinned);
    QCOMPARE(ZlxQtitanGridCfg::isPinned(f.pView), pinned);
}

// Creates the QApplication and runs the test slots in the order of their declaration. The moc
// output is included after it because the Q_OBJECT class is defined in a .cpp file and not in a
// header.
QTEST_MAIN(tst_ZlxQtitanGridCfg)
#include "tst_zlxqtitangridcfg.moc"
