// A shop's database that db/upgrade has not reached (no kept counts, no byte
// copies, no keys of the product type and the manufacturer alone) holds the
// demo's rows, and so does one made from today's schema. The administrator
// goes through both alike: the lots tab at login, its reload, an open lot's
// units and their choice lists, the lot's units in "Selected units" with
// their lists, and the recycle bin. Both must show the same, with no box but
// the bin's own question.

#include "support/mainwindowfixture.h"
#include "support/modalanswerer.h"

#include "core/schemafeatures.h"
#include "lots/tabfixture.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "lots/zlcunitsview.h"
#include "selection/zlcselunitsview.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace MainWindowFixture;

namespace {

// What the two walks saw, each screen under its name.
using Screens = QMap<QString, QStringList>;

const char kBinQuestion[] = "Close other tabs and open the Recycle Bin?";

// The demo's lot in the bin.
const uint kBinLot = 1012;

// The choice lists a units grid reads from the units: the editor's own list
// for product types and manufacturers, the list the column rests on (read
// again when its editor closes) for grades and users.
const struct {
    const char *pColumn;
    bool bEditorItems;
} kChoiceLists[] = {{"ProductType", true}, {"Manufacturer", true}, {"Grade", false}, {"User", false}};

QStringList texts(const QAbstractItemModel *pList, int column = 0)
{
    QStringList result;
    for (int row = 0; pList && row < pList->rowCount(); ++row)
        result << pList->index(row, column).data(Qt::DisplayRole).toString();
    return result;
}

// Every data row as its shown columns' texts, in the grid's order, and the
// footer's summaries.
QStringList shownRows(GridTableView *pView)
{
    QStringList rows;
    for (int row = 0; row < pView->rowCount(); ++row) {
        if (!pView->isDataRow(row))
            continue;
        QStringList cells;
        for (GridTableColumn *pColumn : pView->columns()) {
            if (pColumn->isVisible())
                cells << pView->modelIndex(row, pColumn->modelColumn()).data(Qt::DisplayRole).toString();
        }
        rows << cells.join(QLatin1Char('|'));
    }
    // The server's plan picks the lots' order, which no grid sort fixes.
    rows.sort();
    QStringList footers;
    for (GridTableColumn *pColumn : pView->columns()) {
        if (pColumn->isVisible())
            footers << pView->footerText(pColumn);
    }
    rows << QStringLiteral("footer: ") + footers.join(QLatin1Char('|'));
    return rows;
}

QTableView *tableOf(GridTableView *pView)
{
    return pView->grid()->findChild<QTableView *>();
}

void clickCell(GridTableView *pView, int row, GridTableColumn *pColumn)
{
    pView->scrollToRow(row);
    QTableView *pTable = tableOf(pView);
    const QPoint at = pTable->viewport()->mapFrom(pView->grid(), pView->cellRect(row, pColumn).center());
    QTest::mouseClick(pTable->viewport(), Qt::LeftButton, {}, at);
}

// The grid's open combo editor: the shown one (a closed editor may still
// wait for its deletion).
QComboBox *openCombo(GridTableView *pView)
{
    for (QComboBox *pCombo : pView->grid()->findChildren<QComboBox *>()) {
        if (pCombo->isVisible())
            return pCombo;
    }
    return nullptr;
}

} // namespace

class tst_DatabaseBeforeUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameScreens_data();
    void sameScreens();
    void noBoxButTheBinQuestion_data();
    void noBoxButTheBinQuestion();

private:
    // The walk on sDatabase, into m_screens under sSchema.
    void walk(const QString &sSchema, const QString &sDatabase, const SchemaFeatures &expected);
    void openLot(uint nLotId, const QString &sPrefix, Screens &screens);
    void readChoiceLists(GridTableView *pView, const QString &sPrefix, Screens &screens);
    ZlcClientView *lotsTab() const { return m_pWindow->findChild<ZlcClientView *>(); }

    QMap<QString, Screens> m_screens;
    QMap<QString, QStringList> m_boxes;
    QMenuBar *m_pMenuBar = nullptr;
    ZlcMainWindow *m_pWindow = nullptr;
};

void tst_DatabaseBeforeUpgrade::initTestCase()
{
    TESTDB_REQUIRE();
    const QStringList demo{QStringLiteral("db/agentlog.sql"), QStringLiteral("db/demo.sql")};
    const QString before = TestDb::createDatabaseBeforeUpgrade(demo, QStringLiteral("_before"));
    const QString today = TestDb::createDatabase(demo, QStringLiteral("_today"));
    QVERIFY(!before.isEmpty() && !today.isEmpty());
    walk(QStringLiteral("before"), before, SchemaFeatures());
    walk(QStringLiteral("today"), today, SchemaFeatures{true, true, true, true});
}

void tst_DatabaseBeforeUpgrade::cleanupTestCase()
{
    delete m_pWindow;
    delete m_pMenuBar;
    TestDb::close(TestDb::sharedConnection());
    ZlcGlobal::setDatabaseNameOverrideForTests(QString());
}

void tst_DatabaseBeforeUpgrade::walk(const QString &sSchema, const QString &sDatabase,
                                     const SchemaFeatures &expected)
{
    delete m_pWindow;
    delete m_pMenuBar;
    TestDb::close(TestDb::sharedConnection());
    ZlcGlobal::setDatabaseNameOverrideForTests(sDatabase);
    Screens &screens = m_screens[sSchema];
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);

    m_pMenuBar = new QMenuBar;
    m_pWindow = openOfflineWindow(m_pMenuBar);
    QVERIFY(login(*m_pWindow, sDatabase, QStringLiteral("admin")));
    // The walk must take the road the database allows.
    const SchemaFeatures features = ZlcGlobal::instance()->schemaFeatures();
    QVERIFY2(features == expected, qPrintable(sSchema));
    QTRY_VERIFY(lotsTab());
    ZlcLotsView *pLots = lotsTab()->lotsView();
    GridTableView *pLotsGrid = pLots->lotsTableView();
    // The first list announces its focused lot to the units pane.
    QTRY_VERIFY(pLotsGrid->rowCount() > 0 && lotsTab()->unitsView()->lotId() != 0);
    screens[QStringLiteral("lots")] = shownRows(pLotsGrid);

    // A lot that the demo leaves open and that holds units.
    const uint nOpenLot = TestDb::scalar(QStringLiteral("SELECT MIN(LotID) FROM Lots WHERE Status = 0 AND LotID IN "
                                                        "(SELECT LotID FROM Units)"),
                                         TestDb::sharedConnection())
                              .toUInt();
    QVERIFY(nOpenLot != 0);
    QSignalSpy announced(pLots, &ZlcLotsView::OnLotClicked);
    QTest::mouseClick(pLots->findChild<QPushButton *>(QStringLiteral("btn_Refresh")), Qt::LeftButton);
    // A click before the reload announced its focused lot would be taken
    // back; the reset of the list announces no lot first.
    QTRY_VERIFY(!announced.isEmpty() && announced.last().value(0).toUInt() != 0);
    QVERIFY(pLotsGrid->rowCount() > 0);
    screens[QStringLiteral("lots reloaded")] = shownRows(pLotsGrid);

    openLot(nOpenLot, QStringLiteral("units"), screens);
    readChoiceLists(lotsTab()->unitsView()->unitsTableView(), QStringLiteral("units"), screens);

    QTest::mouseClick(pLots->findChild<QPushButton *>(QStringLiteral("btn_AddToSelUnits")), Qt::LeftButton);
    ZlcSelUnitsView *pSelected = nullptr;
    QTRY_VERIFY((pSelected = m_pWindow->findChild<ZlcSelUnitsView *>()) && pSelected->isVisible()
                && !pSelected->isLoading() && pSelected->unitsTableView()->rowCount() > 0);
    screens[QStringLiteral("selected units")] = shownRows(pSelected->unitsTableView());
    readChoiceLists(pSelected->unitsTableView(), QStringLiteral("selected units"), screens);

    // The bin is offered under the lots tab.
    QTabBar *pTabs = tabBar(*m_pWindow);
    const int nLotsTab = tabTexts(*m_pWindow).indexOf(lotsTab()->windowTitle());
    QVERIFY(nLotsTab >= 0);
    QTest::mouseClick(pTabs, Qt::LeftButton, {}, pTabs->tabRect(nLotsTab).center());
    auto *pBinLink = m_pWindow->findChild<QLabel *>(QStringLiteral("lbl_RecycleBin"));
    QTRY_VERIFY(pBinLink && pBinLink->isVisible());
    // The link is the label's right-aligned text.
    QTest::mouseClick(pBinLink, Qt::LeftButton, {}, QPoint(pBinLink->width() - 6, pBinLink->height() / 2));
    QTRY_VERIFY(ZlcGlobal::instance()->recycleBinMode());
    QTRY_VERIFY(lotsTab() && TabFixture::rowOf(lotsTab()->lotsView()->lotsTableView(), kBinLot) >= 0);
    screens[QStringLiteral("bin lots")] = shownRows(lotsTab()->lotsView()->lotsTableView());
    openLot(kBinLot, QStringLiteral("bin units"), screens);

    for (const ModalAnswerer::Box &box : answerer.boxes)
        m_boxes[sSchema] << box.text;
}

// Clicks the lot's row, as a user does, and keeps what the units pane then
// shows.
void tst_DatabaseBeforeUpgrade::openLot(uint nLotId, const QString &sPrefix, Screens &screens)
{
    GridTableView *pLotsGrid = lotsTab()->lotsView()->lotsTableView();
    const int row = TabFixture::rowOf(pLotsGrid, nLotId);
    QVERIFY(row >= 0);
    clickCell(pLotsGrid, row, pLotsGrid->columnByName(QStringLiteral("Number")));
    ZlcUnitsView *pUnits = lotsTab()->unitsView();
    QTRY_COMPARE(pUnits->lotId(), quint32(nLotId));
    QTRY_VERIFY(pUnits->unitsTableView()->rowCount() > 0);
    screens[sPrefix] = shownRows(pUnits->unitsTableView());
}

// Opens each choice column's editor on the first unit with F2 and closes it
// with Escape, keeping what its list offered or what the column rests on.
void tst_DatabaseBeforeUpgrade::readChoiceLists(GridTableView *pView, const QString &sPrefix, Screens &screens)
{
    for (const auto &list : kChoiceLists) {
        GridTableColumn *pColumn = pView->columnByName(QLatin1String(list.pColumn));
        QVERIFY2(pColumn, list.pColumn);
        clickCell(pView, 0, pColumn);
        // The rights follow the focused unit, a moment after the click.
        QTRY_VERIFY2(pView->isCellEditable(0, pColumn), list.pColumn);
        QTest::keyClick(tableOf(pView), Qt::Key_F2);
        QTRY_VERIFY2(pView->isEditing(), list.pColumn);
        QComboBox *pCombo = openCombo(pView);
        QVERIFY2(pCombo, list.pColumn);
        QStringList shown;
        if (list.bEditorItems) {
            for (int item = 0; item < pCombo->count(); ++item)
                shown << pCombo->itemText(item);
        }
        QTest::keyClick(pCombo, Qt::Key_Escape);
        QTRY_VERIFY2(!pView->isEditing(), list.pColumn);
        if (!list.bEditorItems)
            shown = texts(pColumn->comboList(), pColumn->comboListColumn());
        screens[sPrefix + QLatin1String(": ") + QLatin1String(list.pColumn)] = shown;
    }
}

void tst_DatabaseBeforeUpgrade::sameScreens_data()
{
    QTest::addColumn<QString>("screen");
    QStringList screens = m_screens.value(QStringLiteral("today")).keys()
                          + m_screens.value(QStringLiteral("before")).keys();
    screens.removeDuplicates();
    // A walk that stopped early still fails here.
    if (screens.isEmpty())
        screens << QStringLiteral("lots");
    for (const QString &sScreen : qAsConst(screens))
        QTest::newRow(qPrintable(sScreen)) << sScreen;
}

void tst_DatabaseBeforeUpgrade::sameScreens()
{
    QFETCH(QString, screen);
    const QStringList today = m_screens.value(QStringLiteral("today")).value(screen);
    // A list with nothing in it would match a list that failed.
    QVERIFY(today.size() > 1);
    QCOMPARE(m_screens.value(QStringLiteral("before")).value(screen), today);
}

void tst_DatabaseBeforeUpgrade::noBoxButTheBinQuestion_data()
{
    QTest::addColumn<QString>("schema");
    QTest::newRow("before db/upgrade") << "before";
    QTest::newRow("today's schema") << "today";
}

void tst_DatabaseBeforeUpgrade::noBoxButTheBinQuestion()
{
    QFETCH(QString, schema);
    QCOMPARE(m_boxes.value(schema), QStringList{QLatin1String(kBinQuestion)});
}

QTEST_MAIN(tst_DatabaseBeforeUpgrade)
#include "tst_databasebeforeupgrade.moc"
