#pragma once

// Placeholder of the designer document until "Edit templates on the canvas"
// builds it: the class and the operations the main window calls; it holds
// and edits nothing yet.

#include <QString>
#include <QUndoStack>
#include <QWidget>

class QMdiSubWindow;
class PagrexDef;

class PxdDocument : public QWidget
{
    Q_OBJECT
public:
    explicit PxdDocument(QWidget *parent = nullptr) : QWidget(parent) {}

    QUndoStack *undoStack() { return &m_undoStack; }
    PagrexDef *definition() const { return nullptr; }
    void setSubWindow(QMdiSubWindow *subWindow) { Q_UNUSED(subWindow) }
    void setModified(bool modified) { Q_UNUSED(modified) }
    bool isModified() const { return false; }
    QString documentTitle() const { return QString(); }
    void applyCurrentTool() {}
    void applyGridOptions() {}
    void updateDataSourceTree() {}
    void showInPropertyEditor() {}

private:
    QUndoStack m_undoStack;
};
