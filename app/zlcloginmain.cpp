/*
 * Holds two pages in one sliding stack and moves between them on their signals. Finish and exit
 * signals pass straight on to whoever owns the container, so no login logic sits here.
 */
#include "app/zlcloginmain.h"

#include "app/zlcloginprof.h"
#include "app/zlcloginview.h"
#include "widgets/zlxstackedwidget.h"

#include <QVBoxLayout>

ZlcLoginMain::ZlcLoginMain(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZlcLoginMain"));
    resize(408, 327);
    setWindowTitle(QStringLiteral("Login"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pMainArea = new ZlxStackedWidget(this);
    m_pMainArea->setObjectName(QStringLiteral("wgt_MainArea"));
    layout->addWidget(m_pMainArea);

    m_pLoginView = new ZlcLoginView(m_pMainArea);
    m_pLoginProf = new ZlcLoginProf(m_pMainArea);
    // The order fixes the indexes: login page 0, editor 1. slideInNext() and slideInPrev() rely on
    // it.
    m_pMainArea->addWidget(m_pLoginView);
    m_pMainArea->addWidget(m_pLoginProf);
    m_pMainArea->setCurrentIndex(0);

    connect(m_pLoginView, &ZlcLoginView::OnFinished, this, &ZlcLoginMain::OnFinished);
    connect(m_pLoginView, &ZlcLoginView::OnAppExit, this, &ZlcLoginMain::OnAppExit);
    connect(m_pLoginView, &ZlcLoginView::OnGotoProf, this, &ZlcLoginMain::OnGotoProfiles);
    connect(m_pLoginProf, &ZlcLoginProf::OnGotoLogin, this, &ZlcLoginMain::OnGotoLogin);
    connect(m_pLoginProf, &ZlcLoginProf::OnAppExit, this, &ZlcLoginMain::OnAppExit);
}

void ZlcLoginMain::OnGotoProfiles()
{
    m_pMainArea->slideInNext();
}

void ZlcLoginMain::OnGotoLogin()
{
    m_pMainArea->slideInPrev();
    // Save and Cancel in the editor both end here, so the list is read again even when nothing
    // changed.
    m_pLoginView->refreshProfiles();
}
