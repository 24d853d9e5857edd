/*
 * Loads the plug-ins once, finds them by name, kind or description, and runs them on the
 * application's own database connection. loadOnce fills m_lPlugins, and until it has run each
 * lookup comes back empty and each run returns false. A run first hands the plug-in its database,
 * and an export its parameters too, before any widget is created. The two request slots answer by
 * signal: one returns deciphered bytes, the other looks up the ITAD target over a temporary
 * connection and leaves the result in the globals.
 */
#include "app/zlcpluginpart.h"

#include "app/storedconnection.h"
#include "core/zlcglobal.h"
#include "core/zlcpluginrun.h"
#include "net/blowfishcipher.h"
#include "net/fieldcodec.h"
#include "plugin/zqmplugininterface.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPluginLoader>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWidget>

namespace {

// Name of the temporary Qt connection; fetchItadTarget opens it and OnGetITADUploadData removes
// it, so both must use this constant.
const char kItadConnection[] = "ITAD";

// This server's ITAD target as ItadClients names it.
struct ItadTarget {
    QString host;
    QString port;
    QString database;
    QString user;
    QString password;
};

// Reads the last enabled row of this server; false when there is none.
bool queryItadTarget(const QSqlDatabase &db, const ZlcGlobal *pGlobal, ItadTarget &target)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "select MIPA, MPRT, MDNM, MUSR, MPID from itad.ItadClients where SID = :SID and Disabled = 0"));
    query.bindValue(QStringLiteral(":SID"), pGlobal->mainServerId());
    if (!query.exec())
        return false;
    bool found = false;
    while (query.next()) {
        // Each row overwrites the one before, so of two enabled rows the second one's values
        // remain.
        target.host = query.value(0).toString();
        // Going through an integer normalises the port: text that is no number becomes "0".
        target.port = QString::number(query.value(1).toInt());
        target.database = query.value(2).toString();
        target.user = query.value(3).toString();
        QByteArray password =
            decipherHiddenBlob(query.value(4).toString().toLatin1(), pGlobal->blobCount(), pGlobal->cipherKey());
        // An empty result of the deciphering gives a null password, and the row still counts as
        // found.
        target.password = password.isEmpty() ? QString() : takeString16(password);
        found = true;
    }
    return found;
}

// The QSqlDatabase handle lives only in this function. It must be gone before the caller removes
// the connection, because Qt wants no handle left at that point.
bool fetchItadTarget(const ZlcGlobal *pGlobal, ItadTarget &target)
{
    StoredConnection admin;
    if (!readStoredConnection(QLatin1String(ZlcPluginPart::kItadAdminKey),
                              QLatin1String(ZlcPluginPart::kItadAdminDefault), pGlobal, admin))
        return false;
    QSqlDatabase db = openStoredConnection(admin, QLatin1String(kItadConnection));
    if (!db.isOpen())
        return false;
    const bool found = queryItadTarget(db, pGlobal, target);
    db.close();
    return found;
}

// The last loaded plug-in that matches: a later one replaces an earlier one.
template <class Match> ZqmPluginInterface *lastPlugin(const QList<ZqmPluginInterface *> &plugins, Match match)
{
    ZqmPluginInterface *pFound = nullptr;
    for (ZqmPluginInterface *pPlugin : plugins) {
        if (match(pPlugin))
            pFound = pPlugin;
    }
    return pFound;
}

} // namespace

// No built-in connection: the record is enciphered with the key the server
// sends, so each installation supplies its own under kItadAdminKey.
const char ZlcPluginPart::kItadAdminKey[] = "ITAD/AdminConnection";
const char ZlcPluginPart::kItadAdminDefault[] = "";

ZlcPluginPart::ZlcPluginPart(ZlcGlobal *pGlobal, QWidget *pWindow)
    : QObject(pWindow), m_pGlobal(pGlobal), m_pWindow(pWindow)
{
}

bool ZlcPluginPart::loadOnce()
{
    if (m_bPluginsLoaded)
        return false;
    // Set before the folder is looked at, so a missing folder or a file that fails to load is not
    // tried again during this run.
    m_bPluginsLoaded = true;
    QDir folder(QCoreApplication::applicationDirPath());
    if (folder.cd(QStringLiteral("plugins")) && folder.cd(QStringLiteral("kelvaro"))) {
        // The sorted order matters beyond looks: it fixes the order of m_lPlugins, and so which of
        // two matching plug-ins lastPlugin picks.
        const QStringList files = folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &file : files) {
            // The loader may go out of scope on each pass; destroying a QPluginLoader does not
            // unload the library, so the instance stays valid.
            QPluginLoader loader(folder.absoluteFilePath(file));
            QObject *instance = loader.instance();
            if (!instance)
                continue;
            // qt_metacast returns a pointer already adjusted to the interface, or null if the
            // object does not implement it. That is why a static_cast from void is correct here.
            if (void *plugin = instance->qt_metacast(ZqmPluginInterface_iid))
                m_lPlugins << static_cast<ZqmPluginInterface *>(plugin);
        }
    }
    return true;
}

// Takes the first match in load order, unlike the run methods, which take the last.
ZqmPluginInterface *ZlcPluginPart::pluginByName(const QString &sName) const
{
    for (ZqmPluginInterface *plugin : m_lPlugins) {
        if (plugin->name() == sName)
            return plugin;
    }
    return nullptr;
}

QList<ZqmPluginInterface *> ZlcPluginPart::pluginsOfType(int nKind) const
{
    QList<ZqmPluginInterface *> result;
    for (ZqmPluginInterface *plugin : m_lPlugins) {
        if (plugin->type() == nKind)
            result << plugin;
    }
    return result;
}

QStringList ZlcPluginPart::pluginDescriptions(int nKind) const
{
    QStringList result;
    const QList<ZqmPluginInterface *> ofKind = pluginsOfType(nKind);
    for (ZqmPluginInterface *plugin : ofKind)
        result << plugin->description();
    return result;
}

bool ZlcPluginPart::runExportPlugin(const QString &sFormatName, kUsageType usage, const QString &sParams,
                                    bool bOpenFile)
{
    // Matches on the description alone, whatever the plug-in's type.
    ZqmPluginInterface *pPlugin =
        lastPlugin(m_lPlugins, [&sFormatName](ZqmPluginInterface *p) { return p->description() == sFormatName; });
    if (!pPlugin)
        return false;
    pPlugin->setDatabase(QSqlDatabase::database(m_pGlobal->connectionName()));
    ZqmPluginInterface::ParamList params = {
        {QStringLiteral("pMainServerID"), QVariant(m_pGlobal->mainServerId())},
        {QStringLiteral("pOpenDocAfterExport"), QVariant(bOpenFile)},
        {QStringLiteral("pDb"), QVariant(m_pGlobal->connectionName())},
        {QStringLiteral("pUser"), QVariant(m_pGlobal->userName())},
    };
    // For lots, sParams is the lot number as text: "1234" is passed as 1234, and text that is no
    // number as 0.
    if (usage == kUsageType::Lots)
        params.append({QStringLiteral("pLotID"), QVariant(sParams.toUInt())});
    pPlugin->setParams(params);
    runPluginWidget(this, m_pWindow, pPlugin, pPlugin->type(), pPlugin->name());
    // True means that a plug-in took the export, not that the export succeeded.
    return true;
}

bool ZlcPluginPart::runToolPlugin(const QString &sDescription)
{
    ZqmPluginInterface *pTool = lastPlugin(m_lPlugins, [&sDescription](ZqmPluginInterface *p) {
        // The kind is tested as well, so an export plug-in with the same description cannot be
        // started from the tools menu.
        return p->type() == kToolPluginKind && p->description() == sDescription;
    });
    if (!pTool)
        return false;
    pTool->setDatabase(QSqlDatabase::database(m_pGlobal->connectionName()));
    // exec blocks until the dialog closes. A plug-in whose widget is no QDialog shows nothing
    // here, yet still counts as run.
    if (auto *pDialog = qobject_cast<QDialog *>(pTool->createWidget(m_pWindow))) {
        pDialog->exec();
        pDialog->deleteLater();
    }
    return true;
}

// The reply carries the caller's sIdentifier so that it can be matched to its request. The cipher
// is built on each call and thus uses the key held at that moment.
void ZlcPluginPart::OnGetBAData(const QString &sIdentifier, const QByteArray &baData)
{
    // Empty bytes tell the plug-in that nothing could be read (no key yet,
    // or data that is no cipher text).
    BlowfishCipher cipher(m_pGlobal->cipherKey());
    emit OnSetBAData(sIdentifier, cipher.decrypt(baData));
}

void ZlcPluginPart::OnGetITADUploadData()
{
    ItadTarget target;
    const bool found = fetchItadTarget(m_pGlobal, target);
    QSqlDatabase::removeDatabase(QLatin1String(kItadConnection));
    // When nothing was found the globals keep the host and login of an earlier lookup, so only
    // this state tells whether they apply.
    m_pGlobal->setItadUploadState(found ? 3 : 0);
    if (found) {
        m_pGlobal->setItadHost(target.host);
        m_pGlobal->setItadPort(target.port);
        m_pGlobal->setItadDatabase(target.database);
        m_pGlobal->setItadUser(target.user);
        m_pGlobal->setItadPassword(target.password);
    }
    // Sent last, so that receivers find the state and the target already stored.
    emit OnUploadLotUpdated();
}
