#pragma once

#include <QString>

class PagrexSection;

// One rendered section as the table of contents sees it.
struct PagrexTocEntry
{
    int serial = 0;
    // A page break followed the section in the first pass of a double pass.
    bool pageBreakAfter = false;
    // The group's level + 1 for group headers and footers, else 0.
    int level = 0;
    int pageNumber = 0;
    int globalPageNumber = 0;
    QString text;
    int sectionType = 0;
    int reportNumber = 0;
    PagrexSection *section = nullptr;
};
