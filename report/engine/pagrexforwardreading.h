#pragma once

#include <QList>
#include <QStringList>

class PagrexDataSource;
class PagrexDef;
class PagrexSection;
class PagrexSQLDataSource;

// For one run, reads forward only every SQL source that the report reads
// once from its first row to its last: the source of exactly one detail, at
// the top of the relations, in a single-pass report, read by no item on its
// own (a cross table, a table, a graph's or an item function's code) and
// named by no text that seeks a row, scans the source again, steps ahead of
// the detail or runs its query again. Such a source holds the current row
// and at most one more (the one the page and group footers step back to)
// instead of every row read. What the definition cannot show (a reference
// that a parameter, a value or a script builds) the source answers itself:
// asked for a row it has let go of, it reads its rows again scrollable (see
// PagrexSQLDataSource::setReadForwardForRun). Sources the template already
// marks forward-only stay so; the others are given back as they were when
// the run ends.
class PagrexForwardReading
{
public:
    explicit PagrexForwardReading(PagrexDef *definition);
    ~PagrexForwardReading();
    PagrexForwardReading(const PagrexForwardReading &) = delete;
    PagrexForwardReading &operator=(const PagrexForwardReading &) = delete;

    // Whether the definition reads the source once, forward.
    static bool readsOnce(const PagrexDef &definition, const PagrexDataSource &source);

    // Whether runs choose forward reading at all; on unless switched off, as
    // tests and benches do to compare with scrollable reading.
    static void setEnabled(bool on);

private:
    static QList<const PagrexSection *> sections(const PagrexDef &definition);
    // Every expression and text of the definition that the evaluator reads.
    static QStringList definitionTexts(const PagrexDef &definition);
    static bool textsLeaveSourceAlone(const QStringList &texts, const QString &sourceId, bool isDefault);
    static bool itemsLeaveSourceAlone(const PagrexDef &definition, const QString &sourceId);

    QList<PagrexSQLDataSource *> m_marked;
};
