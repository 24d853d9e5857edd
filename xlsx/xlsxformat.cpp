/*
 * Compares and hashes cell formats by value, so that equal formats can share one key; the colour
 * setters bring colours into a single form first, which both operations rely on.
 */
#include "xlsx/xlsxformat.h"

#include <QHash>

namespace {

// Only the RGB part reaches the workbook, so alpha must not make two
// formats differ.
QColor opaque(const QColor &color)
{
    // An invalid colour becomes the default one, so two unset colours compare equal.
    if (!color.isValid())
        return QColor();
    return QColor(color.red(), color.green(), color.blue());
}

} // namespace

void XlsxFormat::setPatternBackgroundColor(const QColor &color)
{
    m_background = opaque(color);
}

void XlsxFormat::setFontColor(const QColor &color)
{
    m_fontColor = opaque(color);
}

bool XlsxFormat::isEmpty() const
{
    return m_alignment == AlignGeneral && m_sNumberFormat.isEmpty() && !m_background.isValid()
        && !m_fontColor.isValid() && !m_bUnderline;
}

bool XlsxFormat::operator==(const XlsxFormat &other) const
{
    return m_alignment == other.m_alignment && m_sNumberFormat == other.m_sNumberFormat
        && m_background == other.m_background && m_fontColor == other.m_fontColor
        && m_bUnderline == other.m_bUnderline;
}

uint qHash(const XlsxFormat &format, uint seed)
{
    const QRgb background = format.patternBackgroundColor().isValid() ? format.patternBackgroundColor().rgb() : 0;
    const QRgb font = format.fontColor().isValid() ? format.fontColor().rgb() : 0;
    // The differing seeds keep equal fill and font colours from cancelling out in the XOR; 0x100
    // lies above the alignment values 0 to 3.
    return qHash(format.numberFormat(), seed) ^ qHash(background, seed + 1) ^ qHash(font, seed + 2)
        ^ uint(format.horizontalAlignment()) ^ (format.fontUnderline() ? 0x100u : 0u);
}
