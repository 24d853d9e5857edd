#pragma once

#include <QGraphicsView>
#include <QPoint>

class PxdDesignSection;
class PxdDocument;
class PxdMainWindow;
class PxdSectionScene;

// The view of one section scene inside a design section. It follows the
// main window's tool (rubber-band selection or the insert cross), keeps its
// own zoom level from -10 to 10, and tells the document when it takes the
// focus so that copy, paste and the keys act on its scene.
class PxdDesignArea : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr int kMinZoomLevel = -10;
    static constexpr int kMaxZoomLevel = 10;

    PxdDesignArea(PxdMainWindow *mainWindow, PxdDocument *document, PxdDesignSection *parent);

    PxdSectionScene *sectionScene() const;
    int zoomLevel() const { return m_zoomLevel; }
    double zoomScale() const { return m_zoomScale; }
    PxdDesignSection *designSection() const { return m_designSection; }

signals:
    void zoomLevelChanged(int zl);
    void zoomScaleChanged(double zs);
    void sectionClickFocus();
    void mouseMoved(const QPoint &pos);

public slots:
    void setZoomLevel(int zoomLevel);
    void zoomIn();
    void zoomOut();
    void zoomFull();
    void zoomOne();
    void zoomFit();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // The viewport side that matches the scene's longer side, over that side.
    double fitRatio() const;
    void applyScale();

    int m_zoomLevel = 0;
    double m_zoomScale = 1.0;
    PxdDesignSection *m_designSection;
    PxdMainWindow *m_mainWindow;
    PxdDocument *m_document;
};
