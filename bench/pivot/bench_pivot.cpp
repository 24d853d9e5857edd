// Builds the pivot of 200,000 records with 2,000 distinct row values and 20
// column values (sum) through a cross table, read from an in-memory source.
// The baseline reads the same records from the same source and groups them
// into a QHash keyed by the pair of texts. Target: the pivot's time at most
// twice the baseline's, the median of paired rounds. Then the time to print
// the resulting cross table into the null output (the median of its
// rounds; no target). An optional first argument sets the record count.
#include <QApplication>
#include <QHash>
#include <QPair>
#include <QTextStream>

#include <algorithm>

#include "benchapp.h"
#include "benchrounds.h"
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexnulloutput.h"
#include "report/engine/pagrexsection.h"
#include "report/items/pagrexcrosstabdata.h"
#include "report/items/pagrexcrosstabitem.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrexpivottablemodel.h"
#include "support/report/pagrextestdatasource.h"

namespace {

const int kDefaultRecords = 200000;
const int kRowValues = 2000;
const int kColumnValues = 20;
// A round takes a fraction of a second: many of them keep the median steady
// on a busy machine.
const int kRounds = 21;
const double kTarget = 2.0;

const char kDefinition[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Pagrex version="2.20.1" name="pivot" type="report">
<options><pagesize width="210" height="297">CUSTOM</pagesize><topmargin>10</topmargin>
<bottommargin>10</bottommargin><leftmargin>10</leftmargin><rightmargin>10</rightmargin></options>
<datasources><datasource id="one" type="custom"/><datasource id="records" type="custom"/></datasources>
<details><detail datasource="one" height="10"><items>
<crosstab id="pivot" posX="0" posY="0" width="190" height="10" datasource="records" colWidth="18" rowHeight="5"
 isPivot="1" ptRow="r" ptColumn="c" ptValue="v" ptAgg="1"/>
</items></detail></details></Pagrex>)";

PagrexTestDataSource::Rows makeRecords(int count)
{
    PagrexTestDataSource::Rows rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(QVariantList{QStringLiteral("row%1").arg(i % kRowValues),
                                 QStringLiteral("col%1").arg((i / kRowValues) % kColumnValues), double(i % 100)});
    return rows;
}

double baseline(PagrexTestDataSource &source, double *check)
{
    BenchTimer timer;
    QHash<QPair<QString, QString>, double> groups;
    if (source.first()) {
        do {
            groups[qMakePair(source.value(QStringLiteral("r")).toString(),
                             source.value(QStringLiteral("c")).toString())] += source.value(QStringLiteral("v")).toDouble();
        } while (source.next());
    }
    const double ms = timer.elapsedMs();
    *check = groups.size();
    return ms;
}

double pivot(PagrexCrossTabItem &item, PagrexTestDataSource &source, double *check)
{
    BenchTimer timer;
    item.buildPivot(&source);
    const double ms = timer.elapsedMs();
    const PagrexPivotTableModel *model = item.crossTabData()->pivotModel;
    *check = model ? double(model->rowCount()) * model->columnCount() : 0;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : kDefaultRecords;
    registerPagrexItems();
    const PagrexTestDataSource::Rows records = makeRecords(count);
    PagrexTestDataSource::registerSource(QStringLiteral("one"), {QStringLiteral("n")}, {{1}});
    PagrexTestDataSource::registerSource(QStringLiteral("records"),
                                         {QStringLiteral("r"), QStringLiteral("c"), QStringLiteral("v")}, records);

    PagrexDef definition;
    PagrexTestDataSource source({QStringLiteral("r"), QStringLiteral("c"), QStringLiteral("v")}, records);
    source.setErrorSink(&definition.error());
    source.open();
    PagrexCrossTabItem item(&definition);
    PagrexCrossTabItemData *data = item.crossTabData();
    data->isPivot = true;
    data->ptRow = QStringLiteral("r");
    data->ptColumn = QStringLiteral("c");
    data->ptValue = QStringLiteral("v");

    double groups = 0, cells = 0;
    BenchTimer::report(QStringLiteral("records"), count, QString());
    BenchRounds::Paired pairs(QStringLiteral("pivot / baseline"), QStringLiteral("pivot build"),
                              QStringLiteral("baseline QHash grouping"));
    if (!pairs.run(
            kRounds, [&] { return pivot(item, source, &cells); }, [&] { return baseline(source, &groups); }))
        return 1;
    QTextStream(stdout) << "groups " << groups << ", pivot cells " << cells << '\n';
    pairs.report(kTarget);

    BenchRounds::Rounds printing(QStringLiteral("cross table into null output"), QStringLiteral("ms"));
    QString sError;
    const bool ok = printing.run(kRounds, [&sError] {
        Pagrex pagrex;
        auto *output = new PagrexNullOutput(nullptr);
        pagrex.setOutput(output, true);
        pagrex.setReportXml(QString::fromLatin1(kDefinition));
        BenchTimer timer;
        if (!pagrex.runReport()) {
            sError = pagrex.lastErrorMessage();
            return -1.0;
        }
        return timer.elapsedMs();
    });
    if (!ok) {
        QTextStream(stdout) << "run failed: " << sError << '\n';
        return 1;
    }
    printing.report();
    return 0;
}
