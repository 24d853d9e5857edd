#pragma once

#include <QTableView>

class GridTableView;
class GridHeaderView;

// Internal: the QTableView that shows a GridTableView. It hands mouse and key
// input to the view, which owns focus, selection and editing.
class GridTableWidget : public QTableView
{
    Q_OBJECT

public:
    explicit GridTableWidget(QWidget *pParent = nullptr);

    void setGridView(GridTableView *pView) { m_pView = pView; }
    GridHeaderView *gridHeader() const;
    QStyleOptionViewItem cellOption(const QModelIndex &index) const;
    QWidget *openEditor() const;
    void postOpenEditor();

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;
    void wheelEvent(QWheelEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;
    void closeEditor(QWidget *pEditor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void paintGridLines();
    void paintFocusFrame();

    GridTableView *m_pView = nullptr;
};
