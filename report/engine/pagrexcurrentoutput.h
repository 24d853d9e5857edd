#pragma once

#include <QPointer>

class PagrexOutput;

// The output the report object renders onto. An output is deleted here only
// while its auto-delete flag is on; an output its owner destroys reads as no
// output.
class PagrexCurrentOutput
{
public:
    PagrexCurrentOutput() = default;
    PagrexCurrentOutput(const PagrexCurrentOutput &) = delete;
    PagrexCurrentOutput &operator=(const PagrexCurrentOutput &) = delete;

    PagrexOutput *get() const;
    // With deleteOld, the current output goes first when its auto-delete flag is on.
    void set(PagrexOutput *output, bool deleteOld);
    // Deletes the current output when it is owned and leaves none in either case.
    void release();
    // Deletes and forgets the current output only when it is owned.
    void dropIfOwned();

private:
    QPointer<PagrexOutput> m_output;
};
