// Exports 100,000 rows x 20 columns (5 Int, 5 Double, 8 String, 2 Datetime)
// from a MariaDB table through the program's XLSX writer, against a plain
// baseline: one forward-only query written cell by cell with libxlsxwriter
// in constant-memory mode. Each side runs in a child process of its own so
// that peak memory (ru_maxrss) is measured apart.
//
//   bench_exportxlsx            runs both sides and prints the figures

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QTimer>

#include <xlsxwriter.h>

#include "app/zlcglobal.h"
#include "benchchild.h"
#include "benchdbserver.h"
#include "benchtimer.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportrun.h"
#include "export/zlcexportwriters.h"
#include "export/zlcexportxmlreader.h"
#include "xlsx/xlsxserialdate.h"

namespace {

constexpr int kRows = 100000;
const char kConnection[] = "ZQM";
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

// The baseline: what any program would do with the same library.
bool writeBaseline(const QString &sPath)
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(kConnection)));
    query.setForwardOnly(true);
    if (!query.exec(kQuery))
        return false;
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *pBook = workbook_new_opt(QFile::encodeName(sPath).constData(), &options);
    lxw_worksheet *pSheet = workbook_add_worksheet(pBook, nullptr);
    lxw_format *pNumber = workbook_add_format(pBook);
    format_set_num_format(pNumber, "#,##0.00");
    lxw_format *pDate = workbook_add_format(pBook);
    format_set_num_format(pDate, "yyyy-mm-dd hh:mm:ss");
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
    return workbook_close(pBook) == LXW_NO_ERROR;
}

bool writeThroughExport(const QString &sPath)
{
    // The destination is asked with the real dialog; answer it at once.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&sPath] {
        for (QWidget *pWidget : QApplication::topLevelWidgets()) {
            auto *pDialog = qobject_cast<QFileDialog *>(pWidget);
            if (!pDialog || !pDialog->isVisible())
                continue;
            if (auto *pEdit = pDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                pEdit->setText(sPath);
            QMetaObject::invokeMethod(pDialog, "accept");
        }
    });
    driver.start(5);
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
    if (!BenchDb::openConnection(QLatin1String(kConnection), nPort, BenchDb::Names::DriverDefault))
        return 1;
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
    double baselineMs = 0, baselineKib = 0, exportMs = 0, exportKib = 0;
    if (!runChildSide(sProgram, QStringLiteral("baseline"), server.port(),
                      server.filePath(QStringLiteral("baseline.xlsx")), &baselineMs, &baselineKib)
        || !runChildSide(sProgram, QStringLiteral("export"), server.port(),
                         server.filePath(QStringLiteral("export.xlsx")), &exportMs, &exportKib))
        return 1;

    BenchTimer::report(QStringLiteral("baseline time"), baselineMs, QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("baseline peak memory"), baselineKib / 1024.0, QStringLiteral("MiB"));
    BenchTimer::report(QStringLiteral("exportXlsx time"), exportMs, QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("exportXlsx peak memory"), exportKib / 1024.0, QStringLiteral("MiB"));
    BenchTimer::report(QStringLiteral("time ratio"), exportMs / baselineMs, QStringLiteral("x (target <= 1.5)"));
    BenchTimer::report(QStringLiteral("memory ratio"), exportKib / baselineKib, QStringLiteral("x (target <= 1.5)"));
    return 0;
}
