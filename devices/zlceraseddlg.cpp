#include "devices/zlceraseddlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVBoxLayout>

#include "core/serverdatetime.h"
#include "core/sqlerrortext.h"
#include "core/sqltransaction.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "devices/zlcdevicecodes.h"
#include "platform/zlcsettings.h"
#include "widgets/zlxframestyle.h"

using namespace ZlcDeviceCodes;

namespace {

const QString kTitle = QStringLiteral("Stalwen Manager");
const QString kProductsList = QStringLiteral("ExtErsProducts/List");
const QString kProductsLast = QStringLiteral("ExtErsProducts/Last");
const QString kMethodsList = QStringLiteral("ExtErsMethods/List");
const QString kMethodsLast = QStringLiteral("ExtErsMethods/Last");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

QStringList storedList(const QString &sKey)
{
    return ZlcSettings::value(sKey, QString())
        .toString()
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString storedText(const QString &sKey)
{
    return ZlcSettings::value(sKey, QString()).toString();
}

QSqlDatabase sharedDatabase()
{
    return QSqlDatabase::database(ZlcGlobal::instance()->connectionName());
}

} // namespace

ZlcErasedDlg::ZlcErasedDlg(QWidget *parent, const QList<quint32> &deviceIds)
    : QDialog(parent)
    , m_lDeviceIds(deviceIds)
    , m_bSingleDevice(deviceIds.size() == 1)
{
    buildForm();
    setWindowTitle(QStringLiteral("Certificate of degaussing/destruction/external erasure"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    frm_Main->setStyleSheet(ZlxFrameStyle::sheet(QStringLiteral("frm_Main"), 3, QString()));
    btn_Ok->setEnabled(false);
    lbl_Status->clear();
    cmb_User->lineEdit()->setReadOnly(true);

    loadUserNames();
    if (m_bSingleDevice) {
        loadDevice(m_lDeviceIds.first());
        frm_MultiTop->hide();
    } else {
        listUnits();
        frm_SingleTop->hide();
    }
    connectSignals();
    OnUpdateCtrlStates();
}

// --- the form --------------------------------------------------------------

void ZlcErasedDlg::buildForm()
{
    resize(540, 553);
    setMinimumSize(473, 472);
    auto *outer = new QVBoxLayout(this);
    frm_Main = new QFrame(this);
    frm_Main->setObjectName(QStringLiteral("frm_Main"));
    outer->addWidget(frm_Main);
    auto *main = new QVBoxLayout(frm_Main);
    buildDeviceFrames(main);
    buildModes(main);
    buildSignIn(main);
    buildButtons(main);
    orderTabs();
}

void ZlcErasedDlg::buildDeviceFrames(QVBoxLayout *main)
{
    frm_SingleTop = new QFrame(frm_Main);
    frm_SingleTop->setObjectName(QStringLiteral("frm_SingleTop"));
    auto *single = new QFormLayout(frm_SingleTop);
    lne_DevModel = new QLineEdit(frm_SingleTop);
    lne_DevModel->setObjectName(QStringLiteral("lne_DevModel"));
    lne_DevSerial = new QLineEdit(frm_SingleTop);
    lne_DevSerial->setObjectName(QStringLiteral("lne_DevSerial"));
    single->addRow(QStringLiteral("Drive/Device model:"), lne_DevModel);
    single->addRow(QStringLiteral("Serial number:"), lne_DevSerial);
    main->addWidget(frm_SingleTop);

    frm_MultiTop = new QFrame(frm_Main);
    frm_MultiTop->setObjectName(QStringLiteral("frm_MultiTop"));
    auto *multi = new QVBoxLayout(frm_MultiTop);
    multi->addWidget(new QLabel(QStringLiteral("Devices for the following units will be certified:"), frm_MultiTop));
    lwg_Devices = new QListWidget(frm_MultiTop);
    lwg_Devices->setObjectName(QStringLiteral("lwg_Devices"));
    multi->addWidget(lwg_Devices);
    main->addWidget(frm_MultiTop);
}

void ZlcErasedDlg::buildModes(QVBoxLayout *main)
{
    label_2 = new QLabel(QStringLiteral("I certify that the drive/device(s) specified above has been"), frm_Main);
    label_2->setObjectName(QStringLiteral("label_2"));
    main->addWidget(label_2);

    auto *modes = new QFrame(frm_Main);
    auto *grid = new QGridLayout(modes);
    auto radio = [modes](const char *pName, const char *pText) {
        auto *button = new QRadioButton(QString::fromLatin1(pText), modes);
        button->setObjectName(QString::fromLatin1(pName));
        return button;
    };
    rbt_Degaussed = radio("rbt_Degaussed", "Degaussed");
    rbt_Destroyed = radio("rbt_Destroyed", "Destroyed");
    rbt_PowerWash = radio("rbt_PowerWash", "PowerWashed");
    rbt_ErasedExt = radio("rbt_ErasedExt", "Erased using this product:");
    cmb_ErsProduct = new QComboBox(modes);
    cmb_ErsProduct->setObjectName(QStringLiteral("cmb_ErsProduct"));
    cmb_ErsProduct->setEditable(true);
    lbl_Method = new QLabel(QStringLiteral("and this method:   "), modes);
    lbl_Method->setObjectName(QStringLiteral("lbl_Method"));
    cmb_ErsMethod = new QComboBox(modes);
    cmb_ErsMethod->setObjectName(QStringLiteral("cmb_ErsMethod"));
    cmb_ErsMethod->setEditable(true);
    grid->addWidget(rbt_Degaussed, 0, 0, 1, 2);
    grid->addWidget(rbt_Destroyed, 1, 0, 1, 2);
    grid->addWidget(rbt_PowerWash, 2, 0, 1, 2);
    grid->addWidget(rbt_ErasedExt, 3, 0);
    grid->addWidget(cmb_ErsProduct, 3, 1);
    grid->addWidget(lbl_Method, 4, 0, Qt::AlignRight);
    grid->addWidget(cmb_ErsMethod, 4, 1);
    main->addWidget(modes);
}

void ZlcErasedDlg::buildSignIn(QVBoxLayout *main)
{
    label_3 = new QLabel(
        QStringLiteral("under my supervision and in accordance with the procedures approved by my company"), frm_Main);
    label_3->setObjectName(QStringLiteral("label_3"));
    label_3->setWordWrap(true);
    main->addWidget(label_3);

    auto *signIn = new QFormLayout();
    cmb_User = new QComboBox(frm_Main);
    cmb_User->setObjectName(QStringLiteral("cmb_User"));
    cmb_User->setEditable(true);
    lne_Password = new QLineEdit(frm_Main);
    lne_Password->setObjectName(QStringLiteral("lne_Password"));
    lne_Password->setEchoMode(QLineEdit::Password);
    signIn->addRow(QStringLiteral("User:"), cmb_User);
    signIn->addRow(QStringLiteral("Password:"), lne_Password);
    main->addLayout(signIn);
    lbl_Hint = new QLabel(QStringLiteral("(Press Enter to connect)"), frm_Main);
    lbl_Hint->setObjectName(QStringLiteral("lbl_Hint"));
    main->addWidget(lbl_Hint);
    lbl_Status = new QLabel(frm_Main);
    lbl_Status->setObjectName(QStringLiteral("lbl_Status"));
    main->addWidget(lbl_Status);
    main->addStretch();
}

void ZlcErasedDlg::buildButtons(QVBoxLayout *main)
{
    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    btn_Cancel = new QPushButton(QStringLiteral("Cancel"), frm_Main);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    btn_Ok = new QPushButton(QStringLiteral("Ok"), frm_Main);
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    // Enter belongs to the password field: it signs in, never confirms.
    for (QPushButton *button : {btn_Cancel, btn_Ok}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    buttons->addWidget(btn_Cancel);
    buttons->addWidget(btn_Ok);
    main->addLayout(buttons);
}

void ZlcErasedDlg::orderTabs()
{
    const QList<QWidget *> order = {lne_DevModel,  lne_DevSerial,  rbt_Degaussed, rbt_Destroyed, rbt_PowerWash,
                                    rbt_ErasedExt, cmb_ErsProduct, cmb_ErsMethod, cmb_User,      lne_Password,
                                    btn_Ok,        btn_Cancel,     lwg_Devices};
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void ZlcErasedDlg::connectSignals()
{
    connect(cmb_User, qOverload<int>(&QComboBox::currentIndexChanged), this, &ZlcErasedDlg::OnCancelSignIn);
    connect(lne_Password, &QLineEdit::textChanged, this, &ZlcErasedDlg::OnCancelSignIn);
    connect(lne_Password, &QLineEdit::returnPressed, this, &ZlcErasedDlg::OnUserSignIn);
    for (QRadioButton *button : {rbt_Degaussed, rbt_Destroyed, rbt_PowerWash, rbt_ErasedExt})
        connect(button, &QRadioButton::toggled, this, &ZlcErasedDlg::OnUpdateCtrlStates);
    connect(rbt_ErasedExt, &QRadioButton::toggled, this, &ZlcErasedDlg::OnLoadExtProdAndMethods);
    connect(btn_Cancel, &QPushButton::clicked, this, &ZlcErasedDlg::OnCancel);
    connect(btn_Ok, &QPushButton::clicked, this, &ZlcErasedDlg::OnAccept);
}

// --- loading ---------------------------------------------------------------

void ZlcErasedDlg::loadUserNames()
{
    QSqlQuery query(sharedDatabase());
    if (!query.exec(QStringLiteral("SELECT UserName FROM Users")))
        return;
    while (query.next())
        cmb_User->addItem(query.value(0).toString());
}

bool ZlcErasedDlg::storedPasswordHash(const QString &sUserName, QString &sHash) const
{
    QSqlQuery query(sharedDatabase());
    query.prepare(QStringLiteral("SELECT UserName, Password FROM Users WHERE UserName = :UserName"));
    query.bindValue(QStringLiteral(":UserName"), sUserName);
    if (!query.exec())
        return false;
    // Names match exactly, whatever the column's collation lets through.
    while (query.next()) {
        if (query.value(0).toString() == sUserName) {
            sHash = query.value(1).toString();
            return true;
        }
    }
    return false;
}

void ZlcErasedDlg::listUnits()
{
    if (m_lDeviceIds.isEmpty())
        return;
    // The IDs are unsigned integers by type, so the list holds digits only.
    QStringList ids;
    for (const quint32 nId : qAsConst(m_lDeviceIds))
        ids << QString::number(nId);
    QSqlQuery query(sharedDatabase());
    if (!query.exec(QStringLiteral("select UnitID from Units_Devices where ID in (%1)").arg(ids.join(QLatin1Char(',')))))
        return;
    while (query.next())
        lwg_Devices->addItem(QString::number(query.value(0).toUInt()));
}

bool ZlcErasedDlg::loadDevice(quint32 nId)
{
    m_device = ZlcCertificateBuilder::Device();

    QSqlQuery query(sharedDatabase());
    query.prepare(QStringLiteral("SELECT Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Didx, Type, Data "
                                 "FROM Units_Devices WHERE ID = :ID"));
    query.bindValue(QStringLiteral(":ID"), nId);
    const bool bFound = query.exec() && query.next();
    if (bFound) {
        m_device.manufacturer = query.value(0).toString();
        m_device.model = query.value(1).toString();
        m_device.serial = query.value(2).toString();
        m_device.size = query.value(3).toString();
        m_device.speed = query.value(4).toString();
        m_device.info1 = query.value(5).toString();
        m_device.info2 = query.value(6).toString();
        m_device.index = query.value(7).toInt();
        m_device.type = query.value(8).toInt();
        m_device.payload = payloadFromText(m_device.type, query.value(9).toString().toLatin1());
    }

    QSqlQuery unit(sharedDatabase());
    unit.prepare(QStringLiteral("SELECT ProductType, Manufacturer, Model, SerialNumber, AssetTag FROM Units "
                                "WHERE UnitID = (SELECT UnitID FROM Units_Devices WHERE ID = :ID)"));
    unit.bindValue(QStringLiteral(":ID"), nId);
    if (unit.exec() && unit.next()) {
        m_device.hostProductType = unit.value(0).toString();
        m_device.hostManufacturer = unit.value(1).toString();
        m_device.hostModel = unit.value(2).toString();
        m_device.hostSerial = unit.value(3).toString();
        m_device.hostAssetTag = unit.value(4).toString();
    }

    if (m_device.manufacturer.trimmed().isEmpty())
        m_device.manufacturer = m_device.hostManufacturer;
    if (m_device.model.trimmed().isEmpty())
        m_device.model = m_device.hostModel;
    if (m_device.serial.trimmed().isEmpty())
        m_device.serial = m_device.hostSerial;

    if (m_bSingleDevice) {
        lne_DevModel->setText(m_device.model);
        lne_DevSerial->setText(m_device.serial);
    }
    return bFound;
}

// --- sign-in and control states -------------------------------------------

void ZlcErasedDlg::OnUpdateCtrlStates()
{
    const bool bModeChosen = rbt_Degaussed->isChecked() || rbt_Destroyed->isChecked()
                             || rbt_PowerWash->isChecked() || rbt_ErasedExt->isChecked();
    btn_Ok->setEnabled(m_bSignedIn && bModeChosen);
    for (QLineEdit *edit : {lne_DevModel, lne_DevSerial}) {
        edit->setReadOnly(!edit->text().isEmpty());
        edit->setEnabled(!edit->isReadOnly());
    }
    cmb_ErsProduct->setEnabled(rbt_ErasedExt->isChecked());
    cmb_ErsMethod->setEnabled(rbt_ErasedExt->isChecked());
}

void ZlcErasedDlg::OnLoadExtProdAndMethods()
{
    if (cmb_ErsProduct->count() > 0 || cmb_ErsMethod->count() > 0
        || !cmb_ErsProduct->currentText().isEmpty() || !cmb_ErsMethod->currentText().isEmpty())
        return;
    cmb_ErsProduct->addItem(QString());
    cmb_ErsProduct->addItems(storedList(kProductsList));
    cmb_ErsMethod->addItem(QString());
    cmb_ErsMethod->addItems(storedList(kMethodsList));
    cmb_ErsProduct->setCurrentText(storedText(kProductsLast));
    cmb_ErsMethod->setCurrentText(storedText(kMethodsLast));
}

void ZlcErasedDlg::OnCancelSignIn()
{
    m_bSignedIn = false;
    lbl_Status->clear();
    OnUpdateCtrlStates();
}

void ZlcErasedDlg::OnUserSignIn()
{
    m_bSignedIn = false;
    QString sStoredHash;
    if (storedPasswordHash(cmb_User->currentText(), sStoredHash)) {
        if (ZlcUsers::passwordHash(lne_Password->text()) == sStoredHash) {
            m_bSignedIn = true;
            lbl_Status->setText(QStringLiteral("Sign-in correct"));
            lbl_Status->setStyleSheet(QStringLiteral(" QLabel#lbl_Status { Color: green; }"));
        } else {
            lbl_Status->setText(QStringLiteral("Wrong password, please try again"));
            lbl_Status->setStyleSheet(QStringLiteral(" QLabel#lbl_Status { Color: #DF0101; }"));
        }
        lbl_Status->setVisible(true);
    }
    OnUpdateCtrlStates();
}

// --- the certificate -------------------------------------------------------

quint32 ZlcErasedDlg::chosenCode() const
{
    if (rbt_Degaussed->isChecked())
        return kErasedDegaussed;
    if (rbt_Destroyed->isChecked())
        return kErasedDestroyed;
    return kErasedOutside;
}

QString ZlcErasedDlg::externalMethodText() const
{
    if (rbt_PowerWash->isChecked())
        return QStringLiteral("PowerWashed");
    const QString sNotSpecified = QStringLiteral("Not specified");
    const QString sProduct = cmb_ErsProduct->currentText().trimmed();
    const QString sMethod = cmb_ErsMethod->currentText().trimmed();
    return QStringLiteral("%1 - %2").arg(sProduct.isEmpty() ? sNotSpecified : sProduct,
                                         sMethod.isEmpty() ? sNotSpecified : sMethod);
}

QString ZlcErasedDlg::wipeMethod() const
{
    if (rbt_Degaussed->isChecked())
        return QStringLiteral("Degaussed");
    if (rbt_Destroyed->isChecked())
        return QStringLiteral("Destroyed");
    if (rbt_PowerWash->isChecked())
        return QStringLiteral("PowerWashed");
    return cmb_ErsMethod->currentText();
}

QString ZlcErasedDlg::productVersion() const
{
    if (rbt_ErasedExt->isChecked())
        return cmb_ErsProduct->currentText();
    return QStringLiteral("ZQM 228 ( %1 )").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

QByteArray ZlcErasedDlg::buildCertificate(const QByteArray &payload, quint32 nErasedCode)
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    ZlcCertificateBuilder::Signing signing;
    signing.erasedCode = nErasedCode;
    signing.methodText = externalMethodText();
    signing.wipeMethod = wipeMethod();
    signing.productVersion = productVersion();
    signing.serverTime = serverDateTime();
    signing.localTime = QDateTime::currentDateTime().toString(kTimeFormat);
    signing.userName = pGlobal->userName();
    signing.serverId = pGlobal->mainServerId();

    ZlcCertificateBuilder::Device device = m_device;
    device.payload = payload;
    ZlcCertificateBuilder builder(pGlobal->cipherKey());
    const QByteArray certificate = builder.build(device, signing);
    if (certificate.isEmpty() && m_bSingleDevice)
        reportBuildFailure(builder.failure());
    return certificate;
}

void ZlcErasedDlg::reportBuildFailure(ZlcCertificateBuilder::Failure failure)
{
    if (failure == ZlcCertificateBuilder::Failure::Uncompress)
        message(QStringLiteral("Unable to uncompress existing data"));
    else if (failure == ZlcCertificateBuilder::Failure::Decrypt)
        message(QStringLiteral("Unable to decrypt existing certificate data"));
}

// --- storing ---------------------------------------------------------------

bool ZlcErasedDlg::storeCertificate(quint32 nId, quint32 nErasedCode, const QByteArray &certificate,
                                    int nLoadedType)
{
    QSqlDatabase db = sharedDatabase();
    SqlTransaction transaction(db);
    if (!transaction.begin()) {
        showStoreError(sqlErrorText(transaction.lastError()));
        return false;
    }

    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE Units_Devices SET Erased=:Erased, Data=:Data WHERE ID=:ID"));
    update.bindValue(QStringLiteral(":Erased"), nErasedCode);
    update.bindValue(QStringLiteral(":Data"), QString::fromLatin1(certificate));
    update.bindValue(QStringLiteral(":ID"), nId);
    if (!transaction.exec(update)) {
        showStoreError(sqlErrorText(transaction.lastError()));
        return false;
    }

    if (nLoadedType == kTypeNone || nLoadedType == kTypeTest) {
        QSqlQuery type(db);
        type.prepare(QStringLiteral("UPDATE Units_Devices SET Type = :Type WHERE ID = :ID"));
        type.bindValue(QStringLiteral(":Type"), nLoadedType == kTypeNone ? kTypeEnvelope : kTypeTagged);
        type.bindValue(QStringLiteral(":ID"), nId);
        if (!transaction.exec(type)) {
            showStoreError(sqlErrorText(transaction.lastError()));
            return false;
        }
    }

    if (!transaction.commit()) {
        showStoreError(sqlErrorText(transaction.lastError()));
        return false;
    }
    return true;
}

void ZlcErasedDlg::showStoreError(const QString &sText)
{
    QMessageBox::critical(this, kTitle, sText);
}

void ZlcErasedDlg::saveProductsAndMethods()
{
    const QString sProduct = cmb_ErsProduct->currentText().trimmed();
    const QString sMethod = cmb_ErsMethod->currentText().trimmed();
    QStringList products = storedList(kProductsList);
    QStringList methods = storedList(kMethodsList);
    products << sProduct;
    methods << sMethod;
    products.removeDuplicates();
    methods.removeDuplicates();
    ZlcSettings::setValue(kProductsList, products.join(QLatin1Char(',')));
    ZlcSettings::setValue(kMethodsList, methods.join(QLatin1Char(',')));
    ZlcSettings::setValue(kProductsLast, sProduct);
    ZlcSettings::setValue(kMethodsLast, sMethod);
}

// --- confirming ------------------------------------------------------------

void ZlcErasedDlg::OnAccept()
{
    if (m_bSingleDevice)
        acceptSingleDevice();
    else
        acceptSeveralDevices();
}

void ZlcErasedDlg::OnCancel()
{
    reject();
}

void ZlcErasedDlg::acceptSingleDevice()
{
    if (lne_DevModel->text().trimmed().isEmpty()) {
        message(QStringLiteral("Please enter a device model name."));
        lne_DevModel->setFocus();
        return;
    }
    if (lne_DevSerial->text().trimmed().isEmpty()) {
        message(QStringLiteral("Please enter a device serial number."));
        lne_DevSerial->setFocus();
        return;
    }
    m_device.model = lne_DevModel->text();
    m_device.serial = lne_DevSerial->text();

    const quint32 nCode = chosenCode();
    m_bUnusableData = false;
    const QByteArray certificate = buildCertificate(m_device.payload, nCode);
    if (certificate.isEmpty()) {
        message(QStringLiteral("The device could not be signed because of incorrect existing binary data.\n"
                               "Please contact Kelvaro support."));
        return;
    }
    if (!storeCertificate(m_lDeviceIds.first(), nCode, certificate, m_device.type))
        return;
    saveProductsAndMethods();
    accept();
}

void ZlcErasedDlg::acceptSeveralDevices()
{
    const quint32 nCode = chosenCode();
    m_bWithoutModelOrSerial = false;
    m_bUnusableData = false;

    QProgressDialog progress(QStringLiteral("Signing certificates"), QStringLiteral("Cancel"), 0,
                             m_lDeviceIds.size(), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    for (int i = 0; i < m_lDeviceIds.size(); ++i) {
        const quint32 nId = m_lDeviceIds.at(i);
        loadDevice(nId);
        if (m_device.model.trimmed().isEmpty() || m_device.serial.trimmed().isEmpty()) {
            m_bWithoutModelOrSerial = true;
        } else {
            const QByteArray certificate = buildCertificate(m_device.payload, nCode);
            if (certificate.isEmpty())
                m_bUnusableData = true;
            else
                storeCertificate(nId, nCode, certificate, m_device.type);
        }
        progress.setValue(i + 1);
        // Lets a press on Cancel arrive before the next device starts.
        QCoreApplication::processEvents();
        if (progress.wasCanceled())
            break;
    }
    progress.close();

    saveProductsAndMethods();
    if (m_bUnusableData)
        message(QStringLiteral("One or more devices could not be signed because of incorrect existing binary "
                               "data.\nPlease contact Kelvaro support."));
    if (m_bWithoutModelOrSerial)
        message(QStringLiteral("One or more devices did not have model/serial and could not be signed\n"
                               "Please sign them individually once this dialog has closed"));
    accept();
}

void ZlcErasedDlg::message(const QString &sText)
{
    QMessageBox::information(this, kTitle, sText, QMessageBox::Ok);
}
