#pragma once

// Placeholder of the data-source tree until "Lay the designer's editing
// foundations" builds it: the tree widget and the operations the main window
// calls; it shows no branches yet.

#include <QString>
#include <QTreeWidget>

class PagrexDef;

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

private:
    PagrexDef *m_pDefinition = nullptr;
};

// Clears the open-state flag of every data source of a definition.
inline void resetDataSourceFlags(PagrexDef *definition)
{
    Q_UNUSED(definition)
}
