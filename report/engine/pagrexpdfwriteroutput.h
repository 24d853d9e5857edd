#pragma once

#include "report/engine/pagrexoutput.h"

class QIODevice;
class QPdfWriter;

// Writes PDF through QPdfWriter at a chosen resolution (600 dpi unless set).
class PagrexPdfWriterOutput : public PagrexOutput
{
    Q_OBJECT

public:
    explicit PagrexPdfWriterOutput(const QString &fileName, QObject *parent = nullptr);
    // The device stays its caller's.
    explicit PagrexPdfWriterOutput(QIODevice *device, QObject *parent = nullptr);
    ~PagrexPdfWriterOutput() override;

    QPdfWriter *writer() const { return m_writer; }
    void setDpi(int dpi) { m_dpi = dpi; }
    int dpi() const { return m_dpi; }

    bool setup() override;
    void cleanup() override;
    void begin() override;
    void end() override;
    void newPage() override;
    int resolution() const override;
    void setResolution(int dpi) override;
    QPaintDevice *device() const override;

protected:
    // A new writer on the file, before anything is painted.
    void replaceWriter(const QString &fileName);
    // The report's page, the resolution and the turn, as a printer takes them.
    void configureWriter();

private:
    QPdfWriter *m_writer;
    int m_dpi = 600;
};
