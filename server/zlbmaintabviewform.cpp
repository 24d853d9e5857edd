// The form of the console's "Main" page: a fixed panel, centred, holding the
// services, the boot targets, the commands to all stations, imaging and the
// utilities, with the remote-support picture below them.

#include "server/zlbmaintabview.h"

#include "server/zlbconsoleforms.h"
#include "widgets/zlxlinkbutton.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Forms = ZlbConsoleForms;

namespace {

// The object name is set along with the text so that style sheets and lookups can address each
// link by name.
ZlxLinkButton *linkButton(const QString &sName, const QString &sText, QWidget *pParent)
{
    auto *link = new ZlxLinkButton(pParent);
    link->setObjectName(sName);
    link->setText(sText);
    link->setFont(Forms::textFont());
    return link;
}

} // namespace

// Nests two grids: an outer one that only centres the panel, and one inside the panel with three
// columns of controls above a full-width row. The part builders run in the middle, and each stores
// the widgets it creates in members.
void ZlbMaintabView::buildForm()
{
    setObjectName(QStringLiteral("ZlbMaintabView"));
    auto *outer = new QGridLayout(this);
    // The outer rows and columns hold nothing but stretch, so the spare space is split evenly
    // around the middle cell.
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);

    QFrame *panel = Forms::frame(QStringLiteral("frm_MainControl"), QString(), this);
    panel->setStyleSheet(
        QStringLiteral("QFrame#frm_MainControl { background-color: white; border: 1px solid #3AACEF;}"));
    // The panel's size is where it starts: wider fonts make it grow.
    panel->setMinimumSize(750, 370);
    outer->addWidget(panel, 1, 1);

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(24);
    // Services, imaging and utilities share the left column. The stretch at its end gathers spare
    // height below them, so the three frames stay together at the top.
    auto *left = new QVBoxLayout;
    left->addWidget(buildServices(panel));
    left->addWidget(buildImaging(panel));
    left->addWidget(buildUtilities(panel));
    left->addStretch();
    grid->addLayout(left, 0, 0);
    // Top alignment keeps these two frames at their natural height; without it they would be
    // stretched to the height of the left column.
    grid->addWidget(buildClients(panel), 0, 1, Qt::AlignTop);
    grid->addWidget(buildCommands(panel), 0, 2, Qt::AlignTop);

    m_pLblRSuppInfo = Forms::textLabel(QStringLiteral("lbl_RSuppInfo"), QString(), panel);
    m_pLblRSuppInfo->setAlignment(Qt::AlignCenter);
    // Spans all three columns, so a wide picture is not squeezed into one of them.
    grid->addWidget(m_pLblRSuppInfo, 1, 0, 1, 3);
    grid->setRowStretch(1, 1);

    // Boot targets in their order, then the commands and the way to imaging.
    QWidget *previous = nullptr;
    // Must come after the builders, since it reads the pointers they have set. The Refresh, Boot
    // options and remote-support links are left out of this explicit order.
    QList<QWidget *> chain;
    for (QRadioButton *button : qAsConst(m_lClientButtons))
        chain << button;
    chain << m_pBtnEraseAll << m_pCmbEraseMethod << m_pBtnRebootAll << m_pBtnShutdownAll << m_pCmbUserFilter
          << m_pBtnOpenImgs;
    // Each widget is linked to the one before it. The first has no predecessor, so it only starts
    // the chain.
    for (QWidget *widget : qAsConst(chain)) {
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

// Each table entry yields a caption label and a value label named after it: "lbl_ServiceSql" gets
// the partner "lbl_ServiceSqlVal". The value labels are collected in table order, so their index
// identifies the service.
QWidget *ZlbMaintabView::buildServices(QWidget *pParent)
{
    QFrame *frame = Forms::frame(QStringLiteral("frm_Services"), QString(), pParent);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(Forms::heading(QStringLiteral("lbl_Services"), QStringLiteral("SERVICES"), frame), 0, 0, 1, 2);
    const struct {
        const char *name;
        const char *caption;
    } services[] = {{"lbl_ServiceSql", "MySQL"}, {"lbl_ServicePxe", "PXE"}, {"lbl_ServiceDhcp", "DHCP"},
                    {"lbl_ServiceNfs", "NFS"}};
    int row = 1;
    for (const auto &service : services) {
        const QString name = QLatin1String(service.name);
        grid->addWidget(Forms::textLabel(name, QLatin1String(service.caption), frame), row, 0);
        QLabel *value = Forms::textLabel(name + QLatin1String("Val"), QStringLiteral("Unknown"), frame);
        // The increment belongs to the second cell: caption and value share a row, and after four
        // services the counter stands at 5, the row of the link below them.
        grid->addWidget(value, row++, 1);
        m_lServiceLabels << value;
    }
    m_pBtnRefresh = linkButton(QStringLiteral("btn_Refresh"), QStringLiteral("Refresh"), frame);
    grid->addWidget(m_pBtnRefresh, row, 0, 1, 2);
    return frame;
}

// The buttons are appended in table order, so the position in the list identifies the boot target:
// index 0 is PC Vettor, index 5 Consolo. Reordering the table changes what a position means.
QWidget *ZlbMaintabView::buildClients(QWidget *pParent)
{
    QFrame *frame = Forms::frame(QStringLiteral("frm_Clients"), QString(), pParent);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(
        Forms::heading(QStringLiteral("lbl_StartClients"), QStringLiteral("START CLIENTS IN:"), frame));
    const struct {
        const char *name;
        const char *caption;
    } clients[] = {{"rbtn_SelectPCX", "PC Vettor"}, {"rbtn_SelectHWX", "Hardware Vettor"},
                   {"rbtn_SelectMBX", "Mobile Vettor"}, {"rbtn_SelectFWX", "Ferrow"},
                   {"rbtn_SelectRZX", "Ramsift"}, {"rbtn_SelectCLX", "Consolo"}};
    for (const auto &client : clients) {
        auto *button = new QRadioButton(QLatin1String(client.caption), frame);
        button->setObjectName(QLatin1String(client.name));
        button->setFont(Forms::textFont());
        // Checking one button unchecks the others with the same parent, so they all have to be
        // created in this one frame.
        button->setAutoExclusive(true);
        layout->addWidget(button);
        m_lClientButtons << button;
    }
    m_pBtnBootOpt = linkButton(QStringLiteral("btn_BootOpt"), QStringLiteral("Boot options"), frame);
    layout->addWidget(m_pBtnBootOpt);
    return frame;
}

// Lays the commands out in two columns, with the erase method beside its button because it applies
// to that command alone. The user filter stands below all three buttons across both columns. Both
// combos are still empty when this returns.
QWidget *ZlbMaintabView::buildCommands(QWidget *pParent)
{
    QFrame *frame = Forms::frame(QStringLiteral("frm_ClientsCommands"), QString(), pParent);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(Forms::heading(QStringLiteral("lbl_SndCndToClients"),
                                             QStringLiteral("SEND A COMMAND TO THE CLIENTS"), frame),
                    0, 0, 1, 2);
    m_pBtnEraseAll = Forms::pushButton(QStringLiteral("btn_CmdEraseAll"), QStringLiteral("Erase all disks"), frame);
    m_pCmbEraseMethod = Forms::readOnlyCombo(QStringLiteral("cmb_CmdEraseMethod"), frame);
    grid->addWidget(m_pBtnEraseAll, 1, 0);
    grid->addWidget(m_pCmbEraseMethod, 1, 1);
    m_pBtnRebootAll = Forms::pushButton(QStringLiteral("btn_CmdRebootAll"), QStringLiteral("Reboot All"), frame);
    grid->addWidget(m_pBtnRebootAll, 2, 0);
    m_pBtnShutdownAll = Forms::pushButton(QStringLiteral("btn_CmdShutdownAll"), QStringLiteral("Shutdown All"), frame);
    grid->addWidget(m_pBtnShutdownAll, 3, 0);
    grid->addWidget(
        Forms::textLabel(QStringLiteral("lbl_CmdFilterByUser"), QStringLiteral("Filter by logged-in user:"), frame), 4,
        0, 1, 2);
    m_pCmbUserFilter = Forms::readOnlyCombo(QStringLiteral("cmb_CmdUserFilter"), frame);
    grid->addWidget(m_pCmbUserFilter, 5, 0, 1, 2);
    return frame;
}

// Creates the button without connecting it; this function only places it in its frame.
QWidget *ZlbMaintabView::buildImaging(QWidget *pParent)
{
    QFrame *frame = Forms::frame(QStringLiteral("frm_Images"), QString(), pParent);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(Forms::heading(QStringLiteral("lbl_Imaging"), QStringLiteral("IMAGING"), frame));
    m_pBtnOpenImgs = Forms::pushButton(QStringLiteral("btn_OpenImgs"), QStringLiteral("Open Image Session"), frame);
    layout->addWidget(m_pBtnOpenImgs);
    return frame;
}

// The link starts with the caption for switching remote support on, as no picture is shown when
// the form is new.
QWidget *ZlbMaintabView::buildUtilities(QWidget *pParent)
{
    QFrame *frame = Forms::frame(QStringLiteral("frm_Utils"), QString(), pParent);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(Forms::heading(QStringLiteral("lbl_Utilities"), QStringLiteral("UTILITIES"), frame));
    m_pBtnRmtSuppt =
        linkButton(QStringLiteral("btn_RmtSuppt"), QStringLiteral("Activate Remote Support"), frame);
    layout->addWidget(m_pBtnRmtSuppt);
    return frame;
}
