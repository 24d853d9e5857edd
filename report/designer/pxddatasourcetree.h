#pragma once

#include <QString>
#include <QTreeWidget>

class PagrexDataSource;
class PagrexDef;
class PagrexError;
class PxdSectionScene;

// What a tree entry stands for when it is dropped on a section or inserted
// into an expression.
struct PxdItemExpression
{
    int sourceKind = 0; // item source code: 0 static, 1 data source, 4 parameter, 8 variable, 9 system variable
    int itemType = 0;   // the report item to create: 0x20002 field, 0x20001 label, 0 none
    QString text;       // the reference without braces, or a label's text
    QString title;      // a column's title, else empty
    int hint = 0;       // the source's second column hint, 0 when unset
};

// Everything an expression of the open report can refer to, in four
// branches: the data sources with their columns, the report variables, the
// engine's system variables and the report parameters. Shown in the
// designer's dock and inside the expression builder; items can be dragged
// (several at once) onto a section.
//
// Listing a source's columns opens it (a database source runs its query)
// and closes it again; disabled sources are listed without columns. Open
// errors go to the error object set before the refresh.
class PxdDataSourceTree : public QTreeWidget
{
    Q_OBJECT

public:
    // Item type codes.
    enum ItemKind {
        DataSourcesBranch = 0,
        DataSourceItem,
        ColumnItem,
        ColumnTitleItem,
        VariablesBranch,
        VariableItem,
        SystemVariablesBranch,
        SystemVariableItem,
        ParametersBranch,
        ParameterItem
    };
    // Data roles of the column and column-title items (column 0).
    enum ColumnRole {
        ColumnIndexRole = Qt::UserRole,
        ColumnNameRole,
        ColumnTitleRole,
        ColumnHintARole,
        ColumnHintBRole
    };

    explicit PxdDataSourceTree(QWidget *parent = nullptr);

    // The definition whose branches the tree shows, so that a document is
    // not listed again; null when no document is active. Not owned.
    PagrexDef *definition() const { return m_pDefinition; }
    void setDefinition(PagrexDef *definition) { m_pDefinition = definition; }

    void setErrorObject(PagrexError *error) { m_pError = error; }
    PagrexError *errorObject() const { return m_pError; }

    // Each rebuilds one branch from the definition.
    void updateDataSources(PagrexDef *definition);
    void updateVariables(PagrexDef *definition);
    void updateParameters(PagrexDef *definition);
    // Appended in the order given; the branch is never sorted.
    void addSystemVariable(const QString &name);
    void clearDataSources();
    void clearVariables();
    void clearParameters();

    QTreeWidgetItem *dataSourcesBranch() const { return m_pDataSources; }
    QTreeWidgetItem *variablesBranch() const { return m_pVariables; }
    QTreeWidgetItem *systemVariablesBranch() const { return m_pSystemVariables; }
    QTreeWidgetItem *parametersBranch() const { return m_pParameters; }

    // A column yields "source.column", or the bare column on the detail
    // scene that iterates its own source; branches, data-source items and
    // title items yield source kind 0.
    PxdItemExpression itemExpression(QTreeWidgetItem *item, PxdSectionScene *scene) const;

    // Sets every data source of the definition disabled.
    static void resetDataSourceFlags(PagrexDef *definition);

private:
    QTreeWidgetItem *addBranch(int type, const QString &text, const char *icon);
    void addDataSourceItem(PagrexDataSource *source);
    void addColumnItems(QTreeWidgetItem *sourceItem, PagrexDataSource *source);
    static void clearBranch(QTreeWidgetItem *branch);

    PagrexDef *m_pDefinition = nullptr;
    PagrexError *m_pError = nullptr;
    QTreeWidgetItem *m_pDataSources = nullptr;
    QTreeWidgetItem *m_pVariables = nullptr;
    QTreeWidgetItem *m_pSystemVariables = nullptr;
    QTreeWidgetItem *m_pParameters = nullptr;
};
