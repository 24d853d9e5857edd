#pragma once

#include "report/engine/pagrexprinteroutput.h"

#include <QPointer>

class QPrintPreviewDialog;
class Pagrex;

// The printer output driven by the toolkit's print-preview dialog: every
// page request of the dialog runs the report object into this output.
class PagrexQtPreviewOutput : public PagrexPrinterOutput
{
    Q_OBJECT

public:
    PagrexQtPreviewOutput(bool createDialog, int printerMode, int dpi, QObject *parent = nullptr);
    ~PagrexQtPreviewOutput() override;

    void setReport(Pagrex *report) { m_report = report; }
    Pagrex *report() const { return m_report; }
    QPrintPreviewDialog *dialog() const { return m_dialog; }
    bool setup() override;

    static const char *const kGeometryKey;

public slots:
    void printPreview(QPrinter *printer);

private:
    QPrintPreviewDialog *m_dialog = nullptr;
    bool m_ownDialog = true;
    QPointer<Pagrex> m_report;
    int m_nextCopies = 1;
};
