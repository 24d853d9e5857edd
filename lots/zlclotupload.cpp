#include "lots/zlclotupload.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QWidget>

#include <utility>

#include "core/ownerentry.h"
#include "core/zlcglobal.h"
#include "core/zlcowners.h"
#include "core/zlcpluginrun.h"
#include "plugin/zqmplugininterface.h"

namespace {

const char kItadPluginName[] = "ZLBtoITAD";
const int kUploadPluginKind = 3;

QString uploadBoxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

QString sharedConnectionName()
{
    return ZlcGlobal::instance() ? ZlcGlobal::instance()->connectionName() : QString();
}

QSqlDatabase openedSharedDatabase()
{
    return QSqlDatabase::database(sharedConnectionName(), true);
}

int ownerUploadKind(quint32 nLotID)
{
    QSqlQuery query(QSqlDatabase::database(sharedConnectionName(), false));
    query.prepare(QStringLiteral("SELECT Itad FROM Lots_Owners INNER JOIN Lots ON Lots_Owners.Name = Lots.Owner "
                                 "WHERE Lots.LotID = :LotID "));
    query.bindValue(QStringLiteral(":LotID"), nLotID);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

QString lotOwner(quint32 nLotID)
{
    QSqlQuery query(QSqlDatabase::database(sharedConnectionName(), false));
    query.prepare(QStringLiteral("SELECT Owner FROM Lots WHERE Lots.LotID = :LotID "));
    query.bindValue(QStringLiteral(":LotID"), nLotID);
    if (!query.exec() || !query.next())
        return QString();
    return query.value(0).toString();
}

bool lotHasUnauditedUnits(quint32 nLotID)
{
    // A count that cannot be read asks the more careful question.
    QSqlQuery query(QSqlDatabase::database(sharedConnectionName(), false));
    query.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM Units WHERE Audited = '2001-01-01 00:00:00' AND LotID = :LotID"));
    query.bindValue(QStringLiteral(":LotID"), nLotID);
    if (!query.exec() || !query.next())
        return true;
    return query.value(0).toLongLong() > 0;
}

} // namespace

ZlcLotUpload::ZlcLotUpload(QWidget *pPane, std::function<quint32()> focusedLot)
    : QObject(pPane), m_pPane(pPane), m_focusedLot(std::move(focusedLot))
{
}

void ZlcLotUpload::upload(int nStatus)
{
    const quint32 nLotID = m_focusedLot();
    const int kind = ownerUploadKind(nLotID);
    if (uploadRefused(kind, nStatus))
        return;
    const QString question =
        lotHasUnauditedUnits(nLotID)
            ? tr("This lot contains units that have not been audited and will not be uploaded. Do you want to continue?")
            : tr("The lot will be uploaded to the %1 ERP system. Do you want to continue?").arg(lotOwner(nLotID));
    if (QMessageBox::question(m_pPane, uploadBoxTitle(), question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (kind == 1)
        uploadThroughItad();
    else
        uploadThroughNamedPlugin();
}

bool ZlcLotUpload::uploadRefused(int nKind, int nStatus)
{
    QString refusal;
    if (nKind == 0)
        refusal = tr("No upload options have been specified for the owner of this lot.");
    else if (nStatus != 1)
        refusal = tr("The lot is %1 and cannot be uploaded.")
                      .arg(nStatus == 0 ? QStringLiteral("Open") : QStringLiteral("Pending"));
    if (refusal.isEmpty())
        return false;
    QMessageBox::information(m_pPane, uploadBoxTitle(), refusal);
    return true;
}

void ZlcLotUpload::uploadThroughNamedPlugin()
{
    const quint32 nLotID = m_focusedLot();
    ZlcOwners owners;
    owners.load();
    const QString owner = lotOwner(nLotID);
    const QString pluginName = owners.ownerPluginName(owner);
    ZqmPluginInterface *plugin = nullptr;
    for (ZqmPluginInterface *candidate : qAsConst(m_lUploadPlugins)) {
        if (candidate->name() == pluginName) {
            plugin = candidate;
            break;
        }
    }
    if (!plugin) {
        QMessageBox::information(m_pPane, uploadBoxTitle(),
                                 tr("No plugin was found with the name specified for this owner."));
        return;
    }
    plugin->setDatabase(openedSharedDatabase());
    const OwnerEntry *entry = owners.owner(owner);
    if (!entry)
        return;
    const ZlcGlobal *global = ZlcGlobal::instance();
    const ZqmPluginInterface::ParamList params = {
        {QStringLiteral("pLotID"), QVariant(uint(nLotID))},
        {QStringLiteral("pUpldIP"), QVariant(entry->host())},
        {QStringLiteral("pUpldPort"), QVariant(entry->port())},
        {QStringLiteral("pUpldDBName"), QVariant(entry->database())},
        {QStringLiteral("pUpldUser"), QVariant(entry->user())},
        {QStringLiteral("pUpldPass"), QVariant(entry->password())},
        {QStringLiteral("pConnectedUser"), QVariant(global ? global->userName() : QString())},
        {QStringLiteral("pDb"), QVariant(sharedConnectionName())},
    };
    plugin->setParams(params);
    runUploadPlugin(plugin, plugin->name());
}

void ZlcLotUpload::uploadThroughItad()
{
    const ZlcGlobal *global = ZlcGlobal::instance();
    if (!m_pItadPlugin || !global)
        return;
    const quint32 nLotID = m_focusedLot();
    ZlcOwners owners;
    owners.load();
    QString database;
    uint entityId = 0;
    if (const OwnerEntry *entry = owners.owner(lotOwner(nLotID))) {
        database = ZlcOwners::siteDatabaseName(entry->database());
        entityId = entry->user().toUInt();
    }
    // Checked before the plug-in gets anything: a refused upload leaves it
    // as it was.
    if (database.isEmpty() || entityId == 0) {
        QMessageBox::information(m_pPane, uploadBoxTitle(),
                                 tr("Missing database name / EntityID is configured on the Owner.\n"
                                    "Please contact Kelvaro."));
        return;
    }
    m_pItadPlugin->setDatabase(openedSharedDatabase());
    const ZqmPluginInterface::ParamList params = {
        {QStringLiteral("pEntityID"), QVariant(entityId)},
        {QStringLiteral("pMainServerID"), QVariant(global->mainServerId())},
        {QStringLiteral("pDbIP"), QVariant(global->itadHost())},
        {QStringLiteral("pDbPort"), QVariant(int(global->itadPort()))},
        {QStringLiteral("pDbUser"), QVariant(global->itadUser())},
        {QStringLiteral("pDbPw"), QVariant(global->itadPassword())},
        {QStringLiteral("pDbDbName"), QVariant(database)},
        {QStringLiteral("pLotID"), QVariant(uint(nLotID))},
        {QStringLiteral("pDb"), QVariant(sharedConnectionName())},
    };
    m_pItadPlugin->setParams(params);
    runUploadPlugin(m_pItadPlugin, QLatin1String(kItadPluginName));
}

void ZlcLotUpload::runUploadPlugin(ZqmPluginInterface *pPlugin, const QString &sName)
{
    // The lots list is not reloaded: the plug-in's upload date shows with
    // the next reload.
    runPluginWidget(this, m_pPane, pPlugin, kUploadPluginKind, sName);
}
