#pragma once

#include <QString>

class PagrexDataSource;
class PagrexDirector;
class PagrexItem;
class PagrexSection;

// A text-document report: the text items and pictures of its sections,
// every row of each detail in turn, go into one HTML text that a text
// document lays out page by page between the page header and footer. Made
// by the director for one run.
class PagrexTextDocumentRenderer
{
public:
    explicit PagrexTextDocumentRenderer(PagrexDirector *director) : m_director(director) {}

    bool render();

private:
    void appendSectionHtml(PagrexSection *section, PagrexDataSource *source);
    void appendTextItem(PagrexItem *item);

    PagrexDirector *m_director;
    QString m_html;
    // Where the first text item that does not keep its own place puts the document.
    double m_offset = 0;
    double m_width = 0;
    bool m_placed = false;
};
