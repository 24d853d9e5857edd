/*
 * Chooses a cell's text colour by measured contrast. Each colour's channels are made linear and
 * weighed into one luminance, and two luminances give the ratio that forCell() tests against the
 * minimum for selected cells.
 */
#include "widgets/grid/gridtextcolour.h"

#include <QStyle>
#include <QStyleOptionViewItem>

#include <cmath>

namespace {

double channel(double value)
{
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

namespace GridTextColour {

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    // The lighter colour goes on top, so the order of arguments does not matter. Black and white
    // give 1.05 / 0.05 = 21.
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

QColor forCell(const QStyleOptionViewItem &option, const QColor &wanted)
{
    const QColor own = wanted.isValid() ? wanted : option.palette.color(QPalette::Text);
    // Outside the selection the colour is kept without a contrast check.
    if (!(option.state & QStyle::State_Selected))
        return own;
    const QColor back = option.palette.color(QPalette::Highlight);
    for (const QColor &candidate : {own, option.palette.color(QPalette::HighlightedText)}) {
        if (contrastRatio(candidate, back) >= kMinimumContrast)
            return candidate;
    }
    // Reached when neither candidate is readable on the highlight; black wins a tie.
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, back) >= contrastRatio(white, back) ? black : white;
}

} // namespace GridTextColour
