#pragma once

#include <QItemDelegate>
#include <QLocale>

class PxdPropertyEditor;

// The geometry editor's cells: millimetres are typed in a spin box of 0 to
// 5000 with four decimals, the z-value in the integer editor; every number
// is drawn with the locale's separators and four decimals. Each committed
// edit marks the editor's document modified.
class PxdPropertyEditorItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit PxdPropertyEditorItemDelegate(PxdPropertyEditor *editor);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // What a cell showing this text draws: a number in the locale's fixed
    // notation with four decimals, any other text as it is.
    static QString shownText(const QString &text, const QLocale &locale);

protected:
    void drawDisplay(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                     const QString &text) const override;

private:
    PxdPropertyEditor *m_pEditor;
};
