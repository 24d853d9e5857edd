#pragma once

// Placeholder of the dialog of a report's report variables until "Style, measure and set up reports"
// builds it: the dialog and the steps the main window calls; it edits nothing yet.

#include <QDialog>
#include <QString>

class PxdDocument;

class PxdVariableDialog : public QDialog
{
    Q_OBJECT
public:
    PxdVariableDialog(PxdDocument *document, QWidget *parent = nullptr) : QDialog(parent) { Q_UNUSED(document) }
    void selectVariable(const QString &id) { Q_UNUSED(id) }
    void deleteTemporaryVariables() {}
    void applyChanges() {}
};
