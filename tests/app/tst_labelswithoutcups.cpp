// Ctrl+L on the units pane with no printing system at all: the program says
// what is missing instead of doing nothing. libcups keeps the server address
// it first reads for the life of the process, so this test has a process of
// its own, whose CUPS_SERVER names a loopback port nobody listens on.

#include "support/mainwindowfixture.h"

#include "lots/tabfixture.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "lots/zlcunitsview.h"
#include "support/modalanswerer.h"
#include "support/gridpixels.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "platform/zlcsettings.h"

#include <QTcpServer>
#include <QtTest>

using namespace MainWindowFixture;

namespace {

// A loopback port that was free a moment ago and has no listener now.
quint16 closedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

void clickFirstCell(GridTableView *pView, int row)
{
    pView->scrollToRow(row);
    GridTableColumn *first = nullptr;
    for (GridTableColumn *column : pView->columns()) {
        if (column->isVisible() && !first)
            first = column;
    }
    QTest::mouseClick(GridPixels::viewport(pView), Qt::LeftButton, {},
                      GridPixels::cellInViewport(pView, row, first).center());
}

} // namespace

class tst_LabelsWithoutCups : public QObject
{
    Q_OBJECT
private:
    QString m_sDatabase;
    QMenuBar *m_pMenuBar = nullptr;
    ZlcMainWindow *m_pWindow = nullptr;

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        const quint16 port = closedPort();
        QVERIFY(port != 0);
        // Before anything asks for printers: libcups reads this once.
        qputenv("CUPS_SERVER", QByteArrayLiteral("127.0.0.1:") + QByteArray::number(port));
        m_sDatabase = createDatabase({QStringLiteral("db/agentlog.sql"), QStringLiteral("db/demo.sql")});
        QVERIFY(!m_sDatabase.isEmpty());
        // The demo's label format, as ./run's settings name it.
        ZlcSettings::setValue(QStringLiteral("LabelFormat/Name"), QStringLiteral("Unit label"));
        m_pMenuBar = new QMenuBar;
        m_pWindow = openOfflineWindow(m_pMenuBar);
        QVERIFY(QTest::qWaitForWindowActive(m_pWindow));
        QVERIFY(login(*m_pWindow, m_sDatabase, QStringLiteral("admin")));
        QTRY_VERIFY(m_pWindow->findChild<ZlcClientView *>());
    }

    void cleanupTestCase()
    {
        delete m_pWindow;
        delete m_pMenuBar;
        TestDb::close(TestDb::sharedConnection());
    }

    void ctrlLSaysThatNoPrinterIsAvailable()
    {
        auto *tab = m_pWindow->findChild<ZlcClientView *>();
        GridTableView *lots = tab->lotsView()->lotsTableView();
        QTRY_VERIFY(TabFixture::rowOf(lots, 1004) >= 0);
        clickFirstCell(lots, TabFixture::rowOf(lots, 1004));
        QTRY_COMPARE(tab->focusedLotId(), 1004u);
        GridTableView *units = tab->unitsView()->unitsTableView();
        QTRY_VERIFY(units->rowCount() > 0);
        clickFirstCell(units, 0);
        QTRY_VERIFY(units->selection()->contains(0));
        m_pWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pWindow));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QTest::keyClick(m_pWindow, Qt::Key_L, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(
            answerer.texts(),
            QStringList{"No printer is available: the printing system (CUPS) is not running or has no printers"},
            30000);
    }
};

QTEST_MAIN(tst_LabelsWithoutCups)
#include "tst_labelswithoutcups.moc"
