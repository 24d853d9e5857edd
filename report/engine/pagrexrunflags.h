#pragma once

// What the report object and the director tell an output about the run it
// draws: where the run stands in a batch of reports sharing one document,
// which report of the batch it is, and how the run behaves.
struct PagrexRunFlags
{
    // A batch draws several reports into one document: the first opens
    // the device, the last closes it.
    bool batchMode = false;
    bool firstInBatch = false;
    bool lastInBatch = false;
    int reportNumber = 0;
    bool showPrintDialog = false;
    // One page as long as its content; the report options switch it on.
    bool endless = false;

    bool startsDocument() const { return !batchMode || firstInBatch; }
    bool endsDocument() const { return !batchMode || lastInBatch; }
};
