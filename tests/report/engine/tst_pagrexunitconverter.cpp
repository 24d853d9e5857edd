#include "report/engine/pagrexunitconverter.h"

#include <QtTest>

#include <limits>

class tst_PagrexUnitConverter : public QObject
{
    Q_OBJECT
private slots:
    void mmToPixel_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("mm");
        QTest::addColumn<int>("pixels");
        QTest::newRow("254 dpi, quarter mm") << 254.0 << 0.25 << 3;
        QTest::newRow("254 dpi, negative half goes up") << 254.0 << -0.25 << -2;
        QTest::newRow("254 dpi, 10 mm") << 254.0 << 10.0 << 100;
        QTest::newRow("254 dpi, below a negative half") << 254.0 << -0.26 << -3;
        QTest::newRow("120 dpi, 10 mm") << 120.0 << 10.0 << 47;
        QTest::newRow("120 dpi, one inch tenth") << 120.0 << 2.54 << 12;
    }
    void mmToPixel()
    {
        QFETCH(double, dpi);
        QFETCH(double, mm);
        QFETCH(int, pixels);
        const PagrexUnitConverter converter = PagrexUnitConverter::initWithDpi(dpi);
        QCOMPARE(converter.mmToPixel(mm), pixels);
        QCOMPARE(converter.mmToPixelPoint(QPointF(mm, mm)), QPoint(pixels, pixels));
        QCOMPARE(converter.mmToPixelSize(QSizeF(mm, mm)), QSize(pixels, pixels));
    }

    // Template numbers far off any page end at the largest page length
    // before a pixel count is made of them; not a number is none.
    void hostileNumbers_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<double>("clamped");
        const double inf = std::numeric_limits<double>::infinity();
        const double largest = PagrexUnitConverter::kLargestMm;
        QTest::newRow("1e9") << 1e9 << largest;
        QTest::newRow("2^31") << 2147483648.0 << largest;
        QTest::newRow("1e23") << 1e23 << largest;
        QTest::newRow("1e308") << 1e308 << largest;
        QTest::newRow("-1e308") << -1e308 << -largest;
        QTest::newRow("inf") << inf << largest;
        QTest::newRow("-inf") << -inf << -largest;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0.0;
        QTest::newRow("a real A4 height") << 297.0 << 297.0;
    }
    void hostileNumbers()
    {
        QFETCH(double, mm);
        QFETCH(double, clamped);
        QCOMPARE(PagrexUnitConverter::clampedMm(mm), clamped);
        for (const double dpi : {72.0, 120.0, 1200.0, 4800.0}) {
            const PagrexUnitConverter converter = PagrexUnitConverter::initWithDpi(dpi);
            const PagrexUnitConverter reference = PagrexUnitConverter::initWithDpi(dpi);
            QCOMPARE(converter.mmToPixel(mm), reference.mmToPixel(clamped));
            QCOMPARE(converter.mmToPixelF(mm), clamped * dpi / PagrexUnitConverter::kMmPerInch);
            QCOMPARE(converter.mmToPixelSize(QSizeF(mm, mm)).width(), converter.mmToPixel(clamped));
        }
    }

    void unroundedConversions()
    {
        const PagrexUnitConverter converter = PagrexUnitConverter::initWithDpi(254);
        QCOMPARE(converter.mmToPixelF(0.25), 2.5);
        QCOMPARE(converter.pixelToMm(1), 0.1);
        QCOMPARE(converter.pixelToMmF(10), 1.0);
        QCOMPARE(converter.pixelToMmSize(QSizeF(100, 50)), QSizeF(10, 5));
        QCOMPARE(converter.pixelToMmPoint(QPointF(-100, 20)), QPointF(-10, 2));
    }

    // main() pins the screen to 96 dpi unless CTest runs the 144-dpi variant.
    void defaultResolution()
    {
        const int screen = qEnvironmentVariableIntValue("QT_FONT_DPI");
        QCOMPARE(PagrexUnitConverter::screenDpi(), screen);
        const PagrexUnitConverter converter;
        QCOMPARE(converter.dpi(), screen == 96 ? 120.0 : double(screen));
        QCOMPARE(converter.dpiToScreenRatio(), converter.dpi() / screen);
        QCOMPARE(PagrexUnitConverter::initWithDpi(72).dpi(), 72.0);
        PagrexUnitConverter changed;
        changed.setDpi(50);
        QCOMPARE(changed.dpi(), 50.0);
    }
};

int main(int argc, char **argv)
{
    // The offscreen screen's own logical dpi differs between builds.
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    tst_PagrexUnitConverter test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pagrexunitconverter.moc"
