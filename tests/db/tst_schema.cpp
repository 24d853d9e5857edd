// The production schema and the demo data: that they load cleanly, that the
// tables the program reads by position have the order its statements assume,
// that the panes' statements run on the demo data, and that the first-audit
// report views survive the double-auditing switch-over's text surgery.

#include "admin/zlcdoubleauditing.h"
#include "support/testdb.h"
#include "support/testenv.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Stands for an audit that has not happened yet, in both Audited and RAudited. The pane statements
// and several test conditions spell the same value out, so a change here must be made there too.
const char kNotYet[] = "2001-01-01 00:00:00";

// The bin's renumbering restore: a new UnitID followed by the other columns
// of Zap_Units in the order the live table must have.
const char kRenumberUnit[] =
    "INSERT INTO Units SELECT %1, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, "
    "Chassis, Exported, PictureID, AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, RGrade, "
    "RObservCodes, RObservNotes, RUser, RAudited, WarehLocation, PackGroupType, PackGroupNumber, "
    "User, HwID, Created, Audited FROM Zap_Units WHERE UnitID = %2";
// Names the columns on both sides, so unlike the unit insert it does not depend on the column
// order of Units_Devices. %1 is the new UnitID, %2 the one in the bin.
const char kRenumberDevices[] =
    "INSERT INTO Units_Devices (UnitID, Category, Manufacturer, Model, Serial, Size, Speed, Info1, "
    "Info2, Info3, Didx, Refurbished, Erased, Tested, Type, Data) SELECT %1, Category, Manufacturer, "
    "Model, Serial, Size, Speed, Info1, Info2, Info3, Didx, Refurbished, Erased, Tested, Type, Data "
    "FROM Zap_Units_Devices WHERE UnitID = %2";

// The units pane: %1 LotID, %2 condition, %3 units table, %4 devices table.
const char kUnitsPane[] =
    " SELECT UnitID, LotID, ProductType, upper(Manufacturer) as Manufacturer, Model, PartNumber, "
    "SerialNumber,  Chassis, Exported, PictureID, AssetTag, Grade, ObservCodes, ObservNotes, "
    "OSRestored, RGrade, RObservCodes, RObservNotes,  WarehLocation, PackGroupType, PackGroupNumber, "
    "User, RUser, HwID, Created, Audited, RAudited,  (SELECT Size FROM %4 WHERE UnitID = %3.UnitID "
    "AND Category = 'STORAGE' AND Didx = '0' and Refurbished = if(%3.RAudited = '2001-01-01 "
    "00:00:00', 0, 1) limit 1) AS DiskSize,  (SELECT Size FROM %4 WHERE UnitID = %3.UnitID AND "
    "Category = 'BOARD' AND Didx = '0' and Refurbished = if(%3.RAudited = '2001-01-01 00:00:00', 0, "
    "1) limit 1) AS RAM,  (SELECT Info1 FROM %4 WHERE UnitID = %3.UnitID AND Category = 'OPTICAL' "
    "AND Didx = '0' and Refurbished = if(%3.RAudited = '2001-01-01 00:00:00', 0, 1) limit 1) AS "
    "Optical,  (SELECT Model FROM %4 WHERE UnitID = %3.UnitID AND Category = 'CPU' AND Didx = '0' "
    "and Refurbished = if(%3.RAudited = '2001-01-01 00:00:00', 0, 1) limit 1) AS Processor,  "
    "(SELECT Model FROM %4 WHERE UnitID = %3.UnitID AND Category = 'VIDEO' AND Didx = '0' and "
    "Refurbished = if(%3.RAudited = '2001-01-01 00:00:00', 0, 1) limit 1) AS Videocard1,  (SELECT "
    "Model FROM %4 WHERE UnitID = %3.UnitID AND Category = 'VIDEO' AND Didx = '1' and Refurbished "
    "= if(%3.RAudited = '2001-01-01 00:00:00', 0, 1) limit 1) AS Videocard2,  (SELECT Info2 FROM "
    "%4 WHERE UnitID = %3.UnitID AND %3.ProductType in ('SMARTPHONE', 'TABLET') AND Category = "
    "'BOARD' AND Didx = '0' and Refurbished = if(%3.RAudited = '2001-01-01 00:00:00', 0, 1) limit "
    "1) AS IMEI  FROM %3 WHERE LotID = %1 %2";

// The lots pane: %1 condition, %2 lots table, %3 units table.
const char kLotsPane[] =
    " SELECT LotID, Number, Owner, Customer, Description, Status, Created, Uploaded, TotalUnits, "
    "PendingUnits FROM %2 LEFT OUTER JOIN     (SELECT LotID AS uLotID, COUNT(*) AS TotalUnits, "
    "SUM(CASE WHEN Audited = '2001-01-01 00:00:00' THEN 1 ELSE 0 END) PendingUnits      FROM %3 "
    "GROUP BY uLotID) b  ON b.uLotID = %2.LotID WHERE %1";

// Starts with AND because it is appended to the units pane's LotID condition. A unit qualifies
// when two of its rows share category, Didx and Refurbished, such as two STORAGE rows with Didx 0
// and Refurbished 0. The middle SELECT reduces the grouped rows to the single column that IN
// accepts.
const char kDuplicateUnits[] =
    " AND UnitID IN ( SELECT UnitID FROM ( SELECT UnitID, Category, Didx, Refurbished, COUNT(*) as "
    "Cnt FROM Units_Devices GROUP BY UnitID, Category, Didx, Refurbished HAVING Cnt > 1 ) b ) ";
// The same duplicate test lifted from units to their lots. It has no leading AND because it fills
// the lots pane's whole WHERE clause.
const char kDuplicateLots[] =
    " LotID IN ( SELECT LotID FROM Units WHERE UnitID IN ( SELECT UnitID FROM ( SELECT UnitID, "
    "Category, Didx, Refurbished, COUNT(*) as Cnt FROM Units_Devices GROUP BY UnitID, Category, "
    "Didx, Refurbished HAVING Cnt > 1 ) b ) ) ";

// What the first-audit views must print for the switch-over to find them.
const char *const kFirstAuditTexts[] = {
    "(`Units_Devices`.`UnitID` = `Units`.`UnitID`)", "`Units`.`ObservCodes` AS `ObservCodes`",
    "`Units`.`ObservNotes` AS `ObservNotes`", "`Units`.`Grade` AS `Grade`", "`Units`.`User` AS `User`"};

// Rolls back a transaction that a failed check left open, so the later
// checks still see the demo data as loaded.
class TransactionGuard
{
public:
    // QSqlDatabase copies share one connection, so statements run through the caller's handle
    // belong to this transaction. If the start fails, m_open stays false and the destructor leaves
    // the connection alone.
    explicit TransactionGuard(QSqlDatabase db) : m_db(db), m_open(db.transaction()) {}
    ~TransactionGuard()
    {
        // False after an explicit rollback() as well, so the transaction is not rolled back twice.
        if (m_open)
            m_db.rollback();
    }
    bool isOpen() const { return m_open; }
    // Ends the transaction early, for checks that must run after it. The flag is cleared first, so
    // the destructor does not try again even if this rollback fails, and the result lets the test
    // assert success.
    bool rollback()
    {
        m_open = false;
        return m_db.rollback();
    }

private:
    QSqlDatabase m_db;
    // True from a successful start until the explicit rollback.
    bool m_open;
};

} // namespace

// Qt Test runs initTestCase first, then the other slots in declaration order, each fed by the slot
// of the same name ending in _data, and cleanupTestCase last. Most tests share the database m_db
// through the named connections "zqm" and "station", so whatever they write must be undone. The
// load test and the switch-over work on databases of their own.
class TstSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void filesLoadWithoutWarnings_data();
    void filesLoadWithoutWarnings();
    void tablesAreInnoDbUtf8mb4();
    void binTablesAreLikeLiveTables_data();
    void binTablesAreLikeLiveTables();
    void unitsOrderMatchesRenumberingRestore();
    void renumberingRestoreCopiesBinUnits();
    void unitsPaneQuery_data();
    void unitsPaneQuery();
    void unitsPaneTakesDevicesOfLatestAudit();
    void lotsPaneQuery_data();
    void lotsPaneQuery();
    void reportViewsReadable_data();
    void reportViewsReadable();
    void demoPicturesDecode_data();
    void demoPicturesDecode();
    void doubleAuditingSwitchOver();

private:
    QString clientPassword() const;
    // Returns false when the load failed, with the reason in *pOutput. True with a non-empty
    // *pOutput means the files loaded but the client had something to say.
    bool loadWithWarnings(const QStringList &files, const QString &sDatabase, QString *pOutput);
    // Gives the first column of the first row, or an invalid QVariant when the statement fails or
    // finds no row.
    QVariant scalar(const QString &sSql, const QString &sConnection = QStringLiteral("zqm"));
    // sDetail is any SQL expression over information_schema.COLUMNS, evaluated once per column of
    // the table.
    QStringList columnsOf(const QString &sTable, const QString &sDetail = QStringLiteral("COLUMN_NAME"));
    // Its checks return from this helper alone, so the caller must look at
    // QTest::currentTestFailed() before going on.
    void switchOverToDoubleAuditing(QSqlDatabase db);

    // Name of the shared database, empty until initTestCase has created it.
    QString m_db;
};

QString TstSchema::clientPassword() const
{
    // The stations' account is defined in one place; read it from there.
    QFile f(TestEnv::sourcePath(QStringLiteral("db/accounts.sql")));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The capture runs up to the next quote. The account and the spacing must appear in
    // accounts.sql exactly as written here; otherwise there is no match and the result is an empty
    // string, which initTestCase rejects.
    const QRegularExpression re(QStringLiteral("'zlbcclient'@'%' IDENTIFIED BY '([^']*)'"));
    return re.match(QString::fromUtf8(f.readAll())).captured(1);
}

QVariant TstSchema::scalar(const QString &sSql, const QString &sConnection)
{
    // A query object of its own for each call, so callers can use scalar() while they step through
    // another result on the same connection.
    QSqlQuery q(QSqlDatabase::database(sConnection));
    // A statement that runs but finds no row ends here too; the warning then carries the statement
    // with an empty error text.
    if (!q.exec(sSql) || !q.next()) {
        qWarning("%s: %s", qPrintable(sSql), qPrintable(q.lastError().text()));
        return QVariant();
    }
    return q.value(0);
}

// The ordinal position sorts the list, so two tables can be compared place by place. A failed
// query or an unknown table gives an empty list, so callers comparing two lists should first check
// that one of them has entries.
QStringList TstSchema::columnsOf(const QString &sTable, const QString &sDetail)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("zqm")));
    // The expression goes in as text because a bound value would come back as a constant string
    // instead of being evaluated for each column.
    q.prepare(QStringLiteral("SELECT %1 FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = :db "
                             "AND TABLE_NAME = :table ORDER BY ORDINAL_POSITION")
                  .arg(sDetail));
    q.bindValue(QStringLiteral(":db"), m_db);
    q.bindValue(QStringLiteral(":table"), sTable);
    QStringList out;
    if (q.exec())
        while (q.next())
            out << q.value(0).toString();
    return out;
}

// Runs the files through the client as root with warnings shown after each
// statement; the client prints nothing else for DDL and INSERTs, so any
// output is a warning or a note.
bool TstSchema::loadWithWarnings(const QStringList &files, const QString &sDatabase, QString *pOutput)
{
    const TestDb::Server s = TestDb::server();
    // Dropping first clears what an earlier failed run left behind. The character set and
    // collation given here are the defaults for tables that name none.
    if (!TestDb::rootExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` "
                                         "CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;")
                              .arg(sDatabase))) {
        *pOutput = QStringLiteral("cannot create ") + sDatabase;
        return false;
    }
    // One client run per file, in list order, all into the same database, so a later file can
    // build on the tables of an earlier one.
    for (const QString &file : files) {
        QFile f(TestEnv::sourcePath(file));
        if (!f.open(QIODevice::ReadOnly)) {
            *pOutput = QStringLiteral("cannot read ") + file;
            return false;
        }
        QProcess client;
        // Puts error messages from stderr into the same text as the warnings from stdout.
        client.setProcessChannelMode(QProcess::MergedChannels);
        // The client accepts --no-defaults only as its first option; it keeps option files on the
        // machine from changing the run. The character set option makes the client treat the
        // file's bytes as utf8mb4.
        client.start(QStringLiteral("mariadb"),
                     {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + s.socket,
                      QStringLiteral("-uroot"), QStringLiteral("--default-character-set=utf8mb4"),
                      QStringLiteral("--show-warnings"), sDatabase});
        if (!client.waitForStarted(10000)) {
            *pOutput = QStringLiteral("the mariadb client did not start");
            return false;
        }
        client.write(f.readAll());
        // Signals the end of input. Without it the client would keep waiting for more statements
        // and not exit.
        client.closeWriteChannel();
        client.waitForFinished(120000);
        pOutput->append(QString::fromUtf8(client.readAll()));
        // Reading from a pipe, the client stops at the first SQL error and exits with a non-zero
        // code. The output was appended before this check, so the caller can print the cause.
        if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
            return false;
    }
    return true;
}

// Prepares what the other tests share: the demo database, the program's connection "zqm" and the
// stations' connection "station". A skip or failure here keeps Qt Test from running the other
// tests.
void TstSchema::initTestCase()
{
    if (!TestDb::available())
        QSKIP("no test database server (run the test through ctest)");
    m_db = TestDb::createDatabase({QStringLiteral("db/agentlog.sql"), QStringLiteral("db/demo.sql")});
    QVERIFY(!m_db.isEmpty());
    QVERIFY(TestDb::open(QStringLiteral("zqm"), m_db).isOpen());
    // Checked before the login, so that an unreadable accounts.sql or a changed account line shows
    // up as such and not as a refused connection.
    QVERIFY(!clientPassword().isEmpty());
    QVERIFY(TestDb::open(QStringLiteral("station"), m_db, QStringLiteral("zlbcclient"), clientPassword())
                .isOpen());
}

// "switch" is closed here as well because the switch-over test returns at its first failed check,
// before its own closing lines.
void TstSchema::cleanupTestCase()
{
    TestDb::close(QStringLiteral("zqm"));
    TestDb::close(QStringLiteral("station"));
    TestDb::close(QStringLiteral("switch"));
}

void TstSchema::filesLoadWithoutWarnings_data()
{
    // The schema is loaded alone and then together with the other files, so a warning can be
    // traced to the schema or to what comes on top of it.
    QTest::addColumn<QStringList>("files");
    QTest::newRow("schema") << QStringList{QStringLiteral("db/schema.sql")};
    QTest::newRow("schema and demo")
        << QStringList{QStringLiteral("db/schema.sql"), QStringLiteral("db/agentlog.sql"), QStringLiteral("db/demo.sql")};
}

void TstSchema::filesLoadWithoutWarnings()
{
    QFETCH(QStringList, files);
    // loadWithWarnings drops the database it is given, so this must not be the shared one.
    const QString db = TestDb::databaseName(QStringLiteral("_load"));
    QString output;
    QVERIFY2(loadWithWarnings(files, db, &output), qPrintable(output));
    // A load can succeed and still warn, for example about a truncated value, so the output is
    // checked separately from the result. The cut to 2000 characters keeps the failure message
    // readable.
    QVERIFY2(output.trimmed().isEmpty(), qPrintable(output.left(2000)));
    // A failed check returns before this line and leaves the database in place; the next load
    // drops it before creating it again.
    TestDb::rootExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(db));
}

void TstSchema::tablesAreInnoDbUtf8mb4()
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("zqm")));
    // Asks for the offenders, so an empty result is the pass. Views are left out because they have
    // no engine or collation of their own.
    q.prepare(QStringLiteral("SELECT TABLE_NAME, ENGINE, TABLE_COLLATION FROM information_schema.TABLES "
                             "WHERE TABLE_SCHEMA = :db AND TABLE_TYPE = 'BASE TABLE' "
                             "AND (ENGINE <> 'InnoDB' OR TABLE_COLLATION <> 'utf8mb4_general_ci')"));
    q.bindValue(QStringLiteral(":db"), m_db);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    QStringList wrong;
    while (q.next())
        wrong << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ')
                     + q.value(2).toString();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));

    // A column can carry a collation that differs from its table's, so the columns are checked as
    // well. Numeric and date columns have a NULL collation and are skipped.
    q.prepare(QStringLiteral("SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME) FROM information_schema.COLUMNS "
                             "WHERE TABLE_SCHEMA = :db AND COLLATION_NAME IS NOT NULL "
                             "AND COLLATION_NAME <> 'utf8mb4_general_ci'"));
    q.bindValue(QStringLiteral(":db"), m_db);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    // The list is known to be empty at this point, since the table check above would have returned
    // otherwise, so it can be reused.
    while (q.next())
        wrong << q.value(0).toString();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));

    // The tables the program names, all present (the owner copy comes with the demo).
    const QStringList tables = QSqlDatabase::database(QStringLiteral("zqm")).tables(QSql::Tables);
    const QStringList named{
        "Lots", "Units", "Units_Devices", "Units_Pictures", "Zap_Lots", "Zap_Units", "Zap_Units_Devices",
        "Zap_Units_Pictures", "Clients_Pictures", "Units_Packaging", "Clients_Data", "Lots_Owners", "Users",
        "Clients_Formats", "Clients_Params", "Clients_Config", "Clients_Errors", "Clients_Errors_BLUEHARBOR",
        "Clients_Custom", "Clients_CustomData", "Clients_Advs", "Clients_Advsl", "Units_Lists",
        "Units_ListsData", "Clients_Grade", "Clients_Localizations", "Clients_Manufacturers",
        "Clients_Products", "Clients_Os", "Clients_Mbxndr", "Clients_Mbxapl", "Clients_Mbxcolors",
        "Clients_Dsps", "Clients_Display", "Clients_Mbxpis", "Clients_Type", "Cust_UVKLog",
        "OSImages_Sessions", "OSImages_Services", "OSImages"};
    // The comparison is case-sensitive: a table created as "units" would not satisfy "Units".
    for (const QString &table : named)
        QVERIFY2(tables.contains(table), qPrintable(table));
}

void TstSchema::binTablesAreLikeLiveTables_data()
{
    // One row per live table; the test adds the prefix Zap_ to get the name of its bin
    // counterpart.
    QTest::addColumn<QString>("table");
    for (const char *t : {"Lots", "Units", "Units_Devices", "Units_Pictures"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

void TstSchema::binTablesAreLikeLiveTables()
{
    QFETCH(QString, table);
    // The start-up step creates missing bin tables exactly so, as the program's account.
    const QString scratch = QStringLiteral("Zap2_") + table;
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("zqm")));
    QVERIFY2(q.exec(QStringLiteral("CREATE TABLE %1 LIKE %2").arg(scratch, table)),
             qPrintable(q.lastError().text()));
    // Packs a column's name, type, nullability, default, extra and key into one string, so a
    // single list comparison covers them all. CONCAT_WS leaves out NULL arguments, so IFNULL gives
    // a missing default a visible place of its own.
    const QString detail = QStringLiteral("CONCAT_WS('|', COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, "
                                          "IFNULL(COLUMN_DEFAULT, 'none'), EXTRA, COLUMN_KEY)");
    const QStringList live = columnsOf(table, detail);
    // Two empty lists would compare equal, so a misspelt table name would pass without this check.
    QVERIFY(!live.isEmpty());
    QCOMPARE(columnsOf(QStringLiteral("Zap_") + table, detail), live);
    // Shows that a bin table made by CREATE TABLE ... LIKE has the same shape as the live one and
    // as the Zap_ table the schema creates.
    QCOMPARE(columnsOf(scratch, detail), live);
    QVERIFY(q.exec(QStringLiteral("DROP TABLE %1").arg(scratch)));
}

void TstSchema::unitsOrderMatchesRenumberingRestore()
{
    // A swap of two same-typed columns would still insert, into the wrong
    // place, so the order is checked by name.
    QString list = QString::fromLatin1(kRenumberUnit);
    // Cuts the column list out of the statement, from the %1 placeholder up to the first " FROM ".
    // That leaves "%1, LotID, ProductType, ..., Audited", which splits at the commas because no
    // column is a function call.
    list = list.mid(list.indexOf(QLatin1String("%1")));
    list = list.left(list.indexOf(QLatin1String(" FROM ")));
    QStringList expected = list.split(QLatin1Char(','));
    for (QString &name : expected)
        name = name.trimmed();
    // The first entry is the placeholder %1, which takes the new id and therefore stands in the
    // place of UnitID.
    expected.first() = QStringLiteral("UnitID");
    // Guards the parsing above as much as the statement: the placeholder plus 26 named columns.
    QCOMPARE(expected.size(), 27);
    QCOMPARE(columnsOf(QStringLiteral("Units")), expected);
    QCOMPARE(columnsOf(QStringLiteral("Zap_Units")), expected);
}

void TstSchema::renumberingRestoreCopiesBinUnits()
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("zqm"));
    QSqlQuery q(db);
    // Sorted because the comparison further down works out each old id from the lowest one.
    QVERIFY(q.exec(QStringLiteral("SELECT UnitID FROM Zap_Units ORDER BY UnitID")));
    QList<uint> binIds;
    while (q.next())
        binIds << q.value(0).toUInt();
    QVERIFY(binIds.size() >= 3);
    // The first id above all live units, so "UnitID >= first" later selects exactly the rows this
    // test inserts. With no units MAX is NULL, which becomes 0 and fails the next check.
    const uint first = scalar(QStringLiteral("SELECT MAX(UnitID) + 1 FROM Units")).toUInt();
    QVERIFY(first > 0);

    // Everything inserted below is temporary. A failed check leaves the function early, and the
    // guard then rolls back, so the later tests still count the original rows.
    TransactionGuard transaction(db);
    QVERIFY(transaction.isOpen());
    const QString lot = scalar(QStringLiteral("SELECT LotID FROM Zap_Lots LIMIT 1")).toString();
    // SELECT * copies by position, so this relies on Lots and Zap_Lots having the same column
    // order.
    QVERIFY2(q.exec(QStringLiteral("INSERT INTO Lots SELECT * FROM Zap_Lots WHERE LotID = %1").arg(lot)),
             qPrintable(q.lastError().text()));
    uint next = first;
    // Hands out new ids in the order of the old ones: with first = 501 and bin units 7, 8 and 9,
    // they become 501, 502 and 503. The id comparison below depends on this order.
    for (uint old : qAsConst(binIds)) {
        QVERIFY2(q.exec(QString::fromLatin1(kRenumberUnit).arg(next).arg(old)), qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QString::fromLatin1(kRenumberDevices).arg(next).arg(old)),
                 qPrintable(q.lastError().text()));
        ++next;
    }
    // Every column but the id arrives unchanged, devices follow their unit.
    QStringList same;
    // mid(1) leaves out UnitID, which is meant to differ. The operator <=> treats two NULLs as
    // equal, whereas a plain = would yield NULL and drop the row from the count.
    for (const QString &c : columnsOf(QStringLiteral("Units")).mid(1))
        same << QStringLiteral("u.%1 <=> z.%1").arg(c);
    // Maps a new id back to its old one: with first = 501 and lowest bin id 7, unit 502 is
    // compared with 502 - 501 + 7 = 8. This needs bin ids without gaps; after a gap the rows no
    // longer pair up and the count falls short.
    const int equal = scalar(QStringLiteral("SELECT COUNT(*) FROM Units u JOIN Zap_Units z ON z.UnitID = "
                                            "u.UnitID - %1 + %2 WHERE u.UnitID >= %1 AND %3")
                                 .arg(first)
                                 .arg(binIds.first())
                                 .arg(same.join(QStringLiteral(" AND "))))
                          .toInt();
    QCOMPARE(equal, binIds.size());
    // Compares against all device rows in the bin, so each of them must belong to a unit in
    // Zap_Units, or the totals differ.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Devices WHERE UnitID >= %1").arg(first)).toInt(),
             scalar(QStringLiteral("SELECT COUNT(*) FROM Zap_Units_Devices")).toInt());
    // The plain restore by SELECT * works on the same rows too.
    QStringList ids;
    for (uint id : qAsConst(binIds))
        ids << QString::number(id);
    // Keeps the old ids this time, so they must not be in use in Units. The renumbered copies from
    // above are still there and do not collide, as their ids start at first.
    QVERIFY2(q.exec(QStringLiteral("INSERT INTO Units SELECT * FROM Zap_Units WHERE UnitID IN(%1)")
                        .arg(ids.join(QLatin1Char(',')))),
             qPrintable(q.lastError().text()));
    // Rolled back explicitly and not left to the guard, so that the next line can check that
    // nothing remained.
    QVERIFY(transaction.rollback());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID >= %1").arg(first)).toInt(), 0);
}

void TstSchema::unitsPaneQuery_data()
{
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("bin");
    QTest::addColumn<QString>("expected");   // counting statement over the base tables

    // The lot is given as a subquery in parentheses, which unitsPaneQuery resolves to a number
    // first, so no lot id of the demo data is fixed here.
    const QString closedLot = QStringLiteral("(SELECT MIN(LotID) FROM Lots WHERE Status = 1)");
    // The lowest open lot that still has a pending unit, so the pending row below cannot come up
    // empty.
    const QString openLot = QStringLiteral("(SELECT MIN(LotID) FROM Units WHERE Audited = '%1' "
                                           "AND LotID IN (SELECT LotID FROM Lots WHERE Status = 0))")
                                .arg(QLatin1String(kNotYet));
    // The %1 in the expected statement stays in place here; unitsPaneQuery fills in the lot id.
    QTest::newRow("closed lot, all") << closedLot << QString() << false
                                     << QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = %1");
    QTest::newRow("open lot, audited")
        << openLot << QStringLiteral(" AND Audited <> '2001-01-01 00:00:00' ") << false
        << QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = %1 AND Audited <> '2001-01-01 00:00:00'");
    QTest::newRow("open lot, pending")
        << openLot << QStringLiteral(" AND Audited = '2001-01-01 00:00:00' ") << false
        << QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = %1 AND Audited = '2001-01-01 00:00:00'");
    // LotID = 0 contradicts the pane's own LotID condition, so the statement must run and return
    // nothing.
    QTest::newRow("neither box") << openLot << QStringLiteral(" AND LotID = 0") << false
                                 << QStringLiteral("SELECT 0");
    // Takes the lot of one unit with doubled devices. The expected 1 means that this lot holds
    // exactly one such unit in the demo data.
    QTest::newRow("duplicate devices")
        << QStringLiteral("(SELECT LotID FROM Units WHERE UnitID = (SELECT UnitID FROM Units_Devices GROUP BY "
                          "UnitID, Category, Didx, Refurbished HAVING COUNT(*) > 1 LIMIT 1))")
        << QString::fromLatin1(kDuplicateUnits) << false << QStringLiteral("SELECT 1");
    QTest::newRow("recycle bin") << QStringLiteral("(SELECT MIN(LotID) FROM Zap_Lots)") << QString() << true
                                 << QStringLiteral("SELECT COUNT(*) FROM Zap_Units WHERE LotID = %1");
}

void TstSchema::unitsPaneQuery()
{
    QFETCH(QString, lot);
    QFETCH(QString, condition);
    QFETCH(bool, bin);
    QFETCH(QString, expected);
    const QString lotId = scalar(QStringLiteral("SELECT ") + lot).toString();
    QVERIFY(!lotId.isEmpty());
    const QString units = bin ? QStringLiteral("Zap_Units") : QStringLiteral("Units");
    const QString devices = bin ? QStringLiteral("Zap_Units_Devices") : QStringLiteral("Units_Devices");

    QSqlQuery q(QSqlDatabase::database(QStringLiteral("zqm")));
    // Passing all four strings in one arg() call replaces them in a single pass, so a percent sign
    // inside the condition is not mistaken for a placeholder.
    QVERIFY2(q.exec(QString::fromLatin1(kUnitsPane).arg(lotId, condition, units, devices)),
             qPrintable(q.lastError().text()));
    // 27 columns of the unit itself and 7 looked up from its devices, DiskSize to IMEI.
    QCOMPARE(q.record().count(), 34);
    int rows = 0;
    while (q.next()) {
        ++rows;
        QCOMPARE(q.value(QStringLiteral("LotID")).toString(), lotId);
    }
    // Two of the expected statements have no placeholder, and arg() would print a warning for
    // those.
    const int want = scalar(expected.contains(QLatin1String("%1")) ? expected.arg(lotId) : expected).toInt();
    QCOMPARE(rows, want);
    // Without this a wrongly chosen lot could pass by comparing 0 with 0. The row with LotID = 0
    // is the one meant to be empty.
    if (!condition.contains(QLatin1String("LotID = 0")))
        QVERIFY(rows > 0);
}

void TstSchema::unitsPaneTakesDevicesOfLatestAudit()
{
    // Units audited twice show the second audit's devices; phones show their IMEI.
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("zqm")));
    // The lots are read into a list first because the same query object runs the pane statement in
    // the loop, which discards its earlier result.
    QVERIFY(q.exec(QStringLiteral("SELECT DISTINCT LotID FROM Units")));
    QStringList lots;
    while (q.next())
        lots << q.value(0).toString();
    int twice = 0, phones = 0;
    for (const QString &lot : qAsConst(lots)) {
        QVERIFY2(q.exec(QString::fromLatin1(kUnitsPane).arg(lot, QString(), QStringLiteral("Units"),
                                                            QStringLiteral("Units_Devices"))),
                 qPrintable(q.lastError().text()));
        while (q.next()) {
            const QString unit = q.value(0).toString();
            // True when a second audit has taken place. The pane makes the same decision in SQL
            // and then takes the devices with Refurbished = 1 instead of 0.
            const bool second = q.value(QStringLiteral("RAudited")).toDateTime().toString(
                                    QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                != QLatin1String(kNotYet);
            // Units still waiting for their first audit and monitors are passed over, because the
            // checks below demand a RAM size, a processor and a disk.
            if (q.value(QStringLiteral("Audited")).toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                    == QLatin1String(kNotYet)
                || q.value(QStringLiteral("ProductType")).toString() == QLatin1String("MONITOR"))
                continue;
            // Looks the RAM size up directly, with the audit chosen here in C++, to confirm the
            // choice made by the pane's if().
            const QVariant ram = scalar(QStringLiteral("SELECT Size FROM Units_Devices WHERE UnitID = %1 AND "
                                                       "Category = 'BOARD' AND Didx = 0 AND Refurbished = %2")
                                            .arg(unit)
                                            .arg(second ? 1 : 0));
            QCOMPARE(q.value(QStringLiteral("RAM")).toString(), ram.toString());
            QVERIFY(!q.value(QStringLiteral("RAM")).toString().isEmpty());
            QVERIFY(!q.value(QStringLiteral("Processor")).toString().isEmpty());
            QVERIFY(!q.value(QStringLiteral("DiskSize")).toString().isEmpty());
            twice += second ? 1 : 0;
            const QString type = q.value(QStringLiteral("ProductType")).toString();
            if (type == QLatin1String("SMARTPHONE") || type == QLatin1String("TABLET")) {
                // An IMEI has 15 digits. The pane reads it from Info2 of the board.
                QCOMPARE(q.value(QStringLiteral("IMEI")).toString().size(), 15);
                ++phones;
            } else {
                // For other product types the pane's subquery matches no row, so the column must
                // be NULL even if the board has something in Info2.
                QVERIFY(q.value(QStringLiteral("IMEI")).isNull());
            }
        }
    }
    // The loop skips units and branches by type, so these minimums make sure that both cases
    // really occurred.
    QVERIFY(twice > 10);
    QVERIFY(phones > 10);
}

void TstSchema::lotsPaneQuery_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("bin");
    QTest::addColumn<QString>("expected");

    QTest::newRow("open") << QStringLiteral(" Status = 0 ") << false
                          << QStringLiteral("SELECT COUNT(*) FROM Lots WHERE Status = 0");
    // The expected count uses Status <> 0, so a lot with a status other than 0, 1 or 2 would make
    // the two differ.
    QTest::newRow("closed and pending") << QStringLiteral(" (Status = 1 OR Status = 2) ") << false
                                        << QStringLiteral("SELECT COUNT(*) FROM Lots WHERE Status <> 0");
    // Also ties the ids 1 and 3 in Lots_Owners to the two names in the expected statement;
    // renumbering the demo owners breaks this row.
    QTest::newRow("all, owner list")
        << QStringLiteral(" (Status = 0 OR Status = 1 OR Status = 2)  AND Owner IN (SELECT Name FROM "
                          "Lots_Owners WHERE ID IN (1,3))")
        << false
        << QStringLiteral("SELECT COUNT(*) FROM Lots WHERE Owner IN ('ACME_RECYCLING', 'BLUEHARBOR')");
    QTest::newRow("no owners") << QStringLiteral(" Status = 0  AND LotID = 0 ") << false
                               << QStringLiteral("SELECT 0");
    QTest::newRow("duplicate devices") << QString::fromLatin1(kDuplicateLots) << false
                                       << QStringLiteral("SELECT 1");
    // The expected count has no status condition, so this row also requires every lot in the bin
    // to have Status 0.
    QTest::newRow("recycle bin") << QStringLiteral(" Status = 0 ") << true
                                 << QStringLiteral("SELECT COUNT(*) FROM Zap_Lots");
}

void TstSchema::lotsPaneQuery()
{
    QFETCH(QString, condition);
    QFETCH(bool, bin);
    QFETCH(QString, expected);
    const QString lots = bin ? QStringLiteral("Zap_Lots") : QStringLiteral("Lots");
    const QString units = bin ? QStringLiteral("Zap_Units") : QStringLiteral("Units");
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("zqm")));
    QVERIFY2(q.exec(QString::fromLatin1(kLotsPane).arg(condition, lots, units)), qPrintable(q.lastError().text()));
    // Eight columns of the lot and the two counts from the joined subquery.
    QCOMPARE(q.record().count(), 10);
    int rows = 0;
    while (q.next()) {
        ++rows;
        const QString lot = q.value(0).toString();
        // The pane counts through a grouped join, so each total is checked against a plain count
        // for that one lot.
        QCOMPARE(q.value(QStringLiteral("TotalUnits")).toInt(),
                 scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LotID = %2").arg(units, lot)).toInt());
        QCOMPARE(q.value(QStringLiteral("PendingUnits")).toInt(),
                 scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LotID = %2 AND Audited = '%3'")
                            .arg(units, lot, QLatin1String(kNotYet)))
                     .toInt());
        // A lot without units would get NULL from the outer join, which reads as 0 just like its
        // plain count. This check therefore demands that each listed lot has units.
        QVERIFY(q.value(QStringLiteral("TotalUnits")).toInt() > 0);
    }
    // Catches lots that the join lost or repeated, which the checks per row cannot see.
    QCOMPARE(rows, scalar(expected).toInt());
}

void TstSchema::reportViewsReadable_data()
{
    // The same checks run once through each account, so a missing right on a view shows up for the
    // account concerned.
    QTest::addColumn<QString>("connection");
    QTest::newRow("zlbcmanager") << QStringLiteral("zqm");
    QTest::newRow("zlbcclient") << QStringLiteral("station");
}

void TstSchema::reportViewsReadable()
{
    QFETCH(QString, connection);
    // The comparison values are read from the base tables through the default connection "zqm";
    // just the view itself is read through the account under test.
    const QString pending = scalar(QStringLiteral("SELECT MIN(UnitID) FROM Units WHERE Audited = '%1'")
                                       .arg(QLatin1String(kNotYet)))
                                .toString();
    const QString lot = scalar(QStringLiteral("SELECT MIN(LotID) FROM Lots WHERE Status = 0")).toString();
    // One row per unit and device; units without devices still appear once.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT UnitID) FROM Units_Reports"), connection).toInt(),
             scalar(QStringLiteral("SELECT COUNT(*) FROM Units")).toInt());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Reports WHERE Category = 'CPU' AND "
                                   "Refurbished = 0"),
                    connection)
                 .toInt(),
             scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Devices WHERE Category = 'CPU' AND Refurbished = 0"))
                 .toInt());
    // Lot reports list the audited units of the lot only.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT UnitID) FROM Units_Reports_LotParam WHERE LotID = %1")
                        .arg(lot),
                    connection)
                 .toInt(),
             scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = %1 AND Audited <> '%2'")
                        .arg(lot, QLatin1String(kNotYet)))
                 .toInt());
    // A label prints for a unit not audited yet.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Reports_UnitParam WHERE UnitID = %1").arg(pending),
                    connection)
                 .toInt(),
             1);
    QCOMPARE(scalar(QStringLiteral("SELECT LotNumber FROM Units_Reports_UnitParam WHERE UnitID = %1").arg(pending),
                    connection)
                 .toString(),
             scalar(QStringLiteral("SELECT Number FROM Lots l JOIN Units u ON u.LotID = l.LotID WHERE UnitID = %1")
                        .arg(pending))
                 .toString());
}

void TstSchema::demoPicturesDecode_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("defect pictures") << QStringLiteral("Units_Pictures");
    QTest::newRow("model pictures") << QStringLiteral("Clients_Pictures");
}

void TstSchema::demoPicturesDecode()
{
    // Stored as lower-case hex of qCompress(JPEG), the form the viewers read.
    QFETCH(QString, table);
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("zqm")));
    // Rows with an empty picture are left out, since there is nothing to decode in them.
    QVERIFY(q.exec(QStringLiteral("SELECT P1Data FROM %1 WHERE LENGTH(P1Data) > 0").arg(table)));
    int pictures = 0;
    while (q.next()) {
        const QString hex = q.value(0).toString();
        // fromHex would accept upper case as well, so the stored form has to be checked
        // separately.
        QCOMPARE(hex, hex.toLower());
        QImage image;
        // qUncompress needs the length header that qCompress writes in front of the data and
        // returns an empty array for damaged data, which then fails to load as an image.
        QVERIFY(image.loadFromData(qUncompress(QByteArray::fromHex(hex.toLatin1())), "JPG"));
        QVERIFY(image.width() > 0);
        ++pictures;
    }
    // With no pictures the loop would check nothing and pass.
    QVERIFY(pictures >= 2);
}

void TstSchema::switchOverToDoubleAuditing(QSqlDatabase db)
{
    // The switch-over adds this column to both picture tables, so its absence shows that the
    // database is still in the first-audit state. doubleAuditingSwitchOver checks for it
    // afterwards.
    QVERIFY(!db.record(QStringLiteral("Units_Pictures")).contains(QStringLiteral("Refurbished")));
    QVERIFY(!db.record(QStringLiteral("Zap_Units_Pictures")).contains(QStringLiteral("Refurbished")));
    QSqlQuery q(db);
    QStringList definitions;
    QString error;
    // Reads the view texts as the server prints them, which can differ from how schema.sql writes
    // them. The search below therefore has to run on these and not on the file.
    QVERIFY2(ZlcDoubleAuditing::readViewDefinitions(q, &definitions, &error), qPrintable(error));
    for (int i = 0; i < definitions.size(); ++i) {
        // Every rule must find its text, or the view would silently keep a
        // first-audit part.
        for (const char *text : kFirstAuditTexts)
            QVERIFY2(definitions.at(i).contains(QLatin1String(text)),
                     qPrintable(ZlcDoubleAuditing::reportViews().at(i) + QLatin1String(": ") + text));
    }
    ZlcDoubleAuditing switchOver(db);
    // The messages are collected before the result is checked, so that a failure can print them.
    const bool on = switchOver.run();
    QStringList messages;
    for (const ZlcDoubleAuditing::Message &message : switchOver.messages())
        messages << message.sText;
    QVERIFY2(on, qPrintable(messages.join(QLatin1Char('\n'))));
    // A run that reports success but leaves a message behind counts as a failure too.
    QCOMPARE(messages, QStringList());
}

void TstSchema::doubleAuditingSwitchOver()
{
    // A database of its own: the switch-over cannot be undone.
    const QString name = TestDb::createDatabase({QStringLiteral("db/agentlog.sql"), QStringLiteral("db/demo.sql")}, QStringLiteral("_da"));
    QVERIFY(!name.isEmpty());
    QSqlDatabase db = TestDb::open(QStringLiteral("switch"), name);
    QVERIFY(db.isOpen());
    // The demo data must not come with double auditing already set, or the switch-over would not
    // start from the first-audit state.
    QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Params WHERE Name = 'DoubleAuditing'"),
                   QStringLiteral("switch"))
                .toInt()
            == 0);
    switchOverToDoubleAuditing(db);
    // A failed QVERIFY in the helper returns from the helper alone, so without this the test would
    // go on with views that were not converted.
    if (QTest::currentTestFailed())
        return;

    const QString sw = QStringLiteral("switch");
    // Number of units with a second audit, taken from the base table; the views are measured
    // against it for both accounts.
    const int secondAudits = scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE RAudited <> '%1'")
                                        .arg(QLatin1String(kNotYet)),
                                    sw)
                                 .toInt();
    QVERIFY(secondAudits > 10);
    // Counts the view rows whose grade, codes, notes or user differ from the unit's. %1 is the
    // view and %2 the column prefix: "R" gives u.RGrade, an empty string gives u.Grade. With <=>
    // the condition is not NULL even for NULL values, so a NULL on one side counts as a mismatch.
    const QString mismatch = QStringLiteral(
        "SELECT COUNT(*) FROM %1 r JOIN Units u ON u.UnitID = r.UnitID WHERE NOT (r.Grade <=> u.%2Grade "
        "AND r.ObservCodes <=> u.%2ObservCodes AND r.ObservNotes <=> u.%2ObservNotes AND r.User <=> u.%2User)");

    // Second audit: only units audited twice, their R-values, their second devices.
    QVERIFY(scalar(QStringLiteral("SELECT @pRefurb:= 1"), sw).isValid());
    // The variable @pRefurb set just above selects the audit and belongs to the session, so the
    // view has to be read through the same connection.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT UnitID) FROM Units_Reports"), sw).toInt(), secondAudits);
    QCOMPARE(scalar(mismatch.arg(QStringLiteral("Units_Reports"), QStringLiteral("R")), sw).toInt(), 0);
    // The operator <=> makes a NULL count as wrong, so a unit listed without any second-audit
    // device would be caught as well.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Reports WHERE NOT (Refurbished <=> 1)"), sw).toInt(),
             0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Reports WHERE Grade = ''"), sw).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT UnitID) FROM Units_Reports_LotParam"), sw).toInt(),
             secondAudits);
    QCOMPARE(scalar(mismatch.arg(QStringLiteral("Units_Reports_UnitParam"), QStringLiteral("R")), sw).toInt(), 0);

    // First audit: every unit, the plain values, the first devices.
    QVERIFY(scalar(QStringLiteral("SELECT @pRefurb:= 0"), sw).isValid());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT UnitID) FROM Units_Reports"), sw).toInt(),
             scalar(QStringLiteral("SELECT COUNT(*) FROM Units"), sw).toInt());
    QCOMPARE(scalar(mismatch.arg(QStringLiteral("Units_Reports"), QString()), sw).toInt(), 0);
    // A plain = this time: units without devices have no Refurbished value in the view and are
    // allowed here.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Reports WHERE Refurbished = 1"), sw).toInt(), 0);
    // The lot view leaves out units that are not audited yet, so the total is smaller than that of
    // Units_Reports whenever some are pending.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT UnitID) FROM Units_Reports_LotParam"), sw).toInt(),
             scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE Audited <> '%1'").arg(QLatin1String(kNotYet)),
                    sw)
                 .toInt());

    // The stations' account reads the converted views through their definer.
    TestDb::close(QStringLiteral("station_da"));
    QVERIFY(TestDb::open(QStringLiteral("station_da"), name, QStringLiteral("zlbcclient"), clientPassword()).isOpen());
    // A new connection is a new session in which @pRefurb has no value yet, so it must be set here
    // again.
    QVERIFY(scalar(QStringLiteral("SELECT @pRefurb:= 1"), QStringLiteral("station_da")).isValid());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT UnitID) FROM Units_Reports"), QStringLiteral("station_da"))
                 .toInt(),
             secondAudits);
    TestDb::close(QStringLiteral("station_da"));

    // The picture tables carry the audit now, the bin keeps its LIKE shape.
    QVERIFY(db.record(QStringLiteral("Units_Pictures")).contains(QStringLiteral("Refurbished")));
    QVERIFY(db.record(QStringLiteral("Zap_Units_Pictures")).contains(QStringLiteral("Refurbished")));
    // Gives up the local handle first, because Qt expects no QSqlDatabase object to be using a
    // connection when it is removed.
    db = QSqlDatabase();
    TestDb::close(sw);
    TestDb::rootExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(name));
}

// Runs without a GUI application and so needs no display; QImage can decode the pictures without
// one. The moc file is included because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
