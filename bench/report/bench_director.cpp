// Runs 1,000,000 detail rows from an in-memory source through the report
// director into the null output (single pass: every page is laid out, none
// is painted): three detail items with $D{} tokens, one group, one SUM
// variable, page header and footer. The baseline reads the same rows from
// the same kind of source and makes the same evaluator calls (the three item
// texts, the group expression, the variable expression) without a director,
// and splits each text into its lines and joins them again as the test item
// does. Prints both rates of each of nine paired rounds (the director
// first in one round and the baseline in the next) and the median of the
// rounds' ratios with their lowest and highest; target: the director's
// rate at least 0.9 times the baseline's, the median ratio. An optional
// first argument sets the row count (smaller counts are handy under a
// profiler).
#include <QApplication>
#include <QTextStream>

#include <memory>

#include "benchapp.h"
#include "benchrounds.h"
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexnulloutput.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexvariable.h"
#include "report/engine/pagrexxmldefreader.h"
#include "support/report/pagrextestdatasource.h"
#include "support/report/pagrextesttextitem.h"

namespace {

const int kDefaultRows = 1000000;
const int kRowsPerGroup = 50;
const int kRounds = 9;
const double kRateTarget = 0.9;

// A4 with 10 mm margins: about fifty 5 mm rows a page between header and footer.
const char kDefinition[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Pagrex version="2.20.1" name="bench" type="report">
    <options>
        <orientation>portrait</orientation>
        <pagesize width="210" height="297">CUSTOM</pagesize>
        <topmargin>10</topmargin>
        <bottommargin>10</bottommargin>
        <leftmargin>10</leftmargin>
        <rightmargin>10</rightmargin>
    </options>
    <datasources>
        <datasource id="Rows" type="custom"/>
    </datasources>
    <variables>
        <variable id="total" funcType="SUM" scope="report">Rows.amount</variable>
    </variables>
    <pageheader height="10"><testtext id="ph" posX="10" width="60" height="5">page</testtext></pageheader>
    <pagefooter height="10"><testtext id="pf" posX="10" width="60" height="5">$V{pageno}</testtext></pagefooter>
    <details>
        <detail id="D" datasource="Rows" height="5">
            <items>
                <testtext id="n" posX="10" width="30" height="5">$D{Rows.n}</testtext>
                <testtext id="grp" posX="50" width="60" height="5">$D{Rows.grp}</testtext>
                <testtext id="amount" posX="120" width="40" height="5">$D{Rows.amount}</testtext>
            </items>
            <groups>
                <group id="G" groupExp="Rows.grp">
                    <groupheader height="5"/>
                    <groupfooter height="5"/>
                </group>
            </groups>
        </detail>
    </details>
</Pagrex>
)";

// n, grp, amount; group names are built once and shared by their rows, as a
// query result's repeated values would be.
PagrexTestDataSource::Rows makeRows(int count, double &expectedSum)
{
    PagrexTestDataSource::Rows rows;
    rows.reserve(count);
    expectedSum = 0;
    QString group;
    for (int n = 0; n < count; ++n) {
        if (n % kRowsPerGroup == 0)
            group = QStringLiteral("group %1").arg(n / kRowsPerGroup, 6, 10, QLatin1Char('0'));
        const double amount = (n % 1000) * 0.25;
        expectedSum += amount;
        rows.append({n + 1, group, amount});
    }
    return rows;
}

// One report object holding the benchmark definition read by the real reader.
struct LoadedReport
{
    LoadedReport()
    {
        PagrexXMLDefReader reader(report.reportDef());
        loaded = reader.read(nullptr, QString::fromUtf8(kDefinition));
    }
    PagrexDef *def() const { return report.reportDef(); }
    PagrexSection *detail() const { return def()->details().value(0); }
    PagrexVariable *total() const { return def()->variables().value(QStringLiteral("total")); }

    Pagrex report;
    bool loaded = false;
};

struct Result
{
    double ms = 0;
    qint64 rows = 0;
    double total = 0;
    QString error;
    QString lastN; // the text of the "n" item after the last row
};

void printRate(const QString &name, const Result &result)
{
    const double seconds = result.ms / 1000.0;
    QTextStream(stdout) << name << ": " << qRound64(result.rows / seconds) << " rows/s, "
                        << QString::number(result.ms * 1000.0 / result.rows, 'f', 3) << " us/row ("
                        << QString::number(result.ms, 'f', 1) << " ms)\n";
}

Result runDirector(int rowCount)
{
    Result result;
    LoadedReport r;
    if (!r.loaded) {
        result.error = QStringLiteral("definition not read: ") + r.def()->error().message();
        return result;
    }
    std::unique_ptr<PagrexOutput> output(new PagrexNullOutput(nullptr));
    output->setAutoDelete(false);
    output->setReportOptions(r.def()->options());
    r.report.setOutput(output.get());
    auto *director = new PagrexDirector(&r.report);
    director->setDefinition(r.def());
    director->counters().resetPages();

    BenchTimer timer;
    const bool ok = director->run();
    result.ms = timer.elapsedMs();
    result.rows = rowCount;
    result.total = r.total()->accumulator();
    result.lastN = static_cast<PagrexTestTextItem *>(r.detail()->reportItems().value(0))->evaluatedText();
    if (!ok)
        result.error = r.def()->error().message();
    QTextStream(stdout) << "director pages: " << director->pageNumber() << '\n';
    r.report.setOutput(nullptr);
    return result;
}

Result runBaseline()
{
    Result result;
    LoadedReport r;
    if (!r.loaded) {
        result.error = QStringLiteral("definition not read");
        return result;
    }
    PagrexDataSource *source = r.def()->sources().dataSource(QStringLiteral("Rows"));
    PagrexSection *detail = r.detail();
    PagrexGroup *group = detail->groups().value(0);
    PagrexVariable *total = r.total();
    QStringList texts;
    for (PagrexItem *item : detail->reportItems())
        texts << item->itemData()->text;
    PagrexEvaluator evaluator;
    evaluator.setReportDef(r.def());

    BenchTimer timer;
    source->setErrorSink(&r.def()->error());
    if (!source->open()) {
        result.error = r.def()->error().message();
        return result;
    }
    qint64 checksum = 0;
    while (source->next()) {
        for (const QString &text : qAsConst(texts)) {
            QString value = text;
            evaluator.evaluate(value);
            // What the director's test item does with its text on every row:
            // it splits it into lines, and the page it lands on (here one the
            // null output skips) takes them back as one piece.
            const QStringList lines = value.split(QLatin1Char('|'));
            const QString piece = lines.mid(0, lines.size()).join(QLatin1Char('|'));
            checksum += value.size() + lines.size() + piece.size();
            if (&text == &texts.first())
                result.lastN = value;
        }
        evaluator.evaluateGroup(group);
        evaluator.evaluateVariable(total);
        ++result.rows;
    }
    source->close();
    result.ms = timer.elapsedMs();
    result.total = total->accumulator();
    // Keeps the evaluated texts from being optimised away and shows they were real.
    QTextStream(stdout) << "baseline text checksum: " << checksum << '\n';
    return result;
}

// A run that failed or lost rows is no measurement.
bool checked(const QString &name, const Result &result, qint64 rowCount, double expectedSum)
{
    if (!result.error.isEmpty()) {
        QTextStream(stdout) << name << " failed: " << result.error << '\n';
        return false;
    }
    if (result.lastN != QString::number(rowCount)) {
        QTextStream(stdout) << name << " ended on row " << result.lastN << ", expected " << rowCount << '\n';
        return false;
    }
    if (result.rows != rowCount || qAbs(result.total - expectedSum) > 1e-6 * qMax(1.0, expectedSum)) {
        QTextStream(stdout) << name << " processed " << result.rows << " rows, SUM " << QString::number(result.total, 'f', 2)
                            << ", expected " << rowCount << " rows, SUM " << QString::number(expectedSum, 'f', 2) << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    const int rowCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : kDefaultRows;
    if (rowCount <= 0) {
        QTextStream(stderr) << "usage: bench_director [rows]\n";
        return 2;
    }
    PagrexTestTextItem::registerKind();
    double expectedSum = 0;
    PagrexTestDataSource::registerSource(QStringLiteral("Rows"), {"n", "grp", "amount"},
                                         makeRows(rowCount, expectedSum));
    QTextStream(stdout) << "rows: " << rowCount << '\n';

    BenchRounds::Paired rates(QStringLiteral("director rate / baseline rate"), QStringLiteral("director"),
                              QStringLiteral("baseline"), QStringLiteral("rows/s"));
    for (int round = 0; round < kRounds; ++round) {
        Result b, d;
        if (BenchRounds::Paired::programFirst(round)) {
            d = runDirector(rowCount);
            b = runBaseline();
        } else {
            b = runBaseline();
            d = runDirector(rowCount);
        }
        if (!checked(QStringLiteral("baseline"), b, rowCount, expectedSum)
            || !checked(QStringLiteral("director"), d, rowCount, expectedSum))
            return 1;
        QTextStream(stdout) << "round " << round + 1 << ": baseline " << QString::number(b.ms, 'f', 1)
                            << " ms, director " << QString::number(d.ms, 'f', 1) << " ms\n";
        printRate(QStringLiteral("director"), d);
        printRate(QStringLiteral("baseline"), b);
        rates.add(d.rows * 1000.0 / d.ms, b.rows * 1000.0 / b.ms);
    }
    rates.report(kRateTarget, BenchRounds::Goal::AtLeast);
    return 0;
}
