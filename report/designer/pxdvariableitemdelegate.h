#pragma once

#include <QItemDelegate>

// The variable dialog's function and scope cells: picked from a combo box,
// stored as the entry's text. The table's instance makes its own combo
// boxes; the form's instance only fills and reads the form's combo boxes,
// which the dialog's mapper hands it.
class PxdVariableItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    enum Column { FunctionColumn = 2, ScopeColumn = 3 };

    PxdVariableItemDelegate(bool createsCombos, QObject *parent = nullptr);

    // The table's order, unlike the form's: "STD" before "AVERAGE".
    static QStringList functionNames();
    static QStringList scopeNames();

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    bool m_bCreatesCombos;
};
