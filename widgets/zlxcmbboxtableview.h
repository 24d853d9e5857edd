#pragma once

#include <QTableView>

// A table view that serves as a combo box's popup; one column can be kept
// out of sight while the popup is open.
class ZlxCmbBoxTableView : public QTableView
{
    Q_OBJECT
public:
    explicit ZlxCmbBoxTableView(QWidget *parent = nullptr);

    void setHiddenColumn(int nColumn);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void widenToColumns();

    bool m_bHasHiddenColumn = false;
    int m_nHiddenColumn = -1;
};
