// The units pane's form: the header line of filters and buttons over the
// frame that holds the grid.
#include "lots/zlcunitsview.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/zlcpaneform.h"

namespace {

// Only the starting size; the layouts fit the contents to whatever size the pane gets later.
const QSize kFormSize(812, 240);

// The size is fixed, so a longer translated caption does not widen the box. The parent widget owns
// the box.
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

    // The main layout has to exist before buildHeader(), which hands it to finishHeader(). The
    // header is built before the main frame so that it lies above it.
    m_pMainLayout = ZlcPaneForm::createMainLayout(this, "lay_UnitsMainLayout");
    buildHeader();

    // The call returns the outer frame and fills m_pFrmUnits through the pointer, so the layout
    // below can only be made afterwards.
    m_pFrmMain = ZlcPaneForm::addMainFrame(m_pMainLayout, "frm_Units", &m_pFrmUnits);
    auto *pUnitsLayout = new QHBoxLayout(m_pFrmUnits);
    pUnitsLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    pUnitsLayout->setSpacing(6);
    // The margins are in the order left, top, right, bottom.
    pUnitsLayout->setContentsMargins(8, 0, 4, 4);
}

void ZlcUnitsView::buildHeader()
{
    // The parts are copied into members for later use, but the header itself is still needed at
    // the end of this method, when finishHeader() closes the line.
    const ZlcPaneForm::Header header = ZlcPaneForm::createHeader(this, "btn_ExpandUnits", tr("UNITS"), 6);
    m_pFrmThdr = header.pFrame;
    m_pHeaderLayout = header.pLayout;
    m_pBtnExpandUnits = header.pToggle;
    m_pBtnExpandUnits->setIconSize(QSize(12, 12));
    m_pFrmCtrls = header.pCtrls;
    QHBoxLayout *pCtrls = ZlcPaneForm::createControlsRow(m_pFrmCtrls);

    m_pChkShowAudited = makeFilterBox(m_pFrmCtrls, "chk_ShowAudited", tr("Audited"));
    m_pChkShowPending = makeFilterBox(m_pFrmCtrls, "chk_Show_Pending", tr("Pending"));
    pCtrls->addWidget(m_pChkShowAudited);
    pCtrls->addWidget(m_pChkShowPending);
    // Widgets stand in the order they are added. This expanding spacer takes up spare width and so
    // pushes the restore and icon buttons away from the filter boxes.
    pCtrls->addItem(new QSpacerItem(321, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pBtnRestore = new QPushButton(tr("RESTORE SELECTED UNITS"), m_pFrmCtrls);
    m_pBtnRestore->setObjectName(QStringLiteral("btn_Restore"));
    m_pBtnRestore->setMinimumWidth(200);
    m_pBtnRestore->setStyleSheet(QStringLiteral("Color:green;"));
    m_pBtnRestore->setToolTip(tr("Restore the selected Units from the Recycle Bin"));
    pCtrls->addWidget(m_pBtnRestore);
    pCtrls->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Adds the icon buttons after the restore button, before the header is finished.
    addUnitButtons();

    m_pHeaderSpacer = ZlcPaneForm::finishHeader(header, m_pMainLayout);
}

void ZlcUnitsView::addUnitButtons()
{
    // Each row pairs a button member with its object name, icon and tooltip, and the member
    // pointer says where the new button is stored. QT_TR_NOOP only marks a text for the
    // translation files, so this static table keeps the source strings and is not tied to the
    // language of the first call. A new button needs a row here, a member and a connection in
    // connectControls().
    static const ZlcPaneForm::IconButton<ZlcUnitsView> buttons[] = {
        {&ZlcUnitsView::m_pBtnAddBlankUnits, "btn_AddBlankUnits", ":/btns/add.png",
         QT_TR_NOOP("Add more blank units to the lot selected above")},
        {&ZlcUnitsView::m_pBtnAddPredefUnits, "btn_AddPredefUnits", ":/btns/unitsd.png",
         QT_TR_NOOP("Add units with predefined values to the lot selected above")},
        {&ZlcUnitsView::m_pBtnRemUnits, "btn_RemUnits", ":/btns/rem.png",
         QT_TR_NOOP("Delete the selected unit(s) from the database")},
        {&ZlcUnitsView::m_pBtnAddToSelUnits, "btn_AddToSelUnits", ":/menu/units.png",
         QT_TR_NOOP("Add the selected unit(s) to the \"Selected units\" window")},
        {&ZlcUnitsView::m_pBtnPrtUnits, "btn_PrtUnits", ":/btns/print.png",
         QT_TR_NOOP("Print a label or report (CTRL + K)")},
        {&ZlcUnitsView::m_pBtnPrtLabel, "btn_PrtLabel", ":/btns/label.png",
         QT_TR_NOOP("Print a label without preview (CTRL + L)")},
        {&ZlcUnitsView::m_pBtnRefresh, "btn_Refresh", ":/btns/refresh.png", QT_TR_NOOP("Refresh data")},
    };
    ZlcPaneForm::addIconButtons(this, m_pFrmCtrls, buttons);
}

// Uses the widgets buildForm() makes, so it must run after it.
void ZlcUnitsView::connectControls()
{
    connect(m_pBtnExpandUnits, &QToolButton::clicked, this, &ZlcUnitsView::OnToggleClicked);
    // The boxes use clicked, which Qt emits for the user's action but not for setChecked(). Code
    // can therefore set a filter box without starting OnFilterUnits().
    connect(m_pChkShowAudited, &QCheckBox::clicked, this, &ZlcUnitsView::OnFilterUnits);
    connect(m_pChkShowPending, &QCheckBox::clicked, this, &ZlcUnitsView::OnFilterUnits);
    connect(m_pBtnAddBlankUnits, &QPushButton::clicked, this, &ZlcUnitsView::OnAddBlankUnits);
    connect(m_pBtnAddPredefUnits, &QPushButton::clicked, this, &ZlcUnitsView::OnAddPredefValsUnits);
    connect(m_pBtnAddToSelUnits, &QPushButton::clicked, this, &ZlcUnitsView::OnAddToSelUnits);
    connect(m_pBtnPrtUnits, &QPushButton::clicked, this, &ZlcUnitsView::OnPrtUnit);
    connect(m_pBtnPrtLabel, &QPushButton::clicked, this, &ZlcUnitsView::OnPrtLabel);
    connect(m_pBtnRefresh, &QPushButton::clicked, this, &ZlcUnitsView::OnRefreshUnits);
    // The class also has a signal OnRemUnits(QString), so the bare name would be ambiguous; the
    // empty QOverload picks the slot without arguments. The same holds for OnRestoreUnits below.
    connect(m_pBtnRemUnits, &QPushButton::clicked, this, QOverload<>::of(&ZlcUnitsView::OnRemUnits));
    connect(m_pBtnRestore, &QPushButton::clicked, this, QOverload<>::of(&ZlcUnitsView::OnRestoreUnits));
}
