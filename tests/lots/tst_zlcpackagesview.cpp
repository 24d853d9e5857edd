// The packages tab over the test database, through its real grids offscreen:
// boxes ticked, lots chosen, rows selected and double-clicked, buttons
// clicked and questions answered, pictures shown and edited by a stand-in
// picture editor.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "core/zlcglobal.h"
#include "export/zlcexportdlg.h"
#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"
#include "lots/zlcpackagesview.h"
#include "lots/zlcunitsmodel.h"
#include "print/zlcprintdlg.h"
#include "support/editorstandin.h"
#include "support/testenv.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqlabel.h"
#include "widgets/zlxqtitangridcfg.h"

#include "defectdialogseen.h"
#include "support/modalanswerer.h"
#include "packagesfixture.h"
#include "tabfixture.h"
#include "platform/zlcsettings.h"


namespace {


// Reads one value over the shared connection that initTestCase() opens, so a check sees what the
// tab has really written to the database and not what its grids still hold in memory.
QVariant scalar(const QString &sSql) { return TestDb::scalar(sSql, TestDb::sharedConnection()); }

// Changes the database directly, behind the tab's back. Several tests use this to tell a view that
// reads again from one that goes on showing what it has already loaded.
void exec(const QString &sSql) { TestDb::exec(sSql, TestDb::sharedConnection()); }

// Collects one column as numbers. Rows that are not data rows are skipped, and the values are
// sorted so that a comparison does not depend on how the grid orders its rows. Duplicates are
// kept, so a unit listed twice would fail a test.
QList<int> dataColumn(GridTableView *pView, int column)
{
    QList<int> values;
    for (int row = 0; row < pView->rowCount(); ++row)
        if (pView->isDataRow(row))
            values << pView->modelIndex(row, column).data(Qt::EditRole).toInt();
    std::sort(values.begin(), values.end());
    return values;
}

// One pixel is enough because the test pictures are told apart by a single colour. The centre
// keeps clear of edges that scaling may blend. A null pixmap gives an invalid colour here, which
// near() does not take for red, green or blue.
QColor centreColour(const QPixmap &picture)
{
    const QImage image = picture.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// JPEG compression and scaling shift colours slightly, so each channel may differ by up to 39. A
// stored red of (254, 0, 0) is near Qt::red with differences of 1, 0 and 0, while blue differs
// from red by 255 in two channels and fails.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// The tab as the main window opens it.
struct Tab {
    // Must stay the first member: members are initialised in declaration order, and showTab()
    // needs a finished window. The two table views are then fetched through pTab, so they in turn
    // must follow it.
    QWidget window;
    ZlcPackagesView *pTab;
    GridTableView *pPackages;
    GridTableView *pUnits;

    // sParams takes the same text that tabParams() returns, so a test can open the tab in a saved
    // state. bSettle runs the event loop for 80 ms so that the deferred first filter can fill the
    // package list; freshTab() passes false and waits for the list itself.
    explicit Tab(const QString &sParams = QString(), bool bSettle = true)
        : pTab(TabFixture::showTab<ZlcPackagesView>(window, QSize(1400, 800), sParams))
        , pPackages(pTab->packagesTableView())
        , pUnits(pTab->unitsTableView())
    {
        if (bSettle)
            QTest::qWait(80);
    }
    // Looks a widget up by object name, the only way to reach those the tab has no accessor for. A
    // wrong name or type gives null, and the callers use the result without a check, so renaming a
    // widget in the form means changing the name here too.
    template <typename T> T *child(const char *pName) const { return pTab->findChild<T *>(QLatin1String(pName)); }
    QCheckBox *box(const char *pName) const { return child<QCheckBox>(pName); }
    QPushButton *button(const char *pName) const { return child<QPushButton>(pName); }
    // Brings the box to the wanted state with a real click, so that the tab reacts as it does to a
    // user. A box already in that state is left alone, since a click would flip it. The click
    // lands 8 pixels from the left edge, on the indicator, because the widget can be wider than
    // the area that takes clicks.
    void tick(const char *pName, bool bChecked) const
    {
        QCheckBox *pBox = box(pName);
        if (pBox->isChecked() != bChecked)
            QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(8, pBox->height() / 2));
    }
    // Compares the number shown in the first column, and text that is no number converts to 0, so
    // lot 0 picks an entry without a number. If nothing matches, the current choice stays; if
    // several rows match, the last one wins.
    void chooseLot(int nLot) const
    {
        auto *pLots = child<QComboBox>("cmb_Lots");
        for (int row = 0; row < pLots->count(); ++row)
            if (pLots->model()->index(row, 0).data().toInt() == nLot)
                pLots->setCurrentIndex(row);
    }
    QList<int> packageNumbers() const { return dataColumn(pPackages, 2); }
    QList<int> unitIds() const { return dataColumn(pUnits, ZlcUnitsModel::ColUnitId); }
    // Turns a package number into its present row. The row changes whenever the list is filtered
    // or reloaded, so it is looked up anew for each use and not kept. The result is -1 when the
    // package is not listed.
    int packageRow(int nNumber) const
    {
        for (int row = 0; row < pPackages->rowCount(); ++row)
            if (pPackages->modelIndex(row, 2).data().toInt() == nNumber)
                return row;
        return -1;
    }
    int unitRow(int nUnit) const { return TabFixture::rowOf(pUnits, uint(nUnit)); }
    // Takes the package number, not the database ID: package 12 has ID 3 and package 5 has ID 1,
    // which is why later checks on signals and statements use other numbers. The short wait lets
    // the tab handle the selection before its units or buttons are checked.
    void selectPackage(int nNumber) const
    {
        pPackages->setFocusedRow(packageRow(nNumber));
        QTest::qWait(20);
    }
    // Goes through the column's name and its model column, so the result does not depend on where
    // the column stands in the grid. Both the package and the column must exist, as neither lookup
    // is checked. The raw value is returned so that a test can tell NULL from a number.
    QVariant packageValue(int nNumber, const char *pColumn) const
    {
        return pPackages->modelIndex(packageRow(nNumber), pPackages->columnByName(QLatin1String(pColumn))->modelColumn())
            .data();
    }
    QString packageCell(int nNumber, const char *pColumn) const { return packageValue(nNumber, pColumn).toString(); }
    // Mouse events for cells have to go to the viewport of the table inside the grid, because in
    // Qt an item view's cells belong to its viewport and not to the outer widget.
    QWidget *viewport(GridTableView *pView) const { return pView->grid()->findChild<QTableView *>()->viewport(); }
    // cellRect() is used here as grid coordinates, so the centre is mapped to the viewport that
    // receives the click. Without the mapping, the click would miss by the viewport's offset
    // within the grid.
    QPoint cellPoint(GridTableView *pView, int row, const char *pColumn) const
    {
        const QRect rect = pView->cellRect(row, pView->columnByName(QLatin1String(pColumn)));
        return viewport(pView)->mapFrom(pView->grid(), rect.center());
    }
};

// Waits until the statement's value differs from what it was.
bool waitForChange(const QString &sSql, const QVariant &before, int timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeout) {
        QTest::qWait(100);
        if (scalar(sSql) != before)
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls init() before each data
// row of a test. All tests share one database and one ZlcGlobal, so a test may change data,
// settings or the login freely only as long as init() puts them back.
class tst_ZlcPackagesView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void freshTab();
    void filters_data();
    void filters();
    void tabParams_data();
    void tabParams();
    void selection();
    void deletePackage_data();
    void deletePackage();
    void closeAndReopen();
    void removeUnit();
    void printRequests_data();
    void printRequests();
    void pdfRequest();
    void exportRequest();
    void codeLinks_data();
    void codeLinks();
    void gridColumns();
    void packNumberMovesUnit();
    void userColumnsStayHidden();
    void restoreDefaultsAndReset();
    void picturesHiddenThenShown();
    void pictureMessages_data();
    void pictureMessages();
    void rescaleWithoutReading_data();
    void rescaleWithoutReading();
    void editCycle_data();
    void editCycle();

private:
    // Sets the user and the auditing mode on the shared global object. A test that needs double
    // auditing calls it again before it opens its tab, and the init() of the next row returns to
    // single auditing.
    void login(bool bDoubleAuditing = false);

    // Built once in initTestCase() and kept for all tests; only its values change between them,
    // through login().
    std::unique_ptr<ZlcGlobal> m_pGlobal;
    QString m_sDatabase;
};

// Runs once before all tests. If a QVERIFY here fails, Qt Test runs none of the test functions, so
// they can rely on a filled database and an open shared connection.
void tst_ZlcPackagesView::initTestCase()
{
    TESTDB_REQUIRE();
    // Resources linked in from a static library are not registered by themselves; Qt needs an
    // explicit call before paths such as :/pics/nopicture.png can be found.
    Grid::initResources();
    Q_INIT_RESOURCE(zlcmain);
    // QSignalSpy can record arguments of these enum types only if the meta-type system knows them.
    // The print and export tests read them back with value<kUsageType>() and
    // value<kExpFileType>().
    qRegisterMetaType<kUsageType>();
    qRegisterMetaType<kExpFileType>();
    m_sDatabase = TestDb::createDatabase();
    QVERIFY(!m_sDatabase.isEmpty());
    QVERIFY(PackagesFixture::fillDatabase(m_sDatabase));
    m_pGlobal = std::make_unique<ZlcGlobal>();
    QVERIFY(TestDb::open(TestDb::sharedConnection(), m_sDatabase).isOpen());
}

// Gives every data row the same start. Settings and grid layouts outlive a tab, so what one test
// leaves behind, such as the zoom of 1.5 or a saved layout with hidden columns, would otherwise
// change how the next tab opens.
void tst_ZlcPackagesView::init()
{
    QVERIFY(PackagesFixture::resetData(m_sDatabase));
    for (const char *pKey : {"PackageShowPictures", "PictureEditor", "UserColHidden", "LastIndvPdfFolder",
                             "packages_tbl_packages_zoomf", "packages_tbl_packages_pin", "packages_tbl_units_zoomf",
                             "packages_tbl_units_pin"})
        ZlcSettings::remove(QLatin1String(pKey));
    ZlxQtitanGridCfg::removeLayout(QStringLiteral("packages_tbl_packages"));
    ZlxQtitanGridCfg::removeLayout(QStringLiteral("packages_tbl_units"));
    login();
}

void tst_ZlcPackagesView::cleanupTestCase()
{
    TestDb::close(TestDb::sharedConnection());
    m_pGlobal.reset();
}

void tst_ZlcPackagesView::login(bool bDoubleAuditing)
{
    m_pGlobal->setUserName(QStringLiteral("packer"));
    m_pGlobal->setDoubleAuditing(bDoubleAuditing);
}

// ---- filters --------------------------------------------------------------

void tst_ZlcPackagesView::freshTab()
{
    Tab tab(QString(), false);
    QVERIFY(tab.box("chk_ShowOpen")->isChecked());
    QVERIFY(!tab.box("chk_ShowClosed")->isChecked());
    QCOMPARE(tab.child<QComboBox>("cmb_Lots")->currentIndex(), 0);
    // The list fills from a deferred filter; waiting for it is all a test
    // can do without racing that timer.
    QTRY_COMPARE(tab.packageNumbers(), (QList<int>{5, 12, 15}));
    QCOMPARE(tab.pTab->windowTitle(), QStringLiteral("Packages"));
    // Narrowed, the caption before the lot list still shows whole.
    tab.pTab->resize(640, 800);
    // The resize only posts the new layout. Delivering the posted events first makes the label's
    // width final before it is measured against its text.
    QCoreApplication::sendPostedEvents();
    auto *pCaption = tab.child<QLabel>("label");
    QCOMPARE(pCaption->text(), QStringLiteral("Packages containing units of this lot:"));
    QVERIFY2(pCaption->width() >= pCaption->fontMetrics().horizontalAdvance(pCaption->text()),
             qPrintable(QString::number(pCaption->width())));
}

// Lot 0 stands for any lot. With neither box ticked the list is empty rather than unfiltered.
// Package 15 is open, yet it shows in no row with a lot, because a lot lists only packages that
// hold its units.
void tst_ZlcPackagesView::filters_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("lot");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("neither box") << false << false << 0 << QList<int>();
    QTest::newRow("neither box, lot 17") << false << false << 17 << QList<int>();
    QTest::newRow("closed, lot 17") << false << true << 17 << QList<int>{9};
    QTest::newRow("open, lot 17") << true << false << 17 << QList<int>{5, 12};
    QTest::newRow("both, lot 18") << true << true << 18 << QList<int>{5, 12, 14};
    QTest::newRow("closed, any lot") << false << true << 0 << QList<int>{9, 14};
}

// The list is read straight after the last click, without a wait, so the tab has to refilter
// within the click or choice itself. The final check covers the text the tab is reopened from: lot
// 17 with only open packages gives LotID:17;Open:1;Closed:0.
void tst_ZlcPackagesView::filters()
{
    QFETCH(bool, open);
    QFETCH(bool, closed);
    QFETCH(int, lot);
    QFETCH(QList<int>, numbers);
    Tab tab;
    tab.chooseLot(lot);
    tab.tick("chk_ShowClosed", closed);
    tab.tick("chk_ShowOpen", open);
    QCOMPARE(tab.packageNumbers(), numbers);
    QCOMPARE(tab.pTab->tabParams(),
             QStringLiteral("LotID:%1;Open:%2;Closed:%3").arg(lot).arg(open ? 1 : 0).arg(closed ? 1 : 0));
}

// The rows show how saved text is restored. A lot that has since been closed falls back to 0,
// which widens the list from package 9 to 9 and 14. Text with only two parts is dropped as a
// whole, so even its valid lot 17 is not used. A part without a colon counts as 0 while its
// neighbours still apply.
void tst_ZlcPackagesView::tabParams_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<bool>("lotClosedMeanwhile");
    QTest::addColumn<QString>("restored");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("lot 17, closed only") << "LotID:17;Open:0;Closed:1" << false << "LotID:17;Open:0;Closed:1"
                                         << QList<int>{9};
    QTest::newRow("lot 17 closed meanwhile") << "LotID:17;Open:0;Closed:1" << true << "LotID:0;Open:0;Closed:1"
                                             << QList<int>{9, 14};
    QTest::newRow("two parts") << "LotID:17;Open:1" << false << "LotID:0;Open:0;Closed:0" << QList<int>();
    QTest::newRow("part without colon") << "LotID:18;Open;Closed:1" << false << "LotID:18;Open:0;Closed:1"
                                        << QList<int>{14};
}

void tst_ZlcPackagesView::tabParams()
{
    QFETCH(QString, params);
    QFETCH(bool, lotClosedMeanwhile);
    QFETCH(QString, restored);
    QFETCH(QList<int>, numbers);
    // Has to run before the tab is built, because the saved lot is matched while the tab opens.
    if (lotClosedMeanwhile)
        exec(QStringLiteral("UPDATE Lots SET Status = 1 WHERE LotID = 17"));
    Tab tab(params);
    QCOMPARE(tab.pTab->tabParams(), restored);
    QCOMPARE(tab.packageNumbers(), numbers);
}

// ---- selection ------------------------------------------------------------

void tst_ZlcPackagesView::selection()
{
    Tab tab(QStringLiteral("LotID:0;Open:1;Closed:1"));
    QCOMPARE(tab.packageCell(12, "TotalUnits"), QStringLiteral("3")); // Box 12 counts too
    QVERIFY(tab.packageValue(15, "TotalUnits").isNull()); // the grid shows NULL as an empty cell

    tab.selectPackage(5);
    QCOMPARE(tab.unitIds(), (QList<int>{401, 402}));
    // The codes are shown as links whose target is the code itself; codeLinks() covers what such a
    // link opens.
    const QString sCodes = tab.pUnits->modelIndex(tab.unitRow(401), ZlcUnitsModel::ColObservCodes).data().toString();
    QVERIFY2(sCodes.contains(QLatin1String("<a href='SCR' style=\"color:#0063B1;")), qPrintable(sCodes));
    QVERIFY(tab.button("btn_EdtPck")->isEnabled());
    QVERIFY(tab.button("btn_RemUnit")->isEnabled());

    // The same package again reads nothing; a refresh does.
    exec(QStringLiteral("UPDATE Units SET PackGroupNumber = 0, PackGroupType = '' WHERE UnitID = 402"));
    // Unit 402 has already left the package in the database, so seeing it still listed proves that
    // selecting the same package again did not query. The refresh button then drops it.
    tab.pPackages->refreshSelection();
    QCOMPARE(tab.unitIds(), (QList<int>{401, 402}));
    QTest::mouseClick(tab.button("btn_RefreshUnits"), Qt::LeftButton);
    QCOMPARE(tab.unitIds(), QList<int>{401});

    // Package 9 is closed: its contents are locked, so editing and removing units are off, but it
    // can still be deleted, and the status button now offers to open it.
    tab.selectPackage(9);
    QCOMPARE(tab.unitIds(), QList<int>{406});
    QVERIFY(!tab.button("btn_EdtPck")->isEnabled());
    QVERIFY(!tab.button("btn_RemUnit")->isEnabled());
    QVERIFY(tab.button("btn_DelPck")->isEnabled());
    QCOMPARE(tab.button("btn_TglStatusPck")->toolTip(), QStringLiteral("Open the selected package"));

    // Without a selection the current ID is 0, and the six buttons that act on a package or unit
    // must all be off.
    tab.pPackages->clearSelection();
    QCOMPARE(tab.unitIds(), QList<int>());
    QCOMPARE(tab.pTab->currentPackageId(), 0u);
    for (const char *pName : {"btn_EdtPck", "btn_DelPck", "btn_PrtPck", "btn_ExpPck", "btn_TglStatusPck",
                              "btn_RemUnit"})
        QVERIFY2(!tab.button(pName)->isEnabled(), pName);
}

// ---- operations -----------------------------------------------------------

void tst_ZlcPackagesView::deletePackage_data()
{
    QTest::addColumn<bool>("deleteFails");
    QTest::newRow("deleted") << false;
    QTest::newRow("delete refused") << true;
}

// Runs the deletion once normally and once with a trigger that makes the server refuse it.
// Releasing the units and deleting the package have to succeed or fail together, so after a
// refusal units 403 and 404 must still be in Pallet 12.
void tst_ZlcPackagesView::deletePackage()
{
    QFETCH(bool, deleteFails);
    if (deleteFails)
        QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TRIGGER keep_packages BEFORE DELETE ON Units_Packaging "
                                                "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kept';"),
                                 m_sDatabase));
    Tab tab;
    tab.selectPackage(12);
    // Set up before the click, because a modal box holds the click until somebody answers it.
    // Comparing the whole list of texts later also proves that exactly one box appeared, in the
    // refused case too.
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    QTest::mouseClick(tab.button("btn_DelPck"), Qt::LeftButton);
    // Dropped before the first comparison. A failed QCOMPARE leaves the function at once and would
    // leave the trigger in the database, where it would block deletions in later tests.
    if (deleteFails)
        QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER keep_packages;"), m_sDatabase));
    QCOMPARE(answerer.texts(),
             QStringList{"Do you want to delete package (Pallet 12) and release all the units it contains?"});
    QCOMPARE(answerer.titles(), QStringList{"Stalwen Manager"});
    // Puts type and number of three units into one string, so a single comparison covers them all.
    // Unit 405 is in Box 12, which shares the number but not the type, and must stay Box/12 when
    // Pallet 12 is deleted.
    const QString sUnits = QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT(UnitID, ':', PackGroupType, '/', PackGroupNumber) ORDER BY UnitID) FROM Units "
        "WHERE UnitID IN (403, 404, 405)");
    if (deleteFails) {
        QCOMPARE(scalar(sUnits).toString(), QStringLiteral("403:Pallet/12,404:Pallet/12,405:Box/12"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Packaging WHERE ID = 3")).toInt(), 1);
    } else {
        QCOMPARE(scalar(sUnits).toString(), QStringLiteral("403:/0,404:/0,405:Box/12"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Packaging WHERE ID = 3")).toInt(), 0);
        QCOMPARE(tab.packageNumbers(), (QList<int>{5, 15}));
    }
}

// Each step has its own answerer in its own scope, so its list of texts starts empty and answers
// set for one box do not carry over to the next.
void tst_ZlcPackagesView::closeAndReopen()
{
    Tab tab;
    tab.selectPackage(5);
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(tab.button("btn_TglStatusPck"), Qt::LeftButton);
        QCOMPARE(answerer.texts(), QStringList{"Do you want to close this Package?"});
    }
    QCOMPARE(scalar(QStringLiteral("SELECT Status FROM Units_Packaging WHERE ID = 1")).toString(),
             QStringLiteral("Closed"));
    // Only open packages are shown at this point, so the package disappears as soon as it is
    // closed. The closed ones have to be ticked before it can be selected again.
    QCOMPARE(tab.packageNumbers(), (QList<int>{12, 15}));

    tab.tick("chk_ShowClosed", true);
    tab.selectPackage(5);
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        // A double-click on a package row asks to edit it. For a closed package a message must
        // come up instead, and the wait gives it time to appear in case it is not opened within
        // the click.
        QTest::mouseDClick(tab.viewport(tab.pPackages), Qt::LeftButton, {},
                           tab.cellPoint(tab.pPackages, tab.packageRow(5), "PackGroupNumber"));
        QTest::qWait(50);
        QCOMPARE(answerer.texts(), QStringList{"The package is Closed and cannot be edited"});
    }
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(tab.button("btn_TglStatusPck"), Qt::LeftButton);
        QCOMPARE(answerer.texts(), QStringList{"Re-open the package?"});
    }
    QCOMPARE(scalar(QStringLiteral("SELECT Status FROM Units_Packaging WHERE ID = 1")).toString(),
             QStringLiteral("Open"));
}

// Removing a unit reloads the list of units but not the package list. The total for package 12
// therefore stays at 3 after unit 404 is gone, and turns to 2 only when the packages are
// refreshed.
void tst_ZlcPackagesView::removeUnit()
{
    Tab tab;
    tab.selectPackage(12);
    tab.pUnits->setFocusedRow(tab.unitRow(404));
    QCOMPARE(tab.pTab->currentUnitId(), 404u);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    QTest::mouseClick(tab.button("btn_RemUnit"), Qt::LeftButton);
    QCOMPARE(answerer.texts(), QStringList{"Do you want to remove this unit from its current package?"});
    // The units of the number, whatever their type: Box 12 stays.
    QCOMPARE(tab.unitIds(), (QList<int>{403, 405}));
    QCOMPARE(tab.packageCell(12, "TotalUnits"), QStringLiteral("3"));
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(PackGroupType, '/', PackGroupNumber) FROM Units WHERE UnitID = 404"))
                 .toString(),
             QStringLiteral("/0"));
    QTest::mouseClick(tab.button("btn_RefreshPackages"), Qt::LeftButton);
    QCOMPARE(tab.packageCell(12, "TotalUnits"), QStringLiteral("2"));
}

// ---- print and export -----------------------------------------------------

void tst_ZlcPackagesView::printRequests_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("printer");
    QTest::newRow("printer") << "btn_print" << true;
    QTest::newRow("preview") << "btn_Preview" << false;
}

// One handler serves every print dialog: it picks the format and then clicks the button named by
// the data row. Counting the dialogs shows both that none opens without a package and that exactly
// one opens with one.
void tst_ZlcPackagesView::printRequests()
{
    QFETCH(QString, button);
    QFETCH(bool, printer);
    Tab tab;
    QSignalSpy prints(tab.pTab, &ZlcPackagesView::OnPrint);
    QSignalSpy previews(tab.pTab, &ZlcPackagesView::OnPreview);

    // No package: the shortcut opens nothing.
    tab.pPackages->clearSelection();
    int dialogsSeen = 0;
    QString sChosen;
    ModalAnswerer answerer;
    answerer.onEvery<ZlcPrintDlg>([&](ZlcPrintDlg *pDialog) {
        ++dialogsSeen;
        auto *pFormats = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_format"));
        pFormats->setCurrentIndex(pFormats->findText(QStringLiteral("Package list")));
        pDialog->findChild<QPushButton *>(button)->click();
    });
    tab.pTab->OnPrtPackage();
    QTest::qWait(60);
    QCOMPARE(dialogsSeen, 0);

    tab.selectPackage(12);
    // The dialog is modal and the handler closes it from within, so when this call returns the
    // request has been made and the signals can be checked without a wait.
    tab.pTab->OnPrtPackage();
    QCOMPARE(dialogsSeen, 1);
    if (printer) {
        QCOMPARE(prints.count(), 1);
        QCOMPARE(prints.at(0).at(0).toString(), QStringLiteral("Package list"));
        QCOMPARE(prints.at(0).at(1).value<kUsageType>(), kUsageType::Packages);
        // The request carries the database ID, which is 3 for the package numbered 12.
        QCOMPARE(prints.at(0).at(2).toString(), QStringLiteral("3"));
    } else {
        QCOMPARE(previews.count(), 1);
        QCOMPARE(previews.at(0).at(1).value<kUsageType>(), kUsageType::Packages);
        QCOMPARE(previews.at(0).at(2).toString(), QStringLiteral("3"));
    }
    // The sum makes sure that the other signal stayed silent: a printer request must not also ask
    // for a preview, nor the reverse.
    QCOMPARE(prints.count() + previews.count(), 1);
}

void tst_ZlcPackagesView::pdfRequest()
{
    // A documents folder of our own, so that the proposal is not left to a
    // folder the machine may not have.
    QTemporaryDir home;
    const QByteArray baHome = qgetenv("HOME");
    // On Unix, Qt derives the user's folders from HOME, so this has to be set, and Documents
    // created, before the tab works out its proposal.
    qputenv("HOME", home.path().toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    Tab tab;
    tab.selectPackage(5);
    QSignalSpy pdfs(tab.pTab, &ZlcPackagesView::OnPrintPdf);
    QTemporaryDir target;
    QString sProposed;
    int pickerTicks = 0;
    // The print dialog and the file picker both run inside OnPrtPackage(), which does not return
    // until they are closed. Only a timer firing in their event loops can operate them, so each
    // tick looks for whichever of the two is visible.
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *pWidget : QApplication::topLevelWidgets()) {
            if (!pWidget->isVisible())
                continue;
            if (auto *pDialog = qobject_cast<ZlcPrintDlg *>(pWidget)) {
                auto *pFormats = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_format"));
                pFormats->setCurrentIndex(pFormats->findText(QStringLiteral("Package list")));
                pDialog->findChild<QRadioButton *>(QStringLiteral("rbt_pdf"))->setChecked(true);
                pDialog->findChild<QPushButton *>(QStringLiteral("btn_print"))->click();
            } else if (auto *pPicker = qobject_cast<QFileDialog *>(pWidget)) {
                // Keeps the first selection the picker reports, before the code below overwrites
                // the name. It is the proposal checked at the end.
                if (sProposed.isEmpty())
                    sProposed = pPicker->selectedFiles().value(0);
                // The picker settles its first selection while it loads the folder.
                if (++pickerTicks < 10)
                    continue;
                // fileNameEdit is the name field of Qt's own file dialog. It is filled in from the
                // tenth tick on, about 200 ms after the picker is first seen, so that the picker's
                // loading does not overwrite the text.
                if (auto *pName = pPicker->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    pName->setText(target.filePath(QStringLiteral("package.pdf")));
                // Queued so that the picker closes only after this loop over the top-level widgets
                // has finished, not while it is still being used.
                QMetaObject::invokeMethod(pPicker, "accept", Qt::QueuedConnection);
            }
        }
    });
    poll.start(20);
    tab.pTab->OnPrtPackage();
    poll.stop();
    // Restored before any comparison, because a failing one returns at once and would leave later
    // tests with a HOME that points into a deleted temporary folder.
    qputenv("HOME", baHome);
    const QString sDocuments = home.filePath(QStringLiteral("Documents"));
    // The proposed name comes from the package ID, so the package numbered 5 gives 1.pdf.
    QCOMPARE(QFileInfo(sProposed).fileName(), QStringLiteral("1.pdf"));
    QCOMPARE(QFileInfo(sProposed).absolutePath(), QDir(sDocuments).absolutePath());
    QCOMPARE(pdfs.count(), 1);
    QCOMPARE(pdfs.at(0).at(2).toString(), QStringLiteral("1"));
    QCOMPARE(pdfs.at(0).at(3).toString(), target.filePath(QStringLiteral("package.pdf")));
    // Only the folder of the chosen file is remembered, not the file name.
    QCOMPARE(ZlcSettings::value(QStringLiteral("LastIndvPdfFolder")).toString(),
             QDir(target.path()).absolutePath());
}

void tst_ZlcPackagesView::exportRequest()
{
    Tab tab;
    tab.selectPackage(12);
    QSignalSpy exports(tab.pTab, &ZlcPackagesView::OnExport);
    ModalAnswerer answerer;
    // The dialog is accepted untouched, so the Excel workbook type checked below is the one it
    // starts with.
    answerer.onEvery<ZlcExportDlg>([](ZlcExportDlg *pDialog) { pDialog->accept(); });
    QTest::mouseClick(tab.button("btn_ExpPck"), Qt::LeftButton);
    QCOMPARE(exports.count(), 1);
    const QList<QVariant> args = exports.at(0);
    QCOMPARE(args.size(), 8);
    QCOMPARE(args.at(1).value<kUsageType>(), kUsageType::Packages);
    QCOMPARE(args.at(2).toString(), QStringLiteral("3"));
    QCOMPARE(args.at(5).value<kExpFileType>(), kExpFileType::ExcelWorkbook);
}

void tst_ZlcPackagesView::codeLinks_data()
{
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("picturesAudit"); // -1: the description dialog
    QTest::newRow("first audit code with pictures") << true << "ObservCodes" << "SCR" << 0;
    QTest::newRow("ref. code, double auditing") << true << "RObservCodes" << "DNT" << 1;
    QTest::newRow("ref. code whose pictures are first audit") << true << "RObservCodes" << "SCR" << -1;
    // Same column and code as the row before, only with single auditing: there the link ends in
    // the description dialog, here it opens the pictures with audit number 1.
    QTest::newRow("ref. code, single auditing") << false << "RObservCodes" << "SCR" << 1;
    QTest::newRow("code without pictures") << false << "ObservCodes" << "XYZ" << -1;
}

// Emits the grid's link signal instead of clicking on the text, which spares the test from finding
// the link inside the cell. The arguments live on the stack, so this relies on the tab handling
// them before emit returns.
void tst_ZlcPackagesView::codeLinks()
{
    QFETCH(bool, doubleAuditing);
    QFETCH(QString, column);
    QFETCH(QString, code);
    QFETCH(int, picturesAudit);
    // The auditing mode is set before the tab is opened, so the tab works under it from the start.
    login(doubleAuditing);
    Tab tab;
    tab.selectPackage(5);
    tab.pUnits->setFocusedRow(tab.unitRow(401));
    const int row = tab.unitRow(401);
    EditorLinkEventArgs args(row, row, tab.pUnits->columnByName(column), code, code);
    DefectDialogSeen seen;
    ModalAnswerer catcher;
    catchDefectDialogs(catcher, seen);
    emit tab.pUnits->editorLinkActivated(&args);
    QCOMPARE(catcher.dialogs.size(), 1);
    QCOMPARE(seen.nUnit, 401u);
    QCOMPARE(seen.sCode, code);
    if (picturesAudit >= 0) {
        QCOMPARE(seen.sTitle, QStringLiteral("Unit defect pictures"));
        QCOMPARE(seen.nAudit, picturesAudit);
    } else {
        QCOMPARE(seen.sTitle, QStringLiteral("Error code description"));
    }
}

// ---- grids ----------------------------------------------------------------

void tst_ZlcPackagesView::gridColumns()
{
    Tab tab;
    QStringList captions;
    // Hidden columns are checked for editing as well as visible ones: nothing in the package list
    // may be edited in place. The captions are compared in column order, so moving a column also
    // fails the test.
    for (GridTableColumn *pColumn : tab.pPackages->columns()) {
        if (pColumn->isVisible())
            captions << pColumn->caption();
        QVERIFY2(!tab.pPackages->isCellEditable(0, pColumn), qPrintable(pColumn->fieldName()));
    }
    QCOMPARE(captions, (QStringList{"Type", "Number", "Location", "Status", "Weight", "Length", "Width", "Height",
                                    "Comments", "Total units"}));
    QCOMPARE(tab.pPackages->footerText(tab.pPackages->columnByName(QStringLiteral("PackGroupType"))),
             QStringLiteral("Count: 3"));

    tab.selectPackage(12);
    QStringList shown;
    QStringList editable;
    for (GridTableColumn *pColumn : tab.pUnits->columns()) {
        if (pColumn->isVisible())
            shown << pColumn->caption();
        if (tab.pUnits->isCellEditable(0, pColumn))
            editable << pColumn->caption();
    }
    // Sorted, so unlike for the packages only the set of visible unit columns is fixed, not their
    // order.
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, (QStringList{"Lot ID", "Pack #", "Product type", "Serial number", "Unit ID"}));
    QCOMPARE(editable, QStringList{"Pack #"});
    QCOMPARE(tab.pUnits->footerText(tab.pUnits->columnByName(QStringLiteral("PackGroupNumber"))),
             QStringLiteral("Count: 3"));
}

// Drives the cell editor as a user would: focus the cell, open the editor, choose a number and
// post it. Only the number is chosen, but the type has to follow the target package, so unit 403
// goes from Pallet/12 to Box/15.
void tst_ZlcPackagesView::packNumberMovesUnit()
{
    Tab tab;
    tab.selectPackage(12);
    tab.pUnits->setFocusedRow(tab.unitRow(403));
    tab.pUnits->setFocusedColumn(tab.pUnits->columnByName(QStringLiteral("PackGroupNumber")));
    tab.pUnits->showEditor();
    QVERIFY(tab.pUnits->isEditing());
    // The editor is a combo box that exists inside the grid only while the cell is being edited,
    // so it is looked up after showEditor().
    auto *pCombo = tab.pTab->unitsGrid()->findChild<QComboBox *>();
    QVERIFY(pCombo);
    QVERIFY(pCombo->findText(QStringLiteral("9")) < 0); // closed packages are not offered
    pCombo->setCurrentIndex(pCombo->findText(QStringLiteral("15")));
    tab.pUnits->postEditor();
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(PackGroupType, '/', PackGroupNumber) FROM Units WHERE UnitID = 403"))
                 .toString(),
             QStringLiteral("Box/15"));
}

// The first tab saves a layout in which both user columns are visible. The second opens with the
// setting that hides them, so the test shows that the setting wins over the saved layout, while an
// ordinary column such as the serial number stays visible.
void tst_ZlcPackagesView::userColumnsStayHidden()
{
    {
        Tab tab;
        for (const char *pName : {"User", "RUser"})
            tab.pUnits->columnByName(QLatin1String(pName))->setVisible(true);
        emit tab.pTab->unitsGrid()->findChild<ZlxGridResetBtn *>()->saveMySettings();
    }
    // The key ends in the name that login() sets, so hiding applies to that user only.
    ZlcSettings::setValue(QStringLiteral("UserColHidden/packer"), true);
    Tab tab;
    tab.selectPackage(5);
    for (const char *pName : {"User", "RUser"})
        QVERIFY2(!tab.pUnits->columnByName(QLatin1String(pName))->isVisible(), pName);
    QVERIFY(tab.pUnits->columnByName(QStringLiteral("SerialNumber"))->isVisible());
}

void tst_ZlcPackagesView::restoreDefaultsAndReset()
{
    // Written before the tab exists, since the zoom is taken from the settings when the tab opens.
    ZlcSettings::setValue(QStringLiteral("packages_tbl_packages_zoomf"), 1.5);
    Tab tab;
    QCOMPARE(tab.pPackages->zoomFactor(), 1.5);
    tab.pPackages->columnByName(QStringLiteral("Comments"))->setVisible(false);
    auto *pPackagesReset = tab.pTab->packagesGrid()->findChild<ZlxGridResetBtn *>();
    emit pPackagesReset->saveMySettings();
    QVERIFY(ZlxQtitanGridCfg::layoutExists(QStringLiteral("packages_tbl_packages")));

    // The default columns come back without a reload: a package added
    // meanwhile stays out of the list.
    exec(QStringLiteral("INSERT INTO Units_Packaging (ID, PackGroupType, PackGroupNumber, Status) "
                        "VALUES (9, 'Box', 30, 'Open')"));
    // Restoring has to undo the saved layout, the zoom and the pin as well as the visible columns.
    // Package 30, just inserted, would show up among the numbers below if this also reloaded the
    // list.
    emit pPackagesReset->restoreDefaults();
    QVERIFY(!ZlxQtitanGridCfg::layoutExists(QStringLiteral("packages_tbl_packages")));
    QCOMPARE(ZlcSettings::value(QStringLiteral("packages_tbl_packages_zoomf")).toDouble(), 1.0);
    QCOMPARE(ZlcSettings::value(QStringLiteral("packages_tbl_packages_pin")).toBool(), false);
    QCOMPARE(tab.pPackages->zoomFactor(), 1.0);
    QVERIFY(tab.pPackages->columnByName(QStringLiteral("Comments"))->isVisible());
    QCOMPARE(tab.packageNumbers(), (QList<int>{5, 12, 15}));

    tab.selectPackage(12);
    // Resetting the units grid must keep the selected package and its three units.
    QTest::mouseClick(tab.pTab->unitsGrid()->findChild<ZlxGridResetBtn *>(), Qt::LeftButton);
    QCOMPARE(tab.unitIds(), (QList<int>{403, 404, 405}));
}

// ---- pictures -------------------------------------------------------------

void tst_ZlcPackagesView::picturesHiddenThenShown()
{
    // Loaded as a pixmap and converted back, just like the pictures it is compared with. Comparing
    // images is exact and includes the pixel format, so a directly loaded QImage might differ
    // although it looks the same.
    const QImage noPicture = QPixmap(QStringLiteral(":/pics/nopicture.png")).toImage();
    QVERIFY(!noPicture.isNull());
    {
        Tab tab;
        tab.selectPackage(5);
        QTest::qWait(80);
        // At most the no-picture image of a rescale: nothing was read.
        QVERIFY(tab.pTab->picture(2).isNull() || tab.pTab->picture(2).toImage() == noPicture);
        QVERIFY(!tab.child<QFrame>("frm_Pictures")->isVisible());
        // Ticking the box is what loads the pictures of the package already selected; the checks
        // follow without selecting it again. Slot 2 is the only one filled for package 5.
        tab.tick("chk_ShowPictures", true);
        QVERIFY(tab.child<QFrame>("frm_Pictures")->isVisible());
        QVERIFY(near(centreColour(tab.pTab->picture(2)), Qt::red));
        QVERIFY(near(centreColour(tab.pTab->pictureLabel(2)->pixmap(Qt::ReturnByValue)), Qt::red));
        for (int nSlot : {1, 3, 4})
            QCOMPARE(tab.pTab->picture(nSlot).toImage(), noPicture);

        tab.selectPackage(12); // holds a PNG in slot 1
        QVERIFY(near(centreColour(tab.pTab->picture(1)), Qt::green));
        QCOMPARE(tab.pTab->picture(2).toImage(), noPicture);
        // The choice is not saved at the click but when the tab is destroyed: the setting is still
        // false here and true just after the scope ends.
        QCOMPARE(ZlcSettings::value(QStringLiteral("PackageShowPictures"), false).toBool(), false);
    }
    QCOMPARE(ZlcSettings::value(QStringLiteral("PackageShowPictures"), false).toBool(), true);
    Tab again;
    QVERIFY(again.box("chk_ShowPictures")->isChecked());
}

void tst_ZlcPackagesView::pictureMessages_data()
{
    QTest::addColumn<bool>("editorSet");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("optionsDialogs");
    // Package 5 has a picture only in slot 2, so slot 1 gives the message about missing data even
    // with an editor set. Slot 2 gets past that check, and without an editor the options dialog
    // opens as well.
    QTest::newRow("empty slot") << true << 1 << "No picture data to edit !" << 0;
    QTest::newRow("no editor") << false << 2 << "Default Picture Editor is not set !" << 1;
}

void tst_ZlcPackagesView::pictureMessages()
{
    QFETCH(bool, editorSet);
    QFETCH(int, slot);
    QFETCH(QString, message);
    QFETCH(int, optionsDialogs);
    ZlcSettings::setValue(QStringLiteral("PackageShowPictures"), true);
    if (!editorSet)
        ZlcSettings::setValue(QStringLiteral("PictureEditor/Name"), QString());
    Tab tab;
    tab.selectPackage(5);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcOptionsDlg");
    ZlxQLabel *pLabel = tab.pTab->pictureLabel(slot);
    QTest::mouseDClick(pLabel, Qt::LeftButton, {}, pLabel->rect().center());
    QTest::qWait(50);
    QCOMPARE(answerer.texts(), QStringList{message});
    QCOMPARE(answerer.dialogs.size(), optionsDialogs);
    // An empty name means that no temporary file was handed out, so the refused edit left nothing
    // behind.
    QVERIFY(tab.pTab->pictureTempFile(slot).isEmpty());
}

void tst_ZlcPackagesView::rescaleWithoutReading_data()
{
    QTest::addColumn<bool>("splitter");
    QTest::newRow("resize") << false;
    QTest::newRow("splitter moved") << true;
}

// Once the tab has loaded the red picture, the database is changed to a blue one. A label that
// takes a new size but stays red must have been scaled from the picture in memory and not read
// again.
void tst_ZlcPackagesView::rescaleWithoutReading()
{
    QFETCH(bool, splitter);
    ZlcSettings::setValue(QStringLiteral("PackageShowPictures"), true);
    Tab tab;
    tab.selectPackage(5);
    ZlxQLabel *pLabel = tab.pTab->pictureLabel(2);
    const QSize before = pLabel->pixmap(Qt::ReturnByValue).size();
    exec(QStringLiteral("UPDATE Units_Packaging SET P2Data = '%1' WHERE ID = 1")
             .arg(PackagesFixture::stored(PackagesFixture::encodedImage(Qt::blue, "JPG"))));
    auto *pSplitter = tab.child<QSplitter>("spl_Horizontal");
    if (splitter) {
        pSplitter->setSizes({400, 1000});
        // QSplitter emits this signal only when a handle is moved, not from setSizes(), so the
        // test has to send it itself.
        emit pSplitter->splitterMoved(400, 1);
    } else {
        tab.pTab->resize(1900, 1100);
    }
    // The rescale may come a little later than the resize, so the size is polled for up to a
    // second. The colour is checked only after that, as before the rescale it would be red in any
    // case.
    QTRY_VERIFY_WITH_TIMEOUT(pLabel->pixmap(Qt::ReturnByValue).size() != before, 1000);
    QVERIFY(near(centreColour(pLabel->pixmap(Qt::ReturnByValue)), Qt::red));
}

void tst_ZlcPackagesView::editCycle_data()
{
    QTest::addColumn<int>("package");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("junk");
    QTest::addColumn<int>("switchTo"); // a package number chosen while the editor runs, 0 none
    QTest::newRow("saved JPEG") << 5 << 2 << false << 0;
    QTest::newRow("another package chosen meanwhile") << 5 << 2 << false << 12;
    QTest::newRow("saved file does not decode") << 5 << 2 << true << 0;
    QTest::newRow("PNG stored as JPEG") << 12 << 1 << false << 0;
}

void tst_ZlcPackagesView::editCycle()
{
    QFETCH(int, package);
    QFETCH(int, slot);
    QFETCH(bool, junk);
    QFETCH(int, switchTo);
    QTemporaryDir folder;
    const QByteArray baSaved = junk ? QByteArray("not a picture") : PackagesFixture::encodedImage(Qt::blue, "JPG");
    QVERIFY(useEditorStandIn(folder.path(), baSaved));
    ZlcSettings::setValue(QStringLiteral("PackageShowPictures"), true);

    Tab tab;
    tab.selectPackage(package);
    // Fixed before another package may be chosen, so that the statement below goes on reading the
    // edited package and not the one selected later.
    const quint32 nId = tab.pTab->currentPackageId();
    const QString sColumn = QStringLiteral("SELECT P%1Data FROM Units_Packaging WHERE ID = %2").arg(slot).arg(nId);
    const QVariant before = scalar(sColumn);
    ZlxQLabel *pLabel = tab.pTab->pictureLabel(slot);
    QTest::mouseDClick(pLabel, Qt::LeftButton, {}, pLabel->rect().center());
    const QString sTemp = tab.pTab->pictureTempFile(slot);
    QVERIFY(QFile::exists(sTemp));
    // Chosen while the editor is still running. The result must go to the package the edit began
    // with, whatever is selected when the editor ends.
    if (switchTo)
        tab.selectPackage(switchTo);

    // A file that does not decode leaves the database unchanged, so there is no change to wait
    // for. The removal of the temporary file marks the end of the edit, and a further 100 ms would
    // reveal a late write.
    if (junk) {
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(sTemp), 5000);
        QTest::qWait(100);
        QCOMPARE(scalar(sColumn), before);
        QVERIFY(near(centreColour(tab.pTab->picture(slot)), Qt::red));
        return;
    }
    QVERIFY(waitForChange(sColumn, before, 5000));
    QCOMPARE(scalar(sColumn).toString(), PackagesFixture::storedAsJpeg(baSaved));
    QVERIFY(!QFile::exists(sTemp));
    QImageReader reader;
    // Pictures are stored as hexadecimal text of compressed data, so both layers are undone here.
    // The reader then detects the format from the bytes themselves, which proves that the slot
    // that held a PNG now holds a JPEG.
    QByteArray baStored = qUncompress(QByteArray::fromHex(scalar(sColumn).toByteArray()));
    QBuffer buffer(&baStored);
    reader.setDevice(&buffer);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    if (switchTo) {
        // The other package shows its own pictures, not the edited one.
        QVERIFY(!near(centreColour(tab.pTab->picture(slot)), Qt::blue));
        // ID 3 is package 12, the one switched to. Its own slot 2 has to stay empty, which shows
        // that the edit was not stored under the current selection.
        QCOMPARE(scalar(QStringLiteral("SELECT P%1Data FROM Units_Packaging WHERE ID = 3").arg(slot)).toString(),
                 QString());
    } else {
        QVERIFY(near(centreColour(tab.pTab->picture(slot)), Qt::blue));
    }
}

// Creates the application object and runs the tests. The moc file has to be included below because
// the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_ZlcPackagesView)
#include "tst_zlcpackagesview.moc"
