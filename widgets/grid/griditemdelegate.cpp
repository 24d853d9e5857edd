/*
 * Paints the grid's cells and creates, fills, places and reads back their editors. Incoming
 * indexes count display rows: selection, focus and button state use that row, while data is read
 * from and written to the source index that m_pRows maps it to. paint() branches on the column's
 * editor kind, and the editor methods on the kind or on the widget's type. Editing runs from
 * createEditor() through setEditorData() to setModelData(), with two dynamic properties on a combo
 * box telling the last step what the middle one did. m_pPaintColumn lends the column to
 * displayText() during painting, and the cache of laid out documents serves both rich text
 * painting and link hit testing.
 */
#include "widgets/grid/griditemdelegate_p.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "widgets/grid/gridrowmodel_p.h"
#include "widgets/grid/plaintextlimit.h"
#include "widgets/grid/gridtextcolour.h"
#include "widgets/grid/gridtableview.h"

namespace {

// Plain text, rich text and anchorAt() share this margin; a different value in one of them would
// shift links away from where they are drawn.
const int kTextMargin = 3;
// About three screens of rich cells in a few rich columns.
const int kRichTextCacheSize = 400;
// Set on an editable combo box whose stored text the validator rejects and which was therefore
// opened empty.
const char *const kWithheldValue = "gridWithheldValue";
// Set on a combo box whose entry 0 is an extra one for the stored value, which shifts the list's
// own rows by one.
const char *const kHeldValue = "gridHeldValue";

// Eats printable keys the line edit's validator refuses. Refused keys would
// otherwise reach the combo box, which answers them by jumping to a list
// entry: a change the user never typed.
class RefusedKeyFilter : public QObject
{
public:
    // Parented to the line edit, so the filter goes away together with it.
    explicit RefusedKeyFilter(QLineEdit *pLine) : QObject(pLine), m_pLine(pLine) {}

    // Works out on a copy what the line edit would contain after the key, and swallows the key if
    // the validator calls that Invalid. Other events and accepted keys pass through unchanged.
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override
    {
        if (pWatched != m_pLine || pEvent->type() != QEvent::KeyPress || !m_pLine->validator())
            return false;
        auto *pKey = static_cast<QKeyEvent *>(pEvent);
        const QString sTyped = pKey->text();
        // Keys without printable text, such as Backspace or the arrows, and Ctrl or Alt
        // combinations are not typing and go through.
        if (sTyped.isEmpty() || !sTyped.at(0).isPrint() || (pKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        QString sText = m_pLine->text();
        int cursor = m_pLine->cursorPosition();
        // Typing replaces a selection: with "bc" selected in "abcd", an x is checked as "axd" with
        // the cursor at 2.
        if (m_pLine->hasSelectedText()) {
            cursor = m_pLine->selectionStart();
            sText.remove(cursor, m_pLine->selectedText().size());
        }
        sText.insert(cursor, sTyped);
        cursor += sTyped.size();
        // Intermediate results pass, since further typing may still complete them.
        if (m_pLine->validator()->validate(sText, cursor) != QValidator::Invalid)
            return false;
        // Returning true is not enough: Qt offers a key event that is not accepted to the parent
        // widget, here the combo box.
        pKey->accept();
        return true;
    }

private:
    QLineEdit *m_pLine;
};

} // namespace

// Goes by the stored type, not by whether the value converts: the string "12" and a bool are both
// not numeric.
bool GridItemDelegate::isNumericValue(const QVariant &value)
{
    const int type = value.userType();
    return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
           || type == QMetaType::ULongLong || type == QMetaType::Double || type == QMetaType::Float
           || type == QMetaType::Short || type == QMetaType::UShort || type == QMetaType::Long
           || type == QMetaType::ULong || type == QMetaType::Char || type == QMetaType::UChar;
}

// Strings are judged apart because QVariant takes any text except empty, "0" and "false" as true.
// Here "TRUE" and "2" are checked, while "yes" is not.
bool GridItemDelegate::isCheckedValue(const QVariant &value)
{
    if (value.userType() == QMetaType::QString)
        return value.toString().toInt() != 0 || value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return value.toBool();
}

// The view and the row model are held as plain pointers and used without null checks, so both must
// outlive the delegate's use.
GridItemDelegate::GridItemDelegate(GridTableView *pView, GridRowModel *pRows, QObject *pParent)
    : QStyledItemDelegate(pParent), m_pView(pView), m_pRows(pRows), m_richTexts(kRichTextCacheSize)
{
}

// Turns a value into the text shown for its column. Null gives an empty string, a number that does
// not convert falls back to its raw text, and an invalid date shows nothing. In an English locale
// 1234.5 with two decimals becomes "1,234.50".
QString GridItemDelegate::cellText(GridTableColumn *pColumn, const QVariant &value) const
{
    if (!pColumn || value.isNull())
        return value.isNull() ? QString() : value.toString();
    // This is the application's default locale; the one passed to displayText() is not used for
    // column text.
    const QLocale locale;
    switch (pColumn->editorKind()) {
    case GridEditorKind::Numeric: {
        bool bOk = false;
        const double number = value.toDouble(&bOk);
        return bOk ? locale.toString(number, 'f', pColumn->decimals()) : value.toString();
    }
    case GridEditorKind::Date: {
        const QDate date = value.toDate();
        if (!date.isValid())
            return QString();
        return pColumn->displayFormat().isEmpty() ? locale.toString(date, QLocale::ShortFormat)
                                                  : date.toString(pColumn->displayFormat());
    }
    case GridEditorKind::DateTime: {
        const QDateTime time = value.toDateTime();
        if (!time.isValid())
            return QString();
        return pColumn->displayFormat().isEmpty() ? locale.toString(time, QLocale::ShortFormat)
                                                  : time.toString(pColumn->displayFormat());
    }
    // The indicator is drawn by paintCheck(), so there is no text to give.
    case GridEditorKind::CheckBox:
        return QString();
    case GridEditorKind::Lookup:
        return pColumn->lookupText(value);
    default:
        return value.toString();
    }
}

// initStyleOption() calls this without saying which column it is for. paint() therefore sets
// m_pPaintColumn around that call; at other times the standard conversion applies.
QString GridItemDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (m_pPaintColumn)
        return cellText(m_pPaintColumn, value);
    return QStyledItemDelegate::displayText(value, locale);
}

// Replaces the item view's idea of selection and focus with the grid's own. The row is a display
// row, so this must get index.row() and not the source row. The focus state is set for one cell at
// most, and only if the view wants a frame.
void GridItemDelegate::prepareOption(QStyleOptionViewItem *pOption, int displayRow, GridTableColumn *pColumn) const
{
    pOption->state &= ~QStyle::State_HasFocus;
    if (m_pView->selection()->contains(displayRow))
        pOption->state |= QStyle::State_Selected;
    else
        pOption->state &= ~QStyle::State_Selected;
    if (m_pView->hasCellFocusFrame() && displayRow == m_pView->focusedRow() && pColumn == m_pView->focusedColumn())
        pOption->state |= QStyle::State_HasFocus;
}

void GridItemDelegate::paint(QPainter *pPainter, const QStyleOptionViewItem &viewOption, const QModelIndex &index) const
{
    GridTableColumn *pColumn = m_pView->column(index.column());
    const QModelIndex source = m_pRows->mapToSource(index);
    // A display row without a source cell is left unpainted.
    if (!pColumn || !source.isValid())
        return;
    QStyleOptionViewItem option = viewOption;
    prepareOption(&option, index.row(), pColumn);

    switch (pColumn->editorKind()) {
    case GridEditorKind::Delegate:
        if (pColumn->itemDelegate()) {
            // The Parts' delegates draw only their text; the row's background
            // (the selection highlight among them) is the grid's.
            initStyleOption(&option, source);
            paintBackground(pPainter, option);
            pColumn->itemDelegate()->paint(pPainter, option, source);
            return;
        }
        // A Delegate column with no delegate set is painted as ordinary text by the code below.
        break;
    case GridEditorKind::CheckBox:
        paintCheck(pPainter, option, source);
        return;
    case GridEditorKind::Memo:
        if (pColumn->isHtml()) {
            paintRichText(pPainter, option, source);
            // The button is painted over the text. The document keeps the full cell width, so its
            // layout does not change when the button appears.
            if (m_pView->cellButtonVisible(index.row(), pColumn))
                paintButton(pPainter, option);
            return;
        }
        break;
    default:
        break;
    }

    // The model's own alignment, when it gives one, wins over the column's.
    option.displayAlignment = pColumn->alignment();
    // Set just for this call, which reaches displayText() before it returns. Left set, it would
    // make later calls format their values for the wrong column.
    m_pPaintColumn = pColumn;
    initStyleOption(&option, source);
    m_pPaintColumn = nullptr;
    // The model's text colour sits in Text; the style and the plain painter
    // draw a selected cell in HighlightedText.
    option.palette.setColor(QPalette::HighlightedText, GridTextColour::forCell(option, QColor()));
    // The style's text layout breaks lines at the separator character, not at a raw newline.
    if (pColumn->editorKind() == GridEditorKind::Memo)
        option.text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QWidget *pWidget = option.widget;
    QStyle *pStyle = pWidget ? pWidget->style() : QApplication::style();
    if (m_pView->cellButtonVisible(index.row(), pColumn)) {
        // The text ends one pixel before the button. In a cell from x 0 to 99 with a height of 20
        // the button starts at 80 and the text rectangle ends at 79.
        option.rect.setRight(buttonRect(option.rect).left() - 1);
        pStyle->drawControl(QStyle::CE_ItemViewItem, &option, pPainter, pWidget);
        // paintButton() works out its place from the whole cell, so the full rectangle has to come
        // back first.
        option.rect = viewOption.rect;
        paintButton(pPainter, option);
        return;
    }
    // Cells with an icon or a check indicator need the style to arrange their parts.
    if (option.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator))
        pStyle->drawControl(QStyle::CE_ItemViewItem, &option, pPainter, pWidget);
    else
        paintPlainText(pPainter, option);
}

// Expects an option already filled by initStyleOption(), with the text colour for selected cells
// placed in HighlightedText by paint().
void GridItemDelegate::paintPlainText(QPainter *pPainter, const QStyleOptionViewItem &option) const
{
    // The style's item painting lays every cell out with a QTextLayout; plain
    // one-line cells are drawn directly, which keeps a full repaint of a
    // large screen within a frame.
    const bool bSelected = option.state & QStyle::State_Selected;
    // Comes before the empty text check, so that blank cells still show selection, model colour
    // and row striping.
    paintBackground(pPainter, option);
    if (option.text.isEmpty())
        return;
    const QRect textRect = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    // Measured with the option's metrics against the width left between the margins, so the
    // ellipsis fits inside the cell.
    const QString sText = option.fontMetrics.elidedText(option.text, Qt::ElideRight, textRect.width());
    pPainter->save();
    pPainter->setFont(option.font);
    pPainter->setPen(option.palette.color(bSelected ? QPalette::HighlightedText : QPalette::Text));
    pPainter->drawText(textRect, int(option.displayAlignment) | Qt::TextSingleLine, sText);
    pPainter->restore();
}

// The first match wins: selection, then the model's background brush, then the alternate row
// colour. With none of them nothing is filled and the viewport's own background stays visible.
void GridItemDelegate::paintBackground(QPainter *pPainter, const QStyleOptionViewItem &option) const
{
    if (option.state & QStyle::State_Selected)
        pPainter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    else if (option.backgroundBrush.style() != Qt::NoBrush)
        pPainter->fillRect(option.rect, option.backgroundBrush);
    else if (option.features & QStyleOptionViewItem::Alternate)
        pPainter->fillRect(option.rect, option.palette.brush(QPalette::AlternateBase));
}

// Paints in two steps: the style draws the cell without text or indicator, then the indicator is
// drawn centred in the cell instead of at its leading edge.
void GridItemDelegate::paintCheck(QPainter *pPainter, const QStyleOptionViewItem &viewOption, const QModelIndex &source) const
{
    QStyleOptionViewItem option = viewOption;
    initStyleOption(&option, source);
    option.text.clear();
    // If the model supplies a check state, the style would otherwise draw a second indicator.
    option.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QWidget *pWidget = option.widget;
    QStyle *pStyle = pWidget ? pWidget->style() : QApplication::style();
    pStyle->drawControl(QStyle::CE_ItemViewItem, &option, pPainter, pWidget);

    // The style sizes the indicator only for an item that has one.
    QStyleOptionViewItem check = option;
    check.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect indicator = pStyle->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &check, pWidget);
    // Only the size is taken from the style. A 13 by 13 indicator in a 60 by 20 cell at 0,0 lands
    // at (24,4).
    check.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, indicator.size(), option.rect);
    // Both flags are cleared first, since the option may carry a state from the model's check
    // role; the display value decides here.
    check.state &= ~(QStyle::State_On | QStyle::State_Off);
    check.state |= isCheckedValue(source.data(Qt::DisplayRole)) ? QStyle::State_On : QStyle::State_Off;
    pStyle->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, pPainter, pWidget);
}

// Returns the laid out document for a cell, from the cache when possible. The key holds all the
// inputs used here: width, font, link colour and HTML, set apart by a separator character. The
// cache owns the document and a later insert may delete it, so callers use the pointer at once and
// do not keep it.
const QTextDocument *GridItemDelegate::richText(const QStyleOptionViewItem &option, const QModelIndex &source) const
{
    const QString sHtml = source.data(Qt::DisplayRole).toString();
    // QTextDocument reads a width of -1 as no wrapping, which a cell 5 pixels wide would produce
    // (5 - 6); the lower bound of 1 prevents that.
    const int nWidth = qMax(1, option.rect.width() - 2 * kTextMargin);
    // The parser takes the link colour from the application's palette.
    const QString sKey = QString::number(nWidth) + QLatin1Char('\x1f') + option.font.key() + QLatin1Char('\x1f')
        + QString::number(QGuiApplication::palette().link().color().rgba()) + QLatin1Char('\x1f') + sHtml;
    if (const QTextDocument *pCached = m_richTexts.object(sKey))
        return pCached;
    auto *pDoc = new QTextDocument;
    // Qt's default margin would add to kTextMargin and narrow the text further.
    pDoc->setDocumentMargin(0);
    pDoc->setDefaultFont(option.font);
    pDoc->setHtml(sHtml);
    pDoc->setTextWidth(nWidth);
    // The cache takes ownership at the default cost of 1, so it holds up to 400 documents and
    // drops the least recently used ones first.
    m_richTexts.insert(sKey, pDoc);
    return pDoc;
}

// The style paints the background and selection with the text removed, then the document is drawn
// on top, moved in by the margin.
void GridItemDelegate::paintRichText(QPainter *pPainter, const QStyleOptionViewItem &viewOption, const QModelIndex &source) const
{
    QStyleOptionViewItem option = viewOption;
    initStyleOption(&option, source);
    option.text.clear();
    const QWidget *pWidget = option.widget;
    QStyle *pStyle = pWidget ? pWidget->style() : QApplication::style();
    pStyle->drawControl(QStyle::CE_ItemViewItem, &option, pPainter, pWidget);

    const QTextDocument *pDoc = richText(option, source);
    QAbstractTextDocumentLayout::PaintContext context;
    const bool bSelected = option.state & QStyle::State_Selected;
    context.palette = option.palette;
    // The document draws text without a colour of its own in the palette's Text role, so the
    // colour for selected cells has to be put there.
    context.palette.setColor(QPalette::Text, option.palette.color(bSelected ? QPalette::HighlightedText : QPalette::Text));
    pPainter->save();
    pPainter->translate(option.rect.topLeft() + QPoint(kTextMargin, kTextMargin));
    // The origin is already at the text's corner. Both side margins come off the width but only
    // the top one off the height, so a 100 by 40 cell clips to 94 by 37.
    pPainter->setClipRect(QRect(QPoint(0, 0), option.rect.size() - QSize(2 * kTextMargin, kTextMargin)));
    pDoc->documentLayout()->draw(pPainter, context);
    pPainter->restore();
}

// Finds the link under a point by asking the same cached document that is painted. The position
// and option.rect must be in the same coordinates. Either output pointer may be null, and both are
// left untouched when the result is false. The text returned is that of the fragment hit, so a
// link with mixed formatting yields just the part under the point.
bool GridItemDelegate::anchorAt(const QStyleOptionViewItem &option, const QModelIndex &source, const QPoint &pos,
                                QString *pHref, QString *pText) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, source);
    const QTextDocument *pDoc = richText(cell, source);
    const QPointF local = pos - option.rect.topLeft() - QPoint(kTextMargin, kTextMargin);
    // With an exact hit the empty space beside or below the text gives -1 and does not count as
    // the link.
    const int at = pDoc->documentLayout()->hitTest(local, Qt::ExactHit);
    if (at < 0)
        return false;
    const QTextBlock block = pDoc->findBlock(at);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Positions count through the whole document and the end is exclusive: a fragment at 10
        // with length 4 covers 10 to 13.
        if (at < fragment.position() || at >= fragment.position() + fragment.length())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (!format.isAnchor() || format.anchorHref().isEmpty())
            return false;
        if (pHref)
            *pHref = format.anchorHref();
        if (pText)
            *pText = fragment.text();
        return true;
    }
    return false;
}

// A square as high as the cell, at least 12 wide but not wider than the cell, set against the
// right edge. The + 1 is needed because QRect::right() is the last pixel inside.
QRect GridItemDelegate::buttonRect(const QRect &cell)
{
    const int width = qMin(cell.width(), qMax(12, cell.height()));
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

void GridItemDelegate::paintButton(QPainter *pPainter, const QStyleOptionViewItem &option) const
{
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    const QWidget *pWidget = option.widget;
    QStyle *pStyle = pWidget ? pWidget->style() : QApplication::style();
    pStyle->drawControl(QStyle::CE_PushButton, &button, pPainter, pWidget);
}

// Builds an empty editor set up from the column; the value follows in setEditorData(). Null means
// that the cell gets no editor, as for a missing column or the CheckBox and Delegate kinds.
QWidget *GridItemDelegate::createEditor(QWidget *pParent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    GridTableColumn *pColumn = m_pView->column(index.column());
    if (!pColumn)
        return nullptr;
    QWidget *pEditor = nullptr;
    switch (pColumn->editorKind()) {
    case GridEditorKind::Memo: {
        auto *pMemo = new QPlainTextEdit(pParent);
        // Tab leaves the memo like any other editor instead of typing a tab character.
        pMemo->setTabChangesFocus(true);
        // QPlainTextEdit has no length limit of its own, unlike the line edit below.
        PlainTextLimit::keep(pMemo, pColumn->maxLength());
        pEditor = pMemo;
        break;
    }
    case GridEditorKind::Numeric:
        pEditor = createNumericEditor(pParent, pColumn);
        break;
    case GridEditorKind::ComboBox:
        pEditor = createComboEditor(pParent, pColumn);
        break;
    case GridEditorKind::Lookup:
        pEditor = createLookupEditor(pParent, pColumn);
        break;
    case GridEditorKind::Date: {
        auto *pDate = new QDateEdit(pParent);
        pDate->setCalendarPopup(true);
        if (!pColumn->displayFormat().isEmpty())
            pDate->setDisplayFormat(pColumn->displayFormat());
        pEditor = pDate;
        break;
    }
    case GridEditorKind::DateTime: {
        auto *pTime = new QDateTimeEdit(pParent);
        pTime->setCalendarPopup(true);
        if (!pColumn->displayFormat().isEmpty())
            pTime->setDisplayFormat(pColumn->displayFormat());
        pEditor = pTime;
        break;
    }
    case GridEditorKind::CheckBox:
    case GridEditorKind::Delegate:
        return nullptr;
    case GridEditorKind::Text: {
        auto *pLine = new QLineEdit(pParent);
        // Zero or less means no limit from the column; the line edit then keeps Qt's default.
        if (pColumn->maxLength() > 0)
            pLine->setMaxLength(pColumn->maxLength());
        pEditor = pLine;
        break;
    }
    }
    // Without a filled background the painted cell could show through the editor. A kind that gets
    // this far must have set pEditor in its case above.
    pEditor->setAutoFillBackground(true);
    m_pEditor = pEditor;
    return pEditor;
}

// Whole numbers get an integer spin box, so setModelData() writes an int for them and a double for
// columns with decimals.
QWidget *GridItemDelegate::createNumericEditor(QWidget *pParent, GridTableColumn *pColumn) const
{
    if (pColumn->decimals() == 0) {
        auto *pSpin = new QSpinBox(pParent);
        // The limits are doubles and are clamped before the cast, because converting a double
        // outside the int range is undefined: a maximum of 1e12 becomes INT_MAX.
        pSpin->setRange(int(qBound<double>(INT_MIN, pColumn->numericMinimum(), INT_MAX)),
                        int(qBound<double>(INT_MIN, pColumn->numericMaximum(), INT_MAX)));
        pSpin->setFrame(false);
        return pSpin;
    }
    auto *pSpin = new QDoubleSpinBox(pParent);
    // Must come before setRange(), which rounds the limits to the current decimals. At the default
    // of two, a minimum of 0.001 would become 0.
    pSpin->setDecimals(pColumn->decimals());
    pSpin->setRange(pColumn->numericMinimum(), pColumn->numericMaximum());
    pSpin->setFrame(false);
    return pSpin;
}

// The column's list model is shared, not copied, so nothing here may change its content.
QWidget *GridItemDelegate::createComboEditor(QWidget *pParent, GridTableColumn *pColumn) const
{
    auto *pCombo = new QComboBox(pParent);
    // The list is read now, after editorStarting, so a list swapped there is the one shown.
    if (pColumn->comboList()) {
        pCombo->setModel(pColumn->comboList());
        // Has to follow setModel(), which resets the root index.
        pCombo->setRootModelIndex(pColumn->comboRoot());
        pCombo->setModelColumn(qMax(0, pColumn->comboListColumn()));
    }
    // The line edit exists only in an editable combo box, hence the repeated isComboTyping()
    // checks before it is used.
    pCombo->setEditable(pColumn->isComboTyping());
    if (pColumn->isComboTyping() && pColumn->maxLength() > 0)
        pCombo->lineEdit()->setMaxLength(pColumn->maxLength());
    if (pColumn->isComboTyping() && pColumn->comboValidator()) {
        pCombo->lineEdit()->setValidator(pColumn->comboValidator());
        pCombo->lineEdit()->installEventFilter(new RefusedKeyFilter(pCombo->lineEdit()));
    }
    // Dropped down only once the view has placed and shown the editor.
    if (pColumn->isComboPopupOnShow())
        QTimer::singleShot(0, pCombo, [pCombo] { pCombo->showPopup(); });
    return pCombo;
}

// The combo box stays pick-only and shows the list's display column. Keys play no part here:
// setEditorData() and setModelData() translate between key and row.
QWidget *GridItemDelegate::createLookupEditor(QWidget *pParent, GridTableColumn *pColumn) const
{
    auto *pCombo = new QComboBox(pParent);
    pCombo->setObjectName(QStringLiteral("lookupEditor"));
    if (pColumn->lookupList()) {
        pCombo->setModel(pColumn->lookupList());
        pCombo->setModelColumn(qMax(0, pColumn->lookupDisplayColumn()));
    }
    // Dropped down only once the view has placed and shown the editor.
    if (pColumn->isComboPopupOnShow())
        QTimer::singleShot(0, pCombo, [pCombo] { pCombo->showPopup(); });
    return pCombo;
}

// Finds the list row whose key matches, or -1 for a null key, a missing list or an unset key
// column. Keys are compared as text, so an integer 7 matches a stored "7", and with duplicate keys
// the first row wins.
int GridItemDelegate::lookupRow(GridTableColumn *pColumn, const QVariant &key)
{
    QAbstractItemModel *pList = pColumn->lookupList();
    const int keyColumn = pColumn->lookupKeyColumn();
    if (!pList || keyColumn < 0 || key.isNull())
        return -1;
    const QString sKey = key.toString();
    for (int row = 0; row < pList->rowCount(); ++row)
        if (pList->index(row, keyColumn).data(Qt::EditRole).toString() == sKey)
            return row;
    return -1;
}

void GridItemDelegate::holdValue(QComboBox *pCombo, const QString &sShown)
{
    // A pick-only list cannot show a text it does not hold, and left to
    // itself it falls on its first entry, which a commit would then write.
    // The stored value is shown as an extra first entry instead; it lives in
    // the editor's own copy of the list, since the column's list is shared.
    if (pCombo->property(kHeldValue).toBool()) {
        // The extra entry exists already, so only its text changes; adding another would break the
        // shift by one that chosenListRow() relies on.
        pCombo->setItemText(0, sShown);
        pCombo->setCurrentIndex(0);
        return;
    }
    QStringList texts{sShown};
    // Read before the model is swapped, through the current root and column. The order is kept, so
    // that list row n becomes entry n + 1.
    for (int row = 0; row < pCombo->count(); ++row)
        texts << pCombo->itemText(row);
    pCombo->setModel(new QStringListModel(texts, pCombo));
    // The copy has a single column; a column number left from the original list would show blank
    // entries.
    pCombo->setModelColumn(0);
    pCombo->setProperty(kHeldValue, true);
    pCombo->setCurrentIndex(0);
}

// Gives the row in the column's own list, or -1 for nothing chosen. With X held before A and B,
// index 2 gives row 1, and index 0 gives -1.
int GridItemDelegate::chosenListRow(QComboBox *pCombo)
{
    // The held entry stands for "no change"; the list's own rows follow it.
    const int at = pCombo->currentIndex();
    if (!pCombo->property(kHeldValue).toBool())
        return at;
    return at > 0 ? at - 1 : -1;
}

QString GridItemDelegate::validEditText(QComboBox *pCombo, const QString &sText)
{
    // A line edit only guards against invalid input while its text is
    // valid: starting from a stored value the check rejects would let
    // anything be typed after it. Such a value is not offered for editing.
    const QValidator *pValidator = pCombo->lineEdit() ? pCombo->lineEdit()->validator() : nullptr;
    if (!pValidator)
        return sText;
    // validate() may alter its argument, so it works on a copy and the stored text is returned as
    // it was. Intermediate text is still offered for editing.
    QString sCopy = sText;
    int pos = 0;
    return pValidator->validate(sCopy, pos) == QValidator::Invalid ? QString() : sText;
}

// Fills the editor from the source's edit value, not from the formatted display text. Lookup
// columns come first, because their combo box would otherwise be matched by text in the general
// branch. Date editors start at the current date or time when the stored value is not valid.
void GridItemDelegate::setEditorData(QWidget *pEditor, const QModelIndex &index) const
{
    const QModelIndex source = m_pRows->mapToSource(index);
    const QVariant value = source.data(Qt::EditRole);
    GridTableColumn *pColumn = m_pView->column(index.column());
    if (pColumn && pColumn->editorKind() == GridEditorKind::Lookup) {
        auto *pCombo = qobject_cast<QComboBox *>(pEditor);
        if (!pCombo)
            return;
        const int row = lookupRow(pColumn, value);
        // A known key selects its row, moved by one if a held entry comes first: row 2 becomes
        // index 3. A null key leaves nothing selected, and an unknown key is held as an extra
        // entry.
        if (row >= 0)
            pCombo->setCurrentIndex(pCombo->property(kHeldValue).toBool() ? row + 1 : row);
        else if (value.isNull())
            pCombo->setCurrentIndex(-1);
        else
            holdValue(pCombo, pColumn->lookupText(value));
        return;
    }
    if (auto *pLine = qobject_cast<QLineEdit *>(pEditor))
        pLine->setText(value.toString());
    else if (auto *pMemo = qobject_cast<QPlainTextEdit *>(pEditor))
        pMemo->setPlainText(value.toString());
    else if (auto *pSpin = qobject_cast<QSpinBox *>(pEditor))
        pSpin->setValue(value.toInt());
    else if (auto *pDouble = qobject_cast<QDoubleSpinBox *>(pEditor))
        pDouble->setValue(value.toDouble());
    else if (auto *pCombo = qobject_cast<QComboBox *>(pEditor)) {
        const int at = pCombo->findText(value.toString());
        // In a list with a held entry, a match at 0 is that extra entry and not a real choice, so
        // it is passed back to holdValue().
        if (at >= 0 && !(at == 0 && pCombo->property(kHeldValue).toBool()))
            pCombo->setCurrentIndex(at);
        else if (!pCombo->isEditable())
            holdValue(pCombo, value.toString());
        else {
            // The index is reset before the text is set, since changing the index also rewrites
            // the line edit.
            pCombo->setCurrentIndex(-1);
            const QString sText = validEditText(pCombo, value.toString());
            pCombo->setEditText(sText);
            // Written on each pass, so a later value that the validator accepts clears the mark.
            pCombo->setProperty(kWithheldValue, sText != value.toString());
        }
    } else if (auto *pTime = qobject_cast<QDateTimeEdit *>(pEditor)) {
        // QDateEdit is a QDateTimeEdit too.
        if (qobject_cast<QDateEdit *>(pEditor))
            pTime->setDate(value.toDate().isValid() ? value.toDate() : QDate::currentDate());
        else
            pTime->setDateTime(value.toDateTime().isValid() ? value.toDateTime() : QDateTime::currentDateTime());
    }
}

// Writes straight to the source model and ignores the model passed in. An index hands out its
// model as const, hence the casts. If the row no longer maps to a source cell, the edit is
// dropped.
void GridItemDelegate::setModelData(QWidget *pEditor, QAbstractItemModel *, const QModelIndex &index) const
{
    const QModelIndex source = m_pRows->mapToSource(index);
    if (!source.isValid())
        return;
    QVariant value;
    GridTableColumn *pColumn = m_pView->column(index.column());
    if (pColumn && pColumn->editorKind() == GridEditorKind::Lookup) {
        // The key of the chosen entry is stored, never its text.
        auto *pCombo = qobject_cast<QComboBox *>(pEditor);
        QAbstractItemModel *pList = pColumn->lookupList();
        const int row = pCombo ? chosenListRow(pCombo) : -1;
        // Covers the held entry, an empty choice and a column without a usable list; in each case
        // the stored key stays as it is.
        if (row < 0 || !pList || pColumn->lookupKeyColumn() < 0)
            return;
        // The row fits the column's own list even if the combo box shows a copy, since
        // chosenListRow() has taken out the extra entry.
        value = pList->index(row, pColumn->lookupKeyColumn()).data(Qt::EditRole);
        const_cast<QAbstractItemModel *>(source.model())->setData(source, value, Qt::EditRole);
        return;
    }
    // The widget's type decides the type written. QDateEdit has to be tested before its base class
    // QDateTimeEdit, or a date column would receive a date with a time.
    if (auto *pLine = qobject_cast<QLineEdit *>(pEditor))
        value = pLine->text();
    else if (auto *pMemo = qobject_cast<QPlainTextEdit *>(pEditor))
        value = pMemo->toPlainText();
    else if (auto *pSpin = qobject_cast<QSpinBox *>(pEditor))
        value = pSpin->value();
    else if (auto *pDouble = qobject_cast<QDoubleSpinBox *>(pEditor))
        value = pDouble->value();
    else if (auto *pCombo = qobject_cast<QComboBox *>(pEditor)) {
        // An editor that withheld an invalid stored value and was left empty
        // changes nothing.
        if (pCombo->property(kWithheldValue).toBool() && pCombo->currentText().isEmpty())
            return;
        // A pick-only list left on the stored value it no longer holds, or
        // on nothing at all, changes nothing.
        if (!pCombo->isEditable() && chosenListRow(pCombo) < 0)
            return;
        // An editable combo box stores whatever text it shows, whether or not the list contains
        // it.
        value = pCombo->currentText();
    }
    else if (auto *pDate = qobject_cast<QDateEdit *>(pEditor))
        value = pDate->date();
    else if (auto *pTime = qobject_cast<QDateTimeEdit *>(pEditor))
        value = pTime->dateTime();
    // A refusing model keeps its old value; there is nothing to undo here.
    const_cast<QAbstractItemModel *>(source.model())->setData(source, value, Qt::EditRole);
}

void GridItemDelegate::updateEditorGeometry(QWidget *pEditor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    if (auto *pMemo = qobject_cast<QPlainTextEdit *>(pEditor)) {
        // A popup sized to the text, at least the cell, at most ten lines.
        const QFontMetrics metrics(option.font);
        // One spare line is added after the limit. With a line spacing of 15, three lines give 4 *
        // 15 + 8 = 68 pixels, and 25 lines stop at 11 * 15 + 8 = 173.
        const int lines = qBound(1, pMemo->document()->lineCount(), 10) + 1;
        QRect rect = option.rect;
        rect.setHeight(qMax(option.rect.height(), lines * metrics.lineSpacing() + 8));
        rect.setWidth(qMax(option.rect.width(), 200));
        pEditor->setGeometry(rect);
        // The memo may reach over neighbouring cells and other child widgets, so it has to lie on
        // top.
        pEditor->raise();
        return;
    }
    pEditor->setGeometry(option.rect);
}
