/*
 * Keeps the owner rows of Lots_Owners and, for owners whose Common is 0, a separate copy of
 * Clients_Errors. Loading turns each row's hex Data into an OwnerEntry through the reader for its
 * kind, and writing packs the fields with buildRecord, so readers and builder must agree on the
 * field order. Add, update and delete first pass the name through refuseName, which also empties
 * the last error, and then run SQL on the shared connection. The list in memory is refilled only
 * by load, so a caller must load again to see its own writes.
 */
#include "core/zlcowners.h"

#include "core/ownerentry.h"
#include "core/sqlerrortext.h"
#include "core/sqltransaction.h"
#include "core/zlcglobal.h"
#include "net/blowfishcipher.h"
#include "net/fieldcodec.h"
#include "secrets/zlcsecrets.h"
#include "platform/zlcsettings.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// These values are stored in the Itad column and pick the layout of Data, so changing one would
// make existing rows read wrongly.
constexpr int kItadLeasing = 1;
constexpr int kItadPlugin = 2;
// Kind-2 records carry this after the texts when the password is enciphered.
constexpr quint32 kPasswordEnciphered = 1;
// Packed size of the number that ends a kind-2 record.
constexpr int kFormBytes = 4;

// Owner names are checked before they become part of a table name, so the
// statements below only ever name tables of this form.
QString ownTableName(const QString &sName)
{
    return QStringLiteral("Clients_Errors_") + sName;
}

} // namespace

ZlcOwners::ZlcOwners(QObject *parent)
    : QObject(parent)
{
}

ZlcOwners::~ZlcOwners()
{
    clear();
}

void ZlcOwners::clear()
{
    // The list owns its entries: pointers handed out by owner() become invalid here, at each load
    // and on destruction.
    qDeleteAll(m_lOwners);
    m_lOwners.clear();
    m_nRowCount = 0;
}

// At least one character is needed, and only ASCII capitals, digits and underscores count:
// "ACME_1" passes, while "Acme", "A-1" and an empty name do not. The table statements paste the
// name into their SQL, so widening the pattern changes what can reach them.
bool ZlcOwners::isValidOwnerName(const QString &sName)
{
    // The whole name: "$" alone would also let a trailing newline through.
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9_]+")));
    return rule.match(sName).hasMatch();
}

QString ZlcOwners::siteDatabaseName(const QString &sSite)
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
    // The table's keys are all upper case, so "uk" becomes "UK" and finds its entry.
    const QString key = sSite.toUpper();
    for (const auto &site : sites) {
        if (site.first == key)
            return site.second;
    }
    return QString();
}

bool ZlcOwners::load()
{
    clear();
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (query.exec(QStringLiteral("SELECT * FROM Lots_Owners"))) {
        // The driver may not know the size of a result, in which case Qt gives -1 here.
        m_nRowCount = query.size();
        // Columns are read by position, so the table must keep the order ID, Name, Common, Itad,
        // Data.
        while (query.next())
            m_lOwners.append(entryFromRow(query.value(0).toInt(), query.value(1).toString(),
                                          query.value(2).toInt(), query.value(3).toInt(),
                                          query.value(4).toString()));
    }
    return true;
}

// The caller takes over the new entry; load puts it in the list. For kinds other than 1 and 2 Data
// is not read, and the connection fields stay as OwnerEntry sets them up.
OwnerEntry *ZlcOwners::entryFromRow(int nId, const QString &sName, int nCommon, int nItad,
                                    const QString &sData)
{
    OwnerEntry *entry = new OwnerEntry;
    entry->m_nId = nId;
    entry->m_sName = sName;
    entry->m_nCommon = nCommon;
    entry->m_nItad = nItad;
    // The readers take each field off the front of this copy, so it shrinks as they go.
    QByteArray record = QByteArray::fromHex(sData.toLatin1());
    if (nItad == kItadLeasing)
        readLeasingRecord(record, entry);
    else if (nItad == kItadPlugin)
        readPluginRecord(record, entry);
    return entry;
}

// Follows the order buildRecord writes for kind 1. Host, port and password are packed there as
// empty strings, but must still be taken to reach the fields behind them.
void ZlcOwners::readLeasingRecord(QByteArray &record, OwnerEntry *pEntry)
{
    pEntry->m_sHost = takeString16(record);
    pEntry->m_sPort = takeString16(record);
    pEntry->m_sUser = takeString16(record);
    pEntry->m_sPassword = takeString16(record);
    pEntry->m_sDatabase = takeString16(record);
    pEntry->m_sPluginName = takeString16(record);
    pEntry->m_nUploadId = takeUInt32(record);
}

void ZlcOwners::readPluginRecord(QByteArray &record, OwnerEntry *pEntry)
{
    pEntry->m_sHost = takeString16(record);
    pEntry->m_sPort = takeString16(record);
    pEntry->m_sUser = takeString16(record);
    // Held back until the end of the record shows whether this text is enciphered.
    const QString storedPassword = takeString16(record);
    pEntry->m_sDatabase = takeString16(record);
    pEntry->m_sPluginName = takeString16(record);
    // Records saved before passwords were enciphered end here and hold the
    // password as typed.
    const bool enciphered = record.size() >= kFormBytes && takeUInt32(record) == kPasswordEnciphered;
    // With four or more bytes left and the value 1 in them, the text is hex cipher and gets
    // deciphered. With fewer bytes, or another value, it is used as it stands.
    pEntry->m_sPassword = enciphered ? decipherPassword(storedPassword) : storedPassword;
}

// The entry stays owned by the list. If two rows had the same name, the one loaded first would be
// found.
OwnerEntry *ZlcOwners::owner(const QString &sName) const
{
    for (OwnerEntry *entry : m_lOwners) {
        if (entry->name() == sName)
            return entry;
    }
    return nullptr;
}

int ZlcOwners::ownerId(const QString &sName) const
{
    const OwnerEntry *entry = owner(sName);
    return entry ? entry->id() : 0;
}

// Unknown gives -1 because 0 is a real value, the one that goes with an own table.
int ZlcOwners::ownerCommon(const QString &sName) const
{
    const OwnerEntry *entry = owner(sName);
    return entry ? entry->common() : -1;
}

quint32 ZlcOwners::ownerUploadId(const QString &sName) const
{
    const OwnerEntry *entry = owner(sName);
    return entry ? entry->uploadId() : 0;
}

QString ZlcOwners::ownerPluginName(const QString &sName) const
{
    const OwnerEntry *entry = owner(sName);
    return entry ? entry->pluginName() : QString();
}

QStringList ZlcOwners::ownerNames() const
{
    QStringList names;
    for (const OwnerEntry *entry : m_lOwners)
        names << entry->name();
    return names;
}

// Returns the packed bytes as hex text, two digits a byte; a kind other than 1 or 2 gives an empty
// string. Kind 1 ignores the host, port and password passed in, and kind 2 ignores nUploadId. A
// change of field order here needs the same change in the matching reader.
QString ZlcOwners::buildRecord(int nItad, const QString &sHost, const QString &sPort,
                               const QString &sUser, const QString &sPassword,
                               const QString &sDatabase, const QString &sPluginName,
                               quint32 nUploadId)
{
    QByteArray record;
    if (nItad == kItadLeasing) {
        // The leasing server's host, port and password come from the server.
        record += packString16(QString());
        record += packString16(QString());
        record += packString16(sUser);
        record += packString16(QString());
        record += packString16(sDatabase);
        record += packString16(sPluginName);
        record += packUInt32(nUploadId);
    } else if (nItad == kItadPlugin) {
        record += packString16(sHost);
        record += packString16(sPort);
        record += packString16(sUser);
        record += packString16(encipherPassword(sPassword));
        record += packString16(sDatabase);
        record += packString16(sPluginName);
        // Must stay last: readPluginRecord looks for it after the texts to tell this form from the
        // older one.
        record += packUInt32(kPasswordEnciphered);
    }
    return QString::fromLatin1(record.toHex());
}

// Both directions take their key from here. Once the setting changes, passwords enciphered under
// the former key can no longer be read back.
QByteArray ZlcOwners::settingsKey()
{
    return ZlcSettings::value(QLatin1String(ZlcSecrets::kOwnerSettingsKeyKey),
                                   QLatin1String(ZlcSecrets::kOwnerSettingsKeyDefault))
        .toString()
        .toUtf8();
}

// The cipher's raw bytes are turned into hex so that they can be packed as a string;
// decipherPassword undoes the steps in reverse order.
QString ZlcOwners::encipherPassword(const QString &sPassword)
{
    BlowfishCipher cipher(settingsKey());
    return QString::fromLatin1(cipher.encrypt(sPassword.toUtf8()).toHex());
}

QString ZlcOwners::decipherPassword(const QString &sStored)
{
    BlowfishCipher cipher(settingsKey());
    return QString::fromUtf8(cipher.decrypt(QByteArray::fromHex(sStored.toLatin1())));
}

bool ZlcOwners::addOwner(const QString &sName, int nCommon, int nItad, const QString &sHost,
                         const QString &sPort, const QString &sUser, const QString &sPassword,
                         const QString &sDatabase, const QString &sPluginName)
{
    if (refuseName(sName))
        return false;
    // A new owner starts with upload id 0; updateOwner is the way to store another.
    const QString data = buildRecord(nItad, sHost, sPort, sUser, sPassword, sDatabase, sPluginName, 0);
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    QSqlQuery query(db);
    const bool prepared = query.prepare(QStringLiteral("INSERT INTO Lots_Owners (Name, Common, Itad, Data) "
                                                       "VALUES (:Name, :Common, :Itad, :Data)"));
    query.bindValue(QStringLiteral(":Name"), sName);
    query.bindValue(QStringLiteral(":Common"), nCommon);
    query.bindValue(QStringLiteral(":Itad"), nItad);
    query.bindValue(QStringLiteral(":Data"), data);
    if (!runStatement(query, prepared))
        return false;
    // Common 0 calls for an own table, made once the row is in. Any other value is finished here
    // without one.
    return nCommon != 0 || createOwnTable(db, sName);
}

// Runs up to three steps in order: the name, the Common flag with its table, then kind and Data.
// The first failure ends the method, and steps already done are not undone here. Name and Common
// are written only when bRename and bCommonChanged ask for it.
bool ZlcOwners::updateOwner(int nId, const QString &sName, int nCommon, int nItad, const QString &sHost,
                            const QString &sPort, const QString &sUser, const QString &sPassword,
                            const QString &sDatabase, const QString &sPluginName, bool bRename,
                            bool bCommonChanged, quint32 nUploadId)
{
    if (refuseName(sName))
        return false;
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    if (bRename && !renameOwner(db, nId, sName))
        return false;
    if (bCommonChanged && !changeCommon(db, nId, sName, nCommon))
        return false;

    QSqlQuery query(db);
    const bool prepared =
        query.prepare(QStringLiteral("UPDATE Lots_Owners SET Itad = :Itad, Data = :Data WHERE ID = :ID "));
    query.bindValue(QStringLiteral(":Itad"), nItad);
    query.bindValue(QStringLiteral(":Data"), buildRecord(nItad, sHost, sPort, sUser, sPassword,
                                                         sDatabase, sPluginName, nUploadId));
    query.bindValue(QStringLiteral(":ID"), nId);
    if (!runStatement(query, prepared))
        return false;
    // Reached only after each requested step succeeded, so a failed update sends no signal.
    emit OnOwnerChange();
    return true;
}

bool ZlcOwners::renameOwner(QSqlDatabase &db, int nId, const QString &sName)
{
    // The own defect-code table keeps its name: the owners dialog never renames.
    QSqlQuery query(db);
    const bool prepared = query.prepare(QStringLiteral("UPDATE Lots_Owners SET Name = :Name WHERE ID = :ID "));
    query.bindValue(QStringLiteral(":Name"), sName);
    query.bindValue(QStringLiteral(":ID"), nId);
    return runStatement(query, prepared);
}

// Stores the flag first and then brings the table in line: 0 creates the copy, 1 drops it, and any
// other value leaves tables alone.
bool ZlcOwners::changeCommon(QSqlDatabase &db, int nId, const QString &sName, int nCommon)
{
    QSqlQuery query(db);
    const bool prepared =
        query.prepare(QStringLiteral("UPDATE Lots_Owners SET Common = :Common WHERE ID = :ID "));
    query.bindValue(QStringLiteral(":Common"), nCommon);
    query.bindValue(QStringLiteral(":ID"), nId);
    if (!runStatement(query, prepared))
        return false;
    if (nCommon == 0)
        return createOwnTable(db, sName);
    if (nCommon == 1)
        return dropOwnTable(db, sName);
    return true;
}

// The name must have passed refuseName, because a table name cannot be bound as a value and is
// pasted in: "ACME_1" gives Clients_Errors_ACME_1. If that table already exists, the CREATE fails
// and nothing is copied, so its rows are not doubled.
bool ZlcOwners::createOwnTable(QSqlDatabase &db, const QString &sName)
{
    // Two statements: the copy never depends on multi-statement execution.
    const QString table = ownTableName(sName);
    QSqlQuery query(db);
    if (!runStatement(query, QStringLiteral("CREATE TABLE %1 LIKE Clients_Errors").arg(table)))
        return false;
    // SELECT * fits because LIKE gave the new table the same columns in the same order.
    return runStatement(query, QStringLiteral("INSERT INTO %1 SELECT * FROM Clients_Errors").arg(table));
}

bool ZlcOwners::dropOwnTable(QSqlDatabase &db, const QString &sName)
{
    QSqlQuery query(db);
    // IF EXISTS lets this succeed for an owner that has no table, such as one with a non-zero
    // Common.
    return runStatement(query, QStringLiteral("DROP TABLE IF EXISTS %1").arg(ownTableName(sName)));
}

// Callers bind their values and come here even when prepare failed; exec is then skipped, and the
// query still holds the error from preparing. A success leaves m_sLastError as it was.
bool ZlcOwners::runStatement(QSqlQuery &query, bool bPrepared)
{
    // The server reports some faults (an unknown table) when preparing.
    const bool ran = bPrepared && query.exec();
    if (!ran)
        m_sLastError = sqlErrorText(query.lastError());
    return ran;
}

// For SQL without bound values, such as the table statements.
bool ZlcOwners::runStatement(QSqlQuery &query, const QString &sSql)
{
    const bool ran = query.exec(sSql);
    if (!ran)
        m_sLastError = sqlErrorText(query.lastError());
    return ran;
}

// True means refused. The error is cleared before the check, so each add, update or delete starts
// with an empty text and a success leaves it empty.
bool ZlcOwners::refuseName(const QString &sName)
{
    m_sLastError.clear();
    if (isValidOwnerName(sName))
        return false;
    m_sLastError = QStringLiteral("Owner name should consist only of upper-case letters, numbers and underscores.");
    return true;
}

// Deletes by name rather than by ID, since the name also leads to the own table. The row goes
// first, then the table; the && chain stops at the first step that fails.
bool ZlcOwners::deleteOwner(const QString &sName)
{
    if (refuseName(sName))
        return false;
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    SqlTransaction transaction(db);
    if (!transaction.begin()) {
        m_sLastError = sqlErrorText(transaction.lastError());
        return false;
    }
    QSqlQuery query(db);
    const bool prepared = query.prepare(QStringLiteral("DELETE FROM Lots_Owners WHERE Name = :Name"));
    query.bindValue(QStringLiteral(":Name"), sName);
    // The drop commits on its own: a failed drop leaves the row deleted.
    if (prepared && transaction.exec(query) && dropOwnTable(db, sName) && transaction.commit())
        return true;
    // A failed drop has already set its text through runStatement, and that is kept. The other
    // steps set none, so it is fetched here: from the query if preparing failed, otherwise from
    // the transaction.
    if (m_sLastError.isEmpty())
        m_sLastError = sqlErrorText(prepared ? transaction.lastError() : query.lastError());
    return false;
}
