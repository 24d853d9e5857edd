#include "report/engine/pagrexhttpclient.h"

#include "support/report/testhttpserver.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QByteArray kFileBody = "the file's own bytes";
// Large enough that the first half arrives, and shows as progress, on its own.
constexpr int kSlowHalf = 256 * 1024;

TestHttpServer::Reply body(const QByteArray &bytes)
{
    TestHttpServer::Reply reply;
    reply.body = bytes;
    return reply;
}

TestHttpServer::Reply redirect(const QByteArray &location, const QByteArray &bytes = QByteArray())
{
    TestHttpServer::Reply reply;
    reply.status = 302;
    reply.location = location;
    reply.body = bytes;
    return reply;
}

// Every endpoint the cases use, on a plain or an HTTPS server.
void serveEndpoints(TestHttpServer &server)
{
    server.setReply("/file.txt", body(kFileBody));
    server.setReply("/dir/relative", redirect("../file.txt", "the redirect's own page"));
    server.setReply("/to-local-file", redirect("file:///etc/hostname"));
    TestHttpServer::Reply challenge;
    challenge.status = 401;
    challenge.realm = "Stalwen";
    challenge.body = "login first";
    server.setReply("/private", challenge);
    // /chain/0 takes 11 redirects to reach the file, /chain/1 ten.
    for (int n = 0; n < 11; ++n)
        server.setReply("/chain/" + QByteArray::number(n), redirect("/chain/" + QByteArray::number(n + 1)));
    server.setReply("/chain/11", body(kFileBody));
    TestHttpServer::Reply silent;
    silent.silent = true;
    server.setReply("/silent", silent);
    TestHttpServer::Reply slow;
    slow.body = QByteArray(kSlowHalf, 'a') + QByteArray(kSlowHalf, 'z');
    slow.secondHalfDelayMs = 1000;
    server.setReply("/slow", slow);
}

} // namespace

class TestPagrexHttpClient : public QObject
{
    Q_OBJECT

private slots:
    void synchronousDownload_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QString>("errorString"); // checked when not empty
        QTest::addColumn<bool>("requested");

        QTest::newRow("relative redirect followed, its page dropped")
            << false << "/dir/relative" << kFileBody << 0 << QString() << true;
        QTest::newRow("authentication asked for") << false << "/private" << QByteArray() << -3
                                                  << "Authentication required: Stalwen at 127.0.0.1" << true;
        // Refused in the handshake: the request never reaches the server.
        QTest::newRow("untrusted certificate") << true << "/file.txt" << QByteArray() << -1 << QString() << false;
        QTest::newRow("redirect to a local file") << false << "/to-local-file" << QByteArray() << -1 << QString() << true;
        QTest::newRow("eleventh redirect in a row") << false << "/chain/0" << QByteArray() << -1 << QString() << true;
        QTest::newRow("tenth redirect in a row") << false << "/chain/1" << kFileBody << 0 << QString() << true;
    }
    void synchronousDownload()
    {
        QFETCH(bool, tls);
        QFETCH(QString, path);
        QFETCH(QByteArray, data);
        QFETCH(int, errorCode);
        QFETCH(QString, errorString);
        QFETCH(bool, requested);
        TestHttpServer server(tls);
        QVERIFY(server.isListening());
        // The handshake must fail on trust, not on a server without a certificate.
        QVERIFY(!tls || TestHttpServer::tlsReady());
        serveEndpoints(server);
        PagrexHttpClient client;
        QSignalSpy finished(&client, &PagrexHttpClient::finished);
        QElapsedTimer clock;
        clock.start();
        client.download(server.url(path));
        // Well inside the 30-second stall time-out: nothing here waits for it.
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(client.isFinished());
        QCOMPARE(client.data(), data);
        QCOMPARE(client.errorCode(), errorCode);
        if (!errorString.isEmpty())
            QCOMPARE(client.errorString(), errorString);
        // An authentication request aborts: no finished() for it.
        QCOMPARE(finished.count(), errorCode == -3 ? 0 : 1);
        QCOMPARE(server.requestCount() > 0, requested);
    }

    void silentServerEndsAfterTheTimeOut()
    {
        TestHttpServer server;
        serveEndpoints(server);
        PagrexHttpClient client;
        client.setTransferTimeoutForTest(300);
        QElapsedTimer clock;
        clock.start();
        client.download(server.url(QStringLiteral("/silent")));
        // The transfer time-out runs on a coarse timer, which may fire up to
        // 5 % early: the client waited for it, rather than ending at once.
        QVERIFY2(clock.elapsed() >= 285, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(clock.elapsed() < PagrexHttpClient::kTransferTimeoutMs, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(client.isFinished());
        QVERIFY(client.data().isEmpty());
        QCOMPARE(client.errorCode(), -1);
        QCOMPARE(server.requestCount(), 1);
    }

    // The first transfer's second half comes after the second start: it
    // must not reach the data, the progress or finished().
    void secondStartAbortsTheFirst()
    {
        TestHttpServer server;
        serveEndpoints(server);
        PagrexHttpClient client;
        QSignalSpy progress(&client, &PagrexHttpClient::readBytes);
        QSignalSpy finished(&client, &PagrexHttpClient::finished);
        // Progress of the slow transfer carries its total.
        auto slowSteps = [&progress] {
            int steps = 0;
            for (const QList<QVariant> &step : qAsConst(progress))
                steps += step.at(1).toLongLong() == 2 * kSlowHalf ? 1 : 0;
            return steps;
        };
        client.startDownload(server.url(QStringLiteral("/slow")));
        // Progress is choked to a few signals a second; the bytes are not.
        QTRY_VERIFY(!client.data().isEmpty());
        QVERIFY(!client.isFinished());
        const int slowBefore = slowSteps();
        client.startDownload(server.url(QStringLiteral("/file.txt")));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(client.data(), kFileBody);
        QCOMPARE(client.errorCode(), 0);
        QTRY_COMPARE(server.slowRepliesDone(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(client.data(), kFileBody);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(slowSteps(), slowBefore);
    }

    void progressStopsAfterACancel()
    {
        TestHttpServer server;
        serveEndpoints(server);
        PagrexHttpClient client;
        QSignalSpy progress(&client, &PagrexHttpClient::readBytes);
        QSignalSpy finished(&client, &PagrexHttpClient::finished);
        client.startDownload(server.url(QStringLiteral("/slow")));
        QTRY_VERIFY(!client.data().isEmpty());
        QVERIFY(!client.isFinished());
        const int before = progress.count();
        client.cancelDownload();
        QCOMPARE(client.errorCode(), -2);
        QCOMPARE(client.errorString(), QStringLiteral("Download canceled."));
        QTRY_COMPARE(server.slowRepliesDone(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(progress.count(), before);
        QVERIFY(finished.isEmpty());
        QVERIFY(client.data().isEmpty());
    }
};

QTEST_MAIN(TestPagrexHttpClient)
#include "tst_pagrexhttpclient.moc"
