#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/zlctypes.h"

class QSqlQuery;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QSqlTableModel;
class EditorEventArgs;
class EditorLinkEventArgs;
class Grid;
class GridTableColumn;
class GridTableView;
class UserEntry;
class ZlcUnitsGridColumns;
class ZlcUnitsLookupLists;
class ZlcUnitsModel;
class ZlcUsers;
class ZlxQtitanGridCfg;

// A "Selected units" tab: a working set of units, kept as a list of
// UnitIDs for the life of the tab and shown in the units grid. Units come
// from the main window (whole lots, chosen units), the quick search, the
// saved advanced searches, a stored unit list, a spreadsheet column or an
// audit sheet; the tab edits them in place within the user's rights, moves
// them to another lot, prints their labels, asks the main window for
// reports and exports, and writes the agents' unit-list file. Its title is
// "<name> (<count>)" once units were added.
class ZlcSelUnitsView : public QWidget
{
    Q_OBJECT

public:
    explicit ZlcSelUnitsView(QWidget *parent);
    ~ZlcSelUnitsView() override;

    // Adds UnitIDs (decimal texts) after the listed ones, without
    // duplicates, reloads and retitles; an empty list or a list of one empty
    // entry changes nothing. Entries that are not whole numbers count in the
    // title but never reach a statement.
    void appendUnits(const QStringList &lUnitList);

    QStringList unitIds() const { return lUnitIds; }
    quint32 focusedUnitId() const { return nFocusedUnitID; }
    bool isLoading() const { return bLoading; }
    // The UnitIDs of the selected data rows, in selection order.
    QStringList selectedUnitIds() const;

    Grid *unitsGrid() const { return m_pGrid; }
    GridTableView *unitsTableView() const { return m_pView; }
    ZlcUnitsModel *unitsModel() const { return m_pModel; }

    // The rules of who may change the focused unit.
    bool isFocusedLotOpen() const;
    bool isFocusedPackageOpen() const;
    bool isFocusedUnitOwn() const;

    // Replaces the tab's units by the UnitID column of an audit sheet: the
    // first column of row 1 headed "Aud. UnitID", "External partner ID" or
    // "Unique ID", read from row 2 to its first empty cell (row 65535 at
    // most). Without such a header the tab stays as it was.
    void importAuditSheet(const QString &sFileName);

signals:
    void OnChangeTabTitle(QString sOldTitle, QString sNewTitle);
    void OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                 bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams, QString sDestinationFile,
                    bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                   bool bOnly2ndAudit);
    void OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip, bool bOpenFile,
                  kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnRefreshLots();

public slots:
    void OnPrtUnit();
    void OnPrtLabels();
    void OnSetStyles();
    void OnTestColumnExistance();
    void OnResetUnitsGrid();
    void OnSaveGridSettings();
    void OnRestoreDefaultGridSettings();
    void OnAskEditClosedLots();
    void OnUnitFocus();
    void OnUpdateUserCols();
    void OnUnitSelected(int oldRow, int newRow);
    void OnActivateEditorLink(EditorLinkEventArgs *args);
    void OnEditObservCodes();
    void OnEditRObservCodes();
    void OnEditorStarting(EditorEventArgs *pArgs);
    void OnEditorStopped(EditorEventArgs *pArgs);
    void OnUpdateRowEditability();
    void OnAddUnits();
    void OnRemUnit();
    void OnRemAll();
    void OnImportFromList();
    void OnExpUnit();
    void OnShowDevices();
    void OnRunAdvSearch();
    void OnEditAdvSearch();
    void OnNewAdvSearch();
    void OnDelAdvSearch();
    void OnMoveToLot();
    void OnUnitsFileForUVK();
    void OnImportPCVett();
    void OnTempSetExp3();
    void OnImportExcel();

private:
    // form (zlcselunitsviewform.cpp)
    void buildForm();
    void buildHeader();
    void addButtons(QFrame *pHeader);
    void connectControls();
    void applySiteButtons();

    // list, statement and focus (zlcselunitsview.cpp)
    void createGrid();
    void reloadUnits();
    // Adds the units of lUnitList that are not listed yet, in their order.
    void addNewUnitIds(const QStringList &lUnitList);
    // Shows the rows of an executed units statement in the grid; bLoading
    // and the wait cursor are on, and are ended here.
    void showUnitRows(const QSqlQuery &rows);
    void beginLoading();
    void endWaitCursor();
    void retitle();
    void updateActions();
    // The listed UnitIDs that are whole numbers, joined with ","; "0" when none.
    QString validUnitIdList() const;
    bool isAdministrator() const;
    bool canEditUnits() const;

    // grid (zlcselunitsviewgrid.cpp)
    void setupUnitColumns();
    void setupColumnEditors();
    GridTableColumn *column(const char *pName) const;

    // saved searches (zlcselunitsviewsearch.cpp)
    void loadSavedSearches();
    quint32 chosenSearchId() const;
    void runSearchDialog(quint32 nSearchId);

    // editing rules (zlcselunitsviewediting.cpp)
    void applyRowEditability();
    void applyColumnEditability();
    bool mayEditFocusedUnit() const;
    bool mayChangeFocusedUnit() const;
    void editObservCodes(bool bSecondAudit);

    // printing (zlcselunitsviewprint.cpp)
    QStringList modelUnitIds() const;

    QStringList lUnitIds;
    quint32 nFocusedUnitID = 0;
    bool bDoubleAuditing = false;
    bool bLoading = true;
    bool bWaitCursor = true;
    bool bEditClosedLots = false;
    const UserEntry *pCurrentUser = nullptr;

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    ZlcUsers *m_pUsers = nullptr;
    ZlcUsers *m_pSearchUsers = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    ZlcUnitsModel *m_pModel = nullptr;
    ZlcUnitsGridColumns *m_pColumns = nullptr;
    ZlcUnitsLookupLists *m_pLists = nullptr;
    QSqlTableModel *m_pSearches = nullptr;

    QFrame *frm_Thdr = nullptr;
    QFrame *frm_AdvSearch = nullptr;
    QFrame *frm_Main = nullptr;
    QLineEdit *lne_AddUnits = nullptr;
    QCheckBox *cbx_DeviceSerials = nullptr;
    QComboBox *cmb_AdvSearches = nullptr;
    QPushButton *btn_RunAdvSearch = nullptr;
    QPushButton *btn_EditAdvSearch = nullptr;
    QPushButton *btn_NewAdvSearch = nullptr;
    QPushButton *btn_DelAdvSearch = nullptr;
    QPushButton *btn_Devices = nullptr;
    QPushButton *btn_RemUnit = nullptr;
    QPushButton *btn_RemAll = nullptr;
    QPushButton *btn_ImpList = nullptr;
    QPushButton *btn_ImpExcel = nullptr;
    QPushButton *btn_MoveToLot = nullptr;
    QPushButton *btn_PrtUnits = nullptr;
    QPushButton *btn_PrtLabels = nullptr;
    QPushButton *btn_ExpUnits = nullptr;
    QPushButton *btn_EditClosedLots = nullptr;
    QPushButton *btn_UVKFile = nullptr;
    QPushButton *btn_ImpPCVett = nullptr;
    QPushButton *btn_TempExpTo3 = nullptr;
};
