#pragma once

#include <memory>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/zlctypes.h"

class Grid;
class GridTableView;
class UserEntry;
class ZlcClientView;
class ZlcLotDeletion;
class ZlcLotsGrid;
class ZlcLotUpload;
class ZlcPaneCollapser;
class ZlcUsers;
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
    void setUploadPlugins(const QList<ZqmPluginInterface *> &lPlugins);
    void setItadPlugin(ZqmPluginInterface *pPlugin);
    void setExportPluginDescs(const QStringList &lDescs) { m_lExportPluginDescs = lDescs; }
    QList<ZqmPluginInterface *> uploadPlugins() const;
    ZqmPluginInterface *itadPlugin() const;
    QStringList exportPluginDescs() const { return m_lExportPluginDescs; }
    quint32 focusedLotId() const;
    int focusedStatus() const;
    // Recycle-bin moves and the in-use answer of a lot delete.
    void removeUnits(const QString &sUnitsList);
    void restoreUnitsFromBin(const QString &sUnitsList);
    void onLotInUseAnswer(quint32 nLotID);

    GridTableView *lotsTableView() const;
    Grid *lotsGrid() const;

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
    void OnFilterLots();
    void OnToggleClicked(bool bChecked);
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

protected:
    void showEvent(QShowEvent *pEvent) override;
    void hideEvent(QHideEvent *pEvent) override;

private:
    struct Form;

    void createParts();
    void createLotsGrid();
    void setupLotsGrid();
    void setupLotsColumns();
    void toggleLotStatus();
    void connectControls();
    void updateButtons();
    void updateToggleButton();
    bool userCanEditLots() const;
    void reloadAnnouncing();
    void reloadAfterDeletion(bool bAnnounce);

    std::unique_ptr<Form> m_form;
    ZlcClientView *m_pTab;
    bool m_bInitialised = false;
    bool m_bUploadReady = false;
    std::unique_ptr<ZlcPaneCollapser> m_pCollapser;

    ZlcUsers *m_pUsers = nullptr;
    UserEntry *m_pUser = nullptr;
    ZlcLotsGrid *m_pLotsGrid = nullptr;
    ZlcLotUpload *m_pUpload = nullptr;
    ZlcLotDeletion *m_pDeletion = nullptr;
    QStringList m_lExportPluginDescs;
};
