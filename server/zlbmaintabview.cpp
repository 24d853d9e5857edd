/*
 * Puts together the console's main page and ties it to the server link. Button slots build a
 * request packet and pass it to send(); the two packet slots, driven by the client's signals,
 * write what arrives into the widgets, and nothing matches an answer to its request. The
 * constructor has to run buildForm() first, because the later steps work on the widgets whose
 * pointers it stores in m_form. Two pieces of state outlast a call: the last boot-options block,
 * and the caption of the remote-support button, which doubles as the on/off flag of remote
 * support.
 */
#include "server/zlbmaintabview.h"

#include "core/zlcglobal.h"
#include "net/cnsvclient.h"
#include "server/zlbconsoleforms.h"
#include "server/zlbconsolemessages.h"
#include "server/zlbmainsrvview.h"
#include "server/zlbubooptdlg.h"
#include "widgets/zlxlinkbutton.h"
#include "widgets/zlxteardown.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Forms = ZlbConsoleForms;
namespace Msg = ZlbConsoleMessages;

namespace {

// Delay before the first status request. It is sent from the event loop, after the constructor has
// returned.
constexpr int kDefaultInfoDelayMs = 300;
// Pause before asking again when the server answers a remote-support request without a picture.
constexpr int kRemoteSupportRetryMs = 500;

// OnRemoteSupport() searches the button's caption for "Activate" or "Close" to learn the state, so
// a new wording of these two texts must keep those words.
const char kActivateSupport[] = "Activate Remote Support";
const char kCloseSupport[] = "Close Remote Support";

const char kEraseQuestion[] =
    "This action will wipe all the hard drives on all machines that are currently connnected to the LAN and "
    "running the Stalwen PC Vettor. Are you sure that you want to continue ?";
const char kRebootQuestion[] =
    "This action will reboot all machines that are currently connnected to the LAN and running the Stalwen PC "
    "Vettor. Are you sure that you want to continue ?";
const char kShutdownQuestion[] =
    "This action will shutdown all machines that are currently connnected to the LAN and running the Stalwen PC "
    "Vettor. Are you sure that you want to continue ?";

ZlxLinkButton *linkButton(const QString &sName, const QString &sText, QWidget *pParent)
{
    auto *link = new ZlxLinkButton(pParent);
    link->setObjectName(sName);
    link->setText(sText);
    link->setFont(Forms::textFont());
    return link;
}

} // namespace

// Pointers to the widgets that the slots need later. The widgets belong to their Qt parents, so
// this struct deletes nothing; the pointers are null and the lists empty until buildForm() has
// run. In both lists the position carries meaning: showServiceStates() pairs labels with states by
// index, and a boot target's kind is its index plus one.
struct ZlbMaintabView::Form
{
    QList<QLabel *> lServiceLabels; // MySQL, PXE, DHCP, NFS
    QList<QRadioButton *> lClientButtons; // kinds 1 to 6
    ZlxLinkButton *pBtnRefresh = nullptr;
    ZlxLinkButton *pBtnBootOpt = nullptr;
    ZlxLinkButton *pBtnRmtSuppt = nullptr;
    QPushButton *pBtnEraseAll = nullptr;
    QPushButton *pBtnRebootAll = nullptr;
    QPushButton *pBtnShutdownAll = nullptr;
    QPushButton *pBtnOpenImgs = nullptr;
    QComboBox *pCmbEraseMethod = nullptr;
    QComboBox *pCmbUserFilter = nullptr;
    QLabel *pLblRSuppInfo = nullptr;
};

// The order matters: buildForm() fills m_form, then the combos get their entries, then the signals
// are connected. The erase methods are numbered by their position, 0 being the "Method" prompt,
// and OnEraseAllClients() sends that number as it is, so entries must not be reordered or inserted
// on this side alone.
ZlbMaintabView::ZlbMaintabView(CNSVClient *pClient, ZlbMainsrvView *parent)
    : QWidget(parent), m_pClient(pClient), m_pConsole(parent), m_form(new Form)
{
    Form &f = *m_form;
    buildForm();
    setWindowTitle(QStringLiteral("Main"));
    f.pLblRSuppInfo->setText(QString());
    f.pCmbEraseMethod->addItems({QStringLiteral("Method"), QStringLiteral("Auto"), QStringLiteral("Clear"),
                                 QStringLiteral("Purge")});
    f.pCmbEraseMethod->setCurrentIndex(0);
    ZlbConsoleForms::makeReadOnly(f.pCmbEraseMethod);
    fillUserFilter();
    connectForm();
    // The timer is bound to this object, so a page destroyed within the delay gets no call.
    QTimer::singleShot(kDefaultInfoDelayMs, this, &ZlbMaintabView::OnRequestDefaultInfo);
}

// Defined here and not in the header because m_form is a unique_ptr to Form, which is a complete
// type only in this file. The children go while m_form still exists, as members are destroyed
// after this body.
ZlbMaintabView::~ZlbMaintabView()
{
    ZlxTeardown::deleteChildren(this);
}

void ZlbMaintabView::connectForm()
{
    Form &f = *m_form;
    // Without a client the page still builds and shows, but no packets reach it and send() drops
    // its requests.
    if (m_pClient) {
        connect(m_pClient, &CNSVClient::OnPacketUSTAT, this, &ZlbMaintabView::OnItemPacketUSTAT);
        connect(m_pClient, &CNSVClient::OnPacketUFUNC, this, &ZlbMaintabView::OnItemPacketUFUNC);
    }
    connect(f.pBtnRefresh, &ZlxLinkButton::clicked, this, &ZlbMaintabView::OnRefreshServices);
    // clicked() comes from the user, also when the button was already checked, so clicking the
    // current target sends the request again.
    for (QRadioButton *button : qAsConst(f.lClientButtons))
        connect(button, &QRadioButton::clicked, this, &ZlbMaintabView::OnActivateClient);
    connect(f.pBtnBootOpt, &ZlxLinkButton::clicked, this, &ZlbMaintabView::OnBootOptions);
    connect(f.pBtnRmtSuppt, &ZlxLinkButton::clicked, this, &ZlbMaintabView::OnRemoteSupport);
    connect(f.pBtnEraseAll, &QPushButton::clicked, this, &ZlbMaintabView::OnEraseAllClients);
    connect(f.pBtnRebootAll, &QPushButton::clicked, this, &ZlbMaintabView::OnRebootAllClients);
    connect(f.pBtnShutdownAll, &QPushButton::clicked, this, &ZlbMaintabView::OnShutdownAllClients);
    if (m_pConsole)
        connect(f.pBtnOpenImgs, &QPushButton::clicked, m_pConsole, &ZlbMainsrvView::OnViewImages);
}

// The number comes from the order in which buildClients() appended the buttons: if "Ferrow", at
// index 3, is checked, the result is 4.
int ZlbMaintabView::selectedClientKind() const
{
    for (int i = 0; i < m_form->lClientButtons.size(); ++i) {
        if (m_form->lClientButtons.at(i)->isChecked())
            return i + 1;
    }
    return 0;
}

// The buttons are auto-exclusive, so checking one unchecks the previous one. A kind of 0 therefore
// cannot clear the choice; it leaves the old target checked.
void ZlbMaintabView::checkClientKind(int nKind)
{
    if (nKind < 1 || nKind > m_form->lClientButtons.size())
        return;
    // setChecked emits no clicked(): the server is not told its own choice.
    m_form->lClientButtons.at(nKind - 1)->setChecked(true);
}

bool ZlbMaintabView::fillUserFilter()
{
    return ZlbConsoleForms::fillUserFilter(m_form->pCmbUserFilter, ZlcGlobal::instance()->connectionName());
}

// --- packets from the server ------------------------------------------------

void ZlbMaintabView::OnItemPacketUSTAT(QByteArray baData)
{
    // A packet that readUstat() rejects is dropped whole, before any widget changes.
    Msg::Ustat packet;
    if (!Msg::readUstat(baData, packet))
        return;
    switch (packet.subCode) {
    case Msg::SetupFullStatus:
        showServiceStates(packet.states);
        // The range is tested while the kind is still unsigned, before it is narrowed to int. A
        // value such as 4000000000 becomes 0, which checkClientKind() ignores.
        checkClientKind(packet.clientKind <= quint32(Msg::kClientKindCount) ? int(packet.clientKind) : 0);
        // A picture in the full status means remote support is already running, and showPicture()
        // also switches the button to "Close". An empty field leaves label and button as they are.
        if (!packet.picture.isEmpty())
            showPicture(packet.picture);
        // Kept unparsed; OnBootOptions() hands it to the dialog, which therefore opens with the
        // block that came last.
        m_baBootBlock = packet.bootBlock;
        break;
    case Msg::SetupServices:
        showServiceStates(packet.states);
        break;
    case Msg::SetupClientKind:
        checkClientKind(packet.clientKind <= quint32(Msg::kClientKindCount) ? int(packet.clientKind) : 0);
        break;
    case Msg::SetupRemoteSupport:
        // An empty picture means that there is nothing to show yet. The retry goes through
        // OnRemoteSupport(), which asks again because the button still says "Activate"; each
        // further empty answer schedules another try, so the page polls until a picture comes.
        if (packet.picture.isEmpty()) {
            QTimer::singleShot(kRemoteSupportRetryMs, this, &ZlbMaintabView::OnRemoteSupport);
        } else {
            m_form->pLblRSuppInfo->setText(QString());
            showPicture(packet.picture);
        }
        break;
    case Msg::SetupBootOptions:
        m_baBootBlock = packet.bootBlock;
        break;
    default:
        break;
    }
}

void ZlbMaintabView::OnItemPacketUFUNC(QByteArray baData)
{
    Msg::Ufunc packet;
    if (!Msg::readUfunc(baData, packet))
        return;
    // The server has ended the support session, so picture and caption go back together; the
    // caption alone decides what the next click does.
    if (packet.subCode == Msg::FunctionRemoteSupportEnded) {
        clearPicture();
        m_form->pBtnRmtSuppt->setText(QLatin1String(kActivateSupport));
    } else if (packet.subCode == Msg::FunctionImageChanged && m_pConsole) {
        // Raised as the console's own signal, so that whatever is connected to the console hears
        // of the changed image. Qt 5 signals are public functions, which lets this page emit one
        // for another object.
        emit m_pConsole->OnUpdImages(packet.imageId);
    }
}

// Pairs labels and states by position and stops at the shorter list. With two states only MySQL
// and PXE change, and DHCP and NFS keep their text. A state containing "Running", in that exact
// case, turns green; other text, the empty one included, turns red.
void ZlbMaintabView::showServiceStates(const QStringList &lStates)
{
    for (int i = 0; i < m_form->lServiceLabels.size() && i < lStates.size(); ++i) {
        QLabel *label = m_form->lServiceLabels.at(i);
        const QString &state = lStates.at(i);
        label->setText(state);
        const QString colour = state.contains(QLatin1String("Running")) ? QStringLiteral("green")
                                                                          : QStringLiteral("red");
        // The selector uses the label's object name, which buildServices() sets, so the colour
        // stays with this one label.
        label->setStyleSheet(QStringLiteral("QLabel#%1 { color: %2; }").arg(label->objectName(), colour));
    }
}

// Changing the caption here is what marks remote support as on; from now on a click on the button
// closes it.
void ZlbMaintabView::showPicture(const QByteArray &baField)
{
    m_form->pLblRSuppInfo->setPixmap(Msg::remoteSupportPicture(baField));
    m_form->pBtnRmtSuppt->setText(QLatin1String(kCloseSupport));
}

// Empties the label only. The callers set the button's caption themselves.
void ZlbMaintabView::clearPicture()
{
    m_form->pLblRSuppInfo->setText(QString());
    m_form->pLblRSuppInfo->setPixmap(QPixmap());
}

// --- requests ---------------------------------------------------------------

void ZlbMaintabView::send(const QByteArray &baPacket)
{
    // Requests are not answered as such: what the server does shows in the
    // packets it sends, whenever they come.
    if (m_pClient)
        m_pClient->sendPacket(baPacket);
}

void ZlbMaintabView::OnRequestDefaultInfo()
{
    send(Msg::fullStatusRequest());
}

void ZlbMaintabView::OnRefreshServices()
{
    send(Msg::refreshServicesRequest());
}

// Sends the number of the checked button, or 0 if none is checked.
void ZlbMaintabView::OnActivateClient()
{
    send(Msg::bootTargetRequest(selectedClientKind()));
}

void ZlbMaintabView::OnBootOptions()
{
    // exec() runs its own event loop, so server packets are still handled while the dialog is
    // open. An accepted dialog may still have an empty packet, and then nothing is sent. Without
    // deleteLater() each opening would leave one more dialog alive until the page dies.
    auto *dialog = new ZlbUbooptDlg(m_baBootBlock, this);
    dialog->setModal(true);
    if (dialog->exec() == QDialog::Accepted && !dialog->requestPacket().isEmpty())
        send(dialog->requestPacket());
    dialog->deleteLater();
}

// Serves both the button and the retry timer. On "Activate" the caption stays unchanged until a
// picture arrives, which is what lets the retry ask again. On "Close" the page resets at once,
// without waiting for the server to confirm.
void ZlbMaintabView::OnRemoteSupport()
{
    Form &f = *m_form;
    const QString text = f.pBtnRmtSuppt->text();
    if (text.contains(QLatin1String("Activate"))) {
        f.pLblRSuppInfo->setText(QStringLiteral("Waiting for data..."));
        send(Msg::remoteSupportRequest(true));
    } else if (text.contains(QLatin1String("Close"))) {
        send(Msg::remoteSupportRequest(false));
        clearPicture();
        f.pBtnRmtSuppt->setText(QLatin1String(kActivateSupport));
    }
    repaint();
}

// Adds the user chosen in the filter to the command, so the erase, reboot and shutdown commands
// are all limited by the same combo. The argument is the erase method, and 0 for commands that
// need none.
void ZlbMaintabView::sendToAllClients(quint32 nCommand, quint32 nArgument)
{
    send(Msg::allClientsCommand(nCommand, nArgument, m_form->pCmbUserFilter->currentText()));
}

void ZlbMaintabView::OnEraseAllClients()
{
    const int method = m_form->pCmbEraseMethod->currentIndex();
    // Index 0 is the "Method" prompt and -1 means no entry; both end here, before the question.
    // The remaining indexes go out as they stand: 1 Auto, 2 Clear, 3 Purge.
    if (method <= 0) {
        QMessageBox::information(this, QStringLiteral("Erase all disks"),
                                 QStringLiteral("Please select erasure method"));
        m_form->pCmbEraseMethod->setFocus();
        return;
    }
    if (ZlbConsoleForms::confirmed(this, QLatin1String(kEraseQuestion)))
        sendToAllClients(Msg::AllEraseDisks, quint32(method));
}

void ZlbMaintabView::OnRebootAllClients()
{
    if (ZlbConsoleForms::confirmed(this, QLatin1String(kRebootQuestion)))
        sendToAllClients(Msg::AllReboot, 0);
}

void ZlbMaintabView::OnShutdownAllClients()
{
    if (ZlbConsoleForms::confirmed(this, QLatin1String(kShutdownQuestion)))
        sendToAllClients(Msg::AllShutdown, 0);
}

// ---- form -------------------------------------------------------------------
// The form of the console's "Main" page: a fixed panel, centred, holding the
// services, the boot targets, the commands to all stations, imaging and the
// utilities, with the remote-support picture below them.

void ZlbMaintabView::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlbMaintabView"));
    auto *outer = new QGridLayout(this);
    // Empty rows and columns 0 and 2 share the spare space equally, which keeps the panel in cell
    // 1,1 centred.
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
    auto *left = new QVBoxLayout;
    left->addWidget(buildServices(panel));
    left->addWidget(buildImaging(panel));
    left->addWidget(buildUtilities(panel));
    left->addStretch();
    grid->addLayout(left, 0, 0);
    grid->addWidget(buildClients(panel), 0, 1, Qt::AlignTop);
    grid->addWidget(buildCommands(panel), 0, 2, Qt::AlignTop);

    f.pLblRSuppInfo = Forms::textLabel(QStringLiteral("lbl_RSuppInfo"), QString(), panel);
    f.pLblRSuppInfo->setAlignment(Qt::AlignCenter);
    grid->addWidget(f.pLblRSuppInfo, 1, 0, 1, 3);
    // The picture row takes the extra height, so the controls above keep their size when a picture
    // arrives.
    grid->setRowStretch(1, 1);

    // Boot targets in their order, then the commands and the way to imaging.
    QWidget *previous = nullptr;
    // Can only be collected after the build functions have filled m_form. Six radio buttons and
    // six other widgets make twelve entries, linked pair by pair in eleven setTabOrder() calls.
    QList<QWidget *> chain;
    for (QRadioButton *button : qAsConst(f.lClientButtons))
        chain << button;
    chain << f.pBtnEraseAll << f.pCmbEraseMethod << f.pBtnRebootAll << f.pBtnShutdownAll << f.pCmbUserFilter
          << f.pBtnOpenImgs;
    for (QWidget *widget : qAsConst(chain)) {
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

// Appends the value labels in the order MySQL, PXE, DHCP, NFS, on which showServiceStates()
// relies. They read "Unknown" and have no colour until the first state arrives.
QWidget *ZlbMaintabView::buildServices(QWidget *pParent)
{
    Form &f = *m_form;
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
        // The row advances only after both cells are placed. The services fill rows 1 to 4, which
        // leaves row 5 for the refresh link.
        grid->addWidget(value, row++, 1);
        f.lServiceLabels << value;
    }
    f.pBtnRefresh = linkButton(QStringLiteral("btn_Refresh"), QStringLiteral("Refresh"), frame);
    grid->addWidget(f.pBtnRefresh, row, 0, 1, 2);
    return frame;
}

// The order of this table defines the kind numbers exchanged with the server, 1 for the first
// entry to 6 for the last, so a new target belongs at the end.
QWidget *ZlbMaintabView::buildClients(QWidget *pParent)
{
    Form &f = *m_form;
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
        button->setAutoExclusive(true);
        layout->addWidget(button);
        f.lClientButtons << button;
    }
    f.pBtnBootOpt = linkButton(QStringLiteral("btn_BootOpt"), QStringLiteral("Boot options"), frame);
    layout->addWidget(f.pBtnBootOpt);
    return frame;
}

// Creates both combos empty; the constructor adds the erase methods and fillUserFilter() the
// users.
QWidget *ZlbMaintabView::buildCommands(QWidget *pParent)
{
    Form &f = *m_form;
    QFrame *frame = Forms::frame(QStringLiteral("frm_ClientsCommands"), QString(), pParent);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(Forms::heading(QStringLiteral("lbl_SndCndToClients"),
                                             QStringLiteral("SEND A COMMAND TO THE CLIENTS"), frame),
                    0, 0, 1, 2);
    f.pBtnEraseAll = Forms::pushButton(QStringLiteral("btn_CmdEraseAll"), QStringLiteral("Erase all disks"), frame);
    f.pCmbEraseMethod = Forms::readOnlyCombo(QStringLiteral("cmb_CmdEraseMethod"), frame);
    grid->addWidget(f.pBtnEraseAll, 1, 0);
    grid->addWidget(f.pCmbEraseMethod, 1, 1);
    f.pBtnRebootAll = Forms::pushButton(QStringLiteral("btn_CmdRebootAll"), QStringLiteral("Reboot All"), frame);
    grid->addWidget(f.pBtnRebootAll, 2, 0);
    f.pBtnShutdownAll = Forms::pushButton(QStringLiteral("btn_CmdShutdownAll"), QStringLiteral("Shutdown All"), frame);
    grid->addWidget(f.pBtnShutdownAll, 3, 0);
    grid->addWidget(
        Forms::textLabel(QStringLiteral("lbl_CmdFilterByUser"), QStringLiteral("Filter by logged-in user:"), frame), 4,
        0, 1, 2);
    f.pCmbUserFilter = Forms::readOnlyCombo(QStringLiteral("cmb_CmdUserFilter"), frame);
    grid->addWidget(f.pCmbUserFilter, 5, 0, 1, 2);
    return frame;
}

QWidget *ZlbMaintabView::buildImaging(QWidget *pParent)
{
    QFrame *frame = Forms::frame(QStringLiteral("frm_Images"), QString(), pParent);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(Forms::heading(QStringLiteral("lbl_Imaging"), QStringLiteral("IMAGING"), frame));
    m_form->pBtnOpenImgs =
        Forms::pushButton(QStringLiteral("btn_OpenImgs"), QStringLiteral("Open Image Session"), frame);
    layout->addWidget(m_form->pBtnOpenImgs);
    return frame;
}

QWidget *ZlbMaintabView::buildUtilities(QWidget *pParent)
{
    QFrame *frame = Forms::frame(QStringLiteral("frm_Utils"), QString(), pParent);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(Forms::heading(QStringLiteral("lbl_Utilities"), QStringLiteral("UTILITIES"), frame));
    // The starting caption must contain "Activate", or the first click would send no request.
    m_form->pBtnRmtSuppt =
        linkButton(QStringLiteral("btn_RmtSuppt"), QStringLiteral("Activate Remote Support"), frame);
    layout->addWidget(m_form->pBtnRmtSuppt);
    return frame;
}
