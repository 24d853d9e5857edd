/*
 * Loads the named connections from a settings array and saves them, keeping passwords in the
 * credential store, and opens or closes single connections. read fills the table and notes the
 * names and old "pwd" values it met; write needs both, to delete the secrets of vanished names and
 * to keep an old value while the store is unreachable. So read belongs before write.
 * switchConnection works on the same table and changes just the connected flag, which read resets
 * and write leaves out.
 */
#include "report/designer/pxdsqlconnections.h"

#include "platform/zlccredentialstore.h"
#include "report/designer/pxdconnectiondialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

namespace {

const char kConnections[] = "connections";
const char kLegacyPassword[] = "pwd";

// Keeps the busy cursor up for one scope.
class BusyCursor
{
public:
    // Override cursors form a stack in Qt, so each one set needs its own restore.
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString PxdSqlConnections::passwordKey(const QSettings &settings, const QString &connectionName)
{
    // For "Org", "App" and "db1" this gives "Org/App/connections/db1". With a changed format,
    // secrets stored before would no longer be found.
    return QStringLiteral("%1/%2/connections/%3")
        .arg(settings.organizationName(), settings.applicationName(), connectionName);
}

void PxdSqlConnections::read(QSettings &settings, bool base64)
{
    m_connections.clear();
    m_legacyPasswords.clear();
    m_readConnectionNames.clear();
    const int count = settings.beginReadArray(QLatin1String(kConnections));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        PxdSqlConnection record;
        record.name = settings.value(QStringLiteral("name")).toString();
        record.driver = settings.value(QStringLiteral("driver")).toInt();
        record.host = settings.value(QStringLiteral("host")).toString();
        record.database = settings.value(QStringLiteral("db")).toString();
        record.user = settings.value(QStringLiteral("user")).toString();
        record.options = settings.value(QStringLiteral("options")).toString();
        record.port = settings.value(QStringLiteral("port")).toInt();
        record.connected = false;
        record.password = readPassword(settings, record.name, base64);
        // The name is the key, so of two entries with one name the later replaces the earlier.
        m_connections.insert(record.name, record);
        m_readConnectionNames << record.name;
    }
    settings.endArray();
}

// The credential store's secret; else a "pwd" older builds left in the
// entry (Base64 when the option says so), kept to be moved at the next
// write. Must be called inside the array entry.
QString PxdSqlConnections::readPassword(QSettings &settings, const QString &name, bool base64)
{
    QString secret;
    const QString key = passwordKey(settings, name);
    // A secret found here ends the search: a "pwd" beside it isn't noted and so is gone after the
    // next write.
    if (ZlcCredentialStore::current()->read(key, &secret) == ZlcCredentialStore::Result::Ok)
        return secret;
    const QString legacyKey = QLatin1String(kLegacyPassword);
    if (!settings.contains(legacyKey))
        return QString();
    const QString stored = settings.value(legacyKey).toString();
    // Kept as stored, before decoding, so that write can put back the same text: with base64 set,
    // "YWJj" is kept while "abc" is returned.
    m_legacyPasswords.insert(name, stored);
    if (base64)
        return QString::fromUtf8(QByteArray::fromBase64(stored.toLatin1()));
    return stored;
}

// The array is written afresh, so that no entry keeps a value of another
// connection that once had its index (a "pwd" above all).
void PxdSqlConnections::write(QSettings &settings)
{
    ZlcCredentialStore *store = ZlcCredentialStore::current();
    settings.remove(QLatin1String(kConnections));
    settings.beginWriteArray(QLatin1String(kConnections));
    int index = 0;
    // The hash has no fixed order, so a connection may get another index at each write.
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it, ++index) {
        const PxdSqlConnection &record = it.value();
        settings.setArrayIndex(index);
        settings.setValue(QStringLiteral("name"), record.name);
        settings.setValue(QStringLiteral("driver"), record.driver);
        settings.setValue(QStringLiteral("host"), record.host);
        settings.setValue(QStringLiteral("db"), record.database);
        settings.setValue(QStringLiteral("user"), record.user);
        settings.setValue(QStringLiteral("options"), record.options);
        const QString key = passwordKey(settings, record.name);
        // An empty password deletes the secret instead of storing an empty one.
        const ZlcCredentialStore::Result stored = record.password.isEmpty()
                                                      ? store->remove(key)
                                                      : store->write(key, record.password);
        // Only an unreachable store brings the old "pwd" back into the entry; after any other
        // result it is forgotten, and later writes leave it out.
        if (stored == ZlcCredentialStore::Result::Unavailable) {
            const auto legacy = m_legacyPasswords.constFind(record.name);
            if (legacy != m_legacyPasswords.constEnd())
                settings.setValue(QLatin1String(kLegacyPassword), legacy.value());
        } else {
            m_legacyPasswords.remove(record.name);
        }
        settings.setValue(QStringLiteral("port"), record.port);
    }
    settings.endArray();
    // With A and B read and A and C now in the table, B's secret is removed. A renamed connection
    // counts as deleted under its old name.
    for (const QString &name : qAsConst(m_readConnectionNames)) {
        if (!m_connections.contains(name))
            store->remove(passwordKey(settings, name));
    }
    // The next write compares with the names just written.
    m_readConnectionNames = m_connections.keys();
}

bool PxdSqlConnections::switchConnection(const QString &name, bool open, QWidget *boxParent)
{
    auto it = m_connections.find(name);
    if (it == m_connections.end())
        return false;
    const PxdSqlConnection record = it.value();
    BusyCursor busy;
    if (!open) {
        if (record.connected) {
            PxdConnectionDialog::closeSqlConnection(record.name);
            it->connected = false;
        }
        return true;
    }
    // An open connection isn't reopened, so changed settings take effect only after closing it.
    if (record.connected)
        return true;
    QString error;
    it->connected = PxdConnectionDialog::openSqlConnection(record, &error);
    if (!it->connected) {
        // Lifts the busy cursor while the box waits for the user; it is set again afterwards so
        // that BusyCursor's destructor has one to restore.
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(boxParent, QApplication::translate("PxdSqlConnections", "Connection error"), error);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    return it->connected;
}
