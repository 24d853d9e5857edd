// The lots pane's form: the header line of filters and buttons over the
// frame that holds the grid.
#include "lots/zlclotsview.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QSize kFormSize(1643, 249);
const QSize kIconButtonSize(30, 22);

QCheckBox *makeFilterBox(QWidget *pParent, const char *pName, const QString &sText, int width)
{
    auto *pBox = new QCheckBox(sText, pParent);
    pBox->setObjectName(QLatin1String(pName));
    pBox->setFixedSize(width, 23);
    pBox->setStyleSheet(QStringLiteral("margin-top: 2px;"));
    return pBox;
}

QPushButton *makeBinButton(QWidget *pParent, const char *pName, const QString &sText, int minWidth)
{
    auto *pButton = new QPushButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setMinimumWidth(minWidth);
    pButton->setFixedHeight(22);
    pButton->setStyleSheet(QStringLiteral("COLOR:GREEN"));
    return pButton;
}

} // namespace

void ZlcLotsView::buildForm()
{
    setObjectName(QStringLiteral("ZlcLotsView"));
    resize(kFormSize);

    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setObjectName(QStringLiteral("lay_LotsMainLayout"));
    m_pMainLayout->setSpacing(2);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);

    buildHeader();

    m_pFrmMain = new QFrame(this);
    m_pFrmMain->setObjectName(QStringLiteral("frm_Main"));
    auto *pMainGrid = new QGridLayout(m_pFrmMain);
    pMainGrid->setObjectName(QStringLiteral("gridLayout"));
    pMainGrid->setSpacing(6);
    pMainGrid->setContentsMargins(4, 1, 4, 4);
    m_pFrmLots = new QFrame(m_pFrmMain);
    m_pFrmLots->setObjectName(QStringLiteral("frm_Lots"));
    auto *pLotsLayout = new QVBoxLayout(m_pFrmLots);
    pLotsLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    pLotsLayout->setSpacing(6);
    pLotsLayout->setContentsMargins(8, 0, 4, 4);
    pMainGrid->addWidget(m_pFrmLots, 0, 0);
    m_pMainLayout->addWidget(m_pFrmMain);

    setTabOrder(m_pBtnExpandLots, m_pChkShowOpen);
    setTabOrder(m_pChkShowOpen, m_pChkShowClosed);
    setTabOrder(m_pChkShowClosed, m_pChkShowPending);
    setTabOrder(m_pChkShowPending, m_pBtnRestore);
    setTabOrder(m_pBtnRestore, m_pBtnEmptyBin);
    setTabOrder(m_pBtnEmptyBin, m_pBtnAddLots);
    setTabOrder(m_pBtnAddLots, m_pBtnRemLots);
    setTabOrder(m_pBtnRemLots, m_pBtnEdtLots);
    setTabOrder(m_pBtnEdtLots, m_pBtnTglStatus);
    setTabOrder(m_pBtnTglStatus, m_pBtnAddToSelUnits);
    setTabOrder(m_pBtnAddToSelUnits, m_pBtnPrtLots);
    setTabOrder(m_pBtnPrtLots, m_pBtnExpLots);
    setTabOrder(m_pBtnExpLots, m_pBtnUpdLots);
    setTabOrder(m_pBtnUpdLots, m_pBtnRefresh);
}

void ZlcLotsView::buildHeader()
{
    m_pFrmThdr = new QFrame(this);
    m_pFrmThdr->setObjectName(QStringLiteral("frm_Thdr"));
    m_pFrmThdr->setFixedHeight(31);
    m_pFrmThdr->setFrameShape(QFrame::NoFrame);
    m_pHeaderLayout = new QHBoxLayout(m_pFrmThdr);
    m_pHeaderLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_pHeaderLayout->setSpacing(6);
    m_pHeaderLayout->setContentsMargins(10, 6, 8, 0);

    m_pBtnExpandLots = new QToolButton(m_pFrmThdr);
    m_pBtnExpandLots->setObjectName(QStringLiteral("btn_ExpandLots"));
    m_pBtnExpandLots->setFixedSize(100, 17);
    m_pBtnExpandLots->setStyleSheet(QStringLiteral("color: #0063B1;"));
    m_pBtnExpandLots->setCheckable(true);
    m_pBtnExpandLots->setChecked(true);
    m_pBtnExpandLots->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pBtnExpandLots->setArrowType(Qt::DownArrow);
    m_pBtnExpandLots->setText(tr("LOTS"));
    m_pHeaderLayout->addWidget(m_pBtnExpandLots);

    m_pFrmCtrls = new QFrame(m_pFrmThdr);
    m_pFrmCtrls->setObjectName(QStringLiteral("frm_Ctrls"));
    m_pFrmCtrls->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *pCtrls = new QHBoxLayout(m_pFrmCtrls);
    pCtrls->setObjectName(QStringLiteral("horizontalLayout_2"));
    pCtrls->setSpacing(6);
    pCtrls->setContentsMargins(0, 0, 0, 0);

    m_pChkShowOpen = makeFilterBox(m_pFrmCtrls, "chk_ShowOpen", tr("Open"), 100);
    m_pChkShowClosed = makeFilterBox(m_pFrmCtrls, "chk_ShowClosed", tr("Closed"), 100);
    m_pChkShowPending = makeFilterBox(m_pFrmCtrls, "chk_ShowPending", tr("Pending"), 80);
    pCtrls->addWidget(m_pChkShowOpen);
    pCtrls->addWidget(m_pChkShowClosed);
    pCtrls->addWidget(m_pChkShowPending);

    m_pLblDuplicateDevMode = new QLabel(tr("DUPLICATE DEVICES DELETION MODE. LOG OUT TO EXIT THIS MODE."), m_pFrmCtrls);
    m_pLblDuplicateDevMode->setObjectName(QStringLiteral("lbl_DuplicateDevMode"));
    m_pLblDuplicateDevMode->setStyleSheet(QStringLiteral("COLOR:RED"));
    pCtrls->addWidget(m_pLblDuplicateDevMode);
    pCtrls->addItem(new QSpacerItem(204, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pCtrls->addItem(new QSpacerItem(72, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    m_pBtnRestore = makeBinButton(m_pFrmCtrls, "btn_Restore", tr("RESTORE SELECTED LOT"), 200);
    m_pBtnRestore->setToolTip(tr("Restore the selected Lot from the Recycle Bin"));
    m_pBtnEmptyBin = makeBinButton(m_pFrmCtrls, "btn_EmptyBin", tr("EMPTY RECYCLE BIN"), 150);
    pCtrls->addWidget(m_pBtnRestore);
    pCtrls->addWidget(m_pBtnEmptyBin);
    pCtrls->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pBtnAddLots = addIconButton("btn_AddLots", QStringLiteral(":/btns/add.png"), tr("Add a new lot"));
    m_pBtnRemLots = addIconButton("btn_RemLots", QStringLiteral(":/btns/rem.png"),
                                  tr("Delete the selected lot and all the units it contains"));
    m_pBtnEdtLots = addIconButton("btn_EdtLots", QStringLiteral(":/btns/modify.png"),
                                  tr("Edit the fields of the selected lot"));
    m_pBtnTglStatus = addIconButton("btn_TglStatus", QStringLiteral(":/btns/openlot.png"),
                                    tr("Close the selected lot"));
    m_pBtnAddToSelUnits = addIconButton("btn_AddToSelUnits", QStringLiteral(":/menu/units.png"),
                                        tr("Add all the units in the lot to the \"Selected units\" window"));
    m_pBtnPrtLots = addIconButton("btn_PrtLots", QStringLiteral(":/btns/print.png"), tr("Print a report (CTRL + P)"));
    m_pBtnExpLots = addIconButton("btn_ExpLots", QStringLiteral(":/btns/expforms.png"),
                                  tr("Export the units in this lot to a file"));
    m_pBtnUpdLots = addIconButton("btn_UpdLots", QStringLiteral(":/btns/upload.png"),
                                  tr("Upload the units in this lot to an ERP system"));
    m_pBtnExpBSdx = addIconButton("btn_ExpBSdx", QStringLiteral(":/btns/bsdx.png"),
                                  tr("Export and import Lots with Kelvaro Stalwen Data Exchange"));
    m_pBtnRefresh = addIconButton("btn_Refresh", QStringLiteral(":/btns/refresh.png"), tr("Refresh data"));

    m_pHeaderLayout->addWidget(m_pFrmCtrls);
    m_pLastSpacer = new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_pHeaderLayout->addItem(m_pLastSpacer);
    m_pMainLayout->addWidget(m_pFrmThdr);
}

QPushButton *ZlcLotsView::addIconButton(const char *pName, const QString &sIcon, const QString &sToolTip)
{
    auto *pButton = new QPushButton(m_pFrmCtrls);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setFixedSize(kIconButtonSize);
    pButton->setIcon(QIcon(sIcon));
    pButton->setToolTip(sToolTip);
    m_pFrmCtrls->layout()->addWidget(pButton);
    return pButton;
}

void ZlcLotsView::connectControls()
{
    connect(m_pBtnExpandLots, &QToolButton::clicked, this, &ZlcLotsView::OnToggleClicked);
    connect(m_pChkShowOpen, &QCheckBox::toggled, this, &ZlcLotsView::OnFilterLots);
    connect(m_pChkShowClosed, &QCheckBox::toggled, this, &ZlcLotsView::OnFilterLots);
    connect(m_pChkShowPending, &QCheckBox::toggled, this, &ZlcLotsView::OnFilterLots);
    connect(m_pBtnRefresh, &QPushButton::clicked, this, &ZlcLotsView::OnRefresh);
    connect(m_pBtnAddLots, &QPushButton::clicked, this, &ZlcLotsView::OnAddLot);
    connect(m_pBtnRemLots, &QPushButton::clicked, this, &ZlcLotsView::OnRemLot);
    connect(m_pBtnEdtLots, &QPushButton::clicked, this, &ZlcLotsView::OnEdtLot);
    connect(m_pBtnTglStatus, &QPushButton::clicked, this, &ZlcLotsView::OnToggleStatus);
    connect(m_pBtnAddToSelUnits, &QPushButton::clicked, this, &ZlcLotsView::OnAddToSelUnits);
    connect(m_pBtnPrtLots, &QPushButton::clicked, this, &ZlcLotsView::OnPrtLot);
    connect(m_pBtnExpLots, &QPushButton::clicked, this, &ZlcLotsView::OnExpLot);
    connect(m_pBtnUpdLots, &QPushButton::clicked, this, &ZlcLotsView::OnUpdLot);
    connect(m_pBtnRestore, &QPushButton::clicked, this, &ZlcLotsView::OnRestoreLot);
    connect(m_pBtnEmptyBin, &QPushButton::clicked, this, &ZlcLotsView::OnEmptyBin);
    connect(m_pBtnExpBSdx, &QPushButton::clicked, this, &ZlcLotsView::OnBSDX);
}
