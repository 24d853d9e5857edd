/*
 * Holds one account's identity, scope lists and permission flags as a record that is read-only to
 * the rest of the program. The getters return copies and there are no setters, so the fields are
 * filled in by the friend ZlcUsers, which alone can default-construct an entry. Until it does so,
 * the lists are empty and the permission flags are off.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// One application user as loaded by ZlcUsers, which creates and owns it.
// Kinds: 0 master administrator, 1 administrator, 2 user.
class UserEntry
{
public:
    QString userName() const { return m_sUserName; }
    QString passwordHash() const { return m_sPasswordHash; }
    int kind() const { return m_nKind; }
    QString name() const { return m_sName; }
    QString email() const { return m_sEmail; }
    QStringList owners() const { return m_lOwners; }   // Lots_Owners IDs
    QStringList formats() const { return m_lFormats; } // Clients_Formats IDs, "0" all
    int luid() const { return m_nLuid; }
    QDateTime created() const { return m_dtCreated; }

    bool canCreateLots() const { return m_bCreateLots; }
    bool canCreateUnits() const { return m_bCreateUnits; }
    bool canEditLots() const { return m_bEditLots; }
    bool canEditUnits() const { return m_bEditUnits; }
    bool canUploadLots() const { return m_bUploadLots; }
    bool canViewServerConsole() const { return m_bServerConsole; }
    bool canViewAgentMonitoring() const { return m_bAgentMonitoring; }

private:
    friend class ZlcUsers;
    UserEntry() = default;

    QString m_sUserName;
    QString m_sPasswordHash;
    // Starts at the plain user because 0 would mean the master administrator: an entry whose kind
    // is never filled in must not gain rights.
    int m_nKind = 2;
    QString m_sName;
    QString m_sEmail;
    QStringList m_lOwners;
    QStringList m_lFormats;
    int m_nLuid = 0;
    QDateTime m_dtCreated;
    bool m_bCreateLots = false;
    bool m_bCreateUnits = false;
    bool m_bEditLots = false;
    bool m_bEditUnits = false;
    bool m_bUploadLots = false;
    bool m_bServerConsole = false;
    bool m_bAgentMonitoring = false;
};
