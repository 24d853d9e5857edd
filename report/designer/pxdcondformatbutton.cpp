/*
 * A click edits a copy of the stored code in a modal dialog and keeps the result on OK; the item
 * itself changes when the owning dialog writes code() back.
 */
#include "report/designer/pxdcondformatbutton.h"

#include "report/designer/pxdcodeeditdialog.h"

PxdCondFormatButton::PxdCondFormatButton(QWidget *parent)
    : QPushButton(parent)
{
    setText(tr("Conditional format..."));
    connect(this, &QPushButton::clicked, this, &PxdCondFormatButton::editCondFormatCode);
}

void PxdCondFormatButton::editCondFormatCode()
{
    PxdCodeEditDialog dialog(parentWidget());
    dialog.setCode(m_sCode);
    if (dialog.exec() == QDialog::Accepted)
        m_sCode = dialog.code();
}
