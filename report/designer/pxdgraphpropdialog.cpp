#include "report/designer/pxdgraphpropdialog.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxditemsourcetypecombo.h"
#include "report/designer/pxdprintwhenpanel.h"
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

PagrexGraphData *graphDataOf(PagrexItem *item)
{
    return static_cast<PagrexGraphData *>(item->itemData());
}

} // namespace

struct PxdGraphPropDialog::Form
{
    PxdItemSourceTypeCombo *comboSourceType = nullptr;
    QLineEdit *classID = nullptr;
    QLineEdit *text = nullptr;
    QTextEdit *graphDef = nullptr;
    PxdPrintWhenPanel *printWhenPanel = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

PxdGraphPropDialog::PxdGraphPropDialog(PagrexItem *item, PxdDocument *document)
    : QDialog(document)
    , m_form(new Form)
    , m_pItem(item)
    , m_pDocument(document)
{
    buildForm();
    load();
    PxdFormGeometry::keep(this);
}

PxdGraphPropDialog::~PxdGraphPropDialog() = default;

void PxdGraphPropDialog::buildForm()
{
    Form &f = *m_form;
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

    f.printWhenPanel = new PxdPrintWhenPanel(this);
    f.printWhenPanel->setObjectName(QStringLiteral("printWhenPanel"));
    layout->addWidget(f.printWhenPanel);

    f.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    f.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(f.buttonBox);
    connect(f.buttonBox, &QDialogButtonBox::accepted, this, &PxdGraphPropDialog::accept);
    connect(f.buttonBox, &QDialogButtonBox::rejected, this, &PxdGraphPropDialog::reject);

    setTabOrder(f.comboSourceType, f.classID);
    setTabOrder(f.classID, f.text);
    setTabOrder(f.text, f.graphDef);
    setTabOrder(f.graphDef, f.buttonBox);
}

void PxdGraphPropDialog::load()
{
    Form &f = *m_form;
    f.comboSourceType->setAvailableTypes(
        {PagrexStaticResource, PagrexDataSourceResource, PagrexFileResource});
    // A kind outside the three stays selected, as a disabled entry, so that
    // OK keeps it.
    f.comboSourceType->setCurrentIndex(m_pItem->itemData()->resource);
    f.classID->setText(graphDataOf(m_pItem)->classID);
    f.text->setText(m_pItem->text());
    // Shown as the plain text it is: a definition that merely looks like
    // HTML would otherwise lose its markup on OK, which reads plain text.
    f.graphDef->setPlainText(graphDataOf(m_pItem)->content);
    f.printWhenPanel->loadItem(m_pItem, m_pDocument);
}

void PxdGraphPropDialog::accept()
{
    Form &f = *m_form;
    m_pItem->itemData()->resource = f.comboSourceType->currentIndex();
    graphDataOf(m_pItem)->classID = f.classID->text();
    m_pItem->setText(f.text->text());
    graphDataOf(m_pItem)->content = f.graphDef->toPlainText();
    f.printWhenPanel->applyToItem(m_pItem);
    m_pItem->update();
    m_pDocument->setDocumentModified();
    QDialog::accept();
}

void PxdGraphPropDialog::reject()
{
    QDialog::reject();
}
