// The "Sorvel" tab on an agent log of 100,000 rows (one in twenty an error,
// indexes on Time and on Status, Time): one poll of the hidden tab, that is
// OnLoadData (the tab's statement into its model, which fetches its first
// rows, and the new-error count statement), then one paint of the grid;
// against the same work done with Qt's own parts in the same run: the same
// statement into a plain QSqlQueryModel, the same count statement with the
// same value, and one paint of a plain QTableView of the grid's size over
// it. The poll runs on the GUI thread every 15 s. Targets, the median of
// paired rounds (the tab first in one round and last in the next): at most
// 1.5 times the plain parts' time, and under 300 ms.
#include <QFile>
#include <QPixmap>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

#include "core/zlcglobal.h"
#include "server/zlcmonitoringmodel.h"
#include "server/zlcmonitoringview.h"
#include "widgets/grid/grid.h"

#include "benchapp.h"
#include "lots/lotsbenchpane.h"

namespace {

const int kRows = 100000;
const int kRounds = 9;
const double kTarget = 1.5;
const double kTargetMs = 300;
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
    // The plain parts, beside the tab and as large as its grid, shown and
    // hidden with it.
    QSqlQueryModel plainModel;
    QTableView plainView;
    plainView.setModel(&plainModel);
    LotsBench::settle(300);
    plainView.resize(view.grid()->size());
    plainView.show();
    LotsBench::settle(50);
    // Hidden, the tab counts (from the newest row it showed): the poll with
    // the most statements.
    view.hide();
    plainView.hide();
    LotsBench::settle(50);
    const auto poll = [&view] {
        BenchTimer timer;
        view.OnLoadData();
        const QPixmap picture = view.grid()->grab();
        const double ms = timer.elapsedMs();
        return picture.isNull() || view.model()->rowCount() == 0 ? -1.0 : ms;
    };
    int plainErrors = -1;
    const auto plain = [&] {
        BenchTimer timer;
        const QSqlDatabase db = ZlcGlobal::sharedDatabase();
        plainModel.setQuery(QLatin1String(kStatement), db);
        QSqlQuery count(db);
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM Cust_UVKLog WHERE Status = 'ERROR' AND Time > :viewed"));
        count.bindValue(QStringLiteral(":viewed"),
                        view.lastErrorViewed().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        plainErrors = count.exec() && count.next() ? count.value(0).toInt() : -1;
        const QPixmap picture = plainView.grab();
        const double ms = timer.elapsedMs();
        return picture.isNull() || plainModel.rowCount() != view.model()->rowCount() || plainErrors < 0 ? -1.0 : ms;
    };
    BenchRounds::Paired pairs(QStringLiteral("monitoring poll / plain Qt parts"), QStringLiteral("monitoring poll"),
                              QStringLiteral("plain QSqlQueryModel, count and QTableView paint"));
    if (!pairs.run(kRounds, poll, plain))
        return 1;
    LotsBench::settle(200);
    QTextStream(stdout) << "log rows: " << kRows << ", rows in the model after a poll: " << view.model()->rowCount()
                        << ", new errors counted: " << view.newErrorCount() << " (plain count " << plainErrors
                        << ")\n";
    pairs.report(kTarget);
    pairs.reportProgram(kTargetMs);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
