/*
 * Runs a CNSVClient against NsvTestPeer, a server on the loopback address in the same process, and
 * checks the packets each way, the framing, the error codes and the settings for port and keys.
 * init() builds a new pair for each test, connectPair() links the two and takes the hello off the
 * peer's queue, and the test then sends from one side and looks at the other. Signal spies have to
 * exist before the peer sends, or an early signal goes uncounted. The port override and the
 * settings outlive the objects, so cleanup() resets them. Where nothing is expected to happen, a
 * test waits a short fixed time or sends a good frame afterwards as a marker.
 */
#include "net/blowfishcipher.h"
#include "net/cnsvclient.h"
#include "net/fieldcodec.h"
#include "peer/nsvtestpeer.h"
#include "secrets/zlcsecrets.h"

#include "hostilestreams.h"

#include <QEventLoop>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


namespace {

// Given to the client at construction and expected back in its hello and its probe reply; a probe
// for another kind gets no answer.
constexpr quint32 kKind = 6;
// Handed to connectToServer and expected unchanged in the hello.
const char kStamp[] = "20240131235959123";
const char kLoopback[] = "127.0.0.1";

// The packet signals of the client, by name, in the order of their codes.
const char *const kPacketSignals[] = {
    SIGNAL(OnPacketUSTAT(QByteArray)), SIGNAL(OnPacketUFUNC(QByteArray)), SIGNAL(OnPacketNOTIF(QByteArray)),
    SIGNAL(OnPacketLUDEL(QByteArray)), SIGNAL(OnPacketPRNCL(QByteArray)), SIGNAL(OnPacketPRUVK(QByteArray)),
    SIGNAL(OnPacketPRMDM(QByteArray))};
constexpr int kSignalCount = int(sizeof(kPacketSignals) / sizeof(kPacketSignals[0]));
// Index of OnPacketNOTIF in kPacketSignals. A new order there means changing this and the signal
// column of incomingPacketsBecomeSignals_data() too.
constexpr int kNotifSignal = 2;

// Opens the store the client reads its port and keys from, so a value written here takes effect in
// the client.
QSettings programSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelvaro"),
                     QStringLiteral("KelvaroZQM"));
}

// A key kept the way the built-in channel keys are.
QString storedKeyText(const QByteArray &key)
{
    // qCompress puts 4 bytes of length before the zlib stream. mid(5) drops these and the first
    // byte of the stream, and the rest is reversed and written as hex, so whoever reads the key
    // has to undo all three steps.
    QByteArray stream = qCompress(key).mid(5);
    std::reverse(stream.begin(), stream.end());
    return QString::fromLatin1(stream.toHex());
}

// A loopback listener whose accept queue is full: a further connect gets no
// answer and runs into its time-out.
class FullListener
{
public:
    // Binds to port 0 so that the system picks a free port, then reads the choice back with
    // getsockname. On a failure it returns early and port() stays 0, which the test checks before
    // it goes on.
    FullListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(m_fd, 0) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // On Linux a backlog of 0 still has room for one finished connection. The filler takes
        // that place and nothing ever accepts it, so the next connect is left waiting.
        m_filler.connectToHost(QString::fromLatin1(kLoopback), m_port);
        m_filler.waitForConnected(1000);
    }
    ~FullListener() { ::close(m_fd); }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    QTcpSocket m_filler;
};

} // namespace

class tst_CNSVClient : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void helloCarriesTheSocketAddress_data();
    void helloCarriesTheSocketAddress();
    void settingsNameTheServersPort();
    void connectionInformationIsKept_data();
    void connectionInformationIsKept();
    void socketErrorsBecomeCodes_data();
    void socketErrorsBecomeCodes();
    void refusedConnectSendsNothing();
    void connectTimeOutIsReported();
    void serverClosingReportsAndDisconnects();

    void probes_data();
    void probes();
    void outgoingPackets_data();
    void outgoingPackets();
    void sendsFailWithoutLink();
    void incomingPacketsBecomeSignals_data();
    void incomingPacketsBecomeSignals();
    void unlistedPacketsAreDropped_data();
    void unlistedPacketsAreDropped();

    void twoFramesInOneSegment();
    void frameAcrossSegments_data();
    void frameAcrossSegments();
    void badFramesAreSkipped_data();
    void badFramesAreSkipped();
    void overLargeFrameDropsTheLink_data();
    void overLargeFrameDropsTheLink();
    void handlerRunningALoopStillHearsTheServer_data();
    void handlerRunningALoopStillHearsTheServer();
    void reconnectStartsWithACleanReader();

    void keySettings_data();
    void keySettings();
    void overriddenKeysOnBothSides();

private:
    bool connectPair(const QString &sOwnAddress = QString());
    QByteArray notification(const QString &sMessage) const;

    std::unique_ptr<NsvTestPeer> m_peer;
    std::unique_ptr<CNSVClient> m_client;
    // The hello that connectPair() took last, kept for the tests that look into it.
    NsvPeerPacket m_hello;
};

// The peer comes first, since its port is known only once it listens. The client looks at the
// override when it connects, not when it is built, so a test may still point it at another port
// afterwards.
void tst_CNSVClient::init()
{
    m_peer = std::make_unique<NsvTestPeer>();
    QVERIFY(m_peer->listen());
    CNSVClient::setServerPortOverride(m_peer->port());
    m_client = std::make_unique<CNSVClient>(kKind);
}

// Qt Test calls this after a failed test too, so a port or key set by one test does not reach the
// next. An override of 0 means none: the client then goes by the setting.
void tst_CNSVClient::cleanup()
{
    m_client.reset();
    m_peer.reset();
    CNSVClient::setServerPortOverride(0);
    QSettings settings = programSettings();
    settings.remove(QLatin1String(CNSVClient::kServerPortKey));
    settings.remove(QLatin1String(ZlcSecrets::kLinkSendKeyKey));
    settings.remove(QLatin1String(ZlcSecrets::kLinkReceiveKeyKey));
}

// Returns false when no client or packet arrives in time or when the first packet is no hello.
// Taking the hello leaves the peer's queue empty, so the next packet a test waits for is one it
// caused.
bool tst_CNSVClient::connectPair(const QString &sOwnAddress)
{
    m_client->connectToServer(QString::fromLatin1(kLoopback), sOwnAddress, QString::fromLatin1(kStamp));
    if (!m_peer->waitForClient() || !m_peer->waitForPacket())
        return false;
    m_hello = m_peer->takePacket();
    return m_hello.code == CNSVClient::CodeHello;
}

// A whole notification packet; its message marks which frame got through.
QByteArray tst_CNSVClient::notification(const QString &sMessage) const
{
    // The body is topic, message and number, so tests call takeString32 once to pass the topic
    // before they compare the message. packet() sets 8 bytes of family and code in front, which
    // the signals leave out.
    return NsvTestPeer::packet(CNSVClient::FamilyItem, CNSVClient::CodeNotification,
                               packString32(QStringLiteral("Topic")) + packString32(sMessage) + packUInt32(1));
}

void tst_CNSVClient::helloCarriesTheSocketAddress_data()
{
    QTest::addColumn<QString>("ownAddress");
    QTest::newRow("empty, as the main window passes it") << QString();
    // The address handed over is not what gets sent: the hello must carry the one the socket
    // really has.
    QTest::newRow("some other address") << QStringLiteral("10.9.9.9");
}

void tst_CNSVClient::helloCarriesTheSocketAddress()
{
    QFETCH(QString, ownAddress);
    QVERIFY(connectPair(ownAddress));
    QCOMPARE(m_hello.family, quint32(CNSVClient::FamilyLink));
    QByteArray body = m_hello.body;
    // Each take removes its field from the front of the body, so these calls must keep the order
    // of the packet: address, stamp, kind. The body has to be empty after them.
    QCOMPARE(takeString32(body), m_peer->clientAddress());
    QCOMPARE(takeString32(body), QString::fromLatin1(kStamp));
    QCOMPARE(takeUInt32(body), kKind);
    QVERIFY(body.isEmpty());
    QCOMPARE(m_client->ownAddress(), QString::fromLatin1(kLoopback));
    QCOMPARE(m_client->host(), QString::fromLatin1(kLoopback));
}

// A service on another port than the usual one is reached through the
// setting that names it.
void tst_CNSVClient::settingsNameTheServersPort()
{
    // Switches off the override made by init(), so that the port can come from the setting alone.
    CNSVClient::setServerPortOverride(0);
    programSettings().setValue(QLatin1String(CNSVClient::kServerPortKey), m_peer->port());
    QVERIFY(connectPair());
    QCOMPARE(m_hello.family, quint32(CNSVClient::FamilyLink));
}

void tst_CNSVClient::connectionInformationIsKept_data()
{
    QTest::addColumn<quint32>("result");
    QTest::addColumn<QString>("serverId");
    QTest::addColumn<QByteArray>("cipherKey");

    QTest::newRow("accepted") << quint32(1) << QStringLiteral("MS-0001") << QByteArrayLiteral("k1");
    // The literal keeps its full length of 4 bytes, so this row shows that a key with a zero byte
    // in it is not cut short.
    QTest::newRow("refused with 3") << quint32(3) << QStringLiteral("MS-3") << QByteArrayLiteral("k3\0x");
    QTest::newRow("refused with 5, no id") << quint32(5) << QString() << QByteArray();
}

void tst_CNSVClient::connectionInformationIsKept()
{
    QFETCH(quint32, result);
    QFETCH(QString, serverId);
    QFETCH(QByteArray, cipherKey);
    QVERIFY(connectPair());

    NsvConnectionInfo info;
    info.result = result;
    info.count = 4;
    info.mainServerId = serverId;
    info.cipherKey = cipherKey;
    info.serverTextA = QStringLiteral("Service ä");
    info.serverTextB = QStringLiteral("Text B");
    info.serverBytesB = QByteArrayLiteral("\x00\xff\x10");
    info.numberA = 2;
    info.numberB = 2288;
    // The largest 32-bit value would show a number that passes through a signed type on its way.
    info.numberC = 0xFFFFFFFFu;
    QSignalSpy conns(m_client.get(), &CNSVClient::OnConns);
    QVERIFY(m_peer->sendConnectionInfo(info));
    QVERIFY(conns.wait());

    QCOMPARE(conns.count(), 1);
    // The signal carries the result, the count and the server's id; the other values are read from
    // the client afterwards. Refused results take the same path, and their values are kept as
    // well.
    QCOMPARE(conns.at(0).at(0).value<quint32>(), result);
    QCOMPARE(conns.at(0).at(1).value<quint32>(), quint32(4));
    QCOMPARE(conns.at(0).at(2).toString(), serverId);
    QCOMPARE(m_client->serverTextA(), info.serverTextA);
    QCOMPARE(m_client->mainServerId(), serverId);
    QCOMPARE(m_client->serverTextB(), info.serverTextB);
    QCOMPARE(m_client->cipherKey(), cipherKey);
    QCOMPARE(m_client->serverBytesB(), info.serverBytesB);
    QCOMPARE(m_client->serverNumberA(), info.numberA);
    QCOMPARE(m_client->serverNumberB(), info.numberB);
    QCOMPARE(m_client->serverNumberC(), info.numberC);
}

void tst_CNSVClient::socketErrorsBecomeCodes_data()
{
    QTest::addColumn<QAbstractSocket::SocketError>("error");
    QTest::addColumn<int>("code");
    QTest::newRow("refused") << QAbstractSocket::ConnectionRefusedError << 1;
    QTest::newRow("timeout") << QAbstractSocket::SocketTimeoutError << 2;
    QTest::newRow("network") << QAbstractSocket::NetworkError << 3;
    QTest::newRow("remote closed") << QAbstractSocket::RemoteHostClosedError << 4;
    QTest::newRow("host not found") << QAbstractSocket::HostNotFoundError << 5;
    // Code 6 stands for errors without a code of their own, as this row and the next show.
    QTest::newRow("access") << QAbstractSocket::SocketAccessError << 6;
    QTest::newRow("unknown") << QAbstractSocket::UnknownSocketError << 6;
}

void tst_CNSVClient::socketErrorsBecomeCodes()
{
    QFETCH(QAbstractSocket::SocketError, error);
    QFETCH(int, code);
    QSignalSpy errors(m_client.get(), &CNSVClient::OnError);
    // Calls the slot directly, so no link is needed and each error can be produced at will.
    m_client->OnSocketErrors(error);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toInt(), code);
}

void tst_CNSVClient::refusedConnectSendsNothing()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    // Listening and closing again yields a port that was free a moment ago and has no listener
    // now, so the connect is refused at once.
    closed.close();
    CNSVClient::setServerPortOverride(port);

    QSignalSpy errors(m_client.get(), &CNSVClient::OnError);
    m_client->connectToServer(QString::fromLatin1(kLoopback), QString(), QString::fromLatin1(kStamp));
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toInt(), 1);
    // After a failed connect a send returns false instead of keeping the packet for later.
    QVERIFY(!m_client->sendInUseCheck(2, 5));
}

void tst_CNSVClient::connectTimeOutIsReported()
{
    FullListener listener;
    QVERIFY(listener.port() != 0);
    CNSVClient::setServerPortOverride(listener.port());

    QSignalSpy errors(m_client.get(), &CNSVClient::OnError);
    QElapsedTimer timer;
    timer.start();
    m_client->connectToServer(QString::fromLatin1(kLoopback), QString(), QString::fromLatin1(kStamp));
    // No event loop runs between the call and this check, so connectToServer itself has to wait
    // out the time-out and report it before it returns.
    QVERIFY(timer.elapsed() >= 2900);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toInt(), 2);
}

void tst_CNSVClient::serverClosingReportsAndDisconnects()
{
    QVERIFY(connectPair());
    QSignalSpy errors(m_client.get(), &CNSVClient::OnError);
    QSignalSpy disconnected(m_client.get(), &CNSVClient::OnDisconnected);
    m_peer->closeClient();
    QVERIFY(disconnected.wait());
    QCOMPARE(disconnected.count(), 1);
    // Counted right after the disconnect signal without further waiting, so the error has to be
    // reported by then.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toInt(), 4);
}

void tst_CNSVClient::probes_data()
{
    // Rows are built before any link exists, so they can only say whether to use the client's
    // address; the test asks the peer for the address itself.
    QTest::addColumn<bool>("ownAddress");
    QTest::addColumn<quint32>("kind");
    QTest::addColumn<bool>("answered");
    QTest::newRow("own address, own kind") << true << kKind << true;
    QTest::newRow("other address") << false << kKind << false;
    QTest::newRow("other kind") << true << quint32(5) << false;
}

void tst_CNSVClient::probes()
{
    QFETCH(bool, ownAddress);
    QFETCH(quint32, kind);
    QFETCH(bool, answered);
    QVERIFY(connectPair());

    const QString address = ownAddress ? m_peer->clientAddress() : QStringLiteral("10.0.0.99");
    QVERIFY(m_peer->sendProbe(address, kind));
    // An expected answer may take up to 5 seconds and ends the wait when it comes. A row without
    // an answer uses up its full 300 ms, which is why that time is short.
    QCOMPARE(m_peer->waitForPacket(answered ? 5000 : 300), answered);
    if (!answered)
        return;
    NsvPeerPacket reply = m_peer->takePacket();
    QCOMPARE(reply.family, quint32(CNSVClient::FamilyLink));
    QCOMPARE(reply.code, quint32(CNSVClient::CodeProbeReply));
    QCOMPARE(takeString32(reply.body), m_peer->clientAddress());
    QCOMPARE(takeUInt32(reply.body), kKind);
    QVERIFY(reply.body.isEmpty());
}

void tst_CNSVClient::outgoingPackets_data()
{
    QTest::addColumn<int>("send");
    // Chooses the call in the switch of outgoingPackets(); a value without a case of its own sends
    // a packet made from the row's own columns.
    QTest::addColumn<quint32>("family");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QByteArray>("body");

    const QByteArray own = packString32(QString::fromLatin1(kLoopback));
    // The client learns this id from the connection information, so it has to equal the default
    // one in NsvConnectionInfo, which the test sends.
    const QByteArray sid = packString32(QStringLiteral("MS-0001"));
    QTest::newRow("unit in use?") << 0 << quint32(0xD000) << quint32(0xD004)
                                  << sid + packUInt32(2) + packUInt32(5);
    QTest::newRow("lot in use?") << 1 << quint32(0xD000) << quint32(0xD004)
                                 << sid + packUInt32(1) + packUInt32(7);
    QTest::newRow("lot removed") << 2 << quint32(0xD000) << quint32(0xD001)
                                 << own + packUInt32(1) + packUInt32(2) + packString32(QStringLiteral("Lots-12"));
    QTest::newRow("user added") << 3 << quint32(0xD000) << quint32(0xD001)
                                << own + packUInt32(2) + packUInt32(1) + packString32(QStringLiteral("anna"));
    // sendUnitCreated(12, 345, "anna") becomes own address, server id, user, 12, 345, and then 1,
    // 0, 1, 1, which the client adds by itself.
    QTest::newRow("unit created")
        << 4 << quint32(0xE000) << quint32(0xE001)
        << own + sid + packString32(QStringLiteral("anna")) + packUInt32(12) + packUInt32(345) + packUInt32(1)
               + packUInt32(0) + packUInt32(1) + packUInt32(1);
    QTest::newRow("console request") << 5 << quint32(0xA200) << quint32(0xA201)
                                     << packString32(QStringLiteral("status")) + packUInt32(3);
}

void tst_CNSVClient::outgoingPackets()
{
    QFETCH(int, send);
    QFETCH(quint32, family);
    QFETCH(quint32, code);
    QFETCH(QByteArray, body);
    QVERIFY(connectPair());
    QSignalSpy conns(m_client.get(), &CNSVClient::OnConns);
    // Must come before the send: the packets that carry the server's id have none to carry until
    // this has arrived.
    QVERIFY(m_peer->sendConnectionInfo(NsvConnectionInfo()));
    QVERIFY(conns.wait());

    bool sent = false;
    switch (send) {
    case 0:
        sent = m_client->sendInUseCheck(2, 5);
        break;
    case 1:
        sent = m_client->sendInUseCheck(1, 7);
        break;
    case 2:
        sent = m_client->sendChangeNotice(1, 2, QStringLiteral("Lots-12"));
        break;
    case 3:
        sent = m_client->sendChangeNotice(2, 1, QStringLiteral("anna"));
        break;
    case 4:
        sent = m_client->sendUnitCreated(12, 345, QStringLiteral("anna"));
        break;
    default:
        sent = m_client->sendPacket(NsvTestPeer::packet(family, code, body));
        break;
    }
    QVERIFY(sent);
    QVERIFY(m_peer->waitForPacket());
    const NsvPeerPacket packet = m_peer->takePacket();
    QCOMPARE(packet.family, family);
    QCOMPARE(packet.code, code);
    QCOMPARE(packet.body, body);
    // The peer also counts frames it could not read, so a packet that arrives beside a broken
    // frame does not pass.
    QCOMPARE(m_peer->badFrames(), 0);
}

void tst_CNSVClient::sendsFailWithoutLink()
{
    QVERIFY(!m_client->sendInUseCheck(2, 5));
    QVERIFY(!m_client->sendChangeNotice(1, 1, QStringLiteral("Lots-1")));

    QVERIFY(connectPair());
    m_client->disconnectFromServer();
    // Waits until the peer has seen the link go, so that the sends below meet a closed link on
    // both sides.
    QVERIFY(m_peer->waitForClientGone());
    QVERIFY(!m_client->sendUnitCreated(1, 2, QStringLiteral("anna")));
    QVERIFY(!m_client->sendPacket(NsvTestPeer::packet(0xA200, 0xA201, QByteArray())));
    // The hello was taken in connectPair(), so 0 means that neither failed send reached the peer.
    QCOMPARE(m_peer->pendingPackets(), 0);
}

void tst_CNSVClient::incomingPacketsBecomeSignals_data()
{
    QTest::addColumn<quint32>("family");
    QTest::addColumn<quint32>("code");
    // Position of the expected signal in kPacketSignals.
    QTest::addColumn<int>("signal");
    QTest::newRow("USTAT") << quint32(0xA200) << quint32(0xA211) << 0;
    QTest::newRow("UFUNC") << quint32(0xA200) << quint32(0xA222) << 1;
    QTest::newRow("NOTIF") << quint32(0xD000) << quint32(0xD103) << 2;
    QTest::newRow("LUDEL") << quint32(0xD000) << quint32(0xD104) << 3;
    QTest::newRow("PRNCL") << quint32(0xE000) << quint32(0xE101) << 4;
    QTest::newRow("PRUVK") << quint32(0xE000) << quint32(0xE103) << 5;
    QTest::newRow("PRMDM") << quint32(0xE000) << quint32(0xE105) << 6;
}

void tst_CNSVClient::incomingPacketsBecomeSignals()
{
    QFETCH(quint32, family);
    QFETCH(quint32, code);
    QFETCH(int, signal);
    QVERIFY(connectPair());
    // QSignalSpy can be neither copied nor moved, so the vector holds pointers to the spies.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char *name : kPacketSignals)
        spies.push_back(std::make_unique<QSignalSpy>(m_client.get(), name));

    const QByteArray body = packUInt32(1) + packUInt32(code) + packString32(QStringLiteral("body"));
    QVERIFY(m_peer->sendPacket(family, code, body));
    QVERIFY(spies[size_t(signal)]->wait());
    // Exactly one signal may fire for a packet; this also catches one that is passed to two
    // signals.
    for (int i = 0; i < kSignalCount; ++i)
        QCOMPARE(spies[size_t(i)]->count(), i == signal ? 1 : 0);
    QCOMPARE(spies[size_t(signal)]->at(0).at(0).toByteArray(), body);
}

void tst_CNSVClient::unlistedPacketsAreDropped_data()
{
    QTest::addColumn<QByteArray>("packet");
    const QByteArray body = packUInt32(1) + packUInt32(7);
    QTest::newRow("0xD101 is ignored") << NsvTestPeer::packet(0xD000, 0xD101, body);
    QTest::newRow("unknown link code") << NsvTestPeer::packet(0xA000, 0xA1FF, body);
    QTest::newRow("unknown console code") << NsvTestPeer::packet(0xA200, 0xA212, body);
    QTest::newRow("unknown unit code") << NsvTestPeer::packet(0xE000, 0xE102, body);
    // The code is a known one, but it belongs to another family: the client has to match the pair,
    // not the code alone.
    QTest::newRow("item code under the unit family") << NsvTestPeer::packet(0xE000, 0xD103, body);
    QTest::newRow("unknown family") << NsvTestPeer::packet(0xB000, 0xD103, body);
    // Just 4 bytes, so there is no code to read behind the family.
    QTest::newRow("family only") << packUInt32(0xD000);
    QTest::newRow("empty packet") << QByteArray();
}

void tst_CNSVClient::unlistedPacketsAreDropped()
{
    QFETCH(QByteArray, packet);
    QVERIFY(connectPair());
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char *name : kPacketSignals)
        spies.push_back(std::make_unique<QSignalSpy>(m_client.get(), name));
    QSignalSpy conns(m_client.get(), &CNSVClient::OnConns);

    QVERIFY(m_peer->sendRaw(m_peer->frame(packet)));
    QTest::qWait(50);
    // Frames are handled in order, so once the marker has arrived the packet before it has been
    // dealt with. The wait thus ends on an event, and the marker shows that the link still works.
    QVERIFY(m_peer->sendRaw(m_peer->frame(notification(QStringLiteral("marker")))));
    QVERIFY(spies[kNotifSignal]->wait());
    for (int i = 0; i < kSignalCount; ++i)
        QCOMPARE(spies[size_t(i)]->count(), i == kNotifSignal ? 1 : 0);
    QCOMPARE(conns.count(), 0);
    QCOMPARE(m_peer->pendingPackets(), 0);
    // mid(8) removes family and code, 4 bytes each, which the signal does not carry.
    QCOMPARE(spies[kNotifSignal]->at(0).at(0).toByteArray(),
             notification(QStringLiteral("marker")).mid(8));
}

void tst_CNSVClient::twoFramesInOneSegment()
{
    QVERIFY(connectPair());
    // The socket is a child object of the client. Watching it shows how many reads the client got,
    // not just how many packets.
    auto *socket = m_client->findChild<QTcpSocket *>();
    QVERIFY(socket);
    QSignalSpy readyRead(socket, &QTcpSocket::readyRead);
    QSignalSpy notif(m_client.get(), &CNSVClient::OnPacketNOTIF);
    QSignalSpy ludel(m_client.get(), &CNSVClient::OnPacketLUDEL);

    const QByteArray answer = NsvTestPeer::packet(0xD000, 0xD104, packUInt32(2) + packUInt32(0));
    QVERIFY(m_peer->sendRaw(m_peer->frame(notification(QStringLiteral("first"))) + m_peer->frame(answer)));
    // Waits for the second frame's signal; the first one must have been given out by then.
    QTRY_COMPARE(ludel.count(), 1);
    QCOMPARE(notif.count(), 1);
    // One readyRead for two frames: the client has to go on reading until no whole frame is left,
    // as no further signal will wake it for the second.
    QCOMPARE(readyRead.count(), 1);
    QCOMPARE(ludel.at(0).at(0).toByteArray(), packUInt32(2) + packUInt32(0));
}

void tst_CNSVClient::frameAcrossSegments_data()
{
    QTest::addColumn<QList<int>>("cuts");
    // Offsets into the frame where a new segment starts.
    QTest::newRow("length, then payload in three") << QList<int>{8, 30, 60};
    // The length field is 8 bytes long. The cut at 3 leaves it incomplete, and the client has to
    // wait for the other 5 bytes before it reads a length.
    QTest::newRow("length itself split") << QList<int>{3, 8, 20};
    // The second segment ends 4 bytes into the next frame, so half of that frame's length has to
    // be kept until the rest comes.
    QTest::newRow("next frame's length rides along") << QList<int>{50, -4};
}

void tst_CNSVClient::frameAcrossSegments()
{
    QFETCH(QList<int>, cuts);
    QVERIFY(connectPair());
    QSignalSpy notif(m_client.get(), &CNSVClient::OnPacketNOTIF);

    // Letters that do not compress, so that the payload is long enough to cut.
    QByteArray message;
    // A fixed seed gives the same letters on each run, and the unsigned product simply wraps
    // around.
    quint32 x = 7;
    for (int i = 0; i < 200; ++i) {
        x = x * 1103515245u + 12345u;
        message.append(char('a' + (x >> 16) % 26));
    }
    const QByteArray first = m_peer->frame(notification(QString::fromLatin1(message)));
    const QByteArray second = m_peer->frame(notification(QStringLiteral("second")));
    // A negative cut counts from the end of the first frame into the second.
    const QByteArray bytes = cuts.last() < 0 ? first + second : first;
    // With 0 in front and the total size at the end, each neighbouring pair of starts marks one
    // segment. For a first frame of 300 bytes the cuts 50 and -4 give 0, 50, 304 and the end of
    // the second frame.
    QList<int> starts{0};
    for (int cut : qAsConst(cuts))
        starts.append(cut < 0 ? first.size() - cut : cut);
    starts.append(bytes.size());

    for (int i = 0; i + 1 < starts.size(); ++i) {
        const bool last = i + 2 == starts.size();
        QVERIFY(m_peer->sendRaw(bytes.mid(starts[i], starts[i + 1] - starts[i])));
        if (last)
            break;
        // Gives the client time to read this segment by itself; sent without a pause, the pieces
        // could arrive as one.
        QTest::qWait(40);
        // starts[i + 1] is the number of bytes sent so far. In the example it is 50 after the
        // first segment, so no signal is due, and 304 after the second, so the first frame must be
        // out.
        const bool firstComplete = starts[i + 1] >= first.size();
        QCOMPARE(notif.count(), firstComplete ? 1 : 0);
    }
    const int frames = cuts.last() < 0 ? 2 : 1;
    QTRY_COMPARE(notif.count(), frames);
    // The count has been reached; waiting on shows that no frame is given out twice.
    QTest::qWait(40);
    QCOMPARE(notif.count(), frames);
    QByteArray body = notif.at(0).at(0).toByteArray();
    takeString32(body);
    QCOMPARE(takeString32(body), QString::fromLatin1(message));
}

void tst_CNSVClient::badFramesAreSkipped_data()
{
    QTest::addColumn<QByteArray>("bad");
    const QByteArray packet = notification(QStringLiteral("bad"));
    const QByteArray receiveKey = CNSVClient::channelReceiveKey();

    QTest::newRow("wrong key") << NsvTestPeer::frameWithKey(packet, QByteArrayLiteral("not the channel key"));
    // Each direction has its own key, so a frame made with the client's send key must not be
    // readable to it.
    QTest::newRow("the client's own send key") << NsvTestPeer::frameWithKey(packet, CNSVClient::channelSendKey());
    QByteArray garbage(64, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char(i * 37 + 11);
    // 64 bytes are eight whole cipher blocks, so the frame passes a check of its size and has to
    // fail on its content.
    QTest::newRow("garbage blocks") << NsvTestPeer::lengthBytes(garbage.size()) + garbage;
    // 13 bytes are no multiple of the 8-byte block.
    QTest::newRow("not a whole block") << NsvTestPeer::lengthBytes(13) + garbage.left(13);
    const QByteArray plain = BlowfishCipher(receiveKey).encrypt(packet);
    // The right key and a whole number of blocks: deciphering works, and it is the unpacking that
    // has to refuse this one.
    QTest::newRow("enciphered, not compressed") << NsvTestPeer::lengthBytes(plain.size()) + plain;
    QByteArray huge = qCompress(packet);
    // Overwrites the 4-byte size that qCompress writes in front; the stream behind it stays valid.
    huge.replace(0, 4, packUInt32(0x7FFFFFF0u));
    const QByteArray hugeCipher = BlowfishCipher(receiveKey).encrypt(huge);
    QTest::newRow("claims 2 GiB uncompressed") << NsvTestPeer::lengthBytes(hugeCipher.size()) + hugeCipher;
    // About 1.5 MB on the wire that inflate to 1.5 GiB while claiming 24 bytes.
    const QByteArray bomb = BlowfishCipher(receiveKey).encrypt(HostileStreams::deflatedFill(qint64(1536) << 20, 24));
    QTest::newRow("inflates to 1.5 GiB, claims 24 bytes") << NsvTestPeer::lengthBytes(bomb.size()) + bomb;
    // The last 6 bytes are the 4-byte checksum of zlib and the final 2 bytes of packed data.
    const QByteArray cut = BlowfishCipher(receiveKey).encrypt(qCompress(packet).chopped(6));
    QTest::newRow("stream cut short") << NsvTestPeer::lengthBytes(cut.size()) + cut;
    // A length with no payload behind it. The client may skip these 8 bytes and no more, because
    // the good frame starts right after them.
    QTest::newRow("negative length") << NsvTestPeer::lengthBytes(-5);
    QTest::newRow("zero length") << NsvTestPeer::lengthBytes(0);
}

void tst_CNSVClient::badFramesAreSkipped()
{
    QFETCH(QByteArray, bad);
    QVERIFY(connectPair());
    // Starts the peak after linking. The large stream was made while the table was filled, so
    // building it does not count as growth.
    const qint64 nBaseKb = HostileStreams::resetPeak();
    QSignalSpy notif(m_client.get(), &CNSVClient::OnPacketNOTIF);
    QSignalSpy disconnected(m_client.get(), &CNSVClient::OnDisconnected);

    // Both frames go out in one piece. The good one is only found if the client passes over
    // exactly the bytes of the bad one and keeps the link.
    QVERIFY(m_peer->sendRaw(bad + m_peer->frame(notification(QStringLiteral("good")))));
    QVERIFY(notif.wait());
    QTest::qWait(40);
    QCOMPARE(notif.count(), 1);
    QByteArray body = notif.at(0).at(0).toByteArray();
    takeString32(body);
    QCOMPARE(takeString32(body), QStringLiteral("good"));
    QCOMPARE(disconnected.count(), 0);
    QVERIFY(!m_peer->clientGone());
    // Whatever a frame claims or inflates to, the client's memory grows far
    // less than that.
    if (nBaseKb >= 0) {
        const qint64 nGrowthKb = HostileStreams::peakKb() - nBaseKb;
        QVERIFY2(nGrowthKb < 100 * 1024, qPrintable(QStringLiteral("%1 kB over %2 kB").arg(nGrowthKb).arg(nBaseKb)));
    }
}

void tst_CNSVClient::overLargeFrameDropsTheLink_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("dropped");
    // A length equal to the cap is still accepted: the client keeps the link, waits for the
    // payload and gives out nothing.
    QTest::newRow("at the cap") << CNSVClient::kMaxFrameLength << false;
    QTest::newRow("one above") << CNSVClient::kMaxFrameLength + 1 << true;
    // Adding anything to this length would overflow a signed 64-bit number, so the client has to
    // compare it before it calculates with it.
    QTest::newRow("largest 64-bit") << std::numeric_limits<qint64>::max() << true;
}

void tst_CNSVClient::overLargeFrameDropsTheLink()
{
    QFETCH(qint64, length);
    QFETCH(bool, dropped);
    QVERIFY(connectPair());
    QSignalSpy disconnected(m_client.get(), &CNSVClient::OnDisconnected);
    QSignalSpy notif(m_client.get(), &CNSVClient::OnPacketNOTIF);

    // Just 100 bytes follow the length, far fewer than it announces, so the link has to be dropped
    // on the length alone and not after collecting the payload.
    QVERIFY(m_peer->sendRaw(NsvTestPeer::lengthBytes(length) + QByteArray(100, 'x')));
    QCOMPARE(m_peer->waitForClientGone(dropped ? 5000 : 300), dropped);
    QCOMPARE(disconnected.count(), dropped ? 1 : 0);
    QCOMPARE(notif.count(), 0);
    if (dropped)
        QVERIFY(!m_client->sendInUseCheck(1, 1));
}

// The main window answers some packets with a modal dialog; while it is
// open, the link must go on delivering, whether the next frame comes later
// or already sits behind the first one in the same segment.
void tst_CNSVClient::handlerRunningALoopStillHearsTheServer_data()
{
    QTest::addColumn<bool>("sameSegment");
    QTest::newRow("next frame later") << false;
    QTest::newRow("next frame in the same segment") << true;
}

void tst_CNSVClient::handlerRunningALoopStillHearsTheServer()
{
    QFETCH(bool, sameSegment);
    QVERIFY(connectPair());
    QSignalSpy notif(m_client.get(), &CNSVClient::OnPacketNOTIF);
    bool heardInside = false;
    // Takes the place of the dialog: the handler stays inside its own event loop, and the client's
    // reading code has not returned yet when the next frame is due.
    connect(m_client.get(), &CNSVClient::OnConns, this, [&] {
        QEventLoop loop;
        connect(m_client.get(), &CNSVClient::OnPacketNOTIF, &loop, &QEventLoop::quit);
        // The timer belongs to the inner loop, so this frame is sent while the handler is still
        // running.
        if (!sameSegment)
            QTimer::singleShot(30, &loop, [&] { m_peer->sendNotification(QStringLiteral("T"), QStringLiteral("M"), 1); });
        // Ends the inner loop if no notification comes. heardInside then stays false and the test
        // fails instead of hanging.
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        heardInside = notif.count() == 1;
    });
    QByteArray bytes = m_peer->frame(NsvTestPeer::packet(CNSVClient::FamilyLink, CNSVClient::CodeConnectionInfo,
                                                         NsvTestPeer::connectionInfoBody(NsvConnectionInfo())));
    // This frame is in the client's hands before the handler starts, so it may bring no new
    // readyRead; the client has to give it out from the inner loop all the same.
    if (sameSegment)
        bytes += m_peer->frame(notification(QStringLiteral("M")));
    QVERIFY(m_peer->sendRaw(bytes));
    // Tries for up to 5 seconds by default, longer than the 3 seconds after which the inner loop
    // gives up.
    QTRY_VERIFY(heardInside);
}

void tst_CNSVClient::reconnectStartsWithACleanReader()
{
    QVERIFY(connectPair());
    const QByteArray frame = m_peer->frame(notification(QStringLiteral("stale")));
    // The 8 bytes of length and 12 of payload; the rest is never sent. If the client kept them
    // over the reconnect, it would take the new frame's bytes for the missing payload.
    QVERIFY(m_peer->sendRaw(frame.left(20)));
    QTest::qWait(40);
    m_client->disconnectFromServer();
    // Waits for the old link to end at the peer, so that connectPair() below meets the new one.
    QVERIFY(m_peer->waitForClientGone());

    QVERIFY(connectPair());
    QSignalSpy notif(m_client.get(), &CNSVClient::OnPacketNOTIF);
    QVERIFY(m_peer->sendRaw(m_peer->frame(notification(QStringLiteral("fresh")))));
    QVERIFY(notif.wait());
    QByteArray body = notif.at(0).at(0).toByteArray();
    takeString32(body);
    QCOMPARE(takeString32(body), QStringLiteral("fresh"));
}

void tst_CNSVClient::keySettings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QByteArray>("key");
    const QByteArray other = QByteArrayLiteral("an installation's own key, 40 bytes long");
    QTest::newRow("another stored key") << storedKeyText(other) << other;
    // The hex digits of a stored key are read in either case.
    QTest::newRow("upper-case digits") << storedKeyText(other).toUpper() << other;
    // A setting that cannot be read gives an empty key; the client does not fall back on its
    // built-in one.
    QTest::newRow("not hexadecimal") << QStringLiteral("zz-not-hex") << QByteArray();
    QTest::newRow("hexadecimal, no stream") << QStringLiteral("00112233") << QByteArray();
}

void tst_CNSVClient::keySettings()
{
    QFETCH(QString, setting);
    QFETCH(QByteArray, key);
    const QByteArray defaultSend = CNSVClient::channelSendKey();
    const QByteArray defaultReceive = CNSVClient::channelReceiveKey();
    QVERIFY(!defaultSend.isEmpty());
    QVERIFY(!defaultReceive.isEmpty());
    QVERIFY(defaultSend != defaultReceive);

    QSettings settings = programSettings();
    settings.setValue(QLatin1String(ZlcSecrets::kLinkSendKeyKey), setting);
    // Writes the setting out before the client looks it up.
    settings.sync();
    QCOMPARE(CNSVClient::channelSendKey(), key);
    // The two keys are set separately: changing the send key leaves the receive key as it was.
    QCOMPARE(CNSVClient::channelReceiveKey(), defaultReceive);
    if (key.isEmpty()) {
        // No usable key: nothing can be enciphered, so nothing goes out.
        CNSVClient client(kKind);
        QVERIFY(client.encodePayload(notification(QStringLiteral("x"))).isEmpty());
    }
}

void tst_CNSVClient::overriddenKeysOnBothSides()
{
    // Read before the settings change, since afterwards the same call returns the new key.
    const QByteArray defaultReceive = CNSVClient::channelReceiveKey();
    QSettings settings = programSettings();
    settings.setValue(QLatin1String(ZlcSecrets::kLinkSendKeyKey), storedKeyText("site send key"));
    settings.setValue(QLatin1String(ZlcSecrets::kLinkReceiveKeyKey), storedKeyText("site receive key"));
    settings.sync();
    // Builds peer and client again now that the new keys are stored, so neither side goes on with
    // a key it took up earlier. The port override moves to the new peer as well.
    init();

    QVERIFY(connectPair());
    QSignalSpy notif(m_client.get(), &CNSVClient::OnPacketNOTIF);
    // A frame made with the former key. It goes out ahead of the good one, and the count of 1
    // below shows that the stored key replaces the built-in one instead of being tried beside it.
    const QByteArray stale = NsvTestPeer::frameWithKey(notification(QStringLiteral("old key")), defaultReceive);
    QVERIFY(m_peer->sendRaw(stale + m_peer->frame(notification(QStringLiteral("site key")))));
    QVERIFY(notif.wait());
    QTest::qWait(40);
    QCOMPARE(notif.count(), 1);
    QByteArray body = notif.at(0).at(0).toByteArray();
    takeString32(body);
    QCOMPARE(takeString32(body), QStringLiteral("site key"));
}

// Runs the tests with an event loop, which the sockets and timers need, but without a display.
QTEST_GUILESS_MAIN(tst_CNSVClient)
#include "tst_cnsvclient.moc"
