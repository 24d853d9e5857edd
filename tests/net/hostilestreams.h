#pragma once

// Packed streams in the form qCompress writes, built without ever holding
// their inflated bytes: a zlib stream of zeros deflated piece by piece, so
// that a test can make a stream that inflates to gigabytes from a few MiB of
// its own memory.

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <ctime>

namespace HostileStreams {

// A 4-byte big-endian nClaimed, then the zlib stream of baPrefix followed
// by nSize bytes of cFill.
inline QByteArray deflatedFill(qint64 nSize, quint32 nClaimed, char cFill = 'a',
                               const QByteArray &baPrefix = QByteArray())
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(nClaimed, out.data());
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    char buffer[1 << 16];
    const auto feed = [&](const char *pData, qint64 nLength, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(pData));
        stream.avail_in = uInt(nLength);
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(buffer, int(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0 || stream.avail_in > 0);
    };
    feed(baPrefix.constData(), baPrefix.size(), nSize == 0 ? Z_FINISH : Z_NO_FLUSH);
    const QByteArray piece(1 << 20, cFill);
    for (qint64 nLeft = nSize; nLeft > 0;) {
        const qint64 nTake = std::min<qint64>(nLeft, piece.size());
        nLeft -= nTake;
        feed(piece.constData(), nTake, nLeft == 0 ? Z_FINISH : Z_NO_FLUSH);
    }
    deflateEnd(&stream);
    return out;
}

// A line of /proc/self/status (VmHWM, VmRSS) in kB, or -1.
inline qint64 statusKb(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The peak resident memory of this process in kB.
inline qint64 peakKb()
{
    return statusKb("VmHWM");
}

// Processor time this thread has used, in milliseconds.
inline qint64 threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Starts a new peak from the memory in use now and returns that memory in
// kB: what the process held before the work being measured, which depends on
// what ran before it. -1 where the kernel cannot do that.
inline qint64 resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
        return -1;
    refs.close();
    return statusKb("VmRSS");
}

// What one piece of work took of this process: the processor time of this
// thread and how far the peak memory grew past what was in use before it
// (none where what the work left behind is less than that). measured is
// false where the kernel cannot start a new peak.
struct Cost
{
    qint64 ms = 0;
    qint64 grownKb = 0;
    bool measured = false;
};

template <typename Work>
Cost costOf(Work &&work)
{
    Cost cost;
    const qint64 before = resetPeak();
    const qint64 startMs = threadCpuMs();
    work();
    cost.ms = threadCpuMs() - startMs;
    cost.measured = before > 0;
    if (cost.measured)
        cost.grownKb = std::max<qint64>(0, peakKb() - before);
    return cost;
}

} // namespace HostileStreams
