#pragma once

#include "report/engine/pagrexoutput.h"

#include <QImage>
#include <QList>
#include <QSize>

// Renders every page into an image and saves one file per page, named
// after the output file with "_p<n>" before the suffix, which also names
// the format: out/sheet.final.png gives out/sheet_p1.png, out/sheet_p2.png …
// An endless report becomes one image under the output file name itself,
// as high as its content plus the bottom margin.
class PagrexImageOutput : public PagrexOutput
{
    Q_OBJECT

public:
    // Height of an endless page while its content height is unknown.
    static constexpr int kEndlessPageHeight = 20000;

    explicit PagrexImageOutput(QObject *parent = nullptr);
    ~PagrexImageOutput() override;

    bool setup() override;
    void cleanup() override;
    void begin() override;
    void newPage() override;
    void end() override;
    // The first pass of an endless report measured its content: the page
    // image needs no more than that and the bottom margin.
    void setContentHeight(double mm) override;

private:
    int pageHeightPixels() const;
    void saveEndlessImage();
    void savePages();

    QImage::Format m_format = QImage::Format_RGB32;
    QSize m_pageSize;
    QList<QImage> m_pages;
    double m_contentHeight = -1;
    int m_savedPages = 0;
};
