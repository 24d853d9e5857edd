// The "Sorvel" tab on an agent log of 100,000 rows (one in twenty an error,
// indexes on Time and on Status, Time): one poll of the hidden tab, that is
// OnLoadData with its new-error count statement, then one paint of the grid, against
// the tab's statement read with one QSqlQuery in the same run. The poll runs
// on the GUI thread every 15 s: target at most 1.5 times the raw read and
// under 300 ms. Best of five interleaved rounds.
#include <QFile>
#include <QPixmap>

#include "server/zlcmonitoringmodel.h"
#include "server/zlcmonitoringview.h"
#include "widgets/grid/grid.h"

#include "benchapp.h"
#include "lots/lotsbenchpane.h"

namespace {

const int kRows = 100000;
const int kRounds = 5;
const char kStatement[] = "SELECT * FROM Cust_UVKLog ORDER BY Time DESC ";

QString rowsSql()
{
    QFile table(BenchDb::sourcePath(QStringLiteral("db/agentlog.sql")));
    if (!table.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(table.readAll()) +
           QStringLiteral("INSERT INTO Cust_UVKLog (Time, Status, ErrorCode, ErrorMessage, UnitID, LotID, LotNumber, "
                          "ProductType, Manufacturer, Model, SerialNumber, User) "
                          "SELECT '2025-01-01 00:00:00' + INTERVAL seq MINUTE, IF(seq MOD 20 = 0, 'ERROR', 'OK'), "
                          "IF(seq MOD 20 = 0, 1205, 0), IF(seq MOD 20 = 0, 'Erasure report could not be sent\\nto "
                          "the server', 'Audit stored'), 100000 + seq, 1000 + seq MOD 50, CONCAT('L-', seq MOD 50), "
                          "'LAPTOP', 'ACME', CONCAT('Model ', seq MOD 97), CONCAT('SN', seq), 'tech' "
                          "FROM seq_1_to_%1;")
               .arg(kRows);
}

int run()
{
    const QString sql = rowsSql();
    LotsBench::Pane pane;
    if (sql.isEmpty() || !pane.start(sql, QStringLiteral("bench")))
        return 1;
    ZlcMonitoringView view;
    view.resize(1400, 800);
    view.show();
    LotsBench::settle(300);
    // Hidden, the tab counts (from the newest row it showed): the poll with
    // the most statements.
    view.hide();
    LotsBench::settle(50);

    double best = -1;
    const auto poll = [&view, &best]() {
        BenchTimer timer;
        view.OnLoadData();
        const QPixmap picture = view.grid()->grab();
        const double ms = timer.elapsedMs();
        if (picture.isNull() || view.model()->rowCount() == 0)
            return -1.0;
        best = best < 0 ? ms : qMin(best, ms);
        return ms;
    };
    const auto shown = [&view]() { return view.model()->rowCount(); };
    if (!pane.measure(kRounds, QLatin1String(kStatement), kRows, poll, QStringLiteral("model"), shown))
        return 1;
    LotsBench::settle(200);
    QTextStream(stdout) << "log rows: " << kRows << ", new errors counted: " << view.newErrorCount() << '\n';
    pane.report(QStringLiteral("monitoring poll"), 1.5);
    QTextStream(stdout) << "target monitoring poll <= 300 ms: " << (best <= 300.0 ? "met" : "missed") << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
