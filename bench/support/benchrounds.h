#pragma once

// Rounds of a program's side and its floor, paired: every round runs both
// sides, the one that goes first alternating from round to round, so that
// a passing load on the machine hits both alike and neither side always
// runs on what the other left warm. A figure is the median of the rounds'
// ratios with their lowest and highest, printed with the load average at
// its start and, where it has one, whether its target is met. A figure
// without a floor (an absolute time, a frame) is the median of its rounds.

#include <QFile>
#include <QList>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include "benchtimer.h"

namespace BenchRounds {

// The machine's load average over the last minute (/proc/loadavg); -1 where
// the kernel does not tell.
inline double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool bOk = false;
    const double load = file.readLine().split(' ').value(0).toDouble(&bOk);
    return bOk ? load : -1;
}

// fRun's wall time in ms, or -1 when it reports a failure.
inline double timed(const std::function<bool()> &fRun)
{
    BenchTimer timer;
    return fRun() ? timer.elapsedMs() : -1;
}

// The mean of fRun's values (ms a call, negative on a failure) over calls
// in a row until they make up dMinMs or nMaxCalls were made: a call of a
// millisecond or two moves by half its time with every passing load, the
// mean of a batch of them far less. Both sides of a pair are batched alike,
// each call doing the side's whole work. Negative when a call fails.
inline double batched(const std::function<double()> &fRun, double dMinMs = 25, int nMaxCalls = 20)
{
    double total = 0;
    int calls = 0;
    while (calls == 0 || (total < dMinMs && calls < nMaxCalls)) {
        const double value = fRun();
        if (value < 0)
            return -1;
        total += value;
        ++calls;
    }
    return total / calls;
}

// Whether a figure must stay at most or at least at its target.
enum class Goal { AtMost, AtLeast };

inline bool keeps(double value, double target, Goal goal)
{
    return goal == Goal::AtMost ? value <= target : value >= target;
}

inline QString number(double value)
{
    return QString::number(value, 'f', 3);
}

// "target <sName> <= <target><sAfter>: met" (or missed, or >= for a floor
// to stay above) for value; whether it is met.
inline bool reportTarget(const QString &sName, double value, double target, Goal goal, const QString &sAfter)
{
    const bool bMet = keeps(value, target, goal);
    QTextStream(stdout) << "target " << sName << (goal == Goal::AtMost ? " <= " : " >= ") << target << sAfter << ": "
                        << (bMet ? "met" : "missed") << '\n';
    return bMet;
}

// The values one side gave, round by round.
class Series
{
public:
    void add(double value) { m_values << value; }
    int size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    const QList<double> &values() const { return m_values; }
    double median() const { return BenchTimer::median(m_values); }
    double lowest() const { return m_values.isEmpty() ? 0 : *std::min_element(m_values.begin(), m_values.end()); }
    double highest() const { return m_values.isEmpty() ? 0 : *std::max_element(m_values.begin(), m_values.end()); }
    // "median unit (lowest-highest)".
    QString text(const QString &sUnit) const
    {
        return QStringLiteral("%1 %2 (%3-%4)").arg(number(median()), sUnit, number(lowest()), number(highest()));
    }

private:
    QList<double> m_values;
};

// The rounds of one figure without a floor: their median with the lowest
// and highest, the load at the start and, with a target, whether the median
// keeps to it. Returns whether it does (true without a target).
class Rounds
{
public:
    Rounds(const QString &sName, const QString &sUnit) : m_sName(sName), m_sUnit(sUnit), m_load(loadAverage()) {}

    void add(double value) { m_values.add(value); }
    const Series &values() const { return m_values; }

    // nRounds rounds of fRun (its value, negative on a failure). False,
    // naming the figure on stderr, when a round fails.
    bool run(int nRounds, const std::function<double()> &fRun)
    {
        for (int round = 0; round < nRounds; ++round) {
            const double value = fRun();
            if (value < 0) {
                QTextStream(stderr) << m_sName << ": round " << round + 1 << " failed\n";
                return false;
            }
            m_values.add(value);
        }
        return true;
    }

    bool report() const { return print(false, 0, Goal::AtMost); }
    bool report(double target, Goal goal = Goal::AtMost) const { return print(true, target, goal); }

private:
    bool print(bool bTarget, double target, Goal goal) const
    {
        QTextStream out(stdout);
        out << m_sName << ": " << m_values.text(m_sUnit) << ", median of " << m_values.size() << " rounds, load "
            << QString::number(m_load, 'f', 2) << " at the start\n";
        if (!bTarget)
            return true;
        out.flush();
        return reportTarget(m_sName, m_values.median(), target, goal, QLatin1Char(' ') + m_sUnit);
    }

    QString m_sName;
    QString m_sUnit;
    double m_load;
    Series m_values;
};

// One figure of paired rounds: a program's side against its floor, and
// their ratio program / floor round by round.
class Paired
{
public:
    // sName names the ratio ("exportXlsx / Qt loop, time"), sProgram and
    // sFloor the sides, sUnit what the sides give (ms by default; a rate
    // or kB where the caller adds them itself). The load is read now, at
    // the figure's start.
    Paired(const QString &sName, const QString &sProgram, const QString &sFloor,
           const QString &sUnit = QStringLiteral("ms"))
        : m_sName(sName), m_sProgram(sProgram), m_sFloor(sFloor), m_sUnit(sUnit), m_load(loadAverage())
    {
    }

    // Whether round (from 0) runs the program's side first: the first
    // round does, then every other one. For callers that run their rounds
    // themselves and add() them.
    static bool programFirst(int round) { return round % 2 == 0; }

    // nRounds rounds of both sides in alternating order, each side giving
    // its value (negative on a failure). False, naming the figure on
    // stderr, when a round fails.
    bool run(int nRounds, const std::function<double()> &fProgram, const std::function<double()> &fFloor)
    {
        for (int round = 0; round < nRounds; ++round) {
            double program = -1, floor = -1;
            if (programFirst(round)) {
                program = fProgram();
                floor = program < 0 ? -1 : fFloor();
            } else {
                floor = fFloor();
                program = floor < 0 ? -1 : fProgram();
            }
            if (program < 0 || floor < 0) {
                QTextStream(stderr) << m_sName << ": round " << round + 1 << " failed\n";
                return false;
            }
            add(program, floor);
            QTextStream(stdout) << m_sName << ", round " << round + 1 << ": " << m_sProgram << ' '
                                << number(program) << ' ' << m_sUnit << ", " << m_sFloor << ' ' << number(floor)
                                << ' ' << m_sUnit << '\n';
        }
        return true;
    }

    // One round that the caller ran, both sides in the order programFirst
    // gives.
    void add(double program, double floor)
    {
        m_program.add(program);
        m_floor.add(floor);
        m_ratios.add(floor > 0 ? program / floor : 0);
    }

    const Series &program() const { return m_program; }
    const Series &floor() const { return m_floor; }
    const Series &ratios() const { return m_ratios; }
    int rounds() const { return m_ratios.size(); }

    // Prints both sides' medians and the ratio's, with their lowest and
    // highest, the load at the start and, with a target, whether the
    // median ratio keeps to it. bWorst adds the worst round by the goal.
    // Returns whether the target is met (true without one).
    bool report() const { return print(false, 0, Goal::AtMost, false); }
    bool report(double target, Goal goal = Goal::AtMost, bool bWorst = false) const
    {
        return print(true, target, goal, bWorst);
    }

    // The program's own median against a target in the sides' unit
    // ("under 300 ms"), beside the ratio.
    bool reportProgram(double target, Goal goal = Goal::AtMost) const
    {
        return reportTarget(m_sProgram, m_program.median(), target, goal,
                            QStringLiteral(" %1 (median of %2 rounds, %3)")
                                .arg(m_sUnit)
                                .arg(m_program.size())
                                .arg(m_program.text(m_sUnit)));
    }

private:
    bool print(bool bTarget, double target, Goal goal, bool bWorst) const
    {
        QTextStream out(stdout);
        out << m_sProgram << ": " << m_program.text(m_sUnit) << '\n'
            << m_sFloor << ": " << m_floor.text(m_sUnit) << '\n'
            << m_sName << ": " << m_ratios.text(QStringLiteral("x")) << ", median of " << m_ratios.size()
            << " paired rounds, load " << QString::number(m_load, 'f', 2) << " at the start\n";
        if (bWorst)
            out << m_sName << ", worst round: "
                << number(goal == Goal::AtMost ? m_ratios.highest() : m_ratios.lowest()) << " x\n";
        if (!bTarget)
            return true;
        out.flush();
        return reportTarget(m_sName, m_ratios.median(), target, goal, QString());
    }

    QString m_sName;
    QString m_sProgram;
    QString m_sFloor;
    QString m_sUnit;
    double m_load;
    Series m_program;
    Series m_floor;
    Series m_ratios;
};

} // namespace BenchRounds
