// The four package pictures beside the grids: shown from the package row,
// rescaled after resizes, and edited in the external picture editor, whose
// saved file goes back into the package the picture came from.
#include "lots/zlcpackagesview.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include "app/storedpicture.h"
#include "app/zlcoptionsdlg.h"
#include "app/zlcglobal.h"
#include "defects/pixmapfromdata.h"
#include "widgets/zlxqlabel.h"

namespace {

const char kShowPicturesKey[] = "PackageShowPictures";
const char kEditorKey[] = "PictureEditor/Name";
const char kDefaultEditor[] = "xdg-open";
const char kNoPicture[] = ":/pics/nopicture.png";
const int kWatchInterval = 1000;
const int kResizeDelay = 50;

QSqlDatabase database()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}

QByteArray unpackPicture(const QVariant &stored)
{
    return unpackStoredPicture(stored.toByteArray());
}

QString packPicture(const QPixmap &picture)
{
    QByteArray baJpeg;
    QBuffer buffer(&baJpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return QString::fromLatin1(qCompress(baJpeg).toHex());
}

} // namespace

ZlxQLabel *ZlcPackagesView::pictureLabel(int nSlot) const
{
    return nSlot >= 1 && nSlot <= kPictureSlots ? m_slots[nSlot - 1].pLabel : nullptr;
}

QPixmap ZlcPackagesView::picture(int nSlot) const
{
    return nSlot >= 1 && nSlot <= kPictureSlots ? m_slots[nSlot - 1].full : QPixmap();
}

// ---- set-up ---------------------------------------------------------------

void ZlcPackagesView::setupPictureLabels()
{
    m_sEditorName = ZlcGlobal::settingValue(QLatin1String(kEditorKey), QLatin1String(kDefaultEditor)).toString();
    m_sTempFolder = QDir::tempPath() + QStringLiteral("/ZLBMTemp");
    QDir().mkpath(m_sTempFolder);

    void (ZlcPackagesView::*const watch[kPictureSlots])() = {
        &ZlcPackagesView::OnPicture1WatchForModification, &ZlcPackagesView::OnPicture2WatchForModification,
        &ZlcPackagesView::OnPicture3WatchForModification, &ZlcPackagesView::OnPicture4WatchForModification};
    for (int nSlot = 0; nSlot < kPictureSlots; ++nSlot) {
        PictureSlot &slot = m_slots[nSlot];
        slot.pLabel = new ZlxQLabel(slot.pFrameLabel);
        slot.pLabel->setObjectName(QStringLiteral("lbl_Pic%1").arg(nSlot + 1));
        slot.pLabel->setAlignment(Qt::AlignCenter);
        slot.pLabel->setToolTip(tr("Double click to edit "));
        slot.pLabel->setStyleSheet(QStringLiteral(
            "TovikQLabel QToolTip { color: white; background-color: #007EFE; font: bold 12px; border: none; }"));
        slot.bytes.clear();
        slot.full = QPixmap();
        slot.sTempFile = QStringLiteral("%1/Picture%2Temp.jpg").arg(m_sTempFolder).arg(nSlot + 1);
        slot.pWatch = new QTimer(this);
        slot.pWatch->setInterval(kWatchInterval);
        connect(slot.pWatch, &QTimer::timeout, this, watch[nSlot]);
    }
    fitPictureLabels();
    frm_Pictures->setVisible(m_bShowPictures);

    m_pResizeTimer = new QTimer(this);
    m_pResizeTimer->setSingleShot(true);
    connect(m_pResizeTimer, &QTimer::timeout, this, &ZlcPackagesView::OnResizeEnds);

    connect(this, &ZlcPackagesView::DoUpdateOnPicture1Data, this, &ZlcPackagesView::OnUpdatePicture1DataMySQL);
    connect(this, &ZlcPackagesView::DoUpdateOnPicture2Data, this, &ZlcPackagesView::OnUpdatePicture2DataMySQL);
    connect(this, &ZlcPackagesView::DoUpdateOnPicture3Data, this, &ZlcPackagesView::OnUpdatePicture3DataMySQL);
    connect(this, &ZlcPackagesView::DoUpdateOnPicture4Data, this, &ZlcPackagesView::OnUpdatePicture4DataMySQL);
}

void ZlcPackagesView::saveShowPictures()
{
    ZlcGlobal::setSettingValue(QLatin1String(kShowPicturesKey), m_bShowPictures);
}

void ZlcPackagesView::fitPictureLabels()
{
    for (PictureSlot &slot : m_slots)
        slot.pLabel->setGeometry(0, 0, slot.pFrameLabel->width(), slot.pFrameLabel->height());
}

// ---- showing --------------------------------------------------------------

void ZlcPackagesView::loadPictures()
{
    if (!m_bShowPictures)
        return;
    for (PictureSlot &slot : m_slots) {
        slot.bytes.clear();
        slot.full = QPixmap();
    }
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT P1Data, P2Data, P3Data, P4Data FROM Units_Packaging WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), m_nCurrentPackage);
    if (query.exec() && query.next())
        for (int nSlot = 0; nSlot < kPictureSlots; ++nSlot)
            m_slots[nSlot].bytes = unpackPicture(query.value(nSlot));
    drawPictures();
    OnUnselectAllPictures();
}

void ZlcPackagesView::drawPictures()
{
    for (int nSlot = 0; nSlot < kPictureSlots; ++nSlot) {
        const QByteArray &bytes = m_slots[nSlot].bytes;
        setPicture(nSlot, bytes.isEmpty() ? QPixmap(QLatin1String(kNoPicture)) : pixmapFromData(bytes));
    }
}

void ZlcPackagesView::setPicture(int nSlot, const QPixmap &picture)
{
    PictureSlot &slot = m_slots[nSlot];
    slot.full = picture;
    // An undecodable picture leaves the previous one on screen.
    if (picture.isNull())
        return;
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
    fitPictureLabels();
    drawPictures();
}

// ---- marking --------------------------------------------------------------

void ZlcPackagesView::markOnly(int nSlot)
{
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

bool ZlcPackagesView::checkPictureEditor()
{
    if (!m_sEditorName.isEmpty())
        return true;
    QMessageBox::information(this, tr("Stalwen Manager"), tr("Default Picture Editor is not set !"));
    ZlcOptionsDlg options(this);
    options.exec();
    return false;
}

void ZlcPackagesView::editPicture(int nSlot)
{
    // A name chosen in the options takes effect when the tab is next opened.
    if (!checkPictureEditor())
        return;
    PictureSlot &slot = m_slots[nSlot];
    if (slot.bytes.isEmpty()) {
        QMessageBox::information(this, tr("Stalwen Manager"), tr("No picture data to edit !"));
        return;
    }
    QFile file(slot.sTempFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(slot.bytes);
    file.close();
    slot.fileTime = QFileInfo(slot.sTempFile).lastModified();
    slot.nEditedPackage = m_nCurrentPackage;
    QProcess::startDetached(m_sEditorName, {slot.sTempFile});
    slot.pWatch->start(kWatchInterval);
}

void ZlcPackagesView::OnPicture1DoubleClicked() { editPicture(0); }
void ZlcPackagesView::OnPicture2DoubleClicked() { editPicture(1); }
void ZlcPackagesView::OnPicture3DoubleClicked() { editPicture(2); }
void ZlcPackagesView::OnPicture4DoubleClicked() { editPicture(3); }

void ZlcPackagesView::watchPicture(int nSlot)
{
    PictureSlot &slot = m_slots[nSlot];
    const QFileInfo info(slot.sTempFile);
    if (!info.exists())
        return;
    if (qAbs(info.lastModified().msecsTo(slot.fileTime)) < kWatchInterval)
        return;
    slot.pWatch->stop();
    void (ZlcPackagesView::*const update[kPictureSlots])() = {
        &ZlcPackagesView::DoUpdateOnPicture1Data, &ZlcPackagesView::DoUpdateOnPicture2Data,
        &ZlcPackagesView::DoUpdateOnPicture3Data, &ZlcPackagesView::DoUpdateOnPicture4Data};
    emit(this->*update[nSlot])();
}

void ZlcPackagesView::OnPicture1WatchForModification() { watchPicture(0); }
void ZlcPackagesView::OnPicture2WatchForModification() { watchPicture(1); }
void ZlcPackagesView::OnPicture3WatchForModification() { watchPicture(2); }
void ZlcPackagesView::OnPicture4WatchForModification() { watchPicture(3); }

void ZlcPackagesView::updatePictureData(int nSlot)
{
    PictureSlot &slot = m_slots[nSlot];
    QFile file(slot.sTempFile);
    if (!file.open(QIODevice::ReadOnly)) {
        slot.bytes.clear();
        return;
    }
    const QByteArray baEdited = file.readAll();
    file.close();
    QFile::remove(slot.sTempFile);
    const QPixmap edited = pixmapFromData(baEdited);
    // A file the editor left undecodable must not replace the stored picture.
    if (edited.isNull())
        return;
    // The user may have moved on to another package meanwhile; its pictures
    // stay as they are on screen.
    if (slot.nEditedPackage == m_nCurrentPackage) {
        slot.bytes = baEdited;
        setPicture(nSlot, edited);
    }
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE Units_Packaging SET P%1Data=:Picture%1 WHERE ID=:ID ").arg(nSlot + 1));
    query.bindValue(QStringLiteral(":ID"), slot.nEditedPackage);
    query.bindValue(QStringLiteral(":Picture%1").arg(nSlot + 1), packPicture(edited));
    query.exec();
}

void ZlcPackagesView::OnUpdatePicture1DataMySQL() { updatePictureData(0); }
void ZlcPackagesView::OnUpdatePicture2DataMySQL() { updatePictureData(1); }
void ZlcPackagesView::OnUpdatePicture3DataMySQL() { updatePictureData(2); }
void ZlcPackagesView::OnUpdatePicture4DataMySQL() { updatePictureData(3); }
