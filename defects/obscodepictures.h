#pragma once

#include <QByteArray>

class QLabel;
class QSqlQuery;
class ZlxQLabel;

// The three pictures of the code that a codes editor has selected: the
// stored texts (as P1Data..P3Data hold them) and a selectable thumbnail of
// each inside its frame label. Reading and writing the rows stays with the
// editor; this keeps what is shown in step with what was read.
class ObsCodePictures
{
public:
    static constexpr int kSlots = 3;

    // One centred, selectable thumbnail the size of each frame label.
    void create(QLabel *const pFrames[kSlots]);

    // Slots count from 0; out of range gives null or empty.
    ZlxQLabel *thumbnail(int nSlot) const;
    QByteArray picture(int nSlot) const;
    void setPicture(int nSlot, const QByteArray &baPicture);
    bool isEmpty() const;

    // Empties the pictures and the thumbnails (selections stay).
    void clear();
    void clearSelection();
    // Keeps the selection of one thumbnail only.
    void markOnly(int nSlot);
    // The first selected thumbnail that shows a picture; -1 for none.
    int selectedWithPicture() const;

    // The first three columns of every row of an executed query; the last
    // row wins.
    void read(QSqlQuery &query);
    // Decodes each picture and shows it scaled into its thumbnail; one that
    // does not decode leaves its thumbnail as it is.
    void show();
    // After a resize: the thumbnails take their frames' size again.
    void fitFrames();
    // A picture the phone wrote into a slot: kept (true) when it is new.
    bool takeCapture(int nSlot, const QByteArray &baRead);

private:
    QLabel *m_pFrames[kSlots] = {};
    ZlxQLabel *m_pThumbs[kSlots] = {};
    QByteArray m_pictures[kSlots];
};
