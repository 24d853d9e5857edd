#pragma once

#include "report/designer/pxdrulehighlighter.h"

// Colours report expressions and scripts: lower-case C-like keywords, Qt
// class names, "//" line comments, double-quoted strings, function names,
// $D/$P/$F/$S/$V reference tokens and block comments. Owned by the document
// it is made on.
class ScriptHighlighter : public PxdRuleHighlighter
{
    Q_OBJECT

public:
    explicit ScriptHighlighter(QTextDocument *document);
};
