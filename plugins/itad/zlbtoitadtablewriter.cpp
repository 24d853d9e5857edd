/*
 * Copies one lot from the main database into the ITAD database: the lot row, its process lines,
 * the model pictures the entity lacks, then the audited units with their devices and defect
 * pictures. The lot comes first because the ID the server gives it goes into the later lot lines
 * and units, and the pictures come before the units because the unit insert looks its picture up
 * among them. The caller opens the transaction before write() and commits or rolls back after it,
 * so the steps here just stop and return false on a failure. A cancel may also end a loop early
 * with true; the caller tests the cancel flag itself before it commits.
 */
#include "plugins/itad/zlbtoitadtablewriter.h"

#include "plugins/itad/zlbtoitadexecuter.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace {

// AudEntityID and AudLotNumber together are what the executer searches by to tell that a lot has
// already been uploaded, so both must be stored exactly as that search binds them.
const char kLotsInsert[] =
    "INSERT INTO Lots (AudServerID, AudEntityID, AudLotID, AudShortName, AudLotNumber, AudCreationDate, "
    "AudCustomer, AudDescription, AudOwner, UploadDate, LastUPdate, Status) VALUES (:AudServerID, :AudEntityID, "
    ":AudLotID, :AudShortName, :AudLotNumber, :AudCreationDate, :AudCustomer, :AudDescription, :AudOwner, "
    ":UploadDate, :LastUPdate, :Status)";

const char kProcessLinesInsert[] =
    "INSERT INTO LotProcessesLines (ProcessID, LotID, TotalExpenses, TotalRevenue, Completed) "
    "VALUES (:pid, :lid, :totexp, :totrev, :completed)";

// AudEntityID with AudPictureID identifies a copied picture: readEntityPictures() reads the pair
// to skip copies that exist, and the unit insert searches by it.
const char kModelPicturesInsert[] =
    "INSERT INTO ModelPictures (Manufacturer, Model, Chassis, Status, P1Data, P2Data, P3Data, P4Data, "
    "AudEntityID, AudPictureID) VALUES (:Manufacturer, :Model, :Chassis, :Status, :P1Data, :P2Data, :P3Data, "
    ":P4Data, :AudEntityID, :AudPictureID)";

// The picture is looked up inside the insert, so that a model picture this
// very transaction added is found.
const char kUnitsInsert[] =
    "INSERT INTO Units (LotID, AudUnitID, AudLotID, AssetTag, Created, ProductType, Manufacturer, Model, "
    "PartNumber, SerialNumber, DisplaySize, Resolution, Processor, HDD, RAM, Optical, Chassis, KEYB, WebCam, Coa, "
    "OsRestored, ObservCodes, ObservNotes, Grade, Audited, PictureID, User, BatteryDuration, HwID, WarehEntityID, "
    "WarehLocation, PackGroupType, PackGroupNumber, RAudited, RGrade, RObservCodes, RObservNotes) VALUES (:LotID, "
    ":AudUnitID, :AudLotID, :AssetTag, :Created, :ProductType, :Manufacturer, :Model, :PartNumber, :SerialNumber, "
    ":DisplaySize, :Resolution, :Processor, :HDD, :RAM, :Optical, :Chassis, :KEYB, :WebCam, :Coa, :OsRestored, "
    ":ObservCodes, :ObservNotes, :Grade, :Audited, IFNULL((SELECT MAX(PictureID) FROM ModelPictures WHERE "
    "AudPictureID = :MPAudPictureID AND AudEntityID = :MPAudEntityID), 0), :User, :BatteryDuration, :HwID, "
    ":WarehEntityID, :WarehLocation, :PackGroupType, :PackGroupNumber, :RAudited, :RGrade, :RObservCodes, "
    ":RObservNotes)";

// The placeholders carry the column names, and insertUnitDevices() binds them from two name lists,
// so a column added here needs an entry there as well.
const char kUnitDevicesInsert[] =
    "INSERT INTO UnitsDevices (UnitID, Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3, "
    "Didx, Refurbished, Erased, Tested, Type, Data) VALUES (:UnitID, :Category, :Manufacturer, :Model, :Serial, "
    ":Size, :Speed, :Info1, :Info2, :Info3, :Didx, :Refurbished, :Erased, :Tested, :Type, :Data)";

// No column holds a picture's place within its unit; the order shows only in the order of the
// inserts.
const char kDefectPicturesInsert[] =
    "INSERT INTO DefectPictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
    "VALUES (:UnitID, :HwID, :ObservCode, :P1Data, :P2Data, :P3Data)";


// Must stay the same condition as in the lot reader's units statement, so that pictures are
// gathered for exactly the kind of units that insertUnits() sends. A null Audited fails the
// comparison too and leaves the unit out.
const char kAudited[] = "Audited <> '2001-01-01 00:00:00'";

// Picture and data columns are NOT NULL on the ITAD side: nothing becomes
// an empty text, never a null.
QVariant bytesValue(const QVariant &value)
{
    const QByteArray bytes = value.isNull() ? QByteArray() : value.toByteArray();
    // Tests for empty rather than null, since a null QByteArray is empty as well and would be
    // bound as an SQL NULL.
    if (bytes.isEmpty())
        return QVariant(QStringLiteral(""));
    return QVariant(bytes);
}

// Prefers the server's own message; an error raised in the driver may have none, and then Qt's
// combined text is used.
QString errorText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

} // namespace

// Keeps a reference to the run, which must outlive this object, but a copy of the IDs: insertLot()
// fills in the new lot ID here without changing the caller's value.
ZlbToITADTableWriter::ZlbToITADTableWriter(ZlbToITADExecuter &run, const QSqlDatabase &mainDb,
                                           const QSqlDatabase &itadDb, const LotIds &lot)
    : m_run(run), m_mainDb(mainDb), m_itadDb(itadDb), m_lot(lot)
{
}

ZlbToITADTableWriter::~ZlbToITADTableWriter() = default;

// The chain stops at the first step that returns false. Moving insertUnits() ahead of
// insertModelPictures() would give units whose picture is new to the entity a PictureID of 0.
bool ZlbToITADTableWriter::write()
{
    // An ID of 0 means the lot has no row yet. With an ID already set, the remaining steps attach
    // their rows to that lot.
    if (m_lot.nItadLotId == 0 && !insertLot())
        return false;
    return insertLotProcessLines() && insertModelPictures() && insertUnits();
}

// For reads of the main database: reports the message alone. Returns false so that a caller can
// report and leave in one statement.
bool ZlbToITADTableWriter::failedRead(const QSqlQuery &query)
{
    emit m_run.OnError(errorText(query.lastError()));
    return false;
}

// For statements on the ITAD database: reports the statement as a second message, with its
// placeholders rather than the bound values. It serves failed prepares as well as failed
// executions.
bool ZlbToITADTableWriter::failedStatement(const QSqlQuery &query)
{
    emit m_run.OnError(errorText(query.lastError()));
    emit m_run.OnError(query.lastQuery());
    return false;
}

bool ZlbToITADTableWriter::insertLot()
{
    // Taken once, so that UploadDate and LastUPdate of a new lot are equal.
    const QDateTime now = QDateTime::currentDateTime();
    QSqlQuery lot(m_mainDb);
    lot.prepare(QStringLiteral("SELECT Number, Created, Customer, Description, Owner FROM Lots WHERE LotID = :LotID"));
    lot.bindValue(QStringLiteral(":LotID"), m_lot.nLotId);
    if (!lot.exec())
        return failedRead(lot);
    QString number, customer, description, owner;
    QDateTime created;
    while (lot.next()) {
        number = lot.value(0).toString();
        created = lot.value(1).toDateTime();
        customer = lot.value(2).toString();
        description = lot.value(3).toString();
        owner = lot.value(4).toString();
    }
    // Also the case of a LotID without a row, as the loop then never sets the number. Without a
    // number a later upload could not recognise the lot. No message is sent from here; the caller
    // reports the failed upload.
    if (number.isEmpty())
        return false;

    QSqlQuery insert(m_itadDb);
    if (!insert.prepare(QLatin1String(kLotsInsert)))
        return failedStatement(insert);
    insert.bindValue(QStringLiteral(":AudServerID"), m_lot.sServerId);
    insert.bindValue(QStringLiteral(":AudEntityID"), m_lot.nEntityId);
    insert.bindValue(QStringLiteral(":AudLotID"), m_lot.nLotId);
    insert.bindValue(QStringLiteral(":AudShortName"), entityShortName());
    insert.bindValue(QStringLiteral(":AudLotNumber"), number);
    insert.bindValue(QStringLiteral(":AudCreationDate"), created);
    insert.bindValue(QStringLiteral(":AudCustomer"), customer);
    insert.bindValue(QStringLiteral(":AudDescription"), description);
    insert.bindValue(QStringLiteral(":AudOwner"), owner);
    insert.bindValue(QStringLiteral(":UploadDate"), now);
    insert.bindValue(QStringLiteral(":LastUPdate"), now);
    insert.bindValue(QStringLiteral(":Status"), QStringLiteral("Open"));
    if (!insert.exec())
        return failedStatement(insert);
    // The key the server generated for the row just inserted; process lines and units refer to it,
    // while the main database's LotID is kept only as AudLotID.
    m_lot.nItadLotId = insert.lastInsertId().toUInt();
    return true;
}

// An unknown entity or a failed read gives an empty name and does not by itself stop the lot
// insert.
QString ZlbToITADTableWriter::entityShortName()
{
    QSqlQuery query(m_itadDb);
    query.prepare(QStringLiteral("SELECT ShortName FROM Entities WHERE EntityID = :EntityID"));
    query.bindValue(QStringLiteral(":EntityID"), m_lot.nEntityId);
    QString name;
    if (query.exec()) {
        while (query.next())
            name = query.value(0).toString();
    }
    return name;
}

// Gives the new lot one open line with zero totals for each row of LotProcesses. With processes 1,
// 2 and 5 the same prepared insert runs three times, changing only the process ID; with none, the
// lot gets no lines and the step succeeds.
bool ZlbToITADTableWriter::insertLotProcessLines()
{
    QSqlQuery insert(m_itadDb);
    if (!insert.prepare(QLatin1String(kProcessLinesInsert)))
        return failedStatement(insert);
    QSqlQuery processes(m_itadDb);
    if (!processes.exec(QStringLiteral("SELECT ProcessID FROM LotProcesses ORDER BY ProcessID ASC")))
        return true;
    while (processes.next()) {
        insert.bindValue(QStringLiteral(":pid"), processes.value(0).toUInt());
        insert.bindValue(QStringLiteral(":lid"), m_lot.nItadLotId);
        insert.bindValue(QStringLiteral(":totexp"), 0.0);
        insert.bindValue(QStringLiteral(":totrev"), 0.0);
        insert.bindValue(QStringLiteral(":completed"), QStringLiteral("No"));
        if (!insert.exec())
            return failedStatement(insert);
    }
    return true;
}

// Each model picture goes to an entity once: only those the entity lacks
// are copied.
bool ZlbToITADTableWriter::insertModelPictures()
{
    QList<quint32> entityPictures;
    if (!readEntityPictures(entityPictures))
        return false;
    // Returning false here skips the units at once. The caller still reports a cancel and not a
    // failure, because it looks at the cancel flag.
    if (m_run.canceled())
        return false;
    QStringList missing;
    if (!collectMissingPictures(entityPictures, missing))
        return false;
    // Needed before the list is used: a cancel ends collectMissingPictures() with true and
    // possibly only part of the list.
    if (m_run.canceled())
        return false;
    // An empty list would turn the query into "IN ()", which MySQL rejects as a syntax error.
    if (missing.isEmpty())
        return true;
    return copyModelPictures(missing);
}

// Reads the entity's picture IDs into memory, because the two databases are reached over separate
// connections and the comparison is made here, not in SQL.
bool ZlbToITADTableWriter::readEntityPictures(QList<quint32> &pictures)
{
    QSqlQuery query(m_itadDb);
    query.prepare(QStringLiteral("SELECT DISTINCT AudPictureID FROM ModelPictures WHERE AudEntityID = :AudEntityID"));
    query.bindValue(QStringLiteral(":AudEntityID"), m_lot.nEntityId);
    if (!query.exec())
        return failedStatement(query);
    while (query.next())
        pictures << query.value(0).toUInt();
    return true;
}

// Compares the distinct pictures of the lot's audited units with those the entity has. If the
// entity holds 4 and 7 and the units use 4, 9 and 12, the list becomes 9 and 12, which the copy
// joins to "9,12".
bool ZlbToITADTableWriter::collectMissingPictures(const QList<quint32> &entityPictures, QStringList &missing)
{
    QSqlQuery query(m_mainDb);
    query.prepare(QStringLiteral("SELECT DISTINCT PictureID FROM Units WHERE LotID = :LotID AND ") +
                  QLatin1String(kAudited));
    query.bindValue(QStringLiteral(":LotID"), m_lot.nLotId);
    if (!query.exec())
        return failedRead(query);
    while (!m_run.canceled() && query.next()) {
        const quint32 picture = query.value(0).toUInt();
        if (!entityPictures.contains(picture))
            missing << QString::number(picture);
    }
    return true;
}

bool ZlbToITADTableWriter::copyModelPictures(const QStringList &missing)
{
    // The list holds numbers only: ids read back as unsigned values.
    QSqlQuery pictures(m_mainDb);
    // An ID without a row in Clients_Pictures copies nothing and is no error; units that carry it
    // get PictureID 0 from the lookup in their insert.
    if (!pictures.exec(QStringLiteral("SELECT ID, Manufacturer, Model, Chassis, Status, P1Data, P2Data, P3Data, "
                                      "P4Data FROM Clients_Pictures WHERE ID IN (%1)")
                           .arg(missing.join(QLatin1Char(',')))))
        return failedRead(pictures);
    QSqlQuery insert(m_itadDb);
    if (!insert.prepare(QLatin1String(kModelPicturesInsert)))
        return failedStatement(insert);
    // Column 0 is the picture's ID in the main database, stored as AudPictureID, so the copied
    // fields start at 1. A cancel leaves the loop with true, and the caller rolls back the copies
    // made so far.
    while (!m_run.canceled() && pictures.next()) {
        insert.bindValue(QStringLiteral(":Manufacturer"), pictures.value(1).toString());
        insert.bindValue(QStringLiteral(":Model"), pictures.value(2).toString());
        insert.bindValue(QStringLiteral(":Chassis"), pictures.value(3).toString());
        insert.bindValue(QStringLiteral(":Status"), pictures.value(4).toString());
        insert.bindValue(QStringLiteral(":P1Data"), bytesValue(pictures.value(5)));
        insert.bindValue(QStringLiteral(":P2Data"), bytesValue(pictures.value(6)));
        insert.bindValue(QStringLiteral(":P3Data"), bytesValue(pictures.value(7)));
        insert.bindValue(QStringLiteral(":P4Data"), bytesValue(pictures.value(8)));
        insert.bindValue(QStringLiteral(":AudEntityID"), m_lot.nEntityId);
        insert.bindValue(QStringLiteral(":AudPictureID"), pictures.value(0).toString());
        if (!insert.exec())
            return failedStatement(insert);
    }
    return true;
}

// Prepared once per upload and kept in a member, so that insertUnit() only binds new values for
// each unit.
bool ZlbToITADTableWriter::prepareUnitsInsert()
{
    m_pUnitsInsert.reset(new QSqlQuery(m_itadDb));
    if (!m_pUnitsInsert->prepare(QLatin1String(kUnitsInsert)))
        return failedStatement(*m_pUnitsInsert);
    return true;
}

bool ZlbToITADTableWriter::insertUnits()
{
    if (!prepareUnitsInsert())
        return false;
    ZlbToITADLotReader lot(m_mainDb);
    // The reader fetches the lot in one read-only snapshot and ends that transaction before it
    // returns, so the inserts below hold none open on the main database.
    if (!lot.read(m_lot.nLotId)) {
        emit m_run.OnError(errorText(lot.lastError()));
        return false;
    }
    uint count = 0;
    while (!m_run.canceled() && lot.next()) {
        // The unit's ID in the main database, stored as AudUnitID; the ITAD database gives the
        // unit an ID of its own.
        m_nUnitId = lot.unitId();
        if (!insertUnit(lot))
            return false;
        // Counts from 1 and is sent after the unit's devices and defect pictures have been
        // handled, so three units report 1, 2 and 3.
        emit m_run.OnUnitsProgress(++count);
    }
    return true;
}

// Binds one unit's row from the reader's current position, then hangs its devices and pictures on
// the ID the insert returns. The reader must stay on this unit until then, as the values are read
// from its open query.
bool ZlbToITADTableWriter::insertUnit(const ZlbToITADLotReader &unit)
{
    using Lot = ZlbToITADLotReader;
    using Devices = ZlbToITADDeviceData;
    const Rows &devices = unit.devices();
    // The number is the place in the reader's units statement, counted from 0 after UnitID:
    // value(0) is AssetTag and value(12) is Audited, the query's column 13. A column inserted in
    // the middle of that statement shifts the numbers after it.
    const auto value = [&unit](int column) { return unit.unitValue(column); };
    QSqlQuery &insert = *m_pUnitsInsert;
    insert.bindValue(QStringLiteral(":LotID"), m_lot.nItadLotId);
    insert.bindValue(QStringLiteral(":AudUnitID"), m_nUnitId);
    insert.bindValue(QStringLiteral(":AudLotID"), m_lot.nLotId);
    insert.bindValue(QStringLiteral(":AssetTag"), value(0).toString());
    insert.bindValue(QStringLiteral(":Created"), value(1).toDateTime());
    insert.bindValue(QStringLiteral(":ProductType"), value(2).toString());
    insert.bindValue(QStringLiteral(":Manufacturer"), value(3).toString());
    insert.bindValue(QStringLiteral(":Model"), value(4).toString());
    insert.bindValue(QStringLiteral(":PartNumber"), value(5).toString());
    insert.bindValue(QStringLiteral(":SerialNumber"), value(6).toString());
    // The hardware columns come from the device rows the reader already holds, so they need no
    // further query for the unit.
    insert.bindValue(QStringLiteral(":DisplaySize"), Devices::deviceText(devices, Lot::DevSize, Lot::KindLcd));
    insert.bindValue(QStringLiteral(":Resolution"), Devices::deviceText(devices, Lot::DevInfo1, Lot::KindLcd));
    insert.bindValue(QStringLiteral(":Processor"), Devices::deviceText(devices, Lot::DevModel, Lot::KindCpu));
    insert.bindValue(QStringLiteral(":HDD"), Devices::storageSummary(devices));
    insert.bindValue(QStringLiteral(":RAM"), Devices::deviceText(devices, Lot::DevSize, Lot::KindBoard));
    insert.bindValue(QStringLiteral(":Optical"), Devices::deviceText(devices, Lot::DevInfo1, Lot::KindOptical));
    insert.bindValue(QStringLiteral(":Chassis"), value(7).toString());
    insert.bindValue(QStringLiteral(":KEYB"), Devices::deviceText(devices, Lot::DevInfo1, Lot::KindKeyboard));
    insert.bindValue(QStringLiteral(":WebCam"), Devices::webCamCount(devices));
    insert.bindValue(QStringLiteral(":Coa"), Devices::deviceText(devices, Lot::DevModel, Lot::KindCoa));
    insert.bindValue(QStringLiteral(":OsRestored"), value(8).toString());
    insert.bindValue(QStringLiteral(":ObservCodes"), value(9).toString());
    insert.bindValue(QStringLiteral(":ObservNotes"), value(10).toString());
    insert.bindValue(QStringLiteral(":Grade"), value(11).toString());
    insert.bindValue(QStringLiteral(":Audited"), value(12).toDateTime());
    // PictureID is not bound directly: this ID and the entity's select the copied model picture
    // inside the insert, and the highest matching PictureID is stored, or 0 when there is none.
    insert.bindValue(QStringLiteral(":MPAudPictureID"), value(14).toUInt());
    insert.bindValue(QStringLiteral(":MPAudEntityID"), m_lot.nEntityId);
    insert.bindValue(QStringLiteral(":User"), value(15).toString());
    insert.bindValue(QStringLiteral(":BatteryDuration"), Devices::batteryDuration(devices));
    insert.bindValue(QStringLiteral(":HwID"), value(16).toString());
    insert.bindValue(QStringLiteral(":WarehEntityID"), m_lot.nEntityId);
    insert.bindValue(QStringLiteral(":WarehLocation"), value(17).toString());
    insert.bindValue(QStringLiteral(":PackGroupType"), value(18).toString());
    insert.bindValue(QStringLiteral(":PackGroupNumber"), value(19).toUInt());
    insert.bindValue(QStringLiteral(":RAudited"), value(13).toDateTime());
    insert.bindValue(QStringLiteral(":RGrade"), value(20).toString());
    insert.bindValue(QStringLiteral(":RObservCodes"), value(21).toString());
    insert.bindValue(QStringLiteral(":RObservNotes"), value(22).toString());
    if (!insert.exec())
        return failedStatement(insert);
    // Must be set before the two calls below, which write it as the UnitID of their rows.
    m_nItadUnitId = insert.lastInsertId().toUInt();
    return insertUnitDevices(devices) && insertDefectPictures(unit.pictures());
}

bool ZlbToITADTableWriter::insertUnitDevices(const Rows &devices)
{
    QSqlQuery insert(m_itadDb);
    if (!insert.prepare(QLatin1String(kUnitDevicesInsert)))
        return failedStatement(insert);
    // The order of both lists must follow the reader's DeviceColumn, since the values are taken by
    // a running column number and not by name.
    const char *const texts[] = {":Category", ":Manufacturer", ":Model", ":Serial", ":Size",
                                 ":Speed",    ":Info1",        ":Info2", ":Info3"};
    const char *const numbers[] = {":Didx", ":Refurbished", ":Erased", ":Tested", ":Type"};
    for (const QVector<QVariant> &device : devices) {
        // Tested before each record because converting one may wait for the host, and once
        // canceled decipher() returns nothing, which would give rows without their data.
        if (m_run.canceled())
            break;
        insert.bindValue(QStringLiteral(":UnitID"), m_nItadUnitId);
        // Starts at DevCategory, column 3. The nine texts take columns 3 to 11, up to DevInfo3,
        // and the five numbers go on from 12, DevDidx, to 16, DevType. The ID and the kind before
        // them are not copied.
        int column = ZlbToITADLotReader::DevCategory;
        for (const char *name : texts)
            insert.bindValue(QLatin1String(name), device.at(column++).toString());
        for (const char *name : numbers)
            insert.bindValue(QLatin1String(name), device.at(column++).toUInt());
        const quint32 type = device.at(ZlbToITADLotReader::DevType).toUInt();
        const QByteArray stored = device.at(ZlbToITADLotReader::DevData).toByteArray();
        // The main database stores the data as text, Base64 for type 9 and hex for the others; the
        // conversion expects the raw bytes. A null gives empty bytes.
        const QByteArray data = type == 9 ? QByteArray::fromBase64(stored) : QByteArray::fromHex(stored);
        insert.bindValue(QStringLiteral(":Data"), bytesValue(m_run.convertDeviceData(type, data)));
        if (!insert.exec())
            return failedStatement(insert);
    }
    return true;
}

// Inserts the pictures in the order received, which the reader has sorted by DefPlace; the place
// itself is not written. A unit without pictures only prepares the statement and succeeds.
bool ZlbToITADTableWriter::insertDefectPictures(const Rows &pictures)
{
    QSqlQuery insert(m_itadDb);
    if (!insert.prepare(QLatin1String(kDefectPicturesInsert)))
        return failedStatement(insert);
    for (const QVector<QVariant> &picture : pictures) {
        insert.bindValue(QStringLiteral(":UnitID"), m_nItadUnitId);
        insert.bindValue(QStringLiteral(":HwID"), picture.at(ZlbToITADLotReader::DefHwId).toString());
        insert.bindValue(QStringLiteral(":ObservCode"), picture.at(ZlbToITADLotReader::DefObservCode).toString());
        insert.bindValue(QStringLiteral(":P1Data"), bytesValue(picture.at(ZlbToITADLotReader::DefP1Data)));
        insert.bindValue(QStringLiteral(":P2Data"), bytesValue(picture.at(ZlbToITADLotReader::DefP2Data)));
        insert.bindValue(QStringLiteral(":P3Data"), bytesValue(picture.at(ZlbToITADLotReader::DefP3Data)));
        if (!insert.exec())
            return failedStatement(insert);
    }
    return true;
}
