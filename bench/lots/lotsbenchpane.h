#pragma once

// What the lots and units pane benchmarks share: the server and the
// program's globals set up for a view, rounds of a pane reload against the
// pane's own statement read with one QSqlQuery, and the figures printed as
// the median of the rounds' ratios with their lowest and highest.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>

#include "core/zlcglobal.h"
#include "core/zlctypes.h"
#include "widgets/grid/grid.h"

#include "lots/lotsbenchserver.h"

namespace LotsBench {

// Lets the event loop run for ms, so the timers a view starts have fired.
inline void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class Pane
{
public:
    // Starts the server with sRowsSql, then sets up what the views need: the
    // grid's resources, the usage type their signals carry and the globals
    // with sUser logged in. The globals live as long as this object.
    bool start(const QString &sRowsSql, const QString &sUser)
    {
        if (!m_server.start(sRowsSql)) {
            QTextStream(stderr) << "the bench database did not start\n";
            return false;
        }
        Grid::initResources();
        qRegisterMetaType<kUsageType>();
        m_pGlobal = std::make_unique<ZlcGlobal>();
        m_pGlobal->setUserName(sUser);
        return true;
    }

    // The shared connection moved onto this pane's server.
    bool reconnect() { return m_server.reconnect(); }

    // nRounds interleaved rounds of fReload (its ms, negative when the pane
    // did not get every row) and of sStatement read raw, with the values and
    // rows only. False, with the counts on stderr, as soon as either side
    // misses nExpected rows; sShown names what fShownRows counts.
    bool measure(int nRounds, const QString &sStatement, int nExpected, const std::function<double()> &fReload,
                 const QString &sShown, const std::function<int()> &fShownRows)
    {
        for (int round = 0; round < nRounds; ++round) {
            const double paneMs = fReload();
            double rawMs = 0;
            const int rawRows = readRaw(sStatement, &rawMs);
            double stepMs = 0;
            readRaw(sStatement, &stepMs, false);
            if (paneMs < 0 || rawRows != nExpected) {
                QTextStream(stderr) << "rows: " << sShown << ' ' << fShownRows() << ", raw " << rawRows
                                    << ", expected " << nExpected << '\n';
                return false;
            }
            QTextStream(stdout) << "round " << round + 1 << ": pane " << QString::number(paneMs, 'f', 1)
                                << " ms, raw " << QString::number(rawMs, 'f', 1) << " ms\n";
            m_ratios << paneMs / rawMs;
            m_paneBest = round == 0 ? paneMs : qMin(m_paneBest, paneMs);
            m_rawBest = round == 0 ? rawMs : qMin(m_rawBest, rawMs);
            m_stepBest = round == 0 ? stepMs : qMin(m_stepBest, stepMs);
        }
        return true;
    }

    // The best rounds, and the reload's ratio to the raw read round by round
    // against target; sPane names the pane ("lots pane").
    void report(const QString &sPane, double target) const
    {
        BenchTimer::report(sPane + QStringLiteral(" reload, best"), m_paneBest, QStringLiteral("ms"));
        BenchTimer::report(QStringLiteral("raw QSqlQuery read, best"), m_rawBest, QStringLiteral("ms"));
        BenchTimer::reportPairedRatios(QStringLiteral("reload/raw"), m_ratios, target);
        // For information: the raw read without taking the values.
        BenchTimer::report(QStringLiteral("raw QSqlQuery rows only, best"), m_stepBest, QStringLiteral("ms"));
        BenchTimer::report(QStringLiteral("reload/raw rows only, best"), m_paneBest / m_stepBest,
                           QStringLiteral("ratio"));
    }

private:
    Server m_server;
    std::unique_ptr<ZlcGlobal> m_pGlobal;
    double m_paneBest = 0;
    double m_rawBest = 0;
    double m_stepBest = 0;
    QList<double> m_ratios;
};

} // namespace LotsBench
