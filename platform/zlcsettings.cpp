/*
 * Gives access to the user's settings through a QSettings object made for each call, so no handle
 * or cached value is kept here between calls.
 */
#include "platform/zlcsettings.h"

namespace {

// Both names select the settings store; changing either would leave the saved values behind.
constexpr char kOrganisation[] = "Kelvaro";
constexpr char kApplication[] = "KelvaroZQM";

} // namespace

namespace ZlcSettings {

QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kOrganisation),
                     QLatin1String(kApplication));
}

QVariant value(const QString &sKey, const QVariant &defaultValue)
{
    return store().value(sKey, defaultValue);
}

void setValue(const QString &sKey, const QVariant &value)
{
    QSettings settings = store();
    settings.setValue(sKey, value);
    // Writes the change out now, so that a store opened next already finds it.
    settings.sync();
}

bool contains(const QString &sKey)
{
    return store().contains(sKey);
}

void remove(const QString &sKey)
{
    QSettings settings = store();
    settings.remove(sKey);
    settings.sync();
}

} // namespace ZlcSettings
