/*
 * Keeps the chosen designer tool and announces it; the activation slots go through choose, which
 * stores the state and then emits the signals.
 */
#include "report/designer/pxditemtools.h"

#include <QAction>

namespace {

// The first custom type id that chooses the field tool, and the end of the range.
constexpr int kCustomFieldTypeFirst = 1000;
constexpr int kCustomTypeEnd = 2000;

} // namespace

PxdItemTools::PxdItemTools(QAction *selectionAction, QObject *parent)
    : QObject(parent)
    , m_pSelectionAction(selectionAction)
{
}

void PxdItemTools::activateSelection()
{
    if (!m_pSelectionAction->isChecked())
        m_pSelectionAction->setChecked(true);
    choose(SelectionTool, 0, 0);
}

void PxdItemTools::activate(int tool)
{
    choose(tool, 1, 0);
}

void PxdItemTools::activateCustom(int typeId)
{
    if (typeId >= kCustomTypeEnd)
        return;
    // Id 999 gives the graph tool, 1000 the field tool.
    choose(typeId < kCustomFieldTypeFirst ? GraphTool : FieldTool, 1, typeId);
}

void PxdItemTools::choose(int tool, int mode, int customTypeId)
{
    m_nToolMode = mode;
    m_nCurrentTool = tool;
    m_nCustomTypeId = customTypeId;
    // The new state is already stored, so slots can read it through the getters. Custom id 5
    // followed by 7 emits only toolApplied the second time, as both are the graph tool.
    emit toolApplied();
    if (m_nCurrentTool != m_nPreviousTool)
        emit currentToolChanged();
    m_nPreviousTool = m_nCurrentTool;
}
