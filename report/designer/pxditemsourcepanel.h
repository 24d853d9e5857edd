#pragma once

#include <QGroupBox>

#include <memory>

class QPushButton;
class PagrexItem;
class PxdDocument;

// The "Item source" group of the image and text dialogs: the source type,
// the resource text it names (file, column, parameter, URL, expression),
// a file and a preview button for the owner to connect, and a button that
// opens the expression builder on the resource. File and preview apply to
// static and file content; the builder to column and parameter sources.
class PxdItemSourcePanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit PxdItemSourcePanel(QWidget *parent = nullptr);
    ~PxdItemSourcePanel() override;

    // The item offers its source types to the combo. Neither is owned.
    void setItem(PagrexItem *item);
    void setDocument(PxdDocument *document);
    void setSourceType(int code);
    int sourceType() const;
    void setTypeEnabled(int code, bool enabled);
    void setResource(const QString &text);
    QString resource() const;
    QPushButton *selectFileButton() const;
    QPushButton *previewButton() const;

signals:
    void sourceTypeChanged(int code);

public slots:
    void typeChanged(int code);
    void openExpressionBuilder();

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Form;
    void retranslate();

    std::unique_ptr<Form> m_form;
    PagrexItem *m_pItem = nullptr;
    PxdDocument *m_pDocument = nullptr;
};
