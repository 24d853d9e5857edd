#pragma once

// What a view makes of the mouse and the keyboard on its cells: a press
// moves the focus and the selection at once and remembers what it hit (a
// link, a cell button, a group row's expander), the release on the same cell
// clicks it and may open the editor; keys move the focus, open the editor,
// type into it or zoom. One per view, private to the grid; the view's
// widget hands it its events.

#include <QString>

class GridTableColumn;
class GridTableView;
class QKeyEvent;
class QMouseEvent;
class QPoint;

class GridViewInput
{
public:
    explicit GridViewInput(GridTableView *pView) : m_pView(pView) {}

    void mousePress(QMouseEvent *pEvent);
    void mouseRelease(QMouseEvent *pEvent);
    void mouseDoubleClick(QMouseEvent *pEvent);
    // False for a key the view does not use, which the widget handles then.
    bool keyPress(QKeyEvent *pEvent);

    // The link under the point of a rich-text memo cell, in viewport
    // coordinates: its target and, when asked for, its text.
    bool linkAt(int row, GridTableColumn *pColumn, const QPoint &viewportPos, QString *pHref, QString *pText) const;
    bool buttonAt(int row, GridTableColumn *pColumn, const QPoint &viewportPos) const;

private:
    // What a mouse press decided, kept until the release.
    struct PressState {
        bool bActive = false;
        int row = -1;
        int modelColumn = -1;
        bool bFocusChanged = false;
        bool bWasFocusedCell = false;
        QString sHref;
        QString sLinkText;
        bool bOnButton = false;
        bool bOnExpander = false;
    };

    GridTableView *m_pView;
    PressState m_press;
};
