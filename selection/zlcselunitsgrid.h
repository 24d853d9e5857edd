#pragma once

#include <functional>

#include <QObject>

class QLayout;
class EditorEventArgs;
class Grid;
class GridTableView;
class ZlcUnitsGridColumns;
class ZlcUnitsLookupLists;
class ZlcUnitsModel;
class ZlxQtitanGridCfg;

// The grid of a "Selected units" tab: the units model on the shared
// connection (empty until the tab shows units), the units columns as the
// tab sets them (code buttons on every row, the picture column hidden),
// the lookup lists behind their editors, and what the user keeps of the
// grid under "units_tbl_units" through the grid's reset button and its menu.
class ZlcSelUnitsGrid : public QObject
{
    Q_OBJECT

public:
    // Puts the grid into pLayout; the columns are set up by the first reset.
    ZlcSelUnitsGrid(QWidget *pPane, QLayout *pLayout, bool bDoubleAuditing);

    Grid *grid() const { return m_pGrid; }
    GridTableView *view() const { return m_pView; }
    ZlcUnitsModel *model() const { return m_pModel; }
    ZlcUnitsGridColumns *columns() const { return m_pColumns; }

    // The reset button at the grid's corner, answered by the slots below.
    void addResetButton();

    // Narrows the list behind the starting editor's column; packageOpen
    // is asked for the "Pack #" column only.
    void loadEditingList(EditorEventArgs *pArgs, const std::function<bool()> &packageOpen) const;
    // Gives the stopped editor's column its full list back.
    void loadRestingList(EditorEventArgs *pArgs) const;

signals:
    // The columns were set up again: every column editor is read-only
    // until the tab's rules give them back.
    void columnsReset();

public slots:
    void OnResetUnitsGrid();
    void OnSaveGridSettings();
    void OnRestoreDefaultGridSettings();
    void OnSetStyles();
    // Hides the auditors' columns while the user keeps them hidden.
    void OnUpdateUserCols();

private:
    void createGrid();
    void setupUnitColumns();
    void setupColumnEditors();

    bool bDoubleAuditing = false;
    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    ZlcUnitsModel *m_pModel = nullptr;
    ZlcUnitsGridColumns *m_pColumns = nullptr;
    ZlcUnitsLookupLists *m_pLists = nullptr;
};
