// Code and HTML text, as stored templates carry it into the designer's
// editors, coloured by the SQL, script and HTML highlighters: every scan
// must end and stay inside the block.

#include "fuzztarget.h"

#include "report/designer/pxdhtmlhighlighter.h"
#include "report/designer/pxdsqleditorhighlighter.h"
#include "report/designer/scripthighlighter.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzTarget::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    const QString text = QString::fromUtf8(FuzzTarget::bytes(pData, nSize));
    QTextDocument sql(text);
    QTextDocument script(text);
    QTextDocument html(text);
    (new PxdSqlEditorHighlighter(&sql))->rehighlight();
    (new ScriptHighlighter(&script))->rehighlight();
    (new PxdHtmlHighlighter(&html))->rehighlight();
    return 0;
}
