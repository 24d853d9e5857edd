/*
 * Fills the combo with one row per named colour and uses each row's decoration data as the stored
 * value for reading and finding a colour.
 */
#include "report/designer/pxdcolorcombo.h"

#include <QIcon>

PxdColorCombo::PxdColorCombo(QWidget *parent)
    : QComboBox(parent)
{
    const QStringList names = QColor::colorNames();
    for (const QString &name : names) {
        addItem(QIcon(), name);
        // Replaces the empty icon, since both use the decoration role; the view paints a QColor
        // there as a swatch.
        setItemData(count() - 1, QColor(name), Qt::DecorationRole);
    }
}

QColor PxdColorCombo::color() const
{
    // Without a current entry the index is -1 and the variant is invalid, which leads to the
    // invalid colour below.
    const QVariant swatch = itemData(currentIndex(), Qt::DecorationRole);
    if (swatch.canConvert<QColor>())
        return swatch.value<QColor>();
    return QColor();
}

void PxdColorCombo::setColor(const QColor &color)
{
    for (int i = 0; i < count(); ++i) {
        const QVariant swatch = itemData(i, Qt::DecorationRole);
        if (swatch.userType() == QMetaType::QColor && swatch.value<QColor>() == color) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
}
