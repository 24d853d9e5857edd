/*
 * Drives the link to the server through a login's life and turns its packets into signals.
 * OnConnectClient() starts it, and OnServiceConnected() then either copies the server's details
 * and announces the link, or shows the refusal. Three flags hold the state between calls: whether
 * the server refused, whether the link is up and whether an error was already shown.
 * disconnectFromServer() resets them for the next login, while shutDown() drops the client for
 * good, after which the sending methods send nothing.
 */
#include "app/zlcserverlinkpart.h"

#include "app/unsvclient.h"
#include "app/zlcsrvnotifdlg.h"
#include "core/zlcglobal.h"
#include "net/cnsvclient.h"
#include "net/fieldcodec.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

const quint32 kClientKind = 6;
const quint32 kResultAccepted = 1;
// A kind is read together with its message: 2 is a unit in in-use checks and answers, but a user
// in change notices.
const quint32 kKindLot = 1;
const quint32 kKindUnit = 2;
const quint32 kKindUser = 2;
const quint32 kActionAdded = 1;
const quint32 kActionRemoved = 2;

const int kPwChangeDelayMs = 100;
const int kUpdateCheckDelayMs = 1000;
const int kItadFetchDelayMs = 2000;

quint32 changeAction(bool bRemoved)
{
    return bRemoved ? kActionRemoved : kActionAdded;
}

} // namespace

ZlcServerLinkPart::ZlcServerLinkPart(ZlcGlobal *pGlobal, QLabel *pStatusLabel, QWidget *pWindow)
    : QObject(pWindow), m_pGlobal(pGlobal), m_pLblStatus(pStatusLabel), m_pWindow(pWindow)
{
    m_pServerLink = new CNSVClient(kClientKind, this);
    connect(m_pServerLink, &CNSVClient::OnError, this, &ZlcServerLinkPart::OnServiceError);
    connect(m_pServerLink, &CNSVClient::OnConns, this, &ZlcServerLinkPart::OnServiceConnected);
    connect(m_pServerLink, &CNSVClient::OnDisconnected, this, &ZlcServerLinkPart::OnServiceDisconnected);
    connect(m_pServerLink, &CNSVClient::OnPacketLUDEL, this, &ZlcServerLinkPart::OnItemPacketLUDEL);
    connect(m_pServerLink, &CNSVClient::OnPacketNOTIF, this, &ZlcServerLinkPart::OnItemPacketNOTIF);
}

void ZlcServerLinkPart::shutDown()
{
    if (!m_pServerLink)
        return;
    // The window is going: the drop of the link must not reach its slots.
    disconnect(m_pServerLink, nullptr, this, nullptr);
    m_pServerLink->disconnectFromServer();
    m_pServerLink->deleteLater();
    m_pServerLink = nullptr;
}

// The slots stay connected, unlike in shutDown(), so a drop can still reach them. The flags are
// reset last to undo what a slot may have set on the way.
void ZlcServerLinkPart::disconnectFromServer()
{
    if (m_pServerLink)
        m_pServerLink->disconnectFromServer();
    m_bServerLinkUp = false;
    m_bLinkErrorShown = false;
    m_bLinkAccepted = true;
}

void ZlcServerLinkPart::OnConnectClient()
{
    if (!m_pServerLink)
        return;
    // The own address stays empty: the client takes its socket's address.
    m_pServerLink->connectToServer(m_pGlobal->serverAddress(), QString(),
                                   QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
}

// Only nType 1 counts as accepted. With nType 1 and capability 2 the password check is armed and
// detached devices are offered; with capability 1 both are left out. A refusal still emits
// OnRecvSID() and updates the status text, but returns before the link counts as up.
void ZlcServerLinkPart::OnServiceConnected(quint32 nType, quint32 nCount, QString sServerID)
{
    m_bLinkAccepted = true;
    if (nType == kResultAccepted) {
        // Must come before the capability test below, which reads what is copied here.
        copyConnectionInfo();
    } else {
        m_bLinkAccepted = false;
        auto *dialog = new UNSVClient(m_pWindow);
        dialog->showServiceError(nType, nCount, sServerID);
        showLinkDialog(dialog);
    }
    if (m_bLinkAccepted && m_pGlobal->serverCapability() > 1) {
        QTimer::singleShot(kPwChangeDelayMs, this, &ZlcServerLinkPart::passwordCheckDue);
        emit detachedDevicesAvailable(true);
    }
    emit OnRecvSID();
    updateStatusText(sServerID);
    const bool online = m_pGlobal->checkInternetAccess();
    if (!m_bLinkAccepted)
        return;
    m_bServerLinkUp = true;
    emit linkAccepted();
    if (online) {
        QTimer::singleShot(kUpdateCheckDelayMs, this, &ZlcServerLinkPart::updateCheckDue);
        QTimer::singleShot(kItadFetchDelayMs, this, &ZlcServerLinkPart::uploadTargetDue);
    }
    m_pWindow->repaint();
}

void ZlcServerLinkPart::copyConnectionInfo()
{
    m_pGlobal->setServiceId(m_pServerLink->serverTextA());
    m_pGlobal->setMainServerId(m_pServerLink->mainServerId());
    m_pGlobal->setServerText(m_pServerLink->serverTextB());
    m_pGlobal->setServerCapability(int(m_pServerLink->serverNumberA()));
    m_pGlobal->setCipherKey(m_pServerLink->cipherKey());
    m_pGlobal->setServerData(m_pServerLink->serverBytesB());
    m_pGlobal->setRequiredBuild(int(m_pServerLink->serverNumberB()));
}

// Takes over pDialog and deletes it once it has closed.
void ZlcServerLinkPart::showLinkDialog(UNSVClient *pDialog)
{
    pDialog->setWindowFlags(pDialog->windowFlags() | Qt::FramelessWindowHint);
    pDialog->setModal(true);
    pDialog->exec();
    pDialog->deleteLater();
}

void ZlcServerLinkPart::updateStatusText(const QString &sServerId)
{
    m_pLblStatus->setText(
        QStringLiteral("Main Server ID: %1  |  Logged-in user: %2").arg(sServerId, m_pGlobal->userName()));
}

void ZlcServerLinkPart::OnServiceDisconnected()
{
    m_bServerLinkUp = false;
    emit linkDropped();
    emit detachedDevicesAvailable(false);
}

void ZlcServerLinkPart::OnServiceError(int nType)
{
    if (!m_bLinkErrorShown) {
        // Set before the dialog opens, since further errors can arrive inside its modal loop and
        // would open a second one.
        m_bLinkErrorShown = true;
        auto *dialog = new UNSVClient(m_pWindow);
        dialog->showNetworkError(nType);
        showLinkDialog(dialog);
    }
    updateStatusText(QStringLiteral("N/A"));
}

// Each take reads the next field, so the order of the calls is the packet's layout. Kind 2 with id
// 57 emits OnUnitInUse(57); a kind other than 1 or 2 is dropped.
void ZlcServerLinkPart::OnItemPacketLUDEL(QByteArray baData)
{
    const quint32 kind = takeUInt32(baData);
    const quint32 id = takeUInt32(baData);
    if (kind == kKindLot)
        emit OnLotInUse(id);
    else if (kind == kKindUnit)
        emit OnUnitInUse(id);
}

void ZlcServerLinkPart::OnItemPacketNOTIF(QByteArray baData)
{
    // Read into variables first, because C++ does not fix the order in which call arguments are
    // evaluated.
    const QString topic = takeString32(baData);
    const QString message = takeString32(baData);
    const quint32 type = takeUInt32(baData);
    OnRecvServerNotification(topic, message, type);
}

void ZlcServerLinkPart::OnRecvServerNotification(QString sTopic, QString sMessage, uint nType)
{
    Q_UNUSED(nType)
    // While the dialog runs, later notifications join it (the link is heard
    // inside its modal loop).
    if (m_pNotifDlg) {
        emit OnServerNotification(sTopic, sMessage);
        return;
    }
    ZlcSrvNotifDlg *dialog = new ZlcSrvNotifDlg(m_pWindow);
    m_pNotifDlg = dialog;
    connect(this, &ZlcServerLinkPart::OnServerNotification, dialog, &ZlcSrvNotifDlg::OnAddNotification);
    // Sent before exec() blocks, so the dialog opens with the first notification in it.
    emit OnServerNotification(sTopic, sMessage);
    dialog->exec();
    // deleteLater() keeps the old dialog alive for a while; still connected, it would take
    // notifications meant for the next one.
    disconnect(this, &ZlcServerLinkPart::OnServerNotification, dialog, &ZlcSrvNotifDlg::OnAddNotification);
    dialog->deleteLater();
    m_pNotifDlg = nullptr;
}

void ZlcServerLinkPart::OnCheckLotInUse(quint32 nLotID)
{
    if (m_pServerLink)
        m_pServerLink->sendInUseCheck(kKindLot, nLotID);
}

void ZlcServerLinkPart::OnCheckUnitInUse(quint32 nUnitID)
{
    if (m_pServerLink)
        m_pServerLink->sendInUseCheck(kKindUnit, nUnitID);
}

// The slot takes the unit first, the client takes the lot first.
void ZlcServerLinkPart::OnUnitCreated(quint32 nUnitID, quint32 nLotID, QString sUser)
{
    if (m_pServerLink)
        m_pServerLink->sendUnitCreated(nLotID, nUnitID, sUser);
}

// The result tells whether the link was refused, not whether a notice went out: after shutDown()
// nothing is sent and it can still be true.
bool ZlcServerLinkPart::notifyLotChange(const QString &sText, bool bRemoved)
{
    if (!m_bLinkAccepted)
        return false;
    if (m_pServerLink)
        m_pServerLink->sendChangeNotice(kKindLot, changeAction(bRemoved), sText);
    return true;
}

void ZlcServerLinkPart::OnServiceUserUpdated(QString sData, bool bRemoved)
{
    if (m_bLinkAccepted && m_pServerLink)
        m_pServerLink->sendChangeNotice(kKindUser, changeAction(bRemoved), sData);
}
