#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QDateTime;
class QSqlQuery;
class UserEntry;

// The application users of the Users table (not MySQL accounts) with their
// kind and rights. Short-lived: a view or dialog loads one, asks it and drops
// it; writes go to the table only, so callers load again to see them.
class ZlcUsers : public QObject
{
    Q_OBJECT
public:
    explicit ZlcUsers(QObject *parent = nullptr);
    ~ZlcUsers() override;

    // Reads every user; false when the statement fails.
    bool load();
    int rowCount() const { return m_nRowCount; }
    // Exact, case-sensitive match; null when not loaded.
    UserEntry *user(const QString &sUserName) const;
    QStringList userNames() const;
    bool hasSeveralMasterAdmins() const;

    // True when no row has that name; false when one has or the count fails
    // (then sError holds the server's text).
    bool isUserNameFree(const QString &sUserName, QString &sError) const;
    bool addUser(const QString &sUserName, const QString &sPassword, int nKind, const QString &sName,
                 const QString &sEmail, const QString &sOwners, const QString &sFormats, int nLuid,
                 const QDateTime &dtCreated, bool bCreateLots, bool bCreateUnits, bool bEditLots,
                 bool bEditUnits, bool bUploadLots, bool bServerConsole, bool bAgentMonitoring,
                 QString &sError);
    // Changing the password of "manager" also changes the MySQL account of
    // that name, on servers that support it.
    bool updateUser(const QString &sUserName, const QString &sPassword, int nKind, const QString &sName,
                    const QString &sEmail, const QString &sOwners, const QString &sFormats, int nLuid,
                    const QDateTime &dtCreated, bool bCreateLots, bool bCreateUnits, bool bEditLots,
                    bool bEditUnits, bool bUploadLots, bool bServerConsole, bool bAgentMonitoring,
                    bool bChangePassword, QString &sError);
    bool deleteUser(const QString &sUserName, QString &sError);

    // Lower-case hexadecimal text of the rights record stored in Users.Type.
    static QString packRights(int nKind, bool bCreateLots, bool bCreateUnits, bool bEditLots,
                              bool bEditUnits, bool bUploadLots, bool bServerConsole,
                              bool bAgentMonitoring);

private:
    void clear();
    static UserEntry *entryFromRow(const QSqlQuery &query);
    static void readRights(const QString &sRecord, UserEntry *pEntry);
    static QStringList splitList(const QString &sText);
    bool changeManagerAccountPassword(const QString &sPassword);

    QList<UserEntry *> m_lUsers;
    int m_nRowCount = 0;
};
