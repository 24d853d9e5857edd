/*
 * Fills a combo box once, at construction, from a fixed table of texts, so an entry's index is its
 * place in that table.
 */
#include "report/designer/pxdfillpatterncombo.h"

#include <QIcon>

namespace {

// In position order; the texts are the program's own, spelling included.
const char *const kPatterns[] = {
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "No fill"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Solid"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Dense1"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Dense2"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Dense3"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Dense4"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Dense5"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Dense6"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Dense7"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Horizontal"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Vertical"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Cross"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "B.diagonal"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "F.diagonal"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Diagonal cross"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Linear gradient"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Concial gradient"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Radial gradient"),
    QT_TRANSLATE_NOOP("PxdFillPatternCombo", "Texture"),
};

} // namespace

PxdFillPatternCombo::PxdFillPatternCombo(QWidget *parent)
    : QComboBox(parent)
{
    // Adding in table order is what makes the index usable as the value: "No fill" gets 0, "Solid"
    // 1 and "Texture" 18. The table holds untranslated texts marked for the class's own context,
    // so tr finds their translations here, at run time.
    for (const char *pattern : kPatterns)
        addItem(QIcon(), tr(pattern));
}
