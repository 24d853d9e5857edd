#pragma once

#include "report/engine/pagrexoutput.h"

#include <QByteArray>
#include <QBuffer>
#include <QSize>

class QSvgGenerator;

// Writes every page of a run as its own SVG file at 96 dpi, named after
// the output file with "_p<n>" before the suffix: out/report.svg gives
// out/report_p1.svg, out/report_p2.svg … Each page starts as a white sheet
// with a thin black frame and carries the report name as its title.
class PagrexSvgOutput : public PagrexOutput
{
    Q_OBJECT

public:
    explicit PagrexSvgOutput(QObject *parent = nullptr);
    ~PagrexSvgOutput() override;

    bool setup() override;
    void cleanup() override;
    void begin() override;
    void newPage() override;
    void end() override;

private:
    void openPage();
    // Completes the page being drawn and writes it to its file.
    void closePage();

    QSvgGenerator *m_generator = nullptr;
    QBuffer m_pageBytes;
    int m_pageCounter = 0;
    int m_openPage = 0;
};
