#pragma once

#include <QObject>

class QAction;

// The designer's item tools: the selection, or one item kind that the next
// click or drag in a section inserts (tool mode 1), with the custom item
// type a registered custom tool gives. The tool bar's group keeps one tool
// checked; choosing the selection checks its action again.
class PxdItemTools : public QObject
{
    Q_OBJECT

public:
    // Tool codes; 0x20001 to 0x2000b are also the report item types.
    enum Tool {
        SelectionTool = 0x20000,
        LabelTool = 0x20001,
        FieldTool = 0x20002,
        TextTool = 0x20003,
        LineTool = 0x20004,
        RectangleTool = 0x20005,
        EllipseTool = 0x20006,
        ImageTool = 0x20007,
        BarcodeTool = 0x20008,
        GraphTool = 0x20009,
        CrossTabTool = 0x2000a,
        TableTool = 0x2000b,
        ChartTool = 0x2000c,
    };

    // The selection tool's action; not owned.
    explicit PxdItemTools(QAction *selectionAction, QObject *parent = nullptr);

    int currentTool() const { return m_nCurrentTool; }
    // 0 selecting, 1 inserting.
    int toolMode() const { return m_nToolMode; }
    int customItemTypeId() const { return m_nCustomTypeId; }

public slots:
    void activateSelection();
    // An item kind to insert.
    void activate(int tool);
    // A custom type id below 1000 inserts a graph item, 1000 to 1999 a
    // field item; 2000 and above change nothing.
    void activateCustom(int typeId);

signals:
    // After every choice, the same tool again too.
    void toolApplied();
    // Only when the choice is another tool than before.
    void currentToolChanged();

private:
    void choose(int tool, int mode, int customTypeId);

    QAction *m_pSelectionAction;
    int m_nCurrentTool = SelectionTool;
    int m_nPreviousTool = SelectionTool;
    int m_nToolMode = 0;
    int m_nCustomTypeId = 0;
};
