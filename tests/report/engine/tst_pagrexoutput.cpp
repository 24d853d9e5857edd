/*
 * Checks the page selection, rotation, run flags and defaults of report outputs. A minimal output
 * that owns an image stands in for a real target, since the base class has functions that must be
 * overridden. Page tests work through pageSelection(), where a non-empty page list decides and an
 * empty one falls back to the first and last page. The null output is built over another output,
 * sharing its device and resolution but accepting none of the pages tried.
 */
#include "report/engine/pagrexnulloutput.h"
#include "report/engine/pagrexoutput.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// The smallest painter output: draws on an image of its own.
class ImageTestOutput : public PagrexOutput
{
public:
    ImageTestOutput()
        : m_image(10, 10, QImage::Format_ARGB32)
    {
        setOutputType(ImageOutput);
    }
    bool setup() override { return true; }
    void cleanup() override {}
    void begin() override {}
    void end() override {}
    void newPage() override {}
    // The function is const, so m_image is const here, yet a painter needs a device it can change;
    // hence the cast. The image belongs to this object, so the pointer is good only while the
    // output lives.
    QPaintDevice *device() const override { return const_cast<QImage *>(&m_image); }

private:
    QImage m_image;
};

} // namespace

class tst_PagrexOutput : public QObject
{
    Q_OBJECT

private slots:
    // Empty parts are dropped and a descending range such as 7-5 yields no pages, which leaves the
    // list empty and the default range 1 to 99999 in force. Where both are tried, page 0 gets the
    // same answer as page 1: accepted with "1,3,5-7", rejected with "2-2".
    void pageList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("list");
        QTest::addColumn<QList<int>>("in");
        QTest::addColumn<QList<int>>("out");
        QTest::newRow("pages and a range") << "1,3,5-7" << QList<int>{1, 3, 5, 6, 7}
                                           << QList<int>{0, 1, 3, 5, 6, 7} << QList<int>{2, 4, 8};
        QTest::newRow("empty parts") << ",2,,4," << QList<int>{2, 4} << QList<int>{2, 4}
                                     << QList<int>{0, 1, 3};
        QTest::newRow("2-2") << "2-2" << QList<int>{2} << QList<int>{2} << QList<int>{0, 1, 3};
        QTest::newRow("7-5 adds nothing") << "7-5" << QList<int>() << QList<int>{0, 1, 6, 99999}
                                          << QList<int>{100000};
        QTest::newRow("empty text") << "" << QList<int>() << QList<int>{1, 99999}
                                    << QList<int>{-1, 100000};
    }
    void pageList()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, list);
        QFETCH(QList<int>, in);
        QFETCH(QList<int>, out);
        ImageTestOutput output;
        output.pageSelection().setPageList(text);
        QCOMPARE(output.pageSelection().pageList(), list);
        // The page number is passed as the failure message, because a failing line inside a loop
        // would not tell which page it was.
        for (int page : in)
            QVERIFY2(output.pageSelection().pageInRange(page), qPrintable(QString::number(page)));
        for (int page : out)
            QVERIFY2(!output.pageSelection().pageInRange(page), qPrintable(QString::number(page)));
        // Setting a list leaves the range itself untouched, so it is ready for use when the list
        // is emptied.
        QCOMPARE(output.pageSelection().firstPage(), 1);
        QCOMPARE(output.pageSelection().lastPage(), 99999);
    }

    void pageListClearedByEmptyText()
    {
        ImageTestOutput output;
        output.pageSelection().setPageList("4");
        // If the 4 survived this call, page 1 would be rejected below, and so would page 3 after
        // the range is set.
        output.pageSelection().setPageList("");
        QVERIFY(output.pageSelection().pageInRange(1));
        output.pageSelection().setPageRange(2, 3);
        QVERIFY(!output.pageSelection().pageInRange(0));
        QVERIFY(output.pageSelection().pageInRange(3));
    }

    void nullOutput()
    {
        // Declared before the null output, which is given a pointer to it, so it outlives it.
        ImageTestOutput real;
        real.setResolution(300);
        PagrexNullOutput null(&real);
        QCOMPARE(null.outputType(), int(PagrexOutput::NullOutput));
        QCOMPARE(null.resolution(), 300);
        QCOMPARE(null.device(), real.device());
        QVERIFY(null.setup());
        for (int page : {0, 1, 2, 500, 99999})
            QVERIFY(!null.pageSelection().pageInRange(page));
        // Even an explicit list cannot make the null output accept a page.
        null.pageSelection().setPageList("1-3");
        QVERIFY(!null.pageSelection().pageInRange(2));
    }

    void rotation_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<bool>("rotated");
        QTest::newRow("45") << 45 << false;
        QTest::newRow("0") << 0 << false;
        QTest::newRow("90") << 90 << true;
        QTest::newRow("-90") << -90 << true;
        QTest::newRow("360") << 360 << false;
    }
    void rotation()
    {
        QFETCH(int, degrees);
        QFETCH(bool, rotated);
        ImageTestOutput output;
        // 254 dpi is exactly 10 pixels per millimetre, so 210 x 297 mm comes out in whole pixels.
        output.setResolution(254);
        output.setRotation(degrees);
        QCOMPARE(output.isRotated(), rotated);
        QImage image(4, 4, QImage::Format_ARGB32);
        QPainter painter(&image);
        // A transform set beforehand shows what becomes of it: it stays as it is without rotation,
        // but must leave no trace in the rotated origin, which would otherwise be shifted.
        painter.translate(1, 1);
        output.applyRotation(&painter);
        if (!rotated) {
            QCOMPARE(painter.transform(), QTransform::fromTranslate(1, 1));
            return;
        }
        // A4 portrait at 254 dpi is 2100 x 2970 pixels; the transform replaces the old one.
        const QPointF origin = painter.transform().map(QPointF(0, 0));
        // The turned page is 2970 wide and 2100 high. At 90 degrees its origin lies at the top
        // right and x runs down; at -90 it lies at the bottom left and x runs up.
        QCOMPARE(origin, degrees == 90 ? QPointF(2970, 0) : QPointF(0, 2100));
        // Subtracting the origin leaves only the direction of the x axis.
        QCOMPARE(painter.transform().map(QPointF(10, 0)) - origin,
                 degrees == 90 ? QPointF(0, 10) : QPointF(0, -10));
    }

    void endlessFromOptions()
    {
        ImageTestOutput output;
        PagrexReportOptions options;
        output.setReportOptions(options);
        QVERIFY(!output.runFlags().endless);
        options.setEndless(true);
        options.setName("copied");
        output.setReportOptions(options);
        QVERIFY(output.runFlags().endless);
        QCOMPARE(output.reportOptions().name(), QString("copied"));
        // Options can switch endless on but not off again: the flag set by the earlier call stays.
        options.setEndless(false);
        output.setReportOptions(options);
        QVERIFY(output.runFlags().endless);
    }

    void defaults()
    {
        ImageTestOutput output;
        QCOMPARE(output.copies(), 1);
        QVERIFY(output.autoDelete());
        QVERIFY(!output.runFlags().endless);
        QVERIFY(!output.runFlags().batchMode);
        QCOMPARE(output.layoutMode(), int(PagrexOutput::PagedLayout));
        QVERIFY(!output.painter());
        // The cast drops any fraction of the converter's dpi and gives both sides the same type.
        QCOMPARE(output.resolution(), int(PagrexUnitConverter().dpi()));
    }
};

// This expands to a main() of its own, so the test must be built as a separate program.
QTEST_MAIN(tst_PagrexOutput)
#include "tst_pagrexoutput.moc"
