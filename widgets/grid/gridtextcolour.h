#pragma once

#include <QColor>

class QStyleOptionViewItem;

// The colour a cell's text is drawn in. A colour the model or a condition
// gives a cell is kept on the selection highlight only while it stays
// readable there; otherwise the palette's highlighted text, or black or
// white, whichever reads better.
namespace GridTextColour {

// The least contrast a cell's text keeps against its background.
constexpr double kMinimumContrast = 4.5;

// Contrast of two colours as the accessibility guidelines measure it (1 to 21).
double contrastRatio(const QColor &first, const QColor &second);

// wanted is the cell's own colour; an invalid one means the palette's text.
QColor forCell(const QStyleOptionViewItem &option, const QColor &wanted);

} // namespace GridTextColour
