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

private:
    QElapsedTimer m_timer;
};
