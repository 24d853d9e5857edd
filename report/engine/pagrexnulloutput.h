#pragma once

#include "report/engine/pagrexoutput.h"

// The output of the first pass of a double-pass report: it paints nothing
// and outputs no page, but lends the real output's resolution and device so
// that pages are laid out exactly as in the second pass.
class PagrexNullOutput : public PagrexOutput
{
    Q_OBJECT

public:
    // The wrapped output stays its caller's.
    explicit PagrexNullOutput(PagrexOutput *wrapped, QObject *parent = nullptr);

    bool setup() override;
    void cleanup() override;
    void begin() override;
    void end() override;
    void newPage() override;
    void renderItem(PagrexItem *item, const QRectF &rect) override;
    QPaintDevice *device() const override;

    PagrexOutput *wrappedOutput() const { return m_wrapped; }

private:
    PagrexOutput *m_wrapped;
};
