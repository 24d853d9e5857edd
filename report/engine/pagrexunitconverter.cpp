#include "report/engine/pagrexunitconverter.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Used when there is no screen to ask (no GUI application yet).
constexpr int kFallbackScreenDpi = 96;
// Kept off the int ends so that the rounding below cannot step past them.
constexpr double kLargestPixel = double(INT_MAX / 2);
}

double PagrexUnitConverter::clampedMm(double mm)
{
    if (std::isnan(mm))
        return 0.0;
    return std::max(-kLargestMm, std::min(mm, kLargestMm));
}

PagrexUnitConverter::PagrexUnitConverter()
    : m_dpi(std::max(double(screenDpi()), kMinimumDefaultDpi))
{
}

PagrexUnitConverter PagrexUnitConverter::initWithDpi(double dpi)
{
    PagrexUnitConverter converter;
    converter.m_dpi = dpi;
    return converter;
}

int PagrexUnitConverter::screenDpi()
{
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen)
        return kFallbackScreenDpi;
    return qRound(screen->logicalDotsPerInchX());
}

double PagrexUnitConverter::dpiToScreenRatio() const
{
    return m_dpi / screenDpi();
}

// Rounded values at half-pixel borders depend on this exact order of the
// arithmetic (multiply by dpi first), so both directions keep it.
int PagrexUnitConverter::mmToPixel(double mm) const
{
    return roundHalfUp(clampedMm(mm) * m_dpi / kMmPerInch);
}

double PagrexUnitConverter::mmToPixelF(double mm) const
{
    return clampedMm(mm) * m_dpi / kMmPerInch;
}

QPoint PagrexUnitConverter::mmToPixelPoint(const QPointF &mm) const
{
    return QPoint(mmToPixel(mm.x()), mmToPixel(mm.y()));
}

QSize PagrexUnitConverter::mmToPixelSize(const QSizeF &mm) const
{
    return QSize(mmToPixel(mm.width()), mmToPixel(mm.height()));
}

double PagrexUnitConverter::pixelToMm(double pixels) const
{
    return pixels / m_dpi * kMmPerInch;
}

double PagrexUnitConverter::pixelToMmF(int pixels) const
{
    return pixels / m_dpi * kMmPerInch;
}

QPointF PagrexUnitConverter::pixelToMmPoint(const QPointF &pixels) const
{
    return QPointF(pixelToMm(pixels.x()), pixelToMm(pixels.y()));
}

QSizeF PagrexUnitConverter::pixelToMmSize(const QSizeF &pixels) const
{
    return QSizeF(pixelToMm(pixels.width()), pixelToMm(pixels.height()));
}

// -2.5 gives -2, -2.6 gives -3: negative values are shifted to the positive
// side before the half is added, so halves always go up.
int PagrexUnitConverter::roundHalfUp(double v)
{
    if (std::isnan(v))
        return 0;
    v = std::max(-kLargestPixel, std::min(v, kLargestPixel));
    if (v >= 0)
        return int(v + 0.5);
    const int k = int(v - 1);
    return int(v - k + 0.5) + k;
}
