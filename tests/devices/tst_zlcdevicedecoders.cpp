/*
 * Checks the decoding of erasure and test records from payloads that the fixture builds in the
 * stations' format. Each data row packs a record as type 5, 6, 7 or 9; readErasure() or readTest()
 * unwraps, decrypts and decodes it, and fields() flattens the result into a string list for
 * comparison. The rows cover the record versions, the wrappers, unknown codes and data that is cut
 * short. Separate tables check the code names and the erasure identifier. No state is shared
 * between rows, so they can run in any order.
 */
#include <QtTest>

#include "devices/zlcdevicedecoders.h"
#include "fixtures.h"

using namespace Fixture;

namespace {

const QString kTime = QStringLiteral("2024-01-02 03:04:05");
// In record order: time, model, serial, host serial, size, user. The decoder's fields come in
// another order, which erasureFields() spells out.
const QStringList kStrings = {kTime, "M1", "S1", "H1", "500GB", "op"};
// The line break and the extra blanks in the comment and the user are deliberate: the decoder must
// return "a b c" and "op". The entries x, y and z belong to no decoded field and must not show up
// in the result.
const QStringList kTail = {"a\nb  c ", "x", "2024-05-06 07:08:09", "TM", "TS", "y", "z", " op  "};

// Result code 6, method code 21, 3 passes and kind 2, which decode to Destroyed, Destroyed, 3 and
// SSD. Many rows wrap this one record, so a failure in just some of them points at the wrapper and
// not at the record.
QByteArray v1Destroyed()
{
    return erasureRecord(1, 6, 21u, 3, 2, kStrings);
}

// Lists the fields in the order of fields() without the uid. The first entry is the index, which
// decoding leaves empty.
QStringList erasureFields(const QString &kind, const QString &result, const QString &method,
                          const QString &passes)
{
    return {"", kind, "M1", "500GB", "S1", result, kTime, method, passes, "op", "H1"};
}

QStringList testFields(const QString &name, const QString &result)
{
    return {name, "TM", "TS", result, "2024-05-06 07:08:09", "a b c", "op"};
}

// The records go in without a cipher of their own, because envelopeText() enciphers the finished
// JSON as a whole. An empty record leaves its key out altogether.
QJsonObject envelope(int vers, int otpe, const QByteArray &erasure, const QByteArray &test)
{
    QJsonObject object{{"vers", vers}, {"otpe", otpe}, {"type", 0}};
    if (!erasure.isEmpty())
        object.insert("oers", QString::fromLatin1(erasure.toBase64()));
    if (!test.isEmpty())
        object.insert("otst", QString::fromLatin1(test.toBase64()));
    return object;
}

// Relies on fields() listing the uid last. The uid is checked separately in erasureId().
QStringList withoutUid(const ZlcErasureInfo &info)
{
    QStringList list = fields(info);
    list.removeLast();
    return list;
}

} // namespace

class TstZlcDeviceDecoders : public QObject
{
    Q_OBJECT
private slots:
    void erasure_data();
    void erasure();
    void test_data();
    void test();
    void names_data();
    void names();
    void erasureId();
};

void TstZlcDeviceDecoders::erasure_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("dataText");
    QTest::addColumn<QStringList>("expected");

    // Eleven empty strings, the passes included. A record that is read but holds no passes gives
    // "0" there, so the two outcomes stay distinguishable.
    const QStringList empty = QVector<QString>(11).toList();
    const QByteArray part = packedPart(v1Destroyed());
    const QByteArray tag3 = tagged(3, packedPart(testRecord(2, 1, 2u, kTail)), part);
    // Without a test part the u32 lengths start with four zero bytes, which
    // two-byte lengths read as two empty parts.
    QByteArray tag3AsTag1 = tagged(3, QByteArray(), part);
    tag3AsTag1.replace(0, 4, packUInt32(1));

    QTest::newRow("v1 method 21") << 5 << part
                                  << erasureFields("SSD", "Destroyed", "Destroyed", "3");
    QTest::newRow("v2 method text")
        << 5 << packedPart(erasureRecord(2, 8, QStringLiteral("Tool X - wipe"), 1, 1, kStrings))
        << erasureFields("HDD", "Erased", "Tool X - wipe", "1");
    QTest::newRow("v3 u32 strings") << 5 << packedPart(erasureRecord(3, 3, 32u, 2, 3, kStrings))
                                    << erasureFields("NVME", "Erased", "security erase", "2");
    // Versions 0 and 4 carry no method field, so the passes follow directly after the first three
    // numbers. Reading a method here would shift everything behind it.
    QTest::newRow("v0 no method") << 5 << packedPart(erasureRecord(0, 5, QVariant(), 4, 7, kStrings))
                                  << erasureFields("MMC", "Degaussed", "", "4");
    QTest::newRow("v4 no method") << 5 << packedPart(erasureRecord(4, 1, QVariant(), 9, 6, kStrings))
                                  << erasureFields("UFS", "Not erased", "", "9");
    // Codes without a name give an empty text and do not spoil the strings that follow them.
    QTest::newRow("unknown codes") << 5 << packedPart(erasureRecord(1, 9, 8u, 0, 0, kStrings))
                                   << erasureFields("", "", "", "0");
    // The record is enciphered but not packed, and the decoder has to accept it as it is.
    QTest::newRow("not packed passes through")
        << 5 << encipher(v1Destroyed()).toHex() << erasureFields("SSD", "Destroyed", "Destroyed", "3");
    QTest::newRow("tag 1") << 7 << tagged(1, QByteArray(), part).toHex()
                           << erasureFields("SSD", "Destroyed", "Destroyed", "3");
    QTest::newRow("tag 3 u32 lengths") << 7 << tag3.toHex()
                                       << erasureFields("SSD", "Destroyed", "Destroyed", "3");
    QTest::newRow("tag 3 bytes under tag 1") << 7 << tag3AsTag1.toHex() << empty;
    QTest::newRow("tag 1 empty erasure part")
        << 7 << tagged(1, packedPart(testRecord(2, 1, 2u, kTail)), QByteArray()).toHex() << empty;
    QTest::newRow("envelope otpe 2") << 9 << envelopeText(envelope(1, 2, v1Destroyed(), {}))
                                     << erasureFields("SSD", "Destroyed", "Destroyed", "3");
    QTest::newRow("envelope otpe 3") << 9 << envelopeText(envelope(1, 3, v1Destroyed(), "x"))
                                     << erasureFields("SSD", "Destroyed", "Destroyed", "3");
    // Both records are present, yet otpe 1 must yield no erasure: the otpe value decides, not the
    // keys found in the envelope.
    QTest::newRow("envelope otpe 1")
        << 9 << envelopeText(envelope(1, 1, v1Destroyed(), testRecord(2, 1, 2u, kTail))) << empty;
    QTest::newRow("envelope vers 2") << 9 << envelopeText(envelope(2, 2, v1Destroyed(), {})) << empty;
    QTest::newRow("envelope not JSON") << 9 << encipher("{oops").toBase64() << empty;

    // Cut inside the serial's length prefix: time and model survive.
    const QByteArray record = v1Destroyed();
    // Six numbers of 4 bytes, then the time as 2 + 19 bytes and the model as 2 + 2, so the serial
    // starts at byte 49. Keeping 50 bytes leaves one of the two bytes of its length.
    const int serialAt = 4 * 6 + (2 + kTime.size()) + (2 + 2);
    QTest::newRow("cut short in strings")
        << 5 << packedPart(record.left(serialAt + 1))
        << QStringList{"", "SSD", "M1", "", "", "Destroyed", kTime, "Destroyed", "3", "", ""};
    // Ten bytes hold the version, the result and half of the third number. The result survives,
    // and the missing numbers read as 0.
    QTest::newRow("cut short in codes")
        << 5 << packedPart(record.left(10))
        << QStringList{"", "", "", "", "", "Destroyed", "", "", "0", "", ""};
    // A u32 length far beyond the data must not reach past it.
    QTest::newRow("v3 length beyond end")
        << 5 << packedPart(erasureRecord(3, 3, 1u, 0, 1, {}) + packUInt32(5000) + "2024")
        << QStringList{"", "HDD", "", "", "", "Erased", "2024", "Zeros", "0", "", ""};
}

void TstZlcDeviceDecoders::erasure()
{
    QFETCH(int, type);
    QFETCH(QByteArray, dataText);
    QFETCH(QStringList, expected);

    const ZlcErasureInfo info = readErasure(type, dataText);
    QCOMPARE(withoutUid(info), expected);
    QVERIFY(info.index.isEmpty());
}

void TstZlcDeviceDecoders::test_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("dataText");
    QTest::addColumn<bool>("mobile");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("expected");

    const QStringList empty = QVector<QString>(7).toList();
    const QByteArray v2camera = testRecord(2, 11, 2u, kTail);

    // The same code 11 gives three names: on a mobile device the index picks the front or the back
    // camera, on a computer it is the webcam whatever the index.
    QTest::newRow("v2 11 mobile 0") << 6 << packedPart(v2camera) << true << 0
                                    << testFields("FCAMERA", "Pass");
    QTest::newRow("v2 11 mobile 1") << 6 << packedPart(v2camera) << true << 1
                                    << testFields("BCAMERA", "Pass");
    QTest::newRow("v2 11 computer") << 6 << packedPart(v2camera) << false << 1
                                    << testFields("WEBCAM", "Pass");
    QTest::newRow("v2 30 mobile") << 6 << packedPart(testRecord(2, 30, 4u, kTail)) << true << 0
                                  << testFields("STORAGE", "No driver");
    QTest::newRow("v2 result 7") << 6 << packedPart(testRecord(2, 52, 7u, kTail)) << false << 0
                                 << testFields("TELEPHONY", "");
    // Code 17 has no name among the computer tests, but the result text is still returned.
    QTest::newRow("v1 computer 17") << 6 << packedPart(testRecord(1, 17, "Passed", kTail)) << false
                                    << 0 << testFields("", "Passed");
    QTest::newRow("v1 mobile 10") << 6 << packedPart(testRecord(1, 10, "Passed", kTail)) << true << 0
                                  << testFields("FCAMERA", "Passed");
    QTest::newRow("v3 u32 strings") << 6 << packedPart(testRecord(3, 30, "OK", kTail)) << false << 0
                                    << testFields("HARDDRIVE", "OK");
    // Version 5 has neither code nor result, so the tail starts right after the second number and
    // the other fields must still come out right.
    QTest::newRow("v5 tail only") << 6 << packedPart(testRecord(5, 0, QVariant(), kTail)) << false
                                  << 0 << testFields("", "");
    QTest::newRow("tag 3 test part")
        << 7 << tagged(3, packedPart(v2camera), packedPart(v1Destroyed())).toHex() << false << 0
        << testFields("WEBCAM", "Pass");
    QTest::newRow("tag 1 test part") << 7 << tagged(1, packedPart(v2camera), QByteArray()).toHex()
                                     << true << 0 << testFields("FCAMERA", "Pass");
    QTest::newRow("envelope otpe 1") << 9 << envelopeText(envelope(1, 1, {}, v2camera)) << false << 0
                                     << testFields("WEBCAM", "Pass");
    // The counterpart of the otpe 1 erasure row: a test record is present, but otpe 2 must not
    // deliver it.
    QTest::newRow("envelope otpe 2") << 9 << envelopeText(envelope(1, 2, v1Destroyed(), v2camera))
                                     << false << 0 << empty;
    QTest::newRow("envelope vers 2") << 9 << envelopeText(envelope(2, 3, v1Destroyed(), v2camera))
                                     << false << 0 << empty;
    // Four numbers, the comment's length and its first four bytes, "a", the line break, "b" and a
    // blank. The partial comment is kept and tidied to "a b".
    QTest::newRow("cut short") << 6 << packedPart(v2camera.left(4 * 4 + 2 + 4)) << false << 0
                               << QStringList{"WEBCAM", "", "", "Pass", "", "a b", ""};
}

void TstZlcDeviceDecoders::test()
{
    QFETCH(int, type);
    QFETCH(QByteArray, dataText);
    QFETCH(bool, mobile);
    QFETCH(int, index);
    QFETCH(QStringList, expected);

    QCOMPARE(fields(readTest(type, dataText, mobile, index)), expected);
}

// The rows sit at the ends of each table and at gaps inside it, such as method 8 and method 47.
// Version 2 tests have a numbering of their own: 16 is BLUETOOTH in the mobile table but has no
// name there.
void TstZlcDeviceDecoders::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("erased 0") << erasureResultName(0) << "NA";
    QTest::newRow("erased 8") << erasureResultName(8) << "Erased";
    QTest::newRow("erased 9") << erasureResultName(9) << "";
    QTest::newRow("method 7") << erasureMethodName(7) << "iOS CFR";
    QTest::newRow("method 8") << erasureMethodName(8) << "";
    QTest::newRow("method 43") << erasureMethodName(43) << "sanitize overwrite";
    QTest::newRow("method 46") << erasureMethodName(46) << "cryptographic erase";
    QTest::newRow("method 47") << erasureMethodName(47) << "";
    QTest::newRow("kind 0") << storageKindName(0) << "";
    QTest::newRow("kind 4") << storageKindName(4) << "INTEGRATED FLASH";
    QTest::newRow("kind 8") << storageKindName(8) << "";
    QTest::newRow("pc 17") << pcTestName(17) << "";
    QTest::newRow("pc 30") << pcTestName(30) << "HARDDRIVE";
    QTest::newRow("mobile 16") << mobileTestName(16) << "BLUETOOTH";
    QTest::newRow("mobile 17") << mobileTestName(17) << "";
    QTest::newRow("v2 20") << testNameV2(20, true, 0) << "CUSTOM";
    QTest::newRow("v2 30 computer") << testNameV2(30, false, 0) << "HARDDRIVE";
    QTest::newRow("v2 55") << testNameV2(55, false, 0) << "ACCELEROM";
    QTest::newRow("v2 16") << testNameV2(16, true, 0) << "";
    QTest::newRow("v2 56") << testNameV2(56, true, 0) << "";
}

void TstZlcDeviceDecoders::names()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(name, expected);
}

void TstZlcDeviceDecoders::erasureId()
{
    // The input is the serial, a blank and the time, the same text that the record from
    // v1Destroyed() leads to further down.
    QCOMPARE(erasureIdChecksum("S1 2024-01-02 03:04:05"), 3550870747u);
    // The explicit length of 27 keeps the zero byte and the tail in the array. The checksum must
    // stop at the zero byte and so equal the one above.
    QCOMPARE(erasureIdChecksum(QByteArray("S1 2024-01-02 03:04:05\0tail", 27)), 3550870747u);
    QCOMPARE(erasureIdChecksum(QByteArray()), 0u);
    QCOMPARE(readErasure(5, packedPart(v1Destroyed())).uid, QStringLiteral("3550870747"));
    // UTF-8 bytes, as zlib.crc32 over the encoded text gives them.
    QCOMPARE(erasureIdentifier(QString::fromUtf8("\xc3\x84" "1"), kTime), QStringLiteral("941255963"));
}

QTEST_GUILESS_MAIN(TstZlcDeviceDecoders)
#include "tst_zlcdevicedecoders.moc"
