/*
 * Builds the dock's content, a thin-margined column holding one data-source tree. Nothing is
 * listed here: the tree has only its bare branches until other code refreshes it through tree().
 */
#include "report/designer/pxddatasourcetreedockwidget.h"

#include "report/designer/pxddatasourcetree.h"

#include <QVBoxLayout>

PxdDataSourceTreeDockWidget::PxdDataSourceTreeDockWidget(QWidget *parent)
    : QDockWidget(parent)
{
    // QMainWindow::saveState identifies docks by object name, so renaming this one would detach it
    // from a saved layout.
    setObjectName(QStringLiteral("PxdDataSourceTreeDockWidget"));
    setWindowTitle(tr("Data Source Manager"));
    resize(282, 393);
    auto *contents = new QWidget(this);
    contents->setObjectName(QStringLiteral("dockWidgetContents"));
    auto *layout = new QVBoxLayout(contents);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(3);
    layout->setContentsMargins(3, 3, 3, 3);
    m_pTree = new PxdDataSourceTree(contents);
    m_pTree->setObjectName(QStringLiteral("treeWidget"));
    m_pTree->setHeaderLabel(tr("Data Sources"));
    layout->addWidget(m_pTree);
    setWidget(contents);
}
