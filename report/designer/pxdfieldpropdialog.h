#pragma once

#include "report/designer/pxditempropdialog.h"

#include <memory>

class QCompleter;
class PagrexFieldItem;
class PagrexItem;
class PxdDocument;
class PxdLanguage;

// "Field settings. ID:<id>": where a field's value comes from (the source
// kind and, per report language, the source expression with a completer
// over the words of that kind), its data type with the number and date
// formatting, the label options it shares with labels, its print-when
// properties and conditional-format code. Opened by the document for a
// field item, run modally; everything is written back in accept. A widget
// factory registered with the main window may add editors of its own.
class PxdFieldPropDialog : public PxdItemPropDialog
{
    Q_OBJECT

public:
    // The document is the dialog's parent; neither is owned.
    PxdFieldPropDialog(PagrexItem *item, PxdDocument *document);
    ~PxdFieldPropDialog() override;

public slots:
    void accept() override;
    // A kind the user picked: the language editors get a completer over
    // that kind's words.
    void sourceTypeChanged(int kind);

private:
    struct Form;
    void buildForm();
    QWidget *buildNumericPage();
    QWidget *buildDatePage();
    // True when the window's widget factory gave a main editor.
    bool addFactoryWidgets();
    void loadTexts();
    void loadValues();
    void storeValues();
    void replaceCompleter(int kind);

    PagrexFieldItem *m_pItem;
    PxdLanguage *m_pLanguage;
    QCompleter *m_pCompleter = nullptr;
    std::unique_ptr<Form> m_form;
};
