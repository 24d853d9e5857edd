#pragma once

#include <QObject>
#include <QString>

class QFrame;
class QSqlQueryModel;
class Grid;
class GridTableColumn;
class GridTableView;
class ZlcUnitsModel;
class ZlxQtitanGridCfg;

// The packages tab's two grids: the packages and the units of the chosen
// package, with the statements that fill them, their columns, captions and
// editors, the hidden user columns, and each grid's saved layout, zoom and
// pinning. A unit's pack number is its one edit, chosen from the open packages.
class ZlcPackagesGrids : public QObject
{
    Q_OBJECT

public:
    // The grids go into the holders' layouts, empty until the first load.
    ZlcPackagesGrids(QFrame *pPackagesHolder, QFrame *pUnitsHolder, bool bDoubleAuditing);

    Grid *packagesGrid() const { return m_pPackagesGrid; }
    GridTableView *packagesView() const;
    QSqlQueryModel *packagesModel() const { return m_pPackagesModel; }
    Grid *unitsGrid() const { return m_pUnitsGrid; }
    GridTableView *unitsView() const;
    ZlcUnitsModel *unitsModel() const { return m_pUnitsModel; }

    // The packages sFilter keeps (a condition of the program's own), with
    // the list of open packages the pack numbers choose from.
    void loadPackages(const QString &sFilter);
    // The units sFilter keeps, with their devices' columns and code pictures.
    void loadUnits(const QString &sFilter);

signals:
    // A reset of the packages grid wants the packages read again.
    void packagesReloadRequested();

private:
    void setupPackagesGrid();
    void setupPackagesColumns();
    void setupUnitsGrid();
    void setupUnitsColumns();
    GridTableColumn *unitsColumn(const char *pName) const;
    void reloadOpenPackageList();

    void OnUpdateUserCols();
    void OnSetGridStyles();
    void OnResetPackagesGrid();
    void OnResetUnitsGrid();
    void OnSavePackagesGridSettings();
    void OnRestoreDefaultPackagesGridSettings();
    void OnSaveUnitsGridSettings();
    void OnRestoreDefaultUnitsGridSettings();

    bool m_bDoubleAuditing;
    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    Grid *m_pPackagesGrid = nullptr;
    Grid *m_pUnitsGrid = nullptr;
    QSqlQueryModel *m_pPackagesModel = nullptr;
    ZlcUnitsModel *m_pUnitsModel = nullptr;
    QSqlQueryModel *m_pOpenPackageList = nullptr;
};
