#pragma once

#include <QByteArray>

struct zint_symbol;

// Turns a symbol that zint has encoded into the small SVG drawing the
// barcode item keeps: one group of rectangles, MaxiCode circles and
// hexagons, and centred texts, in modules times the symbol's scale. It
// places what makes a printed symbol right: quiet zones, EAN and UPC guard
// bars, digits and add-ons, row binding bars and boxes. The symbol is only
// read; the working values are the plotter's own.
class PagrexBarcodeSvgPlotter
{
public:
    explicit PagrexBarcodeSvgPlotter(const zint_symbol *symbol);

    // The drawing; empty when a colour of the symbol is not six hex digits.
    QByteArray plot();

private:
    enum Family { OtherFamily, EanFamily, UpcAFamily, UpcEFamily };

    bool prepare();
    void prepareRows();
    void prepareWidths();
    void writeHeader();
    void plotMaxiCode();
    void plotRows();
    void plotGuardsAndDigits();
    void plotEan();
    void plotUpcA();
    void plotUpcE();
    void plotUpcGuardRuns(int from, int limit);
    void plotAddOnText(int twoAt, int fiveAt);
    void plotBinding();
    void plotClosingText();

    bool isDark(int row, int column) const;
    // The column after the run of equal modules that starts at column.
    int runEnd(int row, int column) const;
    double rowHeight(int row) const;
    double rowTop(int row) const;
    bool hasAddOns() const;
    bool isStackable() const;

    void writeRect(double x, double y, double width, double height);
    void writeCircle(double x, double y, double radius, const QByteArray &color);
    void writeHexagon(float x, float y);
    void writeText(double x, double y, double fontSize, const QByteArray &text);
    void writeGuard(int at);
    // Characters first to last (from 1) of the local text, at a module offset.
    void writeDigits(int at, int first, int last, double fontSize);

    const zint_symbol *m_symbol;
    int m_symbology = 0;
    int m_rows = 0;
    int m_width = 0;
    float m_scale = 1.0f;
    bool m_bind = false;
    bool m_box = false;
    int m_border = 0;
    int m_whitespace = 0;
    Family m_family = OtherFamily;
    QByteArray m_foreground;
    QByteArray m_background;
    QByteArray m_localText;
    QByteArray m_addOnText;
    double m_height = 0;
    double m_largeBarHeight = 0;
    int m_compositeOffset = 0;
    int m_mainWidth = 0;
    int m_textOffset = 0;
    int m_xOffset = 0;
    int m_yOffset = 0;
    double m_textBaseline = 0;
    double m_addOnBaseline = 0;
    bool m_textDone = false;
    QByteArray m_out;
};
