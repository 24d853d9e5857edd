#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "core/zlctypes.h"

class QCheckBox;
class QLineEdit;
class QSqlQuery;
class CellButtonClickEventArgs;
class ColumnGroupArgs;
class EditorEventArgs;
class Grid;
class GridTableView;
class UserEntry;
class ZlcSelUnitsEditing;
class ZlcSelUnitsGrid;
class ZlcUnitsModel;
class ZlcOwnerLimit;
class ZlcUsers;

// A "Selected units" tab: a working set of units, kept as a list of
// UnitIDs for the life of the tab and shown in the units grid. Units come
// from the main window (whole lots, chosen units), the quick search, the
// saved advanced searches, a stored unit list, a spreadsheet column or an
// audit sheet; the tab edits them in place within the user's rights, moves
// them to another lot, prints their labels, asks the main window for
// reports and exports, and writes the agents' unit-list file. Its title is
// "<name> (<count>)" once units were added. However its UnitIDs arrive, the
// tab shows, prints, writes and changes only the units within the user's
// owner limit; the others count in the title as units that do not exist.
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

    Grid *unitsGrid() const;
    GridTableView *unitsTableView() const { return m_pView; }
    ZlcUnitsModel *unitsModel() const { return m_pModel; }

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
    void OnExpUnit();
    void OnSaveGridSettings();
    void OnRestoreDefaultGridSettings();
    void OnEditObservCodes();
    void OnEditRObservCodes();
    void OnEditorStarting(EditorEventArgs *pArgs);
    void OnEditorStopped(EditorEventArgs *pArgs);
    void OnAddUnits();
    void OnRemAll();
    void OnMoveToLot();
    // The model's sorting flag while the grid sorts, and its grouping by codes.
    void OnUnitsGridStartSorting(bool &bCancel);
    void OnUnitsGridFinishedSorting();
    void OnUnitsGrouping(ColumnGroupArgs *args);
    // The code buttons of the first and second audit.
    void OnObsCodeTblCellBtnClicked(CellButtonClickEventArgs *args);
    void OnRObsCodeTblCellBtnClicked(CellButtonClickEventArgs *args);
    // The editability step of the tab's actions alone.
    void OnUpdateRowEditability();

private slots:
    void OnUnitFocus();
    void OnUnitSelected(int oldRow, int newRow);
    void OnAskEditClosedLots();
    void OnRemUnit();
    void OnShowDevices();
    void OnImportFromList();
    void OnImportExcel();
    void OnImportPCVett();
    void OnUnitsFileForUVK();
    void OnTempSetExp3();

private:
    struct Form;

    void buildForm();
    void connectControls();
    void applySiteButtons();

    // list, statement and focus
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
    // The logged-in user's owner limit, read now.
    ZlcOwnerLimit ownerLimit() const;
    // The listed entries, in list order, whose units lie within the owner
    // limit (every entry for an unlimited user): what the tab shows, prints,
    // writes and changes.
    QStringList listedWithinLimit() const;
    // Those of them that are whole numbers, joined with ","; "0" when none.
    QString validUnitIdList() const;
    void editObservCodes(bool bSecondAudit);
    // The UnitIDs of the grid's rows, in model order.
    QStringList modelUnitIds() const;

    QStringList lUnitIds;
    quint32 nFocusedUnitID = 0;
    bool bDoubleAuditing = false;
    bool bLoading = true;
    bool bWaitCursor = true;
    const UserEntry *pCurrentUser = nullptr;

    std::unique_ptr<Form> m_form;
    ZlcUsers *m_pUsers = nullptr;
    ZlcSelUnitsGrid *m_pUnitsGrid = nullptr;
    ZlcSelUnitsEditing *m_pEditing = nullptr;
    GridTableView *m_pView = nullptr;
    ZlcUnitsModel *m_pModel = nullptr;
    // The quick search reads its line and box at each search.
    QLineEdit *lne_AddUnits = nullptr;
    QCheckBox *cbx_DeviceSerials = nullptr;
};
