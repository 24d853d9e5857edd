#include "widgets/zlxgridresetbtn.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include "widgets/grid/grid.h"
#include "widgets/zlxqtitangridcfg.h"

static void initResetButtonResources()
{
    Q_INIT_RESOURCE(zlxgridresetbtn);
}

ZlxGridResetBtn::ZlxGridResetBtn(QWidget *pParent)
    : QToolButton(pParent)
{
    // The library is static: its pictures are only there once registered.
    static const bool bRegistered = (initResetButtonResources(), true);
    Q_UNUSED(bRegistered)
    createMenu();
}

void ZlxGridResetBtn::createMenu()
{
    m_pMenu = new QMenu(this);
    m_pMenu->setStyleSheet(QStringLiteral("QMenu::item { padding: 6px; }"));
    connect(m_pMenu->addAction(tr("Save my settings")), &QAction::triggered, this, &ZlxGridResetBtn::saveMySettings);
    connect(m_pMenu->addAction(tr("Restore defaults")), &QAction::triggered, this, &ZlxGridResetBtn::restoreDefaults);
    connect(m_pMenu->addAction(tr("Toggle pinning")), &QAction::triggered, this, &ZlxGridResetBtn::OnConfigPinning);
}

void ZlxGridResetBtn::OnConfigPinning()
{
    auto *pGrid = qobject_cast<Grid *>(parentWidget());
    if (!pGrid)
        return;
    GridTableView *pView = pGrid->tableView();
    ZlxQtitanGridCfg::setPinned(pView, !ZlxQtitanGridCfg::isPinned(pView));
}

void ZlxGridResetBtn::mousePressEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() != Qt::RightButton) {
        QToolButton::mousePressEvent(pEvent);
        return;
    }
    // Not run modally: a slot behind the menu may rebuild the grid, and the
    // menu must not be left waiting inside a widget that is going away.
    pEvent->accept();
    m_pMenu->popup(pEvent->globalPos());
}

void ZlxGridResetBtn::contextMenuEvent(QContextMenuEvent *pEvent)
{
    // The right press has opened the menu already; the context event that
    // follows must not reach the view behind the button and open another.
    pEvent->accept();
}
