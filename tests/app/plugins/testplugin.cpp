// A plug-in library for the host tests; each target built from this file
// gives it another name, kind, version and description.

#include "tests/app/plugins/testpluginidentity.h"

#include <QObject>
#include <QtPlugin>

// Internal linkage: the libraries share the class name, and the loader
// would otherwise let them share the statics of its inline members.
namespace {

class TestPlugin : public TestPluginIdentity
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZqmPluginInterface_iid)
    Q_INTERFACES(ZqmPluginInterface)
public:
    bool setParams(const ParamList &) override { return true; }
    bool setDatabase(QSqlDatabase) override { return true; }
    QWidget *createWidget(QWidget *) override { return nullptr; }
    bool queryFlag() override { return true; }

public slots:
    void OnSlotParams(int, QString, QString) override {}
    void OnSetBAData(QString, QByteArray) override {}
};

} // namespace

#include "testplugin.moc"
