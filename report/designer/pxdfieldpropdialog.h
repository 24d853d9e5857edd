#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QCompleter;
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class PagrexFieldItem;
class PagrexItem;
class PxdCondFormatButton;
class PxdDocument;
class PxdItemSourceTypeCombo;
class PxdLabelOptWidget;
class PxdLanguage;
class PxdPrintWhenPanel;
class PxdSpecTextOptWidget;

// "Field settings. ID:<id>": where a field's value comes from (the source
// kind and, per report language, the source expression with a completer
// over the words of that kind), its data type with the number and date
// formatting, the label options it shares with labels, its print-when
// properties and conditional-format code. Opened by the document for a
// field item, run modally; everything is written back in accept. A widget
// factory registered with the main window may add editors of its own.
class PxdFieldPropDialog : public QDialog
{
    Q_OBJECT

public:
    // The document is the dialog's parent; neither is owned.
    PxdFieldPropDialog(PagrexItem *item, PxdDocument *document);

public slots:
    void accept() override;
    void reject() override;
    // A kind the user picked: the language editors get a completer over
    // that kind's words.
    void sourceTypeChanged(int kind);

private:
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
    PxdDocument *m_pDocument;
    PxdLanguage *m_pLanguage;
    QCompleter *m_pCompleter = nullptr;
    QVBoxLayout *m_pLayout = nullptr;
    PxdItemSourceTypeCombo *m_pSourceType = nullptr;
    QComboBox *m_pDataType = nullptr;
    QTabWidget *m_pLanguageTabs = nullptr;
    QTabWidget *m_pOptions = nullptr;
    PxdLabelOptWidget *m_pGeneral = nullptr;
    PxdSpecTextOptWidget *m_pSpecial = nullptr;
    QCheckBox *m_pFormatting = nullptr;
    QCheckBox *m_pLocalize = nullptr;
    QCheckBox *m_pBlankIfZero = nullptr;
    QSpinBox *m_pDecimals = nullptr;
    QSpinBox *m_pFieldWidth = nullptr;
    QLineEdit *m_pFormatChar = nullptr;
    QLineEdit *m_pDateFormat = nullptr;
    PxdPrintWhenPanel *m_pPrintWhen = nullptr;
    PxdCondFormatButton *m_pCondFormat = nullptr;
    QDialogButtonBox *m_pButtons = nullptr;
};
