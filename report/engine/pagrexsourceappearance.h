#pragma once

#include <QList>

// The cell appearance a source can hand to the field items that show its
// values: whether it does, and the item-data roles (font, alignment,
// colours) that it hands over.
struct PagrexSourceAppearance
{
    bool useFormatRoles = false;
    QList<int> formatRoles;
};
