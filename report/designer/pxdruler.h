#pragma once

#include <QPoint>
#include <QWidget>

// A millimetre ruler: ticks every millimetre (longer every 5 and 10) and the
// centimetre numbers. The document has a horizontal one on top; every
// design section a vertical one beside its design area.
class PxdRuler : public QWidget
{
    Q_OBJECT

public:
    enum Orientation { Horizontal = 1, Vertical = 2 };
    static constexpr int kThickness = 28;

    PxdRuler(int orientation, QWidget *parent = nullptr);

    int orientation() const { return m_orientation; }
    double pixelsPerMm() const { return m_pixelsPerMm; }
    void setZoomScale(double zoom);
    // Pixel position of the 0 mark; the caller repaints.
    void setZeroOffset(int offset) { m_zeroOffset = offset; }
    int zeroOffset() const { return m_zeroOffset; }
    // Horizontal shift of the drawing; the caller repaints.
    void setScrollOffset(int offset) { m_scrollOffset = offset; }
    int scrollOffset() const { return m_scrollOffset; }

public slots:
    // Connected to the design area's mouse moves; no marker is drawn.
    void paintMarker(const QPoint &pos);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_zeroOffset = 0;
    int m_scrollOffset = 0;
    int m_orientation;
    double m_pixelsPerMm;
};
