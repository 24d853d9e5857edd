#pragma once

#include <QWidget>

#include <memory>

class PagrexItem;
class PagrexSection;
class PxdDocument;

// The tabbed panel at the foot of every item dialog and of the section
// dialog: item id, zone and function id, the print-when expression, HTML
// options, dynamic position and size, the dynamic style of shapes and a
// section's table-of-contents descriptor. The owner calls loadItem (or
// loadSection) when its dialog opens and applyToItem (or applyToSection)
// when it is accepted. Neither the item nor the document is owned.
class PxdPrintWhenPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PxdPrintWhenPanel(QWidget *parent = nullptr);
    ~PxdPrintWhenPanel() override;

    // 0 an ordinary item, 1 a shape (adds Dynamic style), 2 a section
    // (Print when in front, HTML and TOC; no identity or position). Other
    // values change nothing.
    void setPanelMode(int mode);
    // A null item only records the document. A function id that names a
    // registered item function of kind 0 is hidden, of kind 1 read-only.
    void loadItem(PagrexItem *item, PxdDocument *document);
    // Writes the Identify, Print when, HTML and Dynamic position controls;
    // an item id of "%" becomes a fresh generated one.
    void applyToItem(PagrexItem *item);
    // The three dynamic style expressions of a shape item; other items are
    // left alone.
    void loadShapeStyle(PagrexItem *item, PxdDocument *document);
    void applyShapeStyle(PagrexItem *item);
    // A section's print condition, HTML options and table-of-contents
    // descriptor, the panel in section mode.
    void loadSection(const PagrexSection *section, PxdDocument *document);
    void applyToSection(PagrexSection *section) const;

    PagrexItem *item() const { return m_pItem; }
    PxdDocument *document() const { return m_pDocument; }

public slots:
    // The expression builder, limited to script expressions.
    void editPrintWhen();
    // The code editor on the HTML options.
    void editHtmlOpt();

private:
    struct Form;
    void applyFunctionKind(const QString &functionId);

    std::unique_ptr<Form> m_form;
    PagrexItem *m_pItem = nullptr;
    PxdDocument *m_pDocument = nullptr;
};
