/*
 * Loads the formats the current user may use and answers look-ups on them. load() drops the old
 * entries, lets readPermission() reduce the user's Formats column to none, all or a list of IDs,
 * and runs the matching SELECT through readFormats(). The entries are heap objects that m_lFormats
 * owns until clear() deletes them. formatNames() filters this loaded list, while
 * auditParamOfFormat() queries the database afresh on each call.
 */
#include "core/zlcformats.h"

#include "core/exportformatdata.h"
#include "core/formatentry.h"
#include "core/zlcglobal.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

constexpr int kFirstType = 1;
constexpr int kLastType = 3;

QString currentUserName()
{
    const ZlcGlobal *global = ZlcGlobal::instance();
    return global ? global->userName() : QString();
}

} // namespace

ZlcFormats::ZlcFormats(QObject *parent)
    : QObject(parent)
{
}

ZlcFormats::~ZlcFormats()
{
    clear();
}

void ZlcFormats::clear()
{
    // qDeleteAll frees the entries but leaves their pointers in the list, so the list must be
    // cleared straight after.
    qDeleteAll(m_lFormats);
    m_lFormats.clear();
    m_nRowCount = 0;
}

bool ZlcFormats::load()
{
    // Emptied before any query runs, so a failure cannot leave the formats of an earlier load on
    // show.
    clear();
    QStringList ids;
    switch (readPermission(ids)) {
    case Permission::None:
        break;
    case Permission::All:
        readFormats(QStringLiteral("SELECT ID, Name, Type, Params FROM Clients_Formats ORDER BY Name"));
        break;
    case Permission::Listed:
        // Listed promises at least one ID; an empty IN() would be a syntax error. The IDs were
        // rebuilt from parsed numbers, so the joined text holds only digits and commas.
        readFormats(QStringLiteral("SELECT ID, Name, Type, Params FROM Clients_Formats WHERE ID IN(%1) "
                                   "ORDER BY Name")
                        .arg(ids.join(QLatin1Char(','))));
        break;
    }
    return true;
}

ZlcFormats::Permission ZlcFormats::readPermission(QStringList &lIds) const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Formats FROM Users WHERE UserName = :UserName"));
    query.bindValue(QStringLiteral(":UserName"), currentUserName());
    // A lookup that fails grants nothing; only a user without a row (the
    // manager before its row exists) sees everything.
    if (!query.exec())
        return Permission::None;
    if (!query.next())
        return Permission::All;
    const QString text = query.value(0).toString();
    if (text == QLatin1String("0"))
        return Permission::All;
    // Only whole numbers enter the IN list; anything else in the column is skipped.
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts) {
        bool ok = false;
        // "3, x,12" yields 3 and 12; an empty part or a negative number fails the conversion too.
        const quint32 id = part.trimmed().toUInt(&ok, 10);
        if (ok)
            lIds << QString::number(id);
    }
    return lIds.isEmpty() ? Permission::None : Permission::Listed;
}

void ZlcFormats::readFormats(const QString &sStatement)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // The row count stays at the 0 that clear() set.
    if (!query.exec(sStatement))
        return;
    m_nRowCount = query.size();
    while (query.next()) {
        FormatEntry *entry = new FormatEntry;
        entry->m_nId = query.value(0).toInt();
        entry->m_sName = query.value(1).toString();
        const int type = query.value(2).toInt();
        // A type outside 1 to 3 is kept as 0: a stored 7 becomes 0, while 2 stays 2.
        entry->m_nType = type >= kFirstType && type <= kLastType ? type : 0;
        // Report templates keep their show-in kind in the same word.
        entry->m_nUsageKind = int(exportFormatUsageKind(QByteArray::fromHex(query.value(3).toString().toLatin1())));
        m_lFormats.append(entry);
    }
}

QStringList ZlcFormats::formatNames(int nType, int nUsageKind) const
{
    QStringList names;
    // Keeps the order of the list, which the SELECT sorted by name.
    for (const FormatEntry *entry : m_lFormats) {
        if (entry->type() == nType && entry->usageKind() == nUsageKind)
            names << entry->name();
    }
    return names;
}

QString ZlcFormats::auditParamOfFormat(int nType, const QString &sFormatName) const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Data FROM Clients_Formats WHERE Type = :Type AND Name = :Name"));
    query.bindValue(QStringLiteral(":Type"), nType);
    query.bindValue(QStringLiteral(":Name"), sFormatName);
    QString result;
    if (query.exec()) {
        // Should several rows share type and name, the last one read gives the result.
        while (query.next())
            result = unpackExportFormatData(QByteArray::fromHex(query.value(0).toString().toLatin1()));
    }
    return result;
}
