/*
 * Builds a fixed-size dialog in code and turns its three fields into results only when Save finds
 * a name. The constructor creates the form, connects both buttons and focuses the name field;
 * prepareCopy() can then overwrite the fields before the dialog runs. OnSave() copies the fields
 * to the members behind the getters, so Cancel leaves those as they were. The combo indexes are
 * themselves the results, which makes the order of the list entries matter to whoever reads them.
 */
#include "report/program/zlbnewreportdlg.h"

#include "widgets/zlxteardown.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Holds plain pointers only. The widgets belong to their Qt parents, so destroying the Form
// deletes none of them.
struct ZlbNewReportDlg::Form
{
    QFrame *frm_Main = nullptr;
    QLabel *lbl_Name = nullptr;
    QLineEdit *lne_Name = nullptr;
    QLabel *lbl_GridType = nullptr;
    QComboBox *cmb_GridType = nullptr;
    QLabel *lbl_ErrorCodes = nullptr;
    QComboBox *cmb_ErrorCodes = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};

namespace {
// The designed size; wider fonts make the dialog grow, never cut a text.
constexpr int kWidth = 588;
constexpr int kHeight = 248;
// The combo has one entry more than this, because the plain description takes index 0.
constexpr int kTransforms = 10;

QComboBox *readOnlyCombo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // lineEdit() is null until the combo is editable, so setEditable(true) has to come first.
    // Read-only then limits the user to picking an entry.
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
    : QDialog(parent), m_form(new Form)
{
    Form &f = *m_form;
    // The Form pointers are null until this has run, so the connects must follow it.
    buildForm();
    connect(f.btn_Save, &QPushButton::clicked, this, &ZlbNewReportDlg::OnSave);
    connect(f.btn_Cancel, &QPushButton::clicked, this, &ZlbNewReportDlg::OnCancel);
    f.lne_Name->setFocus();
}

ZlbNewReportDlg::~ZlbNewReportDlg()
{
    // Runs in the destructor's body, while m_form and the other members still exist.
    ZlxTeardown::closeDialog(this);
}

void ZlbNewReportDlg::buildForm()
{
    Form &f = *m_form;
    setWindowTitle(tr("New report"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    f.frm_Main = new QFrame(this);
    f.frm_Main->setObjectName(QStringLiteral("frm_Main"));
    f.frm_Main->setFrameShape(QFrame::StyledPanel);
    f.frm_Main->setFrameShadow(QFrame::Raised);
    outer->addWidget(f.frm_Main);

    auto *grid = new QGridLayout(f.frm_Main);
    grid->setContentsMargins(24, 20, 36, 20);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(20);
    f.lbl_Name = new QLabel(tr("Report name:"), f.frm_Main);
    f.lbl_Name->setObjectName(QStringLiteral("lbl_Name"));
    f.lne_Name = new QLineEdit(f.frm_Main);
    f.lne_Name->setObjectName(QStringLiteral("lne_Name"));
    f.lbl_GridType = new QLabel(tr("Show in :"), f.frm_Main);
    f.lbl_GridType->setObjectName(QStringLiteral("lbl_GridType"));
    // The index is the show-in kind: 0 for lots up to 5 for new units.
    // ZlbReportDbDlg::showInText() turns the same numbers back into words, so the order here must
    // match it.
    f.cmb_GridType = readOnlyCombo(f.frm_Main, "cmb_GridType",
                                   {tr("Lots"), tr("Units"), tr("Selected units"), tr("Erasable device"),
                                  tr("Packages"), tr("New units")});
    f.lbl_ErrorCodes = new QLabel(tr("Defect description:"), f.frm_Main);
    f.lbl_ErrorCodes->setObjectName(QStringLiteral("lbl_ErrorCodes"));
    QStringList transforms{tr("Description")};
    // Transform n lands at index n, for example Transform3 at 3, since the description was put in
    // first.
    for (int n = 1; n <= kTransforms; ++n)
        transforms << QStringLiteral("Transform%1").arg(n);
    f.cmb_ErrorCodes = readOnlyCombo(f.frm_Main, "cmb_ErrorCodes", transforms);
    f.btn_Save = plainButton(f.frm_Main, "btn_Save", tr("Save"));
    f.btn_Cancel = plainButton(f.frm_Main, "btn_Cancel", tr("Cancel"));

    grid->addWidget(f.lbl_Name, 0, 0);
    grid->addWidget(f.lne_Name, 0, 1, 1, 2);
    grid->addWidget(f.lbl_GridType, 1, 0);
    grid->addWidget(f.cmb_GridType, 1, 1);
    grid->addWidget(f.lbl_ErrorCodes, 2, 0);
    grid->addWidget(f.cmb_ErrorCodes, 2, 1);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    // The empty row 3 takes the spare height and keeps the buttons at the bottom.
    grid->setRowStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(f.btn_Save);
    buttons->addStretch(1);
    buttons->addWidget(f.btn_Cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    f.cmb_GridType->setMinimumWidth(225);
    f.cmb_ErrorCodes->setMinimumWidth(225);
    f.lne_Name->setMinimumWidth(380);

    // Must come last, when the layouts know all minimum widths. Each direction takes the larger
    // value: a hint of 640 x 230 gives 640 x 248.
    setFixedSize(sizeHint().expandedTo(QSize(kWidth, kHeight)));
}

// Both numbers are used directly as combo indexes, so the kind must lie in 0 to 5 and the
// transform in 0 to 10.
void ZlbNewReportDlg::prepareCopy(const QString &copiedName, int showInKind, int descriptionTransform)
{
    Form &f = *m_form;
    f.cmb_GridType->setCurrentIndex(showInKind);
    f.cmb_ErrorCodes->setCurrentIndex(descriptionTransform);
    f.lne_Name->setText(tr("Copy of ") + copiedName);
    f.lne_Name->setFocus();
}

void ZlbNewReportDlg::OnSave()
{
    Form &f = *m_form;
    // Only a text with no characters is refused. The dialog stays open because accept() is not
    // reached.
    if (f.lne_Name->text().isEmpty()) {
        QMessageBox::warning(nullptr, tr("New report"), tr("Report name is empty\nPlease type in a name"),
                             QMessageBox::Ok);
        f.lne_Name->setFocus();
        return;
    }
    // The results are stored before accept(), so they are ready when exec() returns.
    m_sName = f.lne_Name->text();
    m_nShowInKind = f.cmb_GridType->currentIndex();
    m_nDescriptionTransform = f.cmb_ErrorCodes->currentIndex();
    accept();
}

void ZlbNewReportDlg::OnCancel()
{
    reject();
}
