/*
 * Builds a frameless top-level window whose margins carry a painted shadow and whose side and
 * bottom edges resize it. The constructor creates the title bar, the content and the nested
 * layouts before it lets the title bar restore size and state, which needs those layouts.
 * Afterwards hover moves drive the resizing: with no left press they choose edge zones and cursor,
 * and during one they change the geometry by the zones chosen last. The destructor stores size and
 * maximised flag under the keys the title bar reads at start-up.
 */
#include "widgets/zlxmainwindow.h"

#include "widgets/zlxeventfilters.h"
#include "widgets/zlxmainwindowtitlebar.h"
#include "platform/zlcsettings.h"

#include <QFile>
#include <QHoverEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this helper sits at global scope.
static void initFrameResources()
{
    Q_INIT_RESOURCE(zlxframe);
}

namespace {
constexpr int kNormalMargin = 5;
constexpr int kEdgeZone = 5;
// The content's drop shadow: colour, strength, blur radius and offset.
constexpr int kShadowGrey = 150;
constexpr int kShadowAlpha = 50;
constexpr double kShadowBlurRadius = 10.0;
constexpr int kShadowOffset = 2;
} // namespace

ZlxMainWindow::ZlxMainWindow(const ContentFactory &createContent, QWidget *parent)
    : QFrame(parent)
{
    initFrameResources();
    setObjectName(QStringLiteral("ZlxMainWindow"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);
    // event() depends on the HoverMove events that this attribute turns on.
    setAttribute(Qt::WA_Hover);
    setWindowIcon(QIcon(QStringLiteral(":/logo/zqmico.png")));
    installEventFilter(new ZlxEventFilters(this));
    loadStyleSheet();
    buildLayouts(createContent);
    addDropShadow();
    m_pTitleBar->OnInitialResizeWindow();
}

ZlxMainWindow::~ZlxMainWindow()
{
    QSettings settings = ZlcSettings::store();
    settings.setValue(QStringLiteral("zlxmainwin/size"), size());
    settings.setValue(QStringLiteral("zlxmainwin/maximized"), m_pTitleBar->isMaximized());
    settings.sync();
}

void ZlxMainWindow::loadStyleSheet()
{
    QFile sheet(QStringLiteral(":/stls/zlcblue_win.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void ZlxMainWindow::buildLayouts(const ContentFactory &createContent)
{
    m_pTitleBar = new ZlxMainWindowTitleBar(this);
    // The factory is handed the menu bar, so the title bar has to exist before this call; an empty
    // factory gives a blank widget.
    m_pContent = createContent ? createContent(m_pTitleBar->menuBar(), this) : new QWidget(this);

    m_pContentWidget = new QWidget(this);
    m_pContentWidget->setObjectName(QStringLiteral("ContentWidget"));
    m_pContentWidget->setStyleSheet(
        QStringLiteral(" QWidget#ContentWidget { background-color: white; border: 1px solid #0063B1; }"));
    auto *contentLayout = new QVBoxLayout(m_pContentWidget);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // Adding the two widgets here makes them children of m_pContentWidget, so the title bar
    // reaches the frame through its stored pointer, not through its parent.
    contentLayout->addWidget(m_pTitleBar);
    contentLayout->addWidget(m_pContent);

    m_pOuterLayout = new QVBoxLayout(this);
    m_pOuterLayout->setContentsMargins(kNormalMargin, kNormalMargin, kNormalMargin, kNormalMargin);
    m_pOuterLayout->setSpacing(0);
    m_pOuterLayout->addWidget(m_pContentWidget);
}

void ZlxMainWindow::addDropShadow()
{
    // The shadow is painted by the frame beneath the content, not by a
    // graphics effect on it: an effect renders and blurs the whole window
    // again for every repaint of any child, a blinking text cursor included,
    // which kept an idle window busy.
    update();
}

QImage ZlxMainWindow::shadowImage() const
{
    const QRect content = m_pContentWidget->geometry();
    if (m_shadowFor == content && m_shadow.size() == size())
        return m_shadow;
    m_shadowFor = content;
    m_shadow = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_shadow.fill(Qt::transparent);
    // A Gaussian fall-off from the edges of the offset rectangle; only the
    // margins outside the content show.
    const QRect cast = content.translated(kShadowOffset, kShadowOffset);
    const double sigma = kShadowBlurRadius / 2.0;
    for (int y = 0; y < m_shadow.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_shadow.scanLine(y));
        for (int x = 0; x < m_shadow.width(); ++x) {
            if (content.contains(x, y))
                continue;
            const int dx = qMax(0, qMax(cast.left() - x, x - cast.right()));
            const int dy = qMax(0, qMax(cast.top() - y, y - cast.bottom()));
            const double d2 = double(dx * dx + dy * dy);
            // Sigma is 5, so alpha is 50 at distance 0 and 42 at distance 3 (50 * exp(-9/50)).
            // With the offset of 2, the pixel just left of the content is 3 away from the cast
            // rectangle, the one just right of it 0.
            const int alpha = qRound(kShadowAlpha * std::exp(-d2 / (2.0 * sigma * sigma)));
            line[x] = qPremultiply(qRgba(kShadowGrey, kShadowGrey, kShadowGrey, alpha));
        }
    }
    return m_shadow;
}

void ZlxMainWindow::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_pOuterLayout->contentsMargins().left() == 0)
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, shadowImage());
}

void ZlxMainWindow::setOuterMargins(int nMargin)
{
    m_pOuterLayout->setContentsMargins(nMargin, nMargin, nMargin, nMargin);
}

bool ZlxMainWindow::event(QEvent *event)
{
    // The zones are left alone while the button is down, so a drag keeps the edge it began with
    // even when the pointer leaves the zone.
    if (event->type() == QEvent::HoverMove) {
        auto *hover = static_cast<QHoverEvent *>(event);
        if (m_bPressed)
            resizeByEdges(hover->oldPos(), hover->pos());
        else
            updateEdgeZones(hover->pos());
    }
    return QFrame::event(event);
}

// Each zone is 11 pixels deep: in a frame 1366 wide, x 0 to 10 is the left zone and 1355 to 1365
// the right. The side zones apply only below the title bar's height, and a corner is simply two
// zones at once.
void ZlxMainWindow::updateEdgeZones(const QPoint &pos)
{
    const QRect r = rect();
    const int titleHeight = m_pTitleBar->height();
    m_bLeftZone = qAbs(pos.x() - r.left() - kEdgeZone) <= kEdgeZone && pos.y() > titleHeight;
    m_bRightZone = qAbs(pos.x() - r.right() + kEdgeZone) <= kEdgeZone && pos.y() > titleHeight;
    m_bBottomZone = qAbs(pos.y() - r.bottom() + kEdgeZone) <= kEdgeZone;

    if (m_bLeftZone && m_bBottomZone)
        setCursor(Qt::SizeBDiagCursor);
    else if (m_bRightZone && m_bBottomZone)
        setCursor(Qt::SizeFDiagCursor);
    else if (m_bLeftZone || m_bRightZone)
        setCursor(Qt::SizeHorCursor);
    else if (m_bBottomZone)
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::ArrowCursor);
    m_lastSize = size();
}

void ZlxMainWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_bPressed = true;
        // The pointer's distance from the grabbed edge is kept for resizeByEdges: a press at x 4
        // in the left zone stores 4.
        const QPoint pos = event->pos();
        if (m_bLeftZone)
            m_nHorizontalDistance = pos.x();
        else if (m_bRightZone)
            m_nHorizontalDistance = width() - pos.x();
        if (m_bBottomZone)
            m_nVerticalDistance = height() - pos.y();
    }
    QFrame::mousePressEvent(event);
}

void ZlxMainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_bPressed = false;
    QFrame::mouseReleaseEvent(event);
}

void ZlxMainWindow::resizeByEdges(const QPoint &oldPos, const QPoint &pos)
{
    QRect g = geometry();
    int dx = pos.x() - oldPos.x();
    int dy = pos.y() - oldPos.y();
    if (m_bLeftZone) {
        // An outward move must not widen the window until the pointer is back at the point where
        // it took hold. With a stored distance of 4, a move from x 10 to 7 gives 0, and one from
        // 10 to 2 gives -2.
        if (dx < 0 && m_nHorizontalDistance < oldPos.x())
            dx = qMin(pos.x() - m_nHorizontalDistance, 0);
        // Stops at the minimum width: at 1370 wide with a minimum of 1366, a move of 10 becomes 4.
        // Otherwise setGeometry would hold the width and push the window to the right.
        if (dx > 0 && g.width() - dx < minimumWidth())
            dx = g.width() - minimumWidth();
        g.setLeft(g.left() + dx);
    }
    if (m_bRightZone) {
        if (dx > 0 && m_nHorizontalDistance < width() - pos.x())
            dx = qMax(dx + pos.x() + m_nHorizontalDistance - width(), 0);
        g.setRight(g.right() + dx);
    }
    if (m_bBottomZone) {
        if (dy > 0 && m_nVerticalDistance < height() - pos.y())
            dy = qMax(dy + pos.y() + m_nVerticalDistance - height(), 0);
        g.setBottom(g.bottom() + dy);
    }
    setGeometry(g);
}
