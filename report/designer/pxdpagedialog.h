#pragma once

#include <QDialog>
#include <QSizeF>
#include <QString>

#include <memory>

class PxdDocument;

// "Report and page settings": the report-wide settings of a document (type,
// name, encoding, default font, working mode, paper, orientation, margins,
// which page and report headers and footers exist and their heights, zones,
// languages, HTML options, table of contents, label layout, custom data).
// The dialog only shows a copy; OK checks the label layout in label mode,
// and the main window then calls applyChanges, which writes everything in
// one pass, lets the document arrange its sections and marks it modified.
//
// A stored encoding, point size or background colour that its list does
// not hold shows no selection and is kept as it was. So is a font family
// this platform shows under another name, and a label size the boxes could
// not show, while their values stay as loaded.
class PxdPageDialog : public QDialog
{
    Q_OBJECT

public:
    PxdPageDialog(PxdDocument *document, QWidget *parent = nullptr);
    ~PxdPageDialog() override;

    void applyChanges();

public slots:
    void accept() override;
    void pageSizeChanged(const QString &name);
    void addLang();
    void removeLang();
    void langUp();
    void langDown();

private:
    struct Form;
    void buildForm();
    void buildGeneralTab();
    void buildPageTab();
    void buildSectionsTab();
    void buildLanguageTab();
    void buildHtmlTab();
    void buildTocTab();
    void buildLabelTab();
    void buildCustomTab();
    void fillLists();
    void loadSettings();
    void loadSections();
    void addLanguages(const QString &codes);
    bool validate();
    void moveLanguage(int delta);
    void applyPage();
    void applyFont();
    void applySections();
    void applyRest();

    std::unique_ptr<Form> m_form;
    PxdDocument *m_pDocument;
    // What the family combo and the label-size boxes showed after loading.
    QString m_sShownFamily;
    QSizeF m_shownLabelSize;
};
