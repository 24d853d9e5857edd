/*
 * Moves the designer window's state between the program's settings store and the objects that hold
 * it at run time. Reading fills the options first, because the SQL connections need one of them,
 * then restores the layout, the connections, the report parameters and the data-view values.
 * Writing stores the same groups again, except that of the options only the file counter is saved.
 * The recent-file list is independent of both and is read and written in one step.
 */
#include "report/designer/pxddesignersettings.h"

#include "platform/zlcsettings.h"
#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddesigneroptions.h"
#include "report/designer/pxdsqlconnections.h"
#include "report/engine/pagrexdef.h"

#include <QMainWindow>
#include <QSettings>

namespace {

const char kParameters[] = "parameters";
const char kRecentFiles[] = "recentFileList";
constexpr int kMaxRecentFiles = 5;

} // namespace

PxdDesignerSettings::PxdDesignerSettings(QMainWindow *window, PxdDesignerOptions &options, PagrexDef *definition,
                                         QStringList &removedParameters, PxdDataSourceTree *tree,
                                         PxdSqlConnections &connections)
    : m_pWindow(window)
    , m_options(options)
    , m_pDefinition(definition)
    , m_removedParameters(removedParameters)
    , m_pTree(tree)
    , m_connections(connections)
{
}

void PxdDesignerSettings::read()
{
    QSettings settings = ZlcSettings::store();
    m_options.load(settings);
    // An empty setting leaves the definition's own path in place.
    if (!m_options.zintdir.isEmpty())
        m_pDefinition->programContext().zintPath = m_options.zintdir;

    const QByteArray state = settings.value(QStringLiteral("state"), QByteArray()).toByteArray();
    const QByteArray geometry = settings.value(QStringLiteral("geometry"), QByteArray()).toByteArray();
    // Without a stored geometry, as on a first start, the window opens maximized and the stored
    // state is ignored.
    if (geometry.isEmpty()) {
        m_pWindow->setWindowState(m_pWindow->windowState() | Qt::WindowMaximized);
    } else {
        m_pWindow->restoreGeometry(geometry);
        // The version 0 must match the one given to saveState in write; with a different number Qt
        // refuses the state.
        m_pWindow->restoreState(state, 0);
    }

    m_connections.read(settings, m_options.bpa);
    readParameters(settings);

    m_sDataViewColumn = settings.value(QStringLiteral("mDBColumn"), QString()).toString();
    m_sDataViewKeyColumn = settings.value(QStringLiteral("mDBKeyColumn"), QString()).toString();
    m_sDataViewKeyValue = settings.value(QStringLiteral("mDBKeyValue"), QString()).toString();
    m_sDataViewTable = settings.value(QStringLiteral("mDBTable"), QString()).toString();
    m_sDataViewConnectionId = settings.value(QStringLiteral("mDBConnectionID"), QString()).toString();
}

void PxdDesignerSettings::readParameters(QSettings &settings)
{
    // The tree is emptied before the stored parameters are added, so that entries from before do
    // not remain.
    m_pTree->clearParameters();
    settings.beginGroup(QLatin1String(kParameters));
    // Only keys directly in the group are listed; a name containing a slash would lie in a
    // subgroup and not be read back.
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys)
        m_pDefinition->addParameter(key, settings.value(key));
    settings.endGroup();
}

void PxdDesignerSettings::write()
{
    QSettings settings = ZlcSettings::store();
    settings.setValue(QStringLiteral("geometry"), m_pWindow->saveGeometry());
    settings.setValue(QStringLiteral("state"), m_pWindow->saveState(0));
    m_connections.write(settings);
    writeParameters(settings);
    settings.setValue(QStringLiteral("mDBColumn"), m_sDataViewColumn);
    settings.setValue(QStringLiteral("mDBKeyColumn"), m_sDataViewKeyColumn);
    settings.setValue(QStringLiteral("mDBKeyValue"), m_sDataViewKeyValue);
    settings.setValue(QStringLiteral("mDBTable"), m_sDataViewTable);
    settings.setValue(QStringLiteral("mDBConnectionID"), m_sDataViewConnectionId);
    settings.setValue(QStringLiteral("filecounter"), m_options.filecounter);
    settings.sync();
}

void PxdDesignerSettings::writeParameters(QSettings &settings)
{
    const QVariantMap &parameters = m_pDefinition->parameters();
    // Values are stored as text, so a number or date parameter comes back as a string at the next
    // read.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        settings.setValue(QStringLiteral("%1/%2").arg(QLatin1String(kParameters), it.key()), it.value().toString());
    // Runs after the loop above, so a name found both in the definition and among the removed ones
    // ends up without a key.
    for (const QString &name : qAsConst(m_removedParameters))
        settings.remove(QStringLiteral("%1/%2").arg(QLatin1String(kParameters), name));
}

void PxdDesignerSettings::addRecentFile(const QString &fileName)
{
    QSettings settings = ZlcSettings::store();
    QStringList files = settings.value(QLatin1String(kRecentFiles), QStringList()).toStringList();
    // Removing the name first keeps the list free of duplicates: adding C to A, B, C, D, E gives
    // C, A, B, D, E, while adding F gives F, A, B, C, D.
    files.removeAll(fileName);
    files.prepend(fileName);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    settings.setValue(QLatin1String(kRecentFiles), files);
    settings.sync();
}
