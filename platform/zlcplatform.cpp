/*
 * Routes each desktop request through one replaceable object. The static functions ask current()
 * for the installed implementation, or the built-in one when none is set, and call the matching
 * virtual do-method on it. Opening and starting answer with shell-style codes, the printer calls
 * with a name or a bool.
 */
#include "platform/zlcplatform.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QUrl>

namespace {
// The codes the shell answers with: "file not found" and a plain success.
constexpr int kShellFileNotFound = 2;
// Callers compare with kShellSuccessThreshold (32): 42 lies above it and counts as success, 2 lies
// below and counts as failure.
constexpr int kShellOk = 42;
constexpr int kPrinterToolTimeoutMs = 10000;

ZlcPlatform *g_override = nullptr;
}

ZlcPlatform::~ZlcPlatform() = default;

ZlcPlatform *ZlcPlatform::current()
{
    static ZlcPlatform systemPlatform;
    return g_override ? g_override : &systemPlatform;
}

// Only the pointer is kept, so an installed object must stay alive until another one or nullptr
// replaces it.
void ZlcPlatform::setImplementation(ZlcPlatform *pImpl)
{
    g_override = pImpl;
}

int ZlcPlatform::openFile(const QString &sPath)
{
    return current()->doOpenFile(sPath);
}

int ZlcPlatform::startDetached(const QString &sProgram, const QStringList &args,
                               const QString &sWorkingDir)
{
    return current()->doStartDetached(sProgram, args, sWorkingDir);
}

QString ZlcPlatform::defaultPrinterName()
{
    return current()->doDefaultPrinterName();
}

bool ZlcPlatform::setDefaultPrinter(const QString &sPrinterName)
{
    return current()->doSetDefaultPrinter(sPrinterName);
}

int ZlcPlatform::doOpenFile(const QString &sPath)
{
    if (sPath.isEmpty())
        return kShellFileNotFound;
    // Text with "://" is parsed as a URL, anything else is taken as a local path. Only local
    // targets are checked for existence; other URLs go straight to the desktop.
    const QUrl url = sPath.contains(QLatin1String("://")) ? QUrl(sPath) : QUrl::fromLocalFile(sPath);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return kShellFileNotFound;
    return QDesktopServices::openUrl(url) ? kShellOk : kShellFileNotFound;
}

int ZlcPlatform::doStartDetached(const QString &sProgram, const QStringList &args,
                                 const QString &sWorkingDir)
{
    return QProcess::startDetached(sProgram, args, sWorkingDir) ? kShellOk : kShellFileNotFound;
}

QString ZlcPlatform::doDefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

// The name goes to the tool as one argument of its own, never through a shell.
bool ZlcPlatform::doSetDefaultPrinter(const QString &sPrinterName)
{
    if (sPrinterName.isEmpty())
        return false;
    QProcess tool;
    tool.start(QStringLiteral("lpoptions"), {QStringLiteral("-d"), sPrinterName});
    // Also false when the tool could not be started. After a timeout the second wait lets the
    // killed process end before the QProcess object is destroyed.
    if (!tool.waitForFinished(kPrinterToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}
