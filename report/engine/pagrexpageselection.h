#pragma once

#include <QList>
#include <QString>

// Which pages of a run reach the output: a range (from the print dialog or
// the caller), narrowed by an optional list of single pages and ranges.
class PagrexPageSelection
{
public:
    void setPageRange(int first, int last);
    int firstPage() const { return m_firstPage; }
    void setLastPage(int last) { m_lastPage = last; }
    int lastPage() const { return m_lastPage; }
    // "1,3,5-7": single pages and ranges; an empty text clears the list.
    void setPageList(const QString &text);
    QList<int> pageList() const { return m_pageList; }
    // Page 0 answers as page 1.
    bool pageInRange(int page) const;

private:
    void appendPageListPart(const QString &part);

    int m_firstPage = 1;
    int m_lastPage = 99999;
    QList<int> m_pageList;
};
