// The "Lots && Units" tab and its lots pane over the test database, through
// real widgets offscreen: filters toggled, rows clicked, boxes answered, the
// reset button and its menu used, the pane toggle clicked.
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStyleOption>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "lots/zlcclientview.h"
#include "lots/zlcdevicesview.h"
#include "lots/zlclotsmodel.h"
#include "lots/zlclotsview.h"
#include "lots/zlcunitsview.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxstatusdelegate.h"

#include "lotsfixture.h"
#include "support/modalanswerer.h"
#include "tabfixture.h"
#include "widgets/resetmenu.h"
#include "platform/zlcsettings.h"


namespace {


// A tab as the main window opens it: a parent window, restore parameters,
// shown, with its first reload done.
struct Tab {
    // The members are initialised in this order, and each pointer is taken from the one before it,
    // so the order must stay. When a Tab goes out of scope the tab is destroyed with it, which
    // expandedStateWrittenAtDestruction() relies on.
    QWidget window;
    ZlcClientView *pTab;
    ZlcLotsView *pLots;
    GridTableView *pView;

    explicit Tab(const QString &sParams)
        : pTab(TabFixture::showTab<ZlcClientView>(window, QSize(1200, 700), sParams))
        , pLots(pTab->lotsView())
        , pView(pLots->lotsTableView())
    {
        settle();
    }
    // Lets the first show's reload and the focus timers run.
    static void settle(int ms = 300) { QTest::qWait(ms); }

    template <typename T> T *child(const char *pName) const { return pLots->findChild<T *>(QLatin1String(pName)); }
    QPushButton *button(const char *pName) const { return child<QPushButton>(pName); }
    QCheckBox *box(const char *pName) const { return child<QCheckBox>(pName); }

    QList<uint> lotIds() const
    {
        QList<uint> ids;
        // Reads the lot number in column 0 through the edit role, so the comparison doesn't depend
        // on how the cell is formatted.
        for (int row = 0; row < pView->rowCount(); ++row)
            ids << pView->modelIndex(row, 0).data(Qt::EditRole).toUInt();
        // The tests compare which lots are listed, not their order in the grid.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    int rowOf(uint nLotId) const { return TabFixture::rowOf(pView, nLotId); }
    // Mouse events must go to the viewport of the inner table view, as a scroll area gets its
    // clicks there. The grid around it would not pass them down.
    QWidget *viewport() const { return pLots->lotsGrid()->findChild<QTableView *>()->viewport(); }
    QPoint cellPoint(int row, const char *pColumn = "Number") const
    {
        // cellRect() is taken as grid coordinates, so the centre has to be mapped into the
        // viewport before it can serve as a click position.
        const QRect rect = pView->cellRect(row, pView->columnByName(QLatin1String(pColumn)));
        return viewport()->mapFrom(pLots->lotsGrid(), rect.center());
    }
    void clickRow(int row) const { QTest::mouseClick(viewport(), Qt::LeftButton, {}, cellPoint(row)); }
    void focusLot(uint nLotId) const
    {
        // The row is looked up for each call, because a reload or another filter can move a lot.
        clickRow(rowOf(nLotId));
        settle(250);
    }
    void setBoxes(bool bOpen, bool bClosed, bool bPending) const
    {
        const QPair<const char *, bool> wanted[] = {
            {"chk_ShowOpen", bOpen}, {"chk_ShowClosed", bClosed}, {"chk_ShowPending", bPending}};
        for (const auto &w : wanted) {
            QCheckBox *pBox = box(w.first);
            // A click toggles, so a box that already has the wanted state must be left alone. The
            // click goes 8 pixels from the left edge to hit the indicator, since a check box
            // ignores clicks beyond its indicator and text.
            if (pBox->isChecked() != w.second)
                QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(8, pBox->height() / 2));
        }
        settle(100);
    }
};

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

ZlxGridResetBtn *resetButton(const Tab &tab)
{
    // The button is found below the grid and not in the pane. The result is null if there is none,
    // which resetButtonAndPinning() checks.
    return tab.pLots->lotsGrid()->findChild<ZlxGridResetBtn *>();
}

bool chooseResetMenuEntry(const Tab &tab, const QString &sText)
{
    return ResetMenu::choose(resetButton(tab), sText);
}

int lotStatus(uint nLotId)
{
    // Reads the stored status past the model, so a test sees what was written and not what the
    // grid shows. A missing lot gives -1, which is no status: 0 is open, 1 closed and 2 pending.
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    query.exec(QStringLiteral("SELECT Status FROM Lots WHERE LotID = %1").arg(nLotId));
    return query.next() ? query.value(0).toInt() : -1;
}

// Both an input and an expected result: the tab returns its filters in exactly this form, and
// recycleBin() compares against it.
const QString kAll = QStringLiteral("Open:1;Closed:1;Pending:1");

} // namespace

using IdList = QList<uint>;
// Test data columns are carried in QVariant, which needs the type declared. The macro has to stand
// in the global namespace, hence after the unnamed one.
Q_DECLARE_METATYPE(IdList)

class tst_ZlcLotsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void statusFilter_data();
    void statusFilter();
    void ownerRestriction_data();
    void ownerRestriction();
    void columns();
    void closeAndReopen();
    void pendingAndClosedRules();
    void rights_data();
    void rights();
    void notices();
    void restoreParams_data();
    void restoreParams();
    void paneCollapse();
    void onlyExpandedPaneRefusesToCollapse();
    void expandedStateWrittenAtDestruction();
    void duplicateMode_data();
    void duplicateMode();
    void recycleBin();
    void gridSettingsSaveAndRestore();
    void resetButtonAndPinning();
    void nothingEditable();
    void resetOnEmptyList();
    void relays();
    void enabledButtonsLookEnabled();
    void buttonPictures();

private:
    // The session is opened once for the whole class and gives m_pGlobal, so that pointer may be
    // used from the end of initTestCase() until cleanupTestCase() closes the session.
    LotsFixture::Session m_session;
    ZlcGlobal *m_pGlobal = nullptr;
};

void tst_ZlcLotsView::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    // A signal spy stores arguments as QVariant and needs their types registered. relays() reads
    // kUsageType back out of the recorded OnPrint arguments.
    qRegisterMetaType<kUsageType>();
    qRegisterMetaType<kExpFileType>();
    QVERIFY(m_session.open());
    m_pGlobal = m_session.global();
    // cleanup() deletes the grid's settings file in this folder, so the place is checked before
    // the first test runs.
    QVERIFY(configFolder().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

void tst_ZlcLotsView::init()
{
    // Runs before each data row. Tests that need another user or upload state set it afterwards,
    // and before they build a Tab, because the pane's first reload already uses it.
    m_session.login("all");
    m_pGlobal->setItadUploadState(0);
    // A collapsed state stored by an earlier test would otherwise open the next pane collapsed.
    ZlcSettings::remove(QStringLiteral("LotsExpanded"));
}

void tst_ZlcLotsView::cleanup()
{
    // Qt Test calls this after a failed test too, so saved column widths, zoom and pinning can't
    // reach the next one.
    QFile::remove(configFolder() + QStringLiteral("/client_tbl_lots.xml"));
    ZlcSettings::remove(QStringLiteral("client_tbl_lots_zoomf"));
    ZlcSettings::remove(QStringLiteral("client_tbl_lots_pin"));
}

void tst_ZlcLotsView::cleanupTestCase()
{
    m_session.close();
}

// ---- the list -------------------------------------------------------------

void tst_ZlcLotsView::statusFilter_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<IdList>("lots");
    QTest::newRow("none") << false << false << false << IdList{};
    // The three single-box rows give the status of the fixture's lots: 1001 and 1004 are open,
    // 1002 and 1005 closed, 1003 and 1006 pending. The combined rows are their unions.
    QTest::newRow("open") << true << false << false << IdList{1001, 1004};
    QTest::newRow("closed") << false << true << false << IdList{1002, 1005};
    QTest::newRow("pending") << false << false << true << IdList{1003, 1006};
    QTest::newRow("open+closed") << true << true << false << IdList{1001, 1002, 1004, 1005};
    QTest::newRow("open+pending") << true << false << true << IdList{1001, 1003, 1004, 1006};
    QTest::newRow("closed+pending") << false << true << true << IdList{1002, 1003, 1005, 1006};
    QTest::newRow("all") << true << true << true << IdList{1001, 1002, 1003, 1004, 1005, 1006};
}

void tst_ZlcLotsView::statusFilter()
{
    QFETCH(bool, open);
    QFETCH(bool, closed);
    QFETCH(bool, pending);
    QFETCH(IdList, lots);
    // Start from a state that differs, so every row toggles something.
    Tab tab(open ? QStringLiteral("Open:0;Closed:1;Pending:0") : QStringLiteral("Open:1;Closed:0;Pending:0"));
    // Something must be listed at the start, or the row "none" would pass without the boxes having
    // done anything.
    QVERIFY(!tab.lotIds().isEmpty());
    tab.setBoxes(open, closed, pending);
    QCOMPARE(tab.lotIds(), lots);
    if (lots.isEmpty()) {
        // With no rows the focused lot is 0, and this has to travel from the pane through the tab
        // to the units pane, or the units of a hidden lot would stay on view.
        QCOMPARE(tab.pLots->focusedLotId(), 0u);
        QCOMPARE(tab.pTab->focusedLotId(), 0u);
        QCOMPARE(tab.pTab->unitsView()->lotId(), 0u);
    } else {
        // Which of the listed lots gets the focus is left open; the units pane just has to show
        // one of them. It is polled because it may follow later than the list.
        QTRY_VERIFY(lots.contains(tab.pTab->unitsView()->lotId()));
    }
}

void tst_ZlcLotsView::ownerRestriction_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<IdList>("lots");
    // Most rows are named after the owner list stored for the user. With owner 3 two lots remain,
    // while an empty list shows nothing to an ordinary user and everything to the manager.
    QTest::newRow("3") << "owner3" << IdList{1002, 1004};
    QTest::newRow("empty") << "nobody" << IdList{};
    QTest::newRow("manager, empty") << "manager" << IdList{1001, 1002, 1003, 1004, 1005, 1006};
    // An owner 0 in the list lifts the restriction, even beside another number.
    QTest::newRow("0,5") << "all" << IdList{1001, 1002, 1003, 1004, 1005, 1006};
    // The part that is no number is passed over and the 3 still counts.
    QTest::newRow("3,x") << "mixed" << IdList{1002, 1004};
    QTest::newRow("unknown user") << "ghost" << IdList{};
}

void tst_ZlcLotsView::ownerRestriction()
{
    QFETCH(QString, user);
    QFETCH(IdList, lots);
    m_pGlobal->setUserName(user);
    Tab tab(kAll);
    QCOMPARE(tab.lotIds(), lots);
}

void tst_ZlcLotsView::columns()
{
    Tab tab(kAll);
    GridTableView *pView = tab.pView;
    const int row = tab.rowOf(1001);
    // Stops here if the lot is missing, since the indexes below would be invalid and their
    // failures misleading.
    QVERIFY(row >= 0);
    QCOMPARE(pView->columnByName("TotalUnits")->caption(), QStringLiteral("Total units"));
    QCOMPARE(pView->columnByName("PendingUnits")->caption(), QStringLiteral("Pending units"));
    QCOMPARE(pView->columnByName("LotID")->caption(), QStringLiteral("Lot ID"));
    QCOMPARE(pView->modelIndex(row, ZlcLotsModel::ColTotalUnits).data().toInt(), 3);
    QCOMPARE(pView->modelIndex(row, ZlcLotsModel::ColPendingUnits).data().toInt(), 1);
    // A lot that was never uploaded shows an empty text and no default date; lot 1002 has a real
    // upload time to compare with.
    QCOMPARE(pView->modelIndex(row, ZlcLotsModel::ColUploaded).data().toString(), QString());
    QCOMPARE(pView->modelIndex(tab.rowOf(1002), ZlcLotsModel::ColUploaded).data().toDateTime(),
             QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9)));
    QVERIFY(!pView->columnByName("Uploaded")->isVisible());
    QCOMPARE(pView->columnByName("TotalUnits")->alignment(), Qt::Alignment(Qt::AlignCenter));

    // The lot number has its own blue text colour. The next column must return no brush at all, so
    // that the view's normal colour applies.
    const QBrush brush = pView->modelIndex(row, 0).data(Qt::ForegroundRole).value<QBrush>();
    QCOMPARE(brush.color(), QColor(QStringLiteral("#0063B1")));
    QVERIFY(!pView->modelIndex(row, 1).data(Qt::ForegroundRole).isValid());
    QCOMPARE(pView->footerText(pView->columnByName("LotID")), QStringLiteral("Count: 6"));

    // The status words are the status delegate's: paint the cell both ways.
    GridTableColumn *pStatus = pView->columnByName("Status");
    QVERIFY(qobject_cast<ZlxStatusDelegate *>(pStatus->itemDelegate()));
    // These three lots cover the statuses 0, 1 and 2, one each.
    for (uint lot : {1001u, 1002u, 1003u}) {
        const QModelIndex index = pView->modelIndex(tab.rowOf(lot), ZlcLotsModel::ColStatus);
        QImage painted(80, 20, QImage::Format_ARGB32);
        painted.fill(Qt::white);
        QPainter painter(&painted);
        QStyleOptionViewItem option;
        // Just the rectangle is set and no state flags, so the delegate paints a cell that is
        // neither selected nor focused.
        option.rect = painted.rect();
        pStatus->itemDelegate()->paint(&painter, option, index);
        painter.end();
        // The expected cell is drawn by hand: black text, 5 pixels in from the left and centred
        // vertically. The images are compared pixel for pixel, so size, background and font must
        // agree in both.
        QImage expected(80, 20, QImage::Format_ARGB32);
        expected.fill(Qt::white);
        QPainter p2(&expected);
        p2.setPen(Qt::black);
        const QString word = QStringList{"Open", "Closed", "Pending"}.at(index.data().toInt());
        p2.drawText(expected.rect().adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, word);
        p2.end();
        QCOMPARE(painted, expected);
    }
}

// ---- status rules ---------------------------------------------------------

void tst_ZlcLotsView::closeAndReopen()
{
    Tab tab(kAll);
    tab.focusLot(1001);
    QCOMPARE(tab.pLots->focusedStatus(), 0);
    QPushButton *pToggle = tab.button("btn_TglStatus");
    QCOMPARE(pToggle->toolTip(), QStringLiteral("Close the selected lot"));
    {
        // The answerer has to exist before the click, because the message box runs its own event
        // loop and the click doesn't return until it is answered. The braces end one answerer
        // before the next begins.
        ModalAnswerer yes;
        yes.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(pToggle, Qt::LeftButton);
        Tab::settle();
        // The count is the pending units of the lot: columns() finds 1 for lot 1001 too.
        QCOMPARE(yes.texts(), QStringList{"1 unit(s) in this lot have not been audited yet. Do you want to close it anyway?"});
    }
    QCOMPARE(lotStatus(1001), 1);
    // The change reloads the list, and the focus must come back to the same lot even though its
    // status is now another.
    QTRY_COMPARE(tab.pLots->focusedLotId(), 1001u);
    QCOMPARE(tab.pLots->focusedStatus(), 1);
    QCOMPARE(pToggle->toolTip(), QStringLiteral("Open the selected lot"));
    {
        ModalAnswerer no;
        no.pressOnEveryBox(QMessageBox::No);
        QTest::mouseClick(pToggle, Qt::LeftButton);
        Tab::settle();
        QCOMPARE(no.texts(), QStringList{"Re-open the lot?"});
    }
    // Answering No leaves the lot closed in the database.
    QCOMPARE(lotStatus(1001), 1);
    {
        ModalAnswerer yes;
        yes.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(pToggle, Qt::LeftButton);
        Tab::settle();
    }
    QCOMPARE(lotStatus(1001), 0);
    QTRY_COMPARE(tab.pLots->focusedStatus(), 0);

    // A lot whose units are all audited gets the plain question.
    tab.focusLot(1004);
    ModalAnswerer no;
    no.pressOnEveryBox(QMessageBox::No);
    QTest::mouseClick(pToggle, Qt::LeftButton);
    Tab::settle();
    QCOMPARE(no.texts(), QStringList{"Do you want to close the lot?"});
    QCOMPARE(lotStatus(1004), 0);
}

void tst_ZlcLotsView::pendingAndClosedRules()
{
    Tab tab(kAll);
    tab.focusLot(1003);
    // A pending lot can be edited but neither closed nor opened, so the toggle button is off and
    // has no tooltip. A closed lot is the reverse: it can be opened again but not edited.
    QVERIFY(tab.button("btn_EdtLots")->isEnabled());
    QVERIFY(!tab.button("btn_TglStatus")->isEnabled());
    QCOMPARE(tab.button("btn_TglStatus")->toolTip(), QString());

    tab.focusLot(1002);
    QVERIFY(!tab.button("btn_EdtLots")->isEnabled());
    QVERIFY(tab.button("btn_TglStatus")->isEnabled());
    ModalAnswerer ok;
    ok.pressOnEveryBox(QMessageBox::Ok);
    // The Edit button is disabled for this lot, but a double click doesn't pass through the
    // button. The pane must refuse on that path as well and say why.
    QTest::mouseDClick(tab.viewport(), Qt::LeftButton, {}, tab.cellPoint(tab.rowOf(1002)));
    Tab::settle();
    QCOMPARE(ok.texts(), QStringList{"The lot is closed and cannot be edited"});
}

void tst_ZlcLotsView::rights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("itadState");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("upload");
    // Upload needs two things at once, the right and state 3. This user lacks the right; the
    // uploader fails with state 2 and succeeds with 3.
    QTest::newRow("edit and create") << "all" << 3 << true << true << false;
    QTest::newRow("no rights") << "reader" << 3 << false << false << false;
    QTest::newRow("create only") << "creator" << 3 << true << false << false;
    QTest::newRow("upload right, ready") << "uploader" << 3 << false << false << true;
    QTest::newRow("upload right, not ready") << "uploader" << 2 << false << false << false;
    // Being administrator gives upload but neither adding nor editing.
    QTest::newRow("administrator, ready") << "admin1" << 3 << false << false << true;
}

void tst_ZlcLotsView::rights()
{
    QFETCH(QString, user);
    QFETCH(int, itadState);
    QFETCH(bool, add);
    QFETCH(bool, edit);
    QFETCH(bool, upload);
    m_pGlobal->setUserName(user);
    m_pGlobal->setItadUploadState(itadState);
    Tab tab(kAll);
    tab.focusLot(1001);
    QCOMPARE(tab.pLots->focusedLotId(), 1001u);
    QCOMPARE(tab.button("btn_AddLots")->isEnabled(), add);
    // Editing, toggling the status and removing hang on the same right. Printing and exporting
    // below need none, just a focused lot.
    QCOMPARE(tab.button("btn_EdtLots")->isEnabled(), edit);
    QCOMPARE(tab.button("btn_TglStatus")->isEnabled(), edit);
    QCOMPARE(tab.button("btn_RemLots")->isEnabled(), edit);
    QCOMPARE(tab.button("btn_UpdLots")->isEnabled(), upload);
    QVERIFY(tab.button("btn_PrtLots")->isEnabled());
    QVERIFY(tab.button("btn_ExpLots")->isEnabled());
    QVERIFY(tab.button("btn_ExpBSdx")->isEnabled());
    // The two bin buttons are hidden outside the recycle bin, and not merely disabled.
    QVERIFY(!tab.button("btn_Restore")->isVisible());
    QVERIFY(!tab.button("btn_EmptyBin")->isVisible());

    // Without a focused lot nothing that needs one is enabled.
    tab.setBoxes(false, false, false);
    for (const char *name : {"btn_EdtLots", "btn_TglStatus", "btn_RemLots", "btn_UpdLots", "btn_PrtLots", "btn_ExpLots"})
        QVERIFY2(!tab.button(name)->isEnabled(), name);
    // Adding needs no focused lot, so it depends on the user's right alone, also with an empty
    // list.
    QCOMPARE(tab.button("btn_AddLots")->isEnabled(), add);
}

// ---- notices --------------------------------------------------------------

void tst_ZlcLotsView::notices()
{
    Tab tab(kAll);
    // The spy is attached after the Tab has settled, so the announcement from the first reload is
    // not counted.
    QSignalSpy spy(tab.pLots, &ZlcLotsView::OnLotClicked);
    QTest::mouseClick(tab.button("btn_Refresh"), Qt::LeftButton);
    Tab::settle();
    QCOMPARE(spy.count(), 1);

    // Once the 200 ms quiet time is over, a click on the focused row tells again.
    const int focused = tab.pView->focusedRow();
    spy.clear();
    tab.clickRow(focused);
    // Checked without waiting: a click on the row that already has the focus is announced
    // directly.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toUInt(), tab.pLots->focusedLotId());

    // Another row: once, through the focus change.
    Tab::settle();
    spy.clear();
    // Takes row 2, or row 3 if 2 has the focus, so that the click surely moves it. Six lots are
    // listed, so both rows exist.
    const int other = focused == 2 ? 3 : 2;
    tab.clickRow(other);
    Tab::settle();
    // The click and the focus change both concern this row, yet one notice may go out. The wait
    // before the count lets a late second one show up.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toUInt(), tab.pView->modelIndex(other, 0).data(Qt::EditRole).toUInt());
    QCOMPARE(tab.pTab->unitsView()->lotId(), spy.at(0).at(0).toUInt());

    // A reload brings the focus back to the same row index.
    spy.clear();
    QTest::mouseClick(tab.button("btn_Refresh"), Qt::LeftButton);
    Tab::settle();
    QCOMPARE(tab.pView->focusedRow(), other);
    // The reload keeps the row index, but the lot is announced again, because what depends on it
    // may have changed.
    QCOMPARE(spy.count(), 1);
}

// ---- panes ----------------------------------------------------------------

void tst_ZlcLotsView::restoreParams_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("result");
    QTest::newRow("round trip") << "Open:0;Closed:1;Pending:1" << "Open:0;Closed:1;Pending:1";
    QTest::newRow("open only") << "Open:1;Closed:0;Pending:0" << "Open:1;Closed:0;Pending:0";
    // The text must have exactly three parts. Any other number clears the three boxes, even when
    // the parts themselves are valid.
    QTest::newRow("two parts") << "Open:1;Closed:1" << "Open:0;Closed:0;Pending:0";
    QTest::newRow("four parts") << "Open:1;Closed:1;Pending:1;X:1" << "Open:0;Closed:0;Pending:0";
    // An empty text is no restore at all: the pane keeps its default, open lots only.
    QTest::newRow("empty") << "" << "Open:1;Closed:0;Pending:0";
}

void tst_ZlcLotsView::restoreParams()
{
    QFETCH(QString, params);
    QFETCH(QString, result);
    Tab tab(params);
    QCOMPARE(tab.pTab->tabParams(), result);
    QCOMPARE(tab.box("chk_ShowOpen")->isChecked(), result.contains("Open:1"));
}

void tst_ZlcLotsView::paneCollapse()
{
    // Every pane's saved state says collapsed: the tab lets two go.
    ZlcSettings::setValue(QStringLiteral("LotsExpanded"), false);
    Tab tab(kAll);
    QToolButton *pToggle = tab.child<QToolButton>("btn_ExpandLots");
    QVERIFY(!pToggle->isChecked());
    QCOMPARE(pToggle->arrowType(), Qt::RightArrow);
    QVERIFY(!tab.child<QFrame>("frm_Main")->isVisible());
    QVERIFY(!tab.child<QFrame>("frm_Ctrls")->isVisible());
    // Collapsed, the pane is as high as its header plus 2 pixels, so the panes below can take the
    // space.
    QCOMPARE(tab.pLots->height(), tab.child<QFrame>("frm_Thdr")->height() + 2);
    QCOMPARE(tab.pTab->expandedPaneCount(), 2);
    // The units and devices panes ask the same way (their own saved states).
    QVERIFY(tab.pTab->collapsePane());
    QVERIFY(!tab.pTab->collapsePane());
    QCOMPARE(tab.pTab->expandedPaneCount(), 1);

    // Expanding the lots pane again.
    QTest::mouseClick(pToggle, Qt::LeftButton);
    QVERIFY(pToggle->isChecked());
    QCOMPARE(pToggle->arrowType(), Qt::DownArrow);
    QVERIFY(tab.child<QFrame>("frm_Main")->isVisible());
    QCOMPARE(tab.pTab->expandedPaneCount(), 2);
}

void tst_ZlcLotsView::onlyExpandedPaneRefusesToCollapse()
{
    Tab tab(kAll);
    // Two granted requests bring the count from 3 to 1, which makes the lots pane the last
    // expanded one although no other pane was clicked.
    QVERIFY(tab.pTab->collapsePane());
    QVERIFY(tab.pTab->collapsePane());
    QToolButton *pToggle = tab.child<QToolButton>("btn_ExpandLots");
    QTest::mouseClick(pToggle, Qt::LeftButton);
    // The click has already unchecked the button when the tab refuses, so the pane has to set
    // button, arrow and frame back.
    QVERIFY(pToggle->isChecked());
    QCOMPARE(pToggle->arrowType(), Qt::DownArrow);
    QVERIFY(tab.child<QFrame>("frm_Main")->isVisible());
    QCOMPARE(tab.pTab->expandedPaneCount(), 1);
}

void tst_ZlcLotsView::expandedStateWrittenAtDestruction()
{
    {
        Tab tab(kAll);
        QTest::mouseClick(tab.child<QToolButton>("btn_ExpandLots"), Qt::LeftButton);
        // The click alone writes nothing. The state is saved when the pane is destroyed, so the
        // check of the value has to wait until the scope ends.
        QVERIFY(!ZlcSettings::contains(QStringLiteral("LotsExpanded")));
    }
    QCOMPARE(ZlcSettings::value(QStringLiteral("LotsExpanded")).toBool(), false);
    {
        Tab tab(kAll);
        // The second Tab starts from the state the first one left and is then expanded, which
        // covers both values of the setting.
        QVERIFY(!tab.child<QToolButton>("btn_ExpandLots")->isChecked());
        QTest::mouseClick(tab.child<QToolButton>("btn_ExpandLots"), Qt::LeftButton);
    }
    QCOMPARE(ZlcSettings::value(QStringLiteral("LotsExpanded")).toBool(), true);
}

// ---- modes ----------------------------------------------------------------

void tst_ZlcLotsView::duplicateMode_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<IdList>("lots");
    // The mode narrows the list but keeps the owner restriction. Lot 1004 is the one listed, and
    // it belongs to owner 3, so a user limited to owner 1 sees nothing.
    QTest::newRow("all owners") << "all" << IdList{1004};
    QTest::newRow("owner 3") << "owner3" << IdList{1004};
    QTest::newRow("owner 1") << "alpha" << IdList{};
}

void tst_ZlcLotsView::duplicateMode()
{
    QFETCH(QString, user);
    QFETCH(IdList, lots);
    m_pGlobal->setUserName(user);
    Tab tab(QStringLiteral("Open:1;Closed:0;Pending:0"));
    QLabel *pLabel = tab.child<QLabel>("lbl_DuplicateDevMode");
    QVERIFY(!pLabel->isVisible());
    QSignalSpy spy(tab.pLots, &ZlcLotsView::OnDuplicateMode);
    tab.window.activateWindow();
    // The mode is switched on by a keyboard shortcut, and shortcuts need an active window, so the
    // test stops here if it can't get one.
    QVERIFY(QTest::qWaitForWindowActive(&tab.window));
    // Has to wait before the key is sent, as the confirmation box opens while the key is being
    // handled.
    ModalAnswerer yes;
    yes.pressOnEveryBox(QMessageBox::Yes);
    QTest::keyClick(tab.pLots, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    Tab::settle();
    QCOMPARE(yes.texts(), QStringList{"Do you want to activate the duplicate device deletion mode?"});
    QVERIFY(m_pGlobal->duplicateDeletionMode());
    QVERIFY(pLabel->isVisible());
    QCOMPARE(pLabel->text(), QStringLiteral("DUPLICATE DEVICES DELETION MODE. LOG OUT TO EXIT THIS MODE."));
    QCOMPARE(spy.count(), 1);
    // The devices pane has to learn of the mode too. The lots pane emits the signal once and the
    // tab carries it on.
    QVERIFY(tab.pTab->devicesView()->duplicateModeNoticed());
    QCOMPARE(tab.lotIds(), lots);
}

void tst_ZlcLotsView::recycleBin()
{
    m_pGlobal->setRecycleBinMode(true);
    // The mode has no say over the bin's list: its condition names live tables.
    m_pGlobal->setDuplicateDeletionMode(true);
    Tab tab(QStringLiteral("Open:1;Closed:0;Pending:0"));
    // Called on a tab that is already open on live lots, so it has to replace the list, the title
    // and the filters: the tab was opened with open lots alone and now reports the three boxes as
    // checked.
    tab.pTab->enterRecycleBin();
    Tab::settle();
    QCOMPARE(tab.pTab->windowTitle(), QStringLiteral("Recycle Bin"));
    QCOMPARE(tab.pTab->tabParams(), kAll);
    QCOMPARE(tab.lotIds(), (IdList{2001, 2002}));
    const int row = tab.rowOf(2001);
    QCOMPARE(tab.pView->modelIndex(row, ZlcLotsModel::ColTotalUnits).data().toInt(), 2);
    QCOMPARE(tab.pView->modelIndex(row, ZlcLotsModel::ColPendingUnits).data().toInt(), 1);
    QVERIFY(tab.pLots->focusedLotId() != 0);

    // Refresh only reloads the list and stays available everywhere.
    const QList<QPushButton *> buttons = tab.pLots->findChildren<QPushButton *>();
    // Collects whatever is enabled instead of testing known names, so a button added later and
    // left on in the bin makes this fail.
    QStringList enabled;
    for (QPushButton *pButton : buttons)
        if (pButton->isEnabled() && pButton->objectName() != QLatin1String("btn_Refresh"))
            enabled << pButton->objectName();
    // Sorted because the order in which findChildren() returns the buttons is not what is being
    // tested.
    enabled.sort();
    QCOMPARE(enabled, (QStringList{"btn_EmptyBin", "btn_RemLots", "btn_Restore"}));
    QVERIFY(tab.button("btn_Restore")->isVisible());
}

// ---- grid settings --------------------------------------------------------

void tst_ZlcLotsView::gridSettingsSaveAndRestore()
{
    const QString file = configFolder() + QStringLiteral("/client_tbl_lots.xml");
    {
        Tab tab(kAll);
        // 333 differs from the default width 200, so the second Tab can have it from the saved
        // file alone.
        tab.pView->columnByName("Customer")->setWidth(333);
        QVERIFY(chooseResetMenuEntry(tab, QStringLiteral("Save my settings")));
        QVERIFY(QFile::exists(file));
        // Saving writes the zoom factor and the pinning next to the XML file, under keys that
        // start with the same grid name.
        QCOMPARE(ZlcSettings::value("client_tbl_lots_zoomf").toDouble(), 1.0);
        QCOMPARE(ZlcSettings::value("client_tbl_lots_pin").toBool(), false);
    }
    Tab tab(kAll);
    QCOMPARE(tab.pView->columnByName("Customer")->width(), 333);
    QVERIFY(chooseResetMenuEntry(tab, QStringLiteral("Restore defaults")));
    Tab::settle();
    // Restoring removes the file but writes the two settings anew with their defaults, so the keys
    // are still there afterwards.
    QVERIFY(!QFile::exists(file));
    QCOMPARE(tab.pView->columnByName("Customer")->width(), 200);
    QVERIFY(ZlcSettings::contains("client_tbl_lots_zoomf"));
    QCOMPARE(ZlcSettings::value("client_tbl_lots_zoomf").toDouble(), 1.0);
    QCOMPARE(ZlcSettings::value("client_tbl_lots_pin").toBool(), false);
    // Resetting the layout must not leave the list empty.
    QVERIFY(tab.pView->rowCount() > 0);
}

void tst_ZlcLotsView::resetButtonAndPinning()
{
    // Stored before the Tab is built, because the pane applies it while opening.
    ZlcSettings::setValue("client_tbl_lots_pin", true);
    Tab tab(kAll);
    Grid *pGrid = tab.pLots->lotsGrid();
    ZlxGridResetBtn *pButton = resetButton(tab);
    QVERIFY(pButton);
    // The button is 14 pixels square and starts 15 from the right and bottom edges, which leaves a
    // gap of 1 pixel. After the resize it must sit in the same corner.
    QCOMPARE(pButton->geometry(), QRect(pGrid->width() - 15, pGrid->height() - 15, 14, 14));
    tab.window.resize(900, 500);
    tab.pTab->resize(900, 500);
    Tab::settle(50);
    QCOMPARE(pButton->geometry(), QRect(pGrid->width() - 15, pGrid->height() - 15, 14, 14));

    // The stored pinning is applied to both switches; toggling twice restores them.
    QVERIFY(tab.pView->isColumnPinningEnabled(GridPinSide::Left));
    QVERIFY(tab.pView->isColumnPinningEnabled(GridPinSide::Right));
    // One menu entry switches both sides together, so a state with one side pinned must not come
    // out of it.
    QVERIFY(chooseResetMenuEntry(tab, QStringLiteral("Toggle pinning")));
    QVERIFY(!tab.pView->isColumnPinningEnabled(GridPinSide::Left));
    QVERIFY(!tab.pView->isColumnPinningEnabled(GridPinSide::Right));
    QVERIFY(chooseResetMenuEntry(tab, QStringLiteral("Toggle pinning")));
    QVERIFY(tab.pView->isColumnPinningEnabled(GridPinSide::Left));
    QVERIFY(tab.pView->isColumnPinningEnabled(GridPinSide::Right));

    // A left click resets the grid: first row focused, list reloaded.
    tab.focusLot(tab.pView->modelIndex(3, 0).data(Qt::EditRole).toUInt());
    QTest::mouseClick(pButton, Qt::LeftButton, {}, QPoint(7, 7));
    Tab::settle();
    QCOMPARE(tab.pView->focusedRow(), 0);
    QCOMPARE(tab.pView->rowCount(), 6);
}

void tst_ZlcLotsView::nothingEditable()
{
    Tab tab(kAll);
    // No column may open an editor, whatever the user's rights; changes to a lot go through the
    // pane's own actions.
    for (GridTableColumn *pColumn : tab.pView->columns())
        QVERIFY2(!pColumn->isEditable(), qPrintable(pColumn->fieldName()));
    // A user without the edit right: a double click opens no editor either.
    m_pGlobal->setUserName(QStringLiteral("reader"));
    // A new tab is needed, so that it opens with the changed user.
    Tab readerTab(kAll);
    // The row gets the focus first, so the double click lands on a row that is already focused,
    // the case in which a grid would start editing.
    readerTab.clickRow(1);
    QTest::mouseDClick(readerTab.viewport(), Qt::LeftButton, {}, readerTab.cellPoint(1, "Customer"));
    QVERIFY(!readerTab.pView->isEditing());
}

void tst_ZlcLotsView::resetOnEmptyList()
{
    Tab tab(kAll);
    tab.setBoxes(false, false, false);
    QCOMPARE(tab.pView->rowCount(), 0);
    QTest::mouseClick(resetButton(tab), Qt::LeftButton, {}, QPoint(7, 7));
    Tab::settle();
    QCOMPARE(tab.pView->rowCount(), 0);
    // The reset focuses the first row, but here there is none: the focus must stay at -1 and the
    // lot at 0.
    QCOMPARE(tab.pView->focusedRow(), -1);
    QCOMPARE(tab.pTab->focusedLotId(), 0u);
}

// ---- the tab's relays -----------------------------------------------------

void tst_ZlcLotsView::relays()
{
    Tab tab(kAll);
    // The spies listen to the tab while the signals below are emitted by its panes, so a count
    // shows that the tab passed the signal on.
    QSignalSpy print(tab.pTab, &ZlcClientView::OnPrint);
    QSignalSpy check(tab.pTab, &ZlcClientView::OnCheckUnitInUse);
    QSignalSpy selected(tab.pTab, &ZlcClientView::OnAddLotToSelectedUnits);
    // The two calls differ in kind and have their flags the other way round, true and false
    // against false and true, so swapped or fixed arguments would be noticed.
    emit tab.pTab->unitsView()->OnPrint("units format", kUsageType::Units, "p1", "printer", true, false);
    emit tab.pLots->OnPrint("lots format", kUsageType::Lots, "p2", "", false, true);
    QCOMPARE(print.count(), 2);
    QCOMPARE(print.at(0).at(1).value<kUsageType>(), kUsageType::Units);
    QCOMPARE(print.at(0).at(0).toString(), QStringLiteral("units format"));
    QCOMPARE(print.at(0).at(4).toBool(), true);
    QCOMPARE(print.at(1).at(1).value<kUsageType>(), kUsageType::Lots);
    QCOMPARE(print.at(1).at(5).toBool(), true);
    emit tab.pTab->unitsView()->OnCheckDeleteUnit(77);
    QCOMPARE(check.count(), 1);
    QCOMPARE(check.at(0).at(0).toUInt(), 77u);

    tab.focusLot(1004);
    QTest::mouseClick(tab.button("btn_AddToSelUnits"), Qt::LeftButton);
    QCOMPARE(selected.count(), 1);
    // The button sends the focused lot, which is why lot 1004 was focused just before.
    QCOMPARE(selected.at(0).at(0).toUInt(), 1004u);

    // An in-use answer while no delete waits changes nothing.
    QSignalSpy clicked(tab.pLots, &ZlcLotsView::OnLotClicked);
    tab.pTab->OnPreventLotDelete(1004);
    Tab::settle(50);
    QCOMPARE(tab.pTab->focusedLotId(), 1004u);
    QCOMPARE(tab.pView->rowCount(), 6);
    QCOMPARE(clicked.count(), 0);

    // The tab's lots reload announces the focused lot again.
    emit tab.pTab->unitsView()->OnUnitsAddRem();
    Tab::settle();
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(tab.pTab->unitsView()->lotId(), 1004u);
}

// The enabled Export button's picture keeps its colours: one drawn grey
// and pale, as the style draws a disabled button's, reads as switched off.
// The lot is focused, so that Export is on.
void tst_ZlcLotsView::enabledButtonsLookEnabled()
{
    Tab tab(kAll);
    tab.focusLot(1001);
    QPushButton *pButton = tab.button("btn_ExpLots");
    QVERIFY(pButton->isEnabled());
    const QImage image = pButton->icon().pixmap(pButton->iconSize(), QIcon::Normal).toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    // How far the picture is from the greyed one the style makes of it for
    // a disabled button: the mean channel difference of drawn pixels (the
    // grey theme picture the button had came to 6).
    QStyleOption style;
    style.initFrom(pButton);
    // The style makes the disabled picture from this very image, so the comparison fits whatever
    // style and icon theme are in use.
    const QImage greyed = pButton->style()
                              ->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(image), &style)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
    double apart = 0;
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Mostly transparent pixels are skipped. They hardly differ in either picture and
            // would pull the mean towards 0.
            if (pixel.alpha() < 128)
                continue;
            const QColor grey = greyed.pixelColor(x, y);
            // The mean of the four channel differences. A pixel (200, 40, 40) against a grey (150,
            // 150, 150), both opaque, gives (50 + 110 + 110 + 0) / 4 = 67.5.
            apart += (qAbs(pixel.red() - grey.red()) + qAbs(pixel.green() - grey.green())
                      + qAbs(pixel.blue() - grey.blue()) + qAbs(pixel.alpha() - grey.alpha())) / 4.0;
            ++drawn;
        }
    }
    // An empty picture has to fail here, before the division by the number of drawn pixels.
    QVERIFY(drawn > 0);
    // The limit of 20 lies well above the 6 of a grey picture, so small differences between styles
    // don't matter.
    QVERIFY2(apart / drawn >= 20, qPrintable(QStringLiteral("the picture looks greyed (%1)").arg(apart / drawn, 0, 'f', 1)));
}

// The pictures the buttons fall back on where the desktop's theme has no
// icon are there once the pane is, the refresh picture it shares with the
// other panes included.
void tst_ZlcLotsView::buttonPictures()
{
    // The pictures are looked up after the pane has been built, since they need only be there from
    // then on.
    Tab tab(kAll);
    for (const char *pName : {"refresh", "print", "label", "upload", "openlot", "closelot", "bsdx"}) {
        const QString sPicture = QStringLiteral(":/btns/%1.png").arg(QLatin1String(pName));
        // QImage gives a null image for a missing resource as well as for one it can't decode, so
        // both cases fail, and the message names the picture.
        QVERIFY2(!QImage(sPicture).isNull(), qPrintable(sPicture));
    }
}

// Builds a QApplication, which the widgets of this test need.
QTEST_MAIN(tst_ZlcLotsView)
#include "tst_zlclotsview.moc"
