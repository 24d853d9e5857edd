#pragma once

#include "report/engine/pagrexpdfwriteroutput.h"

// The PDF file output of the runs that write a file: pages go straight into
// a QPdfWriter at the resolution a printer in the chosen mode would have,
// without loading the print system. It never shows a dialog.
class PagrexPdfOutput : public PagrexPdfWriterOutput
{
    Q_OBJECT

public:
    // Printer modes as the printer output's; a dpi above 0 overrides the
    // mode. outputFormat is kept for callers that ask; 1 is PDF.
    PagrexPdfOutput(int printerMode, int dpi, int outputFormat, QObject *parent = nullptr);

    void setFileName(const QString &fileName) override;
    bool setup() override;
    void setContentHeight(double mm) override;
    int outputFormat() const { return m_outputFormat; }

    // What a printer in PDF mode resolves: 1200 dpi at high resolution,
    // 72 at printer resolution, the screen's at screen resolution.
    static int printerModeDpi(int printerMode);

private:
    int m_outputFormat;
};
