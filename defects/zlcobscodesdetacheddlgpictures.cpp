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

#include "app/sqlerrortext.h"
#include "app/storedpicture.h"
#include "app/zlcglobal.h"
#include "defects/obscodes.h"
#include "defects/phonecapture.h"
#include "defects/pixmapfromdata.h"
#include "widgets/zlxqlabel.h"

QByteArray ZlcObsCodesDetachedDlg::storedPicture(int nSlot) const
{
    return nSlot >= 1 && nSlot <= kSlots ? m_pictures[nSlot - 1] : QByteArray();
}

ZlxQLabel *ZlcObsCodesDetachedDlg::thumbnail(int nSlot) const
{
    return nSlot >= 1 && nSlot <= kSlots ? m_pThumbnails[nSlot - 1] : nullptr;
}

// ---- thumbnails -----------------------------------------------------------

void ZlcObsCodesDetachedDlg::markOnly(int nSlot)
{
    for (int nOther = 0; nOther < kSlots; ++nOther)
        if (nOther != nSlot)
            m_pThumbnails[nOther]->clearSelection();
}

void ZlcObsCodesDetachedDlg::OnPicture1Clicked() { markOnly(0); }
void ZlcObsCodesDetachedDlg::OnPicture2Clicked() { markOnly(1); }
void ZlcObsCodesDetachedDlg::OnPicture3Clicked() { markOnly(2); }

void ZlcObsCodesDetachedDlg::OnResizeEnds()
{
    m_pResizeTimer->stop();
    for (int nSlot = 0; nSlot < kSlots; ++nSlot)
        m_pThumbnails[nSlot]->setGeometry(0, 0, m_pPlaceholders[nSlot]->width(), m_pPlaceholders[nSlot]->height());
    showPictures();
}

void ZlcObsCodesDetachedDlg::clearPictures()
{
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        m_pictures[nSlot].clear();
        m_pThumbnails[nSlot]->clearSelection();
    }
}

void ZlcObsCodesDetachedDlg::loadPictures()
{
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        m_pThumbnails[nSlot]->clear();
        m_pictures[nSlot].clear();
    }
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT P1Data, P2Data, P3Data FROM Units_Pictures WHERE HwID = :HwID "
                                 "AND ObservCode = :Code")
                  + ObsCodes::auditCondition(m_bDoubleAuditing, false));
    query.bindValue(QStringLiteral(":HwID"), m_sHwId);
    query.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    if (query.exec())
        while (query.next())
            for (int nSlot = 0; nSlot < kSlots; ++nSlot)
                m_pictures[nSlot] = query.value(nSlot).toByteArray();
    showPictures();
}

void ZlcObsCodesDetachedDlg::showPictures()
{
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        const QPixmap picture = pixmapFromData(unpackStoredPicture(m_pictures[nSlot]));
        if (picture.isNull())
            continue;
        ZlxQLabel *pThumb = m_pThumbnails[nSlot];
        pThumb->setPixmap(picture.scaled(pThumb->width() - 2, pThumb->height() - 2, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation));
    }
}

void ZlcObsCodesDetachedDlg::deleteCodePictures()
{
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
    query.prepare(QStringLiteral("UPDATE Units_Pictures SET P%1Data = :Data WHERE HwID = :HwID and ObservCode = "
                                 ":ObservCode")
                      .arg(nSlot + 1)
                  + ObsCodes::auditCondition(m_bDoubleAuditing, false));
    query.bindValue(QStringLiteral(":Data"), QString::fromLatin1(m_pictures[nSlot]));
    query.bindValue(QStringLiteral(":HwID"), m_sHwId);
    query.bindValue(QStringLiteral(":ObservCode"), m_sSelectedCode);
    query.exec();
    loadPictures();
}

void ZlcObsCodesDetachedDlg::OnRemovePic()
{
    int nChosen = -1;
    for (int nSlot = 0; nSlot < kSlots && nChosen < 0; ++nSlot)
        if (m_pThumbnails[nSlot]->isSelected() && !m_pictures[nSlot].isEmpty())
            nChosen = nSlot;
    if (nChosen < 0) {
        QMessageBox::information(this, tr("Stalwen Manager"), tr("Please select a valid picture"));
        return;
    }
    m_pictures[nChosen].clear();
    savePicture(nChosen);
    bool bAllEmpty = true;
    for (const QByteArray &baPicture : m_pictures)
        bAllEmpty = bAllEmpty && baPicture.isEmpty();
    if (bAllEmpty)
        deleteCodePictures();
}

void ZlcObsCodesDetachedDlg::OnRemoveAllPics()
{
    deleteCodePictures();
    clearPictures();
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
    if (nCaptureId != 0)
        lbl_CaptIDVal->setText(QString::number(nCaptureId));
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
    if (!count.exec() || !count.next() || count.value(0).toInt() != 0)
        return;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
                                  "VALUES (0, :HwID, :Code, '', '', '')"));
    insert.bindValue(QStringLiteral(":HwID"), m_sHwId);
    insert.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    if (insert.exec() && !m_lCreatedRows.contains(m_sSelectedCode))
        m_lCreatedRows << m_sSelectedCode;
}

QByteArray ZlcObsCodesDetachedDlg::capturedPicture(int nSlot) const
{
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
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        if (read[nSlot].isEmpty() || read[nSlot] == m_pictures[nSlot])
            continue;
        m_pictures[nSlot] = read[nSlot];
        (this->*save[nSlot])();
    }
}

void ZlcObsCodesDetachedDlg::stopCapture()
{
    if (!m_bCapturing)
        return;
    m_pPollTimer->stop();
    PhoneCapture::close(m_sHwId);
    m_bCapturing = false;
}

// ---- rows settled by Save and Cancel --------------------------------------

bool ZlcObsCodesDetachedDlg::deletePicturesOfRemovedCodes()
{
    if (m_sInitialCodes.isEmpty())
        return true;
    QStringList lRemoved = ObsCodes::splitCodes(m_sInitialCodes);
    for (const QString &sCode : listedCodes())
        lRemoved.removeOne(sCode);
    if (lRemoved.isEmpty())
        return true;
    QStringList lMarks;
    for (int n = 0; n < lRemoved.size(); ++n)
        lMarks << QStringLiteral(":Code%1").arg(n);
    const QString sCondition =
        QStringLiteral("WHERE ObservCode IN (%1) AND UnitID = 0 AND HwID = :HwID").arg(lMarks.join(QStringLiteral(", ")))
        + ObsCodes::auditCondition(m_bDoubleAuditing, false);
    auto bindAll = [&](QSqlQuery &query) {
        query.bindValue(QStringLiteral(":HwID"), m_sHwId);
        for (int n = 0; n < lRemoved.size(); ++n)
            query.bindValue(lMarks.at(n), lRemoved.at(n));
    };
    const QString sTitle = tr("Stalwen Manager");
    QSqlQuery count(ZlcGlobal::sharedDatabase());
    count.prepare(QStringLiteral("SELECT Count(*) FROM Units_Pictures ") + sCondition);
    bindAll(count);
    if (!count.exec() || !count.next()) {
        QMessageBox::information(this, sTitle, sqlErrorText(count.lastError()));
        return false;
    }
    if (count.value(0).toInt() == 0)
        return true;
    if (QMessageBox::question(this, sTitle,
                              tr("There are pictures in the database linked to the code(s) that have been removed. "
                                 "They will be deleted. Do you want to proceed?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    QSqlQuery remove(ZlcGlobal::sharedDatabase());
    remove.prepare(QStringLiteral("DELETE FROM Units_Pictures ") + sCondition);
    bindAll(remove);
    if (!remove.exec()) {
        QMessageBox::information(this, sTitle, sqlErrorText(remove.lastError()));
        return false;
    }
    return true;
}

// Only the rows this run inserted go: an earlier accepted run's pictures of
// the same device stay, with whatever this run captured into them.
void ZlcObsCodesDetachedDlg::discardPending()
{
    if (m_lCreatedRows.isEmpty())
        return;
    QStringList lMarks;
    for (int n = 0; n < m_lCreatedRows.size(); ++n)
        lMarks << QStringLiteral(":Code%1").arg(n);
    QSqlQuery discard(ZlcGlobal::sharedDatabase());
    discard.prepare(QStringLiteral("DELETE FROM Units_Pictures WHERE HwID = :HwID AND UnitID = 0 AND ObservCode IN (%1)")
                        .arg(lMarks.join(QStringLiteral(", "))));
    discard.bindValue(QStringLiteral(":HwID"), m_sHwId);
    for (int n = 0; n < m_lCreatedRows.size(); ++n)
        discard.bindValue(lMarks.at(n), m_lCreatedRows.at(n));
    discard.exec();
}
