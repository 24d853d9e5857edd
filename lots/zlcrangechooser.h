#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

// How the lots dialogs ask the user for a UnitID range to place units in:
// the range selector dialog, or whatever a test puts in its place.
class ZlcRangeChooser
{
public:
    // True, and the range's first free UnitID, when the user accepted a
    // range with room for nUnitCount units.
    using Chooser = std::function<bool(QWidget *pParent, int nUnitCount, quint32 &nFirstFreeUnitId)>;

    static bool choose(QWidget *pParent, int nUnitCount, quint32 &nFirstFreeUnitId);
    // Replaces the range selector dialog; an empty chooser brings it back.
    static void setChooser(const Chooser &chooser);
};
