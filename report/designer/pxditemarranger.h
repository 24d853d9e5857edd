#pragma once

#include <QList>
#include <QObject>

class QUndoStack;
class PagrexItem;
class PxdDesignSection;

// Arranges what is selected across a document's sections: aligns the items
// to a reference, gives them its width or height, brings them to the front
// or sends them to the back, and locks or unlocks them. The reference is the
// item that was selected first, while it is still selected, else the first
// selected item in layout order. Every align and stacking step is one undo
// command on the document's history; nothing happens without a selection.
class PxdItemArranger : public QObject
{
    Q_OBJECT

public:
    // The document's design sections in layout order and its history;
    // neither is owned, both outlive the arranger.
    PxdItemArranger(const QList<PxdDesignSection *> &sections, QUndoStack *undoStack, QObject *parent = nullptr);

    PagrexItem *firstSelectedItem() const { return m_firstSelectedItem; }
    // Items are no objects: a section that goes takes the reference along.
    void forgetFirstSelected() { m_firstSelectedItem = nullptr; }

    void alignLeft();
    void alignRight();
    void alignHCenter();
    void alignVCenter();
    void alignTop();
    void alignBottom();
    void alignSameWidth();
    void alignSameHeight();
    void bringToFront();
    void sendToBack();
    void setSelectedItemsLocked(bool locked);

public slots:
    // A scene's first selected item becomes the reference while it is the
    // only item selected; null forgets the reference.
    void itemSelected(PagrexItem *item);

private:
    QList<PagrexItem *> selectedItemsInOrder() const;
    // Runs one align step for every selected item but the reference.
    template <typename Step>
    void arrange(Step step);
    void stack(int sign);

    const QList<PxdDesignSection *> &m_sections;
    QUndoStack *m_undoStack;
    PagrexItem *m_firstSelectedItem = nullptr;
};
