#pragma once

// The times of the operations that should not grow with the shop, kept per
// scale and set against their times at the first scale run (10,000 units
// by default): each figure printed as it comes with its ratio and whether
// it keeps within kTarget, and all of them again at the end in one table.
// The raw statements' own ratio is printed beside the program's, so that a
// miss shows whether the program or the database grew.

#include <QList>
#include <QMap>
#include <QString>
#include <QTextStream>

#include "benchtimer.h"
#include "benchrounds.h"

class FlatGrowth
{
public:
    static constexpr double kTarget = 1.2;

    void add(const QString &sName, int nUnits, const BenchRounds::Pair &pair)
    {
        if (m_nBase == 0)
            m_nBase = nUnits;
        Row *pRow = row(sName);
        pRow->bySize.insert(nUnits, pair);
        BenchTimer::report(sName, pair.program, QStringLiteral("ms"));
        if (pair.raw >= 0)
            BenchTimer::report(sName + QStringLiteral(", raw statements"), pair.raw, QStringLiteral("ms"));
        QTextStream out(stdout);
        if (nUnits == m_nBase || !pRow->bySize.contains(m_nBase)) {
            out << "target " << sName << " <= " << kTarget << " x its time at " << m_nBase
                << " units: the time it is measured against\n";
            return;
        }
        const BenchRounds::Pair base = pRow->bySize.value(m_nBase);
        const double ratio = pair.program / base.program;
        out << "target " << sName << " <= " << kTarget << " x its time at " << m_nBase
            << " units: " << QString::number(ratio, 'f', 3) << " x, " << verdict(ratio);
        if (pair.raw >= 0 && base.raw > 0)
            out << " (raw statements " << QString::number(pair.raw / base.raw, 'f', 3) << " x)";
        out << '\n';
    }

    // Every operation at every scale: "ms (ratio, verdict)".
    void printTable() const
    {
        QTextStream out(stdout);
        out << "---- operations that stay flat, ms at each scale (ratio to " << m_nBase << " units, target <= "
            << kTarget << " x)\n";
        for (const Row &row : m_rows) {
            out << row.name << ':';
            const BenchRounds::Pair base = row.bySize.value(m_nBase);
            for (auto it = row.bySize.cbegin(); it != row.bySize.cend(); ++it) {
                out << "  " << it.key() << " units " << QString::number(it.value().program, 'f', 1) << " ms";
                if (it.key() != m_nBase && base.program > 0) {
                    const double ratio = it.value().program / base.program;
                    out << " (" << QString::number(ratio, 'f', 2) << " x, " << verdict(ratio) << ')';
                }
            }
            out << '\n';
        }
    }

private:
    struct Row {
        QString name;
        QMap<int, BenchRounds::Pair> bySize;
    };

    static const char *verdict(double ratio) { return ratio <= kTarget ? "met" : "missed"; }

    Row *row(const QString &sName)
    {
        for (Row &existing : m_rows)
            if (existing.name == sName)
                return &existing;
        m_rows.append(Row{sName, {}});
        return &m_rows.last();
    }

    QList<Row> m_rows;
    int m_nBase = 0;
};
