/*
 * Finds the local address used for outgoing connections by opening TCP connections to a list of
 * resolvers, and looks up the hardware address belonging to an IPv4 address. The constructor fixes
 * the list and localAddress walks it until a connection succeeds. No query is sent, since a
 * connected socket already knows its local address. The waits block the calling thread.
 */
#include "net/internetprobe.h"

#include "platform/zlcsettings.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpSocket>

namespace {

constexpr int kResolverPort = 53;
constexpr int kResolverWaitMs = 3000;

// Two resolvers each of three public services, tried in this order.
const char *const kDefaultResolvers[] = {"8.8.8.8", "8.8.4.4", "1.1.1.1",
                                         "1.0.0.1", "9.9.9.9", "149.112.112.112"};

} // namespace

InternetProbe::InternetProbe()
{
    QStringList defaults;
    for (const char *address : kDefaultResolvers)
        defaults << QLatin1String(address);
    m_lResolvers = ZlcSettings::value(QLatin1String(kResolversKey), defaults).toStringList();
}

QString InternetProbe::localAddress() const
{
    const QString none = QStringLiteral("0.0.0.0");
    QString local = none;
    for (const QString &entry : m_lResolvers) {
        // "host" or "host:port" (a bare IPv6 address holds several colons).
        const bool hasPort = entry.count(QLatin1Char(':')) == 1;
        const int colon = entry.indexOf(QLatin1Char(':'));
        const QString host = hasPort ? entry.left(colon) : entry;
        const int port = hasPort ? entry.mid(colon + 1).toInt() : kResolverPort;
        QTcpSocket socket;
        socket.connectToHost(host, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        local = socket.waitForConnected(kResolverWaitMs) ? socket.localAddress().toString() : none;
        socket.abort();
        if (local != none)
            break;
    }
    return local == none ? QString() : local;
}

bool InternetProbe::hardwareAddressOf(const QString &sAddress, QString &sHardwareAddress)
{
    bool bFound = false;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (iface.name() == QLatin1String("lo") || flags.testFlag(QNetworkInterface::IsLoopBack)
            || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (entry.ip().toString() == sAddress) {
                // The output is written only on a match, so the caller's string stays as it was
                // when the result is false.
                sHardwareAddress = iface.hardwareAddress();
                bFound = true;
                break;
            }
        }
    }
    return bFound;
}
