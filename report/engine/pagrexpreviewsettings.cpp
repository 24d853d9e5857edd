/*
 * Loads and stores the preview's window state through QSettings. Reading and writing open the same
 * store for the same pair of names and use the same keys, so a key must be changed in both places.
 */
#include "report/engine/pagrexpreviewsettings.h"

#include <QSettings>

#include <memory>

namespace {

std::unique_ptr<QSettings> openSettings(const QString &organisation, const QString &application)
{
    // One name alone is not enough: unless both are set, the application's default store is used.
    if (organisation.isEmpty() || application.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(organisation, application);
}

} // namespace

PagrexPreviewSettings PagrexPreviewSettings::read(const QString &organisation, const QString &application)
{
    const std::unique_ptr<QSettings> settings = openSettings(organisation, application);
    PagrexPreviewSettings stored;
    stored.lastDirectory = settings->value(QStringLiteral("preview/lastdir"), QStringLiteral(".")).toString();
    stored.zoomFactor = settings->value(QStringLiteral("preview/zoomlevel"), 1.0).toDouble();
    stored.geometry = settings->value(QStringLiteral("preview/geometry")).toByteArray();
    stored.windowState = settings->value(QStringLiteral("preview/state")).toByteArray();
    // -1 keeps a missing entry apart from single view, which is 0. The window, not this method,
    // checks the range of mode and zoom.
    stored.viewMode = settings->value(QStringLiteral("preview/viewmode"), -1).toInt();
    return stored;
}

void PagrexPreviewSettings::write(const QString &organisation, const QString &application) const
{
    const std::unique_ptr<QSettings> settings = openSettings(organisation, application);
    settings->setValue(QStringLiteral("preview/geometry"), geometry);
    settings->setValue(QStringLiteral("preview/state"), windowState);
    settings->setValue(QStringLiteral("preview/lastdir"), lastDirectory);
    settings->setValue(QStringLiteral("preview/viewmode"), viewMode);
    settings->setValue(QStringLiteral("preview/zoomlevel"), zoomFactor);
}
