// Runs a list report to PDF through the program's own runReportToPdf: an
// SQL source over generated Units rows, a detail of four column fields, a
// page header and a page footer with template fields. The floor reads the
// same rows with one forward-only QSqlQuery and paints the same strings at
// the same positions with the same page breaks with a QPainter on a
// QPdfWriter at the same resolution. Each side runs in a child process of
// its own (this binary started again with --engine or --baseline), so each
// peak memory (VmHWM) is its own.
//
// The rows come from a private MariaDB server (the program's connection,
// open before either side's clock starts) and from an SQLite file (a
// template's private connection, which the engine opens in its run and the
// floor therefore inside its clock as well), 10,000 and 100,000 of them.
// Each case runs paired rounds (21 at 10,000 rows, 9 at 100,000), the
// engine first in one and the floor first in the next, and prints the
// engine's time and peak against the floor's as the median of the rounds'
// ratios with their lowest and highest, beside
// the targets: at 10,000 rows at most 1.05 times the time and 1.15 times
// the peak, at 100,000 rows at most 1.1 times the peak (its time is printed
// with no target); the engine's file at most 1.05 times the floor's. Both
// files must hold the same text by pdftotext, the same pages and embedded
// fonts only.
// With --scrollable the engine reads its source scrollable, as it would
// without forward reading, which shows what that reading saves.
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cmath>

#include "benchapp.h"
#include "benchdbserver.h"
#include "benchmemory.h"
#include "benchrounds.h"
#include "report/engine/pagrex.h"
#include "report/engine/pagrexforwardreading.h"
#include "report/engine/pagrexpdfoutput.h"
#include "report/items/pagrexitemsregistration.h"

namespace {

// Two lots: the timed list and the large one for the memory figures.
struct Lot {
    int lotId;
    int rows;
    int firstUnit;
    double timeTarget;   // engine time against the floor's, at most; 0 for none
    double peakTarget;   // engine peak against the floor's, at most
    int pairs;           // paired rounds: a short run's time swings more
};
const Lot kTimedLot = {7, 10000, 100000, 1.05, 1.15, 21};
const Lot kLargeLot = {8, 100000, 200000, 0, 1.1, 9};
const char kMariaDb[] = "mariadb";
const char kSqlite[] = "sqlite";
const double kFileTarget = 1.05; // engine file size against the floor's, at most
// The program's PDF resolution: a high-resolution printer's.
const int kProgramPrinterMode = 2;
// Set for the engine's child processes by --scrollable.
const char kScrollableVariable[] = "STALWEN_BENCH_SCROLLABLE";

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

// The template reads the program's connection, or its own SQLite file.
QString reportXml(const QString &sqliteFile)
{
    QString items;
    for (const Column &column : kColumns)
        items += field(QLatin1String(column.field), column.x, column.width, QStringLiteral("ds"),
                       QStringLiteral("ds.%1").arg(QLatin1String(column.field)));
    const QString connection = sqliteFile.isEmpty()
        ? QStringLiteral("connection=\"internal\"")
        : QStringLiteral("connection=\"external\" driver=\"QSQLITE\" database=\"%1\"").arg(sqliteFile.toHtmlEscaped());
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<Pagrex version=\"2.20.1\" name=\"bench\" type=\"report\">"
               "<options><orientation>portrait</orientation><pagesize>A4</pagesize>"
               "<topmargin>%1</topmargin><bottommargin>%1</bottommargin>"
               "<leftmargin>%1</leftmargin><rightmargin>%1</rightmargin></options>"
               "<datasources><datasource id=\"ds\" type=\"sql\" %9>%2</datasource></datasources>"
               "<pageheader height=\"%3\">%4</pageheader>"
               "<pagefooter height=\"%5\">%6</pagefooter>"
               "<details><detail datasource=\"ds\" height=\"%7\"><items>%8</items></detail></details>"
               "</Pagrex>")
        .arg(kMargin)
        .arg(selectFor(QStringLiteral("$P{LotID}")).toHtmlEscaped())
        .arg(kHeaderHeight)
        .arg(field(QStringLiteral("ph"), 0, kHeaderWidth, QStringLiteral("tpl"), QLatin1String(kHeaderText)))
        .arg(kFooterHeight)
        .arg(field(QStringLiteral("pf"), 0, kHeaderWidth, QStringLiteral("tpl"), QStringLiteral("Page $V{pageno}")))
        .arg(kRowHeight)
        .arg(items, connection);
}

// Child side.

void printChildResult(int pages, double ms, qint64 peak, int dpi)
{
    QTextStream(stdout) << "pages=" << pages << "\nms=" << QString::number(ms, 'f', 3) << "\npeak=" << peak
                        << "\ndpi=" << dpi << '\n';
}

// The floor's connection: the program's on MariaDB or the SQLite file.
bool openFloorConnection(const QString &kind, const QString &where)
{
    if (kind == QLatin1String(kMariaDb))
        return BenchDb::openConnection(BenchDb::privateConnection(), where.toInt());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), BenchDb::privateConnection());
    db.setDatabaseName(where);
    return db.open();
}

int runEngine(const QString &kind, const QString &where, const QString &file, int lotId)
{
    registerPagrexItems();
    PagrexForwardReading::setEnabled(!qEnvironmentVariableIsSet(kScrollableVariable));
    const bool sqlite = kind == QLatin1String(kSqlite);
    if (!sqlite && !openFloorConnection(kind, where))
        return 1;
    int pages = 0;
    BenchTimer timer;
    {
        Pagrex pagrex;
        QObject::connect(&pagrex, QOverload<int>::of(&Pagrex::pageProgress),
                         [&pages](int page) { pages = qMax(pages, page); });
        pagrex.setReportXml(reportXml(sqlite ? where : QString()));
        if (!sqlite)
            pagrex.setProgramContext(QStringLiteral("1"), QByteArray(), BenchDb::privateConnection());
        pagrex.addParameter(QStringLiteral("LotID"), lotId);
        timer.restart();
        pagrex.runReportToPdf(file);
        if (!pagrex.lastRunSucceeded()) {
            QTextStream(stderr) << "report run failed: " << pagrex.lastErrorMessage() << '\n';
            return 1;
        }
    }
    printChildResult(pages, timer.elapsedMs(), peakMemoryKb(), PagrexPdfOutput::printerModeDpi(kProgramPrinterMode));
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

int runBaseline(const QString &kind, const QString &where, const QString &file, int lotId, int dpi)
{
    const bool sqlite = kind == QLatin1String(kSqlite);
    if (!sqlite && !openFloorConnection(kind, where))
        return 1;
    const double firstRowTop = kMargin + kHeaderHeight;
    const double footerTop = kPageHeight - kMargin - kFooterHeight;
    const int columnCount = int(sizeof(kColumns) / sizeof(kColumns[0]));
    int pages = 1;
    BenchTimer timer;
    {
        if (sqlite && !openFloorConnection(kind, where))
            return 1;
        QPdfWriter writer(file);
        writer.setResolution(dpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QSqlQuery query(QSqlDatabase::database(BenchDb::privateConnection()));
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
    printChildResult(pages, timer.elapsedMs(), peakMemoryKb(), dpi);
    return 0;
}

// Parent side.

using BenchDb::runProgram;

QString serialOf(int seq)
{
    return QStringLiteral("SN-%1").arg(seq, 6, 10, QLatin1Char('0'));
}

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

// The same rows in an SQLite file; the key orders them, so the query streams.
bool writeSqliteRows(const QString &path)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        ok = ok
            && query.exec(QStringLiteral("CREATE TABLE Units (UnitID INTEGER PRIMARY KEY, LotID INTEGER, "
                                         "SerialNumber TEXT, Manufacturer TEXT, Model TEXT)"))
            && db.transaction()
            && query.prepare(QStringLiteral("INSERT INTO Units VALUES (?, ?, ?, ?, ?)"));
        const QStringList makers = {QStringLiteral("Dell"), QStringLiteral("HP"), QStringLiteral("Lenovo"),
                                    QStringLiteral("Fujitsu")};
        for (const Lot &lot : {kTimedLot, kLargeLot}) {
            for (int seq = 1; ok && seq <= lot.rows; ++seq) {
                query.addBindValue(lot.firstUnit + seq);
                query.addBindValue(lot.lotId);
                query.addBindValue(serialOf(seq));
                query.addBindValue(makers.at(seq % 4));
                query.addBindValue(QStringLiteral("Model %1").arg(seq % 97));
                ok = query.exec();
            }
        }
        ok = ok && db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    return ok;
}

struct ChildResult {
    int pages = 0;
    double ms = 0;
    qint64 peakKb = 0;
    int dpi = 0;
};

bool runChild(const QStringList &arguments, ChildResult &result)
{
    QByteArray output;
    if (!runProgram(QCoreApplication::applicationFilePath(), arguments, QByteArray(), &output))
        return false;
    QHash<QString, QString> values;
    for (const QByteArray &line : output.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    result.pages = values.value(QStringLiteral("pages")).toInt();
    result.ms = values.value(QStringLiteral("ms")).toDouble();
    result.peakKb = values.value(QStringLiteral("peak")).toLongLong();
    result.dpi = values.value(QStringLiteral("dpi")).toInt();
    return result.ms > 0 && result.peakKb > 0;
}

// The laid-out text of both files must agree, so the floor drew the same
// strings in the same places as the report; the first and the last serial
// show that the rows are there at all.
QString sameText(const QString &engineFile, const QString &baselineFile, int rows)
{
    QByteArray a, b;
    const QString layout = QStringLiteral("-layout");
    if (!runProgram(QStringLiteral("pdftotext"), {layout, engineFile, QStringLiteral("-")}, QByteArray(), &a)
        || !runProgram(QStringLiteral("pdftotext"), {layout, baselineFile, QStringLiteral("-")}, QByteArray(), &b))
        return QStringLiteral("not checked (pdftotext failed)");
    const QByteArray last = serialOf(rows).toLatin1();
    return a == b && a.contains("SN-000001") && a.contains(last) ? QStringLiteral("yes") : QStringLiteral("NO");
}

// Every font the file uses is embedded (pdffonts' "emb" column).
QString fontsEmbedded(const QString &file)
{
    QByteArray listing;
    if (!runProgram(QStringLiteral("pdffonts"), {file}, QByteArray(), &listing))
        return QStringLiteral("not checked (pdffonts failed)");
    const QList<QByteArray> lines = listing.split('\n');
    int fonts = 0;
    for (int i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> words = lines.at(i).simplified().split(' ');
        if (words.size() < 5)
            continue;
        ++fonts;
        // name type encoding emb sub uni object id: "emb" is the fourth from the end.
        if (words.at(words.size() - 5) != "yes")
            return QStringLiteral("NO");
    }
    return fonts > 0 ? QStringLiteral("yes") : QStringLiteral("NO (no fonts)");
}

// The lot's paired rounds of engine and floor on one source kind.
bool runCase(const QString &kind, const QString &where, const Lot &lot, const QString &engineFile,
             const QString &baselineFile)
{
    const QString lotId = QString::number(lot.lotId);
    const QString name = QStringLiteral("%1 rows from %2").arg(lot.rows).arg(kind);
    using BenchRounds::Paired;
    Paired times(QStringLiteral("time engine/floor, ") + name, QStringLiteral("engine time"),
                 QStringLiteral("floor time"));
    Paired peaks(QStringLiteral("peak engine/floor, ") + name, QStringLiteral("engine peak"),
                 QStringLiteral("floor peak"), QStringLiteral("kB"));
    ChildResult engine, baseline;
    QTextStream out(stdout);
    const int dpi = PagrexPdfOutput::printerModeDpi(kProgramPrinterMode);
    const auto runEngineChild = [&] {
        return runChild({QStringLiteral("--engine"), kind, where, engineFile, lotId}, engine);
    };
    const auto runFloorChild = [&] {
        return runChild({QStringLiteral("--baseline"), kind, where, baselineFile, lotId, QString::number(dpi)},
                        baseline);
    };
    for (int pair = 0; pair < lot.pairs; ++pair) {
        const bool ok = Paired::programFirst(pair) ? runEngineChild() && runFloorChild()
                                                   : runFloorChild() && runEngineChild();
        if (!ok || engine.dpi != dpi) {
            out << kind << ' ' << lot.rows << " rows: a child failed\n";
            return false;
        }
        times.add(engine.ms, baseline.ms);
        peaks.add(engine.peakKb, baseline.peakKb);
        out << kind << ' ' << lot.rows << " rows, pair " << pair + 1 << ": engine "
            << QString::number(engine.ms, 'f', 1)
            << " ms " << engine.peakKb << " kB, floor " << QString::number(baseline.ms, 'f', 1) << " ms "
            << baseline.peakKb << " kB\n";
        out.flush();
    }
    out << name << ": " << engine.pages << " pages at " << engine.dpi << " dpi\n";
    out << "same pages: " << (engine.pages == baseline.pages ? "yes" : "NO") << " (" << engine.pages << " / "
        << baseline.pages << ")\n";
    out << "same text: " << sameText(engineFile, baselineFile, lot.rows) << '\n';
    out << "fonts embedded: " << fontsEmbedded(engineFile) << '\n';
    out.flush();
    if (lot.timeTarget > 0)
        times.report(lot.timeTarget);
    else
        times.report();
    peaks.report(lot.peakTarget);
    BenchTimer::reportRatio(QStringLiteral("file engine/floor, ") + name,
                            double(QFileInfo(engineFile).size()) / QFileInfo(baselineFile).size(), kFileTarget);
    out.flush();
    return true;
}

int runParent()
{
    BenchDb::Server server(QStringLiteral("reportpdf"));
    if (!server.start(unitRowsSql())) {
        QTextStream(stderr) << "the bench database did not start\n";
        return 1;
    }
    const QString sqliteFile = server.filePath(QStringLiteral("units.sqlite"));
    if (!writeSqliteRows(sqliteFile)) {
        QTextStream(stderr) << "the SQLite rows were not written\n";
        return 1;
    }
    const QString engineFile = server.filePath(QStringLiteral("engine.pdf"));
    const QString baselineFile = server.filePath(QStringLiteral("baseline.pdf"));
    const QString port = QString::number(server.port());
    for (const Lot &lot : {kTimedLot, kLargeLot}) {
        if (!runCase(QLatin1String(kMariaDb), port, lot, engineFile, baselineFile)
            || !runCase(QLatin1String(kSqlite), sqliteFile, lot, engineFile, baselineFile))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    preferOffscreen();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto arg = [argv](int i) { return QString::fromLocal8Bit(argv[i]); };
    if (mode == QLatin1String("--engine") && argc > 5) {
        QApplication app(argc, argv);
        return runEngine(arg(2), arg(3), arg(4), arg(5).toInt());
    }
    if (mode == QLatin1String("--baseline") && argc > 6) {
        // The same application object as the engine side, so the peaks
        // compare the work and not the libraries' start-up.
        QApplication app(argc, argv);
        return runBaseline(arg(2), arg(3), arg(4), arg(5).toInt(), arg(6).toInt());
    }
    if (mode == QLatin1String("--scrollable"))
        qputenv(kScrollableVariable, "1");
    QCoreApplication app(argc, argv);
    return runParent();
}
