// Moving the pictures of the selected code, with the code itself, to
// another code. It writes at once, outside Save.
#include "defects/zlceditobscodesdlg.h"
#include "defects/zlcobscodesdlgbase_p.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "defects/obscodes.h"

// Moves the selected code of a unit to another code, pictures included, and writes the result
// straight to the database. OnMovePics lets a second dialog in chooser mode pick the target,
// refuses an identical code or one that already has pictures, and asks for confirmation. One
// transaction then changes the picture rows and, through rewriteUnitCodes, the codes text in
// Units. Only after the commit are the code list, the selected code and the thumbnails brought in
// line with the database.
bool ZlcEditObsCodesDlg::codeHasPictures(const QString &sCode) const
{
    if (sCode.isEmpty())
        return false;
    return ObsCodes::unitHasPictureRow(m_nUnitId, sCode, m_bDoubleAuditing, m_bSecondAudit);
}

// ---- moving pictures to another code --------------------------------------

bool ZlcEditObsCodesDlg::rewriteUnitCodes(const QString &sOldCode, const QString &sNewCode, bool bRemoveOld,
                                          QString &sError)
{
    // With the stored codes A1, B2 and C3, moving B2 to D4 (bRemoveOld false) puts D4 in its
    // place, while moving it to the listed A1 (bRemoveOld true) just drops B2, so A1 is not
    // entered twice.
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
    // A column name cannot be bound, so codesColumn() goes into the text, the same column the read
    // used. The update joins the caller's transaction and must not commit by itself.
    write.prepare(QStringLiteral("UPDATE Units SET %1 = :Codes WHERE UnitID = :UnitID").arg(codesColumn()));
    write.bindValue(QStringLiteral(":Codes"), lCodes.join(QLatin1Char(' ')));
    write.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    if (!write.exec()) {
        sError = sqlErrorText(write.lastError());
        return false;
    }
    return true;
}

void ZlcEditObsCodesDlg::OnMovePics()
{
    const QString sTitle = tr("Stalwen Manager");
    // The move works on the codes stored in Units and may refill the list from there, so unsaved
    // additions have to be settled first.
    if (m_bCodeAdded) {
        QMessageBox::information(this, sTitle, tr("Please save or cancel changes before using this function."));
        return;
    }
    // exec() runs its own event loop, in which this dialog and its child chooser can be destroyed.
    // The QPointer then turns null and neither the result nor deleteLater() touches a dead object.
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
    const bool bExists = listedCodes().contains(sNewCode);
    // A target with a picture row is refused, as two sets of pictures would end up under one code.
    // A listed target without one is accepted.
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
        // The rows are limited by the same audit arguments codeHasPictures uses.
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
    // bExists doubles as bRemoveOld: an already listed target means the old code is dropped, not
    // replaced.
    bDone = bDone && rewriteUnitCodes(sOldCode, sNewCode, bExists, sError);
    if (bDone && !db.commit()) {
        bDone = false;
        sError = sqlErrorText(db.lastError());
    }
    if (!bDone) {
        // Error texts are taken before this point, since the rollback can replace the connection's
        // last error.
        db.rollback();
        QMessageBox::information(this, sTitle, sError);
        return;
    }

    if (bExists) {
        // Signals stay blocked while the list is rebuilt, so selection handlers do not run on a
        // half-filled list. The selected code, label, pictures and controls are set by hand below.
        m_pForm->lst_Codes->blockSignals(true);
        m_pForm->lst_Codes->clear();
        m_sStoredCodes.clear();
        loadUnitCodes();
        const QList<QListWidgetItem *> matches = m_pForm->lst_Codes->findItems(sNewCode, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (matches.size() == 1)
            m_pForm->lst_Codes->setCurrentItem(matches.first());
        m_pForm->lst_Codes->blockSignals(false);
    } else {
        // The target was not listed, so renaming the entry in place is enough and keeps its
        // selection.
        const QList<QListWidgetItem *> selected = m_pForm->lst_Codes->selectedItems();
        if (QListWidgetItem *pEntry = selected.isEmpty() ? m_pForm->lst_Codes->currentItem() : selected.first())
            pEntry->setText(sNewCode);
    }
    m_sSelectedCode = sNewCode;
    m_pForm->lbl_SelectedCode->setText(m_sSelectedCode);
    loadPictures();
    updateControls();
}
