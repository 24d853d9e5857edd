// What the menus open on the demo, as its administrator opens it in a
// window with room: every tab and dialog shows each label, check box, radio
// button and push button whole at the font it is drawn in, and the lots,
// units, monitoring and Selected units grids show the cells of their first
// rows whole.

#include "demowindowfixture.h"

#include "lots/tabfixture.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "lots/zlcunitsview.h"
#include "selection/zlcselunitsgrid.h"
#include "selection/zlcselunitsview.h"
#include "server/zlcmonitoringview.h"
#include "support/cutwidgets.h"
#include "support/gridpixels.h"
#include "support/modalanswerer.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include <functional>

using namespace MainWindowFixture;

namespace {

using Opener = std::function<GridTableView *()>;

// The time the panes take after they show to set their fonts, palettes and
// the widths their first rows need.
const int kSettleMs = 400;
// A cell draws its text three pixels in from either side.
const int kCellTextMargins = 6;

// The cells of the rows the grid shows first whose text is wider than the
// cell leaves it: the cell would cut it.
QStringList elidedCells(GridTableView *pView)
{
    QStringList elided;
    auto *table = pView->grid()->findChild<QTableView *>();
    const QFontMetrics metrics(table->font());
    const int shownRows = qMax(1, table->viewport()->height() / qMax(1, table->verticalHeader()->defaultSectionSize()));
    for (int row = 0; row < qMin(pView->rowCount(), shownRows); ++row) {
        for (GridTableColumn *column : pView->columns()) {
            if (!column->isVisible() || column->editorKind() == GridEditorKind::Delegate)
                continue;
            const QString text = pView->cellText(row, column);
            const int room = GridPixels::cellInViewport(pView, row, column).width() - kCellTextMargins;
            if (!text.isEmpty() && metrics.horizontalAdvance(text) > room)
                elided << QStringLiteral("row %1, %2: \"%3\" needs %4 px, has %5")
                              .arg(row)
                              .arg(column->caption(), text)
                              .arg(metrics.horizontalAdvance(text))
                              .arg(room);
        }
    }
    return elided;
}

} // namespace

Q_DECLARE_METATYPE(Opener)

class tst_MenusFit : public DemoWindowFixture::TestCase
{
    Q_OBJECT

private:
    ZlcClientView *lotsTab() const { return m_window->findChild<ZlcClientView *>(); }

    QWidget *currentTab() const { return area(*m_window)->currentWidget(); }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        QVERIFY(startDemo());
        openWindow();
        QVERIFY(logInAs(QStringLiteral("admin")));
        QTRY_VERIFY(lotsTab());
        // The console and the detached devices wait for the server's answer.
        QTRY_VERIFY_WITH_TIMEOUT(action("act_Server")->isEnabled(), 10000);
    }

    void cleanupTestCase() { stopDemo(); }

    void tabsFit_data();
    void tabsFit();
    void dialogsFit_data();
    void dialogsFit();
    void gridsShowTheirFirstRowsWhole_data();
    void gridsShowTheirFirstRowsWhole();
};

void tst_MenusFit::tabsFit_data()
{
    QTest::addColumn<QString>("entry");
    for (const char *entry : {"act_Lots", "act_Units", "act_Erasable", "act_Packages", "act_Detached", "act_Edpics",
                              "act_Server", "act_Monitoring", "act_Tables", "act_CustFields"})
        QTest::newRow(entry) << entry;
}

void tst_MenusFit::tabsFit()
{
    QFETCH(QString, entry);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    QAction *opener = action(entry.toLatin1().constData());
    QVERIFY(MainWindowFixture::clickEntry(opener));
    QTRY_VERIFY(currentTab() && currentTab()->isVisible());
    QTest::qWait(kSettleMs);
    const QStringList cut = CutWidgets::cutWidgets(currentTab());
    QVERIFY2(cut.isEmpty(), qPrintable(currentTab()->windowTitle() + QLatin1String(": ") + cut.join(QLatin1String("; "))));
}

void tst_MenusFit::dialogsFit_data()
{
    QTest::addColumn<QString>("entry");
    for (const char *entry : {"act_RunExport", "act_Options", "act_Upass", "act_ExpDesigner", "act_Users",
                              "act_Owners", "act_Params", "act_Aboutplg"})
        QTest::newRow(entry) << entry;
}

void tst_MenusFit::dialogsFit()
{
    QFETCH(QString, entry);
    QStringList cut;
    QString shown;
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("QDialog", [&](QDialog *pDialog) {
        // Some dialogs settle their size a moment after showing.
        QTest::qWait(kSettleMs);
        shown = QLatin1String(pDialog->metaObject()->className());
        cut = CutWidgets::cutWidgets(pDialog);
        pDialog->reject();
    });
    QVERIFY(MainWindowFixture::clickEntry(action(entry.toLatin1().constData())));
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 10000);
    QVERIFY2(cut.isEmpty(), qPrintable(shown + QLatin1String(": ") + cut.join(QLatin1String("; "))));
}

void tst_MenusFit::gridsShowTheirFirstRowsWhole_data()
{
    QTest::addColumn<Opener>("open");
    QTest::newRow("lots") << Opener([this]() { return lotsTab()->lotsView()->lotsTableView(); });
    QTest::newRow("units of lot 1004") << Opener([this]() -> GridTableView * {
        MainWindowFixture::clickEntry(action("act_Lots"));
        GridTableView *lots = lotsTab()->lotsView()->lotsTableView();
        if (!QTest::qWaitFor([&]() { return TabFixture::rowOf(lots, 1004) >= 0; }))
            return nullptr;
        lots->scrollToRow(TabFixture::rowOf(lots, 1004));
        QTest::mouseClick(GridPixels::viewport(lots), Qt::LeftButton, {},
                          GridPixels::cellInViewport(lots, TabFixture::rowOf(lots, 1004), lots->columns().first()).center());
        return lotsTab()->unitsView()->unitsTableView();
    });
    QTest::newRow("Sorvel monitoring") << Opener([this]() -> GridTableView * {
        MainWindowFixture::clickEntry(action("act_Monitoring"));
        auto *view = m_window->findChild<ZlcMonitoringView *>();
        auto *grid = view ? view->findChild<Grid *>(QStringLiteral("grd_Logs")) : nullptr;
        return grid ? grid->view() : nullptr;
    });
    QTest::newRow("Selected units of lot 1004") << Opener([this]() -> GridTableView * {
        MainWindowFixture::clickEntry(action("act_Units"));
        auto *view = qobject_cast<ZlcSelUnitsView *>(currentTab());
        auto *search = view ? view->findChild<QLineEdit *>(QStringLiteral("lne_AddUnits")) : nullptr;
        if (!search)
            return nullptr;
        QTest::keyClicks(search, QStringLiteral("sql: LotID = 1004"));
        QTest::keyClick(search, Qt::Key_Return);
        auto *units = view->findChild<ZlcSelUnitsGrid *>();
        return units ? units->grid()->view() : nullptr;
    });
}

// The widths follow the first rows a moment after they come; from then on
// no cell of the rows shown cuts its text.
void tst_MenusFit::gridsShowTheirFirstRowsWhole()
{
    QFETCH(Opener, open);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    GridTableView *view = open();
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->rowCount() > 0, 10000);
    QTest::qWait(kSettleMs);
    const QStringList elided = elidedCells(view);
    QVERIFY2(elided.isEmpty(), qPrintable(elided.join(QLatin1String("; "))));
}

QTEST_MAIN(tst_MenusFit)
#include "tst_menusfit.moc"
