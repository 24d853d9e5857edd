#pragma once

#include <QString>
#include <QStringList>

// Whether the internet answers, and through which of this machine's
// interfaces: a connection to the first public resolver that accepts one
// shows the local address the system routes through.
class InternetProbe
{
public:
    // Settings key of the resolver list; each entry is an address,
    // optionally followed by ":port" (53 otherwise).
    static constexpr char kResolversKey[] = "Network/Resolvers";

    // Takes the resolver list from the settings as they are now, the
    // built-in list when none is set.
    InternetProbe();

    // The local address of the first connection a resolver accepted, the
    // resolvers tried in the list's order; empty when none did.
    QString localAddress() const;

    // The hardware address of the running, non-loopback interface that
    // holds the IPv4 address (the last one, should several hold it); false
    // when none holds it.
    static bool hardwareAddressOf(const QString &sAddress, QString &sHardwareAddress);

private:
    QStringList m_lResolvers;
};
