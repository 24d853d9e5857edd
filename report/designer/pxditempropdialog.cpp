#include "report/designer/pxditempropdialog.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxdprintwhenpanel.h"
#include "report/engine/pagrexitem.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

PxdItemPropDialog::PxdItemPropDialog(PagrexItem *item, PxdDocument *document)
    : QDialog(document)
    , m_pItem(item)
    , m_pDocument(document)
{
}

PxdItemPropDialog::~PxdItemPropDialog() = default;

void PxdItemPropDialog::addFoot(QVBoxLayout *layout)
{
    m_pPrintWhenPanel = new PxdPrintWhenPanel(this);
    m_pPrintWhenPanel->setObjectName(QStringLiteral("printWhenPanel"));
    layout->addWidget(m_pPrintWhenPanel);

    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_pButtonBox);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PxdItemPropDialog::loadPrintWhen()
{
    m_pPrintWhenPanel->loadItem(m_pItem, m_pDocument);
}

void PxdItemPropDialog::acceptItem()
{
    m_pPrintWhenPanel->applyToItem(m_pItem);
    m_pItem->update();
    m_pDocument->setDocumentModified();
    QDialog::accept();
}
