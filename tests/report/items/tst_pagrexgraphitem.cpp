/*
 * Tests graph items, which leave their drawing to a renderer looked up by type id or class id in
 * the definition's tables. RecordingRenderer plays that part: it stores what it receives and fills
 * its rectangle black, so a test can check both the arguments and the box on the page. Tests of
 * printing go through printed(), which registers the renderers, runs the XML to PDF and returns
 * the page as an image. Tests of measuring, section support, designer painting and writing back
 * load a definition with readInto() and work on it directly.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexsection.h"
#include "report/items/pagrexgraphdata.h"
#include "report/items/pagrexgraphitem.h"
#include "report/items/pagrexitemrenderer.h"
#include "report/items/pagrexitemsregistration.h"

#include "itemstestsupport.h"
#include "support/report/pagrexrecordingoutput.h"
#include "support/report/pagrextestdatasource.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace ItemsTest;

namespace {

// Shared by printed() and the box check in rendererLookup(), which must agree: at this resolution
// 40 mm are 40 * 150 / 25.4, or about 236 pixels.
constexpr int kPdfDpi = 150;

// A renderer that keeps what it was asked and handed, and fills the
// rectangle it paints into.
class RecordingRenderer : public PagrexItemRenderer
{
public:
    // The id is handed out by dataSourceId(); the source found for it during a run is the one
    // paint() sees through dataSource().
    explicit RecordingRenderer(const QString &sourceId = QString())
        : m_sourceId(sourceId)
    {
    }

    // Holds copies of the values at one paint() call. The braced list in paint() fills the members
    // by position, so their order here must match it.
    struct Paint
    {
        QRectF rect;
        QString content;
        // Read while painting: the run's items and sources are gone afterwards.
        QString itemId;
        QString itemText;
        // Needed beside sourceId, which is empty when no source is linked and so could not tell
        // that case from a source with an empty id.
        bool hasSource;
        QString sourceId;
        QHash<QString, QVariant> parameters;
    };

    void paint(QPainter *painter, PagrexOutput *, const QRectF &rect, const QString &content) override
    {
        // The item and the source may both be null, so each is tested before it is read; the
        // record then holds empty values. Recording comes before painting and happens without a
        // painter too.
        paints.append({rect, content, item() ? item()->itemData()->id() : QString(), item() ? item()->text() : QString(),
                       dataSource() != nullptr, dataSource() ? dataSource()->id() : QString(),
                       item() ? item()->parameters() : QHash<QString, QVariant>()});
        if (painter)
            painter->fillRect(rect, Qt::black);
    }
    void paintInDesigner(QPainter *painter, const QRectF &rect, const QString &text) override
    {
        // Kept apart from paints, so a test can tell designer painting from painting for an
        // output.
        designerTexts << text;
        painter->fillRect(rect, Qt::black);
    }
    double heightForOutput(PagrexOutput *) override { return height; }
    QSizeF sizeForContent(PagrexOutput *, const QSizeF &, const QString &) override { return contentSize; }
    QSizeF sizeForOutput(PagrexOutput *, const QSizeF &) override { return outputSize; }
    QString dataSourceId() const override { return m_sourceId; }
    // Refuses just the section types listed in refused; with the list empty, as it starts, all are
    // accepted.
    bool supportsSection(int sectionType) const override { return !refused.contains(sectionType); }

    QList<Paint> paints;
    QStringList designerTexts;
    double height = 0;
    // A default QSizeF is -1 by -1 and so invalid. Left unset, these two sizes make the item fall
    // through to the next way of measuring, as the autoHeight() cases show.
    QSizeF contentSize;
    QSizeF outputSize;
    QList<int> refused;

private:
    QString m_sourceId;
};

// The box of 10, 5 mm and 40 x 20 mm is what the ink and size checks further down count on. The
// body is inserted as raw XML, so it can be plain text or a series of par elements.
QString graph(const QString &attributes, const QString &body = QString())
{
    return QStringLiteral("<graph id=\"g1\" posX=\"10\" posY=\"5\" width=\"40\" height=\"20\" %1>%2</graph>")
        .arg(attributes, body);
}

PagrexGraphItem *firstGraph(PagrexDef *definition)
{
    // The cast is unchecked: the definition must have been read already, and the first item of its
    // first detail must be a graph.
    return static_cast<PagrexGraphItem *>(definition->details().first()->reportItems().first());
}

// The runs of one colour along a row of pixels, left to right.
QList<QRgb> colourRuns(const QImage &image, int y, int from, int to)
{
    QList<QRgb> runs;
    for (int x = from; x < to; ++x) {
        // The alpha byte is masked off, so runs compare by colour alone and can be checked against
        // plain 0xRRGGBB values.
        const QRgb pixel = image.pixel(x, y) & 0xffffff;
        if (runs.isEmpty() || runs.last() != pixel)
            runs << pixel;
    }
    return runs;
}

// The texts an SVG drawing writes, joined.
QString svgTexts(const QByteArray &svg)
{
    QXmlStreamReader reader(svg);
    QString texts;
    // atEnd() also turns true on a parse error, so malformed input ends the loop with the texts
    // read so far.
    while (!reader.atEnd()) {
        // Child elements are included because a text element may wrap its characters in further
        // elements, on which readElementText() would otherwise raise an error.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("text"))
            texts += reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return texts.simplified();
}

// Works out a colour painted at alpha 128 on white. For 0xAAAAFF the red channel is (170 * 128 +
// 255 * 127) / 255 = 212, while blue stays 255, giving 0xD4D4FF.
QRgb halfOverWhite(QRgb colour)
{
    auto blend = [](int c) { return (c * 128 + 255 * 127) / 255; };
    return qRgb(blend(qRed(colour)), blend(qGreen(colour)), blend(qBlue(colour)));
}

// Allows a difference of 2 per channel for rounding in the painter's blending. Alpha is ignored,
// so masked pixels can be compared with qRgb() values, which are opaque.
bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 && qAbs(qBlue(a) - qBlue(b)) <= 2;
}

} // namespace

class TestPagrexGraphItem : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;

    // Runs the definition to PDF with the renderers; the page at kPdfDpi.
    QImage printed(const QString &xml, const PagrexLookupTables::ObjectTable &renderers, QString *pdf = nullptr,
                   const QVariantMap &parameters = QVariantMap())
    {
        // The counter gives each run its own file, so several runs in one test do not overwrite
        // each other's PDF.
        const QString file = m_dir.filePath(QStringLiteral("graph%1.pdf").arg(++m_files));
        Pagrex pagrex;
        for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
            pagrex.addParameter(it.key(), it.value());
        pagrex.reportDef()->lookups().setItemRenderers(renderers);
        pagrex.setReportXml(xml);
        pagrex.runReportToPdf(file);
        // A failed run is logged and returns a null image, which callers must check before reading
        // pixels; the path in pdf is then left as it was.
        if (!pagrex.lastRunSucceeded()) {
            qWarning() << pagrex.lastErrorMessage();
            return QImage();
        }
        if (pdf)
            *pdf = file;
        return pdfImage(file, kPdfDpi);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerPagrexItems();
        // Two rows, so a detail graph is painted twice, and values that follow the row can be told
        // from values fixed at the first.
        PagrexTestDataSource::registerSource(QStringLiteral("ds"), {QStringLiteral("c")},
                                             {{QStringLiteral("first")}, {QStringLiteral("second")}});
    }

    void sampleChartWithoutRenderer()
    {
        PagrexDef definition;
        QVERIFY(readInto(&definition, report(graph(QStringLiteral("classID=\"none\""), QStringLiteral("g-text")))));
        PagrexGraphItem *item = firstGraph(&definition);
        QCOMPARE(item->graphData()->typeId, 0);
        QCOMPARE(item->graphData()->classID, QString("none"));
        QVERIFY(!item->renderer());
        item->setText(QStringLiteral("sales"));
        // At 300 x 100 the ten sample bars are 30 pixels wide each, so x = 15, 45 and 75 are the
        // middles of the first three.
        item->setSceneSize(QSizeF(300, 100));

        QImage image(300, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            item->paint(&painter, nullptr, nullptr);
        }
        // Just above the frame every bar shows, in its colour at half strength.
        const QList<QRgb> runs = colourRuns(image, 97, 1, 299);
        // Neighbouring colours differ all along this list. Two equal ones side by side would merge
        // into one run in colourRuns() and break the count.
        const QList<QRgb> expected = {0xAAAAFF, 0xFFAAAA, 0xAAFFAA, 0xAAAAFF, 0xAAFFAA,
                                      0xFFAAAA, 0xAAAAFF, 0xFFAAAA, 0xAAFFAA, 0xAAAAFF};
        QCOMPARE(runs.size(), expected.size());
        for (int i = 0; i < runs.size(); ++i)
            QVERIFY2(near(runs.at(i), halfOverWhite(expected.at(i))), qPrintable(QString::number(i)));
        // The blue bars stand 0.8 high, the red 0.6, the green 0.4.
        QCOMPARE(image.pixel(15, 18) & 0xffffff, 0xffffffu);
        // Bars grow from the bottom of the 100 pixel height: 0.8 puts the blue top at y = 20, 0.6
        // the red one at 40 and 0.4 the green one at 60. The samples sit one or two pixels to
        // either side of these edges.
        QVERIFY(near(image.pixel(15, 21), halfOverWhite(0xAAAAFF)));
        QVERIFY(near(image.pixel(45, 41), halfOverWhite(0xFFAAAA)));
        QCOMPARE(image.pixel(75, 59) & 0xffffff, 0xffffffu);

        // Painting into an SVG keeps the caption as text, which can be compared exactly; in the
        // image it would only be pixels.
        QByteArray svg;
        QBuffer buffer(&svg);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(300, 100));
        {
            // The inner block ends the painter before svg is read, as the generator completes its
            // document only when painting ends.
            QPainter painter(&generator);
            item->paint(&painter, nullptr, nullptr);
        }
        QCOMPARE(svgTexts(svg), QString("CUSTOM DRAWING (sales)"));

        // Printed, the same item leaves the page blank.
        QString pdf;
        // The empty table means no renderer is found for the item. The run must still succeed,
        // with neither ink nor words on the page.
        const QImage page = printed(report(graph(QStringLiteral("classID=\"none\""), QStringLiteral("g-text"))), {}, &pdf);
        QVERIFY(!page.isNull());
        QVERIFY(inkBox(page, 250).isNull());
        QCOMPARE(pdfWords(pdf), QStringList());
    }

    // The painter column is the key of the one renderer that should paint, or empty if none
    // should.
    void rendererLookup_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QStringList>("registered");
        QTest::addColumn<QString>("painter");
        QTest::newRow("type id wins over class id") << "typeId=\"7\" classID=\"chart\"" << QStringList{"7", "chart"} << "7";
        // No renderer is registered under 7, so the class id decides; the one under 8 is there to
        // show that an unrelated number is not picked.
        QTest::newRow("class id without a type id renderer")
            << "typeId=\"7\" classID=\"chart\"" << QStringList{"chart", "8"} << "chart";
        // Without a typeId attribute the type is 0, and that 0 is looked up like any other type
        // id, ahead of the class id.
        QTest::newRow("type id 0 under \"0\"") << "classID=\"chart\"" << QStringList{"0", "chart"} << "0";
        QTest::newRow("empty class id") << "typeId=\"7\" classID=\"\"" << QStringList{"chart"} << "";
    }
    void rendererLookup()
    {
        QFETCH(QString, attributes);
        QFETCH(QStringList, registered);
        QFETCH(QString, painter);
        PagrexLookupTables::ObjectTable renderers;
        QHash<QString, RecordingRenderer *> byKey;
        for (const QString &key : registered) {
            // The renderers are owned by the test object, not by the run: their records are read
            // after printed() has destroyed its Pagrex.
            auto *renderer = new RecordingRenderer(QStringLiteral("ds"));
            renderer->setParent(this);
            renderers.insert(key, renderer);
            byKey.insert(key, renderer);
        }
        const QString xml = report(graph(attributes, QStringLiteral("the content")), 25);
        const QImage page = printed(xml, renderers);
        QVERIFY(!page.isNull());
        // Checked before the early return, so the case without an expected painter also proves
        // that the registered renderer stayed idle.
        for (auto it = byKey.constBegin(); it != byKey.constEnd(); ++it) {
            if (it.key() != painter)
                QVERIFY2(it.value()->paints.isEmpty(), qPrintable(it.key()));
        }
        if (painter.isEmpty()) {
            QVERIFY(inkBox(page, 250).isNull());
            return;
        }
        RecordingRenderer *used = byKey.value(painter);
        QCOMPARE(used->paints.size(), 2); // one per row
        const RecordingRenderer::Paint &first = used->paints.first();
        QCOMPARE(first.content, QString("the content"));
        QCOMPARE(first.itemId, QString("g1"));
        QVERIFY(first.hasSource);
        QCOMPARE(first.sourceId, QString("ds"));
        // The black fill covers the item's box on the page: 10, 5 mm, 40 x 20 mm.
        const QRect ink = inkBox(page, 128);
        // About 5.9 pixels per millimetre, so the left edge is expected near 59 and the top near
        // 29.5. The few pixels of tolerance cover rounding and blurred edges.
        const double pixelsPerMm = kPdfDpi / 25.4;
        QVERIFY2(qAbs(ink.left() - 10 * pixelsPerMm) <= 2, qPrintable(QString::number(ink.left())));
        QVERIFY2(qAbs(ink.top() - 5 * pixelsPerMm) <= 2, qPrintable(QString::number(ink.top())));
        QVERIFY2(qAbs(ink.width() - 40 * pixelsPerMm) <= 3, qPrintable(QString::number(ink.width())));
        // The second row's box sits one detail lower and is painted too.
        QVERIFY2(qAbs(ink.bottom() - 50 * pixelsPerMm) <= 3, qPrintable(QString::number(ink.bottom())));
    }

    // An id that matches no source must not stop the run: the renderer is still asked to paint,
    // with a null data source.
    void missingSourceLinksNull()
    {
        auto *renderer = new RecordingRenderer(QStringLiteral("nowhere"));
        renderer->setParent(this);
        QVERIFY(!printed(report(graph(QStringLiteral("classID=\"chart\""))), {{QStringLiteral("chart"), renderer}}).isNull());
        QVERIFY(!renderer->paints.isEmpty());
        QVERIFY(!renderer->paints.first().hasSource);
    }

    // The rows follow the order in which sizes are tried: the size for the content, then the size
    // for the output, then the designed width of 40 with the renderer's height of 33. An invalid
    // size passes the choice on.
    void autoHeight_data()
    {
        QTest::addColumn<QSizeF>("contentSize");
        QTest::addColumn<QSizeF>("outputSize");
        QTest::addColumn<int>("outputType");
        QTest::addColumn<QSizeF>("measured");
        QTest::addColumn<bool>("valid");
        const QSizeF none;
        QTest::newRow("size for the content") << QSizeF(12, 13) << QSizeF(50, 60) << 3 << QSizeF(12, 13) << true;
        QTest::newRow("size for the output") << none << QSizeF(50, 60) << 3 << QSizeF(50, 60) << true;
        QTest::newRow("both invalid: designed width, renderer's height") << none << none << 3 << QSizeF(40, 33) << true;
        // The size is worked out as in the row above, but it is not marked valid for this output
        // type, so it does not count as final.
        QTest::newRow("first pass measures but keeps measuring") << none << none << 14 << QSizeF(40, 33) << false;
    }
    void autoHeight()
    {
        QFETCH(QSizeF, contentSize);
        QFETCH(QSizeF, outputSize);
        QFETCH(int, outputType);
        PagrexDef definition;
        RecordingRenderer renderer;
        renderer.contentSize = contentSize;
        renderer.outputSize = outputSize;
        renderer.height = 33;
        definition.lookups().setItemRenderers({{QStringLiteral("chart"), &renderer}});
        QVERIFY(readInto(&definition, report(graph(QStringLiteral("classID=\"chart\" autoHeight=\"true\"")))));
        PagrexGraphItem *item = firstGraph(&definition);
        PagrexRecordingOutput output;
        output.setOutputType(outputType);
        // Calls the measuring step directly with a recording output, so only the output type set
        // above tells the item what kind of run it is in.
        item->adjustSize(&output);
        QTEST(item->itemData()->measuredSize, "measured");
        QTEST(item->itemData()->measuredSizeValid, "valid");

        // Without autoHeight nothing is measured.
        PagrexDef plain;
        plain.lookups().setItemRenderers({{QStringLiteral("chart"), &renderer}});
        QVERIFY(readInto(&plain, report(graph(QStringLiteral("classID=\"chart\"")))));
        firstGraph(&plain)->adjustSize(&output);
        // The expected value is a real 0 x 0, not the invalid default QSizeF. The renderer still
        // offers its sizes here, so a zero shows that the item did not take them.
        QCOMPARE(firstGraph(&plain)->itemData()->measuredSize, QSizeF(0, 0));
    }

    void parametersEvaluatedOnce()
    {
        auto *renderer = new RecordingRenderer;
        renderer->setParent(this);
        // One parameter for each kind of value: text from the data source, text around a report
        // parameter, text without tokens, and a number.
        const QString body = QStringLiteral("<par id=\"Row\" type=\"string\">$D{ds.c}</par>"
                                            "<par id=\"Who\" type=\"string\">by $P{Who}</par>"
                                            "<par id=\"Plain\" type=\"string\">no tokens</par>"
                                            "<par id=\"Size\" type=\"int\">5</par>");
        const QString xml = report(graph(QStringLiteral("classID=\"chart\" hasParameters=\"true\""), body), 25);
        QVERIFY(!printed(xml, {{QStringLiteral("chart"), renderer}}, nullptr, {{QStringLiteral("Who"), QStringLiteral("Ann")}})
                     .isNull());
        // Both rows must have painted, or the check that the first row's value stays would prove
        // nothing.
        QCOMPARE(renderer->paints.size(), 2);
        for (const RecordingRenderer::Paint &paint : qAsConst(renderer->paints)) {
            // The first row's value stays: the text holds no "$" any more.
            QCOMPARE(paint.parameters.value(QStringLiteral("Row")).toString(), QString("first"));
            QCOMPARE(paint.parameters.value(QStringLiteral("Who")).toString(), QString("by Ann"));
            QCOMPARE(paint.parameters.value(QStringLiteral("Plain")).toString(), QString("no tokens"));
            // The declared type decides the type of the variant: the renderer gets a number here,
            // not the text "5".
            QCOMPARE(paint.parameters.value(QStringLiteral("Size")).type(), QVariant::Int);
            QCOMPARE(paint.content, QString());
        }
    }

    // With this resource the text is a reference to a column and is resolved again for each row,
    // unlike the parameters in the test above, which keep their first value.
    void dataSourceContentFollowsRows()
    {
        auto *renderer = new RecordingRenderer;
        renderer->setParent(this);
        const QString xml = report(graph(QStringLiteral("classID=\"chart\" resource=\"datasource\""), QStringLiteral("ds.c")), 25);
        QVERIFY(!printed(xml, {{QStringLiteral("chart"), renderer}}).isNull());
        QCOMPARE(renderer->paints.size(), 2);
        QCOMPARE(renderer->paints.at(0).content, QString("first"));
        QCOMPARE(renderer->paints.at(1).content, QString("second"));
        // The reference stays the item's text.
        QCOMPARE(renderer->paints.at(1).itemText, QString("ds.c"));
    }

    // The written column is a regular expression. Its [^>]* skips attributes a case does not care
    // about, while the ones spelled out must appear in that order.
    void definitionRoundTrip_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("written");
        // The input has no classID, so the one expected in the output is the item's default.
        QTest::newRow("static content")
            << "typeId=\"3\"" << "pie of sales" << "<graph id=\"g1\" typeId=\"3\"[^>]* classID=\"none\">pie of sales</graph>";
        QTest::newRow("data-source reference")
            << "classID=\"chart\" resource=\"datasource\"" << "ds.c"
            << "<graph id=\"g1\"[^>]* resource=\"datasource\" classID=\"chart\">ds.c</graph>";
        QTest::newRow("static with parameters writes no text")
            << "classID=\"chart\" hasParameters=\"true\"" << "<par id=\"Who\" type=\"string\">Ann</par>"
            << "<graph id=\"g1\"[^>]* classID=\"chart\" hasParameters=\"true\"><par[^>]*>Ann</par></graph>";
        // The body "Who" is read but must not be written back, which leaves a self-closing
        // element.
        QTest::newRow("parameter resource keeps no text")
            << "classID=\"chart\" resource=\"param\"" << "Who" << "<graph id=\"g1\"[^>]* resource=\"param\" classID=\"chart\"/>";
    }
    void definitionRoundTrip()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, body);
        QFETCH(QString, written);
        PagrexDef definition;
        QVERIFY(readInto(&definition, report(graph(attributes, body))));
        // The qualifier is needed because the fetched variable named written hides the helper of
        // the same name.
        const QString document = ItemsTest::written(&definition);
        // The lazy match ends at the first "/>" or "</graph>". A self-closing par inside the graph
        // would cut the element short, so the case with a parameter gives it a value.
        const QRegularExpression element(QStringLiteral("<graph\\b.*?(/>|</graph>)"),
                                         QRegularExpression::DotMatchesEverythingOption);
        QString text = element.match(document).captured(0);
        // Removes only the white space between tags, so indentation does not matter while the text
        // inside elements is still compared exactly.
        text.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
        QVERIFY2(QRegularExpression(QStringLiteral("^") + written + QStringLiteral("$")).match(text).hasMatch(),
                 qPrintable(text));
    }

    // The two graphs differ only in their parameters. Having one makes the content dynamic even
    // when its value is a constant like 1.
    void dynamicWithParameters()
    {
        PagrexDef definition;
        QVERIFY(readInto(&definition, report(graph(QStringLiteral("classID=\"none\"")) +
                                                graph(QStringLiteral("classID=\"none\" hasParameters=\"true\""),
                                                      QStringLiteral("<par id=\"A\" type=\"int\">1</par>")))));
        const QList<PagrexItem *> items = definition.details().first()->reportItems();
        QCOMPARE(items.size(), 2);
        QVERIFY(!items.at(0)->hasDynamicContent());
        QVERIFY(items.at(1)->hasDynamicContent());
    }

    // Without a renderer the page header is accepted. The renderer is registered after the
    // definition has been read, so the item has to look it up when asked rather than keep an
    // earlier result.
    void supportedSections()
    {
        PagrexDef definition;
        QVERIFY(readInto(&definition, report(graph(QStringLiteral("classID=\"chart\"")))));
        PagrexGraphItem *item = firstGraph(&definition);
        QVERIFY(item->isSupportedInSection(PagrexSection::PageHeader));
        RecordingRenderer renderer;
        renderer.refused = {PagrexSection::PageHeader};
        definition.lookups().setItemRenderers({{QStringLiteral("chart"), &renderer}});
        QVERIFY(!item->isSupportedInSection(PagrexSection::PageHeader));
        QVERIFY(item->isSupportedInSection(PagrexSection::Detail));
    }

    // In the designer there are no rows to read, so the renderer gets the reference "ds.c" itself
    // and not a value from the source. The item must also have linked itself to the renderer by
    // then.
    void designerHandsTextToRenderer()
    {
        PagrexDef definition;
        RecordingRenderer renderer;
        definition.lookups().setItemRenderers({{QStringLiteral("chart"), &renderer}});
        QVERIFY(readInto(&definition, report(graph(QStringLiteral("classID=\"chart\" resource=\"datasource\""),
                                                   QStringLiteral("ds.c")))));
        PagrexGraphItem *item = firstGraph(&definition);
        item->setDefaultForEditor();
        // The editor default replaces the designed 40 x 20 mm box, and the image below is made to
        // match it.
        QCOMPARE(item->sceneSize(), QSizeF(30, 30));
        QImage image(30, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        item->paint(&painter, nullptr, nullptr);
        QCOMPARE(renderer.designerTexts, QStringList{"ds.c"});
        QCOMPARE(renderer.item(), static_cast<PagrexItem *>(item));
    }
};

// Supplies main() with the application object. The moc include after it is needed because the
// Q_OBJECT class is declared in a source file rather than a header.
QTEST_MAIN(TestPagrexGraphItem)
#include "tst_pagrexgraphitem.moc"
