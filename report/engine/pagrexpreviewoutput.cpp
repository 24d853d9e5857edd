#include "report/engine/pagrexpreviewoutput.h"

#include <QBuffer>
#include <QPainter>
#include <QPicture>

PagrexPreviewOutput::PagrexPreviewOutput(QObject *parent)
    : PagrexOutput(parent)
{
    setOutputType(PreviewOutput);
}

PagrexPreviewOutput::~PagrexPreviewOutput()
{
    // A run that never reached end() leaves its painter on the picture.
    if (painter() && painter()->isActive())
        painter()->end();
    delete m_picture;
}

QSizeF PagrexPreviewOutput::pageSize(int n) const
{
    if (n < 1 || n > m_pageSizes.size())
        return QSizeF();
    return m_pageSizes.at(n - 1);
}

bool PagrexPreviewOutput::loadPicture(const QByteArray &bytes, QPicture *picture)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    return picture->load(&buffer);
}

bool PagrexPreviewOutput::setup()
{
    return true;
}

void PagrexPreviewOutput::cleanup()
{
}

void PagrexPreviewOutput::begin()
{
    openPage();
    if (m_lastReportNumber < runFlags().reportNumber) {
        m_reportFirstPages.append(pageCount());
        m_lastReportNumber = runFlags().reportNumber;
    }
}

void PagrexPreviewOutput::newPage()
{
    closePage();
    openPage();
    // The director stops after the output's last page; counting recorded
    // pages here keeps a range's pages coming until the report is done.
    if (pageCount() >= pageSelection().lastPage())
        pageSelection().setLastPage(pageCount() + 1);
}

void PagrexPreviewOutput::end()
{
    closePage();
    deletePainter();
}

void PagrexPreviewOutput::setContentHeight(double mm)
{
    reportOptions().setPageHeight(mm);
}

void PagrexPreviewOutput::openPage()
{
    // newPage() without begin() still records rather than crashing.
    if (!painter())
        setPainter(new QPainter);
    m_picture = new QPicture;
    m_pages.append(QByteArray());
    m_pageSizes.append(reportOptions().pageSize());
    painter()->begin(m_picture);
    applyRotation(painter());
}

void PagrexPreviewOutput::closePage()
{
    if (painter() && painter()->isActive())
        painter()->end();
    if (!m_picture)
        return;
    QBuffer buffer(&m_pages.last());
    buffer.open(QIODevice::WriteOnly);
    m_picture->save(&buffer);
    delete m_picture;
    m_picture = nullptr;
}
