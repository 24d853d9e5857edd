// The erasable devices tab over a lot of 10,000 storage drives whose units
// have pictures for one observation code in twenty, on a private MariaDB
// server: (1) OnLoadDevs until the grid holds every row and has painted
// once, against the same device statement read with one QSqlQuery in the
// same run (paired rounds; target: the median of their ratios at most 1.5);
// (2) the Observations column's links built for 1,000 rows from the one key
// list of the load (the median of its rounds; no target).
#include <QPixmap>

#include "core/zlcusers.h"
#include "lots/zlcerasabledevsview.h"
#include "lots/zlcerasablesmodel.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"

#include "benchapp.h"
#include "lots/lotsbenchpane.h"

namespace {

const int kLotId = 1001;
const int kDrives = 10000;
const int kLinkRows = 1000;
const int kRounds = 31;
const double kTarget = 1.5;
const char kUser[] = "bench";

QString rowsSql()
{
    // One drive a unit, every erasure state in turn; two codes a unit, a
    // picture for the first code of every tenth unit: one code in twenty.
    return QStringLiteral(
               "ALTER TABLE Units_Pictures ADD COLUMN Refurbished INT(1) DEFAULT 0;"
               "INSERT INTO Lots (LotID, Number, Owner, Customer, Description, Status, Created) VALUES"
               " (%1, 'B1', 'A', 'Bench', 'drives', 0, NOW());"
               "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, SerialNumber, HwID, ObservCodes, "
               "ObservNotes, Audited) SELECT 100000 + seq, %1, 'DESKTOP', 'hp', 'elite', CONCAT('SN', seq), "
               "CONCAT('HW', seq), CONCAT('C', seq MOD 7, ' D', seq MOD 5), 'notes', NOW() FROM seq_1_to_%2;"
               "INSERT INTO Units_Devices (UnitID, Category, Didx, Manufacturer, Model, Serial, Size, Refurbished, "
               "Erased, Tested, Type) SELECT 100000 + seq, 'STORAGE', 0, 'wd', 'm', CONCAT('S', seq), '1TB', 0, "
               "seq MOD 9, 2, IF(seq MOD 4 = 0, 8, 0) FROM seq_1_to_%2;"
               "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, Refurbished) "
               "SELECT 100000 + seq, CONCAT('HW', seq), CONCAT('C', seq MOD 7), 0 FROM seq_1_to_%2 "
               "WHERE seq MOD 10 = 0;"
               "INSERT INTO Users (UserName, Password, Type, Owners) VALUES ('%3', PASSWORD('secret'), '%4', '0');")
        .arg(kLotId)
        .arg(kDrives)
        .arg(QLatin1String(kUser), ZlcUsers::packRights(1, true, true, true, true, false, false, false));
}

// One load of the tab, until the grid holds every drive and has painted.
double reloadTab(ZlcErasableDevsView *pTab)
{
    BenchTimer timer;
    pTab->OnLoadDevs();
    const QPixmap page = pTab->devicesGrid()->grab();
    const double ms = timer.elapsedMs();
    LotsBench::settle(50); // the focus timer the load starts
    return !page.isNull() && pTab->devicesTableView()->rowCount() == kDrives ? ms : -1;
}

// The link text of the Observations column for the first rows, as painting
// asks for it; returns ms.
double buildLinks(ZlcErasablesModel *pModel, int nRows)
{
    BenchTimer timer;
    qint64 sink = 0;
    for (int row = 0; row < nRows; ++row)
        sink += pModel->index(row, ZlcErasablesModel::ColObservCodes).data(Qt::DisplayRole).toString().size();
    const double ms = timer.elapsedMs();
    return sink > 0 ? ms : -1;
}

int run()
{
    LotsBench::Pane bench;
    if (!bench.start(rowsSql(), QLatin1String(kUser)))
        return 1;

    QWidget window;
    window.resize(1400, 800);
    auto *pTab = new ZlcErasableDevsView(&window, kLotId, QString());
    pTab->resize(1400, 800);
    window.show();
    LotsBench::settle(300);

    const QString sStatement = pTab->devicesModel()->query().lastQuery();
    const auto reload = [pTab] { return reloadTab(pTab); };
    const auto shownRows = [pTab] { return pTab->devicesTableView()->rowCount(); };
    if (!bench.measure(QStringLiteral("erasable devices load"), kRounds, sStatement, kDrives, reload,
                       QStringLiteral("grid"), shownRows))
        return 1;
    QTextStream(stdout) << "drives: " << kDrives << '\n';
    bench.report(kTarget);

    BenchRounds::Rounds links(QStringLiteral("Observations links"), QStringLiteral("ms/1000 rows"));
    if (!links.run(kRounds, [pTab] { return buildLinks(pTab->devicesModel(), kLinkRows); }))
        return 1;
    links.report();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
