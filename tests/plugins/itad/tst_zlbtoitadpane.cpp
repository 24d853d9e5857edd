// The ITAD upload as a user starts it: the real lots pane of the main
// window, the built plug-in loaded by the host from the program folder, the
// ITAD target in the globals as the host's fetch leaves them and the site
// database that the owner's site names. That database has a fixed name on
// the server, so this test runs alone.

#include "itadfixture.h"

#include "support/linktesthelpers.h"
#include "support/mainwindowfixture.h"

#include "core/zlcowners.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace ItadFixture;
using namespace MainWindowFixture;

namespace {

// Connection to the manager's main database. initTestCase opens it, uploaded() reads through it
// and cleanupTestCase closes it.
const char kCheck[] = "check";
// The site database is read through its upload account: the manager's
// rights end at the program's own databases.
const char kItadCheck[] = "itadcheck";
// Named both as the site in the lot fixture and as the database that receives the upload, so the
// two must stay the same string. cleanupTestCase drops it.
const char kSite[] = "test_marquent_s";
// The account serves twice: the check connection logs in with it, and the globals hand it over as
// the upload user.
const char kPaneUser[] = "itad_t_pane";
const quint32 kLot = 500;
const char kUnauditedQuestion[] =
    "This lot contains units that have not been audited and will not be uploaded. Do you want to continue?";

// initTestCase empties and refills this folder before it opens the main window, so the host finds
// the fresh copy of the plug-in there.
QString pluginFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/kelvaro");
}

// What the "Lot upload" dialog showed when it opened and when it finished.
class UploadDialogWatcher : public QObject
{
public:
    // A filter on qApp sees the events of other objects too, so the dialog is caught although it
    // is created inside the click and no pointer to it exists beforehand. The watcher must
    // therefore exist before clickUpload() runs.
    UploadDialogWatcher() { qApp->installEventFilter(this); }
    ~UploadDialogWatcher() override { qApp->removeEventFilter(this); }

    QString opening;
    QString description;
    // The -1 values stand until the dialog finishes, so a dialog that opens but does not finish
    // fails the comparisons.
    int maximum = -1;
    int value = -1;
    int result = -1;
    int shown = 0;

protected:
    // Recognises the dialog by the class name in its meta-object, so no type of the plug-in is
    // needed here. Each path returns false, which lets the event go on to its receiver.
    bool eventFilter(QObject *pObject, QEvent *pEvent) override
    {
        auto *dialog = qobject_cast<QDialog *>(pObject);
        if (pEvent->type() != QEvent::Show || !dialog ||
            qstrcmp(dialog->metaObject()->className(), "ZlbToITADDlg") != 0)
            return false;
        ++shown;
        opening = label(dialog);
        // The final texts and numbers are read while finished() is being emitted, when the dialog
        // and its children still exist. Passing this as context drops the connection if the
        // watcher goes first.
        connect(dialog, &QDialog::finished, this, [this, dialog](int nResult) {
            description = label(dialog);
            auto *bar = dialog->findChild<QProgressBar *>(QStringLiteral("prb_Progress"));
            maximum = bar->maximum();
            value = bar->value();
            result = nResult;
        });
        return false;
    }

private:
    static QString label(QDialog *pDialog)
    {
        return pDialog->findChild<QLabel *>(QStringLiteral("lbl_Desc"))->text();
    }
};

} // namespace

// initTestCase builds both databases, installs the plug-in, logs in and fills the globals, in that
// order. The single test then uploads the lot twice over that state, and cleanupTestCase takes
// everything down.
class tst_ZlbToITADPane : public QObject
{
    Q_OBJECT
private:
    QString m_sMain;
    QMenuBar *m_pMenuBar = nullptr;
    ZlcMainWindow *m_pWindow = nullptr;

    // Looks the tab up afresh at each call and gives null while the window has no client tab.
    // initTestCase checks for that once, after the login.
    ZlcLotsView *lotsView() const
    {
        auto *tab = m_pWindow->findChild<ZlcClientView *>();
        return tab ? tab->lotsView() : nullptr;
    }

    // The statement must hold %1 where the site database goes. Only the first value comes back,
    // and an empty result gives an invalid QVariant.
    QVariant itad(const QString &sSql) { return column(QLatin1String(kItadCheck), sSql.arg(QLatin1String(kSite))).value(0); }

    QString uploaded()
    {
        return column(QLatin1String(kCheck),
                      QStringLiteral("SELECT Uploaded FROM `%1`.Lots WHERE LotID = %2").arg(m_sMain).arg(kLot))
            .value(0)
            .toDateTime()
            .toString(Qt::ISODate);
    }

    // Clicks the pane's upload command on the fixture lot, says Yes to the
    // question about its unaudited unit and lets the dialog run.
    QStringList clickUpload()
    {
        // The text takes the place of the box list, so the caller's QCOMPARE fails and prints the
        // reason.
        if (!LinkTestHelpers::focusLot(lotsView(), kLot))
            return {QStringLiteral("lot not focused")};
        // The answerer must be ready before the click, because the boxes open and are answered
        // while mouseClick() is still running.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(lotsView()->findChild<QPushButton *>(QStringLiteral("btn_UpdLots")), Qt::LeftButton);
        // Objects released with deleteLater() during the click would otherwise wait for the event
        // loop. Deleting them here lets the test check that no dialog is left under the lots view.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList boxes;
        for (const ModalAnswerer::Box &box : qAsConst(answerer.boxes))
            boxes << box.text;
        return boxes;
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sMain = createDatabase();
        QVERIFY(!m_sMain.isEmpty());
        QVERIFY(createItadDatabase(QLatin1String(kSite), QLatin1String(kPaneUser)));
        QVERIFY(resetLotFixture(m_sMain, QLatin1String(kSite)));
        // Leaves "boss" as the one account in the table, the one that logs in below.
        QVERIFY(exec(m_sMain, QStringLiteral("DELETE FROM Users")));
        QVERIFY(addUser(m_sMain, QStringLiteral("boss"), 0, QStringLiteral("0")));
        QVERIFY(TestDb::open(QLatin1String(kCheck), m_sMain).isOpen());
        QVERIFY(TestDb::open(QLatin1String(kItadCheck), QLatin1String(kSite), QLatin1String(kPaneUser),
                             QLatin1String(kUploadPassword))
                    .isOpen());

        // QFile::copy() does not overwrite an existing file and returns false, so a copy left by
        // an earlier run has to go first.
        QDir(pluginFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(pluginFolder()));
        QVERIFY(QFile::copy(QStringLiteral(ZLBTOITAD_LIBRARY), pluginFolder() + QStringLiteral("/libzlbtoitad.so")));

        m_pMenuBar = new QMenuBar;
        m_pWindow = openOfflineWindow(m_pMenuBar);
        QVERIFY(openShared(m_sMain));
        QVERIFY(ZlcOwners().addOwner(QStringLiteral("NORTHWIND_LEASING"), 1, 1, QString(), QString(),
                                     QString::number(kEntityId), QString(), QStringLiteral("__TEST_SPAIN__"),
                                     QString()));
        // Stays active for the rest of this method, so it also answers what opens during the login
        // and the wait after it.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        answerer.onEveryDialog("UNSVClient", QDialog::Accepted, ModalAnswerer::Match::AnyWindow);
        QVERIFY(login(*m_pWindow, m_sMain, QStringLiteral("boss")));
        // Runs the event loop, so that work queued by the login can finish before the lots view is
        // looked up.
        QTest::qWait(800);
        QVERIFY(lotsView());

        // The globals as the host's fetch of the ITAD target leaves them.
        ZlcGlobal *global = ZlcGlobal::instance();
        // From here the globals point at the test server with the pane's own account. The signal
        // goes out after the last value is set, and the lots view is expected to hold the plug-in
        // right after it.
        global->setCipherKey(kCipherKey);
        global->setMainServerId(QLatin1String(kServerId));
        global->setItadHost(TestDb::server().host);
        global->setItadPort(QString::number(TestDb::server().port));
        global->setItadUser(QLatin1String(kPaneUser));
        global->setItadPassword(QLatin1String(kUploadPassword));
        global->setItadUploadState(3);
        emit m_pWindow->OnUploadLotUpdated();
        QVERIFY(lotsView()->itadPlugin());
        // Both must be the same object, or the signal spy in the test would listen to a plug-in
        // that the pane does not use.
        QCOMPARE(lotsView()->itadPlugin(), m_pWindow->pluginByName(QStringLiteral("ZLBtoITAD")));
    }

    // QtTest calls this even when initTestCase fails. Null pointers are fine for delete, and IF
    // EXISTS covers a database or user that was not created. The connections close before the site
    // database is dropped.
    void cleanupTestCase()
    {
        delete m_pWindow;
        delete m_pMenuBar;
        TestDb::close(QLatin1String(kCheck));
        TestDb::close(QLatin1String(kItadCheck));
        TestDb::close(TestDb::sharedConnection());
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins")).removeRecursively();
        TestDb::rootExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`; DROP USER IF EXISTS '%2'@'%';")
                             .arg(QLatin1String(kSite), QLatin1String(kPaneUser)));
    }

    void uploadFromTheLotsPane()
    {
        // The signal is given as text, so it is looked up in the plug-in's meta-object at run
        // time.
        QSignalSpy requests(lotsView()->itadPlugin(), SIGNAL(OnGetBAData(QString, QByteArray)));
        UploadDialogWatcher watcher;
        QCOMPARE(clickUpload(),
                 (QStringList{QLatin1String(kUnauditedQuestion), QStringLiteral("Upload complete.")}));
        QCOMPARE(watcher.shown, 1);
        QCOMPARE(watcher.opening, QStringLiteral("Preparing..."));
        QCOMPARE(watcher.description, QStringLiteral("Uploading lot 500"));
        // The bar ends full at 3, as many steps as the lot has units in the rows compared below
        // (101, 102 and 103).
        QCOMPARE(watcher.maximum, 3);
        QCOMPARE(watcher.value, 3);
        QCOMPARE(watcher.result, int(QDialog::Accepted));
        QVERIFY(!lotsView()->findChild<QDialog *>());
        QVERIFY(uploaded() != QStringLiteral("2001-01-01T00:00:00"));
        // Counted before the second run, so the 5 requests belong to the first upload alone.
        QCOMPARE(requests.count(), 5);

        // CONCAT_WS turns the row into one string and leaves out NULL values, so a column that
        // stays NULL shortens the text and fails the comparison.
        QCOMPARE(itad(QStringLiteral("SELECT CONCAT_WS('|', AudServerID, AudEntityID, AudLotID, AudShortName, "
                                     "AudLotNumber, AudCreationDate, AudCustomer, AudDescription, AudOwner, Status) "
                                     "FROM `%1`.Lots"))
                     .toString(),
                 QStringLiteral("SRV-ITAD-1|17|500|NWL|L-500|2024-03-01 08:00:00|Acme|spring lot|NORTHWIND_LEASING|"
                                "Open"));
        // The site database has its own LotID, while AudLotID keeps the manager's 500. The
        // expected rows below are therefore built with the value read here.
        const quint32 lotId = itad(QStringLiteral("SELECT LotID FROM `%1`.Lots")).toUInt();
        QCOMPARE(column(QLatin1String(kItadCheck),
                        QStringLiteral("SELECT CONCAT_WS('|', ProcessID, LotID, TotalExpenses, TotalRevenue, "
                                       "Completed) FROM `%1`.LotProcessesLines ORDER BY ProcessID")
                            .arg(QLatin1String(kSite))),
                 (QVariantList{QStringLiteral("2|%1|0|0|No").arg(lotId), QStringLiteral("4|%1|0|0|No").arg(lotId)}));
        QCOMPARE(column(QLatin1String(kItadCheck),
                        QStringLiteral("SELECT CONCAT_WS('|', AudUnitID, AudLotID, LotID, Manufacturer, WarehEntityID, "
                                       "PackGroupNumber, Audited) FROM `%1`.Units ORDER BY AudUnitID")
                            .arg(QLatin1String(kSite))),
                 (QVariantList{QStringLiteral("101|500|%1|DELL INC.|17|3|2024-03-05 10:00:00").arg(lotId),
                               QStringLiteral("102|500|%1|HP|17|0|2024-03-05 11:00:00").arg(lotId),
                               QStringLiteral("103|500|%1|LENOVO|17|0|2024-03-05 12:00:00").arg(lotId)}));

        // Device data carry what the host deciphers, packed again or in Base64.
        const QVariantList data = column(
            QLatin1String(kItadCheck),
            QStringLiteral("SELECT d.Data FROM `%1`.UnitsDevices d JOIN `%1`.Units u ON u.UnitID = d.UnitID "
                           "ORDER BY u.AudUnitID, d.ID")
                .arg(QLatin1String(kSite)));
        QCOMPARE(data.size(), 7);
        QCOMPARE(data.at(0).toByteArray(), packed("storage zero erasure"));
        QCOMPARE(data.at(1).toByteArray(), QByteArray("storage one erasure").toBase64());
        // The third row nests its data: each report is packed by itself, wrapped again with
        // packBytes32, and the whole is stored as hex text.
        QCOMPARE(data.at(2).toByteArray(),
                 QByteArray(packUInt32(3) + packBytes32(packed("cpu first")) + packBytes32(packed("cpu second")))
                     .toHex());
        QCOMPARE(data.at(3).toByteArray(), packed("battery report"));
        QCOMPARE(data.at(4).toByteArray(), QByteArray(""));
        QCOMPARE(data.at(5).toByteArray(), QByteArray(""));

        // The last three fields show that P2Data and P3Data are empty but not NULL: both IS NULL
        // tests give 0 and the two lengths add up to 0.
        QCOMPARE(itad(QStringLiteral("SELECT CONCAT_WS('|', HwID, ObservCode, HEX(P1Data), P2Data IS NULL, "
                                     "P3Data IS NULL, LENGTH(P2Data) + LENGTH(P3Data)) FROM `%1`.DefectPictures"))
                     .toString(),
                 QStringLiteral("HW101|A010|666664386666|0|0|0"));

        // A second run finds the lot and adds nothing.
        const int rows = itadRowCount(QLatin1String(kItadCheck), QLatin1String(kSite));
        // The first watcher is still installed and sees this dialog too, which is why its values
        // are compared before this run.
        UploadDialogWatcher again;
        QCOMPARE(clickUpload(), (QStringList{QLatin1String(kUnauditedQuestion),
                                                  QStringLiteral("This lot has already been uploaded.")}));
        // A lot that is already there still closes the dialog as accepted, so only the message
        // tells the two runs apart.
        QCOMPARE(again.result, int(QDialog::Accepted));
        QCOMPARE(itadRowCount(QLatin1String(kItadCheck), QLatin1String(kSite)), rows);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(tst_ZlbToITADPane)
#include "tst_zlbtoitadpane.moc"
