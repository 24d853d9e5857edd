#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTextStream>

#include <algorithm>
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

    // A ratio that does not vary from run to run (a file's size against
    // another's) and whether it stays at or below its target; timed figures
    // go through BenchRounds.
    static void reportRatio(const QString &sName, double ratio, double target)
    {
        QTextStream(stdout) << sName << ": " << QString::number(ratio, 'f', 3) << " ratio\n"
                            << "target " << sName << " <= " << target << ": " << (ratio <= target ? "met" : "missed")
                            << '\n';
    }

    // The middle of values, or of its two middle ones; 0 for none.
    static double median(QList<double> values)
    {
        if (values.isEmpty())
            return 0;
        std::sort(values.begin(), values.end());
        const int half = values.size() / 2;
        return values.size() % 2 ? values.at(half) : (values.at(half - 1) + values.at(half)) / 2;
    }

private:
    QElapsedTimer m_timer;
};
