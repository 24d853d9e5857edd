#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

#include "widgets/grid/gridenums.h"

class QWidget;
class CellButtonClickEventArgs;
class ColumnGroupArgs;
class EditorLinkEventArgs;
class GridTableColumn;
class GridTableView;
class ZlcUnitsLookupLists;
class ZlcUnitsModel;

// What the two units grids (the units pane and the "Selected units" tab)
// do alike over the same 34 columns: captions, widths, hidden and
// read-only columns, the observation-code buttons, the combo lists that
// narrow while an editor is open, grouping and sorting around the code
// links, and the dialog behind a code link. The grids differ only in the
// options below; each keeps its own rules of who may edit what.
class ZlcUnitsGridColumns : public QObject
{
    Q_OBJECT

public:
    struct Options {
        // When the code columns show their button: the pane on the focused
        // row only, the tab on every row.
        GridCellButton codeButton = GridCellButton::FocusedRow;
        // The pane names the picture column and shows it; the tab hides it
        // under its field name.
        bool bShowPictureColumn = true;
        // The pane never edits the first-audit codes in the cell (only
        // through their dialog); the tab leaves that to its rules.
        bool bFirstCodesReadOnly = true;
        // The list the lot column goes back to when its editor closes; the
        // pane keeps the list its lot gave it (nullptr).
        const char *pLotRestingList = nullptr;
    };

    // Watches the view's grouping and sorting for the model from now on.
    ZlcUnitsGridColumns(GridTableView *pView, ZlcUnitsModel *pModel, const Options &options, QObject *pParent);

    // Sets up the columns of a freshly bound model; the second-audit
    // columns are hidden and have no button without double auditing.
    void setupColumns(bool bDoubleAuditing);

    // Narrows the list behind the column's editor to what may be chosen
    // now; the "Pack #" list only while the unit's package is open, asked
    // only for that column.
    void loadEditingList(ZlcUnitsLookupLists *pLists, int modelColumn,
                         const std::function<bool()> &packageOpen) const;
    // Loads the column's list back to every value that occurs.
    void loadRestingList(ZlcUnitsLookupLists *pLists, int modelColumn) const;

    // The text of the focused data row's cell; empty without one.
    QString focusedCell(int modelColumn) const;
    // The UnitIDs of the selected data rows, in selection order.
    QStringList selectedUnitIds() const;
    // Hides the columns that name the auditors.
    void hideUserColumns() const;

    // Runs the codes' dialog of the unit's first or second audit; true
    // when the user saved.
    static bool editCodes(QWidget *pParent, quint32 nUnitID, bool bSecondAudit);
    // Opens what a code link of the unit shows: its pictures where it has
    // some, the defect's dialog otherwise.
    static void openCodeLink(QWidget *pParent, quint32 nUnitID, EditorLinkEventArgs *pArgs, bool bDoubleAuditing);

signals:
    // A code button moved the focus to its row.
    void codeButtonRowFocused(int row);
    // The code button of the focused row asks for the codes' dialog, once
    // the grid is done with the click.
    void editCodesRequested(bool bSecondAudit);

public slots:
    // The code buttons of the first and second audit.
    void onCodesButtonClicked(CellButtonClickEventArgs *pArgs);
    void onRCodesButtonClicked(CellButtonClickEventArgs *pArgs);
    // The model leaves its picture markers while the grid groups by codes.
    void onGrouping(ColumnGroupArgs *pArgs);

private:
    GridTableColumn *column(const char *pName) const;
    void focusButtonRow(CellButtonClickEventArgs *pArgs, bool bSecondAudit);

    GridTableView *m_pView;
    ZlcUnitsModel *m_pModel;
    Options m_options;
};
