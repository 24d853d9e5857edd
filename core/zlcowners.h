#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class OwnerEntry;
class QSqlDatabase;
class QSqlQuery;

// The lot owners of Lots_Owners with their upload settings. Keeps each
// owner's own defect-code table (Clients_Errors_<name>) in step with its
// Common flag. Short-lived like the other registries: writes do not change
// the loaded list.
class ZlcOwners : public QObject
{
    Q_OBJECT
public:
    explicit ZlcOwners(QObject *parent = nullptr);
    ~ZlcOwners() override;

    bool load();
    int rowCount() const { return m_nRowCount; }

    // Lookups by exact, case-sensitive name over the loaded list.
    OwnerEntry *owner(const QString &sName) const;
    int ownerId(const QString &sName) const;                 // 0 when unknown
    int ownerCommon(const QString &sName) const;             // -1 when unknown
    quint32 ownerUploadId(const QString &sName) const;       // 0 when unknown
    QString ownerPluginName(const QString &sName) const;     // empty when unknown
    QStringList ownerNames() const;

    // Names must be upper-case letters, digits and underscores; any other
    // name makes these return false before touching the database. For kind 1
    // the user is the entity number and the database the site.
    bool addOwner(const QString &sName, int nCommon, int nItad, const QString &sHost,
                  const QString &sPort, const QString &sUser, const QString &sPassword,
                  const QString &sDatabase, const QString &sPluginName);
    bool updateOwner(int nId, const QString &sName, int nCommon, int nItad, const QString &sHost,
                     const QString &sPort, const QString &sUser, const QString &sPassword,
                     const QString &sDatabase, const QString &sPluginName, bool bRename,
                     bool bCommonChanged, quint32 nUploadId);
    bool deleteOwner(const QString &sName);
    // Why the last add, update or delete returned false: the database's
    // text, or a word on a refused name; empty after a success.
    QString lastError() const { return m_sLastError; }

    static bool isValidOwnerName(const QString &sName);
    // The leasing-server database of an owner's site (its stored database
    // field, any case); empty for a site without one or not known.
    static QString siteDatabaseName(const QString &sSite);

signals:
    void OnOwnerChange();

private:
    void clear();
    static OwnerEntry *entryFromRow(int nId, const QString &sName, int nCommon, int nItad,
                                    const QString &sData);
    static void readLeasingRecord(QByteArray &record, OwnerEntry *pEntry);
    static void readPluginRecord(QByteArray &record, OwnerEntry *pEntry);
    static QString buildRecord(int nItad, const QString &sHost, const QString &sPort,
                               const QString &sUser, const QString &sPassword,
                               const QString &sDatabase, const QString &sPluginName,
                               quint32 nUploadId);
    static QByteArray settingsKey();
    static QString encipherPassword(const QString &sPassword);
    static QString decipherPassword(const QString &sStored);
    bool renameOwner(QSqlDatabase &db, int nId, const QString &sName);
    bool changeCommon(QSqlDatabase &db, int nId, const QString &sName, int nCommon);
    bool createOwnTable(QSqlDatabase &db, const QString &sName);
    bool dropOwnTable(QSqlDatabase &db, const QString &sName);
    bool runStatement(QSqlQuery &query, bool bPrepared);
    bool runStatement(QSqlQuery &query, const QString &sSql);
    bool refuseName(const QString &sName);

    QList<OwnerEntry *> m_lOwners;
    int m_nRowCount = 0;
    QString m_sLastError;
};
