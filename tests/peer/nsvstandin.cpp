// The demo's stand-in for the product's server service, which is not part of
// this tree: the test peer on a fixed loopback port, answering what the
// program asks on its own. It accepts every hello with a server ID and the
// demo's deciphering key, finds nothing in use and takes every notice. To
// the server console it reports running services and echoes the boot
// target and boot options it is sent; remote support shows a test card.
#include "demo/demodefaults.h"
#include "net/cnsvclient.h"
#include "net/fieldcodec.h"
#include "peer/nsvtestpeer.h"
#include "support/testpictures.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr quint16 kDefaultPort = ZlcDemo::kServerPort;
const char *const kDefaultServerId = ZlcDemo::kServerId;
// The key the demo's stored device records are enciphered with.
const char *const kDefaultDemoKey = ZlcDemo::kCipherKey;
// The console's set-up requests; its commands to the stations go nowhere.
constexpr quint32 kConsoleSetup = 0xA201;

// What the console last chose, echoed in every full status.
struct ConsoleState {
    quint32 clientKind = 1;
    QByteArray bootOptions = QByteArray(16, '\0');
};

QByteArray serviceStates()
{
    QByteArray states;
    for (const char *state : {"Running", "Running", "Running", "Running"})
        states += packString32(QLatin1String(state));
    return states;
}

QByteArray testCard()
{
    return qCompress(TestPictures::encodedImage(QColor(11, 116, 202), "PNG", 320, 200));
}

void answerConsole(NsvTestPeer &peer, quint32 nCode, QByteArray body, ConsoleState &state)
{
    const quint32 sub = takeUInt32(body);
    if (nCode != kConsoleSetup)
        return;
    switch (sub) {
    case 1:
        peer.sendUstat(packUInt32(1) + packString32(QStringLiteral("nsvstandin")) + packString32(QStringLiteral("1.0"))
                       + serviceStates() + packUInt32(state.clientKind) + packBytes32(QByteArray())
                       + state.bootOptions);
        break;
    case 3:
        peer.sendUstat(packUInt32(3) + serviceStates());
        break;
    case 4:
        state.clientKind = takeUInt32(body);
        peer.sendUstat(packUInt32(4) + packUInt32(state.clientKind));
        break;
    case 5:
        if (takeUInt32(body) == 1)
            peer.sendUstat(packUInt32(5) + packBytes32(testCard()));
        else
            peer.sendUfunc(packUInt32(1));
        break;
    case 6:
        state.bootOptions = body.left(16);
        peer.sendUstat(packUInt32(6) + state.bootOptions);
        break;
    default:
        break;
    }
}

void answer(NsvTestPeer &peer, const NsvConnectionInfo &info, ConsoleState &console)
{
    while (peer.pendingPackets() > 0) {
        NsvPeerPacket packet = peer.takePacket();
        if (packet.code == CNSVClient::CodeHello) {
            peer.sendConnectionInfo(info);
        } else if (packet.code == CNSVClient::CodeInUseCheck) {
            QByteArray body = packet.body;
            takeString32(body); // the server ID the client was given
            const quint32 nKind = takeUInt32(body);
            peer.sendInUseAnswer(nKind, 0);
        } else if (packet.family == CNSVClient::FamilyConsole) {
            answerConsole(peer, packet.code, packet.body, console);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in server for the Stalwen Manager demo"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Loopback port to listen on."),
                                  QStringLiteral("port"), QString::number(kDefaultPort));
    const QCommandLineOption serverId(QStringLiteral("server-id"), QStringLiteral("Main server ID to announce."),
                                      QStringLiteral("id"), QLatin1String(kDefaultServerId));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("Deciphering key sent to the program."),
                                 QStringLiteral("key"), QLatin1String(kDefaultDemoKey));
    parser.addOptions({port, serverId, key});
    parser.process(app);

    NsvConnectionInfo info;
    info.mainServerId = parser.value(serverId);
    info.serverTextA = QLatin1String(ZlcDemo::kImagingServer);
    info.serverTextB = QStringLiteral("Demo site");
    info.cipherKey = parser.value(key).toUtf8();
    // Above 1: the features that need a capable server are on.
    info.numberA = 2;
    info.numberB = ZlcDemo::kServerVersion;

    NsvTestPeer peer;
    if (!peer.listen(quint16(parser.value(port).toUInt()))) {
        std::fprintf(stderr, "nsvstandin: cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value(port)));
        return 1;
    }
    ConsoleState console;
    QObject::connect(&peer, &NsvTestPeer::packetReceived, &peer, [&] { answer(peer, info, console); });
    std::printf("nsvstandin: listening on 127.0.0.1:%u as %s\n", unsigned(peer.port()), qPrintable(info.mainServerId));
    std::fflush(stdout);
    return app.exec();
}
