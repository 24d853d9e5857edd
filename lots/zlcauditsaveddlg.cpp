/*
 * Confirms a saved audit and records where the unit goes: into an open package or to a warehouse
 * location. The constructor builds the widgets, fills the package list, connects the signals and
 * only then applies the stored default mode, because the mode handler touches both the list and
 * the edit. Saving checks the active choice, runs one update on the unit's row and accepts the
 * dialog when that succeeds. The Close button, Escape and the window's own close button end in the
 * overridden reject(), which refuses while a choice is required.
 */
#include "lots/zlcauditsaveddlg.h"

#include "db/schemalengths.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "widgets/zlxdialogsize.h"
#include "widgets/zlxnamedwidget.h"
#include "widgets/zlxframestyle.h"

namespace {

// Row 0 with the empty text stands for "nothing chosen". The order clause applies to the whole
// union, so this row comes ahead of the positive package numbers and lands at index 0, which
// OnSave() counts as no choice. Package 12 with the comment Laptops reads "12 - Laptops"; with an
// empty or NULL comment it reads "12".
const char kPackages[] =
    "select 0 as PackGroupNumber, '' as Description union  select PackGroupNumber, if(Comments <> '', "
    "concat(PackGroupNumber, ' - ', Comments), PackGroupNumber) as Description  from Units_Packaging where "
    "Status = 'Open' order by PackGroupNumber ";

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

} // namespace

// The widgets belong to their Qt parents; deleting the Form frees only these pointers. They are
// null until buildForm() has run.
struct ZlcAuditSavedDlg::Form
{
    QFrame *frm_Main = nullptr;
    QLabel *lbl_AuditSaved = nullptr;
    QLabel *lbl_UnitID = nullptr;
    QFrame *grb_Package = nullptr;
    QRadioButton *rbt_PackageNumber = nullptr;
    QComboBox *cmb_PackageNumber = nullptr;
    QRadioButton *rbt_WarehouseLocation = nullptr;
    QLineEdit *lne_WarehouseLocation = nullptr;
    QPushButton *btn_Save = nullptr;
    QLabel *lbl_Status = nullptr;
    QPushButton *btn_Close = nullptr;
};

ZlcAuditSavedDlg::ZlcAuditSavedDlg(QWidget *parent, quint32 nUnitID, bool bRequired)
    : QDialog(parent), m_form(new Form), m_nUnitID(nUnitID), m_bRequired(bRequired)
{
    Form &f = *m_form;
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    f.frm_Main->setStyleSheet(ZlxFrameStyle::sheet(f.frm_Main->objectName(), 3, QString()));
    setWindowTitle(tr("Audit saved"));
    f.lbl_UnitID->setText(tr("Unit number: %1").arg(m_nUnitID));
    // The red hint and the disabled Close button both follow m_bRequired, which does not change
    // after construction.
    f.lbl_Status->setVisible(m_bRequired);
    f.btn_Close->setEnabled(!m_bRequired);
    loadPackages();
    connect(f.rbt_PackageNumber, &QRadioButton::toggled, this, &ZlcAuditSavedDlg::OnModeToggled);
    connect(f.btn_Save, &QPushButton::clicked, this, &ZlcAuditSavedDlg::OnSave);
    connect(f.btn_Close, &QPushButton::clicked, this, &ZlcAuditSavedDlg::OnClose);
    loadMode();
}

// Defined here, where Form is complete: the header only forward-declares it, and unique_ptr cannot
// delete an incomplete type.
ZlcAuditSavedDlg::~ZlcAuditSavedDlg() = default;

void ZlcAuditSavedDlg::buildForm()
{
    Form &f = *m_form;
    auto *pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(4, 4, 4, 4);
    f.frm_Main = zlxNamedWidget<QFrame>(this, QStringLiteral("frm_Main"));
    f.frm_Main->setFrameShape(QFrame::Box);
    f.frm_Main->setFrameShadow(QFrame::Sunken);
    pOuter->addWidget(f.frm_Main);
    auto *pMain = new QVBoxLayout(f.frm_Main);
    pMain->setContentsMargins(20, 20, 20, 20);

    f.lbl_AuditSaved = zlxNamedWidget<QLabel>(f.frm_Main, QStringLiteral("lbl_AuditSaved"));
    f.lbl_AuditSaved->setText(tr("Audit saved"));
    f.lbl_AuditSaved->setMinimumHeight(30);
    f.lbl_AuditSaved->setStyleSheet(
        QStringLiteral("QLabel#lbl_AuditSaved{font-size: 25px; color: green; qproperty-alignment: 'AlignCenter'}"));
    pMain->addWidget(f.lbl_AuditSaved);
    f.lbl_UnitID = zlxNamedWidget<QLabel>(f.frm_Main, QStringLiteral("lbl_UnitID"));
    f.lbl_UnitID->setMinimumHeight(30);
    f.lbl_UnitID->setStyleSheet(QStringLiteral("QLabel#lbl_UnitID{font-size: 20px; qproperty-alignment: 'AlignCenter'}"));
    pMain->addWidget(f.lbl_UnitID);

    f.grb_Package = zlxNamedWidget<QFrame>(f.frm_Main, QStringLiteral("grb_Package"));
    f.grb_Package->setFrameShape(QFrame::Box);
    f.grb_Package->setFrameShadow(QFrame::Sunken);
    auto *pGrid = new QGridLayout(f.grb_Package);
    pGrid->setContentsMargins(15, 15, 15, 5);
    // Both radio buttons have grb_Package as parent, so Qt treats them as one exclusive group:
    // checking one unchecks the other.
    f.rbt_PackageNumber = zlxNamedWidget<QRadioButton>(f.grb_Package, QStringLiteral("rbt_PackageNumber"));
    f.rbt_PackageNumber->setText(tr("Package number"));
    f.rbt_PackageNumber->setMinimumWidth(127);
    f.cmb_PackageNumber = zlxNamedWidget<QComboBox>(f.grb_Package, QStringLiteral("cmb_PackageNumber"));
    f.rbt_WarehouseLocation = zlxNamedWidget<QRadioButton>(f.grb_Package, QStringLiteral("rbt_WarehouseLocation"));
    f.rbt_WarehouseLocation->setText(tr("Warehouse location"));
    f.rbt_WarehouseLocation->setMinimumWidth(127);
    f.lne_WarehouseLocation = zlxNamedWidget<QLineEdit>(f.grb_Package, QStringLiteral("lne_WarehouseLocation"));
    f.lne_WarehouseLocation->setMaxLength(SchemaLength::Units::WarehLocation);
    f.btn_Save = zlxNamedWidget<QPushButton>(f.grb_Package, QStringLiteral("btn_Save"));
    f.btn_Save->setText(tr("Save"));
    f.btn_Save->setMinimumWidth(107);
    f.lbl_Status = zlxNamedWidget<QLabel>(f.grb_Package, QStringLiteral("lbl_Status"));
    f.lbl_Status->setText(tr("Package or location is required"));
    f.lbl_Status->setStyleSheet(
        QStringLiteral("QLabel#lbl_Status{font-size: 13px; color: red; qproperty-alignment: 'AlignCenter'}"));
    pGrid->addWidget(f.rbt_PackageNumber, 0, 0);
    pGrid->addWidget(f.cmb_PackageNumber, 0, 1);
    pGrid->addWidget(f.rbt_WarehouseLocation, 1, 0);
    pGrid->addWidget(f.lne_WarehouseLocation, 1, 1);
    pGrid->addWidget(f.btn_Save, 2, 1, Qt::AlignLeft);
    pGrid->addWidget(f.lbl_Status, 3, 0, 1, 2);
    pMain->addWidget(f.grb_Package);
    pMain->addStretch();

    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    f.btn_Close = zlxNamedWidget<QPushButton>(f.frm_Main, QStringLiteral("btn_Close"));
    f.btn_Close->setText(tr("Close"));
    f.btn_Close->setMinimumWidth(100);
    pButtons->addWidget(f.btn_Close);
    pMain->addLayout(pButtons);
    ZlxDialogSize::fitAtLeast(this, QSize(445, 378));
}

void ZlcAuditSavedDlg::loadPackages()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // A failed query leaves the list without even the blank entry. currentIndex() is then -1,
    // which OnSave() also takes for nothing chosen, and a location can still be saved.
    if (!query.exec(QLatin1String(kPackages)))
        return;
    while (query.next())
        m_form->cmb_PackageNumber->addItem(query.value(1).toString(), query.value(0).toUInt());
}

// Takes the starting mode from the PackOrLoc parameter: "1" after trimming means package mode.
// Another value, a missing row or a failed query gives location mode, and with several rows the
// last one read decides.
void ZlcAuditSavedDlg::loadMode()
{
    Form &f = *m_form;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    m_bPackageMode = false;
    if (query.exec(QStringLiteral("select Data from Clients_Params where Name = 'PackOrLoc' ")))
        while (query.next())
            m_bPackageMode = query.value(0).toString().trimmed() == QLatin1String("1");
    if (m_bPackageMode)
        f.rbt_PackageNumber->setChecked(true);
    else
        f.rbt_WarehouseLocation->setChecked(true);
    // Needed for location mode: the package button starts unchecked, so checking the other one
    // does not make it emit toggled(), and both inputs would stay enabled. In package mode the
    // handler has already run and this second call changes nothing.
    OnModeToggled(m_bPackageMode);
}

// Connected to the package button alone. The pair is exclusive, so its toggled() reports a switch
// in either direction.
void ZlcAuditSavedDlg::OnModeToggled(bool bPackage)
{
    Form &f = *m_form;
    m_bPackageMode = bPackage;
    f.cmb_PackageNumber->setEnabled(bPackage);
    f.lne_WarehouseLocation->setEnabled(!bPackage);
    if (!bPackage)
        f.cmb_PackageNumber->setCurrentIndex(0);
}

void ZlcAuditSavedDlg::OnClose()
{
    reject();
}

// QDialog sends Escape and the window's close button here too, so disabling the Close button alone
// would not be enough. After the early return the dialog is still visible and stays open.
void ZlcAuditSavedDlg::reject()
{
    if (m_bRequired) {
        QMessageBox::information(this, boxTitle(), tr("Please choose a package or a warehouse location and click Save."),
                                 QMessageBox::Ok);
        return;
    }
    QDialog::reject();
}

void ZlcAuditSavedDlg::OnSave()
{
    Form &f = *m_form;
    const bool bPackage = f.rbt_PackageNumber->isChecked();
    // Index 0 is the blank entry and -1 an empty list. A location made only of spaces counts as
    // missing, matching the trimmed text that storeChoice() writes.
    const bool bMissing = bPackage ? f.cmb_PackageNumber->currentIndex() <= 0
                                   : f.lne_WarehouseLocation->text().trimmed().isEmpty();
    if (bMissing) {
        QMessageBox::information(this, boxTitle(), tr("Please choose a package or a warehouse location."),
                                 QMessageBox::Ok);
        return;
    }
    // A failed update keeps the dialog: a required choice would be lost.
    if (storeChoice())
        accept();
}

// Writes only the columns of the active mode: saving a location leaves the unit's package number
// as it was, and the reverse. A database error is shown here, so the caller only has to keep the
// dialog open on false.
bool ZlcAuditSavedDlg::storeChoice()
{
    Form &f = *m_form;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (f.rbt_PackageNumber->isChecked()) {
        // The subquery copies the package's type to the unit in the same statement, so number and
        // type change together. Both package placeholders carry the same number.
        query.prepare(QStringLiteral("update Units set PackGroupNumber = :Pack, PackGroupType = (select PackGroupType "
                                     "from Units_Packaging where PackGroupNumber = :PackType)  where UnitID = :UnitID"));
        const uint nPack = f.cmb_PackageNumber->currentData().toUInt();
        query.bindValue(QStringLiteral(":Pack"), nPack);
        query.bindValue(QStringLiteral(":PackType"), nPack);
    } else {
        query.prepare(QStringLiteral("update Units set WarehLocation = :Location where UnitID = :UnitID"));
        query.bindValue(QStringLiteral(":Location"), f.lne_WarehouseLocation->text().trimmed());
    }
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitID);
    if (query.exec())
        return true;
    QMessageBox::information(this, boxTitle(), sqlErrorText(query.lastError()), QMessageBox::Ok);
    return false;
}
