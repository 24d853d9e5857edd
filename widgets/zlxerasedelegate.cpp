/*
 * Draws a cell's numeric code as a word, but only where the same row's category column reads
 * "STORAGE". The base class's paint() is not called, so just the text is drawn here, with no
 * background.
 */
#include "widgets/zlxerasedelegate.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QPainter>

#include "widgets/grid/gridtextcolour.h"

namespace {

QString erasureText(int code)
{
    // Codes 3 and 8 share one word; an unknown code gives an empty text.
    switch (code) {
    case 0: return QStringLiteral("NA");
    case 1: return QStringLiteral("Not erased");
    case 2: return QStringLiteral("Fail");
    case 3: return QStringLiteral("Erased");
    case 4: return QStringLiteral("Removed");
    case 5: return QStringLiteral("Degaussed");
    case 6: return QStringLiteral("Destroyed");
    case 7: return QStringLiteral("Absent");
    case 8: return QStringLiteral("Erased");
    default: return QString();
    }
}

} // namespace

ZlxEraseDelegate::ZlxEraseDelegate(QObject *pParent, QAbstractItemModel *pModel, int categoryColumn)
    : QStyledItemDelegate(pParent), m_pModel(pModel), m_categoryColumn(categoryColumn)
{
}

bool ZlxEraseDelegate::isStorageRow(const QModelIndex &index) const
{
    // The QPointer turns null once the model is destroyed; cells then paint empty.
    if (!m_pModel)
        return false;
    const QModelIndex category = m_pModel->index(index.row(), m_categoryColumn, index.parent());
    return category.data(Qt::DisplayRole).toString() == QLatin1String("STORAGE");
}

void ZlxEraseDelegate::paint(QPainter *pPainter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // toInt() gives 0 for a value that is no number, so an empty cell in a storage row reads "NA".
    const QString sText = isStorageRow(index) ? erasureText(index.data(Qt::DisplayRole).toInt()) : QString();
    QColor pen(Qt::black);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    // Without a foreground from the model the pen stays black.
    if (foreground.canConvert<QBrush>())
        pen = foreground.value<QBrush>().color();

    pPainter->save();
    pPainter->setPen(GridTextColour::forCell(option, pen));
    pPainter->drawText(option.rect, Qt::AlignJustify | Qt::AlignVCenter, sText);
    pPainter->restore();
}
