#pragma once

#include <QDialog>

#include <memory>

class PxdDesignSection;
class PxdDocument;

// "Report section settings": the id, height, break tolerance and options of
// the section a design section shows, with its print condition, HTML
// options and table-of-contents descriptor. Which options a section offers
// follows its type. The dialog writes nothing itself: its opener calls
// applyChanges() after OK, which also resizes the design section when the
// height was changed.
class PxdSectionDialog : public QDialog
{
    Q_OBJECT

public:
    PxdSectionDialog(PxdDocument *document, PxdDesignSection *designSection, QWidget *parent = nullptr);
    ~PxdSectionDialog() override;

    void applyChanges();

private:
    struct Form;
    void buildForm();
    void load();
    void applyTypeRules(int type);

    std::unique_ptr<Form> m_form;
    PxdDocument *m_pDocument;
    PxdDesignSection *m_pDesignSection;
    double m_dOpeningHeight = 0.0;
};
