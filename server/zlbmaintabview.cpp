#include "server/zlbmaintabview.h"

#include "core/zlcglobal.h"
#include "net/cnsvclient.h"
#include "server/zlbconsoleforms.h"
#include "server/zlbconsolemessages.h"
#include "server/zlbmainsrvview.h"
#include "server/zlbubooptdlg.h"
#include "widgets/zlxlinkbutton.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace Msg = ZlbConsoleMessages;

namespace {

constexpr int kDefaultInfoDelayMs = 300;
constexpr int kRemoteSupportRetryMs = 500;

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

} // namespace

ZlbMaintabView::ZlbMaintabView(CNSVClient *pClient, ZlbMainsrvView *parent)
    : QWidget(parent), m_pClient(pClient), m_pConsole(parent)
{
    buildForm();
    setWindowTitle(QStringLiteral("Main"));
    m_pLblRSuppInfo->setText(QString());
    m_pCmbEraseMethod->addItems({QStringLiteral("Method"), QStringLiteral("Auto"), QStringLiteral("Clear"),
                                 QStringLiteral("Purge")});
    m_pCmbEraseMethod->setCurrentIndex(0);
    ZlbConsoleForms::makeReadOnly(m_pCmbEraseMethod);
    fillUserFilter();
    connectForm();
    QTimer::singleShot(kDefaultInfoDelayMs, this, &ZlbMaintabView::OnRequestDefaultInfo);
}

void ZlbMaintabView::connectForm()
{
    if (m_pClient) {
        connect(m_pClient, &CNSVClient::OnPacketUSTAT, this, &ZlbMaintabView::OnItemPacketUSTAT);
        connect(m_pClient, &CNSVClient::OnPacketUFUNC, this, &ZlbMaintabView::OnItemPacketUFUNC);
    }
    connect(m_pBtnRefresh, &ZlxLinkButton::clicked, this, &ZlbMaintabView::OnRefreshServices);
    for (QRadioButton *button : qAsConst(m_lClientButtons))
        connect(button, &QRadioButton::clicked, this, &ZlbMaintabView::OnActivateClient);
    connect(m_pBtnBootOpt, &ZlxLinkButton::clicked, this, &ZlbMaintabView::OnBootOptions);
    connect(m_pBtnRmtSuppt, &ZlxLinkButton::clicked, this, &ZlbMaintabView::OnRemoteSupport);
    connect(m_pBtnEraseAll, &QPushButton::clicked, this, &ZlbMaintabView::OnEraseAllClients);
    connect(m_pBtnRebootAll, &QPushButton::clicked, this, &ZlbMaintabView::OnRebootAllClients);
    connect(m_pBtnShutdownAll, &QPushButton::clicked, this, &ZlbMaintabView::OnShutdownAllClients);
    if (m_pConsole)
        connect(m_pBtnOpenImgs, &QPushButton::clicked, m_pConsole, &ZlbMainsrvView::OnViewImages);
}

int ZlbMaintabView::selectedClientKind() const
{
    for (int i = 0; i < m_lClientButtons.size(); ++i) {
        if (m_lClientButtons.at(i)->isChecked())
            return i + 1;
    }
    return 0;
}

void ZlbMaintabView::checkClientKind(int nKind)
{
    if (nKind < 1 || nKind > m_lClientButtons.size())
        return;
    // setChecked emits no clicked(): the server is not told its own choice.
    m_lClientButtons.at(nKind - 1)->setChecked(true);
}

bool ZlbMaintabView::fillUserFilter()
{
    return ZlbConsoleForms::fillUserFilter(m_pCmbUserFilter, ZlcGlobal::instance()->connectionName());
}

// --- packets from the server ------------------------------------------------

void ZlbMaintabView::OnItemPacketUSTAT(QByteArray baData)
{
    Msg::Ustat packet;
    if (!Msg::readUstat(baData, packet))
        return;
    switch (packet.subCode) {
    case Msg::SetupFullStatus:
        showServiceStates(packet.states);
        checkClientKind(packet.clientKind <= quint32(Msg::kClientKindCount) ? int(packet.clientKind) : 0);
        if (!packet.picture.isEmpty())
            showPicture(packet.picture);
        m_baBootBlock = packet.bootBlock;
        break;
    case Msg::SetupServices:
        showServiceStates(packet.states);
        break;
    case Msg::SetupClientKind:
        checkClientKind(packet.clientKind <= quint32(Msg::kClientKindCount) ? int(packet.clientKind) : 0);
        break;
    case Msg::SetupRemoteSupport:
        if (packet.picture.isEmpty()) {
            QTimer::singleShot(kRemoteSupportRetryMs, this, &ZlbMaintabView::OnRemoteSupport);
        } else {
            m_pLblRSuppInfo->setText(QString());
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
    if (packet.subCode == Msg::FunctionRemoteSupportEnded) {
        clearPicture();
        m_pBtnRmtSuppt->setText(QLatin1String(kActivateSupport));
    } else if (packet.subCode == Msg::FunctionImageChanged && m_pConsole) {
        emit m_pConsole->OnUpdImages(packet.imageId);
    }
}

void ZlbMaintabView::showServiceStates(const QStringList &lStates)
{
    for (int i = 0; i < m_lServiceLabels.size() && i < lStates.size(); ++i) {
        QLabel *label = m_lServiceLabels.at(i);
        const QString &state = lStates.at(i);
        label->setText(state);
        const QString colour = state.contains(QLatin1String("Running")) ? QStringLiteral("green")
                                                                          : QStringLiteral("red");
        label->setStyleSheet(QStringLiteral("QLabel#%1 { color: %2; }").arg(label->objectName(), colour));
    }
}

void ZlbMaintabView::showPicture(const QByteArray &baField)
{
    m_pLblRSuppInfo->setPixmap(Msg::remoteSupportPicture(baField));
    m_pBtnRmtSuppt->setText(QLatin1String(kCloseSupport));
}

void ZlbMaintabView::clearPicture()
{
    m_pLblRSuppInfo->setText(QString());
    m_pLblRSuppInfo->setPixmap(QPixmap());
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

void ZlbMaintabView::OnActivateClient()
{
    send(Msg::bootTargetRequest(selectedClientKind()));
}

void ZlbMaintabView::OnBootOptions()
{
    auto *dialog = new ZlbUbooptDlg(m_baBootBlock, this);
    dialog->setModal(true);
    if (dialog->exec() == QDialog::Accepted && !dialog->requestPacket().isEmpty())
        send(dialog->requestPacket());
    dialog->deleteLater();
}

void ZlbMaintabView::OnRemoteSupport()
{
    const QString text = m_pBtnRmtSuppt->text();
    if (text.contains(QLatin1String("Activate"))) {
        m_pLblRSuppInfo->setText(QStringLiteral("Waiting for data..."));
        send(Msg::remoteSupportRequest(true));
    } else if (text.contains(QLatin1String("Close"))) {
        send(Msg::remoteSupportRequest(false));
        clearPicture();
        m_pBtnRmtSuppt->setText(QLatin1String(kActivateSupport));
    }
    repaint();
}

void ZlbMaintabView::sendToAllClients(quint32 nCommand, quint32 nArgument)
{
    send(Msg::allClientsCommand(nCommand, nArgument, m_pCmbUserFilter->currentText()));
}

void ZlbMaintabView::OnEraseAllClients()
{
    const int method = m_pCmbEraseMethod->currentIndex();
    if (method <= 0) {
        QMessageBox::information(this, QStringLiteral("Erase all disks"),
                                 QStringLiteral("Please select erasure method"));
        m_pCmbEraseMethod->setFocus();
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
