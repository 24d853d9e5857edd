#pragma once

#include <QDialog>

#include <memory>

// "Datasource type": asks which kind of data source the data-source dialog
// creates. A fixed-size dialog of twelve radio buttons; "SQL query" is
// chosen when it opens.
class PxdDataSourceTypeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PxdDataSourceTypeDialog(QWidget *parent = nullptr);
    ~PxdDataSourceTypeDialog() override;

    // 0 to 5 the engine's kinds (sql, txt, xml, list, model, custom), 6 to 11
    // the program's certificate and defect-code sources; 5 when no other
    // button is on.
    int selectedType() const;

private:
    struct Form;
    std::unique_ptr<Form> m_form;
};
