#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/zlctypes.h"

class CellButtonClickEventArgs;
class ColumnGroupArgs;
class Grid;
class GridSelection;
class GridTableView;
class RowClickEventArgs;
class UserEntry;
class ZlcClientView;
class ZlcPaneCollapser;
class ZlcUnitsDeletion;
class ZlcUnitsEditing;
class ZlcUnitsGridColumns;
class ZlcUnitsModel;
class ZlcUsers;
class ZlxQtitanGridCfg;

// The middle pane of the "Lots && Units" tab: the units of the lot the lots
// pane focused, filtered by audit state, edited in place within the user's
// rights. It tells the tab which unit is focused; the tab passes it on to
// the devices pane.
class ZlcUnitsView : public QWidget
{
    Q_OBJECT

public:
    explicit ZlcUnitsView(ZlcClientView *pTab);
    ~ZlcUnitsView() override;

    void setLot(quint32 nLotID);
    quint32 lotId() const { return m_nLotId; }
    quint32 focusedUnitId() const { return m_nFocusedUnitId; }
    void reloadGlobalParams();
    void applyServerIdRule();
    // The server's in-use answer for one unit of a safe delete (0 = free).
    void handleUnitInUse(quint32 nUnitID);

    GridTableView *unitsTableView() const { return m_pView; }
    Grid *unitsGrid() const { return m_pGrid; }
    ZlcUnitsModel *unitsModel() const { return m_pModel; }
    // The UnitIDs of the selected data rows, in selection order.
    QStringList selectedUnitIds() const;
    bool isLotOpen() const;
    bool isFocusedUnitAuditedByUser() const;
    bool isFocusedUnitPackageOpen() const;
    // The unit has pictures of the code from its first or second audit.
    bool hasDefectPictures(quint32 nUnitID, const QString &sCode, bool bSecondAudit) const;

signals:
    void OnUnitClicked(quint32 nUnitID);
    void OnPermitEditClosedLot();
    void OnCheckDeleteUnit(quint32 nUnitID);
    void OnRemUnits(QString sUnitsList);
    void OnRestoreUnits(QString sUnitsList);
    void OnUnitsAddRem();
    void OnAddUnitsToSelectedUnits(const QStringList &lUnitList);
    void OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                 bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams, QString sDestinationFile,
                    bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                   bool bOnly2ndAudit);

public slots:
    void OnRefreshUnits();
    void OnFilterUnits();
    void OnRefocusRow();
    void OnUnitFocus();
    void OnGridFilterDeactivated();
    void OnGridSelectionChanged(GridSelection *newSelection, GridSelection *oldSelection);
    void OnToggleClicked(bool bChecked);
    void OnAddToSelUnits();
    void OnUnitsCreated();
    void OnSetStyles();
    void OnInitializeUnitsGrid();
    void OnResetUnitsGrid();
    void OnSaveGridSettings();
    void OnRestoreDefaultGridSettings();
    void OnUpdateUserCols();
    void OnHideUserCols();
    void OnModelChanged();
    // The model's sorting flag while the grid sorts, and its grouping by codes.
    void OnUnitsGridStartSorting(bool &bCancel);
    void OnUnitsGridFinishedSorting();
    void OnUnitsGrouping(ColumnGroupArgs *args);
    // The picture and the open packages' lists behind their editors.
    void OnRefreshPicturesCmb();
    void OnRefreshPackNumberCmb();
    // The code buttons of the first and second audit.
    void OnObsCodeTblCellBtnClicked(CellButtonClickEventArgs *args);
    void OnRObsCodeTblCellBtnClicked(CellButtonClickEventArgs *args);
    // editing, through the pane's editing rules
    void OnRowDblClicked(RowClickEventArgs *pArgs);
    void OnEditObservCodes();
    void OnEditRObservCodes();
    // deletion and restore
    void OnRemUnits();
    void OnRestoreUnits();
    // Asks the server about the unit as a safe delete does.
    void OnCheckDeleteUnitWithDelay(quint32 nUnitID);
    // printing and creating units
    void OnPrtUnit();
    void OnPrtLabel();
    void OnAddBlankUnits();
    void OnAddPredefValsUnits();

private:
    struct Form;

    void createUnitsGrid();
    void createParts();
    // Captions, widths, editors and rights of a freshly bound model.
    void initColumns();
    void connectControls();
    void updateControls();
    void applySortingRule();
    bool userColumnsHidden() const;
    void refocusAfterCodes();

    // The reload reports its first row after kFocusReportDelayMs; the
    // remembered row is focused again only after that.
    static constexpr int kRefocusDelayMs = 200;

    std::unique_ptr<Form> m_form;
    ZlcClientView *m_pTab;
    std::unique_ptr<ZlcPaneCollapser> m_pCollapser;
    quint32 m_nFocusedUnitId = 0;
    quint32 m_nLotId = 0;
    int m_nSavedRow = 0;
    bool m_bRefreshPending = false;
    bool m_bAutoCreateUnits = false;
    bool m_bSingleSelection = false;
    bool m_bDoubleAuditing = false;
    // Set while a reload moves the focus; the reload reports the unit itself.
    bool m_bLoading = false;

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    ZlcUsers *m_pUsers = nullptr;
    UserEntry *m_pUser = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    ZlcUnitsModel *m_pModel = nullptr;
    ZlcUnitsGridColumns *m_pColumns = nullptr;
    ZlcUnitsEditing *m_pEditing = nullptr;
    ZlcUnitsDeletion *m_pDeletion = nullptr;
};
