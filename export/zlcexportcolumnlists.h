#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class QComboBox;
class QFrame;
class QStandardItemModel;
class QWidget;
class Grid;
class GridTableView;
class ZlcExportItem;
class ZlcExportItemModel;
class ZlxQtitanGridCfg;

// The export designer's two column lists: the fields the format's query
// offers and the format does not use yet ("available"), and the format's
// output columns in order ("selected"), with the moves between and within
// them, the computed columns (expanded codes, tests, erasure results per
// disk) and the selected grid's saved layout. Its grids live in the frames
// it is given; its boxes open over the designer. Every change of the lists'
// contents is announced by `changed()`.
class ZlcExportColumnLists : public QObject
{
    Q_OBJECT

public:
    ZlcExportColumnLists(QWidget *pDialog, ZlxQtitanGridCfg *pGridCfg, QFrame *pAvailFrame, QFrame *pSelFrame,
                         QComboBox *pExpandedCodes);
    ~ZlcExportColumnLists() override;

    // The item Type of a column's value type: "Int", "Double", "String",
    // "Date", "Datetime"; "String" for every other type (64-bit and
    // unsigned integers included).
    static QString columnTypeName(QVariant::Type type);
    // A query ready for a trial run: only the first parameter kind found of
    // LotID, UnitIDList, UnitID, PackageID is replaced by a neutral value,
    // and every $P{Refurbished} by 0.
    static QString sampleQuery(const QString &sQuery);
    // The same query with every parameter kind replaced, as a save tries it.
    static QString savedQueryTrial(const QString &sQuery);
    // The statement that gives the query's columns without its rows: the
    // query with its own closing LIMIT clause (LIMIT n, LIMIT n OFFSET m,
    // LIMIT m, n) made LIMIT 0, or with LIMIT 0 added.
    static QString columnProbe(const QString &sQuery);
    // Whether the query calls the stored export procedure that the export
    // dialog reads, and that procedure exists: such a call takes no limit
    // and is not tried before saving.
    static bool isStoredExportCall(const QString &sQuery);
    // Whether an item without Transform names the column, case ignored.
    static bool isQueryFieldSelected(const QString &sColumn, const QList<ZlcExportItem *> &items);
    static bool hasItemNamed(const QString &sName, const QList<ZlcExportItem *> &items);
    static bool hasTransform(const QString &sTransform, const QList<ZlcExportItem *> &first,
                             const QList<ZlcExportItem *> &second);
    // A new entry for a query column with the defaults of its Type; no parent.
    static ZlcExportItem *newFieldItem(const QString &sName, const QString &sType);

    QList<ZlcExportItem *> selectedItems() const;
    int selectedCount() const;
    int availableCount() const;

    // Shows a stored definition's columns as selected, and the query's
    // other columns as available.
    void showItems(const QList<ZlcExportItem *> &items, const QString &sQuery);
    void clear();
    // Keeps the selected columns the query still gives (and every computed
    // one) and offers the query's other columns; false, after a box, when the
    // query fails its trial.
    bool takeQueryColumns(const QString &sTrial);
    // The columns of the selected list can be edited (all but Name and Type).
    void setEditable(bool bEditable);
    void refillExpandedCodeChoices();
    // Whether UnitID is in either list where the format needs it; shows
    // its own message when it refuses.
    bool checkUnitIdForSave();

public slots:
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

signals:
    void changed();

private:
    void setupAvailableFieldsGrid();
    void fillChoiceLists();
    // New entries (no parent) for the query's columns that the items do not
    // cover, in column order; empty, after a critical box, when the query
    // fails. A call of the stored export procedure offers none.
    QList<ZlcExportItem *> availableFields(const QString &sQuery, const QList<ZlcExportItem *> &items);
    QList<ZlcExportItem *> availableItems() const;
    bool inEitherList(const QString &sName) const;
    bool usesSecondAuditCodes() const;
    bool buildExpandedCodeItem(const QString &sChoice, ZlcExportItem &item) const;
    void moveSelected(int nStep);
    void appendComputedColumn(const QString &sName, const QString &sDesc, bool bIsTest, bool bIsErasure);
    void inform(const QString &sText);
    void critical(const QString &sText);

    QWidget *m_pDialog;
    QComboBox *m_pExpandedCodes;
    Grid *m_pAvailGrid = nullptr;
    Grid *m_pSelGrid = nullptr;
    // The grids' views, which the grids own.
    GridTableView *m_pAvailView = nullptr;
    GridTableView *m_pSelView = nullptr;
    ZlcExportItemModel *m_pAvailModel = nullptr;
    ZlcExportItemModel *m_pSelModel = nullptr;
    QStandardItemModel *m_pAlignmentList = nullptr;
    QStandardItemModel *m_pDecimalsList = nullptr;
    QStandardItemModel *m_pTransformList = nullptr;
    bool m_bEditable = false;
};
