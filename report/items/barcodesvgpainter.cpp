/*
 * Draws a barcode's SVG bytes onto a painter by pulling XML tokens straight from the stream,
 * without building a document. paint() looks for the root element, paintSvgElement() turns its
 * size into one scale factor, and the rectangle and text painters apply that factor to the
 * elements they meet. The reader's position is shared state: a helper has to take its attributes
 * before it moves on, and must leave the reader at its own element's end tag.
 */
#include "report/items/barcodesvgpainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace {
const QLatin1String kRootName("svg");

QPen textPen(const QColor &color)
{
    return QPen(QBrush(color), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}
}

BarcodeSvgPainter::BarcodeSvgPainter(const QByteArray &svg, QPainter *painter, const QRectF &rect)
    : m_reader(svg)
    , m_painter(painter)
    , m_rect(rect)
{
    m_error = svg.isEmpty() || svg.startsWith("error");
    if (m_error)
        m_errorText = svg.isEmpty() ? tr("Barcode error") : QString::fromUtf8(svg);
}

void BarcodeSvgPainter::setTextFilter(const QRegularExpression &filter)
{
    m_filter = filter;
    m_hasFilter = true;
}

bool BarcodeSvgPainter::paint(bool withText, bool showError)
{
    if (m_error) {
        if (showError)
            paintError();
        return false;
    }
    m_painter->save();
    m_withText = withText;
    while (!m_reader.atEnd()) {
        if (m_reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // raiseError() makes atEnd() true, so a foreign root ends the loop and turns the answer
        // into false.
        if (m_reader.name() == kRootName)
            paintSvgElement();
        else
            m_reader.raiseError(tr("Invalid SVG stream"));
    }
    m_painter->restore();
    return !m_reader.hasError();
}

void BarcodeSvgPainter::paintError()
{
    m_painter->save();
    m_painter->setFont(QFont(QStringLiteral("Arial"), 8));
    m_painter->setPen(textPen(Qt::black));
    m_painter->drawText(m_rect, Qt::AlignCenter | Qt::TextWordWrap, m_errorText);
    m_painter->restore();
}

double BarcodeSvgPainter::number(const char *attribute) const
{
    return m_reader.attributes().value(QLatin1String(attribute)).toDouble();
}

QColor BarcodeSvgPainter::fillColor(const QColor &fallback) const
{
    const QStringRef fill = m_reader.attributes().value(QLatin1String("fill"));
    return fill.isEmpty() ? fallback : QColor(fill.toString());
}

void BarcodeSvgPainter::paintSvgElement()
{
    const int width = m_reader.attributes().value(QLatin1String("width")).toInt();
    const int height = m_reader.attributes().value(QLatin1String("height")).toInt();
    // A symbol with neither rows nor quiet zone has nothing to scale.
    if (width <= 0 || height <= 0) {
        m_reader.skipCurrentElement();
        return;
    }
    // The smaller of the two ratios wins, so the symbol fits both ways: a 100 by 100 drawing in a
    // 110 by 50 rectangle first gets 1.1, would then be 110 high, and ends at 0.5.
    m_factor = m_rect.width() / width;
    if (height * m_factor > m_rect.height())
        m_factor = m_rect.height() / height;
    m_painter->setPen(Qt::NoPen);
    m_painter->setClipRect(m_rect.adjusted(0, 0, 1, 1), Qt::ReplaceClip);
    QColor color = Qt::black;
    while (!m_reader.atEnd()) {
        const QXmlStreamReader::TokenType token = m_reader.readNext();
        // The helpers consume their own end tags, so an end tag seen here closes the group or the
        // root.
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = m_reader.name();
        if (name == QLatin1String("g")) {
            color = fillColor(color);
        } else if (name == QLatin1String("rect")) {
            paintRect(color);
        } else if (name == QLatin1String("text") && m_withText) {
            paintText();
        } else {
            // Texts come here too when they are not wanted; skipping the whole element keeps its
            // end tag from ending the loop.
            m_reader.skipCurrentElement();
        }
    }
}

void BarcodeSvgPainter::paintRect(const QColor &groupColor)
{
    const double h = number("height");
    const double w = number("width");
    const double y = number("y");
    const double x = number("x");
    m_painter->setBrush(QBrush(fillColor(groupColor), Qt::SolidPattern));
    m_painter->drawRect(QRectF(x * m_factor + m_rect.left(), y * m_factor + m_rect.top(), w * m_factor, h * m_factor));
    m_reader.skipCurrentElement();
}

void BarcodeSvgPainter::paintText()
{
    const double y = number("y");
    const double x = number("x");
    const QString family = m_reader.attributes().value(QLatin1String("font-family")).toString();
    const double fontSize = number("font-size");
    const QColor color = fillColor(Qt::black);
    QString text = m_reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
    // The first trim lets a pattern anchored with $ meet the last visible character; the second
    // removes a blank that the match leaves behind.
    if (m_hasFilter)
        text = text.remove(m_filter).trimmed();
    QFont font(family);
    // A pixel size below one is no size at all; the text then stays tiny.
    font.setPixelSize(qMax(1, int(fontSize * m_factor)));
    m_painter->save();
    m_painter->setFont(font);
    m_painter->setPen(textPen(color));
    m_painter->setBrush(Qt::NoBrush);
    // x is the middle of the text, so half the width is taken off: at factor 0.5, x 100 and a
    // width of 40 give 50 - 20 = 30 from the left edge.
    const int halfWidth = QFontMetrics(font, m_painter->device()).boundingRect(text).width() / 2;
    // Baselines sit one drawing unit higher than the drawing says.
    m_painter->drawText(QPointF(x * m_factor - halfWidth + m_rect.left(), (y - 1) * m_factor + m_rect.top()), text);
    m_painter->restore();
}
