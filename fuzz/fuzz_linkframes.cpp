// The link client's frame reader fed the server's side of a connection as a
// byte stream. The first byte's low bit chooses what the rest is: the bytes
// as they come off the wire, or packets (each a 2-byte little-endian length
// and its bytes) that the test peer frames as the server would, so that the
// packet handlers behind the frame reader are reached too. The peer then
// closes the connection; the client must have read every byte by the time
// it sees the close.

#include "fuzztarget.h"

#include "net/cnsvclient.h"
#include "tests/peer/nsvtestpeer.h"

#include <QElapsedTimer>
#include <QTcpSocket>


namespace {

constexpr int kWaitMs = 10000;

NsvTestPeer *peer()
{
    static NsvTestPeer *pPeer = [] {
        auto *pMade = new NsvTestPeer;
        if (!pMade->listen())
            abort();
        CNSVClient::setServerPortOverride(pMade->port());
        return pMade;
    }();
    return pPeer;
}

// Runs events until the condition holds; sleeps only while no event comes.
template<typename Condition>
bool waitUntil(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        const qint64 nLeft = kWaitMs - timer.elapsed();
        if (nLeft <= 0)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(nLeft));
    }
    return true;
}

QByteArray framedPackets(const QByteArray &baInput)
{
    QByteArray out;
    for (int nAt = 0; nAt + 2 <= baInput.size();) {
        const int nLength = quint8(baInput.at(nAt)) | (quint8(baInput.at(nAt + 1)) << 8);
        nAt += 2;
        out += peer()->frame(baInput.mid(nAt, nLength));
        nAt += nLength;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzTarget::ensureApplication();
    peer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    const QByteArray baRest = FuzzTarget::bytes(pData + 1, nSize - 1);
    const QByteArray baWire = (pData[0] & 1) ? baRest : framedPackets(baRest);

    NsvTestPeer *pPeer = peer();
    while (pPeer->pendingPackets() > 0)
        pPeer->takePacket();
    CNSVClient client(1);
    client.connectToServer(QStringLiteral("127.0.0.1"), QString(), QStringLiteral("20261215120000"));
    // The hello tells that the peer has taken this client.
    if (!waitUntil([&] { return pPeer->pendingPackets() > 0; }) || pPeer->takePacket().code != CNSVClient::CodeHello)
        abort();
    QTcpSocket *pSocket = client.findChild<QTcpSocket *>();
    if (!pSocket)
        abort();
    if (!baWire.isEmpty() && !pPeer->sendRaw(baWire))
        abort();
    pPeer->closeClient();
    // Gone either way: the peer's close, or the client dropping a frame it
    // will not take.
    if (!waitUntil([&] { return pSocket->state() == QAbstractSocket::UnconnectedState; }))
        abort();
    return 0;
}
