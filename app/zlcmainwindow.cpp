#include "app/zlcmainwindow.h"

#include "app/zlcglobal.h"
#include "app/zlcloginmain.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <curl/curl.h>

static void initProgramResources()
{
    Q_INIT_RESOURCE(zlcmain);
}

ZlcMainWindow::ZlcMainWindow(QMenuBar *pMenuBar, QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    initResources();
    m_pMenuBar = pMenuBar;
    initGlobals();
    showLoginView();
}

ZlcMainWindow::~ZlcMainWindow()
{
    // Cleaned up once, at the end of the run: a log-out is followed by
    // another login that still needs libcurl.
    curl_global_cleanup();
}

void ZlcMainWindow::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZlcMainWindow"));
    resize(568, 376);
    setWindowTitle(QStringLiteral("MainWindow"));

    m_pVerticalLayout = new QVBoxLayout(this);
    m_pVerticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pVerticalLayout->setSpacing(0);
    m_pVerticalLayout->setContentsMargins(0, 0, 0, 0);

    m_pFrmHeader = new QFrame(this);
    m_pFrmHeader->setObjectName(QStringLiteral("frm_Header"));
    m_pFrmHeader->setFixedHeight(35);
    m_pFrmHeader->setStyleSheet(QStringLiteral("border: 0px;\nbackground-color: #0063B1;"));
    m_pFrmHeader->setFrameShape(QFrame::NoFrame);
    m_pFrmHeader->setFrameShadow(QFrame::Plain);
    m_pVerticalLayout->addWidget(m_pFrmHeader);

    m_pWgtMainArea = new QStackedWidget(this);
    m_pWgtMainArea->setObjectName(QStringLiteral("wgt_MainArea"));
    m_pWgtMainArea->setFrameShape(QFrame::NoFrame);
    m_pVerticalLayout->addWidget(m_pWgtMainArea);

    buildStatusStrip();
    QMetaObject::connectSlotsByName(this);
}

void ZlcMainWindow::buildStatusStrip()
{
    m_pFrmStatus = new QFrame(this);
    m_pFrmStatus->setObjectName(QStringLiteral("frm_Status"));
    m_pFrmStatus->setFixedHeight(25);
    m_pFrmStatus->setStyleSheet(QStringLiteral(
        "#frm_Status { background-color: #F1F3F5; border-top: 1px solid white; margin-left:1px; "
        "margin-right: 1px; margin-bottom: 1px; }"));
    m_pFrmStatus->setFrameShape(QFrame::Panel);
    m_pFrmStatus->setFrameShadow(QFrame::Raised);
    auto *layout = new QHBoxLayout(m_pFrmStatus);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(4);
    layout->setContentsMargins(20, 0, 20, 0);

    m_pLblStatus = new QLabel(m_pFrmStatus);
    m_pLblStatus->setObjectName(QStringLiteral("lbl_Status"));
    m_pLblStatus->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_pLblStatus->setFixedHeight(20);

    m_pLblUVKAlert = new QLabel(m_pFrmStatus);
    m_pLblUVKAlert->setObjectName(QStringLiteral("lbl_UVKAlert"));
    m_pLblUVKAlert->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pLblUVKAlert->setMinimumWidth(200);
    m_pLblUVKAlert->setFixedHeight(20);
    m_pLblUVKAlert->setAlignment(Qt::AlignCenter);

    m_pLblRecycleBin = new QLabel(m_pFrmStatus);
    m_pLblRecycleBin->setObjectName(QStringLiteral("lbl_RecycleBin"));
    m_pLblRecycleBin->setFixedHeight(20);
    m_pLblRecycleBin->setMaximumWidth(100);
    m_pLblRecycleBin->setToolTip(QStringLiteral("Click to open the Recycle Bin."));
    m_pLblRecycleBin->setTextFormat(Qt::RichText);
    m_pLblRecycleBin->setText(QStringLiteral(
        "<a href=\"Recycle_bin\" style=\"text-decoration:none; font-size:12px; color:#0063B1;\">Recycle Bin</a>"));

    layout->addWidget(m_pLblStatus);
    layout->addWidget(m_pLblUVKAlert);
    layout->addWidget(m_pLblRecycleBin);
    m_pVerticalLayout->addWidget(m_pFrmStatus);
}

void ZlcMainWindow::initResources()
{
    // The designer, preview and grid bundles join here as those parts arrive.
    initProgramResources();
}

void ZlcMainWindow::initGlobals()
{
    m_pGlobal = new ZlcGlobal(this);
    m_pLoginView = nullptr;
    m_bPluginsLoaded = false;
    m_bClosing = false;
    m_bLinkErrorShown = false;
    m_bLinkAccepted = true;
    m_nSelUnitsCount = 1;
    QCoreApplication::addLibraryPath(
        QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), QStringLiteral("plugins")));
    curl_global_init(CURL_GLOBAL_ALL);
    createTabBar();
}

void ZlcMainWindow::createTabBar()
{
    m_pHeaderLayout = new QHBoxLayout(m_pFrmHeader);
    m_pHeaderLayout->setSpacing(1);
    m_pHeaderLayout->setContentsMargins(0, 0, 0, 0);
    m_pTabBar = new QTabBar(this);
    m_pTabBar->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTabBar->setDocumentMode(false);
    m_pTabBar->setTabsClosable(true);
    m_pTabBar->setExpanding(false);
    m_pTabBar->setMovable(true);
    m_pHeaderLayout->addWidget(m_pTabBar);

    m_pFrmHeader->hide();
    m_pFrmStatus->hide();
    m_pLblStatus->clear();
    m_pLblRecycleBin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QSizePolicy alertPolicy = m_pLblUVKAlert->sizePolicy();
    alertPolicy.setRetainSizeWhenHidden(true);
    m_pLblUVKAlert->setSizePolicy(alertPolicy);
    m_pLblUVKAlert->setStyleSheet(QStringLiteral("QLabel#lbl_UVKAlert { font-size:16px; color:#C70000; }"));
    // The menus, the recycle-bin link and the tab signals are wired by the
    // parts that own their slots.
}

void ZlcMainWindow::showLoginView()
{
    m_pFrmHeader->hide();
    m_pLoginView = new ZlcLoginMain(this);
    connect(m_pLoginView, &ZlcLoginMain::OnFinished, this, &ZlcMainWindow::OnLoginFinished);
    m_pWgtMainArea->addWidget(m_pLoginView);
    m_pWgtMainArea->setCurrentWidget(m_pLoginView);
}

void ZlcMainWindow::OnLoginFinished()
{
    // Until the tabs arrive, a login only leaves the login view.
    if (m_pLoginView) {
        m_pWgtMainArea->removeWidget(m_pLoginView);
        m_pLoginView->deleteLater();
        m_pLoginView = nullptr;
    }
    m_pFrmHeader->show();
    m_pFrmStatus->show();
}
