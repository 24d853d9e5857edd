/*
 * Turns mouse and key events into focus moves, selection changes, signals and opened editors. A
 * press stores in m_press what lay under the pointer and then moves the focus; the release takes
 * that record and acts on links, buttons and editors only where both ends of the click agree. A
 * double click discards the record and does its own work. Keys act on the view at once, and the
 * result of keyPress() says whether the key was used up.
 */
#include "widgets/grid/gridviewinput_p.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

#include "widgets/grid/cellbuttonclickeventargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/griditemdelegate_p.h"
#include "widgets/grid/gridrowmodel_p.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/gridtablewidget_p.h"
#include "widgets/grid/gridzoom_p.h"
#include "widgets/grid/rowclickeventargs.h"

bool GridViewInput::buttonAt(int row, GridTableColumn *pColumn, const QPoint &viewportPos) const
{
    if (!m_pView->cellButtonVisible(row, pColumn))
        return false;
    // The rectangle comes from the widget's visualRect(), so a button in a frozen column is hit
    // where it is painted.
    const QRect cell = m_pView->m_pWidget->visualRect(m_pView->m_pRows->index(row, pColumn->modelColumn()));
    return GridItemDelegate::buttonRect(cell).contains(viewportPos);
}

bool GridViewInput::linkAt(int row, GridTableColumn *pColumn, const QPoint &viewportPos, QString *pHref,
                           QString *pText) const
{
    // Group rows are ruled out because they are painted over their cells, so a link beneath one
    // cannot be seen.
    if (!pColumn || row < 0 || pColumn->editorKind() != GridEditorKind::Memo || !pColumn->isHtml()
        || m_pView->isGroupRow(row))
        return false;
    // Two indexes are in play: the displayed row's index places the cell, while the delegate is
    // handed the one mapped to the source.
    const QModelIndex index = m_pView->m_pRows->index(row, pColumn->modelColumn());
    return m_pView->m_pDelegate->anchorAt(m_pView->m_pWidget->cellOption(index), m_pView->m_pRows->mapToSource(index), viewportPos, pHref, pText);
}

void GridViewInput::mousePress(QMouseEvent *pEvent)
{
    // Cleared before anything can return early, so a press on empty space or with another button
    // leaves no record for the release to act on.
    m_press = PressState();
    // Posting an edit can change the data, so the row under the pointer is looked up after it.
    // This happens for every press, even one that goes no further.
    m_pView->postEditor();
    const int row = m_pView->m_pWidget->rowAt(pEvent->pos().y());
    const int logical = m_pView->m_pWidget->gridColumnAt(pEvent->pos().x());
    GridTableColumn *pColumn = m_pView->column(logical);
    if (row < 0 || (pEvent->button() != Qt::LeftButton && pEvent->button() != Qt::RightButton))
        return;

    // Links and buttons are looked up before the focus moves: a button shown
    // only in the focused row is not there yet for a press on another row.
    const int oldFocus = m_pView->focusedRow();
    m_press.bActive = true;
    m_press.row = row;
    m_press.modelColumn = logical;
    // Must be worked out before m_focusColumn and the focused row change below; afterwards the
    // pressed cell would always look focused.
    m_press.bWasFocusedCell = row == oldFocus && logical == m_pView->m_focusColumn;
    m_press.bOnButton = buttonAt(row, pColumn, pEvent->pos());
    m_press.bOnExpander = m_pView->expanderAt(row, pEvent->pos());
    linkAt(row, pColumn, pEvent->pos(), &m_press.sHref, &m_press.sLinkText);

    // Selection and anchor are kept by this token and not by the display row.
    const int modelRow = m_pView->m_pRows->rowToken(row);
    const bool bMulti = m_pView->m_policy == GridSelectionPolicy::MultiRow;
    // A press to the right of the last column keeps the focus column as it was.
    if (logical >= 0)
        m_pView->m_focusColumn = logical;
    if (bMulti && (pEvent->modifiers() & Qt::ControlModifier)) {
        // Toggles the row in a copy, and the view takes over focus and selection in one call. The
        // clicked row gets the focus even when it has just been deselected.
        GridSelection selection = m_pView->m_selection;
        if (selection.containsModelRow(modelRow))
            selection.remove(modelRow);
        else
            selection.append(modelRow);
        m_pView->m_anchorModelRow = modelRow;
        m_pView->applyFocusAndSelection(modelRow, selection);
    } else if (bMulti && (pEvent->modifiers() & Qt::ShiftModifier)) {
        // The anchor stays put, so later Shift clicks start from the same row: with the anchor at
        // 2, a click on 5 spans 2 to 5 and a following one on 1 spans 1 to 2. Its display row is
        // looked up afresh each time.
        m_pView->applyFocusAndSelection(modelRow, m_pView->rangeSelection(m_pView->m_pRows->displayRow(m_pView->m_anchorModelRow), row));
    } else if (pEvent->button() == Qt::RightButton && m_pView->m_selection.containsModelRow(modelRow)) {
        // A context click inside the selection keeps it for the menu.
        m_pView->applyFocusAndSelection(modelRow, m_pView->m_selection);
    } else {
        m_pView->m_anchorModelRow = modelRow;
        m_pView->applyFocusAndSelection(modelRow, m_pView->singleSelection(modelRow));
    }
    m_press.bFocusChanged = m_pView->focusedRow() != oldFocus;
}

void GridViewInput::mouseRelease(QMouseEvent *pEvent)
{
    if (!m_press.bActive)
        return;
    // The record is copied and cleared before any signal goes out, so a slot that runs its own
    // event loop cannot set off the same click twice.
    const PressState press = m_press;
    m_press = PressState();
    const int row = m_pView->m_pWidget->rowAt(pEvent->pos().y());
    const int logical = m_pView->m_pWidget->gridColumnAt(pEvent->pos().x());
    if (row != press.row || row < 0)
        return;
    GridTableColumn *pColumn = m_pView->column(logical);
    // The argument objects here live on the stack, so a slot must not keep the pointer after it
    // returns.
    RowClickEventArgs click(row, m_pView->modelRow(row), pColumn, pEvent->button(), pEvent->modifiers(), press.bFocusChanged);
    emit m_pView->rowClicked(&click);

    // Toggling needs both press and release on the mark, and ends the click there, so no link,
    // button or editor follows.
    if (press.bOnExpander && m_pView->expanderAt(row, pEvent->pos())) {
        m_pView->toggleGroupRow(row);
        return;
    }
    const bool bSameCell = logical == press.modelColumn && pColumn;
    bool bConsumed = false;
    if (bSameCell && !press.sHref.isEmpty()) {
        QString sHref;
        // The release has to hit the link that was pressed; sliding to another link in the same
        // cell activates neither.
        if (linkAt(row, pColumn, pEvent->pos(), &sHref, nullptr) && sHref == press.sHref) {
            EditorLinkEventArgs args(row, m_pView->modelRow(row), pColumn, press.sHref, press.sLinkText);
            emit m_pView->editorLinkActivated(&args);
            bConsumed = true;
        }
    }
    if (bSameCell && press.bOnButton && buttonAt(row, pColumn, pEvent->pos())) {
        CellButtonClickEventArgs args(row, m_pView->modelRow(row), pColumn, 0);
        emit pColumn->buttonClicked(&args);
        bConsumed = true;
    }
    // A link or button that took the click keeps the editor shut. Under the ClickFocused trigger
    // the first click on a cell only focuses it, and the next one opens the editor.
    if (bSameCell && !bConsumed && pEvent->button() == Qt::LeftButton
        && (m_pView->triggerAllows(pColumn, GridEditTrigger::Click)
            || (press.bWasFocusedCell && m_pView->triggerAllows(pColumn, GridEditTrigger::ClickFocused))))
        m_pView->openEditor(row, pColumn);
}

void GridViewInput::mouseDoubleClick(QMouseEvent *pEvent)
{
    // The double click replaces the second press; its release is no click.
    m_press = PressState();
    const int row = m_pView->m_pWidget->rowAt(pEvent->pos().y());
    if (row < 0 || pEvent->button() != Qt::LeftButton)
        return;
    GridTableColumn *pColumn = m_pView->column(m_pView->m_pWidget->gridColumnAt(pEvent->pos().x()));
    // The last argument is false because a double click does not move the focus here.
    RowClickEventArgs args(row, m_pView->modelRow(row), pColumn, pEvent->button(), pEvent->modifiers(), false);
    emit m_pView->rowDblClicked(&args);
    // The slot may have opened the editor itself, or moved the rows.
    if (row < m_pView->rowCount() && !m_pView->isEditing() && m_pView->triggerAllows(pColumn, GridEditTrigger::DoubleClick)
        && !buttonAt(row, pColumn, pEvent->pos()))
        m_pView->openEditor(row, pColumn);
}

// Returns true for a key the grid claims, even when the action itself is not allowed, and false to
// let the widget pass it on.
bool GridViewInput::keyPress(QKeyEvent *pEvent)
{
    const int rows = m_pView->rowCount();
    const int focus = m_pView->focusedRow();
    const int rowHeight = GridZoom::scaled(m_pView->rowHeight(), m_pView->zoomFactor());
    // A page is one row less than fits, so a row of context stays in sight: 300 pixels with rows
    // of 20 give 14. It is at least 1, and the inner qMax() guards against dividing by zero.
    const int page = qMax(1, m_pView->m_pWidget->viewport()->height() / qMax(1, rowHeight) - 1);
    const Qt::KeyboardModifiers modifiers = pEvent->modifiers();
    const bool bCtrl = modifiers & Qt::ControlModifier;
    GridTableColumn *pColumn = m_pView->focusedColumn();
    switch (pEvent->key()) {
    case Qt::Key_Up:
        // Without a focused row (-1) Up goes to row 0, and so does Down, as -1 + 1. Targets are
        // not clamped here: with 10 rows, Down on row 9 passes 10.
        m_pView->moveFocusByUser(focus < 0 ? 0 : focus - 1, modifiers);
        return true;
    case Qt::Key_Down:
        m_pView->moveFocusByUser(focus + 1, modifiers);
        return true;
    case Qt::Key_PageUp:
        m_pView->moveFocusByUser(focus - page, modifiers);
        return true;
    case Qt::Key_PageDown:
        m_pView->moveFocusByUser(qMax(0, focus) + page, modifiers);
        return true;
    case Qt::Key_Home:
        m_pView->moveFocusByUser(0, modifiers);
        return true;
    case Qt::Key_End:
        m_pView->moveFocusByUser(rows - 1, modifiers);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // On a group row Left collapses and Right expands, and the focus column stays.
        if (m_pView->isGroupRow(focus)) {
            m_pView->setRowExpanded(focus, pEvent->key() == Qt::Key_Right);
            return true;
        }
        m_pView->m_focusColumn = m_pView->nextVisibleColumn(m_pView->m_focusColumn, pEvent->key() == Qt::Key_Left ? -1 : 1);
        if (focus >= 0 && m_pView->m_focusColumn >= 0)
            m_pView->m_pWidget->scrollTo(m_pView->m_pRows->index(focus, m_pView->m_focusColumn));
        // The focus column is the view's own and not Qt's current index, so Qt would not repaint
        // for it.
        m_pView->m_pWidget->viewport()->update();
        return true;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_pView->triggerAllows(pColumn, GridEditTrigger::EditKey))
            m_pView->openEditor(focus, pColumn);
        // Claimed even when no editor may open, so Enter does not go on to a dialog's default
        // button.
        return true;
    case Qt::Key_Space:
        if (pColumn && pColumn->editorKind() == GridEditorKind::CheckBox) {
            if (m_pView->triggerAllows(pColumn, GridEditTrigger::EditKey))
                m_pView->openEditor(focus, pColumn);
            return true;
        }
        // In other columns a space counts as typed text and is handled below.
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus:
    case Qt::Key_0:
        // Without Ctrl these keys are plain characters and may start an edit below.
        if (bCtrl) {
            GridZoom *pZoom = m_pView->m_pZoom.get();
            if (pZoom->isEnabled()) {
                if (pEvent->key() == Qt::Key_0)
                    pZoom->userZoom(pZoom->stepsToNormal());
                else
                    pZoom->userZoom(pEvent->key() == Qt::Key_Minus ? -1 : 1);
            }
            return true;
        }
        break;
    default:
        break;
    }
    const QString sText = pEvent->text();
    // Ctrl and Alt combinations are left for shortcuts, and isPrint() turns away control
    // characters such as those of Escape and Backspace.
    if (!bCtrl && !(modifiers & Qt::AltModifier) && !sText.isEmpty() && sText.at(0).isPrint()) {
        // The event goes along with the call so that the first typed character is not lost.
        if (m_pView->triggerAllows(pColumn, GridEditTrigger::TypeToEdit))
            m_pView->openEditor(focus, pColumn, pEvent);
        return true;
    }
    return false;
}
