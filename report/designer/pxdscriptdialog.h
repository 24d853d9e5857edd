#pragma once

// Placeholder of the script dialog until "Group, script, parameterise and
// run" builds it: the dialog and its apply step; it edits nothing yet.

#include <QDialog>

class PxdDocument;

class PxdScriptDialog : public QDialog
{
    Q_OBJECT
public:
    PxdScriptDialog(PxdDocument *document, QWidget *parent = nullptr) : QDialog(parent) { Q_UNUSED(document) }
    void applyChanges() {}
};
