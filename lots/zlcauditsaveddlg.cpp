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
#include "widgets/zlxframestyle.h"
#include "widgets/zlxnamedwidget.h"

namespace {

const char kPackages[] =
    "select 0 as PackGroupNumber, '' as Description union  select PackGroupNumber, if(Comments <> '', "
    "concat(PackGroupNumber, ' - ', Comments), PackGroupNumber) as Description  from Units_Packaging where "
    "Status = 'Open' order by PackGroupNumber ";

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

} // namespace

ZlcAuditSavedDlg::ZlcAuditSavedDlg(QWidget *parent, quint32 nUnitID, bool bRequired)
    : QDialog(parent), m_nUnitID(nUnitID), m_bRequired(bRequired)
{
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    frm_Main->setStyleSheet(ZlxFrameStyle::sheet(frm_Main->objectName(), 3, QString()));
    setWindowTitle(tr("Audit saved"));
    lbl_UnitID->setText(tr("Unit number: %1").arg(m_nUnitID));
    lbl_Status->setVisible(m_bRequired);
    btn_Close->setEnabled(!m_bRequired);
    loadPackages();
    connect(rbt_PackageNumber, &QRadioButton::toggled, this, &ZlcAuditSavedDlg::OnModeToggled);
    connect(btn_Save, &QPushButton::clicked, this, &ZlcAuditSavedDlg::OnSave);
    connect(btn_Close, &QPushButton::clicked, this, &ZlcAuditSavedDlg::OnClose);
    loadMode();
}

ZlcAuditSavedDlg::~ZlcAuditSavedDlg() = default;

void ZlcAuditSavedDlg::buildForm()
{
    auto *pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(4, 4, 4, 4);
    frm_Main = zlxNamedWidget<QFrame>(this, QStringLiteral("frm_Main"));
    frm_Main->setFrameShape(QFrame::Box);
    frm_Main->setFrameShadow(QFrame::Sunken);
    pOuter->addWidget(frm_Main);
    auto *pMain = new QVBoxLayout(frm_Main);
    pMain->setContentsMargins(20, 20, 20, 20);

    lbl_AuditSaved = zlxNamedWidget<QLabel>(frm_Main, QStringLiteral("lbl_AuditSaved"));
    lbl_AuditSaved->setText(tr("Audit saved"));
    lbl_AuditSaved->setMinimumHeight(30);
    lbl_AuditSaved->setStyleSheet(
        QStringLiteral("QLabel#lbl_AuditSaved{font-size: 25px; color: green; qproperty-alignment: 'AlignCenter'}"));
    pMain->addWidget(lbl_AuditSaved);
    lbl_UnitID = zlxNamedWidget<QLabel>(frm_Main, QStringLiteral("lbl_UnitID"));
    lbl_UnitID->setMinimumHeight(30);
    lbl_UnitID->setStyleSheet(QStringLiteral("QLabel#lbl_UnitID{font-size: 20px; qproperty-alignment: 'AlignCenter'}"));
    pMain->addWidget(lbl_UnitID);

    grb_Package = zlxNamedWidget<QFrame>(frm_Main, QStringLiteral("grb_Package"));
    grb_Package->setFrameShape(QFrame::Box);
    grb_Package->setFrameShadow(QFrame::Sunken);
    auto *pGrid = new QGridLayout(grb_Package);
    pGrid->setContentsMargins(15, 15, 15, 5);
    rbt_PackageNumber = zlxNamedWidget<QRadioButton>(grb_Package, QStringLiteral("rbt_PackageNumber"));
    rbt_PackageNumber->setText(tr("Package number"));
    rbt_PackageNumber->setMinimumWidth(127);
    cmb_PackageNumber = zlxNamedWidget<QComboBox>(grb_Package, QStringLiteral("cmb_PackageNumber"));
    rbt_WarehouseLocation = zlxNamedWidget<QRadioButton>(grb_Package, QStringLiteral("rbt_WarehouseLocation"));
    rbt_WarehouseLocation->setText(tr("Warehouse location"));
    rbt_WarehouseLocation->setMinimumWidth(127);
    lne_WarehouseLocation = zlxNamedWidget<QLineEdit>(grb_Package, QStringLiteral("lne_WarehouseLocation"));
    lne_WarehouseLocation->setMaxLength(SchemaLength::Units::WarehLocation);
    btn_Save = zlxNamedWidget<QPushButton>(grb_Package, QStringLiteral("btn_Save"));
    btn_Save->setText(tr("Save"));
    btn_Save->setMinimumWidth(107);
    lbl_Status = zlxNamedWidget<QLabel>(grb_Package, QStringLiteral("lbl_Status"));
    lbl_Status->setText(tr("Package or location is required"));
    lbl_Status->setStyleSheet(
        QStringLiteral("QLabel#lbl_Status{font-size: 13px; color: red; qproperty-alignment: 'AlignCenter'}"));
    pGrid->addWidget(rbt_PackageNumber, 0, 0);
    pGrid->addWidget(cmb_PackageNumber, 0, 1);
    pGrid->addWidget(rbt_WarehouseLocation, 1, 0);
    pGrid->addWidget(lne_WarehouseLocation, 1, 1);
    pGrid->addWidget(btn_Save, 2, 1, Qt::AlignLeft);
    pGrid->addWidget(lbl_Status, 3, 0, 1, 2);
    pMain->addWidget(grb_Package);
    pMain->addStretch();

    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    btn_Close = zlxNamedWidget<QPushButton>(frm_Main, QStringLiteral("btn_Close"));
    btn_Close->setText(tr("Close"));
    btn_Close->setMinimumWidth(100);
    pButtons->addWidget(btn_Close);
    pMain->addLayout(pButtons);
    ZlxDialogSize::fitAtLeast(this, QSize(445, 378));
}

void ZlcAuditSavedDlg::loadPackages()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QLatin1String(kPackages)))
        return;
    while (query.next())
        cmb_PackageNumber->addItem(query.value(1).toString(), query.value(0).toUInt());
}

void ZlcAuditSavedDlg::loadMode()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    m_bPackageMode = false;
    if (query.exec(QStringLiteral("select Data from Clients_Params where Name = 'PackOrLoc' ")))
        while (query.next())
            m_bPackageMode = query.value(0).toString().trimmed() == QLatin1String("1");
    if (m_bPackageMode)
        rbt_PackageNumber->setChecked(true);
    else
        rbt_WarehouseLocation->setChecked(true);
    OnModeToggled(m_bPackageMode);
}

void ZlcAuditSavedDlg::OnModeToggled(bool bPackage)
{
    m_bPackageMode = bPackage;
    cmb_PackageNumber->setEnabled(bPackage);
    lne_WarehouseLocation->setEnabled(!bPackage);
    if (!bPackage)
        cmb_PackageNumber->setCurrentIndex(0);
}

void ZlcAuditSavedDlg::OnClose()
{
    reject();
}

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
    const bool bPackage = rbt_PackageNumber->isChecked();
    const bool bMissing = bPackage ? cmb_PackageNumber->currentIndex() <= 0
                                   : lne_WarehouseLocation->text().trimmed().isEmpty();
    if (bMissing) {
        QMessageBox::information(this, boxTitle(), tr("Please choose a package or a warehouse location."),
                                 QMessageBox::Ok);
        return;
    }
    // A failed update keeps the dialog: a required choice would be lost.
    if (storeChoice())
        accept();
}

bool ZlcAuditSavedDlg::storeChoice()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (rbt_PackageNumber->isChecked()) {
        query.prepare(QStringLiteral("update Units set PackGroupNumber = :Pack, PackGroupType = (select PackGroupType "
                                     "from Units_Packaging where PackGroupNumber = :PackType)  where UnitID = :UnitID"));
        const uint nPack = cmb_PackageNumber->currentData().toUInt();
        query.bindValue(QStringLiteral(":Pack"), nPack);
        query.bindValue(QStringLiteral(":PackType"), nPack);
    } else {
        query.prepare(QStringLiteral("update Units set WarehLocation = :Location where UnitID = :UnitID"));
        query.bindValue(QStringLiteral(":Location"), lne_WarehouseLocation->text().trimmed());
    }
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitID);
    if (query.exec())
        return true;
    QMessageBox::information(this, boxTitle(), sqlErrorText(query.lastError()), QMessageBox::Ok);
    return false;
}
