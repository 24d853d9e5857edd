// An upload plug-in for the upload tests: it records every call the host
// makes on the dynamic property "calls" and shows a dialog the test closes.
// Set "baRequest" on it and, once its dialog runs, it asks the host to
// decipher those bytes under the identifier "req-1". Built with
// TP_PLAIN_WIDGET its widget is a plain QWidget instead of the dialog.

#include "tests/app/plugins/testpluginidentity.h"

#include <QDialog>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QtPlugin>

// Internal linkage: several libraries are built from this file.
namespace {

class UploadPlugin : public TestPluginIdentity
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZqmPluginInterface_iid)
    Q_INTERFACES(ZqmPluginInterface)
public:
    bool setParams(const ParamList &params) override
    {
        QStringList texts;
        for (const auto &param : params)
            texts << param.first + QLatin1Char(':') + QLatin1String(param.second.typeName());
        record(QStringLiteral("setParams ") + texts.join(QLatin1Char(',')));
        QVariantList values;
        for (const auto &param : params)
            values << param.second;
        setProperty("paramValues", values);
        return true;
    }

    bool setDatabase(QSqlDatabase db) override
    {
        record(QStringLiteral("setDatabase ") + db.connectionName() + (db.isOpen() ? " open" : " closed"));
        return true;
    }

    QWidget *createWidget(QWidget *parent) override
    {
        record(QStringLiteral("createWidget"));
#ifdef TP_PLAIN_WIDGET
        auto *widget = new QWidget(parent);
        widget->setObjectName(QStringLiteral("wgt_TestPlain"));
        return widget;
#endif
        auto *dialog = new QDialog(parent);
        dialog->setObjectName(QStringLiteral("dlg_TestUpload"));
        dialog->setWindowTitle(QStringLiteral(TP_NAME));
        return dialog;
    }

    bool queryFlag() override { return true; }

public slots:
    void OnSlotParams(int nType, QString param1, QString param2) override
    {
        record(QStringLiteral("OnSlotParams %1 %2 %3").arg(nType).arg(param1, param2));
        const QByteArray request = property("baRequest").toByteArray();
        if (param2 == QLatin1String("Execute") && !request.isEmpty())
            QTimer::singleShot(0, this, [this, request]() { emit OnGetBAData(QStringLiteral("req-1"), request); });
    }

    void OnSetBAData(QString sIdentifier, QByteArray baData) override
    {
        record(QStringLiteral("OnSetBAData %1 %2").arg(sIdentifier, QString::fromLatin1(baData)));
    }

private:
    void record(const QString &sCall)
    {
        setProperty("calls", property("calls").toStringList() << sCall);
    }

};

} // namespace

#include "uploadplugin.moc"
