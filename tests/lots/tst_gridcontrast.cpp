// The selected row of every grid the "Lots && Units" and packages tabs show
// can be read: each of its cells is painted in the highlight, and whatever
// is drawn on it stands out from it by at least 4.5:1, read from what the
// viewport shows.
#include <QApplication>
#include <QTableView>
#include <QtTest>

#include <functional>

#include "lots/zlcclientview.h"
#include "lots/zlcdevicesview.h"
#include "lots/zlclotsview.h"
#include "lots/zlcpackagesview.h"
#include "lots/zlcunitsview.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

#include "support/gridpixels.h"
#include "support/testdb.h"

#include "tabfixture.h"
#include "unitsfixture.h"

namespace {

using ViewPicker = std::function<GridTableView *(QWidget *)>;

} // namespace

// QTest stores each data column as a QVariant, so the std::function type must be known to the
// meta-type system before addColumn and QFETCH can use it. The macro specialises a Qt template and
// therefore stands outside the anonymous namespace.
Q_DECLARE_METATYPE(ViewPicker)

class tst_GridContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void selectedRowReadable_data();
    void selectedRowReadable();

private:
    // Opened once in initTestCase and shared by all data rows.
    UnitsFixture::Session m_session;
};

void tst_GridContrast::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    Q_INIT_RESOURCE(zlcmain);
    qRegisterMetaType<kUsageType>();
    QVERIFY(m_session.open());
    m_session.startTest("client_tbl_units");
}

void tst_GridContrast::cleanupTestCase()
{
    m_session.close();
}

// Each row pairs a tab flag with a picker that casts the tab statically. The two must agree:
// selectedRowReadable builds the tab from the flag alone, and a picker for the other tab would
// cast to the wrong class unnoticed.
void tst_GridContrast::selectedRowReadable_data()
{
    QTest::addColumn<bool>("packagesTab");
    QTest::addColumn<ViewPicker>("pick");
    auto client = [](QWidget *pTab) { return static_cast<ZlcClientView *>(pTab); };
    auto packages = [](QWidget *pTab) { return static_cast<ZlcPackagesView *>(pTab); };
    // Capturing by value copies the casting lambda into the picker, which runs after this function
    // has returned.
    QTest::newRow("lots") << false
                          << ViewPicker([=](QWidget *p) { return client(p)->lotsView()->lotsTableView(); });
    QTest::newRow("units") << false
                           << ViewPicker([=](QWidget *p) { return client(p)->unitsView()->unitsTableView(); });
    QTest::newRow("devices") << false
                             << ViewPicker([=](QWidget *p) { return client(p)->devicesView()->devicesTableView(); })
                            ;
    QTest::newRow("packages") << true
                              << ViewPicker([=](QWidget *p) { return packages(p)->packagesTableView(); });
    QTest::newRow("package units") << true
                                   << ViewPicker([=](QWidget *p) { return packages(p)->unitsTableView(); });
}

void tst_GridContrast::selectedRowReadable()
{
    QFETCH(bool, packagesTab);
    QFETCH(ViewPicker, pick);
    QWidget window;
    QWidget *pTab = packagesTab
        ? static_cast<QWidget *>(TabFixture::showTab<ZlcPackagesView>(window, QSize(1400, 800), QString()))
        : static_cast<QWidget *>(TabFixture::showTab<ZlcClientView>(window, QSize(1400, 800),
                                                                      QStringLiteral("Open:1;Closed:1;Pending:1")));
    GridTableView *pView = pick(pTab);
    // The devices pane follows the focused unit; a unit with devices is chosen.
    if (!packagesTab && pView == static_cast<ZlcClientView *>(pTab)->devicesView()->devicesTableView())
        static_cast<ZlcClientView *>(pTab)->devicesView()->setUnit(102);
    // The package's units are listed only once a package has the focus, so the packages grid must
    // have a row before row 0 can be focused.
    if (packagesTab && pView == static_cast<ZlcPackagesView *>(pTab)->unitsTableView()) {
        GridTableView *pPackages = static_cast<ZlcPackagesView *>(pTab)->packagesTableView();
        QTRY_VERIFY_WITH_TIMEOUT(pPackages->rowCount() > 0, 5000);
        pPackages->setFocusedRow(0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(pView->rowCount() > 0, 5000);
    // The panes give their grids the program's palette a moment after they open.
    QTRY_VERIFY(pView->palette().color(QPalette::Highlight) != QApplication::palette().color(QPalette::Highlight));
    pView->setFocusedRow(0);
    QApplication::processEvents();

    // The grid is an ancestor of the table found here, which mapFrom below requires.
    auto *pTable = pView->grid()->findChild<QTableView *>();
    QWidget *pViewport = pTable->viewport();
    const QImage image = pViewport->grab().toImage();
    const QColor highlight = pView->palette().color(QPalette::Highlight);
    int cellsRead = 0;
    for (GridTableColumn *pColumn : pView->columns()) {
        if (!pColumn->isVisible() || pColumn->editorKind() == GridEditorKind::CheckBox)
            continue;
        // The grab starts at the viewport's corner while this rectangle is in the grid's
        // coordinates, so it is shifted first. A cell 100 wide that lands at x = -30 is cut to the
        // 70 pixels from x = 0.
        const QRect inGrid = pView->cellRect(0, pColumn);
        // Only the part of the cell the viewport shows is on the grab.
        const QRect cell =
            QRect(pViewport->mapFrom(pView->grid(), inGrid.topLeft()), inGrid.size()).intersected(pViewport->rect());
        // A column scrolled wholly out of view leaves an empty rectangle and is skipped here too.
        if (cell.width() < 8)
            continue;
        const GridPixels::CellLook seen = GridPixels::look(image, cell);
        // Blank cells are held to this as well. The match is exact, so a slightly different shade
        // fails.
        QVERIFY2(seen.background == highlight,
                 qPrintable(QStringLiteral("column %1 is painted in %2").arg(pColumn->caption(), seen.background.name())));
        // A cell without ink has no contrast to measure and does not count as read.
        if (seen.bInked) {
            QVERIFY2(seen.bestContrast >= 4.5, qPrintable(QStringLiteral("column %1 reaches only %2:1")
                                                               .arg(pColumn->caption())
                                                               .arg(seen.bestContrast, 0, 'f', 2)));
            ++cellsRead;
        }
    }
    // Without this, a row of blank or skipped cells would pass with no contrast ever measured.
    QVERIFY2(cellsRead > 0, "the selected row shows no text at all");
}

// The tabs are widgets and need the QApplication this macro creates.
QTEST_MAIN(tst_GridContrast)
#include "tst_gridcontrast.moc"
