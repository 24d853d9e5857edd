#pragma once

// Placeholder of the shape property manager until "Style, measure and set up
// reports" builds it.

#include "report/designer/pxdpropertymanager.h"

#include <QPen>

class PxdShapePropertyManager : public PxdPropertyManager
{
    Q_OBJECT
public:
    explicit PxdShapePropertyManager(QObject *parent = nullptr) : PxdPropertyManager(parent) {}
    QPen pen() const { return QPen(); }
};
