// The lot parameters record on its own: the document functions, the column
// form against the golden files, and the legacy binary record.
#include <QFile>
#include <QJsonObject>
#include <QtTest>

#include "lots/lotparams.h"
#include "net/fieldcodec.h"
#include "support/testenv.h"

namespace {

// Reads a reference file from the source tree. A file that can't be opened gives an empty array,
// which is why goldenColumn() checks for content before it compares.
QByteArray golden(const char *pName)
{
    QFile file(TestEnv::sourcePath(QStringLiteral("tests/lots/data/") + QLatin1String(pName)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A legacy record: 41 flags, then six texts.
QString legacyColumn(const QList<quint32> &flags, const QStringList &texts)
{
    QByteArray record;
    // The flags are written back to back with no count in front, so the reader depends on their
    // exact number: one flag too few would shift the texts behind them.
    for (quint32 flag : flags)
        record += packUInt32(flag);
    for (const QString &text : texts)
        record += packString16(text);
    // The database column holds the record as hex text, two digits for a byte.
    return QString::fromLatin1(record.toHex());
}

QJsonArray legacyEntriesOf(const QString &sColumn)
{
    QByteArray rest;
    // A legacy record has no format number. Its first flag stands in the same four bytes, so
    // takeFormat() returns that flag, and legacyEntries() needs it back together with the rest.
    const quint32 format = LotParams::takeFormat(sColumn, rest);
    // A column in the newer format gives an empty array, which the callers' check for 41 entries
    // would catch.
    return LotParams::isLegacy(format) ? LotParams::legacyEntries(format, rest) : QJsonArray();
}

} // namespace

class tst_ZlcLotParams : public QObject
{
    Q_OBJECT

private slots:
    void documentText();
    void fromJson_data();
    void fromJson();
    void value_data();
    void value();
    void goldenColumn();
    void legacyGolden_data();
    void legacyGolden();
    void legacyWipeMethod_data();
    void legacyWipeMethod();
    void shortRecords_data();
    void shortRecords();
};

void tst_ZlcLotParams::documentText()
{
    QJsonArray entries;
    appendLotParam(entries, QStringLiteral("chk_TCmos"), true);
    appendLotParam(entries, QStringLiteral("cmb_DWipemtd"), QStringLiteral("Clear"));
    // The comparison is byte for byte. QJsonObject keeps its keys sorted, so "data" comes before
    // "name" and "lotprms" before "version", whatever the order of insertion.
    QCOMPARE(lotParamsToJson(entries),
             QByteArray(R"({"lotprms":[{"data":true,"name":"chk_TCmos"},{"data":"Clear","name":"cmb_DWipemtd"}],"version":1})"));
}

void tst_ZlcLotParams::fromJson_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("entries");
    // The stray 3 counts as an entry: reading a document does not filter the list, and it is the
    // lookup in lotParamValue() that passes over non-objects.
    QTest::newRow("version 1") << QByteArray(R"({"version":1,"lotprms":[{"name":"a","data":true},3]})") << true << 2;
    QTest::newRow("version 2") << QByteArray(R"({"version":2,"lotprms":[{"name":"a","data":true}]})") << false << 0;
    // The version has to be a JSON number; the text "1" is not converted.
    QTest::newRow("version as text") << QByteArray(R"({"version":"1","lotprms":[{}]})") << false << 0;
    QTest::newRow("no version") << QByteArray(R"({"lotprms":[{}]})") << false << 0;
    QTest::newRow("not json") << QByteArray("{\"version\":1,") << false << 0;
    QTest::newRow("array") << QByteArray("[1]") << false << 0;
    // A missing list is accepted and reads as an empty one, unlike a missing version.
    QTest::newRow("no entries") << QByteArray(R"({"version":1})") << true << 0;
}

void tst_ZlcLotParams::fromJson()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, accepted);
    QFETCH(int, entries);
    // The result starts with one entry, so a count of 0 shows that a rejected document also clears
    // what the caller had in it.
    QJsonArray result{QStringLiteral("left over")};
    QCOMPARE(lotParamsFromJson(document, result), accepted);
    QCOMPARE(result.size(), entries);
}

void tst_ZlcLotParams::value_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QJsonValue>("expected");
    // With duplicate names the first entry wins.
    QTest::newRow("first of two") << QByteArray(R"([{"name":"x","data":"one"},{"name":"x","data":"two"}])") << "x"
                                  << QJsonValue(QStringLiteral("one"));
    QTest::newRow("non-objects skipped") << QByteArray(R"([7,"x",{"name":"x","data":false}])") << "x" << QJsonValue(false);
    // A miss is a default QJsonValue, which is null. Equality tells null from undefined, so the
    // lookup must not return undefined here.
    QTest::newRow("name not a text") << QByteArray(R"([{"name":1,"data":true}])") << "1" << QJsonValue();
    QTest::newRow("case counts") << QByteArray(R"([{"name":"X","data":true}])") << "x" << QJsonValue();
    QTest::newRow("empty") << QByteArray("[]") << "x" << QJsonValue();
}

void tst_ZlcLotParams::value()
{
    QFETCH(QByteArray, entries);
    QFETCH(QString, name);
    QFETCH(QJsonValue, expected);
    const QJsonArray array = QJsonDocument::fromJson(entries).array();
    QCOMPARE(lotParamValue(array, name), expected);
}

void tst_ZlcLotParams::goldenColumn()
{
    const QByteArray document = golden("lotparams_reference.json");
    const QByteArray column = golden("lotparams_reference.hex");
    QVERIFY(!document.isEmpty());
    // The hex digits must match in case as well, because the texts are compared and not the
    // decoded bytes.
    QCOMPARE(LotParams::toColumn(document).toLatin1(), column);
    QVERIFY(column.startsWith("00000003"));

    QByteArray rest;
    // The first eight digits, 00000003, are the format number 3. The call leaves what follows in
    // rest, and takeDocument() then has to use that up completely.
    QCOMPARE(LotParams::takeFormat(QString::fromLatin1(column), rest), 3u);
    QCOMPARE(LotParams::takeDocument(rest), document);
    QVERIFY(rest.isEmpty());
    QJsonArray entries;
    QVERIFY(lotParamsFromJson(document, entries));
    QCOMPARE(entries.size(), 45);
    // Reading and writing again gives the identical bytes, so the reference document must itself
    // be compact and have sorted keys.
    QCOMPARE(lotParamsToJson(entries), document);
}

void tst_ZlcLotParams::legacyGolden_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QJsonValue>("expected");
    // This value comes out of the place where newer columns keep their format number.
    QTest::newRow("first flag") << "chk_EErase" << QJsonValue(true);
    QTest::newRow("flag 2") << "chk_ERestore" << QJsonValue(false);
    QTest::newRow("flag 0") << "chk_EObservs" << QJsonValue(false);
    QTest::newRow("field 6") << "chk_TCmos" << QJsonValue(true);
    QTest::newRow("field 19") << "chk_MTBluetooth" << QJsonValue(true);
    // The record has 41 flags and 6 texts, 47 fields, but gives 41 entries. Some fields are
    // therefore read past without an entry, and the rows after such a gap show that the later
    // fields stay aligned.
    QTest::newRow("after the skipped flags") << "chk_EAssettag" << QJsonValue(true);
    QTest::newRow("field 27") << "chk_MTBattery" << QJsonValue(false);
    QTest::newRow("last flag") << "chk_MTWifi" << QJsonValue(true);
    QTest::newRow("user") << "cmb_DUser" << QJsonValue(QStringLiteral("manager"));
    QTest::newRow("keyboard") << "cmb_DKeyboard" << QJsonValue(QStringLiteral("US"));
    QTest::newRow("os") << "cmb_DOscoa" << QJsonValue(QStringLiteral("Windows 10 Pro"));
    QTest::newRow("wipe RANDOM") << "cmb_DWipemtd" << QJsonValue(QStringLiteral("Clear"));
    QTest::newRow("image session after the skipped text") << "cmb_DImgsession" << QJsonValue(QStringLiteral("C"));
    // Names that the legacy record doesn't carry are left out of the entries, so looking them up
    // gives null, not an empty text.
    QTest::newRow("no owner") << "cmb_Lotowner" << QJsonValue();
    QTest::newRow("no remember box") << "chk_Remeber" << QJsonValue();
}

void tst_ZlcLotParams::legacyGolden()
{
    QFETCH(QString, name);
    QFETCH(QJsonValue, expected);
    const QJsonArray entries = legacyEntriesOf(QString::fromLatin1(golden("lotparams_legacy.hex")));
    QCOMPARE(entries.size(), 41);
    QCOMPARE(lotParamValue(entries, name), expected);
}

void tst_ZlcLotParams::legacyWipeMethod_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // A stored wording is mapped to a choice of the present list. These two rows become "Clear"
    // although the word is in capitals or inside a longer text; the methods below become an empty
    // text.
    QTest::newRow("random, capitals") << "RANDOM DATA" << "Clear";
    QTest::newRow("zeros inside") << "Write zeros, 1 pass" << "Clear";
    QTest::newRow("Auto") << "Auto" << "";
    QTest::newRow("Purge") << "Purge" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_ZlcLotParams::legacyWipeMethod()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QList<quint32> flags;
    // All flags are zero, so the column starts with 00000000 and is taken as legacy format 0.
    for (int i = 0; i < 41; ++i)
        flags << 0;
    // The wipe method is the fourth text, after user, keyboard and operating system. The "x" fills
    // the text that is skipped, and "A" is the image session.
    const QString column = legacyColumn(flags, {"u", "k", "o", stored, "x", "A"});
    QCOMPARE(lotParamValue(legacyEntriesOf(column), QStringLiteral("cmb_DWipemtd")), QJsonValue(shown));
}

void tst_ZlcLotParams::shortRecords_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("empty column") << QString();
    // Four digits are two bytes, half of what the format number needs.
    QTest::newRow("shorter than the format") << QStringLiteral("0000");
    // Enough for the format number, which is also the first flag, and nothing after it.
    QTest::newRow("first flag only") << QStringLiteral("00000000");
    // Six whole flags, then five loose bytes where 35 more flags should stand.
    QTest::newRow("cut inside the flags") << legacyColumn({0, 0, 0, 0, 0, 0}, {}) + QStringLiteral("0009616263");
}

// Whatever is missing reads as unchecked or empty.
void tst_ZlcLotParams::shortRecords()
{
    QFETCH(QString, column);
    const QJsonArray entries = legacyEntriesOf(column);
    QCOMPARE(entries.size(), 41);
    for (const QJsonValue &entry : entries) {
        const QJsonValue data = entry.toObject().value(QLatin1String("data"));
        // A null would fail here: a missing field still has to give an entry of its proper type.
        // The message names the entry that broke this.
        QVERIFY2(data == QJsonValue(false) || data == QJsonValue(QString()),
                 qPrintable(entry.toObject().value(QLatin1String("name")).toString()));
    }
}

// The record code needs no widgets, so the test runs on a QCoreApplication without a display.
QTEST_GUILESS_MAIN(tst_ZlcLotParams)
#include "tst_zlclotparams.moc"
