/*
 * Shows the pictures of the current package from its Units_Packaging row, scaled into a frame of
 * labels, and writes a picture back after the user has edited it. Each slot keeps the unpacked
 * bytes, from which the picture is drawn again after a resize without another query, and the
 * full-size pixmap. Slots count from 0 inside the class but from 1 in the public getters, the edit
 * cycle and the column names. An edit may end after the user has moved to another package, so each
 * slot remembers the package it was started for.
 */
#include "lots/zlcpackagepictures.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <utility>

#include "bounded/boundedimage.h"
#include "core/storedpicture.h"
#include "core/zlcglobal.h"
#include "defects/zlcpictureeditcycle.h"
#include "widgets/zlxqlabel.h"

namespace {

const char kNoPicture[] = ":/pics/nopicture.png";
const int kResizeDelay = 50;

// The false keeps Qt from opening a closed connection here; a query on it then simply fails.
QSqlDatabase database()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}

} // namespace

// Taking the labels as a reference to an array of kSlots lets the compiler refuse an array of
// another length. The pane becomes the parent and so deletes this object.
ZlcPackagePictures::ZlcPackagePictures(QWidget *pPane, QFrame *pFrame, QLabel *const (&frameLabels)[kSlots],
                                       bool bShown, std::function<quint32()> currentPackage)
    : QObject(pPane), m_pPane(pPane), m_pFrame(pFrame), m_bShown(bShown), m_currentPackage(std::move(currentPackage))
{
    m_pEditCycle = new ZlcPictureEditCycle(this);
    connect(m_pEditCycle, &ZlcPictureEditCycle::edited, this, &ZlcPackagePictures::storeEditedPicture);
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        PictureSlot &slot = m_slots[nSlot];
        slot.pFrameLabel = frameLabels[nSlot];
        slot.pLabel = new ZlxQLabel(slot.pFrameLabel);
        slot.pLabel->setObjectName(QStringLiteral("lbl_Pic%1").arg(nSlot + 1));
        slot.pLabel->setAlignment(Qt::AlignCenter);
        slot.pLabel->setToolTip(tr("Double click to edit "));
        slot.pLabel->setStyleSheet(QStringLiteral(
            "TovikQLabel QToolTip { color: white; background-color: #007EFE; font: bold 12px; border: none; }"));
        // nSlot is captured by value, as the loop variable is gone by the time a click arrives.
        connect(slot.pLabel, &ZlxQLabel::clicked, this, [this, nSlot] { markOnly(nSlot); });
        connect(slot.pLabel, &ZlxQLabel::doubleClicked, this, [this, nSlot] { editPicture(nSlot); });
    }
    fitPictureLabels();
    m_pFrame->setVisible(m_bShown);

    m_pResizeTimer = new QTimer(this);
    m_pResizeTimer->setSingleShot(true);
    connect(m_pResizeTimer, &QTimer::timeout, this, &ZlcPackagePictures::OnResizeEnds);
}

// Counts from 1; a number outside 1 to kSlots gives null.
ZlxQLabel *ZlcPackagePictures::pictureLabel(int nSlot) const
{
    return nSlot >= 1 && nSlot <= kSlots ? m_slots[nSlot - 1].pLabel : nullptr;
}

QPixmap ZlcPackagePictures::picture(int nSlot) const
{
    return nSlot >= 1 && nSlot <= kSlots ? m_slots[nSlot - 1].full : QPixmap();
}

QString ZlcPackagePictures::pictureTempFile(int nSlot) const
{
    return m_pEditCycle->tempFile(nSlot);
}

void ZlcPackagePictures::fitPictureLabels()
{
    for (PictureSlot &slot : m_slots)
        slot.pLabel->setGeometry(0, 0, slot.pFrameLabel->width(), slot.pFrameLabel->height());
}

// ---- showing --------------------------------------------------------------

void ZlcPackagePictures::load()
{
    // While the frame is hidden nothing is read; setShown loads the current package when it
    // appears.
    if (!m_bShown)
        return;
    // Emptied before the query, so a missing row or a failed query ends in the placeholder
    // picture, not in the previous package's pictures.
    for (PictureSlot &slot : m_slots) {
        slot.bytes.clear();
        slot.full = QPixmap();
    }
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT P1Data, P2Data, P3Data, P4Data FROM Units_Packaging WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), m_currentPackage());
    if (query.exec() && query.next())
        for (int nSlot = 0; nSlot < kSlots; ++nSlot)
            m_slots[nSlot].bytes = unpackStoredPicture(query.value(nSlot).toByteArray());
    drawPictures();
    unselectAll();
}

void ZlcPackagePictures::drawPictures()
{
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        const QByteArray &bytes = m_slots[nSlot].bytes;
        setPicture(nSlot, bytes.isEmpty() ? QPixmap(QLatin1String(kNoPicture)) : boundedPixmap(bytes));
    }
}

void ZlcPackagePictures::setPicture(int nSlot, const QPixmap &picture)
{
    PictureSlot &slot = m_slots[nSlot];
    // Set even when the picture is null, so picture() can return a null pixmap while the label
    // still shows an older one.
    slot.full = picture;
    // An undecodable picture leaves the previous one on screen.
    if (picture.isNull())
        return;
    // Scaled to fit with its proportions kept: in a label of 102 by 82 a square picture becomes 80
    // by 80.
    slot.pLabel->setPixmap(picture.scaled(slot.pLabel->width() - 2, slot.pLabel->height() - 2, Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
}

void ZlcPackagePictures::setShown(bool bShown)
{
    m_bShown = bShown;
    if (!bShown) {
        m_pFrame->hide();
        return;
    }
    m_pFrame->show();
    // Lets the pending layout work run, so the frame labels have their real sizes before the
    // pictures are fitted to them.
    QApplication::processEvents();
    fitPictureLabels();
    load();
}

void ZlcPackagePictures::scheduleRescale()
{
    // Starting a running timer restarts it, so a drag of many resize events leads to one redraw,
    // 50 ms after the last.
    m_pResizeTimer->start(kResizeDelay);
}

void ZlcPackagePictures::OnResizeEnds()
{
    fitPictureLabels();
    drawPictures();
}

// ---- marking --------------------------------------------------------------

void ZlcPackagePictures::markOnly(int nSlot)
{
    for (int nOther = 0; nOther < kSlots; ++nOther)
        if (nOther != nSlot)
            m_slots[nOther].pLabel->clearSelection();
}

void ZlcPackagePictures::unselectAll()
{
    for (PictureSlot &slot : m_slots)
        slot.pLabel->clearSelection();
}

// ---- edit cycle -----------------------------------------------------------

void ZlcPackagePictures::editPicture(int nSlot)
{
    PictureSlot &slot = m_slots[nSlot];
    // The package is noted only if the edit started. storeEditedPicture uses it both for the row
    // to update and to decide whether the screen may change.
    if (m_pEditCycle->edit(m_pPane, nSlot + 1, slot.bytes))
        slot.nEditedPackage = m_currentPackage();
}

void ZlcPackagePictures::storeEditedPicture(int nEditSlot, const QByteArray &baFile, const QPixmap &picture)
{
    if (nEditSlot < 1 || nEditSlot > kSlots)
        return;
    const int nSlot = nEditSlot - 1;
    PictureSlot &slot = m_slots[nSlot];
    // The user may have moved on to another package meanwhile; its pictures
    // stay as they are on screen.
    if (slot.nEditedPackage == m_currentPackage()) {
        slot.bytes = baFile;
        setPicture(nSlot, picture);
    }
    QSqlQuery query(database());
    // A column name cannot be a bound value, so the number is put into the text; the range check
    // above limits it. Slot 3 gives "P3Data=:Picture3".
    query.prepare(QStringLiteral("UPDATE Units_Packaging SET P%1Data=:Picture%1 WHERE ID=:ID ").arg(nEditSlot));
    // The row is the package the edit began on, which need not be the current one.
    query.bindValue(QStringLiteral(":ID"), slot.nEditedPackage);
    query.bindValue(QStringLiteral(":Picture%1").arg(nEditSlot), packJpegPicture(picture));
    query.exec();
}
