#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QUrl>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

// Fetches one file at a time from an FTP server into a local folder and
// reports progress (percentage, speed, remaining time), failure and
// completion by signals. A failed transfer leaves no partial file behind.
class ZlbDownloader : public QObject
{
    Q_OBJECT
public:
    // A port text that is not a decimal number means kDefaultPort.
    static constexpr int kDefaultPort = 2121;

    ZlbDownloader(const QString &sServerFolder, const QString &sHost, const QString &sPort, const QString &sUser,
                  const QString &sPassword, QObject *parent = nullptr);
    ~ZlbDownloader() override;

    // Where fetched files go; the program's temporary folder unless set.
    void setLocalFolder(const QString &sFolder) { m_sLocalFolder = sFolder; }
    QString localFolder() const { return m_sLocalFolder; }
    QUrl address() const { return m_url; }

    // Fetches <server folder>/<sFileName> into the local folder under the
    // same name, emptying an older file first. False (after OnDownloadError)
    // when the local file cannot be opened.
    bool startDownload(const QString &sFileName);

    // What a progress report shows: false when there is nothing to report
    // (an unknown total). No time elapsed yet counts as speed 0; a remaining
    // time over a day keeps counting hours.
    static bool progressStatus(qint64 bytesRead, qint64 totalBytes, qint64 elapsedMs, int &nProgress,
                               QString &sStatus);

signals:
    void OnDownloadError(QString sError);
    void OnDownloadStatus(QString sCurrentDlFn, int nProgress, QString sStatus);
    void OnDownloadDone(QString sFileName);

public slots:
    void OnDownloadFinished();
    void OnDownloadReadyRead();
    void OnDownloadProgress(qlonglong bytesRead, qlonglong totalBytes);

private:
    void sendRequest(const QUrl &url);
    bool openLocalFile();
    void dropLocalFile();

    QString m_sServerFolder;
    QString m_sCurrentDlFn;
    QNetworkAccessManager *m_pManager = nullptr;
    QNetworkReply *m_pReply = nullptr;
    QUrl m_url;
    QFile *m_pFile = nullptr;
    QElapsedTimer m_elapsed;
    QString m_sLocalFolder;
};
