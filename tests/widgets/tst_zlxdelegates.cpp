// The three code-to-word delegates: what they paint for every code, in which
// colour and where, painted alone and inside a sorted grid.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxerasedelegate.h"
#include "widgets/zlxstatusdelegate.h"
#include "widgets/zlxtestsdelegate.h"

namespace {

// Paints the delegates into a device that records text instead of producing pixels, then compares
// word, colour and position with what is expected. QPainter gets its RecordingEngine from
// RecordingDevice, and the engine keeps a PaintedText for each text item and only counts other
// operations. The tests paint one cell alone, three delegates in turn with one painter, and a
// whole sorted grid whose text is matched to cells by position. Records pile up in a device for as
// long as it lives, so each test function makes its own.
struct PaintedText {
    QString sText;
    QColor color;
    // Start of the text on its baseline, not the top left corner of its box.
    QPointF pos;
};

// A paint engine that keeps the text a painter draws, with its pen, and
// counts every other drawing operation.
class RecordingEngine : public QPaintEngine
{
public:
    // Claiming every feature makes QPainter pass operations on as they are instead of emulating
    // what an engine lacks.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Nothing is stored here because drawTextItem() asks the active painter for its pen and
    // transform at the moment the text arrives. Clipping is not applied either, so text outside a
    // clip region is recorded too.
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF &pos, const QTextItem &item) override
    {
        // Positions in device coordinates, so that child widgets' text can
        // be compared with cell rectangles of the whole grid.
        texts.append({item.text(), painter()->pen().color(), painter()->deviceTransform().map(pos)});
    }
    // Each call adds one, however many shapes it carries. Both the integer and the floating-point
    // overloads are overridden, so a drawing call is counted whichever form the painter chooses.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++otherOps; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { ++otherOps; }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++otherOps; }
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override { ++otherOps; }
    void drawPath(const QPainterPath &) override { ++otherOps; }
    void drawRects(const QRectF *, int) override { ++otherOps; }
    void drawRects(const QRect *, int) override { ++otherOps; }
    void drawLines(const QLineF *, int) override { ++otherOps; }
    void drawLines(const QLine *, int) override { ++otherOps; }
    void drawEllipse(const QRectF &) override { ++otherOps; }
    void drawPoints(const QPointF *, int) override { ++otherOps; }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { ++otherOps; }

    QList<PaintedText> texts;
    int otherOps = 0;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(const QSize &size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    RecordingEngine &engine() { return m_engine; }

protected:
    // Describes a 32-bit surface at a fixed 96 dpi, so text layout does not follow the resolution
    // of the screen the test runs on.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // Pixels to millimetres at 96 dpi is 25.4 / 96, written as 254 / 960 to stay in integers:
        // 200 pixels give 52.
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        // With a ratio of 1, device coordinates are the same as logical pixels, and recorded
        // positions can be compared with widget rectangles directly.
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    // paintEngine() is const but must return a pointer the painter can write through, hence
    // mutable. As a member, the engine keeps its records after the painter is gone.
    mutable RecordingEngine m_engine;
};

enum class Kind { Erase, Tests, Status };

// ColCount stays last so that it equals the number of columns, 3.
enum Col { ColId, ColCategory, ColCode, ColCount };

// The parent owns the model; nothing here deletes it explicitly.
QStandardItemModel *deviceModel(QObject *pParent)
{
    auto *pModel = new QStandardItemModel(0, ColCount, pParent);
    pModel->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Category"), QStringLiteral("Code")});
    return pModel;
}

// Keeps the type of the code as given, so a row can hold the number 8 or the text "8".
// QStandardItem uses one value for EditRole and DisplayRole, so the data is also what a view would
// display.
void appendDevice(QStandardItemModel *pModel, int id, const QString &sCategory, const QVariant &code)
{
    QList<QStandardItem *> items;
    for (int c = 0; c < ColCount; ++c)
        items << new QStandardItem;
    items[ColId]->setData(id, Qt::EditRole);
    items[ColCategory]->setData(sCategory, Qt::EditRole);
    items[ColCode]->setData(code, Qt::EditRole);
    pModel->appendRow(items);
}

} // namespace

// Needed to carry Kind in a QVariant, as the data table and QFETCH do. The macro has to stand
// outside the namespace.
Q_DECLARE_METATYPE(Kind)

class tst_ZlxDelegates : public QObject
{
    Q_OBJECT

private slots:
    void paintsWord_data();
    void paintsWord();
    void keepsPainterState();
    void readsCategoryOfSourceRowInSortedGrid();
};

// The values of a row must follow the order of the addColumn() calls. An empty expected word means
// that no text may be painted at all.
void tst_ZlxDelegates::paintsWord_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QVariant>("foreground");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QColor>("color");

    const QVariant none;
    const QVariant red = QBrush(Qt::red);
    const QColor black(Qt::black);
    const QString storage = QStringLiteral("STORAGE");
    // The position in the list is the code, so 3 and 8 both read "Erased".
    const QStringList erasure = {"NA", "Not erased", "Fail", "Erased", "Removed", "Degaussed", "Destroyed", "Absent", "Erased"};
    for (int code = 0; code < erasure.size(); ++code)
        QTest::addRow("erase storage %d", code) << Kind::Erase << storage << QVariant(code) << none << erasure.at(code) << black;
    // Codes 9 and -1 lie just outside the known range of 0 to 8 and must give no word.
    QTest::newRow("erase storage 9") << Kind::Erase << storage << QVariant(9) << none << QString() << black;
    QTest::newRow("erase storage -1") << Kind::Erase << storage << QVariant(-1) << none << QString() << black;
    QTest::newRow("erase storage as text") << Kind::Erase << storage << QVariant(QStringLiteral("8")) << none << "Erased" << black;
    // The same code 3 that reads "Erased" for STORAGE gives nothing for another category, and the
    // next row shows that the comparison is case-sensitive.
    QTest::newRow("erase cpu 3") << Kind::Erase << "CPU" << QVariant(3) << none << QString() << black;
    QTest::newRow("erase lower-case storage") << Kind::Erase << "storage" << QVariant(3) << none << QString() << black;
    // Red does not read on the style's highlight (about 1:1): the selected
    // cell's word turns to the colour that does.
    QTest::newRow("erase storage red") << Kind::Erase << storage << QVariant(3) << red << "Erased" << black;
    // A foreground value that is not a brush must neither suppress the word nor change its colour.
    QTest::newRow("erase storage not a brush") << Kind::Erase << storage << QVariant(3) << QVariant(QStringLiteral("x"))
                                               << "Erased" << black;

    // Only 1 to 4 have words; 0 and 5 are the empty neighbours on either side.
    const QStringList tests = {QString(), "No", "Pass", "Fail", "No driver", QString()};
    for (int code = 0; code < tests.size(); ++code)
        QTest::addRow("tests %d", code) << Kind::Tests << QString() << QVariant(code) << none << tests.at(code) << black;
    QTest::newRow("tests -1") << Kind::Tests << QString() << QVariant(-1) << none << QString() << black;
    QTest::newRow("tests ignore red") << Kind::Tests << QString() << QVariant(2) << red << "Pass" << black;

    // Words exist for 0 to 2 only; the empty entries check the codes right above them.
    const QStringList status = {"Open", "Closed", "Pending", QString(), QString(), QString()};
    for (int code = 0; code < status.size(); ++code)
        QTest::addRow("status %d", code) << Kind::Status << QString() << QVariant(code) << none << status.at(code) << black;
    QTest::newRow("status -1") << Kind::Status << QString() << QVariant(-1) << none << QString() << black;
    QTest::newRow("status ignore red") << Kind::Status << QString() << QVariant(1) << red << "Closed" << black;
}

void tst_ZlxDelegates::paintsWord()
{
    QFETCH(Kind, kind);
    QFETCH(QString, category);
    QFETCH(QVariant, code);
    QFETCH(QVariant, foreground);
    QFETCH(QString, expected);
    QFETCH(QColor, color);

    // Each data row gets a fresh model, so the cell under test is always in row 0. The models
    // belong to the test object and outlive the delegate that reads them.
    QStandardItemModel *pModel = deviceModel(this);
    appendDevice(pModel, 1, category, code);
    const QModelIndex index = pModel->index(0, ColCode);
    if (foreground.isValid())
        pModel->setData(index, foreground, Qt::ForegroundRole);

    QScopedPointer<QStyledItemDelegate> pDelegate;
    switch (kind) {
    // The erase delegate alone needs the model and the category column, because the code by itself
    // does not decide whether there is a word.
    case Kind::Erase: pDelegate.reset(new ZlxEraseDelegate(nullptr, pModel, ColCategory)); break;
    case Kind::Tests: pDelegate.reset(new ZlxTestsDelegate); break;
    case Kind::Status: pDelegate.reset(new ZlxStatusDelegate); break;
    }

    RecordingDevice device(QSize(200, 40));
    QStyleOptionViewItem option;
    // The rectangle starts away from the origin, so a delegate that ignored it and painted at 0,0
    // would fail the position checks.
    option.rect = QRect(20, 10, 120, 20);
    // A selected, focused cell still gets nothing but its word.
    option.state = QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_HasFocus;
    // Green here and the blue pen below are decoys: the expected colour is black, so a delegate
    // that simply took over either of them fails.
    option.palette.setColor(QPalette::Text, Qt::green);
    {
        // The inner scope ends the painting before the records are read.
        QPainter painter(&device);
        painter.setPen(Qt::blue);
        pDelegate->paint(&painter, option, index);
    }

    const RecordingEngine &engine = device.engine();
    QCOMPARE(engine.otherOps, 0);
    // Even a draw call with an empty string would be recorded, so this asks for no call at all.
    // Returning here also keeps first() below from running on an empty list.
    if (expected.isEmpty()) {
        QCOMPARE(engine.texts.size(), 0);
        return;
    }
    QCOMPARE(engine.texts.size(), 1);
    const PaintedText painted = engine.texts.first();
    QCOMPARE(painted.sText, expected);
    QCOMPARE(painted.color, color);
    // Justified text starts at the cell's edge; the status word 5 pixels in.
    const qreal left = option.rect.left() + (kind == Kind::Status ? 5 : 0);
    QVERIFY2(qAbs(painted.pos.x() - left) < 0.5, qPrintable(QString::number(painted.pos.x())));
    // QRect::bottom() is top + height - 1, here 29, so the baseline may lie anywhere above 10 and
    // up to 30. The check after the next comment raises the lower limit to the centre, 19.
    QVERIFY(painted.pos.y() > option.rect.top() && painted.pos.y() <= option.rect.bottom() + 1);
    // The font in use is not ours to know; the baseline of a centred
    // single line sits below the middle of the cell.
    QVERIFY(painted.pos.y() >= option.rect.center().y());
}

// A view paints its cells one after another with the same painter, so a pen or font left behind by
// one delegate would show in the next cell.
void tst_ZlxDelegates::keepsPainterState()
{
    QStandardItemModel *pModel = deviceModel(this);
    appendDevice(pModel, 1, QStringLiteral("STORAGE"), 3);
    // A red foreground gives the erase delegate a colour to deal with, which makes a pen it fails
    // to restore more likely to show.
    pModel->setData(pModel->index(0, ColCode), QBrush(Qt::red), Qt::ForegroundRole);
    ZlxEraseDelegate erase(nullptr, pModel, ColCategory);
    ZlxTestsDelegate tests;
    ZlxStatusDelegate status;
    const QList<QStyledItemDelegate *> delegates = {&erase, &tests, &status};

    RecordingDevice device(QSize(200, 40));
    QPainter painter(&device);
    for (QStyledItemDelegate *pDelegate : delegates) {
        // Pen and font are set anew for each delegate, with values unlikely to match anything a
        // delegate would choose itself.
        painter.setPen(QColor(1, 2, 3));
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 17));
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 100, 20);
        pDelegate->paint(&painter, option, pModel->index(0, ColCode));
        QCOMPARE(painter.pen().color(), QColor(1, 2, 3));
        QCOMPARE(painter.font().pointSize(), 17);
    }
}

void tst_ZlxDelegates::readsCategoryOfSourceRowInSortedGrid()
{
    // Model order alternates the categories; sorted by ID descending the
    // display rows no longer match the model rows, so a delegate that read
    // the category of the display row would paint the wrong rows.
    Grid grid;
    QStandardItemModel *pModel = deviceModel(&grid);
    // All rows get code 3, so only the category decides where "Erased" appears. Descending order
    // shows model rows 5 to 0, which puts the word in display rows 0, 2 and 5; taking the category
    // by display row would give 0, 3 and 5.
    const QStringList categories = {"STORAGE", "CPU", "CPU", "STORAGE", "RAM", "STORAGE"};
    for (int row = 0; row < categories.size(); ++row)
        appendDevice(pModel, row + 1, categories.at(row), 3);
    GridTableView *pView = grid.tableView();
    pView->setModel(pModel);
    ZlxEraseDelegate delegate(nullptr, pModel, ColCategory);
    GridTableColumn *pCode = pView->columnByName(QStringLiteral("Code"));
    pCode->setEditorKind(GridEditorKind::Delegate);
    pCode->setItemDelegate(&delegate);
    pView->columnByName(QStringLiteral("ID"))->setSortOrder(GridSortOrder::Descending);
    // With the column hidden, the category can only come from the model, not from a visible cell.
    pView->columnByName(QStringLiteral("Category"))->setVisible(false);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Confirms that the sort took effect before anything is painted: the first display row is
    // model row 5. Without it, the wrong lookup could pass unnoticed.
    QCOMPARE(pView->modelRow(0), categories.size() - 1);

    RecordingDevice device(grid.size());
    // Renders the grid with its child widgets, headers included; text that starts outside the Code
    // cells is recorded but ignored below.
    grid.render(&device);

    for (int row = 0; row < pView->rowCount(); ++row) {
        const QRect cell = pView->cellRect(row, pCode);
        QStringList inCell;
        // Text belongs to the cell that contains its starting point. qAsConst keeps the loop from
        // detaching the list.
        for (const PaintedText &painted : qAsConst(device.engine().texts))
            if (cell.contains(painted.pos.toPoint()))
                inCell << painted.sText;
        const bool bStorage = categories.at(pView->modelRow(row)) == QLatin1String("STORAGE");
        // Comparing the whole list also catches a word painted twice or any other text in the
        // cell, such as the bare code.
        QCOMPARE(inCell, bStorage ? QStringList{QStringLiteral("Erased")} : QStringList());
    }
}

QTEST_MAIN(tst_ZlxDelegates)
#include "tst_zlxdelegates.moc"
