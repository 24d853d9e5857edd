/*
 * Collects an entry for each section worth keeping and appends the chosen ones to a tab-separated
 * file. restart() decides once per run whether entries are kept; add() then passes each section to
 * keep(), and markPageBreak() flags the latest entry. write() filters by section type only at the
 * end, so the entries in memory also include types that the file leaves out.
 */
#include "report/engine/pagrextableofcontents.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextStream>

void PagrexTableOfContents::restart()
{
    m_serial = 0;
    m_keeping = m_director->passMode() == PagrexDirector::FirstPass
        || m_director->reportDef()->options().tocSwitches().gen;
}

void PagrexTableOfContents::keep(PagrexSection *section, PagrexGroup *group)
{
    PagrexTocEntry entry;
    entry.serial = m_serial;
    const int type = section->type();
    // A group passed by the caller wins over the section's own. Only group headers and footers
    // take a level from it: group level 0 is kept as 1 and written as 2, since write() adds one
    // more.
    const PagrexGroup *owner = group ? group : section->group();
    if (owner && (type == PagrexSection::GroupHeader || type == PagrexSection::GroupFooter))
        entry.level = owner->level() + 1;
    entry.pageNumber = m_director->pageNumber();
    entry.globalPageNumber = m_director->globalPageNumber();
    entry.sectionType = type;
    entry.reportNumber = m_director->reportNumber();
    entry.section = section;
    if (!section->descriptor().isEmpty()) {
        entry.text = section->descriptor();
        // Evaluated in the entry's copy, at the moment the section is added, so the section's
        // descriptor keeps its expressions for the next time.
        m_director->evaluator()->evaluate(entry.text);
    }
    m_entries.append(entry);
}

void PagrexTableOfContents::markPageBreak()
{
    if (!m_entries.isEmpty())
        m_entries.last().pageBreakAfter = true;
}

void PagrexTableOfContents::write() const
{
    const PagrexReportOptions &options = m_director->reportDef()->options();
    if (!options.tocSwitches().gen)
        return;
    // Only a plain name inside the temporary folder: a template must not
    // reach other files through "../" or an absolute path.
    const QString name = QFileInfo(options.tocSwitches().file).fileName();
    if (name.isEmpty())
        return;
    QFile file(QDir(QDir::tempPath()).filePath(name));
    // The removal must come before the test for a fresh file: after a reset the heading line is
    // written again, while without one the new entries follow those already there.
    if (file.exists() && options.tocSwitches().reset)
        file.remove();
    const bool fresh = !file.exists();
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream stream(&file);
    if (QTextCodec *codec = QTextCodec::codecForName(options.encoding().toLatin1()))
        stream.setCodec(codec);
    // Written in text mode at the sites, so lines end in CR LF.
    const QLatin1String lineEnd("\r\n");
    if (fresh)
        stream << "index\tgroupLevel\tdescription\tpageNumber\tglobalPageNumber" << lineEnd;
    const QList<int> types = options.tocSwitches().sectionTypes;
    for (const PagrexTocEntry &entry : m_entries) {
        // Skipped sections have still used up a serial, so the index column may have gaps, such as
        // 0, 3, 4.
        if (!types.contains(entry.sectionType))
            continue;
        stream << entry.serial << '\t' << entry.level + 1 << '\t' << entry.text << '\t'
               << entry.pageNumber << '\t' << entry.globalPageNumber << lineEnd;
    }
}
