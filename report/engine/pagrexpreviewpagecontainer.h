#pragma once

#include <QList>
#include <QWidget>

class PagrexPreviewOutput;
class PagrexPreviewPage;

// Holds the page widgets of a preview and lays them out: one page (single),
// two side by side (double), or every page one below the other (continuous).
// Single and double mode reuse their one or two widgets for every page shown.
class PagrexPreviewPageContainer : public QWidget
{
    Q_OBJECT

public:
    enum ViewMode { SingleView = 0, DoubleView = 1, ContinuousView = 2 };

    explicit PagrexPreviewPageContainer(QWidget *parent = nullptr);

    // Not owned.
    void setOutput(PagrexPreviewOutput *output);
    PagrexPreviewOutput *output() const { return m_output; }
    void setViewMode(int mode);
    int viewMode() const { return m_viewMode; }
    void setScale(double scale);
    double scale() const { return m_scale; }
    // Single and double mode: the widgets show pages from firstPage on.
    void setCurrentPage(int firstPage);
    // 0-based; null when there is no such widget.
    PagrexPreviewPage *pageWidget(int index) const;
    int pageWidgetCount() const { return m_pages.size(); }
    void layoutPages();

private:
    void rebuildPages(bool layout);
    void showPageIn(PagrexPreviewPage *widget, int page);
    void layoutSingle();
    void layoutDouble();
    void layoutContinuous();

    int m_leftMargin = 20;
    int m_rightMargin = 20;
    int m_topMargin = 10;
    int m_bottomMargin = 10;
    int m_spacing = 10;
    int m_viewMode = SingleView;
    double m_scale = 1.0;
    QList<PagrexPreviewPage *> m_pages;
    PagrexPreviewOutput *m_output = nullptr;
};
