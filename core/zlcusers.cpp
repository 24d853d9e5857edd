/*
 * Reads the user table into memory and writes changes straight back to the database over the
 * shared connection. Loading turns each row into an owned entry and unpacks its hexadecimal rights
 * record, which packRights builds in the same field order for writing. Lookups by name and the
 * master administrator count see only the loaded list, while the writing methods touch only the
 * table. A new password for the manager user goes to the table first and then to the database
 * account, and a refusal there puts the old hash back.
 */
#include "core/zlcusers.h"

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "net/fieldcodec.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QVariant>

#include <iterator>

namespace {

// Kind codes of the rights record.
constexpr quint32 kCodeMasterAdmin = 3;
constexpr quint32 kCodeAdmin = 2;
constexpr quint32 kCodeUser = 1;

// Kinds and codes run in opposite directions: kind 0 has code 3, kind 1 has code 2 and kind 2 has
// code 1. The two must never be compared with each other directly.
constexpr int kKindMasterAdmin = 0;
constexpr int kKindAdmin = 1;
constexpr int kKindUser = 2;

constexpr int kVersionBytes = 4;

const char kManagerUser[] = "manager";

// Each kind with its code; the last, the ordinary user, also stands for any
// code or kind that is not listed.
struct KindCode
{
    int kind;
    quint32 code;
};
constexpr KindCode kKindCodes[] = {
    {kKindMasterAdmin, kCodeMasterAdmin}, {kKindAdmin, kCodeAdmin}, {kKindUser, kCodeUser}};

// Searches the table by whichever field pField points to, so one loop serves both directions. Kind
// 0 finds the first entry and gives code 3; an unlisted code such as 7 falls through to the last
// entry and gives kind 2, the one with the fewest privileges.
template <typename Value>
const KindCode &kindCodeWhere(Value KindCode::*pField, Value value)
{
    for (const KindCode &entry : kKindCodes) {
        if (entry.*pField == value)
            return entry;
    }
    return kKindCodes[std::size(kKindCodes) - 1];
}

int kindOfCode(quint32 nCode)
{
    return kindCodeWhere(&KindCode::code, nCode).kind;
}

quint32 codeOfKind(int nKind)
{
    return kindCodeWhere(&KindCode::kind, nKind).code;
}

// Only the value 1 grants: a damaged record must never grant a right.
bool takeRight(QByteArray &record)
{
    return takeUInt32(record) == 1;
}

// Binds the columns addUser and updateUser write alike and runs the
// statement; false with the driver's text in sError.
bool execWithCommonValues(QSqlQuery &query, const QString &sName, const QString &sEmail,
                          const QString &sOwners, const QString &sFormats, int nLuid,
                          const QDateTime &dtCreated, const QString &sRights, QString &sError)
{
    // Stored as the bytes of its hexadecimal text, which the column takes as is.
    query.bindValue(QStringLiteral(":Type"), sRights.toLatin1());
    // Trims the ends and reduces inner runs of white space to one space, so "  A   B " is stored
    // as "A B". The other texts are stored as given.
    query.bindValue(QStringLiteral(":Name"), sName.simplified());
    query.bindValue(QStringLiteral(":Email"), sEmail);
    query.bindValue(QStringLiteral(":Owners"), sOwners);
    query.bindValue(QStringLiteral(":Formats"), sFormats);
    query.bindValue(QStringLiteral(":Luid"), nLuid);
    query.bindValue(QStringLiteral(":Created"), dtCreated);
    // The caller must have prepared the statement and bound its own placeholders, such as the user
    // name, before this runs.
    if (!query.exec()) {
        sError = query.lastError().text();
        return false;
    }
    return true;
}

// Runs a statement whose one value is the user name; false with the
// driver's text in sError.
bool execForUserName(QSqlQuery &query, const QString &sStatement, const QString &sUserName, QString &sError)
{
    // After a failed prepare the statement is not executed, so lastError still holds the text of
    // the prepare.
    const bool prepared = query.prepare(sStatement);
    query.bindValue(QStringLiteral(":UserName"), sUserName);
    if (!prepared || !query.exec()) {
        sError = query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

ZlcUsers::ZlcUsers(QObject *parent)
    : QObject(parent)
{
}

ZlcUsers::~ZlcUsers()
{
    clear();
}

void ZlcUsers::clear()
{
    // The list owns its entries. Pointers handed out by user() become invalid here, and so with
    // the next load() or the end of this object.
    qDeleteAll(m_lUsers);
    m_lUsers.clear();
    m_nRowCount = 0;
}

bool ZlcUsers::load()
{
    // Emptying comes first, so a failed statement leaves no users and a count of 0 rather than the
    // old list.
    clear();
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("SELECT UserName, Password, `Type`, Name, Email, Owners, Formats, "
                                   "Luid, Created FROM Users")))
        return false;
    // The count is the driver's, and Qt gives -1 when a driver cannot report a size. The list does
    // not depend on it, as it is filled by stepping through the rows.
    m_nRowCount = query.size();
    while (query.next())
        m_lUsers.append(entryFromRow(query));
    return true;
}

UserEntry *ZlcUsers::entryFromRow(const QSqlQuery &query)
{
    // The indexes 0 to 8 follow the column order of the SELECT in load(); a change to one needs
    // the same change in the other. The new entry passes to the caller, which must delete it.
    UserEntry *entry = new UserEntry;
    entry->m_sUserName = query.value(0).toString();
    entry->m_sPasswordHash = query.value(1).toString();
    readRights(query.value(2).toString(), entry);
    entry->m_sName = query.value(3).toString();
    entry->m_sEmail = query.value(4).toString();
    entry->m_lOwners = splitList(query.value(5).toString());
    entry->m_lFormats = splitList(query.value(6).toString());
    entry->m_nLuid = query.value(7).toInt();
    entry->m_dtCreated = query.value(8).toDateTime();
    return entry;
}

void ZlcUsers::readRights(const QString &sRecord, UserEntry *pEntry)
{
    // The record is a sequence of numbers: version, kind code, then five or seven rights. Each
    // take removes its number from the front, so the order of the calls below is the format
    // itself.
    QByteArray record = QByteArray::fromHex(sRecord.toLatin1());
    // Without a readable version the entry stays an ordinary user without rights.
    if (record.size() < kVersionBytes)
        return;
    const quint32 version = takeUInt32(record);
    if (version != 0 && version != 1)
        return;
    const quint32 code = takeUInt32(record);
    pEntry->m_nKind = kindOfCode(code);
    pEntry->m_bCreateLots = takeRight(record);
    pEntry->m_bCreateUnits = takeRight(record);
    pEntry->m_bEditLots = takeRight(record);
    pEntry->m_bEditUnits = takeRight(record);
    pEntry->m_bUploadLots = takeRight(record);
    // The version alone does not identify an old record, since packRights also writes version 0
    // but with all seven rights. Only a record that is used up after the fifth right takes this
    // branch; otherwise the two remaining rights are read from the record, even for an
    // administrator.
    if (version == 0 && record.isEmpty()) {
        // Records written before the console and monitoring rights existed
        // gave both to administrators.
        const bool admin = code == kCodeAdmin || code == kCodeMasterAdmin;
        pEntry->m_bServerConsole = admin;
        pEntry->m_bAgentMonitoring = admin;
        return;
    }
    pEntry->m_bServerConsole = takeRight(record);
    pEntry->m_bAgentMonitoring = takeRight(record);
}

QStringList ZlcUsers::splitList(const QString &sText)
{
    // Splitting an empty text would give a list with one empty string instead of an empty list.
    // Empty parts inside a text are kept: "a,,b" gives three entries.
    if (sText.isEmpty())
        return QStringList();
    return sText.split(QLatin1Char(','));
}

// The entry still belongs to this object, so callers must not delete it or keep it past the next
// load.
UserEntry *ZlcUsers::user(const QString &sUserName) const
{
    for (UserEntry *entry : m_lUsers) {
        if (entry->userName() == sUserName)
            return entry;
    }
    return nullptr;
}

QStringList ZlcUsers::userNames() const
{
    QStringList names;
    for (const UserEntry *entry : m_lUsers)
        names << entry->userName();
    return names;
}

// Counts in the loaded list, so the answer is as old as the last load() and false before the first
// one. One master administrator gives false, two give true.
bool ZlcUsers::hasSeveralMasterAdmins() const
{
    int count = 0;
    for (const UserEntry *entry : m_lUsers) {
        if (entry->kind() == kKindMasterAdmin)
            ++count;
    }
    return count >= 2;
}

// A taken name returns false without touching sError, so a caller that wants to tell it from a
// failed query must pass in an empty text. The comparison follows the database's collation here,
// whereas user() compares exactly.
bool ZlcUsers::isUserNameFree(const QString &sUserName, QString &sError) const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!execForUserName(query, QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = :UserName"), sUserName,
                         sError))
        return false;
    return query.next() && query.value(0).toLongLong() == 0;
}

bool ZlcUsers::addUser(const QString &sUserName, const QString &sPassword, int nKind, const QString &sName,
                       const QString &sEmail, const QString &sOwners, const QString &sFormats, int nLuid,
                       const QDateTime &dtCreated, bool bCreateLots, bool bCreateUnits, bool bEditLots,
                       bool bEditUnits, bool bUploadLots, bool bServerConsole, bool bAgentMonitoring,
                       QString &sError)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.prepare(QStringLiteral(
            "INSERT INTO Users (UserName, Password, `Type`, Name, Email, Owners, Formats, Luid, Created) "
            "VALUES(:UserName, :Password, :Type, :Name, :Email, :Owners, :Formats, :Luid, :Created)"))) {
        // The server checks tables and columns when it prepares, so its
        // text is what the user needs to see here too.
        sError = query.lastError().text();
        return false;
    }
    // The stored name can differ from the one passed in, because white space is trimmed and
    // collapsed. Later calls have to use the stored form.
    query.bindValue(QStringLiteral(":UserName"), sUserName.simplified());
    query.bindValue(QStringLiteral(":Password"), ZlcUsers::passwordHash(sPassword));
    return execWithCommonValues(query, sName, sEmail, sOwners, sFormats, nLuid, dtCreated,
                                packRights(nKind, bCreateLots, bCreateUnits, bEditLots, bEditUnits,
                                           bUploadLots, bServerConsole, bAgentMonitoring),
                                sError);
}

bool ZlcUsers::updateUser(const QString &sUserName, const QString &sPassword, int nKind,
                          const QString &sName, const QString &sEmail, const QString &sOwners,
                          const QString &sFormats, int nLuid, const QDateTime &dtCreated, bool bCreateLots,
                          bool bCreateUnits, bool bEditLots, bool bEditUnits, bool bUploadLots,
                          bool bServerConsole, bool bAgentMonitoring, bool bChangePassword,
                          QString &sError)
{
    // The old hash must be read before the UPDATE overwrites it, as it is what a refused account
    // change restores. If it cannot be read, nothing has been changed yet.
    const bool bAccount = bChangePassword && followsManagerAccount(sUserName);
    QString sPreviousHash;
    if (bAccount && !readPasswordHash(sUserName, sPreviousHash, sError))
        return false;

    // The :Password placeholder exists in the statement only when the password changes, and the
    // binding below follows the same flag.
    const QString passwordPart = bChangePassword ? QStringLiteral("Password=:Password, ") : QString();
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.prepare(QStringLiteral("UPDATE Users SET %1`Type`=:Type, Name=:Name, Email=:Email, "
                                      "Owners=:Owners, Formats=:Formats, Luid=:Luid, Created=:Created "
                                      "WHERE UserName=:UserName ")
                           .arg(passwordPart))) {
        sError = query.lastError().text();
        return false;
    }
    // The key is matched as given: it was read from the table.
    query.bindValue(QStringLiteral(":UserName"), sUserName);
    if (bChangePassword)
        query.bindValue(QStringLiteral(":Password"), ZlcUsers::passwordHash(sPassword));
    if (!execWithCommonValues(query, sName, sEmail, sOwners, sFormats, nLuid, dtCreated,
                              packRights(nKind, bCreateLots, bCreateUnits, bEditLots, bEditUnits,
                                         bUploadLots, bServerConsole, bAgentMonitoring),
                              sError))
        return false;
    sError.clear();
    // The account is changed last, once the row is written. If it refuses, only the password is
    // put back; the other columns keep their new values.
    return !bAccount || changeAccountOrRestore(sUserName, sPassword, sPreviousHash, sError);
}

bool ZlcUsers::changePassword(const QString &sUserName, const QString &sPassword, QString &sError)
{
    // Read for every user, not just the manager: an UPDATE that matches no row is no SQL error, so
    // this read is what refuses a missing user.
    QString sPreviousHash;
    if (!readPasswordHash(sUserName, sPreviousHash, sError))
        return false;
    if (!writePasswordHash(sUserName, ZlcUsers::passwordHash(sPassword), sError))
        return false;
    sError.clear();
    return !followsManagerAccount(sUserName) || changeAccountOrRestore(sUserName, sPassword, sPreviousHash, sError);
}

bool ZlcUsers::followsManagerAccount(const QString &sUserName)
{
    // Without a global instance, or with a capability of 1 or less, only the table is changed. The
    // name must match exactly, including case.
    const ZlcGlobal *global = ZlcGlobal::instance();
    return global && global->serverCapability() > 1 && sUserName == QLatin1String(kManagerUser);
}

bool ZlcUsers::readPasswordHash(const QString &sUserName, QString &sHash, QString &sError)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!execForUserName(query, QStringLiteral("SELECT Password FROM Users WHERE UserName = :UserName"), sUserName,
                         sError))
        return false;
    // Only a missing row is an error here; an empty stored hash is returned as a success.
    if (!query.next()) {
        sError = QLatin1String(kUserNotFound);
        return false;
    }
    sHash = query.value(0).toString();
    return true;
}

// Takes a finished hash, not a password, so it serves both for setting a new one and for restoring
// the previous one.
bool ZlcUsers::writePasswordHash(const QString &sUserName, const QString &sHash, QString &sError)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    const bool prepared = query.prepare(QStringLiteral("UPDATE Users SET Password = :Password WHERE UserName = :UserName"));
    query.bindValue(QStringLiteral(":Password"), sHash);
    query.bindValue(QStringLiteral(":UserName"), sUserName);
    if (!prepared || !query.exec()) {
        sError = query.lastError().text();
        return false;
    }
    return true;
}

bool ZlcUsers::changeAccountOrRestore(const QString &sUserName, const QString &sPassword,
                                      const QString &sPreviousHash, QString &sError)
{
    if (changeManagerAccountPassword(sPassword))
        return true;
    // The account keeps its old password, so the user keeps the old one too:
    // both must always open with the same password.
    QString sRestoreError;
    // The restore writes its error to a separate string, so the caller gets the account message in
    // either case.
    writePasswordHash(sUserName, sPreviousHash, sRestoreError);
    sError = QLatin1String(kAccountError);
    return false;
}

bool ZlcUsers::changeManagerAccountPassword(const QString &sPassword)
{
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    if (!db.isOpen())
        return false;
    // Account statements take no bound values; the driver's own escaping
    // makes the literal.
    QSqlField field(QStringLiteral("Password"), QVariant::String);
    field.setValue(sPassword);
    const QString literal = db.driver()->formatValue(field);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("ALTER USER 'manager'@'%' IDENTIFIED BY %1").arg(literal)))
        return false;
    return query.exec(QStringLiteral("FLUSH PRIVILEGES;"));
}

bool ZlcUsers::deleteUser(const QString &sUserName, QString &sError)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // A name without a row counts as deleted too, since only a failing statement gives false.
    if (!execForUserName(query, QStringLiteral("DELETE FROM Users WHERE UserName = :UserName"), sUserName, sError))
        return false;
    sError.clear();
    return true;
}

QString ZlcUsers::passwordHash(const QString &sPassword)
{
    // toLatin1 puts "?" in place of what Latin-1 cannot hold, as the stations do.
    const QByteArray once = QCryptographicHash::hash(sPassword.toLatin1(), QCryptographicHash::Sha1);
    // The second pass hashes the 20 raw bytes of the first, not their hexadecimal text. The result
    // has 41 characters: the asterisk and 40 digits.
    const QByteArray twice = QCryptographicHash::hash(once, QCryptographicHash::Sha1);
    return QLatin1Char('*') + QString::fromLatin1(twice.toHex().toUpper());
}

QString ZlcUsers::packRights(int nKind, bool bCreateLots, bool bCreateUnits, bool bEditLots,
                             bool bEditUnits, bool bUploadLots, bool bServerConsole,
                             bool bAgentMonitoring)
{
    // Writes nine numbers: version 0, the kind code and seven rights. Kind 1 is written as code 2,
    // and an unlisted kind as code 1, the ordinary user.
    QByteArray record = packUInt32(0);
    record += packUInt32(codeOfKind(nKind));
    // The order must stay that of the reads in readRights; swapping two entries would silently
    // exchange those rights in stored records.
    for (const bool right : {bCreateLots, bCreateUnits, bEditLots, bEditUnits, bUploadLots,
                             bServerConsole, bAgentMonitoring})
        record += packUInt32(right ? 1 : 0);
    return QString::fromLatin1(record.toHex());
}
