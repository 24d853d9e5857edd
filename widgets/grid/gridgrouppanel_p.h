#pragma once

#include <QRect>
#include <QVector>
#include <QWidget>

class GridTableView;

// Internal: the group-by box above the headers. It shows one chip per grouped
// column, outermost first; a header dropped on it groups by that column at
// the drop position, and a chip's close mark ungroups its column.
class GridGroupPanel : public QWidget
{
    Q_OBJECT

public:
    explicit GridGroupPanel(QWidget *pParent);

    void setView(GridTableView *pView) { m_pView = pView; }
    void setPanelHeight(int height);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Chip geometry in panel coordinates, by group index.
    QRect chipRect(int groupIndex) const;
    QRect chipCloseRect(int groupIndex) const;
    // The group index a column dropped at this point gets.
    int dropIndexAt(const QPoint &pos) const;
    // Groups by the column dropped at a point in global coordinates; false
    // when the point is outside the panel.
    bool dropColumn(int modelColumn, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;

private:
    QVector<QRect> chipRects() const;

    GridTableView *m_pView = nullptr;
    int m_height = 27;
    int m_pressedClose = -1;
};
