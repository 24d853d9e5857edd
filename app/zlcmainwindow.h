#pragma once

#include <QPointer>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QMenuBar;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class ZlcGlobal;
class ZlcLoginMain;

// The widget that fills the frame: a tab bar in the blue header, the stacked
// area with one view per tab, and the status strip. It starts on the login
// view with the header and the status strip hidden.
class ZlcMainWindow : public QWidget
{
    Q_OBJECT
public:
    // The menus are built on pMenuBar, which the frame's title bar owns.
    ZlcMainWindow(QMenuBar *pMenuBar, QWidget *parent = nullptr);
    ~ZlcMainWindow() override;

public slots:
    void OnLoginFinished();

private:
    void buildForm();
    void buildStatusStrip();
    void initResources();
    void initGlobals();
    void createTabBar();
    void showLoginView();

    // The form.
    QVBoxLayout *m_pVerticalLayout = nullptr;
    QFrame *m_pFrmHeader = nullptr;
    QStackedWidget *m_pWgtMainArea = nullptr;
    QFrame *m_pFrmStatus = nullptr;
    QLabel *m_pLblStatus = nullptr;
    QLabel *m_pLblUVKAlert = nullptr;
    QLabel *m_pLblRecycleBin = nullptr;

    ZlcGlobal *m_pGlobal = nullptr;
    QMenuBar *m_pMenuBar = nullptr;
    QHBoxLayout *m_pHeaderLayout = nullptr;
    QTabBar *m_pTabBar = nullptr;
    QPointer<ZlcLoginMain> m_pLoginView;

    bool m_bClosing = false;
    int m_nSelUnitsCount = 1;
    bool m_bPluginsLoaded = false;
    bool m_bLinkErrorShown = false;
    bool m_bLinkAccepted = true;
};
