/*
 * Runs printed reports and designer scenes for rectangle, line and ellipse items and checks the
 * results as pixels, recorded rectangles, written XML and item geometry. The printing tests build
 * a small report with shapeReport() and then either run it through Printed, or read it into a
 * PagrexDef and paint or write the item directly. The scene tests share one PagrexLineItem that
 * init() places on a fresh SceneFixture, and they drag, click or render it. Data sources and item
 * types are registered once in initTestCase(), before a test reads a report that names them.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsnapgrid.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/items/pagrexellipseitem.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrexlineitem.h"
#include "report/items/pagrexrectitem.h"
#include "report/items/pagrexshapedata.h"

#include "itemstestsupport.h"
#include "scenetestsupport.h"
#include "support/report/pagrexrecordingoutput.h"
#include "support/report/pagrextestdatasource.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ItemsTest;

namespace {

// Ten pixels a millimetre: rectangles read back exactly.
constexpr int kDpi = 254;

// All three channels must be low, so a saturated fill such as pure red or blue, with one channel
// at 255, does not count as frame.
bool isDark(QRgb p)
{
    return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
}

// Dark pixels of one column between two rows.
int darkInColumn(const QImage &image, int x, int fromY, int toY)
{
    // Both end rows are counted, so 40 to 160 looks at 121 pixels. The caller must keep the column
    // and the rows inside the image.
    int count = 0;
    for (int y = fromY; y <= toY; ++y)
        count += isDark(image.pixel(x, y));
    return count;
}

int countPixels(const QImage &image, const std::function<bool(QRgb)> &match)
{
    // The predicate's bool is added as 0 or 1. The whole image is scanned, so anything else drawn
    // on it is counted as well.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixel(x, y));
    return count;
}

// A report on a 100 x 60 mm page without margins: one detail over "one"
// (a single row) unless another source is named.
QString shapeReport(const QString &items, double detailHeight = 20, const QString &source = QStringLiteral("one"),
                    const QString &footer = QString(), bool autoHeight = false)
{
    // The first arg() call fills %1 with the height. The second replaces %2 to %5 in a single
    // pass, so a percent sign and digit inside the item text would not be taken for a placeholder.
    // %3 occurs twice, which keeps the declared source and the one the detail reads the same.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<Pagrex version=\"2.20.1\" name=\"shapes\" type=\"report\">"
                          "<options><pagesize width=\"100\" height=\"60\">CUSTOM</pagesize>"
                          "<topmargin>0</topmargin><bottommargin>0</bottommargin>"
                          "<leftmargin>0</leftmargin><rightmargin>0</rightmargin></options>"
                          "<datasources><datasource id=\"%3\" type=\"custom\"/></datasources>%4"
                          "<details><detail datasource=\"%3\" height=\"%1\"%5><items>%2</items></detail></details>"
                          "</Pagrex>")
        .arg(detailHeight)
        .arg(items, source, footer, autoHeight ? QStringLiteral(" autoHeight=\"true\"") : QString());
}

// The rectangles the recording output was handed, by item id.
struct Printed
{
    // Declared before pagrex, so it is destroyed after it: the engine never holds a pointer to an
    // output that is already gone.
    PagrexRecordingOutput output{kDpi};
    Pagrex pagrex;
    bool ok = false;

    // The whole report runs during construction. Tests check ok first, because pages().first()
    // needs at least one page.
    explicit Printed(const QString &xml)
    {
        // The output is a member of this struct and not a heap object, so it must not be deleted
        // through the engine.
        output.setAutoDelete(false);
        pagrex.setOutput(&output);
        pagrex.setReportXml(xml);
        ok = pagrex.runReport();
    }
    // Gives one rectangle per recorded event, in output pixels, so an item printed twice gives two
    // entries and one without events gives an empty list.
    QList<QRectF> rects(const QString &id) const
    {
        QList<QRectF> found;
        for (const PagrexRecordingOutput::Event &event : output.items(id))
            found << event.rect;
        return found;
    }
};

} // namespace

// Qt Test calls the private slots: initTestCase() once, then init() and cleanup() around each test
// function and each of its data rows. A slot ending in _data only fills the table for the slot of
// the same name. Tests may therefore move, lock or hide the shared line without affecting the next
// one.
class TestPagrexShapeItems : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Owns the scene for one test. m_section is borrowed from it and m_line sits on that section,
    // so neither pointer may be used after the reset in cleanup().
    std::unique_ptr<SceneFixture> m_scene;
    CountingSection *m_section = nullptr;
    PagrexLineItem *m_line = nullptr;

    void drag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_scene->drag(from, to, modifiers);
    }
    QImage rendered() { return m_scene->rendered(); }
    // The line's ends in scene pixels, as the designer saves them.
    QLineF sceneLine() const { return m_line->line().translated(m_line->pos()); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerPagrexItems();
        // "one" has a single row, so a detail over it prints once. "rows" drives the dynamic
        // properties, and its third row deliberately holds a line value that is no colour name.
        PagrexTestDataSource::registerSource(QStringLiteral("one"), {QStringLiteral("c")}, {{1}});
        PagrexTestDataSource::registerSource(
            QStringLiteral("rows"), {QStringLiteral("fill"), QStringLiteral("line"), QStringLiteral("width")},
            {{QStringLiteral("#ff0000"), QStringLiteral("#000000"), QStringLiteral("0.5")},
             {QStringLiteral("#0000ff"), QStringLiteral("#000000"), QStringLiteral("1.0")},
             {QStringLiteral("#00ff00"), QStringLiteral("not a colour"), QStringLiteral("0.2")}});
    }

    void init()
    {
        m_scene = std::make_unique<SceneFixture>();
        m_section = m_scene->section;
        // Snapping is on in both directions, so the drag tests expect grid positions and not the
        // raw mouse positions.
        m_section->snapGrid().snapXEnabled = true;
        m_section->snapGrid().snapYEnabled = true;
        QVERIFY(m_scene->exposed());
        m_line = new PagrexLineItem(nullptr);
        // The item stays at position (0, 0), so its local ends are also its scene ends: (20, 20)
        // and (100, 60). The coordinates in the scene tests are derived from these two points.
        m_line->setLine(QLineF(20, 20, 100, 60));
        m_section->addItem(m_line);
        m_line->setSelected(true);
        // Cleared last, so that changes counted while the line was added and selected cannot
        // satisfy a test that expects a drag to raise the counters.
        m_section->modified = m_section->changed = 0;
    }
    void cleanup()
    {
        // The pointers are cleared along with the scene, so a leftover use fails on null and does
        // not reach a destroyed item.
        m_scene.reset();
        m_section = nullptr;
        m_line = nullptr;
    }

    // Printing.

    void cosmeticPenWithoutLineWidth_data()
    {
        QTest::addColumn<QString>("lineWidth");
        QTest::addColumn<int>("thickness");
        QTest::newRow("absent: one pixel") << QString() << 1;
        // At ten pixels a millimetre, 0.5 mm gives an edge 5 pixels thick.
        QTest::newRow("0.5 mm") << QStringLiteral(" lineWidth=\"0.5\"") << 5;
    }
    void cosmeticPenWithoutLineWidth()
    {
        QFETCH(QString, lineWidth);
        QFETCH(int, thickness);
        const QString xml = shapeReport("<rectangle id=\"r\" posX=\"10\" posY=\"5\" width=\"30\" height=\"10\" "
                                        "lineColor=\"#000000\" lineStyle=\"solid\"" + lineWidth + "/>");
        PagrexDef definition;
        QVERIFY(readInto(&definition, xml));
        // The cast is unchecked and holds only because the report's single item is a rectangle,
        // whose data is a PagrexShapeData.
        const auto *data = static_cast<PagrexShapeData *>(definition.details().first()->reportItems().first()->itemData());
        // An absent width is stored as 0. Qt treats a pen of width 0 as cosmetic and draws it one
        // pixel wide at any resolution, hence the expected thickness of 1.
        QCOMPARE(data->lineWidth, lineWidth.isEmpty() ? 0.0 : 0.5);
        Printed printed(xml);
        QVERIFY(printed.ok);
        const QImage page = printed.output.pages().first();
        // Down the middle of the frame: the top and bottom edges only.
        QCOMPARE(darkInColumn(page, 250, 40, 160), 2 * thickness);
        // Between the edges nothing is dark, which shows that the count above came from the frame
        // and not from a fill.
        QCOMPARE(darkInColumn(page, 250, 60, 140), 0);
    }

    void fitTo_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QRectF>("expected");
        // Expected rectangles are in pixels. The detail is 20 mm high, so its bottom is at 200;
        // from a top of 50 that leaves a height of 150, whatever the designed 4 mm says.
        QTest::newRow("section: to the section bottom")
            << "<rectangle id=\"s\" posX=\"10\" posY=\"5\" width=\"30\" height=\"4\" autoHeight=\"true\" fitTo=\"section\"/>"
            << QString() << QRectF(100, 50, 300, 150);
        // The page is 600 pixels high and the footer takes 100 of them, so its top is at 500 and
        // the height becomes 500 - 50 = 450.
        QTest::newRow("pfooter: to the page footer's top")
            << "<rectangle id=\"s\" posX=\"10\" posY=\"5\" width=\"30\" height=\"4\" autoHeight=\"true\" fitTo=\"pfooter\"/>"
            << "<pagefooter height=\"10\"><label id=\"pf\" posX=\"0\" posY=\"0\" width=\"10\" height=\"5\">f</label>"
               "</pagefooter>"
            << QRectF(100, 50, 300, 450);
        QTest::newRow("no autoHeight: as designed")
            << "<rectangle id=\"s\" posX=\"10\" posY=\"5\" width=\"30\" height=\"4\" fitTo=\"section\"/>" << QString()
            << QRectF(100, 50, 300, 40);
        QTest::newRow("line to the section bottom")
            << "<line id=\"s\" fromX=\"10\" fromY=\"5\" toX=\"30\" toY=\"8\" autoHeight=\"true\" fitTo=\"section\"/>"
            << QString() << QRectF(100, 50, 200, 150);
        // The ends are swapped, with the first one lower. The result must equal the row above: the
        // upper end stays at 50 and the lower one moves to 200.
        QTest::newRow("line drawn upwards also reaches the bottom")
            << "<line id=\"s\" fromX=\"30\" fromY=\"8\" toX=\"10\" toY=\"5\" autoHeight=\"true\" fitTo=\"section\"/>"
            << QString() << QRectF(100, 50, 200, 150);
    }
    void fitTo()
    {
        QFETCH(QString, item);
        QFETCH(QString, footer);
        QFETCH(QRectF, expected);
        Printed printed(shapeReport(item, 20, QStringLiteral("one"), footer));
        QVERIFY(printed.ok);
        // Comparing with a list of one also proves that the item was printed exactly once.
        QCOMPARE(printed.rects(QStringLiteral("s")), QList<QRectF>{expected});
    }

    void fitToWrittenOnlyWithAutoHeight_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("written");
        QTest::newRow("without autoHeight") << "fitTo=\"section\"" << QString();
        QTest::newRow("autoHeight, none") << "autoHeight=\"true\"" << "fitTo=\"none\"";
        QTest::newRow("autoHeight, zone") << "autoHeight=\"true\" fitTo=\"zone\"" << "fitTo=\"zone\"";
        // A name that is not recognised does not fail the reading; the value stays at its default
        // and is written as "none".
        QTest::newRow("unknown name leaves it") << "autoHeight=\"true\" fitTo=\"page\"" << "fitTo=\"none\"";
    }
    void fitToWrittenOnlyWithAutoHeight()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, written);
        PagrexDef definition;
        QVERIFY(readInto(&definition, shapeReport("<rectangle id=\"r\" posX=\"1\" posY=\"2\" width=\"3\" height=\"4\" "
                                                  + attributes + "/>")));
        // The qualifier is needed because the fetched local variable written hides the function of
        // the same name.
        const QString text = ItemsTest::written(&definition);
        const QRegularExpression fitTo(QStringLiteral("fitTo=\"[a-z]*\""));
        // Without a match captured(0) is empty, so an empty expectation means that the attribute
        // must be absent.
        QCOMPARE(fitTo.match(text).captured(0), written);
    }

    void elementsRoundTrip_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("expected");
        // The expected text fixes attribute order, three decimals for millimetres and the added
        // zValue. The element's inner text is lost, and roundX comes back without a roundY beside
        // it.
        QTest::newRow("rectangle") << "<rectangle id=\"r\" posX=\"1\" posY=\"2\" width=\"3\" height=\"4\" lineColor=\"#ff0000\" "
                                      "lineStyle=\"dash\" fillColor=\"#00ff00\" fillStyle=\"solid\" lineWidth=\"0.3\" "
                                      "roundX=\"2\" dynFillColor=\"$D{one.c}\">dropped</rectangle>"
                                   << "<rectangle id=\"r\" zValue=\"0\" posX=\"1.000\" posY=\"2.000\" width=\"3.000\" "
                                      "height=\"4.000\" lineColor=\"#ff0000\" lineStyle=\"dash\" lineWidth=\"0.300\" "
                                      "fillStyle=\"solid\" fillColor=\"#00ff00\" dynFillColor=\"$D{one.c}\" roundX=\"2\"/>";
        // The fillStyle given here must vanish, since a line writes no brush attributes, and the
        // unset pen attributes appear with their defaults.
        QTest::newRow("line has ends and no brush")
            << "<line id=\"l\" fromX=\"1\" fromY=\"2\" toX=\"3\" toY=\"4\" fillStyle=\"solid\" dynLineWidth=\"2\"/>"
            << "<line id=\"l\" zValue=\"0\" lineColor=\"#000000\" lineStyle=\"solid\" lineWidth=\"0.000\" "
               "dynLineWidth=\"2\" fromX=\"1.000\" fromY=\"2.000\" toX=\"3.000\" toY=\"4.000\"/>";
        QTest::newRow("ellipse") << "<ellipse id=\"e\" posX=\"1\" posY=\"2\" width=\"3\" height=\"4\" lineStyle=\"nopen\"/>"
                                 << "<ellipse id=\"e\" zValue=\"0\" posX=\"1.000\" posY=\"2.000\" width=\"3.000\" "
                                    "height=\"4.000\" lineColor=\"#000000\" lineStyle=\"nopen\" lineWidth=\"0.000\" "
                                    "fillStyle=\"no\" fillColor=\"#000000\"/>";
    }
    void elementsRoundTrip()
    {
        QFETCH(QString, element);
        QFETCH(QString, expected);
        PagrexDef definition;
        QVERIFY(readInto(&definition, shapeReport(element)));
        // Only a self-closed element matches. If the writer kept the inner text, the tag would end
        // without a slash, the match would be empty and the comparison would fail.
        const QRegularExpression shape(QStringLiteral("<(rectangle|line|ellipse)\\b[^>]*/>"));
        QCOMPARE(shape.match(ItemsTest::written(&definition)).captured(0), expected);
    }

    void roundedCornersWithOneRadius_data()
    {
        QTest::addColumn<QString>("radii");
        QTest::addColumn<bool>("rounded");
        QTest::newRow("none") << QString() << false;
        // One radius above zero is enough to round the corners, even when the other is not given.
        QTest::newRow("roundX 0, roundY 20") << QStringLiteral(" roundY=\"20\"") << true;
        QTest::newRow("both") << QStringLiteral(" roundX=\"20\" roundY=\"20\"") << true;
    }
    void roundedCornersWithOneRadius()
    {
        QFETCH(QString, radii);
        QFETCH(bool, rounded);
        Printed printed(shapeReport("<rectangle id=\"r\" posX=\"10\" posY=\"5\" width=\"30\" height=\"10\" "
                                    "lineStyle=\"nopen\" fillStyle=\"solid\" fillColor=\"#000000\"" + radii + "/>"));
        QVERIFY(printed.ok);
        const QImage page = printed.output.pages().first();
        // The rectangle covers 100 to 400 across and 50 to 150 down. Its centre is filled in every
        // case, so a light corner pixel cannot come from a missing rectangle.
        QVERIFY(isDark(page.pixel(250, 100)));
        // This pixel and the next lie just inside two opposite corners. Square corners fill them,
        // while a rounded corner leaves them as paper. With no pen, only the fill can darken them.
        QCOMPARE(!isDark(page.pixel(101, 51)), rounded);
        QCOMPARE(!isDark(page.pixel(398, 148)), rounded);
    }

    void lineEnds_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QSizeF>("zone");
        QTest::addColumn<QRectF>("expected");
        // The upper end stays at 5 mm and the line takes the zone's height of 30 mm, giving 300
        // pixels from 50. The width is 0 because both ends share one x.
        QTest::newRow("zone keeps the upper end")
            << "<line id=\"l\" fromX=\"10\" fromY=\"20\" toX=\"10\" toY=\"5\" autoHeight=\"true\" fitTo=\"zone\"/>"
            << QSizeF(100, 30) << QRectF(100, 50, 0, 300);
        // The page is 100 mm wide, so the pinned end lands at 1000 pixels while the other stays at
        // 100.
        QTest::newRow("pinToRight moves the second of equal ends")
            << "<line id=\"l\" fromX=\"10\" fromY=\"5\" toX=\"10\" toY=\"15\" pinToRight=\"true\"/>" << QSizeF()
            << QRectF(QPointF(100, 50), QPointF(1000, 150));
        // Here the first end is the right one, at 40 mm. It is the one that moves, so the
        // rectangle is the same as in the row above.
        QTest::newRow("pinToRight moves the right end")
            << "<line id=\"l\" fromX=\"40\" fromY=\"5\" toX=\"10\" toY=\"15\" pinToRight=\"true\"/>" << QSizeF()
            << QRectF(QPointF(100, 50), QPointF(1000, 150));
    }
    void lineEnds()
    {
        QFETCH(QString, line);
        QFETCH(QSizeF, zone);
        QFETCH(QRectF, expected);
        PagrexDef definition;
        QVERIFY(readInto(&definition, shapeReport(line)));
        PagrexItem *item = definition.details().first()->reportItems().first();
        // The item is painted directly, without a report run, so the test supplies the zone size
        // itself. It must be set before painting; the pinToRight rows pass an invalid size because
        // they do not fit to a zone.
        item->itemData()->zoneSize = zone;
        PagrexRecordingOutput output(kDpi);
        output.begin();
        item->paintToOutput(&output, QPointF(0, 0));
        output.end();
        QCOMPARE(output.items(QStringLiteral("l")).first().rect, expected);
        // The line is drawn where it was recorded: through the middle of its rectangle.
        const QImage page = output.pages().first();
        // A line may be a single pixel wide and the centre is rounded, so one dark pixel in the 3
        // x 3 block around it is enough.
        const QPoint middle = expected.center().toPoint();
        int dark = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                dark += isDark(page.pixel(middle + QPoint(dx, dy)));
        QVERIFY(dark > 0);
    }

    void noPenShowsOnlyInTheDesigner()
    {
        const QString xml = shapeReport("<rectangle id=\"r\" posX=\"10\" posY=\"5\" width=\"30\" height=\"10\" "
                                        "lineStyle=\"nopen\"/>");
        Pagrex pagrex;
        pagrex.setReportXml(xml);
        const QString file = m_dir.filePath(QStringLiteral("nopen.pdf"));
        pagrex.runReportToPdf(file);
        QVERIFY(pagrex.lastRunSucceeded());
        const QImage page = pdfImage(file);
        QVERIFY(!page.isNull());
        // The limit of 250 forgives slight deviations from white, but not one visible pixel is
        // allowed on the page.
        QCOMPARE(countPixels(page, [](QRgb p) { return qGray(p) < 250; }), 0);

        // The same rectangle on a section scene shows a dotted grey frame.
        auto *rect = new PagrexRectItem(nullptr);
        rect->setPen(QPen(Qt::NoPen));
        rect->setSceneSize(QSizeF(120, 40));
        m_section->addItem(rect);
        rect->setPos(150, 100);
        // The shared line is deselected and hidden, so that neither its handles nor its smoothed
        // edges add grey pixels to the count.
        m_line->setSelected(false);
        m_line->setVisible(false);
        const QImage scene = rendered();
        const int grey = countPixels(scene, [](QRgb p) {
            return qAbs(qRed(p) - 128) < 20 && qAbs(qGreen(p) - 128) < 20 && qAbs(qBlue(p) - 128) < 20;
        });
        // For a size of 120 x 40 the full outline is about 320 pixels, and the accepted range is
        // above 80 and below 320. A solid frame or a missing one falls outside it.
        const QSizeF size = rect->sceneSize();
        // Dotted: about half of the frame's pixels.
        QVERIFY2(grey > (size.width() + size.height()) / 2 && grey < 2 * (size.width() + size.height()),
                 qPrintable(QString::number(grey)));
    }

    void dynamicColoursAndWidthPerRow()
    {
        // The fixed white fill and 0.1 mm width must be overridden in each row. Three details of
        // 15 mm take 45 of the page's 60 mm, so all rows are on the first page.
        const QString xml = shapeReport("<rectangle id=\"r\" posX=\"10\" posY=\"2\" width=\"30\" height=\"10\" "
                                        "fillStyle=\"solid\" fillColor=\"#ffffff\" lineWidth=\"0.1\" "
                                        "dynFillColor=\"$D{rows.fill}\" dynLineColor=\"$D{rows.line}\" "
                                        "dynLineWidth=\"$D{rows.width}\"/>",
                                        15, QStringLiteral("rows"));
        Printed printed(xml);
        QVERIFY(printed.ok);
        const QImage page = printed.output.pages().first();
        // Row by row, 15 mm apart: red, blue, green fills; 5 and 10 pixel frames.
        const auto at = [&page](int row, int y) { return page.pixel(250, row * 150 + y); };
        // Row 70 is 7 mm down, the middle of a rectangle that runs from 2 to 12 mm, well away from
        // the frame.
        QCOMPARE(QColor(at(0, 70)), QColor(Qt::red));
        QCOMPARE(QColor(at(1, 70)), QColor(Qt::blue));
        QCOMPARE(QColor(at(2, 70)), QColor(Qt::green));
        // Up to row 40 only the top edge, at 20, is met; the bottom edge at 120 stays out of the
        // count. The fills are not dark, so just the 0.5 mm frame counts, as 5 pixels.
        QCOMPARE(darkInColumn(page, 250, 0, 40), 5);
        QCOMPARE(darkInColumn(page, 250, 150, 190), 10);

        // Row by row by hand: the third row's colour name is no colour.
        PagrexDef definition;
        QVERIFY(readInto(&definition, xml));
        auto *shape = static_cast<PagrexShapeItem *>(definition.details().first()->reportItems().first());
        PagrexDataSource *source = definition.sources().dataSource(QStringLiteral("rows"));
        QVERIFY(source);
        source->setErrorSink(&definition.error());
        // first() is tried only if the source opened, and it puts the cursor on the first row.
        // That is why the loop below tests next() at its end; a loop starting with next() would
        // skip a row.
        QVERIFY(source->open() && source->first());
        PagrexEvaluator evaluator;
        evaluator.setReportDef(&definition);
        PagrexRecordingOutput output(kDpi);
        QList<bool> valid;
        QList<double> widths;
        do {
            // The expressions are evaluated against the source's current row, so the pen and width
            // must be read before next() moves on.
            shape->updateDynamicProperties(&output, &evaluator);
            valid << shape->pen().color().isValid();
            widths << shape->shapeData()->lineWidth;
        } while (source->next());
        QCOMPARE(valid, (QList<bool>{true, true, false}));
        QCOMPARE(widths, (QList<double>{0.5, 1.0, 0.2}));
        // The item keeps the values of the last row it was updated with, here the green fill of
        // row three.
        QCOMPARE(shape->brush().color(), QColor(Qt::green));
        output.begin();
        shape->paintToOutput(&output, QPointF(0, 0));
        output.end();
        // Even with an invalid pen colour the item is still handed to the output, once.
        QCOMPARE(output.items(QStringLiteral("r")).size(), 1);
    }

    // On the scene.

    void dragEndHandleMovesThatEndSnapped()
    {
        // The press is on the first end. Releasing at (43, 47) snaps to (40, 50), and the other
        // end must not move.
        drag(QPointF(20, 20), QPointF(43, 47));
        QCOMPARE(sceneLine(), QLineF(40, 50, 100, 60));
        QVERIFY(m_section->modified > 0);
        QVERIFY(m_section->changed > 0);
        // Now the second end: (158, 121) snaps to (160, 120). The first end keeps the place the
        // earlier drag gave it.
        drag(QPointF(100, 60), QPointF(158, 121));
        QCOMPARE(sceneLine(), QLineF(40, 50, 160, 120));
        // The millimetres follow the scene.
        m_line->updateMetricGeometry();
        const PagrexUnitConverter converter;
        QCOMPARE(m_line->itemData()->pos, converter.pixelToMmPoint(QPointF(40, 50)));
        QCOMPARE(m_line->toPos(), converter.pixelToMmPoint(QPointF(160, 120)));
    }

    void controlDragMovesTheWholeLine()
    {
        // Same press and release as for the end handle; only the Control key differs.
        drag(QPointF(20, 20), QPointF(43, 47), Qt::ControlModifier);
        // The local line is untouched and the item's position carries the move. The first end goes
        // from (20, 20) to the snapped (40, 50), a shift of (20, 30), which takes the second end
        // to (120, 90).
        QCOMPARE(m_line->line(), QLineF(20, 20, 100, 60));
        QCOMPARE(m_line->pos(), QPointF(20, 30));
        QCOMPARE(sceneLine(), QLineF(40, 50, 120, 90));
        m_line->updateMetricGeometry();
        QCOMPARE(m_line->itemData()->pos, PagrexUnitConverter().pixelToMmPoint(QPointF(40, 50)));
    }

    void lockedLineMovesNeitherWay()
    {
        m_line->itemData()->locked = true;
        drag(QPointF(20, 20), QPointF(43, 47));
        drag(QPointF(20, 20), QPointF(43, 47), Qt::ControlModifier);
        // After both kinds of drag at the end handle, this one grabs the middle of the line. Each
        // drag can start from the original coordinates because none before it may have moved
        // anything.
        drag(QPointF(60, 40), QPointF(83, 77));
        QCOMPARE(sceneLine(), QLineF(20, 20, 100, 60));
    }

    void shapeTakesClicksNearTheLineOnly()
    {
        const QPainterPath shape = m_line->shape();
        QVERIFY(shape.contains(QPointF(60, 40)));
        // About 2.2 pixels from the line's end, so the clickable area is wider than the line
        // itself.
        QVERIFY(shape.contains(QPointF(21, 18)));
        // This point and the next lie on opposite sides, each about 27 pixels from the line.
        QVERIFY(!shape.contains(QPointF(90, 25)));
        QVERIFY(!shape.contains(QPointF(30, 55)));
        // The same point is inside the bounding rectangle, so testing clicks against that
        // rectangle would select the line wrongly.
        QVERIFY(m_line->boundingRect().contains(QPointF(90, 25)));
        // A click beside the line selects nothing.
        m_line->setSelected(false);
        m_scene->click(QPointF(90, 25));
        QVERIFY(!m_line->isSelected());
        m_scene->click(QPointF(60, 40));
        QVERIFY(m_line->isSelected());
        // A line that has been given no ends has nothing to click on.
        QVERIFY(PagrexLineItem(nullptr).shape().isEmpty());
    }

    void selectedLineShowsItsEndHandles()
    {
        const QImage image = rendered();
        const auto green = [](QRgb p) { return qGreen(p) > 200 && qRed(p) > 90 && qRed(p) < 170; };
        // The sampled pixels are 2 pixels outside each end, off the line itself, so the green can
        // only come from a handle. The middle must show none.
        QVERIFY(green(image.pixel(18, 18)));
        QVERIFY(green(image.pixel(102, 62)));
        QVERIFY(!green(image.pixel(60, 40)));
        m_line->setSelected(false);
        // The scene is rendered again, since the earlier image still shows the selected state.
        QVERIFY(!green(rendered().pixel(18, 18)));
    }

    void defaultsForEditor()
    {
        PagrexRectItem rect(nullptr);
        rect.setDefaultForEditor();
        // The default sizes differ by type: 36 x 36 for a rectangle and 12 x 12 for an ellipse,
        // both in scene units.
        QCOMPARE(rect.sceneSize(), QSizeF(36, 36));
        QCOMPARE(rect.pen(), QPen(Qt::black, 1, Qt::SolidLine));
        PagrexEllipseItem ellipse(nullptr);
        ellipse.setDefaultForEditor();
        QCOMPARE(ellipse.sceneSize(), QSizeF(12, 12));
        QCOMPARE(ellipse.pen(), QPen(Qt::black, 1, Qt::SolidLine));
        PagrexLineItem line(nullptr);
        line.setDefaultForEditor();
        // A new line has both ends on the same point, so it has no length until its ends are set.
        QVERIFY(line.line().isNull());
        QVERIFY(line.isLineShape() && !line.hasRectGeometry());
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a source file, and it
// must come after the class it refers to.
QTEST_MAIN(TestPagrexShapeItems)
#include "tst_pagrexshapeitems.moc"
