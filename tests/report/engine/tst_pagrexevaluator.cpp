/*
 * Checks how the evaluator expands report expressions: data, parameter, variable and script tokens
 * in text, group keys, conditions, print decisions and running variables. A test builds a fixture
 * whose definition holds a parameter and an open three-row source, hands an expression to the
 * evaluator, then compares the rewritten text or value and often the returned flag. Evaluator,
 * definition and source share state: the source's cursor picks the row, and script errors land in
 * the definition's error object. Table-driven tests take their rows from the matching _data slot.
 * The later tests cover the static helpers and a full pass from XML through a test item.
 */
#include "report/engine/pagrexdatareference.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexexpressionnames.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexvariable.h"
#include "report/engine/pagrexxmldefreader.h"

#include "support/report/pagrextestdatasource.h"
#include "support/report/pagrextesttextitem.h"

#include <QtTest>

#include <memory>

namespace {

// A definition with one open in-memory source "ds" on its first row.
struct Fixture
{
    // The order matters: the source gets its id and error sink before it is registered and opened,
    // and first() puts the cursor on "alpha", which the expected values below rely on.
    Fixture()
    {
        // The first row carries the awkward values: both kinds of quote, a trailing backslash, a
        // line feed and a complete scan token. The other rows leave those columns empty, so a scan
        // over them adds nothing to the output.
        source = new PagrexTestDataSource(
            {"name", "qty", "d", "q", "path", "notes", "scan"},
            {{"alpha", 5, QDate(2021, 3, 15), "He said \"it's\"", "C:\\", "line1\nline2", "$SCAN{ds}z$ENDSCAN{}"},
             {"beta", 7, QDate(2021, 4, 1), "", "", "", ""},
             {"gamma", 9, QDate(2022, 1, 1), "", "", "", ""}},
            &definition);
        source->setId("ds");
        source->setErrorSink(&definition.error());
        definition.sources().addDataSource(source);
        source->open();
        source->first();
        definition.addParameter("title", "Units");
        evaluator.setReportDef(&definition);
    }
    PagrexDef definition;
    PagrexTestDataSource *source;
    // Declared after the definition, so it is destroyed first and its pointer to the definition
    // stays valid for its whole life.
    PagrexEvaluator evaluator;
};

} // namespace

class tst_PagrexEvaluator : public QObject
{
    Q_OBJECT

private slots:
    // The operation column picks the branch in evaluate(): "evaluate" rewrites text, "group"
    // computes a group value, and any other word tests a condition.
    void evaluate_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString e = "evaluate";
        QTest::newRow("column") << e << "$D{ds.name}" << "alpha";
        // A failed lookup becomes N/A in place, while the text around it and the tokens before it
        // keep their results.
        QTest::newRow("column and missing column") << e << "[$D{ds.name}|$D{ds.missing}]" << "[alpha|N/A]";
        QTest::newRow("unknown source") << e << "$D{nosuch.name}" << "N/A";
        QTest::newRow("%CONST") << e << "$D{%CONST}" << "0";
        QTest::newRow("row selected") << e << "$D{ds.name,2}" << "gamma";
        QTest::newRow("parameter") << e << "$P{title}!" << "Units!";
        QTest::newRow("not a parameter") << e << "[$P{x}]" << "[]";
        QTest::newRow("not a variable") << e << "$V{x}" << "#VAR#";
        QTest::newRow("appinfo") << e << "$V{appinfo}" << "Pagrex 2.20.1";
        QTest::newRow("os") << e << "$V{os}" << "0";
        QTest::newRow("pageno without director") << e << "$V{pageno}/$V{pagecount}" << "0/0";
        QTest::newRow("field without field items") << e << "[$F{f1}]" << "[]";
        QTest::newRow("script block") << e << "<%1+1%>x" << "2x";
        QTest::newRow("empty block") << e << "a<%%>b" << "ab";
        // The error's message takes the place of the block in the output.
        QTest::newRow("throwing block") << e << "<%nosuchfunction()%>"
                                        << "ReferenceError: Can't find variable: nosuchfunction";
        // A block whose result is undefined contributes an empty string, not the word "undefined".
        QTest::newRow("undefined block") << e << "[<%var u = 1%>]" << "[]";
        // Blocks of one text share a script scope: the first sets g to 40, and the second reads it
        // to give 42.
        QTest::newRow("global between blocks") << e << "<%var g = 40; g%>-<%g + 2%>" << "40-42";
        // The value holds both ' and ", so whichever quote surrounds the token, the value must be
        // escaped for the script literal. Pasted in raw, it would end the literal early.
        QTest::newRow("both quotes in a block") << e << "<%\"$D{ds.q}\" + '/' + '$D{ds.q}'%>"
                                                << "He said \"it's\"/He said \"it's\"";
        QTest::newRow("trailing backslash in a block") << e << "<%'$D{ds.path}' + 'x'%>" << "C:\\x";
        QTest::newRow("template backslash stays code") << e << "<%'a\\tb' == 'a\\tb' ? 'y' : 'n'%>" << "y";
        // The script builds text that itself looks like a block. It must stay as it is; a second
        // pass would turn it into 2.
        QTest::newRow("block output not rerun") << e << "<%'<' + '%1+1%' + '>'%>" << "<%1+1%>";
        // A raw line feed inside a quoted script literal is a syntax error, so the value has to
        // enter the block as an escape that the script reads back as one line feed.
        QTest::newRow("line feed in a block") << e << "<%'$D{ds.notes}' == 'line1\\nline2' ? 'y' : 'n'%>" << "y";
        // MLTXT turns the line feed into two characters, a backslash and an n, so plain text stays
        // on one line.
        QTest::newRow("MLTXT") << e << "$D{MLTXT(ds.notes)}" << "line1\\nline2";
        // Inside a block the script reads that pair as a single line feed again: 5 + 1 + 5
        // characters give 11. Escaping the backslash a second time would give 12.
        QTest::newRow("MLTXT in a block") << e << "<%\"$D{MLTXT(ds.notes)}\".length%>" << "11";
        // The body is repeated for the three rows, and its data tokens are resolved against the
        // row the scan is on.
        QTest::newRow("scan") << e << "<$SCAN{ds}[$D{ds.name}:$D{ds.qty}]$ENDSCAN{}>"
                              << "<[alpha:5][beta:7][gamma:9]>";
        // The second scan also yields three letters, so it starts from the first row again and not
        // where the first scan left the cursor.
        QTest::newRow("two scans") << e << "$SCAN{ds}a$ENDSCAN{}-$SCAN{ds}b$ENDSCAN{}" << "aaa-bbb";
        // A scan over an unknown source stays in the text untouched, and the search goes on behind
        // it; otherwise the second scan would not expand.
        QTest::newRow("scan of unknown source") << e << "$SCAN{nosuch}x$ENDSCAN{}|$SCAN{ds}y$ENDSCAN{}"
                                                << "$SCAN{nosuch}x$ENDSCAN{}|yyy";
        // The first row's value is itself a scan token and the other two are empty, so the result
        // is that token once, unexpanded.
        QTest::newRow("scan output not rescanned") << e << "$SCAN{ds}$D{ds.scan}$ENDSCAN{}"
                                                   << "$SCAN{ds}z$ENDSCAN{}";
        QTest::newRow("LEFT") << e << "$D{ds.name.LEFT(3)}" << "alp";
        // The start position counts from zero: skipping one character of "alpha" and taking three
        // gives "lph". The function name is accepted in lower case too.
        QTest::newRow("MID") << e << "$D{ds.name.mid(1, 3)}" << "lph";
        QTest::newRow("RIGHT of current-source column") << e << "$D{ds.name.RIGHT(2)}" << "ha";
        QTest::newRow("rowCount") << e << "$D{ds.rowCount()}" << "3";
        // Unlike the text functions, rowCount is matched by exact case; this spelling yields no
        // count and the token becomes empty.
        QTest::newRow("RowCount leaves the value") << e << "[$D{ds.RowCount()}]" << "[]";
        QTest::newRow("isNotEmpty") << e << "$D{ds.isNotEmpty()}" << "true";
        QTest::newRow("USERFUNC") << e << "$D{ds.name.USERFUNC(x)}" << "alpha|x";
        QTest::newRow("too many parts") << e << "$D{a.b.c.d}" << "N/A";

        QTest::newRow("MONTH") << "group" << "$MONTH{ds.d}" << "3";
        QTest::newRow("YEAR") << "group" << "$YEAR{ds.d}" << "2021";
        // 15 March 2021 is a Monday, so the expected 1 is a weekday number counted from Monday,
        // not the day of the month.
        QTest::newRow("DAY") << "group" << "$DAY{ds.d}" << "1";
        // A date function on a missing column gives NULL, unlike the N/A of a plain data token.
        QTest::newRow("MONTH of missing column") << "group" << "$MONTH{ds.nosuch}" << "NULL";
        QTest::newRow("group column") << "group" << "ds.name" << "alpha";
        QTest::newRow("group constant") << "group" << "0" << "0";
        QTest::newRow("group script") << "group" << "<%2*3%>" << "6";

        const QString c = "condition";
        QTest::newRow("1") << c << "1" << "true";
        QTest::newRow("true") << c << "true" << "true";
        QTest::newRow("0") << c << "0" << "false";
        QTest::newRow("false") << c << "false" << "false";
        // An empty condition counts as met, so an expression left blank does not suppress
        // anything.
        QTest::newRow("empty") << c << "" << "true";
        QTest::newRow("script condition") << c << "$D{ds.qty} > 4" << "true";
        // A condition whose lookup fails is false rather than an error.
        QTest::newRow("failing lookup") << c << "$D{ds.nosuch} == 1" << "false";
        QTest::newRow("keyword without director") << c << "@EVEN" << "false";
    }
    void evaluate()
    {
        QFETCH(QString, operation);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // A fresh fixture for each row keeps cursor moves and script state from leaking into the
        // next one.
        Fixture f;
        QString result;
        if (operation == "evaluate") {
            result = text;
            // The returned flag is ignored here because several rows expect a failure; what counts
            // is the text left behind, which is rewritten in place.
            f.evaluator.evaluate(result);
        } else if (operation == "group") {
            PagrexSection *detail = f.definition.addDetail();
            PagrexGroup *group = f.definition.groups().addGroup(detail);
            group->setGroupExp(text);
            // Must succeed for the missing column as well: that row reports NULL through the
            // group's value, not through the return value.
            QVERIFY(f.evaluator.evaluateGroup(group));
            result = group->currentValue();
        } else {
            result = f.evaluator.evaluateCondition(text) ? "true" : "false";
        }
        QCOMPARE(result, expected);
    }

    void replaceTokensResult_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");
        // The flag reflects the last token alone: the first one fails and leaves N/A, yet the call
        // returns true. The next row swaps the tokens and gets false.
        QTest::newRow("last token resolves") << "$D{ds.x} $D{ds.name}" << 1 << true << "N/A alpha";
        QTest::newRow("last token fails") << "$D{ds.name} $D{ds.x}" << 1 << false << "alpha N/A";
        QTest::newRow("other kinds untouched") << "$P{title} $D{ds.name}" << 1 << true << "$P{title} alpha";
        // replaceTokens does not accept kind 9: it returns false and leaves the text alone,
        // although wrapExpressionToken maps that kind to $V.
        QTest::newRow("kind 9 refused") << "$V{appname}" << 9 << false << "$V{appname}";
        QTest::newRow("no token") << "plain" << 4 << true << "plain";
    }
    void replaceTokensResult()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        Fixture f;
        QCOMPARE(f.evaluator.replaceTokens(text, kind), ok);
        QCOMPARE(text, expected);
    }

    // Data tokens are handled before parameters. When that step fails, evaluation ends at once, so
    // $P{title} stays unexpanded although the parameter exists.
    void failedTokenStopsEvaluation()
    {
        Fixture f;
        QString text = "$D{ds.x} $P{title}";
        QVERIFY(!f.evaluator.evaluate(text));
        QCOMPARE(text, QString("N/A $P{title}"));
    }

    void scriptErrorAlert()
    {
        Fixture f;
        PagrexRunSwitches run;
        // With this switch on, a script error is also recorded in the definition's error object,
        // here with the thrown text and code -1, besides replacing the block.
        run.varErrorAlert = true;
        f.definition.options().setRunSwitches(run);
        QString text = "<%throw 'no serial'%>";
        QVERIFY(!f.evaluator.evaluateScriptBlocks(text));
        QCOMPARE(text, QString("no serial"));
        QCOMPARE(f.definition.error().message(), QString("no serial"));
        QCOMPARE(f.definition.error().code(), -1);
    }

    // The text around $S{twice} is dropped and the named script is run instead; its data token is
    // filled in first, so 2 * 5 gives 10. An unknown name returns false and leaves the output
    // variable as it was.
    void namedScript()
    {
        Fixture f;
        f.definition.addScript("twice", "2 * $D{ds.qty}");
        double value = 0;
        QVERIFY(f.evaluator.evaluateScript("ignored $S{twice} ignored", value));
        QCOMPARE(value, 10.0);
        QString text = "kept";
        QVERIFY(!f.evaluator.evaluateScript("$S{nosuch}", text));
        QCOMPARE(text, QString("kept"));
    }

    // A closed source is not a failed lookup: the call returns true and leaves the caller's value
    // untouched, so callers must set it to something sensible beforehand.
    void closedSourceKeepsValue()
    {
        Fixture f;
        f.source->close();
        QVariant value("before");
        QVERIFY(f.evaluator.dataSourceValue("ds.name", value));
        QCOMPARE(value, QVariant("before"));
    }

    void lookupRecordsSourceAndColumn()
    {
        Fixture f;
        QVariant value;
        QVERIFY(f.evaluator.dataSourceValue("ds.qty", value));
        QCOMPARE(f.evaluator.lastDataSource(), f.source);
        // Column indexes count from zero, so "qty", the second column, is 1.
        QCOMPARE(f.evaluator.lastColumnIndex(), 1);
        QVERIFY(f.evaluator.dataSourceValue("ds.qty.LEFT(1)", value));
        // A reference with a text function clears the recorded source, because its result is no
        // longer the plain column value.
        QVERIFY(!f.evaluator.lastDataSource());
    }

    // A reference is split once and then read row after row: the value must
    // follow the source's cursor, and a reference whose source comes from a
    // parameter must read the source the parameter names at that moment,
    // whose columns stand in another order.
    void repeatedReferencesFollowTheirSource()
    {
        Fixture f;
        // The columns stand in reverse order to those of "ds", so a column index remembered from
        // "ds" would read the number 1 here instead of "one".
        auto *other = new PagrexTestDataSource({"qty", "name"}, {{1, "one"}, {2, "two"}}, &f.definition);
        other->setId("other");
        other->setErrorSink(&f.definition.error());
        f.definition.sources().addDataSource(other);
        QVERIFY(other->open());
        QVERIFY(other->first());
        QVariant value;
        QVERIFY(f.evaluator.dataSourceValue("ds.name", value));
        QCOMPARE(value, QVariant("alpha"));
        QVERIFY(f.source->next());
        QVERIFY(f.evaluator.dataSourceValue("ds.name", value));
        QCOMPARE(value, QVariant("beta"));
        f.definition.addParameter("src", "other");
        QVERIFY(f.evaluator.dataSourceValue("$P{src}.name", value));
        QCOMPARE(value, QVariant("one"));
        QCOMPARE(f.evaluator.lastColumnIndex(), 1);
        // Adding a parameter under an existing name replaces its value. The next lookup gives
        // "beta" because "ds" is still on its second row.
        f.definition.addParameter("src", "ds");
        QVERIFY(f.evaluator.dataSourceValue("$P{src}.name", value));
        QCOMPARE(value, QVariant("beta"));
        QCOMPARE(f.evaluator.lastColumnIndex(), 0);
        // Another definition's source of the same name has its own columns.
        Fixture second;
        auto *swapped = new PagrexTestDataSource({"qty", "name"}, {{3, "three"}}, &second.definition);
        // The fixture's own "ds" has to go first, so that the id leads to the swapped source
        // alone.
        second.definition.sources().removeDataSource(second.source);
        swapped->setId("ds");
        swapped->setErrorSink(&second.definition.error());
        second.definition.sources().addDataSource(swapped);
        QVERIFY(swapped->open());
        QVERIFY(swapped->first());
        // The same reference text was already resolved against the first definition. A split kept
        // across this call would read column 0 and give 3 instead of "three".
        f.evaluator.setReportDef(&second.definition);
        QVERIFY(f.evaluator.dataSourceValue("ds.name", value));
        QCOMPARE(value, QVariant("three"));
    }

    void variableUpdate()
    {
        Fixture f;
        PagrexVariable variable;
        variable.setFunctionType(PagrexVariable::Sum);
        variable.setExpression("ds.qty");
        variable.reset();
        QVERIFY(f.evaluator.evaluateVariable(&variable));
        QCOMPARE(variable.value().toDouble(), 5.0);
        QCOMPARE(variable.dataSource(), f.source);
        // Changing the expression keeps the running sum: 5 from the first update plus 5 * 2 from
        // this one makes 15.
        variable.setExpression("<%$D{ds.qty} * 2%>");
        QVERIFY(f.evaluator.evaluateVariable(&variable));
        QCOMPARE(variable.value().toDouble(), 15.0);
        variable.setExpression("ds.nosuch");
        QVERIFY(!f.evaluator.evaluateVariable(&variable));
        // A failed lookup returns false and adds nothing, so the sum stays at 15.
        QCOMPARE(variable.value().toDouble(), 15.0);
    }

    void columnRoles_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::newRow("none") << "Serial" << "Serial" << -1;
        QTest::newRow(":e") << "Serial:E" << "Serial" << 2;
        QTest::newRow(":u") << "Serial:u" << "Serial" << 256;
        // A number in braces overrides the suffix's own value: 300 instead of the 256 that a bare
        // :u gives.
        QTest::newRow("number") << "Serial:u{300}" << "Serial" << 300;
        QTest::newRow(":hd") << "Serial:hd" << "Serial" << -5;
        QTest::newRow(":hu") << "Serial:hu" << "Serial" << -4;
        // The token wrapper is stripped together with the suffix, leaving the bare column name.
        QTest::newRow("token") << "$D{Serial:d}" << "Serial" << 0;
    }
    void columnRoles()
    {
        QFETCH(QString, column);
        QFETCH(QString, name);
        QFETCH(int, role);
        // The call cuts the suffix off its argument in place, so the name can be compared only
        // after it.
        QCOMPARE(PagrexDataReference::roleFromColumnSuffix(column), role);
        QCOMPARE(column, name);
    }

    // A printWhen expression decides by itself, even for an empty item. Whether the item is empty
    // matters only when there is no expression.
    void printDecision_data()
    {
        QTest::addColumn<QString>("printWhen");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("printed");
        QTest::newRow("false printWhen") << "0" << false << false;
        QTest::newRow("true printWhen on an empty item") << "$D{ds.qty} == 5" << true << true;
        QTest::newRow("no printWhen") << "" << false << true;
        QTest::newRow("no printWhen, empty") << "" << true << false;
    }
    void printDecision()
    {
        QFETCH(QString, printWhen);
        QFETCH(bool, empty);
        QFETCH(bool, printed);
        Fixture f;
        PagrexTestTextItem item(&f.definition);
        item.itemData()->printWhen = printWhen;
        // Starts as the opposite of the expected outcome, so the check below fails if the
        // evaluator never writes the flag.
        item.itemData()->printable = !printed;
        item.setEmpty(empty);
        QCOMPARE(f.evaluator.evaluatePrintWhen(&item), printed);
        QCOMPARE(item.itemData()->printable, printed);
        // Assignments run once for an item that prints and not at all for one that is held back.
        QCOMPARE(item.assignmentRuns(), printed ? 1 : 0);
    }

    void itemReadAndEvaluated()
    {
        // The test kind reads itself through the reader and evaluates its text.
        PagrexTestTextItem::registerKind();
        Fixture f;
        PagrexXMLDefReader reader(&f.definition);
        QVERIFY(reader.read(nullptr, "<Pagrex version=\"2.20.1\"><pageheader>"
                                     "<testtext id=\"t\" template=\"1\">$P{title}: $D{ds.name}</testtext>"
                                     "</pageheader></Pagrex>"));
        // The cast relies on the header's first item being the testtext element just read.
        auto *item = static_cast<PagrexTestTextItem *>(f.definition.pageHeader()->reportItems().first());
        QVERIFY(item->itemData()->isTemplate);
        item->updateDynamicProperties(nullptr, &f.evaluator);
        // The title and the row come from the fixture, so reading the XML must leave the
        // definition's existing parameters and sources in place.
        QCOMPARE(item->evaluatedText(), QString("Units: alpha"));
    }

    void nameTables()
    {
        const QStringList names = PagrexExpressionNames::systemVariableNames();
        QVERIFY(names.contains("appinfo"));
        QVERIFY(!names.contains("pagenum"));
        QVERIFY(!names.contains("language"));
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
        QCOMPARE(PagrexExpressionNames::textFunctionNames(), (QStringList{"MID", "LEFT", "RIGHT", "USERFUNC"}));
        // This list runs parallel to the function names above: MID takes two arguments, the others
        // one. A change to one list needs the same change in the other.
        QCOMPARE(PagrexExpressionNames::textFunctionArgumentCounts(), (QList<int>{2, 1, 1, 1}));
        QCOMPARE(PagrexExpressionNames::wrapExpressionToken("pageno", 9), QString("$V{pageno}"));
        QCOMPARE(PagrexExpressionNames::wrapExpressionToken("ds.a", 1), QString("$D{ds.a}"));
        // Text that is already a token is returned unchanged, so wrapping twice does no harm.
        QCOMPARE(PagrexExpressionNames::wrapExpressionToken("$P{x}", 4), QString("$P{x}"));
        QCOMPARE(PagrexExpressionNames::wrapExpressionToken("x", 3), QString("x"));
    }
};

QTEST_MAIN(tst_PagrexEvaluator)
#include "tst_pagrexevaluator.moc"
