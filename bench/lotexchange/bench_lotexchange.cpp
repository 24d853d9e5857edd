// Exports a lot of 1,000 units, each with 15 devices and 3 pictures of
// 20 KB, through the data-exchange dialog, and imports the file into an
// empty database. The baselines, in the same run: the export's rows read
// with one query per table, and the import's rows inserted with the same
// prepared statements in one transaction from memory. Each side runs in a
// child process of its own so that peak memory (ru_maxrss) is its own, in
// paired rounds (the dialog first in one round and the baseline in the
// next), every import into an empty database of its own. Targets, the
// medians of the rounds: the import at most 1.5 x its baseline's time, the
// peak memory of the export and of the import each at most 3 x the size of
// Lot.json.
//
//   bench_lotexchange            runs every side and prints the figures

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QTimer>


#include "core/zlcglobal.h"
#include "benchchild.h"
#include "benchdbserver.h"
#include "benchrounds.h"
#include "lots/zlcdataexchangedlg.h"
#include "lots/zlclotexchangefile.h"
#include "zip/ziparchive.h"

namespace {

constexpr int kUnits = 1000;
constexpr int kDevices = 15;
constexpr int kPictures = 3;
constexpr int kPictureChars = 20 * 1024;
constexpr quint32 kLotId = 1000;
constexpr int kRounds = 9;
constexpr double kTimeTarget = 1.5;
constexpr double kMemoryTarget = 3;

// The empty database of one import side's round.
QString importSite(bool bBaseline, int nRound)
{
    return QStringLiteral("zlbc_import%1_%2").arg(bBaseline ? QStringLiteral("_baseline") : QString()).arg(nRound);
}

QString rowsSql()
{
    QString sql = QStringLiteral(
        "INSERT INTO Lots (LotID, Number, Owner, Customer, Description, Status, Params, Created, Uploaded) VALUES "
        "(%1, 'BENCH', 'ALPHA', 'Customer', 'bench lot', 1, '', NOW(), '2001-01-01 00:00:00');"
        "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, "
        "AssetTag, Grade, ObservCodes, ObservNotes, User, HwID, Created, Audited) "
        "SELECT seq, %1, 'DESKTOP', 'hp', 'z2 G4', CONCAT('PN', seq), CONCAT('SN', seq), 'Tower', "
        "CONCAT('AT', seq), 'A', 'SCR1,KEY2', 'light scratches on the lid', 'ann', CONCAT('HW', seq), NOW(), NOW() "
        "FROM seq_1_to_%2;"
        "INSERT INTO Units_Devices (UnitID, Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3, "
        "Didx, Refurbished, Erased, Tested, Type, Data) "
        "SELECT u.seq, 'STORAGE', 'wd', 'blue', CONCAT('S', u.seq, '-', d.seq), '500GB', '7200', 'info one', "
        "'info two', 'info three', d.seq, 0, 1, 3, 5, REPEAT('9F3A', 100) FROM seq_1_to_%2 u, seq_1_to_%3 d;"
        "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
        "SELECT u.seq, CONCAT('HW', u.seq), CONCAT('C', p.seq), REPEAT('0123456789ABCDEF', %5), '', '' "
        "FROM seq_1_to_%2 u, seq_1_to_%4 p;");
    sql = sql.arg(kLotId).arg(kUnits).arg(kDevices).arg(kPictures).arg(kPictureChars / 16);
    // Each import gets a site of its own: rows just deleted from the same
    // keys would cost the next import what the last one left behind.
    for (int round = 0; round < kRounds; ++round) {
        for (const bool bBaseline : {true, false}) {
            const QString sSite = importSite(bBaseline, round);
            sql += QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;"
                                  "GRANT ALL ON %1.* TO '%2'@'%';")
                       .arg(sSite, QLatin1String(ZlcSecrets::kManagerAccount));
            for (const char *pTable :
                 {"Lots", "Units", "Units_Devices", "Units_Pictures", "Zap_Lots", "Clients_Params"})
                sql += QStringLiteral("CREATE TABLE %1.%2 LIKE zlbc_db.%2;").arg(sSite, QLatin1String(pTable));
        }
    }
    return sql;
}

// The shared connection moved to the site sDatabase.
bool moveTo(const QString &sDatabase)
{
    QSqlDatabase db = QSqlDatabase::database(BenchDb::sharedConnection());
    db.close();
    db.setDatabaseName(sDatabase);
    if (!db.open())
        return false;
    QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
    return true;
}

// Answers the save and open dialogs with sPath and every message box with
// its first button, keeping the last text.
class Answerer : public QObject
{
public:
    explicit Answerer(const QString &sPath) : m_sPath(sPath)
    {
        connect(&m_timer, &QTimer::timeout, this, &Answerer::look);
        m_timer.start(5);
    }
    QString sLastText;

private:
    void look()
    {
        QWidget *pModal = QApplication::activeModalWidget();
        if (auto *pBox = qobject_cast<QMessageBox *>(pModal)) {
            sLastText = pBox->text();
            pBox->buttons().value(0)->click();
        } else if (auto *pFiles = qobject_cast<QFileDialog *>(pModal)) {
            pFiles->setDirectory(QFileInfo(m_sPath).absolutePath());
            pFiles->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(m_sPath).fileName());
            static_cast<QDialog *>(pFiles)->accept();
        }
    }
    QString m_sPath;
    QTimer m_timer;
};

bool exportThroughDialog(const QString &sPath)
{
    ZlcDataExchangeDlg dialog(nullptr, kLotId);
    Answerer answerer(sPath);
    dialog.OnExportLot();
    return answerer.sLastText == QLatin1String("Export successful.");
}

bool importThroughDialog(const QString &sPath)
{
    ZlcDataExchangeDlg dialog(nullptr, 0);
    dialog.findChild<QLineEdit *>(QStringLiteral("lne_ImportFile"))->setText(sPath);
    Answerer answerer(sPath);
    dialog.OnImport();
    return answerer.sLastText.startsWith(QLatin1String("Import successful."));
}

// One query per table, every value read.
bool readBaseline()
{
    QSqlDatabase db = QSqlDatabase::database(BenchDb::sharedConnection());
    const QString sUnits = QStringLiteral("UnitID IN (SELECT UnitID FROM Units WHERE LotID = %1)").arg(kLotId);
    const QStringList statements{
        QStringLiteral("SELECT * FROM Lots WHERE LotID = %1").arg(kLotId),
        QStringLiteral("SELECT * FROM Units WHERE LotID = %1").arg(kLotId),
        QStringLiteral("SELECT * FROM Units_Devices WHERE ") + sUnits,
        QStringLiteral("SELECT * FROM Units_Pictures WHERE ") + sUnits};
    qint64 nChars = 0;
    for (const QString &sSql : statements) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(sSql))
            return false;
        while (query.next())
            for (int i = 0; i < query.record().count(); ++i)
                nChars += query.value(i).toString().size();
    }
    return nChars > 0;
}

// The rows of the file as bind lists, in insert order, kept in memory
// before the clock starts.
struct Rows {
    QList<QVariantList> lots, units, devices, pictures;
};

QVariantList bindList(const QJsonObject &object, const QVector<ZlcLotExchangeFile::Column> &columns)
{
    QVariantList values;
    for (const ZlcLotExchangeFile::Column &column : columns)
        values << ZlcLotExchangeFile::bindValue(object, column);
    return values;
}

Rows loadRows(const QString &sPath)
{
    Rows rows;
    ZipArchive archive;
    archive.open(sPath, ZipArchive::ReadOnly);
    const QJsonObject lot =
        QJsonDocument::fromJson(archive.readEntry(QStringLiteral("Lot.json"))).object().value("Lot").toObject();
    rows.lots << (QVariantList{kLotId} + bindList(lot, ZlcLotExchangeFile::lotColumns()));
    for (const QJsonValue &unitValue : lot.value(QStringLiteral("Units")).toArray()) {
        const QJsonObject unit = unitValue.toObject();
        rows.units << bindList(unit, ZlcLotExchangeFile::unitColumns());
        for (const QJsonValue &device : unit.value(QStringLiteral("Units_Devices")).toArray())
            rows.devices << bindList(device.toObject(), ZlcLotExchangeFile::deviceColumns());
        for (const QJsonValue &picture : unit.value(QStringLiteral("Units_Pictures")).toArray())
            rows.pictures << bindList(picture.toObject(), ZlcLotExchangeFile::pictureColumns(false));
    }
    return rows;
}

bool insertAll(QSqlQuery &query, const QList<QVariantList> &rows)
{
    for (const QVariantList &values : rows) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec())
            return false;
    }
    return true;
}

bool insertBaseline(const Rows &rows)
{
    QSqlDatabase db = QSqlDatabase::database(BenchDb::sharedConnection());
    QSqlQuery lots(db), units(db), devices(db), pictures(db);
    using File = ZlcLotExchangeFile;
    if (!lots.prepare(File::insertStatement("Lots", {QStringLiteral("LotID")}, File::lotColumns()))
        || !units.prepare(File::insertStatement("Units", {}, File::unitColumns()))
        || !devices.prepare(File::insertStatement("Units_Devices", {}, File::deviceColumns()))
        || !pictures.prepare(File::insertStatement("Units_Pictures", {}, File::pictureColumns(false))))
        return false;
    if (!db.transaction())
        return false;
    const bool bOk = insertAll(lots, rows.lots) && insertAll(units, rows.units) && insertAll(devices, rows.devices)
                     && insertAll(pictures, rows.pictures);
    return bOk ? db.commit() : db.rollback() && false;
}

// Child: runs one side ("import@2": the import of round 2), prints "ms kib".
int runChild(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString sSide = QString::fromLatin1(argv[2]).section(QLatin1Char('@'), 0, 0);
    const int nRound = QString::fromLatin1(argv[2]).section(QLatin1Char('@'), 1).toInt();
    const int nPort = QString::fromLatin1(argv[3]).toInt();
    const QString sPath = QString::fromLocal8Bit(argv[4]);
    ZlcGlobal global;
    global.setUserName(QStringLiteral("bench"));
    if (!BenchDb::openConnection(BenchDb::sharedConnection(), nPort))
        return 1;
    const bool bImport = sSide.startsWith(QLatin1String("import"));
    Rows rows;
    if (sSide == QLatin1String("import-baseline"))
        rows = loadRows(sPath);
    if (bImport && !moveTo(importSite(sSide == QLatin1String("import-baseline"), nRound)))
        return 1;
    BenchTimer timer;
    bool bOk = false;
    if (sSide == QLatin1String("export-baseline"))
        bOk = readBaseline();
    else if (sSide == QLatin1String("export"))
        bOk = exportThroughDialog(sPath);
    else if (sSide == QLatin1String("import-baseline"))
        bOk = insertBaseline(rows);
    else if (sSide == QLatin1String("import"))
        bOk = importThroughDialog(sPath);
    printChildFigures(timer.elapsedMs());
    return bOk ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);

    QCoreApplication app(argc, argv);
    BenchDb::Server server(QStringLiteral("lotexchange"));
    BenchTimer setup;
    if (!server.start(rowsSql()))
        return 1;
    QTextStream(stdout) << "server started and a lot of " << kUnits << " units generated in "
                        << QString::number(setup.elapsedMs() / 1000.0, 'f', 1) << " s\n";

    const QString sProgram = QCoreApplication::applicationFilePath();
    const QString sFile = server.filePath(QStringLiteral("Lot_BENCH.bsdx"));
    using BenchRounds::Paired;
    // One figure of paired rounds of a side and its baseline, each side's
    // peak of every round kept; the side's file of round r from fPath.
    struct Sides {
        Paired times;
        Paired peaks;
    };
    const auto measure = [&](const char *pSide, const char *pBaseline, const std::function<QString(int)> &fPath,
                             Sides *pSides) {
        QList<double> sideKib, baselineKib;
        int nSide = 0, nBaseline = 0;
        const auto run = [&](const char *pName, int nRound, const QString &sPath, QList<double> *pKib) {
            double ms = 0, kib = 0;
            const QString sSide = QStringLiteral("%1@%2").arg(QLatin1String(pName)).arg(nRound);
            if (!runChildSide(sProgram, sSide, server.port(), sPath, &ms, &kib))
                return -1.0;
            *pKib << kib;
            return ms;
        };
        if (!pSides->times.run(
                kRounds,
                [&] {
                    const int nRound = nSide++;
                    return run(pSide, nRound, fPath(nRound), &sideKib);
                },
                [&] { return run(pBaseline, nBaseline++, sFile, &baselineKib); }))
            return false;
        for (int round = 0; round < kRounds; ++round)
            pSides->peaks.add(sideKib.at(round), baselineKib.at(round));
        return true;
    };
    Sides exports{Paired(QStringLiteral("export time ratio"), QStringLiteral("export"),
                         QStringLiteral("export-baseline")),
                  Paired(QStringLiteral("export peak / baseline peak"), QStringLiteral("export peak"),
                         QStringLiteral("export-baseline peak"), QStringLiteral("kB"))};
    // The export's file of every round is new, so that its dialog never
    // asks before replacing one; the imports read the first.
    const auto exportPath = [&](int nRound) {
        return nRound == 0 ? sFile : server.filePath(QStringLiteral("Lot_BENCH_%1.bsdx").arg(nRound));
    };
    if (!measure("export", "export-baseline", exportPath, &exports))
        return 1;
    Sides imports{Paired(QStringLiteral("import time ratio"), QStringLiteral("import"),
                         QStringLiteral("import-baseline")),
                  Paired(QStringLiteral("import peak / baseline peak"), QStringLiteral("import peak"),
                         QStringLiteral("import-baseline peak"), QStringLiteral("kB"))};
    if (!measure("import", "import-baseline", [&](int) { return sFile; }, &imports))
        return 1;

    ZipArchive archive;
    archive.open(sFile, ZipArchive::ReadOnly);
    const double documentKib = archive.readEntry(QStringLiteral("Lot.json")).size() / 1024.0;
    BenchTimer::report(QStringLiteral("Lot.json size"), documentKib / 1024.0, QStringLiteral("MiB"));
    exports.times.report();
    imports.times.report(kTimeTarget);
    exports.peaks.report();
    imports.peaks.report();
    QTextStream out(stdout);
    const auto memory = [&out, documentKib](const QString &sName, const Paired &peaks) {
        const double ratio = peaks.program().median() / documentKib;
        out << sName << " memory / Lot.json: " << QString::number(ratio, 'f', 3) << " x (median peak "
            << peaks.program().text(QStringLiteral("kB")) << ")\n"
            << "target " << sName << " memory / Lot.json <= " << kMemoryTarget << ": "
            << (ratio <= kMemoryTarget ? "met" : "missed") << '\n';
    };
    memory(QStringLiteral("export"), exports.peaks);
    memory(QStringLiteral("import"), imports.peaks);
    return 0;
}
