/*
 * Asks which audit the lines of the unit-list file should refer to, by means of three radio
 * buttons with the latest audit preset. The constructor builds the form, connects OK and Cancel to
 * the standard accept and reject, and then fixes the size. The dialog stores no result of its own:
 * auditChoice() reads the buttons when called, so the caller has to ask while the dialog object
 * still exists, which may be after exec() has returned.
 */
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
#include "widgets/zlxteardown.h"

namespace {

const int kWidth = 499;
const int kHeight = 224;

// The parent matters for more than ownership: Qt makes radio buttons with the same parent
// exclusive, so the three choices must share one frame for a click on one to clear the others.
QRadioButton *radio(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pButton = new QRadioButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    return pButton;
}

} // namespace

// The widgets are owned by their Qt parents; this struct only keeps pointers to them for the
// constructor and auditChoice().
struct ZlcUVKFileDlg::Form
{
    QFrame *frm_Main = nullptr;
    QFrame *frm_Controls = nullptr;
    QLabel *lbl_Title = nullptr;
    QRadioButton *rbt_1stAudit = nullptr;
    QRadioButton *rbt_LatestAudit = nullptr;
    QRadioButton *rbt_2ndAudit = nullptr;
    QFrame *frm_Btns = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QPushButton *btn_Ok = nullptr;
};

ZlcUVKFileDlg::ZlcUVKFileDlg(QWidget *parent) : QDialog(parent), m_form(new Form)
{
    // The form must exist before the rest of the constructor, which connects its buttons and
    // measures its contents.
    buildForm();
    setWindowTitle(tr("Units list for Sorvel/Pressak"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QPalette palette = this->palette();
    // QPalette::All sets the brush for the active, inactive and disabled states alike, so the
    // background stays white when the dialog loses the focus.
    palette.setBrush(QPalette::All, QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    connect(m_form->btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_form->btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    // Fixed, at the form's size or what this platform's wider texts need.
    ZlxDialogSize::fitAtLeast(this, QSize(kWidth, kHeight));
    // This has to follow the fitting above, because it freezes whatever size the dialog has at
    // that moment. Where the texts fit, that is at least 499 by 224.
    setFixedSize(size());
}

// Defined here because m_form can only delete Form where the struct is complete.
ZlcUVKFileDlg::~ZlcUVKFileDlg()
{
    ZlxTeardown::closeDialog(this);
}

void ZlcUVKFileDlg::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcUVKFileDlg"));
    QVBoxLayout *pMain = ZlcPaneForm::createDialogFrame(this, &f.frm_Main);

    f.frm_Controls = new QFrame(f.frm_Main);
    f.frm_Controls->setObjectName(QStringLiteral("frm_Controls"));
    auto *pControls = new QGridLayout(f.frm_Controls);
    f.lbl_Title = new QLabel(tr("Please choose which audit to use for each unit when generating the file:"),
                             f.frm_Controls);
    f.lbl_Title->setObjectName(QStringLiteral("lbl_Title"));
    f.lbl_Title->setWordWrap(true);
    pControls->addWidget(f.lbl_Title, 0, 0);
    f.rbt_1stAudit = radio(f.frm_Controls, "rbt_1stAudit", tr("1st audit"));
    f.rbt_LatestAudit =
        radio(f.frm_Controls, "rbt_LatestAudit", tr("Latest audit (2nd audit if it exists, otherwise 1st.)"));
    f.rbt_2ndAudit = radio(f.frm_Controls, "rbt_2ndAudit",
                           tr("2nd audit (will only generate entries for units that have a 2nd audit)"));
    // Presetting one button means that a choice exists from the start. As the buttons are
    // exclusive, a click can move the mark to another button but cannot remove it.
    f.rbt_LatestAudit->setChecked(true);
    pControls->addWidget(f.rbt_1stAudit, 1, 0);
    pControls->addWidget(f.rbt_LatestAudit, 2, 0);
    pControls->addWidget(f.rbt_2ndAudit, 3, 0);
    pMain->addWidget(f.frm_Controls);

    f.frm_Btns = new QFrame(f.frm_Main);
    f.frm_Btns->setObjectName(QStringLiteral("frm_Btns"));
    auto *pButtons = new QGridLayout(f.frm_Btns);
    pButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    f.btn_Cancel = ZlcPaneForm::dialogButton(f.frm_Btns, "btn_Cancel", tr("Cancel"));
    f.btn_Ok = ZlcPaneForm::dialogButton(f.frm_Btns, "btn_Ok", tr("OK"));
    // As the default button, OK is also triggered by the Enter key, which accepts the preset
    // latest audit if nothing else was chosen.
    f.btn_Ok->setDefault(true);
    pButtons->addWidget(f.btn_Cancel, 0, 1);
    pButtons->addWidget(f.btn_Ok, 0, 2);
    pMain->addWidget(f.frm_Btns);
}

// The buttons are exclusive, so the order of the tests does not affect the result. With "2nd
// audit" marked, the first two tests fail and SecondAudit, 2, is returned. The final -1 is reached
// only if no button is marked; ZlcUVKFile::save() would handle it like the latest audit, since its
// statement's default case takes every value other than the first and second audit.
int ZlcUVKFileDlg::auditChoice() const
{
    const Form &f = *m_form;
    if (f.rbt_LatestAudit->isChecked())
        return LatestAudit;
    if (f.rbt_1stAudit->isChecked())
        return FirstAudit;
    if (f.rbt_2ndAudit->isChecked())
        return SecondAudit;
    return -1;
}
