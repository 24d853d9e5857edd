/*
 * Downloads one update archive, checks it and unpacks it without needing the user. A timer starts
 * the download; the downloader's signals then lead through the digest check to a retry or the
 * unpacking, and at last to endWith, where success and failure both close the dialog. The archive
 * is saved and unpacked in a work folder of its own, which remains after success because the
 * setting Update/Source points into it. m_nAttempts carries the number of digest failures from one
 * start to the next.
 */
#include "server/zlcupdatedlg.h"

#include "core/zlcglobal.h"
#include "platform/zlcfiles.h"
#include "server/zlbdownloader.h"
#include "server/zlcstagedunpacking.h"
#include "server/zlcupdateitem.h"
#include "widgets/zlxdialogsize.h"
#include "platform/zlcsettings.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Only copies with a wrong digest count as attempts; a download error ends the dialog without a
// retry.
const int kMaxAttempts = 3;
const int kStartDelayMs = 500;
const int kRetryDelayMs = 1000;
const int kAcceptDelayMs = 1000;
// The folder is the archive's name without its extension (".zip" and the
// dot before it count as five).
const int kArchiveSuffixLength = 5;

} // namespace

ZlcUpdateDlg::ZlcUpdateDlg(ZlcUpdateItem *pItem, QWidget *parent) : QDialog(parent), m_pItem(pItem)
{
    buildForm();
    setWindowTitle(QStringLiteral("Software download"));
    lbl_Status->clear();
    prg_Progress->setValue(0);

    connect(btn_Accept, &QPushButton::clicked, this, &ZlcUpdateDlg::OnAccept);
    btn_Accept->setEnabled(false);

    // The folder comes before the downloader, which is told to save into it.
    createWorkFolder();
    m_pDownloader = new ZlbDownloader(m_pItem->serverFolder(), m_pItem->host(), QString::number(m_pItem->port()),
                                      m_pItem->user(), m_pItem->password());
    m_pDownloader->setLocalFolder(m_sWorkFolder);
    connect(m_pDownloader, &ZlbDownloader::OnDownloadError, this, &ZlcUpdateDlg::OnDownloadError);
    connect(m_pDownloader, &ZlbDownloader::OnDownloadStatus, this, &ZlcUpdateDlg::OnDownloadStatus);
    connect(m_pDownloader, &ZlbDownloader::OnDownloadDone, this, &ZlcUpdateDlg::OnDownloadDone);

    showStatus(QStringLiteral("About to download updater..."));
    prg_Progress->setValue(0);
    QTimer::singleShot(kStartDelayMs, this, &ZlcUpdateDlg::OnStartDownload);
}

ZlcUpdateDlg::~ZlcUpdateDlg()
{
    // deleteLater keeps the downloader alive until control is back in the event loop, in case one
    // of its signals is still being handled. The rmdir below fails on a folder that is not empty,
    // so an unpacked update stays.
    m_pDownloader->deleteLater();
    // A folder that never received anything is not left behind.
    if (!m_sWorkFolder.isEmpty())
        QDir().rmdir(m_sWorkFolder);
}

void ZlcUpdateDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcUpdateDlg"));
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    frm_Main = new QFrame(this);
    frm_Main->setObjectName(QStringLiteral("frm_Main"));
    frm_Main->setFrameShape(QFrame::StyledPanel);
    frm_Main->setFrameShadow(QFrame::Raised);
    pLayout->addWidget(frm_Main);

    auto *pInner = new QVBoxLayout(frm_Main);
    pInner->setContentsMargins(20, 40, 28, 20);
    pInner->setSpacing(12);
    lbl_Status = new QLabel(QStringLiteral("Status"), frm_Main);
    lbl_Status->setObjectName(QStringLiteral("lbl_Status"));
    lbl_Status->setAlignment(Qt::AlignCenter);
    lbl_Status->setMinimumSize(340, 20);
    prg_Progress = new QProgressBar(frm_Main);
    prg_Progress->setObjectName(QStringLiteral("prg_Progress"));
    prg_Progress->setMinimumSize(340, 23);
    prg_Progress->setValue(0);
    btn_Accept = new QPushButton(QStringLiteral("Ok"), frm_Main);
    btn_Accept->setObjectName(QStringLiteral("btn_Accept"));
    btn_Accept->setMinimumSize(100, 25);
    pInner->addWidget(lbl_Status);
    pInner->addWidget(prg_Progress);
    pInner->addWidget(btn_Accept, 0, Qt::AlignHCenter);
    ZlxDialogSize::fitAtLeast(this, QSize(400, 180));
}

void ZlcUpdateDlg::createWorkFolder()
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zlbupdate-XXXXXX"));
    // m_sWorkFolder stays empty on failure, which OnStartDownload reports as an error.
    if (!folder.isValid())
        return;
    // Without this the folder would vanish with the local object at the end of the method.
    folder.setAutoRemove(false);
    m_sWorkFolder = folder.path();
    QFile::setPermissions(m_sWorkFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void ZlcUpdateDlg::showStatus(const QString &sStatus)
{
    lbl_Status->setText(sStatus);
    emit statusShown(sStatus);
}

void ZlcUpdateDlg::OnAccept()
{
    accept();
}

void ZlcUpdateDlg::OnStartDownload()
{
    // Runs for the first try and each retry. The counter is 0, 1 and 2 at the three downloads; the
    // third wrong digest makes it 3, and the next call gives up.
    if (m_nAttempts < kMaxAttempts) {
        showStatus(QString());
        if (m_sWorkFolder.isEmpty())
            OnDownloadError(QStringLiteral("Unable to open file"));
        else
            m_pDownloader->startDownload(m_pItem->file());
        return;
    }
    // The last copy that never matched its digest is no package to keep.
    QFile::remove(QDir(m_sWorkFolder).filePath(m_pItem->file()));
    endWith(false, QStringLiteral("Download"));
}

void ZlcUpdateDlg::OnDownloadStatus(QString sCurrentDlFn, int nProgress, QString sStatus)
{
    Q_UNUSED(sCurrentDlFn)
    prg_Progress->setValue(nProgress);
    showStatus(sStatus);
}

void ZlcUpdateDlg::OnDownloadError(QString sError)
{
    showStatus(sError);
    endWith(false, sError);
}

void ZlcUpdateDlg::OnDownloadDone(QString sFileName)
{
    showStatus(QStringLiteral("Verifying..."));
    const QString archive = QDir(m_sWorkFolder).filePath(sFileName);
    const QString digest = QString::fromLatin1(ZlcFiles::fileDigestHex(archive));
    // An empty digest is refused even where the item's checksum is empty too, and the comparison
    // is case-sensitive.
    if (m_pItem->checksum() != digest || digest.isEmpty()) {
        ++m_nAttempts;
        showStatus(QStringLiteral("Failed: Attemp %1 to download updater").arg(m_nAttempts));
        QTimer::singleShot(kRetryDelayMs, this, &ZlcUpdateDlg::OnStartDownload);
        return;
    }
    showStatus(QStringLiteral("Uncompressing...."));
    // The archive lies in the folder it is unpacked into, so it is removed afterwards, whether or
    // not the unpacking worked.
    const bool extracted = extractArchive(m_sWorkFolder, archive);
    if (QFile::exists(archive))
        QFile::remove(archive);
    if (!extracted) {
        // Nothing of a package that did not unpack is kept, its folder neither.
        QDir(m_sWorkFolder).removeRecursively();
        showStatus(QStringLiteral("Error uncompressing updater"));
        endWith(false, QStringLiteral("Uncompress"));
        return;
    }
    showStatus(QStringLiteral("Uncompressed"));
    finishDownload(sFileName);
}

void ZlcUpdateDlg::finishDownload(const QString &sFileName)
{
    const QString source = QDir(m_sWorkFolder).filePath(sFileName.left(sFileName.size() - kArchiveSuffixLength));
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    // The two numbers are joined as text, not added: build 12 and revision 34 give 1234. They come
    // from ZlcGlobal, not from the downloaded item.
    const uint version =
        QStringLiteral("%1%2").arg(pGlobal->buildNumber()).arg(pGlobal->revisionNumber()).toUInt();
    ZlcSettings::setValue(QStringLiteral("Update/Version"), version);
    ZlcSettings::setValue(QStringLiteral("Update/Source"), source);
    endWith(true, QString());
}

void ZlcUpdateDlg::endWith(bool bSuccess, const QString &sError)
{
    // A failure also ends in accept(), so the dialog's result code does not tell the outcomes
    // apart; m_bSuccess and m_sError do. The button lets the user close sooner than the one-second
    // delay.
    m_bSuccess = bSuccess;
    m_sError = sError;
    btn_Accept->setEnabled(true);
    QTimer::singleShot(kAcceptDelayMs, this, &ZlcUpdateDlg::OnAccept);
}

bool ZlcUpdateDlg::extractArchive(const QString &sDestination, const QString &sArchivePath)
{
    // The temporary object ends with this statement, and its staging folder with it, unless a
    // failed move could not be undone.
    return ZlcStagedUnpacking(sDestination, kMaxArchiveEntries, kMaxExtractedBytes).unpack(sArchivePath);
}
