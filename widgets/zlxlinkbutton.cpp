/*
 * A label that shows normal, hover and pressed states by changing its palette's text colour, and
 * emits clicked() for the left button. Each handler passes its event on to QLabel afterwards.
 */
#include "widgets/zlxlinkbutton.h"

#include <QMouseEvent>

namespace {
constexpr char kNormal[] = "#298FCC";
constexpr char kHover[] = "#5E5E5E";
constexpr char kPressed[] = "#8D8D8D";
}

ZlxLinkButton::ZlxLinkButton(QWidget *parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    // Makes the label paint the white Window colour set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setTextColour(kNormal);
}

void ZlxLinkButton::setTextColour(const char *pColour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(QLatin1String(pColour)));
    setPalette(pal);
}

void ZlxLinkButton::enterEvent(QEvent *event)
{
    setCursor(Qt::PointingHandCursor);
    setTextColour(kHover);
    QLabel::enterEvent(event);
}

void ZlxLinkButton::leaveEvent(QEvent *event)
{
    unsetCursor();
    setTextColour(kNormal);
    QLabel::leaveEvent(event);
}

void ZlxLinkButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        setTextColour(kPressed);
        // Emitted on the press, without waiting for the release.
        emit clicked();
    }
    QLabel::mousePressEvent(event);
}

void ZlxLinkButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Returns to the normal colour even with the pointer still over the label; the next enter
    // event brings the hover colour back.
    if (event->button() == Qt::LeftButton)
        setTextColour(kNormal);
    QLabel::mouseReleaseEvent(event);
}
