#pragma once

#include <QStyledItemDelegate>

// Paints a lot's status code as a word. It only paints and keeps the value.
class ZlxStatusDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZlxStatusDelegate(QObject *pParent = nullptr);

    void paint(QPainter *pPainter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
