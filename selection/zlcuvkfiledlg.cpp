#include "selection/zlcuvkfiledlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "core/zlcpaneform.h"
#include "widgets/zlxdialogsize.h"

namespace {

const int kWidth = 499;
const int kHeight = 224;

QRadioButton *radio(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pButton = new QRadioButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    return pButton;
}

} // namespace

ZlcUVKFileDlg::ZlcUVKFileDlg(QWidget *parent) : QDialog(parent)
{
    buildForm();
    setWindowTitle(tr("Units list for Sorvel/Pressak"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    // Fixed, at the form's size or what this platform's wider texts need.
    ZlxDialogSize::fitAtLeast(this, QSize(kWidth, kHeight));
    setFixedSize(size());
}

void ZlcUVKFileDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcUVKFileDlg"));
    QVBoxLayout *pMain = ZlcPaneForm::createDialogFrame(this, &frm_Main);

    frm_Controls = new QFrame(frm_Main);
    frm_Controls->setObjectName(QStringLiteral("frm_Controls"));
    auto *pControls = new QGridLayout(frm_Controls);
    lbl_Title = new QLabel(tr("Please choose which audit to use for each unit when generating the file:"),
                           frm_Controls);
    lbl_Title->setObjectName(QStringLiteral("lbl_Title"));
    lbl_Title->setWordWrap(true);
    pControls->addWidget(lbl_Title, 0, 0);
    rbt_1stAudit = radio(frm_Controls, "rbt_1stAudit", tr("1st audit"));
    rbt_LatestAudit = radio(frm_Controls, "rbt_LatestAudit", tr("Latest audit (2nd audit if it exists, otherwise 1st.)"));
    rbt_2ndAudit = radio(frm_Controls, "rbt_2ndAudit",
                         tr("2nd audit (will only generate entries for units that have a 2nd audit)"));
    rbt_LatestAudit->setChecked(true);
    pControls->addWidget(rbt_1stAudit, 1, 0);
    pControls->addWidget(rbt_LatestAudit, 2, 0);
    pControls->addWidget(rbt_2ndAudit, 3, 0);
    pMain->addWidget(frm_Controls);

    frm_Btns = new QFrame(frm_Main);
    frm_Btns->setObjectName(QStringLiteral("frm_Btns"));
    auto *pButtons = new QGridLayout(frm_Btns);
    pButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    btn_Cancel = ZlcPaneForm::dialogButton(frm_Btns, "btn_Cancel", tr("Cancel"));
    btn_Ok = ZlcPaneForm::dialogButton(frm_Btns, "btn_Ok", tr("OK"));
    btn_Ok->setDefault(true);
    pButtons->addWidget(btn_Cancel, 0, 1);
    pButtons->addWidget(btn_Ok, 0, 2);
    pMain->addWidget(frm_Btns);
}

int ZlcUVKFileDlg::auditChoice() const
{
    if (rbt_LatestAudit->isChecked())
        return LatestAudit;
    if (rbt_1stAudit->isChecked())
        return FirstAudit;
    if (rbt_2ndAudit->isChecked())
        return SecondAudit;
    return -1;
}
