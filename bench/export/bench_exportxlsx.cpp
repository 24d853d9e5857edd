// Exports 100,000 rows x 20 columns (5 Int, 5 Double, 8 String, 2 Datetime)
// from a MariaDB table through the program's XLSX writer, against a plain
// baseline: one forward-only query written cell by cell with libxlsxwriter
// in constant-memory mode (targets: time at most 1.1 x, peak memory at most
// 1.2 x). A second baseline feeds libxlsxwriter the same values from plain C
// arrays built before its clock starts; it has no target and shows what
// reading the rows through Qt costs. Each side runs in a child process of
// its own so that peak memory (ru_maxrss) is measured apart, three rounds
// in turn; the best round of each side counts.
//
//   bench_exportxlsx            runs the sides and prints the figures

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <xlsxwriter.h>

#include <string>
#include <vector>

#include "core/zlcglobal.h"
#include "benchchild.h"
#include "benchdbserver.h"
#include "benchfiledialog.h"
#include "benchtimer.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportrun.h"
#include "export/zlcexportwriters.h"
#include "export/zlcexportxmlreader.h"
#include "xlsx/xlsxserialdate.h"

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 3;
const QString kQuery = QStringLiteral("SELECT * FROM BenchRows ORDER BY ID");

QString columnName(char kind, int n)
{
    return QStringLiteral("%1%2").arg(QLatin1Char(kind)).arg(n);
}

// The table: ID, I1..I4 (Int), D1..D5 (Double), S1..S8 (String), T1, T2.
QString rowsSql()
{
    QStringList columns{QStringLiteral("ID INT NOT NULL PRIMARY KEY")};
    QStringList values{QStringLiteral("n")};
    for (int i = 1; i <= 4; ++i) {
        columns << columnName('I', i) + QStringLiteral(" INT");
        values << QStringLiteral("n * %1").arg(i);
    }
    for (int i = 1; i <= 5; ++i) {
        columns << columnName('D', i) + QStringLiteral(" DOUBLE");
        values << QStringLiteral("n / %1.0").arg(i + 2);
    }
    for (int i = 1; i <= 8; ++i) {
        columns << columnName('S', i) + QStringLiteral(" VARCHAR(40)");
        values << QStringLiteral("CONCAT('text %1 of row ', n)").arg(i);
    }
    for (int i = 1; i <= 2; ++i) {
        columns << columnName('T', i) + QStringLiteral(" DATETIME");
        values << QStringLiteral("TIMESTAMPADD(MINUTE, n * %1, '2024-01-01 00:00:00')").arg(i);
    }
    return QStringLiteral("CREATE TABLE BenchRows (%1) ENGINE=InnoDB;"
                          "SET SESSION max_recursive_iterations = 1000000;"
                          "INSERT INTO BenchRows WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq "
                          "WHERE n < %2) SELECT %3 FROM seq;")
        .arg(columns.join(QStringLiteral(", ")))
        .arg(kRows)
        .arg(values.join(QStringLiteral(", ")));
}

QString definitionXml()
{
    QString sItems;
    auto add = [&sItems](const QString &sName, const char *pType, const char *pAlign, const char *pDecimals) {
        sItems += QStringLiteral("<Item Name=\"%1\" Desc=\"%1\" Type=\"%2\" Width=\"80\" Alignment=\"%3\" "
                                 "HasDecimals=\"%4\" IsTest=\"0\" IsErasure=\"0\"/>")
                      .arg(sName, QLatin1String(pType), QLatin1String(pAlign), QLatin1String(pDecimals));
    };
    add(QStringLiteral("ID"), "Int", "Right", "No");
    for (int i = 1; i <= 4; ++i)
        add(columnName('I', i), "Int", "Right", "No");
    for (int i = 1; i <= 5; ++i)
        add(columnName('D', i), "Double", "Right", "Yes");
    for (int i = 1; i <= 8; ++i)
        add(columnName('S', i), "String", "Left", "No");
    for (int i = 1; i <= 2; ++i)
        add(columnName('T', i), "Datetime", "Center", "No");
    return QStringLiteral("<TovikExport version=\"1.0\"><Config><Name>Bench</Name><HeaderVisible>true</HeaderVisible>"
                          "<HeaderColor>#ddeeff</HeaderColor></Config><Items>%1</Items></TovikExport>")
        .arg(sItems);
}

// A constant-memory workbook with the two number formats the rows need.
struct PlainBook {
    explicit PlainBook(const QString &sPath)
    {
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;
        pBook = workbook_new_opt(QFile::encodeName(sPath).constData(), &options);
        pSheet = workbook_add_worksheet(pBook, nullptr);
        pNumber = workbook_add_format(pBook);
        format_set_num_format(pNumber, "#,##0.00");
        pDate = workbook_add_format(pBook);
        format_set_num_format(pDate, "yyyy-mm-dd hh:mm:ss");
    }
    bool close() const { return workbook_close(pBook) == LXW_NO_ERROR; }

    lxw_workbook *pBook = nullptr;
    lxw_worksheet *pSheet = nullptr;
    lxw_format *pNumber = nullptr;
    lxw_format *pDate = nullptr;
};

// The baseline: what any program would do with the same library.
bool writeBaseline(const QString &sPath)
{
    QSqlQuery query(QSqlDatabase::database(BenchDb::sharedConnection()));
    query.setForwardOnly(true);
    if (!query.exec(kQuery))
        return false;
    const PlainBook book(sPath);
    lxw_worksheet *pSheet = book.pSheet;
    lxw_format *pNumber = book.pNumber;
    lxw_format *pDate = book.pDate;
    const QSqlRecord header = query.record();
    for (int c = 0; c < header.count(); ++c)
        worksheet_write_string(pSheet, 0, lxw_col_t(c), header.fieldName(c).toUtf8().constData(), nullptr);
    for (lxw_row_t row = 1; query.next(); ++row) {
        for (int c = 0; c < 20; ++c) {
            const QVariant value = query.value(c);
            if (c < 5) {
                worksheet_write_number(pSheet, row, lxw_col_t(c), value.toLongLong(), nullptr);
            } else if (c < 10) {
                worksheet_write_number(pSheet, row, lxw_col_t(c), value.toDouble(), pNumber);
            } else if (c < 18) {
                worksheet_write_string(pSheet, row, lxw_col_t(c), value.toString().toUtf8().constData(), nullptr);
            } else {
                double serial = 0;
                XlsxSerialDate::fromDateTime(value.toDateTime(), &serial);
                worksheet_write_number(pSheet, row, lxw_col_t(c), serial, pDate);
            }
        }
    }
    return book.close();
}

// The second baseline: the same values, computed into arrays first.
struct ArrayRows {
    std::vector<long long> ints;
    std::vector<double> doubles;
    std::vector<std::string> texts;
    std::vector<double> dates;
};

ArrayRows arrayRows()
{
    ArrayRows rows;
    rows.ints.reserve(size_t(kRows) * 5);
    rows.doubles.reserve(size_t(kRows) * 5);
    rows.texts.reserve(size_t(kRows) * 8);
    rows.dates.reserve(size_t(kRows) * 2);
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
    for (long long n = 1; n <= kRows; ++n) {
        rows.ints.push_back(n);
        for (int i = 1; i <= 4; ++i)
            rows.ints.push_back(n * i);
        for (int i = 1; i <= 5; ++i)
            rows.doubles.push_back(double(n) / (i + 2));
        for (int i = 1; i <= 8; ++i)
            rows.texts.push_back("text " + std::to_string(i) + " of row " + std::to_string(n));
        for (int i = 1; i <= 2; ++i) {
            double serial = 0;
            XlsxSerialDate::fromDateTime(start.addSecs(60 * n * i), &serial);
            rows.dates.push_back(serial);
        }
    }
    return rows;
}

bool writeArrays(const ArrayRows &rows, const QString &sPath)
{
    const PlainBook book(sPath);
    lxw_worksheet *pSheet = book.pSheet;
    lxw_format *pNumber = book.pNumber;
    lxw_format *pDate = book.pDate;
    for (lxw_col_t c = 0; c < 20; ++c)
        worksheet_write_string(pSheet, 0, c, "column", nullptr);
    for (size_t r = 0; r < size_t(kRows); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (lxw_col_t c = 0; c < 5; ++c)
            worksheet_write_number(pSheet, row, c, double(rows.ints[r * 5 + c]), nullptr);
        for (lxw_col_t c = 0; c < 5; ++c)
            worksheet_write_number(pSheet, row, 5 + c, rows.doubles[r * 5 + c], pNumber);
        for (lxw_col_t c = 0; c < 8; ++c)
            worksheet_write_string(pSheet, row, 10 + c, rows.texts[r * 8 + c].c_str(), nullptr);
        for (lxw_col_t c = 0; c < 2; ++c)
            worksheet_write_number(pSheet, row, 18 + c, rows.dates[r * 2 + c], pDate);
    }
    return book.close();
}

bool writeThroughExport(const QString &sPath)
{
    // The destination is asked with the real dialog; answer it at once.
    const BenchFileDialogAnswer answer(sPath);
    ZlcExportXMLReader reader;
    reader.read(nullptr, definitionXml());
    ZlcExportRun run;
    run.reset(false, false);
    const bool bOk = ZlcExportWriters(run).exportXlsx(reader, QStringLiteral("Bench"), kQuery, kUsageType::OptionsMenu,
                                                      QString(), QString(), false);
    qDeleteAll(reader.items());
    return bOk;
}

// Child: runs one side, prints "ms kib".
int runChild(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString sSide = QString::fromLatin1(argv[2]);
    const int nPort = QString::fromLatin1(argv[3]).toInt();
    const QString sPath = QString::fromLocal8Bit(argv[4]);
    ZlcGlobal global;
    if (!BenchDb::openConnection(BenchDb::sharedConnection(), nPort, BenchDb::Names::DriverDefault))
        return 1;
    if (sSide == QLatin1String("arrays")) {
        const ArrayRows rows = arrayRows();
        BenchTimer timer;
        const bool bOk = writeArrays(rows, sPath);
        printChildFigures(timer.elapsedMs());
        return bOk ? 0 : 1;
    }
    BenchTimer timer;
    const bool bOk = sSide == QLatin1String("baseline") ? writeBaseline(sPath) : writeThroughExport(sPath);
    printChildFigures(timer.elapsedMs());
    return bOk ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);

    QCoreApplication app(argc, argv);
    BenchDb::Server server(QStringLiteral("/tmp/stalwen-benchexport.XXXXXX"));
    BenchTimer setup;
    if (!server.start(rowsSql()))
        return 1;
    QTextStream(stdout) << "server started and " << kRows << " rows generated in "
                        << QString::number(setup.elapsedMs() / 1000.0, 'f', 1) << " s\n";

    const QString sProgram = QCoreApplication::applicationFilePath();
    const QStringList sides{QStringLiteral("baseline"), QStringLiteral("export"), QStringLiteral("arrays")};
    QVector<double> bestMs(sides.size(), 0), bestKib(sides.size(), 0);
    for (int round = 1; round <= kRounds; ++round) {
        QTextStream out(stdout);
        out << "round " << round << ':';
        for (int side = 0; side < sides.size(); ++side) {
            // A new file each round: the export's dialog would ask before
            // replacing one.
            double ms = 0, kib = 0;
            if (!runChildSide(sProgram, sides.at(side), server.port(),
                              server.filePath(QStringLiteral("%1-%2.xlsx").arg(sides.at(side)).arg(round)), &ms, &kib))
                return 1;
            out << ' ' << sides.at(side) << ' ' << QString::number(ms, 'f', 0) << " ms";
            bestMs[side] = round == 1 ? ms : qMin(bestMs.at(side), ms);
            bestKib[side] = round == 1 ? kib : qMin(bestKib.at(side), kib);
        }
        out << '\n';
    }

    const QStringList names{QStringLiteral("baseline (QSqlQuery + libxlsxwriter)"), QStringLiteral("exportXlsx"),
                            QStringLiteral("libxlsxwriter from C arrays")};
    for (int side = 0; side < sides.size(); ++side) {
        BenchTimer::report(names.at(side) + QStringLiteral(" time"), bestMs.at(side), QStringLiteral("ms"));
        BenchTimer::report(names.at(side) + QStringLiteral(" peak memory"), bestKib.at(side) / 1024.0,
                           QStringLiteral("MiB"));
    }
    const double timeRatio = bestMs.at(1) / bestMs.at(0);
    const double memoryRatio = bestKib.at(1) / bestKib.at(0);
    BenchTimer::reportRatio(QStringLiteral("time"), timeRatio, 1.1);
    BenchTimer::reportRatio(QStringLiteral("peak memory"), memoryRatio, 1.2);
    BenchTimer::report(QStringLiteral("baseline / C arrays"), bestMs.at(0) / bestMs.at(2),
                       QStringLiteral("x (reading the rows through Qt)"));
    return 0;
}
