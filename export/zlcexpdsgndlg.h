#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QShortcut;
class QSqlQueryModel;
class Grid;
class GridTableView;
class RowClickEventArgs;
class ZlcExpDsgnDlgForm;
class ZlcExportColumnLists;
class ZlxQtitanGridCfg;

// The export format designer: the list of stored export formats
// (Clients_Formats rows of Type 2) and the shown one with its name, usage,
// header line, logo choice, query and two column lists (ZlcExportColumnLists).
// Formats are added, edited, copied, deleted, and one definition goes to or
// comes from an XML file (Ctrl+E, Ctrl+I). Every save first checks the query
// and the need of a UnitID column.
//
// Modes: 0 nothing shown yet, 1 browsing, 2 editing the shown format,
// 3 adding a new one; the enabling of every control follows the mode.
class ZlcExpDsgnDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZlcExpDsgnDlg(QWidget *pParent);
    ~ZlcExpDsgnDlg() override;

    int mode() const { return m_nMode; }
    // The ID of the shown format, 0 for none.
    uint currentFormatId() const { return m_nCurrentId; }

    // The stored usage code of a usage text: "Lots" 0 … "Packages" 4,
    // "Options menu" 6; any other text 0.
    static int usageCode(const QString &sUsage);
    // The query check of every save; shows its own message when it refuses.
    bool checkQueryForSave();
    // Writes the form into the row of the shown format; true when stored.
    bool updateFormat();
    // Stores the form as a new format and shows it; true when stored.
    bool insertFormat();
    void loadFormatList();
    // Shows the format of the current ID from the database, or clears the
    // form when its row is gone.
    void loadCurrentFormat();

public slots:
    void OnFormatFocusRowChanged(int oldRow, int newRow);
    void OnRowClick(RowClickEventArgs *pArgs);
    void OnAddFormat();
    void OnEditFormat();
    void OnCopyFormat();
    void OnRemoveFormat();
    void OnSaveChanges();
    void OnCancelChanges();
    void OnBtnColorClicked();
    void OnShowColorExample();
    void OnEditSqlQuery();
    void OnImpShortcutActivated();
    void OnExpShortcutActivated();
    void OnUpdateCtrlStates();

private:
    void connectSignals();

    // showing and storing
    uint formatIdAt(int row) const;
    QString formatNameAt(int row) const;
    int rowOfFormat(uint nId) const;
    // Focuses a list row without the focus-change steps; -1 clears the focus.
    void focusFormatRow(int row);
    void showFirstFormat();
    void fillForm(const QString &sDefinition);
    void clearForm();
    QString formDefinition() const;
    // The hex texts of Params and Data for the form; false, after a
    // message, when the definition is too large to be stored.
    bool packForm(QString &sParams, QString &sData);
    bool formatRowExists(uint nId) const;
    void startImportedFormat();
    void setMode(int nMode);

    void inform(const QString &sText);
    void critical(const QString &sText);

    std::unique_ptr<ZlcExpDsgnDlgForm> m_pForm;

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    Grid *m_pFormatsGrid = nullptr;
    GridTableView *m_pFormatsView = nullptr;
    QSqlQueryModel *m_pFormatsModel = nullptr;
    ZlcExportColumnLists *m_pLists = nullptr;
    QShortcut *m_pImpShortcut = nullptr;
    QShortcut *m_pExpShortcut = nullptr;

    uint m_nCurrentId = 0;
    int m_nMode = 0;
    QString m_sCurrentDefinition;
    bool m_bImporting = false;
};
