#pragma once

#include <QDialog>

#include <memory>

// "Code editor": one syntax-highlighted code editor with OK and Cancel,
// run modally for one edit.
class PxdCodeEditDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PxdCodeEditDialog(QWidget *parent = nullptr);
    ~PxdCodeEditDialog() override;

    void setCode(const QString &text);
    QString code() const;

private:
    struct Form;
    std::unique_ptr<Form> m_form;
};
