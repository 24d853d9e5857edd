// The shared picture decode against pictures whose headers claim far more
// than their bytes: refused before any pixel is decoded, from bytes and from
// a file alike, with the process's peak memory barely moving; a picture at
// the bound and an ordinary one still decode.

#include "bounded/boundedimage.h"

#include "support/hostilepictures.h"
#include "support/testpictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

constexpr qint64 kPeakLimitKb = 200 * 1024;
constexpr qint64 kCaseLimitMs = 2000;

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
