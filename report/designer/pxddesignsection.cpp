/*
 * Builds the widget around one section's scene and keeps its outer size in step with the section's
 * size in millimetres. Sizes set from outside go from millimetres to pixels and are then
 * multiplied by the document's zoom; a drag on the resizer bar takes the reverse path and stores
 * the new height in the scene. Both paths add or subtract the fixed heights of title and bar, and
 * both end with sectionResized.
 */
#include "report/designer/pxddesignsection.h"

#include "report/designer/pxddesignarea.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdresizerbar.h"
#include "report/designer/pxdruler.h"
#include "report/designer/pxdsectionscene.h"
#include "report/designer/pxdsectiontitle.h"

#include "report/engine/pagrexunitconverter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The title bar on top, the ruler beside the design area, the resizer bar below.
struct PxdDesignSection::Form
{
    // The widgets belong to their Qt parents; the form only points at them and deletes none.
    PxdSectionTitle *titleBar = nullptr;
    PxdRuler *ruler = nullptr;
    PxdDesignArea *designArea = nullptr;
    PxdResizerBar *resizerBar = nullptr;
};

PxdDesignSection::PxdDesignSection(PxdMainWindow *mainWindow, PxdDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
    , m_document(document)
{
    Form &f = *m_form;
    f.titleBar = new PxdSectionTitle(this);
    f.ruler = new PxdRuler(PxdRuler::Vertical, this);
    f.designArea = new PxdDesignArea(mainWindow, document, this);
    f.resizerBar = new PxdResizerBar(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(f.titleBar);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(f.ruler);
    row->addWidget(f.designArea);
    column->addLayout(row);
    column->addWidget(f.resizerBar);
    connect(f.resizerBar, &PxdResizerBar::barDragged, this, &PxdDesignSection::resizeBarDragged);
    // The ruler's marker follows the mouse through the area's own signal, so it also moves while
    // no button is pressed, provided the area tracks the mouse.
    connect(f.designArea, &PxdDesignArea::mouseMoved, f.ruler, &PxdRuler::paintMarker);
}

// Defined here because unique_ptr needs the complete Form to delete it.
PxdDesignSection::~PxdDesignSection() = default;

PxdDesignArea *PxdDesignSection::designArea() const
{
    return m_form->designArea;
}

PxdRuler *PxdDesignSection::ruler() const
{
    return m_form->ruler;
}

PxdSectionTitle *PxdDesignSection::titleBar() const
{
    return m_form->titleBar;
}

PxdResizerBar *PxdDesignSection::resizerBar() const
{
    return m_form->resizerBar;
}

double PxdDesignSection::zoomScale() const
{
    // Without a document the section is shown unscaled.
    return m_document ? m_document->zoomScale() : 1.0;
}

void PxdDesignSection::setSectionScene(PxdSectionScene *scene)
{
    m_sectionScene = scene;
    // Setting the same scene again is skipped.
    if (m_form->designArea->scene() != scene)
        m_form->designArea->setScene(scene);
}

void PxdDesignSection::setSectionHeight(double mm)
{
    const int px = PagrexUnitConverter().mmToPixel(mm);
    // The zoom is applied after the conversion: a height of 100 pixels at zoom 2 gives 200, and
    // with title and bar 228.
    const int zoomed = qRound(zoomScale() * px);
    setFixedHeight(zoomed + kBarHeight + kTitleHeight);
    adjustSize();
    if (m_sectionScene)
        m_sectionScene->setHeight(mm);
    emit sectionResized(QSize(px, m_form->designArea->height()));
}

void PxdDesignSection::setSectionWidth(double mm)
{
    const int px = PagrexUnitConverter().mmToPixel(mm);
    setFixedWidth(qRound(zoomScale() * px) + PxdRuler::kThickness);
    adjustSize();
    emit sectionResized(QSize(px, m_form->designArea->height()));
}

void PxdDesignSection::setSectionTitle(const QString &text)
{
    m_form->titleBar->setTitle(text);
}

void PxdDesignSection::resizeBarDragged(int d)
{
    int h = height() + d;
    // The section can shrink until only title and bar are left, 28 pixels, which stores a height
    // of 0.
    if (h < kBarHeight + kTitleHeight)
        h = kBarHeight + kTitleHeight;
    setFixedHeight(h);
    adjustSize();
    if (parentWidget())
        parentWidget()->adjustSize();
    // Title and bar come off first, then the zoom is divided out: 228 pixels at zoom 2 leave 200,
    // stored as the millimetres of 100 pixels.
    if (m_sectionScene)
        m_sectionScene->setHeight(PagrexUnitConverter().pixelToMmF(h - kTitleHeight - kBarHeight) / zoomScale());
    if (m_document)
        m_document->setDocumentModified();
    emit sectionResized(QSize(m_form->designArea->width(), h));
}

void PxdDesignSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // With zero size and margins this scrolls to the scene's origin, so the section appears from
    // its top left corner.
    m_form->designArea->ensureVisible(0, 0, 0, 0, 0, 0);
}
