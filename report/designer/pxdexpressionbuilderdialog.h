#pragma once

#include <QDialog>
#include <QList>

#include <memory>

class QAbstractButton;
class QTreeWidgetItem;
class PxdDocument;

// "Expression Builder": composes an item's source text from the report's
// data sources, columns, variables, system variables, parameters, functions
// and operators. In script-expression and template mode every pick is
// wrapped into its reference token and inserted at the cursor; in the other
// modes a pick replaces the whole text with the bare reference. Created on
// the stack by its caller, which takes expression() and sourceType() back
// when it is accepted; the dialog itself writes nothing.
class PxdExpressionBuilderDialog : public QDialog
{
    Q_OBJECT

public:
    // Source types outside availableTypes are disabled in the type combo.
    PxdExpressionBuilderDialog(PxdDocument *document, const QList<int> &availableTypes, int sourceType,
                               QWidget *parent = nullptr);
    ~PxdExpressionBuilderDialog() override;

    // Shows the text all selected, so a first pick replaces it.
    void setExpression(const QString &text);
    QString expression() const;
    int sourceType() const;

public slots:
    void updateDataSourceColumns();
    void updateSourceType();
    void addDataSource();
    void addDataSourceColumn();
    void addDataSourceFunction();
    void addValueFunction();
    void addVariable();
    void addParameter();
    void addTreeItem(QTreeWidgetItem *item, int column);
    void onButtonClicked(QAbstractButton *button);

private:
    struct Form;
    void buildForm();
    void buildChoices();
    void buildOperators(QWidget *parent);
    void fillChoices();
    void connectForm();
    void fillTree();
    void insertReference(const QString &text, int kind);

    std::unique_ptr<Form> m_form;
    PxdDocument *m_pDocument;
};
