// The bounded inflater against qUncompress on the same valid 10 MiB device
// blob: device data (a drive log as the stations store it, compressible
// but not trivially), packed as the program packs it. Target: the bounded
// inflater's time at most 1.2 x qUncompress's, the median of paired rounds.

#include "benchrounds.h"
#include "bounded/boundedinflater.h"

#include <QByteArray>
#include <QCoreApplication>

namespace {

constexpr int kBlobSize = 10 * 1024 * 1024;
constexpr int kRounds = 15;
constexpr double kTarget = 1.2;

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

// One inflation's time; -1 when it did not give the blob back whole.
template <typename F> double inflateMs(F f)
{
    BenchTimer timer;
    const QByteArray out = f();
    const double ms = timer.elapsedMs();
    return out.size() == kBlobSize ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray packed = qCompress(deviceLog());
    BenchTimer::report(QStringLiteral("packed size"), packed.size() / 1024.0, QStringLiteral("KiB"));
    BenchRounds::Paired pairs(QStringLiteral("bounded inflater / qUncompress"), QStringLiteral("bounded inflater"),
                              QStringLiteral("qUncompress"));
    if (!pairs.run(
            kRounds, [&] { return inflateMs([&] { return boundedUncompress(packed, InflateCap::kDeviceData); }); },
            [&] { return inflateMs([&] { return qUncompress(packed); }); }))
        return 1;
    pairs.report(kTarget);
    return 0;
}
