#pragma once

#include "report/engine/pagrexitemdata.h"

#include <QColor>
#include <QFont>
#include <QString>

class QTextDocument;

// Everything a rich-text item holds beyond every item's data. The item's
// text says where the content comes from (column, parameter, file name or
// URL); sourceText is the content last given to the document.
class PagrexTextData : public PagrexItemData
{
public:
    explicit PagrexTextData(PagrexDef *reportDef = nullptr);
    ~PagrexTextData() override;

    QTextDocument *document = nullptr; // the item's; the data never deletes it
    bool useFont = true;        // the item's font and colour are the document's defaults
    bool defPosAndSize = false; // kept for the definition only
    bool sizeFix = false;       // the document's page is the item's size
    bool plain = false;         // plain text, turned into one paragraph
    bool markdown = false;      // kept for the definition only
    QColor foreColor = Qt::black;
    QFont font;
    QString sourceText;
};
