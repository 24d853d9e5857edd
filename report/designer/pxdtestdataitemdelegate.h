#pragma once

#include <QItemDelegate>

class QComboBox;

// The mapper's delegate of the test-data editor. The type column is edited
// through the window's own type combo (entry position = type code), the
// enabled column through a check box kept as "true"/"false"; the id column
// is plain text.
class PxdTestDataItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    PxdTestDataItemDelegate(QComboBox *typeCombo, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QComboBox *m_pTypeCombo;
};
