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

    // How the designer shows the function id of an item calling it: 0
    // hidden, 1 read-only, any other value editable.
    qint32 kind = 0;
};
