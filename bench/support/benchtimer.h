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

    // A ratio and whether it stays at or below its target.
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

    // The ratios of paired runs (one side then the other, run by run): their
    // median with the lowest and highest, and whether the median keeps to the
    // target, at most it or, for rates, at least it. A target that must hold
    // in every run is judged by the worst run instead of the median.
    static bool reportPairedRatios(const QString &sName, QList<double> ratios, double target,
                                   bool bAtLeast = false, bool bEveryRun = false)
    {
        if (ratios.isEmpty())
            return false;
        std::sort(ratios.begin(), ratios.end());
        const double median = BenchTimer::median(ratios);
        const double judged = !bEveryRun ? median : bAtLeast ? ratios.first() : ratios.last();
        const bool met = bAtLeast ? judged >= target : judged <= target;
        QTextStream(stdout) << sName << ": " << QString::number(median, 'f', 3) << " ratio (median of "
                            << ratios.size() << " paired runs, " << QString::number(ratios.first(), 'f', 3) << "-"
                            << QString::number(ratios.last(), 'f', 3) << ")\n"
                            << "target " << sName << (bAtLeast ? " >= " : " <= ") << target
                            << (bEveryRun ? " in every run" : "") << ": " << (met ? "met" : "missed") << '\n';
        return met;
    }

private:
    QElapsedTimer m_timer;
};
