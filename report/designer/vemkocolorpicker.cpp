/*
 * Keeps one colour in step between a text entry and a swatch button. Typing, the chooser and
 * setColor() all end in applyColor(), which paints the swatch, stores the colour and emits
 * colorChanged. Its flag tells whether the text is rewritten too: typed input leaves the entry
 * alone, the other two paths replace it.
 */
#include "report/designer/vemkocolorpicker.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

namespace {

const int kSwatchSize = 14;

} // namespace

VemkoColorPicker::VemkoColorPicker(QWidget *parent)
    : QWidget(parent)
    , m_pText(new QLineEdit(this))
    , m_pSwatch(new QToolButton(this))
{
    // Upper case, a literal "#" and six hexadecimal digits, all required.
    m_pText->setInputMask(QStringLiteral(">\\#HHHHHH"));
    m_pSwatch->setToolTip(tr("Choose color..."));
    m_pSwatch->setIconSize(QSize(kSwatchSize, kSwatchSize));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pText);
    layout->addWidget(m_pSwatch);

    connect(m_pSwatch, &QToolButton::clicked, this, &VemkoColorPicker::colorDia);
    connect(m_pText, &QLineEdit::textChanged, this, &VemkoColorPicker::textChanged);
    applyColor(Qt::black, true);
}

QColor VemkoColorPicker::color() const
{
    return m_color;
}

QLineEdit *VemkoColorPicker::textEntry() const
{
    return m_pText;
}

QToolButton *VemkoColorPicker::swatchButton() const
{
    return m_pSwatch;
}

void VemkoColorPicker::setColor(const QColor &color)
{
    if (color.isValid())
        applyColor(color, true);
}

void VemkoColorPicker::colorDia()
{
    const QColor picked = QColorDialog::getColor(m_color, parentWidget(), QString());
    if (!picked.isValid())
        return;
    applyColor(picked, true);
    // setText() in applyColor() clears the modified flag, so it is set after that call.
    m_pText->setModified(true);
    m_pText->setFocus(Qt::OtherFocusReason);
    m_pText->selectAll();
}

void VemkoColorPicker::textChanged(const QString &txt)
{
    // The entry reports its text without the mask's blanks, so partial input
    // is shorter than either whole form.
    if (txt.size() != 4 && txt.size() != 7)
        return;
    // The short form doubles each digit: "#1A2" is applied as #11AA22 while the entry still reads
    // "#1A2".
    const QColor typed(txt);
    if (typed.isValid())
        applyColor(typed, false);
}

void VemkoColorPicker::applyColor(const QColor &color, bool updateText)
{
    QPixmap swatch(kSwatchSize, kSwatchSize);
    swatch.fill(color);
    m_pSwatch->setIcon(QIcon(swatch));
    m_color = color;
    if (updateText) {
        // Without the block, setText() would come back through textChanged() and emit colorChanged
        // a second time.
        const bool blocked = m_pText->blockSignals(true);
        m_pText->setText(color.name().toUpper());
        m_pText->blockSignals(blocked);
    }
    emit colorChanged(color);
}
