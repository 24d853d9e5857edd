#pragma once

#include <QWidget>

#include <memory>

class QComboBox;
class PagrexItem;
class PxdDocument;
class PxdFieldTextEdit;

// An expression field with a "Build expression..." button that opens the
// expression builder on its text. The owner reaches the editor (its text
// and completer), sets the item, the document and its own source-type
// combo, and reads everything back when its dialog accepts; a cancelled
// builder changes nothing.
class PxdFieldExpWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PxdFieldExpWidget(QWidget *parent = nullptr);
    ~PxdFieldExpWidget() override;

    PxdFieldTextEdit *editor() const;
    // None of the three is owned.
    void setItem(PagrexItem *item) { m_pItem = item; }
    void setDocument(PxdDocument *document) { m_pDocument = document; }
    void setSourceTypeCombo(QComboBox *combo) { m_pSourceTypeCombo = combo; }
    void hideBuildButton();

public slots:
    // Without an item nothing happens. Without a source-type combo the
    // builder starts at the item's stored source type and only the text is
    // taken back.
    void openExpressionBuilder();

private:
    struct Form;

    std::unique_ptr<Form> m_form;
    PagrexItem *m_pItem = nullptr;
    PxdDocument *m_pDocument = nullptr;
    QComboBox *m_pSourceTypeCombo = nullptr;
};
