/*
 * Reads the profile names from one comma-separated setting; empty pieces are dropped, so an unset
 * list gives none.
 */
#include "core/loginprofiles.h"

#include "platform/zlcsettings.h"

namespace LoginProfiles {

QStringList names()
{
    return ZlcSettings::value(QStringLiteral("Profiles/List"), QString())
        .toString()
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace LoginProfiles
