/*
 * Lets a signed-in user certify that one or several devices were degaussed, destroyed or erased by
 * other means, and writes the certificate into each device row. The constructor builds the form,
 * fills it from the database and only then connects the signals. Ok becomes available once a
 * password has been accepted and a mode is chosen. Confirming then loads or completes m_device,
 * hands it with the signing data to ZlcCertificateBuilder and stores the result in a transaction
 * per device. With one device, problems keep the dialog open; with several, they are collected and
 * reported at the end.
 */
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

#include "core/sqlerrortext.h"
#include "core/sqltransaction.h"
#include "core/zlcglobal.h"
#include "devices/zlcdevicecodes.h"
#include "platform/zlcsettings.h"
#include "widgets/zlxteardown.h"
#include "core/serverdatetime.h"
#include "core/zlcusers.h"
#include "widgets/zlxframestyle.h"

using namespace ZlcDeviceCodes;

namespace {

const QString kTitle = QStringLiteral("Stalwen Manager");
const QString kProductsList = QStringLiteral("ExtErsProducts/List");
const QString kProductsLast = QStringLiteral("ExtErsProducts/Last");
const QString kMethodsList = QStringLiteral("ExtErsMethods/List");
const QString kMethodsLast = QStringLiteral("ExtErsMethods/Last");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// The list is kept as one comma-separated text. A key that was not set gives an empty list,
// because empty parts are skipped; this also drops a blank entry saved by saveProductsAndMethods.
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

// Looks up the application's named connection on each call, so the queries and the transaction in
// this dialog work on the same one.
QSqlDatabase sharedDatabase()
{
    return QSqlDatabase::database(ZlcGlobal::instance()->connectionName());
}

} // namespace

// Holds plain pointers to the widgets that the other methods need. The widgets belong to their Qt
// parents, not to this struct, and the pointers are null until buildForm has run.
struct ZlcErasedDlg::Form
{
    QFrame *frm_Main = nullptr;
    QFrame *frm_SingleTop = nullptr;
    QLineEdit *lne_DevModel = nullptr;
    QLineEdit *lne_DevSerial = nullptr;
    QFrame *frm_MultiTop = nullptr;
    QListWidget *lwg_Devices = nullptr;
    QLabel *label_2 = nullptr;
    QRadioButton *rbt_Degaussed = nullptr;
    QRadioButton *rbt_Destroyed = nullptr;
    QRadioButton *rbt_PowerWash = nullptr;
    QRadioButton *rbt_ErasedExt = nullptr;
    QComboBox *cmb_ErsProduct = nullptr;
    QLabel *lbl_Method = nullptr;
    QComboBox *cmb_ErsMethod = nullptr;
    QLabel *label_3 = nullptr;
    QComboBox *cmb_User = nullptr;
    QLineEdit *lne_Password = nullptr;
    QLabel *lbl_Hint = nullptr;
    QLabel *lbl_Status = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QPushButton *btn_Ok = nullptr;
};

// The order matters: the form must exist before anything is filled in, and m_bSingleDevice must be
// set before loadDevice, which writes to the edit fields only in that mode. An empty ID list
// counts as the several-devices case.
ZlcErasedDlg::ZlcErasedDlg(QWidget *parent, const QList<quint32> &deviceIds)
    : QDialog(parent)
    , m_lDeviceIds(deviceIds)
    , m_bSingleDevice(deviceIds.size() == 1)
    , m_form(new Form)
{
    Form &f = *m_form;
    buildForm();
    setWindowTitle(QStringLiteral("Certificate of degaussing/destruction/external erasure"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    f.frm_Main->setStyleSheet(ZlxFrameStyle::sheet(QStringLiteral("frm_Main"), 3, QString()));
    f.btn_Ok->setEnabled(false);
    f.lbl_Status->clear();
    // lineEdit() exists only because buildSignIn makes the box editable. Making it read-only means
    // a user can be picked from the list but not typed.
    f.cmb_User->lineEdit()->setReadOnly(true);

    loadUserNames();
    if (m_bSingleDevice) {
        // first() is valid here because the flag means exactly one ID.
        loadDevice(m_lDeviceIds.first());
        f.frm_MultiTop->hide();
    } else {
        listUnits();
        f.frm_SingleTop->hide();
    }
    // Connected after loading, so that filling the user list does not set off OnCancelSignIn. The
    // states are therefore brought up to date once by hand.
    connectSignals();
    OnUpdateCtrlStates();
}

ZlcErasedDlg::~ZlcErasedDlg()
{
    ZlxTeardown::closeDialog(this);
}

// --- the form --------------------------------------------------------------

void ZlcErasedDlg::buildForm()
{
    Form &f = *m_form;
    resize(540, 553);
    setMinimumSize(473, 472);
    auto *outer = new QVBoxLayout(this);
    f.frm_Main = new QFrame(this);
    f.frm_Main->setObjectName(QStringLiteral("frm_Main"));
    outer->addWidget(f.frm_Main);
    auto *main = new QVBoxLayout(f.frm_Main);
    buildDeviceFrames(main);
    buildModes(main);
    buildSignIn(main);
    buildButtons(main);
    orderTabs();
}

// Builds both top frames regardless of the number of devices; the constructor hides the one that
// does not apply.
void ZlcErasedDlg::buildDeviceFrames(QVBoxLayout *main)
{
    Form &f = *m_form;
    f.frm_SingleTop = new QFrame(f.frm_Main);
    f.frm_SingleTop->setObjectName(QStringLiteral("frm_SingleTop"));
    auto *single = new QFormLayout(f.frm_SingleTop);
    f.lne_DevModel = new QLineEdit(f.frm_SingleTop);
    f.lne_DevModel->setObjectName(QStringLiteral("lne_DevModel"));
    f.lne_DevSerial = new QLineEdit(f.frm_SingleTop);
    f.lne_DevSerial->setObjectName(QStringLiteral("lne_DevSerial"));
    single->addRow(QStringLiteral("Drive/Device model:"), f.lne_DevModel);
    single->addRow(QStringLiteral("Serial number:"), f.lne_DevSerial);
    main->addWidget(f.frm_SingleTop);

    f.frm_MultiTop = new QFrame(f.frm_Main);
    f.frm_MultiTop->setObjectName(QStringLiteral("frm_MultiTop"));
    auto *multi = new QVBoxLayout(f.frm_MultiTop);
    multi->addWidget(new QLabel(QStringLiteral("Devices for the following units will be certified:"), f.frm_MultiTop));
    f.lwg_Devices = new QListWidget(f.frm_MultiTop);
    f.lwg_Devices->setObjectName(QStringLiteral("lwg_Devices"));
    multi->addWidget(f.lwg_Devices);
    main->addWidget(f.frm_MultiTop);
}

void ZlcErasedDlg::buildModes(QVBoxLayout *main)
{
    Form &f = *m_form;
    f.label_2 = new QLabel(QStringLiteral("I certify that the drive/device(s) specified above has been"), f.frm_Main);
    f.label_2->setObjectName(QStringLiteral("label_2"));
    main->addWidget(f.label_2);

    auto *modes = new QFrame(f.frm_Main);
    auto *grid = new QGridLayout(modes);
    // All four buttons get the same parent, which makes them mutually exclusive in Qt: checking
    // one unchecks the others. Moving one to another parent would allow two modes at once. None is
    // checked at the start.
    auto radio = [modes](const char *pName, const char *pText) {
        auto *button = new QRadioButton(QString::fromLatin1(pText), modes);
        button->setObjectName(QString::fromLatin1(pName));
        return button;
    };
    f.rbt_Degaussed = radio("rbt_Degaussed", "Degaussed");
    f.rbt_Destroyed = radio("rbt_Destroyed", "Destroyed");
    f.rbt_PowerWash = radio("rbt_PowerWash", "PowerWashed");
    f.rbt_ErasedExt = radio("rbt_ErasedExt", "Erased using this product:");
    f.cmb_ErsProduct = new QComboBox(modes);
    f.cmb_ErsProduct->setObjectName(QStringLiteral("cmb_ErsProduct"));
    // Editable, so that a product missing from the remembered list can be typed in; the same holds
    // for the method box.
    f.cmb_ErsProduct->setEditable(true);
    f.lbl_Method = new QLabel(QStringLiteral("and this method:   "), modes);
    f.lbl_Method->setObjectName(QStringLiteral("lbl_Method"));
    f.cmb_ErsMethod = new QComboBox(modes);
    f.cmb_ErsMethod->setObjectName(QStringLiteral("cmb_ErsMethod"));
    f.cmb_ErsMethod->setEditable(true);
    grid->addWidget(f.rbt_Degaussed, 0, 0, 1, 2);
    grid->addWidget(f.rbt_Destroyed, 1, 0, 1, 2);
    grid->addWidget(f.rbt_PowerWash, 2, 0, 1, 2);
    grid->addWidget(f.rbt_ErasedExt, 3, 0);
    grid->addWidget(f.cmb_ErsProduct, 3, 1);
    grid->addWidget(f.lbl_Method, 4, 0, Qt::AlignRight);
    grid->addWidget(f.cmb_ErsMethod, 4, 1);
    main->addWidget(modes);
}

// Builds the statement, the user and password fields and the status line that OnUserSignIn writes
// to.
void ZlcErasedDlg::buildSignIn(QVBoxLayout *main)
{
    Form &f = *m_form;
    f.label_3 = new QLabel(
        QStringLiteral("under my supervision and in accordance with the procedures approved by my company"),
        f.frm_Main);
    f.label_3->setObjectName(QStringLiteral("label_3"));
    f.label_3->setWordWrap(true);
    main->addWidget(f.label_3);

    auto *signIn = new QFormLayout();
    f.cmb_User = new QComboBox(f.frm_Main);
    f.cmb_User->setObjectName(QStringLiteral("cmb_User"));
    f.cmb_User->setEditable(true);
    f.lne_Password = new QLineEdit(f.frm_Main);
    f.lne_Password->setObjectName(QStringLiteral("lne_Password"));
    f.lne_Password->setEchoMode(QLineEdit::Password);
    signIn->addRow(QStringLiteral("User:"), f.cmb_User);
    signIn->addRow(QStringLiteral("Password:"), f.lne_Password);
    main->addLayout(signIn);
    f.lbl_Hint = new QLabel(QStringLiteral("(Press Enter to connect)"), f.frm_Main);
    f.lbl_Hint->setObjectName(QStringLiteral("lbl_Hint"));
    main->addWidget(f.lbl_Hint);
    f.lbl_Status = new QLabel(f.frm_Main);
    f.lbl_Status->setObjectName(QStringLiteral("lbl_Status"));
    main->addWidget(f.lbl_Status);
    main->addStretch();
}

void ZlcErasedDlg::buildButtons(QVBoxLayout *main)
{
    Form &f = *m_form;
    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    f.btn_Cancel = new QPushButton(QStringLiteral("Cancel"), f.frm_Main);
    f.btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    f.btn_Ok = new QPushButton(QStringLiteral("Ok"), f.frm_Main);
    f.btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    // Enter belongs to the password field: it signs in, never confirms.
    for (QPushButton *button : {f.btn_Cancel, f.btn_Ok}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    buttons->addWidget(f.btn_Cancel);
    buttons->addWidget(f.btn_Ok);
    main->addLayout(buttons);
}

void ZlcErasedDlg::orderTabs()
{
    Form &f = *m_form;
    // Ok comes before Cancel here although Cancel is placed first on screen, and the unit list is
    // reached last.
    const QList<QWidget *> order = {f.lne_DevModel,   f.lne_DevSerial, f.rbt_Degaussed, f.rbt_Destroyed,
                                    f.rbt_PowerWash,  f.rbt_ErasedExt, f.cmb_ErsProduct, f.cmb_ErsMethod,
                                    f.cmb_User,       f.lne_Password,  f.btn_Ok,        f.btn_Cancel,
                                    f.lwg_Devices};
    // setTabOrder links one pair at a time, so 13 widgets take 12 calls, each starting from the
    // widget the previous call ended with.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// Ties the sign-in to the exact user and password it was made with: a change to either one revokes
// it through OnCancelSignIn, and Enter in the password field checks it again.
void ZlcErasedDlg::connectSignals()
{
    Form &f = *m_form;
    connect(f.cmb_User, qOverload<int>(&QComboBox::currentIndexChanged), this, &ZlcErasedDlg::OnCancelSignIn);
    connect(f.lne_Password, &QLineEdit::textChanged, this, &ZlcErasedDlg::OnCancelSignIn);
    connect(f.lne_Password, &QLineEdit::returnPressed, this, &ZlcErasedDlg::OnUserSignIn);
    // toggled also fires for the button that loses its check, so changing the mode runs the update
    // twice; that does no harm, as it only derives states from the present values.
    for (QRadioButton *button : {f.rbt_Degaussed, f.rbt_Destroyed, f.rbt_PowerWash, f.rbt_ErasedExt})
        connect(button, &QRadioButton::toggled, this, &ZlcErasedDlg::OnUpdateCtrlStates);
    connect(f.rbt_ErasedExt, &QRadioButton::toggled, this, &ZlcErasedDlg::OnLoadExtProdAndMethods);
    connect(f.btn_Cancel, &QPushButton::clicked, this, &ZlcErasedDlg::OnCancel);
    connect(f.btn_Ok, &QPushButton::clicked, this, &ZlcErasedDlg::OnAccept);
}

// --- loading ---------------------------------------------------------------

void ZlcErasedDlg::loadUserNames()
{
    QSqlQuery query(sharedDatabase());
    if (!query.exec(QStringLiteral("SELECT UserName FROM Users")))
        return;
    // The first name added becomes the current one, so a user is already selected when the dialog
    // opens.
    while (query.next())
        m_form->cmb_User->addItem(query.value(0).toString());
}

// Returns true and fills sHash only when a row has exactly this name. A failed query or an unknown
// name gives false and leaves sHash untouched.
bool ZlcErasedDlg::storedPasswordHash(const QString &sUserName, QString &sHash) const
{
    QSqlQuery query(sharedDatabase());
    query.prepare(QStringLiteral("SELECT UserName, Password FROM Users WHERE UserName = :UserName"));
    query.bindValue(QStringLiteral(":UserName"), sUserName);
    if (!query.exec())
        return false;
    // Names match exactly, whatever the column's collation lets through.
    while (query.next()) {
        // A collation that ignores case could return "Anna" for "anna"; this comparison skips such
        // a row and goes on to the next.
        if (query.value(0).toString() == sUserName) {
            sHash = query.value(1).toString();
            return true;
        }
    }
    return false;
}

void ZlcErasedDlg::listUnits()
{
    // Without IDs the query would end in "in ()", which many databases reject as a syntax error.
    if (m_lDeviceIds.isEmpty())
        return;
    // The IDs are unsigned integers by type, so the list holds digits only.
    QStringList ids;
    for (const quint32 nId : qAsConst(m_lDeviceIds))
        ids << QString::number(nId);
    QSqlQuery query(sharedDatabase());
    // IDs 4 and 9 give "in (4,9)". The query returns a row per device, so a unit with two of the
    // chosen devices is listed twice.
    if (!query.exec(QStringLiteral("select UnitID from Units_Devices where ID in (%1)").arg(ids.join(QLatin1Char(',')))))
        return;
    while (query.next())
        m_form->lwg_Devices->addItem(QString::number(query.value(0).toUInt()));
}

// Fills m_device from the device row and from the unit it belongs to, then completes blank fields
// from the unit. The return value tells only whether the device row was found, not whether the
// unit was.
bool ZlcErasedDlg::loadDevice(quint32 nId)
{
    // Starts from an empty device. In a run over several devices, a value missing here would
    // otherwise be left over from the previous one and end up in the wrong certificate.
    m_device = ZlcCertificateBuilder::Device();

    QSqlQuery query(sharedDatabase());
    query.prepare(QStringLiteral("SELECT Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Didx, Type, Data "
                                 "FROM Units_Devices WHERE ID = :ID"));
    query.bindValue(QStringLiteral(":ID"), nId);
    const bool bFound = query.exec() && query.next();
    if (bFound) {
        // Values are read by position, so the numbers must follow the column order of the SELECT
        // above.
        m_device.manufacturer = query.value(0).toString();
        m_device.model = query.value(1).toString();
        m_device.serial = query.value(2).toString();
        m_device.size = query.value(3).toString();
        m_device.speed = query.value(4).toString();
        m_device.info1 = query.value(5).toString();
        m_device.info2 = query.value(6).toString();
        m_device.index = query.value(7).toInt();
        m_device.type = query.value(8).toInt();
        // The Type decides how the stored text is converted into the payload, so it has to be read
        // first.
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

    // A device without its own manufacturer, model or serial takes that of its unit. Texts of
    // spaces alone count as blank. This has to wait until both queries are done.
    if (m_device.manufacturer.trimmed().isEmpty())
        m_device.manufacturer = m_device.hostManufacturer;
    if (m_device.model.trimmed().isEmpty())
        m_device.model = m_device.hostModel;
    if (m_device.serial.trimmed().isEmpty())
        m_device.serial = m_device.hostSerial;

    // With several devices these fields are hidden and are not used.
    if (m_bSingleDevice) {
        m_form->lne_DevModel->setText(m_device.model);
        m_form->lne_DevSerial->setText(m_device.serial);
    }
    return bFound;
}

// --- sign-in and control states -------------------------------------------

void ZlcErasedDlg::OnUpdateCtrlStates()
{
    Form &f = *m_form;
    const bool bModeChosen = f.rbt_Degaussed->isChecked() || f.rbt_Destroyed->isChecked()
                             || f.rbt_PowerWash->isChecked() || f.rbt_ErasedExt->isChecked();
    // Needs both conditions; a sign-in that is revoked disables Ok again at once.
    f.btn_Ok->setEnabled(m_bSignedIn && bModeChosen);
    for (QLineEdit *edit : {f.lne_DevModel, f.lne_DevSerial}) {
        // A model or serial that is already known cannot be edited here. Only a field that is
        // empty when this runs is open for typing.
        edit->setReadOnly(!edit->text().isEmpty());
        edit->setEnabled(!edit->isReadOnly());
    }
    f.cmb_ErsProduct->setEnabled(f.rbt_ErasedExt->isChecked());
    f.cmb_ErsMethod->setEnabled(f.rbt_ErasedExt->isChecked());
}

void ZlcErasedDlg::OnLoadExtProdAndMethods()
{
    Form &f = *m_form;
    // Loads the remembered entries once. The signal also fires when the button is unchecked, and
    // the blank first item added below makes count() positive, so later calls stop here and keep
    // what the user has entered.
    if (f.cmb_ErsProduct->count() > 0 || f.cmb_ErsMethod->count() > 0
        || !f.cmb_ErsProduct->currentText().isEmpty() || !f.cmb_ErsMethod->currentText().isEmpty())
        return;
    f.cmb_ErsProduct->addItem(QString());
    f.cmb_ErsProduct->addItems(storedList(kProductsList));
    f.cmb_ErsMethod->addItem(QString());
    f.cmb_ErsMethod->addItems(storedList(kMethodsList));
    // In an editable box this sets the text even if no item matches, so the last entry appears
    // whether or not it is in the list.
    f.cmb_ErsProduct->setCurrentText(storedText(kProductsLast));
    f.cmb_ErsMethod->setCurrentText(storedText(kMethodsLast));
}

void ZlcErasedDlg::OnCancelSignIn()
{
    m_bSignedIn = false;
    m_form->lbl_Status->clear();
    OnUpdateCtrlStates();
}

void ZlcErasedDlg::OnUserSignIn()
{
    Form &f = *m_form;
    // Starts signed out, so every path except a matching hash ends that way, including a name that
    // is not found.
    m_bSignedIn = false;
    QString sStoredHash;
    if (storedPasswordHash(f.cmb_User->currentText(), sStoredHash)) {
        // Hashes the typed password and compares the result with the stored hash; the password
        // itself is not kept in a member.
        if (ZlcUsers::passwordHash(f.lne_Password->text()) == sStoredHash) {
            m_bSignedIn = true;
            f.lbl_Status->setText(QStringLiteral("Sign-in correct"));
            f.lbl_Status->setStyleSheet(QStringLiteral(" QLabel#lbl_Status { Color: green; }"));
        } else {
            f.lbl_Status->setText(QStringLiteral("Wrong password, please try again"));
            f.lbl_Status->setStyleSheet(QStringLiteral(" QLabel#lbl_Status { Color: #DF0101; }"));
        }
        f.lbl_Status->setVisible(true);
    }
    OnUpdateCtrlStates();
}

// --- the certificate -------------------------------------------------------

quint32 ZlcErasedDlg::chosenCode() const
{
    if (m_form->rbt_Degaussed->isChecked())
        return kErasedDegaussed;
    if (m_form->rbt_Destroyed->isChecked())
        return kErasedDestroyed;
    return kErasedOutside;
}

// Joins product and method into one text and names a blank half explicitly: product "Tool A" with
// no method gives "Tool A - Not specified".
QString ZlcErasedDlg::externalMethodText() const
{
    const Form &f = *m_form;
    if (f.rbt_PowerWash->isChecked())
        return QStringLiteral("PowerWashed");
    const QString sNotSpecified = QStringLiteral("Not specified");
    const QString sProduct = f.cmb_ErsProduct->currentText().trimmed();
    const QString sMethod = f.cmb_ErsMethod->currentText().trimmed();
    return QStringLiteral("%1 - %2").arg(sProduct.isEmpty() ? sNotSpecified : sProduct,
                                         sMethod.isEmpty() ? sNotSpecified : sMethod);
}

QString ZlcErasedDlg::wipeMethod() const
{
    const Form &f = *m_form;
    if (f.rbt_Degaussed->isChecked())
        return QStringLiteral("Degaussed");
    if (f.rbt_Destroyed->isChecked())
        return QStringLiteral("Destroyed");
    if (f.rbt_PowerWash->isChecked())
        return QStringLiteral("PowerWashed");
    // Unlike externalMethodText, this passes the text on as entered, so a blank method stays
    // blank.
    return f.cmb_ErsMethod->currentText();
}

// For an external erasure the named product stands in this field; for the other modes it is a
// fixed program text with today's local date.
QString ZlcErasedDlg::productVersion() const
{
    if (m_form->rbt_ErasedExt->isChecked())
        return m_form->cmb_ErsProduct->currentText();
    return QStringLiteral("ZQM 228 ( %1 )").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

// Gathers the signing data from the form, the clocks and ZlcGlobal, and lets the builder produce
// the certificate. An empty result means failure, and the callers must test for it before storing
// anything.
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

    // Works on a copy, so m_device keeps its payload and Type as loaded; storeCertificate relies
    // on that Type afterwards.
    ZlcCertificateBuilder::Device device = m_device;
    device.payload = payload;
    ZlcCertificateBuilder builder(pGlobal->cipherKey());
    const QByteArray certificate = builder.build(device, signing);
    // The exact reason is shown only for a single device. In a run over several it would interrupt
    // the loop with a box for each failure, so the caller reports them together.
    if (certificate.isEmpty() && m_bSingleDevice)
        reportBuildFailure(builder.failure());
    return certificate;
}

// Only these two failures have a text of their own; for others nothing is shown here and the
// general message of acceptSingleDevice has to do.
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
    // Bound as text, matching loadDevice, which reads the column as a string and turns it into
    // Latin-1 bytes.
    update.bindValue(QStringLiteral(":Data"), QString::fromLatin1(certificate));
    update.bindValue(QStringLiteral(":ID"), nId);
    if (!transaction.exec(update)) {
        showStoreError(sqlErrorText(transaction.lastError()));
        return false;
    }

    // Adding an erasure part changes the form of the payload for these two Types: a row without
    // data becomes an envelope, and a test-only row becomes a tagged one that can hold both parts.
    // Other Types stay. Data and Type must change together, because the decoders choose their way
    // of reading by the Type.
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

// Remembers the product and method for the next time the dialog is used.
void ZlcErasedDlg::saveProductsAndMethods()
{
    const QString sProduct = m_form->cmb_ErsProduct->currentText().trimmed();
    const QString sMethod = m_form->cmb_ErsMethod->currentText().trimmed();
    QStringList products = storedList(kProductsList);
    QStringList methods = storedList(kMethodsList);
    products << sProduct;
    methods << sMethod;
    // Keeps the first occurrence, so an entry used again does not move: "A,B" plus "A" stays
    // "A,B". A blank entry gives "A,B," and is skipped when storedList reads it back.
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

// Checks the two fields, signs and stores. Each early return leaves the dialog open with the
// entries intact, so the user can correct them and press Ok again.
void ZlcErasedDlg::acceptSingleDevice()
{
    Form &f = *m_form;
    if (f.lne_DevModel->text().trimmed().isEmpty()) {
        message(QStringLiteral("Please enter a device model name."));
        f.lne_DevModel->setFocus();
        return;
    }
    if (f.lne_DevSerial->text().trimmed().isEmpty()) {
        message(QStringLiteral("Please enter a device serial number."));
        f.lne_DevSerial->setFocus();
        return;
    }
    // The fields may have been filled in by hand because the database had no values, so the
    // certificate must take them from here and not from the loaded row.
    m_device.model = f.lne_DevModel->text();
    m_device.serial = f.lne_DevSerial->text();

    const quint32 nCode = chosenCode();
    m_bUnusableData = false;
    const QByteArray certificate = buildCertificate(m_device.payload, nCode);
    if (certificate.isEmpty()) {
        message(QStringLiteral("The device could not be signed because of incorrect existing binary data.\n"
                               "Please contact Kelvaro support."));
        return;
    }
    // On failure storeCertificate has already shown the error, so nothing more is said here.
    if (!storeCertificate(m_lDeviceIds.first(), nCode, certificate, m_device.type))
        return;
    saveProductsAndMethods();
    accept();
}

// Signs the devices one after another, each in its own transaction. A device that cannot be signed
// is noted in a flag and the run goes on, so the messages come once, after the loop.
void ZlcErasedDlg::acceptSeveralDevices()
{
    const quint32 nCode = chosenCode();
    m_bWithoutModelOrSerial = false;
    m_bUnusableData = false;

    QProgressDialog progress(QStringLiteral("Signing certificates"), QStringLiteral("Cancel"), 0,
                             m_lDeviceIds.size(), this);
    // Blocks this dialog while the loop handles events, so that Ok cannot be pressed a second time
    // during the run.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    for (int i = 0; i < m_lDeviceIds.size(); ++i) {
        const quint32 nId = m_lDeviceIds.at(i);
        // Replaces m_device on every pass. If the row no longer exists, model and serial stay
        // blank and the device is counted among those without them.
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
        // Cancelling ends the run between two devices. Certificates already stored remain, and the
        // steps after the loop still take place.
        if (progress.wasCanceled())
            break;
    }
    progress.close();

    // Runs once after the loop, because the product and method are the same for the whole run.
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
