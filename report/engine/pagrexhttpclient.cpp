/*
 * Runs one transfer at a time through a network manager and gathers the body in m_data.
 * startDownload() resets the state and startRequest() sends; httpReadyRead() collects the bytes,
 * and httpFinished() ends the transfer or hands a redirect to followRedirect(), which calls
 * startRequest() again. download() is the same path with an event loop around it that watches
 * m_finished. m_aborted tells httpFinished() that the outcome has been settled already.
 */
#include "report/engine/pagrexhttpclient.h"

#include <QAuthenticator>
#include <QMetaType>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

PagrexHttpClient::PagrexHttpClient(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<QList<QSslError>>("QList<QSslError>");
    connect(&m_manager, &QNetworkAccessManager::authenticationRequired,
            this, &PagrexHttpClient::slotAuthenticationRequired);
    connect(&m_manager, &QNetworkAccessManager::sslErrors, this, &PagrexHttpClient::sslErrors);
}

PagrexHttpClient::~PagrexHttpClient()
{
    if (m_reply) {
        // Disconnected first, because abort() can emit finished() at once and would call
        // httpFinished() on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void PagrexHttpClient::download(const QString &url)
{
    startDownload(url);
    // Events go on being handled while this waits, so other slots, cancelDownload() among them,
    // can run before it returns.
    while (!m_finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void PagrexHttpClient::startDownload(const QString &url)
{
    // Must come before the resets below, since cancelling sets m_aborted, m_finished and the
    // error.
    if (!m_finished)
        cancelDownload();
    m_data.clear();
    m_url = QUrl(url, QUrl::TolerantMode);
    m_aborted = false;
    m_finished = false;
    // Counted over the whole chain of redirects, so startRequest() leaves it alone.
    m_redirects = 0;
    startRequest();
}

void PagrexHttpClient::startRequest()
{
    m_errorString.clear();
    m_errorCode = NoError;
    QNetworkRequest request(m_url);
    // Redirects are followed here, one by one, so that each target is checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_transferTimeoutMs);
    m_reply = m_manager.get(request);
    connect(m_reply, &QNetworkReply::finished, this, &PagrexHttpClient::httpFinished);
    connect(m_reply, &QNetworkReply::readyRead, this, &PagrexHttpClient::httpReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &PagrexHttpClient::updateDataReadProgress);
}

void PagrexHttpClient::clearData()
{
    m_data.clear();
    m_aborted = true;
    m_finished = true;
}

void PagrexHttpClient::cancelDownload()
{
    m_errorString = tr("Download canceled.");
    m_errorCode = DownloadCanceled;
    m_aborted = true;
    m_finished = true;
    if (m_reply)
        m_reply->abort();
}

void PagrexHttpClient::httpReadyRead()
{
    if (m_reply)
        m_data.append(m_reply->readAll());
}

void PagrexHttpClient::updateDataReadProgress(qint64 bytesRead, qint64 totalBytes)
{
    if (!m_aborted)
        emit readBytes(bytesRead, totalBytes);
}

void PagrexHttpClient::httpFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    if (reply != m_reply) {
        // A reply cancelled earlier that ends only now.
        reply->deleteLater();
        return;
    }
    if (m_aborted) {
        m_data.clear();
        reply->deleteLater();
        m_reply = nullptr;
        return;
    }
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (reply->error() != QNetworkReply::NoError) {
        // A partial body is not handed out as a result.
        m_data.clear();
        m_errorString = tr("Download failed: %1.").arg(reply->errorString());
        m_errorCode = DownloadFailed;
    } else if (!target.isNull()) {
        // Let go before followRedirect(), which stores the next reply in m_reply; clearing it
        // afterwards would lose that one.
        reply->deleteLater();
        m_reply = nullptr;
        if (followRedirect(target.toUrl()))
            return;
        endTransfer();
        return;
    }
    reply->deleteLater();
    m_reply = nullptr;
    endTransfer();
}

bool PagrexHttpClient::followRedirect(const QUrl &target)
{
    // A relative target counts from the current URL: from /a/b.xml, c.xml leads to /a/c.xml.
    const QUrl next = m_url.resolved(target);
    const QString scheme = next.scheme().toLower();
    // The count rises only for an allowed scheme: with a limit of 10 the tenth redirect is
    // followed and the eleventh refused.
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || ++m_redirects > kMaxRedirects) {
        failRedirect(next);
        return false;
    }
    m_url = next;
    m_data.clear();
    startRequest();
    return true;
}

void PagrexHttpClient::failRedirect(const QUrl &target)
{
    // A web server must not be able to send a report to a local file or another protocol.
    m_data.clear();
    m_errorString = tr("Download failed: %1.")
                        .arg(tr("redirect to %1 refused").arg(target.toDisplayString()));
    m_errorCode = DownloadFailed;
}

void PagrexHttpClient::endTransfer()
{
    // Set before the signal, so that a slot may start the next download without cancelling this
    // one.
    m_finished = true;
    emit finished();
}

void PagrexHttpClient::slotAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator)
{
    m_errorString = tr("Authentication required: %1 at %2").arg(authenticator->realm(), m_url.host());
    m_errorCode = AuthenticationRequired;
    // Both flags go up before abort(), which can run httpFinished() at once; without m_aborted it
    // would replace this error with DownloadFailed.
    m_aborted = true;
    m_finished = true;
    reply->abort();
}

void PagrexHttpClient::sslErrors(QNetworkReply *, const QList<QSslError> &errors)
{
    // Never ignored: the transfer fails and httpFinished() records the failure.
    QStringList texts;
    for (const QSslError &error : errors)
        texts << error.errorString();
    m_errorString = tr("One or more SSL errors has occurred: %1").arg(texts.join(QStringLiteral(", ")));
    m_errorCode = SslErrors;
}
