/*
 * Turns one filled-in audit form into database rows. A save first looks for a unit with the same
 * serial number, may then wait for an answer about whether that unit is in use, and ends in
 * saveAudit, which does its writes in one transaction. The form's values are copied into members
 * at the start, because the wait returns to the event loop and the save is resumed later from
 * unitInUseAnswer. Inside the transaction the steps share its pointer and the chosen unit number,
 * so they only work in the order saveAudit calls them.
 */
#include "lots/zlcdetachedauditsave.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/sqlerrortext.h"
#include "core/sqltransaction.h"
#include "core/userentry.h"
#include "core/zlccustomfield.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "lots/zlcauditsaveddlg.h"
#include "lots/zlcrecyclebin.h"

namespace {

// Value of Audited in a unit that exists but has not been audited yet. It is compared as text in
// SQL and also stands in for a missing RAudited.
const char kPendingAudit[] = "2001-01-01 00:00:00";
// The first UnitID an empty Units table hands out when units are created
// by the save.
const quint32 kFirstAutoUnitId = 1000;

// Compared with the trimmed product type exactly, case included.
const char *const kComputerTypes[] = {"LAPTOP", "DESKTOP",    "WORKSTATION", "ALL IN ONE", "SERVER",
                                      "TABLET PC", "SMARTPHONE", "TABLET",   "CHROMEBOOK"};

// SaveNew is also the answer, without any question, when the serial number is blank or no unit
// carries it.
enum DuplicateAnswer { Overwrite = 1, SaveNew = 2, CancelSave = 3 };
enum UserKind { MasterAdministrator = 0, Administrator = 1 };

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

// Empty when there is no global object; mayOverwrite then looks up an empty name, and saveUnit
// stores ''.
QString currentUserName()
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return pGlobal ? pGlobal->userName() : QString();
}

// The static sits inside the function, so it is built on the first call and is ready for whoever
// sets or reads it first.
ZlcDetachedAuditSave::PendingUnitHook &pendingUnitHook()
{
    static ZlcDetachedAuditSave::PendingUnitHook hook;
    return hook;
}

// An empty text as a value, never NULL: readers compare with ''.
QString bound(const QString &sText)
{
    // Qt binds a null QString as SQL NULL, and a default-constructed QString is null, so it is
    // swapped for an empty text that is not null.
    return sText.isNull() ? QStringLiteral("") : sText;
}

// The values of one Units_Devices row, by column.
struct DeviceRow {
    // The order matches a custom field's storeIn number less one, and the argument order of
    // insertDevice.
    QString columns[8]; // Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3
};

} // namespace

void ZlcDetachedAuditSave::setPendingUnitHook(const PendingUnitHook &hook)
{
    // Replaces the earlier hook; passing an empty function turns it off, since nextUnitID tests it
    // before the call.
    pendingUnitHook() = hook;
}

// Being a child of the pane, the object is destroyed together with it.
ZlcDetachedAuditSave::ZlcDetachedAuditSave(QWidget *pPane)
    : QObject(pPane), m_pPane(pPane)
{
}

// ---- the save -------------------------------------------------------------

void ZlcDetachedAuditSave::save(const ZlcDetachedAudit &audit, const QList<ZlcCustomField *> &lCustomFields)
{
    // A second save during the wait would replace m_audit and the fields that the waiting
    // overwrite is going to write.
    if (m_overwriteWait.isRunning())
        return;
    m_audit = audit;
    // Only the pointers are copied. The fields must outlive the wait, and their values are read
    // when their rows are written, not here.
    m_lCustomFields = lCustomFields;
    quint32 nExistingUnitId = 0;
    const int nAnswer = checkDuplicateSerial(nExistingUnitId);
    if (nAnswer == CancelSave)
        return;
    // With safe delete on, the save stops here and goes on in unitInUseAnswer; nothing has been
    // written so far.
    if (nAnswer == Overwrite && ZlcRecycleBin::switchOn(QStringLiteral("SafeDelete"))) {
        startOverwriteCheck(nExistingUnitId);
        return;
    }
    // A unit number of 0 means there is nothing to remove first.
    saveAndClear(nAnswer == Overwrite ? nExistingUnitId : 0);
}

void ZlcDetachedAuditSave::saveAndClear(quint32 nExistingUnitId)
{
    // A failed save keeps the form, so that it can be saved again.
    if (!saveAudit(nExistingUnitId))
        return;
    emit saved();
}

// ---- the same serial number -----------------------------------------------

int ZlcDetachedAuditSave::checkDuplicateSerial(quint32 &nExistingUnitId)
{
    const QString sSerial = m_audit.sSerialNumber.trimmed();
    if (sSerial.isEmpty())
        return SaveNew;
    // A null RAudited is turned into the pending value, so null and pending both pick User, and
    // another value picks RUser.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // The latest audit's user: the second audit's once there was one.
    query.prepare(QStringLiteral("select LotID, UnitID, if(coalesce(RAudited, '%1') <> '%1', RUser, User) "
                                 "from Units where SerialNumber = :Serial")
                      .arg(QLatin1String(kPendingAudit)));
    query.bindValue(QStringLiteral(":Serial"), sSerial);
    quint32 nLotId = 0;
    quint32 nUnitId = 0;
    QString sAuditUser;
    if (!query.exec())
        return SaveNew;
    while (query.next()) {
        nLotId = query.value(0).toUInt();
        nUnitId = query.value(1).toUInt();
        sAuditUser = query.value(2).toString();
    }
    // Unit number 0 serves as "no match", the value left when the loop reads no row.
    if (nUnitId == 0)
        return SaveNew;

    QMessageBox box(QMessageBox::Question, boxTitle(),
                    tr("An audit with the same serial number already exists in the database. (Unit ID: %1, Lot ID: "
                       "%2). What would you like to do?")
                        .arg(nUnitId)
                        .arg(nLotId));
    QPushButton *pNew = box.addButton(tr("Save a new unit"), QMessageBox::AcceptRole);
    QPushButton *pOverwrite = box.addButton(tr("Overwrite the existing unit"), QMessageBox::AcceptRole);
    QPushButton *pCancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    pNew->setMinimumWidth(160);
    pOverwrite->setMinimumWidth(160);
    pCancel->setMinimumWidth(90);
    // Cancel is both the default and the escape button, so Enter or closing the box by habit
    // changes nothing.
    box.setDefaultButton(pCancel);
    box.setEscapeButton(pCancel);
    box.exec();
    if (box.clickedButton() == pNew)
        return SaveNew;
    if (box.clickedButton() != pOverwrite)
        return CancelSave;
    // Rights are checked only once an overwrite is asked for. A refusal ends the whole save rather
    // than falling back to a new unit.
    if (!mayOverwrite(sAuditUser)) {
        QMessageBox::information(
            m_pPane, boxTitle(),
            tr("Please have an administrator or the user that originally audited the device delete it."),
            QMessageBox::Ok);
        return CancelSave;
    }
    // Set only on the way to Overwrite; with the other answers the caller's 0 stays.
    nExistingUnitId = nUnitId;
    return Overwrite;
}

// Administrators of both kinds may overwrite any audit; other known users only one whose latest
// audit carries exactly their own name. The registry is loaded anew for each question, so a change
// of rights counts at once.
bool ZlcDetachedAuditSave::mayOverwrite(const QString &sAuditUser) const
{
    // A user the registry does not know (or cannot read) has no rights.
    ZlcUsers users;
    const QString sUser = currentUserName();
    const UserEntry *pEntry = users.load() ? users.user(sUser) : nullptr;
    if (!pEntry)
        return false;
    if (pEntry->kind() == MasterAdministrator || pEntry->kind() == Administrator)
        return true;
    return sAuditUser == sUser;
}

// ---- the server's in-use check before an overwrite -------------------------

void ZlcDetachedAuditSave::startOverwriteCheck(quint32 nExistingUnitId)
{
    // The unit number and the running wait must both be in place before the signal goes out. A
    // directly connected receiver could answer inside the emit, and unitInUseAnswer drops answers
    // that find no running wait.
    m_nCheckedUnitId = nExistingUnitId;
    m_overwriteWait.start(
        m_pPane, tr("Checking if any of the units are in use, please wait..."), [this] { OnOverwriteCheckTick(); },
        [this] { endOverwriteCheck(); });
    emit checkUnitInUse(nExistingUnitId);
}

// Ends the wait for the tick, for the answer and for the wait's own second callback. It also
// zeroes the checked unit, so a caller that still needs the number must copy it first.
void ZlcDetachedAuditSave::endOverwriteCheck()
{
    m_overwriteWait.stop();
    m_nCheckedUnitId = 0;
}

void ZlcDetachedAuditSave::OnOverwriteCheckTick()
{
    // While tick() returns false the wait goes on. Once it returns true without an answer having
    // come, the overwrite is given up as if the unit were in use.
    if (!m_overwriteWait.tick())
        return;
    endOverwriteCheck();
    QMessageBox::information(m_pPane, boxTitle(),
                             tr("One or more of the selected units are currently in use and cannot be deleted."));
}

void ZlcDetachedAuditSave::unitInUseAnswer(quint32 nUnitID)
{
    // Answers after the wait ended, or about a unit of another check, pass.
    if (!m_overwriteWait.isRunning() || (nUnitID != 0 && nUnitID != m_nCheckedUnitId))
        return;
    // Copied before endOverwriteCheck zeroes it. Otherwise saveAndClear would receive 0, and the
    // audit would be saved without removing the old unit. For a check of unit 1200, answer 0 leads
    // to the save, 1200 to the message below, and 1300 was already ignored above.
    const quint32 nExistingUnitId = m_nCheckedUnitId;
    // The wait ends before a message box opens, because the box runs an event loop in which
    // further ticks or answers could arrive.
    endOverwriteCheck();
    if (nUnitID != 0) {
        QMessageBox::information(m_pPane, boxTitle(), tr("Unit %1 is currently in use and cannot be deleted.").arg(nUnitID));
        return;
    }
    saveAndClear(nExistingUnitId);
}

// ---- the transaction ------------------------------------------------------

void ZlcDetachedAuditSave::reportFailure(const QSqlError &error)
{
    QMessageBox::information(m_pPane, boxTitle(), sqlErrorText(error), QMessageBox::Ok);
}

// Runs a statement inside the open transaction and shows its error itself, so callers just return
// false. Without an open transaction it returns false and shows nothing.
bool ZlcDetachedAuditSave::execSaveStatement(QSqlQuery &query)
{
    if (m_pTransaction && m_pTransaction->exec(query))
        return true;
    if (m_pTransaction)
        reportFailure(m_pTransaction->lastError());
    return false;
}

bool ZlcDetachedAuditSave::saveAudit(quint32 nExistingUnitId)
{
    SqlTransaction transaction(ZlcGlobal::sharedDatabase());
    if (!transaction.begin()) {
        reportFailure(transaction.lastError());
        return false;
    }
    // Points at a local object, so it is valid only while the steps of the next line run, and it
    // is cleared before the rollback or commit.
    m_pTransaction = &transaction;
    // The order matters: the old unit goes first, then saveUnit sets m_nSavedUnitId, which the
    // device rows and pictures are stored under. The first step that fails keeps the later ones
    // from running.
    const bool bWritten = deleteExistingUnit(m_pPane, nExistingUnitId) && saveUnit() && saveDevices() && bindPictures();
    m_pTransaction = nullptr;
    // No message here, since execSaveStatement has already shown the database error. The rollback
    // also takes back the removal of the overwritten unit.
    if (!bWritten) {
        transaction.rollback();
        return false;
    }
    if (!transaction.commit()) {
        reportFailure(transaction.lastError());
        return false;
    }

    // The main window reports the unit once its package or location is
    // stored, when the lot asks for one.
    const QString sUser = currentUserName();
    if (!m_audit.bPackOrLocRequired)
        emit unitCreated(m_nSavedUnitId, m_audit.nLotId, sUser);
    OnShowAuditSaveDlg();
    if (m_audit.bPackOrLocRequired)
        emit unitCreated(m_nSavedUnitId, m_audit.nLotId, sUser);
    return true;
}

void ZlcDetachedAuditSave::OnShowAuditSaveDlg()
{
    // exec() runs an event loop in which the dialog can be destroyed, for example along with its
    // parent. The QPointer is null then, and deleteLater is not called on a dead object.
    QPointer<ZlcAuditSavedDlg> pDialog = new ZlcAuditSavedDlg(m_pPane, m_nSavedUnitId, m_audit.bPackOrLocRequired);
    pDialog->exec();
    if (pDialog)
        pDialog->deleteLater();
}

// An overwritten unit goes as a deletion of the unit takes it: into the
// recycle bin when that is on, inside this save's transaction.
bool ZlcDetachedAuditSave::deleteExistingUnit(QWidget *pParent, quint32 nUnitID)
{
    if (nUnitID == 0)
        return true;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // The lot is read from the unit itself, as it may differ from the lot of the new audit. "for
    // update" locks the row until the transaction ends, so that another station cannot change it
    // before the removal.
    query.prepare(QStringLiteral("select LotID from Units where UnitID = :UnitID for update"));
    query.bindValue(QStringLiteral(":UnitID"), nUnitID);
    if (!execSaveStatement(query))
        return false;
    // Gone in the meantime: nothing left to remove.
    if (!query.next())
        return true;
    ZlcRecycleBin bin(pParent, query.value(0).toUInt());
    // The bin works in the transaction passed to it, so the removal becomes final only with the
    // commit in saveAudit.
    return bin.removeUnitsWithin(*m_pTransaction, QString::number(nUnitID));
}

// Finds the number the audit is stored under, either a new one or that of a pending unit in the
// lot. 0 means none was found and makes saveUnit fail.
quint32 ZlcDetachedAuditSave::nextUnitID(bool bAutoCreate)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (bAutoCreate) {
        // With 1041 as the highest number this gives 1042. In an empty table max() is null, and so
        // is null + 1, which is why null selects the first number below.
        query.prepare(QStringLiteral("select max(UnitID)+1 from Units"));
        if (!execSaveStatement(query) || !query.next())
            return 0;
        return query.isNull(0) ? kFirstAutoUnitId : query.value(0).toUInt();
    }
    // Picks the lowest pending unit: with 1005 and 1007 pending in the lot, the count is 2 and the
    // result 1005. This only reads; the unit is taken by the update in saveUnit.
    query.prepare(QStringLiteral("select count(*) as cnt, min(UnitID) as minid from Units where Audited = '%1' and "
                                 "LotID = :LotID")
                      .arg(QLatin1String(kPendingAudit)));
    query.bindValue(QStringLiteral(":LotID"), m_audit.nLotId);
    if (!execSaveStatement(query) || !query.next())
        return 0;
    // The count is tested because min() over no rows is null and would give no usable number.
    if (query.value(0).toLongLong() == 0) {
        QMessageBox::information(
            m_pPane, boxTitle(),
            tr("There are no more units avaiable in the selected lot. Please create some units first."),
            QMessageBox::Ok);
        return 0;
    }
    const quint32 nUnitId = query.value(1).toUInt();
    if (pendingUnitHook())
        pendingUnitHook()(nUnitId);
    return nUnitId;
}

bool ZlcDetachedAuditSave::saveUnit()
{
    bool bAutoCreate = false;
    {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        if (query.exec(QStringLiteral("select Data from Clients_Params where Name = 'AutoCreateUnits' "))) {
            while (query.next()) {
                bool bOk = false;
                // Only a value that reads as the number 1 turns automatic creation on. Other
                // numbers, text, a missing row or a failed query leave it off, and a pending unit
                // is used.
                bAutoCreate = query.value(0).toString().toUInt(&bOk) == 1 && bOk;
            }
        }
    }
    m_nSavedUnitId = nextUnitID(bAutoCreate);
    if (m_nSavedUnitId == 0)
        return false;

    // Both statements use the same placeholder names, so the bindings below serve either one; only
    // :Created belongs to the insert alone.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (bAutoCreate)
        query.prepare(QStringLiteral(
            "insert into Units (UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, "
            " PictureID, AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, User, HwID, Created, Audited) values "
            "(:UnitID, :LotID, :ProductType, :Manufacturer, :Model, :PartNumber, :SerialNumber, :Chassis, "
            ":PictureID, :AssetTag, :Grade, :ObservCodes, :ObservNotes, :OSRestored, :User, :HwID, :Created, "
            ":Audited)"));
    else
        query.prepare(QStringLiteral(
                          "update Units set LotID = :LotID, ProductType = :ProductType, Manufacturer = :Manufacturer, "
                          "Model = :Model, PartNumber = :PartNumber, SerialNumber = :SerialNumber, Chassis = :Chassis, "
                          "PictureID = :PictureID, AssetTag = :AssetTag, Grade = :Grade, ObservCodes = :ObservCodes, "
                          "ObservNotes = :ObservNotes, OSRestored = :OSRestored, User = :User, HwID = :HwID, "
                          "Audited = :Audited where UnitID = :UnitID and Audited = '%1'")
                          .arg(QLatin1String(kPendingAudit)));
    // Taken once, so that Created and Audited of a new unit are equal.
    const QDateTime now = QDateTime::currentDateTime();
    query.bindValue(QStringLiteral(":UnitID"), m_nSavedUnitId);
    query.bindValue(QStringLiteral(":LotID"), m_audit.nLotId);
    query.bindValue(QStringLiteral(":ProductType"), bound(m_audit.sProductType.trimmed()));
    query.bindValue(QStringLiteral(":Manufacturer"), bound(m_audit.sManufacturer.trimmed()));
    query.bindValue(QStringLiteral(":Model"), bound(m_audit.sModel.trimmed()));
    query.bindValue(QStringLiteral(":PartNumber"), bound(m_audit.sPartNumber.trimmed()));
    query.bindValue(QStringLiteral(":SerialNumber"), bound(m_audit.sSerialNumber.trimmed()));
    query.bindValue(QStringLiteral(":Chassis"), bound(m_audit.sChassis.trimmed()));
    query.bindValue(QStringLiteral(":PictureID"), m_audit.nPictureId);
    query.bindValue(QStringLiteral(":AssetTag"), bound(m_audit.sAssetTag.trimmed()));
    // The grade, the COA and the hardware ID are stored as they are, without trimming, unlike the
    // typed texts around them.
    query.bindValue(QStringLiteral(":Grade"), bound(m_audit.sGrade));
    query.bindValue(QStringLiteral(":ObservCodes"), bound(m_audit.sCodes.trimmed()));
    query.bindValue(QStringLiteral(":ObservNotes"), bound(m_audit.sNotes.trimmed()));
    query.bindValue(QStringLiteral(":OSRestored"), bound(m_audit.sCoa));
    query.bindValue(QStringLiteral(":User"), bound(currentUserName()));
    query.bindValue(QStringLiteral(":HwID"), bound(m_audit.sHwId));
    if (bAutoCreate)
        query.bindValue(QStringLiteral(":Created"), now);
    // Moving Audited off the pending value is what takes the unit. The update's where clause asks
    // for the pending value, so a station that comes second matches no row and gets an affected
    // count of 0.
    query.bindValue(QStringLiteral(":Audited"), now);
    if (!execSaveStatement(query))
        return false;
    // Another station took the pending unit between the pick and here.
    if (!bAutoCreate && query.numRowsAffected() != 1) {
        QMessageBox::information(m_pPane, boxTitle(),
                                 tr("There was a temporary problem getting a Unit ID. Please click save again."),
                                 QMessageBox::Ok);
        return false;
    }
    return true;
}

// ---- the device rows ------------------------------------------------------

bool ZlcDetachedAuditSave::isComputer() const
{
    // Decides which device rows are written. A product type from the fixed list is enough;
    // otherwise a chassis from the form's list makes a computer, even of a device typed as
    // MONITOR.
    const QString sType = m_audit.sProductType.trimmed();
    for (const char *pType : kComputerTypes)
        if (sType == QLatin1String(pType))
            return true;
    const QString sChassis = m_audit.sChassis.trimmed();
    // Tested before the lookup, so that an empty entry in the chassis list does not make a
    // computer of a device without a chassis.
    if (sChassis.isEmpty())
        return false;
    return m_audit.lChassisChoices.contains(sChassis);
}

// Writes one Units_Devices row through the statement saveDevices has prepared, so it may only be
// called while m_pSaveStatement is set. Every placeholder is bound again on each call, so nothing
// is carried over from the row before.
bool ZlcDetachedAuditSave::insertDevice(const QString &sCategory, const QString &sManufacturer, const QString &sModel,
                                       const QString &sSerial, const QString &sSize, const QString &sSpeed,
                                       const QString &sInfo1, const QString &sInfo2, const QString &sInfo3,
                                       quint32 nErased, quint32 nType, const QString &sData)
{
    QSqlQuery &query = *m_pSaveStatement;
    query.bindValue(QStringLiteral(":UnitID"), m_nSavedUnitId);
    query.bindValue(QStringLiteral(":Category"), bound(sCategory));
    query.bindValue(QStringLiteral(":Manufacturer"), bound(sManufacturer));
    query.bindValue(QStringLiteral(":Model"), bound(sModel));
    query.bindValue(QStringLiteral(":Serial"), bound(sSerial));
    query.bindValue(QStringLiteral(":Size"), bound(sSize));
    query.bindValue(QStringLiteral(":Speed"), bound(sSpeed));
    query.bindValue(QStringLiteral(":Info1"), bound(sInfo1));
    query.bindValue(QStringLiteral(":Info2"), bound(sInfo2));
    query.bindValue(QStringLiteral(":Info3"), bound(sInfo3));
    query.bindValue(QStringLiteral(":Erased"), nErased);
    query.bindValue(QStringLiteral(":Tested"), 0u);
    query.bindValue(QStringLiteral(":Type"), nType);
    query.bindValue(QStringLiteral(":Data"), bound(sData));
    return execSaveStatement(query);
}

bool ZlcDetachedAuditSave::saveDevices()
{
    // Prepared once and reused for all rows of the unit. The prepare does not go through
    // execSaveStatement, so its error is reported here.
    QSqlQuery statement(ZlcGlobal::sharedDatabase());
    if (!statement.prepare(QStringLiteral(
            "insert into Units_Devices (UnitID, Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, "
            "Info3,  Erased, Tested, Type, Data) values (:UnitID, :Category, :Manufacturer, :Model, :Serial, :Size, "
            ":Speed, :Info1, :Info2, :Info3, :Erased, :Tested, :Type, :Data)"))) {
        reportFailure(statement.lastError());
        return false;
    }
    // Points at a local statement. There is no return between here and the reset at the end, so
    // the pointer does not outlive it.
    m_pSaveStatement = &statement;

    const QString sManufacturer = m_audit.sManufacturer.trimmed();
    const QString sModel = m_audit.sModel.trimmed();
    const QString sType = m_audit.sProductType.trimmed();
    const bool bComputer = isComputer();
    const bool bMonitor = sType == QLatin1String("MONITOR");
    const bool bStorage = sType == QLatin1String("STORAGE");
    const QString sNone;
    // Shortens insertDevice to the columns used here; Speed, Info2 and Info3 are stored empty,
    // Erased and Type as 0.
    auto row = [&](const char *pCategory, const QString &sMaker, const QString &sRowModel, const QString &sSerial,
                   const QString &sSize, const QString &sInfo1, const QString &sData = QString()) {
        return insertDevice(QLatin1String(pCategory), sMaker, sRowModel, sSerial, sSize, sNone, sInfo1, sNone, sNone, 0,
                            0, sData);
    };

    // The first word becomes the maker and the rest the model: "Acme X 200" gives "Acme" and "X
    // 200". A single word such as "X200" is all model with no maker, and an empty entry leaves the
    // model empty, so no VIDEO row is written.
    const QString sVideo = m_audit.sVideoCard.simplified();
    const int nSpace = sVideo.indexOf(QLatin1Char(' '));
    const QString sVideoMaker = nSpace < 0 ? QString() : sVideo.left(nSpace);
    const QString sVideoModel = nSpace < 0 ? sVideo : sVideo.mid(nSpace + 1);
    const QString sKeyboard = m_audit.sKeyboard.trimmed();
    const QString sLcdSize = m_audit.sLcdSize.trimmed();
    const QString sResolution = m_audit.sResolution.trimmed();
    const QString sOptical = m_audit.sOptical.trimmed();
    const QString sHdSerial = m_audit.sHdSerial.trimmed();
    const QString sDiskSize = m_audit.sDiskSize.trimmed();
    const QString sCoa = m_audit.sCoa;

    bool bWritten = true;
    // A computer gets its BOARD and CPU rows even when their values are empty, with the RAM size
    // in the board's Size column. The other rows need a filled input, or the webcam checked. The
    // && chain stops at the first insert that fails.
    if (bComputer)
        bWritten = row("BOARD", sManufacturer, sModel, m_audit.sSerialNumber.trimmed(),
                       m_audit.sRamSize.trimmed(), sNone)
                   && row("CPU", sNone, m_audit.sProcessor.trimmed(), sNone, sNone, sNone)
                   && (sKeyboard.isEmpty() || row("KEYBOARD", sNone, sNone, sNone, sNone, sKeyboard))
                   && (!m_audit.bWebcam || row("WEBCAM", sNone, sNone, sNone, sNone, sNone))
                   && (sVideoModel.isEmpty() || row("VIDEO", sVideoMaker, sVideoModel, sNone, sNone, sNone));
    // Either value is enough: a monitor with a resolution but no size still gets its LCD row, with
    // an empty Size.
    if (bWritten && (bComputer || bMonitor) && (!sLcdSize.isEmpty() || !sResolution.isEmpty()))
        bWritten = row("LCD", sNone, sNone, sNone, sLcdSize, sResolution);
    if (bWritten && bComputer && !sOptical.isEmpty())
        bWritten = row("OPTICAL", sNone, sNone, sNone, sNone, sOptical);
    // The row takes the manufacturer and model of the audited device, also for a disk inside a
    // computer; only the serial number and size are the disk's own.
    if (bWritten && (bComputer || bStorage) && (!sHdSerial.isEmpty() || !sDiskSize.isEmpty()))
        bWritten = row("STORAGE", sManufacturer, sModel, sHdSerial, sDiskSize, sNone, QStringLiteral("0"));
    // The COA text goes into the Model column; saveUnit stores the same text in OSRestored of the
    // unit.
    if (bWritten && bComputer && !sCoa.isEmpty())
        bWritten = row("COA", sNone, sCoa, sNone, sNone, sNone);
    // Custom fields are written for every product type, but not after a failed device row.
    bWritten = bWritten && saveCustomFieldRows();
    m_pSaveStatement = nullptr;
    return bWritten;
}

bool ZlcDetachedAuditSave::saveCustomFieldRows()
{
    for (const ZlcCustomField *pField : qAsConst(m_lCustomFields)) {
        DeviceRow values;
        const quint32 nStoreIn = pField->storeIn();
        // storeIn counts the columns from 1: 3 fills columns[2], the Serial, and 5 fills
        // columns[4], the Speed. With 0 or a number above 8 the row is still written, with its
        // category and empty values.
        if (nStoreIn >= 1 && nStoreIn <= 8)
            values.columns[nStoreIn - 1] = customFieldValue(pField);
        const QString *c = values.columns;
        if (!insertDevice(pField->category(), c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], 0, 0, QString()))
            return false;
    }
    return true;
}

// Gives the pictures stored for this hardware ID under unit 0 to the saved unit. Having no such
// pictures is no failure, as the affected count is not checked. It runs in the same transaction,
// so after a rollback the pictures wait under unit 0 for the next try.
bool ZlcDetachedAuditSave::bindPictures()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("update Units_Pictures set UnitID = :UnitID where UnitID = 0 and HwID = :HwID"));
    query.bindValue(QStringLiteral(":UnitID"), m_nSavedUnitId);
    query.bindValue(QStringLiteral(":HwID"), m_audit.sHwId);
    return execSaveStatement(query);
}
