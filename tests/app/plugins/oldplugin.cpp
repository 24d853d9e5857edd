// A plug-in of an older interface: it loads, but must not be listed.

#include <QObject>
#include <QString>
#include <QtPlugin>

class OldInterface
{
public:
    virtual ~OldInterface() = default;
    virtual QString name() = 0;
};

Q_DECLARE_INTERFACE(OldInterface, "com.kelvaro.ZQM.ZqmPluginInterface/1.0.0")

class OldPlugin : public QObject, public OldInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelvaro.ZQM.ZqmPluginInterface/1.0.0")
    Q_INTERFACES(OldInterface)
public:
    QString name() override { return QStringLiteral("Twin"); }
};

#include "oldplugin.moc"
