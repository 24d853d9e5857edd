#pragma once

// The server end of the link for tests: listens on a free loopback port,
// takes one client at a time and is driven packet by packet. It reads what
// the client sends with the client's send key and writes with the client's
// receive key, both taken from where the client takes them.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

struct NsvPeerPacket
{
    quint32 family = 0;
    quint32 code = 0;
    QByteArray body;
};

// The ten fields of a connection information, in packet order.
struct NsvConnectionInfo
{
    QString serverTextA = QStringLiteral("SVC-01");
    quint32 result = 1;
    quint32 count = 0;
    QString mainServerId = QStringLiteral("MS-0001");
    QString serverTextB = QStringLiteral("Main site");
    QByteArray cipherKey = QByteArrayLiteral("peer-cipher-key");
    QByteArray serverBytesB = QByteArrayLiteral("\x01\x02\x03");
    quint32 numberA = 1;
    quint32 numberB = 0;
    quint32 numberC = 0;
};

class NsvTestPeer : public QObject
{
    Q_OBJECT
public:
    explicit NsvTestPeer(QObject *parent = nullptr);
    ~NsvTestPeer() override;

    // Listens on 127.0.0.1, on the given port or any free one.
    bool listen(quint16 nPort = 0);
    quint16 port() const;
    // Waits for the next client to connect; it replaces the previous one.
    bool waitForClient(int nTimeoutMs = 5000);
    bool hasClient() const;
    // The client's address as the peer sees it.
    QString clientAddress() const;
    // True once the current client's connection has gone.
    bool clientGone() const;
    bool waitForClientGone(int nTimeoutMs = 5000);
    void closeClient();

    static QByteArray packet(quint32 nFamily, quint32 nCode, const QByteArray &baBody);
    static QByteArray connectionInfoBody(const NsvConnectionInfo &info);
    // The 8-byte little-endian length that heads a frame.
    static QByteArray lengthBytes(qint64 nLength);
    // A whole frame: length, then the packet compressed and enciphered.
    static QByteArray frameWithKey(const QByteArray &baPacket, const QByteArray &baKey);
    QByteArray frame(const QByteArray &baPacket) const;

    // Writes the bytes as one segment (Nagle is off) and lets them go.
    bool sendRaw(const QByteArray &baBytes);
    // Writes each piece as a segment of its own, giving the client time to
    // read each before the next.
    bool sendSegments(const QList<QByteArray> &lSegments, int nPauseMs = 40);
    bool sendPacket(quint32 nFamily, quint32 nCode, const QByteArray &baBody);
    bool sendConnectionInfo(const NsvConnectionInfo &info);
    bool sendProbe(const QString &sAddress, quint32 nKind);
    bool sendInUseAnswer(quint32 nKind, quint32 nId);
    bool sendNotification(const QString &sTopic, const QString &sMessage, quint32 nType);
    // The server console's status and function packets; the payload starts
    // with its sub-code.
    bool sendUstat(const QByteArray &baPayload);
    bool sendUfunc(const QByteArray &baPayload);

    // Waits until a packet from the client is queued; false on time-out.
    bool waitForPacket(int nTimeoutMs = 5000);
    int pendingPackets() const { return m_lPackets.size(); }
    // The oldest queued packet; family 0 when none is queued.
    NsvPeerPacket takePacket();
    // Frames from the client that did not decode.
    int badFrames() const { return m_nBadFrames; }

signals:
    void packetReceived();

private slots:
    void OnNewConnection();
    void OnClientReadyRead();

private:
    bool readClientFrame();

    QTcpServer *m_pServer = nullptr;
    QTcpSocket *m_pClient = nullptr;
    QByteArray m_baInput;
    QList<NsvPeerPacket> m_lPackets;
    int m_nBadFrames = 0;
    int m_nClientsTaken = 0;
    QByteArray m_baReadKey;
    QByteArray m_baWriteKey;
};
