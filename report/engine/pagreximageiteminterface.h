#pragma once

#include <QByteArray>

class PagrexEvaluator;

// What the evaluator and the director need of an image item, whose kind
// lives in the items library: the engine finds it by a cast on the item.
class PagrexImageItemInterface
{
public:
    virtual ~PagrexImageItemInterface() = default;

    // Loads the picture anew from the item's source; the evaluator (null
    // when there is none) resolves names that hold tokens.
    virtual bool loadImage(PagrexEvaluator *evaluator) = 0;
    // The item as an HTML fragment with the picture embedded as PNG.
    virtual QByteArray toHtml() const = 0;
};
