/*
 * Keeps the settings of a slide together with the state that carries a running one from its start
 * to its end. The setters only store a value, which the next slide to start picks up; one already
 * running keeps its own.
 */
#pragma once

#include <QEasingCurve>
#include <QPoint>
#include <QStackedWidget>

// A stacked widget that slides the new page in and the current one out.
class ZlxStackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    enum t_direction {
        LEFT2RIGHT = 0,
        RIGHT2LEFT = 1,
        TOP2BOTTOM = 2,
        BOTTOM2TOP = 3,
        // Resolved from the order of the two indexes and m_bVertical when the slide starts.
        AUTOMATIC = 4
    };

    explicit ZlxStackedWidget(QWidget *parent = nullptr);

    bool isSliding() const { return m_bActive; }

signals:
    void animationFinished();

public slots:
    void setSpeed(int speed) { m_nSpeed = speed; }
    void setAnimation(QEasingCurve::Type animationtype) { m_animationType = animationtype; }
    void setVerticalMode(bool vertical) { m_bVertical = vertical; }
    void setVerticalMode() { m_bVertical = true; }
    void setWrap(bool wrap) { m_bWrap = wrap; }
    void slideInNext();
    void slideInPrev();
    void slideInIdx(int idx, t_direction direction);
    void slideInIdx(int idx) { slideInIdx(idx, AUTOMATIC); }
    void animationDoneSlot();

private:
    void slideInWidget(int nNext, t_direction direction);
    QPoint slideOffset(t_direction direction) const;

    // In milliseconds, for both pages.
    int m_nSpeed = 500;
    QEasingCurve::Type m_animationType = QEasingCurve::OutQuart;
    bool m_bVertical = false;
    bool m_bWrap = false;
    bool m_bActive = false;
    // The outgoing and incoming index, which animationDoneSlot() reads once the animation is over.
    int m_nNow = 0;
    int m_nNext = 0;
    // Where the outgoing page stood before it moved.
    QPoint m_pNow;
};
