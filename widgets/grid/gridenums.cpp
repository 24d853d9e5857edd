#include "widgets/grid/gridenums.h"

GridEditTriggers gridEditTriggersFromKitValue(int value)
{
    // The old activation bits beyond the double-click and edit-key pair
    // (48) only ever came together as "any activation".
    if (value == 0)
        return GridEditTrigger::NoTrigger;
    if (value == 0x3FF || (value & ~0x3F) != 0)
        return GridEditTrigger::AnyTrigger;
    return GridEditTrigger::Standard;
}
