#pragma once

// Placeholder of the parameter editor until "Group, script, parameterise and
// run" builds it: the widget and its operations; it lists nothing yet.

#include <QString>
#include <QStringList>
#include <QWidget>

class PagrexDef;

class PxdParameterEditor : public QWidget
{
    Q_OBJECT
public:
    PxdParameterEditor(PagrexDef *definition, QStringList *removedNames, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        Q_UNUSED(definition)
        Q_UNUSED(removedNames)
    }
    void setParameters() {}
    void selectParameter(const QString &name) { Q_UNUSED(name) }
    void storeParameters() {}
};
