#pragma once

#include <QPointF>

class PagrexDirector;
class PagrexSection;

// Where the director paints on the current page (mm from the page's top
// left corner), how much room is left there above the page footer, whether
// the page reaches the output at all, and which section was laid out last.
// An endless output has room below any position.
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
    // Takes the page's measures from the report's options, its page footer
    // and the output, which hold still while a run lays out a page: the
    // director measures at the start of a run and of every page.
    void measure();
    // Height left above the page footer below y (mm); a negative y is the paint position.
    double spaceLeft(double y = -1) const
    {
        return m_endless ? kEndlessSpace : m_footerTop - (y < 0 ? m_y : y);
    }
    // -1 on an endless output.
    double pageFooterTop() const { return m_endless ? -1 : m_footerTop; }
    double contentWidth() const { return m_contentWidth; }
    double pageFooterHeight() const;
    bool isEndless() const { return m_endless; }

    // A page outside the output's page range is laid out but not painted.
    bool isSkipped() const { return m_skipped; }
    void setSkipped(bool skipped) { m_skipped = skipped; }
    // On this page or an earlier one: a section other than a detail or the
    // page header is not laid out twice in a row, and a detail that comes
    // after a detail breaks the page back.
    PagrexSection *lastSection() const { return m_lastSection; }
    void setLastSection(PagrexSection *section) { m_lastSection = section; }

private:
    // What an endless output has left below any position.
    static constexpr double kEndlessSpace = 999999;

    const PagrexDirector *m_director;
    double m_x = 0;
    double m_y = 0;
    double m_footerTop = 0;
    double m_contentWidth = 0;
    bool m_endless = false;
    bool m_skipped = false;
    PagrexSection *m_lastSection = nullptr;
};
