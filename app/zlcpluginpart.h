#pragma once

#include "core/zlctypes.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;
class ZlcGlobal;
class ZqmPluginInterface;

// The plug-ins of "<program folder>/plugins/kelvaro", loaded at the first
// login and kept for the run, and their runs: a tool of the options menu,
// an export that a plug-in of the format's name takes, the deciphering of
// data a plug-in hands back, and this server's ITAD target, which the ITAD
// upload plug-in reads from the globals. Plug-in widgets open over pWindow,
// which owns it. While a plug-in's widget runs, OnSendToPlugin reaches the
// plug-in and its OnGetBAData requests are answered by OnSetBAData.
class ZlcPluginPart : public QObject
{
    Q_OBJECT
public:
    ZlcPluginPart(ZlcGlobal *pGlobal, QWidget *pWindow);

    // The kind of the tool plug-ins that the options menu lists.
    static constexpr int kToolPluginKind = 4;

    // Settings key of the ITAD administration connection (a hidden blob of
    // an enciphered record); the built-in default is kItadAdminDefault.
    static const char kItadAdminKey[];
    static const char kItadAdminDefault[];

    // Loads the plug-ins the first time; false when they were loaded before.
    bool loadOnce();

    QList<ZqmPluginInterface *> plugins() const { return m_lPlugins; }
    ZqmPluginInterface *pluginByName(const QString &sName) const;
    QList<ZqmPluginInterface *> pluginsOfType(int nKind) const;
    QStringList pluginDescriptions(int nKind) const;

    // The tool plug-in of that menu title runs its dialog; false when no
    // loaded tool has the title.
    bool runToolPlugin(const QString &sDescription);
    // The export plug-in whose description is the format name takes the
    // export; false when none is loaded.
    bool runExportPlugin(const QString &sFormatName, kUsageType usage, const QString &sParams, bool bOpenFile);

signals:
    void OnSendToPlugin(int nType, QString param1, QString param2);
    void OnSetBAData(QString sIdentifier, QByteArray baData);
    // The ITAD target was looked up again (found or not).
    void OnUploadLotUpdated();

public slots:
    void OnGetBAData(const QString &sIdentifier, const QByteArray &baData);
    void OnGetITADUploadData();

private:
    ZlcGlobal *m_pGlobal = nullptr;
    QWidget *m_pWindow = nullptr;
    bool m_bPluginsLoaded = false;
    QList<ZqmPluginInterface *> m_lPlugins;
};
