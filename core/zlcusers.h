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
    // that name, on servers that support it; when the account refuses, the
    // user gets its previous password back and sError is accountErrorText().
    bool updateUser(const QString &sUserName, const QString &sPassword, int nKind, const QString &sName,
                    const QString &sEmail, const QString &sOwners, const QString &sFormats, int nLuid,
                    const QDateTime &dtCreated, bool bCreateLots, bool bCreateUnits, bool bEditLots,
                    bool bEditUnits, bool bUploadLots, bool bServerConsole, bool bAgentMonitoring,
                    bool bChangePassword, QString &sError);
    // Only the password of one user, with the account of "manager" followed
    // as updateUser does; a user without a row is refused with
    // userNotFoundText() and nothing changes.
    bool changePassword(const QString &sUserName, const QString &sPassword, QString &sError);
    bool deleteUser(const QString &sUserName, QString &sError);

    static QString accountErrorText() { return QLatin1String(kAccountError); }
    static QString userNotFoundText() { return QLatin1String(kUserNotFound); }

    // The stored form of a password in Users.Password, as MariaDB's
    // PASSWORD() gives it: "*" and the upper-case hex of SHA1(SHA1()) over
    // its Latin-1 bytes.
    static QString passwordHash(const QString &sPassword);

    // Lower-case hexadecimal text of the rights record stored in Users.Type.
    static QString packRights(int nKind, bool bCreateLots, bool bCreateUnits, bool bEditLots,
                              bool bEditUnits, bool bUploadLots, bool bServerConsole,
                              bool bAgentMonitoring);

private:
    void clear();
    static UserEntry *entryFromRow(const QSqlQuery &query);
    static void readRights(const QString &sRecord, UserEntry *pEntry);
    static QStringList splitList(const QString &sText);
    static bool followsManagerAccount(const QString &sUserName);
    static bool readPasswordHash(const QString &sUserName, QString &sHash, QString &sError);
    static bool writePasswordHash(const QString &sUserName, const QString &sHash, QString &sError);
    static bool changeAccountOrRestore(const QString &sUserName, const QString &sPassword,
                                       const QString &sPreviousHash, QString &sError);
    static bool changeManagerAccountPassword(const QString &sPassword);

    static constexpr char kAccountError[] = "Unable to change password on MySQL user";
    static constexpr char kUserNotFound[] = "Your user was not found in the database.";

    QList<UserEntry *> m_lUsers;
    int m_nRowCount = 0;
};
