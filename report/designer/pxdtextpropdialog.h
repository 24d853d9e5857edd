#pragma once

#include "report/designer/pxditempropdialog.h"

#include <QColor>
#include <QFont>

#include <memory>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QPlainTextEdit;
class QTabWidget;
class QTextCharFormat;
class QTextEdit;
class QToolButton;
class PagrexHttpClient;
class PagrexItem;
class PagrexTextItem;
class PxdDocument;
class PxdItemSourcePanel;

// "Text properties": where a rich-text item's text comes from (typed,
// a file, a URL, or a column or parameter resolved when the report runs),
// the text itself as formatted text and as HTML code kept in step, and its
// layout options. Opened by the document for a text item, run modally;
// written back in accept, Cancel writes nothing. A URL is fetched when the
// dialog opens and on preview; a failed download empties both editors.
class PxdTextPropDialog : public PxdItemPropDialog
{
    Q_OBJECT

public:
    // The document is the dialog's parent; neither is owned.
    PxdTextPropDialog(PagrexItem *item, PxdDocument *document);
    ~PxdTextPropDialog() override;

    // Show the format at the cursor in the editing row.
    void fontChanged(const QFont &font);
    void colorChanged(const QColor &color);

public slots:
    void accept() override;
    void textBold();
    void textUnderline();
    void textItalic();
    void textFamily(const QString &family);
    void textSize(const QString &size);
    void textStyle(int style);
    void textColor();
    void textAlign();
    void currentCharFormatChanged(const QTextCharFormat &format);
    void cursorPositionChanged();
    void htmlEditChanged();
    void textEditChanged();
    void selectFile();
    void cbAutoHeightChanged(int state);
    void cbPlainTextChanged(int state);
    void cbMarkdownChanged(int state);
    void tabChanged(int index);
    void sourceTypeChanged(int kind);
    // Reads the named file, or starts the download of the URL, into the
    // editors; other kinds have nothing to show.
    void loadContent();
    void httpFinished();

private:
    struct Form;
    void buildForm();
    QWidget *buildDocumentPage();
    QWidget *buildHtmlPage();
    QGroupBox *buildOptions();
    void connectForm();
    void loadItem();
    void showEditorState();
    void storeItem();
    void mergeFormat(const QTextCharFormat &format);

    std::unique_ptr<Form> m_form;
    PagrexTextItem *m_pItem;
    PagrexHttpClient *m_pHttp = nullptr;
    bool m_bRichTextChanged = false;
    bool m_bHtmlChanged = false;
};
