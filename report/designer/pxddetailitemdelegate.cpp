/*
 * Moves data-source ids between the detail list's model and the cell editors. In the two source
 * columns a combo entry is matched to the cell by its exact text; other cells, and editors that
 * are no combo box, go through the base delegate.
 */
#include "report/designer/pxddetailitemdelegate.h"

#include <QComboBox>

namespace {

bool isSourceCell(const QModelIndex &index)
{
    return index.column() == PxdDetailItemDelegate::DataSourceColumn
           || index.column() == PxdDetailItemDelegate::DataSource2Column;
}

} // namespace

PxdDetailItemDelegate::PxdDetailItemDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

void PxdDetailItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || !isSourceCell(index)) {
        QItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString id = index.data(Qt::EditRole).toString();
    combo->setCurrentIndex(combo->findText(id, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void PxdDetailItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                         const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || !isSourceCell(index)) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Without a current entry an empty string is stored, not the text an editable combo may still
    // show.
    model->setData(index, combo->currentIndex() >= 0 ? combo->currentText() : QString(), Qt::EditRole);
}
