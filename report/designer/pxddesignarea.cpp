/*
 * Shows a section scene at stepped zoom levels and passes focus and mouse movement on to the
 * document and the ruler side. A level set by number is clamped, turned into a scale and applied
 * before both zoom signals go out; zoomFit goes the other way, letting Qt fit the scene and
 * deriving the level from the resulting scale. Mouse moves are reported first and then handled
 * according to the main window's tool mode.
 */
#include "report/designer/pxddesignarea.h"

#include "report/designer/pxddesignsection.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxditemtools.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdsectionscene.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>

namespace {
// Single precision on purpose: the zoom steps are those of the stored designs.
const double kZoomStep = double(0.3f);
// At level -10 the scene's longer side takes 95 % of the matching viewport side.
const double kFitShare = double(0.95f);
}

PxdDesignArea::PxdDesignArea(PxdMainWindow *mainWindow, PxdDocument *document, PxdDesignSection *parent)
    : QGraphicsView(parent)
    , m_designSection(parent)
    , m_mainWindow(mainWindow)
    , m_document(document)
{
    setRenderHint(QPainter::TextAntialiasing);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An explicit minimum replaces the view's larger size hint, so the layout can squeeze the area
    // almost flat.
    setMinimumHeight(1);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    if (document)
        connect(this, &PxdDesignArea::sectionClickFocus, document, &PxdDocument::slotSectionClickFocus);
}

PxdSectionScene *PxdDesignArea::sectionScene() const
{
    return qobject_cast<PxdSectionScene *>(scene());
}

// Needs a scene, which both callers check first. A scene 800 wide and 400 high in a viewport 400
// wide gives 0.5; an empty rectangle gives 1 instead of a division by zero.
double PxdDesignArea::fitRatio() const
{
    const QRectF r = scene()->sceneRect();
    const double w = r.width();
    const double h = r.height();
    const double longer = qMax(w, h);
    const double side = w > h ? viewport()->width() : viewport()->height();
    return longer > 0 ? side / longer : 1.0;
}

void PxdDesignArea::setZoomLevel(int level)
{
    if (level == m_zoomLevel)
        return;
    level = qBound(kMinZoomLevel, level, kMaxZoomLevel);
    // Compared again after the clamp: zooming in at level 10 asks for 11, ends at 10 and emits
    // nothing.
    if (level == m_zoomLevel)
        return;
    m_zoomLevel = level;
    // Level 5 gives 1 + 0.3 * 5 = 2.5. With a fit ratio of 0.5, level -10 gives 1 - 0.525 = 0.475.
    double scale = 1.0;
    if (scene()) {
        if (level >= 0)
            scale = 1 + kZoomStep * level;
        else
            scale = 1 + (1 - kFitShare * fitRatio()) * level / 10;
    }
    m_zoomScale = scale;
    applyScale();
    emit zoomLevelChanged(m_zoomLevel);
    emit zoomScaleChanged(m_zoomScale);
}

void PxdDesignArea::applyScale()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    setTransform(QTransform::fromScale(m_zoomScale, m_zoomScale));
    QApplication::restoreOverrideCursor();
}

void PxdDesignArea::zoomIn()
{
    setZoomLevel(m_zoomLevel + 1);
}

void PxdDesignArea::zoomOut()
{
    // Stops at level 0; negative levels come from setZoomLevel or zoomFit.
    if (m_zoomLevel > 0)
        setZoomLevel(m_zoomLevel - 1);
}

void PxdDesignArea::zoomFull()
{
    setZoomLevel(kMaxZoomLevel);
}

void PxdDesignArea::zoomOne()
{
    setZoomLevel(0);
}

void PxdDesignArea::zoomFit()
{
    if (!scene()) {
        m_zoomLevel = 0;
        emit zoomLevelChanged(m_zoomLevel);
        emit zoomScaleChanged(m_zoomScale);
        return;
    }
    fitInView(scene()->itemsBoundingRect(), Qt::KeepAspectRatio);
    m_zoomScale = transform().m11();
    // The level is cut toward zero and only approximates the fitted scale: 2.0 gives level 3.
    const double scale = m_zoomScale;
    if (scale < 1)
        m_zoomLevel = int((scale - 1) * 10 / (1 - kFitShare * fitRatio()));
    else
        m_zoomLevel = int((scale - 1) / kZoomStep);
    emit zoomLevelChanged(m_zoomLevel);
    emit zoomScaleChanged(m_zoomScale);
}

void PxdDesignArea::focusInEvent(QFocusEvent *event)
{
    QGraphicsView::focusInEvent(event);
    if (m_document) {
        m_document->setCurrentDesignSection(m_designSection);
        m_document->setCurrentScene(sectionScene());
    }
    if (event->reason() == Qt::MouseFocusReason)
        emit sectionClickFocus();
}

void PxdDesignArea::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->pos());
    if (m_mainWindow && m_mainWindow->itemTools()->toolMode() == 1) {
        setDragMode(QGraphicsView::NoDrag);
        if (viewport()->cursor().shape() != Qt::CrossCursor)
            viewport()->setCursor(Qt::CrossCursor);
        if (event->buttons() != Qt::NoButton)
            QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const Qt::CursorShape shape = viewport()->cursor().shape();
    // Any other shape is taken as set by an item; it and the drag mode stay untouched while the
    // left button drags.
    const bool itemCursor = shape != Qt::ArrowCursor && shape != Qt::CrossCursor;
    if (!(event->buttons() == Qt::LeftButton && itemCursor)) {
        setDragMode(QGraphicsView::RubberBandDrag);
        if (shape != Qt::ArrowCursor)
            viewport()->setCursor(Qt::ArrowCursor);
    }
    QGraphicsView::mouseMoveEvent(event);
}

// Left empty so that the wheel does not scroll the view, which hidden scroll bars alone would not
// prevent.
void PxdDesignArea::wheelEvent(QWheelEvent *)
{
}
