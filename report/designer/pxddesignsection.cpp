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

PxdDesignSection::PxdDesignSection(PxdMainWindow *mainWindow, PxdDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_titleBar(new PxdSectionTitle(this))
    , m_mainWindow(mainWindow)
    , m_ruler(new PxdRuler(PxdRuler::Vertical, this))
    , m_designArea(new PxdDesignArea(mainWindow, document, this))
    , m_resizerBar(new PxdResizerBar(this))
    , m_document(document)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_titleBar);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_ruler);
    row->addWidget(m_designArea);
    column->addLayout(row);
    column->addWidget(m_resizerBar);
    connect(m_resizerBar, &PxdResizerBar::barDragged, this, &PxdDesignSection::resizeBarDragged);
    connect(m_designArea, &PxdDesignArea::mouseMoved, m_ruler, &PxdRuler::paintMarker);
}

double PxdDesignSection::zoomScale() const
{
    return m_document ? m_document->zoomScale() : 1.0;
}

void PxdDesignSection::setSectionScene(PxdSectionScene *scene)
{
    m_sectionScene = scene;
    if (m_designArea->scene() != scene)
        m_designArea->setScene(scene);
}

void PxdDesignSection::setSectionHeight(double mm)
{
    const int px = PagrexUnitConverter().mmToPixel(mm);
    const int zoomed = qRound(zoomScale() * px);
    setFixedHeight(zoomed + kBarHeight + kTitleHeight);
    adjustSize();
    if (m_sectionScene)
        m_sectionScene->setHeight(mm);
    emit sectionResized(QSize(px, m_designArea->height()));
}

void PxdDesignSection::setSectionWidth(double mm)
{
    const int px = PagrexUnitConverter().mmToPixel(mm);
    setFixedWidth(qRound(zoomScale() * px) + PxdRuler::kThickness);
    adjustSize();
    emit sectionResized(QSize(px, m_designArea->height()));
}

void PxdDesignSection::setSectionTitle(const QString &text)
{
    m_titleBar->setTitle(text);
}

void PxdDesignSection::resizeBarDragged(int d)
{
    int h = height() + d;
    if (h < kBarHeight + kTitleHeight)
        h = kBarHeight + kTitleHeight;
    setFixedHeight(h);
    adjustSize();
    if (parentWidget())
        parentWidget()->adjustSize();
    if (m_sectionScene)
        m_sectionScene->setHeight(PagrexUnitConverter().pixelToMmF(h - kTitleHeight - kBarHeight) / zoomScale());
    if (m_document)
        m_document->setDocumentModified();
    emit sectionResized(QSize(m_designArea->width(), h));
}

void PxdDesignSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_designArea->ensureVisible(0, 0, 0, 0, 0, 0);
}
