#pragma once

// Placeholder of the data-source tree dock until "Lay the designer's editing
// foundations" builds it: a dock holding the (placeholder) tree.

#include "report/designer/pxddatasourcetree.h"

#include <QDockWidget>

class PxdDataSourceTreeDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    explicit PxdDataSourceTreeDockWidget(QWidget *parent = nullptr)
        : QDockWidget(parent), m_pTree(new PxdDataSourceTree(this))
    {
        setObjectName(QStringLiteral("PxdDataSourceTreeDockWidget"));
        setWidget(m_pTree);
    }
    PxdDataSourceTree *tree() const { return m_pTree; }

private:
    PxdDataSourceTree *m_pTree;
};
