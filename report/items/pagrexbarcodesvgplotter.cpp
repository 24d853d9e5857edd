/*
 * Turns an encoded zint symbol into SVG text, appended piece by piece to one buffer. prepare()
 * first copies and clamps what it needs from the symbol, checks the colours and derives heights,
 * widths and offsets; the drawing steps then work in modules and multiply by the scale as they
 * write. Their order matters: plotRows() finds the add-on baseline that the digit steps use, and
 * these set m_textDone, which keeps plotClosingText() from writing the text again. The buffer and
 * that flag are not reset, so one plotter makes one drawing.
 */
#include "report/items/pagrexbarcodesvgplotter.h"

#include "report/items/pagrexbarcodeitem.h"

#include <zint.h>

#include <QtMath>

namespace {

// Symbology numbers, compared with symbol->symbology. The composite forms 130, 135 and 136 share
// the layout of 13, 34 and 37.
constexpr int kEan = 13;
constexpr int kUpcA = 34;
constexpr int kUpcE = 37;
constexpr int kIsbn = 69;
constexpr int kEanComposite = 130;
constexpr int kUpcAComposite = 135;
constexpr int kUpcEComposite = 136;
constexpr int kMaxiCode = PagrexBarcodeItem::kMaxiCode;
constexpr int kCodablockF = 74;
// Bits of output_options, tested as masks, so both can be set at once.
constexpr int kBindFlag = 2;
constexpr int kBoxFlag = 4;
// A MaxiCode symbol is 74 by 72 modules whatever it holds.
constexpr int kMaxiCodeWidth = 74;
constexpr int kMaxiCodeHeight = 72;
// Both limits come from zint's own array sizes, so they follow the zint.h the program is built
// with. A row of 20 bytes, say, would hold 160 modules.
constexpr int kMaxRows = int(sizeof(zint_symbol::row_height) / sizeof(float));
constexpr int kMaxColumns = int(sizeof(zint_symbol::encoded_data[0])) * 8;
// Quiet zone an EAN-13 or UPC symbol gets when none is asked for, in modules.
constexpr int kUpcQuietZone = 10;
// Modules added below the bars when there is text to write.
constexpr int kTextOffset = 9;
constexpr int kDefaultHeight = 50;
const char kFixedDescription[] = "Pagrex generated symbol";

// QByteArray::number() writes a decimal point whatever the locale, as SVG requires; 3 becomes
// 3.00.
QByteArray fixed2(double value)
{
    return QByteArray::number(value, 'f', 2);
}

// Works character by character, so the ampersand of an inserted entity is not escaped again: A&B
// grows from 3 to 7 characters. Quotes stay as they are, because the result is used only as
// element content, not inside attributes.
QByteArray escaped(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Accepts upper-case digits only, so callers convert first. The colours go into attributes without
// escaping, which is why anything but exactly six digits is refused.
bool isHexColor(const QByteArray &color)
{
    if (color.size() != 6)
        return false;
    static const QByteArray kDigits("0123456789ABCDEF");
    for (const char c : color) {
        if (!kDigits.contains(c))
            return false;
    }
    return true;
}

// Copies up to the terminating zero, or the whole array when it holds none, so a full zint field
// is not read past its end.
QByteArray boundedText(const char *text, size_t capacity)
{
    return QByteArray(text, int(qstrnlen(text, uint(capacity))));
}

} // namespace

PagrexBarcodeSvgPlotter::PagrexBarcodeSvgPlotter(const zint_symbol *symbol)
    : m_symbol(symbol)
{
}

QByteArray PagrexBarcodeSvgPlotter::plot()
{
    // Leaves before anything is written, so a failure gives an empty array and not half a
    // document.
    if (!m_symbol || !prepare())
        return QByteArray();
    writeHeader();
    if (m_symbology == kMaxiCode)
        plotMaxiCode();
    else
        plotRows();
    // The guards hang below row m_rows - 1, which does not exist in a symbol without rows.
    if (m_rows > 0)
        plotGuardsAndDigits();
    // MaxiCode has drawn its own border bars by now, based on its fixed size instead of m_width
    // and m_height.
    if (m_symbology != kMaxiCode)
        plotBinding();
    plotClosingText();
    m_out += "   </g>\n</svg>\n";
    return m_out;
}

// Preparation.

bool PagrexBarcodeSvgPlotter::prepare()
{
    const zint_symbol *symbol = m_symbol;
    m_symbology = symbol->symbology;
    // The clamped counts keep the later loops inside row_height and encoded_data.
    m_rows = qBound(0, symbol->rows, kMaxRows);
    m_width = qBound(0, symbol->width, kMaxColumns);
    m_scale = symbol->scale;
    m_bind = symbol->output_options & kBindFlag;
    m_box = symbol->output_options & kBoxFlag;
    m_border = symbol->border_width;
    m_whitespace = symbol->whitespace_width;
    // Plain EAN and UPC symbols get their special layout only with a single row. With more rows
    // they remain OtherFamily, and their text is centred below the symbol.
    if ((m_symbology == kEan && m_rows == 1) || m_symbology == kEanComposite || m_symbology == kIsbn)
        m_family = EanFamily;
    else if ((m_symbology == kUpcA && m_rows == 1) || m_symbology == kUpcAComposite)
        m_family = UpcAFamily;
    else if ((m_symbology == kUpcE && m_rows == 1) || m_symbology == kUpcEComposite)
        m_family = UpcEFamily;

    const QByteArray text = boundedText(reinterpret_cast<const char *>(symbol->text), sizeof symbol->text);
    if (symbol->show_hrt) {
        m_localText = text;
    } else if (hasAddOns()) {
        // The digits' places stay, blank, so that the layout does not change.
        m_localText = text;
        // The plus sign has to survive, since the add-on is split off there, and the length must
        // stay, since plotEan() picks its layout by it. 1234567+12 becomes seven blanks, the plus
        // and two blanks.
        for (char &c : m_localText) {
            if (c != '+')
                c = ' ';
        }
    }

    m_foreground = boundedText(symbol->fgcolour, sizeof symbol->fgcolour).toUpper();
    m_background = boundedText(symbol->bgcolour, sizeof symbol->bgcolour).toUpper();
    if (!isHexColor(m_foreground) || !isHexColor(m_background))
        return false;

    prepareRows();
    // Has to run before m_xOffset is formed, because it may raise m_whitespace to the default
    // quiet zone.
    prepareWidths();
    if (hasAddOns()) {
        const int plus = m_localText.indexOf('+');
        if (plus >= 0)
            m_addOnText = m_localText.mid(plus + 1);
    }
    // The cast matters where char is signed: bytes above 127 would otherwise be negative and be
    // blanked as control characters.
    for (char &c : m_localText) {
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    }
    m_textOffset = m_localText.isEmpty() ? 0 : kTextOffset;
    m_xOffset = m_border + m_whitespace;
    m_yOffset = m_border;
    // The border counts once for the shift at the top, and once more when a bar is drawn below the
    // symbol. With height 50, text offset 9, border 2 and scale 1 the baseline is 61 without bars
    // and 63 with them.
    m_textBaseline = m_scale * (m_height + m_textOffset + ((m_bind || m_box) ? 2 * m_border : m_border));
    return true;
}

void PagrexBarcodeSvgPlotter::prepareRows()
{
    // Rows with a preset height keep it and the others share the rest equally: height 50 with one
    // preset row of 10 and two flexible rows gives 20 each. When no row is flexible, the sum of
    // the presets replaces the symbol's height, which is 0 without rows.
    m_height = m_symbol->height == 0 ? kDefaultHeight : m_symbol->height;
    float preset = 0;
    int flexible = 0;
    for (int row = 0; row < m_rows; ++row) {
        if (m_symbol->row_height[row] != 0)
            preset += m_symbol->row_height[row];
        else
            ++flexible;
    }
    if (flexible > 0) {
        m_largeBarHeight = (float(m_height) - preset) / float(flexible);
    } else {
        m_largeBarHeight = 0;
        m_height = preset;
    }
}

void PagrexBarcodeSvgPlotter::prepareWidths()
{
    // Counts the light modules that open the last row. In a composite symbol the main code lies
    // there, possibly indented, and its guards and digits are placed from this column.
    m_compositeOffset = 0;
    if (m_rows > 0) {
        while (m_compositeOffset < m_width && !isDark(m_rows - 1, m_compositeOffset))
            ++m_compositeOffset;
    }
    // No column passes m_width, so with this value plotRows() finds no add-on; the families below
    // set their own limit.
    m_mainWidth = m_width;
    const int length = m_localText.size();
    switch (m_family) {
    case EanFamily:
        // 13 digits alone, or followed by a plus and an add-on of 2 or 5 digits: 13, 16 or 19
        // characters. A quiet zone asked for is kept; only 0 is replaced.
        if (length == 13 || length == 16 || length == 19) {
            if (m_whitespace == 0)
                m_whitespace = kUpcQuietZone;
            m_mainWidth = 96 + m_compositeOffset;
        } else {
            m_mainWidth = 68 + m_compositeOffset;
        }
        break;
    case UpcAFamily:
        if (m_whitespace == 0)
            m_whitespace = kUpcQuietZone;
        m_mainWidth = 96 + m_compositeOffset;
        break;
    case UpcEFamily:
        if (m_whitespace == 0)
            m_whitespace = kUpcQuietZone;
        m_mainWidth = 51 + m_compositeOffset;
        break;
    case OtherFamily:
        break;
    }
}

void PagrexBarcodeSvgPlotter::writeHeader()
{
    const bool maxiCode = m_symbology == kMaxiCode;
    // Rounded up so that a fraction is not cut off: 95 modules with an offset of 10 on each side
    // at scale 1.5 give 172.5, written as 173.
    const int width = qCeil((maxiCode ? kMaxiCodeWidth + 2 * m_xOffset : m_width + 2 * m_xOffset) * double(m_scale));
    const int height = qCeil((maxiCode ? kMaxiCodeHeight + 2 * m_yOffset : m_height + m_textOffset + 2 * m_yOffset)
                             * double(m_scale));
    const QByteArray w = QByteArray::number(width);
    const QByteArray h = QByteArray::number(height);
    m_out += "<?xml version=\"1.0\" standalone=\"no\"?>\n";
    m_out += "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\n";
    m_out += "   \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
    m_out += "<svg width=\"" + w + "\" height=\"" + h + "\" version=\"1.1\"\n";
    m_out += "   xmlns=\"http://www.w3.org/2000/svg\">\n";
    // Hidden digits leave a text of blanks, so show_hrt is tested too and the fixed description is
    // used instead.
    const bool described = !m_localText.isEmpty() && m_symbol->show_hrt;
    m_out += "   <desc>" + (described ? escaped(m_localText) : QByteArray(kFixedDescription)) + "\n";
    m_out += "   </desc>\n";
    m_out += "\n";
    // The group stays open until the end of plot(). Shapes without a fill of their own take the
    // foreground from it.
    m_out += "   <g id=\"barcode\" fill=\"#" + m_foreground + "\">\n";
    // SVG paints in document order, so the background has to come before the bars.
    m_out += "      <rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#" + m_background + "\" />\n";
}

// Drawing.

void PagrexBarcodeSvgPlotter::plotMaxiCode()
{
    const double s = m_scale;
    const int width = kMaxiCodeWidth + 2 * m_xOffset;
    if (m_bind || m_box) {
        writeRect(0, 0, s * width, s * m_border);
        writeRect(0, s * (kMaxiCodeHeight + m_border), s * width, s * m_border);
    }
    if (m_box) {
        writeRect(0, 0, s * m_border, s * (kMaxiCodeHeight + 2 * m_border));
        writeRect(s * (width - m_border), 0, s * m_border, s * (kMaxiCodeHeight + 2 * m_border));
    }
    // From the largest circle to the smallest, in alternating colours: each covers the middle of
    // the one before, which leaves three dark rings round a light centre.
    static const double kRadii[] = {10.85, 8.97, 7.10, 5.22, 3.31, 1.43};
    for (int ring = 0; ring < 6; ++ring)
        writeCircle(s * (35.76 + m_xOffset), s * (35.60 + m_yOffset), s * kRadii[ring],
                    ring % 2 == 0 ? m_foreground : m_background);
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_width; ++column) {
            if (!isDark(row, column))
                continue;
            // Odd rows are shifted by half a column. Row 1, column 2 is centred at x = 1.23 + 4.92
            // + 1.23 = 7.38 and y = 3.565; writeHexagon() adds the offsets.
            const float y = 1.43f + 2.135f * float(row);
            const float x = 1.23f + 2.46f * float(column) + (row % 2 == 1 ? 1.23f : 0.0f);
            writeHexagon(x, y);
        }
    }
}

void PagrexBarcodeSvgPlotter::plotRows()
{
    const double s = m_scale;
    bool addOnMode = false;
    for (int row = 0; row < m_rows; ++row) {
        const double height = rowHeight(row);
        const double top = rowTop(row);
        for (int column = 0; column < m_width;) {
            const int end = runEnd(row, column);
            // Only the last row can hold an add-on. Once a run starts beyond the main width, the
            // rest of the row belongs to it.
            if (row == m_rows - 1 && !addOnMode && column > m_mainWidth) {
                addOnMode = true;
                m_addOnBaseline = s * (top + 8);
            }
            // An add-on bar starts 10 modules lower but is only 5 shorter, so it ends 5 below the
            // row. In a row of height 50 it runs from 10 to 55, level with the end of the guards.
            if (isDark(row, column)) {
                // Add-on bars start lower, leaving room for their digits above.
                if (addOnMode)
                    writeRect(s * (m_xOffset + column), s * (top + 10), s * (end - column), s * (height - 5));
                else
                    writeRect(s * (m_xOffset + column), s * top, s * (end - column), s * height);
            }
            column = end;
        }
    }
}

void PagrexBarcodeSvgPlotter::plotGuardsAndDigits()
{
    switch (m_family) {
    case EanFamily: plotEan(); break;
    case UpcAFamily: plotUpcA(); break;
    case UpcEFamily: plotUpcE(); break;
    case OtherFamily: break;
    }
}

void PagrexBarcodeSvgPlotter::plotEan()
{
    const double s = m_scale;
    const int length = m_localText.size();
    // 8 digits, alone or with an add-on of 2 or 5. A text of any other length than those handled
    // here leaves m_textDone false and is centred by plotClosingText().
    if (length == 8 || length == 11 || length == 14) {
        for (int at : {0, 2, 32, 34, 64, 66})
            writeGuard(at);
        writeDigits(17, 1, 4, 11 * s);
        writeDigits(50, 5, 8, 11 * s);
        plotAddOnText(86, 100);
        m_textDone = true;
    } else if (length == 13 || length == 16 || length == 19) {
        for (int at : {0, 2, 46, 48, 92, 94})
            writeGuard(at);
        // The first digit stands left of the bars, in the quiet zone: with the default 10 modules
        // and no border it is centred at module 3.
        writeDigits(-7, 1, 1, 11 * s);
        writeDigits(24, 2, 7, 11 * s);
        writeDigits(71, 8, 13, 11 * s);
        plotAddOnText(114, 128);
        m_textDone = true;
    }
}

void PagrexBarcodeSvgPlotter::plotUpcA()
{
    const double s = m_scale;
    // These are absolute columns, so the composite offset is added here; writeGuard() adds it by
    // itself.
    plotUpcGuardRuns(m_compositeOffset, m_compositeOffset + 11);
    writeGuard(46);
    writeGuard(48);
    plotUpcGuardRuns(m_compositeOffset + 85, m_compositeOffset + 96);
    // The first and last digits stand outside the bars, in smaller type than the two groups
    // between the guards.
    writeDigits(-5, 1, 1, 8 * s);
    writeDigits(27, 2, 6, 11 * s);
    writeDigits(68, 7, 11, 11 * s);
    writeDigits(100, 12, 12, 8 * s);
    plotAddOnText(116, 130);
    m_textDone = true;
}

void PagrexBarcodeSvgPlotter::plotUpcE()
{
    const double s = m_scale;
    // The closing guard has three bars, at 46, 48 and 50, so there is no pair in the middle as in
    // the other families.
    for (int at : {0, 2, 46, 48, 50})
        writeGuard(at);
    writeDigits(-5, 1, 1, 8 * s);
    writeDigits(24, 2, 7, 11 * s);
    writeDigits(55, 8, 8, 8 * s);
    plotAddOnText(70, 84);
    m_textDone = true;
}

// The outer bars of a UPC-A symbol reach down like its guards. A run is
// not cut at the limit; the first run counts as a bar.
void PagrexBarcodeSvgPlotter::plotUpcGuardRuns(int from, int limit)
{
    const double s = m_scale;
    const double guardTop = s * (rowTop(m_rows - 1) + m_largeBarHeight);
    bool bar = true;
    for (int column = from; column < limit && column < m_width;) {
        const int end = runEnd(m_rows - 1, column);
        if (bar)
            writeRect(s * (m_xOffset + column), guardTop, s * (end - column), 5 * s);
        // Neighbouring runs differ in darkness, so flipping the flag is enough to tell bars from
        // spaces.
        bar = !bar;
        column = end;
    }
}

// zint makes add-ons of 2 or 5 digits; any other length gets no text.
void PagrexBarcodeSvgPlotter::plotAddOnText(int twoAt, int fiveAt)
{
    int at = 0;
    if (m_addOnText.size() == 2)
        at = twoAt;
    else if (m_addOnText.size() == 5)
        at = fiveAt;
    else
        return;
    const double s = m_scale;
    // The baseline was stored by plotRows() when it reached the add-on, so the rows must be drawn
    // first.
    writeText(s * (m_xOffset + m_compositeOffset + at), m_addOnBaseline, 11 * s, m_addOnText);
}

void PagrexBarcodeSvgPlotter::plotBinding()
{
    const double s = m_scale;
    const bool codablock = m_symbology == kCodablockF;
    if (m_bind && m_rows > 1 && isStackable()) {
        const double h = rowHeight(m_rows - 1);
        for (int row = 1; row < m_rows; ++row) {
            // Each bar is two modules high and centred on the border between two rows, taking all
            // rows to be as high as the last. With height 10 and border 2 the first border lies at
            // 12 and its bar runs from 11 to 13.
            const double y = s * (row * h + m_yOffset - 1);
            if (codablock)
                writeRect(s * (m_xOffset + 11), y, s * (m_width - 25), 2 * s);
            else
                writeRect(s * m_xOffset, y, s * m_width, 2 * s);
        }
    }
    if (m_bind || m_box) {
        // For Codablock F the bars span only the symbol; otherwise they cover the quiet zones too.
        if (codablock) {
            writeRect(s * m_xOffset, 0, s * m_width, s * m_border);
            writeRect(s * m_xOffset, s * (m_height + m_border), s * m_width, s * m_border);
        } else {
            writeRect(0, 0, s * (m_width + 2 * m_xOffset), s * m_border);
            writeRect(0, s * (m_height + m_border), s * (m_width + 2 * m_xOffset), s * m_border);
        }
    }
    if (m_box) {
        writeRect(0, 0, s * m_border, s * (m_height + 2 * m_border));
        writeRect(s * (m_width + 2 * m_xOffset - m_border), 0, s * m_border, s * (m_height + 2 * m_border));
    }
}

void PagrexBarcodeSvgPlotter::plotClosingText()
{
    if (m_textDone || m_localText.isEmpty())
        return;
    const double s = m_scale;
    writeText(s * (m_width / 2.0 + m_xOffset), m_textBaseline, 8 * s, m_localText);
}

// Symbol access.

bool PagrexBarcodeSvgPlotter::isDark(int row, int column) const
{
    // Modules outside the array read as light. Column 10 is bit 2 of byte 1.
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        return false;
    // zint packs each row eight modules to a byte, the first in the lowest bit.
    return (m_symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

int PagrexBarcodeSvgPlotter::runEnd(int row, int column) const
{
    const bool dark = isDark(row, column);
    // The result is at least column + 1, so loops that step by it always advance.
    int end = column + 1;
    while (end < m_width && isDark(row, end) == dark)
        ++end;
    return end;
}

double PagrexBarcodeSvgPlotter::rowHeight(int row) const
{
    // A preset of 0 marks a flexible row, which takes the share worked out in prepareRows().
    const float preset = m_symbol->row_height[row];
    return preset != 0 ? double(preset) : m_largeBarHeight;
}

double PagrexBarcodeSvgPlotter::rowTop(int row) const
{
    double top = m_yOffset;
    for (int above = 0; above < row; ++above)
        top += rowHeight(above);
    return top;
}

bool PagrexBarcodeSvgPlotter::hasAddOns() const
{
    switch (m_symbology) {
    case kEan: case kUpcA: case kUpcE: case kIsbn: case kEanComposite: case kUpcAComposite: case kUpcEComposite:
        return true;
    default:
        return false;
    }
}

bool PagrexBarcodeSvgPlotter::isStackable() const
{
    // Decides whether binding bars are drawn between rows: numbers below 55 all qualify, higher
    // ones only when listed.
    if (m_symbology < 55)
        return true;
    switch (m_symbology) {
    case 60: case 69: case 72: case 74: case 75: case 77: case 86: case 87: case 89: case 129:
        return true;
    default:
        return false;
    }
}

// Output lines.

void PagrexBarcodeSvgPlotter::writeRect(double x, double y, double width, double height)
{
    m_out += "      <rect x=\"" + fixed2(x) + "\" y=\"" + fixed2(y) + "\" width=\"" + fixed2(width) + "\" height=\""
        + fixed2(height) + "\" />\n";
}

void PagrexBarcodeSvgPlotter::writeCircle(double x, double y, double radius, const QByteArray &color)
{
    m_out += "      <circle cx=\"" + fixed2(x) + "\" cy=\"" + fixed2(y) + "\" r=\"" + fixed2(radius) + "\" fill=\"#"
        + color + "\" />\n";
}

void PagrexBarcodeSvgPlotter::writeHexagon(float x, float y)
{
    // Corners relative to the centre, in drawing order, before offsets and scale are applied.
    static const float kCorners[6][2] = {{0, 1}, {0.86f, 0.5f}, {0.86f, -0.5f}, {0, -1}, {-0.86f, -0.5f}, {-0.86f, 0.5f}};
    const float s = m_scale;
    m_out += "      <path d=\"M";
    for (int corner = 0; corner < 6; ++corner) {
        if (corner > 0)
            m_out += " L";
        const float cx = (x + kCorners[corner][0] + float(m_xOffset)) * s;
        const float cy = (y + kCorners[corner][1] + float(m_yOffset)) * s;
        m_out += " " + fixed2(cx) + " " + fixed2(cy);
    }
    m_out += " Z\" />\n";
}

void PagrexBarcodeSvgPlotter::writeText(double x, double y, double fontSize, const QByteArray &text)
{
    // The anchor makes x the middle of the text, so the digit positions passed in are centres, not
    // left edges.
    m_out += "      <text x=\"" + fixed2(x) + "\" y=\"" + fixed2(y) + "\" text-anchor=\"middle\"\n";
    m_out += "         font-family=\"Helvetica\" font-size=\"" + QByteArray::number(fontSize, 'f', 1) + "\" fill=\"#"
        + m_foreground + "\" >\n";
    m_out += "         " + escaped(text) + "\n";
    m_out += "      </text>\n";
}

void PagrexBarcodeSvgPlotter::writeGuard(int at)
{
    const double s = m_scale;
    // One module wide and five high, continuing a bar below the last row.
    writeRect(s * (m_xOffset + m_compositeOffset + at), s * (rowTop(m_rows - 1) + m_largeBarHeight), s, 5 * s);
}

void PagrexBarcodeSvgPlotter::writeDigits(int at, int first, int last, double fontSize)
{
    // Characters 2 to 7 become mid(1, 6). A text that is too short yields fewer characters or
    // none, and then nothing is written.
    const QByteArray part = m_localText.mid(first - 1, last - first + 1);
    if (part.isEmpty())
        return;
    const double s = m_scale;
    writeText(s * (m_xOffset + m_compositeOffset + at), m_textBaseline, fontSize, part);
}
