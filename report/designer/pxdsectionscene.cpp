/*
 * Handles mouse, key, menu and drop input on one report section, with inserts, moves, resizes and
 * removals going to the document's undo stack. In insert mode a press starts a preview shape,
 * moves stretch it, and the release replaces it with an insert command. Otherwise the base class
 * handles the drag and the release records the outcome as a move, a resize or a line change.
 * Selection changes feed the property editor and the text and shape property managers, and
 * actionManagerChanged() carries a manager's values to the selected items.
 */
#include "report/designer/pxdsectionscene.h"

#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxddocumentcommands.h"
#include "report/designer/pxdicons.h"
#include "report/designer/pxdinsertitemcommand.h"
#include "report/designer/pxditemarranger.h"
#include "report/designer/pxditemtools.h"
#include "report/designer/pxdlineitemchangecommand.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdmoveitemcommand.h"
#include "report/designer/pxdpropertyeditor.h"
#include "report/designer/pxdpropertymanager.h"
#include "report/designer/pxdremoveitemcommand.h"
#include "report/designer/pxdreportdialogs.h"
#include "report/designer/pxdresizeitemcommand.h"
#include "report/designer/pxdshapepropertymanager.h"

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexsnapgrid.h"

#include <QCursor>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QUndoStack>
#include <QtMath>

namespace {

// The values of handles().active() that recordDrag() tells apart; it records any other value as a
// resize.
constexpr int kStartHandle = 8;
constexpr int kEndHandle = 9;
constexpr int kBodyHandle = 10;
// Dropped fields overlap the previous one by this much.
constexpr double kDropOverlap = 6;

// Items of these kinds take their settings from the manager "pmtxt"; those of isShapeKind() take
// them from "pmshape".
bool isTextKind(int type)
{
    return type == PagrexLabelItemType || type == PagrexFieldItemType || type == PagrexTextItemType;
}

// Also decides what follows an insert: these kinds are placed without opening the item editor.
bool isShapeKind(int type)
{
    return type == PagrexLineItemType || type == PagrexRectItemType || type == PagrexEllipseItemType;
}

// Images and graphs are drawn with a rubber rectangle like a rectangle item, but unlike it they
// open the item editor afterwards.
bool drawsRectangle(int tool)
{
    return tool == PagrexRectItemType || tool == PagrexImageItemType || tool == PagrexGraphItemType;
}

QPen rubberPen()
{
    return QPen(Qt::black, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
}

// Takes the pointer by reference to reset it, because a non-null preview pointer is the sign that
// a shape is being drawn. Read the geometry before calling this; the shape is gone afterwards.
template <typename Shape>
void dropPreview(QGraphicsScene *scene, Shape *&preview)
{
    scene->removeItem(preview);
    delete preview;
    preview = nullptr;
}

} // namespace

PxdSectionScene::PxdSectionScene(PxdMainWindow *mainWindow, PxdDocument *document, QObject *parent)
    : PagrexSection(parent)
    , m_mainWindow(mainWindow)
    , m_document(document)
{
    // drawBackground() also limits the grid points to the width and height of this rectangle.
    setSceneRect(0, 0, 1600, 500);
    connect(this, &QGraphicsScene::selectionChanged, this, &PxdSectionScene::slotSelectionChanged);
    // Without a document the scene still works as a view of its items; the methods that need one
    // test for it.
    if (document)
        connect(this, &PxdSectionScene::firstItemSelected, document, &PxdDocument::slotSectionFirstItemSelected);
}

// The base class deletes the items still in the scene. Those taken out of it, for instance by a
// removal that can be undone, are left to this loop. It looks at each entry, so an item deleted
// elsewhere has to leave m_ownedItems first.
PxdSectionScene::~PxdSectionScene()
{
    // Selection signals must not reach the document while items go.
    disconnect(this, nullptr, nullptr, nullptr);
    for (PagrexItem *item : qAsConst(m_ownedItems)) {
        if (!item->scene())
            delete item;
    }
}

// Leaves out selected graphics items that are not report items. Qt gives the selection in no
// particular order, so first() on this list is not the topmost or the earliest selected item.
QList<PagrexItem *> PxdSectionScene::selectedReportItems() const
{
    QList<PagrexItem *> list;
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *g : selected) {
        if (auto *item = dynamic_cast<PagrexItem *>(g))
            list << item;
    }
    return list;
}

// Lists the report items from the bottom of the stack to the top, skipping preview shapes and
// other helpers.
QList<PagrexItem *> PxdSectionScene::allReportItems() const
{
    QList<PagrexItem *> list;
    const QList<QGraphicsItem *> all = items(Qt::AscendingOrder);
    for (QGraphicsItem *g : all) {
        if (auto *item = dynamic_cast<PagrexItem *>(g))
            list << item;
    }
    return list;
}

// --- section hooks -----------------------------------------------------------------

void PxdSectionScene::addSceneItem(PagrexItem *item, bool assignZValue)
{
    if (!item)
        return;
    // Pass false to keep the stacking an item already has; otherwise it gets the next item number
    // as its z value.
    if (assignZValue)
        item->setZValue(nextItemNumber());
    item->itemData()->inDesigner = true;
    const QString id = item->itemData()->id();
    // An empty id and "0" both count as no id, and both are replaced before the item joins the
    // scene.
    if (id.isEmpty() || id == QLatin1String("0"))
        item->itemData()->setId(QStringLiteral("%"));
    // Recorded before the item enters the scene, so that the destructor finds it even if it is
    // taken out again later.
    m_ownedItems.insert(item);
    addItem(item);
}

// Does nothing here; addSceneItem() is the hook that takes items in.
void PxdSectionScene::addReportItem(PagrexItem *)
{
}

void PxdSectionScene::sectionModified()
{
    if (m_document)
        m_document->setDocumentModified();
}

void PxdSectionScene::itemChanged(PagrexItem *item)
{
    if (m_mainWindow && m_mainWindow->propertyEditor())
        m_mainWindow->propertyEditor()->setItem(item);
}

// --- commands -------------------------------------------------------------------

void PxdSectionScene::removeItems(PagrexItem *item, bool useSelection)
{
    QList<PagrexItem *> list = useSelection ? selectedReportItems() : QList<PagrexItem *>();
    if (list.isEmpty())
        list = {item};
    if (!m_document || (list.size() == 1 && !list.first()))
        return;
    m_document->undoStack()->push(new PxdRemoveItemCommand(list, this));
}

// Expects the items to stand at their new positions already: the command is built from the items
// alone and works out the offset. A null offset, as after a click without a drag, leaves no undo
// step.
void PxdSectionScene::moveItems(PagrexItem *item, bool useSelection)
{
    const QList<PagrexItem *> list = useSelection ? selectedReportItems() : QList<PagrexItem *>{item};
    auto *command = new PxdMoveItemCommand(list, this);
    if (!m_document || command->offset().isNull()) {
        delete command;
        return;
    }
    m_document->undoStack()->push(command);
}

void PxdSectionScene::resizeItem(PagrexItem *item)
{
    if (m_document && item)
        m_document->undoStack()->push(new PxdResizeItemCommand(item, this));
}

// Makes a line horizontal or vertical, whichever is nearer, and keeps its start. At 350 degrees
// the distance to the horizontal is min(350, 170, 10) = 10, so the end takes the start's y. At 100
// degrees it is 80, so the end takes the start's x. Exactly 45 degrees counts as horizontal.
QLineF PxdSectionScene::constrainLine(const QLineF &line) const
{
    const QPointF start = line.p1();
    QPointF end = line.p2();
    const double angle = line.angle(); // 0 to 360, counter-clockwise
    const double fromHorizontal = qMin(qMin(angle, qAbs(180 - angle)), 360 - angle);
    if (fromHorizontal <= 45)
        end.setY(start.y());
    else
        end.setX(start.x());
    return QLineF(start, snapGrid().snapToGrid(end));
}

// --- keys -----------------------------------------------------------------------

void PxdSectionScene::handleKey(QKeyEvent *event)
{
    const QList<PagrexItem *> selected = selectedReportItems();
    if (selected.isEmpty())
        return;
    // Ctrl alone makes the step five times as long; together with another modifier it does not
    // count.
    const int s = event->modifiers() == Qt::ControlModifier ? 5 : 1;
    if (event->key() == Qt::Key_Delete) {
        removeItems(nullptr, true);
        sectionModified();
        return;
    }
    // With snapping on, a step is a grid width: on a grid of 8, Right moves by 8 and Ctrl+Right by
    // 40. With snapping off these are 1 and 5.
    const int stepX = snapGrid().snapXEnabled ? s * snapGrid().gridX : s;
    const int stepY = snapGrid().snapYEnabled ? s * snapGrid().gridY : s;
    QPointF by;
    switch (event->key()) {
    case Qt::Key_Left: by = QPointF(-stepX, 0); break;
    case Qt::Key_Right: by = QPointF(stepX, 0); break;
    case Qt::Key_Up: by = QPointF(0, -stepY); break;
    case Qt::Key_Down: by = QPointF(0, stepY); break;
    default: return;
    }
    // The items move first, since moveItems() only records a shift that has already happened.
    for (PagrexItem *item : selected)
        item->setPos(item->pos() + by);
    moveItems(nullptr, true);
}

void PxdSectionScene::keyPressEvent(QKeyEvent *event)
{
    // While a line is drawn, keys go nowhere else, so Delete or Enter cannot act on the selection.
    // Shift straightens the line at once, without waiting for the next mouse move.
    if (m_linePreview) {
        if (event->key() == Qt::Key_Shift)
            m_linePreview->setLine(constrainLine(m_linePreview->line()));
        return;
    }
    const QList<PagrexItem *> selected = selectedReportItems();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selected.size() == 1) {
        if (m_document)
            m_document->itemEdit(selected.first());
        return;
    }
    // The base class is not called; the document decides what the remaining keys do.
    if (m_document)
        m_document->handleKeyPress(event);
}

void PxdSectionScene::keyReleaseEvent(QKeyEvent *event)
{
    PagrexSection::keyReleaseEvent(event);
}

// --- mouse ------------------------------------------------------------------------

bool PxdSectionScene::inInsertMode() const
{
    return m_mainWindow && m_mainWindow->itemTools()->toolMode() == 1;
}

int PxdSectionScene::currentTool() const
{
    return m_mainWindow ? m_mainWindow->itemTools()->currentTool() : PxdItemTools::SelectionTool;
}

// Walks the items from the top down and returns the first report item, passing over anything else
// that lies above it.
PagrexItem *PxdSectionScene::reportItemAt(const QPointF &pos) const
{
    const QList<QGraphicsItem *> under = items(pos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *g : under) {
        if (auto *item = dynamic_cast<PagrexItem *>(g))
            return item;
    }
    return nullptr;
}

void PxdSectionScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // In insert mode the base class does not see the press, so drawing over an item neither
    // selects nor drags it.
    if (!inInsertMode()) {
        PagrexSection::mousePressEvent(event);
        return;
    }
    startPreview(snapGrid().snapToGrid(event->scenePos()));
}

// Starts with a shape of no size at the snapped press point. Tools outside the three branches get
// no preview and are placed at the release point instead.
void PxdSectionScene::startPreview(const QPointF &p)
{
    const int tool = currentTool();
    m_previewAnchor = p;
    if (tool == PagrexLineItemType) {
        m_linePreview = new QGraphicsLineItem(QLineF(p, p));
        auto *shape = qobject_cast<PxdShapePropertyManager *>(
            m_mainWindow->propertyManager(QStringLiteral("pmshape")));
        // The line is previewed in the pen it will probably be judged by, the manager's current
        // one; without the manager it keeps the default pen.
        if (shape)
            m_linePreview->setPen(shape->pen());
        addItem(m_linePreview);
    } else if (drawsRectangle(tool)) {
        m_rectPreview = new QGraphicsRectItem(QRectF(p, p));
        m_rectPreview->setPen(rubberPen());
        addItem(m_rectPreview);
    } else if (tool == PagrexEllipseItemType) {
        m_ellipsePreview = new QGraphicsEllipseItem(QRectF(p, p));
        m_ellipsePreview->setPen(rubberPen());
        addItem(m_ellipsePreview);
    }
}

void PxdSectionScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Only the left button on its own stretches the shape; with a second button held the preview
    // stays as it is.
    if (inInsertMode() && event->buttons() == Qt::LeftButton) {
        const QPointF p = snapGrid().snapToGrid(event->scenePos());
        const Qt::KeyboardModifiers mods = event->modifiers();
        // The press point stays the anchor whichever way the mouse goes.
        const QRectF rect = QRectF(m_previewAnchor, p).normalized();
        if (m_linePreview) {
            QLineF line(m_linePreview->line().p1(), p);
            if (mods == Qt::ShiftModifier || mods == Qt::ControlModifier)
                line = constrainLine(line);
            m_linePreview->setLine(line);
        } else if (m_rectPreview) {
            m_rectPreview->setRect(rect);
        } else if (m_ellipsePreview) {
            m_ellipsePreview->setRect(rect);
        }
    }
    PagrexSection::mouseMoveEvent(event);
}

void PxdSectionScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Comes before the base class, so that recordDrag() reads the active handle before the item
    // itself receives the release.
    handleMouseRelease(event);
    PagrexSection::mouseReleaseEvent(event);
}

void PxdSectionScene::handleMouseRelease(QGraphicsSceneMouseEvent *event)
{
    const QPointF p = snapGrid().snapToGrid(event->scenePos());
    if (inInsertMode()) {
        clearSelection();
        insertWithTool(p);
        // Each insert tool serves for one release; the arrow comes back even when nothing was
        // inserted.
        m_mainWindow->activate_Arrow();
        return;
    }
    if (event->button() == Qt::LeftButton)
        recordDrag(p, event->modifiers());
}

// Builds the command first, then fills in the geometry from the preview. The undo stack owns the
// command once it is pushed; until then it belongs to this method, which deletes it when no push
// took place.
void PxdSectionScene::insertWithTool(const QPointF &p)
{
    const int tool = currentTool();
    if (tool < PagrexLabelItemType || tool > PxdItemTools::ChartTool)
        return;
    auto *command = new PxdInsertItemCommand(nullptr, this, tool, m_mainWindow->itemTools()->customItemTypeId(), p);
    bool pushed = false;
    if (tool == PagrexLineItemType) {
        if (m_linePreview) {
            const QLineF line = m_linePreview->line();
            command->setLine(line);
            // A line whose ends coincide, as after a click without a drag, is not inserted. Its
            // preview is dropped all the same.
            if (!(qFuzzyCompare(line.p1().x(), line.p2().x()) && qFuzzyCompare(line.p1().y(), line.p2().y())))
                pushed = pushInsert(command);
            dropPreview(this, m_linePreview);
        }
    } else if (drawsRectangle(tool)) {
        if (m_rectPreview) {
            // The rectangle has to be set before the push, because pushing runs the command at
            // once.
            command->setRect(m_rectPreview->rect());
            pushed = pushInsert(command);
            dropPreview(this, m_rectPreview);
        }
    } else if (tool == PagrexEllipseItemType) {
        if (m_ellipsePreview) {
            command->setRect(m_ellipsePreview->rect());
            pushed = pushInsert(command);
            dropPreview(this, m_ellipsePreview);
        }
    } else {
        pushed = pushInsert(command);
    }
    if (!pushed) {
        delete command;
        return;
    }
    finishInsert(command, !isShapeKind(tool));
}

// Returns false without a document, and the caller then still owns the command.
bool PxdSectionScene::pushInsert(PxdInsertItemCommand *command)
{
    if (!m_document)
        return false;
    m_document->undoStack()->push(command);
    return true;
}

// Called only after a successful push. The push has run the command, so isOk() and item() now tell
// its outcome, and m_document is known to be set.
void PxdSectionScene::finishInsert(PxdInsertItemCommand *command, bool editAfter)
{
    if (!command->isOk()) {
        QMessageBox::warning(m_mainWindow, tr("Insert error"), command->errorMessage());
        command->undo();
        return;
    }
    if (editAfter)
        m_document->itemEdit(command->item());
    m_document->setDocumentModified();
}

void PxdSectionScene::recordDrag(const QPointF &p, Qt::KeyboardModifiers modifiers)
{
    PagrexItem *item = reportItemAt(p);
    // The snapped point can lie beside the item that was dragged, so the selection serves as a
    // second source.
    if (!item) {
        const QList<PagrexItem *> selected = selectedReportItems();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    if (!item)
        return;
    // Handle 9 without Ctrl records a line change, and with Ctrl a move of the selection. Handle
    // 10 records a move either way, and a handle such as 3 a resize.
    const int handle = item->handles().active();
    const bool ctrl = modifiers & Qt::ControlModifier;
    if ((handle == kStartHandle || handle == kEndHandle) && !ctrl)
        m_document->undoStack()->push(new PxdLineItemChangeCommand(item, this));
    else if (handle == kStartHandle || handle == kEndHandle || handle == kBodyHandle)
        moveItems(item, true);
    else
        m_document->undoStack()->push(new PxdResizeItemCommand(item, this));
}

void PxdSectionScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_document)
        return;
    if (PagrexItem *item = reportItemAt(event->scenePos()))
        m_document->itemEdit(item);
    else
        m_document->editSection(this);
}

void PxdSectionScene::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    // An ignored wheel event goes back to the view, which can then scroll.
    event->ignore();
}

// --- grid ---------------------------------------------------------------------------

void PxdSectionScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    PagrexSection::drawBackground(painter, rect);
    if (!isGridVisible())
        return;
    // A grid of 0 would keep the loops below from advancing, so the step is at least 1.
    const int stepX = qMax(1, snapGrid().gridX);
    const int stepY = qMax(1, snapGrid().gridY);
    const QRectF area = sceneRect();
    painter->save();
    painter->setPen(Qt::gray);
    // Only the points of the part being repainted.
    const int firstX = qMax(0, int(rect.left()) / stepX * stepX);
    const int firstY = qMax(0, int(rect.top()) / stepY * stepY);
    // The extra 1 makes up for the fraction that int() cuts off at the edge.
    const int lastX = int(qMin(area.width(), rect.right() + 1));
    const int lastY = int(qMin(area.height(), rect.bottom() + 1));
    QVector<QPoint> points;
    for (int y = firstY; y < lastY; y += stepY) {
        for (int x = firstX; x < lastX; x += stepX)
            points << QPoint(x, y);
    }
    painter->drawPoints(points.constData(), points.size());
    painter->restore();
}

// --- context menu ----------------------------------------------------------------

void PxdSectionScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // The position is taken before the menu opens, so an inserted item lands where the click was
    // and not where the mouse is when an entry is chosen.
    showContextMenu(reportItemAt(event->scenePos()), snapGrid().snapToGrid(event->scenePos()));
}

void PxdSectionScene::showContextMenu(PagrexItem *item, const QPointF &pos)
{
    const auto icon = [](const char *name) { return pxdIcon(name); };
    QMenu menu;
    // Entries that do not apply stay null. The chain of comparisons below relies on that: a chosen
    // action is not null, so it cannot match a missing entry.
    QAction *properties = nullptr, *copy = nullptr, *cut = nullptr, *remove = nullptr, *lock = nullptr;
    QAction *front = nullptr, *back = nullptr, *paste = nullptr;
    QAction *field = nullptr, *label = nullptr, *text = nullptr, *barcode = nullptr;
    QAction *detail = nullptr, *group = nullptr;
    if (item) {
        properties = menu.addAction(tr("Item properties..."));
        copy = menu.addAction(icon("copy"), tr("Copy"));
        cut = menu.addAction(icon("cut"), tr("Cut"));
        remove = menu.addAction(tr("Delete item"));
        lock = item->itemData()->locked ? menu.addAction(icon("unlock"), tr("Unlock item"))
                                        : menu.addAction(icon("lock"), tr("Lock item"));
        menu.addSeparator();
        front = menu.addAction(icon("front"), tr("Bring to front"));
        back = menu.addAction(icon("back"), tr("Move to back"));
        menu.addSeparator();
    }
    QAction *section = menu.addAction(tr("Section properties..."));
    if (type() == Detail)
        detail = menu.addAction(icon("detailsgroups"), tr("Detail and groups..."));
    else if (type() == GroupHeader || type() == GroupFooter)
        group = menu.addAction(tr("Group settings..."));
    menu.addSeparator();
    if (!item) {
        menu.addSeparator();
        paste = menu.addAction(icon("paste"), tr("Paste"));
        menu.addSeparator();
        field = menu.addAction(icon("datafield"), tr("Insert Field"));
        label = menu.addAction(icon("plaintext"), tr("Insert Label"));
        text = menu.addAction(icon("htmltext"), tr("Insert Text"));
        barcode = menu.addAction(icon("barcode"), tr("Insert Barcode"));
    }
    QAction *chosen = menu.exec(QCursor::pos());
    // Has to come before the comparisons: with the menu dismissed, chosen is null and would equal
    // the first entry that was not added.
    if (!chosen || !m_document)
        return;
    if (chosen == properties) {
        m_document->itemEdit(item);
    } else if (chosen == copy) {
        m_mainWindow->documentCommands()->copy();
    } else if (chosen == cut) {
        m_mainWindow->documentCommands()->cut();
    } else if (chosen == paste) {
        m_mainWindow->documentCommands()->paste();
    } else if (chosen == remove) {
        removeItems(item, true);
    } else if (chosen == lock) {
        item->itemData()->locked = !item->itemData()->locked;
        item->update();
    } else if (chosen == front || chosen == back) {
        // The arranger is given no item, so the clicked one is added to the selection first.
        item->setSelected(true);
        if (chosen == front)
            m_document->arranger()->bringToFront();
        else
            m_document->arranger()->sendToBack();
    } else if (chosen == section) {
        m_document->editSection(this);
    } else if (chosen == detail) {
        m_mainWindow->reportDialogs()->openDetailDialog(m_document, this);
    } else if (chosen == group) {
        m_mainWindow->reportDialogs()->openGroupDialog(m_document, this);
    } else if (chosen == field) {
        insertFromMenu(PagrexFieldItemType, pos);
    } else if (chosen == label) {
        insertFromMenu(PagrexLabelItemType, pos);
    } else if (chosen == text) {
        insertFromMenu(PagrexTextItemType, pos);
    } else if (chosen == barcode) {
        insertFromMenu(PagrexBarcodeItemType, pos);
    }
}

// Inserts an item at the clicked point and opens its editor. The caller has checked m_document.
void PxdSectionScene::insertFromMenu(int typeCode, const QPointF &pos)
{
    auto *command = new PxdInsertItemCommand(nullptr, this, typeCode, 0, pos);
    m_document->undoStack()->push(command);
    if (!command->isOk()) {
        QMessageBox::warning(m_mainWindow, tr("Insert error"), command->errorMessage());
        command->undo();
        return;
    }
    m_document->itemEdit(command->item());
}

// --- drag and drop ----------------------------------------------------------------

bool PxdSectionScene::isDropSource(QGraphicsSceneDragDropEvent *event) const
{
    return qobject_cast<QTreeWidget *>(event->source()) != nullptr;
}

void PxdSectionScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    if (isDropSource(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void PxdSectionScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    PagrexSection::dragMoveEvent(event);
    // After the base class, which ignores the event when no item under the mouse takes drops;
    // accepting it here makes the whole section a target.
    if (isDropSource(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void PxdSectionScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    PagrexSection::dropEvent(event);
    // Stricter than isDropSource(): only the data source tree can say which expression an entry
    // stands for.
    auto *tree = qobject_cast<PxdDataSourceTree *>(event->source());
    if (!tree || !m_document)
        return;
    dropFields(tree, event->scenePos(), event->modifiers());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// Inserts one item for each selected entry, each with its own undo step. p is a copy that moves on
// after each item; skipped entries do not advance it, so they leave no gap.
void PxdSectionScene::dropFields(PxdDataSourceTree *tree, QPointF p, Qt::KeyboardModifiers modifiers)
{
    clearSelection();
    p = snapGrid().snapToGrid(p);
    const QList<QTreeWidgetItem *> entries = tree->selectedItems();
    for (QTreeWidgetItem *entry : entries) {
        const PxdItemExpression expression = tree->itemExpression(entry, this);
        if (expression.sourceKind == PagrexStaticResource)
            continue;
        auto *command = new PxdInsertItemCommand(nullptr, this, expression.itemType, 0, p);
        m_document->undoStack()->push(command);
        // The item is asked for after the push, which has run the command; without an item there
        // is nothing to fill in.
        PagrexItem *item = command->item();
        if (!item)
            continue;
        item->itemData()->resource = expression.sourceKind;
        item->setText(expression.text, QString());
        if (expression.title != expression.text)
            item->itemData()->description = expression.title;
        item->itemData()->typeId = expression.hint;
        item->setPos(p);
        // Measured once the text is set, since the size may depend on it. An item 20 high puts the
        // next one 14 lower; with Alt alone held, the width counts and the next one goes to the
        // right.
        const QRectF bounds = item->boundingRect();
        if (modifiers == Qt::AltModifier)
            p.rx() += bounds.width() - kDropOverlap;
        else
            p.ry() += bounds.height() - kDropOverlap;
    }
}

// --- selection and property codes ------------------------------------------------

void PxdSectionScene::slotSelectionChanged()
{
    PxdPropertyManager *text = m_mainWindow ? m_mainWindow->propertyManager(QStringLiteral("pmtxt")) : nullptr;
    PxdPropertyManager *shape = m_mainWindow ? m_mainWindow->propertyManager(QStringLiteral("pmshape")) : nullptr;
    // The managers learn of this scene and document before any item is loaded into them, and also
    // when the selection is empty.
    for (PxdPropertyManager *manager : {text, shape}) {
        if (manager) {
            manager->setScene(this);
            manager->setDocument(m_document);
        }
    }
    PxdPropertyEditor *editor = m_mainWindow ? m_mainWindow->propertyEditor() : nullptr;
    const QList<PagrexItem *> selected = selectedReportItems();
    if (selected.isEmpty()) {
        if (editor)
            editor->setItem(nullptr);
        m_selectedItem = nullptr;
        emit firstItemSelected(nullptr);
        return;
    }
    if (selected.size() == 1) {
        m_selectedItem = selected.first();
        emit firstItemSelected(m_selectedItem);
    } else {
        m_selectedItem = nullptr;
    }
    if (editor)
        editor->setItem(selected.first());
    // The managers hold one set of values, so they are loaded from a single item only.
    if (selected.size() != 1)
        return;
    const int kind = selected.first()->itemData()->itemType;
    if (isShapeKind(kind) && shape)
        shape->loadFromItem(selected.first());
    else if (isTextKind(kind) && text)
        text->loadFromItem(selected.first());
}

// Applies the property with this code to each selected item through the manager of its kind. In a
// mixed selection a label takes it from the text manager and a line from the shape manager, while
// an image is left as it is.
void PxdSectionScene::actionManagerChanged(int property)
{
    PxdPropertyManager *text = m_mainWindow ? m_mainWindow->propertyManager(QStringLiteral("pmtxt")) : nullptr;
    PxdPropertyManager *shape = m_mainWindow ? m_mainWindow->propertyManager(QStringLiteral("pmshape")) : nullptr;
    const QList<PagrexItem *> selected = selectedReportItems();
    for (PagrexItem *item : selected) {
        const int kind = item->itemData()->itemType;
        if (isTextKind(kind) && text)
            text->applyToItem(item, property);
        else if (isShapeKind(kind) && shape)
            shape->applyToItem(item, property);
    }
}
