/*
 * Sends a picture's bytes to an external editor through a temporary file and polls that file until
 * its modification time changes. edit() writes the file, notes its time stamp and starts the
 * slot's timer. On a later tick watch() finds a different stamp, stops the timer, reads and
 * removes the file and emits edited() or rejected(). The record in m_slots ties the two together.
 */
#include "defects/zlcpictureeditcycle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>

#include "core/zlcglobal.h"
#include "defects/pixmapfromdata.h"
#include "defects/zlcoptionsdlg.h"
#include "platform/zlcsettings.h"

namespace {
const char kEditorKey[] = "PictureEditor/Name";
const char kDefaultEditor[] = "xdg-open";
} // namespace

ZlcPictureEditCycle::ZlcPictureEditCycle(QObject *pParent)
    : QObject(pParent),
      m_sEditor(ZlcSettings::value(QLatin1String(kEditorKey), QLatin1String(kDefaultEditor)).toString()),
      m_sFolder(QDir::tempPath() + QStringLiteral("/ZLBMTemp"))
{
}

ZlcPictureEditCycle::~ZlcPictureEditCycle()
{
    // The timers are children of this object and go with it; only the files have to be removed by
    // hand.
    for (const Slot &slot : qAsConst(m_slots))
        if (!slot.sFile.isEmpty())
            QFile::remove(slot.sFile);
}

bool ZlcPictureEditCycle::edit(QWidget *pParent, int nSlot, const QByteArray &baFile)
{
    // A name chosen in the options takes effect for the next view.
    if (m_sEditor.isEmpty()) {
        QMessageBox::information(pParent, tr("Stalwen Manager"), tr("Default Picture Editor is not set !"));
        ZlcOptionsDlg options(nullptr);
        options.exec();
        return false;
    }
    if (baFile.isEmpty()) {
        QMessageBox::information(pParent, tr("Stalwen Manager"), tr("No picture data to edit !"));
        return false;
    }
    Slot &slot = m_slots[nSlot];
    if (slot.sFile.isEmpty()) {
        QDir().mkpath(m_sFolder);
        QTemporaryFile file(m_sFolder + QStringLiteral("/Picture%1-XXXXXX.jpg").arg(nSlot));
        // The file must outlive this local object, which only serves to find a unique name; the
        // slot keeps that name for its later edits.
        file.setAutoRemove(false);
        if (!file.open())
            return false;
        slot.sFile = file.fileName();
    }
    QFile file(slot.sFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(baFile);
    file.close();
    // Read after close(), so that watch() does not take the write above for a save by the editor.
    slot.stamp = QFileInfo(slot.sFile).lastModified();
    if (!slot.pWatch) {
        slot.pWatch = new QTimer(this);
        slot.pWatch->setInterval(kWatchInterval);
        // The timer is made once per slot and reused, so the slot number is captured by value.
        connect(slot.pWatch, &QTimer::timeout, this, [this, nSlot] { watch(nSlot); });
    }
    QProcess::startDetached(m_sEditor, {slot.sFile});
    slot.pWatch->start();
    return true;
}

void ZlcPictureEditCycle::watch(int nSlot)
{
    Slot &slot = m_slots[nSlot];
    const QFileInfo info(slot.sFile);
    // A deleted file is never taken for a save.
    if (!info.exists() || info.lastModified() == slot.stamp)
        return;
    slot.pWatch->stop();
    QFile file(slot.sFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray baEdited = file.readAll();
    file.close();
    QFile::remove(slot.sFile);
    const QPixmap picture = pixmapFromData(baEdited);
    if (picture.isNull())
        emit rejected(nSlot);
    else
        emit edited(nSlot, baEdited, picture);
}
