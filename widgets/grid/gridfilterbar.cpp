/*
 * Shows the active filter as a line of text beside a button that clears it. The bar keeps no
 * filter state of its own: refresh() takes the text from the view and hides the bar when it is
 * empty. The button only calls the view, so the bar itself changes with the next refresh().
 */
#include "widgets/grid/gridfilterbar_p.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "widgets/grid/gridtableview.h"

GridFilterBar::GridFilterBar(QWidget *pParent)
    : QWidget(pParent), m_pLabel(new QLabel(this)), m_pClose(new QToolButton(this))
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(2, 1, 4, 1);
    pLayout->setSpacing(4);
    m_pClose->setObjectName(QStringLiteral("clearFilterButton"));
    m_pClose->setAutoRaise(true);
    m_pClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_pClose->setToolTip(tr("Clear filter"));
    m_pLabel->setObjectName(QStringLiteral("filterText"));
    // Keeps a filter text that contains tags from being rendered as rich text.
    m_pLabel->setTextFormat(Qt::PlainText);
    pLayout->addWidget(m_pClose);
    pLayout->addWidget(m_pLabel, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_pClose, &QToolButton::clicked, this, [this] {
        if (m_pView)
            m_pView->clearFilters();
    });
    hide();
}

void GridFilterBar::refresh()
{
    const QString sText = m_pView ? m_pView->filterText() : QString();
    m_pLabel->setText(sText);
    setVisible(!sText.isEmpty());
}

QString GridFilterBar::text() const
{
    return m_pLabel->text();
}

void GridFilterBar::paintEvent(QPaintEvent *)
{
    if (!m_pView)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_pView->palette().brush(QPalette::Dark));
}
