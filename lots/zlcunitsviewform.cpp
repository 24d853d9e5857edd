// The units pane's form: the header line of filters and buttons over the
// frame that holds the grid.
#include "lots/zlcunitsview.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QSize kFormSize(812, 240);
const QSize kIconButtonSize(30, 22);

QCheckBox *makeFilterBox(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pBox = new QCheckBox(sText, pParent);
    pBox->setObjectName(QLatin1String(pName));
    pBox->setFixedSize(100, 23);
    return pBox;
}

} // namespace

void ZlcUnitsView::buildForm()
{
    setObjectName(QStringLiteral("ZlcUnitsView"));
    setWindowTitle(tr("Units"));
    resize(kFormSize);

    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setObjectName(QStringLiteral("lay_UnitsMainLayout"));
    m_pMainLayout->setSpacing(2);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);

    buildHeader();

    m_pFrmMain = new QFrame(this);
    m_pFrmMain->setObjectName(QStringLiteral("frm_Main"));
    m_pFrmMain->setFrameShape(QFrame::NoFrame);
    auto *pMainGrid = new QGridLayout(m_pFrmMain);
    pMainGrid->setObjectName(QStringLiteral("gridLayout"));
    pMainGrid->setSpacing(6);
    pMainGrid->setContentsMargins(4, 1, 4, 4);
    m_pFrmUnits = new QFrame(m_pFrmMain);
    m_pFrmUnits->setObjectName(QStringLiteral("frm_Units"));
    auto *pUnitsLayout = new QHBoxLayout(m_pFrmUnits);
    pUnitsLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    pUnitsLayout->setSpacing(6);
    pUnitsLayout->setContentsMargins(8, 0, 4, 4);
    pMainGrid->addWidget(m_pFrmUnits, 0, 0);
    m_pMainLayout->addWidget(m_pFrmMain);
}

void ZlcUnitsView::buildHeader()
{
    m_pFrmThdr = new QFrame(this);
    m_pFrmThdr->setObjectName(QStringLiteral("frm_Thdr"));
    m_pFrmThdr->setFixedHeight(31);
    m_pFrmThdr->setFrameShape(QFrame::NoFrame);
    m_pHeaderLayout = new QHBoxLayout(m_pFrmThdr);
    m_pHeaderLayout->setSpacing(6);
    m_pHeaderLayout->setContentsMargins(10, 6, 8, 0);

    m_pBtnExpandUnits = new QToolButton(m_pFrmThdr);
    m_pBtnExpandUnits->setObjectName(QStringLiteral("btn_ExpandUnits"));
    m_pBtnExpandUnits->setFixedSize(100, 17);
    m_pBtnExpandUnits->setStyleSheet(QStringLiteral("color: #0063B1;"));
    m_pBtnExpandUnits->setIconSize(QSize(12, 12));
    m_pBtnExpandUnits->setCheckable(true);
    m_pBtnExpandUnits->setChecked(true);
    m_pBtnExpandUnits->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pBtnExpandUnits->setArrowType(Qt::DownArrow);
    m_pBtnExpandUnits->setText(tr("UNITS"));
    m_pHeaderLayout->addWidget(m_pBtnExpandUnits);

    m_pFrmCtrls = new QFrame(m_pFrmThdr);
    m_pFrmCtrls->setObjectName(QStringLiteral("frm_Ctrls"));
    m_pFrmCtrls->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *pCtrls = new QHBoxLayout(m_pFrmCtrls);
    pCtrls->setSpacing(6);
    pCtrls->setContentsMargins(0, 0, 0, 0);

    m_pChkShowAudited = makeFilterBox(m_pFrmCtrls, "chk_ShowAudited", tr("Audited"));
    m_pChkShowPending = makeFilterBox(m_pFrmCtrls, "chk_Show_Pending", tr("Pending"));
    pCtrls->addWidget(m_pChkShowAudited);
    pCtrls->addWidget(m_pChkShowPending);
    pCtrls->addItem(new QSpacerItem(321, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pBtnRestore = new QPushButton(tr("RESTORE SELECTED UNITS"), m_pFrmCtrls);
    m_pBtnRestore->setObjectName(QStringLiteral("btn_Restore"));
    m_pBtnRestore->setMinimumWidth(200);
    m_pBtnRestore->setStyleSheet(QStringLiteral("Color:green;"));
    m_pBtnRestore->setToolTip(tr("Restore the selected Units from the Recycle Bin"));
    pCtrls->addWidget(m_pBtnRestore);
    pCtrls->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pBtnAddBlankUnits = addIconButton("btn_AddBlankUnits", QStringLiteral(":/btns/add.png"),
                                        tr("Add more blank units to the lot selected above"));
    m_pBtnAddPredefUnits = addIconButton("btn_AddPredefUnits", QStringLiteral(":/btns/unitsd.png"),
                                         tr("Add units with predefined values to the lot selected above"));
    m_pBtnRemUnits = addIconButton("btn_RemUnits", QStringLiteral(":/btns/rem.png"),
                                   tr("Delete the selected unit(s) from the database"));
    m_pBtnAddToSelUnits = addIconButton("btn_AddToSelUnits", QStringLiteral(":/menu/units.png"),
                                        tr("Add the selected unit(s) to the \"Selected units\" window"));
    m_pBtnPrtUnits = addIconButton("btn_PrtUnits", QStringLiteral(":/btns/print.png"),
                                   tr("Print a label or report (CTRL + K)"));
    m_pBtnPrtLabel = addIconButton("btn_PrtLabel", QStringLiteral(":/btns/label.png"),
                                   tr("Print a label without preview (CTRL + L)"));
    m_pBtnRefresh = addIconButton("btn_Refresh", QStringLiteral(":/btns/refresh.png"), tr("Refresh data"));

    m_pHeaderLayout->addWidget(m_pFrmCtrls);
    m_pHeaderSpacer = new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_pHeaderLayout->addItem(m_pHeaderSpacer);
    m_pMainLayout->addWidget(m_pFrmThdr);
}

QPushButton *ZlcUnitsView::addIconButton(const char *pName, const QString &sIcon, const QString &sToolTip)
{
    auto *pButton = new QPushButton(m_pFrmCtrls);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setFixedSize(kIconButtonSize);
    pButton->setIcon(QIcon(sIcon));
    pButton->setToolTip(sToolTip);
    m_pFrmCtrls->layout()->addWidget(pButton);
    return pButton;
}

void ZlcUnitsView::connectControls()
{
    connect(m_pBtnExpandUnits, &QToolButton::clicked, this, &ZlcUnitsView::OnToggleClicked);
    connect(m_pChkShowAudited, &QCheckBox::clicked, this, &ZlcUnitsView::OnFilterUnits);
    connect(m_pChkShowPending, &QCheckBox::clicked, this, &ZlcUnitsView::OnFilterUnits);
    connect(m_pBtnAddBlankUnits, &QPushButton::clicked, this, &ZlcUnitsView::OnAddBlankUnits);
    connect(m_pBtnAddToSelUnits, &QPushButton::clicked, this, &ZlcUnitsView::OnAddToSelUnits);
    connect(m_pBtnPrtUnits, &QPushButton::clicked, this, &ZlcUnitsView::OnPrtUnit);
    connect(m_pBtnPrtLabel, &QPushButton::clicked, this, &ZlcUnitsView::OnPrtLabel);
    connect(m_pBtnRefresh, &QPushButton::clicked, this, &ZlcUnitsView::OnRefreshUnits);
    connect(m_pBtnRemUnits, &QPushButton::clicked, this, QOverload<>::of(&ZlcUnitsView::OnRemUnits));
    connect(m_pBtnRestore, &QPushButton::clicked, this, QOverload<>::of(&ZlcUnitsView::OnRestoreUnits));
}
