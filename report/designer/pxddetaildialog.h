#pragma once

// Placeholder of the dialog of a report's detail sections and groups until "Style, measure and set up reports"
// builds it: the dialog and the steps the main window calls; it edits nothing yet.

#include <QDialog>
#include <QString>

class PagrexSection;
class PxdDocument;

class PxdDetailDialog : public QDialog
{
    Q_OBJECT
public:
    PxdDetailDialog(PxdDocument *document, QWidget *parent = nullptr) : QDialog(parent) { Q_UNUSED(document) }
    PxdDetailDialog(PxdDocument *document, PagrexSection *detail, QWidget *parent = nullptr) : QDialog(parent)
    {
        Q_UNUSED(document)
        Q_UNUSED(detail)
    }
    void applyChanges() {}
};
