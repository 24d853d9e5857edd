/*
 * Turns qtkeychain's asynchronous jobs into blocking calls. Each store method builds a job on the
 * stack, sets its key and hands it to runJob(), which waits for the end and maps the job's error
 * to a store result. The waiting thread keeps handling events, so other code can run before a call
 * returns.
 */
#include "platform/zlckeychainstore.h"

#include <QEventLoop>

#include <qt5keychain/keychain.h>

namespace {

// Runs a job to its end in a local event loop; the job stays ours to read.
ZlcCredentialStore::Result runJob(QKeychain::Job &job)
{
    // The job lives on the caller's stack and read() still takes its text afterwards, so it must
    // not delete itself on finishing.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    switch (job.error()) {
    case QKeychain::NoError:
        return ZlcCredentialStore::Result::Ok;
    case QKeychain::EntryNotFound:
        return ZlcCredentialStore::Result::NotFound;
    default:
        return ZlcCredentialStore::Result::Unavailable;
    }
}

} // namespace

ZlcCredentialStore::Result ZlcKeychainStore::read(const QString &sKey, QString *pSecret)
{
    QKeychain::ReadPasswordJob job{QString::fromLatin1(kServiceName)};
    job.setKey(sKey);
    const Result result = runJob(job);
    // On any other result *pSecret keeps its old value.
    if (result == Result::Ok && pSecret)
        *pSecret = job.textData();
    return result;
}

ZlcCredentialStore::Result ZlcKeychainStore::write(const QString &sKey, const QString &sSecret)
{
    QKeychain::WritePasswordJob job{QString::fromLatin1(kServiceName)};
    job.setKey(sKey);
    job.setTextData(sSecret);
    return runJob(job);
}

ZlcCredentialStore::Result ZlcKeychainStore::remove(const QString &sKey)
{
    QKeychain::DeletePasswordJob job{QString::fromLatin1(kServiceName)};
    job.setKey(sKey);
    return runJob(job);
}
