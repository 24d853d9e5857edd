// Exports 100,000 rows x 20 columns (5 Int, 5 Double, 8 String, 2 Datetime)
// from an SQLite file through the program's exportXlsx, against two floors
// that read the same statement's rows and write the same workbook (header,
// column widths, cell formats) with libxlsxwriter in constant-memory mode:
// the same loop in Qt (one forward-only QSqlQuery, its values written cell
// by cell, the file asked for with the same save dialog first) and a C
// program over sqlite3 (bench_xlsxfloor). Targets, each the median of
// paired rounds: time at most 1.2 x the C floor's and at most 1.05 x the
// Qt loop's, peak memory at most 1.2 x the Qt loop's. Every side runs in a
// child process of its own, so that its peak memory (ru_maxrss) is its
// own, started as the program starts (its time zone setting); a round runs
// the three in turn, the export first in one round and last in the next.
// Beside each time, the processor time of the same stretch (all threads,
// user and system) is printed with no target of its own: on a machine
// shared with other work it shows what each side itself spent, where the
// wall clock also counts the turns of the others.
// The workbooks of the last round are read back by openpyxl, which must
// find equal cells (values and number formats) in all three.
//
//   bench_exportxlsx            runs the sides and prints the figures

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <algorithm>

#include "app/zlcstartup.h"
#include "core/zlcglobal.h"
#include "benchchild.h"
#include "benchdbserver.h"
#include "benchfiledialog.h"
#include "benchrounds.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportrun.h"
#include "export/zlcexportwriters.h"
#include "export/zlcexportxmlreader.h"
#include "xlsx/xlsxserialdate.h"

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 9;
constexpr int kIntegers = 5;
constexpr int kReals = 5;
constexpr int kTexts = 8;
constexpr int kDates = 2;
constexpr int kColumns = kIntegers + kReals + kTexts + kDates;
constexpr double kFloorTarget = 1.2;
constexpr double kLoopTarget = 1.05;
constexpr double kMemoryTarget = 1.2;
// The designer's width of every column, and its unit to a character.
constexpr double kItemWidth = 80;
constexpr double kWidthPerCharacter = 5.3;
const char kQuery[] = "SELECT * FROM BenchRows ORDER BY ID";
const char kExport[] = "export";
const char kLoop[] = "loop";
const char kFloor[] = "floor";

QString columnName(char kind, int n)
{
    return QStringLiteral("%1%2").arg(QLatin1Char(kind)).arg(n);
}

// The table: ID, I1..I4 (Int), D1..D5 (Double), S1..S8 (String), T1, T2
// (Datetime, as SQLite keeps them: "yyyy-mm-dd hh:mm:ss" texts).
QStringList tableSql()
{
    QStringList columns{QStringLiteral("ID INTEGER PRIMARY KEY")};
    QStringList values{QStringLiteral("n")};
    for (int i = 1; i < kIntegers; ++i) {
        columns << columnName('I', i) + QStringLiteral(" INTEGER");
        values << QStringLiteral("n * %1").arg(i);
    }
    for (int i = 1; i <= kReals; ++i) {
        columns << columnName('D', i) + QStringLiteral(" REAL");
        values << QStringLiteral("n / %1.0").arg(i + 2);
    }
    for (int i = 1; i <= kTexts; ++i) {
        columns << columnName('S', i) + QStringLiteral(" TEXT");
        values << QStringLiteral("'text %1 of row ' || n").arg(i);
    }
    for (int i = 1; i <= kDates; ++i) {
        columns << columnName('T', i) + QStringLiteral(" DATETIME");
        values << QStringLiteral("datetime('2024-01-01 00:00:00', '+' || (n * %1) || ' minutes')").arg(i);
    }
    return {QStringLiteral("CREATE TABLE BenchRows (%1)").arg(columns.join(QStringLiteral(", "))),
            QStringLiteral("INSERT INTO BenchRows WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq "
                           "WHERE n < %1) SELECT %2 FROM seq")
                .arg(kRows)
                .arg(values.join(QStringLiteral(", ")))};
}

bool openSqlite(const QString &sConnection, const QString &sFile)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), sConnection);
    db.setDatabaseName(sFile);
    if (db.open())
        return true;
    QTextStream(stderr) << "cannot open " << sFile << ": " << db.lastError().text() << '\n';
    return false;
}

bool writeRows(const QString &sFile)
{
    bool bOk = openSqlite(QStringLiteral("rows"), sFile);
    {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("rows")));
        for (const QString &sSql : tableSql()) {
            if (bOk && !query.exec(sSql)) {
                QTextStream(stderr) << "cannot write the rows: " << query.lastError().text() << '\n';
                bOk = false;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    return bOk;
}

QString definitionXml()
{
    QString sItems;
    auto add = [&sItems](const QString &sName, const char *pType, const char *pAlign, const char *pDecimals) {
        sItems += QStringLiteral("<Item Name=\"%1\" Desc=\"%1\" Type=\"%2\" Width=\"%5\" Alignment=\"%3\" "
                                 "HasDecimals=\"%4\" IsTest=\"0\" IsErasure=\"0\"/>")
                      .arg(sName, QLatin1String(pType), QLatin1String(pAlign), QLatin1String(pDecimals))
                      .arg(kItemWidth);
    };
    add(QStringLiteral("ID"), "Int", "Right", "No");
    for (int i = 1; i < kIntegers; ++i)
        add(columnName('I', i), "Int", "Right", "No");
    for (int i = 1; i <= kReals; ++i)
        add(columnName('D', i), "Double", "Right", "Yes");
    for (int i = 1; i <= kTexts; ++i)
        add(columnName('S', i), "String", "Left", "No");
    for (int i = 1; i <= kDates; ++i)
        add(columnName('T', i), "Datetime", "Center", "No");
    return QStringLiteral("<TovikExport version=\"1.0\"><Config><Name>Bench</Name><HeaderVisible>true</HeaderVisible>"
                          "<HeaderColor>#ddeeff</HeaderColor></Config><Items>%1</Items></TovikExport>")
        .arg(sItems);
}

// A constant-memory workbook with the header and the column formats the
// export gives the definition's columns, as the C floor makes it.
struct LoopBook {
    explicit LoopBook(const QString &sPath)
    {
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        pBook = workbook_new_opt(QFile::encodeName(sPath).constData(), &options);
        pSheet = pBook ? workbook_add_worksheet(pBook, nullptr) : nullptr;
        if (!pSheet)
            return;
        pHeader = workbook_add_format(pBook);
        format_set_pattern(pHeader, LXW_PATTERN_SOLID);
        format_set_bg_color(pHeader, 0xddeeff);
        pInteger = aligned(LXW_ALIGN_RIGHT, nullptr);
        pReal = aligned(LXW_ALIGN_RIGHT, "#,##0.00");
        pText = aligned(LXW_ALIGN_LEFT, nullptr);
        pDate = aligned(LXW_ALIGN_CENTER, "yyyy-mm-dd hh:mm:ss");
        pUndated = aligned(LXW_ALIGN_CENTER, nullptr);
    }
    lxw_format *aligned(uint8_t alignment, const char *pNumberFormat) const
    {
        lxw_format *pFormat = workbook_add_format(pBook);
        format_set_align(pFormat, alignment);
        if (pNumberFormat)
            format_set_num_format(pFormat, pNumberFormat);
        return pFormat;
    }
    bool close() const { return workbook_close(pBook) == LXW_NO_ERROR; }

    lxw_workbook *pBook = nullptr;
    lxw_worksheet *pSheet = nullptr;
    lxw_format *pHeader = nullptr;
    lxw_format *pInteger = nullptr;
    lxw_format *pReal = nullptr;
    lxw_format *pText = nullptr;
    lxw_format *pDate = nullptr;
    lxw_format *pUndated = nullptr;
};

// The Qt loop: what any program would do with Qt and the same library,
// asking for its file as the export does.
bool writeLoop()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.setForwardOnly(true);
    if (!query.exec(QLatin1String(kQuery)) || query.record().count() != kColumns)
        return false;
    const QString sPath = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Save to Excel Workbook"), QString(),
                                                       QStringLiteral("Excel Workbook(*.xlsx)"));
    if (sPath.isEmpty())
        return false;
    const LoopBook book(sPath);
    if (!book.pSheet)
        return false;
    lxw_worksheet *pSheet = book.pSheet;
    const QSqlRecord header = query.record();
    for (int c = 0; c < kColumns; ++c) {
        worksheet_set_column(pSheet, lxw_col_t(c), lxw_col_t(c), kItemWidth / kWidthPerCharacter, nullptr);
        worksheet_write_string(pSheet, 0, lxw_col_t(c), header.fieldName(c).toUtf8().constData(), book.pHeader);
    }
    for (lxw_row_t row = 1; query.next(); ++row) {
        int c = 0;
        for (; c < kIntegers; ++c)
            worksheet_write_number(pSheet, row, lxw_col_t(c), double(query.value(c).toLongLong()), book.pInteger);
        for (; c < kIntegers + kReals; ++c)
            worksheet_write_number(pSheet, row, lxw_col_t(c), query.value(c).toDouble(), book.pReal);
        for (; c < kIntegers + kReals + kTexts; ++c)
            worksheet_write_string(pSheet, row, lxw_col_t(c), query.value(c).toString().toUtf8().constData(),
                                   book.pText);
        for (; c < kColumns; ++c) {
            double serial = 0;
            if (XlsxSerialDate::fromDateTime(query.value(c).toDateTime(), &serial))
                worksheet_write_number(pSheet, row, lxw_col_t(c), serial, book.pDate);
            else
                worksheet_write_blank(pSheet, row, lxw_col_t(c), book.pUndated);
        }
    }
    return book.close();
}

// Child: runs the export or the Qt loop on the SQLite file as the
// program's shared connection, prints "ms kib".
int runChild(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString sSide = QString::fromLatin1(argv[2]);
    const QString sRows = QString::fromLocal8Bit(argv[3]);
    const QString sPath = QString::fromLocal8Bit(argv[4]);
    // The export remembers its folder in the settings: the bench's go
    // beside its workbooks, not into the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QFileInfo(sPath).absolutePath());
    ZlcStartup::applyTimeZoneSetting();
    ZlcGlobal global;
    if (!openSqlite(BenchDb::sharedConnection(), sRows))
        return 1;
    bool bOk = false;
    double ms = 0;
    double cpuMs = 0;
    // The destination is asked with the real dialog; answer it at once.
    const BenchFileDialogAnswer answer(sPath);
    if (sSide == QLatin1String(kLoop)) {
        const double cpuStart = childCpuMs();
        BenchTimer timer;
        bOk = writeLoop();
        ms = timer.elapsedMs();
        cpuMs = childCpuMs() - cpuStart;
    } else {
        ZlcExportXMLReader reader;
        reader.read(nullptr, definitionXml());
        ZlcExportRun run;
        run.reset(false, false);
        const double cpuStart = childCpuMs();
        BenchTimer timer;
        bOk = ZlcExportWriters(run).exportXlsx(reader, QStringLiteral("Bench"), QLatin1String(kQuery),
                                               kUsageType::OptionsMenu, QString(), QString(), false);
        ms = timer.elapsedMs();
        cpuMs = childCpuMs() - cpuStart;
        qDeleteAll(reader.items());
    }
    printChildFigures(ms, cpuMs);
    return bOk ? 0 : 1;
}

// What one side gave in one round.
struct SideFigures {
    double ms = 0;
    double kib = 0;
    double cpuMs = 0;
};

// One side's figures; false when it failed.
bool runSide(const QString &sSide, const QString &sRows, const QString &sPath, SideFigures *pFigures)
{
    QByteArray output;
    const bool bFloor = sSide == QLatin1String(kFloor);
    const QString sProgram = bFloor ? QCoreApplication::applicationDirPath() + QStringLiteral("/bench_xlsxfloor")
                                    : QCoreApplication::applicationFilePath();
    const QStringList arguments = bFloor ? QStringList{sRows, sPath}
                                         : QStringList{QStringLiteral("--child"), sSide, sRows, sPath};
    if (!BenchDb::runProgram(sProgram, arguments, QByteArray(), &output))
        return false;
    const QStringList parts = QString::fromLatin1(output).simplified().split(QLatin1Char(' '));
    pFigures->ms = parts.value(0).toDouble();
    pFigures->kib = parts.value(1).toDouble();
    pFigures->cpuMs = parts.value(2).toDouble();
    return pFigures->ms > 0 && pFigures->kib > 0 && pFigures->cpuMs > 0;
}

// openpyxl reads the three workbooks side by side: "equal" and the cells
// compared, or the first cell that differs.
QString sameCells(const QStringList &paths)
{
    QByteArray output;
    if (!BenchDb::runProgram(QStringLiteral("/usr/bin/python3"),
                             QStringList{BenchDb::sourcePath(QStringLiteral("bench/export/samecells.py"))} + paths,
                             QByteArray(), &output))
        return QStringLiteral("NO (the reader failed)");
    return QString::fromUtf8(output).trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QStringLiteral("/tmp/stalwen-benchexport.XXXXXX"));
    const QString sRows = dir.filePath(QStringLiteral("rows.sqlite"));
    BenchTimer setup;
    if (!dir.isValid() || !writeRows(sRows))
        return 1;
    QTextStream(stdout) << kRows << " rows of " << kColumns << " columns written in "
                        << QString::number(setup.elapsedMs() / 1000.0, 'f', 1) << " s\n";

    using BenchRounds::Paired;
    Paired floorTime(QStringLiteral("exportXlsx / C floor, time"), QStringLiteral("exportXlsx time"),
                     QStringLiteral("C floor (sqlite3 + libxlsxwriter) time"));
    Paired loopTime(QStringLiteral("exportXlsx / Qt loop, time"), QStringLiteral("exportXlsx time"),
                    QStringLiteral("Qt loop (QSqlQuery + libxlsxwriter) time"));
    Paired loopMemory(QStringLiteral("exportXlsx / Qt loop, peak memory"), QStringLiteral("exportXlsx peak"),
                      QStringLiteral("Qt loop peak"), QStringLiteral("kB"));
    Paired floorCpu(QStringLiteral("exportXlsx / C floor, processor time"), QStringLiteral("exportXlsx processor time"),
                    QStringLiteral("C floor processor time"));
    Paired loopCpu(QStringLiteral("exportXlsx / Qt loop, processor time"), QStringLiteral("exportXlsx processor time"),
                   QStringLiteral("Qt loop processor time"));
    Paired floorMemory(QStringLiteral("exportXlsx / C floor, peak memory"), QStringLiteral("exportXlsx peak"),
                       QStringLiteral("C floor peak"), QStringLiteral("kB"));
    QStringList books;
    for (int round = 0; round < kRounds; ++round) {
        // The export first in one round, last in the next; a new file each
        // round, since the export's dialog would ask before replacing one.
        QStringList sides{QLatin1String(kExport), QLatin1String(kLoop), QLatin1String(kFloor)};
        if (!Paired::programFirst(round))
            std::reverse(sides.begin(), sides.end());
        QHash<QString, SideFigures> figures;
        books.clear();
        QTextStream out(stdout);
        out << "round " << round + 1 << ':';
        for (const QString &sSide : sides) {
            const QString sPath = dir.filePath(QStringLiteral("%1-%2.xlsx").arg(sSide).arg(round + 1));
            SideFigures side;
            if (!runSide(sSide, sRows, sPath, &side)) {
                QTextStream(stderr) << sSide << " failed in round " << round + 1 << '\n';
                return 1;
            }
            figures.insert(sSide, side);
            books << sPath;
            out << ' ' << sSide << ' ' << QString::number(side.ms, 'f', 0) << " ms (processor "
                << QString::number(side.cpuMs, 'f', 0) << " ms) " << side.kib << " kB";
        }
        out << '\n';
        out.flush();
        const auto exported = figures.value(QLatin1String(kExport));
        const auto loop = figures.value(QLatin1String(kLoop));
        const auto floor = figures.value(QLatin1String(kFloor));
        floorTime.add(exported.ms, floor.ms);
        loopTime.add(exported.ms, loop.ms);
        floorCpu.add(exported.cpuMs, floor.cpuMs);
        loopCpu.add(exported.cpuMs, loop.cpuMs);
        loopMemory.add(exported.kib, loop.kib);
        floorMemory.add(exported.kib, floor.kib);
    }

    floorTime.report(kFloorTarget);
    loopTime.report(kLoopTarget);
    floorCpu.report();
    loopCpu.report();
    loopMemory.report(kMemoryTarget);
    floorMemory.report();
    QTextStream(stdout) << "same cells by openpyxl (export, Qt loop, C floor): " << sameCells(books) << '\n';
    return 0;
}
