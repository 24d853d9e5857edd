// The devices pane's form: the header line with the audit choice, the delete
// button and the picture switch over the frame that holds grid and picture.
#include "lots/zlcdevicesview.h"
#include "widgets/zlxthemeicon.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

// Stacks two frames in a vertical layout: the header on top, the main frame below it. Each widget
// gets a parent on creation, so Qt deletes them with the pane.
void ZlcDevicesView::buildForm()
{
    setObjectName(QStringLiteral("ZlcDevicesView"));
    setWindowTitle(tr("Devices"));
    resize(727, 187);
    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setObjectName(QStringLiteral("lay_DevicesMainLayout"));
    m_pMainLayout->setSpacing(2);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);

    // Has to run after m_pMainLayout is created, because buildHeader adds its frame to that
    // layout, and before frm_Main is added, because the order of adding is the order on screen.
    buildHeader();

    m_pFrmMain = new QFrame(this);
    m_pFrmMain->setObjectName(QStringLiteral("frm_Main"));
    auto *pMainLayout = new QGridLayout(m_pFrmMain);
    pMainLayout->setContentsMargins(4, 1, 4, 4);
    m_pFrmDevices = new QFrame(m_pFrmMain);
    m_pFrmDevices->setObjectName(QStringLiteral("frm_Devices"));
    // Stays empty here. Being horizontal, it puts whatever is added later side by side.
    auto *pDevicesLayout = new QHBoxLayout(m_pFrmDevices);
    pDevicesLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    pDevicesLayout->setContentsMargins(8, 0, 4, 4);
    pMainLayout->addWidget(m_pFrmDevices, 0, 0);
    m_pMainLayout->addWidget(m_pFrmMain);
}

void ZlcDevicesView::buildHeader()
{
    m_pFrmThdr = new QFrame(this);
    m_pFrmThdr->setObjectName(QStringLiteral("frm_Thdr"));
    m_pFrmThdr->setFrameShape(QFrame::NoFrame);
    // The 31 pixels less the top margin of 6 leave 25 for the controls, the tallest of which asks
    // for 23. A larger margin or control needs a larger height here.
    m_pFrmThdr->setFixedHeight(31);
    m_pHeaderLayout = new QHBoxLayout(m_pFrmThdr);
    m_pHeaderLayout->setContentsMargins(10, 6, 8, 0);

    m_pBtnExpandDevices = new QToolButton(m_pFrmThdr);
    m_pBtnExpandDevices->setObjectName(QStringLiteral("btn_ExpandDevices"));
    m_pBtnExpandDevices->setText(tr("DEVICES"));
    m_pBtnExpandDevices->setFixedSize(100, 17);
    m_pBtnExpandDevices->setStyleSheet(QStringLiteral("color: #0063B1;"));
    m_pBtnExpandDevices->setIconSize(QSize(12, 12));
    m_pBtnExpandDevices->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Starts checked with a down arrow. QToolButton does not turn the arrow when the checked state
    // changes, so code that toggles the button has to set the arrow as well.
    m_pBtnExpandDevices->setCheckable(true);
    m_pBtnExpandDevices->setChecked(true);
    m_pBtnExpandDevices->setArrowType(Qt::DownArrow);
    m_pHeaderLayout->addWidget(m_pBtnExpandDevices);

    m_pFrmCtrls = new QFrame(m_pFrmThdr);
    m_pFrmCtrls->setObjectName(QStringLiteral("frm_Ctrls"));
    m_pFrmCtrls->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *pCtrls = new QGridLayout(m_pFrmCtrls);
    pCtrls->setObjectName(QStringLiteral("gridLayout_2"));
    pCtrls->setContentsMargins(0, 0, 0, 0);
    // Both radio buttons have frm_Ctrls as parent, which makes them mutually exclusive without a
    // button group. Moving one to another parent would break that.
    m_pRbt1stAudit = new QRadioButton(tr("1st audit"), m_pFrmCtrls);
    m_pRbt1stAudit->setObjectName(QStringLiteral("rbt_1stAudit"));
    m_pRbt1stAudit->setMinimumSize(80, 23);
    m_pRbt1stAudit->setChecked(true);
    m_pRbt2ndAudit = new QRadioButton(tr("2nd audit"), m_pFrmCtrls);
    m_pRbt2ndAudit->setObjectName(QStringLiteral("rbt_2ndAudit"));
    m_pRbt2ndAudit->setMinimumSize(100, 23);
    m_pBtnRemove = new QPushButton(m_pFrmCtrls);
    m_pBtnRemove->setObjectName(QStringLiteral("btn_Remove"));
    m_pBtnRemove->setFixedSize(30, 22);
    m_pBtnRemove->setIcon(ZlxThemeIcon::icon(QStringLiteral(":/btns/rem.png")));
    m_pBtnRemove->setToolTip(tr("Delete selected devices"));
    m_pChkShowPicture = new QCheckBox(tr("Show picture"), m_pFrmCtrls);
    m_pChkShowPicture->setObjectName(QStringLiteral("chk_ShowPicture"));
    m_pChkShowPicture->setFixedHeight(23);
    pCtrls->addWidget(m_pRbt1stAudit, 0, 0);
    pCtrls->addWidget(m_pRbt2ndAudit, 0, 1);
    // The expanding spacer takes the free width, which keeps the audit choice at the left and the
    // delete button and picture switch at the right.
    pCtrls->addItem(new QSpacerItem(594, 19, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    pCtrls->addWidget(m_pBtnRemove, 0, 3);
    pCtrls->addWidget(m_pChkShowPicture, 0, 4);
    m_pHeaderLayout->addWidget(m_pFrmCtrls);
    // Zero width with a Fixed policy, so the spacer itself claims no room in the row; the member
    // keeps it reachable after the build.
    m_pHeaderSpacer = new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_pHeaderLayout->addItem(m_pHeaderSpacer);
    m_pMainLayout->addWidget(m_pFrmThdr);
}
