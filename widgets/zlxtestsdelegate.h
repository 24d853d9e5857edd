#pragma once

#include <QStyledItemDelegate>

// Paints a device test result code as a word. It only paints and keeps the value.
class ZlxTestsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZlxTestsDelegate(QObject *pParent = nullptr);

    void paint(QPainter *pPainter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
