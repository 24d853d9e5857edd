// Runs a 500-page report into the preview output and shows its first page
// in the page container, the way the preview window does after a run. The
// rows come from an in-memory source so the figures are the engine's and
// the recording's, not a database's. Each A4 page is full of text: a page
// header, 51 detail rows of four field items and a page footer. Prints the
// run's time and the time until the first page is painted (the medians of
// their rounds, no target), the peak memory (VmHWM) and the bytes the
// recorded pages hold, and whether they stay under 200 KB per text page
// (target).
#include <QImage>
#include <QScopedPointer>
#include <QTextStream>

#include "benchapp.h"
#include "benchmemory.h"
#include "benchrounds.h"
#include "report/engine/pagrex.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewpage.h"
#include "report/engine/pagrexpreviewpagecontainer.h"
#include "report/items/pagrexitemsregistration.h"
#include "support/report/pagrextestdatasource.h"

namespace {

const int kPages = 500;
const int kRowsPerPage = 51;
const int kRounds = 5;
const qint64 kPerPageTargetBytes = 200 * 1024; // recorded bytes per text page, below

// Millimetres: 297 - 2 * 10 margin - 10 header - 10 footer leaves 257 mm,
// room for 51 rows of 5 mm and not for 52.
const double kMargin = 10;
const double kHeaderHeight = 10;
const double kFooterHeight = 10;
const double kRowHeight = 5;
const char kSourceId[] = "benchrows";

struct Column {
    const char *name;
    double x;
    double width;
};
const Column kColumns[] = {{"UnitID", 0, 25}, {"SerialNumber", 30, 45}, {"Manufacturer", 80, 45}, {"Model", 130, 60}};

void registerRows()
{
    const char *makers[] = {"Dell", "HP", "Lenovo", "Fujitsu"};
    QStringList columns;
    for (const Column &column : kColumns)
        columns << QLatin1String(column.name);
    PagrexTestDataSource::Rows rows;
    const int count = kPages * kRowsPerPage;
    rows.reserve(count);
    for (int n = 1; n <= count; ++n)
        rows.append(QVariantList{100000 + n, QStringLiteral("SN-%1").arg(n, 6, 10, QLatin1Char('0')),
                                 QLatin1String(makers[n % 4]), QStringLiteral("Model %1").arg(n % 97)});
    PagrexTestDataSource::registerSource(QLatin1String(kSourceId), columns, rows);
}

QString field(const QString &id, double x, double width, const QString &fieldType, const QString &content)
{
    return QStringLiteral("<field id=\"%1\" posX=\"%2\" posY=\"0\" width=\"%3\" height=\"%4\" "
                          "type=\"txt\" ftype=\"%5\">%6</field>")
        .arg(id).arg(x).arg(width).arg(kRowHeight).arg(fieldType, content.toHtmlEscaped());
}

QString reportXml()
{
    QString items;
    for (const Column &column : kColumns)
        items += field(QLatin1String(column.name), column.x, column.width, QStringLiteral("ds"),
                       QStringLiteral("%1.%2").arg(QLatin1String(kSourceId), QLatin1String(column.name)));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<Pagrex version=\"2.20.1\" name=\"benchpreview\" type=\"report\">"
               "<options><orientation>portrait</orientation><pagesize>A4</pagesize>"
               "<topmargin>%1</topmargin><bottommargin>%1</bottommargin>"
               "<leftmargin>%1</leftmargin><rightmargin>%1</rightmargin></options>"
               "<datasources><datasource id=\"%2\" type=\"custom\"/></datasources>"
               "<pageheader height=\"%3\">%4</pageheader>"
               "<pagefooter height=\"%5\">%6</pagefooter>"
               "<details><detail datasource=\"%2\" height=\"%7\"><items>%8</items></detail></details>"
               "</Pagrex>")
        .arg(kMargin)
        .arg(QLatin1String(kSourceId))
        .arg(kHeaderHeight)
        .arg(field(QStringLiteral("ph"), 0, 100, QStringLiteral("tpl"), QStringLiteral("Units of the lot")))
        .arg(kFooterHeight)
        .arg(field(QStringLiteral("pf"), 0, 100, QStringLiteral("tpl"), QStringLiteral("Page $V{pageno}")))
        .arg(kRowHeight)
        .arg(items);
}

// The preview output stays with the caller once the run is over.
PagrexPreviewOutput *runToPreview(const QString &xml)
{
    Pagrex pagrex;
    pagrex.setReportXml(xml);
    pagrex.runReportToPreview();
    auto *output = qobject_cast<PagrexPreviewOutput *>(pagrex.output());
    if (!output || !pagrex.lastRunSucceeded()) {
        QTextStream(stderr) << "preview run failed: " << pagrex.lastErrorMessage() << '\n';
        delete output;
        return nullptr;
    }
    return output;
}

// One run into the preview and its first page shown: the times of both in
// *pRunMs and *pShownMs, the output in *pOutput; false when it failed.
bool showFirstPage(const QString &xml, double *pRunMs, double *pShownMs, QScopedPointer<PagrexPreviewOutput> *pOutput)
{
    // The last round's pages go first, so that the peak is one run's.
    pOutput->reset();
    BenchTimer timer;
    pOutput->reset(runToPreview(xml));
    if (!*pOutput)
        return false;
    *pRunMs = timer.elapsedMs();
    PagrexPreviewPageContainer container;
    container.setOutput(pOutput->data());
    container.show();
    if (container.pageWidgetCount() < 1) {
        QTextStream(stderr) << "the container shows no page\n";
        return false;
    }
    QImage first(container.pageWidget(0)->size(), QImage::Format_RGB32);
    container.pageWidget(0)->render(&first);
    *pShownMs = timer.elapsedMs();
    return true;
}

int run()
{
    registerPagrexItems();
    registerRows();
    const QString xml = reportXml();
    QScopedPointer<PagrexPreviewOutput> output;
    BenchRounds::Rounds runs(QStringLiteral("report run"), QStringLiteral("ms"));
    BenchRounds::Rounds shown(QStringLiteral("first page shown"), QStringLiteral("ms"));
    for (int round = 0; round < kRounds; ++round) {
        double runMs = 0, shownMs = 0;
        if (!showFirstPage(xml, &runMs, &shownMs, &output))
            return 1;
        runs.add(runMs);
        shown.add(shownMs);
    }
    const qint64 peakKb = peakMemoryKb();

    qint64 bytes = 0;
    for (const QByteArray &page : output->pages())
        bytes += page.size();
    const int pages = output->pageCount();
    const qint64 perPage = pages > 0 ? bytes / pages : 0;
    const bool met = pages == kPages && perPage < kPerPageTargetBytes;

    QTextStream out(stdout);
    out << "pages: " << pages << " (expected " << kPages << "), " << kRowsPerPage << " rows of "
        << int(sizeof(kColumns) / sizeof(kColumns[0])) << " fields per page\n";
    out.flush();
    runs.report();
    shown.report();
    BenchTimer::report(QStringLiteral("peak memory"), peakKb / 1024.0, QStringLiteral("MiB"));
    BenchTimer::report(QStringLiteral("recorded pages"), bytes / 1024.0, QStringLiteral("KiB"));
    BenchTimer::report(QStringLiteral("recorded per page"), perPage / 1024.0, QStringLiteral("KiB"));
    out << "per page target < " << kPerPageTargetBytes / 1024 << " KiB: " << (met ? "met" : "NOT met") << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
