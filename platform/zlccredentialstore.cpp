/*
 * Hands out the process-wide store: the override while one is set, otherwise a keychain store
 * built on the first call that needs it.
 */
#include "platform/zlccredentialstore.h"

#include "platform/zlckeychainstore.h"

namespace {

ZlcCredentialStore *g_pOverride = nullptr;

} // namespace

ZlcCredentialStore::~ZlcCredentialStore() = default;

ZlcCredentialStore *ZlcCredentialStore::current()
{
    if (g_pOverride)
        return g_pOverride;
    static ZlcKeychainStore keychain;
    return &keychain;
}

void ZlcCredentialStore::setCurrent(ZlcCredentialStore *pStore)
{
    g_pOverride = pStore;
}
