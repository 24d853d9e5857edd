/*
 * Copies the print and layout properties of a report item or a section into tabbed controls and
 * back again. Form builds the controls and keeps pointers to them, and the panel's methods read
 * and write through those pointers. The load methods also record the document, which editPrintWhen
 * hands to the expression builder. Edits, including those made through the two "..." buttons, stay
 * in the controls until an apply method runs. The apply methods write to the object passed to
 * them, not to the recorded item. A shape needs both pairs of calls: loadItem and applyToItem for
 * the common properties, loadShapeStyle and applyShapeStyle for its style.
 */
#include "report/designer/pxdprintwhenpanel.h"

#include "report/designer/pxdcodeeditdialog.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdexpressionbuilderdialog.h"
#include "report/designer/pxdmainwindow.h"
#include "widgets/zlxnamedwidget.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexitemfunction.h"
#include "report/engine/pagrexsection.h"
#include "report/items/pagrexshapedata.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The print-when panel's mode for a section.
const int kSectionMode = 2;

} // namespace

// One tab widget with the identity, print-when, HTML, dynamic position,
// dynamic style and table-of-contents pages.
struct PxdPrintWhenPanel::Form
{
    // The pointers in this struct are null until setupUi runs. The widgets belong to the Qt parent
    // tree, so destroying Form deletes none of them.
    QGridLayout *gridLayout = nullptr;
    QTabWidget *tabWidget = nullptr;
    QWidget *tabId = nullptr;
    QLabel *labelItemId = nullptr;
    QLineEdit *itemID = nullptr;
    QLabel *labelZoneId = nullptr;
    QSpinBox *zoneID = nullptr;
    QLabel *labelFunctionId = nullptr;
    // May be hidden or made read-only by applyFunctionKind, but its text is still what applyToItem
    // writes back.
    QLineEdit *functionID = nullptr;
    QWidget *tabPrintWhen = nullptr;
    QLabel *label_5 = nullptr;
    QLineEdit *printWhen = nullptr;
    QToolButton *btnEditPrintWhen = nullptr;
    QWidget *tabHtml = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *htmlOptions = nullptr;
    QToolButton *btnEditHtmlOpt = nullptr;
    QWidget *tabDynPos = nullptr;
    // The numbers of the label fields do not follow the layout: on this page label, label_2,
    // label_3 and label_6 caption X, Y, width and height. retranslateUi shows which caption
    // belongs to which control.
    QLabel *label = nullptr;
    QLineEdit *dynX = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *dynY = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *dynWidth = nullptr;
    QLabel *label_6 = nullptr;
    QLineEdit *dynHeight = nullptr;
    QCheckBox *dynOffset = nullptr;
    QWidget *tabShape = nullptr;
    QLabel *label_7 = nullptr;
    QLineEdit *dynFillColor = nullptr;
    QLabel *label_8 = nullptr;
    QLineEdit *dynLineColor = nullptr;
    QLabel *label_9 = nullptr;
    QLineEdit *dynLineWidth = nullptr;
    QWidget *tabTOC = nullptr;
    QLabel *label_10 = nullptr;
    QLineEdit *tocDescriptor = nullptr;

    // Builds the pages first, then adds them as tabs, and sets the captions last, because
    // retranslateUi needs every widget to exist and finds each tab by its page.
    void setupUi(QWidget *form)
    {
        // A name the owner has already given the panel is kept.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("PxdPrintWhenPanelUI"));
        form->resize(799, 124);
        gridLayout = new QGridLayout(form);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setVerticalSpacing(3);
        gridLayout->setContentsMargins(0, 6, 0, 6);
        tabWidget = zlxNamed(new QTabWidget(form), "tabWidget");
        gridLayout->addWidget(tabWidget, 0, 0);

        tabId = page("tabId");
        QGridLayout *idGrid = grid(tabId);
        labelItemId = zlxNamed(new QLabel(tabId), "labelItemId");
        itemID = zlxNamed(new QLineEdit(tabId), "itemID");
        labelZoneId = zlxNamed(new QLabel(tabId), "labelZoneId");
        zoneID = zlxNamed(new QSpinBox(tabId), "zoneID");
        // QSpinBox clamps values to its range, so a stored zone of 120 would be shown as 99, and
        // applyToItem would then write 99.
        zoneID->setRange(0, 99);
        labelFunctionId = zlxNamed(new QLabel(tabId), "labelFunctionId");
        functionID = zlxNamed(new QLineEdit(tabId), "functionID");
        idGrid->addWidget(labelItemId, 0, 0);
        idGrid->addWidget(itemID, 0, 1);
        idGrid->addWidget(labelZoneId, 0, 2);
        idGrid->addWidget(zoneID, 0, 3);
        idGrid->addWidget(labelFunctionId, 0, 4);
        idGrid->addWidget(functionID, 0, 5);
        // The two id fields share the spare width equally, while the zone box between them gets no
        // stretch.
        idGrid->setColumnStretch(1, 1);
        idGrid->setColumnStretch(5, 1);

        tabPrintWhen = page("tabPrintWhen");
        QGridLayout *pwGrid = grid(tabPrintWhen);
        label_5 = zlxNamed(new QLabel(tabPrintWhen), "label_5");
        printWhen = zlxNamed(new QLineEdit(tabPrintWhen), "printWhen");
        btnEditPrintWhen = zlxNamed(new QToolButton(tabPrintWhen), "btnEditPrintWhen");
        pwGrid->addWidget(label_5, 0, 0);
        pwGrid->addWidget(printWhen, 0, 1);
        pwGrid->addWidget(btnEditPrintWhen, 0, 2);

        tabHtml = page("tabHtml");
        QGridLayout *htmlGrid = grid(tabHtml);
        label_4 = zlxNamed(new QLabel(tabHtml), "label_4");
        htmlOptions = zlxNamed(new QLineEdit(tabHtml), "htmlOptions");
        btnEditHtmlOpt = zlxNamed(new QToolButton(tabHtml), "btnEditHtmlOpt");
        htmlGrid->addWidget(label_4, 0, 0);
        htmlGrid->addWidget(htmlOptions, 0, 1);
        htmlGrid->addWidget(btnEditHtmlOpt, 0, 2);

        tabDynPos = page("tabDynPos");
        QGridLayout *posGrid = grid(tabDynPos);
        label = zlxNamed(new QLabel(tabDynPos), "label");
        dynX = zlxNamed(new QLineEdit(tabDynPos), "dynX");
        label_2 = zlxNamed(new QLabel(tabDynPos), "label_2");
        dynY = zlxNamed(new QLineEdit(tabDynPos), "dynY");
        label_3 = zlxNamed(new QLabel(tabDynPos), "label_3");
        dynWidth = zlxNamed(new QLineEdit(tabDynPos), "dynWidth");
        label_6 = zlxNamed(new QLabel(tabDynPos), "label_6");
        dynHeight = zlxNamed(new QLineEdit(tabDynPos), "dynHeight");
        dynOffset = zlxNamed(new QCheckBox(tabDynPos), "dynOffset");
        posGrid->addWidget(label, 0, 0);
        posGrid->addWidget(dynX, 0, 1);
        posGrid->addWidget(label_2, 0, 2);
        posGrid->addWidget(dynY, 0, 3);
        posGrid->addWidget(dynOffset, 0, 4);
        posGrid->addWidget(label_3, 1, 0);
        posGrid->addWidget(dynWidth, 1, 1);
        posGrid->addWidget(label_6, 1, 2);
        posGrid->addWidget(dynHeight, 1, 3);

        tabShape = page("tabShape");
        QGridLayout *shapeGrid = grid(tabShape);
        label_7 = zlxNamed(new QLabel(tabShape), "label_7");
        dynFillColor = zlxNamed(new QLineEdit(tabShape), "dynFillColor");
        label_8 = zlxNamed(new QLabel(tabShape), "label_8");
        dynLineColor = zlxNamed(new QLineEdit(tabShape), "dynLineColor");
        label_9 = zlxNamed(new QLabel(tabShape), "label_9");
        dynLineWidth = zlxNamed(new QLineEdit(tabShape), "dynLineWidth");
        shapeGrid->addWidget(label_7, 0, 0);
        shapeGrid->addWidget(dynFillColor, 0, 1);
        shapeGrid->addWidget(label_8, 0, 2);
        shapeGrid->addWidget(dynLineColor, 0, 3);
        shapeGrid->addWidget(label_9, 1, 0);
        shapeGrid->addWidget(dynLineWidth, 1, 1);

        tabTOC = page("tabTOC");
        QGridLayout *tocGrid = grid(tabTOC);
        label_10 = zlxNamed(new QLabel(tabTOC), "label_10");
        tocDescriptor = zlxNamed(new QLineEdit(tabTOC), "tocDescriptor");
        tocGrid->addWidget(label_10, 0, 0);
        tocGrid->addWidget(tocDescriptor, 0, 1);

        // addTab makes the tab widget the parent of each page, which page() created without one.
        // The titles stay empty until retranslateUi fills them in. Other code looks tabs up with
        // indexOf, so their order here can change without breaking setPanelMode.
        tabWidget->addTab(tabId, QString());
        tabWidget->addTab(tabPrintWhen, QString());
        tabWidget->addTab(tabHtml, QString());
        tabWidget->addTab(tabDynPos, QString());
        tabWidget->addTab(tabShape, QString());
        tabWidget->addTab(tabTOC, QString());
        tabWidget->setCurrentIndex(0);
        retranslateUi(form);
    }

    // Sets only captions and help texts, so calling it again would leave the values in the edit
    // fields untouched. It must come after the addTab calls, since indexOf returns -1 for a page
    // that is not yet a tab.
    void retranslateUi(QWidget *form)
    {
        form->setWindowTitle(tr("Form"));
        tabWidget->setTabText(tabWidget->indexOf(tabId), tr("Identify"));
        labelItemId->setText(tr("Item ID:"));
        labelZoneId->setText(tr("Zone ID:"));
        labelFunctionId->setText(tr("Function ID:"));
        tabWidget->setTabText(tabWidget->indexOf(tabPrintWhen), tr("Print when"));
        label_5->setText(tr("Print when expression:"));
        printWhen->setToolTip(tr("Print only when expression is true"));
        printWhen->setWhatsThis(tr("Print only when expression is true"));
        btnEditPrintWhen->setText(QStringLiteral("..."));
        tabWidget->setTabText(tabWidget->indexOf(tabHtml), tr("HTML"));
        label_4->setText(tr("HTML Options:"));
        btnEditHtmlOpt->setText(QStringLiteral("..."));
        tabWidget->setTabText(tabWidget->indexOf(tabDynPos), tr("Dynamic position"));
        label->setText(tr("X pos:"));
        label_2->setText(tr("Y pos:"));
        label_3->setText(tr("Width:"));
        label_6->setText(tr("Height:"));
        dynOffset->setText(tr("Offset mode"));
        tabWidget->setTabText(tabWidget->indexOf(tabShape), tr("Dynamic style"));
        label_7->setText(tr("Fill color:"));
        label_8->setText(tr("Line color:"));
        label_9->setText(tr("Line width:"));
        tabWidget->setTabText(tabWidget->indexOf(tabTOC), tr("TOC"));
        label_10->setText(tr("Table of contents descriptor:"));
    }

    // Form is not a QObject and so inherits no tr(). The context string here is the key under
    // which translations are looked up; changing it would detach the existing ones.
    static QString tr(const char *text) { return QCoreApplication::translate("PxdPrintWhenPanelUI", text); }
    static QWidget *page(const char *name) { return zlxNamed(new QWidget, name); }
    // Passing the page to the constructor installs the layout on it, and the page then owns the
    // layout.
    static QGridLayout *grid(QWidget *page)
    {
        auto *layout = new QGridLayout(page);
        layout->setContentsMargins(6, 3, 6, 3);
        return layout;
    }
};

// setupUi has to come first, because the connections and setPanelMode use the widgets it creates.
// The panel starts in the mode for an ordinary item.
PxdPrintWhenPanel::PxdPrintWhenPanel(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
{
    m_form->setupUi(this);
    connect(m_form->btnEditPrintWhen, &QToolButton::clicked, this, &PxdPrintWhenPanel::editPrintWhen);
    connect(m_form->btnEditHtmlOpt, &QToolButton::clicked, this, &PxdPrintWhenPanel::editHtmlOpt);
    setPanelMode(0);
}

// Defined here because unique_ptr needs the complete Form type to delete it, and the header only
// declares that type.
PxdPrintWhenPanel::~PxdPrintWhenPanel() = default;

// Tabs are disabled, not removed, and their controls keep their texts. Mode 1, for example,
// enables everything except TOC, while mode 2 leaves only Print when, HTML and TOC.
void PxdPrintWhenPanel::setPanelMode(int mode)
{
    if (mode < 0 || mode > kSectionMode)
        return;
    Form &f = *m_form;
    const bool section = mode == kSectionMode;
    f.tabWidget->setTabEnabled(f.tabWidget->indexOf(f.tabId), !section);
    f.tabWidget->setTabEnabled(f.tabWidget->indexOf(f.tabDynPos), !section);
    f.tabWidget->setTabEnabled(f.tabWidget->indexOf(f.tabHtml), true);
    f.tabWidget->setTabEnabled(f.tabWidget->indexOf(f.tabPrintWhen), true);
    f.tabWidget->setTabEnabled(f.tabWidget->indexOf(f.tabShape), mode == 1);
    f.tabWidget->setTabEnabled(f.tabWidget->indexOf(f.tabTOC), section);
    // Identify, the tab selected at start, is disabled for a section, so an enabled page is
    // brought to the front.
    if (section)
        f.tabWidget->setCurrentWidget(f.tabPrintWhen);
}

void PxdPrintWhenPanel::loadItem(PagrexItem *item, PxdDocument *document)
{
    // Both pointers are recorded before the null check, so loadSection can pass a null item to
    // clear the old one and still set the document.
    m_pItem = item;
    m_pDocument = document;
    if (!item)
        return;
    const PagrexItemData *data = item->itemData();
    m_form->printWhen->setText(data->printWhen);
    m_form->zoneID->setValue(data->zoneId);
    m_form->itemID->setText(data->id());
    m_form->htmlOptions->setText(data->htmlOptions);
    m_form->functionID->setText(data->funcId);
    m_form->dynX->setText(data->dynPosX);
    m_form->dynY->setText(data->dynPosY);
    m_form->dynWidth->setText(data->dynWidth);
    m_form->dynHeight->setText(data->dynHeight);
    m_form->dynOffset->setChecked(data->dynOffset);
    // Comes last because it needs the document recorded above. It takes the stored function id,
    // not one typed later.
    applyFunctionKind(data->funcId);
}

// Looks the id up in the report definition reached through the document's main window. If any link
// is missing, or the entry found is not a PagrexItemFunction, the field is left as it is.
void PxdPrintWhenPanel::applyFunctionKind(const QString &functionId)
{
    if (functionId.isEmpty() || !m_pDocument || !m_pDocument->mainWindow())
        return;
    const PagrexDef *definition = m_pDocument->mainWindow()->reportDef();
    auto *function = definition ? qobject_cast<PagrexItemFunction *>(definition->lookups().itemFunction(functionId)) : nullptr;
    if (!function)
        return;
    // Kinds other than 0 and 1 change nothing. The hidden field keeps its text, so applyToItem
    // still preserves the function id.
    if (function->kind == 0) {
        m_form->functionID->hide();
        m_form->labelFunctionId->hide();
    } else if (function->kind == 1) {
        m_form->functionID->setReadOnly(true);
    }
}

// Reads the controls whether or not their tab is enabled, so properties the user never looked at
// go back with the values that were loaded. This relies on loadItem having filled the controls
// first; otherwise the item would receive their initial values. Expressions are stored as typed,
// without checking.
void PxdPrintWhenPanel::applyToItem(PagrexItem *item)
{
    if (!item)
        return;
    PagrexItemData *data = item->itemData();
    data->printWhen = m_form->printWhen->text();
    data->zoneId = m_form->zoneID->value();
    data->htmlOptions = m_form->htmlOptions->text();
    data->funcId = m_form->functionID->text();
    data->dynPosX = m_form->dynX->text();
    data->dynPosY = m_form->dynY->text();
    data->dynWidth = m_form->dynWidth->text();
    data->dynHeight = m_form->dynHeight->text();
    data->dynOffset = m_form->dynOffset->isChecked();
    data->setId(m_form->itemID->text());
}

// A null item leaves the recorded pointers alone, unlike in loadItem. The panel mode is not
// changed here either: the Dynamic style tab becomes usable only through setPanelMode(1).
void PxdPrintWhenPanel::loadShapeStyle(PagrexItem *item, PxdDocument *document)
{
    if (item) {
        m_pItem = item;
        m_pDocument = document;
    }
    // The type of the item's data decides whether it counts as a shape, not the panel mode. For
    // other data the cast gives null and the three fields keep their texts.
    const auto *shape = item ? dynamic_cast<const PagrexShapeData *>(item->itemData()) : nullptr;
    if (!shape)
        return;
    m_form->dynFillColor->setText(shape->dynFillColor);
    m_form->dynLineColor->setText(shape->dynLineColor);
    m_form->dynLineWidth->setText(shape->dynLineWidth);
}

void PxdPrintWhenPanel::applyShapeStyle(PagrexItem *item)
{
    auto *shape = item ? dynamic_cast<PagrexShapeData *>(item->itemData()) : nullptr;
    if (!shape)
        return;
    shape->dynFillColor = m_form->dynFillColor->text();
    shape->dynLineColor = m_form->dynLineColor->text();
    shape->dynLineWidth = m_form->dynLineWidth->text();
}

// The section must not be null, as it is used without a check.
void PxdPrintWhenPanel::loadSection(const PagrexSection *section, PxdDocument *document)
{
    m_form->printWhen->setText(section->printWhen());
    m_form->htmlOptions->setText(section->htmlOpt());
    setPanelMode(kSectionMode);
    // With a null item loadItem returns before it touches any control, so the two texts set above
    // survive. The call serves to forget an earlier item and to record the document for the
    // expression builder.
    loadItem(nullptr, document);
    m_form->tocDescriptor->setText(section->descriptor());
}

// Writes only the three properties that loadSection reads. The section must not be null.
void PxdPrintWhenPanel::applyToSection(PagrexSection *section) const
{
    section->setPrintWhen(m_form->printWhen->text());
    section->setHtmlOpt(m_form->htmlOptions->text());
    section->setDescriptor(m_form->tocDescriptor->text());
}

// Works on the text now in the field, including edits not yet applied. The result returns to the
// field only on OK and reaches the item or section with the next apply call. The document is the
// one recorded by a load method, so a load should come first.
void PxdPrintWhenPanel::editPrintWhen()
{
    const QList<int> scriptOnly{PagrexExpressionResource};
    PxdExpressionBuilderDialog builder(m_pDocument, scriptOnly, PagrexExpressionResource, parentWidget());
    builder.setExpression(m_form->printWhen->text());
    if (builder.exec() == QDialog::Accepted)
        m_form->printWhen->setText(builder.expression());
}

// Same round trip as editPrintWhen, but the code editor is given no document, so this does not
// depend on a load method having recorded one.
void PxdPrintWhenPanel::editHtmlOpt()
{
    PxdCodeEditDialog editor(parentWidget());
    editor.setCode(m_form->htmlOptions->text());
    if (editor.exec() == QDialog::Accepted)
        m_form->htmlOptions->setText(editor.code());
}
