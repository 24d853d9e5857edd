#pragma once

#include <QString>

// Where the program keeps secrets a user typed and wants remembered (the
// report designer's SQL connection passwords): never the settings file.
// The process has one current store, the desktop's Secret Service unless a
// test put another in its place. Every call is synchronous.
class ZlcCredentialStore
{
public:
    enum class Result {
        Ok,          // done; for read, the secret was found
        NotFound,    // read or remove of a key the store does not hold
        Unavailable, // no store reachable (no Secret Service, locked, refused)
    };

    virtual ~ZlcCredentialStore();

    virtual Result read(const QString &sKey, QString *pSecret) = 0;
    virtual Result write(const QString &sKey, const QString &sSecret) = 0;
    virtual Result remove(const QString &sKey) = 0;

    // The store in use; never null.
    static ZlcCredentialStore *current();
    // Puts a store in place of the default one (not owned); null restores it.
    static void setCurrent(ZlcCredentialStore *pStore);
};
