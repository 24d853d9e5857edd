#include "report/program/zlbnewreportdlg.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The designed size; wider fonts make the dialog grow, never cut a text.
constexpr int kWidth = 588;
constexpr int kHeight = 248;
constexpr int kTransforms = 10;

QComboBox *readOnlyCombo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setReadOnly(true);
    combo->addItems(items);
    return combo;
}

QPushButton *plainButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // Return in the name field must not close the dialog.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setMinimumSize(100, 25);
    return button;
}
}

ZlbNewReportDlg::ZlbNewReportDlg(QWidget *parent)
    : QDialog(parent)
{
    buildForm();
    connect(btn_Save, &QPushButton::clicked, this, &ZlbNewReportDlg::OnSave);
    connect(btn_Cancel, &QPushButton::clicked, this, &ZlbNewReportDlg::OnCancel);
    lne_Name->setFocus();
}

ZlbNewReportDlg::~ZlbNewReportDlg() = default;

void ZlbNewReportDlg::buildForm()
{
    setWindowTitle(tr("New report"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    frm_Main = new QFrame(this);
    frm_Main->setObjectName(QStringLiteral("frm_Main"));
    frm_Main->setFrameShape(QFrame::StyledPanel);
    frm_Main->setFrameShadow(QFrame::Raised);
    outer->addWidget(frm_Main);

    auto *grid = new QGridLayout(frm_Main);
    grid->setContentsMargins(24, 20, 36, 20);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(20);
    lbl_Name = new QLabel(tr("Report name:"), frm_Main);
    lbl_Name->setObjectName(QStringLiteral("lbl_Name"));
    lne_Name = new QLineEdit(frm_Main);
    lne_Name->setObjectName(QStringLiteral("lne_Name"));
    lbl_GridType = new QLabel(tr("Show in :"), frm_Main);
    lbl_GridType->setObjectName(QStringLiteral("lbl_GridType"));
    cmb_GridType = readOnlyCombo(frm_Main, "cmb_GridType",
                                 {tr("Lots"), tr("Units"), tr("Selected units"), tr("Erasable device"),
                                  tr("Packages"), tr("New units")});
    lbl_ErrorCodes = new QLabel(tr("Defect description:"), frm_Main);
    lbl_ErrorCodes->setObjectName(QStringLiteral("lbl_ErrorCodes"));
    QStringList transforms{tr("Description")};
    for (int n = 1; n <= kTransforms; ++n)
        transforms << QStringLiteral("Transform%1").arg(n);
    cmb_ErrorCodes = readOnlyCombo(frm_Main, "cmb_ErrorCodes", transforms);
    btn_Save = plainButton(frm_Main, "btn_Save", tr("Save"));
    btn_Cancel = plainButton(frm_Main, "btn_Cancel", tr("Cancel"));

    grid->addWidget(lbl_Name, 0, 0);
    grid->addWidget(lne_Name, 0, 1, 1, 2);
    grid->addWidget(lbl_GridType, 1, 0);
    grid->addWidget(cmb_GridType, 1, 1);
    grid->addWidget(lbl_ErrorCodes, 2, 0);
    grid->addWidget(cmb_ErrorCodes, 2, 1);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    grid->setRowStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn_Save);
    buttons->addStretch(1);
    buttons->addWidget(btn_Cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    cmb_GridType->setMinimumWidth(225);
    cmb_ErrorCodes->setMinimumWidth(225);
    lne_Name->setMinimumWidth(380);

    setFixedSize(sizeHint().expandedTo(QSize(kWidth, kHeight)));
}

void ZlbNewReportDlg::prepareCopy(const QString &copiedName, int showInKind, int descriptionTransform)
{
    cmb_GridType->setCurrentIndex(showInKind);
    cmb_ErrorCodes->setCurrentIndex(descriptionTransform);
    lne_Name->setText(tr("Copy of ") + copiedName);
    lne_Name->setFocus();
}

void ZlbNewReportDlg::OnSave()
{
    if (lne_Name->text().isEmpty()) {
        QMessageBox::warning(nullptr, tr("New report"), tr("Report name is empty\nPlease type in a name"),
                             QMessageBox::Ok);
        lne_Name->setFocus();
        return;
    }
    m_sName = lne_Name->text();
    m_nShowInKind = cmb_GridType->currentIndex();
    m_nDescriptionTransform = cmb_ErrorCodes->currentIndex();
    accept();
}

void ZlbNewReportDlg::OnCancel()
{
    reject();
}
