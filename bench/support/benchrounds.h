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
        pBest->program = round == 0 ? program : qMin(pBest->program, program);
        if (fRaw)
            pBest->raw = round == 0 ? raw : qMin(pBest->raw, raw);
    }
    return true;
}

} // namespace BenchRounds
