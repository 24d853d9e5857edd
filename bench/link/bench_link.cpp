// The server link's reader against loopback TCP. A sender thread plays the
// server: it writes 200 frames of 1 MiB (random, so compression saves
// nothing) and the client dispatches each as an in-use answer. Paired
// rounds of the link's rate from the connection to the last dispatch and
// the rate of decodePayload alone over the same payloads, the side that
// goes first alternating: target, the median of the rounds' ratios at least
// 0.9 (the worst round is printed beside it). Then paired rounds of one
// 32 MiB frame against two frames of 16 MiB, both sent in 4 KiB segments,
// so that both sides take the same bytes in the same reads and wake-ups
// and both frames are far larger than the processor's caches: target, the
// big frame at most 1.2 times as long (median), which holds only while the
// reader stays linear in the bytes it gathers into a frame.
// For these, blocks of a megabyte and more come fresh from the system and
// go back to it when freed, on both sides alike: otherwise the allocator
// keeps a freed 16 MiB frame for the next one but never a 32 MiB frame, and
// the figure would hold page faults against reuse instead of the reader
// against itself.
// Each series starts with one pair that is not counted: the process's
// first connection pays alone for the fresh memory and the socket layer
// that every later one finds ready.
// The targets are for a Release build; a Debug build decodes several times
// slower and its ratios say little.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <malloc.h>

#include "benchrounds.h"
#include "net/cnsvclient.h"
#include "net/fieldcodec.h"
#include "peer/nsvtestpeer.h"

namespace {

const int kFrames = 200;
const int kFrameBytes = 1024 * 1024;
const int kBigFrameBytes = 32 * 1024 * 1024;
const int kSegmentBytes = 4096;
const int kHalves = 2;
const double kMiB = 1024.0 * 1024.0;
const int kPairs = 9;
// A pair of single frames is short, so more of them keep its median steady.
const int kSegmentPairs = 25;
const double kRateTarget = 0.9;
const double kSegmentTarget = 1.2;

QByteArray randomBytes(int nSize)
{
    QByteArray bytes(nSize, Qt::Uninitialized);
    QRandomGenerator generator(4711);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), nSize / 4);
    return bytes;
}

// An in-use answer whose body carries nSize bytes after kind and ID.
QByteArray answerFrame(int nSize)
{
    const QByteArray packet = NsvTestPeer::packet(CNSVClient::FamilyItem, CNSVClient::CodeInUseAnswer,
                                                  packUInt32(1) + packUInt32(7) + randomBytes(nSize));
    return NsvTestPeer::frameWithKey(packet, CNSVClient::channelReceiveKey());
}

// Plays the server in its own thread: takes one client and writes the
// bytes in pieces of the given size, each sent before the next.
class Sender : public QThread
{
public:
    Sender(const QByteArray &baBytes, int nPiece) : m_baBytes(baBytes), m_nPiece(nPiece) {}
    std::atomic<quint16> port{0};

protected:
    void run() override
    {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost))
            return;
        port = server.serverPort();
        if (!server.waitForNewConnection(10000))
            return;
        QTcpSocket *socket = server.nextPendingConnection();
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        for (int at = 0; at < m_baBytes.size(); at += m_nPiece) {
            socket->write(m_baBytes.constData() + at, qMin(m_nPiece, m_baBytes.size() - at));
            while (socket->bytesToWrite() > 0)
                socket->waitForBytesWritten(10000);
        }
        // Keeps the link up until the client has read everything.
        socket->waitForDisconnected(60000);
    }

private:
    QByteArray m_baBytes;
    int m_nPiece;
};

// Milliseconds from the connection to the dispatch of nPackets packets.
double timeLink(const QByteArray &baStream, int nPiece, int nPackets)
{
    Sender sender(baStream, nPiece);
    sender.start();
    while (sender.port == 0)
        QThread::msleep(1);
    CNSVClient::setServerPortOverride(sender.port);
    CNSVClient client(6);
    int dispatched = 0;
    QEventLoop loop;
    QObject::connect(&client, &CNSVClient::OnPacketLUDEL, &loop, [&](const QByteArray &) {
        if (++dispatched == nPackets)
            loop.quit();
    });
    QObject::connect(&client, &CNSVClient::OnError, &loop, [&](int) { loop.quit(); });
    BenchTimer timer;
    client.connectToServer(QStringLiteral("127.0.0.1"), QString(), QStringLiteral("20240101000000000"));
    if (dispatched < nPackets)
        loop.exec();
    const double ms = timer.elapsedMs();
    client.disconnectFromServer();
    sender.wait();
    if (dispatched != nPackets) {
        BenchTimer::report(QStringLiteral("packets lost"), nPackets - dispatched, QStringLiteral("packets"));
        return -1;
    }
    return ms;
}

// Decodes every frame as the link does after it has gathered it.
double timeDecoding(const QList<QByteArray> &frames)
{
    CNSVClient client(6);
    BenchTimer timer;
    qint64 decoded = 0;
    for (const QByteArray &frame : frames)
        decoded += client.decodePayload(frame.mid(8)).size();
    const double ms = timer.elapsedMs();
    return decoded > 0 ? ms : -1;
}

bool benchRate()
{
    QList<QByteArray> frames;
    QByteArray stream;
    for (int i = 0; i < kFrames; ++i) {
        frames << answerFrame(kFrameBytes);
        stream += frames.last();
    }
    const double mib = stream.size() / kMiB;
    if (timeLink(stream, 64 * 1024, kFrames) <= 0 || timeDecoding(frames) <= 0)
        return false;
    BenchRounds::Paired rates(QStringLiteral("link rate / decode rate"),
                              QStringLiteral("link, 200 frames of 1 MiB"), QStringLiteral("decodePayload alone"),
                              QStringLiteral("MiB/s"));
    for (int pair = 0; pair < kPairs; ++pair) {
        double linkMs = 0, decodeMs = 0;
        if (BenchRounds::Paired::programFirst(pair)) {
            linkMs = timeLink(stream, 64 * 1024, kFrames);
            decodeMs = timeDecoding(frames);
        } else {
            decodeMs = timeDecoding(frames);
            linkMs = timeLink(stream, 64 * 1024, kFrames);
        }
        if (linkMs <= 0 || decodeMs <= 0)
            return false;
        const double linkRate = mib / (linkMs / 1000.0);
        const double decodeRate = mib / (decodeMs / 1000.0);
        QTextStream(stdout) << "pair " << pair + 1 << ": link, 200 frames of 1 MiB " << QString::number(linkRate, 'f', 1)
                            << " MiB/s, decodePayload alone " << QString::number(decodeRate, 'f', 1) << " MiB/s\n";
        rates.add(linkRate, decodeRate);
    }
    rates.report(kRateTarget, BenchRounds::Goal::AtLeast, true);
    return true;
}

bool benchSegments()
{
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    const QByteArray big = answerFrame(kBigFrameBytes);
    QByteArray halves;
    for (int i = 0; i < kHalves; ++i)
        halves += answerFrame(kBigFrameBytes / kHalves);
    if (timeLink(big, kSegmentBytes, 1) <= 0 || timeLink(halves, kSegmentBytes, kHalves) <= 0)
        return false;
    BenchRounds::Paired segments(QStringLiteral("one 32 MiB frame / two of 16 MiB"),
                                 QStringLiteral("32 MiB frame in 4 KiB segments"),
                                 QStringLiteral("two 16 MiB frames in 4 KiB segments"));
    if (!segments.run(
            kSegmentPairs, [&] { return timeLink(big, kSegmentBytes, 1); },
            [&] { return timeLink(halves, kSegmentBytes, kHalves); }))
        return false;
    segments.report(kSegmentTarget);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("KelvaroZQM"));
    return benchRate() && benchSegments() ? 0 : 1;
}
