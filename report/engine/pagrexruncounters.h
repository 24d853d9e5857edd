#pragma once

// What a run counts and the evaluator reads: the pages of this report and
// of the whole batch, the reports of the batch, the copies, and the rows of
// the current detail.
struct PagrexRunCounters
{
    int pageNumber = 0;
    // Goes on counting across the reports of a batch.
    int globalPageNumber = 0;
    // Known only on the second of two passes; 0 otherwise.
    int pageCount = 0;
    int reportNumber = 1;
    int reportCount = 1;
    int forcedCopies = 1;
    int currentCopy = 0;
    // Rows of the current detail, from 0.
    int rowCounter = 0;

    // Before the first run of a batch.
    void resetPages()
    {
        pageNumber = 0;
        globalPageNumber = 0;
    }
};
