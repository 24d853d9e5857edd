// Sets a 100,000-row, 30-column model on the grid (the median of rounds,
// each on a new grid) and scrolls it through the grid a page at a time
// and repaints after each step, against a plain QTableView of the same size
// over the same model (the same columns hidden) scrolled and repainted the
// same way: paired rounds, the grid first in one and the table in the next;
// a round's figure is its median frame. Prints the data() calls per frame,
// whether any call asked for a row outside the visible range (+/- 1), the
// median frames and frames over 16 ms of both, and the target: the grid's
// median frame under 16 ms (the median of the rounds). Then sorts one text
// column and groups the rows by a column with 1,000 distinct values
// (target: grouping under 200 ms, the median of its rounds), and scrolls
// the grouped rows the same way.
#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <memory>

#include "benchapp.h"
#include "benchrounds.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"

namespace {

const int kRows = 100000;
const int kColumns = 30;
const int kGroupColumn = 2;       // holds one of kGroupValues texts
const int kGroupValues = 1000;
const int kRounds = 5;
const int kHiddenColumns[] = {3, 7, 11};
const double kFrameMs = 16;
const double kGroupMs = 200;

// Computes its cells and counts the calls, with the range of rows asked.
class CountingModel : public QAbstractTableModel
{
public:
    mutable qint64 calls = 0;
    mutable int minRow = INT_MAX;
    mutable int maxRow = -1;
    void resetCounts() const
    {
        calls = 0;
        minRow = INT_MAX;
        maxRow = -1;
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        ++calls;
        minRow = qMin(minRow, index.row());
        maxRow = qMax(maxRow, index.row());
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        if (index.column() % 3 == 0)
            return index.row() * kColumns + index.column();
        if (index.column() == kGroupColumn)
            return QStringLiteral("group%1").arg((index.row() * 7919) % kGroupValues, 4, 10, QLatin1Char('0'));
        return QStringLiteral("r%1c%2").arg(index.row()).arg(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("Field%1").arg(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
};

// What a pass does around each repaint, to count what the grid asks.
struct StepHooks {
    std::function<void()> before;
    std::function<void()> after;
};

// One pass over the rows, a page at a time, each step repainted: the
// frame times in ms.
QVector<double> scrollPass(QTableView *pTable, const StepHooks &hooks = StepHooks())
{
    QWidget *pViewport = pTable->viewport();
    QScrollBar *pBar = pTable->verticalScrollBar();
    QVector<double> frames;
    for (int value = 0;; value = qMin(pBar->maximum(), value + pBar->pageStep())) {
        pBar->setValue(value);
        if (hooks.before)
            hooks.before();
        BenchTimer timer;
        pViewport->repaint();
        frames.append(timer.elapsedMs());
        if (hooks.after)
            hooks.after();
        if (value == pBar->maximum())
            break;
    }
    return frames;
}

double median(const QVector<double> &frames)
{
    return BenchTimer::median(frames.toList());
}

int slowFrames(const QVector<double> &frames)
{
    return int(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > kFrameMs; }));
}

} // namespace

int main(int argc, char **argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    CountingModel model;
    // A model is set once on a grid: each round sets it on a grid of its
    // own, shown as the scrolled one is; the last is the one scrolled.
    std::unique_ptr<Grid> pGrid;
    BenchRounds::Rounds setModels(QStringLiteral("setModel"), QStringLiteral("ms"));
    setModels.run(kRounds, [&] {
        pGrid.reset();
        pGrid.reset(new Grid);
        pGrid->resize(1280, 800);
        pGrid->show();
        app.processEvents();
        model.resetCounts();
        BenchTimer timer;
        pGrid->tableView()->setModel(&model);
        return timer.elapsedMs();
    });
    setModels.report();
    BenchTimer::report(QStringLiteral("setModel data() calls"), model.calls, QStringLiteral("calls"));
    Grid &grid = *pGrid;
    GridTableView *pView = grid.tableView();
    for (int c : kHiddenColumns)
        pView->column(c)->setVisible(false);
    pView->column(0)->setFooterSummary(GridSummary::Count);
    pView->setFooterVisible(true);
    app.processEvents();

    QTableView *pTable = grid.findChild<QTableView *>();
    // The plain table over the same model, as large as the grid's.
    QTableView plain;
    plain.setModel(&model);
    for (int c : kHiddenColumns)
        plain.setColumnHidden(c, true);
    plain.resize(pTable->size());
    plain.show();
    app.processEvents();

    // What the grid asks of the model, step by step (first round only).
    qint64 maxCalls = 0;
    qint64 totalCalls = 0;
    int outOfRange = 0;
    int counted = 0;
    int first = 0, last = 0;
    QWidget *pViewport = pTable->viewport();
    StepHooks counting;
    counting.before = [&] {
        model.resetCounts();
        first = pView->modelRow(pTable->rowAt(0));
        last = pTable->rowAt(pViewport->height() - 1);
        last = last < 0 ? kRows - 1 : pView->modelRow(last);
    };
    counting.after = [&] {
        maxCalls = qMax(maxCalls, model.calls);
        totalCalls += model.calls;
        ++counted;
        if (model.calls > 0 && (model.minRow < first - 1 || model.maxRow > last + 1))
            ++outOfRange;
    };
    int gridSlow = 0, plainSlow = 0, frameCount = 0;
    bool bCounting = true;
    BenchRounds::Paired frames(QStringLiteral("grid / QTableView, median frame"), QStringLiteral("grid median frame"),
                               QStringLiteral("QTableView median frame"));
    const bool bScrolled = frames.run(
        kRounds,
        [&] {
            const QVector<double> pass = scrollPass(pTable, bCounting ? counting : StepHooks());
            bCounting = false;
            gridSlow += slowFrames(pass);
            frameCount = pass.size();
            return median(pass);
        },
        [&] {
            const QVector<double> pass = scrollPass(&plain);
            plainSlow += slowFrames(pass);
            return median(pass);
        });
    if (!bScrolled)
        return 1;
    plain.hide();
    const int visibleRows = pViewport->height() / pTable->rowHeight(0) + 1;
    BenchTimer::report(QStringLiteral("frames"), frameCount, QStringLiteral("repaints a pass"));
    BenchTimer::report(QStringLiteral("visible rows"), visibleRows, QStringLiteral("rows"));
    BenchTimer::report(QStringLiteral("data() calls per frame (mean)"), counted ? double(totalCalls) / counted : 0,
                       QStringLiteral("calls"));
    BenchTimer::report(QStringLiteral("data() calls per frame (max)"), maxCalls, QStringLiteral("calls"));
    BenchTimer::report(QStringLiteral("frames asking rows outside the visible range"), outOfRange,
                       QStringLiteral("frames"));
    BenchTimer::report(QStringLiteral("grid frames over 16 ms, all rounds"), gridSlow, QStringLiteral("frames"));
    BenchTimer::report(QStringLiteral("QTableView frames over 16 ms, all rounds"), plainSlow,
                       QStringLiteral("frames"));
    frames.report();
    frames.reportProgram(kFrameMs);

    BenchRounds::Rounds sorts(QStringLiteral("sort one text column"), QStringLiteral("ms"));
    qint64 sortCalls = 0;
    sorts.run(kRounds, [&] {
        model.resetCounts();
        BenchTimer sortTimer;
        pView->column(1)->setSortOrder(GridSortOrder::Descending);
        const double ms = sortTimer.elapsedMs();
        sortCalls = model.calls;
        pView->clearSorting();
        return ms;
    });
    sorts.report();
    BenchTimer::report(QStringLiteral("sort data() calls"), sortCalls, QStringLiteral("calls"));

    // Grouping: the keys are read once per row.
    BenchRounds::Rounds groupings(QStringLiteral("group by a column of 1000 values"), QStringLiteral("ms"));
    groupings.run(kRounds, [&] {
        pView->clearGrouping();
        app.processEvents();
        model.resetCounts();
        BenchTimer groupTimer;
        pView->column(kGroupColumn)->setGroupIndex(0);
        return groupTimer.elapsedMs();
    });
    BenchTimer::report(QStringLiteral("grouping data() calls"), model.calls, QStringLiteral("calls"));
    BenchTimer::report(QStringLiteral("display rows after grouping"), pView->rowCount(), QStringLiteral("rows"));
    groupings.report(kGroupMs);
    app.processEvents();
    BenchRounds::Rounds grouped(QStringLiteral("grouped median frame"), QStringLiteral("ms"));
    double worst = 0;
    grouped.run(kRounds, [&] {
        const QVector<double> pass = scrollPass(pTable);
        worst = qMax(worst, *std::max_element(pass.begin(), pass.end()));
        return median(pass);
    });
    grouped.report();
    BenchTimer::report(QStringLiteral("grouped worst frame, all rounds"), worst, QStringLiteral("ms"));
    return 0;
}
