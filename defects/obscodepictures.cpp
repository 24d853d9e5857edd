/*
 * Keeps three stored pictures and the thumbnails that show them, both indexed by the same slot.
 * create() has to run first, because the other methods use the thumbnails without a null test. A
 * newly selected code goes through clear(), read() and show(): read() only replaces the stored
 * bytes, and show() decodes them into the labels.
 */
#include "defects/obscodepictures.h"

#include <QLabel>
#include <QSqlQuery>
#include <QVariant>

#include "core/storedpicture.h"
#include "defects/pixmapfromdata.h"
#include "widgets/zlxqlabel.h"

void ObsCodePictures::create(QLabel *const pFrames[kSlots])
{
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        m_pFrames[nSlot] = pFrames[nSlot];
        m_pictures[nSlot].clear();
        // The frame is the parent, so Qt deletes the thumbnail along with it.
        auto *pThumb = new ZlxQLabel(pFrames[nSlot]);
        pThumb->setObjectName(QStringLiteral("thumb_Picture%1").arg(nSlot + 1));
        pThumb->setAlignment(Qt::AlignCenter);
        pThumb->setGeometry(0, 0, pFrames[nSlot]->width(), pFrames[nSlot]->height());
        pThumb->setSelectable(true);
        m_pThumbs[nSlot] = pThumb;
    }
}

ZlxQLabel *ObsCodePictures::thumbnail(int nSlot) const
{
    return nSlot >= 0 && nSlot < kSlots ? m_pThumbs[nSlot] : nullptr;
}

QByteArray ObsCodePictures::picture(int nSlot) const
{
    return nSlot >= 0 && nSlot < kSlots ? m_pictures[nSlot] : QByteArray();
}

void ObsCodePictures::setPicture(int nSlot, const QByteArray &baPicture)
{
    if (nSlot >= 0 && nSlot < kSlots)
        m_pictures[nSlot] = baPicture;
}

bool ObsCodePictures::isEmpty() const
{
    for (const QByteArray &baPicture : m_pictures)
        if (!baPicture.isEmpty())
            return false;
    return true;
}

void ObsCodePictures::clear()
{
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        m_pThumbs[nSlot]->clear();
        m_pictures[nSlot].clear();
    }
}

void ObsCodePictures::clearSelection()
{
    for (ZlxQLabel *pThumb : m_pThumbs)
        pThumb->clearSelection();
}

// A slot outside 0 to 2 matches no thumbnail, so all three lose their selection.
void ObsCodePictures::markOnly(int nSlot)
{
    for (int nOther = 0; nOther < kSlots; ++nOther)
        if (nOther != nSlot)
            m_pThumbs[nOther]->clearSelection();
}

int ObsCodePictures::selectedWithPicture() const
{
    for (int nSlot = 0; nSlot < kSlots; ++nSlot)
        if (m_pThumbs[nSlot]->isSelected() && !m_pictures[nSlot].isEmpty())
            return nSlot;
    return -1;
}

void ObsCodePictures::read(QSqlQuery &query)
{
    // A query without rows leaves the previous pictures in place, hence the need for clear()
    // beforehand.
    while (query.next())
        for (int nSlot = 0; nSlot < kSlots; ++nSlot)
            m_pictures[nSlot] = query.value(nSlot).toByteArray();
}

void ObsCodePictures::show()
{
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        const QPixmap picture = pixmapFromData(unpackStoredPicture(m_pictures[nSlot]));
        // An empty slot also ends here and keeps its old pixmap unless clear() ran before.
        if (picture.isNull())
            continue;
        ZlxQLabel *pThumb = m_pThumbs[nSlot];
        // Two pixels less each way, with proportions kept: a 200 x 100 picture in a 102 x 82
        // thumbnail is fitted into 100 x 80 and becomes 100 x 50.
        pThumb->setPixmap(picture.scaled(pThumb->width() - 2, pThumb->height() - 2, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation));
    }
}

// Changes the geometry only; show() is what scales the pictures to the new size.
void ObsCodePictures::fitFrames()
{
    for (int nSlot = 0; nSlot < kSlots; ++nSlot)
        m_pThumbs[nSlot]->setGeometry(0, 0, m_pFrames[nSlot]->width(), m_pFrames[nSlot]->height());
}

bool ObsCodePictures::takeCapture(int nSlot, const QByteArray &baRead)
{
    // Reading the same bytes again gives false, so a caller that asks repeatedly sees each capture
    // as new just once.
    if (nSlot < 0 || nSlot >= kSlots || baRead.isEmpty() || baRead == m_pictures[nSlot])
        return false;
    m_pictures[nSlot] = baRead;
    return true;
}
