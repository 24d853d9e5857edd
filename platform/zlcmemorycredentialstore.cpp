/*
 * Keeps the credentials in a hash and gives the same kinds of result as a real store. Each call
 * tests the reachable flag first, so while it is off nothing is read or changed, and the entries
 * are back once it is on.
 */
#include "platform/zlcmemorycredentialstore.h"

ZlcCredentialStore::Result ZlcMemoryCredentialStore::read(const QString &sKey, QString *pSecret)
{
    if (!m_bReachable)
        return Result::Unavailable;
    const auto it = m_entries.constFind(sKey);
    if (it == m_entries.constEnd())
        return Result::NotFound;
    if (pSecret)
        *pSecret = it.value();
    return Result::Ok;
}

ZlcCredentialStore::Result ZlcMemoryCredentialStore::write(const QString &sKey, const QString &sSecret)
{
    if (!m_bReachable)
        return Result::Unavailable;
    // An existing key gets the new secret in place of the old.
    m_entries.insert(sKey, sSecret);
    return Result::Ok;
}

ZlcCredentialStore::Result ZlcMemoryCredentialStore::remove(const QString &sKey)
{
    if (!m_bReachable)
        return Result::Unavailable;
    return m_entries.remove(sKey) > 0 ? Result::Ok : Result::NotFound;
}
