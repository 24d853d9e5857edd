/*
 * Edits function and scope cells through combo boxes and stores the chosen entry as text.
 * createEditor makes a combo box only in those two columns and only when the constructor flag asks
 * for it. Filling and reading go by the editor's type instead, and other editors are left to
 * QItemDelegate.
 */
#include "report/designer/pxdvariableitemdelegate.h"

#include <QComboBox>

PxdVariableItemDelegate::PxdVariableItemDelegate(bool createsCombos, QObject *parent)
    : QItemDelegate(parent)
    , m_bCreatesCombos(createsCombos)
{
}

QStringList PxdVariableItemDelegate::functionNames()
{
    return {QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("STD"),
            QStringLiteral("AVERAGE"), QStringLiteral("MIN"), QStringLiteral("MAX")};
}

QStringList PxdVariableItemDelegate::scopeNames()
{
    return {QStringLiteral("Report"), QStringLiteral("Page"), QStringLiteral("Group")};
}

QWidget *PxdVariableItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    // The two column numbers repeat those of PxdVariableDialog::Column and have to change together
    // with them.
    const int column = index.column();
    if (!m_bCreatesCombos || (column != FunctionColumn && column != ScopeColumn))
        return QItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->addItems(column == FunctionColumn ? functionNames() : scopeNames());
    return combo;
}

void PxdVariableItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Text that matches no entry gives -1, which leaves the combo box without a selection.
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        return;
    }
    QItemDelegate::setEditorData(editor, index);
}

void PxdVariableItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                           const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Storing the text and not the index lets the table and the form list the functions in
        // different orders.
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QItemDelegate::setModelData(editor, model, index);
}
