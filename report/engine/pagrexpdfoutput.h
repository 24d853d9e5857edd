#pragma once

#include "report/engine/pagrexprinteroutput.h"

// The printer output writing a file in the printer's PDF format; it never
// shows the print dialog.
class PagrexPdfOutput : public PagrexPrinterOutput
{
    Q_OBJECT

public:
    // outputFormat is the printer's output format; 1 is PDF.
    PagrexPdfOutput(int printerMode, int dpi, int outputFormat, QObject *parent = nullptr);

    void setFileName(const QString &fileName) override;
    int outputFormat() const { return m_outputFormat; }

private:
    int m_outputFormat;
};
