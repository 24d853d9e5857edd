// The pictures side of the detached device's codes editor: thumbnails of
// the selected code, removing pictures, phone capture into the device's
// pending rows, and the rows Save and Cancel settle. Picture rows are found
// by the hardware id alone, and only in the 1st audit.
#include "defects/zlcobscodesdetacheddlg.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include "core/zlcglobal.h"
#include "defects/obscodes.h"
#include "defects/phonecapture.h"
#include "widgets/zlxqlabel.h"

// Keeps the pictures of the selected code in step between the phone, the database and the
// thumbnails. m_pictures holds the three slots in memory; savePicture writes one of them to the
// device's row and loadPictures reads the row back for display. A capture first makes sure that a
// row exists, then a timer polls the phone's pictures and saves those that m_pictures takes as
// new. Inserted rows are noted in m_lCreatedRows, so that cancelling can delete exactly those.
QByteArray ZlcObsCodesDetachedDlg::storedPicture(int nSlot) const
{
    return m_pictures.picture(nSlot - 1);
}

// Slots count from 1 here and from 0 in m_pictures: thumbnail(3) returns the one at index 2.
ZlxQLabel *ZlcObsCodesDetachedDlg::thumbnail(int nSlot) const
{
    return m_pictures.thumbnail(nSlot - 1);
}

// ---- thumbnails -----------------------------------------------------------

void ZlcObsCodesDetachedDlg::OnPicture1Clicked() { m_pictures.markOnly(0); }
void ZlcObsCodesDetachedDlg::OnPicture2Clicked() { m_pictures.markOnly(1); }
void ZlcObsCodesDetachedDlg::OnPicture3Clicked() { m_pictures.markOnly(2); }

void ZlcObsCodesDetachedDlg::OnResizeEnds()
{
    // The timer is stopped so that one resize is handled once. The frames get their size before
    // the pictures are shown in them.
    m_pResizeTimer->stop();
    m_pictures.fitFrames();
    showPictures();
}

void ZlcObsCodesDetachedDlg::loadPictures()
{
    // Cleared first, so a failed query or a code without a row shows empty frames and not the
    // pictures of the code selected before.
    m_pictures.clear();
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT P1Data, P2Data, P3Data FROM Units_Pictures WHERE HwID = :HwID "
                                 "AND ObservCode = :Code")
                  + ObsCodes::auditCondition(m_bDoubleAuditing, false));
    query.bindValue(QStringLiteral(":HwID"), m_sHwId);
    query.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    if (query.exec())
        m_pictures.read(query);
    showPictures();
}

void ZlcObsCodesDetachedDlg::showPictures()
{
    m_pictures.show();
}

void ZlcObsCodesDetachedDlg::deleteCodePictures()
{
    // The whole row goes, with all three pictures, but only for the selected code.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("DELETE FROM Units_Pictures WHERE HwID = :HwID AND ObservCode = :Code")
                  + ObsCodes::auditCondition(m_bDoubleAuditing, false));
    query.bindValue(QStringLiteral(":HwID"), m_sHwId);
    query.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    query.exec();
}

void ZlcObsCodesDetachedDlg::savePicture(int nSlot)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // Slots count from 0 while the columns start at P1Data, so slot 2 is written to P3Data. An
    // UPDATE adds no row: without one for this code nothing is stored, which is why
    // ensurePictureRow precedes polling.
    query.prepare(QStringLiteral("UPDATE Units_Pictures SET P%1Data = :Data WHERE HwID = :HwID and ObservCode = "
                                 ":ObservCode")
                      .arg(nSlot + 1)
                  + ObsCodes::auditCondition(m_bDoubleAuditing, false));
    query.bindValue(QStringLiteral(":Data"), QString::fromLatin1(m_pictures.picture(nSlot)));
    query.bindValue(QStringLiteral(":HwID"), m_sHwId);
    query.bindValue(QStringLiteral(":ObservCode"), m_sSelectedCode);
    query.exec();
    // Reading the row back makes the thumbnails show what is stored, even when the update failed.
    loadPictures();
}

void ZlcObsCodesDetachedDlg::OnRemovePic()
{
    const int nChosen = m_pictures.selectedWithPicture();
    if (nChosen < 0) {
        QMessageBox::information(this, tr("Stalwen Manager"), tr("Please select a valid picture"));
        return;
    }
    // The slot is emptied in memory first, because savePicture takes its data from there.
    m_pictures.setPicture(nChosen, QByteArray());
    savePicture(nChosen);
    // savePicture has reloaded the row by now, so this tests the stored state. A row that has lost
    // its last picture is deleted.
    if (m_pictures.isEmpty())
        deleteCodePictures();
}

void ZlcObsCodesDetachedDlg::OnRemoveAllPics()
{
    deleteCodePictures();
    m_pictures.clear();
    m_pictures.clearSelection();
    loadPictures();
}

// ---- phone capture --------------------------------------------------------

void ZlcObsCodesDetachedDlg::OnCaptureToggle()
{
    if (m_bCapturing) {
        stopCapture();
        updateControls();
        return;
    }
    const quint64 nCaptureId = PhoneCapture::open(m_sHwId);
    // An id of 0 leaves the label as it was; polling starts all the same.
    if (nCaptureId != 0)
        lbl_CaptIDVal->setText(QString::number(nCaptureId));
    // The row has to exist before the first poll, as saving a picture only updates.
    ensurePictureRow();
    m_pPollTimer->start(kPollInterval);
    m_bCapturing = true;
    updateControls();
}

void ZlcObsCodesDetachedDlg::ensurePictureRow()
{
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    QSqlQuery count(db);
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures WHERE HwID = :HwID AND ObservCode = :Code")
                  + ObsCodes::auditCondition(m_bDoubleAuditing, false));
    count.bindValue(QStringLiteral(":HwID"), m_sHwId);
    count.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    // A failed count is treated like an existing row, so a row is inserted only when it is known
    // that there is none.
    if (!count.exec() || !count.next() || count.value(0).toInt() != 0)
        return;
    QSqlQuery insert(db);
    // Empty strings rather than NULL let the length test in OnSave recognise a row that never got
    // a picture.
    insert.prepare(QStringLiteral("INSERT Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
                                  "VALUES (0, :HwID, :Code, '', '', '')"));
    insert.bindValue(QStringLiteral(":HwID"), m_sHwId);
    insert.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    // Only a successful insert is noted. A row found above belongs to an earlier run and must
    // survive Cancel.
    if (insert.exec() && !m_lCreatedRows.contains(m_sSelectedCode))
        m_lCreatedRows << m_sSelectedCode;
}

QByteArray ZlcObsCodesDetachedDlg::capturedPicture(int nSlot) const
{
    // PhoneCapture counts its pictures from 1, the slots here from 0.
    return PhoneCapture::picture(m_sHwId, nSlot + 1);
}

void ZlcObsCodesDetachedDlg::OnPicsTimerTimeout()
{
    QByteArray read[kSlots];
    for (int nSlot = 0; nSlot < kSlots; ++nSlot)
        read[nSlot] = capturedPicture(nSlot);
    void (ZlcObsCodesDetachedDlg::*const save[kSlots])() = {&ZlcObsCodesDetachedDlg::savePicture1,
                                                            &ZlcObsCodesDetachedDlg::savePicture2,
                                                            &ZlcObsCodesDetachedDlg::savePicture3};
    // Each slot is saved before the next is taken, since savePicture reloads m_pictures from the
    // table. Taking all three first would let the first save overwrite the other two in memory.
    for (int nSlot = 0; nSlot < kSlots; ++nSlot)
        if (m_pictures.takeCapture(nSlot, read[nSlot]))
            (this->*save[nSlot])();
}

void ZlcObsCodesDetachedDlg::stopCapture()
{
    // Without a running capture this does nothing, so Save and Cancel can call it unconditionally.
    if (!m_bCapturing)
        return;
    m_pPollTimer->stop();
    PhoneCapture::close(m_sHwId);
    m_bCapturing = false;
}

// ---- rows settled by Save and Cancel --------------------------------------

bool ZlcObsCodesDetachedDlg::deletePicturesOfRemovedCodes()
{
    // True means that the save may go on, also when there is nothing to delete. A device that came
    // without codes cannot have lost any.
    if (m_sInitialCodes.isEmpty())
        return true;
    // With the initial codes "A1 B2" and A1 and C3 now listed, only B2 is removed; the new C3
    // plays no part.
    const QStringList lRemoved = ObsCodeLists::removedCodes(m_sInitialCodes, listedCodes());
    if (lRemoved.isEmpty())
        return true;
    // One condition serves the count and the delete, so the rows counted are the rows that would
    // go.
    const QString sCondition =
        QStringLiteral("WHERE ObservCode IN (%1) AND UnitID = 0 AND HwID = :HwID")
            .arg(ObsCodeLists::codePlaceholders(lRemoved))
        + ObsCodes::auditCondition(m_bDoubleAuditing, false);
    // Each query needs its own bindings, and the lambda gives both the same values.
    auto bindAll = [&](QSqlQuery &query) {
        query.bindValue(QStringLiteral(":HwID"), m_sHwId);
        ObsCodeLists::bindCodes(query, lRemoved);
    };
    QSqlQuery count(ZlcGlobal::sharedDatabase());
    count.prepare(QStringLiteral("SELECT Count(*) FROM Units_Pictures ") + sCondition);
    bindAll(count);
    QSqlQuery remove(ZlcGlobal::sharedDatabase());
    remove.prepare(QStringLiteral("DELETE FROM Units_Pictures ") + sCondition);
    bindAll(remove);
    return ObsCodeLists::confirmRemovedCodePictures(this, count, remove);
}

// Only the rows this run inserted go: an earlier accepted run's pictures of
// the same device stay, with whatever this run captured into them.
void ZlcObsCodesDetachedDlg::discardPending()
{
    if (m_lCreatedRows.isEmpty())
        return;
    QSqlQuery discard(ZlcGlobal::sharedDatabase());
    discard.prepare(QStringLiteral("DELETE FROM Units_Pictures WHERE HwID = :HwID AND UnitID = 0 AND ObservCode IN (%1)")
                        .arg(ObsCodeLists::codePlaceholders(m_lCreatedRows)));
    discard.bindValue(QStringLiteral(":HwID"), m_sHwId);
    // Binds the same list that produced the placeholders, so each one gets its code.
    ObsCodeLists::bindCodes(discard, m_lCreatedRows);
    discard.exec();
}
