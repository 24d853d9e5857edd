// How the detached devices tab saves a hand audit: the checks of the form,
// the question about an audit of the same serial number (and who may
// overwrite it), then one transaction that removes an overwritten unit,
// writes the unit, its device rows and custom-field rows and binds the
// device's pending pictures; after the commit the unit is reported and put
// into a package or a location.
#include "lots/zlcdetacheddevsview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/sqlerrortext.h"
#include "core/sqltransaction.h"
#include "core/userentry.h"
#include "lots/zlccustfieldsdlg.h"
#include "core/zlccustomfield.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "lots/zlcauditsaveddlg.h"
#include "lots/zlcrecyclebin.h"

namespace {

// Marks an audit that has not happened yet. nextUnitID looks for units whose Audited has this
// value, saveUnit updates a unit only while it still has it, and checkDuplicateSerial reads
// RAudited the same way.
const char kPendingAudit[] = "2001-01-01 00:00:00";
// The first UnitID an empty Units table hands out when units are created
// by the save.
const quint32 kFirstAutoUnitId = 1000;

// Compared exactly and in upper case by isComputer. MONITOR and STORAGE are left out on purpose of
// the rows: saveDevices handles them separately and writes fewer device rows for them.
const char *const kComputerTypes[] = {"LAPTOP", "DESKTOP",    "WORKSTATION", "ALL IN ONE", "SERVER",
                                      "TABLET PC", "SMARTPHONE", "TABLET",   "CHROMEBOOK"};

// Answers of checkDuplicateSerial; the existing unit's ID is filled in only together with
// Overwrite.
enum DuplicateAnswer { Overwrite = 1, SaveNew = 2, CancelSave = 3 };
// Compared with UserEntry::kind() in mayOverwrite; both kinds may overwrite other users' audits.
enum UserKind { MasterAdministrator = 0, Administrator = 1 };

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

// Gives an empty name when there is no global object, so callers need no null check of their own.
QString currentUserName()
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return pGlobal ? pGlobal->userName() : QString();
}

// One hook for the whole program, shared by all views and created on first use. It starts empty,
// and nextUnitID calls it only when one is set.
ZlcDetachedDevsView::PendingUnitHook &pendingUnitHook()
{
    static ZlcDetachedDevsView::PendingUnitHook hook;
    return hook;
}

// An empty text as a value, never NULL: readers compare with ''.
QString bound(const QString &sText)
{
    // Qt binds a null QString as SQL NULL, so it is replaced by an empty but non-null text.
    return sText.isNull() ? QStringLiteral("") : sText;
}

// The values of one Units_Devices row, by column.
struct DeviceRow {
    // Index n holds the value for StoreIn n + 1. Entries left alone are null strings, which
    // insertDevice turns into '' through bound().
    QString columns[8]; // Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3
};

} // namespace

// Replaces the previous hook for every view; an empty function switches it off.
void ZlcDetachedDevsView::setPendingUnitHook(const PendingUnitHook &hook)
{
    pendingUnitHook() = hook;
}

// ---- the save -------------------------------------------------------------

void ZlcDetachedDevsView::OnSaveAudit()
{
    // While an overwrite waits for the in-use answer, another click on save must not start a
    // second save.
    if (m_overwriteWait.isRunning())
        return;
    // The HwID links the pending pictures to the unit in bindPictures, so it has to exist before
    // anything is written.
    if (m_sHwId.isEmpty())
        newHwId();
    // Every custom field needs its input, holding its default, to be read.
    if (!m_lCustomFields.isEmpty())
        ensureCustomFieldsForm();
    if (!checkMandatoryFields())
        return;
    quint32 nExistingUnitId = 0;
    // nExistingUnitId stays 0 unless the answer is Overwrite.
    const int nAnswer = checkDuplicateSerial(nExistingUnitId);
    if (nAnswer == CancelSave)
        return;
    // With SafeDelete on, the overwrite needs an in-use check first. This method then returns at
    // once, and the save goes on in OnUnitInUseAnswer or is given up in OnOverwriteCheckTick.
    if (nAnswer == Overwrite && ZlcRecycleBin::switchOn(QStringLiteral("SafeDelete"))) {
        startOverwriteCheck(nExistingUnitId);
        return;
    }
    // Passing 0 tells deleteExistingUnit that there is nothing to remove.
    saveAndClear(nAnswer == Overwrite ? nExistingUnitId : 0);
}

// The common end of both ways to save, directly from the button or after the in-use check.
void ZlcDetachedDevsView::saveAndClear(quint32 nExistingUnitId)
{
    // A failed save keeps the form, so that it can be saved again.
    if (!saveAudit(nExistingUnitId))
        return;
    clearForm();
    OnFilterUnits();
}

// ---- the checks -----------------------------------------------------------

bool ZlcDetachedDevsView::checkMandatoryFields()
{
    // The flags are rebuilt from the configuration each time, so a requirement taken out of it no
    // longer applies at the next save.
    m_bProductTypeMandatory = m_bManufacturerMandatory = m_bModelMandatory = m_bGradeMandatory = false;
    // The configuration adds to the lot's requirements, never takes away;
    // it is read afresh at every save.
    bool bAssetTag = m_bAssetTagRequired;
    // Starts from the lot's own requirement, like the asset tag above; the loop can only switch it
    // on. If the query fails, the lot's requirements alone remain.
    bool bMainPicture = m_bMainPictureRequired;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (query.exec(QStringLiteral("select Name from Clients_Config where Type = 1 and Clients like '%HWX%'"))) {
        while (query.next()) {
            const QString sName = query.value(0).toString();
            if (sName == QLatin1String("Product type"))
                m_bProductTypeMandatory = true;
            else if (sName == QLatin1String("Manufacturer"))
                m_bManufacturerMandatory = true;
            else if (sName == QLatin1String("Model"))
                m_bModelMandatory = true;
            else if (sName == QLatin1String("Grade"))
                m_bGradeMandatory = true;
            else if (sName == QLatin1String("Asset tag"))
                bAssetTag = true;
            else if (sName == QLatin1String("Main picture"))
                bMainPicture = true;
        }
    }
    // Always returns false, so a check can report and leave in one statement. pFocus is null where
    // no single input on the form could take the value.
    auto fail = [this](const QString &sText, QWidget *pFocus) {
        QMessageBox::information(this, boxTitle(), sText, QMessageBox::Ok);
        if (pFocus)
            pFocus->setFocus();
        return false;
    };
    // The checks run in a fixed order and stop at the first failure, so the user sees one message
    // at a time.
    if (cmb_Lots->currentText().trimmed().isEmpty())
        return fail(tr("Please select a lot"), cmb_Lots);
    if (bAssetTag && lne_AssetTag->text().trimmed().isEmpty())
        return fail(tr("Asset tag is mandatory"), lne_AssetTag);
    if (m_bObservationsRequired && !m_bObservationsDone)
        return fail(tr("Observations are mandatory. Please click on the Observations button and select at least one "
                       "defect code or mark the checkbox indicating that no defects were found."),
                    nullptr);
    if (m_bProductTypeMandatory && cmb_ProductType->currentText().isEmpty())
        return fail(tr("Product type is mandatory"), cmb_ProductType);
    if (m_bManufacturerMandatory && cmb_Manufacturer->currentText().isEmpty())
        return fail(tr("Manufacturer is mandatory"), cmb_Manufacturer);
    if (m_bModelMandatory && lne_Model->text().trimmed().isEmpty())
        return fail(tr("Model is mandatory"), lne_Model);
    if (m_bGradeMandatory && cmb_Grade->currentText().isEmpty())
        return fail(tr("Grade is mandatory"), cmb_Grade);
    // An ID of 0 means the catalogue has no entry for the model; an entry whose picture slot is
    // empty passes.
    if (bMainPicture && m_nPictureId == 0)
        return fail(tr("It is mandatory to select a picture for the model."), nullptr);
    // customFieldValue needs the field's input, which is why OnSaveAudit builds the custom fields
    // form before calling this method.
    for (const ZlcCustomField *pField : qAsConst(m_lCustomFields)) {
        // Blanks alone do not count as a value. Type 1 is a text field, so the message says
        // "enter" for it and "select" for the other types.
        if (pField->mandatory() && customFieldValue(pField).trimmed().isEmpty())
            return fail(tr("Custom field %1 is mandatory. Please click the Custom fields button and %2 a value")
                            .arg(pField->label(), pField->type() == 1 ? tr("enter") : tr("select")),
                        nullptr);
    }
    return true;
}

// Returns SaveNew, Overwrite or CancelSave. It also asks the user and checks the rights, so the
// caller only has to act on the answer.
int ZlcDetachedDevsView::checkDuplicateSerial(quint32 &nExistingUnitId)
{
    // Without a serial number there is nothing to compare, and the audit is saved as a new unit.
    const QString sSerial = lne_SerialNumber->text().trimmed();
    if (sSerial.isEmpty())
        return SaveNew;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // The latest audit's user: the second audit's once there was one.
    query.prepare(QStringLiteral("select LotID, UnitID, if(coalesce(RAudited, '%1') <> '%1', RUser, User) "
                                 "from Units where SerialNumber = :Serial")
                      .arg(QLatin1String(kPendingAudit)));
    query.bindValue(QStringLiteral(":Serial"), sSerial);
    quint32 nLotId = 0;
    quint32 nUnitId = 0;
    QString sAuditUser;
    // A failed query is answered like a serial number without a match.
    if (!query.exec())
        return SaveNew;
    // If several units share the serial number, the last row read is the one offered for
    // overwriting.
    while (query.next()) {
        nLotId = query.value(0).toUInt();
        nUnitId = query.value(1).toUInt();
        sAuditUser = query.value(2).toString();
    }
    if (nUnitId == 0)
        return SaveNew;

    QMessageBox box(QMessageBox::Question, boxTitle(),
                    tr("An audit with the same serial number already exists in the database. (Unit ID: %1, Lot ID: "
                       "%2). What would you like to do?")
                        .arg(nUnitId)
                        .arg(nLotId));
    // This button and the overwrite button have the same role, so the clicked button itself is
    // compared below, not the role.
    QPushButton *pNew = box.addButton(tr("Save a new unit"), QMessageBox::AcceptRole);
    QPushButton *pOverwrite = box.addButton(tr("Overwrite the existing unit"), QMessageBox::AcceptRole);
    QPushButton *pCancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    pNew->setMinimumWidth(160);
    pOverwrite->setMinimumWidth(160);
    pCancel->setMinimumWidth(90);
    // Enter and Escape both lead to Cancel, so neither key can overwrite a unit by accident.
    box.setDefaultButton(pCancel);
    box.setEscapeButton(pCancel);
    box.exec();
    if (box.clickedButton() == pNew)
        return SaveNew;
    // Every outcome other than the two save buttons counts as a cancel.
    if (box.clickedButton() != pOverwrite)
        return CancelSave;
    // Rights are checked only once overwriting was chosen; saving a new unit needs none. A refusal
    // ends the save and does not fall back to a new unit.
    if (!mayOverwrite(sAuditUser)) {
        QMessageBox::information(
            this, boxTitle(),
            tr("Please have an administrator or the user that originally audited the device delete it."),
            QMessageBox::Ok);
        return CancelSave;
    }
    // The only place that fills the output, after the question and the rights check have both
    // passed.
    nExistingUnitId = nUnitId;
    return Overwrite;
}

bool ZlcDetachedDevsView::mayOverwrite(const QString &sAuditUser) const
{
    // A user the registry does not know (or cannot read) has no rights.
    ZlcUsers users;
    const QString sUser = currentUserName();
    // The entry is used while users is still in scope, so the registry object must stay a local of
    // the whole method.
    const UserEntry *pEntry = users.load() ? users.user(sUser) : nullptr;
    if (!pEntry)
        return false;
    // Administrators may overwrite any audit; other users only one whose latest audit carries
    // their own name, compared with letter case.
    if (pEntry->kind() == MasterAdministrator || pEntry->kind() == Administrator)
        return true;
    return sAuditUser == sUser;
}

// ---- the server's in-use check before an overwrite -------------------------

void ZlcDetachedDevsView::startOverwriteCheck(quint32 nExistingUnitId)
{
    // The unit ID is stored and the wait started before the signal goes out. An answer that
    // arrives during the emit would otherwise be ignored, because OnUnitInUseAnswer accepts
    // answers only while the wait runs.
    m_nCheckedUnitId = nExistingUnitId;
    m_overwriteWait.start(
        this, tr("Checking if any of the units are in use, please wait..."), [this] { OnOverwriteCheckTick(); },
        [this] { endOverwriteCheck(); });
    emit OnCheckDeleteUnit(nExistingUnitId);
}

// Also resets the checked ID to 0, so a caller that still needs it must copy it first, as
// OnUnitInUseAnswer does.
void ZlcDetachedDevsView::endOverwriteCheck()
{
    m_overwriteWait.stop();
    m_nCheckedUnitId = 0;
}

// As long as tick() returns false the wait goes on. Once it returns true without an answer, the
// units are treated as in use: the save is given up and the form keeps its content.
void ZlcDetachedDevsView::OnOverwriteCheckTick()
{
    if (!m_overwriteWait.tick())
        return;
    // Ended before the message, because the message box runs an event loop in which a late answer
    // could arrive; with the wait over, that answer is ignored.
    endOverwriteCheck();
    QMessageBox::information(this, boxTitle(),
                             tr("One or more of the selected units are currently in use and cannot be deleted."));
}

// An nUnitID of 0 means the unit is free and the save goes on; the ID of the checked unit means it
// is in use.
void ZlcDetachedDevsView::OnUnitInUseAnswer(quint32 nUnitID)
{
    // Answers after the wait ended, or about a unit of another check, pass.
    if (!m_overwriteWait.isRunning() || (nUnitID != 0 && nUnitID != m_nCheckedUnitId))
        return;
    // Copied before endOverwriteCheck resets the member to 0.
    const quint32 nExistingUnitId = m_nCheckedUnitId;
    endOverwriteCheck();
    if (nUnitID != 0) {
        QMessageBox::information(this, boxTitle(), tr("Unit %1 is currently in use and cannot be deleted.").arg(nUnitID));
        return;
    }
    // Continues the save that OnSaveAudit left off; the form is read now, not at the moment of the
    // click.
    saveAndClear(nExistingUnitId);
}

// ---- the transaction ------------------------------------------------------

void ZlcDetachedDevsView::reportFailure(const QSqlError &error)
{
    QMessageBox::information(this, boxTitle(), sqlErrorText(error), QMessageBox::Ok);
}

// Runs a statement inside the save's transaction and reports a failure itself, so callers just
// return false. Outside saveAudit m_pTransaction is null, and the statement is then not run.
bool ZlcDetachedDevsView::execSaveStatement(QSqlQuery &query)
{
    if (m_pTransaction && m_pTransaction->exec(query))
        return true;
    if (m_pTransaction)
        reportFailure(m_pTransaction->lastError());
    return false;
}

// Returns true once the commit has succeeded. On failure nothing of the save remains in the
// transaction's tables, and saveAndClear keeps the form.
bool ZlcDetachedDevsView::saveAudit(quint32 nExistingUnitId)
{
    SqlTransaction transaction(ZlcGlobal::sharedDatabase());
    if (!transaction.begin()) {
        reportFailure(transaction.lastError());
        return false;
    }
    // Points to a local object, so it must be reset before this method returns; the write steps
    // reach the transaction through it.
    m_pTransaction = &transaction;
    // The order matters, and the first failing step stops the rest. The old unit goes first,
    // saveUnit then sets m_nSavedUnitId, and the device rows and pictures are written under that
    // ID.
    const bool bWritten = deleteExistingUnit(this, nExistingUnitId) && saveUnit() && saveDevices() && bindPictures();
    m_pTransaction = nullptr;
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
    if (!m_bPackOrLocRequired)
        emit OnUnitCreated(m_nSavedUnitId, m_nLotId, sUser);
    // Shown after the commit, so the transaction is not held open while the user works in the
    // dialog.
    OnShowAuditSaveDlg();
    if (m_bPackOrLocRequired)
        emit OnUnitCreated(m_nSavedUnitId, m_nLotId, sUser);
    return true;
}

void ZlcDetachedDevsView::OnShowAuditSaveDlg()
{
    // The dialog is a child of this view and could be deleted while exec runs its event loop; the
    // QPointer shows that by turning null.
    QPointer<ZlcAuditSavedDlg> pDialog = new ZlcAuditSavedDlg(this, m_nSavedUnitId, m_bPackOrLocRequired);
    pDialog->exec();
    if (pDialog)
        pDialog->deleteLater();
}

// An overwritten unit goes as a deletion of the unit takes it: into the
// recycle bin when that is on, inside this save's transaction.
bool ZlcDetachedDevsView::deleteExistingUnit(QWidget *pParent, quint32 nUnitID)
{
    // 0 comes from saving a new unit: nothing to remove, which counts as success.
    if (nUnitID == 0)
        return true;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // "for update" locks the unit's row until the transaction ends, so no other station can change
    // it between this read and the removal.
    query.prepare(QStringLiteral("select LotID from Units where UnitID = :UnitID for update"));
    query.bindValue(QStringLiteral(":UnitID"), nUnitID);
    if (!execSaveStatement(query))
        return false;
    // Gone in the meantime: nothing left to remove.
    if (!query.next())
        return true;
    ZlcRecycleBin bin(pParent, query.value(0).toUInt());
    // m_pTransaction is set here, as execSaveStatement has just succeeded with it. The removal is
    // part of the same transaction, so a later failure in the save brings the old unit back.
    return bin.removeUnitsWithin(*m_pTransaction, QString::number(nUnitID));
}

// Picks the ID to save under: a new one after the highest when units are created by the save,
// otherwise the lowest unit of the lot still waiting for its audit. Returns 0 when there is none.
quint32 ZlcDetachedDevsView::nextUnitID(bool bAutoCreate)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (bAutoCreate) {
        query.prepare(QStringLiteral("select max(UnitID)+1 from Units"));
        if (!execSaveStatement(query) || !query.next())
            return 0;
        // With 1041 as the highest ID the result is 1042. On an empty table max() is NULL, NULL +
        // 1 stays NULL, and numbering starts at kFirstAutoUnitId.
        return query.isNull(0) ? kFirstAutoUnitId : query.value(0).toUInt();
    }
    query.prepare(QStringLiteral("select count(*) as cnt, min(UnitID) as minid from Units where Audited = '%1' and "
                                 "LotID = :LotID")
                      .arg(QLatin1String(kPendingAudit)));
    query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    if (!execSaveStatement(query) || !query.next())
        return 0;
    // The count tells an empty lot apart, since min() alone would be NULL. With units 1007 and
    // 1012 pending, the count is 2 and 1007 is taken.
    if (query.value(0).toLongLong() == 0) {
        QMessageBox::information(
            this, boxTitle(),
            tr("There are no more units avaiable in the selected lot. Please create some units first."),
            QMessageBox::Ok);
        return 0;
    }
    const quint32 nUnitId = query.value(1).toUInt();
    // Called between picking the unit and updating it, the gap in which another station may take
    // the same unit.
    if (pendingUnitHook())
        pendingUnitHook()(nUnitId);
    return nUnitId;
}

bool ZlcDetachedDevsView::saveUnit()
{
    // Stays false when the parameter is absent or cannot be read, so the save then uses units
    // created beforehand.
    bool bAutoCreate = false;
    {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        if (query.exec(QStringLiteral("select Data from Clients_Params where Name = 'AutoCreateUnits' "))) {
            while (query.next()) {
                bool bOk = false;
                // Only a text that reads as the number 1 switches it on; "yes" does not convert
                // and gives false.
                bAutoCreate = query.value(0).toString().toUInt(&bOk) == 1 && bOk;
            }
        }
    }
    m_nSavedUnitId = nextUnitID(bAutoCreate);
    // No ID, no unit: returning false makes saveAudit roll back.
    if (m_nSavedUnitId == 0)
        return false;

    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // Insert and update use the same placeholders except :Created, so one set of binds below
    // serves both. The update also asks that the unit is still pending, which keeps it from
    // overwriting an audit saved meanwhile.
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
    // Taken once, so that Created and Audited of a new unit are identical.
    const QDateTime now = QDateTime::currentDateTime();
    query.bindValue(QStringLiteral(":UnitID"), m_nSavedUnitId);
    query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    query.bindValue(QStringLiteral(":ProductType"), bound(cmb_ProductType->currentText().trimmed()));
    query.bindValue(QStringLiteral(":Manufacturer"), bound(cmb_Manufacturer->currentText().trimmed()));
    query.bindValue(QStringLiteral(":Model"), bound(lne_Model->text().trimmed()));
    query.bindValue(QStringLiteral(":PartNumber"), bound(lne_PartNumber->text().trimmed()));
    query.bindValue(QStringLiteral(":SerialNumber"), bound(lne_SerialNumber->text().trimmed()));
    query.bindValue(QStringLiteral(":Chassis"), bound(cmb_Chassis->currentText().trimmed()));
    // 0 when the catalogue has no entry for the model.
    query.bindValue(QStringLiteral(":PictureID"), m_nPictureId);
    query.bindValue(QStringLiteral(":AssetTag"), bound(lne_AssetTag->text().trimmed()));
    query.bindValue(QStringLiteral(":Grade"), bound(cmb_Grade->currentText()));
    query.bindValue(QStringLiteral(":ObservCodes"), bound(lne_SelectedCodes->text().trimmed()));
    query.bindValue(QStringLiteral(":ObservNotes"), bound(lne_ObservNotes->text().trimmed()));
    query.bindValue(QStringLiteral(":OSRestored"), bound(cmb_COA->currentText()));
    query.bindValue(QStringLiteral(":User"), bound(currentUserName()));
    query.bindValue(QStringLiteral(":HwID"), bound(m_sHwId));
    // The update has no :Created placeholder, as the pending unit already has its creation time.
    if (bAutoCreate)
        query.bindValue(QStringLiteral(":Created"), now);
    query.bindValue(QStringLiteral(":Audited"), now);
    if (!execSaveStatement(query))
        return false;
    // Another station took the pending unit between the pick and here.
    if (!bAutoCreate && query.numRowsAffected() != 1) {
        QMessageBox::information(this, boxTitle(),
                                 tr("There was a temporary problem getting a Unit ID. Please click save again."),
                                 QMessageBox::Ok);
        return false;
    }
    return true;
}

// ---- the device rows ------------------------------------------------------

bool ZlcDetachedDevsView::isComputer() const
{
    const QString sType = cmb_ProductType->currentText().trimmed();
    for (const char *pType : kComputerTypes)
        if (sType == QLatin1String(pType))
            return true;
    // A type outside the list still counts as a computer if its chassis is one of the combo's
    // items. A chassis that was typed in and is not in the list does not count.
    const QString sChassis = cmb_Chassis->currentText().trimmed();
    if (sChassis.isEmpty())
        return false;
    for (int n = 0; n < cmb_Chassis->count(); ++n)
        if (cmb_Chassis->itemText(n) == sChassis)
            return true;
    return false;
}

// Writes one row with the statement saveDevices has prepared, so it may only be called while
// m_pSaveStatement is set. Each call binds every placeholder anew, which keeps values of the
// previous row from carrying over.
bool ZlcDetachedDevsView::insertDevice(const QString &sCategory, const QString &sManufacturer, const QString &sModel,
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

bool ZlcDetachedDevsView::saveDevices()
{
    // Prepared once and run again for each device row and custom field row.
    QSqlQuery statement(ZlcGlobal::sharedDatabase());
    if (!statement.prepare(QStringLiteral(
            "insert into Units_Devices (UnitID, Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, "
            "Info3,  Erased, Tested, Type, Data) values (:UnitID, :Category, :Manufacturer, :Model, :Serial, :Size, "
            ":Speed, :Info1, :Info2, :Info3, :Erased, :Tested, :Type, :Data)"))) {
        reportFailure(statement.lastError());
        return false;
    }
    // Points to the local statement; it is cleared at the end of this method, and no return lies
    // in between.
    m_pSaveStatement = &statement;

    const QString sManufacturer = cmb_Manufacturer->currentText().trimmed();
    const QString sModel = lne_Model->text().trimmed();
    const QString sType = cmb_ProductType->currentText().trimmed();
    const bool bComputer = isComputer();
    const bool bMonitor = sType == QLatin1String("MONITOR");
    const bool bStorage = sType == QLatin1String("STORAGE");
    // A null string for the columns a row leaves empty; insertDevice stores it as ''.
    const QString sNone;
    // Shortens the calls below: Speed, Info2 and Info3 stay empty, and Erased and Type are 0 for
    // these rows.
    auto row = [&](const char *pCategory, const QString &sMaker, const QString &sRowModel, const QString &sSerial,
                   const QString &sSize, const QString &sInfo1, const QString &sData = QString()) {
        return insertDevice(QLatin1String(pCategory), sMaker, sRowModel, sSerial, sSize, sNone, sInfo1, sNone, sNone, 0,
                            0, sData);
    };

    // Runs of blanks become one, so the first space splits maker and model: "Acme  X 200" gives
    // "Acme" and "X 200". A single word such as "X200" is taken as the model, with no maker.
    const QString sVideo = lne_VideoCard->text().simplified();
    const int nSpace = sVideo.indexOf(QLatin1Char(' '));
    const QString sVideoMaker = nSpace < 0 ? QString() : sVideo.left(nSpace);
    const QString sVideoModel = nSpace < 0 ? sVideo : sVideo.mid(nSpace + 1);
    const QString sKeyboard = cmb_Keyboard->currentText().trimmed();
    const QString sLcdSize = lne_LCDSize->text().trimmed();
    const QString sResolution = lne_Resolution->text().trimmed();
    const QString sOptical = cmb_Optical->currentText().trimmed();
    const QString sHdSerial = lne_HDSerial->text().trimmed();
    const QString sDiskSize = lne_DiskSize->text().trimmed();
    const QString sCoa = cmb_COA->currentText();

    bool bWritten = true;
    // A computer always gets its BOARD and CPU rows, even with empty values; the RAM size goes
    // into the BOARD row. In the optional parts an empty input makes the left side true, so the
    // row is skipped and the chain goes on.
    if (bComputer)
        bWritten = row("BOARD", sManufacturer, sModel, lne_SerialNumber->text().trimmed(),
                       lne_RamSize->text().trimmed(), sNone)
                   && row("CPU", sNone, lne_Processor->text().trimmed(), sNone, sNone, sNone)
                   && (sKeyboard.isEmpty() || row("KEYBOARD", sNone, sNone, sNone, sNone, sKeyboard))
                   && (!cbx_Webcam->isChecked() || row("WEBCAM", sNone, sNone, sNone, sNone, sNone))
                   && (sVideoModel.isEmpty() || row("VIDEO", sVideoMaker, sVideoModel, sNone, sNone, sNone));
    // Monitors share this row with computers; one of the two values is enough to write it.
    if (bWritten && (bComputer || bMonitor) && (!sLcdSize.isEmpty() || !sResolution.isEmpty()))
        bWritten = row("LCD", sNone, sNone, sNone, sLcdSize, sResolution);
    if (bWritten && bComputer && !sOptical.isEmpty())
        bWritten = row("OPTICAL", sNone, sNone, sNone, sNone, sOptical);
    // Also written for the product type STORAGE, where the unit itself is the disk. Maker and
    // model are those of the unit in both cases.
    if (bWritten && (bComputer || bStorage) && (!sHdSerial.isEmpty() || !sDiskSize.isEmpty()))
        bWritten = row("STORAGE", sManufacturer, sModel, sHdSerial, sDiskSize, sNone, QStringLiteral("0"));
    // The COA text goes into the Model column here, and saveUnit stores it as OSRestored as well.
    if (bWritten && bComputer && !sCoa.isEmpty())
        bWritten = row("COA", sNone, sCoa, sNone, sNone, sNone);
    // Custom field rows are written for every product type, but only if all rows before them
    // succeeded.
    bWritten = bWritten && saveCustomFieldRows();
    m_pSaveStatement = nullptr;
    return bWritten;
}

bool ZlcDetachedDevsView::saveCustomFieldRows()
{
    // Each field gets a row of its own under its category, even when its value is empty or its
    // StoreIn names no column.
    for (const ZlcCustomField *pField : qAsConst(m_lCustomFields)) {
        DeviceRow values;
        const quint32 nStoreIn = pField->storeIn();
        // A StoreIn of 6 fills columns[5], which is passed on as Info1. OnCopyCustomFieldValues
        // reads the value back by the same category and column.
        if (nStoreIn >= 1 && nStoreIn <= 8)
            values.columns[nStoreIn - 1] = customFieldValue(pField);
        const QString *c = values.columns;
        if (!insertDevice(pField->category(), c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], 0, 0, QString()))
            return false;
    }
    return true;
}

// Pictures taken before the save wait with UnitID 0 under the form's HwID and now get the saved
// unit's ID. Having no such pictures is no error, since an update without matching rows still
// succeeds.
bool ZlcDetachedDevsView::bindPictures()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("update Units_Pictures set UnitID = :UnitID where UnitID = 0 and HwID = :HwID"));
    query.bindValue(QStringLiteral(":UnitID"), m_nSavedUnitId);
    query.bindValue(QStringLiteral(":HwID"), m_sHwId);
    return execSaveStatement(query);
}
