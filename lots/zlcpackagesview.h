#pragma once

#include <memory>

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "core/zlctypes.h"

class QResizeEvent;
class QSqlQueryModel;
class EditorLinkEventArgs;
class Grid;
class GridSelection;
class GridTableView;
class RowClickEventArgs;
class ZlcPackagePictures;
class ZlcPackagesGrids;
class ZlxQLabel;

// The "Packages" tab: packages filtered by status and by a lot, the units of
// the chosen package below them, and the package's four pictures beside
// both, which open in the external picture editor and are stored back when
// the editor saves.
class ZlcPackagesView : public QWidget
{
    Q_OBJECT

public:
    ZlcPackagesView(QWidget *pParent, const QString &sParams);
    ~ZlcPackagesView() override;

    // "LotID:%1;Open:%2;Closed:%3" for the tab restore.
    QString tabParams() const;

    GridTableView *packagesTableView() const;
    GridTableView *unitsTableView() const;
    Grid *packagesGrid() const;
    Grid *unitsGrid() const;
    quint32 currentPackageId() const { return m_nCurrentPackage; }
    quint32 currentUnitId() const { return m_nCurrentUnit; }
    ZlxQLabel *pictureLabel(int nSlot) const;
    // The picture a slot holds at full size (null for none).
    QPixmap picture(int nSlot) const;

    // The temporary file of a slot's picture out in the editor, empty before.
    QString pictureTempFile(int nSlot) const;

signals:
    void OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                 bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams, QString sDestinationFile,
                    bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                   bool bOnly2ndAudit);
    void OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip, bool bOpenFile,
                  kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit);

public slots:
    // filtering and selection
    void OnFilterPackages();
    void OnRefreshPackages();
    void OnChkOpenToggled(bool toggledOn);
    void OnChkClosedToggled(bool toggledOn);
    void OnCmbLotsCurIdxChanged(int index);
    void OnPackageRowSelectionChanged(GridSelection *newSelection, GridSelection *oldSelection);
    void OnUnitsFocusRowChanged(int oldRow, int newRow);
    void OnRefreshUnits();
    // operations
    void OnAddPackage();
    void OnEdtPackage();
    void OnDelPackage();
    void OnTogglePckStatus();
    void OnRemUnitFromPackage();
    void OnPackageRowDblClick(RowClickEventArgs *args);
    void OnActivateEditorLink(EditorLinkEventArgs *args);
    void OnPrtPackage();
    void OnExpPackage();
    void OnShowPictures(bool toggleOn);

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    struct Form;

    void setupView();
    void restoreTabParams();
    void setupPictureLabels();
    void saveShowPictures();
    bool confirmClosePackage();
    // nAudit 0 for the first audit's codes, 1 for the second's.
    bool defectHasPictures(quint32 nUnitID, const QString &sCode, int nAudit) const;
    void connectControls();
    void clearCurrentPackage();
    void readFocusedUnit(int row);
    void updateButtons();
    void runGuardedFilter();
    void runPackageDialog(quint32 nPackageID);

    std::unique_ptr<Form> m_form;
    QString m_sTabParams;
    int m_nLotFilter = 0;
    quint32 m_nCurrentPackage = 0;
    QString m_sCurrentType;
    int m_nCurrentNumber = 0;
    bool m_bCurrentOpen = false;
    quint32 m_nCurrentUnit = 0;
    bool m_bFilterGuard = false;
    bool m_bDoubleAuditing = false;

    QSqlQueryModel *m_pLotsList = nullptr;
    ZlcPackagesGrids *m_pGrids = nullptr;
    ZlcPackagePictures *m_pPictures = nullptr;
};
