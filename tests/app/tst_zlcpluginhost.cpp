/*
 * Drives a real main window against a test database and plugin libraries copied beside the
 * executable, then checks what comes out: loaded plugins, the Options menu, dialogs, message
 * boxes, the exit code and the global upload settings. initTestCase prepares one database and one
 * plugin folder that the tests share, so a test that changes either must put it back. Tests
 * declare the menu bar before the window, so the window is destroyed first. Modal dialogs block
 * the action that opens them, so their answers are registered before that action is triggered.
 */
#include "support/mainwindowfixture.h"

#include "app/zlcaboutplgnsdlg.h"
#include "app/zlcpluginpart.h"
#include "export/zlcexportdlg.h"
#include "plugin/zqmplugininterface.h"
#include "net/blowfishcipher.h"
#include "net/fieldcodec.h"
#include "net/hiddenblob.h"
#include "platform/zlcplatform.h"
#include "platform/zlcsettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace MainWindowFixture;

namespace {

// Shared by hiddenRecord and the tests that set the global cipher key. A record made here can be
// read only while the global key has this same value.
const QByteArray kCipherKey = QByteArrayLiteral("test-global-key-1");
const char kItadReader[] = "itadreader";
const char kItadReaderPassword[] = "Itad.Read-1";

// Records what would have been started.
class RecordingPlatform : public ZlcPlatform
{
public:
    // What the launcher reports back. installPlugins treats 42 as a successful start and 32 as a
    // failure.
    int result = 42;
    QStringList started;

protected:
    // Records the call before returning, so a launch that reports failure still appears in
    // started. The third argument is not recorded.
    int doStartDetached(const QString &sProgram, const QStringList &args, const QString &) override
    {
        // A program without arguments is stored with no trailing space, so a test can compare the
        // entry with the bare program path.
        started << sProgram + (args.isEmpty() ? QString() : QStringLiteral(" ") + args.join(QLatin1Char(' ')));
        return result;
    }
};

QString pluginFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/kelvaro");
}

// Returns the menu's entries in menu order with "-" for separators. Hidden and disabled actions
// are listed too, so use usableActions to test whether an entry can be used.
QStringList optionsMenu(QMenuBar &menuBar)
{
    QStringList texts;
    // The menu is found as the QObject parent of one known action, which must therefore be a child
    // of the menu. With another kind of parent the cast gives null and the list stays empty.
    auto *menu = qobject_cast<QMenu *>(action(menuBar, "act_Options")->parent());
    const QList<QAction *> actions = menu ? menu->actions() : QList<QAction *>();
    for (QAction *a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

QStringList names(const QList<ZqmPluginInterface *> &plugins)
{
    QStringList result;
    for (ZqmPluginInterface *plugin : plugins)
        result << plugin->name() + QLatin1Char('/') + plugin->version();
    return result;
}

// Encrypts first and packs second, so a reader has to unpack before it deciphers.
QByteArray hiddenRecord(const QByteArray &plain)
{
    return packHiddenBlob(BlowfishCipher(kCipherKey).encrypt(plain), 6);
}

} // namespace

class tst_ZlcPluginHost : public QObject
{
    Q_OBJECT
private:
    QString m_sDatabase;

    // Stores the connection that itadTarget expects the lookup to use. The fields carry no names,
    // so their order is the format: host, port as 32 bits, database, user, password. User and
    // password must be the ones itadTarget creates on the server. Latin-1 turns each byte into one
    // character, so the record survives being stored as a string.
    void setItadAdmin()
    {
        const TestDb::Server server = TestDb::server();
        const QByteArray record = packString16(server.host) + packUInt32(quint32(server.port)) +
                                  packString16(QStringLiteral("itad")) + packString16(QLatin1String(kItadReader)) +
                                  packString16(QLatin1String(kItadReaderPassword));
        ZlcSettings::setValue(QLatin1String(ZlcPluginPart::kItadAdminKey), QString::fromLatin1(hiddenRecord(record)));
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        // Leaves boss as the only account, so every login in these tests meets the same user.
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Users")));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0")));

        // QFile::copy does not overwrite, so files left by an interrupted run would make the
        // copies below fail, and a stray library would change the expected plugin list.
        QDir(pluginFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(pluginFolder()));
        // The twin names tell sorting rules apart. Sorted by character code, B_twin.so comes
        // before a_twin.so, and it is also copied first; only a sort that ignores case puts
        // a_twin.so, version 1.1, in front.
        const QPair<const char *, const char *> files[] = {
            {TP_TWIN_SECOND, "B_twin.so"}, {TP_TWIN_FIRST, "a_twin.so"}, {TP_TOOL, "tool.so"},
            {TP_GENERAL, "general.so"},    {TP_OLD, "old.so"}};
        for (const auto &file : files)
            QVERIFY(QFile::copy(QLatin1String(file.first), pluginFolder() + QLatin1Char('/') + QLatin1String(file.second)));
        // A file that is no library must be passed over. Of the six files in the folder, four end
        // up as plugins.
        QFile text(pluginFolder() + QStringLiteral("/readme.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a library\n");
    }

    void cleanupTestCase()
    {
        // Removes the parent plugins folder as well, not just the subfolder that initTestCase
        // filled.
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins")).removeRecursively();
    }

    // Runs after each data row, also when a check failed and left the test early. installPlugins
    // registers a platform object that lives on its own stack, so the pointer has to be cleared
    // before the next test can use it.
    void cleanup()
    {
        TestDb::close(TestDb::sharedConnection());
        ZlcPlatform::setImplementation(nullptr);
    }

    void pluginsLoadOnceWithTheirToolActions()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        // Creating the window loads nothing; the plugins appear with the login.
        QVERIFY(window.pluginPart()->plugins().isEmpty());
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        // File names sorted without regard to case; the old interface is left out.
        QCOMPARE(names(window.pluginPart()->plugins()),
                 (QStringList{QStringLiteral("Twin/1.1"), QStringLiteral("Twin/2.2"), QStringLiteral("General/3.0"),
                              QStringLiteral("Bench/0.9")}));
        // Both twins match this name, and the first in load order wins. The lookup is exact, so
        // "twin" in lower case finds nothing.
        QCOMPARE(window.pluginByName(QStringLiteral("Twin"))->version(), QStringLiteral("1.1"));
        QVERIFY(!window.pluginByName(QStringLiteral("Old")));
        QVERIFY(!window.pluginByName(QStringLiteral("twin")));
        // The argument is the plugin type. Type 3 picks the twin that aboutPlugins lists as
        // Upload, type 5 picks General, which is listed there as Unknown, and a type without
        // plugins gives an empty list.
        QCOMPARE(names(window.pluginsOfType(3)), QStringList{QStringLiteral("Twin/2.2")});
        QCOMPARE(window.pluginDescriptions(5), QStringList{QStringLiteral("Stock list")});
        QVERIFY(window.pluginDescriptions(2).isEmpty());

        // A tool enters the menu under its description, not its name: Bench shows up as "Clean the
        // bench", between Run export and the separator.
        const QStringList menu = {QStringLiteral("Lots And Units"), QStringLiteral("Selected Units"),
                                  QStringLiteral("Erasable devices"), QStringLiteral("Packages"),
                                  QStringLiteral("Detached devices"), QStringLiteral("-"), QStringLiteral("Run export"),
                                  QStringLiteral("Clean the bench"), QStringLiteral("-"), QStringLiteral("&Configuration"),
                                  QStringLiteral("Change Password")};
        QCOMPARE(optionsMenu(menuBar), menu);
        QVERIFY(usableActions(menuBar).contains(QStringLiteral("Clean the bench")));

        // A second login of the run loads nothing again and adds no entries.
        window.OnViewLogin();
        // Going back to the login view makes the tool entry unusable, while the plugins stay
        // loaded for the next login.
        QVERIFY(!usableActions(menuBar).contains(QStringLiteral("Clean the bench")));
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        QCOMPARE(window.pluginPart()->plugins().size(), 4);
        QCOMPARE(optionsMenu(menuBar), menu);
    }

    void withoutToolsOnlyTheSeparator()
    {
        const QString tool = pluginFolder() + QStringLiteral("/tool.so");
        const QString aside = QCoreApplication::applicationDirPath() + QStringLiteral("/tool.so");
        // Moves the only tool plugin out of the scanned folder. The other tests need it, so it has
        // to come back.
        QVERIFY(QFile::rename(tool, aside));
        QStringList menu;
        {
            QMenuBar menuBar;
            ZlcMainWindow window(&menuBar);
            QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
            menu = optionsMenu(menuBar);
        }
        QVERIFY(QFile::rename(aside, tool));
        // mid(5) skips the five device entries. The separator after Run export stays although no
        // tool entry stands before it.
        QCOMPARE(menu.mid(5), (QStringList{QStringLiteral("-"), QStringLiteral("Run export"), QStringLiteral("-"),
                                           QStringLiteral("&Configuration"), QStringLiteral("Change Password")}));
    }

    void aboutPlugins()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        ZlcAboutPlgnsDlg dialog(window.pluginPart()->plugins(), &window);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About Plugins"));
        auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("tbl_Plugins"));
        QStringList headers, rows;
        for (int c = 0; c < table->columnCount(); ++c)
            headers << table->horizontalHeaderItem(c)->text();
        // Rows are read in table order, so the comparison also fixes that plugins are listed in
        // load order.
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text();
            rows << cells.join(QLatin1Char('|'));
        }
        QCOMPARE(headers, (QStringList{QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Version"),
                                       QStringLiteral("Description")}));
        QCOMPARE(rows, (QStringList{QStringLiteral("Twin|Export|1.1|Twin export"),
                                    QStringLiteral("Twin|Upload|2.2|Twin upload"),
                                    QStringLiteral("General|Unknown|3.0|Stock list"),
                                    QStringLiteral("Bench|Tool|0.9|Clean the bench")}));
        QVERIFY(!(table->item(0, 3)->flags() & Qt::ItemIsEditable));
        QCOMPARE(table->verticalHeader()->isVisible(), false);

        // Without plugins the table still has its four columns, only no rows.
        ZlcAboutPlgnsDlg empty(QList<ZqmPluginInterface *>(), &window);
        QCOMPARE(empty.findChild<QTableWidget *>(QStringLiteral("tbl_Plugins"))->rowCount(), 0);
        QCOMPARE(empty.findChild<QTableWidget *>(QStringLiteral("tbl_Plugins"))->columnCount(), 4);
        empty.show();
        empty.findChild<QPushButton *>(QStringLiteral("btn_OK"))->click();
        QVERIFY(!empty.isVisible());
        QCOMPARE(empty.result(), int(QDialog::Accepted));

        // The menu entry opens it modally, before login as well.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        // Starts at -1 so that a handler that never ran differs from a dialog with an empty table.
        int shownRows = -1;
        answerer.onEveryDialog(
            "ZlcAboutPlgnsDlg",
            [&shownRows](QDialog *d) {
                shownRows = d->findChild<QTableWidget *>(QStringLiteral("tbl_Plugins"))->rowCount();
                // Closes the dialog; without this the trigger below would not return.
                d->accept();
            },
            ModalAnswerer::Match::AnyWindow);
        action(menuBar, "act_Aboutplg")->trigger();
        QCOMPARE(answerer.dialogs, QStringList{QStringLiteral("ZlcAboutPlgnsDlg")});
        QCOMPARE(shownRows, 4);
    }

    void baData_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray plain = QByteArrayLiteral("erasure record of disk 2");
        QTest::newRow("deciphered") << kCipherKey << BlowfishCipher(kCipherKey).encrypt(plain) << plain;
        // Blowfish works on blocks of 8 bytes, and 12 is one block and a half, so this cannot be
        // complete cipher text. The answer is empty.
        QTest::newRow("12 bytes") << kCipherKey << QByteArray(12, 'x') << QByteArray();
        QTest::newRow("no key yet") << QByteArray() << BlowfishCipher(kCipherKey).encrypt(plain) << QByteArray();
        // A wrong key must give an empty answer, not garbled bytes.
        QTest::newRow("other key") << QByteArrayLiteral("another key")
                                   << BlowfishCipher(kCipherKey).encrypt(plain) << QByteArray();
    }

    void baData()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, expected);
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        // The key lives in a global object, not in the window, so each row sets its own.
        ZlcGlobal::instance()->setCipherKey(key);
        QSignalSpy answers(&window, &ZlcMainWindow::OnSetBAData);
        window.OnGetBAData(QStringLiteral("dev-17"), data);
        // There is exactly one answer even when deciphering fails, and it carries the device ID
        // back so the requester can match it. It arrives during the call, since no event loop runs
        // in between.
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().at(0).toString(), QStringLiteral("dev-17"));
        QCOMPARE(answers.first().at(1).toByteArray(), expected);
    }

    void itadTarget_data()
    {
        QTest::addColumn<QString>("serverId");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("found");
        QTest::newRow("enabled row") << "SRV-1" << true << true;
        QTest::newRow("only a disabled row") << "SRV-2" << true << false;
        QTest::newRow("no row") << "SRV-9" << true << false;
        QTest::newRow("quote in the ID") << "SRV-1' OR '1'='1" << true << false;
        // SRV-1 has an enabled row, but without the stored admin record there is no way to reach
        // it.
        QTest::newRow("no admin connection") << "SRV-1" << false << false;
    }

    void itadTarget()
    {
        QFETCH(QString, serverId);
        QFETCH(bool, admin);
        QFETCH(bool, found);
        // The statement names the database itad: it is server-wide.
        QVERIFY(TestDb::rootRunFile(QStringLiteral("db/itad.sql"), QString()));
        // The account outlives a data row, hence IF NOT EXISTS. It may only read the itad tables.
        QVERIFY(TestDb::rootExec(QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'%' IDENTIFIED BY '%2';"
                                                "GRANT SELECT ON itad.* TO '%1'@'%'; FLUSH PRIVILEGES;")
                                     .arg(QLatin1String(kItadReader), QLatin1String(kItadReaderPassword))));
        // The table holds the upload password as a hidden record too, so the lookup needs the
        // cipher key for both the admin setting and this column.
        const QString password = QString::fromLatin1(hiddenRecord(packString16(QStringLiteral("Up.Load-7"))));
        // SRV-1 has an enabled and a disabled row with different values throughout, so picking the
        // wrong one shows up in host, port and user. SRV-2 has only a disabled row and counts as
        // not found.
        QVERIFY(TestDb::rootExec(QStringLiteral(
            "INSERT INTO itad.ItadClients (SID, Disabled, MIPA, MPRT, MDNM, MUSR, MPID) VALUES "
            "('SRV-1', 0, '10.1.2.3', 3307, 'itad_site', 'uploader', '%1'),"
            "('SRV-1', 1, '10.9.9.9', 1, 'off', 'off', ''),"
            "('SRV-2', 1, '10.2.2.2', 2, 'off', 'off', '')").arg(password)));
        // Settings persist between rows, so the case without an admin connection must remove the
        // key explicitly.
        if (admin)
            setItadAdmin();
        else
            ZlcSettings::remove(QLatin1String(ZlcPluginPart::kItadAdminKey));

        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        ZlcGlobal *global = ZlcGlobal::instance();
        global->setCipherKey(kCipherKey);
        global->setMainServerId(serverId);
        // Known starting values show what the lookup changes. Success keeps state 3 and replaces
        // the host; failure sets the state to 0 and leaves "earlier" in place, so the state, not
        // the host, tells whether a target is usable.
        global->setItadUploadState(3);
        global->setItadHost(QStringLiteral("earlier"));
        QSignalSpy updated(&window, &ZlcMainWindow::OnUploadLotUpdated);
        window.pluginPart()->OnGetITADUploadData();
        // The signal comes once whether or not a target was found, and the named connection must
        // not stay registered afterwards.
        QCOMPARE(updated.size(), 1);
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("ITAD")));
        QCOMPARE(global->itadUploadState(), found ? 3 : 0);
        if (found) {
            QCOMPARE(global->itadHost(), QStringLiteral("10.1.2.3"));
            QCOMPARE(global->itadPort(), 3307);
            QCOMPARE(global->itadUser(), QStringLiteral("uploader"));
            QCOMPARE(global->itadPassword(), QStringLiteral("Up.Load-7"));
        } else {
            QCOMPARE(global->itadHost(), QStringLiteral("earlier"));
            QVERIFY(global->itadPassword().isEmpty());
        }
        // The quoted text reached the table only as a value.
        QVERIFY(TestDb::rootExec(QStringLiteral("SELECT 1 FROM itad.ItadClients LIMIT 1")));
    }

    void installPlugins_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("launcherResult");
        QTest::addColumn<bool>("quits");
        // The launcher result plays no part here, because answering No starts nothing.
        QTest::newRow("answered No") << int(QMessageBox::No) << 42 << false;
        QTest::newRow("installer started") << int(QMessageBox::Yes) << 42 << true;
        QTest::newRow("installer failed") << int(QMessageBox::Yes) << 32 << false;
    }

    void installPlugins()
    {
        QFETCH(int, answer);
        QFETCH(int, launcherResult);
        QFETCH(bool, quits);
        RecordingPlatform platform;
        platform.result = launcherResult;
        ZlcPlatform::setImplementation(&platform);
        // Drops the whole settings group, so tabs saved by an earlier row cannot be restored at
        // this login.
        ZlcSettings::remove(QStringLiteral("TabsRestore"));

        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::StandardButton(answer));
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        // Saved at exit from here on.
        ZlcSettings::setValue(QStringLiteral("TabsRestore/Enabled"), true);
        QElapsedTimer clock;
        // The action is triggered inside the running event loop, because a quit requested before
        // the loop starts has no effect. The result is 0 after a quit and 1 when the window is
        // still running at the time limit.
        const int code = runUntilQuit(
            [&]() {
                clock.start();
                action(menuBar, "act_InstallPlugins")->trigger();
            },
            1000);
        QCOMPARE(code, quits ? 0 : 1);
        QCOMPARE(answerer.boxes.first().text,
                 QStringLiteral("Run the Plugin Utility? This will temporarily close Kelvaro Stalwen Manager"));
        const bool asked = answer == int(QMessageBox::Yes);
        // The attempt is recorded for every Yes, including the row where the launcher then reports
        // 32.
        QCOMPARE(platform.started,
                 asked ? QStringList{ZlcGlobal::instance()->appPath() + QStringLiteral("zlbpluginutil")} : QStringList());
        if (quits) {
            // The application does not quit at once after starting the installer; at least 90 ms
            // must pass from the trigger.
            QVERIFY2(clock.elapsed() >= 90, qPrintable(QString::number(clock.elapsed())));
            // The setting names the open tab while the tab bar is already empty, so the tabs have
            // to be saved before they are closed. The doubled ampersand is how Qt writes a literal
            // one in a tab text.
            QCOMPARE(ZlcSettings::value(QStringLiteral("TabsRestore/Tabs")).toString(),
                     QStringLiteral("Lots && Units"));
            QCOMPARE(tabBar(window)->count(), 0);
        } else {
            QCOMPARE(tabTexts(window), QStringList{QStringLiteral("Lots && Units")});
            // Answering No leaves just the question; a failed start adds a second box with the
            // error.
            QCOMPARE(answerer.boxes.size(), asked ? 2 : 1);
            if (asked)
                QCOMPARE(answerer.boxes.at(1).text, QStringLiteral("Unable to start the plugin installer application"));
        }
    }

    // Needs no login: the entry works on a window that was only just created.
    void aboutBox()
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        action(menuBar, "act_Aboutksm")->trigger();
        QCOMPARE(answerer.boxes.size(), 1);
        const QString text = answerer.boxes.first().text;
        QCOMPARE(answerer.boxes.first().title, QStringLiteral("About"));
        // The version is written out here and has to be changed together with the application's.
        QVERIFY(text.startsWith(QStringLiteral("<h3>Kelvaro Stalwen Manager</h3><p>Version: 2.2.8.2</p>")));
        // The build is matched by shape only: three pairs of digits and a group of six, directly
        // before the next heading.
        QVERIFY2(QRegularExpression(QStringLiteral("<p>Build: \\d\\d-\\d\\d-\\d\\d-\\d{6}</p><h3>Kelvaro</h3>"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("<a href=\"https://kelvaro.com\">https://kelvaro.com</a>")));
        QVERIFY(text.endsWith(QStringLiteral("<p>Part of Stalwen Manager by Kelvaro.</p>")));
    }

    // Type 5 alone is offered, so General appears with its description while the Twin of type
    // Export does not.
    void runExportOffersKind5Only()
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QStringList offered;
        bool modal = false;
        answerer.onEveryDialog(
            "ZlcExportDlg",
            [&](QDialog *d) {
                offered = qobject_cast<ZlcExportDlg *>(d)->pluginFormats();
                // Read inside the handler, while the dialog still exists.
                modal = d->isModal();
                d->accept();
            },
            ModalAnswerer::Match::AnyWindow);
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        action(menuBar, "act_RunExport")->trigger();
        QCOMPARE(answerer.dialogs, QStringList{QStringLiteral("ZlcExportDlg")});
        QCOMPARE(offered, QStringList{QStringLiteral("Stock list")});
        QVERIFY(modal);
        // The dialog may be deleted only once events are processed, so this check keeps retrying
        // for a while instead of looking once.
        QTRY_VERIFY(!window.findChild<ZlcExportDlg *>());
    }
};

QTEST_MAIN(tst_ZlcPluginHost)
#include "tst_zlcpluginhost.moc"
