// The units pane over a lot of 5,000 units with ten device rows each and
// pictures for one observation code in ten, on a private MariaDB server:
// (1) OnFilterUnits until the model holds every row, against the same
// statement read with one QSqlQuery in the same run (paired rounds; target:
// the median of their ratios at most 1.0); (2) the grid painted from the top
// row to the last, page by page, in ms per 1,000 rows, since the model
// builds the code links on every display request (the median of its rounds;
// no target).
#include <QPixmap>

#include "core/zlcusers.h"
#include "lots/zlcclientview.h"
#include "lots/zlcunitsmodel.h"
#include "lots/zlcunitsview.h"
#include "widgets/grid/gridtableview.h"

#include "benchapp.h"
#include "lots/lotsbenchpane.h"

namespace {

const int kLotId = 1001;
const int kUnits = 5000;
const int kRounds = 15;
const double kTarget = 1.0;
const char kUser[] = "bench";

QString rowsSql()
{
    // Every unit is audited, so the pane's default filter lists them all.
    // Every unit has two observation codes; every fifth unit has a picture
    // for its first, so one code in ten has one. Ten device rows a unit,
    // two of them a second storage and memory index.
    return QStringLiteral(
               "INSERT INTO Lots (LotID, Owner, Status, Created) VALUES (%1, 'A', 0, NOW());"
               "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, SerialNumber, Grade, ObservCodes, HwID, "
               "User, Created, Audited) "
               "SELECT 100000 + seq, %1, ELT(1 + seq MOD 3, 'DESKTOP', 'LAPTOP', 'SMARTPHONE'), "
               "ELT(1 + seq MOD 4, 'hp', 'dell', 'lenovo', 'fujitsu'), CONCAT('SN', seq), 'A', "
               "CONCAT('C', seq MOD 7, '  D', seq MOD 5), CONCAT('HW', seq), 'ann', '2024-01-01 08:00:00', "
               "'2024-02-01 09:00:00' + INTERVAL seq MINUTE FROM seq_1_to_%2;"
               "INSERT INTO Units_Devices (UnitID, Category, Didx, Manufacturer, Model, Serial, Size, Info1, Info2, "
               "Refurbished, Erased, Tested) "
               "SELECT 100000 + u.seq, ELT(1 + d.seq, 'STORAGE', 'STORAGE', 'CPU', 'BOARD', 'MEMORY', 'MEMORY', "
               "'OPTICAL', 'BATTERY', 'DISPLAY', 'GPU'), IF(d.seq IN (1, 5), 1, 0), 'maker', CONCAT('model ', d.seq), "
               "CONCAT('S', u.seq, '-', d.seq), ELT(1 + d.seq MOD 3, '500GB', '8GB', '1TB'), 'info', '356000', 0, "
               "d.seq MOD 2, d.seq MOD 3 FROM seq_1_to_%2 u CROSS JOIN seq_0_to_9 d;"
               "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode) "
               "SELECT 100000 + seq, CONCAT('HW', seq), CONCAT('C', seq MOD 7) FROM seq_1_to_%2 WHERE seq MOD 5 = 0;"
               "INSERT INTO Clients_Grade (Name) VALUES ('A'), ('B');"
               "INSERT INTO Users (UserName, Password, Type, Owners) VALUES ('%3', PASSWORD('secret'), '%4', '0');")
        .arg(kLotId)
        .arg(kUnits)
        .arg(QLatin1String(kUser), ZlcUsers::packRights(1, true, true, true, true, false, false, false));
}

// One reload of the pane, until the model holds every unit of the lot.
double reloadPane(ZlcUnitsView *pUnits)
{
    BenchTimer timer;
    pUnits->OnFilterUnits();
    ZlcUnitsModel *pModel = pUnits->unitsModel();
    while (pModel->rowCount() < kUnits && pModel->canFetchMore())
        pModel->fetchMore();
    const double ms = timer.elapsedMs();
    LotsBench::settle(50); // the focus timers the reload starts
    return pModel->rowCount() == kUnits ? ms : -1;
}

// Paints the grid page by page from the first row to the last; returns the
// time of the painting alone, in ms.
double paintTopToBottom(ZlcUnitsView *pUnits, int *pPages)
{
    GridTableView *pView = pUnits->unitsTableView();
    Grid *pGrid = pUnits->unitsGrid();
    const int rows = pView->rowCount();
    // A step a little short of a page, so no row is skipped between pages.
    const int step = qMax(1, pGrid->height() / qMax(1, pView->rowHeight()) - 3);
    pView->scrollToRow(0);
    LotsBench::settle(20);
    double ms = 0;
    *pPages = 0;
    for (int row = 0;; row = qMin(rows - 1, row + step)) {
        pView->scrollToRow(row);
        BenchTimer timer;
        const QPixmap page = pGrid->grab();
        ms += timer.elapsedMs();
        ++*pPages;
        if (page.isNull() || row == rows - 1)
            break;
    }
    return ms;
}

int run()
{
    LotsBench::Pane bench;
    if (!bench.start(rowsSql(), QLatin1String(kUser)))
        return 1;

    QWidget window;
    window.resize(1400, 800);
    auto *pTab = new ZlcClientView(&window, QStringLiteral("Open:0;Closed:0;Pending:0"));
    pTab->resize(1400, 800);
    ZlcUnitsView *pUnits = pTab->unitsView();
    window.show();
    LotsBench::settle(300);
    pUnits->setLot(kLotId);
    LotsBench::settle(200);

    const QString sStatement = pUnits->unitsModel()->query().lastQuery();
    const auto reload = [pUnits] { return reloadPane(pUnits); };
    const auto shownRows = [pUnits] { return pUnits->unitsModel()->rowCount(); };
    if (!bench.measure(QStringLiteral("units pane"), kRounds, sStatement, kUnits, reload, QStringLiteral("model"),
                       shownRows))
        return 1;
    QTextStream(stdout) << "units: " << kUnits << ", device rows: " << kUnits * 10 << '\n';
    bench.report(kTarget);

    int pages = 0;
    const int rows = pUnits->unitsTableView()->rowCount();
    BenchRounds::Rounds paints(QStringLiteral("grid paint"), QStringLiteral("ms/1000 rows"));
    if (rows <= 0 || !paints.run(kRounds, [&] { return paintTopToBottom(pUnits, &pages) * 1000.0 / rows; }))
        return 1;
    QTextStream(stdout) << "painted " << rows << " rows in " << pages << " pages\n";
    paints.report();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
