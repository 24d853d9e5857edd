/*
 * Carries values between the model and the editor widgets, treating the type and enabled columns
 * specially and leaving the rest to QItemDelegate. Each override falls through to the base class
 * when the widget is not of the expected kind.
 */
#include "report/designer/pxdtestdataitemdelegate.h"

#include <QAbstractButton>
#include <QComboBox>

namespace {
// These must match the columns the window maps its widgets to.
const int kTypeColumn = 1;
const int kEnabledColumn = 2;
} // namespace

PxdTestDataItemDelegate::PxdTestDataItemDelegate(QComboBox *typeCombo, QObject *parent)
    : QItemDelegate(parent)
    , m_pTypeCombo(typeCombo)
{
}

QWidget *PxdTestDataItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    if (index.column() == kTypeColumn)
        return m_pTypeCombo;
    return QItemDelegate::createEditor(parent, option, index);
}

void PxdTestDataItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (index.column() == kTypeColumn) {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // The base class would set the combo's text; the model holds the type code, which is
            // the entry's position, so 2 selects the third entry.
            combo->setCurrentIndex(index.data(Qt::EditRole).toInt());
            return;
        }
    }
    if (index.column() == kEnabledColumn) {
        if (auto *box = qobject_cast<QAbstractButton *>(editor)) {
            // Exactly "true" checks the box; an empty or different text leaves it unchecked.
            box->setChecked(index.data(Qt::EditRole).toString() == QLatin1String("true"));
            return;
        }
    }
    QItemDelegate::setEditorData(editor, index);
}

void PxdTestDataItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                           const QModelIndex &index) const
{
    if (index.column() == kTypeColumn) {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            model->setData(index, combo->currentIndex(), Qt::EditRole);
            return;
        }
    }
    if (index.column() == kEnabledColumn) {
        if (auto *box = qobject_cast<QAbstractButton *>(editor)) {
            // The flag goes back as text because the file writer and loadTestDataSources work with
            // that text.
            model->setData(index, box->isChecked() ? QStringLiteral("true") : QStringLiteral("false"),
                           Qt::EditRole);
            return;
        }
    }
    QItemDelegate::setModelData(editor, model, index);
}
