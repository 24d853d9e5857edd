#pragma once

// The times of the operations that should not grow with the shop, taken
// round by round at every scale and set against their times at the first
// scale (10,000 units by default) in the same round: each round's ratio is
// one pair, and the median of the rounds' ratios, with their lowest and
// highest, is judged against kTarget, as the other benches judge their
// paired runs. On this machine one round now and then comes out a third
// faster than the rest, at either scale; the best round of each scale
// would make the ratio hang on which scale caught one. Each figure is
// printed as it comes, and all of them again at the end in one table. The
// raw statements' own ratio is printed beside the program's, so that a
// miss shows whether the program or the database grew.

#include <QList>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include "benchtimer.h"
#include "scale/flatoperations.h"

class FlatGrowth
{
public:
    static constexpr double kTarget = 1.2;

    // The rounds of one operation: rounds[i] are the rounds at scales[i]
    // (the first scale the one measured against), round r of every scale
    // taken in one turn; load is the load average at their start.
    void add(const QString &sName, double load, const QList<int> &scales,
             const std::vector<std::vector<ScaleFlat::Round>> &rounds)
    {
        Row row;
        row.name = sName;
        QTextStream out(stdout);
        for (size_t i = 0; i < rounds.size() && int(i) < scales.size(); ++i) {
            Figure figure;
            figure.nUnits = scales.at(int(i));
            figure.program = BenchTimer::median(sides(rounds[i], &ScaleFlat::Round::program));
            const QList<double> raw = sides(rounds[i], &ScaleFlat::Round::raw);
            figure.raw = raw.isEmpty() ? -1 : BenchTimer::median(raw);
            BenchTimer::report(QStringLiteral("%1 at %2 units (median of %3 rounds)")
                                   .arg(sName)
                                   .arg(figure.nUnits)
                                   .arg(rounds[i].size()),
                               figure.program, QStringLiteral("ms"));
            if (figure.raw >= 0)
                BenchTimer::report(sName + QStringLiteral(", raw statements"), figure.raw, QStringLiteral("ms"));
            if (i > 0)
                figure.ratios = ratios(rounds[i], rounds[0], &ScaleFlat::Round::program);
            if (!figure.ratios.isEmpty()) {
                const QList<double> raws = ratios(rounds[i], rounds[0], &ScaleFlat::Round::raw);
                std::sort(figure.ratios.begin(), figure.ratios.end());
                out << "target " << sName << " <= " << kTarget << " x its time at " << scales.first()
                    << " units: " << ratioText(figure.ratios) << ", load " << QString::number(load, 'f', 2)
                    << " at the start, " << verdict(figure.ratios);
                if (!raws.isEmpty())
                    out << " (raw statements " << QString::number(BenchTimer::median(raws), 'f', 3) << " x)";
                out << '\n';
            }
            row.figures.append(figure);
        }
        m_rows.append(row);
    }

    // Every operation at every scale: "ms (ratio, lowest-highest, verdict)".
    void printTable() const
    {
        QTextStream out(stdout);
        const int nBase = m_rows.isEmpty() || m_rows.first().figures.isEmpty() ? 0 : m_rows.first().figures.first().nUnits;
        out << "---- operations that stay flat, median ms at each scale (median ratio of the rounds to " << nBase
            << " units, target <= " << kTarget << " x)\n";
        for (const Row &row : m_rows) {
            out << row.name << ':';
            for (const Figure &figure : row.figures) {
                out << "  " << figure.nUnits << " units " << QString::number(figure.program, 'f', 1) << " ms";
                if (!figure.ratios.isEmpty())
                    out << " (" << ratioText(figure.ratios) << ", " << verdict(figure.ratios) << ')';
            }
            out << '\n';
        }
    }

private:
    struct Figure {
        int nUnits = 0;
        double program = -1;
        double raw = -1;
        QList<double> ratios; // sorted; none at the scale measured against
    };
    struct Row {
        QString name;
        QList<Figure> figures;
    };

    // One side of every round; none where the operation has no raw side.
    static QList<double> sides(const std::vector<ScaleFlat::Round> &rounds, double ScaleFlat::Round::*pSide)
    {
        QList<double> values;
        for (const ScaleFlat::Round &pair : rounds)
            if (pair.*pSide >= 0)
                values << pair.*pSide;
        return values;
    }

    // Round by round, one side at this scale over the same side at the base.
    static QList<double> ratios(const std::vector<ScaleFlat::Round> &rounds,
                                const std::vector<ScaleFlat::Round> &base, double ScaleFlat::Round::*pSide)
    {
        QList<double> values;
        for (size_t r = 0; r < rounds.size() && r < base.size(); ++r)
            if (rounds[r].*pSide >= 0 && base[r].*pSide > 0)
                values << rounds[r].*pSide / base[r].*pSide;
        return values;
    }

    static QString ratioText(const QList<double> &sorted)
    {
        return QStringLiteral("%1 x (median of %2 paired rounds, %3-%4)")
            .arg(QString::number(BenchTimer::median(sorted), 'f', 3))
            .arg(sorted.size())
            .arg(QString::number(sorted.first(), 'f', 2), QString::number(sorted.last(), 'f', 2));
    }

    static const char *verdict(const QList<double> &ratios)
    {
        return BenchTimer::median(ratios) <= kTarget ? "met" : "missed";
    }

    QList<Row> m_rows;
};
