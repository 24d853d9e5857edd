/*
 * Moves values between the connections model and its editor widgets, with the driver travelling as
 * a position in the combo's list. Both directions treat that column specially and leave the others
 * to QItemDelegate.
 */
#include "report/designer/pxdconnectionitemdelegate.h"

#include "report/designer/pxdconnectiondialog.h"

#include <QComboBox>

namespace {
// Must stay equal to PxdConnectionDialog::DriverColumn, which counts to 1 after NameColumn.
constexpr int kDriverColumn = 1;
}

PxdConnectionItemDelegate::PxdConnectionItemDelegate(PxdConnectionDialog *dialog)
    : QItemDelegate(dialog), m_pDialog(dialog)
{
}

QWidget *PxdConnectionItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                 const QModelIndex &index) const
{
    if (index.column() == kDriverColumn)
        return m_pDialog->driverCombo();
    return QItemDelegate::createEditor(parent, option, index);
}

void PxdConnectionItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (index.column() == kDriverColumn) {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // toInt gives 0 for a value that is not a number, which asks for the first driver.
            combo->setCurrentIndex(index.data(Qt::EditRole).toInt());
            return;
        }
    }
    QItemDelegate::setEditorData(editor, index);
}

void PxdConnectionItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                             const QModelIndex &index) const
{
    if (index.column() == kDriverColumn) {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // Stores -1 when the combo has no selection.
            model->setData(index, combo->currentIndex(), Qt::EditRole);
            return;
        }
    }
    QItemDelegate::setModelData(editor, model, index);
}
