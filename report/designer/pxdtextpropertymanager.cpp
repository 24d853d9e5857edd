/*
 * Keeps a current font, alignment and colour, and moves them both ways between the designer's
 * controls and label, field and text items. For an edit, an action or combo slot changes the
 * current value first, then notifyChange passes on a property code, and applyToItem copies the
 * values into an item. For loading, loadFromItem reads an item, and showFont, showColor and
 * updateAlignment set controls and current values without running the edit slots. Menu and tool
 * bar share the same actions, while the two combos exist only after buildToolBar.
 */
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
// The comparison is strict: a font of weight 57 counts as not bold, one of 63 as bold, and a label
// given the latter stores 75.
constexpr int kBoldThreshold = 57;
constexpr int kSizeComboWidth = 60;


// Callers cast both kinds to PagrexLabelItem, so a type belongs here only if its item class
// derives from that.
bool isLabelKind(int type)
{
    return type == PagrexLabelItemType || type == PagrexFieldItemType;
}

// Takes the QFont setter as a member pointer, so the italic and underline entries can each be
// drawn in the style they switch on. The bold entry sets its weight directly, to use kBold.
QFont actionFont(void (QFont::*set)(bool))
{
    QFont font;
    (font.*set)(true);
    return font;
}

} // namespace

// The manager's actions, their alignment groups and, once the tool bar is
// built, its font combos.
struct PxdTextPropertyManager::Form
{
    // Plain pointers, since Qt parents own the objects: the manager owns both groups and the bold,
    // italic, underline and colour actions, and each group owns its alignment actions.
    QAction *left = nullptr;
    QAction *right = nullptr;
    QAction *center = nullptr;
    QAction *justify = nullptr;
    QAction *top = nullptr;
    QAction *middle = nullptr;
    QAction *bottom = nullptr;
    QAction *bold = nullptr;
    QAction *italic = nullptr;
    QAction *underline = nullptr;
    QAction *color = nullptr;
    QActionGroup *horizontal = nullptr;
    QActionGroup *vertical = nullptr;
    // Children of the tool bar, not of the manager; code that may run before the bar is built has
    // to test them for null.
    QFontComboBox *familyCombo = nullptr;
    QComboBox *sizeCombo = nullptr;
};

PxdTextPropertyManager::PxdTextPropertyManager(QObject *parent)
    : PxdPropertyManager(parent)
    , m_form(new Form)
{
    // The slots listen to triggered, which fires when the user activates an action but not on
    // setChecked. Loading an item can therefore set check marks without sending a change back to
    // the items.
    m_form->bold = makeAction("&Bold", "textbold", this);
    m_form->bold->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_B));
    QFont bold;
    bold.setWeight(kBold);
    m_form->bold->setFont(bold);
    connect(m_form->bold, &QAction::triggered, this, &PxdTextPropertyManager::textBold);
    m_form->italic = makeAction("&Italic", "textitalic", this);
    m_form->italic->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_I));
    m_form->italic->setFont(actionFont(&QFont::setItalic));
    connect(m_form->italic, &QAction::triggered, this, &PxdTextPropertyManager::textItalic);
    m_form->underline = makeAction("&Underline", "textunderline", this);
    m_form->underline->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_U));
    m_form->underline->setFont(actionFont(&QFont::setUnderline));
    connect(m_form->underline, &QAction::triggered, this, &PxdTextPropertyManager::textUnderline);

    m_form->horizontal = new QActionGroup(this);
    // Checking one action unchecks the others of the group, so updateAlignment needs to check just
    // the wanted one.
    m_form->horizontal->setExclusive(true);
    connect(m_form->horizontal, &QActionGroup::triggered, this, &PxdTextPropertyManager::textAlignHorizontal);
    // Creation order matters: buildToolBar adds the group's action list as it stands, so it is
    // also the order of the buttons.
    m_form->left = makeAction("Left", "textleft", m_form->horizontal);
    m_form->left->setStatusTip(tr("Align text to left"));
    m_form->center = makeAction("Center", "textcenter", m_form->horizontal);
    m_form->center->setStatusTip(tr("Align text to center horizontally"));
    m_form->right = makeAction("Right", "textright", m_form->horizontal);
    m_form->right->setStatusTip(tr("Align text to right"));
    m_form->justify = makeAction("Justify", "textjustify", m_form->horizontal);
    m_form->justify->setStatusTip(tr("Align text to justify"));

    // Separate from the horizontal group, so that Left and Middle, for example, can be checked
    // together.
    m_form->vertical = new QActionGroup(this);
    m_form->vertical->setExclusive(true);
    connect(m_form->vertical, &QActionGroup::triggered, this, &PxdTextPropertyManager::textAlignVertical);
    m_form->top = makeAction("Top", "texttop", m_form->vertical);
    m_form->top->setStatusTip(tr("Align text to top"));
    m_form->middle = makeAction("Middle", "textvcenter", m_form->vertical);
    m_form->middle->setStatusTip(tr("Align text to center vertically"));
    m_form->bottom = makeAction("Bottom", "textbottom", m_form->vertical);
    m_form->bottom->setStatusTip(tr("Align text to bottom"));

    // Made without makeAction because it opens a colour choice and is no toggle. The black icon
    // does not mean a black current colour: m_color stays invalid until one is chosen or loaded.
    m_form->color = new QAction(colorIcon(Qt::black), tr("Text &color..."), this);
    connect(m_form->color, &QAction::triggered, this, &PxdTextPropertyManager::textColor);
}

// Defined here, where Form is complete; the header only declares it, and unique_ptr needs the full
// type to delete it.
PxdTextPropertyManager::~PxdTextPropertyManager() = default;

QFontComboBox *PxdTextPropertyManager::familyCombo() const { return m_form->familyCombo; }
QComboBox *PxdTextPropertyManager::sizeCombo() const { return m_form->sizeCombo; }
QAction *PxdTextPropertyManager::leftAction() const { return m_form->left; }
QAction *PxdTextPropertyManager::rightAction() const { return m_form->right; }
QAction *PxdTextPropertyManager::centerAction() const { return m_form->center; }
QAction *PxdTextPropertyManager::justifyAction() const { return m_form->justify; }
QAction *PxdTextPropertyManager::topAction() const { return m_form->top; }
QAction *PxdTextPropertyManager::middleAction() const { return m_form->middle; }
QAction *PxdTextPropertyManager::bottomAction() const { return m_form->bottom; }
QAction *PxdTextPropertyManager::boldAction() const { return m_form->bold; }
QAction *PxdTextPropertyManager::italicAction() const { return m_form->italic; }
QAction *PxdTextPropertyManager::underlineAction() const { return m_form->underline; }
QAction *PxdTextPropertyManager::colorAction() const { return m_form->color; }

// The parent decides the behaviour: with a QActionGroup the action joins that exclusive group,
// with the manager it is an independent toggle.
QAction *PxdTextPropertyManager::makeAction(const char *text, const char *icon, QObject *parent)
{
    auto *action = new QAction(pxdIcon(icon), tr(text), parent);
    action->setCheckable(true);
    if (auto *group = qobject_cast<QActionGroup *>(parent))
        group->addAction(action);
    return action;
}

// Feeds setEnabled, so an action left out of this list would keep its enabled state when the
// others change.
QList<QAction *> PxdTextPropertyManager::allActions() const
{
    return {m_form->color, m_form->underline, m_form->bold, m_form->italic, m_form->left, m_form->center,
            m_form->right, m_form->justify, m_form->top, m_form->middle, m_form->bottom};
}

// --- building ------------------------------------------------------------------------

void PxdTextPropertyManager::addToMenu(QMenu *menu)
{
    m_pMenu = menu;
    if (!menu)
        return;
    // These are the same action objects the tool bar shows, so check marks and enabled state agree
    // in both places without extra code.
    menu->addActions({m_form->bold, m_form->italic, m_form->underline});
    menu->addSeparator();
    menu->addActions({m_form->left, m_form->center, m_form->right, m_form->justify});
    menu->addSeparator();
    menu->addActions({m_form->top, m_form->middle, m_form->bottom});
    menu->addSeparator();
    menu->addAction(m_form->color);
}

void PxdTextPropertyManager::buildToolBar(QToolBar *toolBar)
{
    m_pToolBar = toolBar;
    if (!toolBar)
        return;
    m_form->familyCombo = new QFontComboBox(toolBar);
    toolBar->addWidget(m_form->familyCombo);
    // textActivated fires on a user's choice only. A signal that also follows setCurrentIndex
    // would make showFont trigger a change while an item is being loaded.
    connect(m_form->familyCombo, &QComboBox::textActivated, this, &PxdTextPropertyManager::textFamily);

    m_form->sizeCombo = new QComboBox(toolBar);
    m_form->sizeCombo->setObjectName(QStringLiteral("comboSize"));
    // Lets the user type a size the list lacks, such as 10.5; textSize parses the text.
    m_form->sizeCombo->setEditable(true);
    m_form->sizeCombo->setMinimumWidth(kSizeComboWidth);
    const QList<int> sizes = QFontDatabase::standardSizes();
    for (int size : sizes)
        m_form->sizeCombo->addItem(QString::number(size));
    connect(m_form->sizeCombo, &QComboBox::textActivated, this, &PxdTextPropertyManager::textSize);
    // findText gives -1 when the application's size is not in the list, which leaves the combo
    // without a current item.
    m_form->sizeCombo->setCurrentIndex(m_form->sizeCombo->findText(QString::number(QApplication::font().pointSize())));

    toolBar->addSeparator();
    toolBar->addWidget(m_form->sizeCombo);
    toolBar->addSeparator();
    toolBar->addActions({m_form->bold, m_form->italic, m_form->underline});
    toolBar->addSeparator();
    toolBar->addActions(m_form->horizontal->actions());
    toolBar->addActions(m_form->vertical->actions());
    toolBar->addSeparator();
    toolBar->addAction(m_form->color);
}

void PxdTextPropertyManager::setEnabled(bool enabled)
{
    for (QAction *action : allActions())
        action->setEnabled(enabled);
    // The combos are widgets, not actions, and are still null if no tool bar has been built.
    if (m_form->familyCombo)
        m_form->familyCombo->setEnabled(enabled);
    if (m_form->sizeCombo)
        m_form->sizeCombo->setEnabled(enabled);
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
    // A checkable action flips before it emits triggered, so isChecked already gives the new
    // state. m_font has to be set before notifyChange, because applyToItem reads the value from
    // there and receives only the code.
    m_font.setWeight(m_form->bold->isChecked() ? kBold : kNormal);
    notifyChange(PxdPropertyCode::FontBold);
}

void PxdTextPropertyManager::textItalic()
{
    m_font.setStyle(m_form->italic->isChecked() ? QFont::StyleItalic : QFont::StyleNormal);
    notifyChange(PxdPropertyCode::FontItalic);
}

void PxdTextPropertyManager::textUnderline()
{
    m_font.setUnderline(m_form->underline->isChecked());
    notifyChange(PxdPropertyCode::FontUnderline);
}

// Replaces the horizontal part of the alignment and carries the vertical part over. With left and
// middle current (0x01 | 0x80), choosing Center gives 0x04 | 0x80 = 0x84. Flags other than these
// alignment bits are dropped.
void PxdTextPropertyManager::textAlignHorizontal(QAction *action)
{
    // Top is the fallback when no vertical flag is current, as after resetToDefaults, which stores
    // AlignLeft alone.
    int vertical = Qt::AlignTop;
    if (m_nAlignment & Qt::AlignTop)
        vertical = Qt::AlignTop;
    else if (m_nAlignment & Qt::AlignVCenter)
        vertical = Qt::AlignVCenter;
    else if (m_nAlignment & Qt::AlignBottom)
        vertical = Qt::AlignBottom;
    int horizontal = 0;
    if (action == m_form->left)
        horizontal = Qt::AlignLeft;
    else if (action == m_form->center)
        horizontal = Qt::AlignHCenter;
    else if (action == m_form->right)
        horizontal = Qt::AlignRight;
    else if (action == m_form->justify)
        horizontal = Qt::AlignJustify;
    m_nAlignment = vertical | horizontal;
    notifyChange(PxdPropertyCode::TextAlignment);
}

// Mirror of textAlignHorizontal: the horizontal part is kept, with left as the fallback, and the
// vertical part is replaced. From 0x84, choosing Bottom gives 0x04 | 0x40 = 0x44.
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
    if (action == m_form->top)
        vertical = Qt::AlignTop;
    else if (action == m_form->middle)
        vertical = Qt::AlignVCenter;
    else if (action == m_form->bottom)
        vertical = Qt::AlignBottom;
    m_nAlignment = horizontal | vertical;
    notifyChange(PxdPropertyCode::TextAlignment);
}

void PxdTextPropertyManager::textColor()
{
    const QColor chosen = chooseColor(m_color);
    // An invalid colour means nothing was chosen; returning here keeps icon, current colour and
    // items as they were.
    if (!chosen.isValid())
        return;
    showColor(chosen);
    notifyChange(PxdPropertyCode::TextColor);
}

void PxdTextPropertyManager::updateAlignment(int flags)
{
    // The first match wins within each direction, so flags naming both left and right check Left.
    if (flags & Qt::AlignLeft)
        m_form->left->setChecked(true);
    else if (flags & Qt::AlignHCenter)
        m_form->center->setChecked(true);
    else if (flags & Qt::AlignRight)
        m_form->right->setChecked(true);
    else if (flags & Qt::AlignJustify)
        m_form->justify->setChecked(true);
    if (flags & Qt::AlignTop)
        m_form->top->setChecked(true);
    else if (flags & Qt::AlignVCenter)
        m_form->middle->setChecked(true);
    else if (flags & Qt::AlignBottom)
        m_form->bottom->setChecked(true);
    // Stored as given, including any bits no action stands for; they last until the next alignment
    // choice rebuilds the value.
    m_nAlignment = flags;
}

// --- items ---------------------------------------------------------------------------

void PxdTextPropertyManager::applyToItem(PagrexItem *item, int code)
{
    // A shape's change leaves text items alone.
    if (!item || PxdPropertyCode::isShapeCode(code))
        return;
    // The item type is what makes the static_casts below valid, so each branch must cast only to
    // the class of the kinds it tested.
    const int type = item->itemData()->itemType;
    if (isLabelKind(type)) {
        auto *label = static_cast<PagrexLabelItem *>(item);
        // A reference to the label's own font: the setters below edit it in place, and properties
        // not wanted keep their values. That lets several selected labels turn bold while each
        // keeps its family and size.
        QFont &font = label->font();
        // A single property code selects one step below; All selects them all, which is how an
        // item takes the full set of current values.
        const auto wanted = [code](int property) { return code == PxdPropertyCode::All || code == property; };
        if (wanted(PxdPropertyCode::FontFamily))
            font.setFamily(m_font.family());
        // A typed 10.5 stays 10.5 in m_font, but pointSize() rounds it, so the label gets 11.
        if (wanted(PxdPropertyCode::FontSize))
            font.setPointSize(m_font.pointSize());
        // Reduces the weight to one of two values, so a loaded font of weight 63 is written as 75
        // and one of 57 as 50. The italic step likewise turns an oblique style into italic.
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
        // Comes after the steps above, so that it works with the label's final font and alignment.
        label->adjustSizeInDesigner();
    } else if (type == PagrexTextItemType) {
        // The code is not consulted for a text item: a change of size alone also replaces its
        // family, weight and style with the current ones. Alignment is not written here.
        PagrexTextData *data = static_cast<PagrexTextItem *>(item)->textData();
        data->font = m_font;
        if (m_color.isValid())
            data->foreColor = m_color;
    } else {
        return;
    }
    // Reached only by the handled kinds; other items return above without a repaint or a modified
    // mark on the document.
    item->update();
    if (PxdDocument *doc = document())
        doc->setDocumentModified();
}

void PxdTextPropertyManager::showFont(const QFont &font)
{
    if (m_form->familyCombo) {
        // QFontInfo names the family actually used for drawing, which can differ from the
        // requested one when that is not installed. Only the combo shows the substitute; m_font
        // keeps the request.
        m_form->familyCombo->setCurrentIndex(
            m_form->familyCombo->findText(QFontInfo(font).family(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    if (m_form->sizeCombo) {
        // QString::number writes 12.0 as "12", matching the list's whole-number entries. A size
        // not listed gives -1 and no current entry, yet m_font still holds it.
        m_form->sizeCombo->setCurrentIndex(
            m_form->sizeCombo->findText(QString::number(font.pointSizeF()), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    m_form->bold->setChecked(font.weight() > kBoldThreshold);
    m_form->italic->setChecked(font.style() != QFont::StyleNormal);
    m_form->underline->setChecked(font.underline());
    m_font = font;
}

// Sets icon and current colour together, for both a user's choice and a loaded item. An invalid
// colour loaded here makes applyToItem leave item colours alone again.
void PxdTextPropertyManager::showColor(const QColor &color)
{
    m_form->color->setIcon(colorIcon(color));
    m_color = color;
}

// Makes the item's values current, so they are also what a later edit builds on. Null and other
// item kinds change nothing, not even the enabled state.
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
        // Alignment is not read from a text item, so the current flags and checked alignment
        // actions stay from before.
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
    // Without a document there is no default font to read, and the current one stays; the
    // alignment is reset either way.
    if (PxdDocument *doc = document())
        showFont(doc->definition()->options().defaultFont());
    m_form->left->setChecked(true);
    m_nAlignment = Qt::AlignLeft;
}
