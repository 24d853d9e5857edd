// Runs a list report to PDF through the program's own runReportToPdf: an
// SQL source over generated Units rows on a private MariaDB server, a detail
// of four column fields, a page header and a page footer with template
// fields. The baseline reads the same rows with one forward-only QSqlQuery
// and paints the same strings at the same positions with the same page
// breaks with a QPainter on a QPdfWriter at the same resolution. Each side
// runs in a child process of its own (this binary started again with
// --engine or --baseline), so each peak memory (VmHWM) is its own.
//
// At 10,000 rows it prints pages per second, peak memory and file size of
// both, the best of interleaved rounds, against the targets: at least 0.75
// times the baseline's rate, at most 1.4 times its peak and 1.05 times its
// file, the same text by pdftotext. At 100,000 rows it prints the peaks,
// target at most 1.5 times the baseline's, and for information the engine
// with the template asking for forward-only reading itself.
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cmath>

#include "benchapp.h"
#include "benchdbserver.h"
#include "benchmemory.h"
#include "benchtimer.h"
#include "report/engine/pagrex.h"
#include "report/items/pagrexitemsregistration.h"

namespace {

// Two lots: the timed list and the large one for the memory figures.
struct Lot {
    int lotId;
    int rows;
    int firstUnit;
};
const Lot kTimedLot = {7, 10000, 100000};
const Lot kLargeLot = {8, 100000, 200000};
const int kRounds = 3;
const char kConnection[] = "bench";
const double kRateTarget = 0.75;       // engine pages/s against the baseline's, at least
const double kPeakTarget = 1.4;        // engine peak against the baseline's, at most
const double kFileTarget = 1.05;       // engine file size against the baseline's, at most
const double kLargePeakTarget = 1.5;   // the same at 100,000 rows

// Page layout in millimetres, shared by the template and the baseline so
// both place every string in the same spot.
const double kPageHeight = 297;
const double kMargin = 10;
const double kHeaderHeight = 10;
const double kFooterHeight = 10;
const double kRowHeight = 5;
const double kItemHeight = 5;
const char kHeaderText[] = "Units of the lot";
const double kHeaderWidth = 100;
// Both sides name the font, so the text lays out alike and neither falls
// back to a different family.
const char kFontName[] = "Liberation Sans";
const int kFontSize = 9;

struct Column {
    const char *field;
    double x;
    double width;
};
const Column kColumns[] = {
    {"UnitID", 0, 25}, {"SerialNumber", 30, 45}, {"Manufacturer", 80, 45}, {"Model", 130, 60}};

QString columnList()
{
    QStringList names;
    for (const Column &column : kColumns)
        names << QLatin1String(column.field);
    return names.join(QStringLiteral(", "));
}

QString selectFor(const QString &lotPlaceholder)
{
    return QStringLiteral("SELECT %1 FROM Units WHERE LotID = %2 ORDER BY UnitID").arg(columnList(), lotPlaceholder);
}

// A field item, left and top aligned like the baseline's strings; ftype
// "ds" reads a column ("ds.Model"), "tpl" replaces the tokens of a text.
QString field(const QString &id, double x, double width, const QString &fieldType, const QString &content)
{
    return QStringLiteral("<field id=\"%1\" posX=\"%2\" posY=\"0\" width=\"%3\" height=\"%4\" "
                          "type=\"txt\" ftype=\"%5\" fontName=\"%6\" fontSize=\"%7\">%8</field>")
        .arg(id).arg(x).arg(width).arg(kItemHeight)
        .arg(fieldType, QLatin1String(kFontName))
        .arg(kFontSize)
        .arg(content.toHtmlEscaped());
}

QString reportXml(bool bForwardOnly)
{
    QString items;
    for (const Column &column : kColumns)
        items += field(QLatin1String(column.field), column.x, column.width, QStringLiteral("ds"),
                       QStringLiteral("ds.%1").arg(QLatin1String(column.field)));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<Pagrex version=\"2.20.1\" name=\"bench\" type=\"report\">"
               "<options><orientation>portrait</orientation><pagesize>A4</pagesize>"
               "<topmargin>%1</topmargin><bottommargin>%1</bottommargin>"
               "<leftmargin>%1</leftmargin><rightmargin>%1</rightmargin></options>"
               "<datasources><datasource id=\"ds\" type=\"sql\" connection=\"internal\"%9>%2</datasource></datasources>"
               "<pageheader height=\"%3\">%4</pageheader>"
               "<pagefooter height=\"%5\">%6</pagefooter>"
               "<details><detail datasource=\"ds\" height=\"%7\"><items>%8</items></detail></details>"
               "</Pagrex>")
        .arg(kMargin)
        .arg(selectFor(QStringLiteral("$P{LotID}")))
        .arg(kHeaderHeight)
        .arg(field(QStringLiteral("ph"), 0, kHeaderWidth, QStringLiteral("tpl"), QLatin1String(kHeaderText)))
        .arg(kFooterHeight)
        .arg(field(QStringLiteral("pf"), 0, kHeaderWidth, QStringLiteral("tpl"), QStringLiteral("Page $V{pageno}")))
        .arg(kRowHeight)
        .arg(items, bForwardOnly ? QStringLiteral(" fwOnly=\"true\"") : QString());
}

// Child side.

void printChildResult(int pages, double ms, int dpi)
{
    QTextStream(stdout) << "pages=" << pages << "\nms=" << QString::number(ms, 'f', 3) << "\npeak=" << peakMemoryKb()
                        << "\ndpi=" << dpi << '\n';
}

int runEngine(int port, const QString &file, int lotId, bool bForwardOnly)
{
    registerPagrexItems();
    if (!BenchDb::openConnection(QLatin1String(kConnection), port))
        return 1;
    int pages = 0;
    BenchTimer timer;
    {
        Pagrex pagrex;
        QObject::connect(&pagrex, QOverload<int>::of(&Pagrex::pageProgress),
                         [&pages](int page) { pages = qMax(pages, page); });
        pagrex.setReportXml(reportXml(bForwardOnly));
        pagrex.setProgramContext(QStringLiteral("1"), QByteArray(), QLatin1String(kConnection));
        pagrex.addParameter(QStringLiteral("LotID"), lotId);
        timer.restart();
        pagrex.runReportToPdf(file);
        if (!pagrex.lastRunSucceeded()) {
            QTextStream(stderr) << "report run failed: " << pagrex.lastErrorMessage() << '\n';
            return 1;
        }
    }
    const double ms = timer.elapsedMs();
    const qint64 peak = peakMemoryKb();
    // The resolution the PDF output chose, for the baseline to use; asked
    // for after the peak was read so the probe does not count.
    QPrinter probe(QPrinter::HighResolution);
    probe.setOutputFormat(QPrinter::PdfFormat);
    QTextStream(stdout) << "pages=" << pages << "\nms=" << QString::number(ms, 'f', 3) << "\npeak=" << peak
                        << "\ndpi=" << probe.resolution() << '\n';
    return 0;
}

// Same rounding as the engine's millimetre to pixel conversion.
int toPixels(double mm, int dpi)
{
    return int(std::floor(mm * dpi / 25.4 + 0.5));
}

QRect pixelRect(double x, double y, double width, double height, int dpi)
{
    return QRect(QPoint(toPixels(x, dpi), toPixels(y, dpi)), QSize(toPixels(width, dpi), toPixels(height, dpi)));
}

class BaselinePainter
{
public:
    BaselinePainter(QPainter *painter, int dpi) : m_painter(painter), m_dpi(dpi) {}

    void text(double x, double y, double width, const QString &text)
    {
        m_painter->drawText(pixelRect(kMargin + x, y, width, kItemHeight, m_dpi), Qt::AlignLeft | Qt::AlignTop, text);
    }
    void header() { text(0, kMargin, kHeaderWidth, QLatin1String(kHeaderText)); }
    void footer(int page)
    {
        text(0, kPageHeight - kMargin - kFooterHeight, kHeaderWidth, QStringLiteral("Page %1").arg(page));
    }

private:
    QPainter *m_painter;
    int m_dpi;
};

int runBaseline(int port, const QString &file, int lotId, int dpi)
{
    if (!BenchDb::openConnection(QLatin1String(kConnection), port))
        return 1;
    const double firstRowTop = kMargin + kHeaderHeight;
    const double footerTop = kPageHeight - kMargin - kFooterHeight;
    const int columnCount = int(sizeof(kColumns) / sizeof(kColumns[0]));
    int pages = 1;
    BenchTimer timer;
    {
        QPdfWriter writer(file);
        writer.setResolution(dpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        timer.restart();
        QSqlQuery query(QSqlDatabase::database(QLatin1String(kConnection)));
        query.setForwardOnly(true);
        query.prepare(selectFor(QStringLiteral(":lotId")));
        query.bindValue(QStringLiteral(":lotId"), lotId);
        if (!query.exec()) {
            QTextStream(stderr) << "baseline query failed: " << query.lastError().text() << '\n';
            return 1;
        }
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(QFont(QLatin1String(kFontName), kFontSize));
        BaselinePainter draw(&painter, dpi);
        draw.header();
        double y = firstRowTop;
        while (query.next()) {
            if (y + kRowHeight > footerTop + 1e-9) {
                draw.footer(pages);
                writer.newPage();
                ++pages;
                draw.header();
                y = firstRowTop;
            }
            for (int i = 0; i < columnCount; ++i)
                draw.text(kColumns[i].x, y, kColumns[i].width, query.value(i).toString());
            y += kRowHeight;
        }
        draw.footer(pages);
        painter.end();
    }
    printChildResult(pages, timer.elapsedMs(), dpi);
    return 0;
}

// Parent side.

using BenchDb::runProgram;

// The bench's rows: the units of both lots.
QString unitRowsSql()
{
    QString sql;
    for (const Lot &lot : {kTimedLot, kLargeLot})
        sql += QStringLiteral(
                   "INSERT INTO Units (UnitID, LotID, SerialNumber, Manufacturer, Model) "
                   "SELECT %1 + seq, %2, CONCAT('SN-', LPAD(seq, 6, '0')), "
                   "ELT(1 + seq MOD 4, 'Dell', 'HP', 'Lenovo', 'Fujitsu'), CONCAT('Model ', seq MOD 97) "
                   "FROM seq_1_to_%3;")
                   .arg(lot.firstUnit)
                   .arg(lot.lotId)
                   .arg(lot.rows);
    return sql;
}

struct SideResult {
    int pages = 0;
    double bestMs = 0;
    qint64 peakKb = 0;
    int dpi = 0;
    qint64 fileBytes = 0;
    bool ok = true;

    double pagesPerSecond() const { return bestMs > 0 ? pages * 1000.0 / bestMs : 0; }
};

// The best time and the lowest peak of the rounds count: both are what
// the side needs at least, the rest is the machine's noise.
bool runChild(const QStringList &arguments, SideResult &side)
{
    QByteArray output;
    if (!runProgram(QCoreApplication::applicationFilePath(), arguments, QByteArray(), &output)) {
        side.ok = false;
        return false;
    }
    QHash<QString, QString> values;
    for (const QByteArray &line : output.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    const double ms = values.value(QStringLiteral("ms")).toDouble();
    side.pages = values.value(QStringLiteral("pages")).toInt();
    side.dpi = values.value(QStringLiteral("dpi")).toInt();
    if (side.bestMs == 0 || ms < side.bestMs)
        side.bestMs = ms;
    const qint64 peak = values.value(QStringLiteral("peak")).toLongLong();
    side.peakKb = side.peakKb == 0 ? peak : qMin(side.peakKb, peak);
    side.fileBytes = QFileInfo(arguments.value(2)).size();
    QTextStream(stdout) << arguments.value(0).mid(2) << " round: " << side.pages << " pages in "
                        << QString::number(ms, 'f', 1) << " ms, peak " << values.value(QStringLiteral("peak"))
                        << " kB\n";
    return true;
}

// The laid-out text of both files must agree, so the baseline drew the same
// strings in the same places as the report; the first and the last serial
// show that the rows are there at all.
QString sameText(const QString &engineFile, const QString &baselineFile, int rows)
{
    QByteArray a, b;
    const QString layout = QStringLiteral("-layout");
    if (!runProgram(QStringLiteral("pdftotext"), {layout, engineFile, QStringLiteral("-")}, QByteArray(), &a)
        || !runProgram(QStringLiteral("pdftotext"), {layout, baselineFile, QStringLiteral("-")}, QByteArray(), &b))
        return QStringLiteral("not checked (pdftotext failed)");
    const QByteArray last = QStringLiteral("SN-%1").arg(rows, 6, 10, QLatin1Char('0')).toLatin1();
    return a == b && a.contains("SN-000001") && a.contains(last) ? QStringLiteral("yes") : QStringLiteral("NO");
}

void printSide(const QString &name, const SideResult &side)
{
    BenchTimer::report(name + QStringLiteral(" pages/s"), side.pagesPerSecond(), QStringLiteral("pages/s"));
    BenchTimer::report(name + QStringLiteral(" peak memory"), side.peakKb / 1024.0, QStringLiteral("MiB"));
    BenchTimer::report(name + QStringLiteral(" file size"), side.fileBytes / 1024.0, QStringLiteral("KiB"));
}

QStringList engineArguments(const QString &port, const QString &file, const Lot &lot, bool bForwardOnly = false)
{
    return {bForwardOnly ? QStringLiteral("--engine-fwonly") : QStringLiteral("--engine"), port, file,
            QString::number(lot.lotId)};
}

QStringList baselineArguments(const QString &port, const QString &file, const Lot &lot, int dpi)
{
    return {QStringLiteral("--baseline"), port, file, QString::number(lot.lotId), QString::number(dpi)};
}

int runParent()
{
    BenchDb::Server server(QStringLiteral("/tmp/stalwen-benchpdf.XXXXXX"));
    if (!server.start(unitRowsSql())) {
        QTextStream(stderr) << "the bench database did not start\n";
        return 1;
    }
    const QString port = QString::number(server.port());
    const QString engineFile = server.filePath(QStringLiteral("engine.pdf"));
    const QString baselineFile = server.filePath(QStringLiteral("baseline.pdf"));
    SideResult engine, baseline;
    for (int round = 0; round < kRounds; ++round) {
        if (!runChild(engineArguments(port, engineFile, kTimedLot), engine)
            || !runChild(baselineArguments(port, baselineFile, kTimedLot, engine.dpi), baseline))
            return 1;
    }
    QTextStream out(stdout);
    out << "rows: " << kTimedLot.rows << ", resolution: " << engine.dpi << " dpi\n";
    out.flush();
    printSide(QStringLiteral("engine"), engine);
    printSide(QStringLiteral("baseline"), baseline);
    out << "same pages: " << (engine.pages == baseline.pages ? "yes" : "NO") << " (" << engine.pages << " / "
        << baseline.pages << ")\n";
    out << "same text: " << sameText(engineFile, baselineFile, kTimedLot.rows) << '\n';
    out.flush();
    // The rate is the one figure where higher is better.
    const double rate = engine.pagesPerSecond() / baseline.pagesPerSecond();
    out << "rate engine/baseline: " << QString::number(rate, 'f', 3) << " ratio\ntarget rate engine/baseline >= "
        << kRateTarget << ": " << (rate >= kRateTarget ? "met" : "missed") << '\n';
    out.flush();
    BenchTimer::reportRatio(QStringLiteral("peak engine/baseline"), double(engine.peakKb) / baseline.peakKb,
                            kPeakTarget);
    BenchTimer::reportRatio(QStringLiteral("file engine/baseline"), double(engine.fileBytes) / baseline.fileBytes,
                            kFileTarget);

    SideResult large, largeForwardOnly, largeBaseline;
    for (int round = 0; round < 2; ++round) {
        if (!runChild(engineArguments(port, engineFile, kLargeLot), large)
            || !runChild(engineArguments(port, engineFile, kLargeLot, true), largeForwardOnly)
            || !runChild(baselineArguments(port, baselineFile, kLargeLot, large.dpi), largeBaseline))
            return 1;
    }
    out << "rows: " << kLargeLot.rows << '\n';
    out.flush();
    printSide(QStringLiteral("engine"), large);
    printSide(QStringLiteral("engine, template asks for forward-only"), largeForwardOnly);
    printSide(QStringLiteral("baseline"), largeBaseline);
    BenchTimer::reportRatio(QStringLiteral("peak engine/baseline at 100000 rows"),
                            double(large.peakKb) / largeBaseline.peakKb, kLargePeakTarget);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    preferOffscreen();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if ((mode == QLatin1String("--engine") || mode == QLatin1String("--engine-fwonly")) && argc > 4) {
        QApplication app(argc, argv);
        return runEngine(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]),
                         QString::fromLocal8Bit(argv[4]).toInt(), mode == QLatin1String("--engine-fwonly"));
    }
    if (mode == QLatin1String("--baseline") && argc > 5) {
        // The same application object as the engine side, so the peaks
        // compare the work and not the libraries' start-up.
        QApplication app(argc, argv);
        return runBaseline(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]),
                           QString::fromLocal8Bit(argv[4]).toInt(), QString::fromLocal8Bit(argv[5]).toInt());
    }
    QCoreApplication app(argc, argv);
    return runParent();
}
