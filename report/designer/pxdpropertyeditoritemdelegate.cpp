/*
 * Supplies the table's cell editors and number drawing. Millimetre cells pass through a decimal
 * spin box in createEditor, setEditorData and setModelData, and what is not such a box falls back
 * to QItemDelegate. Drawing only changes the text on screen, not the model's value.
 */
#include "report/designer/pxdpropertyeditoritemdelegate.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxdpropertyeditor.h"

#include <QDoubleSpinBox>

namespace {
constexpr double kMaximumMm = 5000;
constexpr double kStepMm = 0.1;
constexpr int kDecimals = 4;
} // namespace

PxdPropertyEditorItemDelegate::PxdPropertyEditorItemDelegate(PxdPropertyEditor *editor)
    : QItemDelegate(editor)
    , m_pEditor(editor)
{
}

QWidget *PxdPropertyEditorItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                     const QModelIndex &index) const
{
    // The z-value goes to the default factory, which picks an integer spin box from the cell's int
    // value.
    if (index.column() != 1 || index.row() == PxdPropertyEditor::ZRow)
        return QItemDelegate::createEditor(parent, option, index);
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0, kMaximumMm);
    box->setSingleStep(kStepMm);
    box->setDecimals(kDecimals);
    return box;
}

void PxdPropertyEditorItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QDoubleSpinBox *>(editor)) {
        // The box clamps to its range, so 6000 would appear as 5000.
        box->setValue(index.data(Qt::EditRole).toDouble());
        return;
    }
    QItemDelegate::setEditorData(editor, index);
}

void PxdPropertyEditorItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                 const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QDoubleSpinBox *>(editor)) {
        // Takes in text that was typed but not yet turned into the box's value.
        box->interpretText();
        model->setData(index, box->value(), Qt::EditRole);
    } else {
        QItemDelegate::setModelData(editor, model, index);
    }
    if (PxdDocument *document = m_pEditor->document())
        document->setModified(true);
}

QString PxdPropertyEditorItemDelegate::shownText(const QString &text, const QLocale &locale)
{
    bool ok = false;
    double value = locale.toDouble(text, &ok);
    // Second try in C notation, with a point as decimal separator, which is how the model stores
    // its text. Text that fails both, such as "-", is drawn unchanged.
    if (!ok)
        value = text.toDouble(&ok);
    if (!ok)
        return text;
    return locale.toString(value, 'f', kDecimals);
}

void PxdPropertyEditorItemDelegate::drawDisplay(QPainter *painter, const QStyleOptionViewItem &option,
                                                const QRect &rect, const QString &text) const
{
    QItemDelegate::drawDisplay(painter, option, rect, shownText(text, option.locale));
}
