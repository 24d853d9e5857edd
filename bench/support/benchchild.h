#pragma once

// The two halves of a benchmark whose sides run in child processes of
// their own, so that each side's peak memory (ru_maxrss) is its own: the
// child prints "ms kib", the parent runs it and reads them.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <sys/resource.h>

#include "benchdbserver.h"

// In the child, after its side ran for ms milliseconds.
inline void printChildFigures(double ms)
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    QTextStream(stdout) << ms << ' ' << usage.ru_maxrss << '\n';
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
