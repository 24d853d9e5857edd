// The decoder of an export format's stored Data, on blobs as the designer
// writes them and on the damaged and cut-short ones it must survive.
#include <QtTest>

#include "app/exportformatdata.h"
#include "net/fieldcodec.h"

namespace {

// The umlaut takes two bytes in UTF-8, so a decoder that read the text as Latin-1 would fail the
// comparison. It stands far from the end, where the last ten bytes are plain ASCII.
const char kDefinition[] = "<TovikExport version=\"1.0\"><Config><Name>Äpfel</Name></Config></TovikExport>";

// Packs the fields that precede the definition: the flag, a tag and a number. A row then appends
// the definition or leaves it out.
QByteArray head(quint32 nFlag)
{
    return packUInt32(nFlag) + packString16(QStringLiteral("COMMON")) + packUInt32(2);
}

} // namespace

class tst_ExportFormatData : public QObject
{
    Q_OBJECT
private slots:
    void unpack_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text");
        const QByteArray utf8 = QByteArray(kDefinition);
        const QString definition = QString::fromUtf8(utf8);
        QByteArray cutDefinition = head(0) + packBytes16(utf8);
        // Cutting after packing leaves the length field claiming ten bytes more than are there.
        // Ten ASCII bytes are ten characters, hence the matching size() - 10 in the expected text.
        cutDefinition.chop(10);
        QByteArray badStream = qCompress(utf8);
        // qCompress puts a four-byte size before the zlib stream, whose header takes bytes 4 and
        // 5, so byte 6 is the first of the compressed data.
        badStream[6] = char(badStream[6] ^ 0x5a);

        QTest::newRow("compressed") << head(1) + packBytes16(qCompress(utf8)) << definition;
        QTest::newRow("any non-zero flag compresses") << head(7) + packBytes16(qCompress(utf8)) << definition;
        QTest::newRow("plain") << head(0) + packBytes16(utf8) << definition;
        // The tag has nine characters against the six of COMMON, so a decoder with a fixed offset
        // for the definition would fail here.
        QTest::newRow("tag of another length")
            << packUInt32(0) + packString16(QStringLiteral("OTHER TAG")) + packUInt32(9) + packBytes16(utf8)
            << definition;
        QTest::newRow("length beyond the end") << cutDefinition << definition.left(definition.size() - 10);
        QTest::newRow("no definition") << head(1) << QString();
        QTest::newRow("flag only") << packUInt32(0) << QString();
        // The size is given because a constructor that looked for the terminating zero would stop
        // at once and repeat the "empty" row.
        QTest::newRow("half a flag") << QByteArray("\x00\x00", 2) << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("not a zlib stream") << head(1) + packBytes16(badStream) << QString();
        QTest::newRow("plain bytes under the packing flag") << head(1) + packBytes16(utf8) << QString();
        // Nine bytes are four of markup, the zero and four of tail; the text is expected to end at
        // the zero.
        QTest::newRow("zero byte in plain text") << head(0) + packBytes16(QByteArray("<a/>\0tail", 9))
                                                 << QStringLiteral("<a/>");
        QTest::newRow("zero byte in compressed text")
            << head(1) + packBytes16(qCompress(QByteArray("<b/>\0tail", 9))) << QStringLiteral("<b/>");
    }
    void unpack()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, text);
        const QByteArray before = data;
        QCOMPARE(unpackExportFormatData(data), text);
        QCOMPARE(data, before); // works on its own copy
    }
};

QTEST_GUILESS_MAIN(tst_ExportFormatData)
#include "tst_exportformatdata.moc"
