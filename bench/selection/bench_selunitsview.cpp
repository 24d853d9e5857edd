// A "Selected units" tab on a private MariaDB server of 100,000 units, the
// first 5,000 with ten device rows each: (1) reloadUnits with 5,000 UnitIDs
// until the grid holds every row, against the same 34-column statement read
// with one QSqlQuery in the same run (target: at most 1.3 x); (2) the
// quick search "ab12" (one unit in a thousand matches), from its Return
// until its units are in the grid, against the statement the tab runs for
// it (the grid's 34 columns of the units found) read raw, every value of
// every row, as the reload is measured (target: at most 1.1 x). The
// search's own narrow statement, the units' keys alone, is printed beside
// it. Each figure is the median of paired rounds, the tab's side first in
// one round and last in the next, with their lowest and highest.
#include <QLineEdit>
#include <QSqlDatabase>

#include "core/zlcusers.h"
#include "lots/zlcownerlimit.h"
#include "lots/zlcunitsmodel.h"
#include "selection/zlcquicksearch.h"
#include "selection/zlcselunitsview.h"

#include "benchapp.h"
#include "benchsql.h"
#include "lots/lotsbenchpane.h"

namespace {

const int kUnits = 100000;
const int kListed = 5000;
const int kMatches = kUnits / 1000;
const int kRounds = 11;
const char kUser[] = "bench";

QString rowsSql()
{
    return QStringLiteral(
               "INSERT INTO Lots (LotID, Owner, Status, Created) VALUES (1001, 'A', 0, NOW());"
               "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, SerialNumber, AssetTag, Grade, "
               "ObservCodes, HwID, User, Created, Audited) "
               "SELECT 100000 + seq, 1001, ELT(1 + seq MOD 3, 'DESKTOP', 'LAPTOP', 'SMARTPHONE'), "
               "ELT(1 + seq MOD 4, 'hp', 'dell', 'lenovo', 'fujitsu'), "
               "IF(seq MOD 1000 = 0, CONCAT('xAb12-', seq), CONCAT('model ', seq MOD 97)), CONCAT('SN', seq), "
               "CONCAT('T', seq), 'A', CONCAT('C', seq MOD 7, ' D', seq MOD 5), CONCAT('HW', seq), 'ann', "
               "'2024-01-01 08:00:00', '2024-02-01 09:00:00' + INTERVAL seq MINUTE FROM seq_1_to_%1;"
               "INSERT INTO Units_Devices (UnitID, Category, Didx, Manufacturer, Model, Serial, Size, Info1, Info2, "
               "Refurbished, Erased, Tested) "
               "SELECT 100000 + u.seq, ELT(1 + d.seq, 'STORAGE', 'STORAGE', 'CPU', 'BOARD', 'MEMORY', 'VIDEO', "
               "'OPTICAL', 'BATTERY', 'DISPLAY', 'VIDEO'), IF(d.seq IN (1, 9), 1, 0), 'maker', "
               "CONCAT('model ', d.seq), CONCAT('S', u.seq, '-', d.seq), ELT(1 + d.seq MOD 3, '500GB', '8GB', '1TB'), "
               "'info', '356000', 0, 0, 0 FROM seq_1_to_%2 u CROSS JOIN seq_0_to_9 d;"
               "INSERT INTO Users (UserName, Password, Type, Owners) VALUES ('%3', PASSWORD('secret'), '%4', '0');")
        .arg(kUnits)
        .arg(kListed)
        .arg(QLatin1String(kUser), ZlcUsers::packRights(1, true, true, true, true, false, false, false));
}

// Waits until the tab's reload and its deferred focus are over.
void waitForTab(ZlcSelUnitsView *pTab)
{
    while (pTab->isLoading())
        QCoreApplication::processEvents();
}

// The rows of one of the search's statements read with one forward-only
// query, every value taken, their count returned and the time in *pMs.
int readSearch(const ZlcQuickSearch &search, const QString &sStatement, double *pMs)
{
    BenchTimer timer;
    const int rows = BenchSql::readAll(QSqlDatabase::database(BenchDb::sharedConnection()), sStatement,
                                       search.values());
    *pMs = timer.elapsedMs();
    return rows;
}

// Until the model holds nRows rows: the grid shows what the model fetched.
double untilRows(ZlcSelUnitsView *pTab, int nRows, const std::function<void()> &fStart)
{
    BenchTimer timer;
    fStart();
    ZlcUnitsModel *pModel = pTab->unitsModel();
    while (pModel->rowCount() < nRows && pModel->canFetchMore())
        pModel->fetchMore();
    const double ms = timer.elapsedMs();
    waitForTab(pTab);
    LotsBench::settle(30);
    return pModel->rowCount() == nRows ? ms : -1;
}

int run()
{
    LotsBench::Pane reloads;
    if (!reloads.start(rowsSql(), QLatin1String(kUser)))
        return 1;
    ZlcSelUnitsView tab(nullptr);
    tab.resize(1400, 800);
    tab.show();
    LotsBench::settle(300);

    // (1) the reload of 5,000 listed units.
    QStringList lUnits;
    for (int i = 1; i <= kListed; ++i)
        lUnits << QString::number(100000 + i);
    tab.appendUnits(lUnits);
    waitForTab(&tab);
    const QString sStatement = tab.unitsModel()->query().lastQuery();
    const auto reload = [&] { return untilRows(&tab, kListed, [&] { tab.appendUnits(lUnits); }); };
    const auto shown = [&] { return tab.unitsModel()->rowCount(); };
    if (!reloads.measure(QStringLiteral("reloadUnits"), kRounds, sStatement, kListed, reload, QStringLiteral("model"),
                         shown))
        return 1;
    QTextStream(stdout) << "listed units: " << kListed << ", device rows: " << kListed * 10 << '\n';
    reloads.report(1.3);

    // (2) the quick search over every unit.
    auto *pLine = tab.findChild<QLineEdit *>(QStringLiteral("lne_AddUnits"));
    const ZlcQuickSearch search(QStringLiteral("ab12"), false, ZlcOwnerLimit(QStringList{"0"}, QLatin1String(kUser)));
    BenchRounds::Paired searches(QStringLiteral("search/raw"), QStringLiteral("quick search"),
                                 QStringLiteral("raw grid statement of the search"));
    BenchRounds::Paired keys(QStringLiteral("search/keys alone"), QStringLiteral("quick search"),
                             QStringLiteral("raw keys statement of the search"));
    for (int round = 0; round < kRounds; ++round) {
        tab.OnRemAll();
        waitForTab(&tab);
        // Typed before the Return, as a user does; the emptied grid and the
        // text are painted before the search starts.
        pLine->setText(QStringLiteral("ab12"));
        LotsBench::settle(30);
        double ms = -1, rawMs = 0, keysMs = 0;
        int rows = 0, keyRows = 0;
        const auto searchTab = [&] { ms = untilRows(&tab, kMatches, [&] { tab.OnAddUnits(); }); };
        // For information: the narrow statement that finds the same units.
        const auto readRaw = [&] {
            rows = readSearch(search, search.gridStatement(QString()), &rawMs);
            keyRows = readSearch(search, search.statement(), &keysMs);
        };
        if (BenchRounds::Paired::programFirst(round)) {
            searchTab();
            readRaw();
        } else {
            readRaw();
            searchTab();
        }
        if (ms < 0 || rows != kMatches || keyRows != kMatches) {
            QTextStream(stderr) << "search rows: tab " << tab.unitsModel()->rowCount() << ", raw " << rows
                                << ", keys " << keyRows << '\n';
            return 1;
        }
        QTextStream(stdout) << "round " << round + 1 << ": quick search " << QString::number(ms, 'f', 1)
                            << " ms, its grid statement raw " << QString::number(rawMs, 'f', 1)
                            << " ms, the keys alone raw " << QString::number(keysMs, 'f', 1) << " ms\n";
        searches.add(ms, rawMs);
        keys.add(ms, keysMs);
    }
    QTextStream(stdout) << "units searched: " << kUnits << ", found: " << kMatches << '\n';
    searches.report(1.1);
    keys.report();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
