// The demo's stand-in for the product's server service, which is not part of
// this tree: the test peer on a fixed loopback port, answering what the
// program asks on its own. It accepts every hello with a server ID and the
// demo's deciphering key, finds nothing in use and takes every notice.
#include "demo/demodefaults.h"
#include "net/cnsvclient.h"
#include "net/fieldcodec.h"
#include "peer/nsvtestpeer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr quint16 kDefaultPort = ZlcDemo::kServerPort;
const char *const kDefaultServerId = ZlcDemo::kServerId;
// The key the demo's stored device records are enciphered with.
const char *const kDefaultDemoKey = ZlcDemo::kCipherKey;

void answer(NsvTestPeer &peer, const NsvConnectionInfo &info)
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
    info.serverTextA = QStringLiteral("SVC-DEMO");
    info.serverTextB = QStringLiteral("Demo site");
    info.cipherKey = parser.value(key).toUtf8();
    // Above 1: the features that need a capable server are on.
    info.numberA = 2;

    NsvTestPeer peer;
    if (!peer.listen(quint16(parser.value(port).toUInt()))) {
        std::fprintf(stderr, "nsvstandin: cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value(port)));
        return 1;
    }
    QObject::connect(&peer, &NsvTestPeer::packetReceived, &peer, [&] { answer(peer, info); });
    std::printf("nsvstandin: listening on 127.0.0.1:%u as %s\n", unsigned(peer.port()), qPrintable(info.mainServerId));
    std::fflush(stdout);
    return app.exec();
}
