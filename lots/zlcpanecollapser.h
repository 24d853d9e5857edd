#pragma once

#include <QSize>
#include <QString>

class QFrame;
class QLayout;
class QSpacerItem;
class QToolButton;
class QWidget;
class ZlcClientView;

// How a pane of the "Lots && Units" tab folds to its header line and opens
// again: the tab's consent (one pane stays open at least), the toggle's
// arrow, the frames that hide, the size limits of either state and the size
// the pane comes back to. Each pane keeps its state under its own setting.
class ZlcPaneCollapser
{
public:
    // The lots pane comes back to its form size; the others come back to the
    // size they had when they folded, and keep its width while folded.
    enum class SizeMemory { FormSize, SizeAtCollapse };

    struct Parts {
        QWidget *pPane = nullptr;
        ZlcClientView *pTab = nullptr;
        QToolButton *pToggle = nullptr;
        QFrame *pHeader = nullptr; // frm_Thdr, what stays shown
        QFrame *pMain = nullptr;   // frm_Main
        QFrame *pCtrls = nullptr;  // frm_Ctrls
        QLayout *pWidthLayout = nullptr; // its minimum width is the pane's
        QSpacerItem *pLastSpacer = nullptr;
        // Laid out again after every size change when set.
        QLayout *pHeaderLayout = nullptr;
    };

    // Remembers the pane's present size as the one to come back to; the
    // state is kept in the setting sStateKey.
    ZlcPaneCollapser(const Parts &parts, SizeMemory memory, const QString &sStateKey);

    bool isExpanded() const { return m_bExpanded; }
    // The saved state; a fold the tab refuses leaves the pane exactly as if
    // the setting said expanded.
    void restoreState();
    void saveState() const;
    // The toggle's click: bChecked expands.
    void toggle(bool bChecked);
    void applySize();

private:
    void hideToHeader();

    Parts m_parts;
    SizeMemory m_memory;
    QString m_sStateKey;
    bool m_bExpanded = true;
    QSize m_savedSize;
};
