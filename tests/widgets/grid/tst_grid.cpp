// The grid component through real widgets, offscreen: signal order, ordered
// selection, links, the editor protocol, delegates, footer, zoom, layouts,
// grouping, filtering, frozen columns, lookups and combo typing.
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QToolButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "support/testenv.h"
#include "widgets/grid/cellbuttonclickeventargs.h"
#include "widgets/grid/columngroupargs.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridmodelcontroller.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"

namespace {

// These values serve both as model columns and as logical header sections in the tests, so their
// order must match the header labels set in makeModel. ColCount is the number of columns, not a
// column.
enum Col { ColId, ColName, ColRef, ColQty, ColCategory, ColCount };

// Rows of ID, Name, Ref (HTML links), Qty, Category (STORAGE on even IDs).
QStandardItemModel *makeModel(int rows, QObject *pParent)
{
    // The model starts with no rows and gets them by appendRow, so makeModel(0, ...) gives a model
    // with headers and no data, which the "no rows" case of modelReset binds. The parent owns the
    // model; callers pass the grid.
    auto *pModel = new QStandardItemModel(0, ColCount, pParent);
    pModel->setHorizontalHeaderLabels({"ID", "Name", "Ref", "Qty", "Category"});
    for (int row = 0; row < rows; ++row) {
        QList<QStandardItem *> items;
        for (int c = 0; c < ColCount; ++c)
            items << new QStandardItem;
        // ID and Qty are stored as int, not as text, so sorting compares numbers and the tests can
        // compare cells with QVariant(0) or QVariant(3) directly.
        items[ColId]->setData(row, Qt::EditRole);
        items[ColName]->setData(QStringLiteral("name%1").arg(row), Qt::EditRole);
        // The plain space between the two anchors matters: linkActivation looks for it as a gap
        // between two runs of hand cursor and clicks into it.
        items[ColRef]->setData(QStringLiteral("<a href='A1'>A1</a> <a href='B2'>B2</a>"), Qt::EditRole);
        items[ColQty]->setData(10 * row, Qt::EditRole);
        // Odd rows are RAM and even rows STORAGE, so ten rows give five of each. Grouping by this
        // column then shows [RAM] 1 3 5 7 9 and [STORAGE] 0 2 4 6 8.
        items[ColCategory]->setData(row % 2 ? QStringLiteral("RAM") : QStringLiteral("STORAGE"), Qt::EditRole);
        pModel->appendRow(items);
    }
    return pModel;
}

// A model that refuses the text "bad", as a database would refuse a value.
class RefusingModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    // Returning false before the base class is reached leaves the item untouched and sends no
    // dataChanged. Any other text, the retry with "fine" for instance, takes the normal path.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (value.toString() == QLatin1String("bad"))
            return false;
        return QStandardItemModel::setData(index, value, role);
    }
};

// Paints the way the erasure-state delegate does: it reads the category
// from the same model row, which only works on source indices.
class CategoryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Must be set before the first paint. While it is null, every valid index that is painted
    // counts as foreign.
    const QAbstractItemModel *m_pExpected = nullptr;
    // Sticky: paint() sets it and nothing clears it, so one wrong index among many painted cells
    // is enough to fail the test later.
    bool m_bForeignIndex = false;
    // The key is a pixel position because paint() gets a source index, whose row is the model row
    // and says nothing of the display row. A repaint of the same place overwrites its entry.
    QMap<int, QString> m_textByY; // painted text by the cell's centre y
    void paint(QPainter *pPainter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // QStyledItemDelegate::paint is const, so the recording goes through a cast. This is valid
        // as long as the delegate object itself is not declared const, as with the locals in the
        // tests.
        auto *pSelf = const_cast<CategoryDelegate *>(this);
        if (index.model() != m_pExpected)
            pSelf->m_bForeignIndex = true;
        const QString sCategory = index.sibling(index.row(), ColCategory).data().toString();
        const QString sText = sCategory == QLatin1String("STORAGE") ? QStringLiteral("Erased") : QString();
        // The empty text is recorded as well. That lets a test tell a row painted without text
        // from a row that was not painted at all.
        pSelf->m_textByY.insert(option.rect.center().y(), sText);
        pPainter->drawText(option.rect, sText);
    }
};

// Column numbers of the stock model, used like Col above as model columns and header sections.
// They must follow the label order in makeStockModel.
enum StockCol { StockId, StockGrade, StockModel, StockCount };

// Eight units: grades B A B C A B A C, models X Y X X Y Y X X.
QStandardItemModel *makeStockModel(QObject *pParent)
{
    auto *pModel = new QStandardItemModel(0, StockCount, pParent);
    pModel->setHorizontalHeaderLabels({"ID", "Grade", "Model"});
    // The two strings are read in parallel, one character per unit, so they must have the same
    // length. Unit 4, for example, takes grades[4] = A and models[4] = Y. Grade A is then units 1,
    // 4 and 6, B is 0, 2 and 5, and C is 3 and 7; the expected display strings below rest on this.
    const QString grades = "BABCABAC";
    const QString models = "XYXXYYXX";
    for (int row = 0; row < grades.size(); ++row) {
        QList<QStandardItem *> items{new QStandardItem, new QStandardItem(QString(grades[row])),
                                     new QStandardItem(QString(models[row]))};
        // The ID equals the model row and is an int, which lets filterIntersection filter by the
        // numbers 2 and 5 and read the result back as model rows.
        items[StockId]->setData(row, Qt::EditRole);
        pModel->appendRow(items);
    }
    return pModel;
}

// A list model that counts what is read from it.
class CountingListModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    // Mutable because data() is const. A test sets it back to 0 right before the step it wants to
    // measure.
    mutable int reads = 0;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Counts calls for all roles, not just the display text, so a count of 0 means the list
        // was not asked for anything.
        ++reads;
        return QStandardItemModel::data(index, role);
    }
};

} // namespace

// Qt Test runs the private slots in declaration order and calls init() and cleanup() round each
// one, and round each data row of it. A slot ending in _data only supplies rows for the slot of
// the same name. The helpers stand in a plain private section, because as private slots they would
// be run as tests.
class TstGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void signalOrder_data();
    void signalOrder();
    void multiSelection_data();
    void multiSelection();
    void linkActivation_data();
    void linkActivation();
    void editorTriggers_data();
    void editorTriggers();
    void comboListSwappedInEditorStarting();
    void refusedValueKeepsOld();
    void checkBoxWritesNumbers();
    void delegateGetsSourceIndices();
    void footerCountFollowsReset();
    void modelReset_data();
    void modelReset();
    void sortingEvents();
    void zoomScalesFontsAndWidths();
    void layoutRoundTrip();
    void layoutLoadCases_data();
    void layoutLoadCases();
    void damagedLayoutLoadsNothing_data();
    void damagedLayoutLoadsNothing();
    void groupRows_data();
    void groupRows();
    void headerDropGroups();
    void selectionSkipsGroupRows();
    void collapseMovesFocus();
    void groupRowDoubleClick();
    void sortInsideGroupsKeepsFocus();
    void filterIntersection();
    void filterFollowsEdits();
    void pinnedColumnsStayAtEdge();
    void layoutRoundTripGrouping();
    void lookupShowsTextStoresKey();
    void comboTypingValidator();
    void pickListKeepsValueNotInList_data();
    void pickListKeepsValueNotInList();
    void delegateCellsShowTheSelection();
    void gridLinesAndRowFrameOnTheirPixels();
    void cellButtonOnlyInFocusedCell_data();
    void cellButtonOnlyInFocusedCell();
    void defaultWidthsFitCaptions_data();
    void defaultWidthsFitCaptions();
    void defaultWidthsFitFirstRows();
    void newListsOnlyWidenColumns();
    void filterButtonNeverCoversCaption();

private:
    void bindStock();
    QString displayRows() const;
    QWidget *openFilterPopup(int column);
    void checkOnly(QWidget *pPopup, const QStringList &texts);
    // The Qt view inside the grid. Key events are sent to it and mouse events to its viewport,
    // while settings and queries go through m_pView.
    QTableView *table() const { return m_pGrid->findChild<QTableView *>(); }
    QWidget *viewport() const { return table()->viewport(); }
    QPoint cellPoint(int row, int column, int dx = -1) const;
    void click(int row, int column, Qt::KeyboardModifiers modifiers = {}, int dx = -1);
    void connectLog();
    QList<int> hoverLinkRuns(int row, int column) const;
    QString saveLayout() const;

    // Created by init() and deleted by cleanup(), so it is a new one for every data row. The view
    // and the model below hang on it and must not be deleted separately.
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    // The model currently bound by init() or bindStock(). Tests that bind a local model leave this
    // pointer at the old one.
    QStandardItemModel *m_pModel = nullptr;
    // The signals seen so far as short texts, in order of arrival. The whole list is compared, so
    // a surplus signal fails a test just as a missing one does.
    QStringList m_log;
};

// Leaves a shown grid of 700 by 400 with ten rows. The tests start from row 0 focused and rows in
// model order, so a change of size or row count here shifts many expected values.
void TstGrid::init()
{
    m_pGrid = new Grid;
    m_pGrid->resize(700, 400);
    m_pModel = makeModel(10, m_pGrid);
    m_pView = m_pGrid->tableView();
    m_pView->setModel(m_pModel);
    m_pGrid->show();
    // Clicks and pixel checks need real geometry. Waiting for the exposed window lets the layout
    // take place before a test asks for cell positions.
    QVERIFY(QTest::qWaitForWindowExposed(m_pGrid));
    // The test object lives through all tests, unlike the grid, so entries left by the test before
    // must be dropped here.
    m_log.clear();
}

// Called after a failed test too. Deleting the grid also deletes the models parented to it and
// ends the connections made from its view, so no logging lambda carries over into the next test.
void TstGrid::cleanup()
{
    delete m_pGrid;
    m_pGrid = nullptr;
}

// Takes a display row and a model column and returns a point for mouse events. A negative dx means
// the centre of the cell; otherwise dx counts pixels from its left edge, at half height. cellRect
// is read as grid coordinates, hence the mapping to the viewport, which has another origin below
// the header.
QPoint TstGrid::cellPoint(int row, int column, int dx) const
{
    const QRect rect = m_pView->cellRect(row, m_pView->column(column));
    const QPoint inGrid = dx < 0 ? rect.center() : QPoint(rect.left() + dx, rect.center().y());
    return viewport()->mapFrom(m_pGrid, inGrid);
}

// Press and release in one go. The modifiers are passed on, which is how multiSelection does Ctrl
// and Shift clicks.
void TstGrid::click(int row, int column, Qt::KeyboardModifiers modifiers, int dx)
{
    QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, cellPoint(row, column, dx));
}

// To be called after a test's own setup, so that the signals of the setup are not in the log.
// Flags are written as numbers: click(3,1) is a click on display row 3 that moved the focus,
// click(0,0) one that did not.
void TstGrid::connectLog()
{
    connect(m_pView, &GridTableView::focusRowChanged, this,
            [this](int a, int b) { m_log << QStringLiteral("focus(%1,%2)").arg(a).arg(b); });
    connect(m_pView, &GridTableView::selectionChanged, this, [this] { m_log << QStringLiteral("sel"); });
    connect(m_pView, &GridTableView::rowClicked, this, [this](RowClickEventArgs *p) {
        m_log << QStringLiteral("click(%1,%2)").arg(p->row()).arg(p->focusChanged());
    });
    connect(m_pView, &GridTableView::rowDblClicked, this,
            [this](RowClickEventArgs *p) { m_log << QStringLiteral("dbl(%1)").arg(p->row()); });
    connect(m_pView, &GridTableView::editorLinkActivated, this, [this](EditorLinkEventArgs *p) {
        m_log << QStringLiteral("link(%1,%2,%3)").arg(p->href(), p->column()->caption()).arg(p->row());
    });
    connect(m_pView, &GridTableView::editorStarting, this, [this] { m_log << QStringLiteral("start"); });
    connect(m_pView, &GridTableView::editorStopped, this, [this] { m_log << QStringLiteral("stop"); });
    // The button signal belongs to the column, not to the view, so each column is connected by
    // itself. Columns created by a later setModel would not be logged.
    for (GridTableColumn *pColumn : m_pView->columns())
        connect(pColumn, &GridTableColumn::buttonClicked, this, [this](CellButtonClickEventArgs *p) {
            m_log << QStringLiteral("button(%1,%2)").arg(p->row()).arg(p->column()->fieldName());
        });
}

// The x offsets inside a cell where the pointer turns into a hand, as runs
// [start, end, start, end ...].
QList<int> TstGrid::hoverLinkRuns(int row, int column) const
{
    // Finds the links by moving the pointer over the cell one pixel at a time and noting where the
    // cursor changes. Each change adds one number: a hand on pixels 4 to 15 and 20 to 31 gives 4,
    // 16, 20, 32, so an end is the first pixel without the hand. A link touching the right edge
    // would leave its run open and the count odd.
    const QRect rect = m_pView->cellRect(row, m_pView->column(column));
    QList<int> runs;
    bool bInside = false;
    for (int dx = 0; dx < rect.width(); ++dx) {
        QMouseEvent move(QEvent::MouseMove, cellPoint(row, column, dx), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the cursor read on the next line already belongs to this
        // position. A posted event would be handled only later.
        QApplication::sendEvent(viewport(), &move);
        const bool bHand = viewport()->cursor().shape() == Qt::PointingHandCursor;
        if (bHand != bInside)
            runs << dx;
        bInside = bHand;
    }
    return runs;
}

// An empty string stands for a failed save. Callers compare or search the text, so a failure shows
// up there.
QString TstGrid::saveLayout() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!m_pGrid->saveLayout(&buffer))
        return QString();
    return QString::fromUtf8(buffer.data());
}

// ---- signal order -----------------------------------------------------------

void TstGrid::signalOrder_data()
{
    // The action is a verb, a space and an argument, which the test takes apart. The expected list
    // starts from row 0 focused.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("click other row") << "click 3" << QStringList{"focus(0,3)", "sel", "click(3,1)"};
    // A click on the row that already has the focus gives neither a focus nor a selection signal,
    // just the click with its flag at 0.
    QTest::newRow("click focused row") << "click 0" << QStringList{"click(0,0)"};
    QTest::newRow("down key") << "key down" << QStringList{"focus(0,1)", "sel"};
    QTest::newRow("end key") << "key end" << QStringList{"focus(0,9)", "sel"};
    // The test sends a single click and then a double click, yet the row click is expected once.
    // The editor starts last, after the double click has been announced, so a handler of
    // rowDblClicked runs before it.
    QTest::newRow("double click opens editor after")
        << "dbl 3" << QStringList{"focus(0,3)", "sel", "click(3,1)", "dbl(3)", "start"};
    QTest::newRow("double click, no editor on read-only column")
        << "dblro 3" << QStringList{"focus(0,3)", "sel", "click(3,1)", "dbl(3)"};
    QTest::newRow("program") << "prog 2" << QStringList{"focus(0,2)", "sel"};
    // The row click comes before the button signal, and the focus before both. A button handler
    // can therefore read the focused row and get the button's own row.
    QTest::newRow("cell button after focus")
        << "button 4" << QStringList{"focus(0,4)", "sel", "click(4,1)", "button(4,Qty)"};
}

void TstGrid::signalOrder()
{
    QFETCH(QString, action);
    QFETCH(QStringList, expected);
    // Set for every action, not just "button". The other mouse actions aim at the centre of the
    // Name column and do not touch it.
    m_pView->column(ColQty)->setCellButton(GridCellButton::Always);
    connectLog();
    // All expected lists hold focus(0,...) as their first move, so this start is checked before
    // anything is sent.
    QCOMPARE(m_pView->focusedRow(), 0);
    const QString sVerb = action.section(' ', 0, 0);
    // For "key down" and "key end" toInt() fails and gives 0, which is not used in that branch.
    const int row = action.section(' ', 1).toInt();
    if (sVerb == "click") {
        click(row, ColName);
    } else if (sVerb == "key") {
        QTest::keyClick(table(), action.endsWith("down") ? Qt::Key_Down : Qt::Key_End);
    } else if (sVerb == "dbl" || sVerb == "dblro") {
        // One click path for both verbs: "dbl" makes the column editable, "dblro" makes it
        // read-only. The only difference expected is the missing "start".
        m_pView->column(ColName)->setEditable(sVerb == "dbl");
        click(row, ColName);
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, cellPoint(row, ColName));
    } else if (sVerb == "prog") {
        m_pView->setFocusedRow(row);
    } else if (sVerb == "button") {
        const QRect cell = m_pView->cellRect(row, m_pView->column(ColQty));
        // Four pixels in from the right edge of the cell, where the button sits. A click at the
        // centre would be a plain cell click.
        click(row, ColQty, {}, cell.width() - 4);
    }
    QCOMPARE(m_log, expected);
    // If "start" is the last entry, the editor must still be open; in all other cases none may be.
    QCOMPARE(m_pView->isEditing(), expected.endsWith("start"));
}

// ---- selection --------------------------------------------------------------

void TstGrid::multiSelection_data()
{
    // Steps are separated by spaces and done in order: "5 c2 c7" is a plain click on row 5, then
    // Ctrl clicks on 2 and 7. The expected list is in order of selection, not sorted.
    QTest::addColumn<QString>("clicks"); // row, with c = Ctrl and s = Shift
    QTest::addColumn<QList<int>>("modelRows");
    QTest::newRow("ctrl adds in order") << "5 c2 c7" << QList<int>{5, 2, 7};
    // Taking row 2 out leaves 5 and 7 in the order they were added.
    QTest::newRow("ctrl again removes") << "5 c2 c7 c2" << QList<int>{5, 7};
    QTest::newRow("shift range down") << "3 s6" << QList<int>{3, 4, 5, 6};
    // A range is listed from its anchor to the clicked row, so going upwards from 6 to 3 gives 6,
    // 5, 4, 3.
    QTest::newRow("shift range up") << "6 s3" << QList<int>{6, 5, 4, 3};
    QTest::newRow("plain click replaces") << "5 c2 8" << QList<int>{8};
}

void TstGrid::multiSelection()
{
    QFETCH(QString, clicks);
    QFETCH(QList<int>, modelRows);
    m_pView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
    // Counts changes over all steps. One is expected per click, even where a Shift click adds
    // three rows at once.
    QSignalSpy changes(m_pView, &GridTableView::selectionChanged);
    const QStringList steps = clicks.split(' ');
    for (const QString &step : steps) {
        Qt::KeyboardModifiers modifiers;
        if (step.startsWith('c'))
            modifiers = Qt::ControlModifier;
        else if (step.startsWith('s'))
            modifiers = Qt::ShiftModifier;
        // Cuts the letter off when there was one: "c2" leaves "2", and "5" stays as it is.
        click(step.right(step.size() - (modifiers ? 1 : 0)).toInt(), ColName, modifiers);
    }
    QCOMPARE(m_pView->selection()->modelRows(), modelRows);
    QCOMPARE(m_pView->selection()->rows(), modelRows); // unsorted: display = model
    QCOMPARE(changes.count(), steps.size());

    // Descending by ID: display row = 9 - model row, the order is kept.
    m_pView->column(ColId)->setSortOrder(GridSortOrder::Descending);
    // Sorting must not touch the selection in model terms; only the display rows change. With 5,
    // 2, 7 selected, descending IDs put them on display rows 4, 7 and 2, still in that order.
    QCOMPARE(m_pView->selection()->modelRows(), modelRows);
    QList<int> display;
    for (int modelRow : modelRows)
        display << 9 - modelRow;
    QCOMPARE(m_pView->selection()->rows(), display);
    // The way back must agree: display row 4 is model row 5 again.
    for (int row : display)
        QCOMPARE(m_pView->modelRow(row), 9 - row);
}

// ---- links ------------------------------------------------------------------

void TstGrid::linkActivation_data()
{
    // Each target is tried at zoom 1.0 and 1.5. At the larger zoom the text is laid out wider, so
    // a hit test that ignored the zoom would find the wrong link or none.
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("target"); // 0: first link, 1: gap, 2: second link
    QTest::addColumn<QString>("expected");
    for (double zoom : {1.0, 1.5}) {
        const QByteArray z = QByteArray::number(zoom);
        QTest::newRow("second link, zoom " + z) << zoom << 2 << "link(B2,Ref. Observations,3)";
        QTest::newRow("first link, zoom " + z) << zoom << 0 << "link(A1,Ref. Observations,3)";
        // An empty text means that no link signal may come; the click and the focus move are still
        // expected.
        QTest::newRow("between links, zoom " + z) << zoom << 1 << "";
    }
}

void TstGrid::linkActivation()
{
    QFETCH(double, zoom);
    QFETCH(int, target);
    QFETCH(QString, expected);
    // The column is fetched by its name "Ref" before the caption is changed. The log prints the
    // caption, which is why the expected text says "Ref. Observations".
    GridTableColumn *pRef = m_pView->columnByName("Ref");
    pRef->setCaption("Ref. Observations");
    pRef->setEditorKind(GridEditorKind::Memo);
    pRef->setHtml(true);
    pRef->setWidth(160);
    m_pView->setZoomFactor(zoom);
    // Connected before the hover scan below, so the scan is tested as well: moving the pointer
    // over row 3 must not log anything.
    connectLog();

    // The positions are measured from the cursor instead of being written down, which keeps the
    // test free of font widths.
    const QList<int> runs = hoverLinkRuns(3, ColRef);
    QCOMPARE(runs.size(), 4); // two links, each a run of hand cursor
    // Takes the middle of a run or of the gap. With runs 4, 16, 20, 32 the first link is clicked
    // at 10, the gap at 18 and the second link at 26.
    const int dx = target == 0 ? (runs[0] + runs[1]) / 2
                               : (target == 1 ? (runs[1] + runs[2]) / 2 : (runs[2] + runs[3]) / 2);
    click(3, ColRef, {}, dx);
    // The link signal comes last, after the focus has moved and the row click is out.
    QStringList want{"focus(0,3)", "sel", "click(3,1)"};
    if (!expected.isEmpty())
        want << expected;
    QCOMPARE(m_log, want);
}

// ---- editing ----------------------------------------------------------------

void TstGrid::editorTriggers_data()
{
    // The loop makes every pairing of five triggers, two policies and an editable or read-only
    // column, 20 rows in all. Two more rows take editing away by other means.
    QTest::addColumn<QString>("policy");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("opens");
    const QStringList triggers{"click", "clickFocused", "double", "f2", "typing"};
    // Runs parallel to the triggers above, so both lists must be changed together. It says that by
    // default a double click and F2 open the editor, while a click, a click on the focused cell
    // and typing do not.
    const QList<bool> standard{false, false, true, true, false};
    for (int i = 0; i < triggers.size(); ++i) {
        for (bool bEditable : {true, false}) {
            const QByteArray name = triggers[i].toUtf8() + (bEditable ? "" : ", read-only");
            // An editable column opens under the standard policy just for the triggers marked
            // true. Under "any" the editable flag alone decides.
            QTest::newRow("standard " + name) << "standard" << triggers[i] << bEditable << (bEditable && standard[i]);
            QTest::newRow("any " + name) << "any" << triggers[i] << bEditable << bEditable;
        }
    }
    // Both extra policies allow F2 or typing and leave the column editable at first, yet nothing
    // may open.
    QTest::newRow("any f2, view read-only") << "any-viewro" << "f2" << true << false;
    QTest::newRow("any typing, reset editors") << "any-reset" << "typing" << true << false;
}

void TstGrid::editorTriggers()
{
    QFETCH(QString, policy);
    QFETCH(QString, trigger);
    QFETCH(bool, editable);
    QFETCH(bool, opens);
    GridTableColumn *pName = m_pView->column(ColName);
    // Only the exact word "standard" gets the standard triggers. The two policies with a suffix
    // fall into the other branch and so share the triggers of "any".
    pName->setEditTriggers(policy == "standard" ? GridEditTriggers(GridEditTrigger::Standard)
                                                : gridEditTriggersFromKitValue(0x3FF));
    pName->setEditable(editable);
    if (policy == "any-viewro")
        m_pView->setReadOnly(true);
    // Comes after the column was made editable above and overrides that. Moved before it, Name
    // would be editable again and the row would test nothing.
    if (policy == "any-reset")
        for (GridTableColumn *pColumn : m_pView->columns())
            pColumn->setEditable(false);
    // F2 and typing go to the table without a position, so they act on the focused cell. Row 0 has
    // the focus from init(), and this adds the column.
    m_pView->setFocusedColumn(pName);
    connectLog();

    // "click" goes to another row, so it also moves the focus; "clickFocused" hits the cell that
    // has it already. They are separate triggers, though neither opens under the standard policy.
    if (trigger == "click") {
        click(3, ColName);
    } else if (trigger == "clickFocused") {
        click(0, ColName);
    } else if (trigger == "double") {
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, cellPoint(0, ColName));
    } else if (trigger == "f2") {
        QTest::keyClick(table(), Qt::Key_F2);
    } else {
        QTest::keyClick(table(), Qt::Key_X);
    }
    QCOMPARE(m_pView->isEditing(), opens);
    QCOMPARE(m_log.contains("start"), opens);
    // Typing replaces the cell's text: the editor must hold just "x", not "name0x". The key that
    // opened it must not be lost either.
    if (opens && trigger == "typing") {
        auto *pLine = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(pLine);
        QCOMPARE(pLine->text(), QStringLiteral("x"));
    }
    if (opens) {
        // postEditor() closes the editor before it returns, so no waiting is needed here, unlike
        // after a Return key.
        m_pView->postEditor();
        QVERIFY(!m_pView->isEditing());
        QCOMPARE(m_log.last(), QStringLiteral("stop"));
    }
}

void TstGrid::comboListSwappedInEditorStarting()
{
    GridTableColumn *pName = m_pView->column(ColName);
    // The lists differ in length and content. Two entries in the editor would mean it was filled
    // from the first list, three from the second.
    QStringListModel first({"a1", "a2"});
    QStringListModel second({"name1", "b2", "b3"});
    pName->setEditorKind(GridEditorKind::ComboBox);
    pName->setComboList(&first, QString());
    m_pView->setFocusedColumn(pName);
    // Starts as true so that the check after F2 also fails when the signal does not come at all.
    bool bEditorExistedAtStart = true;
    connect(m_pView, &GridTableView::editorStarting, this, [&](EditorEventArgs *pArgs) {
        // Read inside the signal: there must be no editor yet. That is what makes it possible to
        // change the list here and have the new editor filled from it.
        bEditorExistedAtStart = m_pView->isEditing();
        QCOMPARE(pArgs->column(), pName);
        // The handler gets an index of the bound model itself, not of one the grid puts in
        // between, so a form can use it on its own model.
        QCOMPARE(pArgs->modelIndex().model(), m_pModel);
        pName->setComboList(&second, QString());
        m_log << "start";
    });
    connect(m_pModel, &QAbstractItemModel::dataChanged, this, [this] { m_log << "data"; });
    connect(m_pView, &GridTableView::editorStopped, this, [this] { m_log << "stop"; });

    m_pView->postEditor(); // nothing open: nothing happens
    QVERIFY(m_log.isEmpty());
    m_pView->setFocusedRow(1);
    QTest::keyClick(table(), Qt::Key_F2);
    QVERIFY(!bEditorExistedAtStart);
    // The editor is a child of the viewport. Its three entries show that the second list was used,
    // and its text is the stored value of row 1, which that list contains.
    auto *pCombo = table()->viewport()->findChild<QComboBox *>();
    QVERIFY(pCombo);
    QCOMPARE(pCombo->count(), 3);
    QCOMPARE(pCombo->currentText(), QStringLiteral("name1"));
    pCombo->setCurrentIndex(2);
    m_pView->postEditor();
    // The value reaches the model before editorStopped, so a handler of that signal reads the new
    // value, "b3" here.
    QCOMPARE(m_log, (QStringList{"start", "data", "stop"}));
    QCOMPARE(m_pModel->index(1, ColName).data().toString(), QStringLiteral("b3"));
}

void TstGrid::refusedValueKeepsOld()
{
    // Replaces the model of init() for this test. It has two columns and one row, which makes (0,
    // Name) the cell being edited.
    RefusingModel model(0, 2);
    model.setHorizontalHeaderLabels({"ID", "Name"});
    model.appendRow({new QStandardItem("1"), new QStandardItem("good")});
    m_pView->setModel(&model);
    m_pView->setFocusedColumn(m_pView->columnByName("Name"));
    // Both texts go into the same cell, the refused one first. The second pass shows that a
    // refusal leaves the cell editable and the old value in place.
    for (const QString &sTyped : {QStringLiteral("bad"), QStringLiteral("fine")}) {
        QTest::keyClick(table(), Qt::Key_F2);
        // Fetched anew in each pass, because each F2 creates an editor and the one before is on
        // its way out.
        auto *pLine = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(pLine);
        pLine->setText(sTyped);
        QTest::keyClick(pLine, Qt::Key_Return);
        QTRY_VERIFY(!m_pView->isEditing()); // the delegate closes on the next turn of the loop
        QCOMPARE(model.index(0, 1).data().toString(), sTyped == "bad" ? QStringLiteral("good") : sTyped);
    }
    // The model is a local and dies at the end of this function, while the grid lives on until
    // cleanup(). Unbinding keeps the view from holding a dead model.
    m_pView->setModel(nullptr);
}

void TstGrid::checkBoxWritesNumbers()
{
    // Qty holds 20 in row 2, a number that is neither 0 nor 1. Any number but 0 counts as checked,
    // so the first toggle must write 0.
    GridTableColumn *pQty = m_pView->column(ColQty);
    pQty->setEditorKind(GridEditorKind::CheckBox);
    pQty->setEditTriggers(GridEditTrigger::AnyTrigger);
    click(2, ColQty); // focuses and, with Click allowed, toggles 20 -> 0
    QCOMPARE(m_pModel->index(2, ColQty).data(Qt::EditRole), QVariant(0));
    // The second toggle writes 1, not the old 20: once a cell has been toggled, its former number
    // is gone.
    QTest::keyClick(table(), Qt::Key_Space);
    QCOMPARE(m_pModel->index(2, ColQty).data(Qt::EditRole), QVariant(1));
    // A check box is switched in place; neither the click nor the space key may leave an editor
    // open.
    QVERIFY(!m_pView->isEditing());
}

// ---- delegates and footer ---------------------------------------------------

void TstGrid::delegateGetsSourceIndices()
{
    CategoryDelegate delegate;
    delegate.m_pExpected = m_pModel;
    GridTableColumn *pName = m_pView->column(ColName);
    // The item delegate is used in place of the column's normal painting, so both settings are
    // needed before the repaint.
    pName->setEditorKind(GridEditorKind::Delegate);
    pName->setItemDelegate(&delegate);
    // Turns the rows round, so display row r shows model row 9 - r. One is odd when the other is
    // even, so from the second row on a mix-up of the two would swap the expected texts.
    m_pView->column(ColId)->setSortOrder(GridSortOrder::Descending);
    // Row 9 is odd and was RAM until now. After this the first two display rows both carry the
    // text.
    m_pModel->item(9, ColCategory)->setText("STORAGE"); // 9 shows first now
    table()->viewport()->repaint();
    QVERIFY(!delegate.m_bForeignIndex);
    for (int row = 0; row < m_pView->rowCount(); ++row) {
        // Has to be worked out just as the delegate sees it, as the centre of the cell in viewport
        // coordinates, or the lookup misses by a pixel.
        const int y = viewport()->mapFrom(m_pGrid, m_pView->cellRect(row, pName).center()).y();
        QVERIFY2(delegate.m_textByY.contains(y), "every visible row is painted");
        // The expected text comes from the index the view gives for the display row, so the view's
        // own mapping and what was painted are compared with each other.
        const bool bStorage = m_pView->modelIndex(row, ColCategory).data().toString() == "STORAGE";
        QCOMPARE(delegate.m_textByY.value(y), bStorage ? QStringLiteral("Erased") : QString());
    }
    QCOMPARE(delegate.m_textByY.value(viewport()->mapFrom(m_pGrid, m_pView->cellRect(0, pName).center()).y()),
             QStringLiteral("Erased"));
    // Choosing a delegate also takes editing away from the column; a delegate here only paints.
    QVERIFY(!m_pView->isCellEditable(0, pName));
}

void TstGrid::footerCountFollowsReset()
{
    GridTableColumn *pId = m_pView->column(ColId);
    pId->setFooterSummary(GridSummary::Count);
    m_pView->setFooterVisible(true);
    QCOMPARE(m_pView->footerText(pId), QStringLiteral("Count: 10"));
    // A column without a summary has an empty footer text instead of a zero.
    QCOMPARE(m_pView->footerText(m_pView->column(ColName)), QString());
    // Ten rows less seven leaves three. No call tells the grid to recount: the footer must follow
    // the model's own signals.
    m_pModel->removeRows(0, 7);
    QCOMPARE(m_pView->footerText(pId), QStringLiteral("Count: 3"));
    m_pModel->setRowCount(0); // a reload that finds nothing
    QCOMPARE(m_pView->footerText(pId), QStringLiteral("Count: 0"));
    // With no rows there is nothing to focus, and -1 says so.
    QCOMPARE(m_pView->focusedRow(), -1);
}

void TstGrid::modelReset_data()
{
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("focusSignals");
    QTest::addColumn<int>("selectionSignals");
    // Row 4 exists in the new model too, so the focus stays at that index and no signal is sent,
    // although the data behind it is new.
    QTest::newRow("fewer rows, index kept") << 4 << 6 << 4 << 0 << 0;
    // Row 4 is gone and the new model ends at row 2, so the focus goes to the last row, with one
    // signal for the focus and one for the selection.
    QTest::newRow("clamped to last") << 4 << 3 << 2 << 1 << 1;
    // Losing the last row counts as a move as well: the focus goes to -1 and the selection becomes
    // empty.
    QTest::newRow("no rows") << 4 << 0 << -1 << 1 << 1;
    QTest::newRow("no focus before") << -1 << 5 << 0 << 1 << 0; // row 0 stayed selected
}

void TstGrid::modelReset()
{
    QFETCH(int, focus);
    QFETCH(int, rows);
    QFETCH(int, expected);
    QFETCH(int, focusSignals);
    QFETCH(int, selectionSignals);
    // Done before the connections below, so that the signals of this preparation are not counted.
    if (focus >= 0)
        m_pView->setFocusedRow(focus);
    else
        m_pView->clearFocusedRow();
    // The new model is a child of the grid like the old one. Binding it does not delete the old
    // one; both go with the grid.
    QStandardItemModel *pNext = makeModel(rows, m_pGrid);
    QStringList order;
    connect(m_pView, &GridTableView::focusRowChanged, this, [&] { order << "focus"; });
    connect(m_pView, &GridTableView::selectionChanged, this, [&] { order << "sel"; });
    connect(m_pView->modelController(), &GridModelController::changed, this, [&] { order << "changed"; });
    m_pView->setModel(pNext);
    QCOMPARE(m_pView->focusedRow(), expected);
    QCOMPARE(int(order.count("focus")), focusSignals);
    QCOMPARE(int(order.count("sel")), selectionSignals);
    // The controller reports the change after the focus and the selection are settled, so a
    // handler of it sees their final state.
    QCOMPARE(order.last(), QStringLiteral("changed"));
    QCOMPARE(m_pView->selection()->rows(), expected < 0 ? QList<int>() : QList<int>{expected});
}

// ---- sorting ----------------------------------------------------------------

void TstGrid::sortingEvents()
{
    QHeaderView *pHeader = table()->horizontalHeader();
    // Ten pixels into the section at half height, away from the section's borders, where a press
    // would start a resize instead of a sort.
    const QPoint qtyHeader(pHeader->sectionViewportPosition(ColQty) + 10, pHeader->height() / 2);
    QStringList events;
    bool bVeto = false;
    // The veto is passed back through the reference, which works because the slot runs directly
    // within the emit.
    connect(m_pView->modelController(), &GridModelController::aboutToBeSorted, this, [&](bool &cancel) {
        events << "about";
        cancel = bVeto;
    });
    connect(m_pView->modelController(), &GridModelController::sortCompleted, this, [&] { events << "done"; });
    // Comes before the focus connection, so the move from 0 to 2 is not among the events.
    m_pView->setFocusedRow(2);
    connect(m_pView, &GridTableView::focusRowChanged, this,
            [&](int a, int b) { events << QStringLiteral("focus(%1,%2)").arg(a).arg(b); });

    // Qty grows with the row, so ascending leaves each row where it was: the sort is announced and
    // completed, but the focus does not move.
    QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, {}, qtyHeader); // ascending: same order
    QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, {}, qtyHeader); // descending
    // Descending puts model row 2 on display row 9 - 2 = 7. The focus stays with the unit, and its
    // signal comes after the sort is done.
    QCOMPARE(events, (QStringList{"about", "done", "about", "done", "focus(2,7)"}));
    QCOMPARE(m_pView->modelRow(0), 9);
    QCOMPARE(m_pView->column(ColQty)->sortOrder(), GridSortOrder::Descending);

    events.clear();
    bVeto = true;
    QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, {}, qtyHeader);
    // After a veto there is no sortCompleted, and both the order and the column's sort mark stay
    // as they were.
    QCOMPARE(events, QStringList{"about"});
    QCOMPARE(m_pView->modelRow(0), 9);
    QCOMPARE(m_pView->column(ColQty)->sortOrder(), GridSortOrder::Descending);

    bVeto = false;
    events.clear();
    // Switching sorting off stops header clicks before the controller is asked, so not even
    // aboutToBeSorted comes.
    m_pView->setSortingEnabled(false);
    QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, {}, qtyHeader);
    QVERIFY(events.isEmpty());
    QCOMPARE(m_pView->modelRow(0), 9); // the current sort stays
}

// ---- zoom and layouts -------------------------------------------------------

void TstGrid::zoomScalesFontsAndWidths()
{
    QHeaderView *pHeader = table()->horizontalHeader();
    const qreal baseFont = table()->font().pointSizeF();
    GridTableColumn *pName = m_pView->column(ColName);
    // Widths are set without the zoom. At 1.5 the header section is 80 * 1.5 = 120 pixels wide
    // while width() still answers 80, which keeps saved widths free of the zoom.
    pName->setWidth(80);
    m_pView->setZoomFactor(1.5);
    QCOMPARE(m_pView->zoomFactor(), 1.5);
    QCOMPARE(pHeader->sectionSize(ColName), 120);
    QCOMPARE(pName->width(), 80);
    // The row height grows as well: 30 here is 20 at a zoom of 1.5.
    QCOMPARE(table()->rowHeight(0), 30);
    QCOMPARE(table()->font().pointSizeF(), baseFont * 1.5);

    // With zooming disabled the view answers 1.0 and draws at 80 pixels.
    m_pView->setZoomEnabled(false); // factor only stored
    QCOMPARE(m_pView->zoomFactor(), 1.0);
    QCOMPARE(pHeader->sectionSize(ColName), 80);
    // Set while disabled, this has no visible effect until zooming is enabled again. It then comes
    // out as 2.0, the upper limit, and the section as 80 * 2 = 160.
    m_pView->setZoomFactor(3.0);
    m_pView->setZoomEnabled(true);
    QCOMPARE(m_pView->zoomFactor(), 2.0);
    QCOMPARE(pHeader->sectionSize(ColName), 160);

    // One step of Ctrl and minus is 0.1, so 2.0 becomes 1.9.
    QTest::keyClick(table(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(m_pView->zoomFactor(), 1.9);
}

void TstGrid::layoutRoundTrip()
{
    QHeaderView *pHeader = table()->horizontalHeader();
    // moveSection takes visual positions, so the logical column has to be translated first.
    pHeader->moveSection(pHeader->visualIndex(ColQty), 0);
    m_pView->column(ColName)->setWidth(140);
    m_pView->column(ColRef)->setVisible(false);
    m_pView->column(ColName)->setSortOrder(GridSortOrder::Descending);
    // Two separate things: the column's side is a property of the column, while the view decides
    // whether pinning is in force. The layout has to carry both.
    m_pView->column(ColId)->setPinned(GridPinSide::Left);
    m_pView->setColumnPinningEnabled(GridPinSide::Left, true);
    m_pView->setColumnPinningEnabled(GridPinSide::Right, true);
    m_pView->setZoomFactor(1.2);
    const QString sXml = saveLayout();
    QVERIFY(sXml.contains("<pinning left=\"true\" right=\"true\"/>"));

    // A second grid with the same model but none of the settings, so whatever agrees below has
    // come through the XML. It is not shown; loading does not need a visible window.
    Grid other;
    GridTableView *pOther = other.tableView();
    pOther->setModel(m_pModel);
    QBuffer buffer;
    buffer.setData(sXml.toUtf8());
    QVERIFY(other.loadLayout(&buffer));
    QHeaderView *pOtherHeader = other.findChild<QTableView *>()->horizontalHeader();
    // Compared with the first grid and not with fixed numbers, because pinning ID also moves
    // sections.
    for (int c = 0; c < ColCount; ++c) {
        QCOMPARE(pOtherHeader->visualIndex(c), pHeader->visualIndex(c));
        QCOMPARE(pOther->column(c)->width(), m_pView->column(c)->width());
        QCOMPARE(pOther->column(c)->isVisible(), m_pView->column(c)->isVisible());
        QCOMPARE(pOther->column(c)->pinned(), m_pView->column(c)->pinned());
    }
    QCOMPARE(pOther->sortColumn(), pOther->column(ColName));
    QCOMPARE(pOther->column(ColName)->sortOrder(), GridSortOrder::Descending);
    QCOMPARE(pOther->modelRow(0), m_pView->modelRow(0));
    QCOMPARE(pOther->zoomFactor(), 1.2);
    // The layout holds the width 140 and the zoom 1.2 separately, and together they give 168
    // pixels.
    QCOMPARE(pOtherHeader->sectionSize(ColName), 168);
    QVERIFY(pOther->isColumnPinningEnabled(GridPinSide::Left));
    QVERIFY(pOther->isColumnPinningEnabled(GridPinSide::Right));
}

void TstGrid::layoutLoadCases_data()
{
    // Each case is a document in which most things are missing. Parts that are not mentioned keep
    // their present state, and the load still succeeds.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("sortingEnabled");
    QTest::addColumn<QString>("order");     // field names in visual order
    QTest::addColumn<QString>("sortField"); // empty: model order
    const QString head = "<?xml version=\"1.0\"?><gridLayout version=\"1\" view=\"table\">";
    // "Gone" claims position 0 but has no column, so it is skipped without leaving a hole and Name
    // becomes the first. The columns that are not mentioned follow in model order.
    QTest::newRow("unknown field ignored")
        << head + "<columns><column field=\"Gone\" position=\"0\" width=\"50\" visible=\"true\" pin=\"none\"/>"
                  "<column field=\"Name\" position=\"1\"/></columns></gridLayout>"
        << true << "Name ID Ref Qty Category" << "";
    QTest::newRow("unnamed columns after the named ones, in model order")
        << head + "<columns><column field=\"Category\" position=\"0\"/><column field=\"Qty\" position=\"1\"/>"
                  "</columns></gridLayout>"
        << true << "Category Qty ID Name Ref" << "";
    QTest::newRow("sort applied while sorting enabled")
        << head + "<sort><key field=\"Qty\" order=\"descending\"/></sort></gridLayout>" << true
        << "ID Name Ref Qty Category" << "Qty";
    // The same document as the case before. With sorting disabled the load succeeds, but the sort
    // key is not applied.
    QTest::newRow("sort skipped while sorting disabled")
        << head + "<sort><key field=\"Qty\" order=\"descending\"/></sort></gridLayout>" << false
        << "ID Name Ref Qty Category" << "";
}

void TstGrid::layoutLoadCases()
{
    QFETCH(QString, xml);
    QFETCH(bool, sortingEnabled);
    QFETCH(QString, order);
    QFETCH(QString, sortField);
    // Must be set before loading, since the loader looks at it when it meets a sort key.
    m_pView->setSortingEnabled(sortingEnabled);
    QBuffer buffer;
    buffer.setData(xml.toUtf8());
    QVERIFY(m_pGrid->loadLayout(&buffer));
    QHeaderView *pHeader = table()->horizontalHeader();
    QStringList shown;
    // Goes from left to right by visual position and translates each to its logical column, which
    // column() takes. The field names then read as the user sees them.
    for (int visual = 0; visual < pHeader->count(); ++visual)
        shown << m_pView->column(pHeader->logicalIndex(visual))->fieldName();
    QCOMPARE(shown.join(' '), order);
    QCOMPARE(m_pView->sortColumn() ? m_pView->sortColumn()->fieldName() : QString(), sortField);
}

void TstGrid::damagedLayoutLoadsNothing_data()
{
    QTest::addColumn<QString>("xml");
    const QString head = "<?xml version=\"1.0\"?><gridLayout version=\"1\" view=\"table\">";
    // Holds changes that would be easy to see: a zoom of 1.5 and a hidden, pinned Name column. If
    // a loader applied parts as it read them, these would be left behind when the damage comes
    // later in the text.
    const QString good = "<zoom factor=\"1.5\" enabled=\"true\"/><columns><column field=\"Name\" position=\"0\" "
                         "width=\"40\" visible=\"false\" pin=\"left\"/></columns>";
    QTest::newRow("truncated") << head + good + "<sort><key field=\"ID\"";
    QTest::newRow("wrong version") << QString(head).replace("version=\"1\" view", "version=\"9\" view") + good + "</gridLayout>";
    QTest::newRow("wrong root") << "<layout version=\"1\">" + good + "</layout>";
    // The bad value is at the very end, after the good parts have been read without trouble. It
    // shows that nothing is applied until the whole document is accepted.
    QTest::newRow("bad width after good parts") << head + good + "<columns/><columns><column field=\"ID\" width=\"-3\"/></columns></gridLayout>";
    // Keeps only the zoom element of the good part, up to where the columns begin, and adds a flag
    // that is neither true nor false.
    QTest::newRow("bad bool") << head + good.left(good.indexOf("<columns>")) + "<pinning left=\"yes\" right=\"true\"/></gridLayout>";
    QTest::newRow("unknown element") << head + good + "<colour/></gridLayout>";
    // Well-formed and complete, but the factor lies above the limit. A stored value out of range
    // is refused here, whereas setZoomFactor brings it into range.
    QTest::newRow("zoom out of range") << head + "<zoom factor=\"7\" enabled=\"true\"/></gridLayout>";
    QTest::newRow("not xml") << "garbage";
    QTest::newRow("empty") << "";
}

void TstGrid::damagedLayoutLoadsNothing()
{
    QFETCH(QString, xml);
    // The state is compared through the saved text, so anything a layout stores is covered without
    // naming it.
    const QString sBefore = saveLayout();
    QBuffer buffer;
    buffer.setData(xml.toUtf8());
    QVERIFY(!m_pGrid->loadLayout(&buffer));
    QCOMPARE(saveLayout(), sBefore);
    // Two direct looks at what the good part would have changed, independent of saveLayout().
    QCOMPARE(m_pView->zoomFactor(), 1.0);
    QVERIFY(m_pView->column(ColName)->isVisible());
}

// ---- grouping -----------------------------------------------------------------

void TstGrid::bindStock()
{
    // Puts the eight units in place of the ten rows of init(), so m_pModel means the stock model
    // from here on. The count on the ID column is what adds "(Count: 3)" to the group texts.
    m_pModel = makeStockModel(m_pGrid);
    m_pView->setModel(m_pModel);
    m_pView->column(StockId)->setGroupSummary(GridSummary::Count);
}

// Group rows as "[text]", data rows as their model row.
QString TstGrid::displayRows() const
{
    // Writes the whole display as one line, which makes grouping, sorting and filtering comparable
    // with a single text. On the way it checks that a group row is not a data row and answers -1
    // as its model row; if not, the message is returned and the caller's comparison fails with it.
    QStringList rows;
    for (int row = 0; row < m_pView->rowCount(); ++row) {
        if (m_pView->isGroupRow(row)) {
            rows << QStringLiteral("[%1]").arg(m_pView->groupRowText(row));
            if (m_pView->isDataRow(row) || m_pView->modelRow(row) != -1)
                return QStringLiteral("group row %1 claims a model row").arg(row);
        } else {
            rows << QString::number(m_pView->modelRow(row));
        }
    }
    return rows.join(' ');
}

void TstGrid::groupRows_data()
{
    // Group texts are caption, value and summary. Groups come in ascending order of value, and
    // rows inside them in model order.
    QTest::addColumn<QList<int>>("groupBy");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one column")
        << QList<int>{StockGrade}
        << "[Grade: A (Count: 3)] 1 4 6 [Grade: B (Count: 3)] 0 2 5 [Grade: C (Count: 2)] 3 7";
    // The outer count covers all units below it, and the inner counts add up to it: A has 3, split
    // into 1 of X and 2 of Y.
    QTest::newRow("two columns")
        << QList<int>{StockGrade, StockModel}
        << "[Grade: A (Count: 3)] [Model: X (Count: 1)] 6 [Model: Y (Count: 2)] 1 4 "
           "[Grade: B (Count: 3)] [Model: X (Count: 2)] 0 2 [Model: Y (Count: 1)] 5 "
           "[Grade: C (Count: 2)] [Model: X (Count: 2)] 3 7";
    // The nesting follows the order in which columns are grouped, not their order in the model.
    // The same units now split by Model first, 5 and 3.
    QTest::newRow("inner column first")
        << QList<int>{StockModel, StockGrade}
        << "[Model: X (Count: 5)] [Grade: A (Count: 1)] 6 [Grade: B (Count: 2)] 0 2 [Grade: C (Count: 2)] 3 7 "
           "[Model: Y (Count: 3)] [Grade: A (Count: 2)] 1 4 [Grade: B (Count: 1)] 5";
}

void TstGrid::groupRows()
{
    QFETCH(QList<int>, groupBy);
    QFETCH(QString, expected);
    bindStock();
    QStringList events;
    // Written as caption and level, "Grade@0" for instance; -1 stands for a column leaving the
    // grouping.
    connect(m_pView, &GridTableView::startGrouping, this, [&](ColumnGroupArgs *p) {
        events << QStringLiteral("%1@%2").arg(p->column()->caption()).arg(p->groupIndex());
    });
    QStringList wanted;
    for (int c : groupBy) {
        // groupCount() is read before the column is added, so it is the level the column will get:
        // 0 for the first, 1 for the second.
        wanted << QStringLiteral("%1@%2").arg(m_pView->column(c)->caption()).arg(m_pView->groupCount());
        // An index equal to the present count appends the column as the innermost level.
        m_pView->column(c)->setGroupIndex(m_pView->groupCount());
    }
    QCOMPARE(events, wanted);
    QCOMPARE(displayRows(), expected);
    QCOMPARE(m_pView->groupCount(), groupBy.size());
    // The footer counts data rows only.
    m_pView->column(StockId)->setFooterSummary(GridSummary::Count);
    QCOMPARE(m_pView->footerText(m_pView->column(StockId)), QStringLiteral("Count: 8"));

    events.clear();
    m_pView->clearGrouping();
    // Clearing announces each column by itself, with level -1, just as if it had been ungrouped
    // singly.
    QCOMPARE(events.size(), groupBy.size());
    QVERIFY(events.first().endsWith("@-1"));
    QCOMPARE(displayRows(), QStringLiteral("0 1 2 3 4 5 6 7"));
}

void TstGrid::headerDropGroups()
{
    bindStock();
    m_pView->setGroupPanelVisible(true);
    // Runs the event loop once; before that the panel has no final size or position, and the drop
    // point below would be computed from wrong numbers.
    QTest::qWait(1); // the panel takes its place in the layout
    QStringList events;
    connect(m_pView, &GridTableView::startGrouping, this, [&](ColumnGroupArgs *p) {
        // The row count is recorded at the moment of the signal. At the second drop it is 10, the
        // 8 units and the 2 groups by Model, so the new level is not yet built.
        events << QStringLiteral("%1@%2 rows=%3").arg(p->column()->caption()).arg(p->groupIndex()).arg(m_pView->rowCount());
    });
    QHeaderView *pHeader = table()->horizontalHeader();
    QWidget *pHeaderPort = pHeader->viewport();
    QWidget *pPanel = nullptr;
    // Found by the class name in its meta-object, so renaming the class GridGroupPanel needs a
    // change here too.
    for (QWidget *pChild : m_pGrid->findChildren<QWidget *>())
        if (pChild->metaObject()->className() == QByteArray("GridGroupPanel"))
            pPanel = pChild;
    QVERIFY(pPanel && pPanel->isVisible());
    auto drag = [&](int column) {
        const QPoint start(pHeader->sectionViewportPosition(column) + 20, pHeader->height() / 2);
        // Near the panel's right end, behind columns already there, so each dropped column is
        // added as the last level. The point is given in header coordinates and therefore lies
        // outside the header.
        const QPoint drop = pHeaderPort->mapFromGlobal(pPanel->mapToGlobal(QPoint(pPanel->width() - 10, pPanel->height() / 2)));
        QTest::mousePress(pHeaderPort, Qt::LeftButton, {}, start);
        // A drag needs a path: first a small move inside the header, then a point just above it,
        // with negative y, then the drop point. A jump straight to the end would not look like a
        // real drag.
        for (const QPoint &at : {start + QPoint(0, -4), QPoint(start.x(), -3), drop}) {
            // During a move no button changes, hence NoButton first, but the left one is held
            // down, which is what marks it as a drag.
            QMouseEvent move(QEvent::MouseMove, at, pHeaderPort->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(pHeaderPort, &move);
        }
        // Sent to the header although the pointer is over the panel, since the widget that got the
        // press also gets the release.
        QTest::mouseRelease(pHeaderPort, Qt::LeftButton, {}, drop);
    };
    drag(StockModel);
    drag(StockGrade);
    // Announced before the keys are read: the rows are still the old ones.
    QCOMPARE(events, (QStringList{"Model@0 rows=8", "Grade@1 rows=10"}));
    QCOMPARE(m_pView->column(StockGrade)->groupIndex(), 1);
    QVERIFY(m_pView->sortColumn() == nullptr); // the press did not sort
    for (int c = 0; c < StockCount; ++c)
        QCOMPARE(pHeader->visualIndex(c), c); // nor move the section

    // A plain click on a header still sorts.
    QTest::mouseClick(pHeaderPort, Qt::LeftButton, {}, QPoint(pHeader->sectionViewportPosition(StockId) + 20, 5));
    QCOMPARE(m_pView->sortColumn(), m_pView->column(StockId));
}

void TstGrid::selectionSkipsGroupRows()
{
    // Rows are addressed by display row in this test, group rows included, while modelRows()
    // answers in model rows. The two differ by the group rows above.
    m_pView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
    m_pView->column(ColCategory)->setGroupIndex(0);
    // [RAM] 1 3 5 7 9 [STORAGE] 0 2 4 6 8
    QCOMPARE(m_pView->rowCount(), 12);
    // The RAM group row and its five units take rows 0 to 5, so the next group row is 6.
    const int storageRow = 6;
    QVERIFY(m_pView->isGroupRow(storageRow));
    click(3, ColName);                          // model row 5
    click(storageRow, ColName, Qt::ControlModifier);
    click(8, ColName, Qt::ControlModifier);     // model row 2
    click(1, ColName, Qt::ControlModifier);     // model row 1
    // The group row was clicked second but has no model row, so this list passes over it. rows()
    // and count() below do include it, in its place in the order.
    QCOMPARE(m_pView->selection()->modelRows(), (QList<int>{5, 2, 1}));
    QCOMPARE(m_pView->selection()->rows(), (QList<int>{3, storageRow, 8, 1}));
    QCOMPARE(m_pView->selection()->count(), 4);
    click(8, ColName, Qt::ControlModifier);
    QCOMPARE(m_pView->selection()->modelRows(), (QList<int>{5, 1}));

    // Re-sorting keeps the rows and the group row selected.
    m_pView->column(ColId)->setSortOrder(GridSortOrder::Descending);
    QCOMPARE(m_pView->selection()->modelRows(), (QList<int>{5, 1}));
    // With IDs descending RAM reads 9 7 5 3 1. Model row 5 stays on display row 3 and model row 1
    // goes to 5, while the group row is still second in the order of selection.
    QList<int> rows = m_pView->selection()->rows();
    QCOMPARE(rows.size(), 3);
    QVERIFY(m_pView->isGroupRow(rows[1]));
    QCOMPARE(m_pView->modelRow(rows[0]), 5);

    // A shift range over a group row takes the data rows on both sides.
    click(4, ColName);                          // RAM, descending: 9 7 5 3 1 -> row 4 is model 3
    // The range covers display rows 4 to 7, which are models 3 and 1, the group row, and model 8,
    // the first of STORAGE when descending.
    click(7, ColName, Qt::ShiftModifier);       // through 1, [STORAGE], 8
    QCOMPARE(m_pView->selection()->modelRows(), (QList<int>{3, 1, 8}));
}

void TstGrid::collapseMovesFocus()
{
    bindStock();
    // Gives 11 rows: A on 0 with three units, B on 4 with 0, 2 and 5 on rows 5 to 7, and C on 8
    // with two units.
    m_pView->column(StockGrade)->setGroupIndex(0);
    m_pView->setFocusedRow(5); // model row 0, the first of group B
    QCOMPARE(m_pView->modelRow(5), 0);
    QSignalSpy focus(m_pView, &GridTableView::focusRowChanged);
    // A click on the mark of group B collapses it; the focus goes to the group row.
    const QRect groupCell = m_pView->cellRect(4, m_pView->column(StockId));
    // Nine pixels from the left edge is on the expand mark. The focused unit lies inside the group
    // being closed, so its row disappears.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, viewport()->mapFrom(m_pGrid, QPoint(groupCell.left() + 9, groupCell.center().y())));
    QVERIFY(!m_pView->isRowExpanded(4));
    QCOMPARE(displayRows(), QStringLiteral("[Grade: A (Count: 3)] 1 4 6 [Grade: B (Count: 3)] [Grade: C (Count: 2)] 3 7"));
    QCOMPARE(m_pView->focusedRow(), 4);
    QVERIFY(m_pView->isGroupRow(m_pView->focusedRow()));
    // The selection goes along with the focus to the group row, and so contains no model row any
    // more.
    QCOMPARE(m_pView->selection()->rows(), QList<int>{4});
    QVERIFY(m_pView->selection()->modelRows().isEmpty());

    // Keys: Down walks onto the next group row, Right expands it again, Left collapses.
    m_pView->setFocusedRow(4);
    QTest::keyClick(table(), Qt::Key_Right);
    QVERIFY(m_pView->isRowExpanded(4));
    // All three groups are open again: 8 units and 3 group rows. Expanding leaves the focus on the
    // group row.
    QCOMPARE(m_pView->rowCount(), 11);
    QCOMPARE(m_pView->focusedRow(), 4);
    QTest::keyClick(table(), Qt::Key_Down);
    QCOMPARE(m_pView->modelRow(m_pView->focusedRow()), 0);
    // The focus is now inside group B again, on model row 0. Closing all groups takes it to the
    // group row, which is row 1 of the three that are left.
    m_pView->collapseAll();
    QCOMPARE(m_pView->rowCount(), 3);
    QCOMPARE(m_pView->focusedRow(), 1); // group B
    m_pView->expandAll();
    QCOMPARE(m_pView->rowCount(), 11);
    QCOMPARE(m_pView->focusedRow(), 4); // the group row keeps the focus
    // A lower bound only: the collapse by mouse, the Down key and collapseAll() each move the
    // focus, and how many more signals come is left open.
    QVERIFY(focus.count() >= 3);
}

void TstGrid::groupRowDoubleClick()
{
    // Row 0 is the RAM group row and row 1 is model row 1, the first RAM unit.
    m_pView->column(ColCategory)->setGroupIndex(0);
    QList<QPair<int, bool>> clicks;
    connect(m_pView, &GridTableView::rowDblClicked, this,
            [&](RowClickEventArgs *p) { clicks << qMakePair(p->modelRow(), p->isDataRow()); });
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, cellPoint(0, ColName));
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, cellPoint(1, ColName));
    // A double click on a group row is reported too, with -1 as the model row. Handlers that look
    // up a record must check isDataRow() first.
    QCOMPARE(clicks, (QList<QPair<int, bool>>{{-1, false}, {1, true}}));
    // The double click opened the editor on the data row only.
    QVERIFY(m_pView->isEditing());
    // Closes the editor of row 1 first, so that isEditing() further down speaks of the group row
    // alone.
    m_pView->postEditor();
    m_pView->setFocusedRow(0);
    QTest::keyClick(table(), Qt::Key_F2);
    QVERIFY(!m_pView->isEditing());
    QVERIFY(!m_pView->isCellEditable(0, m_pView->column(ColName)));
}

void TstGrid::sortInsideGroupsKeepsFocus()
{
    bindStock();
    m_pView->column(StockGrade)->setGroupIndex(0);
    // Turns the units round inside each group but leaves the groups themselves in ascending order.
    m_pView->column(StockId)->setSortOrder(GridSortOrder::Descending);
    QCOMPARE(displayRows(), QStringLiteral("[Grade: A (Count: 3)] 6 4 1 [Grade: B (Count: 3)] 5 2 0 [Grade: C (Count: 2)] 7 3"));
    // Sorting by the grouped column orders the groups.
    m_pView->column(StockGrade)->setSortOrder(GridSortOrder::Descending);
    QCOMPARE(displayRows(), QStringLiteral("[Grade: C (Count: 2)] 3 7 [Grade: B (Count: 3)] 0 2 5 [Grade: A (Count: 3)] 1 4 6"));
    m_pView->clearSorting();

    // Group A reads 1 4 6 on rows 1 to 3, so row 2 is unit 4.
    m_pView->setFocusedRow(2); // model row 4
    QCOMPARE(m_pView->modelRow(2), 4);
    QList<QPair<int, int>> moves;
    connect(m_pView, &GridTableView::focusRowChanged, this, [&](int a, int b) { moves << qMakePair(a, b); });
    // Index 0 puts Model outside the existing Grade level. Unit 4 is Y and A, so it lies behind
    // all of X, on display row 12.
    m_pView->column(StockModel)->setGroupIndex(0); // Model, then Grade
    QCOMPARE(m_pView->modelRow(m_pView->focusedRow()), 4);
    // One signal from the old row to the new one is expected, although all rows are rebuilt in
    // between. The target is read from the view, not fixed.
    QCOMPARE(moves, (QList<QPair<int, int>>{{2, m_pView->focusedRow()}}));
    QCOMPARE(m_pView->selection()->modelRows(), QList<int>{4});
    m_pView->column(StockModel)->setGroupIndex(-1);
    // Taking the outer level away restores the old display, and the focus comes back with the
    // unit.
    QCOMPARE(m_pView->focusedRow(), 2);
}

// ---- filtering ----------------------------------------------------------------

QWidget *TstGrid::openFilterPopup(int column)
{
    // Clicks the filter button in a column's header and returns the popup that opens, or null if
    // none does. Callers check for null before they use it.
    QHeaderView *pHeader = table()->horizontalHeader();
    const QRect section(pHeader->sectionViewportPosition(column), 0, pHeader->sectionSize(column), pHeader->height());
    // The square must follow the place where the header draws its button: 10 pixels wide, starting
    // 14 pixels left of the section's right edge. Beside it, the click would sort the column.
    const QRect button(section.right() - 14, section.center().y() - 5, 10, 10);
    QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, {}, button.center());
    return QApplication::activePopupWidget();
}

void TstGrid::checkOnly(QWidget *pPopup, const QStringList &texts)
{
    // A failed QVERIFY in here leaves only this helper. The calling test goes on, though it is
    // already marked as failed.
    auto *pList = pPopup->findChild<QListWidget *>();
    QVERIFY(pList);
    // Every entry is set one way or the other, so the result does not depend on which ones were
    // checked when the popup opened.
    for (int i = 0; i < pList->count(); ++i)
        pList->item(i)->setCheckState(texts.contains(pList->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    // The button is found by its text, so the popup has to show the English "OK".
    QPushButton *pOk = nullptr;
    for (QPushButton *pButton : pPopup->findChildren<QPushButton *>())
        if (pButton->text() == QLatin1String("OK"))
            pOk = pButton;
    QVERIFY(pOk);
    QTest::mouseClick(pOk, Qt::LeftButton);
}

void TstGrid::filterIntersection()
{
    bindStock();
    m_pView->setFilteringEnabled(true);
    m_pView->column(StockId)->setFooterSummary(GridSummary::Count);
    m_pView->setFooterVisible(true);
    QSignalSpy activated(m_pView, &GridTableView::filterActivated);
    QSignalSpy deactivated(m_pView, &GridTableView::filterDeactivated);

    QWidget *pPopup = openFilterPopup(StockGrade);
    QVERIFY(pPopup);
    QStringList offered;
    for (int i = 0; i < pPopup->findChild<QListWidget *>()->count(); ++i)
        offered << pPopup->findChild<QListWidget *>()->item(i)->text();
    // Each value is offered once and in order, although the eight units hold them mixed.
    QCOMPARE(offered, (QStringList{"A", "B", "C"}));
    checkOnly(pPopup, {"A", "C"});
    // A is 1, 4 and 6, C is 3 and 7. Filtering keeps the model order and does not put the values
    // together.
    QCOMPARE(displayRows(), QStringLiteral("1 3 4 6 7"));
    QVERIFY(m_pView->column(StockGrade)->isFiltered());

    // The second list offers only what the first filter left: models of A and C.
    pPopup = openFilterPopup(StockModel);
    QVERIFY(pPopup);
    checkOnly(pPopup, {"X"});
    // Both filters must agree: of 1 3 4 6 7 only 3, 6 and 7 are X. Units 0 and 2 are X as well,
    // but grade B.
    QCOMPARE(displayRows(), QStringLiteral("3 6 7"));
    QCOMPARE(m_pView->footerText(m_pView->column(StockId)), QStringLiteral("Count: 3"));
    // The signal marks the step from no filter to some filter. The second filter only narrows the
    // rows, so it does not repeat it.
    QCOMPARE(activated.count(), 1);
    QCOMPARE(deactivated.count(), 0);

    auto *pBar = m_pGrid->findChild<QLabel *>(QStringLiteral("filterText"));
    QVERIFY(pBar && pBar->isVisible());
    // Several values are written as a list with "in", a single one with "=", and the columns are
    // joined by "and".
    QCOMPARE(pBar->text(), QStringLiteral("Grade in ('A', 'C') and Model = 'X'"));
    // Grouping works on the filtered rows.
    m_pView->column(StockGrade)->setGroupIndex(0);
    // The counts follow the filter too: A has shrunk from three units to one.
    QCOMPARE(displayRows(), QStringLiteral("[Grade: A (Count: 1)] 6 [Grade: C (Count: 2)] 3 7"));
    m_pView->clearGrouping();

    // The bar's close button removes every filter.
    auto *pClose = m_pGrid->findChild<QToolButton *>(QStringLiteral("clearFilterButton"));
    QVERIFY(pClose);
    QTest::mouseClick(pClose, Qt::LeftButton);
    QCOMPARE(displayRows(), QStringLiteral("0 1 2 3 4 5 6 7"));
    // Two filters go at once, but it is one step back to the unfiltered state and therefore one
    // signal.
    QCOMPARE(deactivated.count(), 1);
    QVERIFY(!m_pView->isFilterActive());
    QVERIFY(!pBar->isVisible());
    m_pView->clearFilters(); // nothing left to clear: no second signal
    QCOMPARE(deactivated.count(), 1);

    // Program filters: values as the column shows them.
    m_pView->column(StockId)->setFilterValues({2, 5});
    QCOMPARE(displayRows(), QStringLiteral("2 5"));
    // A filter set by the program is announced like one chosen in the popup: on after the first,
    // off when it is cleared.
    QCOMPARE(activated.count(), 2);
    m_pView->column(StockId)->clearFilter();
    QCOMPARE(deactivated.count(), 2);
}

void TstGrid::filterFollowsEdits()
{
    bindStock();
    // Leaves units 1, 4 and 6, so display row 1 is unit 4.
    m_pView->column(StockGrade)->setFilterValues({"A"});
    m_pView->setFocusedRow(1); // model row 4
    QCOMPARE(m_pView->modelRow(1), 4);
    // A unit regraded out of the filter leaves; the focus keeps its place.
    m_pModel->setData(m_pModel->index(4, StockGrade), "B");
    QCOMPARE(displayRows(), QStringLiteral("1 6"));
    // The focus keeps its display row, not its unit: unit 4 has left, and row 1 now holds unit 6,
    // which becomes the selected one.
    QCOMPARE(m_pView->focusedRow(), 1);
    QCOMPARE(m_pView->selection()->modelRows(), QList<int>{6});
    // The new row goes in at the top with grade A, so it passes the filter as model row 0. The old
    // units 1 and 6 become model rows 2 and 7, and the selection has to move along with them.
    m_pModel->insertRow(0, {new QStandardItem("9"), new QStandardItem("A"), new QStandardItem("Z")});
    QCOMPARE(displayRows(), QStringLiteral("0 2 7"));
    QCOMPARE(m_pView->selection()->modelRows(), QList<int>{7}); // the same unit, one row down
}

// ---- pinning --------------------------------------------------------------------

void TstGrid::pinnedColumnsStayAtEdge()
{
    // Five columns of 150 pixels need 750, far more than the 420 available, so there is a long way
    // to scroll. Without that the frozen column would prove nothing.
    m_pGrid->resize(420, 300);
    for (GridTableColumn *pColumn : m_pView->columns())
        pColumn->setWidth(150);
    GridTableColumn *pQty = m_pView->column(ColQty);
    GridTableColumn *pName = m_pView->column(ColName);
    // Qty is the fourth column, so it has to move to be at the edge.
    pQty->setPinned(GridPinSide::Left);
    m_pView->setColumnPinningEnabled(GridPinSide::Left, true);
    m_pView->setColumnPinningEnabled(GridPinSide::Right, true);
    QTest::qWait(1);
    QHeaderView *pHeader = table()->horizontalHeader();
    QCOMPARE(pHeader->visualIndex(ColQty), 0); // moved to the frozen edge

    // Both positions are taken unscrolled. Afterwards the pinned cell must be at the very same
    // place and the other one shifted by the whole scroll value.
    const QRect qtyBefore = m_pView->cellRect(2, pQty);
    const QRect nameBefore = m_pView->cellRect(2, pName);
    table()->horizontalScrollBar()->setValue(table()->horizontalScrollBar()->maximum());
    QVERIFY(table()->horizontalScrollBar()->value() > 100);
    const QRect qtyAfter = m_pView->cellRect(2, pQty);
    const QRect nameAfter = m_pView->cellRect(2, pName);
    QCOMPARE(qtyAfter, qtyBefore);
    QCOMPARE(nameAfter.left(), nameBefore.left() - table()->horizontalScrollBar()->value());

    QImage shot = m_pGrid->grab().toImage();
    // The picture is kept in the test's output folder for looking at; failing to write it fails
    // the test.
    QVERIFY(shot.save(TestEnv::outputPath(QStringLiteral("pinned-scrolled.png"))));
    // The frozen strip shows the Qty cell, not what scrolled under it: its
    // pixels match an unscrolled rendering of the same cell.
    table()->horizontalScrollBar()->setValue(0);
    const QImage unscrolled = m_pGrid->grab().toImage();
    QCOMPARE(shot.copy(qtyAfter), unscrolled.copy(qtyBefore));
    // Scrolls to the end again for the click test, so that another column lies beneath the strip.
    table()->horizontalScrollBar()->setValue(table()->horizontalScrollBar()->maximum());

    // Hit tests follow the strip: a click there is a click on Qty.
    GridTableColumn *pClicked = nullptr;
    connect(m_pView, &GridTableView::rowClicked, this, [&](RowClickEventArgs *p) { pClicked = p->column(); });
    // The point comes from the pinned cell's rectangle. If the hit test used the scrolled position
    // instead, the column under the strip would be reported.
    click(2, ColQty);
    QCOMPARE(pClicked, pQty);
    QCOMPARE(m_pView->focusedColumn(), pQty);

    // Switched off, the column scrolls with the others again.
    m_pView->setColumnPinningEnabled(GridPinSide::Left, false);
    // The section stays first, but it now moves by the scroll value as the others do, out of view
    // to the left.
    QCOMPARE(m_pView->cellRect(2, pQty).left(), qtyBefore.left() - table()->horizontalScrollBar()->value());
}

// ---- layouts with grouping ----------------------------------------------------

void TstGrid::layoutRoundTripGrouping()
{
    bindStock();
    m_pView->column(StockModel)->setGroupIndex(0);
    m_pView->column(StockGrade)->setGroupIndex(1);
    m_pView->column(StockModel)->setFilterValues({"Y"});
    const QString sXml = saveLayout();
    QVERIFY(sXml.contains("<grouping>"));
    // The order of the group elements is the nesting, outermost first; swapped, the grid would
    // load with Grade outside Model.
    QVERIFY(sXml.indexOf("<group field=\"Model\"/>") < sXml.indexOf("<group field=\"Grade\"/>"));

    Grid other;
    GridTableView *pOther = other.tableView();
    pOther->setModel(m_pModel);
    QStringList events;
    // Connected before loading, to see that a layout announces its groups like groupings made by
    // hand, outer level first.
    connect(pOther, &GridTableView::startGrouping, this,
            [&](ColumnGroupArgs *p) { events << QStringLiteral("%1@%2").arg(p->column()->fieldName()).arg(p->groupIndex()); });
    QBuffer buffer;
    buffer.setData(sXml.toUtf8());
    QVERIFY(other.loadLayout(&buffer));
    QCOMPARE(events, (QStringList{"Model@0", "Grade@1"}));
    QCOMPARE(pOther->groupedColumns(), (QList<GridTableColumn *>{pOther->column(StockModel), pOther->column(StockGrade)}));
    // Filters belong to the session: the loaded grid shows every unit.
    QVERIFY(!pOther->isFilterActive());
    // Eight units, two groups by Model, and five by Grade: A, B and C under X, and A and B under
    // Y.
    QCOMPARE(pOther->rowCount(), 8 + 2 + 5);

    // A document with an empty grouping ungroups.
    events.clear();
    // QBuffer refuses setData() while it is open, and loading may have left it open.
    buffer.close();
    buffer.setData("<?xml version=\"1.0\"?><gridLayout version=\"1\" view=\"table\"><grouping/></gridLayout>");
    QVERIFY(other.loadLayout(&buffer));
    // An empty grouping element is an order to ungroup, unlike a document without the element,
    // which would not mention grouping at all.
    QCOMPARE(events, (QStringList{"Model@-1", "Grade@-1"}));
    QCOMPARE(pOther->groupCount(), 0);
}

// ---- lookup and combo typing --------------------------------------------------

void TstGrid::lookupShowsTextStoresKey()
{
    CountingListModel list(0, 2);
    list.setHorizontalHeaderLabels({"Type", "Value"});
    const QList<QPair<int, QString>> entries{{1, "Laptop"}, {2, "Desktop"}, {3, "Server"}};
    for (const auto &entry : entries) {
        // The key is stored as an int so that it matches the int in the grid's cells and comes
        // back as one when it is written.
        auto *pKey = new QStandardItem;
        pKey->setData(entry.first, Qt::EditRole);
        list.appendRow({pKey, new QStandardItem(entry.second)});
    }
    // Gives the keys 1, 2, 3 in turn. Ten rows make four Laptops and three each of the others.
    for (int row = 0; row < m_pModel->rowCount(); ++row)
        m_pModel->setData(m_pModel->index(row, ColQty), row % 3 + 1);
    GridTableColumn *pType = m_pView->column(ColQty);
    pType->setEditorKind(GridEditorKind::Lookup);
    pType->setLookupList(&list, "Type", "Value");

    QCOMPARE(m_pView->filterText(), QString());
    // The first repaint may still read the list. The counter is set to 0 after it, so the second
    // one is measured alone.
    viewport()->repaint();
    list.reads = 0;
    viewport()->repaint();
    QCOMPARE(list.reads, 0); // painting reads the map, never the list

    // What is shown: group and filter texts go through the same display text.
    pType->setFilterValues({"Desktop"});
    // The filter takes the shown text, not the key: "Desktop" is key 2, in rows 1, 4 and 7.
    QCOMPARE(m_pView->rowCount(), 3);
    QCOMPARE(m_pView->filterText(), QStringLiteral("Qty = 'Desktop'"));
    pType->clearFilter();
    pType->setGroupIndex(0);
    // Laptop is the first group because its key is the lowest. By text, Desktop would come before
    // it.
    QCOMPARE(m_pView->groupRowText(0), QStringLiteral("Qty: Laptop"));
    m_pView->clearGrouping();

    // Editing: the combo shows the texts, the model receives the key.
    m_pView->setFocusedRow(0);
    m_pView->setFocusedColumn(pType);
    QTest::keyClick(table(), Qt::Key_F2);
    // Looked up by object name, so the name "lookupEditor" is part of what the lookup editor has
    // to provide.
    auto *pCombo = table()->findChild<QComboBox *>(QStringLiteral("lookupEditor"));
    QVERIFY(pCombo);
    QCOMPARE(pCombo->currentText(), QStringLiteral("Laptop"));
    // The third entry is Server, whose key 3 must arrive in the model as a number.
    pCombo->setCurrentIndex(2);
    m_pView->postEditor();
    QCOMPARE(m_pModel->index(0, ColQty).data(Qt::EditRole), QVariant(3));

    // A changed list is seen at the next paint.
    list.setData(list.index(2, 1), "Rack server");
    QCOMPARE(pType->lookupText(3), QStringLiteral("Rack server"));
    // A key with no entry is shown as it is, so a value missing from the list stays visible.
    QCOMPARE(pType->lookupText(42), QStringLiteral("42"));
}

void TstGrid::comboTypingValidator()
{
    QStringListModel list({"(", ")"});
    GridTableColumn *pName = m_pView->column(ColName);
    pName->setEditorKind(GridEditorKind::ComboBox);
    pName->setComboList(&list, QString());
    // Allows nothing or a single bracket. The stored "name1" does not pass, which is what the
    // first half of this test needs.
    QRegularExpressionValidator validator(QRegularExpression("[()]?"));
    pName->setComboTyping(true, &validator);
    pName->setEditTriggers(GridEditTrigger::AnyTrigger);
    m_pView->setFocusedColumn(pName);
    m_pView->setFocusedRow(1);
    // Typing opens the editor with the typed key, which must pass the check too.
    // The stored text fails the check: the editor starts empty, and leaving
    // it untouched keeps the stored value.
    QTest::keyClick(table(), Qt::Key_F2);
    QCOMPARE(table()->findChild<QComboBox *>()->lineEdit()->text(), QString());
    m_pView->postEditor();
    // A closed editor is deleted later, through the event loop. Without this the search for a
    // combo box below could return the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_pModel->index(1, ColName).data().toString(), QStringLiteral("name1"));
    // With any trigger allowed the letter opens the editor, but it fails the check and is dropped,
    // so the line is empty.
    QTest::keyClick(table(), Qt::Key_A);
    auto *pCombo = table()->findChild<QComboBox *>();
    QVERIFY(pCombo && pCombo->lineEdit());
    QCOMPARE(pCombo->lineEdit()->text(), QString());
    // Each key is checked by itself: x fails, the closing bracket passes, y fails, and the opening
    // bracket would be a second character. Just one bracket remains.
    QTest::keyClicks(pCombo->lineEdit(), "x)y(");
    QCOMPARE(pCombo->lineEdit()->text(), QStringLiteral(")"));
    m_pView->postEditor();
    QCOMPARE(m_pModel->index(1, ColName).data().toString(), QStringLiteral(")"));
}

void TstGrid::pickListKeepsValueNotInList_data()
{
    // Both kinds of list are left in both ways, by Enter and by moving the focus, since each way
    // commits the editor.
    QTest::addColumn<bool>("lookup");
    QTest::addColumn<bool>("leaveRow");
    QTest::newRow("combo, Enter") << false << false;
    QTest::newRow("combo, focus moves") << false << true;
    QTest::newRow("lookup, Enter") << true << false;
    QTest::newRow("lookup, focus moves") << true << true;
}

void TstGrid::pickListKeepsValueNotInList()
{
    // A stored value since dropped from the list: the editor shows it, a
    // commit without a choice writes nothing, a picked entry is written.
    QFETCH(bool, lookup);
    // "Enter" keeps the focus in row 1; the other way sets it to row 2 while the editor is still
    // open.
    QFETCH(bool, leaveRow);
    QStringListModel comboList({"a1", "a2"});
    QStandardItemModel lookupList(0, 2);
    lookupList.setHorizontalHeaderLabels({"Type", "Value"});
    for (int key : {1, 2}) {
        auto *pKey = new QStandardItem;
        pKey->setData(key, Qt::EditRole);
        lookupList.appendRow({pKey, new QStandardItem(QStringLiteral("type%1").arg(key))});
    }
    GridTableColumn *pColumn = m_pView->column(lookup ? ColQty : ColName);
    // Neither value is in its list: the lookup knows the keys 1 and 2, the combo the texts a1 and
    // a2.
    const QVariant old = lookup ? QVariant(42) : QVariant(QStringLiteral("OLDG"));
    const QVariant firstEntry = lookup ? QVariant(1) : QVariant(QStringLiteral("a1"));
    // Written before the spy below exists, so this change is not counted as one made by the
    // editor.
    m_pModel->setData(m_pModel->index(1, pColumn->modelColumn()), old);
    if (lookup) {
        pColumn->setEditorKind(GridEditorKind::Lookup);
        pColumn->setLookupList(&lookupList, "Type", "Value");
    } else {
        pColumn->setEditorKind(GridEditorKind::ComboBox);
        pColumn->setComboList(&comboList, QString());
    }
    m_pView->setFocusedColumn(pColumn);
    m_pView->setFocusedRow(1);
    QSignalSpy written(m_pModel, &QAbstractItemModel::dataChanged);

    QTest::keyClick(table(), Qt::Key_F2);
    auto *pCombo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(pCombo);
    QCOMPARE(pCombo->currentText(), old.toString());
    // Two list entries and the stored value, which the editor adds for itself. The row counts
    // checked further down show that the list shared with other cells does not get it.
    QCOMPARE(pCombo->count(), 3);
    if (leaveRow)
        m_pView->setFocusedRow(2);
    else
        QTest::keyClick(pCombo, Qt::Key_Return);
    QTRY_VERIFY(!m_pView->isEditing());
    // No dataChanged at all, not even one with the same value. Opening and leaving a cell must not
    // look like an edit to whatever listens to the model.
    QCOMPARE(written.count(), 0);
    QCOMPARE(m_pModel->index(1, pColumn->modelColumn()).data(Qt::EditRole), old);
    QCOMPARE(comboList.rowCount(), 2); // the shared list is left as it was
    QCOMPARE(lookupList.rowCount(), 2);

    m_pView->setFocusedRow(1);
    QTest::keyClick(table(), Qt::Key_F2);
    pCombo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(pCombo);
    // The stored value stands before the list's own entries, so one step down reaches the first of
    // them.
    QTest::keyClick(pCombo, Qt::Key_Down);
    QCOMPARE(pCombo->currentText(), lookup ? QStringLiteral("type1") : QStringLiteral("a1"));
    if (leaveRow)
        m_pView->setFocusedRow(2);
    else
        QTest::keyClick(pCombo, Qt::Key_Return);
    QTRY_VERIFY(!m_pView->isEditing());
    QCOMPARE(m_pModel->index(1, pColumn->modelColumn()).data(Qt::EditRole), firstEntry);
}

// ---- painting and widths ----------------------------------------------------

void TstGrid::delegateCellsShowTheSelection()
{
    // A Part's delegate draws only its text; the selected row's highlight
    // and the alternate rows' colour are still the grid's.
    CategoryDelegate delegate;
    // Set so that the delegate has its model to compare with; this test looks at the colours and
    // not at the recorded texts.
    delegate.m_pExpected = m_pModel;
    GridTableColumn *pName = m_pView->column(ColName);
    pName->setEditorKind(GridEditorKind::Delegate);
    pName->setItemDelegate(&delegate);
    // Three clearly different colours for selected, alternate and plain rows, so that one sampled
    // pixel tells which was used.
    QPalette palette = m_pView->palette();
    palette.setColor(QPalette::Highlight, QColor(204, 224, 239));
    palette.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
    m_pView->setPalette(palette);
    m_pView->setAlternatingRowColors(true);
    // Focusing a row selects it as well. Row 2 is not an alternate row, so its colour can come
    // only from the selection.
    m_pView->setFocusedRow(2);
    const QImage image = viewport()->grab().toImage();
    auto sample = [&](int row) {
        const QRect cell(viewport()->mapFrom(m_pGrid, m_pView->cellRect(row, pName).topLeft()),
                         m_pView->cellRect(row, pName).size());
        // Near the right edge at half height: inside the background, past the end of the short
        // text and before the grid line in the last pixel column.
        return QColor(image.pixel(cell.right() - 3, cell.center().y()));
    };
    QCOMPARE(sample(2), QColor(204, 224, 239));
    QCOMPARE(sample(1), QColor(245, 245, 245));
}

void TstGrid::gridLinesAndRowFrameOnTheirPixels()
{
    // Each row's line is its last pixel row, each column's line its last
    // pixel column, and the focused row's frame runs round the row's edge;
    // the pixels beside them stay the cell's.
    const QColor line(255, 0, 0);
    // Red lines, a blue frame and white cells cannot be confused, so a pixel that is off by one
    // shows at once.
    const QColor frame(0, 0, 255);
    QPalette palette = m_pView->palette();
    // The frame takes its colour from the BrightText role, so this is how the test chooses it.
    palette.setColor(QPalette::BrightText, frame);
    palette.setColor(QPalette::Base, Qt::white);
    m_pView->setPalette(palette);
    m_pView->setAlternatingRowColors(false);
    m_pView->setGridLineColor(line);
    m_pView->setFocusedRow(1);
    GridTableColumn *pName = m_pView->column(ColName);
    const QImage image = viewport()->grab().toImage();
    // The picture shows the viewport, so the cell's corner has to be moved from grid to viewport
    // coordinates. The size is the same in both.
    const auto cellIn = [&](int row) {
        return QRect(viewport()->mapFrom(m_pGrid, m_pView->cellRect(row, pName).topLeft()),
                     m_pView->cellRect(row, pName).size());
    };
    const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    // Row 2 lies below the focused row 1, so neither its bottom nor its right edge is touched by
    // the frame.
    const QRect plain = cellIn(2);
    QCOMPARE(at(plain.center().x(), plain.bottom()), line);
    QCOMPARE(at(plain.right(), plain.center().y()), line);
    // One pixel further in must be plain cell colour again, which rules out a line two pixels wide
    // or one set too far in.
    QCOMPARE(at(plain.center().x(), plain.bottom() - 1), QColor(Qt::white));
    QCOMPARE(at(plain.right() - 1, plain.center().y()), QColor(Qt::white));
    const QRect focused = cellIn(1);
    QCOMPARE(at(focused.center().x(), focused.top()), frame);
    // On the focused row the frame takes the place of the grid line in the last pixel row.
    QCOMPARE(at(focused.center().x(), focused.bottom()), frame);
    // The frame belongs to the whole row, so its left side is at x = 0 and not at the left edge of
    // the Name cell.
    QCOMPARE(at(0, focused.center().y()), frame);
    QVERIFY(at(focused.center().x(), focused.top() + 1) != frame);
}

void TstGrid::cellButtonOnlyInFocusedCell_data()
{
    QTest::addColumn<int>("focusColumn");
    QTest::addColumn<QStringList>("firstClick");
    // The button is shown, and answers, only in the focused cell: a click
    // where it would sit in another cell of the focused row only moves the
    // focus to that cell.
    QTest::newRow("focus elsewhere in the row") << int(ColId) << QStringList{"click(1,0)"};
    // The focus is already on the cell, so the very first click presses the button.
    QTest::newRow("focused cell") << int(ColQty) << QStringList{"click(1,0)", "button(1,Qty)"};
}

void TstGrid::cellButtonOnlyInFocusedCell()
{
    QFETCH(int, focusColumn);
    QFETCH(QStringList, firstClick);
    GridTableColumn *pQty = m_pView->column(ColQty);
    // Unlike Always, this mode shows the button only where the focus is, which is what the two
    // cases compare.
    pQty->setCellButton(GridCellButton::FocusedRow);
    m_pView->setFocusedRow(1);
    m_pView->setFocusedColumn(m_pView->column(focusColumn));
    // The log begins after the focus has been placed. The row does not change from here on, hence
    // the 0 in click(1,0).
    connectLog();
    const QRect cell = m_pView->cellRect(1, pQty);
    // Three pixels in from the right edge, on the button if there is one. Both clicks use this
    // same point.
    const QPoint onButton = viewport()->mapFrom(m_pGrid, QPoint(cell.right() - 3, cell.center().y()));
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, onButton);
    QCOMPARE(m_log, firstClick);
    QCOMPARE(m_pView->focusedColumn(), pQty);
    m_log.clear();
    // After the first click Qty has the focus in both cases, so the second must press the button
    // each time.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, onButton);
    QCOMPARE(m_log, (QStringList{"click(1,0)", "button(1,Qty)"}));
}

void TstGrid::defaultWidthsFitCaptions_data()
{
    // A caption of 24 letters needs more than the default width, "Qty" less. The last case gives a
    // width that is too small for its caption.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("filtering");
    QTest::addColumn<int>("setWidth"); // 0: none
    QTest::newRow("short caption") << "Qty" << true << 0;
    QTest::newRow("long caption, filter button") << "Pending units of the lot" << true << 0;
    QTest::newRow("long caption, no filter button") << "Pending units of the lot" << false << 0;
    QTest::newRow("width given") << "Pending units of the lot" << true << 60;
}

void TstGrid::defaultWidthsFitCaptions()
{
    QFETCH(QString, caption);
    QFETCH(bool, filtering);
    QFETCH(int, setWidth);
    GridTableColumn *pQty = m_pView->column(ColQty);
    // Given before the caption, as a form does when it sets up its columns. The caption that
    // follows must still be able to widen the column.
    if (setWidth)
        pQty->setWidth(setWidth);
    m_pView->setFilteringEnabled(filtering);
    pQty->setCaption(caption);
    QHeaderView *pHeader = table()->horizontalHeader();
    const int text = pHeader->fontMetrics().horizontalAdvance(caption);
    // The filter button takes 18 pixels of the section, but only while filtering is enabled.
    const int button = filtering ? 18 : 0;
    const int margin = pHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, pHeader);
    // A width a form gives is a minimum: the caption still shows whole.
    QVERIFY2(pHeader->sectionSize(ColQty) >= text + button + 2 * margin,
             qPrintable(QStringLiteral("%1 for %2").arg(pQty->width()).arg(text)));
    // Comparing the width with the larger of itself and the minimum holds exactly when the width
    // is not below the minimum: the given width, or 100 without one.
    QCOMPARE(pQty->width(), qMax(setWidth ? setWidth : 100, pQty->width()));
    // At zoom 1.0 the header section and the column's width must be the same number.
    QCOMPARE(pHeader->sectionSize(ColQty), pQty->width());

    // A saved layout's width wins over the fitted one.
    QString sXml = saveLayout();
    const QRegularExpression qtyWidth("(field=\"Qty\"[^>]*width=\")\\d+\"");
    QVERIFY(sXml.contains(qtyWidth));
    // The pattern has one group, so this is its text, then 70 and the closing quote: width="118"
    // becomes width="70". Only the Qty column is changed.
    sXml.replace(qtyWidth, "\\170\"");
    Grid other;
    other.tableView()->setModel(m_pModel);
    other.tableView()->setFilteringEnabled(filtering);
    // The caption is set first, so the column is already fitted and wide when the layout brings it
    // down to 70.
    other.tableView()->column(ColQty)->setCaption(caption);
    QBuffer buffer;
    buffer.setData(sXml.toUtf8());
    QVERIFY(other.loadLayout(&buffer));
    QCOMPARE(other.tableView()->column(ColQty)->width(), 70);
    // A longer caption after loading would widen a fitted column. A width from a layout is final
    // and stays.
    other.tableView()->column(ColQty)->setCaption(caption + QStringLiteral(" and more"));
    QCOMPARE(other.tableView()->column(ColQty)->width(), 70);
}

// A column starts as wide as the widest of the first values it shows (up
// to a cap), a form's width being a minimum; a width the minimum and maximum
// fix, a saved layout's and rows that come later leave widths as they are.
void TstGrid::defaultWidthsFitFirstRows()
{
    const QString sLong = QStringLiteral("Kelvaro customer of the north");
    // One column for each rule: a fitted one, one with a very long value, one with a width from a
    // form, a fixed one, and one wider than its values.
    QStandardItemModel model(0, 5);
    model.setHorizontalHeaderLabels({"Customer", "Notes", "Lot", "Fixed", "Wide"});
    // The long customer is in the third row, so looking at the first row alone would give too
    // small a width.
    for (int row = 0; row < 4; ++row)
        model.appendRow({new QStandardItem(row == 2 ? sLong : QStringLiteral("ACME")),
                         new QStandardItem(QString(400, QLatin1Char('w'))), new QStandardItem(sLong),
                         new QStandardItem(sLong), new QStandardItem(QStringLiteral("ACME"))});
    // A grid of its own, because the widths have to be set before it is shown for the first time;
    // the one from init() is visible already.
    Grid grid;
    grid.resize(1400, 300);
    GridTableView *pView = grid.tableView();
    pView->setModel(&model);
    pView->column(2)->setWidth(60);
    // An equal minimum and maximum fix the width at 60, although the values in this column are
    // much longer.
    pView->column(3)->setMinWidth(60);
    pView->column(3)->setMaxWidth(60);
    pView->column(4)->setWidth(250);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Measured with the table's own font, since the needed pixels depend on the machine's fonts.
    const int needed = grid.findChild<QTableView *>()->fontMetrics().horizontalAdvance(sLong);
    // Retried, because the fitting may happen only after the window is up.
    QTRY_VERIFY2(pView->column(0)->width() >= needed,
                 qPrintable(QStringLiteral("%1 for %2").arg(pView->column(0)->width()).arg(needed)));
    // Up to 20 pixels for the cell's margins are allowed. More would mean the column was not
    // fitted to this value.
    QVERIFY(pView->column(0)->width() <= needed + 20);
    // A very long value: the cap, well below the value.
    QVERIFY(pView->column(1)->width() > 100);
    QVERIFY(pView->column(1)->width() < grid.findChild<QTableView *>()->fontMetrics().horizontalAdvance(
                                            model.item(0, 1)->text()) / 2);
    // A form's width is a minimum against the values too, a fixed one is not.
    QCOMPARE(pView->column(2)->width(), pView->column(0)->width());
    QCOMPARE(pView->column(3)->width(), 60);
    QCOMPARE(pView->column(4)->width(), 250);
    // Later rows do not move the widths.
    const int customer = pView->column(0)->width();
    // Twice as long as the longest so far. The short wait after it gives a delayed fitting the
    // chance to run, should there be one.
    model.appendRow({new QStandardItem(sLong + sLong), new QStandardItem(), new QStandardItem()});
    QTest::qWait(50);
    QCOMPARE(pView->column(0)->width(), customer);

    // A saved layout's width wins over the fitted one.
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    QVERIFY(grid.saveLayout(&saved));
    // The fitted width is written to the layout like any other, so it is exchanged in the text for
    // 70 before loading.
    QString sXml = QString::fromUtf8(saved.data());
    const QRegularExpression customerWidth("(field=\"Customer\"[^>]*width=\")\\d+\"");
    QVERIFY(sXml.contains(customerWidth));
    sXml.replace(customerWidth, "\\170\"");
    Grid other;
    other.tableView()->setModel(&model);
    QBuffer buffer;
    buffer.setData(sXml.toUtf8());
    QVERIFY(other.loadLayout(&buffer));
    // Shown after loading: this is when a new grid would fit its columns to the values, and the
    // loaded width has to withstand that.
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTest::qWait(50);
    QCOMPARE(other.tableView()->column(0)->width(), 70);
}

// Another list of the same model (another lot's units, a refresh) widens a
// column for its wider values; a list of narrower ones leaves it as it was.
void TstGrid::newListsOnlyWidenColumns()
{
    const QString sLong = QStringLiteral("Kelvaro customer of the far north and the islands");
    // Both names are shorter than 80 pixels, so the given width stands until the list changes.
    QStringListModel model({QStringLiteral("ACME"), QStringLiteral("Bolt")});
    Grid grid;
    grid.resize(900, 300);
    GridTableView *pView = grid.tableView();
    pView->setModel(&model);
    pView->column(0)->setWidth(80);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTest::qWait(50);
    QCOMPARE(pView->column(0)->width(), 80);
    const int needed = grid.findChild<QTableView *>()->fontMetrics().horizontalAdvance(sLong);
    // setStringList() resets the model, so this is a whole new list and not rows added to the old
    // one. That is why it may widen the column here, unlike the added row in the test before.
    model.setStringList({QStringLiteral("ACME"), sLong});
    QTRY_VERIFY2(pView->column(0)->width() >= needed,
                 qPrintable(QStringLiteral("%1 for %2").arg(pView->column(0)->width()).arg(needed)));
    const int widened = pView->column(0)->width();
    // The wide value is gone, but the column keeps its width, so it does not jump while the user
    // goes from list to list.
    model.setStringList({QStringLiteral("ACME")});
    QTest::qWait(50);
    QCOMPARE(pView->column(0)->width(), widened);
}

void TstGrid::filterButtonNeverCoversCaption()
{
    // A column the user made narrower than its caption clips the text
    // before the filter button: the button's square looks the same with or
    // without it.
    m_pView->setFilteringEnabled(true);
    GridTableColumn *pQty = m_pView->column(ColQty);
    // A width chosen by the user, so unlike setWidth() it may be smaller than the caption needs;
    // the caption set below does not widen it.
    pQty->setUserWidth(50);
    QHeaderView *pHeader = table()->horizontalHeader();
    const QRect section(pHeader->sectionViewportPosition(ColQty), 0, pHeader->sectionSize(ColQty),
                        pHeader->height());
    // The last 18 pixels of the section at full height, the part set aside for the button.
    const QRect button = section.adjusted(section.width() - 18, 0, 0, 0);
    pQty->setCaption(QString());
    // Taken with an empty caption, this is how the button looks with no text near it.
    const QImage empty = pHeader->viewport()->grab().toImage().copy(button);
    pQty->setCaption(QStringLiteral("WWWWWWWWWWWW"));
    const QImage covered = pHeader->viewport()->grab().toImage().copy(button);
    QCOMPARE(covered, empty);
    // The counterpart: the remaining 32 pixels must differ between the two captions. Otherwise the
    // test would pass as well if the caption were not painted at all.
    const QImage textPart = pHeader->viewport()->grab().toImage().copy(section.adjusted(0, 0, -18, 0));
    pQty->setCaption(QString());
    QVERIFY(pHeader->viewport()->grab().toImage().copy(section.adjusted(0, 0, -18, 0)) != textPart);
}

// Supplies main() with a QApplication, which widgets need. The .moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstGrid)
#include "tst_grid.moc"
