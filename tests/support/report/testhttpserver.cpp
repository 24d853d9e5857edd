/*
 * Serves canned replies from the test's own event loop, so requests are answered only while that
 * loop runs. The constructor starts listening, and url() gives the address to call. A new
 * connection passes through incomingConnection, which adds encryption when TLS is on, and is then
 * wired to answer(), which looks its path up in m_replies. Because the lookup happens per request,
 * replies can be set or changed after construction.
 */
#include "support/report/testhttpserver.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace {

struct TlsIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

// One key and certificate per test process, made by the openssl tool in a
// folder that goes with the process.
const TlsIdentity &tlsIdentity()
{
    // Made on first use and then shared by the servers of the process, so tests without TLS never
    // start openssl.
    static const TlsIdentity identity = [] {
        TlsIdentity made;
        // Static, so the folder lasts until the process ends instead of going when the lambda
        // returns.
        static QTemporaryDir dir;
        const QString keyFile = dir.filePath(QStringLiteral("key.pem"));
        const QString certFile = dir.filePath(QStringLiteral("cert.pem"));
        // The exit code is not looked at: if the tool fails, the files below do not open or parse,
        // the certificate or key stays null, and tlsReady() returns false. -nodes leaves the key
        // unencrypted, so it can be read without a passphrase, and the subjectAltName matches the
        // host that url() uses.
        QProcess::execute(QStringLiteral("openssl"),
                          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                           QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                           QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                           QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certFile,
                           QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                           QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                           QStringLiteral("subjectAltName=IP:127.0.0.1")});
        QFile cert(certFile);
        if (cert.open(QIODevice::ReadOnly))
            made.certificate = QSslCertificate(cert.readAll(), QSsl::Pem);
        QFile key(keyFile);
        // The algorithm given here has to match the "ec" key asked for above, or the key comes out
        // null.
        if (key.open(QIODevice::ReadOnly))
            made.key = QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem);
        return made;
    }();
    return identity;
}

} // namespace

TestHttpServer::TestHttpServer(bool tls)
    : m_tls(tls)
{
    // A plain server skips the check. A TLS server without a certificate warns and still listens,
    // so a test should ask tlsReady() first.
    if (tls && !tlsReady())
        qWarning("TestHttpServer: no certificate (is the openssl tool installed?)");
    // Port 0 lets the system pick a free port, so that test binaries running side by side do not
    // collide; serverPort() tells which one it was.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, hence the loop.
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void TestHttpServer::incomingConnection(qintptr handle)
{
    if (!m_tls) {
        QTcpServer::incomingConnection(handle);
        return;
    }
    // Replaces the base class's plain socket, so queueing it with addPendingConnection is up to
    // this method; otherwise nextPendingConnection would not return it.
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    // Certificate and key have to be in place before the handshake starts below.
    socket->setLocalCertificate(tlsIdentity().certificate);
    socket->setPrivateKey(tlsIdentity().key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    addPendingConnection(socket);
    socket->startServerEncryption();
}

bool TestHttpServer::tlsReady()
{
    return !tlsIdentity().certificate.isNull() && !tlsIdentity().key.isNull();
}

QString TestHttpServer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(serverPort())
        .arg(path);
}

void TestHttpServer::answer(QTcpSocket *socket)
{
    // The request line is enough; the rest of the head is not looked at.
    if (!socket->canReadLine())
        return;
    // "GET /a HTTP/1.0" splits into three parts and gives the path "/a". value(1) below yields an
    // empty path for a line without a second part, where at(1) would be out of range.
    const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
    socket->readAll();
    ++m_requests;
    const QByteArray path = requestLine.value(1);
    Reply reply;
    if (m_replies.contains(path))
        reply = m_replies.value(path);
    else
        reply.status = 404;
    // The socket stays open, so the client waits until it gives up itself. The request has been
    // counted already.
    if (reply.silent)
        return;
    QByteArray head = "HTTP/1.0 " + QByteArray::number(reply.status) + " X\r\n";
    if (!reply.location.isEmpty())
        head += "Location: " + reply.location + "\r\n";
    if (!reply.realm.isEmpty())
        head += "WWW-Authenticate: Basic realm=\"" + reply.realm + "\"\r\n";
    // The full length is announced even when the second half comes later, so the client can tell
    // that the body is not complete yet.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (reply.secondHalfDelayMs <= 0) {
        socket->write(head + reply.body);
        // Closes only after the written bytes have gone out.
        socket->disconnectFromHost();
        return;
    }
    // Rounds down: of 5 bytes, 2 go now and 3 after the delay.
    const int half = reply.body.size() / 2;
    socket->write(head + reply.body.left(half));
    // The socket deletes itself on disconnect, which may happen before the timer fires; the
    // guarded pointer is null then.
    QPointer<QTcpSocket> guarded(socket);
    const QByteArray rest = reply.body.mid(half);
    QTimer::singleShot(reply.secondHalfDelayMs, this, [this, guarded, rest] {
        if (guarded) {
            guarded->write(rest);
            guarded->disconnectFromHost();
        }
        ++m_slowDone;
    });
}
