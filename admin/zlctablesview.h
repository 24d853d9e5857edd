#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "widgets/grid/gridenums.h"

class QSqlQueryModel;
class QSqlTableModel;
class QStandardItemModel;
class Grid;
class GridTableView;
class ZlcDefectCodeTransfer;
class ZlxQtitanGridCfg;

// The "Tables" tab: one lookup table of the shared database at a time in
// the grid, every edited cell written at once. Defect codes get a client and
// an area filter, the choice between the common codes and an owner's own
// table, the workbook export and import, and, for an owner whose codes come
// from the leasing server, the synchronisation from it (those codes are then
// read-only here). Every site table whose name begins with "Cust_" is listed
// too, its columns set up from the database's column list.
class ZlcTablesView : public QWidget
{
    Q_OBJECT
public:
    explicit ZlcTablesView(QWidget *parent);
    ~ZlcTablesView() override;

    // The table a shown text stands for; a text the list does not hold
    // stands for itself.
    QString tableNameFor(const QString &sShown) const;
    // Clients_Errors for "COMMON", else the chosen owner's own table.
    QString defectCodeTable() const;
    // Loads the table the shown text stands for into the grid.
    void loadTable(const QString &sShown);

    QString filterText() const { return m_sFilterText; }
    bool ownerReadOnly() const { return m_bOwnerReadOnly; }
    bool rowPending() const { return m_bRowPending; }
    GridTableView *gridView() const { return m_pView; }

    // The synchronisation proper: replaces the codes of the owner shown in
    // the owner list with the leasing server's, from the given database.
    // True once the replacement is committed; the server's version is then
    // in nNewVersion.
    bool syncFromOrvane(QWidget *pParent, const QString &sDatabase, quint32 nStoredVersion, quint32 &nNewVersion);
    // Replaces the chosen defect-code table with a workbook's codes.
    bool importErrorCodes();

public slots:
    void OnTableNameCurrentIndexChanged(int index);
    void OnFilterChanged();
    void OnCmbOwnerCurrentIndexChanged(int index);
    void OnRefresh();
    void currentChanged();
    void OnInsertRow();
    void OnDelRow();
    void OnExportErrorCodes();
    void OnImportErrorCodes();
    void OnSyncOrvane();
    void OnFocusRowChanged(int oldRowIndex, int newRowIndex);

private:
    struct Form;
    // construction
    void buildForm();
    void fillTableList();
    bool tableExists(const QString &sTable) const;
    void addCustomTables();
    void buildFilterModels();
    void connectButtons();
    bool loadOwners();

    // column set-up
    void setupColumns(const QString &sTable);
    void setupDefectCodeColumns();
    void setupFixedColumns(const QString &sTable);
    void setupCustomColumns(const QString &sTable);
    bool setupColumn(const QString &sColumn, GridEditorKind kind, bool bEditable, bool bVisible, int nDecimals = -1,
                     double dMinimum = 0, double dMaximum = 0, GridSortOrder order = GridSortOrder::None);
    void setProductTypeLocked(bool bLocked);
    QSqlTableModel *tableModel() const;
    bool isShown(const char *pText) const;
    QString ownerName() const;

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    QStandardItemModel *m_pClientsModel = nullptr;
    QSqlQueryModel *m_pAreasModel = nullptr;
    QString m_sFilterText;
    bool m_bRowPending = false;
    bool m_bOwnerReadOnly = false;

    std::unique_ptr<Form> m_pForm;
    std::unique_ptr<ZlcDefectCodeTransfer> m_pCodeTransfer;
};
