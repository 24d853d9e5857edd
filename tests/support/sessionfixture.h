#pragma once

// A logged-in session of the program on a fresh database of this binary:
// the database from the schema, the feature's own rows laid by its fixture,
// the Users rows a test asks for, the program's globals with the shared
// connection on that database, the login of one of those users, and the
// teardown. What a feature seeds (lots, units, devices ...) stays in that
// feature's fixture, which builds on this one.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "support/testdb.h"

class SessionFixture
{
public:
    // What a user may do beyond what his kind allows, in the rights record's
    // order: lots and units may be created and edited, nothing else, unless
    // a test says otherwise.
    struct Rights {
        bool bCreateLots = true;
        bool bCreateUnits = true;
        bool bEditLots = true;
        bool bEditUnits = true;
        bool bUploadLots = false;
        bool bServerConsole = false;
        bool bAgentMonitoring = false;

        QString packed(int nKind) const
        {
            return ZlcUsers::packRights(nKind, bCreateLots, bCreateUnits, bEditLots, bEditUnits, bUploadLots,
                                        bServerConsole, bAgentMonitoring);
        }
    };

    // A Users row. Kinds: 0 master administrator, 1 administrator, 2 user;
    // owners "0" for all, "" for none; formats as the column keeps them.
    struct User {
        const char *pName;
        int nKind;
        const char *pOwners = "0";
        Rights rights = Rights();
        const char *pFormats = "";
        const char *pPassword = "secret";
    };

    // Lays a feature's rows on the fresh database before the users come.
    using Fill = std::function<bool(const QString &sDatabase)>;

    // The database afresh, the feature's rows, the users, the globals and
    // the shared connection. False after the first step that failed.
    bool open(const QList<User> &users, const Fill &fill = Fill())
    {
        m_sDatabase = TestDb::createDatabase();
        if (m_sDatabase.isEmpty() || (fill && !fill(m_sDatabase)) || !addUsers(users))
            return false;
        m_pGlobal = std::make_unique<ZlcGlobal>();
        ZlcGlobal::setDatabaseNameOverrideForTests(m_sDatabase);
        return TestDb::open(TestDb::sharedConnection(), m_sDatabase).isOpen();
    }

    void close()
    {
        TestDb::close(TestDb::sharedConnection());
        m_pGlobal.reset();
        ZlcGlobal::setDatabaseNameOverrideForTests(QString());
    }

    // More users on the session's database, or on another of this binary,
    // written as root.
    bool addUsers(const QList<User> &users) const { return addUsers(m_sDatabase, users); }
    static bool addUsers(const QString &sDatabase, const QList<User> &users)
    {
        if (users.isEmpty())
            return true;
        QStringList values;
        for (const User &user : users)
            values << QStringLiteral("(%1, PASSWORD(%2), '%3', %4, %5)")
                          .arg(quoted(user.pName), quoted(user.pPassword), user.rights.packed(user.nKind),
                               quoted(user.pOwners), quoted(user.pFormats));
        return TestDb::rootExec(QStringLiteral("INSERT INTO Users (UserName, Password, Type, Owners, Formats) VALUES ")
                                    + values.join(QLatin1Char(',')) + QLatin1Char(';'),
                                sDatabase);
    }

    // The user logged in as the login view hands over, with the audit mode
    // the site has; what a test switched on for the user before (bin,
    // duplicate deletion, a server's site) is gone with the new login.
    void login(const char *pUser, bool bDoubleAuditing = false) const
    {
        m_pGlobal->setUserName(QLatin1String(pUser));
        m_pGlobal->setDoubleAuditing(bDoubleAuditing);
        m_pGlobal->setRecycleBinMode(false);
        m_pGlobal->setDuplicateDeletionMode(false);
        m_pGlobal->setMainServerId(QString());
    }

    ZlcGlobal *global() const { return m_pGlobal.get(); }
    QString databaseName() const { return m_sDatabase; }

private:
    static QString quoted(const char *pText)
    {
        return QLatin1Char('\'') + QString::fromUtf8(pText).replace(QLatin1Char('\''), QLatin1String("''"))
               + QLatin1Char('\'');
    }

    std::unique_ptr<ZlcGlobal> m_pGlobal;
    QString m_sDatabase;
};
