// The codes side of the observation-codes editor: the form, the choice
// lists, the chosen-codes list, saving, and moving a code's pictures to
// another code.
#include "defects/zlceditobscodesdlg.h"
#include "defects/zlcobscodesdlgbase_p.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "defects/obscodes.h"
#include "defects/phonecapture.h"

// A unit ID of 0 means there is no unit row to read: the codes come in through sCodes and go back
// as the result. With any other ID sCodes is ignored and the codes are read from the database. The
// signals are connected after init, so filling the lists does not run the slots connected there.
ZlcEditObsCodesDlg::ZlcEditObsCodesDlg(QWidget *pParent, quint32 nUnitID, const QString &sCodes, bool bSecondAudit,
                                       bool bChooserMode)
    : ZlcObsCodesDlgBase(pParent), m_nUnitId(nUnitID), m_bSecondAudit(bSecondAudit), m_bChooserMode(bChooserMode)
{
    buildForm();
    setWindowTitle(tr("Edit observation codes for unit %1").arg(m_nUnitId));
    if (m_nUnitId == 0)
        m_sStoredCodes = sCodes.trimmed();
    init();
    connectSignals();
}

ZlcEditObsCodesDlg::~ZlcEditObsCodesDlg() = default;

// startForm has to come first, since the widgets below take m_pForm->frm_Main as their parent and
// go into the layout it returns.
void ZlcEditObsCodesDlg::buildForm()
{
    QVBoxLayout *pMain = startForm("ZlcEditObsCodesDlg", 1114, 668);

    auto *pModuleRow = new QHBoxLayout;
    auto *lbl_Modules = new QLabel(tr("Show codes for this module:"), m_pForm->frm_Main);
    lbl_Modules->setObjectName(QStringLiteral("lbl_Modules"));
    cmb_Modules = new QComboBox(m_pForm->frm_Main);
    cmb_Modules->setObjectName(QStringLiteral("cmb_Modules"));
    cmb_Modules->setMinimumWidth(200);
    pModuleRow->addWidget(lbl_Modules);
    pModuleRow->addWidget(cmb_Modules);
    pModuleRow->addStretch();
    pMain->addLayout(pModuleRow);

    QGridLayout *pLists = addCodeLists(m_pForm->frm_Main, nullptr);
    auto *pCodeButtons = new QVBoxLayout;
    m_pForm->btn_RemCode = new QPushButton(tr("Remove code"), m_pForm->frm_Main);
    m_pForm->btn_RemCode->setObjectName(QStringLiteral("btn_RemCode"));
    m_pForm->btn_RemAll = new QPushButton(tr("Remove all"), m_pForm->frm_Main);
    m_pForm->btn_RemAll->setObjectName(QStringLiteral("btn_RemAll"));
    for (QPushButton *pButton : {m_pForm->btn_RemCode, m_pForm->btn_RemAll}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed
        // elsewhere in the dialog could then trigger one of them.
        pButton->setAutoDefault(false);
        pCodeButtons->addWidget(pButton);
    }
    pCodeButtons->addStretch();
    pLists->addLayout(pCodeButtons, 1, 4);
    pMain->addLayout(pLists, 1);

    auto *ln_Divider = new QFrame(m_pForm->frm_Main);
    ln_Divider->setObjectName(QStringLiteral("ln_Divider"));
    ln_Divider->setFrameShape(QFrame::HLine);
    // The selector repeats the object name set above; if one is renamed without the other, the
    // colour is lost. The same holds for the labels styled below.
    ln_Divider->setStyleSheet(QStringLiteral("#ln_Divider{color: #CCE0EF;\n}\n"));
    pMain->addWidget(ln_Divider);

    // The whole picture side hangs on this one frame, so that init can take it away for the
    // chooser with a single hide.
    frm_Photos = new QFrame(m_pForm->frm_Main);
    frm_Photos->setObjectName(QStringLiteral("frm_Photos"));
    auto *pPhotos = new QGridLayout(frm_Photos);
    auto *pLeft = new QVBoxLayout;
    auto *lbl_PicturesFor = new QLabel(tr("PICTURES FOR SELECTED CODE:"), frm_Photos);
    lbl_PicturesFor->setObjectName(QStringLiteral("lbl_PicturesFor"));
    lbl_PicturesFor->setStyleSheet(QStringLiteral("#lbl_PicturesFor {\ncolor:#298FCC;\n}"));
    m_pForm->lbl_SelectedCode = new QLabel(frm_Photos);
    m_pForm->lbl_SelectedCode->setObjectName(QStringLiteral("lbl_SelectedCode"));
    m_pForm->lbl_SelectedCode->setStyleSheet(QStringLiteral("#lbl_SelectedCode \n{\nfont-weight: bold;\n}"));
    m_pForm->btn_Capture = new QPushButton(tr("Capture with Android device"), frm_Photos);
    m_pForm->btn_Capture->setObjectName(QStringLiteral("btn_Capture"));
    btn_MovePics = new QPushButton(tr("Change code"), frm_Photos);
    btn_MovePics->setObjectName(QStringLiteral("btn_MovePics"));
    btn_MovePics->setToolTip(tr("Move existing pictures for the selected code to a new code, and delete the old code."));
    m_pForm->lbl_CaptID = new QLabel(tr("CaptureID:"), frm_Photos);
    m_pForm->lbl_CaptID->setObjectName(QStringLiteral("lbl_CaptID"));
    m_pForm->lbl_CaptIDVal = new QLabel(frm_Photos);
    m_pForm->lbl_CaptIDVal->setObjectName(QStringLiteral("lbl_CaptIDVal"));
    m_pForm->lbl_CaptIDVal->setStyleSheet(QStringLiteral("#lbl_CaptIDVal {\nfont-size: 20px;\ncolor: #0063B1;\n}"));
    for (QPushButton *pButton : {m_pForm->btn_Capture, btn_MovePics})
        pButton->setAutoDefault(false);
    pLeft->addWidget(lbl_PicturesFor);
    pLeft->addWidget(m_pForm->lbl_SelectedCode);
    pLeft->addStretch();
    pLeft->addWidget(m_pForm->btn_Capture);
    pLeft->addWidget(btn_MovePics);
    addCaptureRow(pLeft);
    pPhotos->addLayout(pLeft, 0, 0, 2, 1);
    addPictureFrames(pPhotos, frm_Photos);
    m_pForm->lbl_RemPic = new QLabel(frm_Photos);
    m_pForm->lbl_RemPic->setObjectName(QStringLiteral("lbl_RemPic"));
    m_pForm->lbl_RemAll = new QLabel(frm_Photos);
    m_pForm->lbl_RemAll->setObjectName(QStringLiteral("lbl_RemAll"));
    addRemoveLinks(pPhotos);
    pMain->addWidget(frm_Photos, 1);

    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    m_pForm->btn_Save = new QPushButton(tr("Save"), m_pForm->frm_Main);
    m_pForm->btn_Save->setObjectName(QStringLiteral("btn_Save"));
    m_pForm->btn_Cancel = new QPushButton(tr("Cancel"), m_pForm->frm_Main);
    m_pForm->btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    for (QPushButton *pButton : {m_pForm->btn_Save, m_pForm->btn_Cancel}) {
        pButton->setAutoDefault(false);
        pButtons->addWidget(pButton);
    }
    pMain->addLayout(pButtons);
}

// Fills the form in order of need: the modules must be listed before OnModuleChanged(0) reads the
// first one. That call is made directly because connectSignals has not run yet. updateControls
// comes last, when the codes and the unit's key are known.
void ZlcEditObsCodesDlg::init()
{
    initShared();
    // The chooser is this same dialog reduced to picking one code: no pictures, less height, and a
    // title that replaces the one set in the constructor.
    if (m_bChooserMode) {
        frm_Photos->hide();
        setMaximumHeight(300);
        resize(width(), 300);
        setWindowTitle(tr("Choose new code"));
    }
    loadOwnerTable();
    // The chooser starts with an empty list of chosen codes, because its OnSave demands exactly
    // one entry and the unit's present codes would count.
    if (!m_bChooserMode)
        loadUnitCodes();
    fillModules();
    loadHwId();
    OnModuleChanged(0);
    updateControls();
}

void ZlcEditObsCodesDlg::connectSignals()
{
    connectShared();
    connect(cmb_Modules, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcEditObsCodesDlg::OnModuleChanged);
    connect(btn_MovePics, &QPushButton::clicked, this, &ZlcEditObsCodesDlg::OnMovePics);
    connect(m_pForm->btn_Save, &QPushButton::clicked, this, &ZlcEditObsCodesDlg::OnSave);
}

void ZlcEditObsCodesDlg::loadOwnerTable()
{
    m_sTableSuffix = ObsCodes::codeTableSuffixOfUnit(m_nUnitId);
}

// The two audits keep their codes in separate columns of the same row. Reading and writing both
// take the name from here, so a second audit leaves the codes of the first untouched. The name is
// put into the statement text, as a column cannot be bound.
QString ZlcEditObsCodesDlg::codesColumn() const
{
    return m_bSecondAudit ? QStringLiteral("RObservCodes") : QStringLiteral("ObservCodes");
}

// Appends to the list without clearing it, and a failed read leaves m_sStoredCodes as it was, so a
// caller that reloads must empty both first. The text kept in m_sStoredCodes is what OnSave later
// hands to deletePicturesOfRemovedCodes.
void ZlcEditObsCodesDlg::loadUnitCodes()
{
    if (m_nUnitId != 0) {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        query.prepare(QStringLiteral("SELECT %1 FROM Units WHERE UnitID = :UnitID").arg(codesColumn()));
        query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
        if (query.exec())
            while (query.next())
                m_sStoredCodes = query.value(0).toString().trimmed();
    }
    // An item constructed with a list as parent adds itself to that list, which then owns it.
    for (const QString &sCode : ObsCodes::splitCodes(m_sStoredCodes))
        new QListWidgetItem(sCode, m_pForm->lst_Codes);
}

// The unit's own module goes in first and so becomes index 0, the one init opens with. The
// detached module is added in every case but not twice, so the box has at least one entry, even
// for unit 0.
void ZlcEditObsCodesDlg::fillModules()
{
    const QString sDetached = QLatin1String(ObsCodes::kDetachedModule);
    if (m_nUnitId != 0) {
        const QString sModule = ObsCodes::moduleOfUnit(m_nUnitId);
        if (sModule != sDetached)
            cmb_Modules->addItem(ObsCodes::moduleLabel(sModule), sModule);
    }
    cmb_Modules->addItem(ObsCodes::moduleLabel(sDetached), sDetached);
}

// Finds the key under which picture rows are looked up while they do not carry the unit's ID yet.
void ZlcEditObsCodesDlg::loadHwId()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT HwID FROM Units WHERE UnitID = :UnitID"));
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    if (query.exec())
        while (query.next())
            m_sHwId = query.value(0).toString();
    // A new key for this dialog: the unit ID followed by an identifier, so for unit 42 it begins
    // with "42". It replaces a missing or blank HwID, and bindPictures later recognises that case
    // by the two members being equal.
    m_sCaptureKey = QString::number(m_nUnitId) + PhoneCapture::randomIdentifier();
    if (m_sHwId.trimmed().isEmpty())
        m_sHwId = m_sCaptureKey;
}

// ---- choosing -------------------------------------------------------------

void ZlcEditObsCodesDlg::OnModuleChanged(int index)
{
    // Set before the base handler runs, so that the handler already finds the new module. The item
    // data is the module value that fillModules stored beside the label; an index of -1 gives an
    // empty string.
    m_sModule = cmb_Modules->itemData(index).toString();
    ZlcObsCodesDlgBase::OnModuleChanged(index);
}

// Runs the base class's update first and then sets the two controls that belong to this dialog.
// The module box is locked while a capture is running.
void ZlcEditObsCodesDlg::updateControls()
{
    ZlcObsCodesDlgBase::updateControls();
    const bool bIdle = !m_bCapturing;
    cmb_Modules->setEnabled(bIdle);
    const bool bSelected = !m_pForm->lst_Codes->selectedItems().isEmpty();
    // Moving needs a stored unit, a selected code with pictures and no running capture. The
    // picture lookup stands last so that it is skipped when one of the simpler conditions already
    // fails.
    btn_MovePics->setEnabled(m_nUnitId != 0 && bSelected && bIdle && codeHasPictures(m_sSelectedCode));
}

QString ZlcEditObsCodesDlg::pictureRowsCondition() const
{
    return ObsCodes::unitRowsCondition();
}

// Supplies the values for the condition from pictureRowsCondition, so the placeholder names must
// match that text. The HwID is needed besides the unit ID because rows not yet bound by
// bindPictures have UnitID 0 and can be told apart only by their key.
void ZlcEditObsCodesDlg::bindPictureRows(QSqlQuery &query) const
{
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    query.bindValue(QStringLiteral(":HwID"), m_sHwId);
}

// ---- saving and leaving ---------------------------------------------------

void ZlcEditObsCodesDlg::OnSave()
{
    // The chooser writes nothing to the database; its one code is left in m_sResultCodes for the
    // dialog that opened it.
    if (m_bChooserMode) {
        if (m_pForm->lst_Codes->count() != 1) {
            QMessageBox::information(this, tr("Stalwen Manager"), tr("Please choose exactly one code"));
            return;
        }
        m_sResultCodes = m_pForm->lst_Codes->item(0)->text();
        accept();
        return;
    }
    // Capturing ends before the rows are bound, since a row that came in under unit 0 after that
    // update would not get the unit's ID.
    stopCapture();
    updateControls();
    m_sResultCodes = ObsCodes::joinCodes(listedCodes());
    // Without a unit row there is nothing to update, so the codes are only kept as the result for
    // the caller.
    if (m_nUnitId == 0) {
        accept();
        return;
    }
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    // From here the removed pictures, the newly bound ones and the codes text change in one
    // transaction, so a failure at any step leaves the unit as it was and the dialog open.
    if (!db.transaction()) {
        QMessageBox::information(this, tr("Stalwen Manager"), sqlErrorText(db.lastError()));
        return;
    }
    // Both helpers run inside this transaction and report failure by returning false; undoing the
    // work is left to this method.
    if (!deletePicturesOfRemovedCodes(m_sStoredCodes) || !bindPictures(true)) {
        db.rollback();
        return;
    }
    QSqlQuery drop(db);
    // Removes rows that hold no picture at all. LENGTH of NULL is NULL, which COALESCE turns into
    // 0, so NULL and empty data count alike: a row with NULL, empty and NULL goes, while one with
    // only P2Data filled stays. It runs after bindPictures so that the rows just bound are covered
    // too.
    drop.prepare(QStringLiteral("DELETE FROM Units_Pictures WHERE UnitID = :UnitID AND COALESCE(LENGTH(P1Data), 0) = 0 "
                                "AND COALESCE(LENGTH(P2Data), 0) = 0 AND COALESCE(LENGTH(P3Data), 0) = 0"));
    drop.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    if (!drop.exec()) {
        db.rollback();
        return;
    }
    QSqlQuery save(db);
    save.prepare(QStringLiteral("UPDATE Units SET %1 = :Codes WHERE UnitID = :UnitID").arg(codesColumn()));
    save.bindValue(QStringLiteral(":Codes"), m_sResultCodes);
    save.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    if (!save.exec()) {
        const QString sError = sqlErrorText(save.lastError());
        db.rollback();
        QMessageBox::information(this, tr("Stalwen Manager"), sError);
        return;
    }
    if (!db.commit()) {
        // The error is read before the rollback, which may replace the connection's last error.
        const QString sError = sqlErrorText(db.lastError());
        db.rollback();
        QMessageBox::information(this, tr("Stalwen Manager"), sError);
        return;
    }
    accept();
}

// The rows of this unit for the given codes, limited to the HwID stored in its Units row. The unit
// ID appears under two names, one for the picture rows and one for the subquery, and
// bindRemovedRows has to bind both.
QString ZlcEditObsCodesDlg::removedRowsCondition(const QString &sCodePlaceholders) const
{
    return QStringLiteral("WHERE UnitID = :UnitID AND ObservCode IN (%1) AND HwID = "
                          "(SELECT HwID FROM Units WHERE UnitID = :OwnUnitID)")
        .arg(sCodePlaceholders);
}

void ZlcEditObsCodesDlg::bindRemovedRows(QSqlQuery &query) const
{
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    query.bindValue(QStringLiteral(":OwnUnitID"), m_nUnitId);
}

// Decides what becomes of rows still filed under UnitID 0 with this dialog's HwID: false deletes
// them, true gives them the unit's ID. It opens no transaction, so when saving it relies on the
// one in OnSave, which rolls back if this returns false.
bool ZlcEditObsCodesDlg::bindPictures(bool bSave)
{
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    if (!bSave) {
        QSqlQuery discard(db);
        discard.prepare(QStringLiteral("DELETE FROM Units_Pictures WHERE HwID = :HwID AND UnitID = 0"));
        discard.bindValue(QStringLiteral(":HwID"), m_sHwId);
        return discard.exec();
    }
    QSqlQuery bind(db);
    bind.prepare(QStringLiteral("UPDATE Units_Pictures SET UnitID = :UnitID WHERE HwID = :HwID AND UnitID = 0"));
    bind.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    bind.bindValue(QStringLiteral(":HwID"), m_sHwId);
    if (!bind.exec()) {
        QMessageBox::information(this, tr("Stalwen Manager"), sqlErrorText(bind.lastError()));
        return false;
    }
    // The keys are equal only if loadHwId found no usable HwID. A unit that has one keeps it and
    // is finished here.
    if (m_sHwId != m_sCaptureKey)
        return true;
    QSqlQuery give(db);
    // The unit takes over the key its new pictures are stored under. Without this,
    // removedRowsCondition, which compares with the HwID in Units, would not match those rows
    // later.
    give.prepare(QStringLiteral("UPDATE Units SET HwID = :CaptureKey WHERE UnitID = :UnitID"));
    give.bindValue(QStringLiteral(":CaptureKey"), m_sCaptureKey);
    give.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    if (!give.exec()) {
        QMessageBox::information(this, tr("Stalwen Manager"), sqlErrorText(give.lastError()));
        return false;
    }
    return true;
}

// Leaving without saving drops the pictures not yet bound to the unit. The chooser must skip this:
// it is opened for the same unit and can share its HwID, so cancelling it would delete pending
// pictures of the editor behind it.
void ZlcEditObsCodesDlg::reject()
{
    if (!m_bChooserMode) {
        stopCapture();
        if (m_nUnitId != 0)
            bindPictures(false);
    }
    QDialog::reject();
}

// ---- moving pictures to another code --------------------------------------
// The pictures of the selected code move, with the code itself, to another
// code. It writes at once, outside Save.

bool ZlcEditObsCodesDlg::codeHasPictures(const QString &sCode) const
{
    // No code selected counts as having no pictures, and the lookup is spared.
    if (sCode.isEmpty())
        return false;
    return ObsCodes::unitHasPictureRow(m_nUnitId, sCode, m_bDoubleAuditing, m_bSecondAudit);
}

// Replaces a code in the text now stored for the unit, keeping the order. From "A1 B2 C3",
// changing A1 to D4 gives "D4 B2 C3"; changing A1 to B2 with bRemoveOld gives "B2 C3", so B2 is
// not listed twice. It must run inside the caller's transaction, and on failure it fills sError
// for the caller to show after the rollback.
bool ZlcEditObsCodesDlg::rewriteUnitCodes(const QString &sOldCode, const QString &sNewCode, bool bRemoveOld,
                                          QString &sError)
{
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    QSqlQuery read(db);
    read.prepare(QStringLiteral("SELECT %1 FROM Units WHERE UnitID = :UnitID").arg(codesColumn()));
    read.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    if (!read.exec()) {
        sError = sqlErrorText(read.lastError());
        return false;
    }
    QString sCodes;
    while (read.next())
        sCodes = read.value(0).toString();
    QStringList lCodes;
    for (const QString &sCode : ObsCodes::splitCodes(sCodes)) {
        if (sCode != sOldCode)
            lCodes << sCode;
        else if (!bRemoveOld)
            lCodes << sNewCode;
    }
    QSqlQuery write(db);
    write.prepare(QStringLiteral("UPDATE Units SET %1 = :Codes WHERE UnitID = :UnitID").arg(codesColumn()));
    write.bindValue(QStringLiteral(":Codes"), lCodes.join(QLatin1Char(' ')));
    write.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    if (!write.exec()) {
        sError = sqlErrorText(write.lastError());
        return false;
    }
    return true;
}

// Asks for the new code, checks it, and then changes the picture rows and the unit's codes text
// together. The form is brought in line only after the commit, so a failure leaves the display as
// it was.
void ZlcEditObsCodesDlg::OnMovePics()
{
    const QString sTitle = tr("Stalwen Manager");
    // The move works on the stored codes and may reload the list from them, which would lose an
    // added code that is not saved yet.
    if (m_bCodeAdded) {
        QMessageBox::information(this, sTitle, tr("Please save or cancel changes before using this function."));
        return;
    }
    // The chooser is a second instance of this class. exec runs its own event loop, in which the
    // chooser could be destroyed; the QPointer becomes null then, which is why it is tested before
    // use.
    QPointer<ZlcEditObsCodesDlg> pChooser = new ZlcEditObsCodesDlg(this, m_nUnitId, QString(), m_bSecondAudit, true);
    const int nResult = pChooser->exec();
    const QString sNewCode = pChooser ? pChooser->returnCodesField() : QString();
    if (pChooser)
        pChooser->deleteLater();
    if (nResult != QDialog::Accepted)
        return;
    const QString sOldCode = m_sSelectedCode;
    if (sNewCode == sOldCode) {
        QMessageBox::information(this, sTitle,
                                 tr("The new code was identical to the old one, no changes will be made."));
        return;
    }
    // A listed code is acceptable as the target only while it has no pictures, otherwise the
    // pictures of two codes would be mixed under one. bExists also decides below whether the old
    // code is replaced or dropped.
    const bool bExists = listedCodes().contains(sNewCode);
    if (bExists && codeHasPictures(sNewCode)) {
        QMessageBox::information(this, sTitle, tr("The chosen code already exists and has pictures."));
        return;
    }
    const QString sQuestion =
        bExists ? tr("The code will be changed from %1 to %2 and the existing %2 code will be overwritten. This action "
                     "cannot be undone. Continue?")
                : tr("The code will be changed from %1 to %2. This action cannot be undone. Continue?");
    if (QMessageBox::question(this, sTitle, sQuestion.arg(sOldCode, sNewCode), QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;

    // The rows and the codes text move together or not at all.
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    QString sError;
    bool bDone = db.transaction();
    if (!bDone)
        sError = sqlErrorText(db.lastError());
    if (bDone) {
        QSqlQuery move(db);
        // The audit condition is appended directly to the WHERE clause, so it has to bring its own
        // leading space and AND when it is not empty.
        move.prepare(QStringLiteral("UPDATE Units_Pictures SET ObservCode = :NewCode WHERE UnitID = :UnitID "
                                    "AND ObservCode = :OldCode")
                     + ObsCodes::auditCondition(m_bDoubleAuditing, m_bSecondAudit));
        move.bindValue(QStringLiteral(":NewCode"), sNewCode);
        move.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
        move.bindValue(QStringLiteral(":OldCode"), sOldCode);
        bDone = move.exec();
        if (!bDone)
            sError = sqlErrorText(move.lastError());
    }
    // Skipped if moving the rows failed, so sError keeps the message of the first step that went
    // wrong.
    bDone = bDone && rewriteUnitCodes(sOldCode, sNewCode, bExists, sError);
    if (bDone && !db.commit()) {
        bDone = false;
        sError = sqlErrorText(db.lastError());
    }
    if (!bDone) {
        db.rollback();
        QMessageBox::information(this, sTitle, sError);
        return;
    }

    // Two entries have become one, so the list is rebuilt from the database. Signals are blocked
    // meanwhile, so that clearing and refilling does not run the selection handlers; the selected
    // code, its label and its pictures are set by hand further down.
    if (bExists) {
        m_pForm->lst_Codes->blockSignals(true);
        m_pForm->lst_Codes->clear();
        // Emptied first because loadUnitCodes keeps the old text when its query fails.
        m_sStoredCodes.clear();
        loadUnitCodes();
        const QList<QListWidgetItem *> matches = m_pForm->lst_Codes->findItems(sNewCode, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // The new code is selected only if it is found exactly once.
        if (matches.size() == 1)
            m_pForm->lst_Codes->setCurrentItem(matches.first());
        m_pForm->lst_Codes->blockSignals(false);
    } else {
        // The code was not in the list before, so renaming the entry in place is enough and its
        // position is kept. The current item serves when nothing is selected.
        const QList<QListWidgetItem *> selected = m_pForm->lst_Codes->selectedItems();
        if (QListWidgetItem *pEntry = selected.isEmpty() ? m_pForm->lst_Codes->currentItem() : selected.first())
            pEntry->setText(sNewCode);
    }
    // Must be set before updateControls, which asks whether m_sSelectedCode has pictures to decide
    // if the move button is enabled.
    m_sSelectedCode = sNewCode;
    m_pForm->lbl_SelectedCode->setText(m_sSelectedCode);
    loadPictures();
    updateControls();
}
