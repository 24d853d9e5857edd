#pragma once

#include <QString>

// How a section meets a page break: whether it starts a page, breaks before
// a row by an expression, stays with what follows, or sits on the page footer.
struct PagrexSectionPaging
{
    // A PagrexSection::BreakRole.
    int breakRole = 0;
    // With BreakWithTolerance: height (mm) that must fit below the section
    // too, or it goes to the next page.
    double orphanedTolerance = 0;
    bool startsOnNewPage = false;
    // Breaks the page before a row for which it holds.
    QString pageBreakExp;
    // A group header that the first pass left alone at the bottom of a page
    // starts the next page instead.
    bool notAlone = false;
    bool anchorToPageFooter = false;
};
