#include "export/zlxerrorcodes.h"

#include "app/databasehastable.h"
#include "app/zlcglobal.h"
#include "app/zlcowners.h"
#include "export/exportnumbers.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

constexpr int kTransformCount = 10;
constexpr int kFirstTransformColumn = 8;
constexpr int kValueColumn = 18;

} // namespace

ZlxErrorCodes::ZlxErrorCodes(QObject *parent)
    : QObject(parent)
{
}

bool ZlxErrorCodes::isLoaded(const QString &sOwner) const
{
    return m_loadedOwners.contains(sOwner);
}

QString ZlxErrorCodes::tableFor(const QString &sOwner)
{
    // The owner name becomes part of an identifier: only names of the form
    // owners are given, and only tables that exist, are ever used.
    if (!ZlcOwners::isValidOwnerName(sOwner))
        return QString();
    const QString sTable = QStringLiteral("Clients_Errors_%1").arg(sOwner);
    return databaseHasTable(sTable) ? sTable : QString();
}

bool ZlxErrorCodes::load(const QString &sOwner)
{
    if (isLoaded(sOwner))
        return true;
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    QString sStatement = QStringLiteral("SELECT * FROM Clients_Errors");
    const QString sTable = tableFor(sOwner);
    if (!sTable.isEmpty())
        sStatement = QStringLiteral("SELECT * FROM %1")
                         .arg(db.driver()->escapeIdentifier(sTable, QSqlDriver::TableName));

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.exec(sStatement)) {
        m_nLastRowCount = query.size();
        while (query.next()) {
            Record record;
            record.id = query.value(0).toInt();
            record.clients = query.value(1).toString();
            record.area = query.value(2).toString();
            record.areaName = query.value(3).toString();
            record.type = query.value(4).toString();
            record.typeName = query.value(5).toString();
            record.grade = query.value(6).toUInt();
            record.description = query.value(7).toString();
            record.code = record.area + record.type + QString::number(record.grade);
            for (int i = 0; i < kTransformCount; ++i)
                record.transforms.append(query.value(kFirstTransformColumn + i).toString());
            record.value = query.value(kValueColumn).toDouble();
            record.owner = sOwner;
            m_records.append(record);
        }
    }
    m_loadedOwners.append(sOwner);
    return true;
}

const ZlxErrorCodes::Record *ZlxErrorCodes::find(const QString &sClient, const QString &sCode,
                                                 const QString &sOwner) const
{
    for (const Record &record : m_records) {
        if (record.owner == sOwner && record.clients.contains(sClient) && record.code == sCode)
            return &record;
    }
    return nullptr;
}

QString ZlxErrorCodes::translate(const QString &sClient, const QString &sCode, int nColumn,
                                 const QString &sOwner) const
{
    if (nColumn < 0 || nColumn > kTransformCount)
        return QString();
    const Record *pRecord = find(sClient, sCode, sOwner);
    if (!pRecord)
        return QString();
    return nColumn == 0 ? pRecord->description : pRecord->transforms.at(nColumn - 1);
}

QString ZlxErrorCodes::value(const QString &sClient, const QString &sCode, const QString &sOwner) const
{
    const Record *pRecord = find(sClient, sCode, sOwner);
    return pRecord ? exportNumberText(pRecord->value, 2) : QString();
}
