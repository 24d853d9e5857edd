#include "net/cnsvclient.h"

#include "net/blowfishcipher.h"
#include "bounded/boundedinflater.h"
#include "net/fieldcodec.h"
#include "net/hiddenblob.h"
#include "secrets/zlcsecrets.h"
#include "platform/zlcsettings.h"

#include <QHostAddress>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr int kConnectTimeoutMs = 3000;
constexpr int kWriteTimeoutMs = 60000;
constexpr int kLengthSize = 8;

quint16 g_nPortOverride = 0;

QByteArray tableBytes(const unsigned char *bytes, int size)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), size);
}

// The stored form of a channel key: the setting's hexadecimal text when
// there is one, otherwise the built-in piece and completion.
QByteArray storedChannelKey(const char *settingKey, const QByteArray &builtIn)
{
    const QSettings settings = ZlcSettings::store();
    const QString key = QLatin1String(settingKey);
    if (!settings.contains(key))
        return builtIn;
    const QByteArray text = settings.value(key).toString().toLatin1();
    // fromHex skips what is not a digit; only a clean text counts.
    const QByteArray stored = QByteArray::fromHex(text);
    return stored.toHex() == text.toLower() ? stored : QByteArray();
}

QByteArray channelKeyFrom(const QByteArray &stored)
{
    if (stored.isEmpty())
        return QByteArray();
    QByteArray stream(stored);
    std::reverse(stream.begin(), stream.end());
    return boundedUncompress(hiddenHeaderBytes(ZlcSecrets::kChannelKeyHeaderCount) + stream, InflateCap::kChannelKey);
}

QByteArray packetHead(quint32 nFamily, quint32 nCode)
{
    return packUInt32(nFamily) + packUInt32(nCode);
}

} // namespace

CNSVClient::CNSVClient(quint32 nClientKind, QObject *parent)
    : QObject(parent), m_pSocket(new QTcpSocket(this)), m_nClientKind(nClientKind)
{
    connect(m_pSocket, &QTcpSocket::readyRead, this, &CNSVClient::OnSocketReadba);
    connect(m_pSocket, &QTcpSocket::channelReadyRead, this, &CNSVClient::OnSocketChannelReadyRead);
    connect(m_pSocket, &QTcpSocket::disconnected, this, &CNSVClient::OnSocketDisconnected);
    connect(m_pSocket, &QTcpSocket::errorOccurred, this, &CNSVClient::OnSocketErrors);
    buildChannelKeys();
}

CNSVClient::~CNSVClient()
{
    // Listeners hear nothing from a client that is going away.
    m_pSocket->disconnect(this);
    m_pSocket->disconnectFromHost();
    m_pSocket->abort();
    m_pSocket->close();
}

QByteArray CNSVClient::channelSendKey()
{
    const QByteArray builtIn = tableBytes(ZlcSecrets::kLinkSendKeyPiece, ZlcSecrets::kLinkSendKeyPieceSize)
        + tableBytes(ZlcSecrets::kLinkSendKeyCompletion, ZlcSecrets::kLinkSendKeyCompletionSize);
    return channelKeyFrom(storedChannelKey(ZlcSecrets::kLinkSendKeyKey, builtIn));
}

QByteArray CNSVClient::channelReceiveKey()
{
    const QByteArray builtIn =
        tableBytes(ZlcSecrets::kLinkReceiveKeyPiece, ZlcSecrets::kLinkReceiveKeyPieceSize)
        + tableBytes(ZlcSecrets::kLinkReceiveKeyCompletion, ZlcSecrets::kLinkReceiveKeyCompletionSize);
    return channelKeyFrom(storedChannelKey(ZlcSecrets::kLinkReceiveKeyKey, builtIn));
}

void CNSVClient::setServerPortOverride(quint16 nPort)
{
    g_nPortOverride = nPort;
}

quint16 CNSVClient::serverPort()
{
    if (g_nPortOverride != 0)
        return g_nPortOverride;
    bool bNumber = false;
    const uint nPort = ZlcSettings::value(QLatin1String(kServerPortKey), kServerPort).toUInt(&bNumber);
    return bNumber && nPort > 0 && nPort <= 0xFFFF ? quint16(nPort) : kServerPort;
}

void CNSVClient::buildChannelKeys()
{
    m_baSendKey = channelSendKey();
    m_baRecvKey = channelReceiveKey();
}

void CNSVClient::resetReader()
{
    m_baReceive.clear();
    m_nPendingLength = 0;
}

void CNSVClient::connectToServer(const QString &sHost, const QString &sOwnAddress,
                                 const QString &sTimeStamp)
{
    m_sHost = sHost;
    m_sOwnAddress = sOwnAddress;
    m_sTimeStamp = sTimeStamp;
    // Bytes of a frame from an earlier connection belong to no frame here.
    resetReader();
    m_bErrorReported = false;

    // A second connect replaces the link instead of failing on it.
    if (m_pSocket->state() != QAbstractSocket::UnconnectedState)
        m_pSocket->abort();
    m_pSocket->connectToHost(m_sHost, serverPort(), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (!m_pSocket->waitForConnected(kConnectTimeoutMs)) {
        // A connect that runs out of time sets the error without signalling
        // it; the user still has to learn that the server did not answer.
        if (!m_bErrorReported && m_pSocket->error() == QAbstractSocket::SocketTimeoutError)
            OnSocketErrors(QAbstractSocket::SocketTimeoutError);
        return;
    }
    m_sOwnAddress = m_pSocket->localAddress().toString();
    sendHello();
}

void CNSVClient::disconnectFromServer()
{
    m_pSocket->disconnectFromHost();
    m_pSocket->abort();
    m_pSocket->close();
    resetReader();
}

bool CNSVClient::sendPacket(const QByteArray &baPacket)
{
    return writeFrame(baPacket);
}

bool CNSVClient::sendHello()
{
    return writeFrame(packetHead(FamilyLink, CodeHello) + packString32(m_sOwnAddress)
                      + packString32(m_sTimeStamp) + packUInt32(m_nClientKind));
}

bool CNSVClient::sendProbeReply()
{
    return writeFrame(packetHead(FamilyLink, CodeProbeReply) + packString32(m_sOwnAddress)
                      + packUInt32(m_nClientKind));
}

bool CNSVClient::sendInUseCheck(quint32 nKind, quint32 nId)
{
    return writeFrame(packetHead(FamilyItem, CodeInUseCheck) + packString32(m_sMainServerId)
                      + packUInt32(nKind) + packUInt32(nId));
}

bool CNSVClient::sendChangeNotice(quint32 nKind, quint32 nAction, const QString &sText)
{
    return writeFrame(packetHead(FamilyItem, CodeChangeNotice) + packString32(m_sOwnAddress)
                      + packUInt32(nKind) + packUInt32(nAction) + packString32(sText));
}

bool CNSVClient::sendUnitCreated(quint32 nLotId, quint32 nUnitId, const QString &sUser)
{
    return writeFrame(packetHead(FamilyUnit, CodeUnitCreated) + packString32(m_sOwnAddress)
                      + packString32(m_sMainServerId) + packString32(sUser) + packUInt32(nLotId)
                      + packUInt32(nUnitId) + packUInt32(1) + packUInt32(0) + packUInt32(1)
                      + packUInt32(1));
}

QByteArray CNSVClient::encodePayload(const QByteArray &baPacket) const
{
    return BlowfishCipher(m_baSendKey).encrypt(qCompress(baPacket));
}

QByteArray CNSVClient::decodePayload(const QByteArray &baPayload) const
{
    const QByteArray compressed = BlowfishCipher(m_baRecvKey).decrypt(baPayload);
    // A sender that claims more than a packet may hold is refused at once;
    // one that claims less is inflated under the cap all the same.
    if (compressed.size() < 4 || qFromBigEndian<quint32>(compressed.constData()) > quint64(kMaxPacketLength))
        return QByteArray();
    return boundedUncompress(compressed, int(kMaxPacketLength));
}

bool CNSVClient::writeFrame(const QByteArray &baPacket)
{
    const QByteArray payload = encodePayload(baPacket);
    if (payload.isEmpty() || m_pSocket->state() != QAbstractSocket::ConnectedState)
        return false;
    char length[kLengthSize];
    qToLittleEndian<qint64>(payload.size(), length);
    if (m_pSocket->write(length, kLengthSize) != kLengthSize)
        return false;
    if (m_pSocket->write(payload) != payload.size())
        return false;
    m_pSocket->waitForBytesWritten(kWriteTimeoutMs);
    return true;
}

void CNSVClient::OnSocketReadba()
{
    while (readFrame()) {
    }
}

// Qt does not emit readyRead again while a slot of it is still running, so
// a listener that runs a modal dialog from one of our packet signals would
// hear nothing more until it closed. channelReadyRead is emitted all the
// same; while a packet is being handled it takes over the reading.
void CNSVClient::OnSocketChannelReadyRead()
{
    if (m_nDispatchDepth > 0)
        OnSocketReadba();
}

bool CNSVClient::readPendingLength()
{
    if (m_pSocket->bytesAvailable() < kLengthSize)
        return false;
    char bytes[kLengthSize];
    if (m_pSocket->read(bytes, kLengthSize) != kLengthSize)
        return false;
    const qint64 length = qFromLittleEndian<qint64>(bytes);
    if (length > kMaxFrameLength) {
        dropLink();
        return false;
    }
    // A length of 0 or below frames nothing; the next bytes are a new length.
    m_nPendingLength = qMax<qint64>(length, 0);
    return true;
}

// One step of the frame reader; true while it should go on reading.
bool CNSVClient::readFrame()
{
    if (m_nPendingLength == 0) {
        if (!readPendingLength())
            return false;
        if (m_nPendingLength == 0)
            return true;
    }
    const qint64 available = m_pSocket->bytesAvailable();
    if (available <= 0)
        return false;
    // The socket reads straight into the frame. Its room grows by doubling
    // as bytes arrive, never by the claimed length alone, and is kept for
    // the next frame: fresh memory costs more than the copy into it.
    const int gathered = m_baReceive.size();
    const qint64 wanted = qMin(m_nPendingLength, available);
    if (gathered + wanted > m_baReceive.capacity())
        m_baReceive.reserve(int(qMin(gathered + m_nPendingLength, qMax<qint64>(gathered + wanted,
                                                                                2 * qint64(m_baReceive.capacity())))));
    m_baReceive.resize(gathered + int(wanted));
    const qint64 got = m_pSocket->read(m_baReceive.data() + gathered, wanted);
    m_baReceive.resize(gathered + int(qMax<qint64>(got, 0)));
    if (got <= 0)
        return false;
    m_nPendingLength -= got;
    if (m_nPendingLength > 0)
        return false;

    // The reader is clean before any listener runs, so that reading again
    // from inside a handler starts at the next frame.
    QByteArray packet = decodePayload(m_baReceive);
    if (m_baReceive.capacity() > kKeptReceiveCapacity)
        m_baReceive = QByteArray();
    else
        m_baReceive.resize(0);
    // Frames already taken in by the socket bring no further readyRead; if
    // a handler runs a modal loop, this hands them to that loop.
    if (m_pSocket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &CNSVClient::OnSocketChannelReadyRead);
    ++m_nDispatchDepth;
    dispatchPacket(std::move(packet));
    --m_nDispatchDepth;
    return true;
}

void CNSVClient::dropLink()
{
    resetReader();
    m_pSocket->abort();
}

void CNSVClient::dispatchPacket(QByteArray baPacket)
{
    // Family and code come off the front in one move, not one each.
    if (baPacket.size() < 8)
        return;
    const quint32 family = qFromBigEndian<quint32>(baPacket.constData());
    const quint32 code = qFromBigEndian<quint32>(baPacket.constData() + 4);
    baPacket.remove(0, 8);
    switch (family) {
    case FamilyLink:
        handleLinkPacket(code, baPacket);
        break;
    case FamilyConsole:
        handleConsolePacket(code, baPacket);
        break;
    case FamilyItem:
    case FamilyUnit:
        handleItemPacket(family, code, baPacket);
        break;
    default:
        break;
    }
}

void CNSVClient::handleLinkPacket(quint32 nCode, QByteArray baBody)
{
    if (nCode == CodeConnectionInfo)
        readConnectionInfo(baBody);
    else if (nCode == CodeProbe)
        handleProbe(baBody);
}

void CNSVClient::handleConsolePacket(quint32 nCode, const QByteArray &baBody)
{
    if (nCode == CodeUstat)
        emit OnPacketUSTAT(baBody);
    else if (nCode == CodeUfunc)
        emit OnPacketUFUNC(baBody);
}

void CNSVClient::handleItemPacket(quint32 nFamily, quint32 nCode, const QByteArray &baBody)
{
    if (nFamily == FamilyItem) {
        if (nCode == CodeNotification)
            emit OnPacketNOTIF(baBody);
        else if (nCode == CodeInUseAnswer)
            emit OnPacketLUDEL(baBody);
        return;
    }
    if (nCode == CodePrncl)
        emit OnPacketPRNCL(baBody);
    else if (nCode == CodePruvk)
        emit OnPacketPRUVK(baBody);
    else if (nCode == CodePrmdm)
        emit OnPacketPRMDM(baBody);
}

void CNSVClient::readConnectionInfo(QByteArray baBody)
{
    const QString serverTextA = takeString32(baBody);
    const quint32 result = takeUInt32(baBody);
    const quint32 count = takeUInt32(baBody);
    const QString mainServerId = takeString32(baBody);
    const QString serverTextB = takeString32(baBody);
    const QByteArray cipherKey = takeBytes32(baBody);
    const QByteArray serverBytesB = takeBytes32(baBody);
    const quint32 numberA = takeUInt32(baBody);
    const quint32 numberB = takeUInt32(baBody);
    const quint32 numberC = takeUInt32(baBody);

    m_sServerTextA = serverTextA;
    m_sMainServerId = mainServerId;
    m_sServerTextB = serverTextB;
    m_baCipherKey = cipherKey;
    m_baServerBytesB = serverBytesB;
    m_nServerNumberA = numberA;
    m_nServerNumberB = numberB;
    m_nServerNumberC = numberC;
    emit OnConns(result, count, mainServerId);
}

void CNSVClient::handleProbe(QByteArray baBody)
{
    const QString address = takeString32(baBody);
    const quint32 kind = takeUInt32(baBody);
    if (address == m_sOwnAddress && kind == m_nClientKind)
        sendProbeReply();
}

void CNSVClient::OnSocketErrors(QAbstractSocket::SocketError socketError)
{
    m_bErrorReported = true;
    int code = 6;
    switch (socketError) {
    case QAbstractSocket::ConnectionRefusedError:
        code = 1;
        break;
    case QAbstractSocket::SocketTimeoutError:
        code = 2;
        break;
    case QAbstractSocket::NetworkError:
        code = 3;
        break;
    case QAbstractSocket::RemoteHostClosedError:
        code = 4;
        break;
    case QAbstractSocket::HostNotFoundError:
        code = 5;
        break;
    default:
        break;
    }
    emit OnError(code);
}

void CNSVClient::OnSocketDisconnected()
{
    emit OnDisconnected();
}
