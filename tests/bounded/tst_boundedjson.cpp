// The scan that prices a JSON text before it is parsed: each limit holds at
// exactly its count and refuses one below, whether the text comes whole or
// a byte at a time (as the lot exchange file feeds it while it inflates),
// escapes are priced as what they decode to, and the parse that follows a
// passed scan gives the document or says the text is no JSON.
#include "bounded/boundedjson.h"

#include <QJsonObject>
#include <QtTest>

namespace {

bool scannedByBytes(const QByteArray &json, const JsonLimits &limits)
{
    JsonBoundsScanner scanner(limits);
    for (const char c : json)
        scanner.feed(&c, 1);
    return scanner.isWithinBounds();
}

} // namespace

class tst_BoundedJson : public QObject
{
    Q_OBJECT

private slots:
    void limits_data();
    void limits();
    void parse();
};

void tst_BoundedJson::limits_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("depth");
    QTest::addColumn<qint64>("values");
    QTest::addColumn<qint64>("stringBytes");
    QTest::addColumn<qint64>("otherBytes");

    // Keys count as values and as string bytes; numbers and literals are one
    // value however long, their bytes are other bytes like white space.
    QTest::newRow("object") << QByteArray("{\"a\": [1, true, null, -12.5e+3], \"bc\": {}}") << 2 << qint64(9)
                            << qint64(3) << qint64(37);
    QTest::newRow("escapes") << QByteArray("[\"\\u00e9\\n\\\"x\", \"\\u20ac\", \"\\ud83d\\ude00\"]") << 1 << qint64(4)
                             << qint64(2 + 1 + 1 + 1 + 3 + 3 + 3) << qint64(9);
    QTest::newRow("brackets inside strings") << QByteArray("[\"[[[{{{\", \"]]]\"]") << 1 << qint64(3) << qint64(9) << qint64(6);
    QTest::newRow("deep") << (QByteArray(40, '[') + QByteArray(40, ']')) << 40 << qint64(40) << qint64(0) << qint64(80);
    QTest::newRow("indented") << QByteArray("{\n    \"Lot\": {\n        \"Units\": [\n        ]\n    }\n}\n") << 3
                              << qint64(5) << qint64(8) << qint64(42);
}

void tst_BoundedJson::limits()
{
    QFETCH(QByteArray, json);
    QFETCH(int, depth);
    QFETCH(qint64, values);
    QFETCH(qint64, stringBytes);
    QFETCH(qint64, otherBytes);

    const JsonLimits exact{depth, values, stringBytes, otherBytes};
    QCOMPARE(scanJsonBounds(json, exact), JsonRead::Read);
    QVERIFY(scannedByBytes(json, exact));
    const JsonLimits below[] = {{depth - 1, values, stringBytes, otherBytes},
                                {depth, values - 1, stringBytes, otherBytes},
                                {depth, values, stringBytes - 1, otherBytes},
                                {depth, values, stringBytes, otherBytes - 1}};
    for (const JsonLimits &limits : below) {
        if (limits.nMaxStringBytes < 0)
            continue;
        QCOMPARE(scanJsonBounds(json, limits), JsonRead::OverBounds);
        QVERIFY(!scannedByBytes(json, limits));
    }
}

void tst_BoundedJson::parse()
{
    JsonRead result = JsonRead::OverBounds;
    const QJsonDocument document = readBoundedJson("{\"a\": \"b\"}", JsonCap::kLotParams, &result);
    QCOMPARE(result, JsonRead::Read);
    QCOMPARE(document.object().value(QStringLiteral("a")).toString(), QStringLiteral("b"));

    QVERIFY(readBoundedJson("{\"a\": ", JsonCap::kLotParams, &result).isNull());
    QCOMPARE(result, JsonRead::NotJson);

    const QByteArray deep = QByteArray(JsonCap::kLotParams.nMaxDepth + 1, '[') + QByteArray(JsonCap::kLotParams.nMaxDepth + 1, ']');
    QVERIFY(readBoundedJson(deep, JsonCap::kLotParams, &result).isNull());
    QCOMPARE(result, JsonRead::OverBounds);
}

QTEST_MAIN(tst_BoundedJson)
#include "tst_boundedjson.moc"
