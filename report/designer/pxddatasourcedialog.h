#pragma once

// Placeholder of the dialog of a report's data sources until "Open, save and run templates in the designer"
// builds it: the dialog and the steps the main window calls; it edits nothing yet.

#include <QDialog>
#include <QString>

class PxdDocument;

class PxdDataSourceDialog : public QDialog
{
    Q_OBJECT
public:
    PxdDataSourceDialog(PxdDocument *document, QWidget *parent = nullptr) : QDialog(parent) { Q_UNUSED(document) }
    void selectDataSource(const QString &id) { Q_UNUSED(id) }
    void deleteTemporarySources() {}
    void applyChanges() {}
};
