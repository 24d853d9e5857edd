/*
 * Runs a combo box whose entries carry colours as item data, with an optional "More..." entry kept
 * last. isMoreEntry and colorEntryCount work out from the flag and the entry count where the
 * colours end, and adding, searching and reading rely on them. The constructor routes QComboBox's
 * index signals to two slots, which send them on with a colour. m_lastActivated holds the colour
 * to go back to when the colour dialog is cancelled.
 */
#include "report/designer/qtcolorcombobox.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionComboBox>

QtColorComboBox::QtColorComboBox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &QtColorComboBox::emitActivatedColor);
    connect(this, QOverload<int>::of(&QComboBox::highlighted), this, &QtColorComboBox::emitHighlightedColor);
}

void QtColorComboBox::addStandardColors()
{
    addColor(Qt::black, tr("Black"));
    addColor(Qt::white, tr("White"));
    addColor(Qt::red, tr("Red"));
    addColor(Qt::darkRed, tr("Dark red"));
    addColor(Qt::green, tr("Green"));
    addColor(Qt::darkGreen, tr("Dark green"));
    addColor(Qt::blue, tr("Blue"));
    addColor(Qt::darkBlue, tr("Dark blue"));
    addColor(Qt::cyan, tr("Cyan"));
    addColor(Qt::darkCyan, tr("Dark cyan"));
    addColor(Qt::magenta, tr("Magenta"));
    addColor(Qt::darkMagenta, tr("Dark magenta"));
    addColor(Qt::yellow, tr("Yellow"));
    addColor(Qt::darkYellow, tr("Dark yellow"));
    addColor(Qt::gray, tr("Gray"));
    addColor(Qt::darkGray, tr("Dark gray"));
    addColor(Qt::lightGray, tr("Light gray"));
}

void QtColorComboBox::addColor(const QColor &color, const QString &name)
{
    QPixmap swatch(12, 12);
    swatch.fill(Qt::transparent);
    if (color.isValid()) {
        QPainter painter(&swatch);
        painter.setPen(Qt::gray);
        painter.setBrush(color);
        // A one-pixel outline reaches one pixel beyond the given size, so 11 fills the 12 x 12
        // swatch.
        painter.drawRect(0, 0, 11, 11);
    }
    // With 17 colours and "More..." the index is 17, which pushes "More..." down to 18; without it
    // the same index appends.
    insertItem(colorEntryCount(), QIcon(swatch), name, color);
}

QColor QtColorComboBox::colorAt(int index) const
{
    if (index < 0 || index >= count() || isMoreEntry(index))
        return QColor();
    const QVariant data = itemData(index);
    return data.canConvert<QColor>() ? data.value<QColor>() : QColor();
}

QColor QtColorComboBox::currentColor() const
{
    return colorAt(currentIndex());
}

void QtColorComboBox::setColorDialogEnabled(bool enabled)
{
    // Keeps a repeated call from adding a second "More..." or from removing a colour as the last
    // entry.
    if (enabled == m_bColorDialogEnabled)
        return;
    m_bColorDialogEnabled = enabled;
    if (enabled)
        addItem(tr("More..."));
    else
        removeItem(count() - 1);
}

void QtColorComboBox::setCurrentColor(const QColor &color, bool addIfMissing)
{
    const int found = indexOfColor(color);
    if (found >= 0) {
        // setCurrentIndex doesn't emit activated, so the colour has to be recorded here by hand.
        setCurrentIndex(found);
        m_lastActivated = color;
        return;
    }
    if (!addIfMissing)
        return;
    addColor(color, nextUserColorName());
    // The new colour is the last one before "More...": after an 18th colour that is index 17.
    setCurrentIndex(colorEntryCount() - 1);
    m_lastActivated = color;
}

int QtColorComboBox::indexOfColor(const QColor &color) const
{
    const int entries = colorEntryCount();
    for (int i = 0; i < entries; ++i) {
        if (colorAt(i) == color)
            return i;
    }
    return -1;
}

QSize QtColorComboBox::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Wide enough for the longest name this font draws, never below the
    // width of a two-digit user colour.
    int textWidth = metrics.horizontalAdvance(QStringLiteral("User Color 99"));
    for (int i = 0; i < count(); ++i)
        textWidth = qMax(textWidth, metrics.horizontalAdvance(itemText(i)));
    const QSize contents(textWidth + 20, metrics.height() + 4);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

void QtColorComboBox::emitActivatedColor(int index)
{
    QColor result;
    if (isMoreEntry(index)) {
        // An invalid colour means the dialog was cancelled.
        const QColor chosen = QColorDialog::getColor(Qt::white, nullptr, QString());
        if (chosen.isValid()) {
            addColor(chosen, nextUserColorName());
            setCurrentIndex(colorEntryCount() - 1);
            result = chosen;
        } else {
            // By now "More..." is the current entry, so cancelling has to move the selection back.
            const int previous = indexOfColor(m_lastActivated);
            if (previous >= 0)
                setCurrentIndex(previous);
            result = m_lastActivated;
        }
    } else {
        result = colorAt(index);
    }
    update();
    // Stored before the signal, so a receiver that asks for lastActivatedColor gets the new one.
    m_lastActivated = result;
    emit activated(result);
}

void QtColorComboBox::emitHighlightedColor(int index)
{
    // "More..." stands for no colour, so hovering over it reports nothing.
    if (index < 0 || isMoreEntry(index))
        return;
    emit highlighted(colorAt(index));
}

bool QtColorComboBox::isMoreEntry(int index) const
{
    return m_bColorDialogEnabled && index == count() - 1;
}

int QtColorComboBox::colorEntryCount() const
{
    return m_bColorDialogEnabled ? count() - 1 : count();
}

QString QtColorComboBox::nextUserColorName()
{
    // The count only goes up and serves both the dialog and setCurrentColor, so a number is not
    // given twice in one combo box.
    ++m_nUserColors;
    return tr("User color %1").arg(m_nUserColors);
}
