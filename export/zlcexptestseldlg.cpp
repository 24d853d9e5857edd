/*
 * Builds a dialog with one check box per hardware test, computers on the left and mobiles on the
 * right, from two constant tables. buildForm() walks both tables and records each box with its key
 * and column caption in m_boxes, which then gives the tab order and the result. selectedTests()
 * reads the ticks straight from the boxes, so there is no second copy of the choice to keep in
 * step. A new test needs only one more table row here.
 */
#include "export/zlcexptestseldlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/zlxframestyle.h"

namespace {

// One row of the tables below: the box's name and caption, and what selectedTests() returns for
// it. The captions are stored untranslated; QT_TRANSLATE_NOOP only marks them for the translation
// tools, and tr() looks them up in buildForm(). The context in the macro has to stay the class
// name, or tr() would not find them.
struct TestBox {
    const char *pObjectName;
    const char *pCaption;
    // Tells tests apart whose boxes read the same: both tables have a "Battery" box, with the keys
    // TBattery and MTBattery.
    const char *pKey;
    // Unlike the box caption, this one makes sense without the group label: "Battery" becomes
    // "Battery test result" or "Mobile battery test result".
    const char *pColumnCaption;
};

// Computers, then mobiles: the order of the boxes and of the result.
const TestBox kComputerTests[] = {
    {"chk_TCmos", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "CMOS"), "TCmos", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "CMOS test result")},
    {"chk_TSpeakers", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Speakers"), "TSpeakers", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Speaker test result")},
    {"chk_TUsbports", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "USB Ports"), "TUsbports", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "USB Ports test result")},
    {"chk_TLanport", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "LAN Port"), "TLanport", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "LAN Port test result")},
    {"chk_TOptical", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Optical"), "TOptical", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Optical test result")},
    {"chk_TLcd", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "LCD"), "TLcd", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "LCD test result")},
    {"chk_TKeyb", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Keyboard"), "TKeyb", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Keyboard test result")},
    {"chk_TTouchpad", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Touchpad"), "TTouchpad", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Touchpad test result")},
    {"chk_TWifi", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "WIFI"), "TWifi", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "WiFi test result")},
    {"chk_TBattery", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Battery"), "TBattery", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Battery test result")},
    {"chk_TBattery2", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "2nd Battery"), "TBattery2", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "2nd Battery test result")},
    {"chk_TWebcam", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Webcam"), "TWebcam", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Webcam test result")},
    {"chk_TWebcam2", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "2nd Webcam"), "TWebcam2", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "2nd Webcam test result")},
    {"chk_TTouchscrs", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Touchscreen"), "TTouchscrs", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Touchscreen test result")},
    {"chk_TMicrophone", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Microphone"), "TMicrophone", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Microphone test result")},
    {"chk_TStorage", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Storage"), "TStorage", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Storage test result(s)")},
};
// Fifteen entries against sixteen for computers, so the last computer row has nothing to its
// right. An entry's place in the table sets its grid row, its tab position and its place in the
// result.
const TestBox kMobileTests[] = {
    {"chk_MTBattery", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Battery"), "MTBattery", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile battery test result")},
    {"chk_MTTouchScreen", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Touch screen"), "MTTouchScreen", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile touchscreen test result")},
    {"chk_MTScreenColors", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Screen colors"), "MTScreenColors", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile screen-color test result")},
    {"chk_MTTelephony", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Telephony"), "MTTelephony", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile telephony test result")},
    {"chk_MTMicrophone", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Microphone"), "MTMicrophone", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile microphone test result")},
    {"chk_MTSpeaker", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Speaker"), "MTSpeaker", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile speaker test result")},
    {"chk_MTHeadphones", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Headphones"), "MTHeadphones", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile headphones test result")},
    {"chk_MTButtons", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Buttons"), "MTButtons", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile buttons test result")},
    {"chk_MTVibration", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Vibration"), "MTVibration", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile vibrations test result")},
    {"chk_MTFrontCamera", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Front camera"), "MTFrontCamera", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile front camera test result")},
    {"chk_MTBackCamera", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Back camera"), "MTBackCamera", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile back camera test result")},
    {"chk_MTFlashlight", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Flash light"), "MTFlashlight", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile flash light test result")},
    {"chk_MTProximity", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Proximity"), "MTProximity", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile proximity test result")},
    {"chk_MTAccelerometer", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Accelerometer"), "MTAccelerometer", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile accelerometer test result")},
    {"chk_MTWiFi", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Wi-Fi"), "MTWiFi", QT_TRANSLATE_NOOP("ZlcExpTestSelDlg", "Mobile WiFi test result")},
};

// A minimum, like the row height: a longer caption or larger font widens the column and moves the
// mobiles to the right.
const int kBoxWidth = 130;
const int kRowHeight = 22;
const int kLeftEdge = 60;   // of the computers' column
const int kMobileLeft = 240; // of the mobiles' column
const int kLabelTop = 36;
const int kRowSpacing = 10; // the boxes stand about 32 pixels apart

// The label gets the minimum height of a box, so that the head row matches the rows under it.
QLabel *groupLabel(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setStyleSheet(QStringLiteral("color:#298FCC;"));
    pLabel->setMinimumHeight(kRowHeight);
    return pLabel;
}

QPushButton *bottomButton(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pButton = new QPushButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setMinimumWidth(90);
    return pButton;
}

} // namespace

// buildForm() runs before the style sheet and the connections because it creates the frame and the
// buttons.
ZlcExpTestSelDlg::ZlcExpTestSelDlg(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("ZlcExpTestSelDlg"));
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    frm_Main->setStyleSheet(ZlxFrameStyle::sheet(frm_Main->objectName(), 3, QString()));
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_Ok, &QPushButton::clicked, this, &ZlcExpTestSelDlg::OnSave);
}

// Laid out in a grid rather than at fixed points, so that wider fonts grow
// the dialog instead of cutting the captions.
void ZlcExpTestSelDlg::buildForm()
{
    setWindowTitle(tr("Select tests to add to the export format"));
    setMinimumSize(469, 691);

    frm_Main = new QFrame(this);
    frm_Main->setObjectName(QStringLiteral("frm_Main"));
    auto *frm_Test = new QFrame(frm_Main);
    frm_Test->setObjectName(QStringLiteral("frm_Test"));
    auto *pGrid = new QGridLayout(frm_Test);
    pGrid->setContentsMargins(kLeftEdge, kLabelTop, kLeftEdge, 0);
    // 240 - 60 - 130 leaves 50 pixels between the columns, which puts the mobiles at 60 + 130 + 50
    // = 240 while the boxes have their minimum width.
    pGrid->setHorizontalSpacing(kMobileLeft - kLeftEdge - kBoxWidth);
    pGrid->setVerticalSpacing(kRowSpacing);
    pGrid->addWidget(groupLabel(frm_Test, "lbl_Computers", tr("Computers")), 0, 0);
    pGrid->addWidget(groupLabel(frm_Test, "lbl_Mobile", tr("Mobile")), 0, 1);

    const auto addColumn = [this, frm_Test, pGrid](const TestBox *pFirst, const TestBox *pEnd, int column) {
        // Row 0 holds the group labels.
        int row = 1;
        for (const TestBox *pBox = pFirst; pBox != pEnd; ++pBox, ++row) {
            auto *pCheck = new QCheckBox(tr(pBox->pCaption), frm_Test);
            pCheck->setObjectName(QLatin1String(pBox->pObjectName));
            pCheck->setMinimumSize(kBoxWidth, kRowHeight);
            pGrid->addWidget(pCheck, row, column);
            // The frame owns the box and the list only points to it. The column caption is
            // translated once, in the language in use when the dialog is built.
            m_boxes.append({pCheck, Test(QLatin1String(pBox->pKey), tr(pBox->pColumnCaption))});
        }
    };
    addColumn(std::begin(kComputerTests), std::end(kComputerTests), 0);
    addColumn(std::begin(kMobileTests), std::end(kMobileTests), 1);
    // Rows 0 to 16 are taken, so rowCount() is 17 and the stretch falls on an empty row below the
    // boxes. That row takes the spare height, which would otherwise spread the boxes apart.
    pGrid->setRowStretch(pGrid->rowCount(), 1);
    // In the same way an empty third column takes the spare width.
    pGrid->setColumnStretch(2, 1);
    // The tab order follows the table: down the computers, then the mobiles.
    for (int i = 1; i < m_boxes.size(); ++i)
        setTabOrder(m_boxes.at(i - 1).first, m_boxes.at(i).first);

    auto *frm_Btns = new QFrame(frm_Main);
    frm_Btns->setObjectName(QStringLiteral("frm_Btns"));
    btn_Ok = bottomButton(frm_Btns, "btn_Ok", tr("Ok"));
    btn_Cancel = bottomButton(frm_Btns, "btn_Cancel", tr("Cancel"));
    auto *pButtons = new QHBoxLayout(frm_Btns);
    pButtons->setContentsMargins(2, 4, 2, 4);
    pButtons->addStretch();
    pButtons->addWidget(btn_Ok);
    pButtons->addWidget(btn_Cancel);
    pButtons->addStretch();

    auto *pFrameLayout = new QVBoxLayout(frm_Main);
    // The factor 1 gives the extra height to the tests, while the button row keeps its own.
    pFrameLayout->addWidget(frm_Test, 1);
    pFrameLayout->addWidget(frm_Btns);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(frm_Main);
}

// Nothing is copied here: the ticks stay in the boxes, which live as long as the dialog.
void ZlcExpTestSelDlg::OnSave()
{
    accept();
}

// Can be called after the dialog has closed, as long as the object exists. It does not look at how
// the dialog ended, so the caller has to check for an accepted run first. The order of ticking
// does not matter: MTBattery ticked before TStorage still comes after it.
QList<ZlcExpTestSelDlg::Test> ZlcExpTestSelDlg::selectedTests() const
{
    QList<Test> tests;
    for (const auto &box : m_boxes) {
        if (box.first->isChecked())
            tests << box.second;
    }
    return tests;
}
