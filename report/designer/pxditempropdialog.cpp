/*
 * Builds the foot that item dialogs share and carries the print condition from the item to the
 * panel and back. addFoot has to run before loadPrintWhen, writeItem or acceptItem, because these
 * use the panel it creates without a check for null.
 */
#include "report/designer/pxditempropdialog.h"

#include "report/designer/pxdcondformatbutton.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdprintwhenpanel.h"
#include "report/engine/pagrexitem.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

PxdItemPropDialog::PxdItemPropDialog(PagrexItem *item, QWidget *parent)
    : QDialog(parent)
    , m_pItem(item)
    , m_pDocument(qobject_cast<PxdDocument *>(parent))
{
}

PxdItemPropDialog::~PxdItemPropDialog() = default;

void PxdItemPropDialog::addFoot(QVBoxLayout *layout, int parts, int stretch)
{
    m_pPrintWhenPanel = new PxdPrintWhenPanel(this);
    m_pPrintWhenPanel->setObjectName(QStringLiteral("printWhenPanel"));
    layout->addWidget(m_pPrintWhenPanel, stretch);

    if (parts & CondFormatButton) {
        m_pCondFormat = new PxdCondFormatButton(this);
        m_pCondFormat->setObjectName(QStringLiteral("btnCondFormat"));
    }
    QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    if (parts & ApplyButton)
        buttons |= QDialogButtonBox::Apply;
    m_pButtonBox = new QDialogButtonBox(buttons, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    if (m_pCondFormat) {
        auto *row = new QHBoxLayout;
        row->addWidget(m_pCondFormat);
        row->addStretch(1);
        row->addWidget(m_pButtonBox);
        layout->addLayout(row, stretch);
    } else {
        layout->addWidget(m_pButtonBox, stretch);
    }
    // accept is virtual, so OK reaches a subclass's override, which is the place to call
    // acceptItem; without an override the dialog closes and writes nothing.
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PxdItemPropDialog::loadPrintWhen()
{
    m_pPrintWhenPanel->loadItem(m_pItem, m_pDocument);
}

void PxdItemPropDialog::writeItem()
{
    m_pPrintWhenPanel->applyToItem(m_pItem);
    m_pItem->update();
    if (m_pDocument)
        m_pDocument->setDocumentModified();
}

void PxdItemPropDialog::acceptItem()
{
    writeItem();
    // The base version is named outright: a plain accept() would enter the subclass's override
    // again, which called this method, and recurse without end.
    QDialog::accept();
}
