/*
 * Folds a pane to its header line and opens it again. restoreState() and toggle() both ask the tab
 * before folding and leave the pane expanded if it refuses or is not set. They then record the
 * state in m_bExpanded, which applySize() reads to choose the size limits, so the flag must be set
 * before it runs.
 */
#include "lots/zlcpanecollapser.h"

#include <QFrame>
#include <QLayout>
#include <QSpacerItem>
#include <QToolButton>
#include <QWidget>

#include "core/zlcglobal.h"
#include "lots/zlcclientview.h"
#include "platform/zlcsettings.h"

namespace {

const int kUnlimited = 16777215;

} // namespace

ZlcPaneCollapser::ZlcPaneCollapser(const Parts &parts, SizeMemory memory, const QString &sStateKey)
    : m_parts(parts), m_memory(memory), m_sStateKey(sStateKey), m_savedSize(parts.pPane->size())
{
}

void ZlcPaneCollapser::restoreState()
{
    m_bExpanded = ZlcSettings::value(m_sStateKey, true).toBool();
    if (m_bExpanded)
        return;
    if (!m_parts.pTab || !m_parts.pTab->collapsePane()) {
        m_bExpanded = true;
        return;
    }
    m_parts.pToggle->setArrowType(Qt::RightArrow);
    hideToHeader();
    m_parts.pToggle->setChecked(false);
}

void ZlcPaneCollapser::saveState() const
{
    ZlcSettings::setValue(m_sStateKey, m_bExpanded);
}

void ZlcPaneCollapser::toggle(bool bChecked)
{
    if (bChecked) {
        if (m_parts.pTab)
            m_parts.pTab->expandPane();
    } else if (!m_parts.pTab || !m_parts.pTab->collapsePane()) {
        // The click has already unchecked the button, so a refused fold checks it again to match
        // the open pane.
        m_parts.pToggle->setChecked(true);
        return;
    }
    m_parts.pToggle->setArrowType(bChecked ? Qt::DownArrow : Qt::RightArrow);
    m_bExpanded = bChecked;
    if (!bChecked) {
        hideToHeader();
        return;
    }
    applySize();
    m_parts.pMain->show();
    m_parts.pCtrls->show();
}

void ZlcPaneCollapser::hideToHeader()
{
    // The size is taken before the frames hide and the height is fixed; later it would be only the
    // header's.
    if (m_memory == SizeMemory::SizeAtCollapse)
        m_savedSize = m_parts.pPane->size();
    m_parts.pMain->hide();
    m_parts.pCtrls->hide();
    applySize();
}

void ZlcPaneCollapser::applySize()
{
    QWidget *pPane = m_parts.pPane;
    pPane->setMinimumWidth(m_parts.pWidthLayout->minimumSize().width());
    pPane->setMinimumHeight(100);
    // setFixedHeight() sets both the minimum and the maximum, so both are reset first. Otherwise
    // an opened pane would stay at its folded height.
    pPane->setMaximumSize(kUnlimited, kUnlimited);
    if (m_bExpanded) {
        pPane->setMaximumHeight(1000);
        if (m_savedSize.isValid())
            pPane->resize(m_savedSize);
        m_parts.pLastSpacer->changeSize(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
        m_parts.pCtrls->layout()->invalidate();
    } else {
        // A header 24 pixels high gives a pane of 26, which replaces the minimum of 100 set above.
        pPane->setFixedHeight(m_parts.pHeader->height() + 2);
        if (m_memory == SizeMemory::SizeAtCollapse && m_savedSize.isValid())
            pPane->resize(m_savedSize.width(), pPane->height());
        m_parts.pLastSpacer->changeSize(0, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    }
    if (m_parts.pHeaderLayout)
        m_parts.pHeaderLayout->invalidate();
}
