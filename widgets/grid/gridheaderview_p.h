#pragma once

#include <QHeaderView>

class GridTableView;
class QMenu;

// Internal: the column header. It paints the captions with the view's
// header background, text colour and decoration colours, and its context
// menu is the field chooser (column list, sort and pin commands).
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

protected:
    void paintSection(QPainter *pPainter, const QRect &rect, int logical) const override;
    void contextMenuEvent(QContextMenuEvent *pEvent) override;

private:
    GridTableView *m_pView = nullptr;
    int m_height = 20;
};
