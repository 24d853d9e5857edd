/*
 * Shows the caller's unit list as plain text and maps the Yes and No buttons to accept() and
 * reject(), so the dialog's result carries the answer.
 */
#include "plugins/itad/zlbtoitadwarndlg.h"

#include "ui_zlbtoitadwarndlg.h"

ZlbToITADWarnDlg::ZlbToITADWarnDlg(const QString &sUnitsList, QWidget *parent)
    : QDialog(parent), m_pUi(new Ui::ZlbToITADWarnDlg), m_sUnitsList(sUnitsList)
{
    m_pUi->setupUi(this);
    setWindowTitle(QStringLiteral("Confirmation"));
    m_pUi->ted_Units->setPlainText(m_sUnitsList);
    connect(m_pUi->btn_No, SIGNAL(clicked()), this, SLOT(reject()));
    connect(m_pUi->btn_Yes, SIGNAL(clicked()), this, SLOT(accept()));
}

ZlbToITADWarnDlg::~ZlbToITADWarnDlg()
{
    delete m_pUi;
}
