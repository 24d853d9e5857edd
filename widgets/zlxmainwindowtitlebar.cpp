/*
 * Lays out the menu bar, logo and window buttons in one strip and carries out moving, minimising,
 * maximising and restoring for the frame. The button images come from style sheet templates filled
 * with a prefix, and the sheets must be built before the buttons that use them. Once the saved
 * state is applied at start-up, m_bMaximized decides which way the maximise button and a double
 * click switch, which image that button shows and whether a drag moves the frame. The frame reads
 * the same flag when it saves its settings.
 */
#include "widgets/zlxmainwindowtitlebar.h"

#include "widgets/zlxmainwindow.h"
#include "platform/zlcsettings.h"
#include "widgets/zlxteardown.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QToolButton>

namespace {
constexpr int kTitleHeight = 38;
// Has to equal the margin the frame starts with, or restoring would change the room for the
// shadow.
constexpr int kNormalMargin = 5;
constexpr int kMaxWidgetSize = 16777215;

const char kCloseSheet[] =
    "QToolButton#ZlxBtnClose { background-color: transparent; border: 0px; image: url(:/%1-close-normal.png); } "
    "QToolButton#ZlxBtnClose:hover { background-color: transparent; border: 0px; image: url(:/%1-close-hover.png); } "
    "QToolButton#ZlxBtnClose:pressed { background-color: transparent; border: 0px; image: url(:/%1-close-pressed.png); }";
const char kMinimizeSheet[] =
    "QToolButton#ZlxBtnMin { border: none; image: url(:/%1-minimize-normal.png); } "
    "QToolButton#ZlxBtnMin:hover { border: none; image: url(:/%1-minimize-hover.png); } "
    "QToolButton#ZlxBtnMin:pressed { border: none; image: url(:/%1-minimize-pressed.png); }";
} // namespace

struct ZlxMainWindowTitleBar::Form
{
    QMenuBar *pMenuBar = nullptr;
    QLabel *pLogo = nullptr;
    QToolButton *pBtnMin = nullptr;
    QToolButton *pBtnMax = nullptr;
    QToolButton *pBtnClose = nullptr;
};

ZlxMainWindowTitleBar::ZlxMainWindowTitleBar(ZlxMainWindow *pFrame)
    : QFrame(pFrame)
    , m_pFrame(pFrame)
    , m_form(new Form)
{
    setObjectName(QStringLiteral("ZlxMainWindowTitleBar"));
    setFixedHeight(kTitleHeight);
    buildStyleSheets(QStringLiteral("a"));
    buildWidgets();
}

ZlxMainWindowTitleBar::~ZlxMainWindowTitleBar()
{
    ZlxTeardown::deleteChildren(this);
}

QMenuBar *ZlxMainWindowTitleBar::menuBar() const
{
    return m_form->pMenuBar;
}

// The close sheet is the pattern for the maximise and restore sheets: selector and image name are
// swapped while %1 is still open, so with prefix "a" the hover image becomes
// :/a-maximize-hover.png. replace() works in place, hence the copies.
void ZlxMainWindowTitleBar::buildStyleSheets(const QString &sPrefix)
{
    const QString close = QLatin1String(kCloseSheet);
    m_sCloseSheet = close.arg(sPrefix);
    m_sMinimizeSheet = QString::fromLatin1(kMinimizeSheet).arg(sPrefix);
    const QString maxButton = QString(close).replace(QLatin1String("QToolButton#ZlxBtnClose"),
                                                     QLatin1String("QToolButton#ZlxBtnMax"));
    m_sMaximizeSheet = QString(maxButton).replace(QLatin1String("-close-"), QLatin1String("-maximize-")).arg(sPrefix);
    m_sRestoreSheet = QString(maxButton).replace(QLatin1String("-close-"), QLatin1String("-restore-")).arg(sPrefix);
}

// The name has to match the selector in the sheet, or the button shows no image.
QToolButton *ZlxMainWindowTitleBar::createButton(const QString &sName, const QString &sStyleSheet)
{
    auto *button = new QToolButton(this);
    button->setObjectName(sName);
    button->setAutoRaise(true);
    button->setIconSize(QSize(46, kTitleHeight));
    button->setFixedSize(46, kTitleHeight);
    button->setStyleSheet(sStyleSheet);
    return button;
}

void ZlxMainWindowTitleBar::buildWidgets()
{
    Form &f = *m_form;
    f.pMenuBar = new QMenuBar(this);
    f.pMenuBar->setObjectName(QStringLiteral("ZlxMainMenuBar"));
    f.pMenuBar->setMinimumSize(80, 20);
    // Keeps the menu bar from growing past its size hint, so the spacers take the spare width.
    f.pMenuBar->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    f.pLogo = new QLabel(this);
    f.pLogo->setObjectName(QStringLiteral("ZlxMainLogo"));
    f.pLogo->setPixmap(QPixmap(QStringLiteral(":/logo/zqmlogo.png")));
    f.pLogo->setFixedSize(155, 28);

    f.pBtnMin = createButton(QStringLiteral("ZlxBtnMin"), m_sMinimizeSheet);
    f.pBtnMax = createButton(QStringLiteral("ZlxBtnMax"), m_sMaximizeSheet);
    f.pBtnClose = createButton(QStringLiteral("ZlxBtnClose"), m_sCloseSheet);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(f.pMenuBar);
    layout->addSpacerItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Fixed));
    layout->addWidget(f.pLogo);
    layout->addSpacerItem(new QSpacerItem(10, 5, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    layout->addWidget(f.pBtnMin);
    layout->addWidget(f.pBtnMax);
    layout->addWidget(f.pBtnClose);

    connect(f.pBtnClose, &QToolButton::clicked, m_pFrame, &QWidget::close);
    connect(f.pBtnMin, &QToolButton::clicked, this, &ZlxMainWindowTitleBar::OnShowMinimized);
    connect(f.pBtnMax, &QToolButton::clicked, this, &ZlxMainWindowTitleBar::OnShowMaximized);
}

void ZlxMainWindowTitleBar::setActiveLook(bool bActive)
{
    Form &f = *m_form;
    setStyleSheet(QStringLiteral("QFrame#ZlxMainWindowTitleBar { background-color: %1; border: 0px; }")
                      .arg(QStringLiteral("#0063B1")));
    // Both looks share the background; the prefix changes just the button images. The strings are
    // rebuilt first because the calls below hand them to the buttons.
    buildStyleSheets(bActive ? QStringLiteral("a") : QStringLiteral("i"));
    f.pBtnClose->setStyleSheet(m_sCloseSheet);
    f.pBtnMin->setStyleSheet(m_sMinimizeSheet);
    f.pBtnMax->setStyleSheet(m_bMaximized ? m_sRestoreSheet : m_sMaximizeSheet);
}

// The frame's outer layout must exist by now, since the margins are set through it. A maximised
// start shows the window at once, while the other path just sizes and places it.
void ZlxMainWindowTitleBar::OnInitialResizeWindow()
{
    m_pFrame->setMaximumSize(kMaxWidgetSize, kMaxWidgetSize);
    m_pFrame->setMinimumSize(1366, 768);
    const QSettings settings = ZlcSettings::store();
    if (settings.value(QStringLiteral("zlxmainwin/maximized"), false).toBool()) {
        m_pFrame->setOuterMargins(0);
        m_pFrame->showMaximized();
        m_bMaximized = true;
        m_form->pBtnMax->setStyleSheet(m_sRestoreSheet);
        return;
    }
    const QScreen *screen = QGuiApplication::screens().value(0);
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1366, 768);
    const QSize defaultSize(int(screenRect.width() * 0.8), int(screenRect.height() * 0.8));
    QSize wanted = settings.value(QStringLiteral("zlxmainwin/size"), defaultSize).toSize();
    // A size saved on a larger screen falls back to the default: 2000x900 on a 1920x1080 screen
    // becomes 1536x864.
    if (wanted.width() > screenRect.width() || wanted.height() > screenRect.height())
        wanted = defaultSize;
    m_pFrame->resize(wanted);
    // Reads the size back instead of using wanted, since resize() respects the minimum: on a
    // 1366x768 screen the default of 1092x614 grows to 1366x768 and lands at 0,0.
    m_pFrame->move((screenRect.width() - m_pFrame->width()) / 2,
                   (screenRect.height() - m_pFrame->height()) / 2);
}

void ZlxMainWindowTitleBar::OnShowMaximized()
{
    if (m_bMaximized) {
        m_pFrame->setOuterMargins(kNormalMargin);
        m_pFrame->showNormal();
        m_form->pBtnMax->setStyleSheet(m_sMaximizeSheet);
    } else {
        m_pFrame->setOuterMargins(0);
        m_pFrame->showMaximized();
        m_form->pBtnMax->setStyleSheet(m_sRestoreSheet);
    }
    m_bMaximized = !m_bMaximized;
}

void ZlxMainWindowTitleBar::OnShowMinimized()
{
    m_pFrame->showMinimized();
}

void ZlxMainWindowTitleBar::mousePressEvent(QMouseEvent *event)
{
    // Kept in frame coordinates because move() places the frame's corner: grabbed at (105, 15),
    // with the pointer now at (500, 300) on the screen, the frame goes to (395, 285).
    m_pressPos = mapTo(m_pFrame, event->pos());
    QFrame::mousePressEvent(event);
}

void ZlxMainWindowTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton && !m_bMaximized)
        m_pFrame->move(event->globalPos() - m_pressPos);
    QFrame::mouseMoveEvent(event);
}

void ZlxMainWindowTitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    OnShowMaximized();
    // QWidget's double-click handler calls mousePressEvent, so m_pressPos is taken again after the
    // switch.
    QFrame::mouseDoubleClickEvent(event);
}
