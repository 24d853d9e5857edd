// What the statement examiner lets through as one read, and why it refuses
// the rest: comments and quotes never hide a word from it.
#include "report/engine/pagrexsqlexaminer.h"

#include <QtTest>

class tst_PagrexSqlExaminer : public QObject
{
    Q_OBJECT
private slots:
    void readRefusal_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal"); // the start of the reason; empty: a read
        const QString start = QStringLiteral("it starts with ");
        const QString second = QStringLiteral("it holds more than one statement.");
        QTest::newRow("select") << "SELECT * FROM Units WHERE LotID = ?" << "";
        QTest::newRow("select in brackets, union") << "(SELECT 1) UNION (SELECT 2)" << "";
        QTest::newRow("lower case, blanks first") << "  \n select 1" << "";
        QTest::newRow("comments before the select") << "/* c */ -- d\n# e\nSELECT 1" << "";
        QTest::newRow("one trailing semicolon") << "SELECT 1; ;  -- done" << "";
        QTest::newRow("semicolon and comment marks in texts")
            << "SELECT ';DROP TABLE x', \"--\", `a;b` FROM t WHERE m = 'it''s\\';'" << "";
        QTest::newRow("with select") << "WITH RECURSIVE a (n) AS (SELECT 1), b AS (SELECT 2) SELECT * FROM a, b"
                                     << "";
        QTest::newRow("show") << "SHOW TABLES" << "";
        QTest::newRow("describe") << "DESCRIBE Units" << "";
        QTest::newRow("desc") << "desc Units" << "";
        QTest::newRow("explain") << "EXPLAIN SELECT 1" << "";
        QTest::newRow("a minus minus is no comment") << "SELECT 1--1" << "";
        QTest::newRow("block comment then update") << "/* c */ UPDATE Units SET Model = 'x'" << start + "UPDATE";
        QTest::newRow("line comment then update") << "-- c\nUPDATE Units SET Model = 'x'" << start + "UPDATE";
        QTest::newRow("hash comment then delete") << "# c\ndelete from Units" << start + "DELETE";
        QTest::newRow("replace into") << "REPLACE INTO Units (UnitID) VALUES (1)" << start + "REPLACE";
        QTest::newRow("create table") << "CREATE TABLE x (a INT)" << start + "CREATE";
        QTest::newRow("drop table") << "DROP TABLE Units" << start + "DROP";
        QTest::newRow("call") << "CALL p()" << start + "CALL";
        QTest::newRow("set") << "SET @a = 1" << start + "SET";
        QTest::newRow("starts with a text") << "'SELECT' UPDATE" << "it does not start with a keyword";
        QTest::newRow("two statements") << "SELECT 1; DELETE FROM Units" << second;
        QTest::newRow("two selects") << "SELECT 1;SELECT 2" << second;
        QTest::newRow("second statement after a comment") << "SELECT 1; /* x */ DROP TABLE t" << second;
        QTest::newRow("with then delete") << "WITH a AS (SELECT 1) DELETE FROM Units" << "its WITH list";
        QTest::newRow("with then update in brackets") << "WITH a AS (SELECT 1) (UPDATE t SET x = 1)"
                                                      << "its WITH list";
        QTest::newRow("executable comment") << "SELECT 1 /*!50000 , (SELECT 1) */" << "it holds a comment";
        QTest::newRow("executable comment of MariaDB") << "/*M! UPDATE t SET a = 1 */ SELECT 1"
                                                       << "it holds a comment";
        QTest::newRow("into outfile") << "SELECT * FROM Units INTO OUTFILE '/tmp/x'" << "it writes its result";
        QTest::newRow("into a variable") << "select a into @v from t" << "it writes its result";
        QTest::newRow("quote left open") << "SELECT 'a; DELETE FROM t" << "a quote is not closed.";
        QTest::newRow("escaped quote keeps it open") << "SELECT 'a\\'; DELETE FROM t" << "a quote is not closed.";
        QTest::newRow("comment left open") << "SELECT 1 /* ; DELETE" << "a comment is not closed.";
        QTest::newRow("empty") << "" << "it holds no statement.";
        QTest::newRow("only a comment") << "-- SELECT" << "it holds no statement.";
        QTest::newRow("only a semicolon") << " ; " << "it holds no statement.";
    }
    void readRefusal()
    {
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        const QString got = PagrexSqlExaminer::readRefusal(sql);
        if (refusal.isEmpty())
            QCOMPARE(got, QString());
        else
            QVERIFY2(got.startsWith(refusal), qPrintable(got));
    }

    void scanKeepsQuotedTextsApart()
    {
        const PagrexSqlExaminer::Scan scan =
            PagrexSqlExaminer::scan(QStringLiteral("f(`a``b`, 'x''y\\n', \"q\") -- tail"));
        QCOMPARE(scan.fault, QString());
        QStringList texts;
        QList<int> kinds;
        for (const PagrexSqlExaminer::Token &token : scan.tokens) {
            texts << token.text;
            kinds << token.kind;
        }
        using T = PagrexSqlExaminer::Token;
        QCOMPARE(texts, (QStringList{"f", "(", "a`b", ",", "x'yn", ",", "q", ")"}));
        QCOMPARE(kinds, (QList<int>{T::Word, T::Symbol, T::QuotedName, T::Symbol, T::Text, T::Symbol, T::Text,
                                    T::Symbol}));
        QCOMPARE(scan.tokens.at(2).position, 2);
    }
};

QTEST_APPLESS_MAIN(tst_PagrexSqlExaminer)
#include "tst_pagrexsqlexaminer.moc"
