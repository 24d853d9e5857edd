// The detached devices tab as the main window runs it: opened from its
// menu entry, a picture captured by the phone stand-in in the codes editor
// it opens, and the pending pictures of the unsaved device dropped when the
// tab is closed.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>

#include "defects/zlcobscodesdetacheddlg.h"
#include "lots/zlcdetacheddevsview.h"

#include "support/mainwindowfixture.h"
#include "detachedfixture.h"
#include "support/modalanswerer.h"
#include "support/testpictures.h"

using namespace MainWindowFixture;

namespace {

// Name of a second connection to the same database, kept apart from the shared one, over which the
// test plays the phone and reads back what was stored.
const char kPhone[] = "phone";

QVariant value(const QString &sSql)
{
    return TestDb::scalar(sSql, QLatin1String(kPhone));
}

// Drives the codes editor a step per call: the code typed and selected, the
// capture started, the phone's picture written, and Save once the editor
// shows the picture.
class CaptureRun
{
public:
    explicit CaptureRun(const QString &sPicture) : m_sPicture(sPicture) {}

    // The first call does everything up to writing the picture, and later calls only look for it.
    // The flags live in the object, so the same CaptureRun has to receive every call.
    void operator()(QDialog *pDialog)
    {
        // The cast is unchecked, so the callable must be registered only for dialogs of class
        // ZlcObsCodesDetachedDlg, as closingDropsPendingPictures() does.
        auto *pEditor = static_cast<ZlcObsCodesDetachedDlg *>(pDialog);
        if (!m_bStarted) {
            // Set before the clicks below, so a call that arrives while they run goes to the
            // picture check instead of starting a second capture.
            m_bStarted = true;
            auto *pField = pEditor->findChild<QLineEdit *>(QStringLiteral("lne_ManObsCode"));
            QTest::keyClicks(pField, QStringLiteral("dz1"));
            QTest::keyClick(pField, Qt::Key_Return);
            auto *pCodes = pEditor->findChild<QListWidget *>(QStringLiteral("lst_Codes"));
            // The code just entered has to be the selected row before btn_Capture is clicked, as
            // the picture is stored under that code.
            pCodes->setCurrentRow(0);
            pEditor->findChild<QPushButton *>(QStringLiteral("btn_Capture"))->click();
            QSqlQuery phone(QSqlDatabase::database(QLatin1String(kPhone)));
            phone.prepare(QStringLiteral("UPDATE Clients_Data SET Data1 = :picture WHERE HwID = :hwid"));
            phone.bindValue(QStringLiteral(":picture"), m_sPicture);
            phone.bindValue(QStringLiteral(":hwid"), pEditor->hwId());
            // An UPDATE that finds no row for this hwId still succeeds in SQL, so the row count is
            // checked too. It shows that the capture click had already put a row in Clients_Data.
            m_bWritten = phone.exec() && phone.numRowsAffected() == 1;
            return;
        }
        // Until the editor holds exactly the bytes written, the call does nothing and the next one
        // looks again. Saving earlier would store the code without its picture.
        if (pEditor->storedPicture(1) == m_sPicture.toLatin1())
            pEditor->findChild<QPushButton *>(QStringLiteral("btn_Save"))->click();
    }

    bool written() const { return m_bWritten; }

private:
    QString m_sPicture;
    bool m_bStarted = false;
    bool m_bWritten = false;
};

} // namespace

class tst_ZlcDetachedDevsViewWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(DetachedFixture::fillDatabase(m_sDatabase));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0")));
        QVERIFY(TestDb::open(QLatin1String(kPhone), m_sDatabase).isOpen());
    }

    void cleanupTestCase()
    {
        TestDb::close(QLatin1String(kPhone));
        TestDb::close(TestDb::sharedConnection());
    }

    void closingDropsPendingPictures()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        ZlcGlobal::instance()->setServerCapability(2);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        QAction *pEntry = action(menuBar, "act_Detached");
        QVERIFY(pEntry && pEntry->isEnabled());
        pEntry->trigger();
        QCOMPARE(currentTitle(window), QStringLiteral("Detached devices"));
        QVERIFY(tabTexts(window).contains(QStringLiteral("Detached devices")));
        // A QPointer turns null when the tab is destroyed, which is how the end of the test sees
        // that the tab is really gone.
        QPointer<ZlcDetachedDevsView> pTab = window.findChild<ZlcDetachedDevsView *>();
        QVERIFY(pTab);
        auto *pLots = pTab->findChild<QComboBox *>(QStringLiteral("cmb_Lots"));
        // The lot number is in column 1 of the combo's model, not in the shown text. If no row
        // holds 1003 the selection stays as it was, and the comparison after the loop fails.
        for (int row = 0; row < pLots->count(); ++row)
            if (pLots->model()->index(row, 1).data().toUInt() == 1003)
                pLots->setCurrentIndex(row);
        QCOMPARE(pTab->lotId(), 1003u);

        const QString sPicture = TestPictures::stored(TestPictures::encodedImage(Qt::red, "JPG"));
        CaptureRun run(sPicture);
        {
            ModalAnswerer answerer;
            // std::ref keeps the state in run itself. With a copy, m_bWritten would be set on the
            // copy and run.written() would stay false.
            answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcObsCodesDetachedDlg", std::ref(run));
            QTest::mouseClick(pTab->findChild<QPushButton *>(QStringLiteral("btn_ObservCodes")), Qt::LeftButton);
            // Waits until a dialog has been handled and no modal window is left. The limit allows
            // three poll intervals plus six seconds, because the picture reaches the editor by
            // polling.
            QTRY_COMPARE_WITH_TIMEOUT(answerer.dialogs.size() > 0 && !QApplication::activeModalWidget(), true,
                                      3 * ZlcObsCodesDetachedDlg::kPollInterval + 6000);
        }
        QVERIFY(run.written());
        const QString sHwId = pTab->hwId();
        QCOMPARE(pTab->findChild<QLineEdit *>(QStringLiteral("lne_SelectedCodes"))->text(), QStringLiteral("DZ1"));
        // UnitID 0 marks a picture of a device not saved as a unit yet. The last field is the
        // result of the comparison, so 1 means P1Data equals the written picture. The code typed
        // as dz1 is stored as DZ1.
        QCOMPARE(value(QStringLiteral("SELECT CONCAT_WS('|', UnitID, HwID, ObservCode, P1Data = '%1') FROM "
                                      "Units_Pictures")
                           .arg(sPicture))
                     .toString(),
                 QStringLiteral("0|%1|DZ1|1").arg(sHwId));
        // The row used to pass the picture from the phone must be gone once the editor has closed.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Clients_Data")).toInt(), 0);

        // Rows of a saved unit and of another device are not this device's.
        QVERIFY(TestDb::exec(QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data,"
                                            " P3Data) VALUES (5100, '%1', 'GENQ1', '', '', ''),"
                                            " (0, 'DT20240101000000000', 'DZ1', '', '', '')")
                                 .arg(sHwId),
                             QLatin1String(kPhone)));
        QTabBar *pTabs = tabBar(window);
        const int nIndex = tabTexts(window).indexOf(QStringLiteral("Detached devices"));
        // Emitting the signal takes the same path as the tab's close button without having to find
        // that button on screen.
        emit pTabs->tabCloseRequested(nIndex);
        // The tab may be deleted only when control is back in the event loop, so the check is
        // retried instead of made once.
        QTRY_VERIFY(!pTab);
        QVERIFY(!tabTexts(window).contains(QStringLiteral("Detached devices")));
        // The rows left are joined into one string ordered by UnitID. Of the three rows present
        // before closing, only the one with UnitID 0 and this device's HwID may disappear;
        // matching on just one of the two columns would also remove an inserted row.
        QCOMPARE(value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', UnitID, HwID) ORDER BY UnitID) FROM "
                                      "Units_Pictures"))
                     .toString(),
                 QStringLiteral("0|DT20240101000000000,5100|%1").arg(sHwId));
    }

private:
    QString m_sDatabase;
};

QTEST_MAIN(tst_ZlcDetachedDevsViewWindow)
#include "tst_zlcdetacheddevsviewwindow.moc"
