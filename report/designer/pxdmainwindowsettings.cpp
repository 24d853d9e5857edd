// The designer window's own settings: layout, named SQL connections with
// their passwords in the credential store, remembered parameters, carried
// values, the output file counter and the recent files.

#include "report/designer/pxdmainwindow.h"

#include "platform/zlccredentialstore.h"
#include "report/designer/pxdconnectiondialog.h"
#include "report/designer/pxddatasourcetree.h"
#include "platform/zlcsettings.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QSettings>

namespace {

// These names are part of the stored settings format. Renaming one leaves whatever was saved under
// the old name unread.
const char kConnections[] = "connections";
const char kParameters[] = "parameters";
const char kLegacyPassword[] = "pwd";
const char kRecentFiles[] = "recentFileList";
constexpr int kMaxRecentFiles = 5;


// Keeps the busy cursor up for one scope.
class BusyCursor
{
public:
    // Qt keeps override cursors on a stack, so the constructor's push must be matched by exactly
    // one pop in the destructor. Code that lifts the cursor for a while inside the scope has to
    // push it again before the scope ends.
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Names a connection's secret in the credential store, for example "Org/App/connections/sales".
// Reading, writing and deleting all build the key here, so a changed format would cut off every
// secret stored so far. The three values go into one arg call, which fills the places in a single
// pass, so a "%1" inside a connection name stays as it is.
QString PxdMainWindow::passwordKey(const QSettings &settings, const QString &connectionName)
{
    return QStringLiteral("%1/%2/connections/%3")
        .arg(settings.organizationName(), settings.applicationName(), connectionName);
}

void PxdMainWindow::readSettings()
{
    QSettings settings = ZlcSettings::store();
    // The options have to be loaded before readConnections runs, because readPassword looks at
    // m_options.bpa to decide how to decode an old password.
    m_options.load(settings);
    if (!m_options.zintdir.isEmpty())
        m_pReportDef->setZintPath(m_options.zintdir);

    const QByteArray state = settings.value(QStringLiteral("state"), QByteArray()).toByteArray();
    const QByteArray geometry = settings.value(QStringLiteral("geometry"), QByteArray()).toByteArray();
    if (geometry.isEmpty()) {
        // No stored geometry means there is no layout to restore, as on a first start. The window
        // is then maximized, and the other window state flags are kept.
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        restoreGeometry(geometry);
        restoreState(state, 0);
    }

    readConnections(settings);
    readParameters(settings);

    m_sDataViewColumn = settings.value(QStringLiteral("mDBColumn"), QString()).toString();
    m_sDataViewKeyColumn = settings.value(QStringLiteral("mDBKeyColumn"), QString()).toString();
    m_sDataViewKeyValue = settings.value(QStringLiteral("mDBKeyValue"), QString()).toString();
    m_sDataViewTable = settings.value(QStringLiteral("mDBTable"), QString()).toString();
    m_sDataViewConnectionId = settings.value(QStringLiteral("mDBConnectionID"), QString()).toString();

    applyGridActions();
    applyOptionsToDocuments();
}

// Rebuilds the connection map and the two lists that belong to it. m_legacyPasswords receives the
// old "pwd" values found on the way, and m_readConnectionNames remembers what the settings held,
// so that writeConnections can tell which connections were deleted since. If two entries share a
// name, the later one replaces the earlier one in the map.
void PxdMainWindow::readConnections(QSettings &settings)
{
    m_sqlConnections.clear();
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
        // The settings hold no open state. A connection starts closed, and switchSqlConnection
        // sets the flag once opening has worked.
        record.connected = false;
        record.password = readPassword(settings, record.name);
        m_sqlConnections.insert(record.name, record);
        m_readConnectionNames << record.name;
    }
    settings.endArray();
}

// The credential store's secret; else a "pwd" older builds left in the
// entry (Base64 when the option bpa says so), kept to be moved at the next
// write. Must be called inside the array entry.
QString PxdMainWindow::readPassword(QSettings &settings, const QString &name)
{
    QString secret;
    const QString key = passwordKey(settings, name);
    if (ZlcCredentialStore::current()->read(key, &secret) == ZlcCredentialStore::Result::Ok)
        return secret;
    const QString legacyKey = QLatin1String(kLegacyPassword);
    if (!settings.contains(legacyKey))
        return QString();
    const QString stored = settings.value(legacyKey).toString();
    // The stored text is kept undecoded, so that writeConnections can put it back exactly as it
    // was found if the credential store is still unavailable.
    m_legacyPasswords.insert(name, stored);
    if (m_options.bpa)
        return QString::fromUtf8(QByteArray::fromBase64(stored.toLatin1()));
    return stored;
}

void PxdMainWindow::readParameters(QSettings &settings)
{
    // The data source tree is emptied before the stored parameters are added, so a second read
    // does not leave the tree entries of the first.
    dataSourceTree()->clearParameters();
    settings.beginGroup(QLatin1String(kParameters));
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys)
        m_pReportDef->addParameter(key, settings.value(key));
    settings.endGroup();
}

void PxdMainWindow::writeSettings()
{
    QSettings settings = ZlcSettings::store();
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("state"), saveState(0));
    writeConnections(settings);
    writeParameters(settings);
    settings.setValue(QStringLiteral("mDBColumn"), m_sDataViewColumn);
    settings.setValue(QStringLiteral("mDBKeyColumn"), m_sDataViewKeyColumn);
    settings.setValue(QStringLiteral("mDBKeyValue"), m_sDataViewKeyValue);
    settings.setValue(QStringLiteral("mDBTable"), m_sDataViewTable);
    settings.setValue(QStringLiteral("mDBConnectionID"), m_sDataViewConnectionId);
    // The counter is the one member of m_options that this method saves.
    settings.setValue(QStringLiteral("filecounter"), m_options.filecounter);
    // Writes the pending changes to storage now instead of leaving that to Qt's own delayed write.
    settings.sync();
}

// The array is written afresh, so that no entry keeps a value of another
// connection that once had its index (a "pwd" above all). A password goes
// to the credential store; while none is reachable it stays in memory, and
// a "pwd" older settings had is written back as it was.
void PxdMainWindow::writeConnections(QSettings &settings)
{
    ZlcCredentialStore *store = ZlcCredentialStore::current();
    settings.remove(QLatin1String(kConnections));
    // No size is given, so endArray records it from the indexes used. That is why index must run
    // from 0 without gaps.
    settings.beginWriteArray(QLatin1String(kConnections));
    int index = 0;
    for (auto it = m_sqlConnections.cbegin(); it != m_sqlConnections.cend(); ++it, ++index) {
        const PxdSqlConnection &record = it.value();
        settings.setArrayIndex(index);
        settings.setValue(QStringLiteral("name"), record.name);
        settings.setValue(QStringLiteral("driver"), record.driver);
        settings.setValue(QStringLiteral("host"), record.host);
        settings.setValue(QStringLiteral("db"), record.database);
        settings.setValue(QStringLiteral("user"), record.user);
        settings.setValue(QStringLiteral("options"), record.options);
        const QString key = passwordKey(settings, record.name);
        // An empty password deletes the stored secret instead of saving an empty one, so clearing
        // the field in a connection also clears the credential store.
        const ZlcCredentialStore::Result stored = record.password.isEmpty()
                                                      ? store->remove(key)
                                                      : store->write(key, record.password);
        if (stored == ZlcCredentialStore::Result::Unavailable) {
            const auto legacy = m_legacyPasswords.constFind(record.name);
            if (legacy != m_legacyPasswords.constEnd())
                settings.setValue(QLatin1String(kLegacyPassword), legacy.value());
        } else {
            // The store has answered, so the old copy is dropped here. As the array was removed
            // before writing, the "pwd" value is then gone from the settings too.
            m_legacyPasswords.remove(record.name);
        }
        settings.setValue(QStringLiteral("port"), record.port);
    }
    settings.endArray();
    // A connection deleted since the start takes its secret with it.
    for (const QString &name : qAsConst(m_readConnectionNames)) {
        if (!m_sqlConnections.contains(name))
            store->remove(passwordKey(settings, name));
    }
    // The next write compares with what has just been saved. If A and B were read and B was
    // deleted, this write removes B's secret and leaves only A in the list.
    m_readConnectionNames = m_sqlConnections.keys();
}

void PxdMainWindow::writeParameters(QSettings &settings)
{
    const QVariantMap &parameters = m_pReportDef->parameters();
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        settings.setValue(QStringLiteral("%1/%2").arg(QLatin1String(kParameters), it.key()), it.value().toString());
    // Writing the current parameters does not clear the group first, so names taken out of the
    // report have to be removed from the settings one by one.
    for (const QString &name : qAsConst(m_removedParameters))
        settings.remove(QStringLiteral("%1/%2").arg(QLatin1String(kParameters), name));
}

// Brings the named connection into the wanted state and tells whether that worked. A connection
// already in that state counts as success and is not touched. The result is false for an unknown
// name or when opening fails.
bool PxdMainWindow::switchSqlConnection(const QString &name, bool open)
{
    auto it = m_sqlConnections.find(name);
    if (it == m_sqlConnections.end())
        return false;
    // A copy that keeps the flag as it was on entry. The new state is written through the iterator
    // into the map.
    const PxdSqlConnection record = it.value();
    BusyCursor busy;
    if (!open) {
        if (record.connected) {
            PxdConnectionDialog::closeSqlConnection(record.name);
            it->connected = false;
        }
        return true;
    }
    if (record.connected)
        return true;
    QString error;
    it->connected = PxdConnectionDialog::openSqlConnection(record, &error);
    if (!it->connected) {
        // The busy cursor is lifted while the message waits for the user, then pushed again so
        // that the destructor of busy has its own entry to pop.
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(this, tr("Connection error"), error);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    return it->connected;
}

// Must be reached through the signal of a QAction whose text is the connection's name; with
// another sender it does nothing. When the switch fails, the action's check mark is cleared, so
// that the menu does not show an open connection.
void PxdMainWindow::connectDatabase(bool open)
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    if (!switchSqlConnection(action->text(), open))
        action->setChecked(false);
}

void PxdMainWindow::addRecentFile(const QString &fileName)
{
    QSettings settings = ZlcSettings::store();
    QStringList files = settings.value(QLatin1String(kRecentFiles), QStringList()).toStringList();
    // Removing the name before putting it in front keeps the list free of duplicates. With a, b,
    // c, d, e stored, adding c gives c, a, b, d, e, while adding f gives f, a, b, c, d and drops
    // e.
    files.removeAll(fileName);
    files.prepend(fileName);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    settings.setValue(QLatin1String(kRecentFiles), files);
    settings.sync();
    updateRecentFileActions();
}
