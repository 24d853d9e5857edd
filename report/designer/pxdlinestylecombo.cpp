/*
 * Fills a combo box with the translated pen style names, without icons.
 */
#include "report/designer/pxdlinestylecombo.h"

#include <QIcon>

namespace {

// In pen-style order.
const char *const kStyles[] = {
    QT_TRANSLATE_NOOP("PxdLineStyleCombo", "No pen"),
    QT_TRANSLATE_NOOP("PxdLineStyleCombo", "Solid"),
    QT_TRANSLATE_NOOP("PxdLineStyleCombo", "Dash"),
    QT_TRANSLATE_NOOP("PxdLineStyleCombo", "Dot"),
    QT_TRANSLATE_NOOP("PxdLineStyleCombo", "Dash dot"),
    QT_TRANSLATE_NOOP("PxdLineStyleCombo", "Dash dot dot"),
    QT_TRANSLATE_NOOP("PxdLineStyleCombo", "Custom dash"),
};

} // namespace

PxdLineStyleCombo::PxdLineStyleCombo(QWidget *parent)
    : QComboBox(parent)
{
    // The table holds untranslated literals that are only marked for extraction, so tr has to look
    // them up here.
    for (const char *style : kStyles)
        addItem(QIcon(), tr(style));
}
