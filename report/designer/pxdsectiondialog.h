#pragma once

// Placeholder of the section dialog until "Edit images, barcodes, graphs and
// sections" builds it: the dialog and the step the document calls; it edits
// nothing yet.

#include <QDialog>

class PxdDesignSection;
class PxdDocument;

class PxdSectionDialog : public QDialog
{
    Q_OBJECT
public:
    PxdSectionDialog(PxdDocument *document, PxdDesignSection *designSection, QWidget *parent = nullptr)
        : QDialog(parent)
    {
        Q_UNUSED(document)
        Q_UNUSED(designSection)
    }
    void applyChanges() {}
};
