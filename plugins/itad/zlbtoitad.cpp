/*
 * Connects the host to the upload dialog. The host's values are collected by setDatabase() and
 * setParams(), copied into a dialog by createWidget(), and used when OnSlotParams() receives
 * "Execute". Both setters must therefore run before createWidget(); later values reach only the
 * next dialog. Deciphering requests travel from the dialog to the host through OnGetBAData, and
 * the answers come back through OnSetBAData() and setBAData.
 */
#include "plugins/itad/zlbtoitad.h"

#include "plugins/itad/zlbtoitaddlg.h"

#include <QMetaType>

namespace {

// A parameter counts only with the value type the host is known to send;
// anything else leaves the kept value as it was.
template <typename T>
void takeParam(const QVariant &value, int nType, T &member)
{
    // The type must match exactly, without conversion: a pLotID sent as a signed int is ignored,
    // since setParams() asks for UInt, and the earlier lot stays set.
    if (value.userType() == nType)
        member = value.value<T>();
}

} // namespace

ZLBtoITAD::ZLBtoITAD(QObject *parent) : ZqmPluginInterface(parent) {}

int ZLBtoITAD::type()
{
    return 3;
}

QString ZLBtoITAD::name()
{
    return QStringLiteral("ZLBtoITAD");
}

QString ZLBtoITAD::version()
{
    return QStringLiteral("2.1.10");
}

QString ZLBtoITAD::description()
{
    return QStringLiteral("ZQM -> ITAD Lots upload");
}

bool ZLBtoITAD::queryFlag()
{
    return true;
}

bool ZLBtoITAD::setParams(const ParamList &params)
{
    // Keys that match no branch are skipped, and of a repeated key the last value with the right
    // type wins. Parameters missing from the list keep what an earlier call set.
    for (const QPair<QString, QVariant> &param : params) {
        const QString &key = param.first;
        const QVariant &value = param.second;
        if (key == QLatin1String("pMainServerID"))
            takeParam(value, QMetaType::QString, m_sMainServerId);
        else if (key == QLatin1String("pEntityID"))
            takeParam(value, QMetaType::UInt, m_nEntityId);
        else if (key == QLatin1String("pDbIP"))
            takeParam(value, QMetaType::QString, m_sItadHost);
        else if (key == QLatin1String("pDbPort"))
            takeParam(value, QMetaType::Int, m_nItadPort);
        else if (key == QLatin1String("pDbUser"))
            takeParam(value, QMetaType::QString, m_sItadUser);
        else if (key == QLatin1String("pDbPw"))
            takeParam(value, QMetaType::QString, m_sItadPassword);
        else if (key == QLatin1String("pDbDbName"))
            takeParam(value, QMetaType::QString, m_sItadDbName);
        else if (key == QLatin1String("pLotID"))
            takeParam(value, QMetaType::UInt, m_nLotId);
    }
    return true;
}

// Only the connection data are kept: the run opens its own connection on
// its own thread.
bool ZLBtoITAD::setDatabase(QSqlDatabase db)
{
    m_sMainHost = db.hostName();
    m_nMainPort = db.port();
    m_sMainDbName = db.databaseName();
    m_sMainUser = db.userName();
    m_sMainPassword = db.password();
    return true;
}

QWidget *ZLBtoITAD::createWidget(QWidget *parent)
{
    // From here on "Execute" goes to this dialog, even if an earlier one still exists.
    m_pDlg = new ZlbToITADDlg(parent);
    m_pDlg->setMainHost(m_sMainHost);
    m_pDlg->setMainPort(m_nMainPort);
    m_pDlg->setMainDbName(m_sMainDbName);
    m_pDlg->setMainUser(m_sMainUser);
    m_pDlg->setMainPassword(m_sMainPassword);
    m_pDlg->setEntityId(m_nEntityId);
    m_pDlg->setMainServerId(m_sMainServerId);
    m_pDlg->setItadHost(m_sItadHost);
    m_pDlg->setItadPort(m_nItadPort);
    m_pDlg->setItadUser(m_sItadUser);
    m_pDlg->setItadPassword(m_sItadPassword);
    m_pDlg->setItadDbName(m_sItadDbName);
    m_pDlg->setLotId(m_nLotId);
    // Signals are joined to signals here, so the bytes pass through without a slot of their own.
    // The names are matched as text at run time: after a rename the code would still compile, but
    // the connection would fail.
    connect(m_pDlg, SIGNAL(OnGetBAData(QString, QByteArray)), this, SIGNAL(OnGetBAData(QString, QByteArray)));
    connect(this, SIGNAL(setBAData(QString, QByteArray)), m_pDlg, SIGNAL(OnSetBAData(QString, QByteArray)));
    return m_pDlg;
}

void ZLBtoITAD::OnSlotParams(int nType, QString param1, QString param2)
{
    // Reacts only to type 3, this plug-in's own name and the exact word "Execute". The guarded
    // pointer is null before createWidget() and after the dialog is deleted, so a request at such
    // a time does nothing.
    if (nType == type() && param1 == name() && m_pDlg && param2 == QLatin1String("Execute"))
        m_pDlg->startUpload();
}

void ZLBtoITAD::OnSetBAData(QString sIdentifier, QByteArray baData)
{
    emit setBAData(sIdentifier, baData);
}

// Adds the plug-in's type and name, the same pair that OnSlotParams() checks, so the receiver can
// tell who sent the text.
void ZLBtoITAD::OnMyViewSlot(QString param)
{
    emit OnSignalParams(type(), name(), param);
}
