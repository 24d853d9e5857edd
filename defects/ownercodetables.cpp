/*
 * Loads defect codes owner by owner into one list in memory and answers lookups from it. load()
 * picks the table through tableFor(), copies its rows tagged with the owner, and then records the
 * owner so that later calls read nothing. find() does not load by itself, so load() has to come
 * first for that owner.
 */
#include "defects/ownercodetables.h"

#include "core/databasehastable.h"
#include "core/sqlerrortext.h"
#include "core/zlcowners.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const char kSharedTable[] = "Clients_Errors";
constexpr int kTransformCount = 10;

} // namespace

// Column 1 is transforms entry 0. The upper limit is the actual list size, so a record without
// transforms gives an empty text for any column but 0.
QString OwnerCodeRecord::text(int nColumn) const
{
    if (nColumn == 0)
        return description;
    if (nColumn < 1 || nColumn > transforms.size())
        return QString();
    return transforms.at(nColumn - 1);
}

QString OwnerCodeTables::tableFor(const QSqlDatabase &db, const QString &sOwner)
{
    // The owner name becomes part of an identifier: only names of the form
    // owners are given, and only tables that exist, are ever used.
    if (ZlcOwners::isValidOwnerName(sOwner)) {
        const QString sTable = QStringLiteral("%1_%2").arg(QLatin1String(kSharedTable), sOwner);
        if (databaseHasTable(db, sTable))
            return sTable;
    }
    return QLatin1String(kSharedTable);
}

bool OwnerCodeTables::load(const QSqlDatabase &db, const QString &sOwner, QString *pError)
{
    if (isLoaded(sOwner))
        return true;
    const QString sTable = db.driver()->escapeIdentifier(tableFor(db, sOwner), QSqlDriver::TableName);
    QSqlQuery query(db);
    // Has to be set before exec(). One pass forward is enough, as each row is copied into a
    // record.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ID, Clients, Area, AreaName, Type, TypeName, Grade, Description, "
                                   "Transform1, Transform2, Transform3, Transform4, Transform5, Transform6, "
                                   "Transform7, Transform8, Transform9, Transform10, Value FROM %1")
                        .arg(sTable))) {
        if (pError)
            *pError = sqlErrorText(query.lastError());
        return false;
    }
    // size() is -1 when the driver cannot report a row count. A call that finds the owner loaded,
    // or whose statement fails, leaves the earlier number.
    m_nLastRowCount = query.size();
    while (query.next()) {
        OwnerCodeRecord record;
        record.id = query.value(0).toInt();
        record.clients = query.value(1).toString();
        record.area = query.value(2).toString();
        record.areaName = query.value(3).toString();
        record.type = query.value(4).toString();
        record.typeName = query.value(5).toString();
        record.grade = query.value(6).toUInt();
        record.description = query.value(7).toString();
        for (int i = 0; i < kTransformCount; ++i)
            record.transforms.append(query.value(8 + i).toString());
        record.value = query.value(8 + kTransformCount).toDouble();
        // The grade has been through toUInt(), so it carries no leading zeros: "A", "0" and 1 give
        // "A01".
        record.code = record.area + record.type + QString::number(record.grade);
        // Rows from the shared table get the requested owner too, so each owner without an own
        // table holds its own copies and find() can match on owner alone.
        record.owner = sOwner;
        m_records.append(record);
    }
    markLoaded(sOwner);
    return true;
}

// After this, load() returns true without reading, and find() gives null for an owner that has no
// records.
void OwnerCodeTables::markLoaded(const QString &sOwner)
{
    if (!isLoaded(sOwner))
        m_loadedOwners.append(sOwner);
}

// The client kind is matched as a case-sensitive part of the Clients text, so an empty one fits
// any record. The pointer leads into m_records, and a later load() may move the records, so use it
// before loading again.
const OwnerCodeRecord *OwnerCodeTables::find(const QString &sClient, const QString &sCode,
                                             const QString &sOwner) const
{
    for (const OwnerCodeRecord &record : m_records) {
        if (record.owner == sOwner && record.clients.contains(sClient) && record.code == sCode)
            return &record;
    }
    return nullptr;
}
