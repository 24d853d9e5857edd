#pragma once

#include <QWidget>

class QLabel;
class QToolButton;
class GridTableView;

// Internal: the strip below the footer that shows the active filter as text,
// with a button that removes every filter.
class GridFilterBar : public QWidget
{
    Q_OBJECT

public:
    explicit GridFilterBar(QWidget *pParent);

    void setView(GridTableView *pView) { m_pView = pView; }
    // Follows the view's filters: shown with their text while one is active.
    void refresh();
    QString text() const;

protected:
    void paintEvent(QPaintEvent *pEvent) override;

private:
    GridTableView *m_pView = nullptr;
    QLabel *m_pLabel;
    QToolButton *m_pClose;
};
