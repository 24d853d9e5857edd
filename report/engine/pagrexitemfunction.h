#pragma once

#include <QObject>

class PagrexEvaluator;
class PagrexItem;
class PagrexOutput;

// Program code that an item calls once per row through its "funcID".
// Registered on the definition by id; the definition does not own it.
class PagrexItemFunction : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void call(PagrexItem *item, PagrexOutput *output, PagrexEvaluator *evaluator) = 0;
};
