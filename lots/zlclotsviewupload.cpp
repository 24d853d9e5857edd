// The lots pane's upload: hands the focused, closed lot to the owner's upload
// plug-in or to the ITAD one, with the connection data the owner's kind asks
// for, and relays the plug-in's decipher requests while its dialog runs.
// The parameter lists carry passwords in clear because the plug-in
// interface takes them so; they are built here and never written anywhere.
#include "lots/zlclotsview.h"

#include <QMessageBox>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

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

} // namespace

void ZlcLotsView::OnUpdLot()
{
    const int kind = ownerUploadKind();
    if (uploadRefused(kind))
        return;
    const QString question =
        lotHasUnauditedUnits()
            ? tr("This lot contains units that have not been audited and will not be uploaded. Do you want to continue?")
            : tr("The lot will be uploaded to the %1 ERP system. Do you want to continue?").arg(lotOwner());
    if (!askYesNo(question))
        return;
    if (kind == 1)
        uploadThroughItad();
    else
        uploadThroughNamedPlugin();
}

bool ZlcLotsView::uploadRefused(int nKind)
{
    QString refusal;
    if (nKind == 0)
        refusal = tr("No upload options have been specified for the owner of this lot.");
    else if (m_nFocusedStatus != 1)
        refusal = tr("The lot is %1 and cannot be uploaded.")
                      .arg(m_nFocusedStatus == 0 ? QStringLiteral("Open") : QStringLiteral("Pending"));
    if (refusal.isEmpty())
        return false;
    QMessageBox::information(this, uploadBoxTitle(), refusal);
    return true;
}

int ZlcLotsView::ownerUploadKind() const
{
    QSqlQuery query(QSqlDatabase::database(sharedConnectionName(), false));
    query.prepare(QStringLiteral("SELECT Itad FROM Lots_Owners INNER JOIN Lots ON Lots_Owners.Name = Lots.Owner "
                                 "WHERE Lots.LotID = :LotID "));
    query.bindValue(QStringLiteral(":LotID"), m_nFocusedLotId);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

QString ZlcLotsView::lotOwner() const
{
    QSqlQuery query(QSqlDatabase::database(sharedConnectionName(), false));
    query.prepare(QStringLiteral("SELECT Owner FROM Lots WHERE Lots.LotID = :LotID "));
    query.bindValue(QStringLiteral(":LotID"), m_nFocusedLotId);
    if (!query.exec() || !query.next())
        return QString();
    return query.value(0).toString();
}

bool ZlcLotsView::lotHasUnauditedUnits() const
{
    // A count that cannot be read asks the more careful question.
    QSqlQuery query(QSqlDatabase::database(sharedConnectionName(), false));
    query.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM Units WHERE Audited = '2001-01-01 00:00:00' AND LotID = :LotID"));
    query.bindValue(QStringLiteral(":LotID"), m_nFocusedLotId);
    if (!query.exec() || !query.next())
        return true;
    return query.value(0).toLongLong() > 0;
}

void ZlcLotsView::uploadThroughNamedPlugin()
{
    ZlcOwners owners;
    owners.load();
    const QString owner = lotOwner();
    const QString pluginName = owners.ownerPluginName(owner);
    ZqmPluginInterface *plugin = nullptr;
    for (ZqmPluginInterface *candidate : qAsConst(m_lUploadPlugins)) {
        if (candidate->name() == pluginName) {
            plugin = candidate;
            break;
        }
    }
    if (!plugin) {
        QMessageBox::information(this, uploadBoxTitle(),
                                 tr("No plugin was found with the name specified for this owner."));
        return;
    }
    plugin->setDatabase(openedSharedDatabase());
    const OwnerEntry *entry = owners.owner(owner);
    if (!entry)
        return;
    const ZlcGlobal *global = ZlcGlobal::instance();
    const ZqmPluginInterface::ParamList params = {
        {QStringLiteral("pLotID"), QVariant(uint(m_nFocusedLotId))},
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

void ZlcLotsView::uploadThroughItad()
{
    const ZlcGlobal *global = ZlcGlobal::instance();
    if (!m_pItadPlugin || !global)
        return;
    ZlcOwners owners;
    owners.load();
    QString database;
    uint entityId = 0;
    if (const OwnerEntry *entry = owners.owner(lotOwner())) {
        database = ZlcOwners::siteDatabaseName(entry->database());
        entityId = entry->user().toUInt();
    }
    // Checked before the plug-in gets anything: a refused upload leaves it
    // as it was.
    if (database.isEmpty() || entityId == 0) {
        QMessageBox::information(this, uploadBoxTitle(),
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
        {QStringLiteral("pLotID"), QVariant(uint(m_nFocusedLotId))},
        {QStringLiteral("pDb"), QVariant(sharedConnectionName())},
    };
    m_pItadPlugin->setParams(params);
    runUploadPlugin(m_pItadPlugin, QLatin1String(kItadPluginName));
}

void ZlcLotsView::runUploadPlugin(ZqmPluginInterface *pPlugin, const QString &sName)
{
    // The lots list is not reloaded: the plug-in's upload date shows with
    // the next reload.
    runPluginWidget(this, this, pPlugin, kUploadPluginKind, sName);
}
