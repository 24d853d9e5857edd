#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemModel;

// Paints the erasure-state code of a storage device as a word; rows of any
// other device category stay empty. It only paints and keeps the value.
class ZlxEraseDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The category is read from pModel at the painted row, in categoryColumn,
    // so the delegate must be given indices of that model (grids do so).
    ZlxEraseDelegate(QObject *pParent, QAbstractItemModel *pModel, int categoryColumn);

    void paint(QPainter *pPainter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool isStorageRow(const QModelIndex &index) const;

    QPointer<QAbstractItemModel> m_pModel;
    int m_categoryColumn;
};
