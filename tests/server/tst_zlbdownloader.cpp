// The FTP downloader against the run's private FTP server: what it fetches,
// what a failure leaves behind, and the progress texts it reports.

#include "server/zlbdownloader.h"

#include "updatefixture.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace UpdateFixture;

// Checks a downloader in two ways. The address, the progress texts and the failure to open a local
// file are tested without a server, while the transfers run against the FTP server described by
// m_ftp and write into one temporary folder. A transfer is started, then followed through the
// downloader's signals, which the tests record with spies set up beforehand. The files on disk are
// compared last, after a signal has told that the transfer is over.
class tst_ZlbDownloader : public QObject
{
    Q_OBJECT
private:
    FtpServer m_ftp;
    QTemporaryDir m_local;

    // The downloader belongs to pParent, so a test's local owner object has to live until the
    // transfer has ended. Every downloader made here writes into the same folder, which is why the
    // tests use different file names.
    ZlbDownloader *downloader(const QString &sPassword, QObject *pParent)
    {
        auto *pDownloader = new ZlbDownloader(QStringLiteral("COMMON"), QStringLiteral("127.0.0.1"),
                                              QString::number(m_ftp.port), m_ftp.user, sPassword, pParent);
        pDownloader->setLocalFolder(m_local.path());
        return pDownloader;
    }

private slots:
    void initTestCase()
    {
        m_ftp = ftpServer();
        QVERIFY(m_local.isValid());
    }

    // Whether QNetworkAccessManager knows ftp depends on the Qt in use. Without it the transfers
    // further down could not work, so this failure points to the cause.
    void ftpIsSupported()
    {
        QNetworkAccessManager manager;
        QVERIFY(manager.supportedSchemes().contains(QStringLiteral("ftp")));
    }

    void address_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("expected");
        QTest::newRow("a number") << "21" << 21;
        // The whole text has to be a number: "2100x" gives the default 2121, not 2100.
        QTest::newRow("not a number") << "abc" << 2121;
        QTest::newRow("empty") << "" << 2121;
        QTest::newRow("trailing letters") << "2100x" << 2121;
    }

    void address()
    {
        QFETCH(QString, port);
        QFETCH(int, expected);
        // The user name and password hold "@", ":" and "/", which separate the parts of a URL.
        // Reading them back unchanged shows that they did not spill into the host or path.
        ZlbDownloader loader(QStringLiteral("COMMON"), QStringLiteral("files.example"), port,
                             QStringLiteral("user@site"), QStringLiteral("p:w/d"));
        const QUrl url = loader.address();
        QCOMPARE(url.scheme(), QStringLiteral("ftp"));
        QCOMPARE(url.host(), QStringLiteral("files.example"));
        QCOMPARE(url.port(), expected);
        QCOMPARE(url.userName(), QStringLiteral("user@site"));
        QCOMPARE(url.password(), QStringLiteral("p:w/d"));
    }

    void progressStatus_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QString>("status");
        // 12800 bytes in 1000 ms are 12800 per second, and divided by 1024 that is 12.5 Kb/s. The
        // other 12800 bytes need one more second.
        QTest::newRow("kilobytes") << qint64(12800) << qint64(25600) << qint64(1000) << true << 50
                                   << "Downloading: 00:00:01 at 12.5 Kb/s";
        QTest::newRow("bytes") << qint64(5) << qint64(100) << qint64(1000) << true << 5
                               << "Downloading: 00:00:19 at 5.0 b/sec";
        QTest::newRow("megabytes") << qint64(3145728) << qint64(6291456) << qint64(1000) << true << 50
                                   << "Downloading: 00:00:01 at 3.0 Mb/s";
        // 1024 bytes in 2000 ms are 512 per second. The remaining 203776 bytes take 398 seconds,
        // which is 6:38, and the 0.5 percent done is cut to 0.
        QTest::newRow("minutes left") << qint64(1024) << qint64(1024 * 200) << qint64(2000) << true << 0
                                      << "Downloading: 00:06:38 at 512.0 b/sec";
        // 90001 seconds are left at one byte per second. The hours run on to 25 instead of
        // wrapping at a day.
        QTest::newRow("more than a day left") << qint64(1) << qint64(90002) << qint64(1000) << true << 0
                                              << "Downloading: 25:00:01 at 1.0 b/sec";
        QTest::newRow("finished") << qint64(2048) << qint64(2048) << qint64(1000) << true << 100
                                  << "Downloading: 00:00:00 at 2.0 Kb/s";
        // QNetworkReply reports an unknown total as -1. Nothing can be worked out from it, so the
        // call returns false.
        QTest::newRow("unknown total") << qint64(500) << qint64(-1) << qint64(1000) << false << 0 << "";
        // With a total of 0, no elapsed time or more bytes than announced, there is no time left
        // to tell, so the text is the speed alone. The progress is not capped: 200 of 100 bytes
        // gives 200.
        QTest::newRow("total of 0") << qint64(0) << qint64(0) << qint64(1000) << true << 0 << "0.0 b/sec";
        QTest::newRow("no time elapsed yet") << qint64(100) << qint64(1000) << qint64(0) << true << 10
                                             << "0.0 b/sec";
        QTest::newRow("more read than announced") << qint64(200) << qint64(100) << qint64(1000) << true << 200
                                                  << "200.0 b/sec";
    }

    void progressStatus()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, total);
        QFETCH(qint64, elapsed);
        QFETCH(bool, reported);
        QFETCH(int, progress);
        QFETCH(QString, status);
        // Start values that no row expects, so an output left unset is noticed.
        int shownProgress = -1;
        QString shownStatus = QStringLiteral("untouched");
        QCOMPARE(ZlbDownloader::progressStatus(bytes, total, elapsed, shownProgress, shownStatus), reported);
        if (!reported) {
            QCOMPARE(shownStatus, QStringLiteral("untouched"));
            return;
        }
        QCOMPARE(shownProgress, progress);
        QCOMPARE(shownStatus, status);
    }

    void download_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<QString>("error");
        QTest::newRow("a file") << "pkg-a.zip" << true << "";
        // An empty remote name means that nothing is put on the server and "not-there.zip" is
        // asked for.
        QTest::newRow("missing remote file") << "" << true << "Network";
        QTest::newRow("wrong password") << "pkg-b.zip" << false << "Network";
    }

    void download()
    {
        FTP_REQUIRE(m_ftp);
        QFETCH(QString, remote);
        QFETCH(bool, rightPassword);
        QFETCH(QString, error);
        // The row's name at the end makes the content differ per row and would reveal a lost tail.
        const QByteArray content = QByteArray(300000, 'k') + QTest::currentDataTag();
        if (!remote.isEmpty())
            QVERIFY(writeBytes(m_ftp.commonPath(remote), content));
        const QString name = remote.isEmpty() ? QStringLiteral("not-there.zip") : remote;
        const QString local = QDir(m_local.path()).filePath(name);
        // An older file of the same name is emptied first, whatever happens then.
        QVERIFY(writeBytes(local, "older content"));

        QObject owner;
        ZlbDownloader *pLoader = downloader(rightPassword ? m_ftp.password : QStringLiteral("wrong"), &owner);
        QSignalSpy done(pLoader, &ZlbDownloader::OnDownloadDone);
        QSignalSpy failed(pLoader, &ZlbDownloader::OnDownloadError);
        QSignalSpy status(pLoader, &ZlbDownloader::OnDownloadStatus);
        // A start succeeds in the failing rows too, since their error comes from the network later
        // and arrives as a signal.
        QVERIFY(pLoader->startDownload(name));
        QCOMPARE(pLoader->address().path(), QStringLiteral("/COMMON/") + name);
        // Waits for either signal, so a row that ends the unexpected way fails at once instead of
        // after 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(done.count() + failed.count() > 0, 20000);
        // Leaves time for a surplus signal, so that the counts of 1 below mean exactly one.
        QTest::qWait(50);
        if (error.isEmpty()) {
            QCOMPARE(done.count(), 1);
            QCOMPARE(done.first().first().toString(), name);
            QCOMPARE(failed.count(), 0);
            QCOMPARE(fileBytes(local), content);
            QVERIFY(!status.isEmpty());
            QCOMPARE(status.last().at(0).toString(), name);
            QCOMPARE(status.last().at(1).toInt(), 100);
        } else {
            QCOMPARE(failed.count(), 1);
            QCOMPARE(failed.first().first().toString(), error);
            QCOMPARE(done.count(), 0);
            // A failed transfer removes the local file, the older content included.
            QVERIFY(!QFile::exists(local));
        }
    }

    // A second transfer of the same name replaces the first file whole.
    void secondDownloadOverwrites()
    {
        FTP_REQUIRE(m_ftp);
        const QString name = QStringLiteral("pkg-twice.zip");
        QObject owner;
        ZlbDownloader *pLoader = downloader(m_ftp.password, &owner);
        QSignalSpy done(pLoader, &ZlbDownloader::OnDownloadDone);
        // The long file comes first: if the second transfer did not empty the local file, a run of
        // "L" would follow "short".
        QVERIFY(writeBytes(m_ftp.commonPath(name), QByteArray(200000, 'L')));
        QVERIFY(pLoader->startDownload(name));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
        QVERIFY(writeBytes(m_ftp.commonPath(name), "short"));
        // The same downloader is used again, so the spy's count goes on to 2.
        QVERIFY(pLoader->startDownload(name));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 20000);
        QCOMPARE(fileBytes(QDir(m_local.path()).filePath(name)), QByteArrayLiteral("short"));
    }

    void localFileCannotBeOpened()
    {
        // The local file is opened before any connection, so this needs no server. The error
        // signal comes before startDownload returns, which is why it is counted without a wait.
        ZlbDownloader loader(QStringLiteral("COMMON"), QStringLiteral("127.0.0.1"), QStringLiteral("1"),
                             QString(), QString());
        loader.setLocalFolder(QDir(m_local.path()).filePath(QStringLiteral("no/such/folder")));
        QSignalSpy failed(&loader, &ZlbDownloader::OnDownloadError);
        QVERIFY(!loader.startDownload(QStringLiteral("pkg.zip")));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("Unable to open file"));
    }
};

QTEST_MAIN(tst_ZlbDownloader)
#include "tst_zlbdownloader.moc"
