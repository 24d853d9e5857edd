#pragma once

#include "report/engine/pagrexoutput.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>

class QPicture;

// Records every page a run paints as a serialised picture with its size in
// millimetres, so the preview window can show and print the pages later
// without running the report again. A batch (or forced copies) appends to
// the same lists; reportFirstPages() marks where each report starts.
class PagrexPreviewOutput : public PagrexOutput
{
    Q_OBJECT

public:
    explicit PagrexPreviewOutput(QObject *parent = nullptr);
    ~PagrexPreviewOutput() override;

    const QList<QByteArray> &pages() const { return m_pages; }
    int pageCount() const { return m_pages.size(); }
    // 1-based; an empty size outside 1 to pageCount().
    QSizeF pageSize(int n) const;
    // 1-based first page of each recorded report.
    const QList<int> &reportFirstPages() const { return m_reportFirstPages; }

    // Turns stored page bytes back into a picture; false for damaged bytes.
    static bool loadPicture(const QByteArray &bytes, QPicture *picture);

    bool setup() override;
    void cleanup() override;
    void begin() override;
    void newPage() override;
    void end() override;
    void setContentHeight(double mm) override;

private:
    void openPage();
    void closePage();

    int m_lastReportNumber = 0;
    QPicture *m_picture = nullptr;
    QList<QByteArray> m_pages;
    QList<QSizeF> m_pageSizes;
    QList<int> m_reportFirstPages;
};
