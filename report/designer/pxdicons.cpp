/*
 * Finds a designer icon by its short name, from two sources. pxdIcon first makes sure the built-in
 * pictures are registered, then looks the name up both among them and in a table of freedesktop
 * names. The desktop theme's icon wins when the table has an entry and the theme supplies it; the
 * built-in picture is the fallback.
 */
#include "report/designer/pxdicons.h"

#include <QFile>
#include <QHash>
#include <QString>

// The designer's own pictures live in a static library: nothing else
// would pull them in.
static void loadOwnIcons()
{
    // The macro must be expanded outside any namespace, so this function has to stay out of the
    // unnamed one below.
    Q_INIT_RESOURCE(pxdicons);
}

namespace {

// Designer icon names with a fitting freedesktop icon.
const QHash<QString, QString> &themeNames()
{
    // Built on the first call and shared by later ones. Keys are matched exactly, including case,
    // and several may lead to one theme icon: "viewpage", "qtpreview" and "view" all give
    // document-print-preview.
    static const QHash<QString, QString> names = {
        {QStringLiteral("new"), QStringLiteral("document-new")},
        {QStringLiteral("open"), QStringLiteral("document-open")},
        {QStringLiteral("save"), QStringLiteral("document-save")},
        {QStringLiteral("pagesettings"), QStringLiteral("document-page-setup")},
        {QStringLiteral("printer"), QStringLiteral("document-print")},
        {QStringLiteral("viewpage"), QStringLiteral("document-print-preview")},
        {QStringLiteral("qtpreview"), QStringLiteral("document-print-preview")},
        {QStringLiteral("runreport"), QStringLiteral("media-playback-start")},
        {QStringLiteral("undo"), QStringLiteral("edit-undo")},
        {QStringLiteral("redo"), QStringLiteral("edit-redo")},
        {QStringLiteral("cut"), QStringLiteral("edit-cut")},
        {QStringLiteral("copy"), QStringLiteral("edit-copy")},
        {QStringLiteral("paste"), QStringLiteral("edit-paste")},
        {QStringLiteral("lock"), QStringLiteral("changes-prevent")},
        {QStringLiteral("unlock"), QStringLiteral("changes-allow")},
        {QStringLiteral("zoomin"), QStringLiteral("zoom-in")},
        {QStringLiteral("zoomout"), QStringLiteral("zoom-out")},
        {QStringLiteral("zoomone"), QStringLiteral("zoom-original")},
        {QStringLiteral("image"), QStringLiteral("insert-image")},
        {QStringLiteral("plaintext"), QStringLiteral("insert-text")},
        {QStringLiteral("front"), QStringLiteral("go-top")},
        {QStringLiteral("back"), QStringLiteral("go-bottom")},
        {QStringLiteral("forwards"), QStringLiteral("go-up")},
        {QStringLiteral("backwards"), QStringLiteral("go-down")},
        {QStringLiteral("alignleft"), QStringLiteral("format-justify-left")},
        {QStringLiteral("alignright"), QStringLiteral("format-justify-right")},
        {QStringLiteral("alignhcenter"), QStringLiteral("format-justify-center")},
        {QStringLiteral("textbold"), QStringLiteral("format-text-bold")},
        {QStringLiteral("textitalic"), QStringLiteral("format-text-italic")},
        {QStringLiteral("textunderline"), QStringLiteral("format-text-underline")},
        {QStringLiteral("textleft"), QStringLiteral("format-justify-left")},
        {QStringLiteral("textcenter"), QStringLiteral("format-justify-center")},
        {QStringLiteral("textright"), QStringLiteral("format-justify-right")},
        {QStringLiteral("textjustify"), QStringLiteral("format-justify-fill")},
        {QStringLiteral("add"), QStringLiteral("list-add")},
        {QStringLiteral("delete"), QStringLiteral("list-remove")},
        {QStringLiteral("up"), QStringLiteral("go-up")},
        {QStringLiteral("down"), QStringLiteral("go-down")},
        {QStringLiteral("view"), QStringLiteral("document-print-preview")},
        {QStringLiteral("table"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("database_connected"), QStringLiteral("network-server")},
    };
    return names;
}

// The designer's own picture of that name; a null icon when it has none,
// so that a button shows its text rather than an empty picture.
QIcon ownIcon(const QString &key)
{
    // The SVG is tried first, so a PNG of the same name is used only where no SVG exists.
    for (const char *format : {"svg", "png"}) {
        const QString path = QStringLiteral(":/designer/images/24x24/%1.%2").arg(key, QLatin1String(format));
        if (QFile::exists(path))
            return QIcon(path);
    }
    return QIcon();
}

} // namespace

QIcon pxdIcon(const char *name)
{
    // The static initialiser runs the registration once, on the first call; the comma expression
    // only gives it a value to store. It must come before ownIcon, which looks for files under the
    // resource path.
    static const bool loaded = (loadOwnIcons(), true);
    Q_UNUSED(loaded)
    const QString key = QLatin1String(name);
    const QIcon own = ownIcon(key);
    const QString theme = themeNames().value(key);
    // For "save" the theme is asked for document-save, and save.svg or save.png stands in if it
    // has none. A name missing from the table gives an empty string and goes straight to the own
    // icon.
    return theme.isEmpty() ? own : QIcon::fromTheme(theme, own);
}
