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

namespace {

QFrame *sheetFrame(const QString &sName, const char *pColour, QWidget *pParent)
{
    auto *frame = new QFrame(pParent);
    frame->setObjectName(sName);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; }").arg(sName, QLatin1String(pColour)));
    return frame;
}

QLabel *textLabel(const QString &sName, const QString &sText, QWidget *pParent)
{
    auto *label = new QLabel(sText, pParent);
    label->setObjectName(sName);
    label->setFont(ZlbConsoleForms::textFont());
    return label;
}

QPushButton *pushButton(const QString &sName, const QString &sText, const QString &sTip, QWidget *pParent)
{
    auto *button = new QPushButton(sText, pParent);
    button->setObjectName(sName);
    button->setFont(ZlbConsoleForms::textFont());
    button->setToolTip(QStringLiteral("<html><head/><body><p>%1</p></body></html>").arg(sTip));
    button->setAutoDefault(false);
    return button;
}

} // namespace

void ZlbSessionView::buildForm()
{
    setObjectName(QStringLiteral("ZlbSessionView"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildFilterBar());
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
    m_pCmbCategory = ZlbConsoleForms::readOnlyCombo(QStringLiteral("cmb_Category"), bar);
    m_pCmbManuf = ZlbConsoleForms::readOnlyCombo(QStringLiteral("cmb_Manuf"), bar);
    m_pCmbModel = ZlbConsoleForms::readOnlyCombo(QStringLiteral("cmb_Model"), bar);
    const struct {
        const char *label;
        const char *text;
        QComboBox *combo;
    } filters[] = {{"lbl_ProductType", "Product Type:", m_pCmbCategory},
                   {"lbl_Manufacturer", "Manufacturer:", m_pCmbManuf},
                   {"lbl_Model", "Model:", m_pCmbModel}};
    for (const auto &filter : filters) {
        layout->addWidget(textLabel(QLatin1String(filter.label), QLatin1String(filter.text), bar));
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

void ZlbSessionView::setUpTable()
{
    m_pTblImages->setFont(ZlbConsoleForms::textFont());
    m_pTblImages->setShowGrid(false);
    m_pTblImages->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTblImages->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTblImages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *header = new ZlxHeaderView(m_pTblImages, QList<int>());
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setStyleSheet(QStringLiteral("::section { height: 20px; color: #757575; background: #EFEFEF; }"));
    header->setFixedHeight(23);
    m_pTblImages->setHorizontalHeader(header);
    // Listed by ID until the user sorts otherwise.
    header->setSortIndicator(0, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    m_pTblImages->setSortingEnabled(true);
    m_pTblImages->verticalHeader()->hide();
    m_pTblImages->verticalHeader()->setDefaultSectionSize(20);
}

QWidget *ZlbSessionView::buildCommands()
{
    QFrame *frame = sheetFrame(QStringLiteral("frm_ImgCmds"), "white", this);
    frame->setMinimumHeight(168);
    auto *layout = new QHBoxLayout(frame);

    auto *restore = new QFrame(frame);
    restore->setObjectName(QStringLiteral("frm_Restore"));
    auto *restoreLayout = new QVBoxLayout(restore);
    restoreLayout->addWidget(ZlbConsoleForms::heading(QStringLiteral("lbl_SImage"), QStringLiteral("SELECTED IMAGE"),
                                                      restore));
    m_pLblImageNameVal = textLabel(QStringLiteral("lbl_ImageNameVal"), QStringLiteral("None"), restore);
    restoreLayout->addWidget(m_pLblImageNameVal);
    auto *buttons = new QHBoxLayout;
    m_pBtnActivate = pushButton(QStringLiteral("btn_Activate"), QStringLiteral("Activate"),
                                QStringLiteral("Activate / Deactivate selected image for current session"), restore);
    m_pBtnDelete = pushButton(QStringLiteral("btn_Delete"), QStringLiteral("Delete  "),
                              QStringLiteral("Delete selected image"), restore);
    buttons->addWidget(m_pBtnActivate);
    buttons->addWidget(m_pBtnDelete);
    buttons->addStretch();
    restoreLayout->addLayout(buttons);
    restoreLayout->addStretch();
    layout->addWidget(restore, 1);

    auto *command = new QFrame(frame);
    command->setObjectName(QStringLiteral("frm_Command"));
    auto *grid = new QGridLayout(command);
    grid->addWidget(ZlbConsoleForms::heading(QStringLiteral("label"),
                                             QStringLiteral("SEND RESTORE COMMAND TO THE CLIENTS"), command),
                    0, 0, 1, 2);
    grid->addWidget(textLabel(QStringLiteral("lbl_EraseDrivesFirst"), QStringLiteral("Erase the drives before restoring:"),
                              command),
                    1, 0);
    m_pCmbEraseFilter = ZlbConsoleForms::readOnlyCombo(QStringLiteral("cmb_EraseFilter"), command);
    grid->addWidget(m_pCmbEraseFilter, 1, 1);
    grid->addWidget(textLabel(QStringLiteral("lbl_FilterByUser"), QStringLiteral("Send only if this user is logged-in:"),
                              command),
                    2, 0);
    m_pCmbUserFilter = ZlbConsoleForms::readOnlyCombo(QStringLiteral("cmb_UserFilter"), command);
    grid->addWidget(m_pCmbUserFilter, 2, 1);
    m_pLblName = textLabel(QStringLiteral("lbl_Name"), QString(), command);
    grid->addWidget(m_pLblName, 3, 0);
    m_pChkNameFilter = new QCheckBox(command);
    m_pChkNameFilter->setObjectName(QStringLiteral("chk_NameFilter"));
    m_pChkNameFilter->setStyleSheet(QStringLiteral("QCheckBox#chk_NameFilter { color: gray; }"));
    grid->addWidget(m_pChkNameFilter, 3, 1);
    m_pBtnRestore = pushButton(QStringLiteral("btn_Restore"), QStringLiteral("Restore"),
                               QStringLiteral("Restore selected image to all connected clients"), command);
    grid->addWidget(m_pBtnRestore, 4, 1, Qt::AlignRight);
    layout->addWidget(command, 1);
    return frame;
}

QWidget *ZlbSessionView::buildBottom()
{
    QFrame *bar = sheetFrame(QStringLiteral("frm_Bottom"), "#E6E6E6", this);
    bar->setMinimumHeight(27);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 2, 10, 2);
    layout->addStretch();
    m_pBtnClose = pushButton(QStringLiteral("btn_Close"), QStringLiteral("Close"), QStringLiteral("Close image session"),
                             bar);
    layout->addWidget(m_pBtnClose);
    return bar;
}
