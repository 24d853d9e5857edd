/*
 * Keeps the state shared by the whole program and manages its MySQL connection. openDatabase()
 * opens the connection under the manager account through openConnection(), and then verifyUser()
 * checks the person's own name and password against the Users table over it. Other code reaches
 * the connection through sharedDatabase(), by its registered name. The cached schema record
 * belongs to that one connection, so opening or closing it drops the record. The settings, profile
 * and frame style methods only pass calls on.
 */
#include "core/zlcglobal.h"

#include "core/loginprofiles.h"
#include "core/zlcusers.h"
#include "net/internetprobe.h"
#include "platform/zlcsettings.h"
#include "secrets/zlcsecrets.h"
#include "widgets/zlxframestyle.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Points to the object constructed last; null before the first one and after that one is
// destroyed.
ZlcGlobal *g_instance = nullptr;
QString g_databaseNameOverride;

// MariaDB's codes for a refused account and an unreachable server.
constexpr int kErrDatabaseAccessDenied = 1044;
constexpr int kErrAccessDenied = 1045;
constexpr int kErrCannotConnectSocket = 2002;
constexpr int kErrCannotConnectHost = 2003;

// The order of the tests matters. A missing driver brings no numeric code and so arrives as 0,
// which the general branch for codes below 9999 would also take; the driver's text is therefore
// looked at first.
QString connectErrorText(const QString &sDriverText, const QString &sNativeCode)
{
    bool ok = false;
    int code = sNativeCode.toInt(&ok, 10);
    if (!ok)
        code = 0;
    if (code == kErrAccessDenied || code == kErrDatabaseAccessDenied)
        return QStringLiteral("ERROR: 1000\nPlease contact Kelvaro support");
    if (code == kErrCannotConnectSocket || code == kErrCannotConnectHost)
        return QStringLiteral("Incorrect MySQL Server IP Address and/or Port");
    if (sDriverText.contains(QLatin1String("Driver not loaded"), Qt::CaseInsensitive))
        return QStringLiteral("Unable to load MySQL driver");
    // Code 1049 is shown as "MySQL error code: 1049"; a code that could not be read is shown as 0.
    if (code < 9999)
        return QStringLiteral("ERROR: 1001, MySQL error code: %1\nPlease contact Kelvaro support").arg(code);
    return QStringLiteral("ERROR: 1001\nPlease contact Kelvaro support");
}

// Whether a Users row has the name (any case) and the password; the name
// then takes the row's spelling.
bool verifyUser(const QString &sConnectionName, QString &sUserName, const QString &sPassword)
{
    QString storedName, storedHash;
    {
        // The inner block ends the query before the function returns, because a refused login
        // closes the connection next and Qt warns when one is removed while still in use.
        QSqlQuery query(QSqlDatabase::database(sConnectionName, false));
        query.prepare(QStringLiteral("SELECT UserName, Password FROM Users WHERE UserName = :name"));
        query.bindValue(QStringLiteral(":name"), sUserName);
        if (query.exec()) {
            while (query.next()) {
                storedName = query.value(0).toString();
                storedHash = query.value(1).toString();
            }
        }
    }
    // Without a matching row storedName stays empty, and a typed name fails here. The server's
    // collation may match more loosely than by case alone, so the name is compared again.
    if (storedName.toUpper() != sUserName.toUpper())
        return false;
    if (storedHash != ZlcUsers::passwordHash(sPassword))
        return false;
    // Written only after both checks, so a refused login leaves the caller's text as it was typed.
    sUserName = storedName;
    return true;
}

} // namespace

QByteArray reversedBytes(const QByteArray &baBytes)
{
    // The copy shares its data with the argument until begin() detaches it, so the caller's bytes
    // keep their order.
    QByteArray reversed(baBytes);
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

ZlcGlobal::ZlcGlobal(QObject *parent)
    : QObject(parent)
{
    g_instance = this;
    m_nBlobCount = kBlobLengthBytes + kBlobZlibHeaderBytes;
    // Both paths end in a slash, so a file name can be appended directly.
    m_sAppPath = QStringLiteral("%1/").arg(QCoreApplication::applicationDirPath());
    m_sTempPath = QStringLiteral("%1/").arg(QDir::tempPath());
    m_nBuildNumber = 228;
    m_nRevisionNumber = 2;
    m_nPlatformCode = 2;
    m_sConnectionName = QLatin1String(ZlcSecrets::kSharedConnection);
    m_nServerCapability = 0;
    m_nRequiredBuild = 0;
    m_nUpdateChannel = 1;
    m_sDatabaseName = QStringLiteral("zlbc_db");
    m_sManagerAccount = QLatin1String(ZlcSecrets::kManagerAccount);
    m_sManagerPassword = ZlcSettings::value(QLatin1String(ZlcSecrets::kManagerPasswordKey),
                                      QLatin1String(ZlcSecrets::kManagerPasswordDefault))
                             .toString();
    m_nItadUploadState = 0;
    m_nItadPort = 0;
    m_pInternetProbe = std::make_unique<InternetProbe>();
    m_bDoubleAuditing = false;
    m_bDuplicateDeletionMode = false;
    m_bRecycleBinMode = false;
    m_bObsoletePassword = false;
}

ZlcGlobal::~ZlcGlobal()
{
    // An older object that goes away must not clear the pointer to a newer one.
    if (g_instance == this)
        g_instance = nullptr;
}

ZlcGlobal *ZlcGlobal::instance()
{
    return g_instance;
}

void ZlcGlobal::setDatabaseNameOverrideForTests(const QString &sName)
{
    g_databaseNameOverride = sName;
}

QString ZlcGlobal::databaseName() const
{
    return g_databaseNameOverride.isEmpty() ? m_sDatabaseName : g_databaseNameOverride;
}

QString ZlcGlobal::versionText() const
{
    // A dot between consecutive digits: 228 reads "2.2.8".
    const QString digits = QString::number(m_nBuildNumber);
    QStringList parts;
    for (const QChar digit : digits)
        parts << QString(digit);
    return QStringLiteral("%1.%2").arg(parts.join(QLatin1Char('.'))).arg(m_nRevisionNumber);
}

void ZlcGlobal::setHardwareAddress(const QString &sAddress)
{
    // "00:1A:2B:3C:4D:5E" is kept as "001A2B3C4D5E".
    m_sHardwareAddress = QString(sAddress).remove(QLatin1Char(':'));
}

void ZlcGlobal::setItadPort(const QString &sPort)
{
    bool ok = false;
    const int port = sPort.toInt(&ok, 10);
    // Text that is not a whole number, such as "80a", gives port 0.
    m_nItadPort = ok ? port : 0;
}

bool ZlcGlobal::checkInternetAccess()
{
    const QString local = m_pInternetProbe->localAddress();
    // No local address counts as no access, and the recorded addresses stay as they were.
    if (local.isEmpty())
        return false;
    return recordLocalInterface(local);
}

bool ZlcGlobal::recordLocalInterface(const QString &sAddress)
{
    QString hardware;
    // The two addresses change together or not at all, so a failed look-up does not pair a new
    // local address with an old hardware address. The result is true either way.
    if (InternetProbe::hardwareAddressOf(sAddress, hardware)) {
        m_sLocalAddress = sAddress;
        setHardwareAddress(hardware);
    }
    return true;
}

QVariant ZlcGlobal::settingValue(const QString &sKey, const QVariant &defaultValue)
{
    return ZlcSettings::value(sKey, defaultValue);
}

void ZlcGlobal::setSettingValue(const QString &sKey, const QVariant &value)
{
    ZlcSettings::setValue(sKey, value);
}

bool ZlcGlobal::containsSetting(const QString &sKey)
{
    return ZlcSettings::contains(sKey);
}

void ZlcGlobal::removeSetting(const QString &sKey)
{
    ZlcSettings::remove(sKey);
}

QStringList ZlcGlobal::profileNames()
{
    return LoginProfiles::names();
}

QString ZlcGlobal::frameStyleSheet(const QString &sObjectName, int nKind, const QString &sColour)
{
    return ZlxFrameStyle::sheet(sObjectName, nKind, sColour);
}

bool ZlcGlobal::openDatabase(QString &sUserName, const QString &sPassword, const QString &sHost,
                             int nPort, QString &sError)
{
    sError.clear();
    // A failed open has already removed its registration and set sError, so nothing is left to
    // close here.
    if (!openConnection(sHost, nPort, sError))
        return false;
    if (!verifyUser(m_sConnectionName, sUserName, sPassword)) {
        sError = QStringLiteral("Incorrect user/password");
        // The connection is open under the manager account by now, so it must not outlive a
        // refused login.
        closeDatabase(m_sConnectionName);
        return false;
    }
    m_sServerAddress = sHost;
    // Asked once, here, so that no statement of the session waits for it.
    schemaFeatures();
    // Set on every login, so that one user's obsolete password never
    // forces the next user of the same run to change his.
    m_bObsoletePassword = sPassword.toUpper().contains(QLatin1String("QUINTEL"));
    return true;
}

bool ZlcGlobal::openConnection(const QString &sHost, int nPort, QString &sError)
{
    // The next server may have other tables and keys, so the old answer must not carry over.
    m_schemaFeatures.reset();
    if (QSqlDatabase::contains(m_sConnectionName))
        QSqlDatabase::removeDatabase(m_sConnectionName);
    QString driverText, nativeCode;
    bool opened = false;
    {
        // The handle lives in its own block because removeDatabase() below needs every copy of it
        // gone. The error texts are copied out before it ends.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_sConnectionName);
        db.setHostName(sHost);
        db.setPort(nPort);
        db.setDatabaseName(databaseName());
        db.setUserName(m_sManagerAccount);
        db.setPassword(m_sManagerPassword);
        db.setConnectOptions();
        // Must be set before open(), which is when the driver reads the options. SqlTransaction
        // looks for this option to decide whether it has to check the session.
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_RECONNECT=1"));
        opened = db.open();
        if (!opened) {
            driverText = db.lastError().text();
            nativeCode = db.lastError().nativeErrorCode();
        } else {
            // Lets text pass in both directions as full UTF-8, including four-byte characters such
            // as emoji.
            QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
        }
    }
    if (opened)
        return true;
    // A failed registration would otherwise try the same server again at
    // the next look-up by name.
    QSqlDatabase::removeDatabase(m_sConnectionName);
    sError = connectErrorText(driverText, nativeCode);
    return false;
}

bool ZlcGlobal::closeDatabase(const QString &sConnectionName)
{
    // Closing another connection leaves the record alone, since it describes only the shared one.
    if (sConnectionName == m_sConnectionName)
        m_schemaFeatures.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(sConnectionName);
        // An unknown name is the only case that returns false; a connection that is not open
        // counts as closed.
        if (!db.isValid())
            return false;
        if (!db.isOpen())
            return true;
        db.close();
    }
    // Runs after the block, once the local handle is gone.
    QSqlDatabase::removeDatabase(sConnectionName);
    return true;
}

SchemaFeatures ZlcGlobal::schemaFeatures() const
{
    if (m_schemaFeatures)
        return *m_schemaFeatures;
    bool bAsked = false;
    const SchemaFeatures features =
        SchemaFeatures::probe(QSqlDatabase::database(m_sConnectionName, false), &bAsked);
    // Only an answered question is kept. After a failure the caller gets an all-false record,
    // which makes it read the units themselves, and the next call asks again.
    if (bAsked)
        m_schemaFeatures = features;
    return features;
}

SchemaFeatures ZlcGlobal::sharedSchemaFeatures()
{
    const ZlcGlobal *pGlobal = instance();
    // Without a global object this is the all-false record, as for a database that has none of the
    // additions.
    return pGlobal ? pGlobal->schemaFeatures() : SchemaFeatures();
}

QSqlDatabase ZlcGlobal::sharedDatabase()
{
    const ZlcGlobal *pGlobal = instance();
    // The false returns the connection as it stands: a closed one is not opened here, and
    // statements on it fail.
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}
