// The form of an image session page: the filter bar, the image table, the
// selected image with the restore command, and the bottom bar with "Close".

#include "server/zlbsessionview.h"

#include "server/zlbconsoleforms.h"
#include "widgets/zlxheaderview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Forms = ZlbConsoleForms;

namespace {

// The colour is bound to the object name so that it paints this frame alone; a plain QFrame rule
// would also colour the labels inside, since QLabel derives from QFrame. "frm_Bottom" with
// "#E6E6E6" gives QFrame#frm_Bottom { background-color: #E6E6E6; }, which matches as long as the
// frame's object name equals sName.
QFrame *sheetFrame(const QString &sName, const char *pColour, QWidget *pParent)
{
    return Forms::frame(
        sName, QStringLiteral("QFrame#%1 { background-color: %2; }").arg(sName, QLatin1String(pColour)), pParent);
}

} // namespace

// Stacks the four strips without gaps or margins, so their background colours meet. No signal is
// connected and no image is loaded here. setUpTable() must come after buildImages(), which creates
// the m_pTblImages it configures.
void ZlbSessionView::buildForm()
{
    setObjectName(QStringLiteral("ZlbSessionView"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildFilterBar());
    // The stretch of 1 is given to the image table alone, so extra window height goes to the list.
    layout->addWidget(buildImages(), 1);
    layout->addWidget(buildCommands());
    layout->addWidget(buildBottom());
    setUpTable();
}

QWidget *ZlbSessionView::buildFilterBar()
{
    QFrame *bar = sheetFrame(QStringLiteral("frm_ImgFilter"), "#CCE0EF", this);
    bar->setMinimumHeight(34);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 4, 10, 4);
    m_pCmbCategory = Forms::readOnlyCombo(QStringLiteral("cmb_Category"), bar);
    m_pCmbManuf = Forms::readOnlyCombo(QStringLiteral("cmb_Manuf"), bar);
    m_pCmbModel = Forms::readOnlyCombo(QStringLiteral("cmb_Model"), bar);
    // Ties each caption to its combo so that one loop lays out the three pairs. The pointers are
    // copied into the array, so the combos have to be created before it.
    const struct {
        const char *label;
        const char *text;
        QComboBox *combo;
    } filters[] = {{"lbl_ProductType", "Product Type:", m_pCmbCategory},
                   {"lbl_Manufacturer", "Manufacturer:", m_pCmbManuf},
                   {"lbl_Model", "Model:", m_pCmbModel}};
    for (const auto &filter : filters) {
        layout->addWidget(Forms::textLabel(QLatin1String(filter.label), QLatin1String(filter.text), bar));
        filter.combo->setMinimumWidth(160);
        layout->addWidget(filter.combo);
        layout->addSpacing(12);
    }
    layout->addStretch();
    return bar;
}

QWidget *ZlbSessionView::buildImages()
{
    QFrame *frame = sheetFrame(QStringLiteral("frm_Images"), "white", this);
    auto *layout = new QVBoxLayout(frame);
    m_pTblImages = new QTableView(frame);
    m_pTblImages->setObjectName(QStringLiteral("tbl_Images"));
    layout->addWidget(m_pTblImages);
    return frame;
}

// Sets up selection, header and sorting on the view without attaching a model. A click selects one
// whole row, and cells cannot be edited in place.
void ZlbSessionView::setUpTable()
{
    m_pTblImages->setFont(Forms::textFont());
    m_pTblImages->setShowGrid(false);
    m_pTblImages->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTblImages->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTblImages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *header = new ZlxHeaderView(m_pTblImages, QList<int>());
    // A plain QHeaderView starts with movable and clickable sections off, and without clickable
    // ones the user could not sort by clicking a column.
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setStyleSheet(QStringLiteral("::section { height: 20px; color: #757575; background: #EFEFEF; }"));
    header->setFixedHeight(23);
    m_pTblImages->setHorizontalHeader(header);
    // Listed by ID until the user sorts otherwise.
    header->setSortIndicator(0, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    // Enabling sorting applies the header's current indicator at once, so column 0 ascending has
    // to be set before this call.
    m_pTblImages->setSortingEnabled(true);
    m_pTblImages->verticalHeader()->hide();
    // The vertical header still governs row heights while hidden, so this gives 20-pixel rows.
    m_pTblImages->verticalHeader()->setDefaultSectionSize(20);
}

// Splits the strip into two halves of equal stretch: the selected image and its buttons on the
// left, the restore command and its conditions on the right. The inner frames are given no colour
// here, so the white rule of frm_ImgCmds, bound to that name, does not apply to them directly.
QWidget *ZlbSessionView::buildCommands()
{
    QFrame *frame = sheetFrame(QStringLiteral("frm_ImgCmds"), "white", this);
    frame->setMinimumHeight(168);
    auto *layout = new QHBoxLayout(frame);

    auto *restore = new QFrame(frame);
    restore->setObjectName(QStringLiteral("frm_Restore"));
    auto *restoreLayout = new QVBoxLayout(restore);
    restoreLayout->addWidget(Forms::heading(QStringLiteral("lbl_SImage"), QStringLiteral("SELECTED IMAGE"), restore));
    // Starts as "None" to agree with m_nSelectedImage, which starts at 0.
    m_pLblImageNameVal = Forms::textLabel(QStringLiteral("lbl_ImageNameVal"), QStringLiteral("None"), restore);
    restoreLayout->addWidget(m_pLblImageNameVal);
    auto *buttons = new QHBoxLayout;
    m_pBtnActivate = Forms::pushButton(QStringLiteral("btn_Activate"), QStringLiteral("Activate"), restore,
                                       QStringLiteral("Activate / Deactivate selected image for current session"));
    m_pBtnDelete = Forms::pushButton(QStringLiteral("btn_Delete"), QStringLiteral("Delete  "), restore,
                                     QStringLiteral("Delete selected image"));
    buttons->addWidget(m_pBtnActivate);
    buttons->addWidget(m_pBtnDelete);
    buttons->addStretch();
    restoreLayout->addLayout(buttons);
    restoreLayout->addStretch();
    layout->addWidget(restore, 1);

    auto *command = new QFrame(frame);
    command->setObjectName(QStringLiteral("frm_Command"));
    // Column 0 holds captions and column 1 controls, in rows 1 to 3; the heading in row 0 spans
    // both columns and the button sits in row 4.
    auto *grid = new QGridLayout(command);
    grid->addWidget(
        Forms::heading(QStringLiteral("label"), QStringLiteral("SEND RESTORE COMMAND TO THE CLIENTS"), command), 0, 0,
        1, 2);
    grid->addWidget(Forms::textLabel(QStringLiteral("lbl_EraseDrivesFirst"),
                                     QStringLiteral("Erase the drives before restoring:"), command),
                    1, 0);
    m_pCmbEraseFilter = Forms::readOnlyCombo(QStringLiteral("cmb_EraseFilter"), command);
    grid->addWidget(m_pCmbEraseFilter, 1, 1);
    grid->addWidget(Forms::textLabel(QStringLiteral("lbl_FilterByUser"),
                                     QStringLiteral("Send only if this user is logged-in:"), command),
                    2, 0);
    m_pCmbUserFilter = Forms::readOnlyCombo(QStringLiteral("cmb_UserFilter"), command);
    grid->addWidget(m_pCmbUserFilter, 2, 1);
    // Created without text, like the check box beside it, so row 3 has no wording until one of
    // them is given some.
    m_pLblName = Forms::textLabel(QStringLiteral("lbl_Name"), QString(), command);
    grid->addWidget(m_pLblName, 3, 0);
    m_pChkNameFilter = new QCheckBox(command);
    m_pChkNameFilter->setObjectName(QStringLiteral("chk_NameFilter"));
    m_pChkNameFilter->setStyleSheet(QStringLiteral("QCheckBox#chk_NameFilter { color: gray; }"));
    grid->addWidget(m_pChkNameFilter, 3, 1);
    m_pBtnRestore = Forms::pushButton(QStringLiteral("btn_Restore"), QStringLiteral("Restore"), command,
                                      QStringLiteral("Restore selected image to all connected clients"));
    grid->addWidget(m_pBtnRestore, 4, 1, Qt::AlignRight);
    layout->addWidget(command, 1);
    return frame;
}

// The stretch is added before the button, which pushes Close to the right edge.
QWidget *ZlbSessionView::buildBottom()
{
    QFrame *bar = sheetFrame(QStringLiteral("frm_Bottom"), "#E6E6E6", this);
    bar->setMinimumHeight(27);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 2, 10, 2);
    layout->addStretch();
    m_pBtnClose = Forms::pushButton(QStringLiteral("btn_Close"), QStringLiteral("Close"), bar,
                                    QStringLiteral("Close image session"));
    layout->addWidget(m_pBtnClose);
    return bar;
}
