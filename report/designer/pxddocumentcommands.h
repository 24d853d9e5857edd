#pragma once

#include <QObject>

class PxdDocument;
class PxdDocumentHost;
class PxdItemArranger;

// The designer window's commands on the active document: the item
// clipboard, zoom, locking, stacking and aligning the selection, the item
// and section dialogs and the definition's source text on the system
// clipboard. Each does nothing while no document is active.
class PxdDocumentCommands : public QObject
{
    Q_OBJECT

public:
    // Not owned; outlives the commands.
    explicit PxdDocumentCommands(PxdDocumentHost &host);

public slots:
    void cut();
    void copy();
    void paste();
    void zoomIn();
    void zoomOut();
    void zoomOne();
    void lock();
    void unlock();
    void bringToFront();
    void sendToBack();
    void alignLeft();
    void alignRight();
    void alignHCenter();
    void alignVCenter();
    void alignTop();
    void alignBottom();
    void alignSameWidth();
    void alignSameHeight();
    // The definition as XML text on the system clipboard.
    void saveClipboard();
    void editItem();
    void editSection();

private:
    void onDocument(void (PxdDocument::*step)());
    void onArranger(void (PxdItemArranger::*step)());

    PxdDocumentHost &m_host;
};
