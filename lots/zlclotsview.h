#pragma once

#include <memory>

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/zlctypes.h"
#include "lots/zlcsafedeletewait.h"

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QShortcut;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;
class Grid;
class GridTableView;
class RowClickEventArgs;
class UserEntry;
class ZlcClientView;
class ZlcLotsModel;
class ZlcPaneCollapser;
class ZlcPrintDlg;
class ZlcUsers;
class ZlxQtitanGridCfg;
class ZlxStatusDelegate;
class ZqmPluginInterface;

// The top pane of the "Lots && Units" tab: status filters and lot buttons
// over the grid of the lots the user may see. It tells the tab which lot is
// focused, closes and re-opens lots, and collapses to its header line. In
// recycle-bin mode it lists the lots of the recycle bin.
class ZlcLotsView : public QWidget
{
    Q_OBJECT

public:
    ZlcLotsView(ZlcClientView *pTab, const QString &sParams);
    ~ZlcLotsView() override;

    // "Open:%1;Closed:%2;Pending:%3", 1 for each checked status filter.
    QString tabParams() const;
    void enterRecycleBin();
    void refreshUploadState();
    // The tab hands these in; they belong to the plug-in host.
    void setUploadPlugins(const QList<ZqmPluginInterface *> &lPlugins) { m_lUploadPlugins = lPlugins; }
    void setItadPlugin(ZqmPluginInterface *pPlugin) { m_pItadPlugin = pPlugin; }
    void setExportPluginDescs(const QStringList &lDescs) { m_lExportPluginDescs = lDescs; }
    QList<ZqmPluginInterface *> uploadPlugins() const { return m_lUploadPlugins; }
    ZqmPluginInterface *itadPlugin() const { return m_pItadPlugin; }
    QStringList exportPluginDescs() const { return m_lExportPluginDescs; }
    quint32 focusedLotId() const { return m_nFocusedLotId; }
    int focusedStatus() const { return m_nFocusedStatus; }
    // Recycle-bin moves and the in-use answer of a lot delete
    // (zlclotsviewdelete.cpp).
    void removeUnits(const QString &sUnitsList);
    void restoreUnitsFromBin(const QString &sUnitsList);
    void onLotInUseAnswer(quint32 nLotID);

    GridTableView *lotsTableView() const { return m_pView; }
    Grid *lotsGrid() const { return m_pGrid; }

signals:
    void OnLotClicked(quint32 nLotID);
    void OnAddLotToSelectedUnits(quint32 nLotID);
    void OnSendToPlugin(int nType, QString param1, QString param2);
    void OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                 bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams, QString sDestinationFile,
                    bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                   bool bOnly2ndAudit);
    void OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip, bool bOpenFile,
                  kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnDuplicateMode();
    void OnLotsTabShowing(bool bShowing);
    void OnGetBAData(const QString &sIdentifier, const QByteArray &baData);
    void OnSetBAData(QString sIdentifier, QByteArray baData);
    void OnCheckDeleteLot(quint32 nLotID);

public slots:
    void OnReload();
    void OnPrtLot();
    void OnInitializeLots();
    void OnInitializeControls();
    void OnResetLotsGrid();
    void OnSaveGridSettings();
    void OnRestoreDefaultGridSettings();
    void OnSetStyles();
    void OnFilterLots();
    void OnToggleClicked(bool bChecked);
    void OnLotFocus();
    void OnLotFocused(int oldRow, int newRow);
    void OnLotRowClicked(RowClickEventArgs *pArgs);
    void OnResetEmitOnRowClick();
    void OnNotifyAddLot(quint32 nLotID);
    void OnRefresh();
    void OnAddLot();
    void OnRemLot();
    void OnRestoreLot();
    void OnEmptyBin();
    void OnEdtLot();
    void OnToggleStatus();
    void OnAddToSelUnits();
    void OnExpLot();
    void OnUpdLot();
    void OnBSDX();
    void OnDuplDevShortcutActivated();
    void OnSafeDeleteTimeout();
    void OnResetSafeDeleteTimer();

protected:
    void showEvent(QShowEvent *pEvent) override;
    void hideEvent(QHideEvent *pEvent) override;

private:
    // form (zlclotsviewform.cpp)
    void buildForm();
    void buildHeader();
    void addLotButtons();
    void connectControls();

    // construction steps
    void applyRestoreParams(const QString &sParams);
    void createLotsGrid();
    void setupLotsGrid();
    void setupLotsColumns();

    // the list
    QString statusCondition() const;
    QString ownerCondition() const;
    void evaluateFocus(int row);
    void updateButtons();
    void updateToggleButton();
    bool userCanEditLots() const;

    // printing (zlclotsviewprint.cpp)
    void printPerUnit(const ZlcPrintDlg &dialog);
    void printWholeLot(const ZlcPrintDlg &dialog);

    // status changes
    bool confirmCloseLot();
    void toggleLotStatus();
    void reloadAnnouncing();
    bool askYesNo(const QString &sText);

    // upload (zlclotsviewupload.cpp)
    int ownerUploadKind() const;
    QString lotOwner() const;
    bool lotHasUnauditedUnits() const;
    bool uploadRefused(int nKind);
    void uploadThroughNamedPlugin();
    void uploadThroughItad();
    void runUploadPlugin(ZqmPluginInterface *pPlugin, const QString &sName);

    // deletion and the recycle bin (zlclotsviewdelete.cpp)
    void removeLotAndNotify();
    bool lotHasAuditedUnits() const;
    void startLotSafeDelete();
    void purgeFocusedLot();

    ZlcSafeDeleteWait m_safeDeleteWait;

    ZlcClientView *m_pTab;
    QString m_sParams;
    bool m_bInitialised = false;
    bool m_bForcedNotice = false;
    bool m_bNoticeOnRowClick = true;
    bool m_bUploadReady = false;
    int m_nFocusedRow = 0;
    std::unique_ptr<ZlcPaneCollapser> m_pCollapser;
    quint32 m_nFocusedLotId = 0;
    int m_nFocusedStatus = 1;

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    ZlcUsers *m_pUsers = nullptr;
    UserEntry *m_pUser = nullptr;
    ZlcLotsModel *m_pModel = nullptr;
    ZlxStatusDelegate *m_pStatusDelegate = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    QShortcut *m_pDuplShortcut = nullptr;

    QList<ZqmPluginInterface *> m_lUploadPlugins;
    ZqmPluginInterface *m_pItadPlugin = nullptr;
    QStringList m_lExportPluginDescs;

    // form
    QVBoxLayout *m_pMainLayout = nullptr;
    QFrame *m_pFrmThdr = nullptr;
    QHBoxLayout *m_pHeaderLayout = nullptr;
    QToolButton *m_pBtnExpandLots = nullptr;
    QFrame *m_pFrmCtrls = nullptr;
    QCheckBox *m_pChkShowOpen = nullptr;
    QCheckBox *m_pChkShowClosed = nullptr;
    QCheckBox *m_pChkShowPending = nullptr;
    QLabel *m_pLblDuplicateDevMode = nullptr;
    QPushButton *m_pBtnRestore = nullptr;
    QPushButton *m_pBtnEmptyBin = nullptr;
    QPushButton *m_pBtnAddLots = nullptr;
    QPushButton *m_pBtnRemLots = nullptr;
    QPushButton *m_pBtnEdtLots = nullptr;
    QPushButton *m_pBtnTglStatus = nullptr;
    QPushButton *m_pBtnAddToSelUnits = nullptr;
    QPushButton *m_pBtnPrtLots = nullptr;
    QPushButton *m_pBtnExpLots = nullptr;
    QPushButton *m_pBtnUpdLots = nullptr;
    QPushButton *m_pBtnExpBSdx = nullptr;
    QPushButton *m_pBtnRefresh = nullptr;
    QSpacerItem *m_pLastSpacer = nullptr;
    QFrame *m_pFrmMain = nullptr;
    QFrame *m_pFrmLots = nullptr;
};
