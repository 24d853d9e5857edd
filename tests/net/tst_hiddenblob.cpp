/*
 * Checks that packHiddenBlob and unpackHiddenBlob undo each other, for both the device count and
 * the blob count. The packed form is lower-case hex of a qCompress stream whose first count bytes
 * are cut off, so unpacking takes raw bytes and the same count again. Damaged input shows as an
 * empty result, which is also what packed empty data gives back.
 */
#include "net/hiddenblob.h"

#include "secrets/zlcsecrets.h"

#include <QtTest>

namespace {

// The fixed seed makes the bytes the same on every run, so a failure can be repeated.
QByteArray sampleBinary(int size)
{
    QByteArray data;
    quint32 x = 12345;
    for (int i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on. Its low bits
        // repeat after short periods, so the top byte is the one taken.
        x = x * 1103515245u + 12345u;
        data.append(char(x >> 24));
    }
    return data;
}

} // namespace

class tst_HiddenBlob : public QObject
{
    Q_OBJECT
private slots:
    void roundTrips_data();
    void roundTrips();
    void packedFormDropsTheHeader_data();
    void packedFormDropsTheHeader();
    void damagedDataUnpacksToEmpty();
    void channelKeyHeaderRebuildsAStream();
};

void tst_HiddenBlob::roundTrips_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("data");

    const QList<QPair<const char *, int>> counts = {
        {"device", ZlcSecrets::kDeviceBlobCount}, {"blob", ZlcSecrets::kBlobCount}};
    for (const auto &count : counts) {
        const QByteArray name(count.first);
        QTest::newRow(name + " empty") << count.second << QByteArray();
        QTest::newRow(name + " one byte") << count.second << QByteArray("x");
        // The explicit length keeps the zero byte in the data: 4 + 1 + 1 + 4 = 10. Without it the
        // array would end after "host".
        QTest::newRow(name + " text") << count.second << QByteArray("host\x00\x05user", 10);
        // Far above the size hint the rebuilt header gives qUncompress.
        QTest::newRow(name + " large") << count.second << QByteArray(300000, 'r');
        QTest::newRow(name + " binary") << count.second << sampleBinary(5000);
    }
}

void tst_HiddenBlob::roundTrips()
{
    QFETCH(int, count);
    QFETCH(QByteArray, data);
    const QByteArray packed = packHiddenBlob(data, count);
    QCOMPARE(unpackHiddenBlob(QByteArray::fromHex(packed), count, InflateCap::kDeviceData), data);
}

void tst_HiddenBlob::packedFormDropsTheHeader_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("device") << ZlcSecrets::kDeviceBlobCount;
    QTest::newRow("blob") << ZlcSecrets::kBlobCount;
}

void tst_HiddenBlob::packedFormDropsTheHeader()
{
    QFETCH(int, count);
    const QByteArray data("a blob that stations store");
    const QByteArray packed = packHiddenBlob(data, count);
    // fromHex accepts both cases, so the comparison below would not notice upper-case digits.
    QCOMPARE(packed, packed.toLower());
    QCOMPARE(QByteArray::fromHex(packed), qCompress(data).mid(count));
}

void tst_HiddenBlob::damagedDataUnpacksToEmpty()
{
    const QByteArray raw = QByteArray::fromHex(packHiddenBlob("some data", ZlcSecrets::kBlobCount));
    QVERIFY(unpackHiddenBlob(QByteArray(), ZlcSecrets::kBlobCount, InflateCap::kSettingsBlob).isEmpty());
    QVERIFY(unpackHiddenBlob(QByteArray(20, '\x55'), ZlcSecrets::kBlobCount, InflateCap::kSettingsBlob).isEmpty());
    // A zlib stream ends in a four-byte checksum. Losing three bytes leaves the compressed data
    // whole but the stream unfinished, and that must count as damage too.
    QVERIFY(unpackHiddenBlob(raw.left(raw.size() - 3), ZlcSecrets::kBlobCount, InflateCap::kSettingsBlob).isEmpty());
    // A count whose bytes would run past the table.
    QVERIFY(unpackHiddenBlob(raw, 7, InflateCap::kSettingsBlob).isEmpty());
}

void tst_HiddenBlob::channelKeyHeaderRebuildsAStream()
{
    const QByteArray header = hiddenHeaderBytes(ZlcSecrets::kChannelKeyHeaderCount);
    QCOMPARE(header.size(),
             ZlcSecrets::kHiddenHeaderSize
                 - ZlcSecrets::kChannelKeyHeaderCount * ZlcSecrets::kHiddenHeaderStep);
    const QByteArray key = sampleBinary(16);
    // The piece starts where the rebuilt header ends, so the two join without a gap or an overlap.
    const QByteArray storedPiece = qCompress(key).mid(header.size());
    QCOMPARE(qUncompress(header + storedPiece), key);

    QCOMPARE(hiddenHeaderBytes(0).size(), ZlcSecrets::kHiddenHeaderSize);
    // Each count takes kHiddenHeaderStep bytes off the header, so a count as large as the header
    // leaves nothing to return.
    QVERIFY(hiddenHeaderBytes(ZlcSecrets::kHiddenHeaderSize).isEmpty());
}

QTEST_GUILESS_MAIN(tst_HiddenBlob)
#include "tst_hiddenblob.moc"
