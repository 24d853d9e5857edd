#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <cstdio>

// A small timing harness for the benchmarks: measures wall time of a block
// and prints "name: value unit" lines that scripts can read.
class BenchTimer
{
public:
    BenchTimer() { m_timer.start(); }
    void restart() { m_timer.restart(); }
    double elapsedMs() const { return m_timer.nsecsElapsed() / 1.0e6; }

    static void report(const QString &sName, double value, const QString &sUnit)
    {
        QTextStream(stdout) << sName << ": " << QString::number(value, 'f', 3) << ' ' << sUnit << '\n';
    }

    // A ratio and whether it stays at or below its target.
    static void reportRatio(const QString &sName, double ratio, double target)
    {
        QTextStream(stdout) << sName << ": " << QString::number(ratio, 'f', 3) << " ratio\n"
                            << "target " << sName << " <= " << target << ": " << (ratio <= target ? "met" : "missed")
                            << '\n';
    }

private:
    QElapsedTimer m_timer;
};
