#pragma once

#include <QPointer>
#include <QVariant>

class PagrexDataSource;

// What the evaluator and the director need of a field item, whose kind
// lives in the items library: the engine finds it by a cast on the item.
class PagrexFieldItemInterface
{
public:
    virtual ~PagrexFieldItemInterface() = default;

    // Turns the current value into the text the field prints.
    virtual void formatValue() = 0;
    virtual QString fieldDisplayText() const = 0;
    // Forgets the value printed last, so a hidden repeat prints again.
    virtual void clearLastText() = 0;
    // Back to the style of the definition before a row's format roles.
    virtual void restoreDesignedStyle() = 0;
    // Qt::FontRole, TextAlignmentRole, BackgroundRole or ForegroundRole.
    virtual void applyFormatRole(int role, const QVariant &value) = 0;

    // The column of the first successful lookup, read directly from then on;
    // guarded, as the source may go before the item does.
    QPointer<PagrexDataSource> lookupSource;
    int lookupColumn = -1;
    int lookupRole = -1;
};
