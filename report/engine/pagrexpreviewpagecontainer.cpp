/*
 * Keeps the page widgets in step with the output, the view mode and the zoom. A new output or mode
 * deletes the widgets and builds fresh ones from page 1 at scale 1.0; paging in single and double
 * mode only refills those already there. No Qt layout is involved: positions and the container's
 * own size are worked out by hand, so a change of page size or scale must be followed by
 * layoutPages().
 */
#include "report/engine/pagrexpreviewpagecontainer.h"

#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewpage.h"

PagrexPreviewPageContainer::PagrexPreviewPageContainer(QWidget *parent)
    : QWidget(parent)
{
}

void PagrexPreviewPageContainer::setOutput(PagrexPreviewOutput *output)
{
    if (output == m_output)
        return;
    m_output = output;
    rebuildPages(true);
}

void PagrexPreviewPageContainer::setViewMode(int mode)
{
    if (mode == m_viewMode)
        return;
    m_viewMode = mode;
    // rebuildPages() resets the scale to 1.0, so it is saved first. setScale() does the layout
    // itself, and only an unchanged 1.0 needs the direct call.
    const double kept = m_scale;
    rebuildPages(false);
    if (kept != 1.0)
        setScale(kept);
    else
        layoutPages();
}

void PagrexPreviewPageContainer::setScale(double scale)
{
    if (m_pages.isEmpty() || scale == m_scale)
        return;
    for (PagrexPreviewPage *page : qAsConst(m_pages))
        page->setScale(scale);
    // Read back because the widgets bound the value: asking for 8.0 stores 7.0.
    m_scale = m_pages.first()->scale();
    layoutPages();
}

void PagrexPreviewPageContainer::setCurrentPage(int firstPage)
{
    if (m_viewMode == ContinuousView)
        return;
    for (int i = 0; i < m_pages.size(); ++i) {
        showPageIn(m_pages.at(i), firstPage + i);
        // A page of the same size causes no resize, and setPictureData() does not repaint, so the
        // update is needed.
        m_pages.at(i)->update();
    }
}

PagrexPreviewPage *PagrexPreviewPageContainer::pageWidget(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

void PagrexPreviewPageContainer::showPageIn(PagrexPreviewPage *widget, int page)
{
    if (!m_output || page < 1 || page > m_output->pageCount()) {
        widget->setPictureData(QByteArray());
        widget->hide();
        return;
    }
    widget->setPageSize(m_output->pageSize(page));
    widget->setPictureData(m_output->pages().at(page - 1));
    widget->show();
}

void PagrexPreviewPageContainer::rebuildPages(bool layout)
{
    qDeleteAll(m_pages);
    m_pages.clear();
    m_scale = 1.0;
    if (!m_output)
        return;
    int count = m_viewMode == SingleView ? 1 : m_viewMode == DoubleView ? 2 : m_output->pageCount();
    // With one page, double mode gets one widget; with five, the three modes get 1, 2 and 5.
    count = qMin(count, m_output->pageCount());
    for (int i = 0; i < count; ++i) {
        auto *page = new PagrexPreviewPage(this);
        m_pages.append(page);
        showPageIn(page, i + 1);
    }
    if (layout)
        layoutPages();
}

void PagrexPreviewPageContainer::layoutPages()
{
    if (m_pages.isEmpty())
        return;
    if (m_viewMode == SingleView)
        layoutSingle();
    else if (m_viewMode == DoubleView)
        layoutDouble();
    else
        layoutContinuous();
}

void PagrexPreviewPageContainer::layoutSingle()
{
    PagrexPreviewPage *page = m_pages.first();
    resize(page->width() + m_leftMargin + m_rightMargin, page->height() + m_topMargin + m_bottomMargin);
    page->move(m_leftMargin, m_topMargin);
}

void PagrexPreviewPageContainer::layoutDouble()
{
    int x = m_leftMargin;
    int tallest = 0;
    for (PagrexPreviewPage *page : qAsConst(m_pages)) {
        page->move(x, m_topMargin);
        x += page->width() + m_spacing;
        tallest = qMax(tallest, page->height());
    }
    // x already includes the spacing after the last page: two pages 100 wide give 20 + 110 + 110 +
    // 20 = 260. A widget hidden past the last page still counts with its former size.
    resize(x + m_rightMargin, tallest + m_topMargin + m_bottomMargin);
}

void PagrexPreviewPageContainer::layoutContinuous()
{
    int y = m_topMargin;
    int widest = 0;
    for (PagrexPreviewPage *page : qAsConst(m_pages)) {
        page->move(m_leftMargin, y);
        y += page->height() + m_spacing;
        widest = qMax(widest, page->width());
    }
    resize(widest + m_leftMargin + m_rightMargin, y + m_bottomMargin);
}
