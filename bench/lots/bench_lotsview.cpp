// Reloads the lots pane over 2,000 lots holding 500,000 units on a private
// MariaDB server: OnFilterLots until the grid holds every row, against the
// same statement read with one QSqlQuery in the same run, in paired rounds.
// Target: the median of the rounds' ratios at most 1.5.
#include <QSqlQueryModel>

#include "core/zlcusers.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "widgets/grid/gridtableview.h"

#include "benchapp.h"
#include "lots/lotsbenchpane.h"

namespace {

const int kLots = 2000;
const int kUnits = 500000;
const int kRounds = 15;
const double kTarget = 1.5;
const char kUser[] = "bench";

QString rowsSql()
{
    // Lots of every status over three owners, 250 units each, one unit in
    // three never audited.
    return QStringLiteral(
               "INSERT INTO Lots_Owners (ID, Name) VALUES (1, 'ALPHA'), (2, 'BETA'), (3, 'GAMMA');"
               "INSERT INTO Lots (LotID, Number, Owner, Customer, Description, Status, Created, Uploaded) "
               "SELECT seq, CONCAT('N', seq), ELT(1 + seq MOD 3, 'ALPHA', 'BETA', 'GAMMA'), CONCAT('Customer ', "
               "seq MOD 50), CONCAT('Lot number ', seq), seq MOD 3, '2024-01-01 10:00:00' + INTERVAL seq MINUTE, "
               "IF(seq MOD 4 = 0, '2024-06-01 00:00:00', '2001-01-01 00:00:00') FROM seq_1_to_%1;"
               "INSERT INTO Units (UnitID, LotID, SerialNumber, Audited) "
               "SELECT seq, 1 + (seq - 1) MOD %1, CONCAT('SN', seq), "
               "IF(seq MOD 3 = 0, '2001-01-01 00:00:00', '2024-02-01 09:00:00') FROM seq_1_to_%2;"
               "INSERT INTO Users (UserName, Password, Type, Owners) VALUES ('%3', PASSWORD('secret'), '%4', '0');")
        .arg(kLots)
        .arg(kUnits)
        .arg(QLatin1String(kUser), ZlcUsers::packRights(1, true, true, true, true, true, false, false));
}

// The model behind the pane's grid, read through the view's first cell.
QSqlQueryModel *paneModel(GridTableView *pView)
{
    return const_cast<QSqlQueryModel *>(qobject_cast<const QSqlQueryModel *>(pView->modelIndex(0, 0).model()));
}

// One reload of the pane, until the grid shows every lot.
double reloadPane(ZlcLotsView *pLots, GridTableView *pView)
{
    BenchTimer timer;
    pLots->OnFilterLots();
    QSqlQueryModel *pModel = paneModel(pView);
    while (pModel && pView->rowCount() < kLots && pModel->canFetchMore())
        pModel->fetchMore();
    const double ms = timer.elapsedMs();
    LotsBench::settle(50); // the focus timer the reload starts
    return pView->rowCount() == kLots ? ms : -1;
}

int run()
{
    LotsBench::Pane bench;
    if (!bench.start(rowsSql(), QLatin1String(kUser)))
        return 1;

    QWidget window;
    window.resize(1200, 700);
    auto *pTab = new ZlcClientView(&window, QStringLiteral("Open:1;Closed:1;Pending:1"));
    pTab->resize(1200, 700);
    ZlcLotsView *pLots = pTab->lotsView();
    GridTableView *pView = pLots->lotsTableView();
    window.show();
    LotsBench::settle(500);

    QSqlQueryModel *pModel = paneModel(pView);
    if (!pModel) {
        QTextStream(stderr) << "the pane shows no lots after its first reload\n";
        return 1;
    }
    const QString sStatement = pModel->query().lastQuery();
    const auto reload = [pLots, pView] { return reloadPane(pLots, pView); };
    const auto shownRows = [pView] { return pView->rowCount(); };
    if (!bench.measure(QStringLiteral("lots pane"), kRounds, sStatement, kLots, reload, QStringLiteral("pane"),
                       shownRows))
        return 1;
    QTextStream(stdout) << "lots: " << kLots << ", units: " << kUnits << '\n';
    bench.report(kTarget);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
