// The lot dialog's form. The widgets are created in the order in which the
// parameters record lists them; the grid positions give the screen order.
#include "lots/zlcaddlotdlg.h"
#include "widgets/zlxdialogsize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Limits how many entries a popup shows before it scrolls. The read-only pick lists and the
// customer box, which is set up separately, both use it.
const int kPickListItems = 20;

// One test check box. Its place in kTests decides when it is created, while column and row decide
// only where it appears, so the two can be changed independently.
struct TestBox {
    const char *name;
    const char *caption;
    int column; // 0 computers, 1 mobile
    int row;
};

// Sorting this table by row would change the creation order, and with it the order of the
// parameters record. To move a box on screen, edit its row instead. For example, chk_MTBackcam is
// created thirteenth, after twelve computer tests, yet shows eleventh in the mobile column because
// its row is 10. Rows must be unique within a column, or two boxes would share a grid cell.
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

// Each entry is an object name followed by its caption. Here the table order is both the creation
// order and the order on screen, because the rules go into a plain vertical layout.
const char *const kRules[][2] = {
    {"chk_EErase", "All the erasable devices must be erased"},
    {"chk_ERestore", "An OS must be restored to all computers"},
    {"chk_EObservs", "Observations are mandatory for all units"},
    {"chk_EPicture", "A picture must be selected for all units"},
    {"chk_EPackgel", "Package / Location is mandatory"},
    {"chk_EAssettag", "Asset tag is mandatory"},
};

// The parent owns the label, so callers may drop the returned pointer once the label is in a
// layout.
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

} // namespace

// The object name is the box's identity apart from its caption, which changes with the
// translation. Renaming a box therefore breaks whatever finds it by name.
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
    // This must come before the next line: a combo box has no line edit until it is editable, and
    // lineEdit() would return null.
    pCombo->setEditable(true);
    pCombo->lineEdit()->setReadOnly(true);
    pCombo->setMaxVisibleItems(kPickListItems);
    return pCombo;
}

// Builds the frames first and places them afterwards, so that creation order and screen position
// stay separate. Each build function creates its frame as a child of the main frame and leaves
// placing it to this function.
void ZlcAddLotDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcAddLotDlg"));
    auto *pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(0, 0, 0, 0);
    m_pFrmMain = addFrame(this, "frm_Main");
    pOuter->addWidget(m_pFrmMain);

    auto *pGrid = new QGridLayout(m_pFrmMain);
    pGrid->setContentsMargins(9, 9, 9, 9);
    QFrame *pLots = buildLotFrame(m_pFrmMain);
    QFrame *pTests = buildTestFrame(m_pFrmMain);
    QFrame *pRules = buildRulesFrame(m_pFrmMain);
    // Created between the rules and the default values. Moving this line past either neighbour
    // changes the creation order of the boxes.
    m_pChkRemeber = addCheck(m_pFrmMain, "chk_Remeber", tr("Remember my selections"));
    QFrame *pDefaults = buildDefaultsFrame(m_pFrmMain);
    QFrame *pButtons = buildButtonRow(m_pFrmMain);

    // The widgets already have the main frame as parent, so placing them here in another order,
    // defaults before rules, leaves the order of its children unchanged.
    pGrid->addWidget(pLots, 0, 0);
    pGrid->addWidget(pDefaults, 1, 0, 2, 1);
    pGrid->addWidget(pRules, 0, 1);
    pGrid->addWidget(m_pChkRemeber, 1, 1, Qt::AlignTop);
    pGrid->addWidget(pTests, 0, 2, 3, 1);
    pGrid->addWidget(pButtons, 3, 0, 1, 3);
    // Row 2 takes the spare height. The defaults and tests frames span it and grow, while the
    // check box in row 1 stays close under the rules.
    pGrid->setRowStretch(2, 1);
    ZlxDialogSize::fitAtLeast(this, QSize(1080, 655));
}

QFrame *ZlcAddLotDlg::buildLotFrame(QFrame *pParent)
{
    QFrame *pFrame = addFrame(pParent, "frm_Lots");
    auto *pGrid = new QGridLayout(pFrame);
    pGrid->addWidget(addTitle(pFrame, "lbl_Rulestitle_2", tr("LOT DETAILS")), 0, 0, 1, 3);

    pGrid->addWidget(addLabel(pFrame, "lbl_Lotnum", tr("Lot number:")), 1, 0);
    m_pLneLotnum = new QLineEdit(pFrame);
    m_pLneLotnum->setObjectName(QStringLiteral("lne_Lotnum"));
    pGrid->addWidget(m_pLneLotnum, 1, 1, 1, 2);

    pGrid->addWidget(addLabel(pFrame, "lbl_Lotowner", tr("Owner:")), 2, 0);
    m_pCmbLotowner = addPickList(pFrame, "cmb_Lotowner");
    pGrid->addWidget(m_pCmbLotowner, 2, 1);
    m_pBtnOwners = new QPushButton(QStringLiteral("..."), pFrame);
    m_pBtnOwners->setObjectName(QStringLiteral("btn_Owners"));
    m_pBtnOwners->setToolTip(tr("Edit / add owners"));
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter pressed in a field
    // such as the lot number could otherwise open the owners editor.
    m_pBtnOwners->setAutoDefault(false);
    m_pBtnOwners->setFixedWidth(30);
    pGrid->addWidget(m_pBtnOwners, 2, 2);

    pGrid->addWidget(addLabel(pFrame, "lbl_Custsup", tr("Customer / supplier:")), 3, 0);
    m_pCmbCustsup = new QComboBox(pFrame);
    m_pCmbCustsup->setObjectName(QStringLiteral("cmb_Custsup"));
    // Unlike the pick lists, this line edit stays writable, so a customer or supplier that is not
    // in the list can be typed. NoInsert keeps Enter from adding the typed text to the list, so
    // the current text may match no item.
    m_pCmbCustsup->setEditable(true);
    m_pCmbCustsup->setInsertPolicy(QComboBox::NoInsert);
    m_pCmbCustsup->setMaxVisibleItems(kPickListItems);
    pGrid->addWidget(m_pCmbCustsup, 3, 1, 1, 2);

    pGrid->addWidget(addLabel(pFrame, "lbl_Desc", tr("Description:")), 4, 0, Qt::AlignTop);
    m_pEdtDesc = new QPlainTextEdit(pFrame);
    m_pEdtDesc->setObjectName(QStringLiteral("edt_Desc"));
    // Tab moves on to the next field instead of putting a tab character into the description.
    m_pEdtDesc->setTabChangesFocus(true);
    pGrid->addWidget(m_pEdtDesc, 4, 1, 1, 2);

    pGrid->addWidget(addLabel(pFrame, "lbl_Statustxt", tr("Status:")), 5, 0);
    m_pCmbStatus = new QComboBox(pFrame);
    m_pCmbStatus->setObjectName(QStringLiteral("cmb_Status"));
    // These texts bypass tr(), so they read the same in every interface language and can be
    // compared as plain strings. Open has index 0 and Pending index 1.
    m_pCmbStatus->addItems({QStringLiteral("Open"), QStringLiteral("Pending")});
    pGrid->addWidget(m_pCmbStatus, 5, 1, 1, 2);
    return pFrame;
}

QFrame *ZlcAddLotDlg::buildTestFrame(QFrame *pParent)
{
    QFrame *pFrame = addFrame(pParent, "frm_Test");
    auto *pGrid = new QGridLayout(pFrame);
    pGrid->addWidget(addTitle(pFrame, "lbl_Testtitle", tr("ENFORCE THESE TESTS")), 0, 0, 1, 2);
    pGrid->addWidget(addTitle(pFrame, "lbl_Computers", tr("Computers")), 1, 0);
    pGrid->addWidget(addTitle(pFrame, "lbl_Mobile", tr("Mobile")), 1, 1);
    // Grid rows 0 and 1 hold the titles, hence the offset of 2: a test with row 0 lands in grid
    // row 2, and the last mobile test, row 15, in grid row 17.
    for (const TestBox &test : kTests)
        pGrid->addWidget(addCheck(pFrame, test.name, tr(test.caption)), test.row + 2, test.column);
    // Row 18 is the first one below the longest column and absorbs the spare height. A test added
    // with row 16 would land in it, so this number has to grow along with the table.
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
    QFrame *pFrame = addFrame(pParent, "frm_Lots_2");
    auto *pGrid = new QGridLayout(pFrame);
    pGrid->addWidget(addTitle(pFrame, "lbl_Rulestitle_3", tr("DEFAULT VALUES (OPTIONAL)")), 0, 0, 1, 2);
    // The five combo boxes are created here, ahead of the rows table, because their creation order
    // differs from the screen order: the keyboard comes first here, the user first on screen.
    // Creating them inside the table would merge the two orders.
    m_pCmbDKeyboard = addPickList(pFrame, "cmb_DKeyboard");
    m_pCmbDOscoa = addPickList(pFrame, "cmb_DOscoa");
    m_pCmbDUser = addPickList(pFrame, "cmb_DUser");
    m_pCmbDWipemtd = addPickList(pFrame, "cmb_DWipemtd");
    m_pCmbDImgsession = addPickList(pFrame, "cmb_DImgsession");
    const QPair<QString, QComboBox *> rows[] = {
        {tr("User:"), m_pCmbDUser},           {tr("Keyboard:"), m_pCmbDKeyboard},
        {tr("OS COA:"), m_pCmbDOscoa},        {tr("Wipe method:"), m_pCmbDWipemtd},
        {tr("Image session:"), m_pCmbDImgsession},
    };
    int row = 1;
    for (const auto &entry : rows) {
        auto *pLabel = new QLabel(entry.first, pFrame);
        // Swaps the four-character prefix, so cmb_DUser gives lbl_DUser. A combo box added to the
        // table needs a prefix of the same length.
        pLabel->setObjectName(QStringLiteral("lbl_") + entry.second->objectName().mid(4));
        pGrid->addWidget(pLabel, row, 0);
        pGrid->addWidget(entry.second, row, 1);
        ++row;
    }
    // After the loop, row is one past the last entry, 6 with five entries, so the stretch follows
    // the table as it grows.
    pGrid->setRowStretch(row, 1);
    return pFrame;
}

QFrame *ZlcAddLotDlg::buildButtonRow(QFrame *pParent)
{
    QFrame *pFrame = addFrame(pParent, "frm_Btns");
    auto *pLayout = new QHBoxLayout(pFrame);
    // Equal stretches at both ends keep the two buttons centred at any dialog width.
    pLayout->addStretch(1);
    m_pBtnSave = new QPushButton(tr("Save"), pFrame);
    m_pBtnSave->setObjectName(QStringLiteral("btn_Save"));
    m_pBtnSave->setMinimumWidth(90);
    m_pBtnCancel = new QPushButton(tr("Cancel"), pFrame);
    m_pBtnCancel->setObjectName(QStringLiteral("btn_Cancel"));
    m_pBtnCancel->setMinimumWidth(90);
    pLayout->addWidget(m_pBtnSave);
    pLayout->addSpacing(10);
    pLayout->addWidget(m_pBtnCancel);
    pLayout->addStretch(1);
    return pFrame;
}
