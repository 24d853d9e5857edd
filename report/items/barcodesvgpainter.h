#pragma once

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

class QPainter;

// Paints the SVG drawing of a barcode, as PagrexBarcodeItem::plotSvg writes
// it, scaled uniformly into a rectangle and anchored at its top-left corner.
// It knows exactly the elements of that drawing (the root, the description,
// the group with its colour, rectangles and centred texts) and centres the
// texts with the metrics of the device it paints on. It lives for one paint.
class BarcodeSvgPainter
{
    Q_DECLARE_TR_FUNCTIONS(BarcodeSvgPainter)

public:
    // Empty bytes or bytes starting with "error" are an error to show.
    BarcodeSvgPainter(const QByteArray &svg, QPainter *painter, const QRectF &rect);

    // Matches are removed from every text before it is drawn.
    void setTextFilter(const QRegularExpression &filter);

    // True when the document was read without an error. An error drawing
    // is painted only with showError; it still answers false.
    bool paint(bool withText, bool showError);
    // Why the last paint() stopped early; empty when it did not.
    QString errorString() const { return m_reader.errorString(); }

private:
    void paintError();
    void paintSvgElement();
    void paintRect(const QColor &groupColor);
    void paintText();
    QColor fillColor(const QColor &fallback) const;
    double number(const char *attribute) const;

    QXmlStreamReader m_reader;
    QPainter *m_painter;
    QRectF m_rect;
    double m_factor = 1.0;
    bool m_withText = true;
    bool m_error = false;
    QString m_errorText;
    QRegularExpression m_filter;
    bool m_hasFilter = false;
};
