#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexsqldatasource.h"

#include "support/testdb.h"

#include <QSqlDatabase>
#include <QtTest>

#include <memory>

namespace {
}

class TestPagrexSqlDataSource : public QObject
{
    Q_OBJECT

private:
    // A source on the test connection with its statement evaluated.
    PagrexSQLDataSource *makeSource(const QString &spec, const QString &id = QStringLiteral("ds"))
    {
        auto *source = new PagrexSQLDataSource(m_def.get());
        source->setId(id);
        source->origin().spec = spec;
        source->setErrorSink(&m_def->error());
        source->evaluateSpec(&m_evaluator);
        return source;
    }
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
    QStringList column(PagrexSQLDataSource *source, const QString &name)
    {
        QStringList values;
        while (source->next())
            values << source->value(name).toString();
        return values;
    }
    QString error() const { return m_def->error().message(); }
    bool noExternalConnection() const
    {
        const QStringList names = QSqlDatabase::connectionNames();
        for (const QString &name : names) {
            if (name.startsWith(QLatin1String("ext_")))
                return false;
        }
        return true;
    }

    std::unique_ptr<PagrexDef> m_def;
    PagrexEvaluator m_evaluator;
    QString m_database;

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_database = TestDb::createDatabase({QStringLiteral("tests/report/engine/run/data/units.sql")});
        QVERIFY(!m_database.isEmpty());
        QVERIFY(TestDb::open(TestDb::privateConnection(), m_database).isOpen());
    }
    void init()
    {
        m_def = std::make_unique<PagrexDef>();
        m_def->setProgramContext(QString(), QByteArray(), TestDb::privateConnection());
        m_evaluator.setReportDef(m_def.get());
    }
    void cleanup()
    {
        m_def.reset();
        QVERIFY(noExternalConnection());
    }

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
        QTest::newRow("list items are trimmed")
            << list << "UnitIDList" << QVariant(QStringLiteral(" 1003 , 1001")) << true << 2
            << QStringList{"SN-A1001", "SN-C1003"} << QString();
        QTest::newRow("an injected list item stays a value")
            << list << "UnitIDList" << QVariant(QStringLiteral("1001,0) OR (1=1")) << true << 2
            << QStringList{"SN-A1001"} << QString();
        QTest::newRow("quoted token with an apostrophe binds the whole text")
            << "SELECT SerialNumber FROM Units WHERE Model = '$P{Name}' OR UnitID = 1003" << "Name"
            << QVariant(QStringLiteral("O'Brien's, \"x\"")) << true << 1 << QStringList{"SN-C1003"} << QString();
        QTest::newRow("integer parameter")
            << "SELECT SerialNumber FROM Units WHERE LotID = $P{LotID} ORDER BY UnitID" << "LotID" << QVariant(43)
            << true << 1 << QStringList{"SN-X2001"} << QString();
        QTest::newRow("unknown parameter binds N/A")
            << "SELECT SerialNumber FROM Units WHERE SerialNumber = $P{Missing}" << "Other" << QVariant(1) << true
            << 1 << QStringList() << QString();
        QTest::newRow("delete after blanks is refused")
            << "  delete from Units" << "X" << QVariant(1) << false << 0 << QStringList()
            << "Not a valid SQL statement:   delete from Units\n"
               "it starts with DELETE; only SELECT, WITH … SELECT, SHOW, DESCRIBE and EXPLAIN statements are run.";
        QTest::newRow("truncate is refused")
            << "TRUNCATE Units" << "X" << QVariant(1) << false << 0 << QStringList()
            << "Not a valid SQL statement: TRUNCATE Units\n"
               "it starts with TRUNCATE; only SELECT, WITH … SELECT, SHOW, DESCRIBE and EXPLAIN statements are run.";
        QTest::newRow("a bound value after a comment stays a read")
            << "/* serials */ SELECT SerialNumber FROM Units WHERE UnitID = $P{X} -- one" << "X" << QVariant(1003)
            << true << 1 << QStringList{"SN-C1003"} << QString();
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
        m_def->addParameter(parameter, value);
        PagrexSQLDataSource *source = makeSource(spec);
        QCOMPARE(source->boundValues().size(), boundCount);
        QCOMPARE(source->open(), opens);
        QCOMPARE(error(), message);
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
        QVERIFY(db.transaction());
        QVERIFY(TestDb::exec(QStringLiteral("UPDATE Units SET Model = 'pending' WHERE UnitID = 1001"), TestDb::privateConnection()));
        PagrexSQLDataSource *source = makeSource(QStringLiteral("SELECT SerialNumber FROM Units"));
        QVERIFY(!source->open());
        QVERIFY2(error().startsWith(QLatin1String("The connection has a transaction open")), qPrintable(error()));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT @@in_transaction"), TestDb::privateConnection()).toInt(), 1);
        QVERIFY(db.rollback());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE Model = 'pending'"), TestDb::privateConnection())
                     .toInt(),
                 0);
        // Outside a transaction the same source runs and leaves none open.
        PagrexSQLDataSource *again = makeSource(QStringLiteral("SELECT SerialNumber FROM Units"), QStringLiteral("b"));
        QVERIFY(again->open());
        QCOMPARE(again->size(), 4);
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT @@in_transaction"), TestDb::privateConnection()).toInt(), 0);
    }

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
        if (driver == QLatin1String("QNOPE")) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QSqlDatabase: QNOPE driver not loaded"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QSqlDatabase: available drivers: .*"));
        }
        PagrexSQLDataSource *first = makeExternal(QStringLiteral("u"), driver);
        QCOMPARE(first->open(), firstOpens);
        if (firstOpens) {
            QCOMPARE(first->size(), 4);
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
        source->setPassword(QStringLiteral("wrong"));
        QVERIFY(!source->open());
        QVERIFY(error().contains(QLatin1String("Access denied")));
        QVERIFY(!error().contains(QLatin1String("wrong")));
        QVERIFY(noExternalConnection());
    }

    void constantColumnsAndMissingNames()
    {
        PagrexSQLDataSource *source = makeSource(QStringLiteral("SELECT UnitID FROM Units ORDER BY UnitID"));
        QVERIFY(source->open());
        QVERIFY(source->next());
        bool found = false;
        QCOMPARE(source->value(QStringLiteral("1"), &found), QVariant(QStringLiteral("0")));
        QVERIFY(found);
        QTest::ignoreMessage(QtWarningMsg, "Column 'Nope' not found in ds");
        QVERIFY(!source->value(QStringLiteral("Nope"), &found).isValid());
        QVERIFY(!found);
        QCOMPARE(source->value(0, &found, -5), QVariant(QStringLiteral("UnitID")));
    }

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
        bool wasFound = !found;
        QVERIFY(!source->value(QStringLiteral("UnitID"), &wasFound).isValid());
        QCOMPARE(wasFound, found);
    }

    void selectListWords()
    {
        QCOMPARE(PagrexSQLDataSource::selectListWords(
                     QStringLiteral("select UnitID, u.Model as m, 2x, 12, unitid FROM Units")),
                 (QStringList{"UnitID", "u", "Model", "m"}));
    }
};

QTEST_MAIN(TestPagrexSqlDataSource)
#include "tst_pagrexsqldatasource.moc"
