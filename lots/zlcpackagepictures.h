#pragma once

#include <QByteArray>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QTimer;
class QWidget;
class ZlcPictureEditCycle;
class ZlxQLabel;

// The packages tab's four package pictures beside the grids: shown from the
// current package's row while the pictures are on, rescaled a moment after
// the last resize, and edited in the external picture editor, whose saved
// file goes back into the package the picture came from.
class ZlcPackagePictures : public QObject
{
    Q_OBJECT

public:
    static const int kSlots = 4;

    // pFrame holds the four frame labels the pictures sit on, in slot order;
    // currentPackage gives the package the tab shows whenever it is asked.
    ZlcPackagePictures(QWidget *pPane, QFrame *pFrame, QLabel *const (&frameLabels)[kSlots], bool bShown,
                       std::function<quint32()> currentPackage);

    bool isShown() const { return m_bShown; }
    // nSlot counts from 1 to 4; null outside.
    ZlxQLabel *pictureLabel(int nSlot) const;
    // The picture a slot holds at full size (null for none).
    QPixmap picture(int nSlot) const;
    // The temporary file of a slot's picture out in the editor, empty before.
    QString pictureTempFile(int nSlot) const;

    // Shows the pictures of the current package, and keeps showing them.
    void setShown(bool bShown);
    // Reads the current package's pictures when they are shown.
    void load();
    // A resize or a splitter move: the pictures are fitted once it settles.
    void scheduleRescale();

private:
    // One of the four pictures and its trip through the external editor.
    struct PictureSlot {
        QByteArray bytes;
        QPixmap full;
        // The package the picture in the editor came from.
        quint32 nEditedPackage = 0;
        QLabel *pFrameLabel = nullptr;
        ZlxQLabel *pLabel = nullptr;
    };

    void drawPictures();
    void setPicture(int nSlot, const QPixmap &picture);
    void fitPictureLabels();
    void markOnly(int nSlot);
    void unselectAll();
    void editPicture(int nSlot);
    void storeEditedPicture(int nEditSlot, const QByteArray &baFile, const QPixmap &picture);
    void OnResizeEnds();

    QWidget *m_pPane;
    QFrame *m_pFrame;
    bool m_bShown;
    std::function<quint32()> m_currentPackage;
    PictureSlot m_slots[kSlots];
    ZlcPictureEditCycle *m_pEditCycle = nullptr;
    QTimer *m_pResizeTimer = nullptr;
};
