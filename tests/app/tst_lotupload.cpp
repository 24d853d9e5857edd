// The lots pane's upload through the real main window and its plug-in host,
// with the in-tree upload plug-ins loaded from this test's program folder.

#include "support/linktesthelpers.h"
#include "support/mainwindowfixture.h"
#include "support/plugincalls.h"

#include "app/zlcpluginpart.h"
#include "core/zlcowners.h"
#include "plugin/zqmplugininterface.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "net/blowfishcipher.h"
#include "widgets/grid/gridtableview.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace MainWindowFixture;

namespace {

// Used twice: set as the program's key in initTestCase() and used by run() to encrypt the
// plug-in's request. Both must be the same for the pane to get the plain text back.
const QByteArray kCipherKey = QByteArrayLiteral("upload-test-key");

// A function and not a constant, because applicationDirPath() needs the application object, which
// does not exist yet when constants are initialised.
QString pluginFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/kelvaro");
}


} // namespace

// initTestCase() builds one database, plug-in folder and logged-in window that all rows share.
// Each row then focuses its own lot, clears the recorded plug-in calls and presses the pane's real
// upload button, while ModalAnswerer objects set up beforehand answer what opens. refusals()
// covers the ways an upload stops before reaching a plug-in, run() the uploads that go through.
class tst_LotUpload : public QObject
{
    Q_OBJECT
private:
    QString m_sDatabase;
    QMenuBar *m_pMenuBar = nullptr;
    // Starts as null, like the menu bar, so cleanupTestCase() can delete both even if
    // initTestCase() stopped before making them.
    ZlcMainWindow *m_pWindow = nullptr;

    // Null while the window has no ZlcClientView. initTestCase() checks this after the login, and
    // uploadButton() relies on it, since it uses the result unchecked.
    ZlcLotsView *lotsView() const
    {
        auto *tab = m_pWindow->findChild<ZlcClientView *>();
        return tab ? tab->lotsView() : nullptr;
    }

    bool focusLot(uint nLotId) { return LinkTestHelpers::focusLot(lotsView(), nLotId); }

    QList<ZqmPluginInterface *> testPlugins() const { return m_pWindow->pluginPart()->plugins(); }

    // The leading :: is needed here and in allCalls(): without it the member's own name would hide
    // the free function that takes the plug-in list.
    void forgetCalls() { ::forgetCalls(testPlugins()); }
    QStringList allCalls() const { return ::allCalls(testPlugins()); }

    QPushButton *uploadButton() const { return lotsView()->findChild<QPushButton *>(QStringLiteral("btn_UpdLots")); }

    // The owners' names match the Owner column of the lots inserted in initTestCase(). The third
    // argument selects the upload: 0 none, 1 the ITAD plug-in, 2 the plug-in named in the last
    // argument. LOST names one that is not installed. The chain stops at the first owner that
    // cannot be added.
    bool addOwners()
    {
        ZlcOwners owners;
        // For ITAD owners the database-name argument holds the site and the user argument holds
        // the entity number. NOSITE leaves the first empty and NOENT sets the second to 0, which
        // gives the two refusals about missing owner data.
        const QString site = QStringLiteral("__TEST_SPAIN__");
        return owners.addOwner(QStringLiteral("NONE"), 1, 0, QString(), QString(), QString(), QString(), QString(),
                               QString()) &&
               owners.addOwner(QStringLiteral("ERP"), 1, 2, QStringLiteral("erp.example"), QStringLiteral("5432"),
                               QStringLiteral("erpuser"), QStringLiteral("Erp.Pass-1"), QStringLiteral("erpdb"),
                               QStringLiteral("ErpLink")) &&
               owners.addOwner(QStringLiteral("LOST"), 1, 2, QStringLiteral("h"), QStringLiteral("1"),
                               QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("d"),
                               QStringLiteral("Missing")) &&
               owners.addOwner(QStringLiteral("ITADOK"), 1, 1, QString(), QString(), QStringLiteral("42"),
                               QString(), site, QString()) &&
               owners.addOwner(QStringLiteral("NOSITE"), 1, 1, QString(), QString(), QStringLiteral("42"),
                               QString(), QString(), QString()) &&
               owners.addOwner(QStringLiteral("NOENT"), 1, 1, QString(), QString(), QStringLiteral("0"), QString(),
                               site, QString());
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Users")));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0")));
        // Status 0 is open, 2 is pending, and the lots with status 1 get past the status check.
        // Lot 3009 is open and its owner has no upload kind, so its message shows which check
        // comes first. Unit 62, audited in 2001, is the one that makes lot 3006 ask about
        // unaudited units.
        QVERIFY(exec(m_sDatabase, QStringLiteral(
            "INSERT INTO Lots (LotID, Number, Owner, Status) VALUES"
            " (3001, 'L1', 'NONE', 1), (3002, 'L2', 'ERP', 0), (3003, 'L3', 'ERP', 2), (3004, 'L4', 'ERP', 1),"
            " (3005, 'L5', 'LOST', 1), (3006, 'L6', 'ITADOK', 1), (3007, 'L7', 'NOSITE', 1),"
            " (3008, 'L8', 'NOENT', 1), (3009, 'L9', 'NONE', 0);"
            "INSERT INTO Units (UnitID, LotID, Audited) VALUES"
            " (41, 3004, '2024-02-01 09:00:00'), (61, 3006, '2024-02-01 09:00:00'),"
            " (62, 3006, '2001-01-01 00:00:00'), (71, 3007, '2024-02-01 09:00:00'),"
            " (81, 3008, '2024-02-01 09:00:00'), (51, 3005, '2024-02-01 09:00:00');")));

        // Clears what an interrupted run may have left, since QFile::copy() does not overwrite an
        // existing file.
        QDir(pluginFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(pluginFolder()));
        // The file that sorts second is copied first, so that the order of copying cannot pass for
        // the order of names on which run() relies.
        const QPair<const char *, const char *> files[] = {
            {TP_ERP_SECOND, "b_erp.so"}, {TP_ERP_FIRST, "a_erp.so"}, {TP_ITAD, "itad.so"}};
        for (const auto &file : files)
            QVERIFY(QFile::copy(QLatin1String(file.first), pluginFolder() + QLatin1Char('/') + QLatin1String(file.second)));

        m_pMenuBar = new QMenuBar;
        m_pWindow = openOfflineWindow(m_pMenuBar);
        QVERIFY(openShared(m_sDatabase));
        QVERIFY(addOwners());
        // Set up before the login, because a modal box opened during it would otherwise wait for
        // an answer forever.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        answerer.onEveryDialog("UNSVClient", QDialog::Accepted, ModalAnswerer::Match::AnyWindow);
        QVERIFY(login(*m_pWindow, m_sDatabase, QStringLiteral("boss")));
        QTest::qWait(800);
        QVERIFY(lotsView());
        // Both plug-ins named ErpLink are counted, as is the ITAD one.
        QCOMPARE(lotsView()->uploadPlugins().size(), 3);
        QVERIFY(lotsView()->itadPlugin());

        ZlcGlobal *global = ZlcGlobal::instance();
        // These values come back in the ITAD row of run_data(), so a change here needs the same
        // change there.
        global->setCipherKey(kCipherKey);
        global->setMainServerId(QStringLiteral("MS-7"));
        global->setItadHost(QStringLiteral("10.1.2.3"));
        global->setItadPort(QStringLiteral("3307"));
        global->setItadUser(QStringLiteral("uploader"));
        global->setItadPassword(QStringLiteral("Up.Load-7"));
        global->setItadUploadState(3);
        // Emitted by the test once all the setters have run, so that whatever listens finds the
        // complete settings.
        emit m_pWindow->OnUploadLotUpdated();
    }

    // The window goes before the menu bar it was given and before the connection closes. The
    // plug-in files are removed last, when the window that used them is gone.
    void cleanupTestCase()
    {
        delete m_pWindow;
        delete m_pMenuBar;
        TestDb::close(TestDb::sharedConnection());
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins")).removeRecursively();
    }

    // "boxes" lists the message texts in the order they must appear, and "yes" is the answer given
    // to every one of them.
    void refusals_data()
    {
        QTest::addColumn<uint>("lotId");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("boxes");
        // Shared by the two ITAD rows. There the user has already agreed to the upload when the
        // missing data is reported, so each expects two boxes.
        const QString missing =
            QStringLiteral("Missing database name / EntityID is configured on the Owner.\nPlease contact Kelvaro.");
        QTest::newRow("no upload kind, before the status") << 3009u << true << QStringList{
            QStringLiteral("No upload options have been specified for the owner of this lot.")};
        QTest::newRow("open") << 3002u << true << QStringList{QStringLiteral("The lot is Open and cannot be uploaded.")};
        QTest::newRow("pending") << 3003u << true
                                 << QStringList{QStringLiteral("The lot is Pending and cannot be uploaded.")};
        QTest::newRow("ITAD owner without a site")
            << 3007u << true
            << QStringList{QStringLiteral("The lot will be uploaded to the NOSITE ERP system. Do you want to continue?"),
                           missing};
        QTest::newRow("ITAD owner with entity 0")
            << 3008u << true
            << QStringList{QStringLiteral("The lot will be uploaded to the NOENT ERP system. Do you want to continue?"),
                           missing};
        QTest::newRow("named plug-in not loaded")
            << 3005u << true
            << QStringList{QStringLiteral("The lot will be uploaded to the LOST ERP system. Do you want to continue?"),
                           QStringLiteral("No plugin was found with the name specified for this owner.")};
        // Answering No must end the upload with this single box, without the question about the
        // ERP system following.
        QTest::newRow("No to the unaudited question")
            << 3006u << false
            << QStringList{QStringLiteral("This lot contains units that have not been audited and will not be "
                                          "uploaded. Do you want to continue?")};
        QTest::newRow("No to the upload question")
            << 3004u << false
            << QStringList{QStringLiteral("The lot will be uploaded to the ERP ERP system. Do you want to continue?")};
    }

    void refusals()
    {
        QFETCH(uint, lotId);
        QFETCH(bool, yes);
        QFETCH(QStringList, boxes);
        QVERIFY(focusLot(lotId));
        QVERIFY(uploadButton()->isEnabled());
        forgetCalls();
        ModalAnswerer closer;
        bool bWasModal = false;
        // No plug-in dialog is expected in these rows. This is here so that one opened by mistake
        // is closed and counted below instead of blocking the test.
        acceptPluginDialog(closer, &bWasModal);
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(yes ? QMessageBox::Yes : QMessageBox::No);
        // The boxes are modal and answered while the click is being handled, so the complete list
        // can be read right after it.
        QTest::mouseClick(uploadButton(), Qt::LeftButton);
        QStringList seen;
        for (const ModalAnswerer::Box &box : qAsConst(answerer.boxes)) {
            QCOMPARE(box.title, QStringLiteral("Stalwen Manager"));
            seen << box.text;
        }
        QCOMPARE(seen, boxes);
        // A refused upload must not reach any plug-in, not even to set its database.
        QCOMPARE(allCalls(), QStringList());
        QCOMPARE(closer.dialogs.size(), 0);
    }

    // "params" lists name and type of each parameter in the order the plug-in gets them, and
    // "values" follows the same order.
    void run_data()
    {
        QTest::addColumn<uint>("lotId");
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QVariantList>("values");
        // These values are those of the owner ERP. The database name comes before user and
        // password here, but after them in addOwner().
        QTest::newRow("owner's named plug-in")
            << 3004u << "ErpLink"
            << "pLotID:uint,pUpldIP:QString,pUpldPort:QString,pUpldDBName:QString,pUpldUser:QString,"
               "pUpldPass:QString,pConnectedUser:QString,pDb:QString"
            << QVariantList{3004u, "erp.example", "5432", "erpdb", "erpuser", "Erp.Pass-1", "boss", TestDb::sharedConnection()};
        // The entity number 42 comes from the owner, while server, port and login come from the
        // global settings. The port is set there as the text "3307" and must arrive as an int.
        QTest::newRow("ITAD plug-in")
            << 3006u << "ZLBtoITAD"
            << "pEntityID:uint,pMainServerID:QString,pDbIP:QString,pDbPort:int,pDbUser:QString,pDbPw:QString,"
               "pDbDbName:QString,pLotID:uint,pDb:QString"
            << QVariantList{42u, "MS-7", "10.1.2.3", 3307, "uploader", "Up.Load-7", "test_marquent_s", 3006u, TestDb::sharedConnection()};
    }

    void run()
    {
        QFETCH(uint, lotId);
        QFETCH(QString, plugin);
        QFETCH(QString, params);
        QFETCH(QVariantList, values);
        QVERIFY(focusLot(lotId));
        forgetCalls();
        // Of the two plug-ins named ErpLink the one whose file sorts first.
        ZqmPluginInterface *target = m_pWindow->pluginByName(plugin);
        QVERIFY(target);
        // Set before the click, because the request is made during the run. The plug-in holds the
        // encrypted form, and the last expected call has the plain text, so the pane must have
        // decrypted it in between.
        target->setProperty("baRequest", BlowfishCipher(kCipherKey).encrypt(QByteArrayLiteral("plain-secret")));

        ModalAnswerer closer;
        bool bWasModal = false;
        acceptPluginDialog(closer, &bWasModal, target);
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(uploadButton(), Qt::LeftButton);
        // One box for either lot: for 3006 the question about unaudited units stands in place of
        // the one about the ERP system.
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(closer.dialogs.size(), 1);
        QVERIFY(bWasModal);

        // The order counts: an open database and the parameters come before the widget is created,
        // and Execute is sent only after that.
        const QStringList expected = {QStringLiteral("setDatabase %1 open").arg(TestDb::sharedConnection()), QStringLiteral("setParams ") + params,
                                      QStringLiteral("createWidget"),
                                      QStringLiteral("OnSlotParams 3 %1 Execute").arg(plugin),
                                      QStringLiteral("OnSetBAData req-1 plain-secret")};
        QCOMPARE(calls(target), expected);
        QCOMPARE(target->property("paramValues").toList(), values);
        // No other plug-in was touched.
        QCOMPARE(allCalls().size(), expected.size());

        // The three connections of the run are gone.
        QSignalSpy requests(lotsView(), &ZlcLotsView::OnGetBAData);
        // One signal for each connection: two from the pane to the plug-in and one from the
        // plug-in to the pane. A connection left behind would add a call or a request here, and a
        // second upload would then be handled twice.
        emit lotsView()->OnSendToPlugin(3, plugin, QStringLiteral("Execute"));
        emit lotsView()->OnSetBAData(QStringLiteral("late"), QByteArrayLiteral("late"));
        emit target->OnGetBAData(QStringLiteral("late"), QByteArrayLiteral("12345678"));
        QCOMPARE(requests.size(), 0);
        QCOMPARE(calls(target), expected);
        // The dialog was released after its run.
        QTRY_VERIFY(!lotsView()->findChild<QDialog *>(QStringLiteral("dlg_TestUpload")));
    }
};

QTEST_MAIN(tst_LotUpload)
#include "tst_lotupload.moc"
