/*
 * Downloads a file over FTP through QNetworkAccessManager, writing it to disk as the data arrives.
 * startDownload sets the path, opens the local file and sends the request; the reply's signals
 * then drive the three slots. OnDownloadFinished ends the transfer with an error or a done signal,
 * or follows a redirect by sending a new request into the same, emptied file. The current reply,
 * file and name are shared by these steps, so one object serves one transfer at a time and needs a
 * running event loop.
 */
#include "server/zlbdownloader.h"

#include "core/zlcglobal.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// The steps are powers of 1024: 512 gives "512.0 b/sec" and 1572864 gives "1.5 Mb/s".
QString speedText(double speed)
{
    double value = speed;
    QString unit = QStringLiteral("b/sec");
    if (speed >= 1048576.0) {
        value = speed / 1048576.0;
        unit = QStringLiteral("Mb/s");
    } else if (speed >= 1024.0) {
        value = speed / 1024.0;
        unit = QStringLiteral("Kb/s");
    }
    return QStringLiteral("%1 ").arg(value, 3, 'f', 1, QLatin1Char(' ')) + unit;
}

// hh:mm:ss; the hours go on past 23.
QString durationText(qint64 seconds)
{
    // For example, 3725 seconds give 01:02:05 and 90000 give 25:00:00.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString defaultLocalFolder()
{
    if (ZlcGlobal *pGlobal = ZlcGlobal::instance())
        return pGlobal->tempPath();
    return QDir::tempPath() + QLatin1Char('/');
}

} // namespace

ZlbDownloader::ZlbDownloader(const QString &sServerFolder, const QString &sHost, const QString &sPort,
                             const QString &sUser, const QString &sPassword, QObject *parent)
    : QObject(parent), m_sServerFolder(sServerFolder), m_pManager(new QNetworkAccessManager(this)),
      m_sLocalFolder(defaultLocalFolder())
{
    m_url = QUrl(QStringLiteral("ftp://") + sHost, QUrl::TolerantMode);
    bool ok = false;
    const int port = sPort.toInt(&ok, 10);
    m_url.setPort(ok ? port : kDefaultPort);
    // DecodedMode takes the text literally, so a % or @ in the name or password does not upset the
    // address.
    m_url.setUserName(sUser, QUrl::DecodedMode);
    m_url.setPassword(sPassword, QUrl::DecodedMode);
}

ZlbDownloader::~ZlbDownloader()
{
    // The file object has no parent, so it is deleted here; the manager is a child and goes with
    // this object.
    delete m_pFile;
}

bool ZlbDownloader::startDownload(const QString &sFileName)
{
    m_url.setPath(QStringLiteral("/%1/%2").arg(m_sServerFolder, sFileName), QUrl::DecodedMode);
    m_sCurrentDlFn = sFileName;
    if (!openLocalFile()) {
        dropLocalFile();
        emit OnDownloadError(QStringLiteral("Unable to open file"));
        return false;
    }
    sendRequest(m_url);
    return true;
}

// Reuses the file object when there is one, so a redirect writes to the same path. It is closed
// first because opening an open QFile fails, and Truncate discards what an earlier reply wrote.
bool ZlbDownloader::openLocalFile()
{
    if (!m_pFile)
        m_pFile = new QFile(QDir(m_sLocalFolder).filePath(m_sCurrentDlFn));
    m_pFile->close();
    return m_pFile->open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void ZlbDownloader::dropLocalFile()
{
    delete m_pFile;
    m_pFile = nullptr;
}

void ZlbDownloader::sendRequest(const QUrl &url)
{
    // The clock starts anew for each request, so after a redirect the speed is not lowered by the
    // time the first reply took.
    m_elapsed.restart();
    m_pReply = m_pManager->get(QNetworkRequest(url));
    connect(m_pReply, &QNetworkReply::finished, this, &ZlbDownloader::OnDownloadFinished);
    connect(m_pReply, &QNetworkReply::readyRead, this, &ZlbDownloader::OnDownloadReadyRead);
    connect(m_pReply, &QNetworkReply::downloadProgress, this, &ZlbDownloader::OnDownloadProgress);
}

void ZlbDownloader::OnDownloadReadyRead()
{
    if (m_pFile && m_pReply)
        m_pFile->write(m_pReply->readAll());
}

// For 1048576 of 4194304 bytes after 2000 ms the speed is 524288 bytes a second, the 3145728 bytes
// left take 6 seconds, and the result is 25 with "Downloading: 00:00:06 at 512.0 Kb/s".
bool ZlbDownloader::progressStatus(qint64 bytesRead, qint64 totalBytes, qint64 elapsedMs, int &nProgress,
                                   QString &sStatus)
{
    if (totalBytes == -1)
        return false;
    const double speed = elapsedMs > 0 ? double(bytesRead) * 1000.0 / double(elapsedMs) : 0.0;
    const QString speedShown = speedText(speed);
    const qint64 left = totalBytes - bytesRead;
    // Without a speed, or with more bytes read than the total, no remaining time can be worked out
    // and only the speed is shown.
    if (left >= 0 && speed > 0.0)
        sStatus = QStringLiteral("Downloading: ") + durationText(qint64(double(left) / speed)) +
                  QStringLiteral(" at ") + speedShown;
    else
        sStatus = speedShown;
    nProgress = totalBytes == 0 ? 0 : int(double(bytesRead) / double(totalBytes) * 100.0);
    return true;
}

void ZlbDownloader::OnDownloadProgress(qlonglong bytesRead, qlonglong totalBytes)
{
    int progress = 0;
    QString status;
    if (progressStatus(bytesRead, totalBytes, m_elapsed.elapsed(), progress, status))
        emit OnDownloadStatus(m_sCurrentDlFn, progress, status);
}

void ZlbDownloader::OnDownloadFinished()
{
    QNetworkReply *pReply = m_pReply;
    if (!pReply)
        return;
    // The file is closed before the outcome is looked at, so that it can be removed or opened
    // again below.
    if (m_pFile) {
        m_pFile->flush();
        m_pFile->close();
    }
    if (pReply->error() != QNetworkReply::NoError) {
        if (m_pFile)
            m_pFile->remove();
        m_sCurrentDlFn.clear();
        emit OnDownloadError(QStringLiteral("Network"));
    } else {
        const QVariant target = pReply->attribute(QNetworkRequest::RedirectionTargetAttribute);
        // The target may be relative, so it is resolved against the current address. The file name
        // is kept, since the transfer goes on under it.
        if (!target.isNull()) {
            m_url = m_url.resolved(target.toUrl());
            pReply->deleteLater();
            m_pReply = nullptr;
            if (!openLocalFile()) {
                dropLocalFile();
                m_sCurrentDlFn.clear();
                emit OnDownloadError(QStringLiteral("Unable to open file"));
                return;
            }
            sendRequest(m_url);
            return;
        }
        // The name is copied and the file and reply are let go before the signal, so a slot
        // connected to it can start the next download at once. Dropping the file object leaves the
        // finished file on disk.
        const QString done = m_sCurrentDlFn;
        m_sCurrentDlFn.clear();
        dropLocalFile();
        pReply->deleteLater();
        m_pReply = nullptr;
        emit OnDownloadDone(done);
        return;
    }
    pReply->deleteLater();
    m_pReply = nullptr;
    dropLocalFile();
}
