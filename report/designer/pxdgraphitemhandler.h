#pragma once

#include <QString>

class QDialog;
class QObject;
class QWidget;
class PagrexItem;
class PxdDocument;
class PxdItemEditorAdapter;

// What a custom graph-item handler registered with the designer's main
// window supplies: its own editor dialog for graph items, in place of the
// designer's graph property dialog, and the adapters that carry an item's
// parameter table into that editor and back. The program registers none.
class PxdGraphItemHandler
{
public:
    virtual ~PxdGraphItemHandler();

    // The handler's name, for whoever registers it; the designer never asks.
    virtual QString handlerName() const = 0;
    // A new adapter for one transfer (owned by the caller), or null.
    virtual PxdItemEditorAdapter *createAdapter(PagrexItem *item, QObject *parent) = 0;
    // Told after an accepted edit.
    virtual void itemEdited(PagrexItem *item) = 0;
    // The editor dialog for the item (owned by the caller), or null.
    virtual QDialog *createEditor(PagrexItem *item, PxdDocument *document) = 0;

    // Fill the editor from the item's parameter table, and store the
    // editor's values back into it; neither does anything when the handler
    // gives no adapter.
    void prepareGraphItemEditor(QWidget *editor, PagrexItem *item);
    void applyGraphItemEditor(QWidget *editor, PagrexItem *item);

private:
    void transfer(QWidget *editor, PagrexItem *item, bool toItem);
};
