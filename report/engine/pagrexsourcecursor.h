#pragma once

// Where a data source stands among its rows. The source keeps it as it
// opens, closes and moves; only the run marks it available.
struct PagrexSourceCursor
{
    bool opened = false;
    // Whether the source still has a current row for the run.
    bool available = true;
    int row = 0;
    bool atBegin = false;
    bool atEnd = false;
};
