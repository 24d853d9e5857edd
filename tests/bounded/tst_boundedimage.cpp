// The shared picture decode against pictures whose headers claim far more
// than their bytes: refused before any pixel is decoded, from bytes and from
// a file alike, with the process's peak memory barely moving; a picture at
// the bound and an ordinary one still decode. Then every format the
// platform decodes just under and just over each bound, each picture decoded
// in a process of its own.

#include "bounded/boundedimage.h"

#include "support/hostilepictures.h"
#include "support/testpictures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

constexpr qint64 kPeakLimitKb = 200 * 1024;
constexpr qint64 kCaseLimitMs = 2000;

// A decode just under a bound holds up to a quarter of a GiB and takes some
// seconds of processor time at most; the faults these pictures show took
// one to one and a half GiB and ten seconds and more.
constexpr qint64 kBoundPeakLimitKb = 300 * 1024;
constexpr qint64 kBoundCaseLimitMs = 5000;
// What a process of its own may take in all, start and exit included, on a
// machine that is busy with others.
constexpr int kProbeWaitMs = 180 * 1000;

} // namespace

class tst_BoundedImage : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void decodesUnderThePixelBound_data()
    {
        using namespace HostilePictures;
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("header claims 20000 x 20000, rows stop") << claimingPng(20000, 20000) << QSize();
        QTest::newRow("valid 20000 x 20000, deflated small") << blankPng(20000, 20000, 1) << QSize();
        QTest::newRow("valid 20000 x 20000 grey, deflated small") << blankPng(20000, 20000, 8) << QSize();
        QTest::newRow("header claims the largest width") << claimingPng(0x7fffffff, 1) << QSize();
        QTest::newRow("one row over the bound") << blankPng(8000, 8001, 1) << QSize();
        QTest::newRow("no header to read a size from") << QByteArray(300, 'x') << QSize();
        QTest::newRow("empty") << QByteArray() << QSize();
        QTest::newRow("at the bound") << blankPng(8000, 8000, 8) << QSize(8000, 8000);
        QTest::newRow("ordinary JPEG") << TestPictures::encodedImage(Qt::blue, "JPG", 60, 40) << QSize(60, 40);
        QTest::newRow("ordinary PNG") << TestPictures::encodedImage(Qt::red, "PNG", 24, 16) << QSize(24, 16);
    }

    void decodesUnderThePixelBound()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, decoded);
        QVERIFY(file.size() <= 2 * 1024 * 1024);
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("picture"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(file), qint64(file.size()));
        out.close();

        const auto shownSize = [](const QImage &image) { return image.isNull() ? QSize() : image.size(); };
        const std::function<QSize()> ways[] = {
            [&] { return shownSize(boundedImage(file)); },
            [&] { return shownSize(boundedImageFile(path)); },
        };
        for (const auto &decode : ways) {
            const qint64 before = HostileStreams::resetPeak();
            QVERIFY(before > 0);
            const qint64 startMs = HostileStreams::threadCpuMs();
            const QSize size = decode();
            const qint64 ms = HostileStreams::threadCpuMs() - startMs;
            const qint64 grownKb = HostileStreams::peakKb() - before;
            QCOMPARE(size, decoded);
            QVERIFY2(ms < kCaseLimitMs, qPrintable(QStringLiteral("%1 ms of processor time").arg(ms)));
            QVERIFY2(grownKb < kPeakLimitKb, qPrintable(QStringLiteral("peak grew %1 kB").arg(grownKb)));
        }
    }

    void showsWhatTheBoundsAllow_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("pixmap");
        for (const HostilePictures::BoundCase &picture : HostilePictures::boundCases())
            QTest::newRow(picture.pName) << picture.file << picture.image << picture.pixmap;
    }

    // From bytes and from a file, as a picture and as a pixmap: shown at its
    // size or shown as missing, the process's peak memory and its processor
    // time within the decode's bounds.
    void showsWhatTheBoundsAllow()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, image);
        QFETCH(QSize, pixmap);
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("bound-picture"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(file), qint64(file.size()));
        out.close();
        const QPair<const char *, QSize> ways[] = {
            {"image", image}, {"image-file", image}, {"pixmap", pixmap}, {"pixmap-file", pixmap}};
        for (const auto &way : ways) {
            QProcess probe;
            probe.start(QStringLiteral(PICTUREDECODEPROBE), {QLatin1String(way.first), path});
            QVERIFY2(probe.waitForFinished(kProbeWaitMs), way.first);
            QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
            QCOMPARE(probe.exitCode(), 0);
            const QList<QByteArray> shown = probe.readAllStandardOutput().trimmed().split(' ');
            QCOMPARE(shown.size(), 4);
            const QSize size(shown.at(0).toInt(), shown.at(1).toInt());
            const qint64 grownKb = shown.at(2).toLongLong();
            const qint64 ms = shown.at(3).toLongLong();
            const QString what = QStringLiteral("%1: %2 x %3, peak grew %4 kB, %5 ms of processor time")
                                     .arg(QLatin1String(way.first))
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(grownKb)
                                     .arg(ms);
            QVERIFY2(size == (way.second.isEmpty() ? QSize(0, 0) : way.second), qPrintable(what));
            QVERIFY2(grownKb < kBoundPeakLimitKb, qPrintable(what));
            QVERIFY2(ms < kBoundCaseLimitMs, qPrintable(what));
        }
    }

    // The pixmap form gives the same answers: null for what the image
    // refuses.
    void pixmapsAreRefusedAlike()
    {
        QVERIFY(boundedPixmap(HostilePictures::claimingPng(20000, 20000)).isNull());
        QVERIFY(boundedPixmap(HostilePictures::blankPng(20000, 20000, 1)).isNull());
        QCOMPARE(boundedPixmap(TestPictures::encodedImage(Qt::red, "PNG", 24, 16)).size(), QSize(24, 16));
    }
};

QTEST_MAIN(tst_BoundedImage)
#include "tst_boundedimage.moc"
