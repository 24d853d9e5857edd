// The bounded inflater against qUncompress on the same valid 10 MiB device
// blob: device data (a drive log as the stations store it, compressible
// but not trivially), packed as the program packs it. Prints the best time
// of each over several rounds and their ratio.

#include "benchtimer.h"
#include "bounded/boundedinflater.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr int kBlobSize = 10 * 1024 * 1024;
constexpr int kRounds = 15;

QByteArray deviceLog()
{
    QByteArray log;
    log.reserve(kBlobSize + 128);
    quint32 x = 1;
    while (log.size() < kBlobSize) {
        x = x * 1103515245u + 12345u;
        log += "LBA " + QByteArray::number(x % 1953525168u) + " pass " + QByteArray::number((x >> 8) % 3)
               + " status " + (x % 97 == 0 ? QByteArray("RETRY") : QByteArray("OK")) + " crc "
               + QByteArray::number(x, 16) + '\n';
    }
    log.truncate(kBlobSize);
    return log;
}

template <typename F> double bestMs(F f)
{
    double best = 1e300;
    for (int i = 0; i < kRounds; ++i) {
        BenchTimer timer;
        const QByteArray out = f();
        best = std::min(best, timer.elapsedMs());
        if (out.size() != kBlobSize)
            return -1;
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray packed = qCompress(deviceLog());
    const double bounded = bestMs([&] { return boundedUncompress(packed, InflateCap::kDeviceData); });
    const double qt = bestMs([&] { return qUncompress(packed); });
    BenchTimer::report(QStringLiteral("packed size"), packed.size() / 1024.0, QStringLiteral("KiB"));
    BenchTimer::report(QStringLiteral("bounded inflater"), bounded, QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("qUncompress"), qt, QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("ratio"), bounded / qt, QStringLiteral("(at most 1.2)"));
    return bounded > 0 && qt > 0 ? 0 : 1;
}
