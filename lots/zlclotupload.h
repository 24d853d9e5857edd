#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class ZqmPluginInterface;

// The lots pane's upload: hands a closed lot to its owner's upload plug-in
// or to the ITAD one, with the connection data the owner's kind asks for,
// and relays the plug-in's decipher requests while its dialog runs. The
// parameter lists carry passwords in clear because the plug-in interface
// takes them so; they are built here and never written anywhere.
class ZlcLotUpload : public QObject
{
    Q_OBJECT

public:
    // pPane parents the questions and the plug-in's dialog; focusedLot
    // names the lot the pane has in focus whenever it is asked.
    ZlcLotUpload(QWidget *pPane, std::function<quint32()> focusedLot);

    // The plug-in host hands these in.
    void setUploadPlugins(const QList<ZqmPluginInterface *> &lPlugins) { m_lUploadPlugins = lPlugins; }
    void setItadPlugin(ZqmPluginInterface *pPlugin) { m_pItadPlugin = pPlugin; }
    QList<ZqmPluginInterface *> uploadPlugins() const { return m_lUploadPlugins; }
    ZqmPluginInterface *itadPlugin() const { return m_pItadPlugin; }

    // Asks, then uploads the focused lot; nStatus is its status (only a
    // closed lot, 1, goes).
    void upload(int nStatus);

signals:
    // The plug-in's side of its dialog's run.
    void OnSendToPlugin(int nType, QString param1, QString param2);
    void OnGetBAData(const QString &sIdentifier, const QByteArray &baData);
    void OnSetBAData(QString sIdentifier, QByteArray baData);

private:
    bool uploadRefused(int nKind, int nStatus);
    void uploadThroughNamedPlugin();
    void uploadThroughItad();
    void runUploadPlugin(ZqmPluginInterface *pPlugin, const QString &sName);

    QWidget *m_pPane;
    std::function<quint32()> m_focusedLot;
    QList<ZqmPluginInterface *> m_lUploadPlugins;
    ZqmPluginInterface *m_pItadPlugin = nullptr;
};
