/*
 * Looks for a newer package in the update database, offers it to the user, and passes an accepted
 * download to an external updater before asking the program to exit. A check starts in
 * startUpdateCheck(), which either records an update that has just been installed or goes on to
 * the search, the question, the download dialog and the hand-over. The two paths are told apart by
 * the version and source folder kept in the settings, which outlive the restart in between. The
 * search and the recording open the same named database connection in turn, and each removes it
 * when done.
 */
#include "app/zlcupdatecheck.h"

#include "app/storedconnection.h"
#include "app/zlcboxtitle.h"
#include "app/zlcserverlinkpart.h"

#include "core/zlcglobal.h"
#include "net/fieldcodec.h"
#include "platform/zlcfiles.h"
#include "platform/zlcplatform.h"
#include "server/zlcupdatedlg.h"
#include "server/zlcupdateitem.h"
#include "platform/zlcsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>

using ZlcBoxTitle::kBoxTitle;

namespace {

// One connection name serves both the search and the recording, so neither may run while the other
// still has the connection open.
const char kUpdateConnection[] = "ORVANE";
const char kUpdateBoxTitle[] = "Kelvaro Stalwen";
const char kUpdateGroup[] = "Update";
// Both keys lie inside kUpdateGroup, so removing that group clears the version and the source
// folder together.
const char kVersionKey[] = "Update/Version";
const char kSourceKey[] = "Update/Source";
const char kServerFolder[] = "COMMON";
const char kUpdaterProgram[] = "zlbupdater";
const char kUpdaterConfig[] = "zlbapp.conf";
const int kQuitAfterUpdaterMs = 100;

bool readUpdateRecord(const ZlcGlobal *pGlobal, StoredConnection &record)
{
    return readStoredConnection(QLatin1String(ZlcUpdateCheck::kUpdateDbKey),
                                QLatin1String(ZlcUpdateCheck::kUpdateDbDefault), pGlobal, record);
}

// Qt wants every QSqlDatabase and QSqlQuery on the connection gone before this call; otherwise it
// warns and the remaining queries stop working. The callers therefore keep those objects in an
// inner block that ends first.
void removeUpdateConnection()
{
    QSqlDatabase::removeDatabase(QLatin1String(kUpdateConnection));
}

// The archive's name goes into a local path: only a plain file name will do.
bool isPlainFileName(const QString &sName)
{
    // "update.zip" passes, while "..", "a/b" and "a\b" do not, whichever platform's separator the
    // name uses.
    return !sName.isEmpty() && sName != QLatin1String(".") && sName != QLatin1String("..") &&
           !sName.contains(QLatin1Char('/')) && !sName.contains(QLatin1Char('\\'));
}

// The unpacked folder is removed only where the update dialog makes it:
// below the system temporary folder, which other users share, and never
// through a link that leads elsewhere.
bool isInsideTempFolder(const QString &sFolder)
{
    // The slash at the end keeps a sibling out: with "/tmp/" as the prefix, "/tmp/a" matches but
    // "/tmpx/a" does not.
    const QString temp = QDir(QDir::tempPath()).canonicalPath() + QLatin1Char('/');
    // Links are resolved before the comparison, so a link in the temporary folder counts by its
    // target. A path that does not exist gives an empty text and so fails the test.
    const QString canonical = QFileInfo(sFolder).canonicalFilePath();
    return canonical.startsWith(temp) && canonical.size() > temp.size();
}

// The unpacked folder and then the update's private folder around it, once
// that holds nothing else.
void removeUnpackedFolder(const QString &sSource)
{
    if (sSource.isEmpty() || !isInsideTempFolder(sSource))
        return;
    const QString parent = QFileInfo(sSource).absolutePath();
    ZlcFiles::removeFolder(sSource);
    // rmdir() removes an empty folder only, so other contents keep the parent alive. For
    // "/tmp/u/x" the parent "/tmp/u" may go; for "/tmp/x" the parent is the temporary folder
    // itself, which fails the test and stays.
    if (isInsideTempFolder(parent))
        QDir().rmdir(parent);
}

} // namespace

// No built-in connection: the record is enciphered with the key the server
// sends, so each installation supplies its own under kUpdateDbKey.
const char ZlcUpdateCheck::kUpdateDbKey[] = "UpdateDatabase/Connection";
const char ZlcUpdateCheck::kUpdateDbDefault[] = "";

ZlcUpdateCheck::ZlcUpdateCheck(ZlcGlobal *pGlobal, const ZlcServerLinkPart *pLink, QWidget *pWindow)
    : QObject(pWindow), m_pGlobal(pGlobal), m_pLink(pLink), m_pWindow(pWindow)
{
}

quint32 ZlcUpdateCheck::compositeVersion() const
{
    // The two numbers are joined as text and not added: build 228 with revision 9 gives 2289, and
    // with revision 10 gives 22810. toUInt() yields 0 if the joined text does not fit 32 bits.
    return QStringLiteral("%1%2").arg(m_pGlobal->buildNumber()).arg(m_pGlobal->revisionNumber()).toUInt();
}

bool ZlcUpdateCheck::startUpdateCheck(bool bManual)
{
    if (!m_pGlobal->checkInternetAccess() || !m_pLink->isLinkAccepted())
        return false;
    m_bManualUpdateCheck = bManual;
    // Without a recorded version no update is waiting to be confirmed, so the search starts at
    // once.
    if (!ZlcSettings::contains(QLatin1String(kVersionKey))) {
        OnCheckUpdates();
        return true;
    }
    const quint32 recorded = ZlcSettings::value(QLatin1String(kVersionKey)).toUInt();
    const QString source = ZlcSettings::value(QLatin1String(kSourceKey)).toString();
    // Both values have to be read before this line, which deletes them. Clearing them here also
    // means that one recorded update is confirmed only once.
    ZlcSettings::remove(QLatin1String(kUpdateGroup));
    // The composite number joins two decimal texts, so only a change tells
    // that the updater ran: 22810 is a later version than 2290.
    if (recorded != compositeVersion()) {
        removeUnpackedFolder(source);
        recordInstalledVersion();
        return true;
    }
    OnCheckUpdates();
    return true;
}

void ZlcUpdateCheck::OnCheckForUpdates()
{
    startUpdateCheck(false);
}

void ZlcUpdateCheck::OnViewUpdates()
{
    startUpdateCheck(true);
}

// Returns an item owned by this object, or null when the record cannot be read, the database does
// not open or no usable row is found. The caller cannot tell these cases apart.
ZlcUpdateItem *ZlcUpdateCheck::findUpdatePackage()
{
    StoredConnection record;
    if (!readUpdateRecord(m_pGlobal, record))
        return nullptr;
    ZlcUpdateItem *pItem = nullptr;
    {
        // The block ends the life of db before removeUpdateConnection() runs below.
        QSqlDatabase db = openStoredConnection(record, QLatin1String(kUpdateConnection));
        if (db.isOpen()) {
            pItem = queryUpdatePackage(db);
            db.close();
        }
    }
    removeUpdateConnection();
    return pItem;
}

ZlcUpdateItem *ZlcUpdateCheck::queryUpdatePackage(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // A higher major version matches whatever its minor one; an equal major version needs a higher
    // minor one. For build 228, revision 10, the rows 229/0 and 228/11 match, but 228/10 and
    // 227/50 do not.
    query.prepare(QStringLiteral("select File, Checksum from Updates where App = :app and OS = :os "
                                 " and ( MajorVersion > :build or (MajorVersion = :build2 and MinorVersion > :minor) ) "
                                 "and (Sid = 'COMMON' or Sid = :sid) "));
    query.bindValue(QStringLiteral(":app"), m_pGlobal->connectionName());
    query.bindValue(QStringLiteral(":os"), m_pGlobal->platformCode());
    query.bindValue(QStringLiteral(":build"), m_pGlobal->buildNumber());
    query.bindValue(QStringLiteral(":build2"), m_pGlobal->buildNumber());
    query.bindValue(QStringLiteral(":minor"), m_pGlobal->revisionNumber());
    query.bindValue(QStringLiteral(":sid"), QLatin1String(kServerFolder));
    if (!query.exec())
        return nullptr;
    ZlcUpdateItem *pItem = nullptr;
    while (query.next()) {
        // A row whose file name holds a path is passed over, so the result can be null even though
        // rows matched.
        const QString file = query.value(0).toString();
        if (!isPlainFileName(file))
            continue;
        pItem = new ZlcUpdateItem(this);
        pItem->setFile(file);
        pItem->setChecksum(query.value(1).toString());
        pItem->setServerFolder(QLatin1String(kServerFolder));
    }
    if (!pItem)
        return nullptr;
    QSqlQuery servers(db);
    // If this query fails, the item is still returned, without host, port or login.
    if (servers.exec(QStringLiteral("select Host, Port, Data from ConnectConfig"))) {
        while (servers.next()) {
            pItem->setHost(servers.value(0).toString());
            pItem->setPort(int(servers.value(1).toUInt()));
            QByteArray login = decipherHiddenBlob(servers.value(2).toString().toLatin1(), m_pGlobal->blobCount(),
                                                  m_pGlobal->cipherKey());
            if (!login.isEmpty()) {
                // Both calls read from the same array, user first and password second, so their
                // order must match the order in the blob.
                pItem->setUser(takeString16(login));
                pItem->setPassword(takeString16(login));
            }
        }
    }
    return pItem;
}

// A found package leads to the question in both kinds of check; m_bManualUpdateCheck only decides
// whether an empty result is reported.
void ZlcUpdateCheck::OnCheckUpdates()
{
    ZlcUpdateItem *pItem = findUpdatePackage();
    if (!pItem) {
        if (m_bManualUpdateCheck)
            QMessageBox::information(m_pWindow, QLatin1String(kUpdateBoxTitle),
                                     QStringLiteral("You are already using the latest version."), QMessageBox::Ok);
        m_bManualUpdateCheck = false;
        return;
    }
    QMessageBox question(QMessageBox::Question, QLatin1String(kUpdateBoxTitle),
                         QStringLiteral("A new version of Stalwen Manager is available.\nDo you want to update now ?"),
                         QMessageBox::Yes | QMessageBox::No, m_pWindow);
    question.setDefaultButton(QMessageBox::Yes);
    // Closing the box or pressing Escape counts as No, while Enter takes the default, Yes.
    question.setEscapeButton(QMessageBox::No);
    if (question.exec() == QMessageBox::No)
        return;
    runUpdateDownload(pItem);
}

void ZlcUpdateCheck::runUpdateDownload(ZlcUpdateItem *pItem)
{
    auto *pDialog = new ZlcUpdateDlg(pItem, m_pWindow);
    pDialog->setModal(true);
    const bool accepted = pDialog->exec() == QDialog::Accepted;
    // The outcome is copied out before the dialog is deleted, since it is needed afterwards.
    const bool success = pDialog->success();
    const QString error = pDialog->errorText();
    delete pDialog;
    if (!accepted)
        return;
    if (success) {
        // Only an accepted dialog that also reports success reaches the updater. An accepted one
        // that failed without an error text ends silently.
        handOverToUpdater();
    } else if (!error.isEmpty()) {
        QMessageBox::critical(m_pWindow, QLatin1String(kUpdateBoxTitle),
                              QStringLiteral("Update Error: %1\nPlease contact Kelvaro support").arg(error),
                              QMessageBox::Ok);
    }
}

// Returns true whatever happens to the insert: an unreadable record, a closed database or a failed
// statement does not hold up the start.
bool ZlcUpdateCheck::recordInstalledVersion()
{
    StoredConnection record;
    if (readUpdateRecord(m_pGlobal, record)) {
        QSqlDatabase db = openStoredConnection(record, QLatin1String(kUpdateConnection));
        if (db.isOpen()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("insert into UpdatesVersions (Sid, Cip, App, OS, Version, Rid, Date) "
                                         "values (:sid, :cip, :app, :os, :version, :rid, now())"));
            query.bindValue(QStringLiteral(":sid"), m_pGlobal->mainServerId());
            query.bindValue(QStringLiteral(":cip"), m_pGlobal->localAddress());
            query.bindValue(QStringLiteral(":app"), m_pGlobal->connectionName());
            query.bindValue(QStringLiteral(":os"), m_pGlobal->platformCode());
            // The build number alone is stored here, not the composite of build and revision that
            // the settings are compared with.
            query.bindValue(QStringLiteral(":version"), m_pGlobal->buildNumber());
            query.bindValue(QStringLiteral(":rid"), m_pGlobal->hardwareAddress());
            // A station that cannot record its version still updated.
            query.exec();
            db.close();
        }
    }
    removeUpdateConnection();
    return true;
}

void ZlcUpdateCheck::OnCheckForOldVersion()
{
    // A required build of 0 switches the notice off. With 230 required, build 229 gets the message
    // and build 230 does not; the message itself blocks nothing.
    const uint serverVersion = uint(m_pGlobal->requiredBuild());
    if (serverVersion != 0 && serverVersion > uint(m_pGlobal->buildNumber()))
        QMessageBox::information(
            m_pWindow, QLatin1String(kUpdateBoxTitle),
            QStringLiteral("You are using an old version of Stalwen Manager. Please contact Kelvaro support."),
            QMessageBox::Ok);
}

bool ZlcUpdateCheck::handOverToUpdater()
{
    const QString source = ZlcSettings::value(QLatin1String(kSourceKey)).toString();
    // The updater receives the application path twice: without its last character as "apath" and
    // in full as "rpath".
    const QString program = m_pGlobal->appPath().chopped(1);
    if (!source.isEmpty()) {
        QSettings config(QDir(source).filePath(QLatin1String(kUpdaterConfig)), QSettings::IniFormat);
        config.beginGroup(QStringLiteral("zlbu"));
        config.setValue(QStringLiteral("apath"), program);
        config.setValue(QStringLiteral("rpath"), m_pGlobal->appPath());
        config.endGroup();
        // sync() writes the file out now, because the updater is a separate process that may read
        // it as soon as it starts.
        config.sync();
    }
    const QString updater = QDir(source).filePath(QLatin1String(kUpdaterProgram));
    // The test for an empty source matters on its own: QDir of an empty path means the current
    // folder, and a program of that name lying there must not be started.
    if (source.isEmpty() || !QFileInfo(updater).isFile()) {
        QMessageBox::critical(m_pWindow, QLatin1String(kBoxTitle),
                              QStringLiteral("Unable to find zlbupdater\nPlease contact Kelvaro support"),
                              QMessageBox::Ok);
        removeUnpackedFolder(source);
        return false;
    }
    // Unpacked files are 0644; the updater alone is made runnable by its owner.
    QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    if (ZlcPlatform::startDetached(updater) > ZlcPlatform::kShellSuccessThreshold) {
        // The delay lets this method return true to its caller before the exit is requested. With
        // this object as context, the timer does not fire once the object is destroyed.
        QTimer::singleShot(kQuitAfterUpdaterMs, this, &ZlcUpdateCheck::exitRequested);
        return true;
    }
    QMessageBox::critical(m_pWindow, QLatin1String(kBoxTitle), QStringLiteral("Unable to start zlbupdater"),
                          QMessageBox::Ok);
    return false;
}
