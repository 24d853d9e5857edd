#pragma once

#include <QItemDelegate>

class PxdConnectionDialog;

// Maps the connections dialog's rows to its widgets: the driver column
// (1) goes through the dialog's driver combo box as an index, every other
// column as Qt's item delegate does it.
class PxdConnectionItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit PxdConnectionItemDelegate(PxdConnectionDialog *dialog);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    PxdConnectionDialog *m_pDialog;
};
