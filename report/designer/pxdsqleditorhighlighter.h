#pragma once

#include "report/designer/pxdrulehighlighter.h"

// Colours SQL while it is typed: keywords in any letter case, "//" line
// comments, quotations, function names, report reference tokens, numbers
// and block comments. Owned by the document it is made on.
class PxdSqlEditorHighlighter : public PxdRuleHighlighter
{
    Q_OBJECT

public:
    explicit PxdSqlEditorHighlighter(QTextDocument *document);
};
