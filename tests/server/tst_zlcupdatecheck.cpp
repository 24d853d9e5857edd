// The main window's software update against real peers: the update
// database zqm_update on the test MariaDB (reached through its own account
// and an enciphered connection record), the run's FTP server, a loopback
// resolver and the test peer as the server. Covers which package is
// offered, when nothing is shown, the download and hand-over, and what the
// next start records.

#include "support/mainwindowfixture.h"
#include "support/peerwindowfixture.h"
#include "updatefixture.h"

#include "core/zlcglobal.h"
#include "net/blowfishcipher.h"
#include "net/fieldcodec.h"
#include "net/hiddenblob.h"
#include "platform/zlcplatform.h"
#include "server/zlcupdateitem.h"
#include "platform/zlcsettings.h"

#include <QSettings>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace MainWindowFixture;
using namespace UpdateFixture;
using PeerWindowFixture::TestCase;

namespace {

// The records are enciphered with this key, and the window's global gets the same one, otherwise
// the program could not read them.
const char kKey[] = "update-test-key";
// A loopback port on which the test starts no listener, used as the resolver of a machine that is
// offline.
const char kOffline[] = "127.0.0.1:1";
const char kLatest[] = "You are already using the latest version.";
const char kQuestion[] = "A new version of Stalwen Manager is available.\nDo you want to update now ?";
const char kUpdateTitle[] = "Kelvaro Stalwen";

// Takes the place of the real platform so that no process is started: it notes the program's path
// and returns a result the test has chosen.
class RecordingPlatform : public ZlcPlatform
{
public:
    QStringList started;
    // Results above 32 count as a successful start: the tests below expect 32 to fail and 33 to
    // succeed.
    int answer = 42;

protected:
    int doStartDetached(const QString &sProgram, const QStringList &, const QString &) override
    {
        started << sProgram;
        return answer;
    }
};

// Enciphers a record with kKey and packs it as text, the form in which it can be stored both in a
// setting and in a table column. The packing length comes from the program's own constants, so the
// two sides stay in step.
QString hiddenRecord(const QByteArray &baRecord)
{
    BlowfishCipher cipher{QByteArray(kKey)};
    return QString::fromLatin1(packHiddenBlob(cipher.encrypt(baRecord), ZlcGlobal::kBlobLengthBytes +
                                                                          ZlcGlobal::kBlobZlibHeaderBytes));
}

// Builds the connection record for the update database. The fields have no names, so their order
// is the format: host, port, two names that are both zqm_update here, then the password. The
// password is a parameter so that updateQuery can store a record that deciphers well but fails at
// the login.
QString updateRecord(const QString &sPassword = QStringLiteral("Upd.Reader-2020"))
{
    const TestDb::Server server = TestDb::server();
    return hiddenRecord(packString16(server.host) + packUInt32(quint32(server.port)) +
                        packString16(QStringLiteral("zqm_update")) + packString16(QStringLiteral("zqm_update")) +
                        packString16(sPassword));
}

// A text as an SQL literal's content.
QString quoted(QString sText)
{
    // Backslash and quote are both doubled, as MariaDB by default treats either as special inside
    // a literal. "it's.zip" becomes "it''s.zip"; the name a\b.zip would otherwise arrive with a
    // backspace character in it.
    return sText.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("''"));
}

// Runs SQL on the update database with the administrator's rights, as the test has to fill tables
// that the program's own account need not be able to write. Several statements may be joined by
// semicolons.
bool root(const QString &sSql)
{
    return TestDb::rootExec(sSql, QStringLiteral("zqm_update"));
}

// The data rows fill this struct by position, so reordering its fields would silently change their
// meaning wherever the types still fit.
struct Package {
    int major;
    int minor;
    QString file;
    QString sid;
    QString app;
    int os;
};

} // namespace

// Lets a list of packages be a test data column. It has to stand at global scope, outside the
// unnamed namespace, and before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(QList<Package>)

class tst_ZlcUpdateCheck : public TestCase
{
    Q_OBJECT
private:
    // Listening is all the test does with it; no code here accepts a connection or sends an
    // answer.
    QTcpServer m_resolver;
    FtpServer m_ftp;
    std::unique_ptr<RecordingPlatform> m_platform;
    // The run's own temporary folder ("tmp") and a folder beside it that is
    // outside it wherever the checkout and the build tree live.
    QTemporaryDir m_folders;

    // Valid only after initTestCase has called listen, because the system picks the port there.
    QString onlineResolver() const { return QStringLiteral("127.0.0.1:%1").arg(m_resolver.serverPort()); }

    // A window whose globals hold what an accepted link copied in.
    ZlcMainWindow &openLinkedWindow(const QString &sResolver)
    {
        // The window is opened first and the global is filled afterwards, in place of a real link
        // to the server. In afterTheLink the key and the server id come from the peer instead.
        ZlcMainWindow &window = openWindow(sResolver);
        ZlcGlobal *pGlobal = ZlcGlobal::instance();
        pGlobal->setCipherKey(QByteArray(kKey));
        pGlobal->setMainServerId(QStringLiteral("MS-7"));
        pGlobal->setLocalAddress(QStringLiteral("10.9.8.7"));
        // Set with colons here, while nextStart expects to read it back as 0242ac110002.
        pGlobal->setHardwareAddress(QStringLiteral("02:42:ac:11:00:02"));
        return window;
    }

    bool addPackage(const Package &package, const QString &sChecksum = QStringLiteral("c0ffee"))
    {
        // The first four values go in one at a time and fill %1 to %4. The last three share one
        // call, which replaces in a single pass, so a percent sign in a file name cannot be taken
        // for a placeholder.
        return root(QStringLiteral("INSERT INTO Updates (App, OS, MajorVersion, MinorVersion, File, Checksum, Sid) "
                                   "VALUES ('%1', %2, %3, %4, '%5', '%6', '%7')")
                        .arg(package.app)
                        .arg(package.os)
                        .arg(package.major)
                        .arg(package.minor)
                        .arg(quoted(package.file), quoted(sChecksum), package.sid));
    }

    // Leaves two rows in ConnectConfig. The first has an address that is not the test's and an
    // empty login; updateQuery relies on the second one being used.
    bool setDownloadServer(const QString &sPassword)
    {
        // The download login is enciphered like the connection record but holds just the user and
        // the password, since host and port are plain columns.
        const QString login = hiddenRecord(packString16(m_ftp.user) + packString16(sPassword));
        return root(QStringLiteral("DELETE FROM ConnectConfig; INSERT INTO ConnectConfig (Host, Port, Data) VALUES "
                                   "('10.0.0.9', 21, ''), ('127.0.0.1', %1, '%2')")
                        .arg(m_ftp.port)
                        .arg(login));
    }

    // Gives each box as "title|text" in the order of appearance, so one comparison checks number,
    // order, titles and wording.
    QStringList texts(const ModalAnswerer &answerer) const
    {
        QStringList shown;
        for (const ModalAnswerer::Box &box : answerer.boxes)
            shown << box.title + QLatin1Char('|') + box.text;
        return shown;
    }

    QVariantList versionRow()
    {
        const QString connection = QStringLiteral("updates_reader");
        QSqlDatabase db = TestDb::open(connection, QStringLiteral("zqm_update"));
        QVariantList row;
        QSqlQuery query(db);
        // COUNT(*) without GROUP BY always yields one row, so an empty table gives a count of 0
        // with nulls beside it instead of no result. The last column is 1 if the entry is less
        // than ten minutes old, which avoids comparing an exact time.
        if (query.exec(QStringLiteral("SELECT COUNT(*), Sid, Cip, App, OS, Version, Rid, "
                                      "TIMESTAMPDIFF(SECOND, Date, now()) < 600 FROM UpdatesVersions")) &&
            query.next()) {
            // Copies the eight columns in the order of the SELECT, the order in which nextStart
            // lists its expected values.
            for (int n = 0; n < 8; ++n)
                row << query.value(n);
        }
        // The query and the database handle are let go before the connection is closed by name, as
        // Qt warns about a connection that is removed while either still refers to it.
        query.finish();
        query = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        TestDb::close(connection);
        return row;
    }

    QString makeTempFolder()
    {
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zlbupdate-test-XXXXXX"));
        // Without this the folder would vanish when the local object goes out of scope. The caller
        // has to delete it, unless the program under test is expected to.
        folder.setAutoRemove(false);
        return folder.path();
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        QVERIFY(m_folders.isValid());
        QVERIFY(QDir(m_folders.path()).mkpath(QStringLiteral("tmp")));
        // On Unix QDir::tempPath() follows this variable, so it is set before any test asks for a
        // temporary folder. The folder "outside" that nextStart creates lies beside "tmp" and
        // therefore does not count as temporary.
        qputenv("TMPDIR", QFile::encodeName(m_folders.filePath(QStringLiteral("tmp"))));
        // The call returns a reference, so this changes the shared setting for the whole run.
        // afterTheLink brings its own answerer for the UNSVClient dialog.
        closeLinkDialogs() = false;
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Users")));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0")));
        // Runs before the GRANT below, which names a table of this database and fails if the table
        // does not exist.
        QVERIFY(TestDb::rootRunFile(QStringLiteral("db/update.sql"), QString()));
        // The test reads back what the program recorded.
        QVERIFY(TestDb::rootExec(QStringLiteral("GRANT SELECT ON zqm_update.UpdatesVersions TO '%1'@'%'")
                                     .arg(QLatin1String(ZlcSecrets::kManagerAccount))));
        QVERIFY(m_resolver.listen(QHostAddress::LocalHost));
        m_ftp = ftpServer();
    }

    void init()
    {
        // Runs before each data row too, so packages, login and recorded versions of one case
        // cannot leak into the next.
        QVERIFY(root(QStringLiteral("DELETE FROM Updates; DELETE FROM ConnectConfig; DELETE FROM UpdatesVersions")));
        ZlcSettings::remove(QStringLiteral("Update"));
        // Each test starts with a working connection record. It is written after the removal
        // above, so the removal cannot take it away; updateQuery replaces it for its failure
        // cases.
        ZlcSettings::setValue(QLatin1String(ZlcMainWindow::kUpdateDbKey), updateRecord());
        startPeer();
    }

    void cleanup()
    {
        // The window goes first because it may still use the platform. Then the program is given
        // its default platform back, and only after that is the recording one destroyed, so no
        // pointer to a deleted object remains.
        closeWindowAndPeer();
        ZlcPlatform::setImplementation(nullptr);
        m_platform.reset();
    }

    void updateQuery_data()
    {
        // The running program is build 228 with minor version 2, for system 2. The cases vary one
        // property at a time against that.
        QTest::addColumn<QList<Package>>("packages");
        QTest::addColumn<QString>("record");  // good, none, garbage, wrong password
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("offered");
        const QString zqm = QStringLiteral("ZQM");
        const QString common = QStringLiteral("COMMON");
        using L = QList<Package>;
        // The same package is run as a manual and as an automatic check: the manual one reports
        // that the version is the latest, the automatic one stays silent.
        QTest::newRow("same version") << L{{228, 2, "a.zip", common, zqm, 2}} << "good" << true << "";
        QTest::newRow("same version, automatic") << L{{228, 2, "a.zip", common, zqm, 2}} << "good" << false << "";
        QTest::newRow("minor version up") << L{{228, 3, "b.zip", common, zqm, 2}} << "good" << false << "b.zip";
        QTest::newRow("build up") << L{{229, 0, "c.zip", common, zqm, 2}} << "good" << true << "c.zip";
        // The build is compared before the minor version, so 227 with minor 9 is older than 228
        // with minor 2.
        QTest::newRow("older build, higher minor") << L{{227, 9, "d.zip", common, zqm, 2}} << "good" << true << "";
        // Position decides, not the highest version: e3 with 228 and 5 is offered although e2 with
        // 230 and 1 is newer, because e3 was inserted last.
        QTest::newRow("several: the last one")
            << L{{229, 0, "e1.zip", common, zqm, 2}, {230, 1, "e2.zip", common, zqm, 2},
                 {228, 5, "e3.zip", common, zqm, 2}}
            << "good" << false << "e3.zip";
        // MS-7 is the id that openLinkedWindow gives the main server, and the package is still not
        // offered. The packages offered in this table all carry COMMON.
        QTest::newRow("another server's package") << L{{229, 0, "f.zip", "MS-7", zqm, 2}} << "good" << true << "";
        QTest::newRow("another program") << L{{229, 0, "g.zip", common, "ZQX", 2}} << "good" << true << "";
        QTest::newRow("another system") << L{{229, 0, "h.zip", common, zqm, 1}} << "good" << true << "";
        QTest::newRow("quote in the name") << L{{229, 0, "it's.zip", common, zqm, 2}} << "good" << true << "it's.zip";
        // Names with a slash or a backslash and the name ".." are passed over. They come after
        // ok.zip and have higher versions, so if any of them were accepted it would win as the
        // last one.
        QTest::newRow("a path is no file name")
            << L{{229, 0, "ok.zip", common, zqm, 2}, {229, 1, "../up.zip", common, zqm, 2},
                 {229, 2, "sub/x.zip", common, zqm, 2}, {229, 3, "a\\b.zip", common, zqm, 2},
                 {229, 4, "..", common, zqm, 2}}
            << "good" << true << "ok.zip";
        QTest::newRow("no connection record") << L{{229, 0, "i.zip", common, zqm, 2}} << "none" << true << "";
        QTest::newRow("undecipherable record") << L{{229, 0, "j.zip", common, zqm, 2}} << "garbage" << true << "";
        // Unlike the garbage case this is a properly packed blob, but deciphering it with kKey
        // does not give a usable record.
        QTest::newRow("record under another key") << L{{229, 0, "k.zip", common, zqm, 2}} << "other key" << true
                                                  << "";
        QTest::newRow("wrong database password") << L{{229, 0, "l.zip", common, zqm, 2}} << "wrong password"
                                                 << true << "";
    }

    void updateQuery()
    {
        QFETCH(QList<Package>, packages);
        QFETCH(QString, record);
        QFETCH(bool, manual);
        QFETCH(QString, offered);
        // The checksum contains the file name, so the comparison further down proves that both
        // were taken from the same row.
        for (const Package &package : packages)
            QVERIFY(addPackage(package, QStringLiteral("sum-") + package.file));
        QVERIFY(setDownloadServer(m_ftp.password));
        if (record == QLatin1String("none"))
            ZlcSettings::remove(QLatin1String(ZlcMainWindow::kUpdateDbKey));
        else if (record == QLatin1String("garbage"))
            ZlcSettings::setValue(QLatin1String(ZlcMainWindow::kUpdateDbKey), QStringLiteral("00ff00ff12"));
        else if (record == QLatin1String("other key"))
            ZlcSettings::setValue(QLatin1String(ZlcMainWindow::kUpdateDbKey),
                                       QString::fromLatin1(packHiddenBlob(
                                           BlowfishCipher(QByteArrayLiteral("another-key")).encrypt("0123456789abcdef"),
                                           6)));
        else if (record == QLatin1String("wrong password"))
            ZlcSettings::setValue(QLatin1String(ZlcMainWindow::kUpdateDbKey), updateRecord("wrong"));

        ZlcMainWindow &window = openLinkedWindow(onlineResolver());
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::No);
        // True means that the check was carried out, not that a package was found: it is also
        // expected when the record cannot be read or the login fails. Offline or after a refusal
        // the result is false.
        QVERIFY(window.startUpdateCheck(manual));
        // Collected right after the call, so the query has to be finished by then; the message box
        // may follow later, hence the waiting comparisons.
        QList<ZlcUpdateItem *> items = window.findChildren<ZlcUpdateItem *>();
        if (offered.isEmpty()) {
            QTRY_COMPARE(texts(answerer), manual ? QStringList{QStringLiteral("%1|%2").arg(kUpdateTitle, kLatest)}
                                                 : QStringList());
            // No item may be left behind when there is nothing to offer.
            QVERIFY(items.isEmpty());
        } else {
            QTRY_COMPARE(texts(answerer), QStringList{QStringLiteral("%1|%2").arg(kUpdateTitle, kQuestion)});
            QVERIFY(!items.isEmpty());
            // Several packages may each have left an item; the last one is the one offered.
            ZlcUpdateItem *pItem = items.last();
            QCOMPARE(pItem->file(), offered);
            QCOMPARE(pItem->checksum(), QStringLiteral("sum-") + offered);
            QCOMPARE(pItem->serverFolder(), QStringLiteral("COMMON"));
            // The last ConnectConfig row wins.
            QCOMPARE(pItem->host(), QStringLiteral("127.0.0.1"));
            QCOMPARE(pItem->port(), m_ftp.port);
            QCOMPARE(pItem->user(), m_ftp.user);
            QCOMPARE(pItem->password(), m_ftp.password);
        }
        // The connection lives for one operation only.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("ORVANE")));
        // Answering No leaves everything as it was: the next check asks again.
        if (!offered.isEmpty()) {
            // Update/Version is written on the way to the updater, so after a No it must not
            // exist; otherwise the next check would take it for the trace of an update.
            QVERIFY(!ZlcSettings::contains(QStringLiteral("Update/Version")));
            QVERIFY(window.startUpdateCheck(false));
            QTRY_COMPARE(answerer.boxes.size(), 2);
        }
    }

    void nothingWithoutInternet()
    {
        // Package and connection record are both usable here, so the unreachable resolver alone
        // has to stop the check.
        QVERIFY(addPackage({229, 0, "a.zip", "COMMON", "ZQM", 2}));
        ZlcMainWindow &window = openLinkedWindow(QLatin1String(kOffline));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::No);
        QVERIFY(!window.startUpdateCheck(true));
        // The menu's way in stays silent too, without even the message about the latest version,
        // since nothing could be compared.
        window.OnViewUpdates();
        QCOMPARE(texts(answerer), QStringList());
    }

    // After the server accepted the link and a resolver answered, the
    // program looks by itself; a server that refused the client stops even
    // the manual check.
    void afterTheLink_data()
    {
        QTest::addColumn<quint32>("result");
        QTest::newRow("accepted") << 1u;
        QTest::newRow("refused") << 3u;
    }

    void afterTheLink()
    {
        QFETCH(quint32, result);
        QVERIFY(addPackage({229, 0, "a.zip", "COMMON", "ZQM", 2}));
        // Opened without the prepared globals: the key and the server id have to arrive through
        // the peer's reply for the connection record to become readable.
        ZlcMainWindow &window = openWindow(onlineResolver());
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::No);
        answerer.onEveryDialog("UNSVClient", QDialog::Accepted, ModalAnswerer::Match::AnyWindow);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        // The peer replies only after the client has connected and sent its first packet.
        QVERIFY(m_peer->waitForClient());
        QVERIFY(m_peer->waitForPacket());
        NsvConnectionInfo info;
        info.result = result;
        info.cipherKey = QByteArray(kKey);
        info.mainServerId = QStringLiteral("MS-7");
        QVERIFY(m_peer->sendConnectionInfo(info));
        if (result == 1) {
            // No check is started by the test in this branch, so the question proves that the
            // program looked by itself. The longer time limit leaves room for the delay before
            // that.
            QTRY_COMPARE_WITH_TIMEOUT(texts(answerer),
                                      QStringList{QStringLiteral("%1|%2").arg(kUpdateTitle, kQuestion)}, 10000);
            return;
        }
        QTRY_COMPARE(answerer.dialogs, QStringList{QStringLiteral("UNSVClient")});
        // Longer than the automatic check would wait.
        QTest::qWait(1500);
        // The resolver still answers and the package is there, so false can come only from the
        // refusal.
        QVERIFY(!window.startUpdateCheck(true));
        window.OnViewUpdates();
        QCOMPARE(texts(answerer), QStringList());
    }

    void download_data()
    {
        // The server column decides what lies under the package's name. The checksum in the
        // database is that of the good archive in every case.
        QTest::addColumn<QString>("server");    // what the FTP server holds: good, garbage
        QTest::addColumn<QString>("password");  // of the download login: right, wrong
        QTest::addColumn<QString>("error");
        // An empty error means success; otherwise the word is the one expected in the error box.
        QTest::newRow("good archive") << "good" << "right" << "";
        QTest::newRow("wrong three times") << "garbage" << "right" << "Download";
        QTest::newRow("wrong FTP password") << "good" << "wrong" << "Network";
    }

    // The whole road: the question, the dialog, then the updater stand-in
    // really starts from the unpacked folder and the program quits.
    void download()
    {
        FTP_REQUIRE(m_ftp);
        QFETCH(QString, server);
        QFETCH(QString, password);
        QFETCH(QString, error);
        const QString file = QStringLiteral("stalwen-2290.zip");
        const QString folder = QStringLiteral("stalwen-229");
        const QString marker = TestEnv::outputPath(QStringLiteral("updater-ran"));
        QFile::remove(marker);
        QVERIFY(writeArchive(m_ftp.commonPath(file), goodPackage(folder, marker)));
        // Taken before the file is overwritten in the garbage case, so the bytes that are then
        // downloaded do not match it.
        const QString checksum = sha256Hex(fileBytes(m_ftp.commonPath(file)));
        if (server == QLatin1String("garbage"))
            QVERIFY(writeBytes(m_ftp.commonPath(file), "not the package"));
        QVERIFY(addPackage({229, 0, file, "COMMON", "ZQM", 2}, checksum));
        QVERIFY(setDownloadServer(password == QLatin1String("right") ? m_ftp.password : QStringLiteral("nope")));

        ZlcMainWindow &window = openLinkedWindow(onlineResolver());
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        if (!error.isEmpty()) {
            // The check runs its boxes and the dialog in their own loops.
            window.OnViewUpdates();
            // Update/Source tells the next start which folder to clean up, so a failed download
            // must not set it.
            QVERIFY(!ZlcSettings::contains(QStringLiteral("Update/Source")));
            QCOMPARE(texts(answerer),
                     (QStringList{QStringLiteral("%1|%2").arg(kUpdateTitle, kQuestion),
                                  QStringLiteral("%1|Update Error: %2\nPlease contact Kelvaro support")
                                      .arg(kUpdateTitle, error)}));
            QVERIFY(!QFile::exists(marker));
            return;
        }
        // The whole road runs inside an event loop that has to end with exit code 0 within 30
        // seconds; that is how the quitting of the program is observed.
        QCOMPARE(runUntilQuit([&window]() { window.OnViewUpdates(); }, 30000), 0);
        const QString source = ZlcSettings::value(QStringLiteral("Update/Source")).toString();
        QCOMPARE(texts(answerer), QStringList{QStringLiteral("%1|%2").arg(kUpdateTitle, kQuestion)});
        // Build and minor version written one after the other, 228 and 2. It is the version that
        // is being replaced, so the next start can tell whether the update took place.
        QCOMPARE(ZlcSettings::value(QStringLiteral("Update/Version")).toUInt(), 2282u);
        QVERIFY(source.endsWith(QLatin1Char('/') + folder));
        QVERIFY(source.startsWith(QDir::tempPath() + QLatin1Char('/')));
        // The updater is a separate process that may still be running after the program has quit,
        // so its file is waited for.
        QTRY_VERIFY(QFile::exists(marker));
        // The path shows that the updater ran from the unpacked folder and not from the program's
        // own.
        QCOMPARE(QString::fromUtf8(fileBytes(marker)).trimmed(), source + QStringLiteral("/zlbupdater"));
        QSettings config(QDir(source).filePath(QStringLiteral("zlbapp.conf")), QSettings::IniFormat);
        const QString program = QCoreApplication::applicationDirPath();
        // apath is the program's folder without a closing slash and rpath the same folder with
        // one.
        QCOMPARE(config.value(QStringLiteral("zlbu/apath")).toString(), program);
        QCOMPARE(config.value(QStringLiteral("zlbu/rpath")).toString(), program + QLatin1Char('/'));
        QCOMPARE(config.childGroups(), QStringList{QStringLiteral("zlbu")});
        // The unpacked folder would be deleted at the program's next start, which does not take
        // place here.
        QDir(source).removeRecursively();
    }

    void nextStart_data()
    {
        QTest::addColumn<uint>("recorded");
        QTest::addColumn<QString>("source");  // temp, empty, outside
        QTest::addColumn<bool>("installed");
        // 2281 differs from the running 2282, so the update is taken as installed.
        QTest::newRow("version changed") << 2281u << "temp" << true;
        // 228 with minor version 10 is a later build than 229/0 and reads larger.
        QTest::newRow("version changed, minor of two digits") << 22910u << "temp" << true;
        // The recorded version is still the running one, so the update did not happen: nothing is
        // recorded and the package is offered again.
        QTest::newRow("same version") << 2282u << "temp" << false;
        QTest::newRow("no source") << 2281u << "empty" << true;
        QTest::newRow("source outside the temporary folder") << 2281u << "outside" << true;
    }

    void nextStart()
    {
        QFETCH(uint, recorded);
        QFETCH(QString, source);
        QFETCH(bool, installed);
        QVERIFY(addPackage({229, 0, "a.zip", "COMMON", "ZQM", 2}));
        QString folder;
        QString privateFolder;
        if (source == QLatin1String("temp")) {
            // Mirrors an unpacked download: a private temporary folder with the package's folder
            // inside. Both levels have to be gone afterwards.
            privateFolder = makeTempFolder();
            folder = privateFolder + QStringLiteral("/stalwen-229");
        }
        else if (source == QLatin1String("outside"))
            folder = m_folders.filePath(QStringLiteral("outside/kept-folder"));
        if (!folder.isEmpty()) {
            // A file in a subfolder makes sure that the program has to delete recursively.
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/inner")));
            QVERIFY(writeBytes(folder + QStringLiteral("/inner/file"), "x"));
        }
        ZlcSettings::setValue(QStringLiteral("Update/Version"), recorded);
        ZlcSettings::setValue(QStringLiteral("Update/Source"), folder);

        ZlcMainWindow &window = openLinkedWindow(onlineResolver());
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::No);
        QVERIFY(window.startUpdateCheck(false));
        // Both traces are removed whether or not the version changed, otherwise every later start
        // would go through this step again.
        QVERIFY(!ZlcSettings::contains(QStringLiteral("Update/Version")));
        QVERIFY(!ZlcSettings::contains(QStringLiteral("Update/Source")));
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("ORVANE")));
        const ZlcGlobal *pGlobal = ZlcGlobal::instance();
        if (installed) {
            // In order: one row, server id, local address, program, system, build without the
            // minor version, hardware address, and 1 for an entry made just now.
            QCOMPARE(versionRow(), (QVariantList{1, "MS-7", pGlobal->localAddress(), "ZQM", 2, 228,
                                                 pGlobal->hardwareAddress(), 1}));
            QCOMPARE(pGlobal->localAddress(), QStringLiteral("10.9.8.7"));
            QCOMPARE(pGlobal->hardwareAddress(), QStringLiteral("0242ac110002"));
            if (!folder.isEmpty())
                QCOMPARE(QDir(folder).exists(), source == QLatin1String("outside"));
            // The emptied private folder goes with it.
            if (!privateFolder.isEmpty())
                QVERIFY(!QDir(privateFolder).exists());
            // No package query in that pass.
            QCOMPARE(texts(answerer), QStringList());
        } else {
            // The count is read from a query that returns a row even for an empty table.
            QCOMPARE(versionRow().value(0).toInt(), 0);
            QTRY_COMPARE(texts(answerer), QStringList{QStringLiteral("%1|%2").arg(kUpdateTitle, kQuestion)});
        }
        // Covers the folders that the program leaves alone; for one that is already gone the call
        // does nothing.
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
        if (!privateFolder.isEmpty())
            QDir(privateFolder).removeRecursively();
    }

    void handOverFailures_data()
    {
        // Either the updater's file is absent, or it is there and the start returns a failure
        // code.
        QTest::addColumn<bool>("updaterThere");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("no updater") << false << 42 << "Unable to find zlbupdater\nPlease contact Kelvaro support";
        QTest::newRow("start fails") << true << 0 << "Unable to start zlbupdater";
        // The largest result that still counts as a failure; handOverStartsUpdater uses 33, the
        // next one up.
        QTest::newRow("start answers 32") << true << 32 << "Unable to start zlbupdater";
    }

    void handOverFailures()
    {
        QFETCH(bool, updaterThere);
        QFETCH(int, answer);
        QFETCH(QString, message);
        const QString folder = makeTempFolder();
        if (updaterThere)
            QVERIFY(writeBytes(folder + QStringLiteral("/zlbupdater"), "#!/bin/sh\n"));
        // The hand-over takes its folder from this setting, so it can be tested without a
        // download.
        ZlcSettings::setValue(QStringLiteral("Update/Source"), folder);
        m_platform = std::make_unique<RecordingPlatform>();
        m_platform->answer = answer;
        // The program holds a plain pointer to the object, which m_platform keeps alive until
        // cleanup.
        ZlcPlatform::setImplementation(m_platform.get());

        ZlcMainWindow &window = openLinkedWindow(onlineResolver());
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QVERIFY(!window.handOverToUpdater());
        QTRY_COMPARE(texts(answerer), QStringList{QStringLiteral("Stalwen Manager|") + message});
        // Without the updater's file no start may even be attempted; with it there is exactly one.
        QCOMPARE(m_platform->started,
                 updaterThere ? QStringList{folder + QStringLiteral("/zlbupdater")} : QStringList());
        // After a failed start the folder and the settings stay for the next check.
        QCOMPARE(QDir(folder).exists(), updaterThere);
        QCOMPARE(ZlcSettings::contains(QStringLiteral("Update/Source")), true);
        QDir(folder).removeRecursively();
    }

    void handOverStartsUpdater()
    {
        const QString folder = makeTempFolder();
        QVERIFY(writeBytes(folder + QStringLiteral("/zlbupdater"), "#!/bin/sh\n"));
        ZlcSettings::setValue(QStringLiteral("Update/Source"), folder);
        m_platform = std::make_unique<RecordingPlatform>();
        // The smallest result that counts as a started process.
        m_platform->answer = 33;
        ZlcPlatform::setImplementation(m_platform.get());
        ZlcMainWindow &window = openLinkedWindow(onlineResolver());
        bool handedOver = false;
        // The hand-over makes the program quit, so it runs inside a loop that reports the exit
        // code, and its own result is carried out through handedOver.
        QCOMPARE(runUntilQuit([&]() { handedOver = window.handOverToUpdater(); }), 0);
        QVERIFY(handedOver);
        QCOMPARE(m_platform->started, QStringList{folder + QStringLiteral("/zlbupdater")});
        // The updater can start only if its file is executable, and nothing in this test asks for
        // that permission, so the hand-over has to see to it.
        QVERIFY(QFileInfo(folder + QStringLiteral("/zlbupdater")).isExecutable());
        QSettings config(folder + QStringLiteral("/zlbapp.conf"), QSettings::IniFormat);
        QCOMPARE(config.value(QStringLiteral("zlbu/apath")).toString(), QCoreApplication::applicationDirPath());
        QCOMPARE(config.value(QStringLiteral("zlbu/rpath")).toString(),
                 QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        QDir(folder).removeRecursively();
    }

    void oldVersion_data()
    {
        // The build that the server requires, compared with the running build 228. Only a larger
        // one brings the warning, and 0 stands for a server that has not replied.
        QTest::addColumn<int>("serverVersion");
        QTest::addColumn<bool>("shown");
        QTest::newRow("newer server") << 229 << true;
        QTest::newRow("same build") << 228 << false;
        QTest::newRow("no reply") << 0 << false;
    }

    void oldVersion()
    {
        QFETCH(int, serverVersion);
        QFETCH(bool, shown);
        ZlcMainWindow &window = openLinkedWindow(onlineResolver());
        // Set directly in place of a server's reply, and before the check, which reads it.
        ZlcGlobal::instance()->setRequiredBuild(serverVersion);
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        window.OnCheckForOldVersion();
        QCOMPARE(texts(answerer), shown ? QStringList{QStringLiteral("%1|You are using an old version of Stalwen "
                                                                     "Manager. Please contact Kelvaro support.")
                                                          .arg(kUpdateTitle)}
                                        : QStringList());
    }
};

QTEST_MAIN(tst_ZlcUpdateCheck)
#include "tst_zlcupdatecheck.moc"
