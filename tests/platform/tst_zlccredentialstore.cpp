/*
 * Checks the replaceable credential store, the in-memory store and the keychain store. The
 * keychain tests choose their bus through DBUS_SESSION_BUS_ADDRESS, first a socket that does not
 * exist, then the one of the keyring fixture. Qt Test runs the slots in the order of their
 * declaration, and the bus tests depend on it. Without the fixture the round trip is skipped and
 * the other tests still run.
 */
#include "platform/zlccredentialstore.h"
#include "platform/zlckeychainstore.h"
#include "platform/zlcmemorycredentialstore.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// The bus address the keyring fixture wrote, empty outside CTest.
QByteArray fixtureBusAddress()
{
    // With the variable unset the name is empty, the open fails and the caller gets an empty
    // address.
    QFile state(qEnvironmentVariable("STALWEN_TEST_KEYRING_STATE"));
    if (!state.open(QIODevice::ReadOnly))
        return QByteArray();
    QProcess shell;
    // The state file is shell code that sets address. bash -c hands the first argument after the
    // script over as $0, so the path needs no quoting inside the script, and printf adds no
    // newline to the result.
    shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral(". \"$0\"; printf %s \"$address\""),
                                         state.fileName()});
    shell.waitForFinished();
    return shell.readAllStandardOutput();
}

} // namespace

class tst_ZlcCredentialStore : public QObject
{
    Q_OBJECT

private slots:
    void defaultIsTheKeychain()
    {
        QVERIFY(dynamic_cast<ZlcKeychainStore *>(ZlcCredentialStore::current()));
        ZlcMemoryCredentialStore memory;
        ZlcCredentialStore::setCurrent(&memory);
        QCOMPARE(ZlcCredentialStore::current(), &memory);
        // Null brings the default store back. It must happen before memory goes out of scope, or
        // the current store would point to a destroyed object.
        ZlcCredentialStore::setCurrent(nullptr);
        QVERIFY(dynamic_cast<ZlcKeychainStore *>(ZlcCredentialStore::current()));
    }

    void memoryStore()
    {
        ZlcMemoryCredentialStore store;
        QString secret;
        QCOMPARE(store.read(QStringLiteral("k"), &secret), ZlcCredentialStore::Result::NotFound);
        QCOMPARE(store.write(QStringLiteral("k"), QStringLiteral("s")), ZlcCredentialStore::Result::Ok);
        QCOMPARE(store.read(QStringLiteral("k"), &secret), ZlcCredentialStore::Result::Ok);
        QCOMPARE(secret, QStringLiteral("s"));
        // A store that cannot be reached must answer Unavailable, not NotFound, even for a key it
        // holds.
        store.setReachable(false);
        QCOMPARE(store.read(QStringLiteral("k"), &secret), ZlcCredentialStore::Result::Unavailable);
        QCOMPARE(store.write(QStringLiteral("k"), QStringLiteral("t")), ZlcCredentialStore::Result::Unavailable);
        store.setReachable(true);
        QCOMPARE(store.remove(QStringLiteral("k")), ZlcCredentialStore::Result::Ok);
        QCOMPARE(store.remove(QStringLiteral("k")), ZlcCredentialStore::Result::NotFound);
    }

    // Must run before the round trip: the Secret Service client keeps the
    // first bus it reached for the rest of the process.
    void noServiceOnTheBus()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/stalwen-no-bus");
        ZlcKeychainStore store;
        // Filled beforehand so that the last check can tell a read that left the output alone from
        // one that cleared it.
        QString secret = QStringLiteral("untouched");
        QCOMPARE(store.write(QStringLiteral("Kelvaro/KelvaroZQM/connections/x"), QStringLiteral("pw")),
                 ZlcCredentialStore::Result::Unavailable);
        QCOMPARE(store.read(QStringLiteral("Kelvaro/KelvaroZQM/connections/x"), &secret),
                 ZlcCredentialStore::Result::Unavailable);
        QCOMPARE(secret, QStringLiteral("untouched"));
    }

    void secretServiceRoundTrip()
    {
        const QByteArray address = fixtureBusAddress();
        if (address.isEmpty())
            QSKIP("no keyring fixture (run the test through ctest)");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        const QString key = QStringLiteral("Kelvaro/KelvaroZQM/connections/stock");
        // Holds spaces, an umlaut and the euro sign, so a loss in text conversion would show.
        const QString password = QStringLiteral("Säkret pass \u20ac 42");
        {
            // The writer is gone before the reader exists, so the password cannot come from the
            // writer object's own memory.
            ZlcKeychainStore writer;
            QCOMPARE(writer.write(key, password), ZlcCredentialStore::Result::Ok);
        }
        ZlcKeychainStore reader;
        QString secret;
        QCOMPARE(reader.read(key, &secret), ZlcCredentialStore::Result::Ok);
        QCOMPARE(secret, password);
        // Differs from the stored key in its last part alone, so a match on the common prefix
        // would be caught.
        QCOMPARE(reader.read(QStringLiteral("Kelvaro/KelvaroZQM/connections/other"), &secret),
                 ZlcCredentialStore::Result::NotFound);
        // The second write must replace the entry, not add another: after a single remove the key
        // has to be gone.
        QCOMPARE(reader.write(key, QStringLiteral("second")), ZlcCredentialStore::Result::Ok);
        QCOMPARE(reader.read(key, &secret), ZlcCredentialStore::Result::Ok);
        QCOMPARE(secret, QStringLiteral("second"));
        QCOMPARE(reader.remove(key), ZlcCredentialStore::Result::Ok);
        QCOMPARE(reader.read(key, &secret), ZlcCredentialStore::Result::NotFound);
    }
};

QTEST_GUILESS_MAIN(tst_ZlcCredentialStore)
#include "tst_zlccredentialstore.moc"
