#pragma once

#include <QItemDelegate>

// The detail dialog's data-source cells: a combo box shows the entry whose
// text equals the cell exactly (none when no entry does) and stores its
// current text, empty without a current entry. Other cells as the base.
class PxdDetailItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    enum Column { DataSourceColumn = 2, DataSource2Column = 6 };

    explicit PxdDetailItemDelegate(QObject *parent = nullptr);

    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
