/*
 * Writes one lot from a parsed exchange document into the database, as a single transaction on a
 * connection of its own. run() opens the transaction, prepares the four INSERTs and lets
 * importLot() work down from the lot row to its units and their devices and pictures; a false from
 * any step travels back up and ends the import. m_pImport carries the transaction and statements
 * for the length of one run, and destroying it rolls back what was not committed. m_nNewLotId ties
 * the units to the new lot, and m_bQuietFailure marks an import the user called off, which needs
 * no failure message.
 */
#include "lots/zlclotimport.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <utility>

#include "core/sqlerrortext.h"
#include "core/sqltransaction.h"
#include "core/zlcglobal.h"
#include "lots/zlcaddlotdlg.h"
#include "lots/zlclotexchangefile.h"
#include "lots/zlcrangechooser.h"

namespace {

using Column = ZlcLotExchangeFile::Column;

// UnitIDs counted per statement when looking for clashes.
const int kUnitIdsPerCount = 500;

// Has to give the same form that insertStatement() writes, a colon and the column name, or the
// value would not reach its placeholder: "Owner" becomes ":Owner".
QString placeholder(const char *pColumn)
{
    return QLatin1Char(':') + QLatin1String(pColumn);
}

// Binds every column of the list from the object, except those the caller
// binds itself.
void bindColumns(QSqlQuery &query, const QJsonObject &object, const QVector<Column> &columns,
                 const QStringList &skipped = QStringList())
{
    // Callers bind their own ids before this loop, so a column missing from the skip list would
    // have its new id overwritten by the one in the file.
    for (const Column &column : columns)
        if (!skipped.contains(QLatin1String(column.pName)))
            query.bindValue(placeholder(column.pName), ZlcLotExchangeFile::bindValue(object, column));
}

// Asked when the pictures statement is prepared and again for each picture bound. The answers must
// agree, since Refurbished has a placeholder only if the first one was true.
bool doubleAuditing()
{
    return ZlcGlobal::instance() && ZlcGlobal::instance()->doubleAuditing();
}

} // namespace

// What an import holds while it runs: its transaction and the four
// statements, prepared once and run per row.
struct ZlcLotImport::ImportRun {
    explicit ImportRun(const QSqlDatabase &database)
        : db(database), transaction(database), lots(database), units(database), devices(database), pictures(database)
    {
    }
    // The first failure of the transaction, as the user is shown it.
    QString errorText() const { return sqlErrorText(transaction.lastError()); }

    QSqlDatabase db;
    // Rolls back, when destroyed, whatever was not committed.
    SqlTransaction transaction;
    // Declared after the transaction, so the statements are destroyed before it and are gone by
    // the time its destructor rolls back.
    QSqlQuery lots;
    QSqlQuery units;
    QSqlQuery devices;
    QSqlQuery pictures;
};

// Both callbacks are invoked without a check, so neither may be empty.
ZlcLotImport::ZlcLotImport(QWidget *pPane, Progress progress, Busy busy)
    : QObject(pPane),
      m_pPane(pPane),
      m_progress(std::move(progress)),
      m_busy(std::move(busy)),
      m_importConnection(QStringLiteral("ZQM_LotImport"), this)
{
}

// Defined here because destroying m_pImport needs the complete ImportRun, which is declared in
// this file.
ZlcLotImport::~ZlcLotImport() = default;

void ZlcLotImport::inform(const QString &sText)
{
    QMessageBox::information(m_pPane, QStringLiteral("Stalwen Manager"), sText);
}

void ZlcLotImport::run(QJsonObject &root, bool bNewRange)
{
    // Cleared for each run, or a cancelled import would silence the failure message of a later
    // one.
    m_bQuietFailure = false;
    bool bImported = false;
    if (startImport() && prepareImportQueries()) {
        m_busy(true);
        bImported = importLot(root, bNewRange);
        m_busy(false);
    }
    // The caller's document is released whatever the outcome, before the commit and the message
    // boxes; nothing below reads it.
    root = QJsonObject();
    if (bImported && m_pImport->transaction.commit()) {
        // Ends the run before the box opens, so that its statements and transaction are not kept
        // while the user reads.
        m_pImport.reset();
        inform(tr("Import successful. The new LotID is %1").arg(m_nNewLotId));
        return;
    }
    // A commit that did not go through says why before the general failure.
    if (bImported)
        inform(m_pImport->errorText());
    // This is where a failed or cancelled import is rolled back, again before a box can hold it
    // up. If the connection never opened there is no run, and the reset does nothing.
    m_pImport.reset();
    if (!m_bQuietFailure)
        QMessageBox::warning(m_pPane, QStringLiteral("Stalwen Manager"),
                             tr("The import failed. Please contact Kelvaro support."));
}

bool ZlcLotImport::startImport()
{
    QString sError;
    const QSqlDatabase db = m_importConnection.database(&sError);
    if (!db.isOpen()) {
        inform(sError);
        return false;
    }
    // If begin() fails, the run stays in place so that errorText() can be read from it; run() then
    // discards it.
    m_pImport = std::make_unique<ImportRun>(db);
    if (m_pImport->transaction.begin())
        return true;
    inform(m_pImport->errorText());
    return false;
}

bool ZlcLotImport::prepareImportQueries()
{
    using File = ZlcLotExchangeFile;
    // The lot list has no LotID, so that statement gets it as a leading column. The other lists
    // already contain UnitID, and insertStatement() still names it just once.
    const QStringList unitKeys{QStringLiteral("UnitID")};
    struct Statement {
        QSqlQuery *pQuery;
        QString sSql;
        const char *pMessage;
    };
    // QT_TR_NOOP only marks the messages for translation; tr() translates the one needed when a
    // prepare fails.
    const Statement statements[] = {
        {&m_pImport->lots, File::insertStatement("Lots", {QStringLiteral("LotID")}, File::lotColumns()),
         QT_TR_NOOP("Error preparing Lots query: %1")},
        {&m_pImport->units, File::insertStatement("Units", unitKeys, File::unitColumns()),
         QT_TR_NOOP("Error preparing Units query: %1")},
        {&m_pImport->devices, File::insertStatement("Units_Devices", unitKeys, File::deviceColumns()),
         QT_TR_NOOP("Error preparing Unit_Devices query: %1")},
        {&m_pImport->pictures,
         File::insertStatement("Units_Pictures", unitKeys, File::pictureColumns(doubleAuditing())),
         QT_TR_NOOP("Error preparing Unit_Pictures query: %1")},
    };
    for (const Statement &statement : statements) {
        if (!statement.pQuery->prepare(statement.sSql)) {
            inform(tr(statement.pMessage).arg(sqlErrorText(statement.pQuery->lastError())));
            return false;
        }
    }
    return true;
}

// Rows go through the transaction and not through query.exec(), because errorText() reports the
// error the transaction has recorded. bCritical changes the kind of box and nothing else.
bool ZlcLotImport::insertRow(QSqlQuery &query, bool bCritical)
{
    if (m_pImport->transaction.exec(query))
        return true;
    if (bCritical)
        QMessageBox::critical(m_pPane, QStringLiteral("Stalwen Manager"), m_pImport->errorText());
    else
        inform(m_pImport->errorText());
    return false;
}

bool ZlcLotImport::importLot(const QJsonObject &root, bool bNewRange)
{
    m_nNewLotId = 0;
    quint32 nLotId = 0;
    QString sError;
    // Taken on the import's own connection, after the transaction has begun and before the
    // document is looked at.
    if (!ZlcAddLotDlg::takeNewLotId(m_pImport->db, nLotId, sError)) {
        inform(sError);
        return false;
    }
    // A missing "Lot", or one that is not an object, comes out empty and ends in the general
    // failure message.
    const QJsonObject lot = root.value(QStringLiteral("Lot")).toObject();
    if (lot.isEmpty())
        return false;
    if (!lotNumberConfirmed(ZlcLotExchangeFile::text(lot, "Number"))) {
        m_bQuietFailure = true;
        return false;
    }
    QSqlQuery &query = m_pImport->lots;
    query.bindValue(QStringLiteral(":LotID"), nLotId);
    bindColumns(query, lot, ZlcLotExchangeFile::lotColumns());
    if (!insertRow(query))
        return false;
    // Set only once the lot row is in; importUnit() binds it as the LotID of each unit.
    m_nNewLotId = nLotId;
    return importUnits(lot.value(QStringLiteral("Units")).toArray(), bNewRange);
}

// Advisory, as in the lot dialog: a count that cannot be read asks nothing.
bool ZlcLotImport::lotNumberConfirmed(const QString &sNumber)
{
    QSqlQuery query(m_pImport->db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE Number = :Number"));
    query.bindValue(QStringLiteral(":Number"), sNumber);
    if (!query.exec() || !query.next() || query.value(0).toLongLong() <= 0)
        return true;
    return QMessageBox::question(m_pPane, QStringLiteral("Stalwen Manager"),
                                 tr("A Lot with this number already exists, create anyway?"),
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

bool ZlcLotImport::importUnits(const QJsonArray &units, bool bNewRange)
{
    bool bInRange = bNewRange;
    // The lookup is skipped when the caller has already asked for new UnitIDs, since those in the
    // file are then not used.
    if (!bInRange && unitIdsExist(units)) {
        inform(tr("One or more of the UnitIDs in the import file already exist on the database.\nIn the dialog "
                  "that opens, please choose a range in which to create new UnitIDs."));
        bInRange = true;
    }
    quint32 nNextUnitId = 0;
    // The chooser is told how many numbers are needed and hands back the first. With three units
    // and a start of 5000 they become 5000, 5001 and 5002. Cancelling it ends the import quietly.
    if (bInRange && !ZlcRangeChooser::choose(m_pPane, units.size(), nNextUnitId)) {
        m_bQuietFailure = true;
        return false;
    }
    int nDone = 0;
    m_progress(nDone, units.size());
    for (const QJsonValue &value : units) {
        const QJsonObject unit = value.toObject();
        const quint32 nUnitId = bInRange ? nNextUnitId : ZlcLotExchangeFile::integer(unit, "UnitID");
        if (!importUnit(nUnitId, unit))
            return false;
        m_progress(++nDone, units.size());
        // The import runs in one long loop, so pending events are handled between units to let the
        // progress show. That includes user input: m_busy(true) is in force meanwhile, and nothing
        // reached from here may reset m_pImport.
        QCoreApplication::processEvents();
        if (bInRange)
            ++nNextUnitId;
    }
    return true;
}

// True also when the count cannot be read: the units then go into a range
// rather than onto UnitIDs that may be taken.
bool ZlcLotImport::unitIdsExist(const QJsonArray &units)
{
    // 1200 units are looked up in three statements of 500, 500 and 200, and the first one that
    // finds a clash ends the search. An empty array runs none and gives false.
    for (int nFirst = 0; nFirst < units.size(); nFirst += kUnitIdsPerCount) {
        const int nCount = qMin(kUnitIdsPerCount, units.size() - nFirst);
        QStringList placeholders;
        for (int i = 0; i < nCount; ++i)
            placeholders << QStringLiteral(":u%1").arg(i);
        // A new query for each batch, because the last one may have fewer placeholders. The names
        // start again at :u0, which in the second batch stands for the unit at index 500.
        QSqlQuery query(m_pImport->db);
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID IN (%1)")
                          .arg(placeholders.join(QLatin1Char(','))));
        for (int i = 0; i < nCount; ++i)
            query.bindValue(placeholders.at(i),
                            ZlcLotExchangeFile::integer(units.at(nFirst + i).toObject(), "UnitID"));
        if (!query.exec() || !query.next() || query.value(0).toLongLong() > 0)
            return true;
    }
    return false;
}

bool ZlcLotImport::importUnit(quint32 nUnitId, const QJsonObject &unit)
{
    // An array element that is not an object also arrives empty; it fails the whole import and is
    // not skipped.
    if (unit.isEmpty())
        return false;
    QSqlQuery &query = m_pImport->units;
    // UnitID and LotID come from this import, since the file's values belong to the site that
    // wrote it. The unit row goes in before the devices and pictures that refer to it.
    query.bindValue(QStringLiteral(":UnitID"), nUnitId);
    query.bindValue(QStringLiteral(":LotID"), m_nNewLotId);
    bindColumns(query, unit, ZlcLotExchangeFile::unitColumns(), {QStringLiteral("UnitID"), QStringLiteral("LotID")});
    if (!insertRow(query))
        return false;
    // A missing or mistyped array reads as empty, so a unit without devices or pictures is
    // accepted.
    const QJsonArray devices = unit.value(QStringLiteral("Units_Devices")).toArray();
    for (const QJsonValue &device : devices)
        if (!importDevice(nUnitId, device.toObject()))
            return false;
    const QJsonArray pictures = unit.value(QStringLiteral("Units_Pictures")).toArray();
    for (const QJsonValue &picture : pictures)
        if (!importPicture(nUnitId, picture.toObject()))
            return false;
    return true;
}

bool ZlcLotImport::importDevice(quint32 nUnitId, const QJsonObject &device)
{
    if (device.isEmpty())
        return false;
    // One prepared statement serves all devices. Each call binds every placeholder again, so no
    // value is left over from the row before.
    QSqlQuery &query = m_pImport->devices;
    query.bindValue(QStringLiteral(":UnitID"), nUnitId);
    bindColumns(query, device, ZlcLotExchangeFile::deviceColumns(), {QStringLiteral("UnitID")});
    return insertRow(query, true);
}

bool ZlcLotImport::importPicture(quint32 nUnitId, const QJsonObject &picture)
{
    if (picture.isEmpty())
        return false;
    QSqlQuery &query = m_pImport->pictures;
    // The unit's number in this database, which differs from the one in the picture's object when
    // the units were given a new range.
    query.bindValue(QStringLiteral(":UnitID"), nUnitId);
    // A file from a site without double auditing has no Refurbished: the
    // first audit, 0.
    bindColumns(query, picture, ZlcLotExchangeFile::pictureColumns(doubleAuditing()), {QStringLiteral("UnitID")});
    return insertRow(query);
}
