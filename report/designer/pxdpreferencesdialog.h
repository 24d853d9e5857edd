#pragma once

#include "report/designer/pxddesigneroptions.h"

#include <QDialog>
#include <QString>

#include <memory>

// "Preferences": the designer's options on four tabs (report editor, files
// and paths, misc, custom). The dialog only copies a PxdDesignerOptions
// record into its controls and back; the designer window applies and
// stores the options after OK. pdfdir and svgdir have no control and are
// never touched.
class PxdPreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PxdPreferencesDialog(QWidget *parent = nullptr);
    ~PxdPreferencesDialog() override;

    void loadOptions(const PxdDesignerOptions &options);
    void storeOptions(PxdDesignerOptions &options) const;

public slots:
    // The four grid controls back to the designer's defaults.
    void resetGrid();
    // Runs the folder chooser for the line edit of the "..." button that
    // sent the signal; Cancel keeps the text.
    void openDir();
    void showFontSample();

private:
    struct Form;
    void buildForm();
    void buildEditorTab();
    void buildPathsTab();
    void buildMiscTab();
    void buildCustomTab();
    int sizeText() const;

    std::unique_ptr<Form> m_form;
    // The stored family and the installed one the font box showed for it:
    // while the user picks no other, OK keeps the stored name.
    QString m_sLoadedFamily;
    QString m_sShownFamily;
};
