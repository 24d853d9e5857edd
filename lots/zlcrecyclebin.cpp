/*
 * Moves lots and units between the live tables and their Zap_ copies, and deletes them from either
 * side. A public operation opens a transaction with begin, chains its steps with && and passes the
 * outcome to finish, which commits or rolls back, so that a failure halfway leaves both sides as
 * they were. The steps share the lot number and a comma-separated UnitID list that is put straight
 * into the SQL text. Helpers find the current transaction through transaction(), which is either
 * the object's own or one lent by the caller of removeUnitsWithin. Statement errors are shown to
 * the user where they occur, so the operations just pass false on.
 */
#include "lots/zlcrecyclebin.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtDebug>

#include "core/sqlerrortext.h"
#include "core/sqltransaction.h"
#include "core/zlcglobal.h"
#include "lots/zlcrangechooser.h"

namespace {

// The columns the bin keeps, named on both sides: the Zap_ tables were made
// LIKE the live ones once and do not follow later changes of them.
const char kLotColumns[] = "LotID, Number, Owner, Customer, Description, Status, Params, Created, Uploaded";
// UnitID is left out of this and the next two lists because the statements supply it themselves:
// as the column when the number is kept, or as :newId when a restored unit gets a new one.
const char kUnitColumnsAfterId[] =
    "LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, Exported, PictureID, AssetTag, "
    "Grade, ObservCodes, ObservNotes, OSRestored, RGrade, RObservCodes, RObservNotes, RUser, RAudited, "
    "WarehLocation, PackGroupType, PackGroupNumber, User, HwID, Created, Audited";
const char kDeviceColumnsAfterId[] =
    "Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3, Didx, Refurbished, Erased, Tested, "
    "Type, Data";
const char kPictureColumnsAfterId[] = "HwID, ObservCode, P1Data, P2Data, P3Data";

// The database's own error number for a duplicate key, which binCopyUnits turns into advice the
// user can follow.
const int kDuplicateKey = 1062;

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

} // namespace

ZlcRecycleBin::ZlcRecycleBin(QWidget *pParent, quint32 nLotId) : m_pParent(pParent), m_nLotId(nLotId) {}

ZlcRecycleBin::~ZlcRecycleBin() = default;

// ---- helpers --------------------------------------------------------------

bool ZlcRecycleBin::switchOn(const QString &sName)
{
    // Reads a switch outside any operation: a failed query, a missing row and a value other than 1
    // all count as off, and nothing is reported. binSwitchOn is the stricter reading used before a
    // delete.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Data FROM Clients_Params WHERE Name = :name "));
    query.bindValue(QStringLiteral(":name"), sName);
    if (!query.exec() || !query.next())
        return false;
    bool bOk = false;
    return query.value(0).toString().toUInt(&bOk) == 1 && bOk;
}

// Checks a caller's list before it becomes part of an SQL text. Each entry must be a whole number
// from 0 to 4294967295: "12,15" passes, "12,,15" and "12,x" do not. An empty string splits into
// one empty entry and is refused too.
bool ZlcRecycleBin::isUnitIdList(const QString &sList)
{
    const QStringList entries = sList.split(QLatin1Char(','));
    for (const QString &sEntry : entries) {
        bool bOk = false;
        sEntry.toUInt(&bOk);
        if (!bOk)
            return false;
    }
    return true;
}

void ZlcRecycleBin::report(const QString &sText) const
{
    QMessageBox::information(m_pParent, boxTitle(), sText);
}

// A lent transaction goes first. The result is null when no operation is open.
SqlTransaction *ZlcRecycleBin::transaction() const
{
    return m_pCallerTransaction ? m_pCallerTransaction : m_pTransaction.get();
}

bool ZlcRecycleBin::exec(QSqlQuery &query)
{
    SqlTransaction *pTransaction = transaction();
    // Outside an operation the statement is not run at all, so no change can slip past the
    // rollback. This case returns false without a message.
    if (!pTransaction)
        return false;
    if (pTransaction->exec(query))
        return true;
    // The first failure: the statement's, or the lost session's before it.
    report(sqlErrorText(pTransaction->lastError()));
    return false;
}

bool ZlcRecycleBin::exec(const QString &sSql)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(sSql);
    // Bound only where the text names it, since many statements select by a UnitID list and have
    // no such placeholder.
    if (sSql.contains(QLatin1String(":lotId")))
        query.bindValue(QStringLiteral(":lotId"), m_nLotId);
    return exec(query);
}

// Stops at the first failure. What ran before it is undone by the rollback of the surrounding
// operation, not here.
bool ZlcRecycleBin::execEach(const QStringList &lStatements)
{
    for (const QString &sSql : lStatements) {
        if (!exec(sSql))
            return false;
    }
    return true;
}

// Sets nCount only on success, so that callers can tell a count of 0 from a count that could not
// be read.
bool ZlcRecycleBin::readCount(const QString &sSql, qlonglong &nCount)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(sSql);
    if (sSql.contains(QLatin1String(":lotId")))
        query.bindValue(QStringLiteral(":lotId"), m_nLotId);
    if (!exec(query))
        return false;
    if (!query.next()) {
        report(sqlErrorText(query.lastError()));
        return false;
    }
    nCount = query.value(0).toLongLong();
    return true;
}

bool ZlcRecycleBin::begin()
{
    m_pTransaction = std::make_unique<SqlTransaction>(ZlcGlobal::sharedDatabase());
    if (m_pTransaction->begin())
        return true;
    report(sqlErrorText(m_pTransaction->lastError()));
    // Without a started transaction the pointer must be null again, or transaction() would hand it
    // to later statements.
    m_pTransaction.reset();
    return false;
}

// Ends the operation begun by begin. Callers write their steps as the argument, so these have all
// run, or stopped at the first failure, before this body starts. True means committed.
bool ZlcRecycleBin::finish(bool bSucceeded)
{
    // Moved into a local first, so that the object is free for its next operation however this one
    // ends.
    const std::unique_ptr<SqlTransaction> pTransaction = std::move(m_pTransaction);
    if (!pTransaction)
        return false;
    if (!bSucceeded) {
        pTransaction->rollback();
        return false;
    }
    if (pTransaction->commit())
        return true;
    report(sqlErrorText(pTransaction->lastError()));
    return false;
}

// With double auditing the picture tables are copied with one more column. The text begins with a
// comma because it is appended to kPictureColumnsAfterId, and it has to be added in both
// directions or the column's values would be lost on the way.
QString ZlcRecycleBin::picturesSuffix() const
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return pGlobal && pGlobal->doubleAuditing() ? QStringLiteral(", Refurbished ") : QString();
}

bool ZlcRecycleBin::lotUnitIdList(QString &sList, bool bFromBin, QString *pError) const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // Ordered, since a renumbering restore hands out the new UnitIDs in
    // list order.
    query.prepare(QStringLiteral("SELECT UnitID FROM %1 WHERE LotID = :lotId ORDER BY UnitID")
                      .arg(bFromBin ? QStringLiteral("Zap_Units") : QStringLiteral("Units")));
    query.bindValue(QStringLiteral(":lotId"), m_nLotId);
    if (!query.exec()) {
        // Runs outside an operation, so the error goes to the log and to pError instead of a
        // message box, and sList keeps its old value.
        qDebug() << query.lastError().databaseText();
        if (pError)
            *pError = query.lastError().databaseText();
        return false;
    }
    // The leading 0 keeps the list from being empty, as IN () is not valid SQL. A lot with units 5
    // and 7 gives "0,5,7" and a lot without units gives "0".
    QStringList ids{QStringLiteral("0")};
    while (query.next())
        ids << query.value(0).toString();
    sList = ids.join(QLatin1Char(','));
    return true;
}

// The list as lotUnitIdList gives it, read inside the operation's
// transaction; bLock makes it a locking read.
bool ZlcRecycleBin::readLotUnits(QString &sList, bool bFromBin, bool bLock)
{
    // Goes through exec, so unlike lotUnitIdList it needs an open transaction and reports a
    // failure to the user. The lock lasts until that transaction ends.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT UnitID FROM %1 WHERE LotID = :lotId ORDER BY UnitID%2")
                      .arg(bFromBin ? QStringLiteral("Zap_Units") : QStringLiteral("Units"),
                           bLock ? QStringLiteral(" FOR UPDATE") : QString()));
    query.bindValue(QStringLiteral(":lotId"), m_nLotId);
    if (!exec(query))
        return false;
    QStringList ids{QStringLiteral("0")};
    while (query.next())
        ids << query.value(0).toString();
    sList = ids.join(QLatin1Char(','));
    return true;
}

// Stations add units to a lot while it is being removed, and nothing in the
// schema ties a unit to its lot. The lot row is locked first, so that a
// station that checks its lot waits and then finds it gone; the locking
// read of the lot's units (over ix_units_lot and its gap) makes any other
// new unit of the lot wait until the lot and its units are gone together.
bool ZlcRecycleBin::lockLiveLot(QString &sList)
{
    // Whether a lot row came back is not checked: with the lot already gone, the units that still
    // carry its LotID are removed all the same.
    QSqlQuery lot(ZlcGlobal::sharedDatabase());
    lot.prepare(QStringLiteral("SELECT LotID FROM Lots WHERE LotID = :lotId FOR UPDATE"));
    lot.bindValue(QStringLiteral(":lotId"), m_nLotId);
    return exec(lot) && readLotUnits(sList, false, true);
}

// ---- into the bin ---------------------------------------------------------

bool ZlcRecycleBin::binSwitchOn(bool &bOn)
{
    // Read inside the transaction: an unreadable switch fails the operation
    // rather than deleting without the copy.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Data FROM Clients_Params WHERE Name = 'RecycleBin'"));
    if (!exec(query))
        return false;
    bool bOk = false;
    // A missing row or a value other than 1 means off and is a valid answer. The return value
    // tells only whether the switch could be read.
    bOn = query.next() && query.value(0).toString().toUInt(&bOk) == 1 && bOk;
    return true;
}

// Returns true with the bin switched off, since callers take true as leave to delete, and then the
// units go without a copy. The lot copied is m_nLotId, so the units in sList are expected to
// belong to it.
bool ZlcRecycleBin::copyToRecycleBin(const QString &sList)
{
    bool bOn = false;
    if (!binSwitchOn(bOn))
        return false;
    if (!bOn)
        return true;
    return binCopyLot() && binCopyUnits(sList) && binCopyDevices(sList) && binCopyPictures(sList);
}

bool ZlcRecycleBin::binCopyLot()
{
    // A lot whose units went into the bin earlier keeps that first copy.
    qlonglong nCount = 0;
    if (!readCount(QStringLiteral("SELECT COUNT(*) FROM Zap_Lots WHERE LotID = :lotId"), nCount))
        return false;
    if (nCount > 0)
        return true;
    // Both %1 are replaced by the same list, so each value lands in the column of the same name
    // whatever the column order of the two tables.
    return exec(QStringLiteral("INSERT INTO Zap_Lots (%1) SELECT %1 FROM Lots WHERE LotID = :lotId")
                    .arg(QLatin1String(kLotColumns)));
}

bool ZlcRecycleBin::binCopyUnits(const QString &sList)
{
    const QString sColumns = QStringLiteral("UnitID, ") + QLatin1String(kUnitColumnsAfterId);
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // Bypasses exec to look at the error before it is reported. The pointer is not null here,
    // because copyToRecycleBin comes this far only after binSwitchOn has run a statement in the
    // same transaction.
    SqlTransaction *pTransaction = transaction();
    if (pTransaction->exec(query, QStringLiteral("INSERT INTO Zap_Units (%1) SELECT %1 FROM Units WHERE UnitID IN (%2)")
                                      .arg(sColumns, sList)))
        return true;
    const QSqlError error = pTransaction->lastError();
    // Happens when a UnitID was used again after an earlier unit with that number went into the
    // bin. The older copy is not overwritten, so the removal fails as a whole.
    if (error.nativeErrorCode().toInt() == kDuplicateKey)
        report(QStringLiteral("One or more units with the same UnitID's already exist in in the Recycle bin.\n"
                              "Please open the Recycle Bin and delete them first."));
    else
        report(sqlErrorText(error));
    return false;
}

bool ZlcRecycleBin::binCopyDevices(const QString &sList)
{
    const QString sColumns = QStringLiteral("UnitID, ") + QLatin1String(kDeviceColumnsAfterId);
    return exec(QStringLiteral("INSERT INTO Zap_Units_Devices (%1) SELECT %1 FROM Units_Devices WHERE UnitID IN (%2)")
                    .arg(sColumns, sList));
}

bool ZlcRecycleBin::binCopyPictures(const QString &sList)
{
    const QString sColumns = QStringLiteral("UnitID, ") + QLatin1String(kPictureColumnsAfterId) + picturesSuffix();
    return exec(QStringLiteral("INSERT INTO Zap_Units_Pictures (%1) SELECT %1 FROM Units_Pictures WHERE UnitID IN (%2)")
                    .arg(sColumns, sList));
}

bool ZlcRecycleBin::deleteLiveUnits(const QString &sList)
{
    QStringList statements;
    // The list "0" stands for a lot without units, which has no devices or pictures to look for.
    if (sList != QLatin1String("0"))
        statements << QStringLiteral("DELETE FROM Units_Devices WHERE UnitID IN (%1)").arg(sList)
                   << QStringLiteral("DELETE FROM Units_Pictures WHERE UnitID IN (%1)").arg(sList);
    statements << QStringLiteral("DELETE FROM Units WHERE UnitID IN (%1)").arg(sList);
    return execEach(statements);
}

bool ZlcRecycleBin::deleteLiveLot()
{
    return exec(QStringLiteral("DELETE FROM Lots WHERE LotID = :lotId"));
}

bool ZlcRecycleBin::removeLot()
{
    if (!begin())
        return false;
    QString sList;
    // The steps run from left to right and each depends on the last: locking fills sList, the copy
    // needs the live rows, and the deletes may follow only a copy that worked.
    return finish(lockLiveLot(sList) && copyToRecycleBin(sList) && deleteLiveUnits(sList) && deleteLiveLot());
}

bool ZlcRecycleBin::removeUnits(const QString &sList)
{
    // The list is checked first, so a bad one opens no transaction; it is refused without a
    // message. The live lot row stays, even when its last unit goes.
    if (!isUnitIdList(sList) || !begin())
        return false;
    return finish(copyToRecycleBin(sList) && deleteLiveUnits(sList));
}

bool ZlcRecycleBin::removeUnitsWithin(SqlTransaction &transaction, const QString &sList)
{
    // Not while an operation of its own is open: its statements would mix.
    if (!isUnitIdList(sList) || !transaction.active() || m_pTransaction)
        return false;
    // Lends the caller's transaction to the helpers for these two steps only. It is neither
    // committed nor rolled back here, so after a false result the caller has to roll back, as some
    // statements may already have run. The pointer is cleared at once because the object does not
    // own the transaction.
    m_pCallerTransaction = &transaction;
    const bool bRemoved = copyToRecycleBin(sList) && deleteLiveUnits(sList);
    m_pCallerTransaction = nullptr;
    return bRemoved;
}

// ---- out of the bin for good ----------------------------------------------

bool ZlcRecycleBin::purgeLotFromBin()
{
    if (!begin())
        return false;
    // The UnitIDs are read before anything is deleted: the copied devices and pictures carry a
    // UnitID but no LotID, so they can be found only through the lot's rows in Zap_Units.
    QString sList;
    if (!readLotUnits(sList, true))
        return finish(false);
    return finish(execEach({QStringLiteral("DELETE FROM Zap_Lots WHERE LotID = :lotId"),
                            QStringLiteral("DELETE FROM Zap_Units WHERE UnitID IN(%1)").arg(sList),
                            QStringLiteral("DELETE FROM Zap_Units_Devices WHERE UnitID IN(%1)").arg(sList),
                            QStringLiteral("DELETE FROM Zap_Units_Pictures WHERE UnitID IN(%1)").arg(sList)}));
}

bool ZlcRecycleBin::emptyBin()
{
    // DELETE rather than TRUNCATE: a truncation commits at once and could not
    // be rolled back when a later table fails.
    if (!begin())
        return false;
    // Clears the copies of every lot, not just those of m_nLotId.
    return finish(execEach({QStringLiteral("DELETE FROM Zap_Units_Pictures"),
                            QStringLiteral("DELETE FROM Zap_Units_Devices"), QStringLiteral("DELETE FROM Zap_Units"),
                            QStringLiteral("DELETE FROM Zap_Lots")}));
}

// ---- back from the bin ----------------------------------------------------

bool ZlcRecycleBin::restoreLot()
{
    if (!begin())
        return false;
    QString sList;
    if (!readLotUnits(sList, true))
        return finish(false);
    // The lot row has to be back in Lots before its copy is deleted, since the insert reads from
    // that copy. If restoreUnits then fails or the user cancels the range choice, the rollback
    // brings the copy back.
    return finish(restoreLotRow() && deleteBinLotRow() && restoreUnits(sList));
}

bool ZlcRecycleBin::restoreUnitsFromBin(const QString &sList)
{
    if (!isUnitIdList(sList) || !begin())
        return false;
    // The lot's copy stays in the bin while other units of the lot are still there, as a later
    // restore may need it. The last step must follow restoreUnits, which takes the restored units
    // out of Zap_Units.
    return finish(restoreLotRow() && restoreUnits(sList) && deleteBinLotRowIfEmpty());
}

bool ZlcRecycleBin::restoreLotRow()
{
    // An unreadable count fails the restore: going on could leave restored
    // units without their lot.
    qlonglong nCount = 0;
    if (!readCount(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE LotID = :lotId"), nCount))
        return false;
    // A live lot is kept with its present data and is not overwritten by the older copy.
    if (nCount > 0)
        return true;
    return exec(QStringLiteral("INSERT INTO Lots (%1) SELECT %1 FROM Zap_Lots WHERE LotID = :lotId")
                    .arg(QLatin1String(kLotColumns)));
}

bool ZlcRecycleBin::deleteBinLotRow()
{
    return exec(QStringLiteral("DELETE FROM Zap_Lots WHERE LotID = :lotId"));
}

bool ZlcRecycleBin::deleteBinLotRowIfEmpty()
{
    return exec(QStringLiteral(
        "DELETE FROM Zap_Lots WHERE LotID = :lotId AND LotID NOT IN(SELECT DISTINCT LotID FROM Zap_Units)"));
}

bool ZlcRecycleBin::restoreUnits(const QString &sList)
{
    // An unreadable count fails too: renumbering on a guess is not wanted.
    qlonglong nTaken = 0;
    if (!readCount(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID IN(%1)").arg(sList), nTaken))
        return false;
    // One taken number is enough to renumber the whole list. With "0,5,7" and a live unit 7, unit
    // 5 gets a new UnitID as well, although its old one is free.
    const bool bRestored = nTaken == 0 ? restoreUnitsUnderOldIds(sList) : restoreUnitsRenumbered(sList);
    return bRestored && deleteRestoredFromBin(sList);
}

bool ZlcRecycleBin::restoreUnitsUnderOldIds(const QString &sList)
{
    const QString sUnits = QStringLiteral("UnitID, ") + QLatin1String(kUnitColumnsAfterId);
    const QString sDevices = QStringLiteral("UnitID, ") + QLatin1String(kDeviceColumnsAfterId);
    const QString sPictures = QStringLiteral("UnitID, ") + QLatin1String(kPictureColumnsAfterId) + picturesSuffix();
    return execEach(
        {QStringLiteral("INSERT INTO Units (%1) SELECT %1 FROM Zap_Units WHERE UnitID IN(%2)").arg(sUnits, sList),
         QStringLiteral("INSERT INTO Units_Devices (%1) SELECT %1 FROM Zap_Units_Devices WHERE UnitID IN(%2)")
             .arg(sDevices, sList),
         QStringLiteral("INSERT INTO Units_Pictures (%1) SELECT %1 FROM Zap_Units_Pictures WHERE UnitID IN(%2)")
             .arg(sPictures, sList)});
}

bool ZlcRecycleBin::restoreUnitsRenumbered(const QString &sList)
{
    report(QStringLiteral("One or more of the original Unit ID's of this Lot have been re-assigned to new Units.\n"
                          "During the restauration of the Lot, the Units will be assigned new Unit ID's.\n"
                          "In the following dialog, please choose a range in which you wish to create the new "
                          "Unit ID's"));
    // The 0 that readLotUnits puts in front is no unit and must not count towards the room needed:
    // "0,5,7" asks the chooser for 2 UnitIDs.
    QStringList oldIds = sList.split(QLatin1Char(','));
    oldIds.removeAll(QStringLiteral("0"));
    quint32 nNextId = 0;
    // A cancelled choice counts as failure, so the whole restore is rolled back and the units stay
    // in the bin.
    if (!ZlcRangeChooser::choose(m_pParent, oldIds.size(), nNextId))
        return false;
    // New UnitIDs are handed out without gaps from the first free one: with 2000 chosen, unit 5
    // becomes 2000 and unit 7 becomes 2001.
    for (const QString &sOldId : qAsConst(oldIds)) {
        if (!restoreUnitRenumbered(nNextId, sOldId.toUInt()))
            return false;
        ++nNextId;
    }
    return true;
}

bool ZlcRecycleBin::restoreUnitRenumbered(quint32 nNewId, quint32 nOldId)
{
    // In each statement :newId takes the place of UnitID in the selected values, so the unit, its
    // devices and its pictures come back under the same new number and stay linked.
    const QString statements[] = {
        QStringLiteral("INSERT INTO Units (UnitID, %1) SELECT :newId, %1 FROM Zap_Units WHERE UnitID = :oldId")
            .arg(QLatin1String(kUnitColumnsAfterId)),
        QStringLiteral("INSERT INTO Units_Devices (UnitID, %1) SELECT :newId, %1 FROM Zap_Units_Devices "
                       "WHERE UnitID = :oldId")
            .arg(QLatin1String(kDeviceColumnsAfterId)),
        QStringLiteral("INSERT INTO Units_Pictures (UnitID, %1) SELECT :newId, %1 FROM Zap_Units_Pictures "
                       "WHERE UnitID = :oldId")
            .arg(QLatin1String(kPictureColumnsAfterId) + picturesSuffix())};
    for (const QString &sSql : statements) {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        query.prepare(sSql);
        query.bindValue(QStringLiteral(":newId"), nNewId);
        query.bindValue(QStringLiteral(":oldId"), nOldId);
        if (!exec(query))
            return false;
    }
    return true;
}

// Goes by the old UnitIDs even after renumbering, as the rows in the bin still carry them. It must
// come after the copying, which reads those rows.
bool ZlcRecycleBin::deleteRestoredFromBin(const QString &sList)
{
    return execEach({QStringLiteral("DELETE FROM Zap_Units WHERE UnitID IN(%1)").arg(sList),
                     QStringLiteral("DELETE FROM Zap_Units_Devices WHERE UnitID IN(%1)").arg(sList),
                     QStringLiteral("DELETE FROM Zap_Units_Pictures WHERE UnitID IN(%1)").arg(sList)});
}
