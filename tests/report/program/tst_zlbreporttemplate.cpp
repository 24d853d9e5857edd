#include "report/program/zlbreporttemplate.h"

#include "net/fieldcodec.h"
#include "support/testdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {


// A definition as the designer writes it, with text outside Latin-1.
QString definition(int size = 0)
{
    const QString head = QStringLiteral("<Pagrex name=\"Zertifikat für Löschung\">");
    const QString tail = QStringLiteral("</Pagrex>");
    const int padding = size - head.toUtf8().size() - tail.toUtf8().size();
    return head + QString(qMax(0, padding), QLatin1Char('x')) + tail;
}

QByteArray layout0(const QByteArray &xml)
{
    return packUInt32(0) + packBytes16("COMMON") + packUInt32(1) + packBytes16(xml);
}

QByteArray layout1(const QByteArray &xml, int chunkSize)
{
    QByteArray chunks;
    int count = 0;
    for (int at = 0; at < xml.size(); at += chunkSize, ++count)
        chunks += packBytes16(xml.mid(at, chunkSize));
    return packUInt32(1) + packBytes16("COMMON") + packUInt32(1) + packUInt32(quint32(count)) + chunks;
}

} // namespace

class tst_ZlbReportTemplate : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db() const { return QSqlDatabase::database(TestDb::sharedConnection(), false); }

    // "Name|Params|Data" of every Type 1 row, by ID.
    QStringList rows()
    {
        QStringList list;
        QSqlQuery query(db());
        if (!query.exec(QStringLiteral("SELECT Name, Params, Data FROM Clients_Formats WHERE Type = 1 ORDER BY ID")))
            return {query.lastError().text()};
        while (query.next())
            list << QStringList{query.value(0).toString(), query.value(1).toString(),
                                query.value(2).toString()}
                        .join(QLatin1Char('|'));
        return list;
    }

    static QString hexOf(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex()); }

private slots:
    void initTestCase()
    {
        if (!TestDb::available())
            return;
        const QString name = TestDb::createDatabase();
        QVERIFY(!name.isEmpty());
        QVERIFY(TestDb::open(TestDb::sharedConnection(), name).isOpen());
    }
    void cleanupTestCase() { TestDb::close(TestDb::sharedConnection()); }
    void init()
    {
        if (TestDb::available())
            QVERIFY(QSqlQuery(db()).exec(QStringLiteral("DELETE FROM Clients_Formats")));
    }

    void params_data()
    {
        QTest::addColumn<QByteArray>("blob");
        QTest::addColumn<uint>("kind");
        QTest::addColumn<uint>("transform");
        QTest::newRow("kind 3, Transform3") << QByteArray::fromHex("000000000000000300000003") << 3u << 3u;
        QTest::newRow("upper-case hex") << QByteArray::fromHex("00000000000000050000000A") << 5u << 10u;
        QTest::newRow("first word skipped") << QByteArray::fromHex("ffffffff0000000100000000") << 1u << 0u;
        QTest::newRow("short") << QByteArray::fromHex("0000000000000003000000") << 0u << 0u;
        QTest::newRow("empty") << QByteArray() << 0u << 0u;
    }
    void params()
    {
        QFETCH(QByteArray, blob);
        const ReportTemplateParams decoded = decodeReportParams(blob);
        QTEST(decoded.showInKind, "kind");
        QTEST(decoded.descriptionTransform, "transform");
    }

    void encodeParams()
    {
        QCOMPARE(hexOf(encodeReportParams(3, 3)), QString("000000000000000300000003"));
        const ReportTemplateParams back = decodeReportParams(encodeReportParams(5, 10));
        QCOMPARE(back.showInKind, 5u);
        QCOMPARE(back.descriptionTransform, 10u);
    }

    void encodeDefinition()
    {
        const QString xml = definition();
        const QString hex = hexOf(encodeReportDefinition(xml));
        QVERIFY(hex.startsWith(QLatin1String("0000000300000006434f4d4d4f4e00000001")));
        QCOMPARE(hex.mid(36, 8), QStringLiteral("%1").arg(xml.toUtf8().size(), 8, 16, QLatin1Char('0')));
        QCOMPARE(hex.mid(44), hexOf(xml.toUtf8()));
    }

    void decodeDefinition_data()
    {
        QTest::addColumn<QByteArray>("blob");
        QTest::addColumn<QString>("xml");

        const QString xml = definition();
        const QString large = definition(70000);
        QCOMPARE(large.toUtf8().size(), 70000);
        const QByteArray current = encodeReportDefinition(large);
        QTest::newRow("layout 3, 70,000 bytes") << current << large;
        QTest::newRow("layout 3 from upper-case hex")
            << QByteArray::fromHex(current.toHex().toUpper()) << large;
        QTest::newRow("layout 0") << layout0(xml.toUtf8()) << xml;
        QTest::newRow("layout 0 ends at a zero byte") << layout0(xml.toUtf8() + QByteArray(4, '\0')) << xml;
        QTest::newRow("layout 1, 70,000 bytes in chunks") << layout1(large.toUtf8(), 30000) << large;
        QTest::newRow("layout 1, no chunks") << layout1(QByteArray(), 1) << "";
        QTest::newRow("layout 2") << QByteArray(layout0(xml.toUtf8())).replace(3, 1, "\x02") << "";
        QTest::newRow("layout 3 cut short") << current.left(current.size() - 1) << "";
        QTest::newRow("layout 0 cut short") << layout0(xml.toUtf8()).chopped(2) << "";
        QTest::newRow("layout 1 with a missing chunk")
            << layout1(large.toUtf8(), 30000).left(30000) << "";
        QTest::newRow("three bytes") << QByteArray("\0\0\0", 3) << "";
    }
    void decodeDefinition()
    {
        QFETCH(QByteArray, blob);
        QTEST(decodeReportDefinition(blob), "xml");
    }

    void saveTwiceKeepsParams()
    {
        TESTDB_REQUIRE();
        QString error;
        QVERIFY2(storeReportTemplate(TestDb::sharedConnection(), QStringLiteral("Label"), 3, 3,
                                     QStringLiteral("<Pagrex name=\"one\"/>"), &error),
                 qPrintable(error));
        const QStringList first = rows();
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.at(0).section(QLatin1Char('|'), 1, 1), QString("000000000000000300000003"));
        // A second save asks for another kind; the stored one stays.
        QVERIFY(storeReportTemplate(TestDb::sharedConnection(), QStringLiteral("Label"), 1, 0,
                                    QStringLiteral("<Pagrex name=\"two\"/>"), &error));
        const QStringList second = rows();
        QCOMPARE(second.size(), 1);
        QCOMPARE(second.at(0).section(QLatin1Char('|'), 0, 1), first.at(0).section(QLatin1Char('|'), 0, 1));
        const QString data = second.at(0).section(QLatin1Char('|'), 2);
        QCOMPARE(decodeReportDefinition(QByteArray::fromHex(data.toLatin1())), QString("<Pagrex name=\"two\"/>"));
    }

    void saveMatchesNameExactly()
    {
        TESTDB_REQUIRE();
        const QString conn = TestDb::sharedConnection();
        QVERIFY(storeReportTemplate(conn, QStringLiteral("label"), 1, 0, QStringLiteral("<lower/>")));
        QVERIFY(storeReportTemplate(conn, QStringLiteral("Label"), 2, 0, QStringLiteral("<upper/>")));
        QStringList stored = rows();
        QCOMPARE(stored.size(), 2);
        const QString lower = stored.at(0);
        QVERIFY(lower.startsWith(QLatin1String("label|")));
        QVERIFY(stored.at(1).startsWith(QLatin1String("Label|000000000000000200000000|")));

        QVERIFY(storeReportTemplate(conn, QStringLiteral("Label"), 2, 0, QStringLiteral("<upper again/>")));
        stored = rows();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0), lower);
        const QString data = stored.at(1).section(QLatin1Char('|'), 2);
        QCOMPARE(decodeReportDefinition(QByteArray::fromHex(data.toLatin1())), QString("<upper again/>"));
    }

    void saveOverOlderLayoutWritesCurrent()
    {
        TESTDB_REQUIRE();
        QSqlQuery insert(db());
        insert.prepare(QStringLiteral("INSERT INTO Clients_Formats (ID, Name, Type, Params, Data) "
                                      "VALUES (0, 'Old', 1, :p, :d)"));
        insert.bindValue(QStringLiteral(":p"), hexOf(encodeReportParams(4, 2)).toUpper());
        insert.bindValue(QStringLiteral(":d"), hexOf(layout0("<old/>")));
        QVERIFY(insert.exec());
        // An export format of the same name is not the template.
        QVERIFY(QSqlQuery(db()).exec(QStringLiteral(
            "INSERT INTO Clients_Formats (ID, Name, Type, Params, Data) VALUES (0, 'Old', 2, '', 'ab')")));
        QVERIFY(storeReportTemplate(TestDb::sharedConnection(), QStringLiteral("Old"), 0, 0,
                                    QStringLiteral("<new/>")));
        const QStringList stored = rows();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).section(QLatin1Char('|'), 1, 1), QString("000000000000000400000002").toUpper());
        QVERIFY(stored.at(0).section(QLatin1Char('|'), 2).startsWith(QLatin1String("00000003")));
        QSqlQuery other(db());
        QVERIFY(other.exec(QStringLiteral("SELECT Data FROM Clients_Formats WHERE Type = 2")));
        QVERIFY(other.next());
        QCOMPARE(other.value(0).toString(), QString("ab"));
    }

    void saveReportsDatabaseError()
    {
        QString error;
        QVERIFY(!storeReportTemplate(QStringLiteral("no-such-connection"), QStringLiteral("X"), 0, 0,
                                     QStringLiteral("<x/>"), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(tst_ZlbReportTemplate)
#include "tst_zlbreporttemplate.moc"
