/*
 * Offers the item source types as a combo and supplies the caption that belongs to each type's
 * resource text. One static table feeds both: the constructor turns its rows into entries, and the
 * label lookup indexes the same rows by code. Row number, source type code and combo index are one
 * and the same number, so reordering the rows would change what a code means.
 */
#include "report/designer/pxditemsourcetypecombo.h"

#include <QStandardItemModel>

namespace {

// Code -> combo text and resource label; code 12 has no entry.
struct SourceType
{
    // Null marks a code that has a label but gets no combo entry.
    const char *text;
    const char *label;
};

const SourceType kTypes[] = {
    {QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Static"), QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "File name")},
    {QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Data source"),
     QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Data source column")},
    {QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "File"), QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "File name")},
    {QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "File name from data source"),
     QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Data source column")},
    {QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Parameter"),
     QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Parameter ID")},
    {QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "URL"), QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Source URL")},
    {QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "URL from data source"),
     QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Data source column")},
    {QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Internal document"),
     QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Internal content ID:")},
    {QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Variable"),
     QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Variable ID")},
    {QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "System variable"),
     QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "System Var.ID")},
    {QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Script expression"),
     QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Script expression")},
    {QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Template"),
     QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Template expression")},
    {nullptr, QT_TRANSLATE_NOOP("PxdItemSourceTypeCombo", "Field display value")},
};

constexpr int kTypeCount = int(sizeof(kTypes) / sizeof(kTypes[0]));

} // namespace

PxdItemSourceTypeCombo::PxdItemSourceTypeCombo(QWidget *parent)
    : QComboBox(parent)
{
    // The only row without a text is the last, index 12, so the entries keep indexes 0 to 11; a
    // skipped row further up would shift the later entries off their codes.
    for (const SourceType &type : kTypes) {
        if (type.text)
            addItem(tr(type.text));
    }
    setCurrentIndex(0);
}

void PxdItemSourceTypeCombo::setAvailableTypes(const QList<int> &types)
{
    auto *entries = qobject_cast<QStandardItemModel *>(model());
    if (!entries)
        return;
    for (int code = 0; code < count(); ++code) {
        // Only the flags change, so a current entry that becomes disabled stays current.
        if (QStandardItem *entry = entries->item(code))
            entry->setFlags(types.contains(code) ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags);
    }
}

QString PxdItemSourceTypeCombo::resourceLabel() const
{
    return resourceLabel(currentIndex());
}

QString PxdItemSourceTypeCombo::resourceLabel(int code)
{
    // With 13 rows, 12 still yields "Field display value", while 13 and the -1 of a combo without
    // a selection give an empty string.
    if (code < 0 || code >= kTypeCount)
        return QString();
    return tr(kTypes[code].label);
}
