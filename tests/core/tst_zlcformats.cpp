/*
 * Checks which export formats a user gets to see and how the definition text of one format is read
 * back, both against a live database. The setup stores a handful of formats and several users
 * whose Formats texts run from plain id lists to junk, and the data-driven tests read these rows
 * without changing them. For a listing, the current user is set on the shared global object first,
 * then a fresh ZlcFormats is loaded and asked by type and usage.
 */
#include "core/zlcformats.h"
#include "net/fieldcodec.h"

#include "support/shareddbfixture.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// Three 32-bit fields as hexadecimal text, 24 digits in all, with the usage kind in the middle
// one.
QString params(quint32 nUsageKind)
{
    return QString::fromLatin1((packUInt32(0) + packUInt32(nUsageKind) + packUInt32(0)).toHex());
}

// The flag must match the bytes, which nothing here checks: the setup passes 0 with the plain
// definition and 1 with the output of qCompress.
QString exportData(quint32 nFlag, const QByteArray &definition)
{
    return QString::fromLatin1((packUInt32(nFlag) + packString16(QStringLiteral("COMMON")) + packUInt32(2)
                                + packBytes16(definition))
                                   .toHex());
}

// The two umlauts make the encoding count: the expected texts come from fromUtf8, so a reader that
// took the bytes for Latin-1 would fail the comparison.
const char kDefinition[] = "<Export name=\"Späť\"><Field>SerialNumber</Field></Export>";

} // namespace

class tst_ZlcFormats : public QObject, private SharedDbFixture
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!openSharedDatabase(this))
            return;
        const QByteArray definition(kDefinition);
        // Ids run against the alphabet, Zeta being 3 and Alpha 7, so a listing in id order can't
        // pass for one in name order.
        QVERIFY(insertFormat(3, QStringLiteral("Zeta"), 1, params(1)));
        QVERIFY(insertFormat(7, QStringLiteral("Alpha"), 1, params(1)));
        QVERIFY(insertFormat(5, QStringLiteral("Mid"), 2, params(0), exportData(0, definition)));
        QVERIFY(insertFormat(9, QStringLiteral("Nine"), 1, params(9)));
        QVERIFY(insertFormat(11, QStringLiteral("Five"), 5, params(1)));
        QVERIFY(insertFormat(12, QStringLiteral("Packed"), 2, params(0), exportData(1, qCompress(definition))));
        QVERIFY(insertFormat(13, QStringLiteral("Short"), 3, QStringLiteral("0000")));
        QVERIFY(insertFormat(14, QStringLiteral("Six"), 3, params(6)));
        QSqlQuery q(db());
        // The 'sql' text has no comma and is therefore one piece that is no number. Pasted into an
        // IN list it would match every row; as a skipped piece it leaves the user with no format.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Users (UserName, Formats) VALUES ('listed', '3,7'), "
                                      "('none', ''), ('all', '0'), ('mixed', '3,x,7, 12'), ('odd', 'x,-1'), "
                                      "('sql', '3) OR (1=1')")));
    }
    void cleanupTestCase() { closeSharedDatabase(); }

    void formatNames_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("usage");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("listed ids, by name") << "listed" << 1 << 1 << QStringList{"Alpha", "Zeta"};
        QTest::newRow("listed ids only") << "listed" << 2 << 0 << QStringList{};
        QTest::newRow("empty list: none") << "none" << 1 << 1 << QStringList{};
        QTest::newRow("0: all") << "all" << 1 << 1 << QStringList{"Alpha", "Zeta"};
        QTest::newRow("0: exports") << "all" << 2 << 0 << QStringList{"Mid", "Packed"};
        // Nine is stored with usage kind 9 and must turn up under usage 0; the next row makes sure
        // that it isn't listed under 9 as well.
        QTest::newRow("usage 9 counts as 0") << "all" << 1 << 0 << QStringList{"Nine"};
        QTest::newRow("usage 9 nowhere else") << "all" << 1 << 9 << QStringList{};
        QTest::newRow("type 5 is type 0") << "all" << 0 << 1 << QStringList{"Five"};
        // Its params text "0000" is two bytes, which end before the usage field begins.
        QTest::newRow("short params: usage 0") << "all" << 3 << 0 << QStringList{"Short"};
        QTest::newRow("usage 6 accepted") << "all" << 3 << 6 << QStringList{"Six"};
        // A user without a row sees everything, whereas a row with an empty list, as for 'none',
        // shows nothing.
        QTest::newRow("no Users row: all") << "nobody" << 1 << 1 << QStringList{"Alpha", "Zeta"};
        QTest::newRow("non-numbers skipped") << "mixed" << 1 << 1 << QStringList{"Alpha", "Zeta"};
        // Of the ids 3, 7 and 12 just 12 has type 2, and it is written ' 12', so the blank in
        // front must not spoil the number.
        QTest::newRow("non-numbers skipped, spaces") << "mixed" << 2 << 0 << QStringList{"Packed"};
        QTest::newRow("no number at all: none") << "odd" << 1 << 1 << QStringList{};
        QTest::newRow("SQL in the list stays out") << "sql" << 1 << 1 << QStringList{};
    }
    void formatNames()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, user);
        QFETCH(int, type);
        QFETCH(int, usage);
        QFETCH(QStringList, names);
        m_pGlobal->setUserName(user);
        ZlcFormats formats;
        QVERIFY(formats.load());
        QCOMPARE(formats.formatNames(type, usage), names);
        // A type outside 1..3 is never listed under those.
        for (int t = 1; t <= 3; ++t) {
            for (int u = 0; u <= 6; ++u)
                QVERIFY(!formats.formatNames(t, u).contains(QLatin1String("Five")));
        }
    }

    void failingLookupListsNothing()
    {
        TESTDB_REQUIRE();
        m_pGlobal->setUserName(QStringLiteral("all"));
        QSqlQuery q(db());
        QVERIFY(q.exec(QStringLiteral("RENAME TABLE Users TO Users_Away")));
        ZlcFormats formats;
        const bool loaded = formats.load();
        // The table goes back before the first check on the result, because a failing QVERIFY
        // leaves the function and the later tests would find no Users.
        QVERIFY(q.exec(QStringLiteral("RENAME TABLE Users_Away TO Users")));
        QVERIFY(loaded);
        // A lookup that fails must not be taken for a user without a row, who would see all
        // formats.
        QCOMPARE(formats.rowCount(), 0);
        QCOMPARE(formats.formatNames(1, 1), QStringList());
    }

    void auditParamOfFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("stored as is") << 2 << "Mid" << QString::fromUtf8(kDefinition);
        QTest::newRow("compressed") << 2 << "Packed" << QString::fromUtf8(kDefinition);
        QTest::newRow("other type") << 1 << "Mid" << QString();
        QTest::newRow("no such name") << 2 << "Nothing" << QString();
        QTest::newRow("quote in the name") << 2 << "Mid' OR '1'='1" << QString();
        QTest::newRow("no data") << 1 << "Zeta" << QString();
    }
    void auditParamOfFormat()
    {
        TESTDB_REQUIRE();
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        ZlcFormats formats;
        QCOMPARE(formats.auditParamOfFormat(type, name), expected);
    }
};

QTEST_MAIN(tst_ZlcFormats)
#include "tst_zlcformats.moc"
