// A plug-in library for the host tests; each target built from this file
// gives it another name, kind, version and description.

#include "app/zqmplugininterface.h"

#include <QObject>
#include <QtPlugin>

// Internal linkage: the libraries share the class name, and the loader
// would otherwise let them share the statics of its inline members.
namespace {

class TestPlugin : public ZqmPluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZqmPluginInterface_iid)
    Q_INTERFACES(ZqmPluginInterface)
public:
    int type() override { return TP_KIND; }
    QString name() override { return QStringLiteral(TP_NAME); }
    QString version() override { return QStringLiteral(TP_VERSION); }
    QString description() override { return QStringLiteral(TP_DESCRIPTION); }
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
