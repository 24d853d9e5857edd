#pragma once

#include <memory>

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/zlctypes.h"
#include "lots/zlcsafedeletewait.h"

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;
class EditorEventArgs;
class EditorLinkEventArgs;
class Grid;
class GridSelection;
class GridTableColumn;
class GridTableView;
class RowClickEventArgs;
class UserEntry;
class ZlcClientView;
class ZlcPaneCollapser;
class ZlcUnitsGridColumns;
class ZlcUnitsLookupLists;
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
    // Other connections of the stations' and the managers' accounts, our
    // own not counted; -1 (and the database's text) when they cannot be read.
    static int connectedMachineCount(QString *pError = nullptr);
    // The checks and the question before any restore from the bin: false
    // when another machine is connected or the user is not ready.
    static bool mayStartRestore(QWidget *pParent);

    GridTableView *unitsTableView() const { return m_pView; }
    Grid *unitsGrid() const { return m_pGrid; }
    ZlcUnitsModel *unitsModel() const { return m_pModel; }
    // The UnitIDs of the selected data rows, in selection order.
    QStringList selectedUnitIds() const;
    bool isLotOpen() const;
    bool isFocusedUnitAuditedByUser() const;
    bool isFocusedUnitPackageOpen() const;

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
    // columns and editing (zlcunitsviewediting.cpp)
    void OnRefreshPicturesCmb();
    void OnRefreshPackNumberCmb();
    void OnEditorStarting(EditorEventArgs *pArgs);
    void OnEditorStopped(EditorEventArgs *pArgs);
    void OnRowDblClicked(RowClickEventArgs *pArgs);
    void OnActivateEditorLink(EditorLinkEventArgs *args);
    void OnEditObservCodes();
    void OnEditRObservCodes();
    // deletion and restore (zlcunitsviewdelete.cpp)
    void OnRemUnits();
    void OnRestoreUnits();
    void OnSafeDeleteTimeout();
    void OnResetSafeDeleteTimer();
    void OnCheckDeleteUnitWithDelay(quint32 nUnitID);
    // printing and creating units (zlcunitsviewprint.cpp)
    void OnPrtUnit();
    void OnPrtLabel();
    void OnAddBlankUnits();
    void OnAddPredefValsUnits();

private:
    // form (zlcunitsviewform.cpp)
    void buildForm();
    void buildHeader();
    void addUnitButtons();
    void connectControls();

    // construction and size
    void createUnitsGrid();
    bool readAutoCreateUnits() const;

    // loading and selection
    QString filterCondition() const;
    QStringList readDefectPictureKeys(const QString &sCondition) const;
    QString unitsQuery(const QString &sCondition) const;
    void updateControls();
    void applySortingRule();
    bool isAdministrator() const;
    bool userColumnsHidden() const;
    void hideUserColumns();

    // deletion (zlcunitsviewdelete.cpp)
    bool hasUnitsOfOtherUsers(const QString &sList) const;
    bool hasAuditedUnits(const QString &sList) const;
    void startUnitsSafeDelete(const QStringList &lUnitIds);
    void sendNextCheck();

    // columns and editing (zlcunitsviewediting.cpp)
    void initColumns();
    void setupLookupEditors();
    void applyEditRights();
    void setLotList();
    GridTableColumn *column(const char *pName) const;
    bool mayEditObservCodes(bool bSecondAudit) const;
    void editObservCodes(bool bSecondAudit);

    // The reload reports its first row after kFocusReportDelayMs; the
    // remembered row is focused again only after that.
    static constexpr int kRefocusDelayMs = 200;

    ZlcClientView *m_pTab;
    std::unique_ptr<ZlcPaneCollapser> m_pCollapser;
    quint32 m_nFocusedUnitId = 0;
    quint32 m_nLotId = 0;
    int m_nSavedRow = 0;
    bool m_bRefreshPending = false;
    bool m_bAutoCreateUnits = false;
    bool m_bSingleSelection = false;
    bool m_bClosedLotEditPermitted = false;
    bool m_bDoubleAuditing = false;
    // Set while a reload moves the focus; the reload reports the unit itself.
    bool m_bLoading = false;

    ZlcSafeDeleteWait m_safeDeleteWait;
    int m_nPendingAnswers = 0;
    QList<quint32> m_lChecksToSend;

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    ZlcUsers *m_pUsers = nullptr;
    UserEntry *m_pUser = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    ZlcUnitsModel *m_pModel = nullptr;

    // lookup lists of the combo editors
    ZlcUnitsGridColumns *m_pColumns = nullptr;
    ZlcUnitsLookupLists *m_pLists = nullptr;
    QString m_sLotListQuery;

    // form
    QVBoxLayout *m_pMainLayout = nullptr;
    QFrame *m_pFrmThdr = nullptr;
    QHBoxLayout *m_pHeaderLayout = nullptr;
    QToolButton *m_pBtnExpandUnits = nullptr;
    QFrame *m_pFrmCtrls = nullptr;
    QSpacerItem *m_pHeaderSpacer = nullptr;
    QCheckBox *m_pChkShowAudited = nullptr;
    QCheckBox *m_pChkShowPending = nullptr;
    QPushButton *m_pBtnRestore = nullptr;
    QPushButton *m_pBtnAddBlankUnits = nullptr;
    QPushButton *m_pBtnAddPredefUnits = nullptr;
    QPushButton *m_pBtnRemUnits = nullptr;
    QPushButton *m_pBtnAddToSelUnits = nullptr;
    QPushButton *m_pBtnPrtUnits = nullptr;
    QPushButton *m_pBtnPrtLabel = nullptr;
    QPushButton *m_pBtnRefresh = nullptr;
    QFrame *m_pFrmMain = nullptr;
    QFrame *m_pFrmUnits = nullptr;
};
