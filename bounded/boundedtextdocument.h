#pragma once

// A rich-text document whose pictures (<img src="...">) go through the
// bounded picture decode: a template's text may name any file, and the
// plain document would read and decode it whole, however large.

#include <QTextDocument>

class BoundedTextDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
