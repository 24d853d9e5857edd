#include "core/zlcglobal.h"

#include "platform/zlcsettings.h"
#include "secrets/zlcsecrets.h"

#include <algorithm>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>

namespace {

ZlcGlobal *g_instance = nullptr;
QString g_databaseNameOverride;

constexpr int kResolverPort = 53;
constexpr int kResolverWaitMs = 3000;

// Two resolvers each of three public services, tried in this order.
const char *const kDefaultResolvers[] = {"8.8.8.8", "8.8.4.4", "1.1.1.1",
                                         "1.0.0.1", "9.9.9.9", "149.112.112.112"};

// MariaDB's codes for a refused account and an unreachable server.
constexpr int kErrDatabaseAccessDenied = 1044;
constexpr int kErrAccessDenied = 1045;
constexpr int kErrCannotConnectSocket = 2002;
constexpr int kErrCannotConnectHost = 2003;

} // namespace

QByteArray reversedBytes(const QByteArray &baBytes)
{
    QByteArray reversed(baBytes);
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

ZlcGlobal::ZlcGlobal(QObject *parent)
    : QObject(parent)
{
    g_instance = this;
    m_nBlobCount = kBlobLengthBytes + kBlobZlibHeaderBytes;
    m_sAppPath = QStringLiteral("%1/").arg(QCoreApplication::applicationDirPath());
    m_sTempPath = QStringLiteral("%1/").arg(QDir::tempPath());
    m_nBuildNumber = 228;
    m_nRevisionNumber = 2;
    m_nPlatformCode = 2;
    m_sConnectionName = QStringLiteral("ZQM");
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
    m_lResolvers = readResolvers();
    m_bDoubleAuditing = false;
    m_bDuplicateDeletionMode = false;
    m_bRecycleBinMode = false;
    m_bObsoletePassword = false;
}

ZlcGlobal::~ZlcGlobal()
{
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
    m_sHardwareAddress = QString(sAddress).remove(QLatin1Char(':'));
}

void ZlcGlobal::setItadPort(const QString &sPort)
{
    bool ok = false;
    const int port = sPort.toInt(&ok, 10);
    m_nItadPort = ok ? port : 0;
}

QStringList ZlcGlobal::profileNames()
{
    return ZlcSettings::value(QStringLiteral("Profiles/List"), QString())
        .toString()
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString ZlcGlobal::frameStyleSheet(const QString &sObjectName, int nKind, const QString &sColour) const
{
    if (sObjectName.isEmpty())
        return QString();
    QString sheet, defaultColour;
    switch (nKind) {
    case 0:
        sheet = QStringLiteral("QFrame#%1 { background-color: %2; }");
        defaultColour = QStringLiteral("white");
        break;
    case 1:
        sheet = QStringLiteral("QFrame#%1 { background-color: %2; border-top: 1px solid white; "
                               "margin-left:1px; margin-right: 1px; margin-bottom: 1px; }");
        defaultColour = QStringLiteral("#F1F3F5");
        break;
    case 2:
    case 3:
        sheet = QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid #3AACEF;}");
        defaultColour = QStringLiteral("white");
        break;
    default:
        return QString();
    }
    return sheet.arg(sObjectName, sColour.isEmpty() ? defaultColour : sColour);
}

QString ZlcGlobal::randomIdentifier() const
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString identifier;
    for (int i = 0; i < 10; ++i)
        identifier += alphabet.at(int(QRandomGenerator::global()->generate() % 62u));
    return identifier.toUpper();
}

QByteArray ZlcGlobal::fileDigestHex(const QString &sPath) const
{
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

bool ZlcGlobal::isValidEmail(const QString &sText) const
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(
            QStringLiteral("\\b[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,63}\\b")),
        QRegularExpression::CaseInsensitiveOption);
    return !sText.isEmpty() && pattern.match(sText).hasMatch();
}

bool ZlcGlobal::removeFolder(const QString &sPath) const
{
    QDir dir(sPath);
    if (!dir.exists())
        return true;
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        // A link to a folder is removed as a link, never followed.
        const bool removed = entry.isDir() && !entry.isSymLink()
                                 ? removeFolder(entry.absoluteFilePath())
                                 : QFile::remove(entry.absoluteFilePath());
        if (!removed)
            return false;
    }
    return dir.rmdir(dir.absolutePath());
}

QString ZlcGlobal::siteDatabaseName(const QString &sSite) const
{
    static const QList<QPair<QString, QString>> sites = {
        {QStringLiteral("SPAIN"), QStringLiteral("marquent_s")},
        {QStringLiteral("ITALY"), QStringLiteral("marquent_i")},
        {QStringLiteral("UK"), QStringLiteral("marquent_u")},
        {QStringLiteral("GERMANY"), QStringLiteral("marquent_g")},
        {QStringLiteral("FRANCE"), QStringLiteral("marquent_f")},
        {QStringLiteral("BELGIUM"), QStringLiteral("marquent_b")},
        {QStringLiteral("NETHELANDS"), QString()},
        {QStringLiteral("IRELAND"), QString()},
        {QStringLiteral("POLAND"), QStringLiteral("marquent_pl")},
        {QStringLiteral("__TEST_SPAIN__"), QStringLiteral("test_marquent_s")},
        {QStringLiteral("__SBX_SPAIN__"), QStringLiteral("sbx_marquent_s")},
        {QStringLiteral("PCVETT_SPAIN"), QStringLiteral("pcvett_spain")},
        {QStringLiteral("PCVETT_ITALY"), QStringLiteral("pcvett_italy")},
        {QStringLiteral("__TEST_PCVETT_ITALY__"), QStringLiteral("test_pcvett_italy")},
        {QStringLiteral("__TEST_PCVETT_SPAIN__"), QStringLiteral("test_pcvett_spain")},
        {QStringLiteral("ZERKANI_PC"), QStringLiteral("zerkani_pc")},
        {QStringLiteral("__TEST_ZERKANI_PC__"), QStringLiteral("test_zerkani_pc")},
    };
    const QString key = sSite.toUpper();
    for (const auto &site : sites) {
        if (site.first == key)
            return site.second;
    }
    return QString();
}

QStringList ZlcGlobal::readResolvers()
{
    QStringList defaults;
    for (const char *address : kDefaultResolvers)
        defaults << QLatin1String(address);
    return ZlcSettings::value(QLatin1String(kResolversKey), defaults).toStringList();
}

bool ZlcGlobal::checkInternetAccess()
{
    const QString none = QStringLiteral("0.0.0.0");
    QString local = none;
    for (const QString &entry : qAsConst(m_lResolvers)) {
        // "host" or "host:port" (a bare IPv6 address holds several colons).
        const bool hasPort = entry.count(QLatin1Char(':')) == 1;
        const int colon = entry.indexOf(QLatin1Char(':'));
        const QString host = hasPort ? entry.left(colon) : entry;
        const int port = hasPort ? entry.mid(colon + 1).toInt() : kResolverPort;
        QTcpSocket socket;
        socket.connectToHost(host, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        local = socket.waitForConnected(kResolverWaitMs) ? socket.localAddress().toString() : none;
        socket.abort();
        if (local != none)
            break;
    }
    if (local == none)
        return false;
    recordLocalInterface(local);
    return true;
}

bool ZlcGlobal::recordLocalInterface(const QString &sAddress)
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (iface.name() == QLatin1String("lo") || flags.testFlag(QNetworkInterface::IsLoopBack)
            || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (entry.ip().toString() == sAddress) {
                m_sLocalAddress = sAddress;
                setHardwareAddress(iface.hardwareAddress());
                break;
            }
        }
    }
    return true;
}

QString ZlcGlobal::passwordHash(const QString &sPassword)
{
    // toLatin1 puts "?" in place of what Latin-1 cannot hold, as the stations do.
    const QByteArray once = QCryptographicHash::hash(sPassword.toLatin1(), QCryptographicHash::Sha1);
    const QByteArray twice = QCryptographicHash::hash(once, QCryptographicHash::Sha1);
    return QLatin1Char('*') + QString::fromLatin1(twice.toHex().toUpper());
}

bool ZlcGlobal::openDatabase(QString &sUserName, const QString &sPassword, const QString &sHost,
                             int nPort, QString &sError)
{
    sError.clear();
    if (!openConnection(sHost, nPort, sError))
        return false;
    if (!verifyUser(sUserName, sPassword)) {
        sError = QStringLiteral("Incorrect user/password");
        closeDatabase(m_sConnectionName);
        return false;
    }
    m_sServerAddress = sHost;
    // Set on every login, so that one user's obsolete password never
    // forces the next user of the same run to change his.
    m_bObsoletePassword = sPassword.toUpper().contains(QLatin1String("QUINTEL"));
    return true;
}

bool ZlcGlobal::openConnection(const QString &sHost, int nPort, QString &sError)
{
    if (QSqlDatabase::contains(m_sConnectionName))
        QSqlDatabase::removeDatabase(m_sConnectionName);
    QString driverText, nativeCode;
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_sConnectionName);
        db.setHostName(sHost);
        db.setPort(nPort);
        db.setDatabaseName(databaseName());
        db.setUserName(m_sManagerAccount);
        db.setPassword(m_sManagerPassword);
        db.setConnectOptions();
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_RECONNECT=1"));
        opened = db.open();
        if (!opened) {
            driverText = db.lastError().text();
            nativeCode = db.lastError().nativeErrorCode();
        } else {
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

QString ZlcGlobal::connectErrorText(const QString &sDriverText, const QString &sNativeCode)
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
    if (code < 9999)
        return QStringLiteral("ERROR: 1001, MySQL error code: %1\nPlease contact Kelvaro support").arg(code);
    return QStringLiteral("ERROR: 1001\nPlease contact Kelvaro support");
}

bool ZlcGlobal::verifyUser(QString &sUserName, const QString &sPassword)
{
    QString storedName, storedHash;
    {
        QSqlQuery query(QSqlDatabase::database(m_sConnectionName, false));
        query.prepare(QStringLiteral("SELECT UserName, Password FROM Users WHERE UserName = :name"));
        query.bindValue(QStringLiteral(":name"), sUserName);
        if (query.exec()) {
            while (query.next()) {
                storedName = query.value(0).toString();
                storedHash = query.value(1).toString();
            }
        }
    }
    if (storedName.toUpper() != sUserName.toUpper())
        return false;
    if (storedHash != passwordHash(sPassword))
        return false;
    sUserName = storedName;
    return true;
}

bool ZlcGlobal::closeDatabase(const QString &sConnectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(sConnectionName);
        if (!db.isValid())
            return false;
        if (!db.isOpen())
            return true;
        db.close();
    }
    QSqlDatabase::removeDatabase(sConnectionName);
    return true;
}

QString ZlcGlobal::serverDateTime() const
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    QString result = QDateTime::currentDateTime().toString(format);
    QSqlQuery query(QSqlDatabase::database(m_sConnectionName, false));
    if (query.exec(QStringLiteral("SELECT NOW();"))) {
        while (query.next())
            result = query.value(0).toDateTime().toString(format);
    }
    return result;
}

QSqlDatabase ZlcGlobal::sharedDatabase()
{
    const ZlcGlobal *pGlobal = instance();
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}
