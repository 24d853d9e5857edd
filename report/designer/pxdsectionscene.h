#pragma once

#include "report/engine/pagrexsection.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QSet>

class QGraphicsEllipseItem;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QKeyEvent;
class PagrexItem;
class PxdDataSourceTree;
class PxdDocument;
class PxdInsertItemCommand;
class PxdMainWindow;

// One report section as the designer edits it: its graphics items are the
// section's report items. It draws the grid, inserts items with the main
// window's tool (a click, or a rubber line, rectangle or ellipse), takes
// fields dropped from the data-source tree, moves, resizes and deletes items
// with mouse and keys, offers a context menu, and records each change as a
// command on the document's undo stack. The scene owns every item that was
// ever placed on it, also while an undone insert or a removal keeps it out.
class PxdSectionScene : public PagrexSection
{
    Q_OBJECT

public:
    PxdSectionScene(PxdMainWindow *mainWindow, PxdDocument *document, QObject *parent = nullptr);
    ~PxdSectionScene() override;

    PxdDocument *document() const { return m_document; }
    PxdMainWindow *mainWindow() const { return m_mainWindow; }
    PagrexItem *selectedItem() const { return m_selectedItem; }
    // The selected report items in the scene's selection order.
    QList<PagrexItem *> selectedReportItems() const;
    QList<PagrexItem *> allReportItems() const;
    bool isGridVisible() const { return m_gridVisible; }
    void setGridVisible(bool visible) { m_gridVisible = visible; }

    // Places the item (with the next z-value when assignZValue).
    void addSceneItem(PagrexItem *item, bool assignZValue) override;
    // The scene's items are the section's items: nothing to record.
    void addReportItem(PagrexItem *item) override;
    void sectionModified() override;
    void itemChanged(PagrexItem *item) override;

    void handleKey(QKeyEvent *event);
    // One command for the selection when useSelection and there is one, else for the item.
    void removeItems(PagrexItem *item, bool useSelection);
    // Pushed only when the items moved.
    void moveItems(PagrexItem *item, bool useSelection);
    void resizeItem(PagrexItem *item);
    // The end goes onto the horizontal or vertical through the start,
    // whichever is nearer, and onto the grid.
    QLineF constrainLine(const QLineF &line) const;

    virtual void showContextMenu(PagrexItem *item, const QPointF &pos);
    virtual void handleMouseRelease(QGraphicsSceneMouseEvent *event);

signals:
    void itemRightClicked(PagrexItem *item);
    void firstItemSelected(PagrexItem *item);

public slots:
    void slotSelectionChanged();
    void actionManagerChanged(int property);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    bool inInsertMode() const;
    int currentTool() const;
    PagrexItem *reportItemAt(const QPointF &pos) const;
    void startPreview(const QPointF &p);
    void insertWithTool(const QPointF &p);
    // Pushes an insert; false when it was not pushed.
    bool pushInsert(PxdInsertItemCommand *command);
    void finishInsert(PxdInsertItemCommand *command, bool editAfter);
    void recordDrag(const QPointF &p, Qt::KeyboardModifiers modifiers);
    void insertFromMenu(int typeCode, const QPointF &pos);
    bool isDropSource(QGraphicsSceneDragDropEvent *event) const;
    void dropFields(PxdDataSourceTree *tree, QPointF p, Qt::KeyboardModifiers modifiers);

    PxdMainWindow *m_mainWindow;
    PxdDocument *m_document;
    PagrexItem *m_selectedItem = nullptr;
    QGraphicsLineItem *m_linePreview = nullptr;
    QGraphicsRectItem *m_rectPreview = nullptr;
    QGraphicsEllipseItem *m_ellipsePreview = nullptr;
    // Where the rubber shape started: the anchor of its rectangle.
    QPointF m_previewAnchor;
    QSet<PagrexItem *> m_ownedItems;
    bool m_gridVisible = false;
};
