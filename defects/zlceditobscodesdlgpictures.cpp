// The pictures side of the observation-codes editor: thumbnails of the
// selected code, removing pictures, phone capture and moving pictures with
// their code to another code. All of it writes at once, outside Save.
#include "defects/zlceditobscodesdlg.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "defects/obscodes.h"
#include "defects/phonecapture.h"
#include "widgets/zlxqlabel.h"

QByteArray ZlcEditObsCodesDlg::storedPicture(int nSlot) const
{
    return m_pictures.picture(nSlot - 1);
}

ZlxQLabel *ZlcEditObsCodesDlg::thumbnail(int nSlot) const
{
    return m_pictures.thumbnail(nSlot - 1);
}

// ---- thumbnails -----------------------------------------------------------

void ZlcEditObsCodesDlg::OnPicture1Clicked() { m_pictures.markOnly(0); }
void ZlcEditObsCodesDlg::OnPicture2Clicked() { m_pictures.markOnly(1); }
void ZlcEditObsCodesDlg::OnPicture3Clicked() { m_pictures.markOnly(2); }

void ZlcEditObsCodesDlg::OnResizeEnds()
{
    m_pResizeTimer->stop();
    m_pictures.fitFrames();
    showPictures();
}

void ZlcEditObsCodesDlg::loadPictures()
{
    m_pictures.clear();
    if (!m_sSelectedCode.isEmpty()) {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        query.prepare(QStringLiteral("SELECT P1Data, P2Data, P3Data FROM Units_Pictures WHERE %1 AND ObservCode = :Code")
                          .arg(ObsCodes::unitRowsCondition())
                      + ObsCodes::auditCondition(m_bDoubleAuditing, m_bSecondAudit));
        query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
        query.bindValue(QStringLiteral(":HwID"), m_sHwId);
        query.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
        if (query.exec())
            m_pictures.read(query);
    }
    showPictures();
}

void ZlcEditObsCodesDlg::showPictures()
{
    m_pictures.show();
}

bool ZlcEditObsCodesDlg::codeHasPictures(const QString &sCode) const
{
    if (sCode.isEmpty())
        return false;
    return ObsCodes::unitHasPictureRow(m_nUnitId, sCode, m_bDoubleAuditing, m_bSecondAudit);
}

bool ZlcEditObsCodesDlg::deleteCodePictures()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("DELETE FROM Units_Pictures WHERE %1 AND ObservCode = :Code")
                      .arg(ObsCodes::unitRowsCondition())
                  + ObsCodes::auditCondition(m_bDoubleAuditing, m_bSecondAudit));
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    query.bindValue(QStringLiteral(":HwID"), m_sHwId);
    query.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    return query.exec();
}

void ZlcEditObsCodesDlg::savePicture(int nSlot)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("UPDATE Units_Pictures SET P%1Data = :Data WHERE %2 AND ObservCode = :Code")
                      .arg(nSlot + 1)
                      .arg(ObsCodes::unitRowsCondition())
                  + ObsCodes::auditCondition(m_bDoubleAuditing, m_bSecondAudit));
    query.bindValue(QStringLiteral(":Data"), QString::fromLatin1(m_pictures.picture(nSlot)));
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    query.bindValue(QStringLiteral(":HwID"), m_sHwId);
    query.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    query.exec();
    loadPictures();
}

void ZlcEditObsCodesDlg::OnRemovePic()
{
    const int nChosen = m_pictures.selectedWithPicture();
    if (nChosen < 0) {
        QMessageBox::information(this, tr("Stalwen Manager"), tr("Please select a valid picture"));
        return;
    }
    m_pictures.setPicture(nChosen, QByteArray());
    savePicture(nChosen);
    if (m_pictures.isEmpty())
        deleteCodePictures();
}

void ZlcEditObsCodesDlg::OnRemoveAllPics()
{
    deleteCodePictures();
    m_pictures.clear();
    m_pictures.clearSelection();
    loadPictures();
}

// ---- phone capture --------------------------------------------------------

void ZlcEditObsCodesDlg::OnCaptureToggle()
{
    if (m_bCapturing) {
        stopCapture();
        updateControls();
        return;
    }
    const quint64 nCaptureId = PhoneCapture::open(m_sCaptureKey);
    if (nCaptureId != 0)
        lbl_CaptIDVal->setText(QString::number(nCaptureId));
    ensurePictureRow();
    m_pPollTimer->start(kPollInterval);
    m_bCapturing = true;
    updateControls();
}

bool ZlcEditObsCodesDlg::ensurePictureRow()
{
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    QSqlQuery count(db);
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures WHERE %1 AND ObservCode = :Code")
                      .arg(ObsCodes::unitRowsCondition())
                  + ObsCodes::auditCondition(m_bDoubleAuditing, m_bSecondAudit));
    count.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    count.bindValue(QStringLiteral(":HwID"), m_sHwId);
    count.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    m_bNoPictureRow = count.exec() && count.next() && count.value(0).toInt() == 0;
    if (!m_bNoPictureRow)
        return true;
    // The audit column exists only while double auditing is on.
    QSqlQuery insert(db);
    insert.prepare(m_bDoubleAuditing
                       ? QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data, "
                                        "Refurbished) VALUES (0, :HwID, :Code, '', '', '', :Audit)")
                       : QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
                                        "VALUES (0, :HwID, :Code, '', '', '')"));
    insert.bindValue(QStringLiteral(":HwID"), m_sHwId);
    insert.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    if (m_bDoubleAuditing)
        insert.bindValue(QStringLiteral(":Audit"), m_bSecondAudit ? 1 : 0);
    insert.exec();
    return true;
}

void ZlcEditObsCodesDlg::OnPicsTimerTimeout()
{
    QByteArray read[kSlots];
    for (int nSlot = 0; nSlot < kSlots; ++nSlot)
        read[nSlot] = PhoneCapture::picture(m_sCaptureKey, nSlot + 1);
    for (int nSlot = 0; nSlot < kSlots; ++nSlot)
        if (m_pictures.takeCapture(nSlot, read[nSlot]))
            savePicture(nSlot);
}

void ZlcEditObsCodesDlg::stopCapture()
{
    if (!m_bCapturing)
        return;
    m_pPollTimer->stop();
    PhoneCapture::close(m_sCaptureKey);
    m_bCapturing = false;
}

// ---- moving pictures to another code --------------------------------------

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

void ZlcEditObsCodesDlg::OnMovePics()
{
    const QString sTitle = tr("Stalwen Manager");
    if (m_bCodeAdded) {
        QMessageBox::information(this, sTitle, tr("Please save or cancel changes before using this function."));
        return;
    }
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

    if (bExists) {
        lst_Codes->blockSignals(true);
        lst_Codes->clear();
        m_sStoredCodes.clear();
        loadUnitCodes();
        const QList<QListWidgetItem *> matches = lst_Codes->findItems(sNewCode, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (matches.size() == 1)
            lst_Codes->setCurrentItem(matches.first());
        lst_Codes->blockSignals(false);
    } else {
        const QList<QListWidgetItem *> selected = lst_Codes->selectedItems();
        if (QListWidgetItem *pEntry = selected.isEmpty() ? lst_Codes->currentItem() : selected.first())
            pEntry->setText(sNewCode);
    }
    m_sSelectedCode = sNewCode;
    lbl_SelectedCode->setText(m_sSelectedCode);
    loadPictures();
    updateControls();
}
