#pragma once

#include <cstddef>

#include <QLatin1String>
#include <QString>

class QDialog;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The pieces the panes of the "Lots && Units" tab build their forms of: the
// main layout, the header line with its toggle and its frame of controls,
// the frame below that holds the grid, and the icon buttons of their rows
// (the packages tab's too).
class ZlcPaneForm
{
public:
    struct Header {
        QFrame *pFrame = nullptr; // frm_Thdr
        QHBoxLayout *pLayout = nullptr;
        QToolButton *pToggle = nullptr; // checked: the pane is expanded
        QFrame *pCtrls = nullptr; // frm_Ctrls, without a layout yet
    };

    static QVBoxLayout *createMainLayout(QWidget *pPane, const char *pName);
    // A spacing of -1 leaves the style's.
    static Header createHeader(QWidget *pPane, const char *pToggleName, const QString &sToggleText, int spacing);
    // The row of controls in frm_Ctrls.
    static QHBoxLayout *createControlsRow(QFrame *pCtrls);
    // Closes the header line with frm_Ctrls and the last spacer, which it
    // returns, and puts the line into the pane.
    static QSpacerItem *finishHeader(const Header &header, QVBoxLayout *pMainLayout);
    // frm_Main below the header, holding the frame named pGridFrameName
    // (without a layout yet) that takes the grid.
    static QFrame *addMainFrame(QVBoxLayout *pMainLayout, const char *pGridFrameName, QFrame **ppGridFrame);
    // A dialog's main frame frm_Main (framed, style kind 3) filling the
    // dialog's own layout; returns the frame's layout, which takes the content.
    static QVBoxLayout *createDialogFrame(QDialog *pDialog, QFrame **ppMain = nullptr);
    // A text button of a dialog's bottom row (OK, Cancel, Save).
    static QPushButton *dialogButton(QWidget *pParent, const char *pName, const QString &sText);
    // A button with a picture at the end of pParent's row.
    static QPushButton *addIconButton(QWidget *pParent, const char *pName, const QString &sIcon,
                                      const QString &sToolTip);

    // One of a pane's icon buttons; the tool tip is translated in the
    // pane's context (QT_TR_NOOP).
    template <class Pane>
    struct IconButton {
        QPushButton *Pane::*pButton;
        const char *pName;
        const char *pIcon;
        const char *pToolTip;
    };

    template <class Pane, std::size_t N>
    static void addIconButtons(Pane *pPane, QWidget *pCtrls, const IconButton<Pane> (&buttons)[N])
    {
        for (const IconButton<Pane> &button : buttons)
            pPane->*button.pButton =
                addIconButton(pCtrls, button.pName, QLatin1String(button.pIcon), Pane::tr(button.pToolTip));
    }
};
