/*
 * Paints one strip that looks like a column header of the current widget style. The constructor
 * fixes the height and loads the icon, setTitle() changes the text, and each paint builds the
 * header option afresh from these members.
 */
#include "report/designer/pxdsectiontitle.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace {
constexpr int kTitleHeight = 21;
}

PxdSectionTitle::PxdSectionTitle(QWidget *parent)
    : QWidget(parent)
    , m_icon(QStringLiteral(":/designer/images/24x24/downmark.png"))
{
    setFixedHeight(kTitleHeight);
}

void PxdSectionTitle::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void PxdSectionTitle::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        QStyleOptionHeader option;
        option.initFrom(this);
        option.section = 0;
        option.text = m_title;
        option.textAlignment = Qt::AlignLeft;
        option.icon = m_icon;
        option.iconAlignment = Qt::AlignLeft;
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.selectedPosition = QStyleOptionHeader::NotAdjacent;
        option.sortIndicator = QStyleOptionHeader::None;
        option.orientation = Qt::Horizontal;
        // Replaces the state that initFrom() took from the widget, so the header looks the same
        // when the widget is disabled or hovered.
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
    // The first painter ended with its block, since a widget allows one active painter at a time;
    // the line goes over the finished header.
    QPainter painter(this);
    painter.setPen(QPen(Qt::darkGray, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QRect r = event->rect();
    painter.drawLine(r.bottomLeft(), r.bottomRight());
}
