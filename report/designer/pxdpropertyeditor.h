#pragma once

// Placeholder of the geometry editor dock until "Style, measure and set up
// reports" builds it: an empty dock of that name.

#include <QDockWidget>

class PxdPropertyEditor : public QDockWidget
{
    Q_OBJECT
public:
    explicit PxdPropertyEditor(QWidget *parent = nullptr) : QDockWidget(parent)
    {
        setObjectName(QStringLiteral("PxdPropertyEditor"));
    }
};
