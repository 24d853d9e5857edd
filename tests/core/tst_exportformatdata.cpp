// The stored export format record: Params and Data as the program writes
// them, stored in Clients_Formats and read back by every reader, the size the
// definition's length field allows, and the decoder on the damaged and
// cut-short blobs it must survive.
#include <QSqlQuery>
#include <QtTest>

#include "core/exportformatdata.h"
#include "core/zlcformats.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportxmlreader.h"
#include "net/fieldcodec.h"

#include "support/exportdefinitions.h"
#include "support/shareddbfixture.h"

namespace {

// The umlaut takes two bytes in UTF-8, so byte and character counts differ. The text must end in
// at least ten ASCII characters, because unpack_data() cuts ten bytes and expects ten characters
// less.
const char kDefinition[] = "<TovikExport version=\"1.0\"><Config><Name>Äpfel</Name></Config></TovikExport>";

// Builds the 16 bytes that precede the definition's length field: a 4-byte flag, a 2-byte tag
// length, the 6 bytes of COMMON and a 4-byte 2.
QByteArray head(quint32 nFlag)
{
    return packUInt32(nFlag) + packString16(QStringLiteral("COMMON")) + packUInt32(2);
}

} // namespace

// storedRecord() needs the database and the rows set up in initTestCase(); sizeLimit(),
// usageKind() and unpack() work on bytes in memory and therefore carry no TESTDB_REQUIRE().
class tst_ExportFormatData : public QObject, private SharedDbFixture
{
    Q_OBJECT
private:
    // Params and Data of the one export format of that name, as stored.
    bool storedRow(const QString &sName, int &nId, QString &sParams, QString &sData) const
    {
        QSqlQuery q(db());
        // Type 2 is what storedRecord() inserts. Without this condition the type 1 row named
        // Labels from initTestCase() would match as well.
        q.prepare(QStringLiteral("SELECT ID, Params, Data FROM Clients_Formats WHERE Name = :n AND Type = 2"));
        q.bindValue(QStringLiteral(":n"), sName);
        // A duplicate name fails here instead of yielding an arbitrary row. On false the three
        // output arguments keep their old values.
        if (!q.exec() || q.size() != 1 || !q.next())
            return false;
        nId = q.value(0).toInt();
        sParams = q.value(1).toString();
        sData = q.value(2).toString();
        return true;
    }

    // Turns "name|description" strings back into columns. The split is at the first bar, so a
    // description may contain further bars but a name may not.
    static QList<ExportDefinitions::Column> columnsOf(const QStringList &columns)
    {
        QList<ExportDefinitions::Column> result;
        for (const QString &sColumn : columns)
            result << ExportDefinitions::Column(sColumn.section(QLatin1Char('|'), 0, 0),
                                                sColumn.section(QLatin1Char('|'), 1));
        return result;
    }

    QStringList listedFor(const QString &sUser, int nUsage) const
    {
        // The user name stays changed after the call. The formats are loaded afresh each time, so
        // a change to the Users row shows up in the next call.
        m_pGlobal->setUserName(sUser);
        ZlcFormats formats;
        formats.load();
        return formats.formatNames(2, nUsage);
    }

private slots:
    void initTestCase()
    {
        if (!openSharedDatabase(this))
            return;
        // A report template of the same name and usage must stay out of the
        // export lists.
        QVERIFY(insertFormat(0, QStringLiteral("Labels"), 1, QStringLiteral("000000000000000100000000")));
        // The user with '0' is expected to see every format stored here; the other starts with an
        // empty list and is given one format ID at a time by storedRecord().
        QSqlQuery q(db());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Users (UserName, Formats) VALUES ('all', '0'), ('listed', '')")));
    }
    void cleanupTestCase() { closeSharedDatabase(); }

    // Written by the packers, stored as hex, read back by the decoder, the
    // usage reader, the definition reader and the per-user format list.
    void storedRecord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("usage");
        QTest::addColumn<QString>("definition");
        QTest::addColumn<bool>("upperCase");
        // Params is three 4-byte words in hex with the usage in the middle one: usage 6 gives
        // 00000000 00000006 00000000.
        QTest::addColumn<QString>("params");
        const QString sQuery = QStringLiteral("SELECT UnitID, Serial FROM Units WHERE LotID = $P{LotID}");
        QTest::newRow("units") << "Labels" << 1 << ExportDefinitions::text(QStringLiteral("Labels"), sQuery)
                               << false << "000000000000000100000000";
        QTest::newRow("options menu") << "General" << 6
                                      << ExportDefinitions::text(QStringLiteral("General"), sQuery) << false
                                      << "000000000000000600000000";
        const QString sWide = QStringLiteral("Выгрузка 出口 Ελλάδα");
        QTest::newRow("non-Latin texts")
            << sWide << 0
            << ExportDefinitions::text(sWide, QStringLiteral("SELECT UnitID AS `Номер` FROM Units WHERE Notes = '注意'"),
                                       {{QStringLiteral("Номер"), QStringLiteral("Серийный № — 序列号")}})
            << false << "000000000000000000000000";
        // 65,535 is the largest value the two-byte length field can hold, so this row takes the
        // biggest allowed record through the database as well.
        QTest::newRow("exactly 65,535 compressed bytes")
            << "Largest" << 2 << ExportDefinitions::compressingTo(65535, QStringLiteral("Largest")) << false
            << "000000000000000200000000";
        QTest::newRow("upper-case hex") << "Shouted" << 4
                                        << ExportDefinitions::text(QStringLiteral("Shouted"), sQuery) << true
                                        << "000000000000000400000000";
    }
    void storedRecord()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, name);
        QFETCH(int, usage);
        QFETCH(QString, definition);
        QFETCH(bool, upperCase);
        QFETCH(QString, params);
        QVERIFY(!definition.isEmpty());

        QByteArray data;
        QVERIFY(packExportFormatData(definition, data));
        QString sParams = QString::fromLatin1(packExportFormatParams(kUsageType(usage)).toHex());
        QString sData = QString::fromLatin1(data.toHex());
        // The hex may be stored in either letter case. The checks below lower it before comparing
        // text, and QByteArray::fromHex() accepts both.
        if (upperCase) {
            sParams = sParams.toUpper();
            sData = sData.toUpper();
        }
        QVERIFY(insertFormat(0, name, 2, sParams, sData));

        int nId = 0;
        // Overwrites sParams and sData with what the database returned, so everything below tests
        // the stored text and not the strings just built.
        QVERIFY(storedRow(name, nId, sParams, sData));
        QCOMPARE(sParams.toLower(), params);
        // The expected start is flag 1, tag length 6, COMMON in ASCII and the number 2, which
        // shows that the packer compresses when no head is passed.
        QVERIFY2(sData.toLower().startsWith(QLatin1String("000000010006434f4d4d4f4e00000002")), qPrintable(sData.left(40)));
        const QByteArray stored = QByteArray::fromHex(sData.toLatin1());
        // The 16 leading bytes fill hex digits 0 to 31, so the two-byte length sits in digits 32
        // to 35.
        const int nLength = sData.mid(32, 4).toInt(nullptr, 16);
        // 18 is the 16 leading bytes plus the length field itself; the largest row thus stores
        // 65,553 bytes.
        QCOMPARE(nLength, stored.size() - 18);
        // The length counts the whole qCompress() output, including the four-byte size that Qt
        // puts before the zlib stream.
        QCOMPARE(nLength, qCompress(definition.toUtf8()).size());

        QCOMPARE(unpackExportFormatData(stored), definition);
        QCOMPARE(exportFormatUsageKind(QByteArray::fromHex(sParams.toLatin1())), kUsageType(usage));
        // The definition reads back as the designer wrote it.
        ZlcExportXMLReader reader;
        QVERIFY(reader.read(nullptr, unpackExportFormatData(stored)));
        QStringList columns;
        for (const ZlcExportItem *pItem : reader.items())
            columns << pItem->name() + QLatin1Char('|') + pItem->desc();
        // The items are freed here, so their texts have to be copied first and reader.items() must
        // not be used afterwards.
        qDeleteAll(reader.items());
        QCOMPARE(reader.name(), name);
        // Rebuilding the whole definition from the parts read makes a lost or altered name, query
        // or column show up as a difference in the text.
        QCOMPARE(ExportDefinitions::text(name, reader.query(), columnsOf(columns)), definition);

        QVERIFY(listedFor(QStringLiteral("all"), usage).contains(name));
        QSqlQuery q(db());
        QVERIFY(q.exec(QStringLiteral("UPDATE Users SET Formats = '%1' WHERE UserName = 'listed'").arg(nId)));
        // The update replaces the previous row's ID, so exactly one name may come back. For the
        // other user contains() is enough, since more formats may share the usage.
        QCOMPARE(listedFor(QStringLiteral("listed"), usage), QStringList{name});
    }
    // The definition's length field holds 65,535 bytes; one more is refused
    // and the caller's data stays as it was.
    void sizeLimit_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<quint32>("flag");
        QTest::addColumn<bool>("stored");
        QTest::newRow("compressed to 65,535") << ExportDefinitions::compressingTo(65535, QStringLiteral("Edge")) << 1u
                                              << true;
        QTest::newRow("compressed to 65,536") << ExportDefinitions::compressingTo(65536, QStringLiteral("Edge")) << 1u
                                              << false;
        // With flag 0 the text is stored as it is, so the limit falls on its own size: 65,535
        // one-byte characters fit and one more does not.
        QTest::newRow("plain 65,535") << QString(65535, QLatin1Char('x')) << 0u << true;
        QTest::newRow("plain 65,536") << QString(65536, QLatin1Char('x')) << 0u << false;
        // Counted in UTF-8 bytes, not characters.
        QTest::newRow("plain, two bytes a character") << QString(32768, QChar(0x00e9)) << 0u << false;
    }
    void sizeLimit()
    {
        QFETCH(QString, definition);
        QFETCH(quint32, flag);
        QFETCH(bool, stored);
        QVERIFY(!definition.isEmpty());
        ExportFormatDataHead head;
        head.packingFlag = flag;
        // A recognisable value, so that a refused call which had cleared or partly written the
        // output would be noticed.
        const QByteArray before("kept as it was");
        QByteArray data = before;
        QCOMPARE(packExportFormatData(definition, data, head), stored);
        if (stored) {
            QCOMPARE(exportFormatDataHead(data).packingFlag, flag);
            QCOMPARE(unpackExportFormatData(data), definition);
        } else {
            QCOMPARE(data, before);
        }
        QCOMPARE(exportFormatTooLargeText(), QStringLiteral("The export format is too large to be stored."));
    }

    void usageKind_data()
    {
        // Rows with a usage of 0 or more go through the packer and leave params empty; rows with
        // -1 hand their own bytes straight to the reader.
        QTest::addColumn<int>("usage");
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<int>("read");
        for (int usage : {0, 1, 2, 3, 4, 6})
            QTest::addRow("usage %d", usage) << usage << QByteArray() << usage;
        // New units belong to report templates; export formats never store it.
        QTest::newRow("new units stored as lots") << 5 << QByteArray() << 0;
        QTest::newRow("unknown kind stored as lots") << 9 << QByteArray() << 0;
        QTest::newRow("stored 9 reads as lots") << -1 << packUInt32(0) + packUInt32(9) + packUInt32(0) << 0;
        // The reader lets 5 through although the packer turns it into 0, so the two do not accept
        // the same set of kinds.
        QTest::newRow("stored 5 reads as 5") << -1 << packUInt32(0) + packUInt32(5) + packUInt32(0) << 5;
        QTest::newRow("no third word") << -1 << packUInt32(0) + packUInt32(3) << 3;
        // The explicit length is needed because the literal begins with a zero byte. Two of the
        // four bytes make no usable word, so the kind falls back to 0.
        QTest::newRow("half a kind") << -1 << packUInt32(0) + QByteArray("\x00\x04", 2) << 0;
        QTest::newRow("empty") << -1 << QByteArray() << 0;
    }
    void usageKind()
    {
        QFETCH(int, usage);
        QFETCH(QByteArray, params);
        QFETCH(int, read);
        if (usage >= 0) {
            params = packExportFormatParams(kUsageType(usage));
            // Here read is also the word the packer must write: usage 9 has to be stored as 0, not
            // merely read back as 0.
            QCOMPARE(params, packUInt32(0) + packUInt32(quint32(read)) + packUInt32(0));
        }
        QCOMPARE(exportFormatUsageKind(params), kUsageType(read));
    }

    void unpack_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text");
        const QByteArray utf8 = QByteArray(kDefinition);
        const QString definition = QString::fromUtf8(utf8);
        // The length field still states the full size after the cut, so the decoder has to stop at
        // the end of the data and return what is there.
        QByteArray cutDefinition = head(0) + packBytes16(utf8);
        cutDefinition.chop(10);
        QByteArray badStream = qCompress(utf8);
        // Bytes 0 to 3 hold Qt's size and 4 and 5 the zlib header, so changing byte 6 damages the
        // compressed data behind a header that still looks valid.
        badStream[6] = char(badStream[6] ^ 0x5a);

        QTest::newRow("compressed") << head(1) + packBytes16(qCompress(utf8)) << definition;
        QTest::newRow("any non-zero flag compresses") << head(7) + packBytes16(qCompress(utf8)) << definition;
        QTest::newRow("plain") << head(0) + packBytes16(utf8) << definition;
        // This tag has nine characters instead of six and the number after it differs too, so a
        // decoder that skipped a fixed 16 bytes would miss the definition.
        QTest::newRow("tag of another length")
            << packUInt32(0) + packString16(QStringLiteral("OTHER TAG")) + packUInt32(9) + packBytes16(utf8)
            << definition;
        QTest::newRow("length beyond the end") << cutDefinition << definition.left(definition.size() - 10);
        QTest::newRow("no definition") << head(1) << QString();
        QTest::newRow("flag only") << packUInt32(0) << QString();
        QTest::newRow("half a flag") << QByteArray("\x00\x00", 2) << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("not a zlib stream") << head(1) + packBytes16(badStream) << QString();
        QTest::newRow("plain bytes under the packing flag") << head(1) + packBytes16(utf8) << QString();
        // The length 9 keeps the zero byte and the tail in the array; the decoded text must end
        // before the zero, here after four characters.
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
        // A null and an empty QString compare equal, so the rows expecting QString() accept
        // either.
        QCOMPARE(unpackExportFormatData(data), text);
        QCOMPARE(data, before); // works on its own copy
    }
};

QTEST_MAIN(tst_ExportFormatData)
#include "tst_exportformatdata.moc"
