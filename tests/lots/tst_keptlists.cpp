// The units grids' choice lists and the lots list's counts read what the
// schema's triggers keep (per-lot counts, byte copies of grades and users)
// and the units' indexes. They must show exactly what the statements over
// every unit showed: the same rows, in the same order, with the same types
// and NULLs. Two databases take the same writes: one as databases were
// before the kept copies (no triggers, copies or new indexes) read with the
// former statements, one as the schema makes it read with the program's.
// The program reads the older one too, with the statements its own answer
// to what the database has chooses, and must show the same there.

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "lots/lotslistsql.h"
#include "lots/unitsgridsql.h"
#include "support/testdb.h"
#include "support/testenv.h"

// What a failed comparison of two records prints.
char *toString(const SchemaFeatures &features)
{
    return qstrdup(QStringLiteral("counts %1, exact %2, product key %3, maker key %4")
                       .arg(features.bLotsCounts)
                       .arg(features.bUnitsExact)
                       .arg(features.bProductKey)
                       .arg(features.bMakerKey)
                       .toLatin1()
                       .constData());
}

namespace {

const char kKept[] = "kept";
const char kToday[] = "today";
const SchemaFeatures kEverything{true, true, true, true};

// The former statements, as they were before the counts and copies.
const char kFormerProducts[] =
    "SELECT Name FROM Clients_Products union select distinct ProductType as Name from Units ORDER BY Name";
const char kFormerManufacturers[] =
    "SELECT Name FROM Clients_Manufacturers union select distinct Manufacturer as Name from Units ORDER BY Name";
const char kFormerGrades[] =
    "SELECT '' AS Name UNION SELECT Name FROM Clients_Grade  union select distinct binary(Grade) as Name from Units "
    " union select distinct binary(RGrade) as Name from Units ORDER BY Name ";
const char kFormerUsers[] =
    "select UserName from Users union select distinct binary(User) as UserName from Units  union select distinct "
    "binary(RUser) from Units as UserName ORDER BY UserName";
const char kFormerLots[] =
    " SELECT LotID, Number, Owner, Customer, Description, Status, Created, Uploaded, TotalUnits, "
    "PendingUnits FROM Lots LEFT OUTER JOIN     (SELECT LotID AS uLotID, COUNT(*) AS TotalUnits, "
    "SUM(CASE WHEN Audited = '2001-01-01 00:00:00' THEN 1 ELSE 0 END) PendingUnits      FROM Units "
    "GROUP BY uLotID) b  ON b.uLotID = Lots.LotID WHERE %1";

// The conditions the lots pane builds: status filters, an owner limit, the
// duplicate-device mode and the empty first list.
const char *const kLotConditions[] = {
    " Status = 0 ",
    " (Status = 0 OR Status = 1 OR Status = 2) ",
    " (Status = 1 OR Status = 2) ",
    " (Status = 0 OR Status = 1 OR Status = 2)  AND Owner IN (SELECT Name FROM Lots_Owners WHERE ID IN (1,3)) ",
    " LotID IN ( SELECT LotID FROM Units WHERE UnitID IN ( SELECT UnitID FROM ( SELECT UnitID, Category, Didx, "
    "Refurbished, COUNT(*) as Cnt FROM Units_Devices GROUP BY UnitID, Category, Didx, Refurbished HAVING Cnt > 1 ) "
    "b ) ) ",
    "LotID IS NULL",
};

// Spellings the collation takes for one but binary() tells apart (case,
// accents, a trailing space), NULLs, the "not yet" date and a NULL date, and
// the lowest UnitID holding the spelling a case-blind list shows.
const char kLoad[] =
    "INSERT INTO Lots_Owners (ID, Name) VALUES (1, 'ALPHA'), (3, 'GAMMA');"
    "INSERT INTO Lots (LotID, Number, Owner, Status, Created) VALUES"
    " (1, 'N1', 'ALPHA', 0, '2024-01-01 10:00:00'), (2, 'N2', 'GAMMA', 1, '2024-01-02 10:00:00'),"
    " (3, 'N3', 'ALPHA', 2, '2024-01-03 10:00:00'), (4, 'N4', 'GAMMA', 0, '2024-01-04 10:00:00'),"
    " (5, 'N5', 'OTHER', 1, '2024-01-05 10:00:00');"
    "INSERT INTO Clients_Grade (Name) VALUES ('A'), ('B');"
    "INSERT INTO Clients_Manufacturers (Name) VALUES ('Hp');"
    "INSERT INTO Users (UserName, Type) VALUES ('ana', 'User'), ('bob', 'User');"
    "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, Grade, RGrade, User, RUser, Audited) VALUES"
    " (3, 1, 'DOCKING', 'DELL', 'OptiPlex 7080', 'A', '', 'ANA', '', '2024-02-01 09:00:00'),"
    " (5, 1, 'docking', 'Dell', 'OptiPlex 3070', 'a', 'b', 'Ana', 'Bob', '2001-01-01 00:00:00'),"
    " (7, 1, 'Docking ', 'dell ', 'Latitude', 'A ', 'B', 'ana', 'BOB', '2024-02-01 09:30:00'),"
    " (8, 3, NULL, 'HP', NULL, NULL, NULL, NULL, NULL, NULL),"
    " (9, 3, 'LAPTOP', 'hp', 'EliteBook', '\xC3\x89', '\xC3\xA9', 'Zo\xC3\xAB', 'zoe', '2001-01-01 00:00:00'),"
    " (11, 5, 'laptop', 'Lenovo', 'ThinkPad', 'e', 'E', 'zoe', 'ZOE', '2024-02-03 09:00:00'),"
    " (12, 5, 'LAPTOP', 'LENOVO', 'ThinkPad T14', 'C', '', 'carl', '', '2001-01-01 00:00:00');"
    "INSERT INTO Units_Devices (UnitID, Category, Didx, Refurbished) VALUES"
    " (11, 'STORAGE', 0, 0), (11, 'STORAGE', 0, 0), (3, 'CPU', 0, 0);";

QList<QVariantList> rows(const QString &sSql, const char *pConnection)
{
    QList<QVariantList> result;
    QSqlQuery query(QSqlDatabase::database(QLatin1String(pConnection)));
    if (!query.exec(sSql)) {
        qWarning("%s failed: %s", qPrintable(sSql), qPrintable(query.lastError().text()));
        return result;
    }
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        result << row;
    }
    return result;
}

// Values, NULLs and the types the driver hands the grids, row by row.
QString described(const QList<QVariantList> &list)
{
    QStringList lines;
    for (const QVariantList &row : list) {
        QStringList cells;
        for (const QVariant &value : row) {
            const QByteArray bytes =
                value.type() == QVariant::ByteArray ? value.toByteArray() : value.toString().toUtf8();
            cells << QStringLiteral("%1:%2").arg(QLatin1String(value.typeName()),
                                                 value.isNull() ? QStringLiteral("NULL")
                                                                : QString::fromLatin1(bytes.toHex()));
        }
        lines << cells.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

bool execAll(const QStringList &statements, const char *pConnection)
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(pConnection)));
    for (const QString &sql : statements) {
        if (!query.exec(sql)) {
            qWarning("%s failed: %s", qPrintable(sql), qPrintable(query.lastError().text()));
            return false;
        }
    }
    return true;
}

} // namespace

class tst_KeptLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameAnswersAfterEveryWrite_data();
    void sameAnswersAfterEveryWrite();
    void upgradedDatabaseKeepsTheSameAnswers();

private:
    // Each list and lot condition: the former statement on sFormer, the
    // program's on sKept.
    void compareAll(const char *pFormer, const char *pKept);
};

void tst_KeptLists::initTestCase()
{
    TESTDB_REQUIRE();
    const QString kept = TestDb::createDatabase({}, QStringLiteral("_kept"));
    const QString today = TestDb::createDatabaseBeforeUpgrade({}, QStringLiteral("_today"));
    QVERIFY(!kept.isEmpty() && !today.isEmpty());
    QString error;
    QVERIFY2(TestDb::rootExec(QString::fromUtf8(kLoad), kept, &error), qPrintable(error));
    QVERIFY2(TestDb::rootExec(QString::fromUtf8(kLoad), today, &error), qPrintable(error));
    QVERIFY(TestDb::open(QLatin1String(kKept), kept).isOpen());
    QVERIFY(TestDb::open(QLatin1String(kToday), today).isOpen());
    QCOMPARE(SchemaFeatures::probe(QSqlDatabase::database(QLatin1String(kKept))), kEverything);
    QCOMPARE(SchemaFeatures::probe(QSqlDatabase::database(QLatin1String(kToday))), SchemaFeatures());
}

void tst_KeptLists::cleanupTestCase()
{
    TestDb::close(QLatin1String(kKept));
    TestDb::close(QLatin1String(kToday));
}

void tst_KeptLists::compareAll(const char *pFormer, const char *pKept)
{
    using namespace UnitsGridSql;
    using List = QString (*)(const SchemaFeatures &);
    const struct {
        const char *pFormer;
        List program;
    } lists[] = {{kFormerProducts, productList},
                 {kFormerManufacturers, manufacturerList},
                 {kFormerGrades, gradeShowingList},
                 {kFormerUsers, userShowingList}};
    // The program's statements as each database's own answer chooses them:
    // the kept copies on the one, the units themselves on the other.
    const SchemaFeatures kept = SchemaFeatures::probe(QSqlDatabase::database(QLatin1String(pKept)));
    const SchemaFeatures former = SchemaFeatures::probe(QSqlDatabase::database(QLatin1String(pFormer)));
    for (const auto &list : lists) {
        const QList<QVariantList> formerRows = rows(QLatin1String(list.pFormer), pFormer);
        QVERIFY2(!formerRows.isEmpty(), list.pFormer);
        QCOMPARE(described(rows(list.program(kept), pKept)), described(formerRows));
        QCOMPARE(described(rows(list.program(former), pFormer)), described(formerRows));
    }
    for (const char *pCondition : kLotConditions) {
        const QString sCondition = QLatin1String(pCondition);
        const QString sFormerRows = described(rows(QLatin1String(kFormerLots).arg(sCondition), pFormer));
        QCOMPARE(described(rows(LotsListSql::statement(sCondition, false, kept), pKept)), sFormerRows);
        QCOMPARE(described(rows(LotsListSql::statement(sCondition, false, former), pFormer)), sFormerRows);
    }
}

// Cumulative: each row's writes go to both databases on top of the rows
// before it.
void tst_KeptLists::sameAnswersAfterEveryWrite_data()
{
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("as loaded") << QStringList();
    QTest::newRow("units added to a lot without units")
        << QStringList{"INSERT INTO Units (UnitID, LotID, ProductType, Grade, User, Audited) VALUES "
                       "(20, 4, 'DOCKING', 'c', 'CARL', '2001-01-01 00:00:00'), "
                       "(21, 4, 'Laptop', 'C', 'Carl', '2024-03-01 00:00:00')"};
    QTest::newRow("the lowest spelling's unit removed") << QStringList{"DELETE FROM Units WHERE UnitID IN (3, 12)"};
    QTest::newRow("units moved between lots")
        << QStringList{"UPDATE Units SET LotID = 2 WHERE UnitID IN (5, 20)", "UPDATE Units SET LotID = 4 WHERE UnitID = 7"};
    QTest::newRow("units audited and one made pending again")
        << QStringList{"UPDATE Units SET Audited = '2024-04-01 00:00:00' WHERE UnitID IN (5, 9)",
                       "UPDATE Units SET Audited = '2001-01-01 00:00:00' WHERE UnitID = 11",
                       "UPDATE Units SET Audited = NULL WHERE UnitID = 21"};
    QTest::newRow("spellings changed case only")
        << QStringList{"UPDATE Units SET Grade = 'c', RGrade = 'B ', User = 'zOE', RUser = 'ana' WHERE UnitID = 11",
                       "UPDATE Units SET Grade = NULL, User = NULL WHERE UnitID = 9"};
    QTest::newRow("a unit renumbered into another lot")
        << QStringList{"UPDATE Units SET UnitID = 2, LotID = 3 WHERE UnitID = 11"};
    QTest::newRow("a lot emptied") << QStringList{"DELETE FROM Units WHERE LotID = 3"};
    QTest::newRow("the bin restores units")
        << QStringList{"INSERT INTO Zap_Units (UnitID, LotID, ProductType, Grade, User, Audited) VALUES "
                       "(40, 3, 'docking', 'A', 'ANA', '2001-01-01 00:00:00'), (41, 3, 'DOCKING', 'a', 'ana', NULL)",
                       "INSERT INTO Units SELECT * FROM Zap_Units", "DELETE FROM Zap_Units"};
    QTest::newRow("a write rolled back")
        << QStringList{"START TRANSACTION",
                       "INSERT INTO Units (UnitID, LotID, Grade, User) VALUES (50, 1, 'q', 'Q')",
                       "UPDATE Units SET LotID = 1 WHERE LotID = 4", "DELETE FROM Units WHERE UnitID = 40",
                       "ROLLBACK"};
    QTest::newRow("every unit deleted") << QStringList{"DELETE FROM Units"};
}

void tst_KeptLists::sameAnswersAfterEveryWrite()
{
    QFETCH(QStringList, writes);
    QVERIFY(execAll(writes, kToday));
    QVERIFY(execAll(writes, kKept));
    compareAll(kToday, kKept);
}

// A database made before the copies (the "today" one, after all the writes
// above) brought up by db/upgrade, then written again: the program's
// statements on it answer as the former ones.
void tst_KeptLists::upgradedDatabaseKeepsTheSameAnswers()
{
    const QStringList refill{QString::fromUtf8(kLoad).split(QLatin1Char(';'), Qt::SkipEmptyParts)};
    QVERIFY(execAll({"DELETE FROM Lots", "DELETE FROM Lots_Owners", "DELETE FROM Clients_Grade",
                     "DELETE FROM Clients_Manufacturers", "DELETE FROM Users", "DELETE FROM Units_Devices"},
                    kToday));
    QVERIFY(execAll(refill, kToday));
    QVERIFY(execAll({"DELETE FROM Units_Pictures",
                     "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode) VALUES (11, 'HW11', 'A1'), (3, 'HW3', 'B2')"},
                    kToday));
    const QString today = QSqlDatabase::database(QLatin1String(kToday)).databaseName();
    const TestDb::Server server = TestDb::server();
    QProcess upgrade;
    upgrade.start(TestEnv::sourcePath(QStringLiteral("db/upgrade")),
                  {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + server.socket,
                   QStringLiteral("-uroot"), today});
    QVERIFY(upgrade.waitForFinished(60000));
    QVERIFY2(upgrade.exitCode() == 0, upgrade.readAllStandardError().constData());
    // Once more: the upgrade may meet a database that has it already.
    upgrade.start(upgrade.program(), upgrade.arguments());
    QVERIFY(upgrade.waitForFinished(60000));
    QVERIFY2(upgrade.exitCode() == 0, upgrade.readAllStandardError().constData());
    QCOMPARE(SchemaFeatures::probe(QSqlDatabase::database(QLatin1String(kToday))), kEverything);
    // The devices and pictures keys came up to those the schema makes, rows
    // and all.
    const struct {
        const char *pTable;
        const char *pKey;
        int nColumns;
        int nRows;
    } keys[] = {{"Units_Devices", "ix_dev_unit", 12, 3}, {"Units_Pictures", "ix_pict_unit", 4, 2}};
    for (const auto &key : keys) {
        const QString sKeyColumns =
            QStringLiteral("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM information_schema.STATISTICS "
                           "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' AND INDEX_NAME = '%2'")
                .arg(QLatin1String(key.pTable), QLatin1String(key.pKey));
        QCOMPARE(described(rows(sKeyColumns, kToday)), described(rows(sKeyColumns, kKept)));
        QCOMPARE(rows(sKeyColumns, kToday).value(0).value(0).toString().count(QLatin1Char(',')) + 1, key.nColumns);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(key.pTable)), kToday)
                     .value(0).value(0).toInt(),
                 key.nRows);
    }

    // The former statements on the kept database, which holds the same rows.
    QVERIFY(execAll({"DELETE FROM Units", "DELETE FROM Lots", "DELETE FROM Lots_Owners",
                     "DELETE FROM Clients_Grade", "DELETE FROM Clients_Manufacturers", "DELETE FROM Users",
                     "DELETE FROM Units_Devices"},
                    kKept));
    QVERIFY(execAll(refill, kKept));
    compareAll(kKept, kToday);
    const QStringList writes{"DELETE FROM Units WHERE UnitID IN (3, 8)",
                             "UPDATE Units SET LotID = 2, Grade = 'A' WHERE UnitID = 5",
                             "INSERT INTO Units (UnitID, LotID, Grade, User) VALUES (60, 4, 'x', 'X')"};
    QVERIFY(execAll(writes, kToday));
    QVERIFY(execAll(writes, kKept));
    compareAll(kKept, kToday);
}

QTEST_GUILESS_MAIN(tst_KeptLists)
#include "tst_keptlists.moc"
