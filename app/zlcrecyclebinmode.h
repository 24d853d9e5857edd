#pragma once

#include <QObject>

class QHBoxLayout;
class QLabel;
class QWidget;
class ZlcGlobal;
class ZlcMenuSet;
class ZlcStatusStrip;
class ZlcTabBook;

// The recycle-bin mode of the main window: the status strip's link to the
// bin, shown on the lots tab to those who may use the bin while the shop has
// it on; entering the bin (every other tab closes, the lots tab opens on the
// removed lots, only Logout stays on, a banner fills the header); and leaving
// it when that tab goes, with the user's rights and the normal lots tab back.
class ZlcRecycleBinMode : public QObject
{
    Q_OBJECT
public:
    ZlcRecycleBinMode(ZlcGlobal *pGlobal, ZlcTabBook *pTabBook, ZlcStatusStrip *pStrip, ZlcMenuSet *pMenus,
                  QHBoxLayout *pHeader, QWidget *pWindow);

public slots:
    // The lots tab came forward or went behind.
    void OnLotsTabShowing(bool bShowing);
    // The strip's link: asks, then enters the bin.
    void OnViewRecycleBin();
    // The lots view went; bClosing while the workspace closes.
    void OnLotsViewDisposed(bool bClosing);

private:
    void showBanner();

    ZlcGlobal *m_pGlobal;
    ZlcTabBook *m_pTabBook;
    ZlcStatusStrip *m_pStrip;
    ZlcMenuSet *m_pMenus;
    QHBoxLayout *m_pHeader;
    QWidget *m_pWindow;
    QLabel *m_pBanner = nullptr;
};
