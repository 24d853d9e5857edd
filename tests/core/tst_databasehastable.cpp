/*
 * Checks databaseHasTable() by asking for names on an open connection, then again after the
 * connection is closed and after TestDb::close(). initTestCase() opens the database once and the
 * slots share it through m_pGlobal. Qt Test runs them in declared order, so the two that take the
 * connection away must stay last.
 */
#include "core/databasehastable.h"

#include "support/shareddbfixture.h"

#include <QtTest>

class tst_DatabaseHasTable : public QObject, private SharedDbFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { openSharedDatabase(this); }
    void cleanupTestCase() { closeSharedDatabase(); }

    void exactName_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("expected");
        QTest::newRow("recycle bin table") << "Zap_Lots" << true;
        QTest::newRow("live table") << "Clients_Errors" << true;
        QTest::newRow("other letter case") << "zap_lots" << false;
        QTest::newRow("upper case") << "ZAP_LOTS" << false;
        QTest::newRow("a view is no table") << "Units_Reports" << false;
        QTest::newRow("missing") << "Zap_Nothing" << false;
        QTest::newRow("prefix only") << "Zap_" << false;
        QTest::newRow("empty") << "" << false;
    }
    void exactName()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, table);
        QFETCH(bool, expected);
        QCOMPARE(databaseHasTable(table), expected);
    }

    void closedConnection()
    {
        TESTDB_REQUIRE();
        // Shows that the false below comes from closing, not from a missing table.
        QVERIFY(databaseHasTable(QStringLiteral("Zap_Lots")));
        // The false argument fetches the handle without opening it; handles of one name share the
        // connection, so close() reaches databaseHasTable() too.
        QSqlDatabase::database(m_pGlobal->connectionName(), false).close();
        QVERIFY(!databaseHasTable(QStringLiteral("Zap_Lots")));
        // Asking must not open it again behind the caller's back.
        QVERIFY(!QSqlDatabase::database(m_pGlobal->connectionName(), false).isOpen());
    }

    void noConnection()
    {
        TestDb::close(m_pGlobal->connectionName());
        QVERIFY(!databaseHasTable(QStringLiteral("Zap_Lots")));
    }
};

QTEST_MAIN(tst_DatabaseHasTable)
#include "tst_databasehastable.moc"
