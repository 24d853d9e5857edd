#pragma once

#include <QByteArray>
#include <QFile>

// The peak resident memory of this process so far (VmHWM), in kB; -1 where
// the kernel does not tell. The benchmarks that compare memory run each side
// in a process of its own so that this figure is that side's.
inline qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
