#pragma once

// The two halves of a benchmark whose sides run in child processes of
// their own, so that each side's peak memory (ru_maxrss) is its own: the
// child prints "ms kib", the parent runs it and reads them.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <sys/resource.h>

#include "benchdbserver.h"

// The processor time the child has used so far, all its threads, user and
// system, in ms: on a machine busy with other work it grows only while the
// child runs, where the wall clock also counts the others' turns.
inline double childCpuMs()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// In the child, after its side ran for ms milliseconds; cpuMs, where given,
// is the processor time of the same stretch and follows the peak.
inline void printChildFigures(double ms, double cpuMs = -1)
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    QTextStream out(stdout);
    out << ms << ' ' << usage.ru_maxrss;
    if (cpuMs >= 0)
        out << ' ' << cpuMs;
    out << '\n';
}

// Runs "sProgram --child sSide nPort sPath"; false when it fails.
inline bool runChildSide(const QString &sProgram, const QString &sSide, int nPort, const QString &sPath, double *pMs,
                         double *pKib)
{
    QByteArray output;
    if (!BenchDb::runProgram(sProgram, {QStringLiteral("--child"), sSide, QString::number(nPort), sPath},
                             QByteArray(), &output))
        return false;
    const QStringList parts = QString::fromLatin1(output).simplified().split(QLatin1Char(' '));
    *pMs = parts.value(0).toDouble();
    *pKib = parts.value(1).toDouble();
    return true;
}
