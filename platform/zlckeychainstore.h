#pragma once

#include "platform/zlccredentialstore.h"

// The desktop's Secret Service through qtkeychain, without its clear-text
// fallback: when no service answers, every call gives Unavailable.
class ZlcKeychainStore : public ZlcCredentialStore
{
public:
    // Entries are filed under this service name; the key tells them apart.
    static constexpr char kServiceName[] = "KelvaroZQM";

    Result read(const QString &sKey, QString *pSecret) override;
    Result write(const QString &sKey, const QString &sSecret) override;
    Result remove(const QString &sKey) override;
};
