/*
 * Exercises the geometry of report items on two sides: in the editor scene, where selection,
 * handles, mouse drags and grid snapping change position and size, and on paper, where millimetres
 * become an output rectangle, a font size or a measured height. For each test init() builds a
 * fresh scene with one selected label, 100 x 40 at (20, 20), and cleanup() drops it. Editor tests
 * act through simulated mouse events or setters, then read back the item, the section's counters
 * or rendered pixels. Output tests build their own objects and leave the scene alone.
 */
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexnulloutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsnapgrid.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/items/pagrexfielditem.h"
#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"

#include "scenetestsupport.h"
#include "support/report/pagrexrecordingoutput.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QtTest>

namespace {

// Red must lie between 91 and 169, which shuts out both white (255) and pure green (0), so neither
// the background nor a plain green line passes for a handle.
bool isHandleGreen(QRgb p) { return qGreen(p) > 200 && qRed(p) > 90 && qRed(p) < 170 && qBlue(p) < 170; }
// No pixel can pass both tests, since green would have to be above 200 and below 170 at once.
bool isHandleRed(QRgb p) { return qRed(p) > 200 && qGreen(p) > 90 && qGreen(p) < 170 && qBlue(p) < 170; }

} // namespace

class TestPagrexItemGeometry : public QObject
{
    Q_OBJECT

private:
    // Owns the scene for one test; the section and item pointers below lead into it and are dead
    // once it is reset.
    std::unique_ptr<ItemsTest::SceneFixture> m_scene;
    ItemsTest::CountingSection *m_section = nullptr;
    PagrexLabelItem *m_item = nullptr;

    void send(QEvent::Type type, const QPointF &scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        m_scene->send(type, scenePoint, button, buttons);
    }
    void hover(const QPointF &p) { m_scene->hover(p); }
    void drag(const QPointF &from, const QPointF &to) { m_scene->drag(from, to); }
    QImage rendered() { return m_scene->rendered(); }

private slots:
    void init()
    {
        m_scene = std::make_unique<ItemsTest::SceneFixture>();
        m_section = m_scene->section;
        QVERIFY(m_scene->exposed());
        m_item = new PagrexLabelItem(nullptr);
        m_item->setSceneSize(QSizeF(100, 40));
        m_section->addItem(m_item);
        m_item->setPos(20, 20);
        m_item->setSelected(true);
        // Zeroed last, because the set-up above may itself count as changes; moveSnapsToGrid()
        // then compares exact counts.
        m_section->modified = m_section->changed = 0;
    }
    void cleanup()
    {
        m_scene.reset();
        m_section = nullptr;
        m_item = nullptr;
    }

    // Designer defaults.

    void defaultsForEditor()
    {
        PagrexLabelItem label(nullptr);
        label.setDefaultForEditor();
        QCOMPARE(label.sceneSize(), QSizeF(120, 18));
        QCOMPARE(label.text(), QStringLiteral("Text label"));
        QCOMPARE(label.availableResources(), QList<int>{0});
        PagrexFieldItem field(nullptr);
        field.setDefaultForEditor();
        QCOMPARE(field.sceneSize(), QSizeF(120, 18));
        QCOMPARE(field.text(), QStringLiteral("Field"));
        QCOMPARE(field.availableResources(), (QList<int>{1, 4, 8, 9, 10, 11}));
        // The size in millimetres follows the scene size.
        const PagrexUnitConverter converter;
        QCOMPARE(field.itemData()->size.width(), converter.pixelToMm(120));
    }

    // Resizing and moving.

    void resizeBelowMinimumKeepsMillimetres()
    {
        // With snapping on, x = 25 would land on a multiple of 10 and a width of 5 could not be
        // asked for.
        m_section->snapGrid().snapXEnabled = false;
        m_section->snapGrid().snapYEnabled = false;
        // Pulls the bottom right corner. With the left edge at 20 this asks for a width of 25 - 20
        // = 5; the height stays 40 because y does not change.
        drag(QPointF(120, 60), QPointF(25, 60));
        QCOMPARE(m_item->sceneSize(), QSizeF(12, 40));
        // The two sizes part here: the scene shows the 12 pixel minimum, while the data keeps the
        // 5 pixels asked for, in millimetres.
        QCOMPARE(m_item->itemData()->size.width(), PagrexUnitConverter().pixelToMm(5));
        QCOMPARE(m_item->pos(), QPointF(20, 20));
        QVERIFY(m_section->modified > 0);
        QVERIFY(m_section->changed > 0);
    }

    void resizeByHandle_data()
    {
        QTest::addColumn<QPointF>("handle");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("pos");
        // The size is the new corner minus the position: 153 - 20 = 133 and 77 - 20 = 57.
        QTest::newRow("bottom right") << QPointF(120, 60) << QPointF(153, 77) << false << QSizeF(133, 57) << QPointF(20, 20);
        // The same drag on a grid step of 10: 133 goes down to 130 and 57 goes up to 60.
        QTest::newRow("bottom right snapped") << QPointF(120, 60) << QPointF(153, 77) << true << QSizeF(130, 60) << QPointF(20, 20);
        // The opposite corner (120, 60) stays fixed, so moving the top left by (20, 10) shortens
        // the sides to 80 and 30 and shifts the position by the same amount.
        QTest::newRow("top left moves") << QPointF(20, 20) << QPointF(40, 30) << false << QSizeF(80, 30) << QPointF(40, 30);
        // An edge handle changes one dimension: the target's y = 90 is ignored and the width
        // becomes 90 - 20 = 70.
        QTest::newRow("right edge keeps height") << QPointF(120, 40) << QPointF(90, 90) << false << QSizeF(70, 40) << QPointF(20, 20);
        QTest::newRow("bottom edge keeps width") << QPointF(70, 60) << QPointF(10, 90) << false << QSizeF(100, 70) << QPointF(20, 20);
    }
    void resizeByHandle()
    {
        QFETCH(QPointF, handle);
        QFETCH(QPointF, to);
        QFETCH(bool, snap);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, pos);
        m_section->snapGrid().snapXEnabled = snap;
        m_section->snapGrid().snapYEnabled = snap;
        drag(handle, to);
        QCOMPARE(m_item->sceneSize(), size);
        QCOMPARE(m_item->pos(), pos);
    }

    void moveSnapsToGrid_data()
    {
        QTest::addColumn<bool>("snap");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("14 to 10") << true << 14.0 << 10.0;
        QTest::newRow("16 to 20") << true << 16.0 << 20.0;
        QTest::newRow("off keeps 14") << false << 14.0 << 14.0;
    }
    void moveSnapsToGrid()
    {
        QFETCH(bool, snap);
        QFETCH(double, x);
        QFETCH(double, expected);
        m_section->snapGrid().snapXEnabled = snap;
        // y goes from 20 to 0 in each row, so the position really changes even where x = 16 snaps
        // back to the starting 20.
        m_item->setPos(x, 0);
        QCOMPARE(m_item->pos().x(), expected);
        // One setPos() call must report exactly once, also when snapping alters the value on the
        // way.
        QCOMPARE(m_section->modified, 1);
        QCOMPARE(m_section->changed, 1);
    }

    void dragMovesWithSnapping()
    {
        m_section->snapGrid().snapXEnabled = true;
        m_section->snapGrid().snapYEnabled = true;
        drag(QPointF(60, 40), QPointF(84, 57)); // by (24, 17) from the middle
        // The raw target is (44, 37); each coordinate rounds on its own, x down to 40 and y up to
        // 40.
        QCOMPARE(m_item->pos(), QPointF(40, 40));
    }

    void lockedItemStaysPut()
    {
        m_item->itemData()->locked = true;
        drag(QPointF(60, 40), QPointF(100, 100));
        QCOMPARE(m_item->pos(), QPointF(20, 20));
        // Now the bottom right handle, which would resize an unlocked item.
        drag(QPointF(120, 60), QPointF(200, 150));
        QCOMPARE(m_item->sceneSize(), QSizeF(100, 40));
        QCOMPARE(m_item->pos(), QPointF(20, 20));
        QCOMPARE(m_section->modified, 0);
        const QImage image = rendered();
        // Pixel (18, 18) lies in the handle square around the corner (20, 20) but outside the item
        // itself.
        QVERIFY(isHandleRed(image.pixel(18, 18)));
        QVERIFY(!isHandleGreen(image.pixel(18, 18)));
    }

    void handlesShown_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("sideMiddles");
        QTest::addColumn<bool>("topMiddles");
        QTest::newRow("40 high") << QSizeF(100, 40) << true << true;
        // The limit is 18 pixels per side: at a height of 17 the middle handles of the left and
        // right edges go, while the 100 wide top and bottom edges keep theirs.
        QTest::newRow("17 high") << QSizeF(100, 17) << false << true;
        QTest::newRow("17 x 17") << QSizeF(17, 17) << false << false;
        QTest::newRow("18 x 18") << QSizeF(18, 18) << true << true;
    }
    void handlesShown()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, sideMiddles);
        QFETCH(bool, topMiddles);
        m_item->setSceneSize(size);
        const QImage image = rendered();
        const double w = size.width(), h = size.height();
        // Sample each handle square just outside the item, away from its frame.
        const auto at = [&image](double x, double y) { return isHandleGreen(image.pixel(qRound(x), qRound(y))); };
        // Handles reach 3 pixels beyond the item, so the offsets -2 and +1 both fall inside that
        // strip. The trailing numbers are handle indexes, clockwise from the top left.
        QVERIFY(at(20 - 2, 20 - 2));         // 0
        QVERIFY(at(20 + w + 1, 20 - 2));     // 2
        QVERIFY(at(20 + w + 1, 20 + h + 1)); // 4
        QVERIFY(at(20 - 2, 20 + h + 1));     // 6
        QCOMPARE(at(20 + w / 2, 20 - 2), topMiddles);     // 1
        QCOMPARE(at(20 + w / 2, 20 + h + 1), topMiddles); // 5
        QCOMPARE(at(20 + w + 1, 20 + h / 2), sideMiddles); // 3
        QCOMPARE(at(20 - 2, 20 + h / 2), sideMiddles);     // 7
    }

    void unselectedShowsNoHandles()
    {
        m_item->setSelected(false);
        QVERIFY(!isHandleGreen(rendered().pixel(18, 18)));
    }

    void overlappingHandlesHigherWins()
    {
        // At this size handle 0 covers y from -3 to 3 and handle 7, centred at y = 6, covers 3 to
        // 9, so they meet at y = 3.
        m_item->setSceneSize(QSizeF(12, 12));
        // (0, 3) in item coordinates lies on handle 0 and on handle 7.
        hover(QPointF(20, 23));
        QCOMPARE(m_item->handles().active(), 7);
        QCOMPARE(m_item->cursor().shape(), Qt::SizeHorCursor);
        // This is the centre of the item, (6, 6) in its own coordinates and beyond the reach of
        // the handles; index 10 is what active() reports there.
        hover(QPointF(26, 26));
        QCOMPARE(m_item->handles().active(), 10);
        QCOMPARE(m_item->cursor().shape(), Qt::ArrowCursor);
    }

    void selectionRecordsStoredPosition()
    {
        m_item->setSelected(false);
        m_section->snapGrid().snapXEnabled = false;
        m_item->setPos(33, 44);
        // Selecting stores the position but no size. storedSize() stays invalid until
        // storeGeometry() runs, so it cannot be relied on straight after a selection.
        m_item->setSelected(true);
        QCOMPARE(m_item->handles().storedPos(), QPointF(33, 44));
        QVERIFY(!m_item->handles().storedSize().isValid());
        m_item->storeGeometry();
        QCOMPARE(m_item->handles().storedSize(), QSizeF(100, 40));
    }

    void boundingRectReachesHandles()
    {
        // Three pixels on each side: 100 + 2 * 3 = 106 and 40 + 2 * 3 = 46. Qt repaints by this
        // rectangle, so a smaller one would leave traces of the handles when the item moves.
        QCOMPARE(m_item->boundingRect(), QRectF(-3, -3, 106, 46));
    }

    // Output rectangle and print size.

    void outputRectangle_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QRectF>("expected");
        // Designed: pos (10, 5) mm, size (20, 10) mm; 254 dpi: 10 px per mm; page 100 wide, margin 7.
        QTest::newRow("designed") << "" << QRectF(100, 50, 200, 100);
        QTest::newRow("auto height measured nothing") << "autoHeight" << QRectF(100, 50, 200, 100);
        // A dynamic width of 0 counts as not given, whether it would replace the designed width or
        // be added to it.
        QTest::newRow("dyn width 0 without offset") << "dynWidth 0" << QRectF(100, 50, 200, 100);
        QTest::newRow("dyn width 0 with offset") << "dynWidth 0 offset" << QRectF(100, 50, 200, 100);
        // With the offset flag the value is added, (20 + 5) * 10 = 250; without it, in the next
        // row, the value stands alone, 5 * 10 = 50.
        QTest::newRow("dyn width 5 with offset") << "dynWidth 5 offset" << QRectF(100, 50, 250, 100);
        QTest::newRow("dyn width 5") << "dynWidth 5" << QRectF(100, 50, 50, 100);
        // The right edge moves to the page width less the margin, 100 - 7 = 93 mm or 930 px; from
        // the left edge at 100 px that leaves 830.
        QTest::newRow("pin to right") << "pinToRight" << QRectF(100, 50, 830, 100);
        // Page width and margin come from the definition, so without one the pin has no effect.
        QTest::newRow("pin to right without definition") << "pinToRight nodef" << QRectF(100, 50, 200, 100);
    }
    void outputRectangle()
    {
        QFETCH(QString, setup);
        QFETCH(QRectF, expected);
        PagrexDef definition;
        definition.options().setPageSizeName(QStringLiteral("CUSTOM"), QSizeF(100, 50));
        PagrexPageMargins margins;
        margins.right = 7;
        definition.options().setMargins(margins);
        PagrexLabelItem label(setup.contains(QLatin1String("nodef")) ? nullptr : &definition);
        PagrexItemData *data = label.itemData();
        data->pos = QPointF(10, 5);
        data->size = QSizeF(20, 10);
        data->autoHeight = setup.contains(QLatin1String("autoHeight"));
        data->pinToRight = setup.contains(QLatin1String("pinToRight"));
        data->dynOffset = setup.contains(QLatin1String("offset"));
        if (setup.startsWith(QLatin1String("dynWidth"))) {
            // Takes the second word of the setup text, so "dynWidth 5 offset" gives "5".
            data->dynWidth = setup.section(QLatin1Char(' '), 1, 1);
            data->hasDynSize = true;
        }
        PagrexEvaluator evaluator;
        PagrexRecordingOutput output(254);
        // Has to run before outputRect(), which gets no evaluator and so cannot work out the
        // dynWidth text itself.
        label.updateDynamicProperties(&output, &evaluator);
        QCOMPARE(label.outputRect(&output, QPointF(0, 0)), expected);
    }

    void fontsScaleOnlyForThePreview()
    {
        PagrexRecordingOutput output(300);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(10);
        output.setOutputType(PagrexOutput::PdfOutput);
        QFont pdfFont = font;
        output.scaleFontToResolution(pdfFont);
        QCOMPARE(pdfFont.pointSizeF(), 10.0);
        output.setOutputType(PagrexOutput::PreviewOutput);
        QFont previewFont = font;
        output.scaleFontToResolution(previewFont);
        QCOMPARE(previewFont.pointSizeF(), 10.0 * output.unitConverter().dpiToScreenRatio());
        // Guards the comparison above: with a ratio of 1 it would pass even if nothing were
        // scaled.
        QVERIFY(previewFont.pointSizeF() != 10.0);
    }

    void autoHeightIsMeasuredWhenItMatters()
    {
        PagrexFieldItem field(nullptr);
        PagrexItemData *data = field.itemData();
        data->autoHeight = true;
        data->size = QSizeF(40, 5);
        data->resource = PagrexParameterResource;
        PagrexRecordingOutput output(72);
        PagrexNullOutput firstPass(&output);
        firstPass.setOutputType(PagrexOutput::NullOutput);
        static_cast<PagrexLabelData *>(data)->displayText = QStringLiteral("one");
        // The first pass of a double pass measures, the real pass measures again.
        field.adjustSize(&firstPass);
        QVERIFY(!data->measuredSizeValid);
        QVERIFY(data->measuredSize.height() > 0);
        // Cleared so that a positive height afterwards can only come from the second call.
        data->measuredSize = QSizeF();
        field.adjustSize(&output);
        QVERIFY(data->measuredSizeValid);
        const QSizeF measured = data->measuredSize;
        QVERIFY(measured.height() > 0);
        // Without a new value nothing is measured again.
        data->measuredSize = QSizeF(1, 1);
        // The odd 1 x 1 size is a marker: it survives because measuredSizeValid is still set, and
        // a real measurement would overwrite it.
        field.adjustSize(&output);
        QCOMPARE(data->measuredSize, QSizeF(1, 1));
        // A new value from the evaluator asks for a new measurement.
        PagrexDef definition;
        definition.addParameter(QStringLiteral("p"), QStringLiteral("two"));
        PagrexEvaluator evaluator;
        evaluator.setReportDef(&definition);
        // With the parameter resource the item's text is the name of the parameter, so "p"
        // resolves to "two".
        field.setText(QStringLiteral("p"));
        QVERIFY(evaluator.evaluateFieldItem(&field));
        QCOMPARE(field.displayText(), QStringLiteral("two"));
        QVERIFY(!data->measuredSizeValid);
        field.adjustSize(&output);
        // The texts "one" and "two" measure alike, so finding the earlier size in place of the 1 x
        // 1 marker proves that the measurement was repeated.
        QCOMPARE(data->measuredSize, measured);
        QVERIFY(data->measuredSizeValid);
    }
};

// Supplies main() with the application object that the graphics scene needs. The moc include below
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPagrexItemGeometry)

#include "tst_pagrexitemgeometry.moc"
