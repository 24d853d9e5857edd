#pragma once

// Placeholder of the shape property manager until "Style, measure and set up
// reports" builds it.

#include "report/designer/pxdpropertymanager.h"

class PxdShapePropertyManager : public PxdPropertyManager
{
    Q_OBJECT
public:
    explicit PxdShapePropertyManager(QObject *parent = nullptr) : PxdPropertyManager(parent) {}
};
