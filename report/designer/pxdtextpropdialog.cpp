/*
 * Lets the user edit a text item as rich text or as HTML source, together with its source and
 * options. The constructor builds the form, connects it, copies the item into it and then fetches
 * file or URL content. Two flags record which editor changed last, and the text is carried across
 * on a page switch or on accept, so the HTML page is what gets stored. The formatting buttons act
 * on the rich text, whose format signal in turn updates the buttons. Nothing reaches the item
 * before accept().
 */
#include "report/designer/pxdtextpropdialog.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdhtmlhighlighter.h"
#include "report/designer/pxdicons.h"
#include "report/designer/pxditemsourcepanel.h"
#include "widgets/zlxnamedwidget.h"

#include "report/engine/pagrexhttpclient.h"
#include "report/items/pagrextextdata.h"
#include "report/items/pagrextextitem.h"

#include "bounded/boundedtextdocument.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The context is a fixed string and not the class name, so translations are found only under that
// context.
QString formText(const char *text)
{
    return QCoreApplication::translate("PxdTextPropDialogUI", text);
}

QToolButton *formatButton(QWidget *parent, const char *name, const char *icon, bool checkable)
{
    auto *button = zlxNamed(new QToolButton(parent), name);
    button->setIcon(pxdIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setCheckable(checkable);
    return button;
}

QIcon colorSwatch(const QColor &color)
{
    QPixmap swatch(16, 16);
    swatch.fill(color);
    return QIcon(swatch);
}

// Kinds whose text can be edited here: they enable the two pages and have their HTML stored in
// sourceText. For other kinds the pages are greyed out and the stored sourceText is left alone.
bool showsContent(int kind)
{
    return kind == PagrexStaticResource || kind == PagrexFileResource || kind == PagrexUrlResource;
}

} // namespace

// Plain pointers to the widgets, null until buildForm() has run. The widgets belong to their Qt
// parents, so nothing is deleted through this struct.
struct PxdTextPropDialog::Form
{
    PxdItemSourcePanel *isPanel = nullptr;
    QTabWidget *tab = nullptr;
    QWidget *tabDocument = nullptr;
    QFontComboBox *comboFont = nullptr;
    QComboBox *comboSize = nullptr;
    QToolButton *tbBold = nullptr;
    QToolButton *tbItalic = nullptr;
    QToolButton *tbUnderline = nullptr;
    QToolButton *tbLeft = nullptr;
    QToolButton *tbCenter = nullptr;
    QToolButton *tbRight = nullptr;
    QToolButton *tbJusti = nullptr;
    QToolButton *tbColor = nullptr;
    QTextEdit *textEdit = nullptr;
    QWidget *tabHtml = nullptr;
    QPlainTextEdit *htmlEdit = nullptr;
    QGroupBox *groupBox = nullptr;
    QCheckBox *cbFix = nullptr;
    QCheckBox *cbAutoHeight = nullptr;
    QCheckBox *cbBreakToPage = nullptr;
    QCheckBox *cbAdjust = nullptr;
    QCheckBox *cbDefault = nullptr;
    QCheckBox *cbTemplate = nullptr;
    QCheckBox *cbDefaultFont = nullptr;
    QCheckBox *cbPlain = nullptr;
    QCheckBox *cbPinToRight = nullptr;
    QCheckBox *cbMarkdown = nullptr;
};

// An item that is not a text item leaves m_pItem null; the form then opens without item data, and
// accept() only closes it.
PxdTextPropDialog::PxdTextPropDialog(PagrexItem *item, PxdDocument *document)
    : PxdItemPropDialog(item, document)
    , m_form(new Form)
    , m_pItem(dynamic_cast<PagrexTextItem *>(item))
{
    buildForm();
    new PxdHtmlHighlighter(m_form->htmlEdit->document());
    for (int size : QFontDatabase::standardSizes())
        m_form->comboSize->addItem(QString::number(size));
    // Connected before loadItem(), so that setting the check boxes there also runs their handlers,
    // such as the one that turns to the HTML page for plain text.
    connectForm();
    // The box is hidden but still loaded and stored, so an item's markdown flag survives a visit
    // to this dialog.
    m_form->cbMarkdown->hide();
    if (m_pItem)
        loadItem();
    showEditorState();
    m_form->cbFix->setEnabled(true);
    // Filling the editors in loadItem() is no user change. The flags are cleared and the change
    // signals connected only now; otherwise pressing Ok on an untouched item would replace its
    // HTML with the markup toHtml() generates.
    m_bRichTextChanged = false;
    m_bHtmlChanged = false;
    connect(m_form->textEdit, &QTextEdit::textChanged, this, &PxdTextPropDialog::textEditChanged);
    connect(m_form->htmlEdit, &QPlainTextEdit::textChanged, this, &PxdTextPropDialog::htmlEditChanged);
    m_pHttp = new PagrexHttpClient(this);
    connect(m_pHttp, &PagrexHttpClient::finished, this, &PxdTextPropDialog::httpFinished);
    PxdFormGeometry::keep(this);
    // Comes last because a URL source needs m_pHttp, and because text read from a file must reach
    // textEditChanged() to be carried over to the HTML page later.
    loadContent();
}

PxdTextPropDialog::~PxdTextPropDialog() = default;

void PxdTextPropDialog::buildForm()
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdTextPropDialogUI"));
    setWindowTitle(formText("Text properties"));
    auto *layout = zlxNamed(new QVBoxLayout(this), "verticalLayout");
    f.isPanel = zlxNamed(new PxdItemSourcePanel(this), "isPanel");
    f.isPanel->setTitle(formText("Text source"));
    f.tab = zlxNamed(new QTabWidget(this), "tab");
    // tabChanged() relies on this order: index 0 is the rich text, index 1 the HTML source.
    f.tab->addTab(buildDocumentPage(), formText("Text"));
    f.tab->addTab(buildHtmlPage(), formText("HTML code"));
    f.tab->setCurrentIndex(0);
    f.groupBox = buildOptions();
    layout->addWidget(f.isPanel, 1);
    // With stretch 50 against 1 and 1, nearly all spare height goes to the editors.
    layout->addWidget(f.tab, 50);
    layout->addWidget(f.groupBox, 1);
    addFoot(layout, NoFootPart, 1);

    const QList<QWidget *> order{f.tab, f.textEdit, f.cbAutoHeight, f.cbBreakToPage, f.cbTemplate, f.cbDefault,
                                 f.cbAdjust, f.cbFix, f.cbDefaultFont, f.cbPlain, buttonBox()};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    resize(831, 603);
}

QWidget *PxdTextPropDialog::buildDocumentPage()
{
    Form &f = *m_form;
    // Created without a parent; addTab() in buildForm() takes the page over.
    f.tabDocument = zlxNamed(new QWidget, "tabDocument");
    auto *layout = new QVBoxLayout(f.tabDocument);
    auto *row = new QHBoxLayout;
    f.comboFont = zlxNamed(new QFontComboBox(f.tabDocument), "comboFont");
    // Without focus of its own the combo leaves the keyboard in the text, so typing can go on
    // after a font is picked.
    f.comboFont->setFocusPolicy(Qt::NoFocus);
    f.comboSize = zlxNamed(new QComboBox(f.tabDocument), "comboSize");
    f.comboSize->setEditable(true);
    f.comboSize->setFocusPolicy(Qt::NoFocus);
    f.tbBold = formatButton(f.tabDocument, "tbBold", "textbold", true);
    f.tbItalic = formatButton(f.tabDocument, "tbItalic", "textitalic", true);
    f.tbUnderline = formatButton(f.tabDocument, "tbUnderline", "textunderline", true);
    f.tbLeft = formatButton(f.tabDocument, "tbLeft", "textleft", true);
    f.tbCenter = formatButton(f.tabDocument, "tbCenter", "textcenter", true);
    f.tbCenter->setFocusPolicy(Qt::NoFocus);
    f.tbRight = formatButton(f.tabDocument, "tbRight", "textright", true);
    f.tbJusti = formatButton(f.tabDocument, "tbJusti", "textcenter", true);
    f.tbJusti->setFocusPolicy(Qt::NoFocus);
    // Not checkable, since it opens a colour dialog. The icon given here lasts until
    // showEditorState() puts the first colour swatch in its place.
    f.tbColor = formatButton(f.tabDocument, "tbColor", "config", false);
    f.tbColor->setFocusPolicy(Qt::NoFocus);
    row->addWidget(f.comboFont);
    row->addWidget(f.comboSize);
    for (QToolButton *button : {f.tbBold, f.tbItalic, f.tbUnderline, f.tbLeft, f.tbCenter, f.tbRight, f.tbJusti,
                                f.tbColor})
        row->addWidget(button);
    row->addStretch(1);
    f.textEdit = zlxNamed(new QTextEdit(f.tabDocument), "textEdit");
    // The editor is the parent, so the document goes when the editor does. It is set before any
    // content is loaded, because text put into the former document would not move across.
    f.textEdit->setDocument(new BoundedTextDocument(f.textEdit));
    layout->addLayout(row);
    layout->addWidget(f.textEdit, 1);
    return f.tabDocument;
}

QWidget *PxdTextPropDialog::buildHtmlPage()
{
    Form &f = *m_form;
    f.tabHtml = zlxNamed(new QWidget, "tabHtml");
    auto *layout = new QVBoxLayout(f.tabHtml);
    f.htmlEdit = zlxNamed(new QPlainTextEdit(f.tabHtml), "htmlEdit");
    f.htmlEdit->setFont(QFont(QStringLiteral("Courier"), 10));
    layout->addWidget(f.htmlEdit);
    return f.tabHtml;
}

QGroupBox *PxdTextPropDialog::buildOptions()
{
    Form &f = *m_form;
    auto *box = zlxNamed(new QGroupBox(formText("Options"), this), "groupBox");
    auto *grid = new QGridLayout(box);
    auto check = [box](const char *name, const char *text) { return zlxNamed(new QCheckBox(formText(text), box), name); };
    f.cbFix = check("cbFix", "Size correction");
    f.cbAutoHeight = check("cbAutoHeight", "Automatic height");
    f.cbBreakToPage = check("cbBreakToPage", "Break to page");
    f.cbAdjust = check("cbAdjust", "Adjust size in designer");
    f.cbDefault = check("cbDefault", "Default size and margins");
    f.cbTemplate = check("cbTemplate", "Template mode");
    f.cbDefaultFont = check("cbDefaultFont", "Use system font settings");
    f.cbPlain = check("cbPlain", "Plain text");
    f.cbPinToRight = check("cbPinToRight", "Pin to right");
    f.cbMarkdown = check("cbMarkdown", "Markdown conversion");
    const QList<QCheckBox *> boxes{f.cbFix,         f.cbAutoHeight, f.cbBreakToPage, f.cbAdjust,     f.cbDefault,
                                   f.cbTemplate,    f.cbDefaultFont, f.cbPlain,      f.cbPinToRight, f.cbMarkdown};
    // Four boxes to a row: index 5, cbTemplate, lands in row 1, column 1, and the ten boxes fill
    // two rows and half of a third.
    for (int i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes.at(i), i / 4, i % 4);
    return box;
}

void PxdTextPropDialog::connectForm()
{
    Form &f = *m_form;
    connect(f.isPanel->selectFileButton(), &QPushButton::clicked, this, &PxdTextPropDialog::selectFile);
    connect(f.isPanel->previewButton(), &QPushButton::clicked, this, &PxdTextPropDialog::loadContent);
    connect(f.isPanel, &PxdItemSourcePanel::sourceTypeChanged, this, &PxdTextPropDialog::sourceTypeChanged);
    connect(f.tab, &QTabWidget::currentChanged, this, &PxdTextPropDialog::tabChanged);
    connect(f.textEdit, &QTextEdit::currentCharFormatChanged, this, &PxdTextPropDialog::currentCharFormatChanged);
    connect(f.textEdit, &QTextEdit::cursorPositionChanged, this, &PxdTextPropDialog::cursorPositionChanged);
    // The buttons are connected by clicked and the combos by textActivated, which fire for the
    // user only. fontChanged() can therefore set them from the cursor's format without that format
    // being applied to the text again.
    connect(f.tbBold, &QToolButton::clicked, this, &PxdTextPropDialog::textBold);
    connect(f.tbUnderline, &QToolButton::clicked, this, &PxdTextPropDialog::textUnderline);
    connect(f.tbItalic, &QToolButton::clicked, this, &PxdTextPropDialog::textItalic);
    connect(f.tbColor, &QToolButton::clicked, this, &PxdTextPropDialog::textColor);
    for (QToolButton *button : {f.tbLeft, f.tbCenter, f.tbRight, f.tbJusti})
        connect(button, &QToolButton::clicked, this, &PxdTextPropDialog::textAlign);
    connect(f.comboFont, &QComboBox::textActivated, this, &PxdTextPropDialog::textFamily);
    connect(f.comboSize, &QComboBox::textActivated, this, &PxdTextPropDialog::textSize);
    connect(f.cbAutoHeight, &QCheckBox::stateChanged, this, &PxdTextPropDialog::cbAutoHeightChanged);
    connect(f.cbPlain, &QCheckBox::stateChanged, this, &PxdTextPropDialog::cbPlainTextChanged);
    connect(f.cbMarkdown, &QCheckBox::stateChanged, this, &PxdTextPropDialog::cbMarkdownChanged);
}

void PxdTextPropDialog::loadItem()
{
    Form &f = *m_form;
    const PagrexTextData *data = m_pItem->textData();
    f.isPanel->setSourceType(data->resource);
    f.isPanel->setResource(m_pItem->text());
    f.isPanel->setItem(m_pItem);
    f.isPanel->setDocument(document());
    // Called directly, so that the pages are enabled or disabled for the loaded kind whether or
    // not the panel sent a signal.
    sourceTypeChanged(f.isPanel->sourceType());
    loadPrintWhen();
    // Checking this box clears cbFix through its handler, so sizeFix is loaded after it; the other
    // way round a stored sizeFix would be lost.
    f.cbAutoHeight->setChecked(data->autoHeight);
    f.cbFix->setChecked(data->sizeFix);
    f.cbDefaultFont->setChecked(data->useFont);
    f.cbTemplate->setChecked(data->isTemplate);
    f.cbDefault->setChecked(data->defPosAndSize);
    f.cbBreakToPage->setChecked(m_pItem->canBreak());
    f.cbPlain->setChecked(data->plain);
    f.cbPinToRight->setChecked(m_pItem->pinToRight());
    // Runs cbMarkdownChanged(), so an item stored with markdown on and plain off shows plain
    // checked, and Ok then stores both as on.
    f.cbMarkdown->setChecked(data->markdown);
    if (data->resource == PagrexStaticResource) {
        // An item without stored source text is shown as the HTML of its own document. Both
        // editors start with the same string, so neither has to be copied to the other at first.
        const QString content = data->sourceText.isEmpty() ? m_pItem->document()->toHtml() : data->sourceText;
        f.textEdit->setHtml(content);
        f.htmlEdit->setPlainText(content);
        f.textEdit->setFocus(Qt::OtherFocusReason);
    }
}

// Gives the toolbar its first state; later font and colour changes come in through
// currentCharFormatChanged().
void PxdTextPropDialog::showEditorState()
{
    Form &f = *m_form;
    fontChanged(f.textEdit->font());
    colorChanged(f.textEdit->textColor());
    const Qt::Alignment alignment = f.textEdit->alignment();
    // The alignment is a set of flags that may include AlignAbsolute, hence bit tests and not
    // comparisons.
    if (alignment & Qt::AlignLeft)
        f.tbLeft->setChecked(true);
    else if (alignment & Qt::AlignHCenter)
        f.tbCenter->setChecked(true);
    else if (alignment & Qt::AlignRight)
        f.tbRight->setChecked(true);
    else if (alignment & Qt::AlignJustify)
        f.tbJusti->setChecked(true);
}

void PxdTextPropDialog::loadContent()
{
    Form &f = *m_form;
    const int kind = f.isPanel->sourceType();
    if (kind == PagrexStaticResource || kind == PagrexFileResource || kind == PagrexTemplateResource) {
        QFile file(f.isPanel->resource());
        // A name that cannot be opened leaves the editor as it is, so a static item whose resource
        // names no file keeps the text set by loadItem().
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        QTextStream in(&file);
        // Only the rich text is filled. Once the constructor has connected the signals, this marks
        // it as changed, and tabChanged() or accept() brings the HTML page up to date.
        f.textEdit->setHtml(in.readAll());
    } else if (kind == PagrexUrlResource) {
        // The text is not here yet when this returns to the caller's flow; httpFinished() puts it
        // into the editors on the client's finished signal.
        m_pHttp->startDownload(f.isPanel->resource());
    }
}

void PxdTextPropDialog::httpFinished()
{
    // The bytes are read as UTF-8 whatever charset the page declares.
    const QString text = QString::fromUtf8(m_pHttp->data());
    m_form->textEdit->setHtml(text);
    m_form->htmlEdit->setPlainText(text);
}

void PxdTextPropDialog::selectFile()
{
    // A relative resource is resolved against the working directory, so the chooser starts at the
    // present file.
    const QString start = QFileInfo(m_form->isPanel->resource()).absoluteFilePath();
    const QString name = QFileDialog::getOpenFileName(this, formText("Select html file"), start,
                                                      formText("Text files (*.html *.txt *.xml *.csv)"));
    // An empty name means the chooser was cancelled; the resource and the text stay.
    if (name.isEmpty())
        return;
    m_form->isPanel->setResource(name);
    loadContent();
}

void PxdTextPropDialog::sourceTypeChanged(int kind)
{
    m_form->tab->setEnabled(showsContent(kind));
}

void PxdTextPropDialog::textEditChanged()
{
    m_bRichTextChanged = true;
}

void PxdTextPropDialog::htmlEditChanged()
{
    m_bHtmlChanged = true;
}

// Carries the text to the page being opened, but only if the page being left was changed. Looking
// at the HTML and going back thus does not send the text through a conversion.
void PxdTextPropDialog::tabChanged(int index)
{
    Form &f = *m_form;
    if (index == 1 && m_bRichTextChanged)
        f.htmlEdit->setPlainText(f.textEdit->toHtml());
    else if (index == 0 && m_bHtmlChanged)
        f.textEdit->setHtml(f.htmlEdit->toPlainText());
    // Cleared after the copy, because setPlainText() and setHtml() themselves emit textChanged and
    // set the flag of the page just filled.
    m_bRichTextChanged = false;
    m_bHtmlChanged = false;
}

void PxdTextPropDialog::cbAutoHeightChanged(int state)
{
    // Automatic height rules out size correction: checking it clears and locks cbFix. Unchecking
    // unlocks cbFix but does not bring its former tick back.
    if (state == Qt::Checked)
        m_form->cbFix->setChecked(false);
    m_form->cbFix->setEnabled(state != Qt::Checked);
}

void PxdTextPropDialog::cbPlainTextChanged(int state)
{
    // Plain text is edited on the HTML page only. The switch goes through tabChanged(), so rich
    // text changes made until then are copied over first.
    if (state == Qt::Checked)
        m_form->tab->setCurrentWidget(m_form->tabHtml);
    m_form->tab->setTabEnabled(m_form->tab->indexOf(m_form->tabDocument), state != Qt::Checked);
}

void PxdTextPropDialog::cbMarkdownChanged(int state)
{
    // Markdown needs plain text, so it switches that on; clearing markdown leaves plain as it is.
    if (state == Qt::Checked)
        m_form->cbPlain->setChecked(true);
}

// Shared end of the font, size, style and colour handlers. Merging touches just the properties set
// in the format, so making a word bold keeps its colour and size.
void PxdTextPropDialog::mergeFormat(const QTextCharFormat &format)
{
    QTextCursor cursor = m_form->textEdit->textCursor();
    // The cursor is a copy, so selecting the word formats it without showing a selection in the
    // editor.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    // Makes text typed next take the format too, also where there is no word under the cursor.
    m_form->textEdit->mergeCurrentCharFormat(format);
}

void PxdTextPropDialog::textBold()
{
    QTextCharFormat format;
    // The click has already toggled the button, so its state is the wanted one, not the former
    // one.
    format.setFontWeight(m_form->tbBold->isChecked() ? QFont::Bold : QFont::Normal);
    mergeFormat(format);
}

void PxdTextPropDialog::textItalic()
{
    QTextCharFormat format;
    format.setFontItalic(m_form->tbItalic->isChecked());
    mergeFormat(format);
}

void PxdTextPropDialog::textUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(m_form->tbUnderline->isChecked());
    mergeFormat(format);
}

void PxdTextPropDialog::textFamily(const QString &family)
{
    QTextCharFormat format;
    format.setFontFamily(family);
    mergeFormat(format);
}

void PxdTextPropDialog::textSize(const QString &size)
{
    bool ok = false;
    // Reads the number with a decimal point in any locale: "11.5" gives 11.5 points, while "11,5"
    // fails and is ignored.
    const double points = size.toDouble(&ok);
    // A size typed into the editable combo that is no number, or none, changes nothing.
    if (!ok || points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeFormat(format);
}

void PxdTextPropDialog::textStyle(int style)
{
    Q_UNUSED(style)
}

void PxdTextPropDialog::textColor()
{
    const QColor color = QColorDialog::getColor(m_form->textEdit->textColor(), this, QString());
    // Cancelling the colour dialog gives an invalid colour.
    if (!color.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    mergeFormat(format);
    colorChanged(color);
}

void PxdTextPropDialog::textAlign()
{
    Form &f = *m_form;
    auto *clicked = qobject_cast<QToolButton *>(sender());
    // AlignAbsolute keeps left and right as they are in right-to-left paragraphs too, where Qt
    // would otherwise swap them.
    if (clicked == f.tbLeft)
        f.textEdit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    else if (clicked == f.tbCenter)
        f.textEdit->setAlignment(Qt::AlignHCenter);
    else if (clicked == f.tbRight)
        f.textEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    else if (clicked == f.tbJusti)
        f.textEdit->setAlignment(Qt::AlignJustify);
    else
        return;
    // The four buttons are set as a group by hand. This also checks the clicked one again when it
    // was already on, since the click had just switched it off.
    for (QToolButton *button : {f.tbLeft, f.tbCenter, f.tbRight, f.tbJusti})
        button->setChecked(button == clicked);
}

void PxdTextPropDialog::currentCharFormatChanged(const QTextCharFormat &format)
{
    fontChanged(format.font());
    // Text without a colour of its own has an empty brush, whose colour is black, so the swatch
    // shows black.
    colorChanged(format.foreground().color());
}

void PxdTextPropDialog::cursorPositionChanged()
{
}

void PxdTextPropDialog::fontChanged(const QFont &font)
{
    Form &f = *m_form;
    // QFontInfo gives the family really in use, which may differ from the one asked for. A family
    // missing from the list gives index -1, so none is selected.
    f.comboFont->setCurrentIndex(
        f.comboFont->findText(QFontInfo(font).family(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    // 12 points become "12" and match an entry of that text; a size not in the list, or -1 for a
    // font sized in pixels, selects nothing.
    f.comboSize->setCurrentIndex(f.comboSize->findText(QString::number(font.pointSizeF())));
    // Demi-bold and heavier count as bold, medium does not.
    f.tbBold->setChecked(font.weight() > QFont::Medium);
    f.tbItalic->setChecked(font.style() != QFont::StyleNormal);
    f.tbUnderline->setChecked(font.underline());
}

void PxdTextPropDialog::colorChanged(const QColor &color)
{
    m_form->tbColor->setIcon(colorSwatch(color));
}

void PxdTextPropDialog::accept()
{
    if (!m_pItem) {
        QDialog::accept();
        return;
    }
    Form &f = *m_form;
    // Needed when Ok is pressed on the rich text page: no page switch has copied the latest edits,
    // and storeItem() reads the HTML page alone.
    if (m_bRichTextChanged)
        f.htmlEdit->setPlainText(f.textEdit->toHtml());
    storeItem();
    // Done after storeItem(), so the adjustment finds the new text and options in the item.
    if (f.cbAdjust->isChecked())
        m_pItem->adjustSizeInDesigner();
    acceptItem();
}

// The reverse of loadItem(): each flag loaded there is written back here. It expects the HTML page
// to be current and m_pItem to be set, both of which accept() sees to.
void PxdTextPropDialog::storeItem()
{
    Form &f = *m_form;
    PagrexTextData *data = m_pItem->textData();
    const int kind = f.isPanel->sourceType();
    data->resource = kind;
    m_pItem->setText(f.isPanel->resource(), QString());
    data->autoHeight = f.cbAutoHeight->isChecked();
    data->sizeFix = f.cbFix->isChecked();
    data->useFont = f.cbDefaultFont->isChecked();
    data->isTemplate = f.cbTemplate->isChecked();
    data->defPosAndSize = f.cbDefault->isChecked();
    m_pItem->setCanBreak(f.cbBreakToPage->isChecked());
    data->plain = f.cbPlain->isChecked();
    m_pItem->setPinToRight(f.cbPinToRight->isChecked());
    data->markdown = f.cbMarkdown->isChecked();
    // The document is filled once the flags it depends on (plain text,
    // system font) hold their new values.
    const QString html = f.htmlEdit->toPlainText();
    m_pItem->setDocumentContent(html);
    // For other kinds, such as a template, the former sourceText stays in the item, though its
    // document has just been given the page's text.
    if (showsContent(kind))
        data->sourceText = html;
}
