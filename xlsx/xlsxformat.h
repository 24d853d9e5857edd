#pragma once

#include <QColor>
#include <QString>

// How one workbook cell looks. A value type: make one per cell if that is
// convenient; XlsxDocument turns equal formats into one stored format.
// A default-constructed format is empty and leaves the cell at Excel's
// defaults.
class XlsxFormat
{
public:
    enum HorizontalAlignment {
        AlignGeneral,  // Excel's default: text left, numbers right
        AlignLeft,
        AlignHCenter,
        AlignRight
    };

    XlsxFormat() = default;

    HorizontalAlignment horizontalAlignment() const { return m_alignment; }
    void setHorizontalAlignment(HorizontalAlignment alignment) { m_alignment = alignment; }

    // An Excel number format code such as "#,##0.00" or "yyyy-mm-dd".
    QString numberFormat() const { return m_sNumberFormat; }
    void setNumberFormat(const QString &sFormat) { m_sNumberFormat = sFormat; }

    // A solid fill of this colour; an invalid colour means no fill.
    QColor patternBackgroundColor() const { return m_background; }
    void setPatternBackgroundColor(const QColor &color);

    // An invalid colour keeps the default font colour.
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);

    // Single underline.
    bool fontUnderline() const { return m_bUnderline; }
    void setFontUnderline(bool bUnderline) { m_bUnderline = bUnderline; }

    bool isEmpty() const;
    bool operator==(const XlsxFormat &other) const;
    bool operator!=(const XlsxFormat &other) const { return !(*this == other); }

private:
    HorizontalAlignment m_alignment = AlignGeneral;
    QString m_sNumberFormat;
    QColor m_background;
    QColor m_fontColor;
    bool m_bUnderline = false;
};

uint qHash(const XlsxFormat &format, uint seed = 0);
