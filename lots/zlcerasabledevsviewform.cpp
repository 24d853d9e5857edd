// The erasable devices tab's form: the header line with the lot, the two
// filters, the audit choice and the action buttons over the grid's frame.
#include "lots/zlcerasabledevsview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "core/zlcpaneform.h"

namespace {

// Shared by the lot label, the two filters and the audit choice, so the header texts keep one
// colour.
const char kBlue[] = "color: #0063B1;";

} // namespace

// Stacks the header line over the main frame. buildHeader() has to run before the first
// addWidget(), because it creates the frame that is added there.
void ZlcErasableDevsView::buildForm()
{
    setObjectName(QStringLiteral("ZlcErasableDevsView"));
    resize(1128, 396);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->setSpacing(2);
    pLayout->setContentsMargins(9, 9, 9, 9);
    buildHeader();
    pLayout->addWidget(m_pFrmThdr);

    m_pFrmMain = new QFrame(this);
    m_pFrmMain->setObjectName(QStringLiteral("frm_Main"));
    m_pFrmMain->setFrameShape(QFrame::NoFrame);
    // The main frame gets an empty grid layout here; no widget is put into it yet.
    auto *pMainGrid = new QGridLayout(m_pFrmMain);
    pMainGrid->setObjectName(QStringLiteral("gridLayout"));
    pMainGrid->setSpacing(6);
    pMainGrid->setContentsMargins(12, 1, 8, 8);
    pLayout->addWidget(m_pFrmMain);
}

void ZlcErasableDevsView::buildHeader()
{
    m_pFrmThdr = new QFrame(this);
    m_pFrmThdr->setObjectName(QStringLiteral("frm_Thdr"));
    m_pFrmThdr->setFrameShape(QFrame::NoFrame);
    // The fixed height of 31 less the top margin of 6 leaves 25 pixels for the controls, enough
    // for the label's limit of 23.
    m_pFrmThdr->setFixedHeight(31);
    auto *pRow = new QHBoxLayout(m_pFrmThdr);
    pRow->setObjectName(QStringLiteral("horizontalLayout"));
    pRow->setSpacing(6);
    pRow->setContentsMargins(12, 6, 8, 0);

    auto *pLabel = new QLabel(tr("Lot:"), m_pFrmThdr);
    pLabel->setObjectName(QStringLiteral("label"));
    pLabel->setStyleSheet(QLatin1String(kBlue));
    pLabel->setMaximumHeight(23);
    pRow->addWidget(pLabel);

    m_pCmbLot = new QComboBox(m_pFrmThdr);
    m_pCmbLot->setObjectName(QStringLiteral("cmb_Lot"));
    m_pCmbLot->setEditable(true);
    m_pCmbLot->setMinimumWidth(426);
    m_pCmbLot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // view() is only known as an item view, so the spacing is set just when it really is a list
    // view.
    if (auto *pList = qobject_cast<QListView *>(m_pCmbLot->view()))
        pList->setSpacing(1);
    // The combo box is the only item added with a stretch factor, and the spacers around the
    // choices are fixed, so it takes up the spare width as the tab grows.
    pRow->addWidget(m_pCmbLot, 1);
    pRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    m_pChkShowSecured = new QCheckBox(tr("Secured"), m_pFrmThdr);
    m_pChkShowSecured->setObjectName(QStringLiteral("chk_ShowSecured"));
    m_pChkShowSecured->setMinimumWidth(90);
    m_pChkShowNotSecured = new QCheckBox(tr("Not secured"), m_pFrmThdr);
    m_pChkShowNotSecured->setObjectName(QStringLiteral("chk_ShowNotSecured"));
    m_pChkShowNotSecured->setMinimumWidth(110);
    m_pRbt1stAudit = new QRadioButton(tr("1st audit"), m_pFrmThdr);
    m_pRbt1stAudit->setObjectName(QStringLiteral("rbt_1stAudit"));
    // Radio buttons with the same parent exclude each other, so starting with the 1st audit
    // checked means that one of the two is always chosen. The two check boxes start unchecked.
    m_pRbt1stAudit->setChecked(true);
    m_pRbt2ndAudit = new QRadioButton(tr("2nd audit"), m_pFrmThdr);
    m_pRbt2ndAudit->setObjectName(QStringLiteral("rbt_2ndAudit"));
    // A braced list in a range-for needs one element type, hence the casts from QCheckBox and
    // QRadioButton to QWidget. The order of the list is the order in the row.
    for (QWidget *pChoice : {static_cast<QWidget *>(m_pChkShowSecured), static_cast<QWidget *>(m_pChkShowNotSecured),
                             static_cast<QWidget *>(m_pRbt1stAudit), static_cast<QWidget *>(m_pRbt2ndAudit)}) {
        pChoice->setStyleSheet(QLatin1String(kBlue));
        pRow->addWidget(pChoice);
    }
    pRow->addItem(new QSpacerItem(50, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    // Each entry gives the member that receives the button, its object name, its icon and its
    // tooltip. The table is built once for all tabs: the member pointers belong to no instance,
    // and QT_TR_NOOP only marks the texts for translation, so the translating has to happen when
    // the buttons are made.
    static const ZlcPaneForm::IconButton<ZlcErasableDevsView> buttons[] = {
        {&ZlcErasableDevsView::m_pBtnEdtDev, "btn_EdtDev", ":/btns/certificate.png",
         QT_TR_NOOP("Certify the destruction or degaussing of a device")},
        {&ZlcErasableDevsView::m_pBtnPrtDevs, "btn_PrtDevs", ":/btns/print.png",
         QT_TR_NOOP("Print a report (CTRL + P)")},
        {&ZlcErasableDevsView::m_pBtnExpDevs, "btn_ExpDevs", ":/btns/expforms.png",
         QT_TR_NOOP("Export the units to a file")},
        {&ZlcErasableDevsView::m_pBtnAddToSelUnits, "btn_AddToSelUnits", ":/menu/units.png",
         QT_TR_NOOP("<html><head/><body><p>Add the units of the selected devices to the Selected Units tab.</p>"
                    "</body></html>")},
        {&ZlcErasableDevsView::m_pBtnRefreshData, "btn_RefreshData", ":/btns/refresh.png",
         QT_TR_NOOP("Refresh data")},
    };
    // Passes this tab along so that the member pointers can be resolved to its own buttons. The
    // header frame already has its row layout by now.
    ZlcPaneForm::addIconButtons(this, m_pFrmThdr, buttons);
}
