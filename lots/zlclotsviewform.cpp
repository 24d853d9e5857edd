// The lots pane's form: the header line of filters and buttons over the
// frame that holds the grid.
#include "lots/zlclotsview.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/zlcpaneform.h"

namespace {

const QSize kFormSize(1643, 249);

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

    m_pMainLayout = ZlcPaneForm::createMainLayout(this, "lay_LotsMainLayout");
    buildHeader();

    m_pFrmMain = ZlcPaneForm::addMainFrame(m_pMainLayout, "frm_Lots", &m_pFrmLots);
    auto *pLotsLayout = new QVBoxLayout(m_pFrmLots);
    pLotsLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    pLotsLayout->setSpacing(6);
    pLotsLayout->setContentsMargins(8, 0, 4, 4);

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
    const ZlcPaneForm::Header header = ZlcPaneForm::createHeader(this, "btn_ExpandLots", tr("LOTS"), 6);
    m_pFrmThdr = header.pFrame;
    m_pHeaderLayout = header.pLayout;
    m_pHeaderLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_pBtnExpandLots = header.pToggle;
    m_pFrmCtrls = header.pCtrls;
    QHBoxLayout *pCtrls = ZlcPaneForm::createControlsRow(m_pFrmCtrls);
    pCtrls->setObjectName(QStringLiteral("horizontalLayout_2"));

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
    addLotButtons();

    m_pLastSpacer = ZlcPaneForm::finishHeader(header, m_pMainLayout);
}

void ZlcLotsView::addLotButtons()
{
    static const ZlcPaneForm::IconButton<ZlcLotsView> buttons[] = {
        {&ZlcLotsView::m_pBtnAddLots, "btn_AddLots", ":/btns/add.png", QT_TR_NOOP("Add a new lot")},
        {&ZlcLotsView::m_pBtnRemLots, "btn_RemLots", ":/btns/rem.png",
         QT_TR_NOOP("Delete the selected lot and all the units it contains")},
        {&ZlcLotsView::m_pBtnEdtLots, "btn_EdtLots", ":/btns/modify.png",
         QT_TR_NOOP("Edit the fields of the selected lot")},
        {&ZlcLotsView::m_pBtnTglStatus, "btn_TglStatus", ":/btns/openlot.png", QT_TR_NOOP("Close the selected lot")},
        {&ZlcLotsView::m_pBtnAddToSelUnits, "btn_AddToSelUnits", ":/menu/units.png",
         QT_TR_NOOP("Add all the units in the lot to the \"Selected units\" window")},
        {&ZlcLotsView::m_pBtnPrtLots, "btn_PrtLots", ":/btns/print.png", QT_TR_NOOP("Print a report (CTRL + P)")},
        {&ZlcLotsView::m_pBtnExpLots, "btn_ExpLots", ":/btns/expforms.png",
         QT_TR_NOOP("Export the units in this lot to a file")},
        {&ZlcLotsView::m_pBtnUpdLots, "btn_UpdLots", ":/btns/upload.png",
         QT_TR_NOOP("Upload the units in this lot to an ERP system")},
        {&ZlcLotsView::m_pBtnExpBSdx, "btn_ExpBSdx", ":/btns/bsdx.png",
         QT_TR_NOOP("Export and import Lots with Kelvaro Stalwen Data Exchange")},
        {&ZlcLotsView::m_pBtnRefresh, "btn_Refresh", ":/btns/refresh.png", QT_TR_NOOP("Refresh data")},
    };
    ZlcPaneForm::addIconButtons(this, m_pFrmCtrls, buttons);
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
