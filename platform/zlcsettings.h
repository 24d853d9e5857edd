#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

// The program's settings store, shared by the manager, the designer, the
// server link and the plug-in installer: one scope, opened anew by every
// call so that it sees what the previous one wrote, also from another
// process.
namespace ZlcSettings {

// The store itself, for callers that read arrays or groups.
QSettings store();

QVariant value(const QString &sKey, const QVariant &defaultValue = QVariant());
void setValue(const QString &sKey, const QVariant &value);
bool contains(const QString &sKey);
void remove(const QString &sKey); // a key or a whole group


} // namespace ZlcSettings
