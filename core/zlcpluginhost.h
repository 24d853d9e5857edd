#pragma once

#include <QList>
#include <QStringList>

class ZqmPluginInterface;

// What the views ask of the plug-in host. The main window is the host; views
// sit below it and reach it through this interface on their parent.
class ZlcPluginHost
{
public:
    virtual ~ZlcPluginHost() = default;

    virtual ZqmPluginInterface *pluginByName(const QString &sName) const = 0;
    virtual QList<ZqmPluginInterface *> pluginsOfType(int nKind) const = 0;
    virtual QStringList pluginDescriptions(int nKind) const = 0;
};
