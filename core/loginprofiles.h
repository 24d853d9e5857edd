#pragma once

#include <QStringList>

// The connection profiles the login offers, as the profile editor keeps
// their names in the settings.
namespace LoginProfiles {

// The saved profiles' names, in their order.
QStringList names();

} // namespace LoginProfiles
