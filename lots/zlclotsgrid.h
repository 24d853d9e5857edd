#pragma once

#include <QObject>
#include <QString>

class QFrame;
class Grid;
class GridTableView;
class RowClickEventArgs;
class ZlcLotsModel;
class ZlxQtitanGridCfg;
class ZlxStatusDelegate;

// The lots pane's grid: the lots list with its columns, its saved layout,
// zoom and colours, and the lot in focus. Every change of the focused lot,
// and the first focus after a reload that was asked to announce, is told
// as lotClicked; so is a click on a data row once the focus change it
// caused has had its quiet spell.
class ZlcLotsGrid : public QObject
{
    Q_OBJECT

public:
    // The grid goes into pHolder's layout, empty until the first reload.
    explicit ZlcLotsGrid(QFrame *pHolder);

    Grid *grid() const { return m_pGrid; }
    GridTableView *view() const { return m_pView; }
    // 0 when no lot is focused.
    quint32 focusedLotId() const { return m_nFocusedLotId; }
    // 0 open, 1 closed, 2 pending; 1 when no lot is focused.
    int focusedStatus() const { return m_nFocusedStatus; }

    // Reads the list under sCondition (a condition of the program's own),
    // of the recycle bin's tables when bBin. A list with rows focuses the
    // remembered row again shortly after; an empty one reports no lot at once.
    void reload(const QString &sCondition, bool bBin);
    // The next focus report tells its lot even if it is the one focused now.
    void announceNextFocus() { m_bForcedNotice = true; }
    // The next focus report tells its lot as a change.
    void forgetFocusedLot() { m_nFocusedLotId = 0; }
    // Binds the model afresh and lays out the columns from the saved layout.
    void setupGrid();
    void setupColumns();

signals:
    // The focused lot was read again; what depends on it may follow.
    void focusEvaluated();
    void lotClicked(quint32 nLotID);
    // A reset or the defaults changed the columns; the list wants reading again.
    void reloadRequested();

private:
    void evaluateFocus(int row);

    void OnLotFocus();
    void OnLotFocused(int oldRow, int newRow);
    void OnLotRowClicked(RowClickEventArgs *pArgs);
    void OnResetEmitOnRowClick();
    void OnSetStyles();
    void OnResetLotsGrid();
    void OnSaveGridSettings();
    void OnRestoreDefaultGridSettings();

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    ZlcLotsModel *m_pModel = nullptr;
    ZlxStatusDelegate *m_pStatusDelegate = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;

    int m_nFocusedRow = 0;
    quint32 m_nFocusedLotId = 0;
    int m_nFocusedStatus = 1;
    bool m_bForcedNotice = false;
    bool m_bNoticeOnRowClick = true;
};
