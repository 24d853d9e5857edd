// A big shop's everyday screens at a given number of units (arguments; by
// default 10,000 and 100,000, and 1,000,000 when asked for): for each, a
// private MariaDB server filled by fill.sql (one lot per 50 units, 10 devices
// and 3 picture rows a unit, plus one closed lot of 5,000 units), then
// paired rounds (the program's side first in one round and its raw
// statements in the next) of
//   - the "Lots & Units" tab opened until its first lot's units are shown,
//   - an empty "Selected units" tab opened until it is ready,
//   - the lots list reloaded (open lots, then every lot),
//   - the advanced search's statement for Manufacturer = ... and a Model
//     prefix,
//   - the ITAD upload's reads of the 5,000-unit lot (the three set reads
//     and the walk over them) against the three statements read raw,
//   - the quick search's "contains" statement, until its units are shown,
// each against the raw statements it runs (a side of a few milliseconds
// runs several times in its round, which gives the mean of those calls),
// with its target and whether its median is met: the tab at most 400 ms, the empty tab 50 ms, the reload of
// open lots 100 ms and the search 20 ms at a million units (judged at every
// scale), the ITAD reads at most 1.5 x their set reads with as many
// statements for the big lot as for a small one, the quick search at most
// 1.0 x its statement read raw. Every server then stays up for the
// operations that should not grow with the shop (flatoperations.h): each is
// run round by round on every scale's database in turn (every other round
// from the largest down, and within a scale the program's side and its raw
// statements in alternating order), so that a machine that speeds up or
// slows down during the run moves all scales alike, and the median of the
// rounds' ratios to the first scale is judged against at most 1.2 x
// (flatgrowth.h). The servers' data folders live in memory where the
// machine has it (/dev/shm) and go with them.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "lots/lotslistsql.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "lots/zlcunitsmodel.h"
#include "lots/zlcunitsview.h"
#include "plugins/itad/zlbtoitadlotreader.h"
#include "selection/zlcselunitsview.h"
#include "widgets/grid/gridtableview.h"

#include "benchapp.h"
#include "benchsql.h"
#include "lots/lotsbenchpane.h"
#include "scale/flatgrowth.h"
#include "scale/flatoperations.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using BenchRounds::Paired;
using BenchRounds::timed;

const int kRounds = 11;
const quint32 kBigLot = 999;
const int kBigLotUnits = 5000;
const quint32 kBigLotFirstUnit = 1001;
const char kUser[] = "bench";
const char kPassword[] = "secret";
const char kOpenLots[] = "Open:1;Closed:0;Pending:0";
const char kAllLots[] = "Open:1;Closed:1;Pending:1";
const char kSearch[] = "(Manufacturer = ? AND Model LIKE ?)";
const char kSearchMaker[] = "DELL";
const char kSearchModel[] = "OPTIPLEX 123%";

// Targets at a million units.
const double kTabTargetMs = 400;
const double kSelectedTargetMs = 50;
const double kReloadTargetMs = 100;
const double kSearchTargetMs = 20;
const double kItadTargetRatio = 1.5;
const double kQuickSearchRatio = 1.0;

QString rowsSql(int nUnits)
{
    QFile fill(BenchDb::sourcePath(QStringLiteral("bench/scale/fill.sql")));
    if (!fill.open(QIODevice::ReadOnly))
        return QString();
    return QStringLiteral("SET @units = %1;").arg(nUnits) + QString::fromUtf8(fill.readAll()) +
           QStringLiteral("INSERT INTO Lots (LotID, Number, Owner, Status, Created) VALUES (%1, 'BIG', "
                          "'NORTHWIND_LEASING', 1, '2024-01-01 08:00:00');"
                          "UPDATE Units SET LotID = %1, Audited = '2024-07-01 08:00:00' + INTERVAL UnitID SECOND "
                          "WHERE UnitID BETWEEN %6 AND %2;"
                          "INSERT INTO Users (UserName, Password, Type, Owners) VALUES ('%3', PASSWORD('%5'), "
                          "'%4', '0');"
                          "INSERT INTO Clients_Params (Name, Data) VALUES ('RecycleBin', '1'), ('SafeDelete', '0');")
               .arg(kBigLot)
               .arg(kBigLotFirstUnit + kBigLotUnits - 1)
               .arg(QLatin1String(kUser), ZlcUsers::packRights(1, true, true, true, true, true, false, false),
                    QLatin1String(kPassword))
               .arg(kBigLotFirstUnit);
}

QSqlDatabase db()
{
    return QSqlDatabase::database(BenchDb::sharedConnection());
}

// Runs a statement prepared, with its values bound, every value of every
// row read; the rows, or -1 after a failure.
int readBound(const QString &sStatement, const QVariantList &values = QVariantList(), bool bForwardOnly = true)
{
    BenchSql::ReadOptions options;
    options.bPrepared = true;
    options.bForwardOnly = bForwardOnly;
    return BenchSql::readAll(db(), sStatement, values, options);
}

// The program's median against its target at a million units.
void reportTarget(const QString &sName, const Paired &pairs, double targetMs, int nUnits)
{
    const QString verdict = pairs.program().median() <= targetMs ? QStringLiteral("met") : QStringLiteral("missed");
    QTextStream(stdout) << "target " << sName << " <= " << targetMs << " ms at 1,000,000 units (median of "
                        << pairs.rounds() << " rounds): " << verdict
                        << (nUnits < 1000000 ? " (at " + QString::number(nUnits) + " units)" : QString()) << '\n';
}

// kRounds paired rounds of a screen and its raw statements, printed, and
// the screen's median against targetMs (none when 0). A side that takes a
// few milliseconds is run several times in a round and gives its mean.
bool measureScreen(const QString &sName, const std::function<double()> &fProgram,
                   const std::function<double()> &fRaw, double targetMs, int nUnits)
{
    Paired pairs(sName + QStringLiteral(" / raw statements"), sName, sName + QStringLiteral(", raw statements"));
    if (!pairs.run(
            kRounds, [&] { return BenchRounds::batched(fProgram); }, [&] { return BenchRounds::batched(fRaw); }))
        return false;
    pairs.report();
    if (targetMs > 0)
        reportTarget(sName, pairs, targetMs, nUnits);
    return true;
}

// The lists of the units grid, as the program reads them on this database.
QStringList gridLists()
{
    using namespace UnitsGridSql;
    const SchemaFeatures features = ZlcGlobal::sharedSchemaFeatures();
    return {QLatin1String(kAllLotsList), productList(features), manufacturerList(features),
            QLatin1String(kPictureList), gradeShowingList(features), userShowingList(features),
            QLatin1String(kAllPackagesList)};
}

// The statements the tab runs before it shows anything: the lots list of
// open lots and the lists of the units grid.
double rawTabStatements()
{
    return timed([] {
        bool ok = readBound(LotsListSql::statement(QStringLiteral(" Status = 0 "), false,
                                                   ZlcGlobal::sharedSchemaFeatures())) >= 0;
        for (const QString &sList : gridLists())
            ok = ok && readBound(sList) >= 0;
        return ok;
    });
}

// The tab made, shown and given its first lot: until the units pane shows
// that lot's units.
double openLotsTab()
{
    BenchTimer timer;
    QWidget window;
    window.resize(1400, 800);
    auto *pTab = new ZlcClientView(&window, QLatin1String(kOpenLots));
    pTab->resize(1400, 800);
    window.show();
    ZlcUnitsView *pUnits = pTab->unitsView();
    QElapsedTimer limit;
    limit.start();
    // The pane loads a lot's units as it is given the lot.
    while (pUnits->lotId() == 0 && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = timer.elapsedMs();
    return pUnits->lotId() != 0 ? ms : -1;
}

double openSelectedTab()
{
    BenchTimer timer;
    ZlcSelUnitsView tab(nullptr);
    tab.resize(1400, 800);
    tab.show();
    QCoreApplication::processEvents();
    while (tab.isLoading())
        QCoreApplication::processEvents();
    return timer.elapsedMs();
}

// The units grid's lists, which the empty tab reads.
double rawSelectedStatements()
{
    using namespace UnitsGridSql;
    return timed([] {
        bool ok = readBound(emptyUnitsStatement()) >= 0;
        for (const QString &sList : gridLists())
            ok = ok && readBound(sList) >= 0;
        return ok;
    });
}

QSqlQueryModel *lotsModel(GridTableView *pView)
{
    return const_cast<QSqlQueryModel *>(qobject_cast<const QSqlQueryModel *>(pView->modelIndex(0, 0).model()));
}

bool measureReloads(int nUnits)
{
    const int nLots = qMax(1, nUnits / 50);
    for (const bool bAll : {false, true}) {
        QWidget window;
        window.resize(1400, 800);
        auto *pTab = new ZlcClientView(&window, QLatin1String(bAll ? kAllLots : kOpenLots));
        pTab->resize(1400, 800);
        window.show();
        LotsBench::settle(500);
        ZlcLotsView *pLots = pTab->lotsView();
        GridTableView *pView = pLots->lotsTableView();
        const QString sCondition = bAll ? QStringLiteral(" (Status = 0 OR Status = 1 OR Status = 2) ")
                                        : QStringLiteral(" Status = 0 ");
        const QString sStatement = LotsListSql::statement(sCondition, false, ZlcGlobal::sharedSchemaFeatures());
        int expected = readBound(sStatement);
        const auto reload = [&] {
            BenchTimer timer;
            pLots->OnFilterLots();
            QSqlQueryModel *pModel = lotsModel(pView);
            while (pModel && pView->rowCount() < expected && pModel->canFetchMore())
                pModel->fetchMore();
            const double ms = timer.elapsedMs();
            LotsBench::settle(50);
            return pView->rowCount() == expected ? ms : -1.0;
        };
        const auto raw = [&] {
            return timed([&] { return readBound(sStatement) == expected; });
        };
        const QString sName = bAll ? QStringLiteral("lots list reload, every lot (%1 lots)").arg(expected)
                                   : QStringLiteral("lots list reload, open lots (%1 of %2 lots)")
                                         .arg(expected)
                                         .arg(nLots + 1);
        if (!measureScreen(sName, reload, raw, bAll ? 0 : kReloadTargetMs, nUnits))
            return false;
    }
    return true;
}

bool measureSearch(int nUnits)
{
    const QString sStatement = UnitsGridSql::unitsStatement(QLatin1String(kSearch));
    const QVariantList values{QLatin1String(kSearchMaker), QLatin1String(kSearchModel)};
    const int found = readBound(sStatement, values);
    if (found < 0)
        return false;
    const auto search = [&] { return timed([&] { return readBound(sStatement, values) == found; }); };
    // The same units by their keys alone: what the index finds.
    const auto raw = [&] {
        return timed([&] {
            return readBound(QStringLiteral("SELECT UnitID FROM Units WHERE ") + QLatin1String(kSearch), values) ==
                   found;
        });
    };
    return measureScreen(QStringLiteral("advanced search, Manufacturer = %1 and Model %2 (%3 units)")
                             .arg(QLatin1String(kSearchMaker), QLatin1String(kSearchModel))
                             .arg(found),
                         search, raw, kSearchTargetMs, nUnits);
}

// The connection's statements so far, as the server counts them.
qint64 statementsSoFar()
{
    QSqlQuery query(db());
    if (query.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'")) && query.next())
        return query.value(1).toLongLong();
    return -1;
}

bool measureItadReads(quint32 nLotId, qint64 *pStatements, Paired *pRounds)
{
    const auto program = [&] {
        return timed([&] {
            const qint64 before = statementsSoFar();
            ZlbToITADLotReader lot(db());
            if (!lot.read(nLotId))
                return false;
            qint64 sink = 0;
            while (lot.next()) {
                for (int column = 0; column < 23; ++column)
                    sink += lot.unitValue(column).isNull() ? 0 : 1;
                for (const ZlbToITADLotReader::Rows *pRows : {&lot.devices(), &lot.pictures()})
                    for (const QVector<QVariant> &row : *pRows)
                        for (const QVariant &value : row)
                            sink += value.isNull() ? 0 : 1;
            }
            // One for the count itself.
            *pStatements = statementsSoFar() - before - 1;
            return sink >= 0;
        });
    };
    const auto raw = [&] {
        return timed([&] {
            const QVariantList lot{nLotId};
            return readBound(ZlbToITADLotReader::unitsStatement(), lot, false) >= 0 &&
                   readBound(ZlbToITADLotReader::devicesStatement(), lot, false) >= 0 &&
                   readBound(ZlbToITADLotReader::picturesStatement(), lot, false) >= 0;
        });
    };
    return pRounds->run(kRounds, program, raw);
}

bool measureItad()
{
    Paired big(QStringLiteral("ITAD upload reads/set reads"),
               QStringLiteral("ITAD upload reads of the %1-unit lot").arg(kBigLotUnits),
               QStringLiteral("the three set reads alone"));
    Paired small(QStringLiteral("ITAD upload reads/set reads, a small lot"), QStringLiteral("ITAD upload reads"),
                 QStringLiteral("the three set reads alone"));
    qint64 bigStatements = 0, smallStatements = 0;
    if (!measureItadReads(kBigLot, &bigStatements, &big)
        || !measureItadReads(1001 + kBigLotUnits / 50 + 1, &smallStatements, &small))
        return false;
    big.report(kItadTargetRatio);
    QTextStream(stdout) << "main-database statements of the reads: " << bigStatements << " for " << kBigLotUnits
                        << " units, " << smallStatements << " for a lot of about 50 units: "
                        << (bigStatements == smallStatements ? "met" : "missed") << " (they do not grow with the units)\n";
    return true;
}

// One filled server and its number of units.
struct Scale {
    int nUnits = 0;
    std::unique_ptr<LotsBench::Pane> pPane;
};

bool measureFlat(const std::vector<Scale> &scales, FlatGrowth *pGrowth)
{
    QTextStream(stdout) << "---- operations that stay flat, round by round on every scale\n";
    ScaleFlat::Setup setup;
    setup.nBigLot = kBigLot;
    setup.nFirstUnit = kBigLotFirstUnit;
    setup.nBigLotUnits = kBigLotUnits;
    setup.sUser = QLatin1String(kUser);
    setup.sPassword = QLatin1String(kPassword);
    const QString sLot = QStringLiteral(" of the %1-unit lot").arg(kBigLotUnits);
    using ScaleFlat::Round;
    const QList<QPair<QString, std::function<bool(int, Round *)>>> operations{
        {QStringLiteral("units pane") + sLot, [&](int r, Round *p) { return ScaleFlat::unitsPane(setup, r, p); }},
        {QStringLiteral("devices pane, 50 units in turn"),
         [&](int r, Round *p) { return ScaleFlat::devicesPane(setup, r, p); }},
        {QStringLiteral("XLSX export") + sLot, [&](int r, Round *p) { return ScaleFlat::exportLot(setup, r, p); }},
        {QStringLiteral("erasable devices") + sLot,
         [&](int r, Round *p) { return ScaleFlat::erasableDevices(setup, r, p); }},
        // A login opens the shared connection anew, on the server it is on.
        {QStringLiteral("login, 20 in turn"), [&](int r, Round *p) { return ScaleFlat::login(setup, r, p); }},
        // Last: the server cleans up after the moves' deletes for a while,
        // which would weigh on the operation measured next.
        {QStringLiteral("recycle-bin move of a 500-unit lot"),
         [](int r, Round *p) { return ScaleFlat::recycleBinMove(r, p); }}};
    QList<int> sizes;
    for (const Scale &scale : scales)
        sizes << scale.nUnits;
    for (const auto &operation : operations) {
        const double load = BenchRounds::loadAverage();
        std::vector<std::vector<Round>> rounds(scales.size());
        for (int round = 0; round < ScaleFlat::kFlatRounds; ++round) {
            // Every other round from the largest scale down, so that neither
            // scale always comes first after the other's turn.
            for (size_t turn = 0; turn < scales.size(); ++turn) {
                const size_t i = round % 2 ? scales.size() - 1 - turn : turn;
                Round pair;
                if (!scales[i].pPane->reconnect() || !operation.second(round, &pair))
                    return false;
                rounds[i].push_back(pair);
            }
        }
        pGrowth->add(operation.first, load, sizes, rounds);
    }
    return true;
}

// A full scan by its nature: the program keeps to the statements it runs.
bool measureQuickSearch()
{
    Paired pairs(QStringLiteral("quick search/raw statements"), QStringLiteral("quick search contains"),
                 QStringLiteral("quick search contains, raw statements"));
    int found = 0;
    if (!ScaleFlat::quickSearch(&pairs, &found))
        return false;
    QTextStream(stdout) << "quick search contains: " << found << " units found\n";
    pairs.report(kQuickSearchRatio);
    return true;
}

// Starts and fills the server of one scale, which *pScale then holds, and
// measures the screens with targets of their own on it.
int runAt(int nUnits, Scale *pScale)
{
    QTextStream(stdout) << "---- " << nUnits << " units\n";
    pScale->nUnits = nUnits;
    pScale->pPane = std::make_unique<LotsBench::Pane>();
    const QString sRows = rowsSql(nUnits);
    if (sRows.isEmpty() || !pScale->pPane->start(sRows, QLatin1String(kUser)))
        return 1;

    if (!measureScreen(QStringLiteral("Lots & Units tab open"), openLotsTab, rawTabStatements, kTabTargetMs, nUnits)
        || !measureScreen(QStringLiteral("empty Selected units tab open"), openSelectedTab, rawSelectedStatements,
                          kSelectedTargetMs, nUnits))
        return 1;
    if (!measureReloads(nUnits) || !measureSearch(nUnits) || !measureItad() || !measureQuickSearch())
        return 1;
    return 0;
}

int run()
{
    // The login and the export keep what they remember in the settings:
    // the bench's go to a folder of its own, not the user's.
    QTemporaryDir settings;
    if (!settings.isValid())
        return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QList<int> sizes;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        if (argument.toInt() > 0)
            sizes << argument.toInt();
    if (sizes.isEmpty())
        sizes = {10000, 100000};
    std::sort(sizes.begin(), sizes.end());
    std::vector<Scale> scales;
    for (const int nUnits : sizes) {
        if (nUnits < 2 * kBigLotUnits) {
            QTextStream(stderr) << "at least " << 2 * kBigLotUnits << " units\n";
            return 2;
        }
        scales.emplace_back();
        if (const int rc = runAt(nUnits, &scales.back()))
            return rc;
    }
    FlatGrowth growth;
    if (!measureFlat(scales, &growth))
        return 1;
    growth.printTable();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
