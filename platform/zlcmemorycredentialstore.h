#pragma once

#include "platform/zlccredentialstore.h"

#include <QHash>

// A credential store that lives in memory: the tests' store, and one that
// can be switched unreachable to show what happens without a Secret Service.
class ZlcMemoryCredentialStore : public ZlcCredentialStore
{
public:
    Result read(const QString &sKey, QString *pSecret) override;
    Result write(const QString &sKey, const QString &sSecret) override;
    Result remove(const QString &sKey) override;

    void setReachable(bool bReachable) { m_bReachable = bReachable; }
    const QHash<QString, QString> &entries() const { return m_entries; }

private:
    QHash<QString, QString> m_entries;
    bool m_bReachable = true;
};
