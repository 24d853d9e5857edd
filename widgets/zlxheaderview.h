#pragma once

#include <QHeaderView>
#include <QList>

// A horizontal header whose right-click menu shows and hides columns.
class ZlxHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    // The columns in lLeftOut are never offered in the menu.
    ZlxHeaderView(QWidget *parent, const QList<int> &lLeftOut);

public slots:
    void toggleSectionVisibility(int section);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showColumnMenu(const QPoint &globalPos);

    QList<int> m_lLeftOut;
};
