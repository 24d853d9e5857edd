/*
 * Draws the test result code in a cell's display role as a word, vertically centred in the cell.
 * Codes 1 to 4 have a word; 0 and other numbers leave the cell without text, and the base class's
 * paint() is not called.
 */
#include "widgets/zlxtestsdelegate.h"

#include <QPainter>

#include "widgets/grid/gridtextcolour.h"

namespace {

QString testText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("No");
    case 2: return QStringLiteral("Pass");
    case 3: return QStringLiteral("Fail");
    case 4: return QStringLiteral("No driver");
    default: return QString();
    }
}

} // namespace

ZlxTestsDelegate::ZlxTestsDelegate(QObject *pParent)
    : QStyledItemDelegate(pParent)
{
}

void ZlxTestsDelegate::paint(QPainter *pPainter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    pPainter->save();
    pPainter->setPen(GridTextColour::forCell(option, QColor(Qt::black)));
    pPainter->drawText(option.rect, Qt::AlignJustify | Qt::AlignVCenter, testText(index.data(Qt::DisplayRole).toInt()));
    pPainter->restore();
}
