#pragma once

#include "core/zlcpluginhost.h"
#include "core/zlctypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QMenuBar;
class QStackedWidget;
class QVBoxLayout;
class ZlcFormatExchangePart;
class ZlcGlobal;
class ZlcMenuSet;
class ZlcPluginPart;
class ZlcRecycleBinMode;
class ZlcReportDesignerPart;
class ZlcReportRuns;
class ZlcServerLinkPart;
class ZlcStatusStrip;
class ZlcTabBook;
class ZlcUpdateCheck;
class ZqmPluginInterface;

// The widget that fills the frame: a tab bar in the blue header, the stacked
// area with one view per tab, and the status strip. It starts on the login
// view with the header and the status strip hidden and the menus locked; a
// login opens the user's tabs and applies his rights. Tabs and views pair by
// equality of the tab text and the view's window title.
class ZlcMainWindow : public QWidget, public ZlcPluginHost
{
    Q_OBJECT
public:
    // The menus are built on pMenuBar, which the frame's title bar owns.
    ZlcMainWindow(QMenuBar *pMenuBar, QWidget *parent = nullptr);
    ~ZlcMainWindow() override;

    // Tabs and views.

    // Plug-in host of the views, which find it on their parent: the
    // plug-ins that the plug-in part loaded at the first login.
    ZqmPluginInterface *pluginByName(const QString &sName) const override;
    QList<ZqmPluginInterface *> pluginsOfType(int nKind) const override;
    QStringList pluginDescriptions(int nKind) const override;
    ZlcPluginPart *pluginPart() const { return m_pPlugins; }
    // Prints, previews and exports that the views ask for.
    ZlcReportRuns *reportRuns() const { return m_pRuns; }
    // The server and user text, the agent alert and the recycle-bin link.
    ZlcStatusStrip *statusStrip() const { return m_pStrip; }
    // The tabs and their views.
    ZlcTabBook *tabBook() const { return m_pTabBook; }

    // "Detached devices", which the server link offers.
    void setDetachedDevicesEnabled(bool bEnabled);

    // The lots pane asks by name: its change notices ("Lots-<LotID>") go
    // out while the server has not refused the link; false when it has.
    Q_INVOKABLE bool notifyLotChange(const QString &sText, bool bRemoved);
    ZlcServerLinkPart *linkPart() const { return m_pLink; }

    // The update check's settings key of the update database's record.
    static const char *const kUpdateDbKey;
    // The update check and the hand-over to the updater (ZlcUpdateCheck).
    bool startUpdateCheck(bool bManual);
    bool handOverToUpdater();

signals:
    void OnUploadLotUpdated();
    void OnSetBAData(QString sIdentifier, QByteArray baData);
    void OnRecvSID();
    void OnLotInUse(quint32 nLotID);
    void OnUnitInUse(quint32 nUnitID);

public slots:
    // Login hand-over, log-out and exit.
    void OnLoginFinished();
    // The tabs of the last session, as the tab book restores them.
    void OnAutoOpenTabs();
    void OnApplExit();
    void OnViewLogin();
    void OnCheckPwChange();
    void OnStartupScripts();

    // Tabs and view slots.
    // The monitoring tab, added behind the current one.
    void OnBgrndMonitoring();
    void OnViewOptions();
    void OnViewUpass();
    void OnViewExportDesigner();
    void OnViewUsers();
    void OnViewOwners();
    void OnViewParams();

    // About boxes and the plug-in installer.
    void OnViewAboutksm();
    void OnViewAboutplg();
    void OnInstallPlugins();

    // A plug-in's decipher request, which the plug-in part answers.
    void OnGetBAData(const QString &sIdentifier, const QByteArray &baData);

    // "Software updates" and the old-version notice of the update check.
    void OnViewUpdates();
    void OnCheckForOldVersion();

    // The format exchange file's menu entries.
    void OnViewImport();
    void OnViewExport();
    // An export run of the report runs.
    void OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip,
                  bool bOpenFile, kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit);

private:

    // Construction.
    void buildForm();
    void initResources();
    void initGlobals();
    void createTabBar();
    void showLoginView();

    // The menus: what each entry runs.
    void createMenus();
    // Everything but Exit and the about boxes off (see ZlcMenuSet::disableAll).
    void disableAllActions();
    // The tool plug-ins' entries in the Options menu.
    void addToolPluginActions();

    // Server link.
    void createServerLink();
    void connectServerLink();
    // The link's client goes, without reaching the window's slots.
    void deleteServerLink();
    void createUpdateCheck();

    // Login hand-over and log-out.
    void readDoubleAuditing();
    void closeWorkspace();

    // Tabs and views.
    void createTabBook();

    void createPluginPart();
    // The plug-ins of the program's plug-in folder; false when an earlier
    // login loaded them already.
    bool loadPlugins();
    QString buildStamp() const;

    // The form.
    QVBoxLayout *m_pVerticalLayout = nullptr;
    QFrame *m_pFrmHeader = nullptr;
    QStackedWidget *m_pWgtMainArea = nullptr;
    ZlcStatusStrip *m_pStrip = nullptr;

    ZlcGlobal *m_pGlobal = nullptr;
    QMenuBar *m_pMenuBar = nullptr;
    QHBoxLayout *m_pHeaderLayout = nullptr;
    ZlcPluginPart *m_pPlugins = nullptr;
    ZlcServerLinkPart *m_pLink = nullptr;
    ZlcReportRuns *m_pRuns = nullptr;
    ZlcFormatExchangePart *m_pFormats = nullptr;
    ZlcTabBook *m_pTabBook = nullptr;
    ZlcRecycleBinMode *m_pBin = nullptr;
    // Counts logins and log-outs, so that work set for one session knows it ended.
    int m_nSession = 0;
    ZlcUpdateCheck *m_pUpdates = nullptr;
    ZlcReportDesignerPart *m_pDesigner = nullptr;

    // The menus and the rights on their entries.
    ZlcMenuSet *m_pMenus = nullptr;
};
