/*
 * Checks the field codec's pack functions against exact bytes and its take functions against
 * hand-written records. Two table-driven tests cover single fields: packing rows compare finished
 * bytes, while taking rows check both the value returned and the bytes left in the record. Two
 * further tests chain several fields in one array, where each take must remove exactly its own
 * field or the next one is misread. Takes therefore have to run in the order the fields were
 * packed.
 */
#include "net/fieldcodec.h"

#include <QtTest>

namespace {

enum Take { Bool, UInt32, Bytes16, Bytes32, String16, String32 };

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Wraps every result in a QVariant so one table column can hold bools, numbers, bytes and strings.
// The record is passed by reference because the chosen function removes what it reads from the
// front.
QVariant take(Take kind, QByteArray &record)
{
    switch (kind) {
    case Bool: return takeBool(record);
    case UInt32: return takeUInt32(record);
    case Bytes16: return takeBytes16(record);
    case Bytes32: return takeBytes32(record);
    case String16: return takeString16(record);
    case String32: return takeString32(record);
    }
    return QVariant();
}

} // namespace

// Lets QtTest store the enum in a data column. The macro has to stand outside any namespace, hence
// its place after the anonymous one closes.
Q_DECLARE_METATYPE(Take)

class tst_FieldCodec : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs a slot with its table by the _data suffix and runs the test once per row, so
    // both names must change together.
    void packs_data();
    void packs();
    void takes_data();
    void takes();
    void sixteenBitFieldsStopAtTheirLimit();
    void recordReadsBackInOrder();
};

void tst_FieldCodec::packs_data()
{
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<QByteArray>("expected");

    // 0x1FE is 1 1111 1110 in binary; dropping the ninth bit leaves 0xFE.
    QTest::newRow("uint8 keeps low bits") << packUInt8(0x1FE) << hex("fe");
    QTest::newRow("uint32 1") << packUInt32(1) << hex("00 00 00 01");
    QTest::newRow("uint32 big-endian") << packUInt32(0xDEADBEEF) << hex("de ad be ef");
    QTest::newRow("string16 abc") << packString16(QStringLiteral("abc")) << hex("00 03 61 62 63");
    QTest::newRow("string16 latin-1") << packString16(QStringLiteral("\u00e9")) << hex("00 01 e9");
    // The euro sign has no Latin-1 form and becomes 3f, a question mark, so the count stays 2.
    QTest::newRow("string16 outside latin-1")
        << packString16(QStringLiteral("a\u20ac")) << hex("00 02 61 3f");
    QTest::newRow("bytes16 empty") << packBytes16(QByteArray()) << hex("00 00");
    QTest::newRow("bytes32") << packBytes32("xyz") << hex("00 00 00 03 78 79 7a");
    // Four characters give a length of 5, because the accented letter takes two bytes in UTF-8.
    QTest::newRow("string32 counts utf-8 bytes")
        << packString32(QStringLiteral("Caf\u00e9")) << hex("00 00 00 05 43 61 66 c3 a9");
    QTest::newRow("string32 empty") << packString32(QString()) << hex("00 00 00 00");
}

void tst_FieldCodec::packs()
{
    QFETCH(QByteArray, packed);
    QFETCH(QByteArray, expected);
    // Comparing hex text makes a failure message show readable bytes.
    QCOMPARE(packed.toHex(' '), expected.toHex(' '));
}

void tst_FieldCodec::takes_data()
{
    QTest::addColumn<Take>("kind");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("uint32") << UInt32 << hex("00 00 00 01 ff") << QVariant(1u) << hex("ff");
    QTest::newRow("bool 02") << Bool << hex("02 00") << QVariant(true) << hex("00");
    QTest::newRow("bool 00") << Bool << hex("00") << QVariant(false) << QByteArray();
    // The NUL ends the value, not the field: all five counted bytes are consumed, so 63 64 must
    // not remain.
    QTest::newRow("string16 ends at NUL")
        << String16 << hex("00 05 61 62 00 63 64") << QVariant(QStringLiteral("ab")) << QByteArray();
    QTest::newRow("string16 leaves next field")
        << String16 << hex("00 02 61 62 0a") << QVariant(QStringLiteral("ab")) << hex("0a");
    QTest::newRow("string16 high byte")
        << String16 << hex("00 01 e9") << QVariant(QStringLiteral("\u00e9")) << QByteArray();
    QTest::newRow("string32 utf-8")
        << String32 << hex("00 00 00 05 43 61 66 c3 a9 00 00 00 01")
        << QVariant(QStringLiteral("Caf\u00e9")) << hex("00 00 00 01");
    QTest::newRow("string32 ends at NUL")
        << String32 << hex("00 00 00 03 41 00 42") << QVariant(QStringLiteral("A")) << QByteArray();
    QTest::newRow("bytes16 longer than rest")
        << Bytes16 << hex("00 05 61 62") << QVariant(QByteArray("ab")) << QByteArray();
    QTest::newRow("bytes32 length 10 over 4")
        << Bytes32 << hex("00 00 00 0a 01 02 03 04") << QVariant(hex("01 02 03 04")) << QByteArray();
    // Unlike a length of 10 over 4 bytes, which yields what is there, a length above the signed
    // 32-bit maximum gives an empty value and removes only the four length bytes.
    QTest::newRow("bytes32 length 2^31")
        << Bytes32 << hex("80 00 00 00 01 02") << QVariant(QByteArray()) << hex("01 02");
    QTest::newRow("bytes32 length 2^32-1")
        << Bytes32 << hex("ff ff ff ff 01") << QVariant(QByteArray()) << hex("01");
    QTest::newRow("string32 length 2^31")
        << String32 << hex("80 00 00 00 41") << QVariant(QString()) << hex("41");

    // Short and empty records: nothing read beyond the end, the array emptied.
    QTest::newRow("bool empty") << Bool << QByteArray() << QVariant(false) << QByteArray();
    QTest::newRow("uint32 empty") << UInt32 << QByteArray() << QVariant(0u) << QByteArray();
    // A partial number gives 0, not 0x0102, and its bytes are dropped.
    QTest::newRow("uint32 3 bytes") << UInt32 << hex("00 01 02") << QVariant(0u) << QByteArray();
    QTest::newRow("bytes16 empty") << Bytes16 << QByteArray() << QVariant(QByteArray()) << QByteArray();
    QTest::newRow("bytes16 1 byte") << Bytes16 << hex("00") << QVariant(QByteArray()) << QByteArray();
    QTest::newRow("bytes32 3 bytes")
        << Bytes32 << hex("00 00 00") << QVariant(QByteArray()) << QByteArray();
    QTest::newRow("string16 1 byte") << String16 << hex("00") << QVariant(QString()) << QByteArray();
    QTest::newRow("string32 empty") << String32 << QByteArray() << QVariant(QString()) << QByteArray();
    QTest::newRow("string32 2 bytes")
        << String32 << hex("00 00") << QVariant(QString()) << QByteArray();
}

void tst_FieldCodec::takes()
{
    QFETCH(Take, kind);
    QFETCH(QByteArray, input);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, rest);

    // The record is a view on the front of a larger buffer whose further
    // bytes would change the value if a take read beyond the record's end.
    const QByteArray buffer = input + QByteArray(8, char(0x41));
    // fromRawData does not copy, so buffer must outlive record. For the three-byte uint32 row,
    // reading one byte too far would give 0x00010241 instead of 0.
    QByteArray record = QByteArray::fromRawData(buffer.constData(), input.size());

    QCOMPARE(take(kind, record), value);
    QCOMPARE(record.toHex(' '), rest.toHex(' '));
}

void tst_FieldCodec::sixteenBitFieldsStopAtTheirLimit()
{
    // 70000 exceeds the 16-bit maximum of 65535, so the last 4465 bytes are cut. A length that
    // merely wrapped would be 4464 instead.
    const QByteArray big(70000, 'x');
    QByteArray record = packBytes16(big) + packUInt32(7);
    QCOMPARE(record.size(), 2 + 0xFFFF + 4);
    QCOMPARE(takeBytes16(record), big.left(0xFFFF));
    // Getting 7 back shows that the stored length matches the shortened payload.
    QCOMPARE(takeUInt32(record), 7u);

    record = packString16(QString(70000, QLatin1Char('y'))) + packUInt8(1);
    QCOMPARE(takeString16(record), QString(0xFFFF, QLatin1Char('y')));
    QVERIFY(takeBool(record));
    QVERIFY(record.isEmpty());
}

void tst_FieldCodec::recordReadsBackInOrder()
{
    // The explicit size of 3 is needed because the data starts with a NUL, which would otherwise
    // end it at once.
    QByteArray record = packUInt32(3) + packString32(QStringLiteral("COMMON")) + packUInt32(1)
                        + packBytes32(QByteArray("\x00\x01\x02", 3));
    QCOMPARE(takeUInt32(record), 3u);
    QCOMPARE(takeString32(record), QStringLiteral("COMMON"));
    QCOMPARE(takeUInt32(record), 1u);
    QCOMPARE(takeBytes32(record), QByteArray("\x00\x01\x02", 3));
    QVERIFY(record.isEmpty());
}

QTEST_GUILESS_MAIN(tst_FieldCodec)
#include "tst_fieldcodec.moc"
