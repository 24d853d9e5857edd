// The main window's small help slots: the about boxes and the hand-over to
// the plug-in installer.

#include "app/zlcmainwindow.h"
#include "app/zlcboxtitle.h"

#include "app/zlcaboutplgnsdlg.h"
#include "app/zlcpluginpart.h"
#include "core/zlcglobal.h"
#include "app/zlcstartup.h"
#include "platform/zlcplatform.h"

#include <QDate>
#include <QLocale>
#include <QMessageBox>
#include <QTime>
#include <QTimer>

using ZlcBoxTitle::kBoxTitle;

namespace {

// The installer is started detached; the program quits just after it.
constexpr int kQuitAfterInstallerMs = 100;
const char kCompanyName[] = "Kelvaro";
const char kNoticeLine[] = "Part of Stalwen Manager by Kelvaro.";
const char kInstallerProgram[] = "zlbpluginutil";
} // namespace

QString ZlcMainWindow::buildStamp() const
{
    // The C locale keeps the parse independent of the user's language, because the compiler writes
    // the month in English, as in "Mar".
    const QLocale c = QLocale::c();
    const QTime time = c.toTime(QStringLiteral(__TIME__), QStringLiteral("hh:mm:ss"));
    // The compiler pads a one-digit day with a second space; simplified() folds it so that "MMM d
    // yyyy" matches. "Mar  5 2024" at 14:07:09 gives "03-05-24-140709". The stamp dates from the
    // last compile of this source file, not of the whole program.
    const QDate date = c.toDate(QStringLiteral(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return QStringLiteral("%1-%2").arg(date.toString(QStringLiteral("MM-dd-yy")),
                                       time.toString(QStringLiteral("hhmmss")));
}

void ZlcMainWindow::OnViewAboutksm()
{
    const QString address = QStringLiteral("https://%1").arg(QLatin1String(ZlcStartup::kOrganisationDomain));
    // Each literal gets its own arg() call before the parts are joined, so the %1 of the link and
    // of the notice start afresh and cannot take the version or the build.
    const QString text = QStringLiteral("<h3>Kelvaro Stalwen Manager</h3><p>Version: %1</p><p>Build: %2</p><h3>%3</h3>")
                             .arg(m_pGlobal->versionText(), buildStamp(), QLatin1String(kCompanyName)) +
                         QStringLiteral("<a href=\"%1\">%1</a>").arg(address) +
                         QStringLiteral("<p>%1</p>").arg(QLatin1String(kNoticeLine));
    QMessageBox::about(this, QStringLiteral("About"), text);
}

void ZlcMainWindow::OnViewAboutplg()
{
    auto *dialog = new ZlcAboutPlgnsDlg(m_pPlugins->plugins(), this);
    dialog->exec();
    dialog->deleteLater();
}

void ZlcMainWindow::OnInstallPlugins()
{
    if (QMessageBox::question(this, QLatin1String(kBoxTitle),
                              QStringLiteral("Run the Plugin Utility? This will temporarily close Kelvaro Stalwen Manager"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The name is appended without a separator, so appPath() has to end in one.
    const QString program = m_pGlobal->appPath() + QLatin1String(kInstallerProgram);
    // Only a result above the threshold counts as started; one equal to it leads to the error box,
    // and the program keeps running.
    if (ZlcPlatform::startDetached(program) > ZlcPlatform::kShellSuccessThreshold) {
        // The installer starts the manager again when it is done.
        QTimer::singleShot(kQuitAfterInstallerMs, this, &ZlcMainWindow::OnApplExit);
        return;
    }
    QMessageBox::critical(this, QLatin1String(kBoxTitle),
                          QStringLiteral("Unable to start the plugin installer application"));
}
