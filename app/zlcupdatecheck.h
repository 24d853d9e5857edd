#pragma once

#include <QObject>

class QSqlDatabase;
class QWidget;
class ZlcGlobal;
class ZlcServerLinkPart;
class ZlcUpdateItem;

// The software update: looking for a newer package in the update database,
// handing a found one to the download dialog and then to the updater,
// recording an installed update at the next start, and the old-version
// notice. Its boxes and dialogs open over pWindow, which owns it; it asks
// the link whether the server refused the client.
class ZlcUpdateCheck : public QObject
{
    Q_OBJECT
public:
    ZlcUpdateCheck(ZlcGlobal *pGlobal, const ZlcServerLinkPart *pLink, QWidget *pWindow);

    // Settings key of the update database's connection record (a hidden
    // blob of an enciphered record, kept outside the "Update" group that
    // each check clears); the built-in default is kUpdateDbDefault.
    static const char kUpdateDbKey[];
    static const char kUpdateDbDefault[];

    // False when the check does not run (no internet access, or the server
    // refused the client). After an installed update it records the
    // installation instead of looking for a package.
    bool startUpdateCheck(bool bManual);
    // Writes zlbapp.conf beside the unpacked updater, starts it and asks
    // for the exit 100 ms later; false (after a message) when it cannot be
    // found or started.
    bool handOverToUpdater();

signals:
    // The updater runs: the program has to go.
    void exitRequested();

public slots:
    // The check after an accepted link, silent when there is nothing new.
    void OnCheckForUpdates();
    // "Software updates": the same check, which says so when there is nothing.
    void OnViewUpdates();
    void OnCheckUpdates();
    void OnCheckForOldVersion();

private:
    quint32 compositeVersion() const;
    ZlcUpdateItem *findUpdatePackage();
    ZlcUpdateItem *queryUpdatePackage(const QSqlDatabase &db);
    void runUpdateDownload(ZlcUpdateItem *pItem);
    bool recordInstalledVersion();

    ZlcGlobal *m_pGlobal = nullptr;
    const ZlcServerLinkPart *m_pLink = nullptr;
    QWidget *m_pWindow = nullptr;
    bool m_bManualUpdateCheck = false;
};
