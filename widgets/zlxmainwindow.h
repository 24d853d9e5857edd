#pragma once

#include <QFrame>
#include <QImage>
#include <QSize>
#include <functional>

class QMenuBar;
class QVBoxLayout;
class ZlxMainWindowTitleBar;

// The program's frameless top-level window: drop shadow, own title bar,
// edge resizing, and its size and maximised state kept in the settings.
// The content (the program's main window) is made by the factory the
// program passes in, since this layer cannot know the program's classes.
class ZlxMainWindow : public QFrame
{
    Q_OBJECT
public:
    // Makes the content widget, given the title bar's menu bar to fill and
    // the frame as its parent.
    using ContentFactory = std::function<QWidget *(QMenuBar *pMenuBar, QWidget *pParent)>;

    explicit ZlxMainWindow(const ContentFactory &createContent = ContentFactory(),
                           QWidget *parent = nullptr);
    ~ZlxMainWindow() override;

    ZlxMainWindowTitleBar *titleBar() const { return m_pTitleBar; }
    QWidget *content() const { return m_pContent; }

    // Outer margins: 5 while normal, 0 while maximised (no shadow room).
    void setOuterMargins(int nMargin);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void loadStyleSheet();
    void buildLayouts(const ContentFactory &createContent);
    void addDropShadow();
    QImage shadowImage() const;
    void updateEdgeZones(const QPoint &pos);
    void resizeByEdges(const QPoint &oldPos, const QPoint &pos);

    ZlxMainWindowTitleBar *m_pTitleBar = nullptr;
    QWidget *m_pContentWidget = nullptr;
    QWidget *m_pContent = nullptr;
    QVBoxLayout *m_pOuterLayout = nullptr;
    bool m_bPressed = false;
    bool m_bLeftZone = false;
    bool m_bRightZone = false;
    bool m_bBottomZone = false;
    int m_nHorizontalDistance = 0;
    int m_nVerticalDistance = 0;
    QSize m_lastSize;
    // The shadow as last drawn, with the content rectangle it was drawn for.
    mutable QImage m_shadow;
    mutable QRect m_shadowFor;
};
