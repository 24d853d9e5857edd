#pragma once

#include <QString>

// What the designer shows of a data source and carries to the items made
// from its columns; nothing here changes the rows.
struct PagrexSourceNotes
{
    QString briefDescription;
    QString description;
    // Two optional values a source may offer about its columns. Unset
    // (false, -1) unless the source sets them; never written to the definition.
    bool columnHintFlagA = false;
    int columnHintValueA = -1;
    bool columnHintFlagB = false;
    int columnHintValueB = -1;
};
