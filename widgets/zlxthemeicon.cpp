/*
 * Turns the path of a resource picture into an icon, from the desktop's theme where it can and
 * from the picture itself otherwise. icon() first makes sure, once per run, that the shared
 * pictures are registered and a usable theme is set; then it looks the picture's base name up in a
 * fixed table. A name missing from the table and a name the theme does not have both lead back to
 * the picture.
 */
#include "widgets/zlxthemeicon.h"

#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStringList>

// The add, change, remove, move and select pictures that views of every
// library share. The library is static: they are only there once registered.
static void registerSharedButtonPictures()
{
    // Q_INIT_RESOURCE declares a function outside any namespace, so it cannot be used inside one;
    // that is why this function stands apart from the namespaces below.
    Q_INIT_RESOURCE(zlxbuttons);
}

namespace {

// Picture (file name without its folder) -> freedesktop icon name.
const QHash<QString, QString> &themeNames()
{
    // Built on the first call and shared afterwards. Keys are matched exactly, case included, and
    // several pictures may share one icon name, as "export" and "expforms" do.
    static const QHash<QString, QString> names{
        {QStringLiteral("aboutksm"), QStringLiteral("help-about")},
        {QStringLiteral("aboutplg"), QStringLiteral("help-about")},
        {QStringLiteral("aboutqtt"), QStringLiteral("help-about")},
        {QStringLiteral("checklist"), QStringLiteral("view-list")},
        {QStringLiteral("certificate"), QStringLiteral("application-certificate-symbolic")},
        {QStringLiteral("custfields"), QStringLiteral("document-properties")},
        {QStringLiteral("detached"), QStringLiteral("drive-harddisk")},
        {QStringLiteral("edesigner"), QStringLiteral("document-edit")},
        {QStringLiteral("editpics"), QStringLiteral("image-x-generic")},
        {QStringLiteral("erasable"), QStringLiteral("edit-clear")},
        {QStringLiteral("exit"), QStringLiteral("application-exit")},
        {QStringLiteral("instplgn"), QStringLiteral("system-software-install")},
        {QStringLiteral("logout"), QStringLiteral("system-log-out")},
        {QStringLiteral("lots"), QStringLiteral("folder")},
        {QStringLiteral("options"), QStringLiteral("preferences-system")},
        {QStringLiteral("owners"), QStringLiteral("system-users")},
        {QStringLiteral("packages"), QStringLiteral("package-x-generic")},
        {QStringLiteral("pagrex"), QStringLiteral("x-office-document")},
        {QStringLiteral("server"), QStringLiteral("network-server")},
        {QStringLiteral("tables"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("units"), QStringLiteral("computer")},
        {QStringLiteral("upass"), QStringLiteral("dialog-password")},
        {QStringLiteral("updatev"), QStringLiteral("system-software-update")},
        {QStringLiteral("user"), QStringLiteral("avatar-default")},
        {QStringLiteral("export"), QStringLiteral("document-save-as")},
        {QStringLiteral("import"), QStringLiteral("document-open")},
        {QStringLiteral("expforms"), QStringLiteral("document-save-as")},
        {QStringLiteral("warning"), QStringLiteral("dialog-warning")},
        {QStringLiteral("add"), QStringLiteral("list-add")},
        {QStringLiteral("rem"), QStringLiteral("list-remove")},
        {QStringLiteral("modify"), QStringLiteral("document-edit")},
        {QStringLiteral("print"), QStringLiteral("document-print")},
        {QStringLiteral("refresh"), QStringLiteral("view-refresh")},
        {QStringLiteral("upload"), QStringLiteral("document-send")},
        {QStringLiteral("openlot"), QStringLiteral("changes-allow")},
        {QStringLiteral("closelot"), QStringLiteral("changes-prevent")},
        {QStringLiteral("grdreset"), QStringLiteral("edit-undo")},
        {QStringLiteral("apply"), QStringLiteral("document-save")},
        {QStringLiteral("erase"), QStringLiteral("edit-clear")},
    };
    return names;
}

void useInstalledTheme()
{
    // Without a desktop session Qt names no theme, or only the bare
    // "hicolor", and may not even look in the system's icon folders; the
    // Debian theme the set-up installs stands in.
    static const bool bDone = [] {
        // Runs on the first call only, as the initialiser of a static. The system's folders go
        // after those Qt already searches, so Qt's own order keeps its precedence, and a folder
        // already listed is not added twice.
        QStringList paths = QIcon::themeSearchPaths();
        const QStringList system =
            QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                      QStandardPaths::LocateDirectory);
        for (const QString &sPath : system)
            if (!paths.contains(sPath))
                paths << sPath;
        QIcon::setThemeSearchPaths(paths);
        // The fallback theme serves icons that the current theme lacks, so it is set even when the
        // desktop names a theme of its own.
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(bDone)
}

} // namespace

namespace ZlxThemeIcon {

QString themeName(const QString &sResource)
{
    // Folder and last suffix are dropped: ":/menu/exit.png" gives "exit" and so
    // "application-exit". An unknown picture gives an empty string.
    return themeNames().value(QFileInfo(sResource).completeBaseName());
}

QIcon icon(const QString &sResource)
{
    // The comma expression gives the void call a value, so that a static can hold it and the
    // registration runs just once.
    static const bool bRegistered = (registerSharedButtonPictures(), true);
    Q_UNUSED(bRegistered)
    useInstalledTheme();
    const QString sName = themeName(sResource);
    // Asked first because fromTheme() gives an empty icon for a name it cannot find, which would
    // leave a button without a picture.
    if (sName.isEmpty() || !QIcon::hasThemeIcon(sName))
        return QIcon(sResource);
    return QIcon::fromTheme(sName);
}

} // namespace ZlxThemeIcon
