/*
 * Checks the behaviour shared by report items through a small text item. Most tests build the item
 * on the stack, set its fields directly through itemData() and then ask the item for a result. The
 * creator tests go through the PagrexItemCreators table instead, which is reached by static calls,
 * so what one test registers is still there for the next unless it is removed.
 */
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexsection.h"

#include "support/report/pagrextesttextitem.h"

#include <QtTest>

// QtTest runs each private slot as a test; a slot whose name ends in _data fills the rows for its
// namesake, which then runs once per row.
class tst_PagrexItem : public QObject
{
    Q_OBJECT
private slots:
    void dataDefaults()
    {
        // Declared before the item so that it is destroyed after it; the item keeps the plain
        // pointer that is compared below.
        PagrexDef definition;
        PagrexTestTextItem item(&definition);
        const PagrexItemData *data = item.itemData();
        QCOMPARE(data->itemType, PagrexTestTextItem::kType);
        QCOMPARE(data->reportDef, &definition);
        QCOMPARE(data->id(), QString("0"));
        QCOMPARE(data->dataType(), int(PagrexData::Cust));
        QCOMPARE(data->resource, int(PagrexStaticResource));
        QVERIFY(data->printable);
        QVERIFY(!data->measuredSizeValid);
        QVERIFY(!data->constantValue);
        QCOMPARE(data->measuredSize, QSizeF(0, 0));
        // A default QSizeF is (-1, -1) and invalid, while the measured size starts at a valid (0,
        // 0) and so needs measuredSizeValid beside it.
        QVERIFY(!data->zoneSize.isValid());
        QVERIFY(!data->section);
        QVERIFY(!data->director);
        QCOMPARE(data->tagName, QString("testtext"));
        QVERIFY(!item.handles().storedSize().isValid());
        QCOMPARE(item.handles().active(), 10);
    }

    void constructorFlags()
    {
        PagrexTestTextItem item(nullptr);
        QVERIFY(item.acceptHoverEvents());
        QVERIFY(item.flags() & QGraphicsItem::ItemIsMovable);
        QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
        QVERIFY(item.flags() & QGraphicsItem::ItemSendsGeometryChanges);
    }

    // Resources fed by a data source or a parameter are dynamic. A plain file is not, but the same
    // resource becomes dynamic once isTemplate is set. An expression resource alone does not
    // count.
    void dynamicContent_data()
    {
        QTest::addColumn<int>("resource");
        QTest::addColumn<bool>("isTemplate");
        QTest::addColumn<bool>("dynamic");
        QTest::newRow("static") << int(PagrexStaticResource) << false << false;
        QTest::newRow("data source") << int(PagrexDataSourceResource) << false << true;
        QTest::newRow("file") << int(PagrexFileResource) << false << false;
        QTest::newRow("file from data source") << int(PagrexFileFromDataSourceResource) << false << true;
        QTest::newRow("parameter") << int(PagrexParameterResource) << false << true;
        QTest::newRow("url") << int(PagrexUrlResource) << false << false;
        QTest::newRow("url from data source") << int(PagrexUrlFromDataSourceResource) << false << true;
        QTest::newRow("template file") << int(PagrexFileResource) << true << true;
        QTest::newRow("expression") << int(PagrexExpressionResource) << false << false;
    }
    void dynamicContent()
    {
        QFETCH(int, resource);
        QFETCH(bool, isTemplate);
        QFETCH(bool, dynamic);
        PagrexTestTextItem item(nullptr);
        item.itemData()->resource = resource;
        item.itemData()->isTemplate = isTemplate;
        QCOMPARE(item.hasDynamicContent(), dynamic);
    }

    void plainAnswers()
    {
        PagrexTestTextItem item(nullptr);
        item.setText("Serial", "hu");
        QCOMPARE(item.text(), QString("Serial"));
        item.setCanBreak(true);
        item.setPinToLeft(true);
        QVERIFY(item.canBreak());
        QVERIFY(item.pinToLeft());
        QVERIFY(!item.pinToRight());
        QVERIFY(!item.isEmpty());
        // Being allowed to break is not enough for a continuation: nothing has been split yet, so
        // the next piece has height 0.
        QVERIFY(!item.hasContinuation());
        QCOMPARE(item.nextPieceHeight(50, nullptr), 0.0);
        QVERIFY(item.hasRectGeometry());
        QVERIFY(item.isSupportedInSection(PagrexSection::PageFooter));
        QCOMPARE(item.availableResources(), QList<int>{0});
        QCOMPARE(PagrexItemHandles::minimumFrame(), QSizeF(12, 12));

        item.setPaintRect(QRectF(1, 2, 30, 40));
        QCOMPARE(item.paintRect(), QRectF(1, 2, 30, 40));
        QVERIFY(!item.hasParameters());
        item.itemData()->parameters.insert("series", 3);
        QVERIFY(item.hasParameters());
        QCOMPARE(item.parameters().value("series"), QVariant(3));

        PagrexDef other;
        item.setReportDef(&other);
        QCOMPARE(item.itemData()->reportDef, &other);
    }

    // Applying subtracts the offset and removing adds it back: y goes 30 - 25 = 5, then 5 + 25 =
    // 30. The stored zoneOffset has to survive the first call, or the second could not restore the
    // position.
    void zoneOffsetRoundTrip()
    {
        PagrexTestTextItem item(nullptr);
        item.itemData()->pos = QPointF(10, 30);
        item.itemData()->zoneOffset = QPointF(0, 25);
        item.applyZoneOffset();
        QCOMPARE(item.itemData()->pos, QPointF(10, 5));
        item.removeZoneOffset();
        QCOMPARE(item.itemData()->pos, QPointF(10, 30));
    }

    void creatorTable_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("created");
        QTest::newRow("registered kind") << "testtext" << true;
        QTest::newRow("chart is passed over") << "chart" << false;
        QTest::newRow("unknown tag") << "sparkline" << false;
        QTest::newRow("tags are exact") << "TestText" << false;
    }
    void creatorTable()
    {
        QFETCH(QString, tag);
        QFETCH(bool, created);
        // Done for every row, so the null results come from the tag lookup and not from an empty
        // table. Registering the same kind repeatedly must therefore do no harm.
        PagrexTestTextItem::registerKind();
        PagrexDef definition;
        PagrexItem *item = PagrexItemCreators::create(tag, &definition);
        QCOMPARE(item != nullptr, created);
        if (item) {
            QCOMPARE(item->itemData()->reportDef, &definition);
            // The caller owns what create() returns, and frees it here while the definition still
            // exists.
            delete item;
        }
    }

    void chartCannotBeRegistered()
    {
        // The explicit return type makes the lambda yield the base pointer instead of a
        // PagrexTestTextItem pointer.
        const auto creator = [](PagrexDef *d) -> PagrexItem * { return new PagrexTestTextItem(d); };
        // The tag "chart" is refused with false and stays without a creator, while another tag is
        // accepted with the very same function.
        QVERIFY(!PagrexItemCreators::registerCreator("chart", creator));
        QVERIFY(!PagrexItemCreators::create("chart", nullptr));
        QVERIFY(PagrexItemCreators::registerCreator("other", creator));
        QVERIFY(PagrexItemCreators::hasCreator("other"));
        // Takes the entry out of the shared table again, so later tests do not find it.
        PagrexItemCreators::unregisterCreator("other");
        QVERIFY(!PagrexItemCreators::create("other", nullptr));
    }

    void metricGeometryFromScene()
    {
        PagrexTestTextItem item(nullptr);
        // At 120 dpi a scene unit is 25.4 / 120 mm: x 120 gives 25.4 and y 60 gives 12.7, while
        // 240 x 12 gives 50.8 x 2.54.
        item.setPos(120, 60);
        item.itemData()->sceneSize = QSizeF(240, 12);
        item.updateMetricGeometry();
        // The default converter works at 120 dpi on the 96-dpi offscreen screen.
        QCOMPARE(item.itemData()->pos, QPointF(25.4, 12.7));
        QCOMPARE(item.itemData()->size, QSizeF(50.8, 2.54));
        QCOMPARE(item.printSize(), QSizeF(50.8, 2.54));
    }
};

// The include that follows is needed because a Q_OBJECT class defined in a .cpp file gets its
// meta-object code from there; without it the program does not link.
QTEST_MAIN(tst_PagrexItem)
#include "tst_pagrexitem.moc"
