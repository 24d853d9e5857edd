/*
 * Runs the startup scripts against a newly created database stripped of its Zap_ tables, and
 * checks what they add, migrate, leave alone and report. A test prepares its state through
 * openStrippedDatabase(), sets the server capability where the result depends on it, and puts a
 * ModalAnswerer in place before the run, so that message boxes are recorded and closed. The
 * outcome is then read back with plain SQL over the connection that the shared ZlcGlobal names.
 * cleanup() closes that connection after each test or data row. The last test calls the free
 * function rowExists() directly instead of the whole run.
 */
#include "core/zlcglobal.h"
#include "app/zlcstartupscripts.h"

#include "support/modalanswerer.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// Each of these gets a twin with the prefix Zap_, for instance Lots and Zap_Lots, whose columns
// must match.
const QStringList kLiveTables = {QStringLiteral("Lots"), QStringLiteral("Units"),
                                 QStringLiteral("Units_Devices"), QStringLiteral("Units_Pictures")};

// The migration takes only this exact text: the same digits in capitals, or with ff appended, must
// stay as they are.
const char kOldRecord[] = "00095a4c42746f49544144";
// The old digits reappear here with more zeros on both sides.
const char kNewRecord[] = "0000000000000000000000095a4c42746f4954414400000000";

} // namespace

class tst_ZlcStartupScripts : public QObject
{
    Q_OBJECT
private:
    // Created once and parented to the test object, so all tests share it. Nothing resets the
    // capability between tests, so a test whose result depends on it must set it.
    ZlcGlobal *m_pGlobal = nullptr;
    QString m_sDatabase;

    // Passing false keeps database() from opening a closed connection by itself; opening is left
    // to openStrippedDatabase().
    QSqlDatabase db() const { return QSqlDatabase::database(m_pGlobal->connectionName(), false); }

    // A database as an older version left it: no recycle bin, no default rows.
    void openStrippedDatabase(const QString &sExtraSql = QString())
    {
        TestDb::close(m_pGlobal->connectionName());
        m_sDatabase = TestDb::createDatabase();
        // A failing QVERIFY leaves only this helper: the test is marked as failed, but the
        // caller's next statements still run.
        QVERIFY(!m_sDatabase.isEmpty());
        // The extra SQL runs after the drop and before the test's connection opens, so it can
        // damage or fill the stripped schema further.
        QVERIFY(TestDb::rootExec(QStringLiteral("DROP TABLE Zap_Lots, Zap_Units, Zap_Units_Devices, "
                                                "Zap_Units_Pictures;")
                                     + sExtraSql,
                                 m_sDatabase));
        QVERIFY(TestDb::open(m_pGlobal->connectionName(), m_sDatabase).isOpen());
    }

    QStringList columns(const QString &sTable) const
    {
        QSqlQuery q(db());
        // DATABASE() keeps same-named tables of other schemas on the server out of the result.
        q.prepare(QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA, "
                                 "COLUMN_KEY FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                 "AND TABLE_NAME = :t ORDER BY ORDINAL_POSITION"));
        q.bindValue(QStringLiteral(":t"), sTable);
        QStringList result;
        if (q.exec()) {
            while (q.next()) {
                QStringList parts;
                // A NULL default turns into an empty string here, so it compares equal to an empty
                // default.
                for (int i = 0; i < 6; ++i)
                    parts << q.value(i).toString();
                result << parts.join(QLatin1Char('|'));
            }
        }
        return result;
    }

    // Name -> "Type|Data|Clients", and each row's ID under "#Name".
    QMap<QString, QString> params() const
    {
        // Every database row gives two entries, so the map's size is twice the number of rows. The
        // ID entry exposes a row that was deleted and inserted again with equal values.
        QMap<QString, QString> rows;
        QSqlQuery q(db());
        if (q.exec(QStringLiteral("SELECT ID, Name, Type, Data, Clients FROM Clients_Params"))) {
            while (q.next()) {
                rows.insert(q.value(1).toString(), QStringLiteral("%1|%2|%3").arg(
                                                       q.value(2).toString(), q.value(3).toString(),
                                                       q.value(4).toString()));
                rows.insert(QLatin1Char('#') + q.value(1).toString(), q.value(0).toString());
            }
        }
        return rows;
    }

    QString ownerData(const QString &sName) const
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT Data FROM Lots_Owners WHERE Name = :n"));
        q.bindValue(QStringLiteral(":n"), sName);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }

    bool hasTable(const QString &sTable) const { return db().tables().contains(sTable); }

private slots:
    void initTestCase() { m_pGlobal = new ZlcGlobal(this); }
    void cleanup() { TestDb::close(m_pGlobal->connectionName()); }

    void createsWhatIsMissing_data()
    {
        QTest::addColumn<int>("capability");
        QTest::addColumn<bool>("recycleBinRow");
        QTest::newRow("capability 0") << 0 << false;
        QTest::newRow("capability 1") << 1 << false;
        // Only capability 2 makes the RecycleBin row due; 0 and 1 must leave it out.
        QTest::newRow("capability 2") << 2 << true;
    }
    void createsWhatIsMissing()
    {
        TESTDB_REQUIRE();
        QFETCH(int, capability);
        QFETCH(bool, recycleBinRow);
        openStrippedDatabase();
        m_pGlobal->setServerCapability(capability);
        ModalAnswerer watcher;
        watcher.closeEveryBox();
        runStartupScripts();
        // A failing step shows a box, as the tests further down prove, so an empty list means that
        // no step failed.
        QCOMPARE(watcher.boxes.size(), 0);

        for (const QString &live : kLiveTables) {
            // Existence is checked first because columns() is empty for a missing table, and two
            // empty lists would compare equal.
            QVERIFY2(hasTable(QStringLiteral("Zap_") + live), qPrintable(live));
            QCOMPARE(columns(QStringLiteral("Zap_") + live), columns(live));
        }
        const QMap<QString, QString> rows = params();
        QCOMPARE(rows.value(QStringLiteral("MinPwdLength")), QStringLiteral("1|1|PCX"));
        QCOMPARE(rows.value(QStringLiteral("SafeDelete")), QStringLiteral("0|0|PCX"));
        QCOMPARE(rows.value(QStringLiteral("RecycleBin")), recycleBinRow ? QStringLiteral("1|1|PCX") : QString());
        // Two entries per row give 6 for capability 2 and 4 otherwise, so an unexpected extra row
        // fails here.
        QCOMPARE(rows.size(), (recycleBinRow ? 3 : 2) * 2);
    }

    void keepsPresentRows()
    {
        TESTDB_REQUIRE();
        // Both rows differ from the defaults in every compared field, such as 1|1|HWX against
        // 0|0|PCX, so overwriting any of them would show.
        openStrippedDatabase(QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data, Clients) VALUES "
                                            "('SafeDelete', 1, '1', 'HWX'), ('RecycleBin', 0, '0', 'MBX');"));
        m_pGlobal->setServerCapability(2);
        ModalAnswerer watcher;
        watcher.closeEveryBox();
        runStartupScripts();
        QCOMPARE(watcher.boxes.size(), 0);
        const QMap<QString, QString> rows = params();
        QCOMPARE(rows.value(QStringLiteral("SafeDelete")), QStringLiteral("1|1|HWX"));
        QCOMPARE(rows.value(QStringLiteral("RecycleBin")), QStringLiteral("0|0|MBX"));
        // The missing row is still added beside the two present ones, so each row is checked on
        // its own.
        QCOMPARE(rows.value(QStringLiteral("MinPwdLength")), QStringLiteral("1|1|PCX"));
    }

    void migratesOnlyTheOlderRecord()
    {
        TESTDB_REQUIRE();
        const QString oldRecord = QLatin1String(kOldRecord);
        // Only OLD meets both conditions. UPPER differs in letter case, OTHER has Itad 2, and
        // LONGER merely starts with the old text.
        openStrippedDatabase(QStringLiteral("INSERT INTO Lots_Owners (Name, Common, Itad, Data) VALUES "
                                            "('OLD', 1, 1, '%1'), ('UPPER', 1, 1, '%2'), ('OTHER', 1, 2, '%1'), "
                                            "('LONGER', 1, 1, '%1ff');")
                                 .arg(oldRecord, oldRecord.toUpper()));
        ModalAnswerer watcher;
        watcher.closeEveryBox();
        runStartupScripts();
        QCOMPARE(watcher.boxes.size(), 0);
        QCOMPARE(ownerData(QStringLiteral("OLD")), QLatin1String(kNewRecord));
        QCOMPARE(ownerData(QStringLiteral("UPPER")), oldRecord.toUpper());
        QCOMPARE(ownerData(QStringLiteral("OTHER")), oldRecord);
        QCOMPARE(ownerData(QStringLiteral("LONGER")), oldRecord + QStringLiteral("ff"));
    }

    void secondRunChangesNothing()
    {
        TESTDB_REQUIRE();
        openStrippedDatabase(QStringLiteral("INSERT INTO Lots_Owners (Name, Common, Itad, Data) VALUES "
                                            "('OLD', 1, 1, '%1');").arg(QLatin1String(kOldRecord)));
        m_pGlobal->setServerCapability(2);
        {
            // The inner scope ends this watcher before the next one is made, so each counts the
            // boxes of its own run.
            ModalAnswerer watcher;
            watcher.closeEveryBox();
            runStartupScripts();
            QCOMPARE(watcher.boxes.size(), 0);
        }
        QSqlQuery q(db());
        // A marker row: if the second run dropped and rebuilt Zap_Lots, it would be gone.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Zap_Lots (LotID) VALUES (4711)")));
        const QMap<QString, QString> before = params();

        ModalAnswerer watcher;
        watcher.closeEveryBox();
        runStartupScripts();
        QCOMPARE(watcher.boxes.size(), 0);
        QCOMPARE(params(), before); // same rows with the same IDs
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Zap_Lots WHERE LotID = 4711")) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(ownerData(QStringLiteral("OLD")), QLatin1String(kNewRecord));
    }

    void failingStepDoesNotStopTheOthers()
    {
        TESTDB_REQUIRE();
        // Without Units_Pictures there is no model for its Zap_ twin, so exactly one creation step
        // fails.
        openStrippedDatabase(QStringLiteral("DROP TABLE Units_Pictures;"
                                            "INSERT INTO Lots_Owners (Name, Common, Itad, Data) VALUES "
                                            "('OLD', 1, 1, '%1');").arg(QLatin1String(kOldRecord)));
        m_pGlobal->setServerCapability(2);
        ModalAnswerer watcher;
        watcher.closeEveryBox();
        runStartupScripts();

        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes.at(0).title, QStringLiteral("Stalwen Manager"));
        QCOMPARE(watcher.boxes.at(0).icon, QMessageBox::Information);
        // The server puts the database name before the table name, so the text is matched only
        // from the table name on.
        QVERIFY2(watcher.boxes.at(0).text.contains(QLatin1String("Units_Pictures' doesn't exist")),
                 qPrintable(watcher.boxes.at(0).text));
        QVERIFY(hasTable(QStringLiteral("Zap_Lots")));
        QVERIFY(hasTable(QStringLiteral("Zap_Units")));
        QVERIFY(hasTable(QStringLiteral("Zap_Units_Devices")));
        QVERIFY(!hasTable(QStringLiteral("Zap_Units_Pictures")));
        // Six entries are the three default rows of capability 2, all inserted despite the failed
        // step.
        QCOMPARE(params().size(), 6);
        QCOMPARE(ownerData(QStringLiteral("OLD")), QLatin1String(kNewRecord));
    }

    void failingChecksInsertNothing()
    {
        TESTDB_REQUIRE();
        // Without the parameters table every check fails, and no insert is tried.
        openStrippedDatabase(QStringLiteral("DROP TABLE Clients_Params;"));
        m_pGlobal->setServerCapability(2);
        ModalAnswerer watcher;
        watcher.closeEveryBox();
        runStartupScripts();
        // Capability 2 has three rows to check, hence three boxes; an insert tried after a failed
        // check would add more.
        QCOMPARE(watcher.boxes.size(), 3);
        for (const ModalAnswerer::Box &box : qAsConst(watcher.boxes)) {
            QCOMPARE(box.title, QStringLiteral("Stalwen Manager"));
            QCOMPARE(box.icon, QMessageBox::Information);
            QVERIFY2(box.text.contains(QLatin1String("Clients_Params' doesn't exist")), qPrintable(box.text));
        }
        QVERIFY(hasTable(QStringLiteral("Zap_Units_Pictures")));
    }

    void failingInsertIsShown()
    {
        TESTDB_REQUIRE();
        // The check runs, the insert cannot: a column it names is gone.
        openStrippedDatabase(QStringLiteral("ALTER TABLE Clients_Params DROP COLUMN Clients;"));
        m_pGlobal->setServerCapability(0);
        ModalAnswerer watcher;
        watcher.closeEveryBox();
        runStartupScripts();
        // Capability 0 leaves two rows due, MinPwdLength and SafeDelete, and each failed insert
        // shows its own box.
        QCOMPARE(watcher.boxes.size(), 2);
        for (const ModalAnswerer::Box &box : qAsConst(watcher.boxes)) {
            QCOMPARE(box.title, QStringLiteral("Stalwen Manager"));
            // A failed insert is Critical, while a failed check or table creation is Information.
            QCOMPARE(box.icon, QMessageBox::Critical);
            QVERIFY2(box.text.contains(QLatin1String("Clients")), qPrintable(box.text));
        }
    }

    void rowExists_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("text present") << "Name" << QVariant(QStringLiteral("Probe")) << true;
        QTest::newRow("text absent") << "Name" << QVariant(QStringLiteral("Nothing")) << false;
        // Pasted into the SQL text, this value would close the quote and make the condition true
        // for every row.
        QTest::newRow("quote stays a value") << "Name" << QVariant(QStringLiteral("x' OR '1'='1")) << false;
        QTest::newRow("integer") << "Type" << QVariant(7) << true;
        QTest::newRow("unsigned") << "Type" << QVariant(7u) << true;
        QTest::newRow("double") << "Type" << QVariant(7.0) << true;
        QTest::newRow("integer absent") << "Type" << QVariant(8) << false;
        // A date is neither text nor number; the answer is false, yet ok must still be true.
        QTest::newRow("other type") << "Name" << QVariant(QDate(2020, 1, 1)) << false;
    }
    void rowExists()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, expected);
        openStrippedDatabase(QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data) VALUES ('Probe', 7, '');"));
        ModalAnswerer watcher;
        watcher.closeEveryBox();
        // Starts as false, so the true checked below can only come from the call. It tells "no
        // such row" from a query that failed.
        bool ok = false;
        // The leading :: is needed because this slot has the same name as the function under test.
        QCOMPARE(::rowExists(QStringLiteral("Clients_Params"), column, value, ok), expected);
        QVERIFY(ok);
        QCOMPARE(watcher.boxes.size(), 0);
    }
};

QTEST_MAIN(tst_ZlcStartupScripts)
#include "tst_zlcstartupscripts.moc"
