#pragma once

class QString;

// What the evaluator needs of a graph item, whose kind lives in the items
// library: the engine finds it by a cast on the item.
class PagrexGraphItemInterface
{
public:
    virtual ~PagrexGraphItemInterface() = default;

    // The text the item's renderer is handed.
    virtual void setContent(const QString &content) = 0;
};
