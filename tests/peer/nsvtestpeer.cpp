/*
 * Plays the server end of the link over one TCP socket. Incoming bytes gather in m_baInput, are
 * cut into frames by their length field, deciphered, inflated and queued in m_lPackets until
 * takePacket fetches them. Outgoing packets take the reverse path through packet, frame and
 * sendRaw. The wait functions keep the event loop running through QTest, so the socket slots do
 * their work while a test waits.
 */
#include "peer/nsvtestpeer.h"

#include "net/blowfishcipher.h"
#include "bounded/boundedinflater.h"
#include "net/cnsvclient.h"
#include "net/fieldcodec.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

namespace {

constexpr int kLengthSize = 8;

} // namespace

NsvTestPeer::NsvTestPeer(QObject *parent)
    : QObject(parent),
      m_pServer(new QTcpServer(this)),
      m_baReadKey(CNSVClient::channelSendKey()),
      m_baWriteKey(CNSVClient::channelReceiveKey())
{
    connect(m_pServer, &QTcpServer::newConnection, this, &NsvTestPeer::OnNewConnection);
}

NsvTestPeer::~NsvTestPeer()
{
    // The socket is a child of m_pServer and is deleted with it, so closing is enough here.
    closeClient();
}

bool NsvTestPeer::listen(quint16 nPort)
{
    return m_pServer->listen(QHostAddress::LocalHost, nPort);
}

quint16 NsvTestPeer::port() const
{
    // Tells which port the system picked after listen(0); 0 while not listening.
    return m_pServer->serverPort();
}

bool NsvTestPeer::waitForClient(int nTimeoutMs)
{
    // Counts from the moment of the call: with one client already taken, the wait ends when the
    // count reaches 2. A client that OnNewConnection took earlier does not end it.
    const int seen = m_nClientsTaken;
    return QTest::qWaitFor([&] { return m_nClientsTaken > seen; }, nTimeoutMs);
}

bool NsvTestPeer::hasClient() const
{
    // Stays true after the client disconnects, because m_pClient is replaced by the next client
    // but not reset. Use clientGone to ask about the connection itself.
    return m_pClient != nullptr;
}

QString NsvTestPeer::clientAddress() const
{
    return m_pClient ? m_pClient->peerAddress().toString() : QString();
}

bool NsvTestPeer::clientGone() const
{
    // Also true before the first client, and as soon as the socket starts closing.
    return !m_pClient || m_pClient->state() != QAbstractSocket::ConnectedState;
}

bool NsvTestPeer::waitForClientGone(int nTimeoutMs)
{
    return QTest::qWaitFor([&] { return clientGone(); }, nTimeoutMs);
}

void NsvTestPeer::closeClient()
{
    if (m_pClient)
        m_pClient->close();
}

void NsvTestPeer::OnNewConnection()
{
    // One signal can stand for several waiting connections, so all are taken and the last one
    // stays as the client.
    while (QTcpSocket *socket = m_pServer->nextPendingConnection()) {
        if (m_pClient) {
            // abort drops the old connection at once, without waiting for unsent data. deleteLater
            // leaves the object alive until control is back in the event loop, in case one of its
            // signals is still being handled.
            m_pClient->abort();
            m_pClient->deleteLater();
        }
        m_pClient = socket;
        ++m_nClientsTaken;
        m_pClient->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Half a frame from the old client would otherwise be read as the start of the new
        // client's first frame. Packets already queued and the bad frame count are kept.
        m_baInput.clear();
        connect(m_pClient, &QTcpSocket::readyRead, this, &NsvTestPeer::OnClientReadyRead);
    }
}

void NsvTestPeer::OnClientReadyRead()
{
    m_baInput.append(m_pClient->readAll());
    // One read can bring several frames or just part of one; what is left over waits in m_baInput
    // for the next read.
    while (readClientFrame()) {
    }
}

// Returns true when a frame was consumed, even a bad one, so that the caller goes on to the next.
// False means that more bytes are needed or that the input was dropped.
bool NsvTestPeer::readClientFrame()
{
    if (m_baInput.size() < kLengthSize)
        return false;
    const qint64 length = qFromLittleEndian<qint64>(m_baInput.constData());
    // With a wrong length there is no telling where the next frame starts, so everything buffered
    // goes.
    if (length < 0 || length > CNSVClient::kMaxFrameLength) {
        ++m_nBadFrames;
        m_baInput.clear();
        return false;
    }
    if (m_baInput.size() < kLengthSize + length)
        return false;
    const QByteArray payload = m_baInput.mid(kLengthSize, int(length));
    // Removed before decoding, so a payload that fails to decode is skipped and the next frame
    // still lines up. A length of 24 takes 32 bytes off the buffer.
    m_baInput.remove(0, kLengthSize + int(length));

    QByteArray data = boundedUncompress(BlowfishCipher(m_baReadKey).decrypt(payload), InflateCap::kLinkPacket);
    // Family and code take four bytes each. Anything shorter, including the empty result of a
    // failed inflate, is a bad frame; exactly 8 bytes is a valid packet with an empty body.
    if (data.size() < 8) {
        ++m_nBadFrames;
        return true;
    }
    NsvPeerPacket packet;
    // Each take removes its bytes from the front of data, so the order matters and the remainder
    // is the body.
    packet.family = takeUInt32(data);
    packet.code = takeUInt32(data);
    packet.body = data;
    // Queued before the signal, so that a connected slot can already take the packet.
    m_lPackets.append(packet);
    emit packetReceived();
    return true;
}

QByteArray NsvTestPeer::packet(quint32 nFamily, quint32 nCode, const QByteArray &baBody)
{
    return packUInt32(nFamily) + packUInt32(nCode) + baBody;
}

QByteArray NsvTestPeer::connectionInfoBody(const NsvConnectionInfo &info)
{
    return packString32(info.serverTextA) + packUInt32(info.result) + packUInt32(info.count)
        + packString32(info.mainServerId) + packString32(info.serverTextB) + packBytes32(info.cipherKey)
        + packBytes32(info.serverBytesB) + packUInt32(info.numberA) + packUInt32(info.numberB)
        + packUInt32(info.numberC);
}

QByteArray NsvTestPeer::lengthBytes(qint64 nLength)
{
    char bytes[kLengthSize];
    qToLittleEndian<qint64>(nLength, bytes);
    return QByteArray(bytes, kLengthSize);
}

QByteArray NsvTestPeer::frameWithKey(const QByteArray &baPacket, const QByteArray &baKey)
{
    // Compression has to come first, since enciphered bytes hardly compress. The length counts the
    // enciphered payload without its own 8 bytes.
    const QByteArray payload = BlowfishCipher(baKey).encrypt(qCompress(baPacket));
    return lengthBytes(payload.size()) + payload;
}

QByteArray NsvTestPeer::frame(const QByteArray &baPacket) const
{
    return frameWithKey(baPacket, m_baWriteKey);
}

bool NsvTestPeer::sendRaw(const QByteArray &baBytes)
{
    if (!m_pClient || m_pClient->state() != QAbstractSocket::ConnectedState)
        return false;
    if (m_pClient->write(baBytes) != baBytes.size())
        return false;
    // Pushes the bytes to the system now; left in Qt's buffer, they could merge with the next
    // write into one segment.
    m_pClient->flush();
    return true;
}

bool NsvTestPeer::sendSegments(const QList<QByteArray> &lSegments, int nPauseMs)
{
    for (const QByteArray &segment : lSegments) {
        if (!sendRaw(segment))
            return false;
        // Runs the event loop during the pause, so a client in the same thread can read the
        // segment. The pause also follows the last one.
        QTest::qWait(nPauseMs);
    }
    return true;
}

bool NsvTestPeer::sendPacket(quint32 nFamily, quint32 nCode, const QByteArray &baBody)
{
    return sendRaw(frame(packet(nFamily, nCode, baBody)));
}

bool NsvTestPeer::sendConnectionInfo(const NsvConnectionInfo &info)
{
    return sendPacket(CNSVClient::FamilyLink, CNSVClient::CodeConnectionInfo, connectionInfoBody(info));
}

bool NsvTestPeer::sendProbe(const QString &sAddress, quint32 nKind)
{
    return sendPacket(CNSVClient::FamilyLink, CNSVClient::CodeProbe, packString32(sAddress) + packUInt32(nKind));
}

bool NsvTestPeer::sendInUseAnswer(quint32 nKind, quint32 nId)
{
    return sendPacket(CNSVClient::FamilyItem, CNSVClient::CodeInUseAnswer, packUInt32(nKind) + packUInt32(nId));
}

bool NsvTestPeer::sendNotification(const QString &sTopic, const QString &sMessage, quint32 nType)
{
    return sendPacket(CNSVClient::FamilyItem, CNSVClient::CodeNotification,
                      packString32(sTopic) + packString32(sMessage) + packUInt32(nType));
}

bool NsvTestPeer::sendUstat(const QByteArray &baPayload)
{
    return sendPacket(CNSVClient::FamilyConsole, CNSVClient::CodeUstat, baPayload);
}

bool NsvTestPeer::sendUfunc(const QByteArray &baPayload)
{
    return sendPacket(CNSVClient::FamilyConsole, CNSVClient::CodeUfunc, baPayload);
}

bool NsvTestPeer::waitForPacket(int nTimeoutMs)
{
    // Returns at once if a packet is already queued, and leaves it there for takePacket.
    return QTest::qWaitFor([&] { return !m_lPackets.isEmpty(); }, nTimeoutMs);
}

NsvPeerPacket NsvTestPeer::takePacket()
{
    return m_lPackets.isEmpty() ? NsvPeerPacket() : m_lPackets.takeFirst();
}
