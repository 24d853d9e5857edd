/*
 * Exercises an SQL data source of the report engine against a test server and, for some rows, an
 * SQLite file: which statements it runs, what it binds, how its cursor moves and what it leaves on
 * the server. One database serves the whole run, while each test function or data row gets a fresh
 * report definition that supplies the parameters and collects the error text. Parameters have to
 * be added before a source is made, because making it evaluates its statement; opening it then
 * runs that statement. A second session looks at the server from outside, so that effects on the
 * first one can be told apart.
 */
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexsqldatasource.h"

#include "support/testdb.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A second session on the test database, which sees what a statement left
// behind on the server: locks, sequences, rows.
const QString kSecond = QStringLiteral("test-second");

// The whole label is put into upper case, not just the digits, and the code is padded to four of
// them: 0xa0 becomes "U+00A0".
QString unicodeSpaceRow(ushort space)
{
    return QStringLiteral("U+%1").arg(space, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// QtTest calls the private slots in the order they are declared, and a slot named x_data supplies
// the rows for slot x. Since the database outlives each test, a test has to leave its rows as it
// found them: later tests count on four units, three of them in lot 42.
class TestPagrexSqlDataSource : public QObject
{
    Q_OBJECT

private:
    // A source on the test connection with its statement evaluated.
    PagrexSQLDataSource *makeSource(const QString &spec, const QString &id = QStringLiteral("ds"))
    {
        // The source is built on the current m_def, so its pointer must not be used after
        // cleanup() has reset that definition. The spec and the error sink are set before
        // evaluateSpec(), which reads the spec and fills the bound values; statements() counts
        // those before it opens anything.
        auto *source = new PagrexSQLDataSource(m_def.get());
        source->setId(id);
        source->origin().spec = spec;
        source->setErrorSink(&m_def->error());
        source->evaluateSpec(&m_evaluator);
        return source;
    }
    // The login details may be set after makeSource() has evaluated the spec, as they matter only
    // when the source is opened. The connection's name is joined from connectionId and the
    // source's id: "ext" and "u" give "ext_u". Two sources with the same pair therefore compete
    // for one name.
    PagrexSQLDataSource *makeExternal(const QString &id, const QString &driver = QStringLiteral("QMYSQL"))
    {
        auto *source = makeSource(QStringLiteral("SELECT UnitID FROM Units"), id);
        source->origin().connectionKind = PagrexDataSource::ExternalConnection;
        source->origin().connectionId = QStringLiteral("ext");
        source->setDriverName(driver);
        source->setHostName(TestDb::server().host);
        source->setPort(QString::number(TestDb::server().port));
        source->setDatabaseName(m_database);
        source->setUserName(QLatin1String(ZlcSecrets::kManagerAccount));
        source->setPassword(QLatin1String(ZlcSecrets::kManagerPasswordDefault));
        return source;
    }
    // The same units in an SQLite file of the template's own connection.
    PagrexSQLDataSource *makeLite(const QString &spec)
    {
        // The file is filled on the first call and reused by later ones, since m_dir lasts as long
        // as the test object.
        const QString file = m_dir.filePath(QStringLiteral("units.sqlite"));
        if (!QFileInfo::exists(file)) {
            QSqlDatabase lite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            lite.setDatabaseName(file);
            QSqlQuery query(lite);
            // The steps are chained with &&, so a failed one skips the rest and leaves filled
            // false. The rows repeat the unit and lot numbers of the server's table, so that the
            // same SELECT gives the same answers on both drivers.
            const bool filled = lite.open()
                && query.exec(QStringLiteral("CREATE TABLE Units (UnitID INTEGER PRIMARY KEY, LotID INTEGER)"))
                && query.exec(QStringLiteral("INSERT INTO Units VALUES (1001, 42), (1002, 42), (1003, 42), (2001, 43)"));
            // Qt wants no query or database object left on a connection when it is removed;
            // otherwise it warns that the connection is still in use. Both are therefore
            // overwritten with empty objects first.
            query = QSqlQuery();
            lite = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("fill"));
            if (!filled)
                return nullptr;
        }
        auto *source = makeSource(spec, QStringLiteral("lite"));
        source->origin().connectionKind = PagrexDataSource::ExternalConnection;
        source->origin().connectionId = QStringLiteral("ext");
        source->setDriverName(QStringLiteral("QSQLITE"));
        source->setDatabaseName(file);
        return source;
    }
    // Reads from the current position to the end and leaves the cursor there. To get all rows,
    // call it on a source just opened or just run again with update().
    QStringList column(PagrexSQLDataSource *source, const QString &name)
    {
        QStringList values;
        while (source->next())
            values << source->value(name).toString();
        return values;
    }
    QString error() const { return m_def->error().message(); }
    // Searches Qt's list of connection names, which covers the whole process. The prefix comes
    // from the "ext" that makeExternal() and makeLite() set as connectionId, so the test's own
    // sessions and the "fill" connection do not count.
    bool noExternalConnection() const
    {
        const QStringList names = QSqlDatabase::connectionNames();
        for (const QString &name : names) {
            if (name.startsWith(QLatin1String("ext_")))
                return false;
        }
        return true;
    }

    // Replaced before each test function or data row. The evaluator is handed a plain pointer to
    // it, so whoever replaces it must also call setReportDef() again, as init() does.
    std::unique_ptr<PagrexDef> m_def;
    PagrexEvaluator m_evaluator;
    // Created once in initTestCase(); both sessions and the external sources connect to this same
    // database.
    QString m_database;
    QTemporaryDir m_dir;

private slots:
    // The database has to exist before the two sessions are opened on it, and the second session
    // has to be open before it can create the sequence.
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_database = TestDb::createDatabase({QStringLiteral("tests/report/engine/run/data/units.sql")});
        QVERIFY(!m_database.isEmpty());
        QVERIFY(TestDb::open(TestDb::privateConnection(), m_database).isOpen());
        QVERIFY(TestDb::open(kSecond, m_database).isOpen());
        // NOCACHE makes each value taken show up at once in next_not_cached_value. With a cache
        // that column moves only when a new block is reserved, and a single NEXTVAL could go
        // unnoticed.
        QVERIFY(TestDb::exec(QStringLiteral("CREATE SEQUENCE Seq_Check NOCACHE"), kSecond));
    }
    // Runs before each test function and each data row, so parameters and error texts of one row
    // cannot reach the next. The connection named here is the one on which the sources from
    // makeSource() run unless they are given their own.
    void init()
    {
        m_def = std::make_unique<PagrexDef>();
        m_def->setProgramContext(QString(), QByteArray(), TestDb::privateConnection());
        m_evaluator.setReportDef(m_def.get());
    }
    // The definition goes first and the check follows, so a connection that outlives its report
    // fails the test. QtTest calls this even when the test itself returned early on a failed
    // check.
    void cleanup()
    {
        m_def.reset();
        QVERIFY(noExternalConnection());
    }

    // The bound values are counted before the source is opened, so boundCount applies to failing
    // rows too: the refused DELETE has no token and binds 0, the statement with an unknown column
    // binds 1. An empty serials list together with opens = true means that the statement ran and
    // found no row.
    void statements_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("boundCount");
        QTest::addColumn<QStringList>("serials");
        QTest::addColumn<QString>("message");
        const QString list = QStringLiteral("SELECT SerialNumber FROM Units WHERE UnitID IN ( $P{UnitIDList} ) ORDER BY UnitID");
        QTest::newRow("id list binds one value per id")
            << list << "UnitIDList" << QVariant(QStringLiteral("1001,1002,1003")) << true << 3
            << QStringList{"SN-A1001", "SN-B1002", "SN-C1003"} << QString();
        // The serials come back in the order of ORDER BY, not of the list: " 1003 , 1001" binds
        // two values and gives SN-A1001 first.
        QTest::newRow("list items are trimmed")
            << list << "UnitIDList" << QVariant(QStringLiteral(" 1003 , 1001")) << true << 2
            << QStringList{"SN-A1001", "SN-C1003"} << QString();
        // The text is split at its comma only, into "1001" and "0) OR (1=1". The second part is
        // bound like the first; compared with the numeric UnitID it counts as 0, which is no
        // unit's id, so one row is left.
        QTest::newRow("an injected list item stays a value")
            << list << "UnitIDList" << QVariant(QStringLiteral("1001,0) OR (1=1")) << true << 2
            << QStringList{"SN-A1001"} << QString();
        // Inside quotes the token stands for one value: the text holds a comma, yet only 1 value
        // is bound. The second condition brings in unit 1003, so that a row shows that the
        // statement really ran.
        QTest::newRow("quoted token with an apostrophe binds the whole text")
            << "SELECT SerialNumber FROM Units WHERE Model = '$P{Name}' OR UnitID = 1003" << "Name"
            << QVariant(QStringLiteral("O'Brien's, \"x\"")) << true << 1 << QStringList{"SN-C1003"} << QString();
        QTest::newRow("integer parameter")
            << "SELECT SerialNumber FROM Units WHERE LotID = $P{LotID} ORDER BY UnitID" << "LotID" << QVariant(43)
            << true << 1 << QStringList{"SN-X2001"} << QString();
        // A parameter that the report does not define is no error: one value is still bound, the
        // statement runs and no serial number matches it.
        QTest::newRow("unknown parameter binds N/A")
            << "SELECT SerialNumber FROM Units WHERE SerialNumber = $P{Missing}" << "Other" << QVariant(1) << true
            << 1 << QStringList() << QString();
        // The first word is found behind the leading blanks and named in capitals, while the
        // statement is quoted as written, blanks included.
        QTest::newRow("delete after blanks is refused")
            << "  delete from Units" << "X" << QVariant(1) << false << 0 << QStringList()
            << "Not a valid SQL statement:   delete from Units\n"
               "it starts with DELETE; only SELECT, WITH … SELECT, SHOW, DESCRIBE and EXPLAIN statements are run.";
        QTest::newRow("truncate is refused")
            << "TRUNCATE Units" << "X" << QVariant(1) << false << 0 << QStringList()
            << "Not a valid SQL statement: TRUNCATE Units\n"
               "it starts with TRUNCATE; only SELECT, WITH … SELECT, SHOW, DESCRIBE and EXPLAIN statements are run.";
        // The first word is looked for after the leading comment, so this counts as a SELECT, and
        // the trailing comment does not get in the way of the bound value.
        QTest::newRow("a bound value after a comment stays a read")
            << "/* serials */ SELECT SerialNumber FROM Units WHERE UnitID = $P{X} -- one" << "X" << QVariant(1003)
            << true << 1 << QStringList{"SN-C1003"} << QString();
        // The message is the server's own text followed by the statement as it was sent, with a
        // question mark where the token stood.
        QTest::newRow("server error and statement")
            << "SELECT Nope FROM Units WHERE UnitID = $P{X}" << "X" << QVariant(1) << false << 1 << QStringList()
            << "Unknown column 'Nope' in 'SELECT'\nSELECT Nope FROM Units WHERE UnitID = ?";
    }
    void statements()
    {
        QFETCH(QString, spec);
        QFETCH(QString, parameter);
        QFETCH(QVariant, value);
        QFETCH(bool, opens);
        QFETCH(int, boundCount);
        QFETCH(QStringList, serials);
        QFETCH(QString, message);
        // Has to come before makeSource(), which evaluates the tokens at once; a parameter added
        // later would count as unknown.
        m_def->addParameter(parameter, value);
        PagrexSQLDataSource *source = makeSource(spec);
        QCOMPARE(source->boundValues().size(), boundCount);
        QCOMPARE(source->open(), opens);
        QCOMPARE(error(), message);
        // A source that failed to open keeps no query and does not mark its cursor as opened,
        // whether its own check refused the statement or the server did.
        if (!opens) {
            QVERIFY(!source->query());
            QVERIFY(!source->cursor().opened);
            return;
        }
        QCOMPARE(source->size(), serials.size());
        QCOMPARE(column(source, QStringLiteral("SerialNumber")), serials);
        // The parameter's text never reached the statement.
        QVERIFY(!source->workingStatement().contains(value.toString()));
    }

    // START TRANSACTION would commit what the program has open on the
    // connection: the source refuses to run there and leaves it open.
    void openTransactionIsLeftAlone()
    {
        QSqlDatabase db = QSqlDatabase::database(TestDb::privateConnection());
        // The transaction is begun on the very connection that the source will use, and the UPDATE
        // gives it a change that could be committed by mistake.
        QVERIFY(db.transaction());
        QVERIFY(TestDb::exec(QStringLiteral("UPDATE Units SET Model = 'pending' WHERE UnitID = 1001"), TestDb::privateConnection()));
        PagrexSQLDataSource *source = makeSource(QStringLiteral("SELECT SerialNumber FROM Units"));
        QVERIFY(!source->open());
        QVERIFY2(error().startsWith(QLatin1String("The connection has a transaction open")), qPrintable(error()));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT @@in_transaction"), TestDb::privateConnection()).toInt(), 1);
        QVERIFY(db.rollback());
        // This count shows that the transaction was still the program's own: had the source
        // committed it, the rollback would have come too late and the count would be 1.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE Model = 'pending'"), TestDb::privateConnection())
                     .toInt(),
                 0);
        // Outside a transaction the same source runs and leaves none open.
        PagrexSQLDataSource *again = makeSource(QStringLiteral("SELECT SerialNumber FROM Units"), QStringLiteral("b"));
        QVERIFY(again->open());
        QCOMPARE(again->size(), 4);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT @@in_transaction"), TestDb::privateConnection()).toInt(), 0);
    }

    // The {ID} token takes the link's foreignKeyValue, read at open() and again at each update(),
    // so moving to another parent needs no new evaluation of the spec. The key is bound as a
    // value: "1 OR 1=1" compares as 1 and finds no device, whereas pasted into the statement it
    // would return all of them.
    void childStatementRunsPerParentKey()
    {
        PagrexSQLDataSource *child = makeSource(
            QStringLiteral("SELECT Serial FROM Units_Devices WHERE UnitID = {ID} ORDER BY Serial"), QStringLiteral("dev"));
        child->link().foreignKeyValue = QStringLiteral("1001");
        QVERIFY(child->open());
        QCOMPARE(column(child, QStringLiteral("Serial")), (QStringList{"D-1001-1", "D-1001-2"}));
        child->link().foreignKeyValue = QStringLiteral("1003");
        QVERIFY(child->update());
        QCOMPARE(column(child, QStringLiteral("Serial")), (QStringList{"D-1003-1", "D-1003-2"}));
        child->link().foreignKeyValue = QStringLiteral("1 OR 1=1");
        QVERIFY(child->update());
        QCOMPARE(child->size(), 0);
    }

    // The message is compared after the last attempt to open. In the first row that is the second
    // source's failure, in the other row the first source's.
    void externalConnections_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("firstOpens");
        QTest::addColumn<QString>("message");
        QTest::newRow("second with the same id") << "QMYSQL" << true << "Database connection ID ext_u is already used.";
        QTest::newRow("unknown driver") << "QNOPE" << false << "Could not load database driver: QNOPE";
    }
    void externalConnections()
    {
        QFETCH(QString, driver);
        QFETCH(bool, firstOpens);
        QFETCH(QString, message);
        // The expected warnings have to be announced before open() sets them off, and QtTest fails
        // the test if one of them does not come. The list of drivers differs between machines,
        // hence the open pattern.
        if (driver == QLatin1String("QNOPE")) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QSqlDatabase: QNOPE driver not loaded"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QSqlDatabase: available drivers: .*"));
        }
        PagrexSQLDataSource *first = makeExternal(QStringLiteral("u"), driver);
        QCOMPARE(first->open(), firstOpens);
        if (firstOpens) {
            QCOMPARE(first->size(), 4);
            // The name "ext_u" belongs to the first source until it closes. The second one must
            // fail without taking that connection away, which is why the first is closed only
            // afterwards and must still succeed.
            PagrexSQLDataSource *second = makeExternal(QStringLiteral("u"), driver);
            QVERIFY(!second->open());
            QVERIFY(first->close());
        }
        QCOMPARE(error(), message);
        QVERIFY(noExternalConnection());
    }

    void externalLoginFailureLeavesNoConnection()
    {
        PagrexSQLDataSource *source = makeExternal(QStringLiteral("bad"));
        // Replaces the password that makeExternal() has set; this works because nothing connects
        // before open().
        source->setPassword(QStringLiteral("wrong"));
        QVERIFY(!source->open());
        QVERIFY(error().contains(QLatin1String("Access denied")));
        // The error text may end up in front of a user, so it must not repeat the password that
        // was tried.
        QVERIFY(!error().contains(QLatin1String("wrong")));
        // Checked while the source still exists: a failed open() has to remove the connection's
        // name itself and not leave that to the end of the report.
        QVERIFY(noExternalConnection());
    }

    void constantColumnsAndMissingNames()
    {
        PagrexSQLDataSource *source = makeSource(QStringLiteral("SELECT UnitID FROM Units ORDER BY UnitID"));
        QVERIFY(source->open());
        QVERIFY(source->next());
        bool found = false;
        // The name "1" is answered with the text "0" and counts as found, although the statement
        // selects nothing but UnitID.
        QCOMPARE(source->value(QStringLiteral("1"), &found), QVariant(QStringLiteral("0")));
        QVERIFY(found);
        // The warning names the source by its id, here the "ds" that makeSource() uses by default,
        // and must be announced before the call that prints it.
        QTest::ignoreMessage(QtWarningMsg, "Column 'Nope' not found in ds");
        QVERIFY(!source->value(QStringLiteral("Nope"), &found).isValid());
        QVERIFY(!found);
        // With -5 as the row, value() answers with the column's name instead of a value from a
        // row.
        QCOMPARE(source->value(0, &found, -5), QVariant(QStringLiteral("UnitID")));
    }

    // A forward-only source can go back by one row and no further. The rows are 1001, 1002 and
    // 1003: from 1003 it steps back to 1002, but 1001 is gone by then. A refused step leaves the
    // position alone, so next() goes on to 1003, and a next() past the end still shows 1003.
    void forwardOnlyLookBack()
    {
        PagrexSQLDataSource *source = makeSource(
            QStringLiteral("SELECT UnitID FROM Units WHERE LotID = 42 ORDER BY UnitID"));
        source->setForwardOnly(true);
        QVERIFY(source->open());
        QVERIFY(source->next());
        QVERIFY(!source->first()); // the first row has been read
        QVERIFY(source->next());
        QVERIFY(source->next());
        QCOMPARE(source->value(0).toInt(), 1003);
        QVERIFY(source->previous());
        QCOMPARE(source->value(0).toInt(), 1002);
        QVERIFY(!source->previous());
        QVERIFY(source->next());
        QCOMPARE(source->value(0).toInt(), 1003);
        QVERIFY(!source->next());
        QCOMPARE(source->value(0).toInt(), 1003);
    }

    // What a run reading forward for itself answers, step by step, is what
    // the scrollable source answers; it stays forward only while nothing
    // asks for a row it has let go of. A look ahead needs the driver's row
    // count, which SQLite does not give.
    void readForRunAnswersAsScrollable_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("staysForward");
        // The driver's name goes in front of each row name to keep the names distinct. Lot 42 has
        // three units, so seek:0 to seek:2 are its rows and a third "next" after "first" runs past
        // the end.
        for (const QString &driver : {QStringLiteral("QMYSQL"), QStringLiteral("QSQLITE")}) {
            const QByteArray tag = driver.toLatin1() + ": ";
            const bool counts = driver == QLatin1String("QMYSQL");
            QTest::newRow(tag + "row by row past the end") << driver << "42" << "first next next next next valid" << true;
            QTest::newRow(tag + "one row back and on") << driver << "42" << "first next prev next next next" << true;
            // With the third row read, only the second is still held. The first "prev" can be
            // answered from it, the second asks for row 0 and ends the forward reading; "one row
            // back and on" never goes that far.
            QTest::newRow(tag + "two rows back") << driver << "42" << "first next next prev prev next" << false;
            QTest::newRow(tag + "back past the end") << driver << "42" << "first next next next prev valid" << false;
            QTest::newRow(tag + "first row again") << driver << "42" << "first next next first next" << false;
            QTest::newRow(tag + "first row while on it") << driver << "42" << "first first next" << true;
            QTest::newRow(tag + "seek the current row") << driver << "42" << "first next seek:1 next" << true;
            QTest::newRow(tag + "seek an earlier row") << driver << "42" << "first next next seek:0 next" << false;
            QTest::newRow(tag + "seek before the first row") << driver << "42" << "first seek:-1 next next" << false;
            // After the end, the last row is the one read most recently, so it can be given again
            // without a scrollable query. In the next row "last" jumps over rows not yet read, and
            // "prev" then asks for one of them.
            QTest::newRow(tag + "last row after the end") << driver << "42" << "first next next next last valid" << true;
            QTest::newRow(tag + "last row ahead") << driver << "42" << "first last prev" << false;
            QTest::newRow(tag + "back before any row") << driver << "42" << "prev next" << true;
            QTest::newRow(tag + "look ahead") << driver << "42" << "first ahead next ahead next ahead" << counts;
            // Running the query again starts a new result, so its first row may be asked for
            // again, unlike in "first row again".
            QTest::newRow(tag + "query run again") << driver << "42" << "first next next again first next" << true;
            QTest::newRow(tag + "empty result") << driver << "0" << "ahead first next last valid prev" << true;
        }
    }
    void readForRunAnswersAsScrollable()
    {
        QFETCH(QString, driver);
        QFETCH(QString, lot);
        QFETCH(QString, steps);
        QFETCH(bool, staysForward);
        const QString spec = QStringLiteral("SELECT UnitID FROM Units WHERE LotID = %1 ORDER BY UnitID").arg(lot);
        // Notes for each step its name, its answer, the value of column 0 and whether that was
        // found, such as "next 1 1002 1". The value is read after failed steps too, so both
        // readings must also agree on what they show before the first row and past the end. For
        // "seek:-1", mid(5) leaves "-1".
        const auto trace = [&steps](PagrexSQLDataSource *source) {
            QStringList answers;
            for (const QString &step : steps.split(QLatin1Char(' '))) {
                bool answer = false;
                if (step == QLatin1String("first"))
                    answer = source->first();
                else if (step == QLatin1String("next"))
                    answer = source->next();
                else if (step == QLatin1String("prev"))
                    answer = source->previous();
                else if (step == QLatin1String("last"))
                    answer = source->last();
                else if (step == QLatin1String("ahead"))
                    answer = source->hasNext();
                else if (step == QLatin1String("valid"))
                    answer = source->isValid();
                else if (step == QLatin1String("again"))
                    answer = source->update();
                else if (step.startsWith(QLatin1String("seek:")))
                    answer = source->seek(step.mid(5).toInt());
                bool found = false;
                const QVariant value = source->value(0, &found);
                answers << QStringLiteral("%1 %2 %3 %4").arg(step).arg(answer).arg(value.toString()).arg(found);
            }
            return answers;
        };
        // Indexed by forRun: 0 is the scrollable reading, which serves as the standard, and 1 the
        // reading for a run.
        QStringList readings[2];
        for (bool forRun : {false, true}) {
            PagrexSQLDataSource *source = driver == QLatin1String("QSQLITE") ? makeLite(spec) : makeSource(spec);
            QVERIFY2(source, qPrintable(error()));
            // Has to be set before open(): the query created there is already checked for its
            // direction in the next lines.
            source->setReadForwardForRun(forRun);
            QVERIFY2(source->open(), qPrintable(error()));
            QCOMPARE(source->query()->isForwardOnly(), forRun);
            readings[forRun] = trace(source);
            if (forRun)
                QCOMPARE(source->query()->isForwardOnly(), staysForward);
            // Both rounds use the same id, so the first source must give up its connection before
            // the second opens; for SQLite the name would otherwise still be taken.
            source->close();
        }
        QCOMPARE(readings[true], readings[false]);
    }

    // On an empty result the normal source still knows the column and reports it as found, with an
    // invalid value. The forward-only source reports it as not found.
    void emptyResultValues_data()
    {
        QTest::addColumn<bool>("forwardOnly");
        QTest::addColumn<bool>("found");
        QTest::newRow("normal") << false << true;
        QTest::newRow("forward only") << true << false;
    }
    void emptyResultValues()
    {
        QFETCH(bool, forwardOnly);
        QFETCH(bool, found);
        PagrexSQLDataSource *source = makeSource(QStringLiteral("SELECT UnitID FROM Units WHERE LotID = 0"));
        source->setForwardOnly(forwardOnly);
        QVERIFY(source->open());
        QVERIFY(!source->next());
        // Starts as the opposite of what is expected, so that the comparison holds only if value()
        // really writes the flag.
        bool wasFound = !found;
        QVERIFY(!source->value(QStringLiteral("UnitID"), &wasFound).isValid());
        QCOMPARE(wasFound, found);
    }

    // Statements that the server reads as more than they seem to hold. Each
    // is refused with its reason, or it runs and leaves nothing behind: no
    // variable changed on its connection (the program's own sources read
    // @pRefurb there to choose the audit), no lock held or let go, no
    // sequence moved on, no row changed, as the second session sees it.
    void readsLeaveNothingBehind_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal"); // the start of the reason; empty: run
        QTest::addColumn<bool>("opens");      // when run
        // These are the beginnings of the reasons as the source words them; the test looks for
        // them right after the line break in the message, so the wording must match.
        const QString into = QStringLiteral("it writes its result somewhere (INTO).");
        const QString assigns = QStringLiteral("it assigns a variable (:=).");
        const QString lock = QStringLiteral("it takes or releases a lock");
        const QString sequence = QStringLiteral("it moves a sequence on");
        const QString rowLock = QStringLiteral("it locks the rows it reads");
        const QString code = QStringLiteral("it holds a comment that the server runs as code");
        // A number ends where it can go no further, so the server reads "1.5INTO" as 1.5 followed
        // by the word INTO. The source has to split these literals the same way or it would miss
        // the INTO.
        QTest::newRow("decimal glued to INTO") << "SELECT 1.5INTO @v" << into << false;
        QTest::newRow("exponent glued to INTO") << "SELECT 1e5INTO @v" << into << false;
        QTest::newRow("signed exponent glued to INTO") << "SELECT 1E-5INTO @v" << into << false;
        QTest::newRow("number ending in a point glued to INTO") << "SELECT 1.INTO @v" << into << false;
        QTest::newRow("number from its point glued to INTO") << "SELECT .5INTO @v" << into << false;
        QTest::newRow("hex text glued to INTO") << "SELECT X'4A'INTO @v" << into << false;
        QTest::newRow("NULL shortcut glued to INTO") << "SELECT \\NINTO @v" << into << false;
        // Here the letters after the digits turn the whole into one name, so there is no INTO to
        // refuse. The source passes the statement on and the server rejects it: no refusal, yet it
        // does not open.
        QTest::newRow("hex glued to a word is a name") << "SELECT 0x4AINTO @v" << "" << false;
        QTest::newRow("bits glued to a word are a name") << "SELECT 0b1INTO @v" << "" << false;
        QTest::newRow("into a variable") << "SELECT SerialNumber FROM Units WHERE UnitID = 1001 INTO @v" << into
                                         << false;
        QTest::newRow("into a dump file") << "SELECT 1 INTO DUMPFILE '/tmp/stalwen-examiner-dump'" << into << false;
        // A character beyond ASCII after "--" is part of a name to the
        // server: here an alias of Units, so that the INTO runs.
        const ushort spaces[] = {0x85,   0xa0,   0x1680, 0x180e, 0x2000, 0x2001, 0x2002, 0x2003,
                                 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200a, 0x200b,
                                 0x2028, 0x2029, 0x202f, 0x205f, 0x3000, 0xfeff};
        for (const ushort space : spaces) {
            // The character is used twice, as the alias and in front of ".UnitID", so the server
            // reads a double minus and a column. A check that took it for a blank would see a
            // comment up to the end of the line and overlook the INTO.
            const QString blank(QChar{space});
            QTest::newRow(qPrintable("-- before " + unicodeSpaceRow(space)))
                << "SELECT UnitID --" + blank + ".UnitID FROM Units " + blank + " WHERE UnitID = 1001 INTO @v" << into
                << false;
        }
        // Every byte up to a blank, and DEL, makes "--" a comment.
        for (ushort c = 1; c <= 0x20; ++c) {
            const bool lineFeed = c == '\n';
            QTest::newRow(qPrintable(QStringLiteral("-- before byte %1").arg(c, 2, 16, QLatin1Char('0'))))
                << "SELECT 2 --" + QString(QChar{c}) + "INTO @v" << (lineFeed ? into : QString()) << true;
        }
        QTest::newRow("-- before DEL") << "SELECT 2 --\x7fINTO @v" << "" << true;
        // Unlike "--", the # starts a comment whatever follows it.
        QTest::newRow("# before a no-break space") << QString::fromUtf8("SELECT 2 #\u00a0INTO @v") << "" << true;
        // The server runs what stands in such a comment, so the comment itself is the reason for
        // refusal and its contents are not judged.
        QTest::newRow("executable comment") << "SELECT 1 /*!INTO @v*/" << code << false;
        QTest::newRow("executable comment with a version") << "SELECT 1 /*!50000 INTO @v*/" << code << false;
        QTest::newRow("executable comment of MariaDB") << "SELECT 1 /*M! INTO @v*/" << code << false;
        QTest::newRow("the audit variable") << "SELECT @pRefurb := 1" << assigns << false;
        QTest::newRow("assignment without blanks") << "SELECT @v:=1" << assigns << false;
        QTest::newRow("assignment to a back-quoted variable") << "SELECT @`v` := 1" << assigns << false;
        QTest::newRow("assignment to a quoted variable") << "SELECT @'pRefurb':=1" << assigns << false;
        QTest::newRow("assignment in a subquery") << "SELECT (SELECT @v := 2)" << assigns << false;
        QTest::newRow("assignment in a condition's subquery")
            << "SELECT UnitID FROM Units WHERE UnitID IN (SELECT @pRefurb := 1001)" << assigns << false;
        QTest::newRow("assignment in a function argument") << "SELECT CONCAT('a', @v := 3)" << assigns << false;
        QTest::newRow("assignment in a condition") << "SELECT IF(@pRefurb := 1, 1, 0)" << assigns << false;
        // With a blank in between this is no assignment, so the source lets it pass and the server
        // reports the error.
        QTest::newRow("colon and equals apart") << "SELECT @v: =1" << "" << false;
        QTest::newRow("comparison with a variable") << "SELECT @v = 1, @pRefurb" << "" << true;
        QTest::newRow("get_lock") << "SELECT GET_LOCK('x', 0)" << lock << false;
        QTest::newRow("get_lock in a subquery") << "SELECT (SELECT GET_LOCK('x', 0))" << lock << false;
        QTest::newRow("get_lock in a condition's subquery")
            << "SELECT UnitID FROM Units WHERE UnitID IN (SELECT GET_LOCK('x', 0))" << lock << false;
        // Back quotes or a blank before the bracket do not hide the function's name from the
        // check.
        QTest::newRow("get_lock back-quoted") << "SELECT `get_lock`('x', 0)" << lock << false;
        QTest::newRow("get_lock with a blank before its bracket") << "SELECT get_lock ('x', 0)" << lock << false;
        QTest::newRow("release_lock") << "SELECT RELEASE_LOCK('held')" << lock << false;
        QTest::newRow("release_all_locks") << "SELECT RELEASE_ALL_LOCKS()" << lock << false;
        // Asking about a lock takes and releases nothing, so this and the next one run; the same
        // goes for LASTVAL and PREVIOUS VALUE FOR, which do not move the sequence.
        QTest::newRow("is_free_lock") << "SELECT IS_FREE_LOCK('x')" << "" << true;
        QTest::newRow("is_used_lock") << "SELECT IS_USED_LOCK('held')" << "" << true;
        QTest::newRow("nextval") << "SELECT NEXTVAL(Seq_Check)" << sequence << false;
        QTest::newRow("next value for") << "SELECT NEXT VALUE FOR Seq_Check" << sequence << false;
        QTest::newRow("setval") << "SELECT SETVAL(Seq_Check, 100)" << sequence << false;
        QTest::newRow("lastval") << "SELECT LASTVAL(Seq_Check), PREVIOUS VALUE FOR Seq_Check" << "" << true;
        // With an argument the function stores that value as the session's last inserted id, so
        // later reads would get 77; without one it only reads.
        QTest::newRow("last_insert_id with a value") << "SELECT LAST_INSERT_ID(77)"
                                                     << "it replaces the last inserted id" << false;
        QTest::newRow("last_insert_id") << "SELECT LAST_INSERT_ID()" << "" << true;
        QTest::newRow("for update") << "SELECT UnitID FROM Units FOR UPDATE" << rowLock << false;
        QTest::newRow("lock in share mode") << "SELECT UnitID FROM Units LOCK IN SHARE MODE" << rowLock << false;
    }
    void readsLeaveNothingBehind()
    {
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        QFETCH(bool, opens);
        const QString own = TestDb::privateConnection();
        // Gives both variables known values, so that a change by the statement shows in the checks
        // below. The lock 'held' is there to be released by mistake, while 'x' stays free to be
        // taken by mistake.
        QVERIFY(TestDb::exec(QStringLiteral("SET @v = 'before', @pRefurb = 0"), own));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT GET_LOCK('held', 0)"), own).toInt(), 1);
        const QVariant session = TestDb::scalar(QStringLiteral("SELECT CONNECTION_ID()"), own);
        const QVariant lastId = TestDb::scalar(QStringLiteral("SELECT LAST_INSERT_ID()"), own);
        // A fingerprint of the table: the row count and the checksums of the rows combined by XOR,
        // which does not depend on the order in which the rows are read.
        const QString rowsQuery = QStringLiteral(
            "SELECT CONCAT(COUNT(*), '/', BIT_XOR(CRC32(CONCAT_WS('|', UnitID, LotID, SerialNumber, Model)))) "
            "FROM Units");
        const QString sequenceQuery = QStringLiteral("SELECT next_not_cached_value FROM Seq_Check");
        const QVariant rows = TestDb::scalar(rowsQuery, kSecond);
        const QVariant sequence = TestDb::scalar(sequenceQuery, kSecond);

        // A failed QCOMPARE returns from the function at once. The guard still releases the lock,
        // which would otherwise stay on this connection for the rows that follow.
        auto releaseLocks = qScopeGuard([&own] { TestDb::exec(QStringLiteral("DO RELEASE_ALL_LOCKS()"), own); });

        PagrexSQLDataSource *source = makeSource(sql);
        const bool opened = source->open();
        // The message is kept before close(), and the checks run after it, so they see the session
        // as a complete use of the source leaves it, with no transaction open.
        const QString message = error();
        source->close();

        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT @v"), own).toString(), QStringLiteral("before"));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT @pRefurb"), own).toInt(), 0);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT LAST_INSERT_ID()"), own), lastId);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT @@in_transaction"), own).toInt(), 0);
        QVERIFY(TestDb::scalar(QStringLiteral("SELECT IS_USED_LOCK('x')"), kSecond).isNull());
        // IS_USED_LOCK gives the connection id of the holder, or NULL if the lock is free. The
        // result must therefore still be the id of the first session.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT IS_USED_LOCK('held')"), kSecond), session);
        QCOMPARE(TestDb::scalar(sequenceQuery, kSecond), sequence);
        QCOMPARE(TestDb::scalar(rowsQuery, kSecond), rows);
        // Without a refusal the statement may still fail, but then with the server's message; a
        // message from the source's own check would mean that it had refused a harmless read.
        if (refusal.isEmpty()) {
            QCOMPARE(opened, opens);
            QVERIFY2(!message.startsWith(QLatin1String("Not a valid SQL statement")), qPrintable(message));
        } else {
            QVERIFY(!opened);
            QVERIFY2(message.startsWith(QLatin1String("Not a valid SQL statement: ")), qPrintable(message));
            QVERIFY2(message.contains(QLatin1Char('\n') + refusal), qPrintable(message));
        }
    }

    // Only the words between SELECT and FROM count. "as" is left out, as are "2x" and "12", which
    // start with a digit; the qualifier "u" is kept as a word of its own. "unitid" repeats
    // "UnitID" in another case, so only the first spelling stays.
    void selectListWords()
    {
        QCOMPARE(PagrexSQLDataSource::selectListWords(
                     QStringLiteral("select UnitID, u.Model as m, 2x, 12, unitid FROM Units")),
                 (QStringList{"UnitID", "u", "Model", "m"}));
    }
};

QTEST_MAIN(TestPagrexSqlDataSource)
#include "tst_pagrexsqldatasource.moc"
