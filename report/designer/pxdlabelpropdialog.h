#pragma once

#include <QDialog>

class QDialogButtonBox;
class QTabWidget;
class PagrexItem;
class PagrexLabelItem;
class PxdCondFormatButton;
class PxdDocument;
class PxdLabelOptWidget;
class PxdLanguage;
class PxdPrintWhenPanel;
class PxdSpecTextOptWidget;

// "Label properties": a label's text in every report language (one page
// each, the current language in front), its general and text options, its
// print-when properties and its conditional-format code. Opened by the
// document for a label item, run modally; everything is written back in
// accept, Cancel writes nothing.
class PxdLabelPropDialog : public QDialog
{
    Q_OBJECT

public:
    // The document is the dialog's parent; neither is owned.
    PxdLabelPropDialog(PagrexItem *item, PxdDocument *document);

public slots:
    void accept() override;
    void reject() override;

private:
    void buildForm();
    void loadTexts();
    void storeOptions();

    PagrexLabelItem *m_pItem;
    PxdDocument *m_pDocument;
    PxdLanguage *m_pLanguage;
    QTabWidget *m_pTabLabel = nullptr;
    QTabWidget *m_pTabOpt = nullptr;
    PxdLabelOptWidget *m_pGeneral = nullptr;
    PxdSpecTextOptWidget *m_pSpecial = nullptr;
    PxdPrintWhenPanel *m_pPrintWhen = nullptr;
    PxdCondFormatButton *m_pCondFormat = nullptr;
    QDialogButtonBox *m_pButtons = nullptr;
};
