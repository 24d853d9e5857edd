#include "platform/zlcplatform.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QUrl>

namespace {
// The codes the shell answers with: "file not found" and a plain success.
constexpr int kShellFileNotFound = 2;
constexpr int kShellOk = 42;

ZlcPlatform *g_override = nullptr;
}

ZlcPlatform::~ZlcPlatform() = default;

ZlcPlatform *ZlcPlatform::current()
{
    static ZlcPlatform systemPlatform;
    return g_override ? g_override : &systemPlatform;
}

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

int ZlcPlatform::doOpenFile(const QString &sPath)
{
    if (sPath.isEmpty())
        return kShellFileNotFound;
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
