#pragma once

#include <QList>
#include <QString>

// Whether a run writes a table of contents, to which file, whether it starts
// that file afresh, and which section types make an entry.
struct PagrexTocSwitches
{
    bool gen = false;
    bool reset = false;
    QString file;
    QList<int> sectionTypes;

    bool operator==(const PagrexTocSwitches &other) const
    {
        return gen == other.gen && reset == other.reset && file == other.file
            && sectionTypes == other.sectionTypes;
    }
};
