#pragma once

#include <QFlags>

// Named settings of the grid component. Where older call sites pass bare
// numbers, they are translated once, through gridEditTriggersFromKitValue().

enum class GridEditorKind {
    Text,
    Memo,
    Numeric,
    ComboBox,
    Lookup,
    CheckBox,
    Date,
    DateTime,
    Delegate
};

// How an editor may be opened. Standard leaves out single clicks and typing on
// purpose: edits go to the database at once, and a stray click or key must
// not start one.
enum class GridEditTrigger {
    NoTrigger = 0x00,
    Click = 0x01,        // any click on the cell
    ClickFocused = 0x02, // a click on the cell that already has the focus
    DoubleClick = 0x04,
    EditKey = 0x08,      // F2 or Enter (Space on a check box)
    TypeToEdit = 0x10,   // a printable key opens the editor with that character
    Standard = 0x04 | 0x08,
    AnyTrigger = 0x1F
};
Q_DECLARE_FLAGS(GridEditTriggers, GridEditTrigger)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridEditTriggers)

// Translates the activation numbers of older configuration code: 0x3FF
// (any activation) and anything with more than the double-click/edit-key
// bits means AnyTrigger, everything else (48, 3, ...) means Standard.
GridEditTriggers gridEditTriggersFromKitValue(int value);

enum class GridSelectionPolicy { SingleRow, MultiRow };

enum class GridSelectMode { Replace, Add, Toggle };

enum class GridSortOrder { None, Ascending, Descending };

enum class GridSummary { None, Count };

enum class GridPinSide { None, Left, Right };

// Where a column shows its cell button.
enum class GridCellButton { None, FocusedRow, Always };

enum class GridLayoutPart {
    Columns = 0x01,  // order and visibility
    Widths = 0x02,
    Sorting = 0x04,
    Grouping = 0x08,
    Pinning = 0x10,
    Zoom = 0x20,
    All = 0x3F
};
Q_DECLARE_FLAGS(GridLayoutParts, GridLayoutPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridLayoutParts)
