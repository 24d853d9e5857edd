/*
 * Switches the main window into the recycle bin and back, with the global recycleBinMode flag as
 * the shared state. OnViewRecycleBin sets the flag between closing the old tabs and opening the
 * bin's lots tab. When that tab goes, OnLotsViewDisposed clears the flag and restores menus and
 * tab. The menu set and the link check read the same flag, so its place in each sequence matters.
 */
#include "app/zlcrecyclebinmode.h"
#include "app/zlcboxtitle.h"

#include "app/zlcmenuset.h"
#include "app/zlcstatusstrip.h"
#include "app/zlctabbook.h"
#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "lots/zlcclientview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSqlQuery>

using ZlcBoxTitle::kBoxTitle;

ZlcRecycleBinMode::ZlcRecycleBinMode(ZlcGlobal *pGlobal, ZlcTabBook *pTabBook, ZlcStatusStrip *pStrip, ZlcMenuSet *pMenus,
                             QHBoxLayout *pHeader, QWidget *pWindow)
    : QObject(pWindow)
    , m_pGlobal(pGlobal)
    , m_pTabBook(pTabBook)
    , m_pStrip(pStrip)
    , m_pMenus(pMenus)
    , m_pHeader(pHeader)
    , m_pWindow(pWindow)
{
}

void ZlcRecycleBinMode::OnLotsTabShowing(bool bShowing)
{
    bool visible = bShowing && !m_pGlobal->recycleBinMode();
    // The cheap tests come first; users and settings are read again on each call, so a changed
    // right or setting shows the next time the tab comes forward.
    if (visible) {
        ZlcUsers users;
        users.load();
        const UserEntry *user = users.user(m_pGlobal->userName());
        visible = user && (user->kind() == 0 || user->kind() == 1);
    }
    if (visible) {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        visible = query.exec(QStringLiteral("SELECT Data FROM Clients_Params WHERE Name = 'RecycleBin' ")) &&
                  query.next() && query.value(0).toULongLong() == 1;
    }
    m_pStrip->setBinLinkVisible(visible);
}

void ZlcRecycleBinMode::OnViewRecycleBin()
{
    if (QMessageBox::question(m_pWindow, QLatin1String(kBoxTitle), QStringLiteral("Close other tabs and open the Recycle Bin?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Must happen while the flag is still off: otherwise the closing lots tab would be taken for
    // the bin's tab and OnLotsViewDisposed would leave the mode at once.
    m_pTabBook->closeAllViews();
    m_pTabBook->removeAllTabs();
    m_pGlobal->setRecycleBinMode(true);
    m_pTabBook->OnViewLots(QString());
    m_pTabBook->lotsView()->enterRecycleBin();
    m_pStrip->setBinLinkVisible(false);
    m_pMenus->disableAll();
    // Has to follow disableAll, which switches Logout off too.
    m_pMenus->action(ZlcMenuSet::Logout)->setEnabled(true);
    showBanner();
}

void ZlcRecycleBinMode::OnLotsViewDisposed(bool bClosing)
{
    // Only leaving the bin brings the normal tab back: closing the normal
    // tab closes it, and the bin's own entry closes it before it opens.
    if (!m_pGlobal->recycleBinMode())
        return;
    // Cleared before the rest, because applyUserRights keeps the server console off while the flag
    // is set.
    m_pGlobal->setRecycleBinMode(false);
    if (m_pBanner) {
        m_pHeader->removeWidget(m_pBanner);
        m_pBanner->deleteLater();
        m_pBanner = nullptr;
    }
    // While the workspace closes, a new lots tab must not be opened.
    if (!bClosing) {
        m_pMenus->applyUserRights();
        m_pTabBook->OnViewLots(QString());
    }
}

void ZlcRecycleBinMode::showBanner()
{
    m_pBanner = new QLabel(QStringLiteral("RECYCLE BIN. CLOSE THE TAB TO LEAVE THE BIN."), m_pWindow);
    m_pBanner->setObjectName(QStringLiteral("lbl_BinBanner"));
    m_pBanner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pBanner->setStyleSheet(QStringLiteral("color: white; font-size: 20px; qproperty-alignment: AlignCenter;"));
    m_pHeader->addWidget(m_pBanner);
}
