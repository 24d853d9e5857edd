#include "report/designer/pxdicons.h"

#include <QHash>
#include <QString>

namespace {

// Designer icon names with a fitting freedesktop icon.
const QHash<QString, QString> &themeNames()
{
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

} // namespace

QIcon pxdIcon(const char *name)
{
    const QString key = QLatin1String(name);
    const QIcon own(QStringLiteral(":/designer/images/24x24/%1.png").arg(key));
    const QString theme = themeNames().value(key);
    return theme.isEmpty() ? own : QIcon::fromTheme(theme, own);
}
