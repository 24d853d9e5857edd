#pragma once

// "Main", the first page of the server console: the states of the server's
// MySQL, PXE, DHCP and NFS services, the client program the stations boot
// into, the boot options, commands to all connected stations, the way into
// an image session and remote support. Everything it does is a request on
// the server link; everything it shows comes from the server's status and
// function packets, applied whenever they arrive. It reads the database
// only for the user names of its filter.

#include <QByteArray>
#include <QWidget>

#include <memory>

class CNSVClient;
class ZlbMainsrvView;

class ZlbMaintabView : public QWidget
{
    Q_OBJECT
public:
    ZlbMaintabView(CNSVClient *pClient, ZlbMainsrvView *parent);
    ~ZlbMaintabView() override;

    // The kind of the first checked boot target (1 PC Vettor ... 6 Consolo),
    // 0 when none is checked.
    int selectedClientKind() const;
    // Checks that boot target without telling the server; a kind outside
    // 1 to 6 changes nothing.
    void checkClientKind(int nKind);
    bool fillUserFilter();
    // The last boot-options block the server sent, as it came.
    QByteArray bootOptionsBlock() const { return m_baBootBlock; }

public slots:
    void OnItemPacketUSTAT(QByteArray baData);
    void OnItemPacketUFUNC(QByteArray baData);
    void OnRequestDefaultInfo();
    void OnRefreshServices();
    void OnActivateClient();
    void OnBootOptions();
    void OnRemoteSupport();
    void OnEraseAllClients();
    void OnRebootAllClients();
    void OnShutdownAllClients();

private:
    struct Form;

    void buildForm();
    QWidget *buildServices(QWidget *pParent);
    QWidget *buildClients(QWidget *pParent);
    QWidget *buildCommands(QWidget *pParent);
    QWidget *buildImaging(QWidget *pParent);
    QWidget *buildUtilities(QWidget *pParent);
    void connectForm();

    void showServiceStates(const QStringList &lStates);
    void showPicture(const QByteArray &baField);
    void clearPicture();
    void sendToAllClients(quint32 nCommand, quint32 nArgument);
    void send(const QByteArray &baPacket);

    CNSVClient *m_pClient;
    ZlbMainsrvView *m_pConsole;
    QByteArray m_baBootBlock;

    std::unique_ptr<Form> m_form;
};
