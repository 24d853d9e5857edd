/*
 * Lets the user edit a graph item's source kind, class id, column and static definition in one
 * form. The constructor builds the controls, loads them from the item and restores the stored
 * geometry, in that order. The values of these fields reach the item only in accept, which reads
 * the controls back and then hands over to acceptItem.
 */
#include "report/designer/pxdgraphpropdialog.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxditemsourcetypecombo.h"
#include "report/engine/pagrexitemdata.h"
#include "report/items/pagrexgraphdata.h"
#include "report/items/pagrexgraphitem.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("PxdGraphPropDialogUI", source);
}

// The cast is unchecked, so the item must be one whose data really is PagrexGraphData.
PagrexGraphData *graphDataOf(PagrexItem *item)
{
    return static_cast<PagrexGraphData *>(item->itemData());
}

} // namespace

// The widgets belong to their Qt parents; the struct only keeps pointers to them for load and
// accept.
struct PxdGraphPropDialog::Form
{
    PxdItemSourceTypeCombo *comboSourceType = nullptr;
    QLineEdit *classID = nullptr;
    QLineEdit *text = nullptr;
    QTextEdit *graphDef = nullptr;
};

PxdGraphPropDialog::PxdGraphPropDialog(PagrexItem *item, PxdDocument *document)
    : PxdItemPropDialog(item, document)
    , m_form(new Form)
{
    buildForm();
    load();
    // Comes last because the geometry is stored under the object name that buildForm sets, and a
    // stored size replaces the default from resize.
    PxdFormGeometry::keep(this);
}

PxdGraphPropDialog::~PxdGraphPropDialog() = default;

void PxdGraphPropDialog::buildForm()
{
    Form &f = *m_form;
    // A name that is already set is kept, and with it the settings key of the geometry.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdGraphPropDialogUI"));
    resize(611, 400);
    setWindowTitle(text("Graph/Custom item properties"));
    auto *layout = new QVBoxLayout(this);

    auto *box = new QGroupBox(text("Graph/Custom item"), this);
    box->setObjectName(QStringLiteral("gbImage"));
    auto *form = new QFormLayout(box);
    f.comboSourceType = new PxdItemSourceTypeCombo(box);
    f.comboSourceType->setObjectName(QStringLiteral("comboSourceType"));
    f.classID = new QLineEdit(box);
    f.classID->setObjectName(QStringLiteral("classID"));
    f.text = new QLineEdit(box);
    f.text->setObjectName(QStringLiteral("text"));
    f.graphDef = new QTextEdit(box);
    f.graphDef->setObjectName(QStringLiteral("graphDef"));
    auto *definitionLabel = new QLabel(text("Graph/Item static definition:"), box);
    definitionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    definitionLabel->setWordWrap(true);
    form->addRow(text("Item resource:"), f.comboSourceType);
    form->addRow(text("Class ID:"), f.classID);
    form->addRow(text("Datasource column:"), f.text);
    form->addRow(definitionLabel, f.graphDef);
    layout->addWidget(box, 1);
    addFoot(layout);

    setTabOrder(f.comboSourceType, f.classID);
    setTabOrder(f.classID, f.text);
    setTabOrder(f.text, f.graphDef);
    setTabOrder(f.graphDef, buttonBox());
}

void PxdGraphPropDialog::load()
{
    Form &f = *m_form;
    f.comboSourceType->setAvailableTypes(
        {PagrexStaticResource, PagrexDataSourceResource, PagrexFileResource});
    // A kind outside the three stays selected, as a disabled entry, so that
    // OK keeps it.
    f.comboSourceType->setCurrentIndex(item()->itemData()->resource);
    f.classID->setText(graphDataOf(item())->classID);
    f.text->setText(item()->text());
    // Shown as the plain text it is: a definition that merely looks like
    // HTML would otherwise lose its markup on OK, which reads plain text.
    f.graphDef->setPlainText(graphDataOf(item())->content);
    loadPrintWhen();
}

void PxdGraphPropDialog::accept()
{
    Form &f = *m_form;
    // The combo's index is the resource kind itself, in load as here, so the value is stored
    // unmapped.
    item()->itemData()->resource = f.comboSourceType->currentIndex();
    graphDataOf(item())->classID = f.classID->text();
    item()->setText(f.text->text());
    // Reads back the same plain text that setPlainText showed, without the HTML wrapping that
    // toHtml would add.
    graphDataOf(item())->content = f.graphDef->toPlainText();
    acceptItem();
}
