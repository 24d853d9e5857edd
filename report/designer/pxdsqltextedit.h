#pragma once

#include <QPlainTextEdit>

class PxdSqlEditorHighlighter;

// A plain text edit preset for code: Courier at 10 points, an SQL
// highlighter on request, and text set without its tab characters.
class PxdSqlTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit PxdSqlTextEdit(QWidget *parent = nullptr);

    // The highlighter belongs to the edit's document.
    virtual PxdSqlEditorHighlighter *attachHighlighter();
    // Tabs are removed, not replaced.
    virtual void setCodeText(const QString &text);
};
