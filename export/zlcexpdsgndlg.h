#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QFrame;
class QGroupBox;
class QShortcut;
class QSqlQueryModel;
class QStandardItemModel;
class Grid;
class GridTableView;
class RowClickEventArgs;
class ZlcExportItem;
class ZlcExportItemModel;
class ZlxGridResetBtn;
class ZlxQtitanGridCfg;

// The export format designer: the list of stored export formats
// (Clients_Formats rows of Type 2) and the shown one with its name, usage,
// header line, logo choice, query and two column lists: the query's fields
// not yet used ("available") and the format's output columns in order
// ("selected"). Formats are added, edited, copied, deleted, and one
// definition goes to or comes from an XML file (Ctrl+E, Ctrl+I). Every save
// first checks the query and the need of a UnitID column.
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
    // The item Type of a column's value type: "Int", "Double", "String",
    // "Date", "Datetime"; "String" for every other type (64-bit and
    // unsigned integers included).
    static QString columnTypeName(QVariant::Type type);
    // A query ready for a trial run: only the first parameter kind found of
    // LotID, UnitIDList, UnitID, PackageID is replaced by a neutral value,
    // and every $P{Refurbished} by 0.
    static QString sampleQuery(const QString &sQuery);
    // Whether an item without Transform names the column, case ignored.
    static bool isQueryFieldSelected(const QString &sColumn, const QList<ZlcExportItem *> &items);
    static bool hasItemNamed(const QString &sName, const QList<ZlcExportItem *> &items);
    static bool hasTransform(const QString &sTransform, const QList<ZlcExportItem *> &first,
                             const QList<ZlcExportItem *> &second);
    // A new entry for a query column with the defaults of its Type; no parent.
    static ZlcExportItem *newFieldItem(const QString &sName, const QString &sType);

    // New entries (no parent) for the query's columns that the items do not
    // cover, in column order; empty, after a critical box, when the query
    // fails. A call of the stored export procedure offers none.
    QList<ZlcExportItem *> availableFields(const QString &sQuery, const QList<ZlcExportItem *> &items);
    // Whether the selected or else the available list has "RObservCodes".
    bool usesSecondAuditCodes() const;

    // The checks of every save; each shows its own message when it refuses.
    bool checkQueryForSave();
    bool checkUnitIdForSave();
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

    void OnSelectField();
    void OnUnSelectField();
    void OnMoveSelectedUp();
    void OnMoveSelectedDown();
    void OnInsertExpandedCode();
    void OnInsertTests();
    void OnInsertErasureFields();
    void OnInitializeSelectedFieldsGrid();
    void OnSaveSelFieldsGridSettings();
    void OnRestoreSelFieldsDefaultGridSettings();

private:
    struct Form;
    // form
    void buildForm();
    QFrame *buildFormatsFrame();
    QWidget *buildParamsFrame(QWidget *pParent);
    QGroupBox *buildDetailsBox();
    QFrame *buildButtonsFrame();
    void createGrids();
    void setupAvailableFieldsGrid();
    void fillTransformLists();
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

    // column lists
    void refillExpandedCodeChoices();
    bool buildExpandedCodeItem(const QString &sChoice, ZlcExportItem &item) const;
    void moveSelected(int nStep);
    QList<ZlcExportItem *> selectedItems() const;
    QList<ZlcExportItem *> availableItems() const;
    bool inEitherList(const QString &sName) const;
    void appendComputedColumn(const QString &sName, const QString &sDesc, bool bIsTest, bool bIsErasure);
    void setSelectedColumnsEditable(bool bEditable);

    // Whether the query calls the stored export procedure that the export
    // dialog reads, and that procedure exists: such a call takes no
    // " limit 0 " and is not tried before saving.
    static bool isStoredExportCall(const QString &sQuery);

    void inform(const QString &sText);
    void critical(const QString &sText);

    std::unique_ptr<Form> m_pForm;

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    Grid *m_pFormatsGrid = nullptr;
    Grid *m_pAvailGrid = nullptr;
    Grid *m_pSelGrid = nullptr;
    GridTableView *m_pFormatsView = nullptr;
    GridTableView *m_pAvailView = nullptr;
    GridTableView *m_pSelView = nullptr;
    ZlxGridResetBtn *m_pSelResetBtn = nullptr;
    QSqlQueryModel *m_pFormatsModel = nullptr;
    ZlcExportItemModel *m_pAvailModel = nullptr;
    ZlcExportItemModel *m_pSelModel = nullptr;
    QStandardItemModel *m_pAlignmentList = nullptr;
    QStandardItemModel *m_pDecimalsList = nullptr;
    QStandardItemModel *m_pTransformList = nullptr;
    QShortcut *m_pImpShortcut = nullptr;
    QShortcut *m_pExpShortcut = nullptr;

    uint m_nCurrentId = 0;
    int m_nMode = 0;
    QString m_sCurrentDefinition;
    bool m_bImporting = false;
};
