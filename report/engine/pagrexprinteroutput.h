#pragma once

#include "report/engine/pagrexoutput.h"

#include <QPageLayout>

class QPagedPaintDevice;
class QPrinter;
class QPrinterInfo;

// Paints report pages on a QPrinter, after the print dialog when asked for.
// A batch of reports goes into one print job: the painter opens with the
// first report and ends with the last.
class PagrexPrinterOutput : public PagrexOutput
{
    Q_OBJECT

public:
    // Printer modes: 0 screen resolution, 1 printer resolution, other values high resolution.
    explicit PagrexPrinterOutput(QObject *parent = nullptr);
    PagrexPrinterOutput(int printerMode, int dpi, QObject *parent = nullptr);
    ~PagrexPrinterOutput() override;

    QPrinter *printer() const { return m_printer; }
    bool dialogDone() const { return m_dialogDone; }

    void setCopies(int copies) override;
    bool setup() override;
    void cleanup() override;
    void begin() override;
    void end() override;
    void newPage() override;
    int resolution() const override;
    void setResolution(int dpi) override;
    QPaintDevice *device() const override;
    void setContentHeight(double mm) override;

    virtual QPrinter *createPrinter(const QPrinterInfo &info, int printerMode, int dpi);
    virtual QPrinter *createPrinter(int printerMode, int dpi);
    virtual void configurePrinter();
    virtual void customizePrinter(QPrinter *printer);
    virtual void adjustOrientation(QPagedPaintDevice *device);

    // The report's page size ids against the toolkit's, the same table both ways.
    static int toolkitPageSizeId(int id);
    static int reportPageSizeId(int toolkitId);
    // The page of the report options as the toolkit takes it: a custom size
    // is given upright, with the orientation turning it.
    static QPageSize pageSizeOf(const PagrexReportOptions &options);
    static QPageLayout::Orientation orientationOf(const PagrexReportOptions &options);
    // An endless report's one page: the device's width, mm high.
    static void setContentHeightOf(QPagedPaintDevice *device, double mm);

protected:
    // Opens the painter for the first report of a job, or starts a new sheet
    // for a later one in a batch after something was painted.
    void beginOnDevice(QPaintDevice *device, bool customize);
    // True when the job ended here.
    bool endOnDevice();

private:
    bool runPrintDialog();
    void takeDialogChoices();

    QPrinter *m_printer = nullptr;
    bool m_dialogDone = false;
};
