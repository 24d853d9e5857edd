#include "report/designer/pxdtextpropertymanager.h"

#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdicons.h"

#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"
#include "report/items/pagrextextdata.h"
#include "report/items/pagrextextitem.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QToolBar>

namespace {

// Weights as the definition stores them; anything above the mid weight is bold.
constexpr int kBold = 75;
constexpr int kNormal = 50;
constexpr int kBoldThreshold = 57;
constexpr int kSizeComboWidth = 60;


bool isLabelKind(int type)
{
    return type == PagrexLabelItemType || type == PagrexFieldItemType;
}

QFont actionFont(void (QFont::*set)(bool))
{
    QFont font;
    (font.*set)(true);
    return font;
}

} // namespace

PxdTextPropertyManager::PxdTextPropertyManager(QObject *parent)
    : PxdPropertyManager(parent)
{
    m_pBold = makeAction("&Bold", "textbold", this);
    m_pBold->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_B));
    QFont bold;
    bold.setWeight(kBold);
    m_pBold->setFont(bold);
    connect(m_pBold, &QAction::triggered, this, &PxdTextPropertyManager::textBold);
    m_pItalic = makeAction("&Italic", "textitalic", this);
    m_pItalic->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_I));
    m_pItalic->setFont(actionFont(&QFont::setItalic));
    connect(m_pItalic, &QAction::triggered, this, &PxdTextPropertyManager::textItalic);
    m_pUnderline = makeAction("&Underline", "textunderline", this);
    m_pUnderline->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_U));
    m_pUnderline->setFont(actionFont(&QFont::setUnderline));
    connect(m_pUnderline, &QAction::triggered, this, &PxdTextPropertyManager::textUnderline);

    m_pHorizontal = new QActionGroup(this);
    m_pHorizontal->setExclusive(true);
    connect(m_pHorizontal, &QActionGroup::triggered, this, &PxdTextPropertyManager::textAlignHorizontal);
    m_pLeft = makeAction("Left", "textleft", m_pHorizontal);
    m_pLeft->setStatusTip(tr("Align text to left"));
    m_pCenter = makeAction("Center", "textcenter", m_pHorizontal);
    m_pCenter->setStatusTip(tr("Align text to center horizontally"));
    m_pRight = makeAction("Right", "textright", m_pHorizontal);
    m_pRight->setStatusTip(tr("Align text to right"));
    m_pJustify = makeAction("Justify", "textjustify", m_pHorizontal);
    m_pJustify->setStatusTip(tr("Align text to justify"));

    m_pVertical = new QActionGroup(this);
    m_pVertical->setExclusive(true);
    connect(m_pVertical, &QActionGroup::triggered, this, &PxdTextPropertyManager::textAlignVertical);
    m_pTop = makeAction("Top", "texttop", m_pVertical);
    m_pTop->setStatusTip(tr("Align text to top"));
    m_pMiddle = makeAction("Middle", "textvcenter", m_pVertical);
    m_pMiddle->setStatusTip(tr("Align text to center vertically"));
    m_pBottom = makeAction("Bottom", "textbottom", m_pVertical);
    m_pBottom->setStatusTip(tr("Align text to bottom"));

    m_pColor = new QAction(colorIcon(Qt::black), tr("Text &color..."), this);
    connect(m_pColor, &QAction::triggered, this, &PxdTextPropertyManager::textColor);
}

QAction *PxdTextPropertyManager::makeAction(const char *text, const char *icon, QObject *parent)
{
    auto *action = new QAction(pxdIcon(icon), tr(text), parent);
    action->setCheckable(true);
    if (auto *group = qobject_cast<QActionGroup *>(parent))
        group->addAction(action);
    return action;
}

QList<QAction *> PxdTextPropertyManager::allActions() const
{
    return {m_pColor, m_pUnderline, m_pBold, m_pItalic, m_pLeft, m_pCenter,
            m_pRight, m_pJustify, m_pTop, m_pMiddle, m_pBottom};
}

// --- building ------------------------------------------------------------------------

void PxdTextPropertyManager::addToMenu(QMenu *menu)
{
    m_pMenu = menu;
    if (!menu)
        return;
    menu->addActions({m_pBold, m_pItalic, m_pUnderline});
    menu->addSeparator();
    menu->addActions({m_pLeft, m_pCenter, m_pRight, m_pJustify});
    menu->addSeparator();
    menu->addActions({m_pTop, m_pMiddle, m_pBottom});
    menu->addSeparator();
    menu->addAction(m_pColor);
}

void PxdTextPropertyManager::buildToolBar(QToolBar *toolBar)
{
    m_pToolBar = toolBar;
    if (!toolBar)
        return;
    m_pFamilyCombo = new QFontComboBox(toolBar);
    toolBar->addWidget(m_pFamilyCombo);
    connect(m_pFamilyCombo, &QComboBox::textActivated, this, &PxdTextPropertyManager::textFamily);

    m_pSizeCombo = new QComboBox(toolBar);
    m_pSizeCombo->setObjectName(QStringLiteral("comboSize"));
    m_pSizeCombo->setEditable(true);
    m_pSizeCombo->setMinimumWidth(kSizeComboWidth);
    const QList<int> sizes = QFontDatabase::standardSizes();
    for (int size : sizes)
        m_pSizeCombo->addItem(QString::number(size));
    connect(m_pSizeCombo, &QComboBox::textActivated, this, &PxdTextPropertyManager::textSize);
    m_pSizeCombo->setCurrentIndex(m_pSizeCombo->findText(QString::number(QApplication::font().pointSize())));

    toolBar->addSeparator();
    toolBar->addWidget(m_pSizeCombo);
    toolBar->addSeparator();
    toolBar->addActions({m_pBold, m_pItalic, m_pUnderline});
    toolBar->addSeparator();
    toolBar->addActions(m_pHorizontal->actions());
    toolBar->addActions(m_pVertical->actions());
    toolBar->addSeparator();
    toolBar->addAction(m_pColor);
}

void PxdTextPropertyManager::setEnabled(bool enabled)
{
    for (QAction *action : allActions())
        action->setEnabled(enabled);
    if (m_pFamilyCombo)
        m_pFamilyCombo->setEnabled(enabled);
    if (m_pSizeCombo)
        m_pSizeCombo->setEnabled(enabled);
}

// --- controls ------------------------------------------------------------------------

void PxdTextPropertyManager::textFamily(const QString &f)
{
    m_font.setFamily(f);
    notifyChange(PxdPropertyCode::FontFamily);
}

void PxdTextPropertyManager::textSize(const QString &p)
{
    const double size = p.toDouble();
    if (size > 0)
        m_font.setPointSizeF(size);
    // Passed all the same: selected labels take the unchanged size again.
    notifyChange(PxdPropertyCode::FontSize);
}

void PxdTextPropertyManager::textBold()
{
    m_font.setWeight(m_pBold->isChecked() ? kBold : kNormal);
    notifyChange(PxdPropertyCode::FontBold);
}

void PxdTextPropertyManager::textItalic()
{
    m_font.setStyle(m_pItalic->isChecked() ? QFont::StyleItalic : QFont::StyleNormal);
    notifyChange(PxdPropertyCode::FontItalic);
}

void PxdTextPropertyManager::textUnderline()
{
    m_font.setUnderline(m_pUnderline->isChecked());
    notifyChange(PxdPropertyCode::FontUnderline);
}

void PxdTextPropertyManager::textAlignHorizontal(QAction *action)
{
    int vertical = Qt::AlignTop;
    if (m_nAlignment & Qt::AlignTop)
        vertical = Qt::AlignTop;
    else if (m_nAlignment & Qt::AlignVCenter)
        vertical = Qt::AlignVCenter;
    else if (m_nAlignment & Qt::AlignBottom)
        vertical = Qt::AlignBottom;
    int horizontal = 0;
    if (action == m_pLeft)
        horizontal = Qt::AlignLeft;
    else if (action == m_pCenter)
        horizontal = Qt::AlignHCenter;
    else if (action == m_pRight)
        horizontal = Qt::AlignRight;
    else if (action == m_pJustify)
        horizontal = Qt::AlignJustify;
    m_nAlignment = vertical | horizontal;
    notifyChange(PxdPropertyCode::TextAlignment);
}

void PxdTextPropertyManager::textAlignVertical(QAction *action)
{
    int horizontal = Qt::AlignLeft;
    if (m_nAlignment & Qt::AlignLeft)
        horizontal = Qt::AlignLeft;
    else if (m_nAlignment & Qt::AlignHCenter)
        horizontal = Qt::AlignHCenter;
    else if (m_nAlignment & Qt::AlignRight)
        horizontal = Qt::AlignRight;
    else if (m_nAlignment & Qt::AlignJustify)
        horizontal = Qt::AlignJustify;
    int vertical = 0;
    if (action == m_pTop)
        vertical = Qt::AlignTop;
    else if (action == m_pMiddle)
        vertical = Qt::AlignVCenter;
    else if (action == m_pBottom)
        vertical = Qt::AlignBottom;
    m_nAlignment = horizontal | vertical;
    notifyChange(PxdPropertyCode::TextAlignment);
}

void PxdTextPropertyManager::textColor()
{
    const QColor chosen = chooseColor(m_color);
    if (!chosen.isValid())
        return;
    showColor(chosen);
    notifyChange(PxdPropertyCode::TextColor);
}

void PxdTextPropertyManager::updateAlignment(int flags)
{
    if (flags & Qt::AlignLeft)
        m_pLeft->setChecked(true);
    else if (flags & Qt::AlignHCenter)
        m_pCenter->setChecked(true);
    else if (flags & Qt::AlignRight)
        m_pRight->setChecked(true);
    else if (flags & Qt::AlignJustify)
        m_pJustify->setChecked(true);
    if (flags & Qt::AlignTop)
        m_pTop->setChecked(true);
    else if (flags & Qt::AlignVCenter)
        m_pMiddle->setChecked(true);
    else if (flags & Qt::AlignBottom)
        m_pBottom->setChecked(true);
    m_nAlignment = flags;
}

// --- items ---------------------------------------------------------------------------

void PxdTextPropertyManager::applyToItem(PagrexItem *item, int code)
{
    // A shape's change leaves text items alone.
    if (!item || PxdPropertyCode::isShapeCode(code))
        return;
    const int type = item->itemData()->itemType;
    if (isLabelKind(type)) {
        auto *label = static_cast<PagrexLabelItem *>(item);
        QFont &font = label->font();
        const auto wanted = [code](int property) { return code == PxdPropertyCode::All || code == property; };
        if (wanted(PxdPropertyCode::FontFamily))
            font.setFamily(m_font.family());
        if (wanted(PxdPropertyCode::FontSize))
            font.setPointSize(m_font.pointSize());
        if (wanted(PxdPropertyCode::FontBold))
            font.setWeight(m_font.weight() > kBoldThreshold ? kBold : kNormal);
        if (wanted(PxdPropertyCode::FontItalic))
            font.setStyle(m_font.style() != QFont::StyleNormal ? QFont::StyleItalic : QFont::StyleNormal);
        if (wanted(PxdPropertyCode::FontUnderline))
            font.setUnderline(m_font.underline());
        if (wanted(PxdPropertyCode::TextAlignment))
            label->labelData()->style.alignment = m_nAlignment;
        // No colour chosen or loaded yet: the item keeps its own.
        if (wanted(PxdPropertyCode::TextColor) && m_color.isValid())
            label->labelData()->style.foreColor = m_color;
        label->adjustSizeInDesigner();
    } else if (type == PagrexTextItemType) {
        PagrexTextData *data = static_cast<PagrexTextItem *>(item)->textData();
        data->font = m_font;
        if (m_color.isValid())
            data->foreColor = m_color;
    } else {
        return;
    }
    item->update();
    if (PxdDocument *doc = document())
        doc->setDocumentModified();
}

void PxdTextPropertyManager::showFont(const QFont &font)
{
    if (m_pFamilyCombo) {
        m_pFamilyCombo->setCurrentIndex(
            m_pFamilyCombo->findText(QFontInfo(font).family(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    if (m_pSizeCombo) {
        m_pSizeCombo->setCurrentIndex(
            m_pSizeCombo->findText(QString::number(font.pointSizeF()), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    m_pBold->setChecked(font.weight() > kBoldThreshold);
    m_pItalic->setChecked(font.style() != QFont::StyleNormal);
    m_pUnderline->setChecked(font.underline());
    m_font = font;
}

void PxdTextPropertyManager::showColor(const QColor &color)
{
    m_pColor->setIcon(colorIcon(color));
    m_color = color;
}

void PxdTextPropertyManager::loadFromItem(PagrexItem *item)
{
    if (!item)
        return;
    const int type = item->itemData()->itemType;
    if (isLabelKind(type)) {
        auto *label = static_cast<PagrexLabelItem *>(item);
        showFont(label->font());
        showColor(label->labelData()->style.foreColor);
        updateAlignment(label->labelData()->style.alignment);
    } else if (type == PagrexTextItemType) {
        const PagrexTextData *data = static_cast<PagrexTextItem *>(item)->textData();
        showFont(data->font);
        showColor(data->foreColor);
    } else {
        return;
    }
    setEnabled(true);
}

void PxdTextPropertyManager::resetToDefaults()
{
    if (PxdDocument *doc = document())
        showFont(doc->definition()->options().defaultFont());
    m_pLeft->setChecked(true);
    m_nAlignment = Qt::AlignLeft;
}
