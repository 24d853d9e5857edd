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

static void initGridResources()
{
    Q_INIT_RESOURCE(zlxgrid);
}

Grid::Grid(QWidget *pParent)
    : QWidget(pParent), m_pGroupPanel(new GridGroupPanel(this)), m_pTable(new GridTableWidget(this)),
      m_pFooter(nullptr), m_pFilterBar(new GridFilterBar(this)), m_pView(nullptr),
      m_pZoomLabel(new QLabel(this)), m_pZoomTimer(new QTimer(this))
{
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(m_pGroupPanel);
    m_pGroupPanel->hide();
    pLayout->addWidget(m_pTable);
    // The footer must exist before the view applies its sizes to it.
    m_pFooter = new GridFooter(nullptr, m_pTable, this);
    m_pView = new GridTableView(this, m_pTable);
    m_pFooter->setView(m_pView);
    pLayout->addWidget(m_pFooter);
    m_pFooter->hide();
    m_pGroupPanel->setView(m_pView);
    m_pFilterBar->setView(m_pView);
    pLayout->addWidget(m_pFilterBar);

    m_pZoomLabel->setAlignment(Qt::AlignCenter);
    m_pZoomLabel->setAutoFillBackground(true);
    m_pZoomLabel->setFrameShape(QFrame::Box);
    m_pZoomLabel->hide();
    m_pZoomTimer->setSingleShot(true);
    m_pZoomTimer->setInterval(900);
    connect(m_pZoomTimer, &QTimer::timeout, m_pZoomLabel, &QWidget::hide);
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
    m_pTable->setHorizontalScrollBarPolicy(policy);
}

void Grid::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    m_pTable->setVerticalScrollBarPolicy(policy);
}

bool Grid::saveLayout(QIODevice *pDevice, GridLayoutParts parts) const
{
    return GridLayoutDocument::write(m_pView, pDevice, parts);
}

bool Grid::loadLayout(QIODevice *pDevice)
{
    GridLayoutDocument document;
    if (!document.read(pDevice))
        return false;
    document.apply(m_pView);
    return true;
}

void Grid::showZoomOverlay(int percent)
{
    m_pZoomLabel->setText(QStringLiteral("%1 %").arg(percent));
    m_pZoomLabel->adjustSize();
    m_pZoomLabel->resize(m_pZoomLabel->width() + 24, m_pZoomLabel->height() + 12);
    m_pZoomLabel->move((width() - m_pZoomLabel->width()) / 2, (height() - m_pZoomLabel->height()) / 2);
    m_pZoomLabel->raise();
    m_pZoomLabel->show();
    m_pZoomTimer->start();
}
