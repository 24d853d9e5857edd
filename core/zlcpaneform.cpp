/*
 * Builds the widget skeleton shared by panes and dialogs, leaving the content to the caller. For a
 * pane the calls follow an order: the main layout comes first, then the header, then a row inside
 * its controls frame, and finishHeader before addMainFrame so that the header stands on top.
 * Widgets and layouts hang on their Qt parents, which delete them; no state is kept between calls.
 */
#include "core/zlcpaneform.h"
#include "widgets/zlxframestyle.h"
#include "widgets/zlxthemeicon.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QSize kIconButtonSize(30, 22);

} // namespace

QVBoxLayout *ZlcPaneForm::createMainLayout(QWidget *pPane, const char *pName)
{
    // Passing the pane installs the layout on it, so the pane must not have a layout yet.
    // addMainFrame depends on this when it asks the layout for its parent widget.
    auto *pLayout = new QVBoxLayout(pPane);
    pLayout->setObjectName(QLatin1String(pName));
    pLayout->setSpacing(2);
    pLayout->setContentsMargins(0, 0, 0, 0);
    return pLayout;
}

ZlcPaneForm::Header ZlcPaneForm::createHeader(QWidget *pPane, const char *pToggleName, const QString &sToggleText,
                                              int spacing)
{
    Header header;
    header.pFrame = new QFrame(pPane);
    header.pFrame->setObjectName(QStringLiteral("frm_Thdr"));
    header.pFrame->setFixedHeight(31);
    header.pFrame->setFrameShape(QFrame::NoFrame);
    header.pLayout = new QHBoxLayout(header.pFrame);
    header.pLayout->setSpacing(spacing);
    // Of the 31 pixels of height the top margin takes 6, which leaves 25 for the 17 pixel toggle.
    header.pLayout->setContentsMargins(10, 6, 8, 0);

    QToolButton *pToggle = new QToolButton(header.pFrame);
    pToggle->setObjectName(QLatin1String(pToggleName));
    pToggle->setFixedSize(100, 17);
    pToggle->setStyleSheet(QStringLiteral("color: #0063B1;"));
    pToggle->setCheckable(true);
    // Set before the caller can connect to the toggle, so the initial expanded state triggers none
    // of its slots.
    pToggle->setChecked(true);
    pToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    pToggle->setArrowType(Qt::DownArrow);
    pToggle->setText(sToggleText);
    header.pLayout->addWidget(pToggle);
    header.pToggle = pToggle;

    header.pCtrls = new QFrame(header.pFrame);
    header.pCtrls->setObjectName(QStringLiteral("frm_Ctrls"));
    header.pCtrls->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The controls frame is not in the header's layout yet. Whatever the caller adds to the layout
    // before finishHeader lands between the toggle and the controls.
    return header;
}

QHBoxLayout *ZlcPaneForm::createControlsRow(QFrame *pCtrls)
{
    auto *pRow = new QHBoxLayout(pCtrls);
    pRow->setSpacing(6);
    pRow->setContentsMargins(0, 0, 0, 0);
    return pRow;
}

QSpacerItem *ZlcPaneForm::finishHeader(const Header &header, QVBoxLayout *pMainLayout)
{
    header.pLayout->addWidget(header.pCtrls);
    auto *pLastSpacer = new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    header.pLayout->addItem(pLastSpacer);
    pMainLayout->addWidget(header.pFrame);
    return pLastSpacer;
}

QFrame *ZlcPaneForm::addMainFrame(QVBoxLayout *pMainLayout, const char *pGridFrameName, QFrame **ppGridFrame)
{
    // The parent is null unless the layout is installed on a widget, as createMainLayout does.
    auto *pMain = new QFrame(pMainLayout->parentWidget());
    pMain->setObjectName(QStringLiteral("frm_Main"));
    auto *pMainGrid = new QGridLayout(pMain);
    pMainGrid->setObjectName(QStringLiteral("gridLayout"));
    pMainGrid->setSpacing(6);
    pMainGrid->setContentsMargins(4, 1, 4, 4);
    auto *pGridFrame = new QFrame(pMain);
    pGridFrame->setObjectName(QLatin1String(pGridFrameName));
    pMainGrid->addWidget(pGridFrame, 0, 0);
    pMainLayout->addWidget(pMain);
    *ppGridFrame = pGridFrame;
    return pMain;
}

QVBoxLayout *ZlcPaneForm::createDialogFrame(QDialog *pDialog, QFrame **ppMain)
{
    auto *pOuter = new QVBoxLayout(pDialog);
    auto *pMain = new QFrame(pDialog);
    pMain->setObjectName(QStringLiteral("frm_Main"));
    pMain->setFrameShape(QFrame::Box);
    // The sheet is built from the object name, so the name has to be set first.
    pMain->setStyleSheet(ZlxFrameStyle::sheet(pMain->objectName(), 3, QString()));
    pOuter->addWidget(pMain);
    if (ppMain)
        *ppMain = pMain;
    return new QVBoxLayout(pMain);
}

QPushButton *ZlcPaneForm::dialogButton(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pButton = new QPushButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setMinimumWidth(90);
    return pButton;
}

QPushButton *ZlcPaneForm::addIconButton(QWidget *pParent, const char *pName, const QString &sIcon,
                                        const QString &sToolTip)
{
    auto *pButton = new QPushButton(pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setFixedSize(kIconButtonSize);
    pButton->setIcon(ZlxThemeIcon::icon(sIcon));
    pButton->setToolTip(sToolTip);
    // The parent needs a layout by now, for example from createControlsRow; without one this
    // dereferences null.
    pParent->layout()->addWidget(pButton);
    return pButton;
}
