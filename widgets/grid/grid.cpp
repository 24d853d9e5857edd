/*
 * Builds the grid widget from its parts, stacks them in one layout and forwards calls to them. The
 * parts are children of the widget, and one struct holds plain pointers to them. Construction
 * order matters: the footer is built on the table, the view comes after both, and the footer,
 * group panel and filter bar are handed the view last.
 */
#include "widgets/grid/grid.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/grid/gridfilterbar_p.h"
#include "widgets/grid/gridfooter_p.h"
#include "widgets/grid/gridgrouppanel_p.h"
#include "widgets/grid/gridlayoutdocument_p.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/gridtablewidget_p.h"

namespace {

// How long the zoom factor stays on screen after a change.
constexpr int kZoomOverlayMs = 900;

} // namespace

struct Grid::Parts
{
    GridGroupPanel *pGroupPanel = nullptr;
    GridTableWidget *pTable = nullptr;
    GridFooter *pFooter = nullptr;
    GridFilterBar *pFilterBar = nullptr;
    GridTableView *pView = nullptr;
    QLabel *pZoomLabel = nullptr;
    QTimer *pZoomTimer = nullptr;
};

static void initGridResources()
{
    // The macro declares an external function and cannot be used inside a namespace, so this
    // wrapper must stay outside the anonymous one above.
    Q_INIT_RESOURCE(zlxgrid);
}

Grid::Grid(QWidget *pParent) : QWidget(pParent), m_parts(new Parts)
{
    Parts &p = *m_parts;
    p.pGroupPanel = new GridGroupPanel(this);
    p.pTable = new GridTableWidget(this);
    p.pFilterBar = new GridFilterBar(this);
    p.pZoomLabel = new QLabel(this);
    p.pZoomTimer = new QTimer(this);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(p.pGroupPanel);
    p.pGroupPanel->hide();
    pLayout->addWidget(p.pTable);
    // The footer must exist before the view applies its sizes to it.
    p.pFooter = new GridFooter(nullptr, p.pTable, this);
    p.pView = new GridTableView(this, p.pTable);
    // The footer was built with a null view and paints nothing until it gets one here.
    p.pFooter->setView(p.pView);
    pLayout->addWidget(p.pFooter);
    p.pFooter->hide();
    p.pGroupPanel->setView(p.pView);
    p.pFilterBar->setView(p.pView);
    pLayout->addWidget(p.pFilterBar);

    p.pZoomLabel->setAlignment(Qt::AlignCenter);
    p.pZoomLabel->setAutoFillBackground(true);
    p.pZoomLabel->setFrameShape(QFrame::Box);
    p.pZoomLabel->hide();
    p.pZoomTimer->setSingleShot(true);
    p.pZoomTimer->setInterval(kZoomOverlayMs);
    connect(p.pZoomTimer, &QTimer::timeout, p.pZoomLabel, &QWidget::hide);
}

// Deleting a child takes it out of children(), so the loop keeps removing the first one until the
// list is empty. Left to QWidget's destructor, the children would go only after m_parts was
// destroyed.
Grid::~Grid()
{
    // The view, the table and their header reach the footer and the panels
    // through the parts while they close: the children go here, in the
    // order they came, while the parts still name them.
    while (!children().isEmpty())
        delete children().constFirst();
}

GridTableView *Grid::tableView() const
{
    return m_parts->pView;
}

GridGroupPanel *Grid::groupPanel() const
{
    return m_parts->pGroupPanel;
}

GridFooter *Grid::footer() const
{
    return m_parts->pFooter;
}

GridFilterBar *Grid::filterBar() const
{
    return m_parts->pFilterBar;
}

void Grid::initResources()
{
    initGridResources();
}

void Grid::setViewType(ViewType)
{
}

void Grid::setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    m_parts->pTable->setHorizontalScrollBarPolicy(policy);
}

void Grid::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    m_parts->pTable->setVerticalScrollBarPolicy(policy);
}

bool Grid::saveLayout(QIODevice *pDevice, GridLayoutParts parts) const
{
    return GridLayoutDocument::write(m_parts->pView, pDevice, parts);
}

// Reads into a local document and touches the view only once read() has succeeded.
bool Grid::loadLayout(QIODevice *pDevice)
{
    GridLayoutDocument document;
    if (!document.read(pDevice))
        return false;
    document.apply(m_parts->pView);
    return true;
}

void Grid::showZoomOverlay(int percent)
{
    QLabel *pLabel = m_parts->pZoomLabel;
    pLabel->setText(QStringLiteral("%1 %").arg(percent));
    pLabel->adjustSize();
    // The text is centred, so this adds 12 pixels on the left and right and 6 above and below. The
    // move must follow, as it centres the final size.
    pLabel->resize(pLabel->width() + 24, pLabel->height() + 12);
    pLabel->move((width() - pLabel->width()) / 2, (height() - pLabel->height()) / 2);
    pLabel->raise();
    pLabel->show();
    // Starting a running timer begins its 900 ms anew, so a run of zoom steps keeps the label up
    // until 900 ms after the last.
    m_parts->pZoomTimer->start();
}
