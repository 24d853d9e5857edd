#pragma once

// Placeholder of the designer document until "Edit templates on the canvas"
// builds it: the class and the operations the main window calls; it holds
// and edits nothing yet.

#include <QString>
#include <QUndoStack>
#include <QWidget>

class QMdiSubWindow;
class PagrexDef;
class PagrexItem;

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
    QString definitionXml() const { return QString(); }
    PagrexItem *firstSelectedItem() const { return nullptr; }
    void itemEdit(PagrexItem *item) { Q_UNUSED(item) }
    void editSection() {}
    void setLanguage(const QString &language) { Q_UNUSED(language) }
    void cut() {}
    void copy() {}
    void paste() {}
    void zoom(int step) { Q_UNUSED(step) }
    void setSelectedItemsLocked(bool locked) { Q_UNUSED(locked) }
    void bringToFront() {}
    void sendToBack() {}
    void alignLeft() {}
    void alignRight() {}
    void alignHCenter() {}
    void alignTop() {}
    void alignBottom() {}
    void alignVCenter() {}
    void alignSameWidth() {}
    void alignSameHeight() {}

private:
    QUndoStack m_undoStack;
};
