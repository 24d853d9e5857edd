// The erasable devices tab over the test database, offscreen: the device
// list under both filters and audits, the counts, the restore text, code
// links and the dialogs they open, the right to sign and the signing
// itself through the real certificate dialog, export, the units handed to
// "Selected units", and the grid's sorting threshold, reset and settings.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <algorithm>

#include "export/zlcexportdlg.h"
#include "devices/zlceraseddlg.h"
#include "lots/zlcerasabledevsview.h"
#include "lots/zlcerasablesmodel.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqtitangridcfg.h"

#include "support/modalanswerer.h"

#include "erasablefixture.h"
#include "defectdialogseen.h"
#include "support/modalanswerer.h"
#include "widgets/resetmenu.h"
#include "platform/zlcsettings.h"

namespace {

using ErasableFixture::scalar;

// Builds the erasable devices view for a lot and an optional restore text, shows it, and offers
// the tests lookups by device ID and real mouse clicks on cells. By default it opens lot 17 with
// no restore text. The rows of the grid may be data rows or group rows, and the lookups by ID skip
// the latter.
struct Tab {
    QWidget window;
    ZlcErasableDevsView *pTab;
    GridTableView *pView;

    explicit Tab(quint32 nLotId = 17, const QString &sParams = QString())
    {
        window.resize(1300, 600);
        pTab = new ZlcErasableDevsView(&window, nLotId, sParams);
        pTab->resize(1300, 600);
        pView = pTab->devicesTableView();
        window.show();
        // Only warns: tests that merely read data can go on, while clicks depend on a window that
        // is shown and laid out.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the tab was not exposed");
    }
    // Leaves out group rows and sorts, so the result compares directly with range() whatever the
    // grid's sorting or grouping.
    QList<uint> ids() const
    {
        QList<uint> list;
        for (int row = 0; row < pView->rowCount(); ++row)
            if (pView->isDataRow(row))
                list << cell(row, ZlcErasablesModel::ColId).toUInt();
        std::sort(list.begin(), list.end());
        return list;
    }
    // The edit role gives the value as stored. For the observation codes the display role differs:
    // it gives the HTML links.
    QVariant cell(int row, int column, int role = Qt::EditRole) const
    {
        return pView->modelIndex(row, column).data(role);
    }
    // Returns the grid row of a device, or -1 when the filters or the audit keep it out of the
    // list.
    int rowOf(uint nId) const
    {
        for (int row = 0; row < pView->rowCount(); ++row)
            if (pView->isDataRow(row) && cell(row, ZlcErasablesModel::ColId).toUInt() == nId)
                return row;
        return -1;
    }
    template <class T> T *child(const char *pName) const { return pTab->findChild<T *>(QLatin1String(pName)); }
    QCheckBox *secured() const { return child<QCheckBox>("chk_ShowSecured"); }
    QCheckBox *notSecured() const { return child<QCheckBox>("chk_ShowNotSecured"); }
    QPushButton *button(const char *pName) const { return child<QPushButton>(pName); }
    QComboBox *lots() const { return child<QComboBox>("cmb_Lot"); }
    // Finds the lot by the ID in the first column of the combo's model and selects it as a user
    // would. An ID that is not offered leaves the choice as it is.
    void chooseLot(uint nLotId) const
    {
        for (int row = 0; row < lots()->count(); ++row)
            if (lots()->model()->index(row, 0).data().toUInt() == nLotId)
                lots()->setCurrentIndex(row);
    }
    // A table view receives its mouse events on the viewport, so clicks have to be sent there and
    // not to the grid.
    QWidget *viewport() const { return pView->grid()->findChild<QTableView *>()->viewport(); }
    // Gives the centre of a cell, or with dx of 0 or more a point that many pixels from its left
    // edge: a cell starting at x = 300 with dx = 8 gives 308. The rectangle is in grid coordinates
    // and is mapped to the viewport, where the click is sent.
    QPoint cellPoint(int row, int column, int dx = -1) const
    {
        const QRect rect = pView->cellRect(row, pView->column(column));
        const QPoint point = dx < 0 ? rect.center() : QPoint(rect.left() + dx, rect.center().y());
        return viewport()->mapFrom(pView->grid(), point);
    }
    // Ctrl+clicks add rows to the selection in click order.
    void selectByClicks(const QList<uint> &ids) const
    {
        bool bFirst = true;
        for (uint nId : ids) {
            // The first click has no modifier and so replaces an earlier selection. The Serial
            // column is used because a click on the codes column could hit a link and open a
            // dialog.
            QTest::mouseClick(viewport(), Qt::LeftButton, bFirst ? Qt::NoModifier : Qt::ControlModifier,
                              cellPoint(rowOf(nId), ZlcErasablesModel::ColSerial));
            bFirst = false;
        }
    }
    ZlxGridResetBtn *resetButton() const { return pView->grid()->findChild<ZlxGridResetBtn *>(); }
};

// Not a from-to range: it takes the listed IDs and sorts them, so {3, 1} becomes {1, 3}, the order
// in which Tab::ids() returns them.
QList<uint> range(std::initializer_list<uint> ids)
{
    QList<uint> list(ids);
    std::sort(list.begin(), list.end());
    return list;
}

// The session's count of SELECT statements so far; reading it adds one.
int selectsSoFar()
{
    // These are counters of a single connection, so a difference between two readings covers the
    // tab's queries only as long as the tab and scalar() use the same one.
    return scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE "
                                 "VARIABLE_NAME = 'COM_SELECT'"))
        .toInt();
}

} // namespace

// The fixture session is opened once for all tests and started anew before each. Tests that change
// units or devices in the database write the rows back at their end, since later tests count on
// the same lists.
class tst_ZlcErasableDevsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void listAndCounts_data();
    void listAndCounts();
    void blankLot();
    void restoreStrings_data();
    void restoreStrings();
    void singleAuditing();
    void codeLinksPerAudit_data();
    void codeLinksPerAudit();
    void linksAreEscaped();
    void pictureKeysReadOncePerLoad();
    void signingRight_data();
    void signingRight();
    void signingWithoutKey();
    void signingDegaussed();
    void exportAndSelectedUnits();
    void sortingThreshold();
    void resetAndGroupCounts();
    void gridSettings();

private:
    ErasableFixture::Session m_session;
};

void tst_ZlcErasableDevsView::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    // The view's signals carry these enums, and a signal spy can record such arguments only when
    // their types are registered.
    qRegisterMetaType<kUsageType>();
    qRegisterMetaType<kExpFileType>();
    QVERIFY(m_session.open());
}

void tst_ZlcErasableDevsView::init()
{
    m_session.startTest();
    // signingDegaussed gives the global object another key. Setting it before each test keeps that
    // one from carrying over.
    m_session.global()->setCipherKey(QByteArray());
}

void tst_ZlcErasableDevsView::cleanupTestCase()
{
    m_session.close();
}

// ---- the list --------------------------------------------------------------

void tst_ZlcErasableDevsView::listAndCounts_data()
{
    // The seven secured and the six unsecured devices have no ID in common and together make the
    // thirteen of the first row.
    QTest::addColumn<bool>("secured");
    QTest::addColumn<bool>("notSecured");
    QTest::addColumn<QList<uint>>("ids");
    QTest::newRow("both") << true << true << range({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 40, 41});
    QTest::newRow("secured") << true << false << range({4, 6, 7, 8, 9, 11, 41});
    QTest::newRow("not secured") << false << true << range({1, 2, 3, 5, 10, 40});
    QTest::newRow("neither") << false << false << QList<uint>();
}

void tst_ZlcErasableDevsView::listAndCounts()
{
    QFETCH(bool, secured);
    QFETCH(bool, notSecured);
    QFETCH(QList<uint>, ids);
    Tab tab;
    // The list is read below without any waiting, so a checkbox must take effect before setChecked
    // returns.
    tab.secured()->setChecked(secured);
    tab.notSecured()->setChecked(notSecured);
    QCOMPARE(tab.ids(), ids);
    // Both counts describe the whole lot, not the visible rows: they stay at 7 and 6 even when
    // neither box is checked and the list is empty.
    QCOMPARE(tab.secured()->text(), QStringLiteral("Secured (7)"));
    QCOMPARE(tab.notSecured()->text(), QStringLiteral("Not secured (6)"));

    // Erased 2 or 3: by the outside product when its report is stored, else ours.
    const QHash<uint, QString> software{{3, "Kelvaro"}, {4, "Kelvaro"}, {9, "External"}, {10, "WipeDrive"},
                                        {11, "WipeDrive"}};
    for (uint nId : ids) {
        const int row = tab.rowOf(nId);
        // A device not in the hash gives an empty string, so this also checks that the remaining
        // devices name no software.
        QCOMPARE(tab.cell(row, ZlcErasablesModel::ColSoftware).toString(), software.value(nId));
        const bool bSecured = ZlcErasablesModel::isSecured(tab.cell(row, ZlcErasablesModel::ColErased).toInt());
        const QColor colour = tab.cell(row, ZlcErasablesModel::ColErased, Qt::ForegroundRole).value<QBrush>().color();
        // Secured devices are green and the others red. The expected ID lists above settle
        // independently which devices belong to which group.
        QCOMPARE(colour, bSecured ? QColor(76, 153, 0) : QColor(199, 0, 0));
        QCOMPARE(tab.cell(row, ZlcErasablesModel::ColCategory).toString(), QStringLiteral("STORAGE"));
    }
}

void tst_ZlcErasableDevsView::blankLot()
{
    Tab tab(0);
    QCOMPARE(tab.lots()->currentIndex(), 0);
    QCOMPARE(tab.pView->rowCount(), 0);
    QCOMPARE(tab.secured()->text(), QStringLiteral("Secured (0)"));
    QCOMPARE(tab.notSecured()->text(), QStringLiteral("Not secured (0)"));
    // Refresh is not in this list; only its icon is checked below. QVERIFY2 prints the name of the
    // button that failed.
    for (const char *pName : {"btn_EdtDev", "btn_PrtDevs", "btn_ExpDevs", "btn_AddToSelUnits"})
        QVERIFY2(!tab.button(pName)->isEnabled(), pName);
    for (const char *pName : {"btn_EdtDev", "btn_PrtDevs", "btn_ExpDevs", "btn_AddToSelUnits", "btn_RefreshData"})
        QVERIFY2(!tab.button(pName)->icon().isNull(), pName);

    // Choosing a lot lists it and enables the buttons.
    tab.chooseLot(17);
    QCOMPARE(tab.pTab->lotId(), 17u);
    QTRY_VERIFY(tab.button("btn_PrtDevs")->isEnabled());
    QCOMPARE(tab.secured()->text(), QStringLiteral("Secured (7)"));
    // Row 0 is the blank entry. Choosing it must undo everything the lot brought: the ID, the rows
    // and the enabled buttons.
    tab.lots()->setCurrentIndex(0);
    QCOMPARE(tab.pTab->lotId(), 0u);
    QCOMPARE(tab.pView->rowCount(), 0);
    QVERIFY(!tab.button("btn_PrtDevs")->isEnabled());
}

// Each row pairs the lot handed to the constructor with a saved text, and gives the lot and
// filters expected from the two together.
void tst_ZlcErasableDevsView::restoreStrings_data()
{
    QTest::addColumn<uint>("handed");
    QTest::addColumn<QString>("params");
    QTest::addColumn<uint>("lot");
    QTest::addColumn<bool>("secured");
    QTest::addColumn<bool>("notSecured");
    QTest::newRow("empty") << 17u << "" << 17u << true << true;
    QTest::newRow("lot 17, secured only") << 0u << "LotID:17;Secured:1;NotSecured:0" << 17u << true << false;
    // The lot in the text wins over the one handed in: 17, not 18.
    QTest::newRow("not secured only") << 18u << "LotID:17;Secured:0;NotSecured:1" << 17u << false << true;
    // With fewer than three parts both filters end up off, even though the text says Secured:1.
    // The lot is 17 either way, as the text and the constructor agree on it.
    QTest::newRow("two parts") << 17u << "LotID:17;Secured:1" << 17u << false << false;
    // Three parts, but without names and colons the values are not taken, and both filters are off
    // again.
    QTest::newRow("parts without colons") << 17u << "17;1;1" << 17u << false << false;
    // Lot 19 is closed and cannot be selected, so the lot handed in takes its place. The filters
    // still come from the text.
    QTest::newRow("closed lot, open one handed") << 18u << "LotID:19;Secured:1;NotSecured:1" << 18u << true << true;
    // Neither source gives an open lot, which leaves the blank entry, lot 0.
    QTest::newRow("closed lot, closed one handed") << 19u << "LotID:19;Secured:1;NotSecured:1" << 0u << true << true;
    // A lot that is no number falls back to the one handed in, and the filters are still read.
    QTest::newRow("not a number") << 18u << "LotID:x;Secured:1;NotSecured:1" << 18u << true << true;
}

void tst_ZlcErasableDevsView::restoreStrings()
{
    QFETCH(uint, handed);
    QFETCH(QString, params);
    QFETCH(uint, lot);
    QFETCH(bool, secured);
    QFETCH(bool, notSecured);
    Tab tab(handed, params);
    QCOMPARE(tab.pTab->lotId(), lot);
    // The view's own lot and the one chosen in the combo must agree, also after a fallback.
    QCOMPARE(tab.lots()->model()->index(tab.lots()->currentIndex(), 0).data().toUInt(), lot);
    QCOMPARE(tab.secured()->isChecked(), secured);
    QCOMPARE(tab.notSecured()->isChecked(), notSecured);
    // The text written out describes the state reached, not the text that came in: lot 18 handed
    // in with LotID:19 gives LotID:18;Secured:1;NotSecured:1.
    const QString expected = QStringLiteral("LotID:%1;Secured:%2;NotSecured:%3").arg(lot).arg(int(secured)).arg(int(notSecured));
    QCOMPARE(tab.pTab->tabParams(), expected);
    // A well-formed text for an open lot must come out unchanged, and its filters must already
    // apply to the list.
    if (params == QLatin1String("LotID:17;Secured:1;NotSecured:0")) {
        QCOMPARE(tab.pTab->tabParams(), params);
        QCOMPARE(tab.ids(), range({4, 6, 7, 8, 9, 11, 41}));
    }
    // Only open lots are offered, behind the blank row.
    QCOMPARE(tab.lots()->count(), 5);
    QCOMPARE(tab.lots()->itemText(1), QStringLiteral("N17  -  Acme  -  drives"));
}

// ---- audits and links -------------------------------------------------------

void tst_ZlcErasableDevsView::singleAuditing()
{
    Tab tab;
    // isHidden is true only for a widget that was hidden itself, so an ancestor that is not shown
    // cannot satisfy this check.
    QVERIFY(tab.child<QRadioButton>("rbt_1stAudit")->isHidden());
    QVERIFY(tab.child<QRadioButton>("rbt_2ndAudit")->isHidden());
    // Even a checked 2nd-audit button shows the 1st audit.
    tab.child<QRadioButton>("rbt_2ndAudit")->setChecked(true);
    QCOMPARE(tab.ids(), range({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 40, 41}));
    const int row = tab.rowOf(1);
    QCOMPARE(tab.cell(row, ZlcErasablesModel::ColObservNotes).toString(), QStringLiteral("first notes"));
    // The stored codes are separated by spaces. The display text turns each into a link of its
    // own.
    QCOMPARE(tab.cell(row, ZlcErasablesModel::ColObservCodes).toString(), QStringLiteral("3B1 AX2"));
    // Pictures without audit numbers count for the 1st audit.
    QVERIFY(tab.cell(row, ZlcErasablesModel::ColObservCodes, Qt::DisplayRole).toString().contains(
        QStringLiteral("<a href='3B1' style=\"color:#0063B1; text-decoration:none\" >3B1</a>")));
}

void tst_ZlcErasableDevsView::codeLinksPerAudit_data()
{
    QTest::addColumn<bool>("secondAudit");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("audit");
    // The colour tells what a click will open: a blue code leads to the pictures of the defect, a
    // black one to the description of the code. The description is expected with -1 as its audit.
    QTest::newRow("1st audit") << false << "#0063B1" << "Unit defect pictures" << 0;
    QTest::newRow("2nd audit") << true << "#000000" << "Error code description" << -1;
}

// Unit 1207 has the code 3B1 in both audits but a picture for it only in the first, so the same
// code must differ in colour and in the dialog it opens.
void tst_ZlcErasableDevsView::codeLinksPerAudit()
{
    QFETCH(bool, secondAudit);
    QFETCH(QString, colour);
    QFETCH(QString, title);
    QFETCH(int, audit);
    // Double auditing has to be on before the tab is built, otherwise the audit buttons stay
    // hidden.
    m_session.login("master", true);
    Tab tab;
    auto *pSecond = tab.child<QRadioButton>("rbt_2ndAudit");
    QVERIFY(pSecond->isVisible());
    if (secondAudit)
        QTest::mouseClick(pSecond, Qt::LeftButton, {}, QPoint(6, pSecond->height() / 2));
    QCOMPARE(tab.ids(), secondAudit ? range({20, 21}) : range({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 40, 41}));
    const int row = tab.rowOf(secondAudit ? 20 : 1);
    QCOMPARE(tab.cell(row, ZlcErasablesModel::ColObservNotes).toString(),
             secondAudit ? QStringLiteral("second notes") : QStringLiteral("first notes"));
    const QString sLinks = tab.cell(row, ZlcErasablesModel::ColObservCodes, Qt::DisplayRole).toString();
    // Only the beginning is compared, because the links of further codes may follow in the same
    // cell.
    QVERIFY2(sLinks.startsWith(
                 QStringLiteral("<a href='3B1' style=\"color:%1; text-decoration:none\" >3B1</a>").arg(colour)),
             qPrintable(sLinks));

    DefectDialogSeen seen;
    ModalAnswerer catcher;
    catchDefectDialogs(catcher, seen);
    // Eight pixels from the left edge of the cell lies on the first link. The centre could miss
    // the text altogether.
    QTest::mouseClick(tab.viewport(), Qt::LeftButton, {}, tab.cellPoint(row, ZlcErasablesModel::ColObservCodes, 8));
    // Polls for the dialog, since it need not have opened by the time the click returns.
    QTRY_COMPARE(catcher.dialogs.size(), 1);
    QCOMPARE(seen.sTitle, title);
    QCOMPARE(seen.nUnit, 1207u);
    QCOMPARE(seen.sCode, QStringLiteral("3B1"));
    QCOMPARE(seen.nAudit, audit);
}

void tst_ZlcErasableDevsView::linksAreEscaped()
{
    // The doubled apostrophe is SQL for a single one, so the unit now holds A<b> Q'x, two codes
    // split at the space.
    QVERIFY(TestDb::exec(QStringLiteral("UPDATE Units SET ObservCodes = 'A<b> Q''x' WHERE UnitID = 1209"),
                         TestDb::sharedConnection()));
    Tab tab;
    const QString sLinks = tab.cell(tab.rowOf(40), ZlcErasablesModel::ColObservCodes, Qt::DisplayRole).toString();
    // The href is wrapped in single quotes, so the apostrophe in Q'x has to become &#39; or it
    // would end the attribute early. The angle brackets would otherwise be taken for a tag.
    QCOMPARE(sLinks, QStringLiteral("<a href='A&lt;b&gt;' style=\"color:#000000; text-decoration:none\" >A&lt;b&gt;</a> "
                                    "<a href='Q&#39;x' style=\"color:#000000; text-decoration:none\" >Q&#39;x</a>"));
    // A click opens the code as stored.
    DefectDialogSeen seen;
    ModalAnswerer catcher;
    catchDefectDialogs(catcher, seen);
    QTest::mouseClick(tab.viewport(), Qt::LeftButton, {}, tab.cellPoint(tab.rowOf(40), ZlcErasablesModel::ColObservCodes, 8));
    QTRY_COMPARE(catcher.dialogs.size(), 1);
    QCOMPARE(seen.nUnit, 1209u);
    QCOMPARE(seen.sCode, QStringLiteral("A<b>"));
    // Clears the altered codes, since other tests read the same unit.
    QVERIFY(TestDb::exec(QStringLiteral("UPDATE Units SET ObservCodes = '' WHERE UnitID = 1209"),
                         TestDb::sharedConnection()));
}

// Colours come from the key list of the load; painting asks the server nothing.
void tst_ZlcErasableDevsView::pictureKeysReadOncePerLoad()
{
    Tab tab;
    int before = selectsSoFar();
    // Reading the counter is a SELECT too. Two readings with nothing between them, say 10 and 11,
    // give the baseline of 1 that is contained in every later difference.
    const int baseline = selectsSoFar() - before;
    before = selectsSoFar();
    tab.pTab->OnLoadDevs();
    const int smallLoad = selectsSoFar() - before;
    tab.chooseLot(20);
    QCOMPARE(tab.pView->rowCount(), 4999);
    // Read after the lot was chosen, so that only the explicit reload is measured and not the
    // queries of changing the lot.
    before = selectsSoFar();
    tab.pTab->OnLoadDevs();
    // 4999 devices must take as many queries as the 13 of lot 17. One query per row would add
    // thousands.
    QCOMPARE(selectsSoFar() - before, smallLoad);

    tab.chooseLot(17);
    before = selectsSoFar();
    for (int row = 0; row < tab.pView->rowCount(); ++row)
        tab.cell(row, ZlcErasablesModel::ColObservCodes, Qt::DisplayRole);
    // repaint() paints before it returns, whereas update() would only schedule it, and the
    // painting would then fall outside the count.
    tab.viewport()->repaint();
    QCOMPARE(selectsSoFar() - before, baseline);
}

// ---- signing ----------------------------------------------------------------

void tst_ZlcErasableDevsView::signingRight_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QList<uint>>("selection");
    QTest::addColumn<bool>("enabled");
    const QList<uint> unsecured{1, 2};
    QTest::newRow("master administrator") << "master" << unsecured << true;
    QTest::newRow("administrator") << "admin" << unsecured << true;
    QTest::newRow("user with the unit-edit right") << "editor" << unsecured << true;
    QTest::newRow("user without it") << "viewer" << unsecured << false;
    QTest::newRow("unknown user") << "stranger" << unsecured << false;
    QTest::newRow("a secured drive among them") << "master" << QList<uint>{1, 4} << false;
    QTest::newRow("a secured drive alone") << "admin" << QList<uint>{9} << false;
}

void tst_ZlcErasableDevsView::signingRight()
{
    QFETCH(QString, user);
    QFETCH(QList<uint>, selection);
    QFETCH(bool, enabled);
    m_session.login(user.toLatin1().constData());
    Tab tab;
    tab.selectByClicks(selection);
    // Makes sure that every click landed on its row, so a wrong button state below cannot come
    // from an incomplete selection.
    QCOMPARE(tab.pView->selection()->count(), selection.size());
    QTRY_COMPARE(tab.button("btn_EdtDev")->isEnabled(), enabled);
    // Printing asks for neither the right nor an unsecured selection, so it is enabled in every
    // row.
    QVERIFY(tab.button("btn_PrtDevs")->isEnabled());
}

void tst_ZlcErasableDevsView::signingWithoutKey()
{
    Tab tab;
    tab.selectByClicks({1});
    QTRY_VERIFY(tab.button("btn_EdtDev")->isEnabled());
    ModalAnswerer answerer;
    // The certificate dialog is registered although none is expected: if it opened, it would be
    // recorded and the last check would fail.
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcErasedDlg");
    QTest::mouseClick(tab.button("btn_EdtDev"), Qt::LeftButton);
    QCOMPARE(answerer.titles(), QStringList{"Stalwen Manager"});
    QCOMPARE(answerer.texts(), QStringList{"Unable to sign certificates. Maybe you are connecting to the server "
                                         "remotely?\nPlease check your connection to the server and restart the "
                                         "application."});
    QCOMPARE(answerer.dialogs.size(), 0);
}

// Signs two drives as degaussed by filling in the real certificate dialog, then follows the result
// into the table, the grid and the count.
void tst_ZlcErasableDevsView::signingDegaussed()
{
    m_session.global()->setCipherKey(QByteArrayLiteral("station-key-for-tests"));
    Tab tab;
    // Deliberately not in ascending order, so that the check of the handed IDs can tell click
    // order from sorted order.
    tab.selectByClicks({5, 2});
    QTRY_VERIFY(tab.button("btn_EdtDev")->isEnabled());
    QList<quint32> handed;
    ModalAnswerer answerer;
    // Runs inside the dialog's modal loop, before the click on btn_EdtDev returns. The captured
    // list is declared outside because the dialog must not be used once it has closed.
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcErasedDlg", [&](QDialog *pDialog) {
        auto *pErased = static_cast<ZlcErasedDlg *>(pDialog);
        handed = pErased->deviceIds();
        auto *pUsers = pErased->findChild<QComboBox *>(QStringLiteral("cmb_User"));
        pUsers->setCurrentIndex(pUsers->findText(QStringLiteral("editor")));
        auto *pPassword = pErased->findChild<QLineEdit *>(QStringLiteral("lne_Password"));
        QTest::keyClicks(pPassword, QStringLiteral("secret"));
        QTest::keyClick(pPassword, Qt::Key_Return);
        auto *pMode = pErased->findChild<QRadioButton *>(QStringLiteral("rbt_Degaussed"));
        QTest::mouseClick(pMode, Qt::LeftButton, {}, QPoint(6, pMode->height() / 2));
        QTest::mouseClick(pErased->findChild<QPushButton *>(QStringLiteral("btn_Ok")), Qt::LeftButton);
    });
    QTest::mouseClick(tab.button("btn_EdtDev"), Qt::LeftButton);
    QCOMPARE(answerer.dialogs.size(), 1);
    QCOMPARE(handed, (QList<quint32>{5, 2}));
    QCOMPARE(scalar(QStringLiteral("SELECT Erased FROM Units_Devices WHERE ID = 2")).toInt(), 5);
    // The grid was read again: both drives are degaussed now, so secured.
    QCOMPARE(tab.cell(tab.rowOf(2), ZlcErasablesModel::ColErased).toInt(), 5);
    QCOMPARE(tab.cell(tab.rowOf(5), ZlcErasablesModel::ColErased).toInt(), 5);
    // Seven secured drives before, plus devices 2 and 5.
    QCOMPARE(tab.secured()->text(), QStringLiteral("Secured (9)"));
    // One expression restores both rows: device 2 goes back to 1 and device 5 to 4, two states
    // that count as not secured. Without it the counts of 7 and 6 would no longer hold.
    QVERIFY(TestDb::exec(QStringLiteral("UPDATE Units_Devices SET Erased = ID - 1, Type = 0, Data = '' "
                                        "WHERE ID IN (2, 5)"),
                         TestDb::sharedConnection()));
}

// ---- export and selected units ---------------------------------------------

void tst_ZlcErasableDevsView::exportAndSelectedUnits()
{
    Tab tab;
    QSignalSpy exported(tab.pTab, &ZlcErasableDevsView::OnExport);
    QSignalSpy added(tab.pTab, &ZlcErasableDevsView::OnAddUnitsToSelectedUnits);
    ModalAnswerer answerer;
    // The export dialog is accepted as it comes up, without changing anything in it.
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcExportDlg", [&](QDialog *pDialog) { pDialog->accept(); });
    QTest::mouseClick(tab.button("btn_ExpDevs"), Qt::LeftButton);
    QCOMPARE(answerer.dialogs.size(), 1);
    QCOMPARE(exported.count(), 1);
    QCOMPARE(exported.first().at(1).value<kUsageType>(), kUsageType::ErasableDevices);
    // The lot travels as text in the third argument, after the usage type.
    QCOMPARE(exported.first().at(2).toString(), QStringLiteral("17"));

    tab.selectByClicks({40, 3, 41});
    QTest::mouseClick(tab.button("btn_AddToSelUnits"), Qt::LeftButton);
    QCOMPARE(added.count(), 1);
    // One entry per selected device, in click order and with repeats kept: devices 40 and 41 both
    // belong to unit 1209, so it appears twice.
    QCOMPARE(added.first().at(0).toStringList(), (QStringList{"1209", "1207", "1209"}));
}

// ---- the grid -------------------------------------------------------------

void tst_ZlcErasableDevsView::sortingThreshold()
{
    Tab tab(20);
    QCOMPARE(tab.pView->rowCount(), 4999);
    QTRY_VERIFY(tab.pView->isSortingEnabled());
    GridTableColumn *pSerial = tab.pView->column(ZlcErasablesModel::ColSerial);
    pSerial->setSortOrder(GridSortOrder::Descending);
    QVERIFY(ResetMenu::choose(tab.resetButton(), QStringLiteral("Save my settings")));
    // The descending order is now only in the saved layout. Clearing it in the grid means that a
    // sorted list further down must have come from there.
    tab.pView->clearSorting();

    tab.chooseLot(21);
    QCOMPARE(tab.pView->rowCount(), 5000);
    // Gives a late switch-on of sorting time to happen; otherwise the negative check could pass
    // too early.
    QTest::qWait(50);
    QVERIFY(!tab.pView->isSortingEnabled());

    tab.chooseLot(20);
    QTRY_VERIFY(tab.pView->isSortingEnabled());
    QCOMPARE(tab.pView->sortColumn(), tab.pView->column(ZlcErasablesModel::ColSerial));
    // The highest serial comes first, so the restored order has really been applied to the rows
    // and not just marked on the column.
    QCOMPARE(tab.cell(0, ZlcErasablesModel::ColSerial).toString(), QStringLiteral("S04999"));
}

void tst_ZlcErasableDevsView::resetAndGroupCounts()
{
    Tab tab;
    QVERIFY(!tab.pView->isGroupPanelVisible());
    // A plain click on the button shows the group panel; its menu is used only through ResetMenu.
    QTest::mouseClick(tab.resetButton(), Qt::LeftButton);
    QVERIFY(tab.pView->isGroupPanelVisible());
    // The rows stay as loaded.
    QCOMPARE(tab.ids(), range({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 40, 41}));
    QCOMPARE(tab.pView->column(ZlcErasablesModel::ColErased)->caption(), QStringLiteral("Secured"));
    QVERIFY(!tab.pView->column(ZlcErasablesModel::ColHwId)->isVisible());

    tab.pView->column(ZlcErasablesModel::ColUnitId)->setGroupIndex(0);
    QStringList groups;
    for (int row = 0; row < tab.pView->rowCount(); ++row)
        if (tab.pView->isGroupRow(row))
            groups << tab.pView->groupRowText(row);
    std::sort(groups.begin(), groups.end());
    // Devices 1 to 11 belong to unit 1207, and 40 and 41 to unit 1209, which gives 11 and 2. The
    // texts are sorted first, so the order of the groups does not matter.
    QCOMPARE(groups, (QStringList{"Unit ID: 1207 (Count: 11)", "Unit ID: 1209 (Count: 2)"}));
}

void tst_ZlcErasableDevsView::gridSettings()
{
    // Written before the tab is built, since the view takes up its zoom while it is being created.
    ZlcSettings::setValue(QStringLiteral("erasable_tbl_devs_zoomf"), 1.5);
    Tab tab;
    QCOMPARE(tab.pView->zoomFactor(), 1.5);
    QVERIFY(ResetMenu::choose(tab.resetButton(), QStringLiteral("Toggle pinning")));
    QVERIFY(ResetMenu::choose(tab.resetButton(), QStringLiteral("Save my settings")));
    QVERIFY(ZlxQtitanGridCfg::layoutExists(QLatin1String(ErasableFixture::kLayout)));
    QCOMPARE(ZlcSettings::value(QStringLiteral("erasable_tbl_devs_zoomf")).toDouble(), 1.5);
    // The grid starts unpinned here, so one toggle followed by saving must store true.
    QCOMPARE(ZlcSettings::value(QStringLiteral("erasable_tbl_devs_pin")).toBool(), true);

    QVERIFY(ResetMenu::choose(tab.resetButton(), QStringLiteral("Restore defaults")));
    // Restoring the defaults removes the saved layout altogether and also writes the default zoom
    // and pin state back to the settings.
    QVERIFY(!ZlxQtitanGridCfg::layoutExists(QLatin1String(ErasableFixture::kLayout)));
    QCOMPARE(ZlcSettings::value(QStringLiteral("erasable_tbl_devs_zoomf")).toDouble(), 1.0);
    QCOMPARE(ZlcSettings::value(QStringLiteral("erasable_tbl_devs_pin")).toBool(), false);
    QCOMPARE(tab.pView->zoomFactor(), 1.0);
    QVERIFY(!ZlxQtitanGridCfg::isPinned(tab.pView));
    QVERIFY(tab.pView->isGroupPanelVisible());
    QCOMPARE(tab.ids(), range({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 40, 41}));

    // Closing the tab keeps the layout.
    delete tab.pTab;
    // The layout was gone after the defaults were restored, so finding it now means that it was
    // written while the view was being destroyed. pView is no longer valid at this point.
    QVERIFY(ZlxQtitanGridCfg::layoutExists(QLatin1String(ErasableFixture::kLayout)));
}

// Supplies main() with a QApplication, which the widgets need. The .moc include must stay, as the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_ZlcErasableDevsView)
#include "tst_zlcerasabledevsview.moc"
