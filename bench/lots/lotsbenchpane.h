#pragma once

// What the lots and units pane benchmarks share: the server and the
// program's globals set up for a view, paired rounds of a pane reload
// against the pane's own statement read with one QSqlQuery, and the figures
// printed as the median of the rounds' ratios with their lowest and
// highest.

#include <functional>
#include <memory>
#include <optional>

#include "core/zlcglobal.h"
#include "core/zlctypes.h"
#include "widgets/grid/grid.h"

#include "benchrounds.h"
#include "lots/lotsbenchserver.h"

namespace LotsBench {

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

    // nRounds paired rounds of fReload (its ms, negative when the pane did
    // not get every row), of sStatement read raw with every value and of
    // it read raw with the rows only stepped through; the reload goes first
    // in one round and last in the next; a side of a few milliseconds runs
    // several times in its round and gives its mean. False, with the counts
    // on stderr, as soon as either side misses nExpected rows; sShown names
    // what fShownRows counts; sPane names the pane ("lots pane").
    bool measure(const QString &sPane, int nRounds, const QString &sStatement, int nExpected,
                 const std::function<double()> &fReload, const QString &sShown, const std::function<int()> &fShownRows)
    {
        m_raw.emplace(sPane + QStringLiteral(" reload/raw"), sPane + QStringLiteral(" reload"),
                      QStringLiteral("raw QSqlQuery read"));
        m_rowsOnly.emplace(sPane + QStringLiteral(" reload/raw rows only"), sPane + QStringLiteral(" reload"),
                           QStringLiteral("raw QSqlQuery rows only"));
        for (int round = 0; round < nRounds; ++round) {
            int rawRows = 0;
            const auto reload = [&] { return BenchRounds::batched(fReload); };
            const auto read = [&](bool bValues) {
                return BenchRounds::batched([&] {
                    double ms = 0;
                    const int rows = readRaw(sStatement, &ms, bValues);
                    if (bValues)
                        rawRows = rows;
                    return ms;
                });
            };
            double paneMs = -1, rawMs = 0, stepMs = 0;
            if (BenchRounds::Paired::programFirst(round)) {
                paneMs = reload();
                rawMs = read(true);
                stepMs = read(false);
            } else {
                stepMs = read(false);
                rawMs = read(true);
                paneMs = reload();
            }
            if (paneMs < 0 || rawRows != nExpected) {
                QTextStream(stderr) << "rows: " << sShown << ' ' << fShownRows() << ", raw " << rawRows
                                    << ", expected " << nExpected << '\n';
                return false;
            }
            QTextStream(stdout) << "round " << round + 1 << ": pane " << QString::number(paneMs, 'f', 1)
                                << " ms, raw " << QString::number(rawMs, 'f', 1) << " ms, rows only "
                                << QString::number(stepMs, 'f', 1) << " ms\n";
            m_raw->add(paneMs, rawMs);
            m_rowsOnly->add(paneMs, stepMs);
        }
        return true;
    }

    // The reload against the raw read round by round, judged against
    // target, after measure().
    void report(double target) const
    {
        m_raw->report(target);
        // For information: the raw read without taking the values.
        m_rowsOnly->report();
    }

private:
    Server m_server;
    std::unique_ptr<ZlcGlobal> m_pGlobal;
    std::optional<BenchRounds::Paired> m_raw;
    std::optional<BenchRounds::Paired> m_rowsOnly;
};

} // namespace LotsBench
