// The tab's form: the header row of quick search, saved searches and unit
// buttons over the frame that holds the grid.
#include "selection/zlcselunitsview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "core/zlcglobal.h"
#include "core/zlcpaneform.h"
#include "widgets/zlxdialogsize.h"

namespace {

// Builds the tab's widgets and ties their signals to the slots. buildForm creates the two frames,
// buildHeader fills the upper one from left to right, and addButtons appends the unit buttons from
// a table. connectControls and applySiteButtons use the member pointers set on the way, so both
// have to run after buildForm. The widgets belong to their Qt parents and go with the tab; the
// members only point to them.
struct ButtonSpec {
    QPushButton *ZlcSelUnitsView::*pButton;
    const char *pName;
    const char *pIcon;
    const char *pToolTip;
};

// At the end of the parent's row.
QPushButton *iconButton(QWidget *pParent, const char *pName, const char *pIcon, const QString &sToolTip)
{
    // The call also places the button in the parent's layout, so the parent needs its row before
    // the first button is made. The callers therefore never add icon buttons themselves.
    QPushButton *pButton = ZlcPaneForm::addIconButton(pParent, pName, QLatin1String(pIcon), sToolTip);
    pButton->setFixedSize(30, 22);
    return pButton;
}

} // namespace

void ZlcSelUnitsView::buildForm()
{
    setObjectName(QStringLiteral("ZlcSelUnitsView"));
    resize(1392, 403);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(2);
    pLayout->setContentsMargins(9, 9, 9, 9);
    // Has to precede the next line, as it creates frm_Thdr; the frame is a child of the tab by
    // then but has no place in the column until it is added.
    buildHeader();
    pLayout->addWidget(frm_Thdr);

    frm_Main = new QFrame(this);
    frm_Main->setObjectName(QStringLiteral("frm_Main"));
    // The layout stays empty here; it is installed on the frame so that the grid can be put into
    // it later.
    auto *pMainLayout = new QGridLayout(frm_Main);
    pMainLayout->setSpacing(6);
    pMainLayout->setContentsMargins(12, 1, 8, 8);
    pLayout->addWidget(frm_Main);
}

void ZlcSelUnitsView::buildHeader()
{
    frm_Thdr = new QFrame(this);
    frm_Thdr->setObjectName(QStringLiteral("frm_Thdr"));
    frm_Thdr->setMinimumHeight(31);
    // Passing the frame installs the row as its layout, which addButtons later fetches again
    // through layout(). Widgets appear in the order they are added.
    auto *pRow = new QHBoxLayout(frm_Thdr);
    pRow->setSpacing(6);
    pRow->setContentsMargins(12, 6, 8, 0);

    auto *pAddLabel = new QLabel(tr("Add units containing ... "), frm_Thdr);
    pAddLabel->setObjectName(QStringLiteral("lbl_AddUnits"));
    pAddLabel->setMinimumSize(120, 23);
    pRow->addWidget(pAddLabel);
    lne_AddUnits = new QLineEdit(frm_Thdr);
    lne_AddUnits->setObjectName(QStringLiteral("lne_AddUnits"));
    lne_AddUnits->setMinimumHeight(23);
    // The limit keeps the line from growing with the window; the spare width goes to the
    // stretching widget further on.
    lne_AddUnits->setMaximumWidth(223);
    lne_AddUnits->setToolTip(
        tr("Search for a value contained in the fields UnitID, Model, SerialNumber and AssetTag. Tick the box Devices "
           "to include the Serial of the devices in the search. You can also enter a full SQL query condition by "
           "writing: sql: followed by the condition, e.g.:  sql: LotID = 1000 and year(Audited) = 2024"));
    pRow->addWidget(lne_AddUnits);
    cbx_DeviceSerials = new QCheckBox(tr("Devices"), frm_Thdr);
    cbx_DeviceSerials->setObjectName(QStringLiteral("cbx_DeviceSerials"));
    cbx_DeviceSerials->setMinimumHeight(23);
    cbx_DeviceSerials->setToolTip(tr("Include the Serial of the devices in the search"));
    pRow->addWidget(cbx_DeviceSerials);
    // An empty widget that expands sideways and so pushes the advanced search and the buttons to
    // the right edge.
    auto *pSpace = new QWidget(frm_Thdr);
    pSpace->setObjectName(QStringLiteral("wgt_space"));
    pSpace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pRow->addWidget(pSpace);

    frm_AdvSearch = new QFrame(frm_Thdr);
    frm_AdvSearch->setObjectName(QStringLiteral("frm_AdvSearch"));
    frm_AdvSearch->setMinimumWidth(350);
    frm_AdvSearch->setMaximumWidth(600);
    // The selector names the frame because QLabel derives from QFrame: a plain QFrame rule would
    // colour the label inside as well. It matches only while the object name set above stays the
    // same.
    frm_AdvSearch->setStyleSheet(QStringLiteral("QFrame#frm_AdvSearch{background: #EEECD1}"));
    auto *pSearchRow = new QHBoxLayout(frm_AdvSearch);
    pSearchRow->setContentsMargins(15, 0, 15, 0);
    auto *pSearchLabel = new QLabel(tr("Advanced search:"), frm_AdvSearch);
    pSearchLabel->setObjectName(QStringLiteral("label"));
    pSearchLabel->setMinimumHeight(23);
    ZlxDialogSize::keepTextWhole(pSearchLabel, 87);
    pSearchRow->addWidget(pSearchLabel);
    cmb_AdvSearches = new QComboBox(frm_AdvSearch);
    cmb_AdvSearches->setObjectName(QStringLiteral("cmb_AdvSearches"));
    // An editable box can hold typed text that matches no entry, so its text alone does not prove
    // that a saved search is chosen.
    cmb_AdvSearches->setEditable(true);
    cmb_AdvSearches->setMinimumHeight(23);
    cmb_AdvSearches->setMaximumWidth(400);
    // sizePolicy() returns a copy, so the changed policy has to be set again to take effect. The
    // stretch gives the box the frame's spare width, up to its maximum of 400, while the buttons
    // keep their fixed 30.
    QSizePolicy policy = cmb_AdvSearches->sizePolicy();
    policy.setHorizontalStretch(10);
    cmb_AdvSearches->setSizePolicy(policy);
    pSearchRow->addWidget(cmb_AdvSearches);
    btn_RunAdvSearch = iconButton(frm_AdvSearch, "btn_RunAdvSearch", ":/btns/run.png",
                                  tr("Run the selected advanced search"));
    btn_EditAdvSearch = iconButton(frm_AdvSearch, "btn_EditAdvSearch", ":/btns/modify.png",
                                   tr("Edit the selected advanced search"));
    btn_NewAdvSearch = iconButton(frm_AdvSearch, "btn_NewAdvSearch", ":/btns/add.png",
                                  tr("Add a new advanced search"));
    btn_DelAdvSearch = iconButton(frm_AdvSearch, "btn_DelAdvSearch", ":/btns/rem.png",
                                  tr("Delete the selected advanced search"));
    pRow->addWidget(frm_AdvSearch);
    pRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    // Called last so that the unit buttons stand to the right of the advanced search, behind the
    // fixed gap of 20 pixels.
    addButtons(frm_Thdr);
}

// Creates the icon buttons from the table, then the two text buttons. Table order is screen order,
// so a new button needs a member, a row at the wanted place and a connection in connectControls.
void ZlcSelUnitsView::addButtons(QFrame *pHeader)
{
    // The table is static and shared by all tabs, so it holds member pointers instead of buttons
    // and untranslated texts. QT_TR_NOOP only marks a text for the translation files; tr() in the
    // loop translates it when the button is made.
    static const ButtonSpec buttons[] = {
        {&ZlcSelUnitsView::btn_Devices, "btn_Devices", ":/btns/device.png", QT_TR_NOOP("Show devices for this unit")},
        {&ZlcSelUnitsView::btn_RemUnit, "btn_RemUnit", ":/btns/cancel.png",
         QT_TR_NOOP("Remove unit from \"Selected Units\"")},
        {&ZlcSelUnitsView::btn_RemAll, "btn_RemAll", ":/btns/remall.png",
         QT_TR_NOOP("Remove all units from \"Selected Units\"")},
        {&ZlcSelUnitsView::btn_ImpList, "btn_ImpList", ":/btns/list.png",
         QT_TR_NOOP("Import lists of units created with the Android app Lumisk")},
        {&ZlcSelUnitsView::btn_ImpExcel, "btn_ImpExcel", ":/btns/import.png", QT_TR_NOOP("Import from Excel file")},
        {&ZlcSelUnitsView::btn_MoveToLot, "btn_MoveToLot", ":/btns/bsdx.png",
         QT_TR_NOOP("Move all units to a new/different Lot")},
        {&ZlcSelUnitsView::btn_PrtUnits, "btn_PrtUnits", ":/btns/print.png", QT_TR_NOOP("Print a report (CTRL + P)")},
        {&ZlcSelUnitsView::btn_PrtLabels, "btn_PrtLabels", ":/btns/label.png",
         QT_TR_NOOP("Print labels for the selected units without preview (CTRL + L)")},
        {&ZlcSelUnitsView::btn_ExpUnits, "btn_ExpUnits", ":/btns/expforms.png",
         QT_TR_NOOP("Export selected units to a file")},
        {&ZlcSelUnitsView::btn_EditClosedLots, "btn_EditClosedLots", ":/btns/modify.png",
         QT_TR_NOOP("Allow editing of closed lots")},
        {&ZlcSelUnitsView::btn_UVKFile, "btn_UVKFile", ":/btns/uvklist.png",
         QT_TR_NOOP("Generate file to manually feed Kelvaro Sorvel or Kelvaro Pressak")},
    };
    QLayout *pRow = pHeader->layout();
    for (const ButtonSpec &spec : buttons)
        this->*spec.pButton = iconButton(pHeader, spec.pName, spec.pIcon, tr(spec.pToolTip));
    btn_Devices->setMaximumSize(30, 22);

    // The two text buttons are created for every site, so their pointers are valid everywhere;
    // applySiteButtons decides whether they show. Unlike the icon buttons they have to be added to
    // the row here.
    btn_ImpPCVett = new QPushButton(tr("Import from Excel"), pHeader);
    btn_ImpPCVett->setObjectName(QStringLiteral("btn_ImpPCVett"));
    btn_ImpPCVett->setMinimumWidth(110);
    pRow->addWidget(btn_ImpPCVett);
    btn_TempExpTo3 = new QPushButton(tr("Set Export = 3"), pHeader);
    btn_TempExpTo3->setObjectName(QStringLiteral("btn_TempExpTo3"));
    pRow->addWidget(btn_TempExpTo3);
}

// Meant to run once per tab: a second call would connect everything again, and one click would
// then run its slot twice. The two text buttons are left to applySiteButtons.
void ZlcSelUnitsView::connectControls()
{
    connect(lne_AddUnits, &QLineEdit::returnPressed, this, &ZlcSelUnitsView::OnAddUnits);
    connect(btn_RunAdvSearch, &QPushButton::clicked, this, &ZlcSelUnitsView::OnRunAdvSearch);
    connect(btn_EditAdvSearch, &QPushButton::clicked, this, &ZlcSelUnitsView::OnEditAdvSearch);
    connect(btn_NewAdvSearch, &QPushButton::clicked, this, &ZlcSelUnitsView::OnNewAdvSearch);
    connect(btn_DelAdvSearch, &QPushButton::clicked, this, &ZlcSelUnitsView::OnDelAdvSearch);
    connect(btn_Devices, &QPushButton::clicked, this, &ZlcSelUnitsView::OnShowDevices);
    connect(btn_RemUnit, &QPushButton::clicked, this, &ZlcSelUnitsView::OnRemUnit);
    connect(btn_RemAll, &QPushButton::clicked, this, &ZlcSelUnitsView::OnRemAll);
    connect(btn_ImpList, &QPushButton::clicked, this, &ZlcSelUnitsView::OnImportFromList);
    connect(btn_ImpExcel, &QPushButton::clicked, this, &ZlcSelUnitsView::OnImportExcel);
    connect(btn_MoveToLot, &QPushButton::clicked, this, &ZlcSelUnitsView::OnMoveToLot);
    connect(btn_PrtUnits, &QPushButton::clicked, this, &ZlcSelUnitsView::OnPrtUnit);
    connect(btn_PrtLabels, &QPushButton::clicked, this, &ZlcSelUnitsView::OnPrtLabels);
    connect(btn_ExpUnits, &QPushButton::clicked, this, &ZlcSelUnitsView::OnExpUnit);
    connect(btn_EditClosedLots, &QPushButton::clicked, this, &ZlcSelUnitsView::OnAskEditClosedLots);
    connect(btn_UVKFile, &QPushButton::clicked, this, &ZlcSelUnitsView::OnUnitsFileForUVK);
}

// Shows and connects the two site buttons according to the main server's ID. Without the global
// object the ID is empty, matches neither prefix, and both buttons stay hidden.
void ZlcSelUnitsView::applySiteButtons()
{
    const QString sServerId = ZlcGlobal::instance() ? ZlcGlobal::instance()->mainServerId() : QString();
    // Only the beginning counts, and case matters: "PCVETT2" would match, "pcvett" would not.
    const bool bSite = sServerId.startsWith(QLatin1String("PCVETT")) || sServerId.startsWith(QLatin1String("PCXITA"));
    btn_ImpPCVett->setVisible(bSite);
    btn_TempExpTo3->setVisible(bSite);
    // Elsewhere the buttons are hidden and also left unconnected, so their slots cannot be started
    // from them.
    if (bSite) {
        connect(btn_ImpPCVett, &QPushButton::clicked, this, &ZlcSelUnitsView::OnImportPCVett);
        connect(btn_TempExpTo3, &QPushButton::clicked, this, &ZlcSelUnitsView::OnTempSetExp3);
    }
}
