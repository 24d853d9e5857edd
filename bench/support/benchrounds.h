#pragma once

// Rounds of a program's side and its raw side, interleaved so that a
// passing load on the machine hits both alike; the best round of each
// counts.

#include <QString>
#include <QTextStream>

#include <functional>

#include "benchtimer.h"

namespace BenchRounds {

// fRun's wall time in ms, or -1 when it reports a failure.
inline double timed(const std::function<bool()> &fRun)
{
    BenchTimer timer;
    return fRun() ? timer.elapsedMs() : -1;
}

// The best times of the two sides; raw stays -1 where there is none.
struct Pair {
    double program = -1;
    double raw = -1;
};

// The better of two pairs, side by side; a missing raw side (-1) gives way
// to the other's.
inline Pair better(const Pair &a, const Pair &b)
{
    Pair best;
    best.program = qMin(a.program, b.program);
    best.raw = a.raw < 0 ? b.raw : b.raw < 0 ? a.raw : qMin(a.raw, b.raw);
    return best;
}

// nRounds rounds of fProgram then fRaw (each its ms, negative on a
// failure; fRaw may be empty). False, naming sName on stderr, when a round
// fails.
inline bool bestOf(int nRounds, const QString &sName, const std::function<double()> &fProgram,
                   const std::function<double()> &fRaw, Pair *pBest)
{
    for (int round = 0; round < nRounds; ++round) {
        const double program = fProgram();
        const double raw = fRaw ? fRaw() : 0;
        if (program < 0 || raw < 0) {
            QTextStream(stderr) << sName << ": a round failed\n";
            return false;
        }
        Pair pair;
        pair.program = program;
        if (fRaw)
            pair.raw = raw;
        *pBest = round == 0 ? pair : better(*pBest, pair);
    }
    return true;
}

} // namespace BenchRounds
