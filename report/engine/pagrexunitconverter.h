#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QSizeF>

// Converts report millimetres to device pixels and back at one resolution.
// A small value type: every output holds one for its device.
class PagrexUnitConverter
{
public:
    static constexpr double kMmPerInch = 25.4;
    static constexpr double kMinimumDefaultDpi = 120.0;
    // No page, label or endless roll is longer than ten metres; a template
    // number beyond it is a broken or hostile template, and in range every
    // pixel count stays an int at any printer's resolution.
    static constexpr double kLargestMm = 10000.0;

    // A template's length in millimetres within ±kLargestMm; not a number
    // gives 0, infinities the nearest end.
    static double clampedMm(double mm);

    // The screen's logical resolution, but never below 120 dpi.
    PagrexUnitConverter();
    // A converter for exactly this resolution (no lower limit).
    static PagrexUnitConverter initWithDpi(double dpi);

    double dpi() const { return m_dpi; }
    void setDpi(double dpi) { m_dpi = dpi; }

    // Logical horizontal dpi of the application's desktop screen.
    static int screenDpi();
    double dpiToScreenRatio() const;

    // Rounded to whole pixels, halves towards positive infinity.
    int mmToPixel(double mm) const;
    double mmToPixelF(double mm) const;
    QPoint mmToPixelPoint(const QPointF &mm) const;
    QSize mmToPixelSize(const QSizeF &mm) const;

    double pixelToMm(double pixels) const;
    double pixelToMmF(int pixels) const;
    QPointF pixelToMmPoint(const QPointF &pixels) const;
    QSizeF pixelToMmSize(const QSizeF &pixels) const;

private:
    static int roundHalfUp(double v);

    double m_dpi;
};
