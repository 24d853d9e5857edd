#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class CNSVClient;
class QLabel;
class QWidget;
class UNSVClient;
class ZlcGlobal;
class ZlcSrvNotifDlg;

// The program's side of the server link: it alone listens to the link,
// copies what the server sends about itself into the globals, shows link
// failures once per login, passes in-use answers on, gathers server
// notifications in one dialog, sends the views' checks and notices, and
// keeps the status text in the label it is given. Its dialogs open over
// pWindow, which owns it. What the window does about an accepted or a lost
// link it hears through the signals below.
class ZlcServerLinkPart : public QObject
{
    Q_OBJECT
public:
    ZlcServerLinkPart(ZlcGlobal *pGlobal, QLabel *pStatusLabel, QWidget *pWindow);

    // Null once shutDown() ran.
    CNSVClient *link() const { return m_pServerLink; }
    // The server has not refused this login's link (also before it answered).
    bool isLinkAccepted() const { return m_bLinkAccepted; }
    // The server accepted this login's link and has not dropped it since.
    bool isLinkUp() const { return m_bServerLinkUp; }

    // The lots pane's change notices ("Lots-<LotID>") go out while the server
    // has not refused the link; false when it has.
    bool notifyLotChange(const QString &sText, bool bRemoved);
    // Log-out: the link goes down, and the next login's link starts afresh
    // (errors shown again, not refused).
    void disconnectFromServer();
    // The window is going: the link goes down without telling anybody.
    void shutDown();

signals:
    void OnRecvSID();
    void OnServerNotification(QString sTopic, QString sMessage);
    void OnLotInUse(quint32 nLotID);
    void OnUnitInUse(quint32 nUnitID);

    // An accepted link of a server above capability 1 offers detached
    // devices; a lost link takes them away.
    void detachedDevicesAvailable(bool bAvailable);
    // Shortly after such a link: the time to ask for an obsolete password.
    void passwordCheckDue();
    // The server accepted the link: what needs it may open.
    void linkAccepted();
    // After an accepted link with internet access, a little later each.
    void updateCheckDue();
    void uploadTargetDue();
    // The server dropped the link; detachedDevicesAvailable(false) follows.
    void linkDropped();

public slots:
    void OnConnectClient();
    void OnServiceConnected(quint32 nType, quint32 nCount, QString sServerID);
    void OnServiceDisconnected();
    void OnServiceError(int nType);
    void OnItemPacketLUDEL(QByteArray baData);
    void OnItemPacketNOTIF(QByteArray baData);
    void OnRecvServerNotification(QString sTopic, QString sMessage, uint nType);
    void OnServiceUserUpdated(QString sData, bool bRemoved);
    void OnCheckLotInUse(quint32 nLotID);
    void OnCheckUnitInUse(quint32 nUnitID);
    void OnUnitCreated(quint32 nUnitID, quint32 nLotID, QString sUser);

private:
    void copyConnectionInfo();
    void showLinkDialog(UNSVClient *pDialog);
    void updateStatusText(const QString &sServerId);

    ZlcGlobal *m_pGlobal = nullptr;
    QLabel *m_pLblStatus = nullptr;
    QWidget *m_pWindow = nullptr;
    CNSVClient *m_pServerLink = nullptr;
    QPointer<ZlcSrvNotifDlg> m_pNotifDlg;

    bool m_bLinkErrorShown = false;
    bool m_bLinkAccepted = true;
    bool m_bServerLinkUp = false;
};
