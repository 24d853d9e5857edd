// Every reader of packed outside data against streams that lie about their
// size: bombs that claim a few bytes, claims of gigabytes over a few bytes,
// cut streams, and content exactly at and one byte over each reader's cap.
#include "core/exportformatdata.h"
#include "core/storedpicture.h"
#include "export/zlcformatexchange.h"
#include "devices/zlcdevicecodes.h"
#include "devices/zlcdevicedecoders.h"
#include "bounded/boundedinflater.h"
#include "net/fieldcodec.h"
#include "net/hiddenblob.h"

#include "hostilestreams.h"

#include <QtTest>

#include <functional>

#include <zlib.h>

namespace {

constexpr qint64 kBombSize = qint64(1536) * 1024 * 1024;
// Growth of the peak resident memory while one stream is read.
constexpr qint64 kPeakLimitKb = 100 * 1024;

// One way into the program's readers: how its input is built from a packed
// stream, the bytes its stream holds in front of the content, and what it
// reads back (-1 when it refuses).
struct Path {
    int cap;
    QByteArray prefix;
    std::function<qint64(const QByteArray &packed)> read;
};

QByteArray exchangePrefix(qint64 nContent)
{
    return packUInt32(3) + packString32(QStringLiteral("COMMON")) + packUInt32(1)
           + packString32(QStringLiteral("Name")) + packBytes32(QByteArray()) + packUInt32(quint32(nContent));
}

QMap<QString, Path> paths()
{
    using namespace ZlcDeviceCodes;
    QMap<QString, Path> all;
    all.insert(QStringLiteral("inflater"), {InflateCap::kLinkPacket, QByteArray(), [](const QByteArray &packed) {
                   bool bOk = false;
                   const QByteArray out = boundedUncompress(packed, InflateCap::kLinkPacket, &bOk);
                   return bOk ? qint64(out.size()) : -1;
               }});
    all.insert(QStringLiteral("hidden blob"), {InflateCap::kSettingsBlob, QByteArray(), [](const QByteArray &packed) {
                   const int n = ZlcSecrets::kBlobCount;
                   const QByteArray out = unpackHiddenBlob(packed.mid(n), n, InflateCap::kSettingsBlob);
                   return out.isEmpty() ? -1 : qint64(out.size());
               }});
    all.insert(QStringLiteral("device blob"), {InflateCap::kDeviceData, QByteArray(), [](const QByteArray &packed) {
                   // Data that do not unpack pass through unchanged.
                   const QByteArray stored = packed.mid(kDeviceHeaderCount);
                   const QByteArray out = unwrapErasureData(kTypeErasure, stored);
                   return out == stored ? -1 : qint64(out.size());
               }});
    all.insert(QStringLiteral("export format"), {InflateCap::kExportDefinition, QByteArray(),
                                                 [](const QByteArray &packed) {
                   const QByteArray data = packUInt32(1) + packString16(QStringLiteral("COMMON")) + packUInt32(2)
                                           + packBytes16(packed);
                   const QString text = unpackExportFormatData(data);
                   return text.isEmpty() ? -1 : qint64(text.size());
               }});
    all.insert(QStringLiteral("picture"), {InflateCap::kPicture, QByteArray(), [](const QByteArray &packed) {
                   const QByteArray out = unpackStoredPicture(packed.toHex());
                   return out.isEmpty() ? -1 : qint64(out.size());
               }});
    all.insert(QStringLiteral("format exchange"), {InflateCap::kFormatExchange, exchangePrefix(0),
                                                   [](const QByteArray &packed) {
                   ZlcFormatRecord record;
                   if (!ZlcFormatExchange::decodeFile(packed.toHex(), record))
                       return qint64(-1);
                   return qint64(record.data.size());
               }});
    return all;
}

const QByteArray &bomb()
{
    // Claims 24 bytes; built once, it takes a few seconds.
    static const QByteArray stream = HostileStreams::deflatedFill(kBombSize, 24);
    return stream;
}

} // namespace

class tst_BoundedInflater : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void hostileStreams_data();
    void hostileStreams();
    void definitionAtTheSixteenBitLimitReadsBack();
    void inflaterAgreesWithQtOnValidStreams_data();
    void inflaterAgreesWithQtOnValidStreams();

private:
    // Processor time Qt's own decoder takes for a valid stream of the largest
    // cap: the work no reader can avoid for content that large.
    static qint64 stockMs();
    qint64 m_nStockMs = 0;
};

qint64 tst_BoundedInflater::stockMs()
{
    static const QByteArray valid = HostileStreams::deflatedFill(InflateCap::kLinkPacket, InflateCap::kLinkPacket);
    const qint64 nStart = HostileStreams::threadCpuMs();
    const int nSize = qUncompress(valid).size();
    const qint64 nSpent = HostileStreams::threadCpuMs() - nStart;
    return nSize == InflateCap::kLinkPacket ? nSpent : -1;
}

void tst_BoundedInflater::initTestCase()
{
    m_nStockMs = stockMs();
    QVERIFY(m_nStockMs >= 0);
}

void tst_BoundedInflater::hostileStreams_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<bool>("bounded"); // peak memory checked

    const QMap<QString, Path> all = paths();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const QString &name = it.key();
        const Path &path = it.value();
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(name + QLatin1String(": ") + QLatin1String(what)));
        };
        const qint64 nAtCap = path.cap - path.prefix.size();
        const auto content = [&](qint64 n) {
            const QByteArray prefix = path.prefix.isEmpty() ? QByteArray() : exchangePrefix(n);
            return HostileStreams::deflatedFill(n, quint32(prefix.size() + n), 'a', prefix);
        };

        row("1.5 GiB claiming 24 bytes") << name << bomb() << qint64(-1) << true;
        QByteArray claim = content(12);
        qToBigEndian<quint32>(0x80000000u, claim.data());
        // The claim is a hint only; what the stream really holds reads back.
        row("claims 2 GiB") << name << claim << qint64(12) << true;
        QByteArray cut = content(5000);
        cut.chop(6);
        row("truncated") << name << cut << qint64(-1) << true;
        row("at the cap") << name << content(nAtCap) << nAtCap << false;
        row("one byte over") << name << content(nAtCap + 1) << qint64(-1) << true;
    }
}

void tst_BoundedInflater::hostileStreams()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, packed);
    QFETCH(qint64, expected);
    QFETCH(bool, bounded);

    const qint64 nBaseKb = HostileStreams::resetPeak();
    // Processor time of this thread: other work on the machine does not count.
    const qint64 nStart = HostileStreams::threadCpuMs();
    QCOMPARE(paths().value(path).read(packed), expected);
    const qint64 nSpent = HostileStreams::threadCpuMs() - nStart;
    // Under a second, unless this machine is so slow or so busy that the
    // stock decoder alone needs more than half of that for the largest cap.
    // Content at the cap is real work on that much data (a reader decodes
    // what it inflated), so it gets twice that room.
    const auto bound = [&] { return std::max<qint64>(1000, (bounded ? 2 : 4) * m_nStockMs); };
    // A machine that got busier since the stock decoder was timed slows
    // processor time too (shared caches and cores): time it again, now.
    if (nSpent >= bound())
        m_nStockMs = std::max(m_nStockMs, stockMs());
    QVERIFY2(nSpent < bound(), qPrintable(QStringLiteral("%1 ms of %2").arg(nSpent).arg(bound())));
    // Content at the cap is as large as the cap; every other case must stay
    // far below what the stream claims or inflates to. What the process held
    // before (earlier rows, the test data) is not the reader's.
    if (bounded && nBaseKb >= 0) {
        const qint64 nGrowthKb = HostileStreams::peakKb() - nBaseKb;
        QVERIFY2(nGrowthKb < kPeakLimitKb, qPrintable(QStringLiteral("%1 kB over %2 kB").arg(nGrowthKb).arg(nBaseKb)));
    }
}

// A zlib stream of baText deflated as it would be, then nStored bytes of
// baTail in stored blocks: each byte of tail adds one byte to the stream, so
// its length can be set to the byte.
QByteArray streamWithStoredTail(const QByteArray &baText, const QByteArray &baTail)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(baText.size() + baTail.size()), out.data());
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    QByteArray buffer(1 << 20, '\0');
    const auto feed = [&](const QByteArray &data, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        stream.avail_in = uInt(data.size());
        stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
        stream.avail_out = uInt(buffer.size());
        deflate(&stream, flush);
        out.append(buffer.constData(), int(buffer.size() - int(stream.avail_out)));
    };
    feed(baText, Z_FULL_FLUSH);
    deflateParams(&stream, 0, Z_DEFAULT_STRATEGY);
    feed(baTail, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

void tst_BoundedInflater::definitionAtTheSixteenBitLimitReadsBack()
{
    // A definition of many items compresses well: its stream fills the
    // 16-bit length field while the text itself is several times as long.
    QByteArray text("<TovikExport version=\"1.0\"><Items>");
    for (int i = 0; text.size() < 300 * 1024; ++i)
        text += "<Item><Name>Field " + QByteArray::number(i * 7919 % 100003) + "</Name><Width>"
                + QByteArray::number(i % 97) + "</Width></Item>";
    text += "</Items></TovikExport>";
    const int nBase = streamWithStoredTail(text, QByteArray()).size();
    QVERIFY(nBase < 65000);
    QByteArray tail;
    quint32 x = 7;
    QByteArray packed;
    for (int nTail = 65535 - nBase - 16; packed.size() < 65535; ++nTail) {
        tail.resize(0);
        for (int i = 0; i < nTail; ++i) {
            x = x * 1103515245u + 12345u;
            tail.append(char('A' + (x >> 24) % 26));
        }
        packed = streamWithStoredTail(text, tail);
    }
    QCOMPARE(packed.size(), 65535);
    const QByteArray data = packUInt32(1) + packString16(QStringLiteral("COMMON")) + packUInt32(2) + packBytes16(packed);
    QCOMPARE(unpackExportFormatData(data), QString::fromLatin1(text + tail));
}

void tst_BoundedInflater::inflaterAgreesWithQtOnValidStreams_data()
{
    QTest::addColumn<QByteArray>("data");
    QByteArray binary;
    quint32 x = 99;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245u + 12345u;
        binary.append(char(x >> 24));
    }
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("binary") << binary;
    QTest::newRow("repetitive") << QByteArray(3 * 1024 * 1024, 'q');
}

void tst_BoundedInflater::inflaterAgreesWithQtOnValidStreams()
{
    QFETCH(QByteArray, data);
    bool bOk = false;
    const QByteArray packed = qCompress(data);
    QCOMPARE(boundedUncompress(packed, data.size(), &bOk), data);
    QVERIFY(bOk);
    // A stream that claims less than it holds still reads back in full.
    if (data.isEmpty())
        return; // qCompress writes empty data as the length alone
    QByteArray understated = packed;
    qToBigEndian<quint32>(1, understated.data());
    QCOMPARE(boundedUncompress(understated, data.size(), &bOk), data);
    QVERIFY(bOk);
}

QTEST_GUILESS_MAIN(tst_BoundedInflater)
#include "tst_boundedinflater.moc"
