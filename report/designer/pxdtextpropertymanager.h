#pragma once

// Placeholder of the text property manager until "Style, measure and set up
// reports" builds it.

#include "report/designer/pxdpropertymanager.h"

class PxdTextPropertyManager : public PxdPropertyManager
{
    Q_OBJECT
public:
    explicit PxdTextPropertyManager(QObject *parent = nullptr) : PxdPropertyManager(parent) {}

    void updateAlignment(Qt::Alignment alignment) { Q_UNUSED(alignment) }
};
