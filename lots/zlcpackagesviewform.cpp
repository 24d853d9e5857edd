// The packages tab's form: the filter and button line over the content,
// which splits into the two grids on the left and the pictures on the right.
#include "lots/zlcpackagesview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/zlcpaneform.h"
#include "widgets/zlxdialogsize.h"

namespace {

// Builds the tab's widgets and layouts in code and keeps the ones needed later in members.
// buildForm drives the work: it places the top line, then nests a vertical splitter for the two
// grids inside a horizontal one that also holds the pictures. The table frames receive only empty
// layouts here, ready for the grids. Qt's parent links own every widget, so nothing is deleted by
// hand. The build is meant to run once per view, as a widget accepts only one top layout.
const char kCaptionStyle[] = "color: #0063B1;";

// When the parent is a QSplitter, the new frame becomes its next pane at once, without an
// addWidget call. The order in which frames are created therefore sets the order of the panes.
QFrame *makeFrame(QWidget *pParent, const char *pName, QFrame::Shape shape = QFrame::NoFrame)
{
    auto *pFrame = new QFrame(pParent);
    pFrame->setObjectName(QLatin1String(pName));
    pFrame->setFrameShape(shape);
    return pFrame;
}

// Only the height is fixed here; the width is left to keepTextWhole, which receives minWidth as
// its lower bound.
QLabel *makeCaption(QWidget *pParent, const char *pName, const QString &sText, int minWidth)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setFixedHeight(23);
    pLabel->setStyleSheet(QLatin1String(kCaptionStyle));
    ZlxDialogSize::keepTextWhole(pLabel, minWidth);
    return pLabel;
}

// The width of 60 is a minimum only, so a longer translated text can still widen the box, while
// the height stays at 23.
QCheckBox *makeStatusBox(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pBox = new QCheckBox(sText, pParent);
    pBox->setObjectName(QLatin1String(pName));
    pBox->setMinimumSize(60, 23);
    pBox->setFixedHeight(23);
    pBox->setStyleSheet(QLatin1String(kCaptionStyle));
    return pBox;
}

// The text shows as long as the label has no pixmap, since setting one replaces it. The expanding
// policy lets the labels share the spare room as the pane grows, down to 200 by 200 each.
QLabel *makePictureFrame(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setMinimumSize(200, 200);
    pLabel->setFrameShape(QFrame::Box);
    pLabel->setAlignment(Qt::AlignCenter);
    pLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return pLabel;
}

} // namespace

void ZlcPackagesView::buildForm()
{
    setObjectName(QStringLiteral("ZlcPackagesView"));
    resize(1108, 552);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    // Added first, so the button line sits above the content frame, which joins the same layout at
    // the end.
    pLayout->addWidget(buildTopButtons());

    QFrame *pContent = makeFrame(this, "frm_Content");
    pContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *pContentGrid = new QGridLayout(pContent);
    pContentGrid->setObjectName(QStringLiteral("gridLayout_2"));
    pContentGrid->setContentsMargins(0, 0, 0, 0);
    spl_Horizontal = new QSplitter(Qt::Horizontal, pContent);
    spl_Horizontal->setObjectName(QStringLiteral("spl_Horizontal"));
    // Keeps a pane from being dragged down to nothing, which would hide it with no obvious way
    // back. The vertical splitter is set the same way.
    spl_Horizontal->setChildrenCollapsible(false);
    pContentGrid->addWidget(spl_Horizontal);

    // Created before the picture frame, so the grids take the left pane of the horizontal
    // splitter.
    QFrame *pGrids = makeFrame(spl_Horizontal, "frm_Grids");
    auto *pGridsLayout = new QGridLayout(pGrids);
    pGridsLayout->setObjectName(QStringLiteral("gridLayout_5"));
    pGridsLayout->setContentsMargins(0, 0, 0, 0);
    spl_Main = new QSplitter(Qt::Vertical, pGrids);
    spl_Main->setObjectName(QStringLiteral("spl_Main"));
    spl_Main->setChildrenCollapsible(false);
    pGridsLayout->addWidget(spl_Main);

    // The first pane of the vertical splitter, which puts the packages above the units.
    QFrame *pPackages = makeFrame(spl_Main, "frm_Packages", QFrame::StyledPanel);
    auto *pPackagesLayout = new QVBoxLayout(pPackages);
    pPackagesLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    pPackagesLayout->setSpacing(2);
    pPackagesLayout->setContentsMargins(0, 0, 0, 0);
    frm_TblPackages = makeFrame(pPackages, "frm_TblPackages", QFrame::StyledPanel);
    frm_TblPackages->setMinimumHeight(100);
    // Attached to the frame but left empty; whatever is added to this layout later fills the frame
    // inside these margins.
    auto *pTblPackages = new QGridLayout(frm_TblPackages);
    pTblPackages->setObjectName(QStringLiteral("gridLayout_4"));
    pTblPackages->setSpacing(6);
    pTblPackages->setContentsMargins(12, 1, 8, 8);
    pPackagesLayout->addWidget(frm_TblPackages);

    QFrame *pUnits = makeFrame(spl_Main, "frm_Units", QFrame::StyledPanel);
    auto *pUnitsLayout = new QVBoxLayout(pUnits);
    pUnitsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    pUnitsLayout->setSpacing(2);
    pUnitsLayout->setContentsMargins(0, 0, 0, 0);
    // The header goes in before the table frame, so the units' buttons stay above their grid.
    pUnitsLayout->addWidget(buildUnitsHeader(pUnits));
    frm_TblUnits = makeFrame(pUnits, "frm_TblUnits", QFrame::StyledPanel);
    frm_TblUnits->setMinimumHeight(100);
    auto *pTblUnits = new QGridLayout(frm_TblUnits);
    pTblUnits->setObjectName(QStringLiteral("gridLayout_3"));
    pTblUnits->setSpacing(6);
    pTblUnits->setContentsMargins(12, 1, 8, 8);
    pUnitsLayout->addWidget(frm_TblUnits);

    // Must come after the grids frame: creating it earlier would move the pictures to the left
    // pane.
    frm_Pictures = buildPictureFrame(spl_Horizontal);
    pLayout->addWidget(pContent);
}

QFrame *ZlcPackagesView::buildTopButtons()
{
    QFrame *pFrame = makeFrame(this, "frm_BtnsTop");
    // With a top margin of 6 and none at the bottom, 25 of the 31 pixels remain, enough for the
    // controls of height 23.
    pFrame->setFixedHeight(31);
    auto *pLayout = new QHBoxLayout(pFrame);
    pLayout->setObjectName(QStringLiteral("horizontalLayout"));
    pLayout->setSpacing(6);
    pLayout->setContentsMargins(12, 6, 8, 0);

    pLayout->addWidget(makeCaption(pFrame, "lbl_Pckg", tr("Packages"), 60));
    chk_ShowOpen = makeStatusBox(pFrame, "chk_ShowOpen", tr("Open"));
    pLayout->addWidget(chk_ShowOpen);
    chk_ShowClosed = makeStatusBox(pFrame, "chk_ShowClosed", tr("Closed"));
    pLayout->addWidget(chk_ShowClosed);
    pLayout->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pLayout->addWidget(makeCaption(pFrame, "label", tr("Packages containing units of this lot:"), 190));
    cmb_Lots = new QComboBox(pFrame);
    cmb_Lots->setObjectName(QStringLiteral("cmb_Lots"));
    cmb_Lots->setMinimumSize(200, 23);
    cmb_Lots->setMaximumSize(500, 23);
    cmb_Lots->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The combo box is made editable only to obtain a line edit, which is then set read-only: the
    // user picks a lot from the list but cannot type one. The order matters, because lineEdit()
    // returns null until the box is editable.
    cmb_Lots->setEditable(true);
    cmb_Lots->lineEdit()->setReadOnly(true);
    pLayout->addWidget(cmb_Lots);
    // Takes up the spare width, so what follows is pushed towards the right edge.
    pLayout->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Each entry ties a button member to its object name, icon and hint. QT_TR_NOOP only marks the
    // hint for the translation tools and leaves the source text in this static table, so the
    // actual translation has to happen when the buttons are made.
    static const ZlcPaneForm::IconButton<ZlcPackagesView> buttons[] = {
        {&ZlcPackagesView::btn_AddPck, "btn_AddPck", ":/btns/add.png", QT_TR_NOOP("Add a new package")},
        {&ZlcPackagesView::btn_EdtPck, "btn_EdtPck", ":/btns/modify.png", QT_TR_NOOP("Edit the package")},
        {&ZlcPackagesView::btn_DelPck, "btn_DelPck", ":/btns/rem.png", QT_TR_NOOP("Delete the package")},
        {&ZlcPackagesView::btn_TglStatusPck, "btn_TglStatusPck", ":/btns/openlot.png",
         QT_TR_NOOP("Close the package")},
        {&ZlcPackagesView::btn_PrtPck, "btn_PrtPck", ":/btns/print.png", QT_TR_NOOP("Print a report (CTRL + P)")},
        {&ZlcPackagesView::btn_ExpPck, "btn_ExpPck", ":/btns/expforms.png",
         QT_TR_NOOP("Export the units in the package to a file")},
        {&ZlcPackagesView::btn_RefreshPackages, "btn_RefreshPackages", ":/btns/refresh.png",
         QT_TR_NOOP("Refresh data")},
    };
    ZlcPaneForm::addIconButtons(this, pFrame, buttons);
    // Created after the icon buttons and appended to the end of the line.
    chk_ShowPictures = new QCheckBox(tr("Show pictures"), pFrame);
    chk_ShowPictures->setObjectName(QStringLiteral("chk_ShowPictures"));
    chk_ShowPictures->setFixedHeight(23);
    pLayout->addWidget(chk_ShowPictures);
    return pFrame;
}

QFrame *ZlcPackagesView::buildUnitsHeader(QWidget *pParent)
{
    QFrame *pFrame = makeFrame(pParent, "frm_BtnsUnits", QFrame::StyledPanel);
    pFrame->setFixedHeight(31);
    auto *pLayout = new QHBoxLayout(pFrame);
    pLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    pLayout->setSpacing(6);
    pLayout->setContentsMargins(12, 6, 8, 0);
    // A minimum of 0 sets no lower bound, as this caption stands alone at the left of its line.
    QLabel *pCaption = makeCaption(pFrame, "lbl_Units", tr("Units"), 0);
    pLayout->addWidget(pCaption);
    // The 616 is only a preferred width; the expanding policy lets the spacer grow or shrink with
    // the pane.
    pLayout->addSpacerItem(new QSpacerItem(616, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    static const ZlcPaneForm::IconButton<ZlcPackagesView> buttons[] = {
        {&ZlcPackagesView::btn_RemUnit, "btn_RemUnit", ":/btns/rem.png",
         QT_TR_NOOP("Remove the selected unit from the package")},
        {&ZlcPackagesView::btn_RefreshUnits, "btn_RefreshUnits", ":/btns/refresh.png", QT_TR_NOOP("Refresh data")},
    };
    ZlcPaneForm::addIconButtons(this, pFrame, buttons);
    return pFrame;
}

QFrame *ZlcPackagesView::buildPictureFrame(QWidget *pParent)
{
    QFrame *pFrame = makeFrame(pParent, "frm_Pictures");
    pFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Two labels of 200, the gap of 10 and the left margin of 9 need 419 pixels before the
    // layout's own spacing, so both columns fit within 500.
    pFrame->setMinimumWidth(500);
    auto *pGrid = new QGridLayout(pFrame);
    pGrid->setObjectName(QStringLiteral("gridLayout"));
    pGrid->setContentsMargins(9, 0, 0, 0);
    // One name per slot. Raising kPictureSlots above four would leave null names at the end, and
    // lowering it would not compile, so the two have to change together.
    const char *const names[kPictureSlots] = {"lbl_Picture1", "lbl_Picture2", "lbl_Picture3", "lbl_Picture4"};
    for (int nSlot = 0; nSlot < kPictureSlots; ++nSlot) {
        m_slots[nSlot].pFrameLabel = makePictureFrame(pFrame, names[nSlot], tr("Picture %1").arg(nSlot + 1));
        // Slots fill a two by two square on even rows and columns, leaving the odd ones for the
        // gaps. Slot 1 lands in row 0, column 2, and slot 3 in row 2, column 2, captioned "Picture
        // 4" because captions count from one.
        pGrid->addWidget(m_slots[nSlot].pFrameLabel, (nSlot / 2) * 2, (nSlot % 2) * 2);
    }
    // These two spacers hold column 1 at a width of 10 and row 1 at a height of 10, which
    // separates the four labels whatever the size of the pane.
    pGrid->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);
    pGrid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    return pFrame;
}
