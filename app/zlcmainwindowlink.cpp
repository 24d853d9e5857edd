// The main window's side of the server link: it alone listens to the link,
// copies what the server sends about itself into the globals, shows link
// failures once per login, passes in-use answers on to the views, gathers
// server notifications in one dialog and sends the views' notices.

#include "app/zlcmainwindow.h"
#include "app/zlcmainwindow_p.h"

#include "server/zlbmainsrvview.h"
#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "app/zlcsrvnotifdlg.h"
#include "core/zlcusers.h"
#include "net/cnsvclient.h"
#include "net/fieldcodec.h"
#include "app/unsvclient.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

using namespace ZlcMainWindowNames;

namespace {

const quint32 kClientKind = 6;
const quint32 kResultAccepted = 1;
const quint32 kKindLot = 1;
const quint32 kKindUnit = 2;
// Shares the value 2 with kKindUnit. The two do not clash, because units occur in in-use checks
// and their answers, users in change notices.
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

void ZlcMainWindow::createServerLink()
{
    m_pServerLink = new CNSVClient(kClientKind, this);
    connect(m_pServerLink, &CNSVClient::OnError, this, &ZlcMainWindow::OnServiceError);
    connect(m_pServerLink, &CNSVClient::OnConns, this, &ZlcMainWindow::OnServiceConnected);
    connect(m_pServerLink, &CNSVClient::OnDisconnected, this, &ZlcMainWindow::OnServiceDisconnected);
    connect(m_pServerLink, &CNSVClient::OnPacketLUDEL, this, &ZlcMainWindow::OnItemPacketLUDEL);
    connect(m_pServerLink, &CNSVClient::OnPacketNOTIF, this, &ZlcMainWindow::OnItemPacketNOTIF);
}

void ZlcMainWindow::deleteServerLink()
{
    if (!m_pServerLink)
        return;
    // The window is going: the drop of the link must not reach its slots.
    disconnect(m_pServerLink, nullptr, this, nullptr);
    // Comes after the disconnect above, since dropping the connection could otherwise still call
    // OnServiceDisconnected() on a window being torn down.
    m_pServerLink->disconnectFromServer();
    m_pServerLink->deleteLater();
    m_pServerLink = nullptr;
}

void ZlcMainWindow::disconnectServerLink()
{
    // Keeps the client object, so OnConnectClient() can use it again. The flags return to their
    // starting state: the next failure is shown again, and the link counts as accepted until a
    // server refuses it.
    if (m_pServerLink)
        m_pServerLink->disconnectFromServer();
    m_bServerLinkUp = false;
    m_bLinkErrorShown = false;
    m_bLinkAccepted = true;
}

void ZlcMainWindow::OnConnectClient()
{
    // The last argument is the local time down to the milliseconds, 17 digits such as
    // 20240305140709123.
    if (!m_pServerLink)
        return;
    // The own address stays empty: the client takes its socket's address.
    m_pServerLink->connectToServer(m_pGlobal->serverAddress(), QString(),
                                   QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
}

void ZlcMainWindow::OnServiceConnected(quint32 nType, quint32 nCount, QString sServerID)
{
    // Handles acceptance and refusal alike up to the status text; a refused link then stops before
    // it is marked as up.
    m_bLinkAccepted = true;
    if (nType == kResultAccepted) {
        // Has to run before the capability is tested below, which reads the value copied here.
        copyConnectionInfo();
    } else {
        m_bLinkAccepted = false;
        auto *dialog = new UNSVClient(this);
        dialog->showServiceError(nType, nCount, sServerID);
        // Blocks until the user closes the dialog, so the signal and the status text below wait
        // for that.
        showLinkDialog(dialog);
    }
    if (m_bLinkAccepted && m_pGlobal->serverCapability() > 1) {
        QTimer::singleShot(kPwChangeDelayMs, this, &ZlcMainWindow::OnCheckPwChange);
        setDetachedDevicesEnabled(true);
    }
    emit OnRecvSID();
    updateStatusText(sServerID);
    const bool online = m_pGlobal->checkInternetAccess();
    if (!m_bLinkAccepted)
        return;
    // Set before enableServerConsole(), which reads the flag and would otherwise leave the console
    // entry off.
    m_bServerLinkUp = true;
    enableServerConsole();
    if (online) {
        // The delays stagger the follow-up work: password check after 100 ms, update check after
        // 1000 ms, upload data after 2000 ms. The last two are set only with internet access.
        QTimer::singleShot(kUpdateCheckDelayMs, this, &ZlcMainWindow::OnCheckForUpdates);
        QTimer::singleShot(kItadFetchDelayMs, this, &ZlcMainWindow::OnGetITADUploadData);
    }
    repaint();
}

void ZlcMainWindow::copyConnectionInfo()
{
    m_pGlobal->setServiceId(m_pServerLink->serverTextA());
    m_pGlobal->setMainServerId(m_pServerLink->mainServerId());
    m_pGlobal->setServerText(m_pServerLink->serverTextB());
    m_pGlobal->setServerCapability(int(m_pServerLink->serverNumberA()));
    m_pGlobal->setCipherKey(m_pServerLink->cipherKey());
    m_pGlobal->setServerData(m_pServerLink->serverBytesB());
    m_pGlobal->setRequiredBuild(int(m_pServerLink->serverNumberB()));
}

void ZlcMainWindow::enableServerConsole()
{
    // Loads the user list anew on each call; a login name that is not in it gives null and leaves
    // the entry off.
    ZlcUsers users;
    users.load();
    const UserEntry *user = users.user(m_pGlobal->userName());
    // The console needs the accepted link; in the bin only Logout is on.
    m_pActServer->setEnabled(m_bServerLinkUp && !m_pGlobal->recycleBinMode() && user
                             && user->canViewServerConsole());
}

void ZlcMainWindow::showLinkDialog(UNSVClient *pDialog)
{
    // Set before exec(), as changing the flags of a visible widget hides it. The method also
    // releases the dialog, so callers must not touch it afterwards.
    pDialog->setWindowFlags(pDialog->windowFlags() | Qt::FramelessWindowHint);
    pDialog->setModal(true);
    pDialog->exec();
    pDialog->deleteLater();
}

void ZlcMainWindow::updateStatusText(const QString &sServerId)
{
    m_pLblStatus->setText(
        QStringLiteral("Main Server ID: %1  |  Logged-in user: %2").arg(sServerId, m_pGlobal->userName()));
}

void ZlcMainWindow::OnServiceDisconnected()
{
    // Leaves m_bLinkAccepted alone: a dropped link is not a refused one, and notifyLotChange()
    // goes on returning true.
    m_bServerLinkUp = false;
    m_pActServer->setEnabled(false);
    if (m_pServerView)
        emit m_pServerView->OnCloseServerView();
    setDetachedDevicesEnabled(false);
}

void ZlcMainWindow::OnServiceError(int nType)
{
    if (!m_bLinkErrorShown) {
        // Set before the dialog runs, because further errors can arrive inside its modal loop and
        // would each open another one. disconnectServerLink() clears it.
        m_bLinkErrorShown = true;
        auto *dialog = new UNSVClient(this);
        dialog->showNetworkError(nType);
        showLinkDialog(dialog);
    }
    updateStatusText(QStringLiteral("N/A"));
}

void ZlcMainWindow::OnItemPacketLUDEL(QByteArray baData)
{
    // Each take consumes its bytes from baData, so the kind must be read before the ID. Kinds
    // other than lot and unit are dropped.
    const quint32 kind = takeUInt32(baData);
    const quint32 id = takeUInt32(baData);
    if (kind == kKindLot)
        emit OnLotInUse(id);
    else if (kind == kKindUnit)
        emit OnUnitInUse(id);
}

void ZlcMainWindow::OnItemPacketNOTIF(QByteArray baData)
{
    // The fields are read in the order they lie in the packet: topic, message, type.
    const QString topic = takeString32(baData);
    const QString message = takeString32(baData);
    const quint32 type = takeUInt32(baData);
    OnRecvServerNotification(topic, message, type);
}

void ZlcMainWindow::OnRecvServerNotification(QString sTopic, QString sMessage, uint nType)
{
    Q_UNUSED(nType)
    // While the dialog runs, later notifications join it (the link is heard
    // inside its modal loop).
    if (m_pNotifDlg) {
        emit OnServerNotification(sTopic, sMessage);
        return;
    }
    ZlcSrvNotifDlg *dialog = new ZlcSrvNotifDlg(this);
    // Set before exec(), so that a call nested in the modal loop takes the branch above. If B and
    // C arrive while A is shown, one dialog lists all three.
    m_pNotifDlg = dialog;
    connect(this, &ZlcMainWindow::OnServerNotification, dialog, &ZlcSrvNotifDlg::OnAddNotification);
    // The first notification takes the same signal as the later ones, so the connection has to
    // exist by now.
    emit OnServerNotification(sTopic, sMessage);
    dialog->exec();
    // The closed dialog lives until the event loop deletes it; still connected, it would receive
    // the next notification along with its successor.
    disconnect(this, &ZlcMainWindow::OnServerNotification, dialog, &ZlcSrvNotifDlg::OnAddNotification);
    dialog->deleteLater();
    m_pNotifDlg = nullptr;
}

void ZlcMainWindow::OnCheckLotInUse(quint32 nLotID)
{
    // The answer does not come back from this call but later as a packet, which
    // OnItemPacketLUDEL() turns into OnLotInUse. Without a client nothing is sent and no answer
    // follows.
    if (m_pServerLink)
        m_pServerLink->sendInUseCheck(kKindLot, nLotID);
}

void ZlcMainWindow::OnCheckUnitInUse(quint32 nUnitID)
{
    if (m_pServerLink)
        m_pServerLink->sendInUseCheck(kKindUnit, nUnitID);
}

void ZlcMainWindow::OnUnitCreated(quint32 nUnitID, quint32 nLotID, QString sUser)
{
    // The client takes the lot before the unit, the reverse of this slot's parameters. Both are
    // quint32, so the compiler would not notice a swap.
    if (m_pServerLink)
        m_pServerLink->sendUnitCreated(nLotID, nUnitID, sUser);
}

bool ZlcMainWindow::notifyLotChange(const QString &sText, bool bRemoved)
{
    if (!m_bLinkAccepted)
        return false;
    // The result tells only that the link was not refused, not that a notice went out: without a
    // client it is still true.
    if (m_pServerLink)
        m_pServerLink->sendChangeNotice(kKindLot, changeAction(bRemoved), sText);
    return true;
}

void ZlcMainWindow::OnServiceUserUpdated(QString sData, bool bRemoved)
{
    // Unlike notifyLotChange(), a refused link drops the notice without telling the caller.
    if (m_bLinkAccepted && m_pServerLink)
        m_pServerLink->sendChangeNotice(kKindUser, changeAction(bRemoved), sData);
}
