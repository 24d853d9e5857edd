// The "Selected units" tabs inside the real main window: created from its
// menu and by "add to selected units", their titles read from the tab bar,
// and the print and label shortcuts reaching the first tab.
#include "support/mainwindowfixture.h"

#include "lots/zlcclientview.h"
#include "selection/zlcselunitsview.h"
#include "selection/zlcunitslistdlg.h"
#include "support/modalanswerer.h"
#include "support/modalanswerer.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"
#include "platform/zlcsettings.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace MainWindowFixture;

namespace {

// Tab text treats a single & as a mnemonic marker, so a literal one is written twice; the tests
// compare the raw text, doubled sign included.
const QString kLots = QStringLiteral("Lots && Units");

// Searches the window's whole child tree for an exact window title and returns the first match, or
// nullptr. The title includes the unit count, so a lookup has to use the title the tab carries at
// that moment.
ZlcSelUnitsView *tabTitled(ZlcMainWindow &window, const QString &sTitle)
{
    const QList<ZlcSelUnitsView *> views = window.findChildren<ZlcSelUnitsView *>();
    for (ZlcSelUnitsView *pView : views)
        if (pView->windowTitle() == sTitle)
            return pView;
    return nullptr;
}

} // namespace

// The database is seeded once and shared, while each test builds its own menu bar and main window
// and logs in afresh. Tests therefore differ only in what they open in their window and in the
// rows they add themselves.
class tst_ZlcSelUnitsViewTabs : public QObject
{
    Q_OBJECT
private:
    QString m_sDatabase;

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        Grid::initResources();
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        // The sequence table yields 1 to 8, so lot 1000 gets units 100001 to 100008. The titles
        // showing 8 after the whole lot is added depend on this number.
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Users; DELETE FROM Units; DELETE FROM Lots;"
                                                 "INSERT INTO Lots (LotID, Number, Status) VALUES (1000, 'A', 0);"
                                                 "INSERT INTO Units (UnitID, LotID, Audited) SELECT 100000 + seq, "
                                                 "1000, NOW() FROM seq_1_to_8;")));
        // Has to follow the DELETE on Users above, which would otherwise remove this login again.
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0")));
    }

    // Runs before each test, so a value stored by an earlier test or run cannot shape the new
    // window or supply a label format where the test expects none.
    void init()
    {
        ZlcSettings::remove(QStringLiteral("TabsRestore"));
        ZlcSettings::remove(QStringLiteral("LabelFormat"));
    }

    // Runs after the test function has returned, when its local window is already destroyed, so
    // the connection is not closed under a living window.
    void cleanup()
    {
        TestDb::close(TestDb::sharedConnection());
    }

    void titlesInTheTabBar()
    {
        // Declared before the window, which receives its address, so that it is destroyed after
        // the window.
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        auto *pLots = window.findChild<ZlcClientView *>();
        // Emitting the view's signal stands in for the user's action, so no rows need to be
        // selected in the lots grid. The title is compared without waiting: the tab and its count
        // must be there when the emit returns.
        emit pLots->OnAddUnitsToSelectedUnits({"100001", "100002", "100003"});
        QCOMPARE(tabTexts(window), (QStringList{kLots, "Selected units (3)"}));

        action(menuBar, "act_Units")->trigger();
        QCOMPARE(tabTexts(window), (QStringList{kLots, "Selected units (3)", "Selected units 2"}));
        ZlcSelUnitsView *pSecond = tabTitled(window, QStringLiteral("Selected units 2"));
        QVERIFY(pSecond);
        // The spy starts before the first append, so the count of 2 checked below means one title
        // change per appendUnits call, not one per unit.
        QSignalSpy titles(pSecond, &ZlcSelUnitsView::OnChangeTabTitle);
        pSecond->appendUnits({"100001", "100002", "100003", "100004", "100005"});
        QCOMPARE(tabTexts(window).last(), QStringLiteral("Selected units 2 (5)"));
        pSecond->appendUnits({"100006"});
        QCOMPARE(tabTexts(window).last(), QStringLiteral("Selected units 2 (6)"));
        QCOMPARE(titles.count(), 2);

        // Removing two selected rows there leaves the first tab alone.
        QTRY_VERIFY(!pSecond->isLoading());
        // Titles follow the unit list at once, but rows can only be selected once the grid has
        // loaded, hence the wait before this.
        GridTableView *pGrid = pSecond->unitsTableView();
        pGrid->selectRow(0, GridSelectMode::Replace);
        // Add keeps row 0 selected, so the button removes two units and the count goes from 6 to
        // 4.
        pGrid->selectRow(1, GridSelectMode::Add);
        QTest::mouseClick(pSecond->findChild<QPushButton *>(QStringLiteral("btn_RemUnit")), Qt::LeftButton);
        QCOMPARE(tabTexts(window), (QStringList{kLots, "Selected units (3)", "Selected units 2 (4)"}));

        // A whole lot goes to the first tab, which comes forward.
        emit pLots->OnAddLotToSelectedUnits(1000);
        // Three of the lot's eight units were already in the first tab. The title shows 8 and not
        // 11, so a unit already listed is not counted twice.
        QCOMPARE(tabTexts(window), (QStringList{kLots, "Selected units (8)", "Selected units 2 (4)"}));
        QCOMPARE(currentTitle(window), QStringLiteral("Selected units (8)"));
        QCOMPARE(tabBar(window)->currentIndex(), 1);
    }

    void shortcutsReachTheFirstTab()
    {
        // Qt must know the type at run time before a queued connection can carry a value of it.
        qRegisterMetaType<kUsageType>();
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        window.show();
        // Shortcuts only fire in the active window, so being visible is not enough for the key
        // clicks below.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        emit window.findChild<ZlcClientView *>()->OnAddLotToSelectedUnits(1000);
        QCOMPARE(currentTitle(window), QStringLiteral("Selected units (8)"));
        auto *pTab = tabTitled(window, QStringLiteral("Selected units (8)"));
        QTRY_VERIFY(pTab && !pTab->isLoading());
        {
            // The inner scope ends this answerer before the next one is created, so the two never
            // handle boxes at the same time.
            ModalAnswerer answerer;
            answerer.pressOnEveryBox(QMessageBox::Ok);
            QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
            // A loaded machine may take a while to look the formats up.
            QTRY_COMPARE_WITH_TIMEOUT(answerer.texts(), QStringList{"No default label format selected"}, 30000);
        }
        // The box took the activation with it.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcPrintDlg");
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE(answerer.dialogs.size(), 1);
    }

    // A stored list loaded through the tab's list button grows the count in
    // the tab bar.
    void aListLoadedFromTheTab()
    {
        // Clearing both tables first makes list 7 the only one, which the row count checked in the
        // dialog relies on. Unit 100001 is in the list on purpose, because the tab already holds
        // it.
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Units_ListsData; DELETE FROM Units_Lists;"
                                                 "INSERT INTO Units_Lists (ListID, Description, DateCreated, "
                                                 "UserName, IDorSerial) VALUES (7, 'Gate', NOW(), 'boss', 1);"
                                                 "INSERT INTO Units_ListsData (ListID, UnitID) VALUES (7, 100002),"
                                                 " (7, 100003), (7, 100001);")));
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        emit window.findChild<ZlcClientView *>()->OnAddUnitsToSelectedUnits({"100001"});
        ZlcSelUnitsView *pTab = tabTitled(window, QStringLiteral("Selected units (1)"));
        QVERIFY(pTab);
        QTRY_VERIFY(!pTab->isLoading());
        ModalAnswerer script;
        // The step is registered before the click because the dialog is modal and has to be
        // operated while it is open. A failed check inside leaves only this lambda, so the list is
        // then not loaded.
        script.then<ZlcUnitsListDlg>([](ZlcUnitsListDlg *pDialog) {
            QCOMPARE(pDialog->listsTableView()->rowCount(), 1);
            pDialog->listsTableView()->selectRow(0);
            QTest::mouseClick(pDialog->findChild<QPushButton *>(QStringLiteral("btn_Load")), Qt::LeftButton);
        });
        QTest::mouseClick(pTab->findChild<QPushButton *>(QStringLiteral("btn_ImpList")), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        // One unit plus a list of three that contains it gives 3, not 4.
        QCOMPARE(tabTexts(window), (QStringList{kLots, "Selected units (3)"}));
    }
};

QTEST_MAIN(tst_ZlcSelUnitsViewTabs)
#include "tst_zlcselunitsviewtabs.moc"
