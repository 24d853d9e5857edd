#pragma once

#include <QDialog>
#include <QList>

#include <memory>

class PxdDocument;
class PxdMainWindow;
class PxdParameterEditor;

// "Run report": the output (nine kinds), batch mode over the open
// documents, the report parameters and a page range. readSelection hands
// the choice to PxdMainWindow::runReport. The parameters shown are written
// into the window's definition when the dialog goes, after Cancel too.
class PxdRunnerDialog : public QDialog
{
    Q_OBJECT

public:
    PxdRunnerDialog(PxdMainWindow *window, PxdDocument *document, QWidget *parent = nullptr);
    ~PxdRunnerDialog() override;

    void readSelection();

public slots:
    void enableBatchMode(bool enable);

private:
    struct Form;
    int outputCode() const;

    std::unique_ptr<Form> m_form;
    PxdMainWindow *m_pWindow;
    PxdDocument *m_pDocument;
    PxdParameterEditor *m_pParameterEditor = nullptr;
    QList<PxdDocument *> m_documents;
};
