#pragma once

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QString>

#include <memory>

class QDataWidgetMapper;
class QStandardItemModel;
class PagrexVariable;
class PxdDocument;
class PxdVariableItem;

// "Variable settings": the report variables of a document, one row of text
// copies each (id, expression, function, scope, initial value), edited in
// the table or in the form below it. Nothing reaches the report before the
// main window calls applyChanges after OK; after Cancel it calls
// deleteTemporaryVariables.
//
// On apply the definition holds every variable under its id as the rows
// give it, renamed ones included; of two rows with one id the later wins
// and the other variable goes.
class PxdVariableDialog : public QDialog
{
    Q_OBJECT

public:
    enum Column {
        IdColumn = 0,
        ExpressionColumn,
        FunctionColumn,
        ScopeColumn,
        InitialValueColumn,
        VariableColumn,
        ColumnCount
    };

    PxdVariableDialog(PxdDocument *document, QWidget *parent = nullptr);
    ~PxdVariableDialog() override;

    // Makes the row of that id current; nothing for an empty or unknown id.
    void selectVariable(const QString &id);
    void applyChanges();
    void deleteTemporaryVariables();

public slots:
    void add();
    void remove();
    void slotItemChanged(const QModelIndex &current, const QModelIndex &previous);

private:
    struct Form;
    void buildForm();
    void loadVariables();
    void setVariableRow(PagrexVariable *variable, int row, bool isNew);
    PxdVariableItem *variableCell(int row) const;
    QString cellText(int row, int column) const;
    QString firstFreeId() const;
    // A new variable with the values of the row, the rest from its variable.
    PagrexVariable *variableFromRow(int row) const;

    std::unique_ptr<Form> m_form;
    PxdDocument *m_pDocument;
    QStandardItemModel *m_pModel = nullptr;
    QDataWidgetMapper *m_pMapper = nullptr;
    QList<PagrexVariable *> m_removedVariables;
};
