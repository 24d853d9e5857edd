#pragma once

#include <QString>

class PxdDef;
class PxdSectionScene;

// The designer's own clipboard of report items, shared by the documents of
// one window and never the system's: a copy keeps a scene's selected items
// as copy text, a cut copies them and removes them, and a paste inserts the
// items of the text into a scene, one undo command each.
class PxdItemClipboard
{
public:
    QString text() const { return m_sText; }
    void setText(const QString &text) { m_sText = text; }

    // Nothing without a selection.
    void copy(PxdSectionScene *scene);
    void cut(PxdSectionScene *scene);
    // Nothing while the clipboard is empty.
    void paste(PxdSectionScene *scene, PxdDef *definition);

private:
    QString m_sText;
};
