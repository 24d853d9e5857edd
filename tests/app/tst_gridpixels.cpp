// What the demo's grids show, read from their pixels, as the administrator
// opens them from the menus: a checked and an unchecked check-box cell look
// plainly different, and on a selected row every cell whose text has a
// colour of its own stays readable, on the program's highlight and on the
// darker one a desktop's style gives.

#include "demowindowfixture.h"

#include "admin/zlccustfieldsview.h"
#include "defects/zlcpicturesview.h"

#include "lots/tabfixture.h"
#include "lots/zlcclientview.h"
#include "lots/zlcdevicesview.h"
#include "lots/zlcerasabledevsview.h"
#include "lots/zlclotsview.h"
#include "lots/zlcrangeselectdlg.h"
#include "lots/zlcunitsview.h"
#include "server/zlcmonitoringview.h"
#include "support/modalanswerer.h"
#include "support/gridpixels.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtablecolumn.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace MainWindowFixture;

namespace {

// The desktop style's own selection, darker than the program's.
const QColor kDarkHighlight(48, 140, 198);
// Pixels by which a checked mark must stand apart from an empty box: two
// dozen at least (the style's mark in a 13-pixel box is about 30).
const int kMarkPixels = 24;

// Pixels that differ plainly between the middles of two cells' images.
int differingPixels(const QImage &first, const QImage &second)
{
    // The two cells may differ in size when they come from different columns, so only the area
    // common to both is compared, centred in each. For images of 60x20 and 40x20 the area is
    // 40x20, taken from x = 10 in the first and x = 0 in the second, and boxes drawn in the middle
    // of their cells fall on each other.
    const QSize size(qMin(first.width(), second.width()), qMin(first.height(), second.height()));
    const QPoint a((first.width() - size.width()) / 2, (first.height() - size.height()) / 2);
    const QPoint b((second.width() - size.width()) / 2, (second.height() - size.height()) / 2);
    int count = 0;
    // A rim of two pixels is left out, so that lines at the cell's edge do not count. An area of
    // four pixels or less in either direction gives 0, which markFailure reports as a failure.
    for (int y = 2; y < size.height() - 2; ++y) {
        for (int x = 2; x < size.width() - 2; ++x) {
            const QColor p = first.pixelColor(a + QPoint(x, y));
            const QColor q = second.pixelColor(b + QPoint(x, y));
            // The three channel differences are added up and must exceed 48. A shade that is off
            // by 16 in each channel gives exactly 48 and is not counted, while black against white
            // gives 765.
            if (qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue()) > 48)
                ++count;
        }
    }
    return count;
}

// Finds the grid by object name at any depth below the widget. The result is null when there is
// none, which callers check before use.
GridTableView *gridNamed(QWidget *pIn, const char *pName)
{
    auto *grid = pIn->findChild<Grid *>(QLatin1String(pName));
    return grid ? grid->view() : nullptr;
}

// Returns the first row whose displayed text equals the value exactly, or -1. A missing column
// also gives -1, so the function can be polled while a grid is still being filled.
int rowWith(GridTableView *pView, const QString &sColumn, const QString &sValue)
{
    GridTableColumn *column = pView->columnByName(sColumn);
    for (int row = 0; column && row < pView->rowCount(); ++row) {
        if (pView->modelIndex(row, column->modelColumn()).data(Qt::DisplayRole).toString() == sValue)
            return row;
    }
    return -1;
}

void clickCell(GridTableView *pView, int row, GridTableColumn *pColumn)
{
    // Scrolling comes first because the click position is taken in viewport coordinates; for a row
    // out of view it would lie outside the widget that gets the click. The row must exist, so
    // callers wait for it beforehand.
    pView->scrollToRow(row);
    QTest::mouseClick(GridPixels::viewport(pView), Qt::LeftButton, {},
                      GridPixels::cellInViewport(pView, row, pColumn).center());
}

// Accepts both forms in which a cell may hold its state, 1 and true in any letter case. Anything
// else, an empty value included, counts as unchecked.
bool isChecked(const QVariant &value)
{
    return value.toString() == QLatin1String("1") || value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The image of one cell as it shows now, scrolled into view as a user
// scrolls to it.
QImage cellNow(GridTableView *pView, int row, GridTableColumn *pColumn)
{
    pView->scrollToRow(row);
    auto *table = pView->grid()->findChild<QTableView *>();
    // The table's own scrollTo also moves sideways, which matters for a check-box column that lies
    // beyond the right edge.
    table->scrollTo(table->model()->index(row, pColumn->modelColumn()));
    return GridPixels::cellImage(pView, row, pColumn);
}

// Empty when a checked cell's image stands plainly apart from an unchecked one's.
QString markFailure(const QImage &checked, const QImage &unchecked)
{
    const int differing = differingPixels(checked, unchecked);
    // The limit itself passes: 24 differing pixels are enough, 23 are not.
    if (differing < kMarkPixels)
        return QStringLiteral("checked and unchecked differ in %1 pixels").arg(differing);
    return QString();
}

// A checked and an unchecked cell of the column (or of the second column)
// on rows that are not selected, and how many pixels tell them apart.
QString compareChecks(GridTableView *pView, GridTableColumn *column, GridTableColumn *other = nullptr)
{
    // Without a second column the loop below looks at the same column twice in each row. The
    // second look changes nothing, because the state it sees has already been recorded.
    if (!other)
        other = column;
    if (!column)
        return QStringLiteral("no such column");
    int on = -1, off = -1;
    GridTableColumn *onColumn = column, *offColumn = column;
    // Takes the first checked and the first unchecked cell and stops once it has both. They may
    // lie in the same row: if row 0 is checked in the first column and unchecked in the second, on
    // and off are both 0 and the columns differ.
    for (int row = 0; row < pView->rowCount() && (on < 0 || off < 0); ++row) {
        // A selected row is painted on the highlight. Its background alone would make the images
        // differ and hide a missing check mark.
        if (pView->selection()->contains(row))
            continue;
        for (GridTableColumn *candidate : {column, other}) {
            const bool checked = isChecked(pView->modelIndex(row, candidate->modelColumn()).data(Qt::DisplayRole));
            if (checked && on < 0) {
                on = row;
                onColumn = candidate;
            } else if (!checked && off < 0) {
                off = row;
                offColumn = candidate;
            }
        }
    }
    if (on < 0 || off < 0)
        return QStringLiteral("no checked and unchecked cells side by side");
    // The first image is taken before the view scrolls to the second cell, since that may push the
    // first one out of sight.
    const QImage checked = cellNow(pView, on, onColumn);
    return markFailure(checked, cellNow(pView, off, offColumn));
}

using Opener = std::function<GridTableView *(ZlcMainWindow &, QMenuBar &)>;

} // namespace

// Lets the data table carry openers as a column; like any such declaration it has to stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Opener)

class tst_GridPixels : public DemoWindowFixture::TestCase
{
    Q_OBJECT

private:
    // Looked up anew at each call. The other methods use the result without a null check, because
    // initTestCase does not succeed until the tab exists.
    ZlcClientView *lotsTab() const { return m_window->findChild<ZlcClientView *>(); }

    // Clicks the lot's row as a user would and reports whether the tab then names that lot as
    // focused. False also means that the lot did not turn up in the grid in time, and the openers
    // below turn it into a null view.
    bool focusLot(uint nLotId)
    {
        GridTableView *lots = lotsTab()->lotsView()->lotsTableView();
        if (!QTest::qWaitFor([&]() { return TabFixture::rowOf(lots, nLotId) >= 0; }))
            return false;
        clickCell(lots, TabFixture::rowOf(lots, nLotId), lots->columns().first());
        return lotsTab()->focusedLotId() == nLotId;
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        // The order matters: the window is opened on the running demo, the login needs the window,
        // and the lots tab is awaited only after the login.
        QVERIFY(startDemo());
        openWindow();
        QVERIFY(logInAs(QStringLiteral("admin")));
        QTRY_VERIFY(lotsTab());
    }

    void cleanupTestCase() { stopDemo(); }

    void checkedAndUncheckedDiffer_data();
    void checkedAndUncheckedDiffer();
    void usersDialogOwnersDiffer();
    void usersDialogFormatsDiffer();
    void customFieldChoicesDefaultDiffers();
    void editPicturesEditedAndExportedDiffer();
    void rangeSelectorDefaultAndHideDiffer();
    void colouredTextReadableWhenSelected_data();
    void colouredTextReadableWhenSelected();
};

// The columns hold the menu action's object name, the table to choose, the grid's object name and
// the check-box column. Qt Test turns the plain literals into QString, so they fit the declared
// columns.
void tst_GridPixels::checkedAndUncheckedDiffer_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("column");
    QTest::newRow("Tables > Manufacturers, Frequent") << "act_Tables" << "Manufacturers" << "grd_Table" << "Frequent";
    QTest::newRow("Tables > Localizations, Frequent") << "act_Tables" << "Localizations" << "grd_Table" << "Frequent";
}

// Tabs the menus open, the grid chosen in them as a user does.
void tst_GridPixels::checkedAndUncheckedDiffer()
{
    QFETCH(QString, entry);
    QFETCH(QString, choice);
    QFETCH(QString, grid);
    QFETCH(QString, column);
    QVERIFY(MainWindowFixture::clickEntry(action(entry.toLatin1().constData())));
    QWidget *tab = area(*m_window)->currentWidget();
    QVERIFY(tab);
    GridTableView *view = gridNamed(tab, grid.toLatin1().constData());
    QVERIFY(view);
    auto *tables = tab->findChild<QComboBox *>(QStringLiteral("cmb_TableName"));
    // findText gives -1 for an unknown entry, and setting that index would empty the combo box
    // instead of choosing a table.
    QVERIFY(tables->findText(choice) >= 0);
    tables->setCurrentIndex(tables->findText(choice));
    // The choice fills the grid with the rows and columns of another table, so the test waits for
    // both. Two rows are the least that can show a checked and an unchecked cell in a single
    // column.
    QTRY_VERIFY(view->rowCount() > 1 && view->columnByName(column));
    const QString failure = compareChecks(view, view->columnByName(column));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Admin > Users, the plain user chosen: the owners he may see are checked.
void tst_GridPixels::usersDialogOwnersDiffer()
{
    // Starts out as a failure and is overwritten by the callback, so a dialog that never appears,
    // or lacks one of the grids, cannot pass. It is declared before the answerer, whose callback
    // refers to it, and so outlives it.
    QString failure = QStringLiteral("the users dialog did not open");
    ModalAnswerer answerer;
    // The callback leaves its result in the string and uses no QVERIFY, which would return from
    // the lambda alone and skip the reject() that closes the dialog.
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcUsersDlg", [&failure](QDialog *pDialog) {
        GridTableView *users = gridNamed(pDialog, "grd_Users");
        GridTableView *owners = gridNamed(pDialog, "grd_Owners");
        if (users && owners && QTest::qWaitFor([&]() { return rowWith(users, QStringLiteral("UserName"), QStringLiteral("user")) >= 0; })) {
            clickCell(users, rowWith(users, QStringLiteral("UserName"), QStringLiteral("user")), users->columns().first());
            // The owners grid follows the chosen user; the pause gives it time to show this user's
            // check marks before they are read.
            QTest::qWait(200);
            failure = compareChecks(owners, owners->columnByName(QStringLiteral("Chk")));
        }
        // Stands outside the condition so that the dialog is closed in every case; left open, it
        // would block the rest of the run.
        pDialog->reject();
    });
    QVERIFY(MainWindowFixture::clickEntry(action("act_Users")));
    // Makes sure that the dialog was met exactly once before the text left by the callback is
    // judged.
    QTRY_COMPARE(answerer.dialogs.size(), 1);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Admin > Users, the plain user edited: he may use every format, and a
// click on the first one's box takes it away from him (the edit is then
// cancelled).
void tst_GridPixels::usersDialogFormatsDiffer()
{
    // The text moves along with the steps: first the dialog did not open, then the format did not
    // uncheck, and finally whatever compareChecks returns, which is empty on success. The message
    // thus tells how far the test got.
    QString failure = QStringLiteral("the users dialog did not open");
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcUsersDlg", [&failure](QDialog *pDialog) {
        GridTableView *users = gridNamed(pDialog, "grd_Users");
        GridTableView *formats = gridNamed(pDialog, "grd_Formats");
        const QString user = QStringLiteral("user");
        if (users && formats && QTest::qWaitFor([&]() { return rowWith(users, QStringLiteral("UserName"), user) >= 0; })) {
            clickCell(users, rowWith(users, QStringLiteral("UserName"), user), users->columns().first());
            QTest::mouseClick(pDialog->findChild<QPushButton *>(QStringLiteral("btn_edit")), Qt::LeftButton);
            GridTableColumn *check = formats->columnByName(QStringLiteral("Chk"));
            const auto checkedAt = [&](int row) { return isChecked(formats->modelIndex(row, check->modelColumn()).data()); };
            failure = QStringLiteral("the user's first format did not uncheck");
            // Three rows are needed, each with its own part: row 0 is unchecked by the click, row
            // 1 stays checked, and row 2 takes the selection. The grid must also be enabled, or
            // the click on the box would have no effect.
            if (formats->grid()->isEnabled() && formats->rowCount() > 2 && checkedAt(0) && checkedAt(1)) {
                clickCell(formats, 0, check);
                if (QTest::qWaitFor([&]() { return !checkedAt(0); })) {
                    // The rows compared are not the selected one.
                    clickCell(formats, 2, formats->columnByName(QStringLiteral("Name")));
                    // With row 2 selected and skipped, the comparison finds row 0 as the unchecked
                    // cell and row 1 as the checked one.
                    failure = compareChecks(formats, check);
                }
            }
            // Cancelling drops the change, so the demo's user keeps all his formats for the tests
            // that follow.
            QTest::mouseClick(pDialog->findChild<QPushButton *>(QStringLiteral("btn_cancel")), Qt::LeftButton);
        }
        pDialog->reject();
    });
    QVERIFY(MainWindowFixture::clickEntry(action("act_Users")));
    QTRY_COMPARE(answerer.dialogs.size(), 1);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Admin > Custom fields, the keyboard layout field chosen: its first choice
// is the default, the others are not.
void tst_GridPixels::customFieldChoicesDefaultDiffers()
{
    QVERIFY(MainWindowFixture::clickEntry(action("act_CustFields")));
    // Waits for the tab by its type, since the current widget may still be the previous tab just
    // after the click.
    QTRY_VERIFY(qobject_cast<ZlcCustFieldsView *>(area(*m_window)->currentWidget()));
    QWidget *tab = area(*m_window)->currentWidget();
    GridTableView *fields = gridNamed(tab, "grd_Fields");
    GridTableView *choices = gridNamed(tab, "grd_Choices");
    QVERIFY(fields && choices);
    const QString field = QStringLiteral("Keyboard layout");
    QTRY_VERIFY(rowWith(fields, QStringLiteral("Label"), field) >= 0);
    clickCell(fields, rowWith(fields, QStringLiteral("Label"), field), fields->columnByName(QStringLiteral("Label")));
    // A choice known to belong to this field shows that the second grid has caught up with the
    // click in the first.
    QTRY_COMPARE(rowWith(choices, QStringLiteral("VLabel"), QStringLiteral("US English")) >= 0, true);
    // compareChecks passes over selected rows. If the default choice were the selected one, no
    // checked cell would be left to find.
    choices->clearSelection();
    const QString failure = compareChecks(choices, choices->columnByName(QStringLiteral("Def")));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Utilities > Edit Pictures starts on the unedited entries, one of them
// already exported.
void tst_GridPixels::editPicturesEditedAndExportedDiffer()
{
    QVERIFY(MainWindowFixture::clickEntry(action("act_Edpics")));
    QTRY_VERIFY(qobject_cast<ZlcPicturesView *>(area(*m_window)->currentWidget()));
    auto *grid = area(*m_window)->currentWidget()->findChild<Grid *>();
    QVERIFY(grid);
    GridTableView *pictures = grid->view();
    // Waits for the entries to load, because compareChecks reads the rows present at that moment
    // and does not wait itself.
    QTRY_VERIFY(pictures->rowCount() > 1);
    pictures->clearSelection();
    // The unedited entries have no mark under Edited, which supplies the unchecked cell even if
    // the exported entry were the only one looked at. The columns are found by the caption the
    // user sees.
    const QString failure = compareChecks(pictures, pictures->columnByCaption(QStringLiteral("Exported")),
                                          pictures->columnByCaption(QStringLiteral("Edited")));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The demo's one range is the default one and not hidden.
void tst_GridPixels::rangeSelectorDefaultAndHideDiffer()
{
    // Shown without exec(), so control comes straight back and the test drives the dialog itself.
    // Being a local object, it closes and goes away on return, even after a failed check.
    ZlcRangeSelectDlg dialog(m_window, 0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    GridTableView *ranges = gridNamed(&dialog, "grd_Ranges");
    QVERIFY(ranges);
    // One row is enough here, unlike in the tests with a single column, because its two check
    // boxes are in different states.
    QTRY_VERIFY(ranges->rowCount() > 0);
    ranges->clearSelection();
    // The columns are taken by position, so a change of their order in the dialog has to be
    // followed here. With one range, the checked cell comes from column 3 and the unchecked one
    // from column 4, both in row 0.
    const QString failure = compareChecks(ranges, ranges->column(3), ranges->column(4));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The rows carry functions, since the grids to be tested appear only after clicks in the window.
// An opener that cannot reach its grid returns null, which the test reports at once. Capturing
// this is sound because the test object outlives its data rows.
void tst_GridPixels::colouredTextReadableWhenSelected_data()
{
    QTest::addColumn<Opener>("open");
    QTest::addColumn<bool>("dark");
    const Opener lots = [this](ZlcMainWindow &, QMenuBar &) {
        return lotsTab()->lotsView()->lotsTableView();
    };
    const Opener units = [this](ZlcMainWindow &, QMenuBar &) {
        return focusLot(1004) ? lotsTab()->unitsView()->unitsTableView() : nullptr;
    };
    // The return type is spelled out because the body returns both nullptr and a grid pointer,
    // from which the compiler could not deduce a single type.
    const Opener devices = [this](ZlcMainWindow &, QMenuBar &) -> GridTableView * {
        if (!focusLot(1004))
            return nullptr;
        GridTableView *unitsGrid = lotsTab()->unitsView()->unitsTableView();
        // The click below needs a first row, and the units arrive some time after the lot is
        // focused.
        if (!QTest::qWaitFor([&]() { return unitsGrid->rowCount() > 0; }))
            return nullptr;
        clickCell(unitsGrid, 0, unitsGrid->columns().first());
        return lotsTab()->devicesView()->devicesTableView();
    };
    // The lot is focused before the menu entry is clicked, so that the view opens with a lot
    // chosen.
    const Opener erasable = [this](ZlcMainWindow &window, QMenuBar &) -> GridTableView * {
        if (!focusLot(1004))
            return nullptr;
        MainWindowFixture::clickEntry(action("act_Erasable"));
        auto *view = window.findChild<ZlcErasableDevsView *>();
        return view ? view->devicesTableView() : nullptr;
    };
    const Opener monitoring = [this](ZlcMainWindow &window, QMenuBar &) -> GridTableView * {
        MainWindowFixture::clickEntry(action("act_Monitoring"));
        auto *view = window.findChild<ZlcMonitoringView *>();
        return view ? gridNamed(view, "grd_Logs") : nullptr;
    };
    const QPair<const char *, Opener> grids[] = {{"lots, Status", lots},
                                                 {"units", units},
                                                 {"devices, Secured and Tested", devices},
                                                 {"erasable devices, Secured", erasable},
                                                 {"Sorvel monitoring", monitoring}};
    // Five grids with two highlights each give ten rows. The name is a temporary string, which
    // suffices because newRow keeps its own copy.
    for (const auto &grid : grids) {
        QTest::newRow(qPrintable(QStringLiteral("%1, program's highlight").arg(QLatin1String(grid.first))))
            << grid.second << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, dark highlight").arg(QLatin1String(grid.first))))
            << grid.second << true;
    }
}

// The first rows selected one by one by a click: each cell of the selected
// row whose text is drawn reaches 4.5:1 against the highlight.
void tst_GridPixels::colouredTextReadableWhenSelected()
{
    QFETCH(Opener, open);
    QFETCH(bool, dark);
    GridTableView *view = open(*m_window, *m_menuBar);
    QVERIFY(view);
    // Ten seconds instead of the usual five, since some openers have just opened a view that must
    // first fetch its data.
    QTRY_VERIFY_WITH_TIMEOUT(view->rowCount() > 0, 10000);
    // The panes give their grids the program's palette a moment after they open.
    QTest::qWait(400);
    QWidget *viewport = GridPixels::viewport(view);
    auto *table = view->grid()->findChild<QTableView *>();
    // Kept so that it can be put back at the end: the window lives on between the data rows, and a
    // grid opened again would otherwise still have the dark highlight.
    const QPalette programs = table->palette();
    if (dark) {
        QPalette palette = programs;
        palette.setColor(QPalette::Highlight, kDarkHighlight);
        palette.setColor(QPalette::HighlightedText, Qt::white);
        table->setPalette(palette);
    }
    int cellsRead = 0;
    // Up to six rows are tried, because whether a cell has a colour of its own depends on its
    // values and one row may show none.
    for (int row = 0; row < qMin(view->rowCount(), 6); ++row) {
        GridTableColumn *first = nullptr;
        for (GridTableColumn *column : view->columns()) {
            // A hidden column has no cell on the screen, so the click goes to the first visible
            // one.
            if (column->isVisible() && !first)
                first = column;
        }
        clickCell(view, row, first);
        // The picture is taken only after the selection has reached the row; an earlier one would
        // show the cells on their normal background.
        QTRY_VERIFY(view->selection()->contains(row));
        // One picture of the whole viewport serves all cells of the row, so they are judged in the
        // same state.
        const QImage image = viewport->grab().toImage();
        const QColor highlight = table->palette().color(QPalette::Highlight);
        for (GridTableColumn *column : view->columns()) {
            // Check-box cells show a mark and no text; the tests above deal with them.
            if (!column->isVisible() || column->editorKind() == GridEditorKind::CheckBox)
                continue;
            const QRect cell = GridPixels::cellInViewport(view, row, column);
            // Cells scrolled out of sight are not in the picture, and one narrower than 8 pixels
            // has no room for readable text.
            if (!cell.intersects(viewport->rect()) || cell.width() < 8)
                continue;
            const GridPixels::CellLook seen = GridPixels::look(image, cell);
            // Skips cells painted on another background than the highlight and cells without any
            // ink, as neither says anything about text on the selection.
            if (seen.background != highlight || !seen.bInked)
                continue;
            QVERIFY2(seen.bestContrast >= 4.5, qPrintable(QStringLiteral("row %1, column %2 reaches only %3:1")
                                                               .arg(row)
                                                               .arg(column->caption())
                                                               .arg(seen.bestContrast, 0, 'f', 2)));
            // Counts the cells really measured. If all were skipped above, the loop would pass
            // without checking anything, and the final check on this count turns that into a
            // failure.
            ++cellsRead;
        }
    }
    table->setPalette(programs);
    QVERIFY2(cellsRead > 0, "no selected cell shows text");
}

QTEST_MAIN(tst_GridPixels)
#include "tst_gridpixels.moc"
