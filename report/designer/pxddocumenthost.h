#pragma once

class QDialog;
class PxdDocument;

// What the designer window's parts ask of the window that holds the
// documents: a new document of its kind, a sub-window for it, its removal,
// which document is active, and a last word on every report dialog.
class PxdDocumentHost
{
public:
    // A document not yet shown; the caller adds or deletes it.
    virtual PxdDocument *createDocument() = 0;
    // Shows the document in a sub-window of its own, unmodified.
    virtual void addDocument(PxdDocument *document) = 0;
    // Takes the document's sub-window away and deletes the document; null is ignored.
    virtual void deleteDocument(PxdDocument *document) = 0;
    // Null while no document's sub-window is active.
    virtual PxdDocument *activeDocument() const = 0;
    // Called with a report dialog right before it runs.
    virtual void prepareDialog(QDialog *dialog) = 0;

protected:
    ~PxdDocumentHost() = default;
};
