/*
 * Shows one lot in a dialog, for creating it or for editing it, and writes it to the Lots table.
 * The constructor builds the widgets, fills the lists, connects the signals and then loads either
 * remembered selections alone or the stored lot on top of them. A LotID of 0 means a new lot, and
 * m_bNewLot keeps that choice for the dialog's whole life. Save runs the checks, takes a LotID if
 * the lot is new, writes the row and only then remembers the selections and closes. The tests,
 * rules and default values are handled by ZlcLotParamWidgets, which works on the widgets built
 * here.
 */
#include "lots/zlcaddlotdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/sqlerrortext.h"
#include "core/userentry.h"
#include "core/serverdatetime.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "db/schemalengths.h"
#include "lots/lotparams.h"
#include "lots/zlclotparamwidgets.h"
#include "lots/zlcownersdlg.h"
#include "widgets/grid/plaintextlimit.h"
#include "widgets/zlxdialogsize.h"
#include "widgets/zlxframestyle.h"

namespace {

const int kNumberLength = SchemaLength::Lots::Number;
const int kCustomerLength = SchemaLength::Lots::Customer;
const int kDescriptionLength = SchemaLength::Lots::Description;
// No "W": the stations' session letters skip it.
const char kImageSessions[] = "ABCDEFGHIJKLMNOPQRSTUVXYZ";

// Distinct names of a one-column query, sorted as they are spelled.
QStringList distinctSorted(const QString &sSql)
{
    QStringList names;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // A failing query gives an empty list, so the combo box ends up with just its empty entry.
    if (!query.exec(sSql))
        return names;
    while (query.next()) {
        const QString name = query.value(0).toString();
        // The list has its own empty entry at the top.
        if (!name.isEmpty())
            names << name;
    }
    // Duplicates are compared with their letter case, so "Acme" and "ACME" both stay. The sort
    // puts capitals first: "Zeta" comes before "acme".
    names.removeDuplicates();
    names.sort(Qt::CaseSensitive);
    return names;
}

const int kPickListItems = 20;

// One check box of the test frame. The name becomes the widget's object name, and row counts from
// 0 below the frame's two heading rows.
struct TestBox {
    const char *name;
    const char *caption;
    int column; // 0 computers, 1 mobile
    int row;
};

// The array order is the order in which the boxes are created, while column and row alone place
// them on screen. Rows may therefore jump, but two entries must not share a column and row. The
// names are the ones under which legacyEntries reports the old flags, so renaming one here cuts it
// off from stored records.
const TestBox kTests[] = {
    {"chk_TCmos", "CMOS", 0, 0},
    {"chk_TSpeakers", "Speakers", 0, 1},
    {"chk_TUsbports", "USB Ports", 0, 2},
    {"chk_TLanport", "LAN Port", 0, 3},
    {"chk_TOptical", "Optical", 0, 4},
    {"chk_TLcd", "LCD", 0, 5},
    {"chk_TKeyboard", "Keyboard", 0, 6},
    {"chk_TTouchpad", "Touchpad", 0, 7},
    {"chk_TWifi", "WIFI", 0, 8},
    {"chk_TBattery", "Battery", 0, 9},
    {"chk_TWebcam", "Webcam", 0, 10},
    {"chk_TTouchscreen", "Touchscreen", 0, 11},
    {"chk_MTBackcam", "Back camera", 1, 10},
    {"chk_MTMicrophone", "Microphone", 1, 4},
    {"chk_MTVibration", "Vibration", 1, 8},
    {"chk_MTFrontcam", "Front camera", 1, 9},
    {"chk_MTSpeakers", "Speakers", 1, 5},
    {"chk_MTBattery", "Battery", 1, 0},
    {"chk_MTScreencolors", "Screen colors", 1, 2},
    {"chk_MTTelephony", "Telephony", 1, 3},
    {"chk_MTButtons", "Buttons", 1, 7},
    {"chk_MTHeadphones", "Headphones", 1, 6},
    {"chk_MTTouchscreen", "Touch screen", 1, 1},
    {"chk_MTProximity", "Proximity", 1, 12},
    {"chk_MTAccelerometer", "Accelerometer", 1, 13},
    {"chk_MTFlashlight", "Flash light", 1, 11},
    {"chk_MTWifi", "WiFi", 1, 14},
    {"chk_TMicrophone", "Microphone", 0, 12},
    {"chk_MTBluetooth", "Bluetooth", 1, 15},
    {"chk_TBluetooth", "Bluetooth", 0, 13},
};

// Object name first, caption second. The names are stored with the lot like those of kTests,
// whereas the captions can change freely.
const char *const kRules[][2] = {
    {"chk_EErase", "All the erasable devices must be erased"},
    {"chk_ERestore", "An OS must be restored to all computers"},
    {"chk_EObservs", "Observations are mandatory for all units"},
    {"chk_EPicture", "A picture must be selected for all units"},
    {"chk_EPackgel", "Package / Location is mandatory"},
    {"chk_EAssettag", "Asset tag is mandatory"},
};

QLabel *addLabel(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    return pLabel;
}

QLabel *addTitle(QWidget *pParent, const char *pName, const QString &sText)
{
    QLabel *pLabel = addLabel(pParent, pName, sText);
    pLabel->setStyleSheet(QStringLiteral("color:#298FCC;"));
    return pLabel;
}

QFrame *addFrame(QWidget *pParent, const char *pName)
{
    auto *pFrame = new QFrame(pParent);
    pFrame->setObjectName(QLatin1String(pName));
    pFrame->setFrameShape(QFrame::NoFrame);
    return pFrame;
}

// The LotID of the first lot ever, used when neither the live lots nor the recycle bin give a
// highest number.
const quint32 kFirstLotId = 1000;

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

} // namespace

// The lot's details, its tests, rules and default values, and the button row.
struct ZlcAddLotDlg::Form
{
    // Plain pointers, null until buildForm has run. The widgets have Qt parents within the dialog,
    // which delete them, so nothing here needs to be freed.
    QFrame *pFrmMain = nullptr;
    QLineEdit *pLneLotnum = nullptr;
    QComboBox *pCmbLotowner = nullptr;
    QPushButton *pBtnOwners = nullptr;
    QComboBox *pCmbCustsup = nullptr;
    QPlainTextEdit *pEdtDesc = nullptr;
    QComboBox *pCmbStatus = nullptr;
    QCheckBox *pChkRemeber = nullptr;
    QComboBox *pCmbDUser = nullptr;
    QComboBox *pCmbDKeyboard = nullptr;
    QComboBox *pCmbDOscoa = nullptr;
    QComboBox *pCmbDWipemtd = nullptr;
    QComboBox *pCmbDImgsession = nullptr;
    QPushButton *pBtnSave = nullptr;
    QPushButton *pBtnCancel = nullptr;
};

// The order of the steps matters. ZlcLotParamWidgets is given the main frame and the check box, so
// buildForm has to create them first. Remembered selections are loaded before the lot, so that the
// parameters stored with an existing lot are applied last.
ZlcAddLotDlg::ZlcAddLotDlg(QWidget *pParent, quint32 nLotID)
    : QDialog(pParent), m_form(new Form), m_nLotId(nLotID), m_bNewLot(nLotID == 0)
{
    Form &f = *m_form;
    buildForm();
    m_pParams = std::make_unique<ZlcLotParamWidgets>(f.pFrmMain, f.pChkRemeber);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    prepareForm();
    setWindowTitle(m_bNewLot ? tr("Add new lot") : tr("Edit lot"));
    f.pFrmMain->setStyleSheet(ZlxFrameStyle::sheet(f.pFrmMain->objectName(), 3, QString()));

    connect(f.pBtnSave, &QPushButton::clicked, this, &ZlcAddLotDlg::OnAccept);
    connect(f.pBtnCancel, &QPushButton::clicked, this, &ZlcAddLotDlg::OnCancel);
    connect(f.pBtnOwners, &QPushButton::clicked, this, &ZlcAddLotDlg::OnEditOwners);
    // Connected before a status is selected below, so a change made by selectStatus passes through
    // OnLotStatusChange as well and ends in the same number.
    connect(f.pCmbStatus, &QComboBox::currentTextChanged, this, &ZlcAddLotDlg::OnLotStatusChange);
    PlainTextLimit::setMaxLength(f.pEdtDesc, kDescriptionLength);
    connect(f.pEdtDesc, &QPlainTextEdit::textChanged, this, &ZlcAddLotDlg::OnDescriptionValidateInputLength);

    loadRememberedSelections();
    if (m_bNewLot)
        selectStatus(0);
    else
        loadLot();
}

ZlcAddLotDlg::~ZlcAddLotDlg() = default;

// ---- lists ----------------------------------------------------------------

void ZlcAddLotDlg::prepareForm()
{
    Form &f = *m_form;
    fillOwners();
    fillCustomers();
    // The new LotID is taken when Save runs, so that a lot created
    // elsewhere while this dialog is open does not collide with it.
    f.pLneLotnum->setMaxLength(kNumberLength);
    f.pChkRemeber->setChecked(false);
    // Remembering is offered for new lots only; when editing, the box stays hidden and unchecked.
    f.pChkRemeber->setVisible(m_bNewLot);
    enableOwnersButton();
    fillDefaultValueLists();
}

void ZlcAddLotDlg::fillOwners()
{
    Form &f = *m_form;
    f.pCmbLotowner->addItems(distinctSorted(QStringLiteral("SELECT Name FROM Lots_Owners")));
    f.pCmbLotowner->insertItem(0, QString());
    // Adding the names to an empty combo box selects the first of them, and inserting the blank
    // entry above shifts that selection down with it. Without this line a new lot would start with
    // an owner nobody chose, and the check for an empty owner in checkForm would not catch it.
    f.pCmbLotowner->setCurrentIndex(0);
    f.pCmbLotowner->lineEdit()->setReadOnly(true);
}

void ZlcAddLotDlg::fillCustomers()
{
    Form &f = *m_form;
    // The suggestions are the customers of the live lots. There is no separate customer table
    // behind them, so a newly typed name appears here once a lot with it is saved.
    f.pCmbCustsup->addItems(distinctSorted(QStringLiteral("SELECT Customer FROM Lots")));
    f.pCmbCustsup->insertItem(0, QString());
    f.pCmbCustsup->setCurrentIndex(0);
    // The user can type here, so the input is held to the length of the column.
    f.pCmbCustsup->lineEdit()->setMaxLength(kCustomerLength);
}

// Only a user whose kind is 0 may edit owners. Without a session, or when the session's user is
// not among the loaded ones, the button stays disabled.
void ZlcAddLotDlg::enableOwnersButton()
{
    ZlcUsers users;
    users.load();
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    const UserEntry *pUser = pGlobal ? users.user(pGlobal->userName()) : nullptr;
    m_form->pBtnOwners->setEnabled(pUser && pUser->kind() == 0);
}

void ZlcAddLotDlg::fillDefaultValueLists()
{
    Form &f = *m_form;
    // The queries' own '' row is the empty first entry.
    fillFromQuery(f.pCmbDUser, QStringLiteral("SELECT '' As Username UNION SELECT Username FROM Users ORDER BY Username"));
    fillFromQuery(f.pCmbDKeyboard,
                  QStringLiteral("SELECT '' As Code UNION SELECT Code FROM Clients_Localizations ORDER BY Code"));
    fillFromQuery(f.pCmbDOscoa, QStringLiteral("SELECT '' As Name UNION SELECT Name FROM Clients_Os ORDER BY Name"));
    // legacyWipeMethod yields "Clear" or an empty text, and both have to remain in this list for
    // old lots to match an entry.
    f.pCmbDWipemtd->addItems({QString(), QStringLiteral("Auto"), QStringLiteral("Clear"), QStringLiteral("Purge")});
    f.pCmbDImgsession->addItem(QString());
    // The QByteArray leaves out the terminating zero that a loop over the char array itself would
    // add as one more entry.
    for (const char letter : QByteArray(kImageSessions))
        f.pCmbDImgsession->addItem(QString(QLatin1Char(letter)));
    // An empty choice in each list means that the lot sets no default for that value.
    for (QComboBox *pCombo : {f.pCmbDUser, f.pCmbDKeyboard, f.pCmbDOscoa, f.pCmbDWipemtd, f.pCmbDImgsession}) {
        pCombo->lineEdit()->setReadOnly(true);
        pCombo->setCurrentIndex(0);
    }
}

// Appends the first column of each row in the order of the statement. Unlike distinctSorted it
// keeps empty texts, which is why the statements passed in can supply the blank entry themselves.
void ZlcAddLotDlg::fillFromQuery(QComboBox *pCombo, const QString &sSql)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(sSql)) {
        // Even when the read fails the list gets its blank entry, so the caller's
        // setCurrentIndex(0) has something to select.
        pCombo->addItem(QString());
        return;
    }
    while (query.next())
        pCombo->addItem(query.value(0).toString());
}

// ---- the lot --------------------------------------------------------------

void ZlcAddLotDlg::loadLot()
{
    Form &f = *m_form;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT * FROM Lots WHERE LotID = :LotID"));
    query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    // When the row cannot be read, the fields stay as prepareForm left them and the status shows
    // Open.
    if (!query.exec() || !query.next()) {
        selectStatus(0);
        return;
    }
    const QSqlRecord row = query.record();
    // Kept so that lotNumberExists can tell an unchanged number from a newly typed one.
    m_sLoadedNumber = row.value(QStringLiteral("Number")).toString();
    f.pLneLotnum->setText(m_sLoadedNumber);
    // setEditText changes the shown text but not the current index, which stays on the blank
    // entry. Code that needs the owner or customer therefore has to read currentText, as checkForm
    // and writeLot do, and not the index.
    f.pCmbLotowner->setEditText(row.value(QStringLiteral("Owner")).toString());
    f.pCmbCustsup->setEditText(row.value(QStringLiteral("Customer")).toString());
    f.pEdtDesc->setPlainText(row.value(QStringLiteral("Description")).toString());
    // The combo box knows two states: a stored 0 becomes Open, any other number Pending.
    selectStatus(row.value(QStringLiteral("Status")).toInt() == 0 ? 0 : 2);
    m_pParams->applyStored(row.value(QStringLiteral("Params")).toString());
}

// Sets the number as well as the text, because the combo box emits no change when the text is
// already the current one. A new dialog already shows "Open", so selectStatus(0) would otherwise
// leave m_nStatus untouched.
void ZlcAddLotDlg::selectStatus(int nStatus)
{
    m_nStatus = nStatus;
    m_form->pCmbStatus->setCurrentText(nStatus == 0 ? QStringLiteral("Open") : QStringLiteral("Pending"));
}

void ZlcAddLotDlg::OnLotStatusChange(QString sStatus)
{
    // The comparison relies on the untranslated item texts from buildLotFrame. Were those passed
    // through tr, "Open" could stop matching and open lots would be saved as 2.
    m_nStatus = sStatus == QLatin1String("Open") ? 0 : 2;
}

void ZlcAddLotDlg::OnDescriptionValidateInputLength()
{
    PlainTextLimit::enforce(m_form->pEdtDesc);
}

// ---- owners ---------------------------------------------------------------

void ZlcAddLotDlg::OnEditOwners()
{
    Form &f = *m_form;
    // The current owner is noted before the list is emptied, since clear also wipes the shown
    // text.
    const QString kept = f.pCmbLotowner->currentText();
    // Forgets an owner created in an earlier round, which would otherwise be selected again when
    // this round creates none.
    m_sNewOwner.clear();
    auto *pOwners = new ZlcOwnersDlg(this);
    connect(pOwners, &ZlcOwnersDlg::OnOwnerCreated, this, &ZlcAddLotDlg::OnNewOwner);
    // exec returns once the owners dialog closes, so any OnNewOwner call has already filled
    // m_sNewOwner when the code below reads it.
    pOwners->exec();
    disconnect(pOwners, nullptr, this, nullptr);
    pOwners->deleteLater();

    // fillOwners appends to what is there, so the old entries have to go first.
    f.pCmbLotowner->clear();
    fillOwners();
    // A newly created owner takes precedence over the earlier selection. With "Acme" selected and
    // "Birch" just created, "Birch" is chosen; with nothing created, "Acme" comes back. If the
    // wanted name is not in the list in exactly that spelling, the blank entry is selected and
    // checkForm asks for an owner.
    const QString wanted = m_sNewOwner.isEmpty() ? kept : m_sNewOwner;
    const int index = f.pCmbLotowner->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
    f.pCmbLotowner->setCurrentIndex(index < 0 ? 0 : index);
}

// Called for each owner created while the owners dialog is open; the last one is the one that gets
// selected.
void ZlcAddLotDlg::OnNewOwner(QString sOwner)
{
    m_sNewOwner = sOwner;
}

void ZlcAddLotDlg::OnCancel()
{
    reject();
}

// ---- the form -------------------------------------------------------------

// The widgets are created in the order in which the parameters record lists
// them; the grid positions give the screen order.

QCheckBox *ZlcAddLotDlg::addCheck(QWidget *pParent, const char *pName, const QString &sCaption)
{
    auto *pBox = new QCheckBox(sCaption, pParent);
    pBox->setObjectName(QLatin1String(pName));
    return pBox;
}

// An editable combo box whose line edit only shows: the user picks from the
// list, yet a stored value that left the list still shows and saves back.
QComboBox *ZlcAddLotDlg::addPickList(QWidget *pParent, const char *pName)
{
    auto *pCombo = new QComboBox(pParent);
    pCombo->setObjectName(QLatin1String(pName));
    pCombo->setEditable(true);
    // lineEdit returns null until the combo box is editable, so setEditable has to come first.
    pCombo->lineEdit()->setReadOnly(true);
    pCombo->setMaxVisibleItems(kPickListItems);
    return pCombo;
}

// Creates the widgets and stores their pointers in the form; it fills no lists from the database
// and connects nothing. It has to run once, before anything else uses the form's pointers.
void ZlcAddLotDlg::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcAddLotDlg"));
    auto *pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(0, 0, 0, 0);
    f.pFrmMain = addFrame(this, "frm_Main");
    pOuter->addWidget(f.pFrmMain);

    auto *pGrid = new QGridLayout(f.pFrmMain);
    pGrid->setContentsMargins(9, 9, 9, 9);
    QFrame *pLots = buildLotFrame(f.pFrmMain);
    QFrame *pTests = buildTestFrame(f.pFrmMain);
    QFrame *pRules = buildRulesFrame(f.pFrmMain);
    f.pChkRemeber = addCheck(f.pFrmMain, "chk_Remeber", tr("Remember my selections"));
    QFrame *pDefaults = buildDefaultsFrame(f.pFrmMain);
    QFrame *pButtons = buildButtonRow(f.pFrmMain);

    pGrid->addWidget(pLots, 0, 0);
    // The defaults take rows 1 and 2 below the lot details, so the rules and the check box can
    // stand beside them in rows 0 and 1. The tests run down the third column across all three
    // rows, and the buttons span the full width in row 3.
    pGrid->addWidget(pDefaults, 1, 0, 2, 1);
    pGrid->addWidget(pRules, 0, 1);
    pGrid->addWidget(f.pChkRemeber, 1, 1, Qt::AlignTop);
    pGrid->addWidget(pTests, 0, 2, 3, 1);
    pGrid->addWidget(pButtons, 3, 0, 1, 3);
    // Spare height goes to row 2, which keeps the button row at its natural height at the bottom.
    pGrid->setRowStretch(2, 1);
    ZlxDialogSize::fitAtLeast(this, QSize(1080, 655));
}

QFrame *ZlcAddLotDlg::buildLotFrame(QFrame *pParent)
{
    Form &f = *m_form;
    QFrame *pFrame = addFrame(pParent, "frm_Lots");
    auto *pGrid = new QGridLayout(pFrame);
    pGrid->addWidget(addTitle(pFrame, "lbl_Rulestitle_2", tr("LOT DETAILS")), 0, 0, 1, 3);

    pGrid->addWidget(addLabel(pFrame, "lbl_Lotnum", tr("Lot number:")), 1, 0);
    f.pLneLotnum = new QLineEdit(pFrame);
    f.pLneLotnum->setObjectName(QStringLiteral("lne_Lotnum"));
    pGrid->addWidget(f.pLneLotnum, 1, 1, 1, 2);

    pGrid->addWidget(addLabel(pFrame, "lbl_Lotowner", tr("Owner:")), 2, 0);
    f.pCmbLotowner = addPickList(pFrame, "cmb_Lotowner");
    pGrid->addWidget(f.pCmbLotowner, 2, 1);
    f.pBtnOwners = new QPushButton(QStringLiteral("..."), pFrame);
    f.pBtnOwners->setObjectName(QStringLiteral("btn_Owners"));
    f.pBtnOwners->setToolTip(tr("Edit / add owners"));
    // Push buttons in a dialog react to Enter by default, and this one is created before Save.
    // Without this line, Enter in a field could open the owners dialog.
    f.pBtnOwners->setAutoDefault(false);
    f.pBtnOwners->setFixedWidth(30);
    pGrid->addWidget(f.pBtnOwners, 2, 2);

    pGrid->addWidget(addLabel(pFrame, "lbl_Custsup", tr("Customer / supplier:")), 3, 0);
    f.pCmbCustsup = new QComboBox(pFrame);
    f.pCmbCustsup->setObjectName(QStringLiteral("cmb_Custsup"));
    f.pCmbCustsup->setEditable(true);
    // Keeps Enter from adding a typed customer to the list. The typed text still counts, since
    // saving reads currentText.
    f.pCmbCustsup->setInsertPolicy(QComboBox::NoInsert);
    f.pCmbCustsup->setMaxVisibleItems(kPickListItems);
    pGrid->addWidget(f.pCmbCustsup, 3, 1, 1, 2);

    pGrid->addWidget(addLabel(pFrame, "lbl_Desc", tr("Description:")), 4, 0, Qt::AlignTop);
    f.pEdtDesc = new QPlainTextEdit(pFrame);
    f.pEdtDesc->setObjectName(QStringLiteral("edt_Desc"));
    // Tab moves on to the status field instead of putting a tab character into the description.
    f.pEdtDesc->setTabChangesFocus(true);
    pGrid->addWidget(f.pEdtDesc, 4, 1, 1, 2);

    pGrid->addWidget(addLabel(pFrame, "lbl_Statustxt", tr("Status:")), 5, 0);
    f.pCmbStatus = new QComboBox(pFrame);
    f.pCmbStatus->setObjectName(QStringLiteral("cmb_Status"));
    // Left untranslated on purpose of the code that compares them: selectStatus looks up these
    // texts and OnLotStatusChange tests for "Open".
    f.pCmbStatus->addItems({QStringLiteral("Open"), QStringLiteral("Pending")});
    pGrid->addWidget(f.pCmbStatus, 5, 1, 1, 2);
    return pFrame;
}

QFrame *ZlcAddLotDlg::buildTestFrame(QFrame *pParent)
{
    QFrame *pFrame = addFrame(pParent, "frm_Test");
    auto *pGrid = new QGridLayout(pFrame);
    pGrid->addWidget(addTitle(pFrame, "lbl_Testtitle", tr("ENFORCE THESE TESTS")), 0, 0, 1, 2);
    pGrid->addWidget(addTitle(pFrame, "lbl_Computers", tr("Computers")), 1, 0);
    pGrid->addWidget(addTitle(pFrame, "lbl_Mobile", tr("Mobile")), 1, 1);
    // Two rows are added for the title and the column headings, so CMOS with row 0 lands in grid
    // row 2.
    for (const TestBox &test : kTests)
        pGrid->addWidget(addCheck(pFrame, test.name, tr(test.caption)), test.row + 2, test.column);
    // The last box, Bluetooth for mobiles with row 15, lies in grid row 17. Row 18 takes the spare
    // height; a test added below row 15 needs this number raised.
    pGrid->setRowStretch(18, 1);
    return pFrame;
}

QFrame *ZlcAddLotDlg::buildRulesFrame(QFrame *pParent)
{
    QFrame *pFrame = addFrame(pParent, "frm_Rules");
    auto *pLayout = new QVBoxLayout(pFrame);
    pLayout->addWidget(addTitle(pFrame, "lbl_Rulestitle", tr("ENFORCE THESE RULES")));
    for (const auto &rule : kRules)
        pLayout->addWidget(addCheck(pFrame, rule[0], tr(rule[1])));
    pLayout->addStretch(1);
    return pFrame;
}

QFrame *ZlcAddLotDlg::buildDefaultsFrame(QFrame *pParent)
{
    Form &f = *m_form;
    QFrame *pFrame = addFrame(pParent, "frm_Lots_2");
    auto *pGrid = new QGridLayout(pFrame);
    pGrid->addWidget(addTitle(pFrame, "lbl_Rulestitle_3", tr("DEFAULT VALUES (OPTIONAL)")), 0, 0, 1, 2);
    f.pCmbDKeyboard = addPickList(pFrame, "cmb_DKeyboard");
    f.pCmbDOscoa = addPickList(pFrame, "cmb_DOscoa");
    f.pCmbDUser = addPickList(pFrame, "cmb_DUser");
    f.pCmbDWipemtd = addPickList(pFrame, "cmb_DWipemtd");
    f.pCmbDImgsession = addPickList(pFrame, "cmb_DImgsession");
    // This array sets the order on screen, which differs from the order of creation above:
    // Keyboard is created first, but User is shown first.
    const QPair<QString, QComboBox *> rows[] = {
        {tr("User:"), f.pCmbDUser},           {tr("Keyboard:"), f.pCmbDKeyboard},
        {tr("OS COA:"), f.pCmbDOscoa},        {tr("Wipe method:"), f.pCmbDWipemtd},
        {tr("Image session:"), f.pCmbDImgsession},
    };
    int row = 1;
    for (const auto &entry : rows) {
        auto *pLabel = new QLabel(entry.first, pFrame);
        // Cuts off the four characters of "cmb_", so "cmb_DUser" gets the label "lbl_DUser". The
        // combo boxes' names therefore have to keep a prefix of that length.
        pLabel->setObjectName(QStringLiteral("lbl_") + entry.second->objectName().mid(4));
        pGrid->addWidget(pLabel, row, 0);
        pGrid->addWidget(entry.second, row, 1);
        ++row;
    }
    // After the five entries row is 6, the first free row, and it takes the spare height.
    pGrid->setRowStretch(row, 1);
    return pFrame;
}

QFrame *ZlcAddLotDlg::buildButtonRow(QFrame *pParent)
{
    Form &f = *m_form;
    QFrame *pFrame = addFrame(pParent, "frm_Btns");
    auto *pLayout = new QHBoxLayout(pFrame);
    pLayout->addStretch(1);
    f.pBtnSave = new QPushButton(tr("Save"), pFrame);
    f.pBtnSave->setObjectName(QStringLiteral("btn_Save"));
    f.pBtnSave->setMinimumWidth(90);
    f.pBtnCancel = new QPushButton(tr("Cancel"), pFrame);
    f.pBtnCancel->setObjectName(QStringLiteral("btn_Cancel"));
    f.pBtnCancel->setMinimumWidth(90);
    pLayout->addWidget(f.pBtnSave);
    pLayout->addSpacing(10);
    pLayout->addWidget(f.pBtnCancel);
    pLayout->addStretch(1);
    return pFrame;
}

// ---- saving ---------------------------------------------------------------

// The checks in the order the user meets them, the new LotID and the one
// statement that writes the row.

bool ZlcAddLotDlg::validateLotNumber(const QString &sNumber, QString &sMessage)
{
    // Lot numbers end up in file and folder names on the stations.
    static const QString forbidden = QStringLiteral("?:&*\"|#%<>/\\\r\n");
    // Characters are tried in the order of the list, not of the number, and the first hit is
    // reported: "A/B:1" is refused for the colon, which the list holds before the slash.
    for (const QChar c : forbidden) {
        if (sNumber.contains(c)) {
            sMessage = tr("Lot Number contains invalid character '%1' ").arg(c);
            return false;
        }
    }
    const QString dots = QStringLiteral("..");
    // Single dots are allowed: "A.1" passes and "A..1" does not.
    if (sNumber.contains(dots)) {
        sMessage = tr("Lot Number contains invalid characters '%1' ").arg(dots);
        return false;
    }
    static const QStringList devices = {QStringLiteral("CON"),  QStringLiteral("AUX"),  QStringLiteral("PRN"),
                                        QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("LPT1"),
                                        QStringLiteral("LPT2"), QStringLiteral("NUL")};
    // The whole number is compared, regardless of letter case: "con" is refused, while "CON7"
    // passes.
    if (devices.contains(sNumber, Qt::CaseInsensitive)) {
        sMessage = tr("Lot Number matches MS Windows device. (%1) ").arg(devices.join(QLatin1Char(',')));
        return false;
    }
    sMessage.clear();
    return true;
}

// Each step returns on failure and leaves the dialog open with the input intact, so the user can
// correct it and press Save again.
void ZlcAddLotDlg::OnAccept()
{
    if (!checkForm())
        return;
    // A local copy, so that a failed write does not leave a new LotID in m_nLotId. The next
    // attempt reads the highest LotID afresh.
    quint32 nLotId = m_nLotId;
    QString error;
    if (m_bNewLot && !takeNewLotId(ZlcGlobal::sharedDatabase(), nLotId, error)) {
        QMessageBox::information(this, boxTitle(), error);
        return;
    }
    if (!writeLot(nLotId, error)) {
        const QString text = m_bNewLot ? tr("Add new lot error\n%1") : tr("Edit lot error\n%1");
        QMessageBox::warning(this, boxTitle(), text.arg(error));
        return;
    }
    m_nLotId = nLotId;
    // Runs after the write, so selections of a lot that was not saved are never remembered.
    saveRememberedSelections();
    // Sent for new lots only and before the dialog closes, when the row is already in the table.
    if (m_bNewLot)
        emit OnNotifyAddLot(m_nLotId);
    accept();
}

// Stops at the first failing check, so the user sees one message at a time. The question about a
// duplicate number comes before the checks of the other fields and is therefore asked again after
// one of those fails.
bool ZlcAddLotDlg::checkForm()
{
    Form &f = *m_form;
    const QString number = f.pLneLotnum->text();
    if (number.isEmpty())
        return refuse(f.pLneLotnum, tr("Lot number is empty\nPlease type in a value"));
    QString message;
    if (!validateLotNumber(number, message))
        return refuse(f.pLneLotnum, message, true);
    if (!confirmDuplicateNumber(number))
        return false;
    if (f.pCmbLotowner->currentText().isEmpty())
        return refuse(f.pCmbLotowner, tr("Owner is empty\nPlease select a value"));
    if (f.pCmbCustsup->currentText().isEmpty())
        return refuse(f.pCmbCustsup, tr("Customer is empty\nPlease type in a value"));
    // Blanks alone would be stored as an empty description.
    if (f.pEdtDesc->toPlainText().simplified().isEmpty())
        return refuse(f.pEdtDesc, tr("Description is empty\nPlease type in a value"));
    return true;
}

// Returns false in every case, so that a check can show its message, move the focus and report
// failure in a single return statement.
bool ZlcAddLotDlg::refuse(QWidget *pFocus, const QString &sText, bool bWarning)
{
    if (bWarning)
        QMessageBox::warning(this, boxTitle(), sText);
    else
        QMessageBox::information(this, boxTitle(), sText);
    pFocus->setFocus();
    return false;
}

// Asks only when the number is in use. Duplicates are permitted, so Yes lets the save go on, while
// No puts the focus back on the number.
bool ZlcAddLotDlg::confirmDuplicateNumber(const QString &sNumber)
{
    if (!lotNumberExists(sNumber))
        return true;
    const QString text = m_bNewLot
        ? tr("A lot with Lot Number %1 already exists. Do you want to create it anyway?")
        : tr("A lot with Lot Number %1 already exists. Do you want to save anyway?");
    const auto answer = QMessageBox::question(this, boxTitle(), text.arg(sNumber), QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        return true;
    m_form->pLneLotnum->setFocus();
    return false;
}

// Advisory only: nothing locks the number between this count and the write.
bool ZlcAddLotDlg::lotNumberExists(const QString &sNumber) const
{
    // An unchanged number raises no question when editing, even if other lots carry it too.
    if (!m_bNewLot && sNumber == m_sLoadedNumber)
        return false;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (m_bNewLot) {
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE Number = :Number"));
    } else {
        // The lot's own row is left out of the count, otherwise going back to its stored spelling
        // could count as a duplicate of itself.
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE Number = :Number AND LotID <> :LotID"));
        query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    }
    query.bindValue(QStringLiteral(":Number"), sNumber);
    // A count that cannot be read is treated as no duplicate, so the save continues without a
    // question.
    return query.exec() && query.next() && query.value(0).toLongLong() > 0;
}

// The highest LotID of the live and the recycle-bin lots counts, so that a
// binned lot never hands its LotID on.
bool ZlcAddLotDlg::takeNewLotId(const QSqlDatabase &db, quint32 &nLotId, QString &sError)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT MAX(LotID) FROM (   SELECT MAX(LotID) AS LotID FROM Lots   UNION ALL"
                                   "   SELECT MAX(LotID) AS LotID FROM Zap_Lots ) t"))) {
        sError = sqlErrorText(query.lastError());
        return false;
    }
    // MAX over empty tables still returns one row, holding NULL, which reads as 0. With 1042 as
    // the highest live LotID and 1050 in the recycle bin the new lot gets 1051; with both tables
    // empty it gets 1000.
    const quint32 highest = query.next() ? query.value(0).toUInt() : 0;
    nLotId = highest == 0 ? kFirstLotId : highest + 1;
    return true;
}

// Writes all fields in one statement. sError is set only when false is returned.
bool ZlcAddLotDlg::writeLot(quint32 nLotId, QString &sError)
{
    Form &f = *m_form;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (m_bNewLot) {
        query.prepare(QStringLiteral(
            "INSERT INTO Lots ( LotID, Number, Owner, Customer, Description, Status, Params, Created, Uploaded ) "
            "VALUES ( :LotID, :Number, :Owner, :Customer, :Description, :Status, :Params, :Created, :Uploaded ) "));
        const ZlcGlobal *pGlobal = ZlcGlobal::instance();
        // Created and Uploaded are bound for a new lot only. The UPDATE does not name them, so
        // editing a lot leaves both as they are.
        query.bindValue(QStringLiteral(":Created"), pGlobal ? serverDateTime() : QString());
        query.bindValue(QStringLiteral(":Uploaded"), QStringLiteral("2001-01-01 00:00:00"));
    } else {
        query.prepare(QStringLiteral("UPDATE Lots SET Number=:Number, Owner=:Owner, Customer=:Customer, "
                                     "Description=:Description, Status=:Status, Params=:Params WHERE LotID=:LotID "));
    }
    // Shared by both statements, which is why they use the same placeholder names; a field added
    // to one has to be added to the other or bound in its own branch.
    query.bindValue(QStringLiteral(":LotID"), nLotId);
    query.bindValue(QStringLiteral(":Number"), f.pLneLotnum->text());
    query.bindValue(QStringLiteral(":Owner"), f.pCmbLotowner->currentText());
    query.bindValue(QStringLiteral(":Customer"), f.pCmbCustsup->currentText());
    // Trims the ends and turns each run of blanks and line breaks into one space: "Laptops\n
    // batch 2 " is stored as "Laptops batch 2". checkForm tests the same simplified text for
    // emptiness.
    query.bindValue(QStringLiteral(":Description"), f.pEdtDesc->toPlainText().simplified());
    query.bindValue(QStringLiteral(":Status"), m_nStatus);
    // toColumn writes the current format whatever was loaded, so saving a lot that had a legacy
    // record replaces it with a JSON one.
    query.bindValue(QStringLiteral(":Params"), LotParams::toColumn(collectParams()));
    if (query.exec())
        return true;
    sError = query.lastError().databaseText();
    return false;
}

// ---- parameters record ----------------------------------------------------

QByteArray ZlcAddLotDlg::collectParams() const
{
    // This method and the ones below hand over to ZlcLotParamWidgets, which reads and sets the
    // check boxes and default values; the dialog keeps no copy of them.
    return m_pParams->collect();
}

bool ZlcAddLotDlg::applyParams(const QByteArray &baDocument)
{
    return m_pParams->applyDocument(baDocument);
}

void ZlcAddLotDlg::applyLegacyParams(quint32 nFirst, const QByteArray &baRest)
{
    m_pParams->applyLegacy(nFirst, baRest);
}

void ZlcAddLotDlg::loadRememberedSelections()
{
    // The flag tells the helper whether the dialog creates or edits a lot;
    // saveRememberedSelections passes the same one.
    m_pParams->loadRemembered(m_bNewLot);
}

void ZlcAddLotDlg::saveRememberedSelections()
{
    m_pParams->saveRemembered(m_bNewLot);
}
