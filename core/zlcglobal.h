#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

#include "core/schemafeatures.h"

class InternetProbe;
class QSqlDatabase;

// The one application-wide object, the program's session: its identity, the
// shared connection, the logged-in user and his flags, and the state and
// values of the link to the internet and to the server. The main window
// creates it; everything else reaches it through instance().
class ZlcGlobal : public QObject
{
    Q_OBJECT
public:
    // The blob count is the number of leading bytes a packed hidden blob
    // leaves out of its compressed form: the length prefix and the zlib header.
    static constexpr int kBlobLengthBytes = 4;
    static constexpr int kBlobZlibHeaderBytes = 2;

    explicit ZlcGlobal(QObject *parent = nullptr);
    ~ZlcGlobal() override;

    // The one object, null before the main window created it.
    static ZlcGlobal *instance();

    // Test runs work in a database of their own; an empty name restores the
    // production schema. Never set from the program or from a user setting.
    static void setDatabaseNameOverrideForTests(const QString &sName);

    // The program's settings store (see ZlcSettings): a key is a group and a
    // name joined by a slash; removing a group removes its keys.
    static QVariant settingValue(const QString &sKey, const QVariant &defaultValue = QVariant());
    static void setSettingValue(const QString &sKey, const QVariant &value);
    static bool containsSetting(const QString &sKey);
    static void removeSetting(const QString &sKey);
    // The login's connection profiles, in their order.
    static QStringList profileNames();
    // The style sheet of the named frame (see ZlxFrameStyle::sheet).
    static QString frameStyleSheet(const QString &sObjectName, int nKind, const QString &sColour = QString());

    // Fixed identity of the program.
    int blobCount() const { return m_nBlobCount; }
    QString appPath() const { return m_sAppPath; }   // ends in "/"
    QString tempPath() const { return m_sTempPath; } // ends in "/"
    int buildNumber() const { return m_nBuildNumber; }
    int revisionNumber() const { return m_nRevisionNumber; }
    int platformCode() const { return m_nPlatformCode; }
    QString connectionName() const { return m_sConnectionName; }
    // The shared connection (never opened here); invalid before the globals exist.
    static QSqlDatabase sharedDatabase();
    int updateChannel() const { return m_nUpdateChannel; }
    QString databaseName() const;
    QString versionText() const;

    // Values of the link to the internet and of the server.
    QString hardwareAddress() const { return m_sHardwareAddress; }
    void setHardwareAddress(const QString &sAddress); // stored without ":"
    QString localAddress() const { return m_sLocalAddress; }
    void setLocalAddress(const QString &sAddress) { m_sLocalAddress = sAddress; }
    QString mainServerId() const { return m_sMainServerId; }
    void setMainServerId(const QString &sId) { m_sMainServerId = sId; }
    QString serverText() const { return m_sServerText; }
    void setServerText(const QString &sText) { m_sServerText = sText; }
    QString serverAddress() const { return m_sServerAddress; }
    void setServerAddress(const QString &sAddress) { m_sServerAddress = sAddress; }
    QString serviceId() const { return m_sServiceId; }
    void setServiceId(const QString &sId) { m_sServiceId = sId; }
    QByteArray serverData() const { return m_baServerData; }
    void setServerData(const QByteArray &baData) { m_baServerData = baData; }
    QByteArray cipherKey() const { return m_baCipherKey; }
    void setCipherKey(const QByteArray &baKey) { m_baCipherKey = baKey; }
    int serverCapability() const { return m_nServerCapability; }
    void setServerCapability(const int &nCapability) { m_nServerCapability = nCapability; }
    int requiredBuild() const { return m_nRequiredBuild; }
    void setRequiredBuild(const int &nBuild) { m_nRequiredBuild = nBuild; }

    // The logged-in application user, as spelled in Users.
    QString userName() const { return m_sUserName; }
    void setUserName(const QString &sName) { m_sUserName = sName; }

    // This server's ITAD connection data.
    int itadUploadState() const { return m_nItadUploadState; }
    void setItadUploadState(const int &nState) { m_nItadUploadState = nState; }
    QString itadHost() const { return m_sItadHost; }
    void setItadHost(const QString &sHost) { m_sItadHost = sHost; }
    int itadPort() const { return m_nItadPort; }
    void setItadPort(const QString &sPort); // decimal text, 0 when not a number
    void setItadDatabase(const QString &sDatabase) { m_sItadDatabase = sDatabase; }
    QString itadUser() const { return m_sItadUser; }
    void setItadUser(const QString &sUser) { m_sItadUser = sUser; }
    QString itadPassword() const { return m_sItadPassword; }
    void setItadPassword(const QString &sPassword) { m_sItadPassword = sPassword; }

    // Flags of the current login.
    bool doubleAuditing() const { return m_bDoubleAuditing; }
    void setDoubleAuditing(const bool &bOn) { m_bDoubleAuditing = bOn; }
    bool duplicateDeletionMode() const { return m_bDuplicateDeletionMode; }
    void setDuplicateDeletionMode(const bool &bOn) { m_bDuplicateDeletionMode = bOn; }
    bool recycleBinMode() const { return m_bRecycleBinMode; }
    void setRecycleBinMode(const bool &bOn) { m_bRecycleBinMode = bOn; }
    bool obsoletePassword() const { return m_bObsoletePassword; }
    void setObsoletePassword(const bool &bOn) { m_bObsoletePassword = bOn; }

    // Whether one of the resolvers (InternetProbe) answers; when one does,
    // the local address it was reached from and that interface's hardware
    // address become this session's.
    bool checkInternetAccess();
    // Takes the address and the hardware address of the running interface
    // that holds it as this session's; with no such interface both stay as
    // they were. Always true.
    bool recordLocalInterface(const QString &sAddress);

    // The shared connection, logged in as the Users row that name and
    // password match (the name then as stored).
    bool openDatabase(QString &sUserName, const QString &sPassword, const QString &sHost, int nPort,
                      QString &sError);
    bool closeDatabase(const QString &sConnectionName);

    // What of db/upgrade's counts, copies and keys the login's database has:
    // found at the login (or at the first ask on a shared connection opened
    // otherwise) and kept until the shared connection closes, so that no
    // statement asks again. A question that could not be asked is asked
    // again next time; until then the record says none.
    SchemaFeatures schemaFeatures() const;
    // The same of the one object; none before it exists.
    static SchemaFeatures sharedSchemaFeatures();

private:
    bool openConnection(const QString &sHost, int nPort, QString &sError);

    int m_nBlobCount;
    QString m_sAppPath;
    QString m_sTempPath;
    int m_nBuildNumber;
    int m_nRevisionNumber;
    int m_nPlatformCode;
    QString m_sConnectionName;
    QString m_sHardwareAddress;
    QString m_sLocalAddress;
    QString m_sMainServerId;
    QString m_sServerText;
    QString m_sServerAddress;
    QString m_sServiceId;
    QByteArray m_baServerData;
    QByteArray m_baCipherKey;
    int m_nServerCapability;
    int m_nRequiredBuild;
    int m_nUpdateChannel;
    QString m_sDatabaseName;
    QString m_sManagerAccount;
    QString m_sManagerPassword;
    QString m_sUserName;
    int m_nItadUploadState;
    QString m_sItadHost;
    int m_nItadPort;
    QString m_sItadDatabase;
    QString m_sItadUser;
    QString m_sItadPassword;
    std::unique_ptr<InternetProbe> m_pInternetProbe;
    mutable std::optional<SchemaFeatures> m_schemaFeatures;
    bool m_bDoubleAuditing;
    bool m_bDuplicateDeletionMode;
    bool m_bRecycleBinMode;
    bool m_bObsoletePassword;
};

// The bytes in reverse order; used only by the builders of run-time secrets.
QByteArray reversedBytes(const QByteArray &baBytes);
