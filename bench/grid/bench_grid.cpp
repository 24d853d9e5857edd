// Scrolls a 100,000-row, 30-column model through the grid a page at a time
// and repaints after each step. Prints the data() calls per frame, whether
// any call asked for a row outside the visible range (+/- 1), and the frame
// times against the 16 ms target. Then groups the rows by a column with
// 1,000 distinct values (target: under 200 ms), scrolls the grouped rows
// the same way and prints the worst frame.
#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "benchtimer.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"

namespace {

const int kRows = 100000;
const int kColumns = 30;
const int kGroupColumn = 2;       // holds one of kGroupValues texts
const int kGroupValues = 1000;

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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CountingModel model;
    Grid grid;
    grid.resize(1280, 800);
    grid.show();
    app.processEvents();
    GridTableView *pView = grid.tableView();

    BenchTimer timer;
    pView->setModel(&model);
    BenchTimer::report(QStringLiteral("setModel"), timer.elapsedMs(), QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("setModel data() calls"), model.calls, QStringLiteral("calls"));
    for (int c : {3, 7, 11})
        pView->column(c)->setVisible(false);
    pView->column(0)->setFooterSummary(GridSummary::Count);
    pView->setFooterVisible(true);
    app.processEvents();

    QTableView *pTable = grid.findChild<QTableView *>();
    QWidget *pViewport = pTable->viewport();
    QScrollBar *pBar = pTable->verticalScrollBar();
    const int rowHeight = pTable->rowHeight(0);
    QVector<double> frames;
    qint64 maxCalls = 0;
    qint64 totalCalls = 0;
    int outOfRange = 0;
    for (int value = 0;; value = qMin(pBar->maximum(), value + pBar->pageStep())) {
        pBar->setValue(value);
        model.resetCounts();
        const int first = pView->modelRow(pTable->rowAt(0));
        int last = pTable->rowAt(pViewport->height() - 1);
        last = last < 0 ? kRows - 1 : pView->modelRow(last);
        timer.restart();
        pViewport->repaint();
        frames.append(timer.elapsedMs());
        maxCalls = qMax(maxCalls, model.calls);
        totalCalls += model.calls;
        if (model.calls > 0 && (model.minRow < first - 1 || model.maxRow > last + 1))
            ++outOfRange;
        if (value == pBar->maximum())
            break;
    }
    std::vector<double> sorted(frames.begin(), frames.end());
    std::sort(sorted.begin(), sorted.end());
    const int visibleRows = pViewport->height() / rowHeight + 1;
    BenchTimer::report(QStringLiteral("frames"), frames.size(), QStringLiteral("repaints"));
    BenchTimer::report(QStringLiteral("visible rows"), visibleRows, QStringLiteral("rows"));
    BenchTimer::report(QStringLiteral("data() calls per frame (mean)"), double(totalCalls) / frames.size(), QStringLiteral("calls"));
    BenchTimer::report(QStringLiteral("data() calls per frame (max)"), maxCalls, QStringLiteral("calls"));
    BenchTimer::report(QStringLiteral("frames asking rows outside the visible range"), outOfRange, QStringLiteral("frames"));
    BenchTimer::report(QStringLiteral("median frame"), sorted[sorted.size() / 2], QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("worst frame"), sorted.back(), QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("frames over 16 ms"),
                       double(std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > 16.0; })),
                       QStringLiteral("frames"));

    model.resetCounts();
    timer.restart();
    pView->column(1)->setSortOrder(GridSortOrder::Descending);
    BenchTimer::report(QStringLiteral("sort one text column"), timer.elapsedMs(), QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("sort data() calls"), model.calls, QStringLiteral("calls"));
    pView->clearSorting();

    // Grouping: the keys are read once per row.
    model.resetCounts();
    timer.restart();
    pView->column(kGroupColumn)->setGroupIndex(0);
    const double groupMs = timer.elapsedMs();
    BenchTimer::report(QStringLiteral("group by a column of 1000 values"), groupMs, QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("grouping data() calls"), model.calls, QStringLiteral("calls"));
    BenchTimer::report(QStringLiteral("display rows after grouping"), pView->rowCount(), QStringLiteral("rows"));
    BenchTimer::report(QStringLiteral("grouping within 200 ms target"), groupMs < 200.0 ? 1 : 0, QStringLiteral("bool"));
    app.processEvents();
    QVector<double> groupedFrames;
    for (int value = 0;; value = qMin(pBar->maximum(), value + pBar->pageStep())) {
        pBar->setValue(value);
        timer.restart();
        pViewport->repaint();
        groupedFrames.append(timer.elapsedMs());
        if (value == pBar->maximum())
            break;
    }
    std::vector<double> groupedSorted(groupedFrames.begin(), groupedFrames.end());
    std::sort(groupedSorted.begin(), groupedSorted.end());
    BenchTimer::report(QStringLiteral("grouped frames"), groupedFrames.size(), QStringLiteral("repaints"));
    BenchTimer::report(QStringLiteral("grouped median frame"), groupedSorted[groupedSorted.size() / 2], QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("grouped worst frame"), groupedSorted.back(), QStringLiteral("ms"));
    return 0;
}
