#include "app/zlcstartupscripts.h"

#include "core/databasehastable.h"
#include "core/zlcglobal.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace {

const char kTitle[] = "Stalwen Manager";

// The older kind-1 owner record held only the plug-in name; the current one
// has five empty texts before it and the upload number 0 after it.
const char kOldLeasingRecord[] = "00095a4c42746f49544144";
const char kNewLeasingRecord[] = "0000000000000000000000095a4c42746f4954414400000000";

struct DefaultParam {
    const char *name;
    int type;
    QVariant data;
};

void showInformation(const QString &sText)
{
    QMessageBox::information(nullptr, QLatin1String(kTitle), sText);
}

void showCritical(const QString &sText)
{
    QMessageBox::critical(nullptr, QLatin1String(kTitle), sText);
}

void createRecycleBinTables()
{
    const char *const liveTables[] = {"Lots", "Units", "Units_Devices", "Units_Pictures"};
    for (const char *live : liveTables) {
        const QString table = QLatin1String(live);
        if (databaseHasTable(QStringLiteral("Zap_") + table))
            continue;
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        if (!query.exec(QStringLiteral("CREATE TABLE Zap_%1 LIKE %1").arg(table)))
            showInformation(query.lastError().text());
    }
}

void addParamIfMissing(const DefaultParam &param)
{
    bool ok = false;
    const QString name = QLatin1String(param.name);
    const bool exists = rowExists(QStringLiteral("Clients_Params"), QStringLiteral("Name"), name, ok);
    if (!ok || exists)
        return;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    const bool prepared = query.prepare(QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data, Clients)  "
                                                       "VALUES (:Name, :Type, :Data, :Clients)"));
    query.bindValue(QStringLiteral(":Name"), name);
    query.bindValue(QStringLiteral(":Type"), param.type);
    query.bindValue(QStringLiteral(":Data"), param.data);
    query.bindValue(QStringLiteral(":Clients"), QStringLiteral("PCX"));
    if (!prepared || !query.exec())
        showCritical(query.lastError().text());
}

void addDefaultParams()
{
    const ZlcGlobal *global = ZlcGlobal::instance();
    // Servers up to capability 1 have no recycle bin.
    if (global && global->serverCapability() > 1)
        addParamIfMissing({"RecycleBin", 1, QVariant(1)});
    addParamIfMissing({"MinPwdLength", 1, QVariant(QStringLiteral("1"))});
    addParamIfMissing({"SafeDelete", 0, QVariant(QStringLiteral("0"))});
}

void migrateLeasingRecords()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // Compared byte for byte: the column's collation would also match the
    // record written in upper case, which is not the older form.
    const bool prepared = query.prepare(QStringLiteral("UPDATE Lots_Owners SET Data = :NewData "
                                                       "WHERE Itad = 1 AND BINARY Data = :OldData "));
    query.bindValue(QStringLiteral(":NewData"), QLatin1String(kNewLeasingRecord));
    query.bindValue(QStringLiteral(":OldData"), QLatin1String(kOldLeasingRecord));
    if (!prepared || !query.exec())
        showCritical(query.lastError().text());
}

// The value as the statement would have spelled it: numbers and texts keep
// their type, anything else becomes the text the check never matches.
QVariant checkedValue(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        return value;
    default:
        return QVariant(QStringLiteral("NO_VAL"));
    }
}

} // namespace

bool rowExists(const QString &sTable, const QString &sColumn, const QVariant &value, bool &bOk)
{
    bOk = false;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    const bool prepared =
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :Value").arg(sTable, sColumn));
    query.bindValue(QStringLiteral(":Value"), checkedValue(value));
    if (!prepared || !query.exec()) {
        showInformation(query.lastError().text());
        return true;
    }
    bOk = true;
    if (!query.next())
        return true;
    return query.value(0).toLongLong() >= 1;
}

void runStartupScripts()
{
    createRecycleBinTables();
    addDefaultParams();
    migrateLeasingRecords();
}
