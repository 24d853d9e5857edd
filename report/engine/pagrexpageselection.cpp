/*
 * Lets a page through when it passes both the first-to-last range and, if one is set, the page
 * list. A list text is taken apart recursively, at commas first and then at the dash within a
 * piece.
 */
#include "report/engine/pagrexpageselection.h"

#include <QStringList>

void PagrexPageSelection::setPageRange(int first, int last)
{
    m_firstPage = first;
    m_lastPage = last;
}

void PagrexPageSelection::setPageList(const QString &text)
{
    if (text.isEmpty()) {
        m_pageList.clear();
        return;
    }
    appendPageListPart(text);
}

void PagrexPageSelection::appendPageListPart(const QString &part)
{
    if (part.contains(QLatin1Char(','))) {
        const QStringList parts = part.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &piece : parts)
            appendPageListPart(piece);
        return;
    }
    // "5-7" has its dash at index 1, which gives 5 and 7 and so adds 5, 6 and 7.
    const int dash = part.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        m_pageList.append(part.trimmed().toInt());
        return;
    }
    const int first = part.left(dash).trimmed().toInt();
    const int last = part.mid(dash + 1).trimmed().toInt();
    for (int page = first; page <= last; ++page)
        m_pageList.append(page);
}

bool PagrexPageSelection::pageInRange(int page) const
{
    const int n = page == 0 ? 1 : page;
    if (!m_pageList.isEmpty() && !m_pageList.contains(n))
        return false;
    return m_firstPage <= n && n <= m_lastPage;
}
