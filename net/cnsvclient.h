#pragma once

// The program's TCP link to the server service: announces the program,
// keeps the connection information, answers presence probes, sends in-use
// checks and change notices, and turns the server's packets into signals.
// Frames are an 8-byte little-endian length and a payload that is the packet
// compressed and then enciphered with the channel key of its direction.

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>

#include "bounded/boundedinflater.h"

class QTcpSocket;

class CNSVClient : public QObject
{
    Q_OBJECT
public:
    // The server service's port, unless the setting below names another
    // (a site whose service listens elsewhere, the demo's stand-in).
    static constexpr quint16 kServerPort = 47007;
    static constexpr char kServerPortKey[] = "Network/ServerPort";
    // Longest payload taken from the server; a longer frame drops the link.
    static constexpr qint64 kMaxFrameLength = 64 * 1024 * 1024;
    // Room of the frame reader kept between frames; a larger one goes.
    static constexpr int kKeptReceiveCapacity = 4 * 1024 * 1024;
    // Largest packet a payload may uncompress to.
    static constexpr qint64 kMaxPacketLength = InflateCap::kLinkPacket;

    // Packet families and the codes this program sends and reads.
    enum : quint32 {
        FamilyLink = 0xA000,
        FamilyConsole = 0xA200,
        FamilyItem = 0xD000,
        FamilyUnit = 0xE000,

        CodeHello = 0xA001,
        CodeProbeReply = 0xA002,
        CodeConnectionInfo = 0xA101,
        CodeProbe = 0xA102,
        CodeUstat = 0xA211,
        CodeUfunc = 0xA222,
        CodeChangeNotice = 0xD001,
        CodeInUseCheck = 0xD004,
        CodeItemAck = 0xD101,
        CodeNotification = 0xD103,
        CodeInUseAnswer = 0xD104,
        CodeUnitCreated = 0xE001,
        CodePrncl = 0xE101,
        CodePruvk = 0xE103,
        CodePrmdm = 0xE105
    };

    CNSVClient(quint32 nClientKind, QObject *parent = nullptr);
    ~CNSVClient() override;

    // Connects to the host (blocking up to 3000 ms) and sends the hello.
    void connectToServer(const QString &sHost, const QString &sOwnAddress, const QString &sTimeStamp);
    void disconnectFromServer();

    // Writes one frame holding the packet (family, code and body); false
    // when nothing or only part of it could be written.
    bool sendPacket(const QByteArray &baPacket);
    // nKind 1 lot, 2 unit.
    bool sendInUseCheck(quint32 nKind, quint32 nId);
    // nKind 1 lot, 2 user; nAction 1 added, 2 removed.
    bool sendChangeNotice(quint32 nKind, quint32 nAction, const QString &sText);
    bool sendUnitCreated(quint32 nLotId, quint32 nUnitId, const QString &sUser);

    // The packet as it goes on the link and back; empty when it fails.
    QByteArray encodePayload(const QByteArray &baPacket) const;
    QByteArray decodePayload(const QByteArray &baPayload) const;

    // The channel keys as the settings or the built-in defaults give them;
    // empty when a setting holds no usable stored form.
    static QByteArray channelSendKey();
    static QByteArray channelReceiveKey();

    // Tests point the link at their own server; 0 restores the port of the
    // settings (kServerPort without one).
    static void setServerPortOverride(quint16 nPort);
    static quint16 serverPort();

    QString host() const { return m_sHost; }
    QString ownAddress() const { return m_sOwnAddress; }
    QString timeStamp() const { return m_sTimeStamp; }
    quint32 clientKind() const { return m_nClientKind; }

    // The last connection information; empty or 0 before the first.
    QString serverTextA() const { return m_sServerTextA; }
    QString mainServerId() const { return m_sMainServerId; }
    QString serverTextB() const { return m_sServerTextB; }
    QByteArray cipherKey() const { return m_baCipherKey; }
    QByteArray serverBytesB() const { return m_baServerBytesB; }
    quint32 serverNumberA() const { return m_nServerNumberA; }
    quint32 serverNumberB() const { return m_nServerNumberB; }
    quint32 serverNumberC() const { return m_nServerNumberC; }

signals:
    void OnError(int nError);
    void OnConns(quint32 nType, quint32 nCount, QString sSid);
    void OnDisconnected();
    void OnPacketUSTAT(QByteArray baData);
    void OnPacketUFUNC(QByteArray baData);
    void OnPacketLUDEL(QByteArray baData);
    void OnPacketNOTIF(QByteArray baData);
    void OnPacketPRNCL(QByteArray baData);
    void OnPacketPRUVK(QByteArray baData);
    void OnPacketPRMDM(QByteArray baData);

public slots:
    void OnSocketReadba();
    void OnSocketErrors(QAbstractSocket::SocketError socketError);
    void OnSocketDisconnected();

private slots:
    void OnSocketChannelReadyRead();

private:
    void buildChannelKeys();
    void resetReader();
    bool sendHello();
    bool sendProbeReply();
    bool writeFrame(const QByteArray &baPacket);
    bool readFrame();
    bool readPendingLength();
    void dropLink();
    void dispatchPacket(QByteArray baPacket);
    void handleLinkPacket(quint32 nCode, QByteArray baBody);
    void handleConsolePacket(quint32 nCode, const QByteArray &baBody);
    void handleItemPacket(quint32 nFamily, quint32 nCode, const QByteArray &baBody);
    void readConnectionInfo(QByteArray baBody);
    void handleProbe(QByteArray baBody);

    QTcpSocket *m_pSocket = nullptr;
    QByteArray m_baReceive;
    qint64 m_nPendingLength = 0;
    // Depth of packet handling under way; see OnSocketChannelReadyRead.
    int m_nDispatchDepth = 0;
    bool m_bErrorReported = false;

    QString m_sHost;
    QString m_sOwnAddress;
    QString m_sTimeStamp;
    quint32 m_nClientKind = 0;

    QByteArray m_baSendKey;
    QByteArray m_baRecvKey;

    QString m_sServerTextA;
    QString m_sMainServerId;
    QString m_sServerTextB;
    QByteArray m_baCipherKey;
    QByteArray m_baServerBytesB;
    quint32 m_nServerNumberA = 0;
    quint32 m_nServerNumberB = 0;
    quint32 m_nServerNumberC = 0;
};
