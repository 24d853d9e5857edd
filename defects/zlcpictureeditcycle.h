#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>

class QTimer;
class QWidget;

// One picture edited in the external picture editor: the picture's bytes go
// to a temporary file of this object's own, the editor is started on it, the
// file is watched, and when the editor has saved it the new picture comes
// back through edited(). Several slots (numbered by the caller) can be out
// for editing at once.
class ZlcPictureEditCycle : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWatchInterval = 1000;

    explicit ZlcPictureEditCycle(QObject *pParent = nullptr);
    ~ZlcPictureEditCycle() override;

    // The editor program as read at construction ("PictureEditor/Name").
    QString editorName() const { return m_sEditor; }
    // The temporary file of a slot, empty before its first edit.
    QString tempFile(int nSlot) const { return m_slots.value(nSlot).sFile; }

    // Starts editing; false (after telling the user) when no editor is set,
    // which also opens the options, or when there is no picture.
    bool edit(QWidget *pParent, int nSlot, const QByteArray &baFile);

signals:
    // The editor saved a picture that decodes; the file is gone.
    void edited(int nSlot, const QByteArray &baFile, const QPixmap &picture);
    // The editor saved something that is not a picture; nothing changes.
    void rejected(int nSlot);

private:
    struct Slot {
        QString sFile;
        QDateTime stamp;
        QTimer *pWatch = nullptr;
    };
    void watch(int nSlot);

    QString m_sEditor;
    QString m_sFolder;
    QMap<int, Slot> m_slots;
};
