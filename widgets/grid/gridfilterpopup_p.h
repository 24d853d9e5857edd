#pragma once

#include <QFrame>

class QListWidget;
class QPushButton;
class GridTableColumn;

// Internal: the check list a header's filter button opens. It lists the
// column's distinct display values; OK filters by the checked ones (all
// checked removes the column's filter).
class GridFilterPopup : public QFrame
{
    Q_OBJECT

public:
    GridFilterPopup(GridTableColumn *pColumn, const QStringList &texts, QWidget *pParent);

    QListWidget *list() const { return m_pList; }
    void apply();

private:
    void updateOk();

    GridTableColumn *m_pColumn;
    QListWidget *m_pList;
    QPushButton *m_pOk;
};
