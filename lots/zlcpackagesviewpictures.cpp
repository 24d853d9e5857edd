// The four package pictures beside the grids: shown from the package row,
// rescaled after resizes, and edited in the external picture editor, whose
// saved file goes back into the package the picture came from.
#include "lots/zlcpackagesview.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include "core/storedpicture.h"
#include "core/zlcglobal.h"
#include "bounded/boundedimage.h"
#include "defects/zlcpictureeditcycle.h"
#include "widgets/zlxqlabel.h"
#include "platform/zlcsettings.h"

namespace {

const char kShowPicturesKey[] = "PackageShowPictures";
const char kNoPicture[] = ":/pics/nopicture.png";
const int kResizeDelay = 50;

// Passing false keeps Qt from opening a closed connection here; a query on it then fails in exec()
// instead.
QSqlDatabase database()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}

} // namespace

// Slots are counted from 1 for callers and from 0 in m_slots, so slot 1 reads m_slots[0]. Slot 0
// or one above kPictureSlots gives null.
ZlxQLabel *ZlcPackagesView::pictureLabel(int nSlot) const
{
    return nSlot >= 1 && nSlot <= kPictureSlots ? m_slots[nSlot - 1].pLabel : nullptr;
}

// This is the picture before it was scaled to the label. A slot out of range gives a null pixmap,
// as does one whose picture could not be decoded.
QPixmap ZlcPackagesView::picture(int nSlot) const
{
    return nSlot >= 1 && nSlot <= kPictureSlots ? m_slots[nSlot - 1].full : QPixmap();
}

// The edit cycle exists only once setupPictureLabels() has run; before that the name is empty. The
// slot number is passed on counted from 1.
QString ZlcPackagesView::pictureTempFile(int nSlot) const
{
    return m_pEditCycle ? m_pEditCycle->tempFile(nSlot) : QString();
}

// ---- set-up ---------------------------------------------------------------

void ZlcPackagesView::setupPictureLabels()
{
    m_pEditCycle = new ZlcPictureEditCycle(this);
    connect(m_pEditCycle, &ZlcPictureEditCycle::edited, this, &ZlcPackagesView::storeEditedPicture);
    for (int nSlot = 0; nSlot < kPictureSlots; ++nSlot) {
        PictureSlot &slot = m_slots[nSlot];
        // The label becomes a child of its frame label, which must therefore exist before this
        // runs. fitPictureLabels() later stretches it over that parent.
        slot.pLabel = new ZlxQLabel(slot.pFrameLabel);
        slot.pLabel->setObjectName(QStringLiteral("lbl_Pic%1").arg(nSlot + 1));
        slot.pLabel->setAlignment(Qt::AlignCenter);
        slot.pLabel->setToolTip(tr("Double click to edit "));
        slot.pLabel->setStyleSheet(QStringLiteral(
            "TovikQLabel QToolTip { color: white; background-color: #007EFE; font: bold 12px; border: none; }"));
        slot.bytes.clear();
        slot.full = QPixmap();
    }
    fitPictureLabels();
    frm_Pictures->setVisible(m_bShowPictures);

    m_pResizeTimer = new QTimer(this);
    m_pResizeTimer->setSingleShot(true);
    connect(m_pResizeTimer, &QTimer::timeout, this, &ZlcPackagesView::OnResizeEnds);
}

void ZlcPackagesView::saveShowPictures()
{
    ZlcSettings::setValue(QLatin1String(kShowPicturesKey), m_bShowPictures);
}

void ZlcPackagesView::fitPictureLabels()
{
    // Coordinates are relative to the parent frame label, so 0, 0 with the parent's size covers it
    // exactly.
    for (PictureSlot &slot : m_slots)
        slot.pLabel->setGeometry(0, 0, slot.pFrameLabel->width(), slot.pFrameLabel->height());
}

// ---- showing --------------------------------------------------------------

void ZlcPackagesView::loadPictures()
{
    // While the pictures are hidden no query is run and the slots keep what they held.
    // OnShowPictures(true) calls this again, which fetches the pictures of the package that is
    // current by then.
    if (!m_bShowPictures)
        return;
    // Slots are emptied before the query, so a failed query or a missing row ends in the "no
    // picture" image and not in the previous package's pictures.
    for (PictureSlot &slot : m_slots) {
        slot.bytes.clear();
        slot.full = QPixmap();
    }
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT P1Data, P2Data, P3Data, P4Data FROM Units_Packaging WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), m_nCurrentPackage);
    if (query.exec() && query.next())
        for (int nSlot = 0; nSlot < kPictureSlots; ++nSlot)
            m_slots[nSlot].bytes = unpackStoredPicture(query.value(nSlot).toByteArray());
    drawPictures();
    OnUnselectAllPictures();
}

// Drawing starts from the bytes kept in the slots, so a resize needs no database access.
void ZlcPackagesView::drawPictures()
{
    for (int nSlot = 0; nSlot < kPictureSlots; ++nSlot) {
        const QByteArray &bytes = m_slots[nSlot].bytes;
        setPicture(nSlot, bytes.isEmpty() ? QPixmap(QLatin1String(kNoPicture)) : boundedPixmap(bytes));
    }
}

void ZlcPackagesView::setPicture(int nSlot, const QPixmap &picture)
{
    PictureSlot &slot = m_slots[nSlot];
    // The slot takes the new picture even when it is null, so picture() reports null although the
    // label still shows the earlier image.
    slot.full = picture;
    // An undecodable picture leaves the previous one on screen.
    if (picture.isNull())
        return;
    // The picture fits inside the label less 2 pixels each way with its proportions kept: in a 202
    // by 152 label the box is 200 by 150, and an 800 by 400 picture becomes 200 by 100.
    slot.pLabel->setPixmap(picture.scaled(slot.pLabel->width() - 2, slot.pLabel->height() - 2, Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
}

void ZlcPackagesView::OnShowPictures(bool toggleOn)
{
    m_bShowPictures = toggleOn;
    if (!toggleOn) {
        frm_Pictures->hide();
        return;
    }
    frm_Pictures->show();
    // Pending events are handled so that the layout can give the newly shown frames their real
    // sizes. Without this, fitPictureLabels() could measure stale ones.
    QApplication::processEvents();
    fitPictureLabels();
    loadPictures();
}

void ZlcPackagesView::OnUpdatePictureView()
{
    OnShowPictures(m_bShowPictures);
}

void ZlcPackagesView::resizeEvent(QResizeEvent *pEvent)
{
    // Resize events can arrive before setupPictureLabels() has created the timer, hence the test.
    // Each start() restarts the delay, so events at 0, 20 and 40 ms lead to one redraw at about 90
    // ms.
    if (m_pResizeTimer)
        m_pResizeTimer->start(kResizeDelay);
    QWidget::resizeEvent(pEvent);
}

void ZlcPackagesView::OnSplitterMove()
{
    m_pResizeTimer->start(kResizeDelay);
}

void ZlcPackagesView::OnResizeEnds()
{
    // Labels are fitted first because setPicture() scales to the label's size.
    fitPictureLabels();
    drawPictures();
}

// ---- marking --------------------------------------------------------------

void ZlcPackagesView::markOnly(int nSlot)
{
    // This only clears the other labels; the mark on nSlot itself is left untouched.
    for (int nOther = 0; nOther < kPictureSlots; ++nOther)
        if (nOther != nSlot)
            m_slots[nOther].pLabel->clearSelection();
}

void ZlcPackagesView::OnUnselectAllPictures()
{
    for (PictureSlot &slot : m_slots)
        slot.pLabel->clearSelection();
}

void ZlcPackagesView::OnPicture1Clicked() { markOnly(0); }
void ZlcPackagesView::OnPicture2Clicked() { markOnly(1); }
void ZlcPackagesView::OnPicture3Clicked() { markOnly(2); }
void ZlcPackagesView::OnPicture4Clicked() { markOnly(3); }

// ---- edit cycle -----------------------------------------------------------

void ZlcPackagesView::editPicture(int nSlot)
{
    PictureSlot &slot = m_slots[nSlot];
    // The edit cycle counts slots from 1. The package is noted only when the edit starts, so a
    // refused start does not redirect an earlier edit of this slot to another package.
    if (m_pEditCycle->edit(this, nSlot + 1, slot.bytes))
        slot.nEditedPackage = m_nCurrentPackage;
}

void ZlcPackagesView::OnPicture1DoubleClicked() { editPicture(0); }
void ZlcPackagesView::OnPicture2DoubleClicked() { editPicture(1); }
void ZlcPackagesView::OnPicture3DoubleClicked() { editPicture(2); }
void ZlcPackagesView::OnPicture4DoubleClicked() { editPicture(3); }

void ZlcPackagesView::storeEditedPicture(int nEditSlot, const QByteArray &baFile, const QPixmap &picture)
{
    if (nEditSlot < 1 || nEditSlot > kPictureSlots)
        return;
    const int nSlot = nEditSlot - 1;
    PictureSlot &slot = m_slots[nSlot];
    // The user may have moved on to another package meanwhile; its pictures
    // stay as they are on screen.
    if (slot.nEditedPackage == m_nCurrentPackage) {
        slot.bytes = baFile;
        setPicture(nSlot, picture);
    }
    QSqlQuery query(database());
    // A column name cannot be bound as a value, so the slot number, checked above, is put into the
    // text. Slot 2 gives "SET P2Data=:Picture2", as arg() replaces both places at once.
    query.prepare(QStringLiteral("UPDATE Units_Packaging SET P%1Data=:Picture%1 WHERE ID=:ID ").arg(nEditSlot));
    query.bindValue(QStringLiteral(":ID"), slot.nEditedPackage);
    // The row gets the picture packed as JPEG, while the slot keeps the file's own bytes;
    // loadPictures() unpacks the stored form when it reads the row.
    query.bindValue(QStringLiteral(":Picture%1").arg(nEditSlot), packJpegPicture(picture));
    query.exec();
}
