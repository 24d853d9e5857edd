#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// Adds select-list columns to the three report views: the administrator
// pastes a snippet from support ("*" expression(s) "*"), and each view is
// dropped and created again with the snippet just before its last FROM.
// Running the pasted SQL is the point of this dialog; the checks of Run are
// all it enforces. The views' texts are read once, when the dialog opens:
// every Run merges into those texts, and a view whose new text the server
// refuses is created again from its old one.
class ZlcAdvCommandsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ZlcAdvCommandsDlg(QWidget *pParent);

    // The saved definition with the snippet placed before its last FROM (a
    // whole word, in any case): the blank before that FROM is dropped, the
    // snippet's first character becomes "," and its last a blank.
    static QString mergedDefinition(const QString &sSaved, const QString &sSnippet);
    // Whether the snippet holds a word that changes data or schema.
    static bool hasForbiddenWord(const QString &sSnippet);

public slots:
    void OnUpdateViews();
    void OnCancel();

private:
    void buildForm();
    bool loadViewDefinitions();
    bool checkSnippet(QString &sSnippet);
    bool mergeViewSnippet(const QString &sView, const QString &sSaved, const QString &sSnippet);
    bool replaceViewWithRestore(const QString &sView, const QString &sSaved, const QString &sMerged);
    void warn(const QString &sText);
    void fail(const QString &sText);

    QStringList m_definitions;
    QPlainTextEdit *ted_Sql = nullptr;
    QPushButton *btn_Run = nullptr;
    QPushButton *btn_Cancel = nullptr;
};
