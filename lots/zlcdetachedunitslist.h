#pragma once

#include <QObject>
#include <QString>

class QFrame;
class QSqlQueryModel;
class Grid;
class GridTableView;
class ZlxQtitanGridCfg;

// The detached devices tab's list of the newest saved hand audits (units of
// a "DT" hardware id), optionally of one product type and manufacturer, in
// a grid with its saved layout, zoom and colours.
class ZlcDetachedUnitsList : public QObject
{
    Q_OBJECT

public:
    // The grid goes into pHolder's layout and lists at most nLimit units,
    // the newest audits first.
    ZlcDetachedUnitsList(QFrame *pHolder, int nLimit);

    Grid *grid() const { return m_pGrid; }
    GridTableView *view() const;
    QSqlQueryModel *model() const { return m_pModel; }

    // An empty product type or manufacturer does not narrow the list.
    void reload(const QString &sProductType, const QString &sManufacturer);
    void clearSelection();
    bool hasSelection() const;
    // The UnitID of the first selected row; 0 when none is selected.
    quint32 selectedUnitId() const;

private:
    void OnInitializeUnitsTable();
    void OnInitializeUnitsTableColumns();
    void OnSetGridStyles();
    void OnSaveUnitsGridSettings();
    void OnRestoreDefaultUnitsGridSettings();

    int m_nLimit;
    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    Grid *m_pGrid = nullptr;
    QSqlQueryModel *m_pModel = nullptr;
};
