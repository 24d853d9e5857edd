#pragma once

#include <QPointF>

class PagrexDirector;

// Where the director paints on the current page (mm from the page's top
// left corner) and how much room is left there above the page footer. An
// endless output has room below any position.
class PagrexPageSpace
{
public:
    explicit PagrexPageSpace(const PagrexDirector *director) : m_director(director) {}

    QPointF paintPosition() const { return QPointF(m_x, m_y); }
    void setPaintPosition(const QPointF &mm)
    {
        m_x = mm.x();
        m_y = mm.y();
    }
    void advance(double dy) { m_y += dy; }
    // Height left above the page footer below y (mm); a negative y is the paint position.
    double spaceLeft(double y = -1) const;
    // -1 on an endless output.
    double pageFooterTop() const;
    double contentWidth() const;
    double pageFooterHeight() const;
    bool isEndless() const;

private:
    const PagrexDirector *m_director;
    double m_x = 0;
    double m_y = 0;
};
