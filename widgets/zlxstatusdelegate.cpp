/*
 * Draws the status code in a cell's display role as a word, in the colour GridTextColour picks for
 * that cell. The base class's paint() is not called, so only text is drawn here, and a code
 * without a word draws none.
 */
#include "widgets/zlxstatusdelegate.h"

#include <QPainter>

#include "widgets/grid/gridtextcolour.h"

namespace {

// Room between the cell's left edge and the word.
const int kLeftMargin = 5;

QString statusText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("Open");
    case 1: return QStringLiteral("Closed");
    case 2: return QStringLiteral("Pending");
    default: return QString();
    }
}

} // namespace

ZlxStatusDelegate::ZlxStatusDelegate(QObject *pParent)
    : QStyledItemDelegate(pParent)
{
}

void ZlxStatusDelegate::paint(QPainter *pPainter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    pPainter->save();
    pPainter->setPen(GridTextColour::forCell(option, QColor(Qt::black)));
    pPainter->drawText(option.rect.adjusted(kLeftMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       statusText(index.data(Qt::DisplayRole).toInt()));
    pPainter->restore();
}
