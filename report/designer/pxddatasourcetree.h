#pragma once

// Placeholder of the data-source tree until "Lay the designer's editing
// foundations" builds it: the tree widget and the operations the main window
// calls; it shows no branches yet.

#include <QString>
#include <QTreeWidget>

class PagrexDef;
class PagrexError;
class PxdSectionScene;

// What a tree entry stands for when it is dropped or inserted.
struct PxdItemExpression
{
    int sourceKind = 0; // 0 static, 1 data source, 4 parameter, 8 variable, 9 system variable
    int itemType = 0;   // the report item to create: 0x20002 field, 0x20001 label, 0 none
    QString text;
    QString title;
    int hint = 0;
};

class PxdDataSourceTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit PxdDataSourceTree(QWidget *parent = nullptr) : QTreeWidget(parent) {}

    PagrexDef *definition() const { return m_pDefinition; }
    void setDefinition(PagrexDef *definition) { m_pDefinition = definition; }
    void updateDataSources(PagrexDef *definition) { Q_UNUSED(definition) }
    void updateVariables(PagrexDef *definition) { Q_UNUSED(definition) }
    void updateParameters(PagrexDef *definition) { Q_UNUSED(definition) }
    void clearDataSources() {}
    void clearVariables() {}
    void clearParameters() {}
    void addSystemVariable(const QString &name) { Q_UNUSED(name) }
    void setErrorObject(PagrexError *error) { Q_UNUSED(error) }
    PxdItemExpression itemExpression(QTreeWidgetItem *item, PxdSectionScene *scene) const
    {
        Q_UNUSED(scene)
        PxdItemExpression expression;
        if (item)
            expression.text = item->text(0);
        return expression;
    }

private:
    PagrexDef *m_pDefinition = nullptr;
};

// Clears the open-state flag of every data source of a definition.
inline void resetDataSourceFlags(PagrexDef *definition)
{
    Q_UNUSED(definition)
}
