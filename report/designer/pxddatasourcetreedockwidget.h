#pragma once

#include <QDockWidget>

class PxdDataSourceTree;

// The designer's "Data Source Manager" dock: the data-source tree of the
// active document.
class PxdDataSourceTreeDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit PxdDataSourceTreeDockWidget(QWidget *parent = nullptr);

    PxdDataSourceTree *tree() const { return m_pTree; }

private:
    PxdDataSourceTree *m_pTree = nullptr;
};
