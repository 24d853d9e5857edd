#pragma once

#include <QHeaderView>

class GridTableView;
class QMenu;

// Internal: the column header. It paints the captions with the view's
// header background, text colour and decoration colours, and its context
// menu is the field chooser (column list, sort, group, filter and pin
// commands). With filtering on, each section has a filter button; a
// section dragged up out of the header and dropped on the group panel
// groups by its column. Frozen sections are painted again at their strip.
class GridHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit GridHeaderView(QWidget *pParent = nullptr);

    void setGridView(GridTableView *pView) { m_pView = pView; }
    void setFixedSectionHeight(int height);
    QSize sizeHint() const override;
    // The menu for the section under the mouse (exposed for tests).
    QMenu *createMenu(int logical, QWidget *pParent);
    // The filter button of a section painted at this rectangle.
    static QRect filterButtonRect(const QRect &section);
    // The room the filter button takes at a section's right end.
    static int filterButtonReserve(int sectionHeight);
    // The section painted at a point, frozen strips included.
    int gridLogicalAt(const QPoint &pos) const;
    // The filter check list of a column (exposed for tests).
    QWidget *showFilterPopup(int logical);

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void paintSection(QPainter *pPainter, const QRect &rect, int logical) const override;
    void contextMenuEvent(QContextMenuEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *pEvent) override;

private:
    QRect sectionRectAt(int logical) const;
    void leaveSectionMove();

    GridTableView *m_pView = nullptr;
    int m_height = 20;
    int m_pressed = -1;       // the section a press started on
    QPoint m_pressPos;
    bool m_bFrozenPress = false; // pressed on a frozen section: handled here
    bool m_bPanelDrag = false;   // dragging a section towards the group panel
};
