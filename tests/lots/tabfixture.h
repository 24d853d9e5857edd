#pragma once

// How the pane tests open a tab as the main window does: inside a parent
// window of the tab's size, with its restore parameters, shown and exposed;
// and how they find a row by the ID in its first column.

#include <QSize>
#include <QString>
#include <QWidget>
#include <QtTest>

#include "widgets/grid/gridtableview.h"

namespace TabFixture {

// The caller waits for the tab's first reload itself: how long differs by tab.
template <typename T> T *showTab(QWidget &window, const QSize &size, const QString &sParams)
{
    window.resize(size);
    T *pTab = new T(&window, sParams);
    pTab->resize(size);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("the tab was not exposed");
    return pTab;
}

// The row whose first column holds the ID, or -1.
inline int rowOf(const GridTableView *pView, uint nId)
{
    for (int row = 0; row < pView->rowCount(); ++row)
        if (pView->modelIndex(row, 0).data(Qt::EditRole).toUInt() == nId)
            return row;
    return -1;
}

} // namespace TabFixture
