#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QUrl>

class QAuthenticator;
class QNetworkReply;

// Fetches one URL at a time over HTTP(S). Report sources and items call
// download() and wait; the designer's dialogs call startDownload() and wait
// for finished(). Each user makes its own client and takes the bytes.
class PagrexHttpClient : public QObject
{
    Q_OBJECT

public:
    enum ErrorCode { NoError = 0, DownloadFailed = -1, DownloadCanceled = -2,
                     AuthenticationRequired = -3, SslErrors = -4 };

    // A transfer that stalls this long fails; nothing in a report run may wait for ever.
    static constexpr int kTransferTimeoutMs = 30000;
    // A chain of redirects longer than this is taken as a loop.
    static constexpr int kMaxRedirects = 10;

    explicit PagrexHttpClient(QObject *parent = nullptr);
    ~PagrexHttpClient() override;

    // Returns when the transfer has ended, successfully or not.
    void download(const QString &url);
    void startDownload(const QString &url);
    QByteArray data() const { return m_data; }
    void clearData();

    // Tests only: a shorter stall time-out than kTransferTimeoutMs.
    void setTransferTimeoutForTest(int ms) { m_transferTimeoutMs = ms; }

    QUrl url() const { return m_url; }
    bool isFinished() const { return m_finished; }
    QString errorString() const { return m_errorString; }
    int errorCode() const { return m_errorCode; }

signals:
    void readBytes(qint64 bytesRead, qint64 totalBytes);
    void finished();

public slots:
    void cancelDownload();
    void httpFinished();
    void httpReadyRead();
    void updateDataReadProgress(qint64 bytesRead, qint64 totalBytes);
    void slotAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);
    void sslErrors(QNetworkReply *reply, const QList<QSslError> &errors);

private:
    void startRequest();
    // True when the redirect was taken and the transfer goes on.
    bool followRedirect(const QUrl &target);
    void failRedirect(const QUrl &target);
    void endTransfer();

    QUrl m_url;
    QNetworkAccessManager m_manager;
    QNetworkReply *m_reply = nullptr;
    QByteArray m_data;
    bool m_aborted = false;
    bool m_finished = true;
    QString m_errorString;
    int m_errorCode = NoError;
    int m_redirects = 0;
    int m_transferTimeoutMs = kTransferTimeoutMs;
};
