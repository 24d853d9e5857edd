#pragma once

#include "report/designer/pxditempropdialog.h"

#include <memory>

class PagrexItem;
class PagrexLabelItem;
class PxdDocument;
class PxdLanguage;

// "Label properties": a label's text in every report language (one page
// each, the current language in front), its general and text options, its
// print-when properties and its conditional-format code. Opened by the
// document for a label item, run modally; everything is written back in
// accept, Cancel writes nothing.
class PxdLabelPropDialog : public PxdItemPropDialog
{
    Q_OBJECT

public:
    // The document is the dialog's parent; neither is owned.
    PxdLabelPropDialog(PagrexItem *item, PxdDocument *document);
    ~PxdLabelPropDialog() override;

public slots:
    void accept() override;

private:
    struct Form;
    void buildForm();
    void loadTexts();
    void storeOptions();

    std::unique_ptr<Form> m_form;
    PagrexLabelItem *m_pItem;
    PxdLanguage *m_pLanguage;
};
