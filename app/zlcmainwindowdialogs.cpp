// The main window's menu dialogs and the report designer windows.

#include "app/zlcmainwindow.h"
#include "app/zlcmenuset.h"

#include "app/zlcserverlinkpart.h"
#include "app/zlctabbook.h"
#include "report/designer/pxdmainwindow.h"
#include "export/zlcexpdsgndlg.h"
#include "core/zlcglobal.h"
#include "admin/zlcglobalparamsdlg.h"
#include "defects/zlcoptionsdlg.h"
#include "lots/zlcownersdlg.h"
#include "admin/zlcpwddlg.h"
#include "admin/zlcusersdlg.h"
#include "platform/zlcsettings.h"

#include <QCoreApplication>

namespace {

// Runs a menu's modal dialog and releases it afterwards.
template <typename Dialog>
int runDialog(Dialog *pDialog)
{
    // exec() blocks in its own event loop until the dialog closes. The result is taken before the
    // release, and deleteLater() leaves the deletion to the event loop, so pDialog must not be
    // used after this call.
    const int result = pDialog->exec();
    pDialog->deleteLater();
    return result;
}

} // namespace

// --- modal dialogs ----------------------------------------------------------

void ZlcMainWindow::OnViewOptions()
{
    runDialog(new ZlcOptionsDlg(this));
}

void ZlcMainWindow::OnViewOwners()
{
    runDialog(new ZlcOwnersDlg(this));
}

void ZlcMainWindow::OnViewUsers()
{
    auto *dialog = new ZlcUsersDlg(this);
    // Connected before the dialog runs, so user changes reach the link part while the dialog is
    // still open.
    connect(dialog, &ZlcUsersDlg::OnAddRemUser, m_pLink, &ZlcServerLinkPart::OnServiceUserUpdated);
    runDialog(dialog);
}

void ZlcMainWindow::OnViewParams()
{
    // Does not go through runDialog(), because the rights are applied again between the end of the
    // dialog and its release, and only when it was accepted.
    auto *dialog = new ZlcGlobalParamsDLg(this);
    connect(dialog, &ZlcGlobalParamsDLg::OnUpdsParams, m_pTabBook, &ZlcTabBook::OnUpdsParams);
    if (dialog->exec() == QDialog::Accepted)
        m_pMenus->applyUserRights();
    // The dialog lives on until the event loop deletes it; cutting the connection first keeps late
    // signals from the tab book.
    disconnect(dialog, nullptr, m_pTabBook, nullptr);
    dialog->deleteLater();
}

void ZlcMainWindow::OnViewUpass()
{
    runDialog(new ZlcPwdDlg(this));
}

void ZlcMainWindow::OnViewExportDesigner()
{
    runDialog(new ZlcExpDsgnDlg(this));
}

// --- report designer --------------------------------------------------------

void ZlcMainWindow::OnViewReport()
{
    const QString logo = QStringLiteral("%1/CompanyLogo.png").arg(QCoreApplication::applicationDirPath());
    const QPair<const char *, QString> defaults[] = {
        {"parameters/ServerID", m_pGlobal->mainServerId()},
        {"parameters/LotID", QStringLiteral("1000")},
        {"parameters/UnitID", QStringLiteral("100000")},
        {"parameters/UnitIDList", QStringLiteral("100000, 100001, 100002")},
        {"parameters/TransformID", QStringLiteral("1")},
        {"parameters/PackageID", QStringLiteral("1")},
        {"parameters/CompanyName", QStringLiteral("Your Company Name")},
        {"parameters/CompanyLogo", logo},
    };
    // Only missing keys are written, so a stored value outlasts later openings: LotID starts as
    // 1000, but once it is stored as 2500 it stays 2500.
    for (const auto &entry : defaults) {
        const QString key = QLatin1String(entry.first);
        if (!ZlcSettings::contains(key))
            ZlcSettings::setValue(key, entry.second);
    }
    // Created without a parent, so the main window does not delete it; OnDeleteReport() does that
    // when the designer announces its closing.
    auto *designer = new PxdMainWindow();
    designer->setConnectionInfo(m_pGlobal->mainServerId(), m_pGlobal->cipherKey(), m_pGlobal->connectionName());
    connect(designer, &PxdMainWindow::aboutToClose, this, &ZlcMainWindow::OnDeleteReport);
    m_pReportDesigner = designer;
    designer->show();
}

void ZlcMainWindow::OnDeleteReport()
{
    // sender() is set only while a signal runs this slot; a direct call gets null and does
    // nothing.
    auto *designer = qobject_cast<PxdMainWindow *>(sender());
    if (!designer)
        return;
    // The designer is still emitting its signal here, so it must not be deleted at once.
    designer->deleteLater();
    // Another designer may have been opened since and taken over the pointer; closing the older
    // one must not clear it.
    if (m_pReportDesigner == designer)
        m_pReportDesigner = nullptr;
}
