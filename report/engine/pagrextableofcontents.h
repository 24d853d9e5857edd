#pragma once

#include "report/engine/pagrextocentry.h"

#include <QList>

class PagrexDirector;
class PagrexGroup;
class PagrexSection;

// The sections of a run as its table of contents sees them: every rendered
// section takes the next serial; entries are kept while the report writes a
// table of contents or a first pass notes where pages broke, and are
// appended to the contents file in the temporary folder when the run ends.
class PagrexTableOfContents
{
public:
    explicit PagrexTableOfContents(PagrexDirector *director) : m_director(director) {}

    // The serial back to 0 at the start of a run; the entries of a first pass stay.
    void restart();
    void clear() { m_entries.clear(); }
    // Collects the entry when one is kept, and counts the section.
    void add(PagrexSection *section, PagrexGroup *group)
    {
        if (m_keeping)
            keep(section, group);
        ++m_serial;
    }
    // The first pass saw a page break after the last section.
    void markPageBreak();
    // Appends the kept entries whose section types the report lists.
    void write() const;

    int serial() const { return m_serial; }
    const QList<PagrexTocEntry> &entries() const { return m_entries; }

private:
    void keep(PagrexSection *section, PagrexGroup *group);

    PagrexDirector *m_director;
    int m_serial = 0;
    // A first pass keeps its entries, and so does a run that writes the
    // contents; which of the two a run is stays so until it ends.
    bool m_keeping = false;
    QList<PagrexTocEntry> m_entries;
};
