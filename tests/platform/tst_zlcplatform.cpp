/*
 * Checks that the static ZlcPlatform calls reach whichever implementation is installed, and that
 * the system's own one reports real outcomes. Results are numbers: above kShellSuccessThreshold
 * means success, anything else failure. RecordingPlatform keeps the arguments it receives and
 * returns a number the test chooses.
 */
#include "platform/zlcplatform.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Records what the program asked the system to do.
class RecordingPlatform : public ZlcPlatform
{
public:
    QString opened, started;
    QStringList args;
    // Above the success threshold; the seam test later sets 2 to get a failure.
    int answer = 42;

protected:
    int doOpenFile(const QString &sPath) override
    {
        opened = sPath;
        return answer;
    }
    int doStartDetached(const QString &sProgram, const QStringList &a, const QString &) override
    {
        started = sProgram;
        args = a;
        return answer;
    }
    QString doDefaultPrinterName() override { return QStringLiteral("Queue1"); }
};
}

class tst_ZlcPlatform : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function, even a failed one, so the pointer to a test's
    // local recorder does not carry over into the next test.
    void cleanup() { ZlcPlatform::setImplementation(nullptr); }

    void seamReceivesCalls()
    {
        RecordingPlatform rec;
        ZlcPlatform::setImplementation(&rec);
        QVERIFY(ZlcPlatform::openFile(QStringLiteral("/tmp/a.pdf")) > ZlcPlatform::kShellSuccessThreshold);
        QCOMPARE(rec.opened, QStringLiteral("/tmp/a.pdf"));
        rec.answer = 2;
        QVERIFY(ZlcPlatform::startDetached(QStringLiteral("zlbpluginutil"), {QStringLiteral("x")})
                <= ZlcPlatform::kShellSuccessThreshold);
        QCOMPARE(rec.started, QStringLiteral("zlbpluginutil"));
        QCOMPARE(rec.args, QStringList{QStringLiteral("x")});
        QCOMPARE(ZlcPlatform::defaultPrinterName(), QStringLiteral("Queue1"));
    }

    void systemStartReportsFailureAndSuccess()
    {
        QVERIFY(ZlcPlatform::startDetached(QStringLiteral("/nonexistent/program")) <= ZlcPlatform::kShellSuccessThreshold);
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("ran"));
        // A detached start does not wait for the program, so the result tells that the shell
        // started, not that it did its work. The marker file proves the latter, and since it may
        // appear later it is polled for up to five seconds.
        QVERIFY(ZlcPlatform::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("touch '%1'").arg(marker)})
                > ZlcPlatform::kShellSuccessThreshold);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
    }

    void openingAMissingFileFails()
    {
        QVERIFY(ZlcPlatform::openFile(QStringLiteral("/nonexistent/file.pdf")) <= ZlcPlatform::kShellSuccessThreshold);
        QVERIFY(ZlcPlatform::openFile(QString()) <= ZlcPlatform::kShellSuccessThreshold);
    }
};

QTEST_GUILESS_MAIN(tst_ZlcPlatform)
#include "tst_zlcplatform.moc"
