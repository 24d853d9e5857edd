// What the statement examiner lets through as one read, and why it refuses
// the rest: comments, quotes and numbers never hide a word from it, and a
// long text costs it time in proportion to its length.
#include "report/engine/pagrexsqlexaminer.h"

#include <QtTest>

#include <ctime>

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
        // What the server reads differently from the words the text seems
        // to hold; the table of the SQL source runs the rest on the server.
        const QString into = QStringLiteral("it writes its result somewhere (INTO).");
        QTest::newRow("fraction and exponent glued to INTO") << "SELECT 1.5e5INTO @v" << into;
        QTest::newRow("bit text glued to INTO") << "SELECT b'01'INTO @v" << into;
        QTest::newRow("INTO glued to its variable") << "SELECT 1 INTO@v" << into;
        QTest::newRow("a line comment ends at a zero character")
            << QString(QStringLiteral("SELECT 1 -- x") + QChar(0) + QStringLiteral(" INTO @v")) << into;
        QTest::newRow("a qualified name may start with digits") << "SELECT t.1e5INTO FROM t" << "";
        QTest::newRow("assignment marks in texts") << "SELECT @v = 1, ':=', '@v := 1'" << "";
        QTest::newRow("get_lock with a comment before its bracket") << "SELECT get_lock /* c */ ('x', 0)"
                                                                    << "it takes or releases a lock (GET_LOCK).";
        QTest::newRow("a column named get_lock") << "SELECT get_lock FROM t" << "";
        QTest::newRow("get_lock in a text") << "SELECT 'GET_LOCK(''x'', 0)'" << "";
        QTest::newRow("last_insert_id with blanks in its brackets") << "SELECT LAST_INSERT_ID( )" << "";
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

    // Token by token as the server splits them: kind letter (W word, N
    // number, S symbol, T text, Q quoted name), a blank, the text.
    void scanSplitsAsTheServer_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("decimal, then a word") << "1.5INTO" << QStringList{"N 1.5", "W INTO"};
        QTest::newRow("exponents, then a word") << "1e5x 1E+5x" << QStringList{"N 1e5", "W x", "N 1E+5", "W x"};
        QTest::newRow("e without digits makes a name") << "1ex 1e+x" << QStringList{"W 1ex", "W 1e", "S +", "W x"};
        QTest::newRow("digits then letters make a name") << "12ab" << QStringList{"W 12ab"};
        QTest::newRow("hex and bits") << "0x1A,0x1g,0b101,0b2,0X1"
                                      << QStringList{"N 0x1A", "S ,", "W 0x1g", "S ,", "N 0b101", "S ,", "W 0b2",
                                                     "S ,", "W 0X1"};
        QTest::newRow("two points") << "1..5" << QStringList{"N 1", "S .", "N .5"};
        QTest::newRow("after a name and a point, a name") << "t.1e5x.y"
                                                          << QStringList{"W t", "S .", "W 1e5x", "S .", "W y"};
        QTest::newRow("after a quoted name and a point, a number") << "`t`.5x"
                                                                   << QStringList{"Q t", "N .5", "W x"};
        QTest::newRow("NULL shortcut") << "\\NINTO \\n" << QStringList{"W \\N", "W INTO", "S \\", "W n"};
        QTest::newRow("characters beyond ASCII belong to names")
            << QString::fromUtf8("a\u00a0b \u2003c")
            << QStringList{QString::fromUtf8("W a\u00a0b"), QString::fromUtf8("W \u2003c")};
        QTest::newRow("assignment is one symbol") << "@v:=1" << QStringList{"S @", "W v", "S :=", "N 1"};
        QTest::newRow("minus minus before a digit") << "1--1" << QStringList{"N 1", "S -", "S -", "N 1"};
        QTest::newRow("minus minus before an em space")
            << QString::fromUtf8("1 --\u2003x") << QStringList{"N 1", "S -", "S -", QString::fromUtf8("W \u2003x")};
        QTest::newRow("comments") << "1 --\x7fx\n2 #\n3 /* 4 */ 5 -- \r6\n7"
                                  << QStringList{"N 1", "N 2", "N 3", "N 5", "N 7"};
        QTest::newRow("form feed and vertical tab are blanks") << "a\fb\vc" << QStringList{"W a", "W b", "W c"};
        QTest::newRow("texts") << "N'a'x'4A'_utf8mb4\"b\""
                               << QStringList{"W N", "T a", "W x", "T 4A", "W _utf8mb4", "T b"};
    }
    void scanSplitsAsTheServer()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, tokens);
        const PagrexSqlExaminer::Scan scan = PagrexSqlExaminer::scan(sql);
        QCOMPARE(scan.fault, QString());
        QStringList got;
        for (const PagrexSqlExaminer::Token &token : scan.tokens)
            got << QString(QLatin1String("WSTQN").at(token.kind)) + QLatin1Char(' ') + token.text;
        QCOMPARE(got, tokens);
    }

    // Long texts are read in time that grows with their length: up to a
    // megabyte each takes under a second of the processor, some ten times
    // what a reading in one pass takes. The processor time of this thread
    // is measured, not the time on the clock, so that other work on a
    // loaded machine does not count. The sizes grow four times at a step,
    // so that a reading that went back over the text from every token
    // fails at a small size instead of taking half an hour at the largest.
    void longTextsTakeLinearTime_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("semicolons") << "SELECT 1" << ";" << "" << "";
        QTest::newRow("semicolons, then a statement") << "SELECT 1" << ";" << "DELETE FROM t"
                                                      << "it holds more than one statement.";
        QTest::newRow("comment openers in a comment") << "SELECT 1 /*" << " /*" << " */" << "";
        QTest::newRow("comment openers left open") << "SELECT 1 " << " /*" << "" << "a comment is not closed.";
        QTest::newRow("line comments") << "SELECT 1 " << "-- x\n" << "" << "";
        QTest::newRow("doubled quotes") << "SELECT '" << "''" << "'" << "";
        QTest::newRow("escaped quotes") << "SELECT '" << "\\'" << "'" << "";
        QTest::newRow("doubled quotes left open") << "SELECT '" << "''" << "" << "a quote is not closed.";
        QTest::newRow("many texts") << "SELECT " << "'a'," << "1" << "";
        QTest::newRow("brackets left open") << "WITH a AS (SELECT " << "(" << "1) SELECT 1"
                                            << "its WITH list is not followed by a SELECT.";
        QTest::newRow("qualified name") << "SELECT " << "a." << "b" << "";
        QTest::newRow("numbers") << "SELECT " << "1e5+" << "1" << "";
        QTest::newRow("blanks beyond ASCII") << "SELECT 1 --" << QString::fromUtf8("\u00a0") << "" << "";
    }
    void longTextsTakeLinearTime()
    {
        QFETCH(QString, head);
        QFETCH(QString, unit);
        QFETCH(QString, tail);
        QFETCH(QString, refusal);
        const double kBoundSeconds = 1.0;
        for (int size = 1 << 14; size <= 1 << 20; size *= 4) {
            const QString sql = head + unit.repeated(size / unit.size()) + tail;
            const double start = threadSeconds();
            const QString got = PagrexSqlExaminer::readRefusal(sql);
            const double spent = threadSeconds() - start;
            if (refusal.isEmpty())
                QCOMPARE(got, QString());
            else
                QVERIFY2(got.startsWith(refusal), qPrintable(got));
            QVERIFY2(spent < kBoundSeconds,
                     qPrintable(QStringLiteral("%1 characters took %2 s").arg(sql.size()).arg(spent)));
        }
    }

private:
    static double threadSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }
};

QTEST_APPLESS_MAIN(tst_PagrexSqlExaminer)
#include "tst_pagrexsqlexaminer.moc"
