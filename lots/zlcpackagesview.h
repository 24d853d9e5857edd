#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/zlctypes.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QResizeEvent;
class QSplitter;
class QSqlQueryModel;
class QTimer;
class EditorLinkEventArgs;
class Grid;
class GridSelection;
class GridTableColumn;
class GridTableView;
class RowClickEventArgs;
class ZlcPictureEditCycle;
class ZlcUnitsModel;
class ZlxQLabel;
class ZlxQtitanGridCfg;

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

    GridTableView *packagesTableView() const { return m_pPackagesView; }
    GridTableView *unitsTableView() const { return m_pUnitsView; }
    Grid *packagesGrid() const { return m_pPackagesGrid; }
    Grid *unitsGrid() const { return m_pUnitsGrid; }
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
    // filtering and selection (zlcpackagesview.cpp)
    void OnFilterPackages();
    void OnRefreshPackages();
    void OnChkOpenToggled(bool toggledOn);
    void OnChkClosedToggled(bool toggledOn);
    void OnCmbLotsCurIdxChanged(int index);
    void OnPackageRowSelectionChanged(GridSelection *newSelection, GridSelection *oldSelection);
    void OnUnitsFocusRowChanged(int oldRow, int newRow);
    void OnRefreshUnits();
    // grids (zlcpackagesviewgrids.cpp)
    void OnUpdateUserCols();
    void OnSetGridStyles();
    void OnResetPackagesGrid();
    void OnResetUnitsGrid();
    void OnSavePackagesGridSettings();
    void OnRestoreDefaultPackagesGridSettings();
    void OnSaveUnitsGridSettings();
    void OnRestoreDefaultUnitsGridSettings();
    // operations (zlcpackagesviewactions.cpp)
    void OnAddPackage();
    void OnEdtPackage();
    void OnDelPackage();
    void OnTogglePckStatus();
    void OnRemUnitFromPackage();
    void OnPackageRowDblClick(RowClickEventArgs *args);
    void OnActivateEditorLink(EditorLinkEventArgs *args);
    void OnPrtPackage();
    void OnExpPackage();
    // pictures (zlcpackagesviewpictures.cpp)
    void OnShowPictures(bool toggleOn);
    void OnUpdatePictureView();
    void OnResizeEnds();
    void OnSplitterMove();
    void OnUnselectAllPictures();
    void OnPicture1Clicked();
    void OnPicture2Clicked();
    void OnPicture3Clicked();
    void OnPicture4Clicked();
    void OnPicture1DoubleClicked();
    void OnPicture2DoubleClicked();
    void OnPicture3DoubleClicked();
    void OnPicture4DoubleClicked();

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    static const int kPictureSlots = 4;

    // One of the four pictures and its trip through the external editor.
    struct PictureSlot {
        QByteArray bytes;
        QPixmap full;
        // The package the picture in the editor came from.
        quint32 nEditedPackage = 0;
        QLabel *pFrameLabel = nullptr;
        ZlxQLabel *pLabel = nullptr;
    };

    // form (zlcpackagesviewform.cpp)
    void buildForm();
    QFrame *buildTopButtons();
    QFrame *buildUnitsHeader(QWidget *pParent);
    QFrame *buildPictureFrame(QWidget *pParent);
    void connectControls();

    // construction, filtering and selection (zlcpackagesview.cpp)
    void setupView();
    void createGrids();
    void addResetButtons();
    void restoreTabParams();
    QString packagesFilter() const;
    QString packagesQuery(const QString &sFilter) const;
    QString unitsQuery(const QString &sFilter) const;
    QStringList readDefectPictureKeys(const QString &sFilter) const;
    void clearCurrentPackage();
    void readFocusedUnit(int row);
    void updateButtons();
    void reloadOpenPackageList();
    void runGuardedFilter();

    // grids (zlcpackagesviewgrids.cpp)
    void setupPackagesGrid();
    void setupPackagesColumns();
    void setupUnitsGrid();
    void setupUnitsColumns();
    GridTableColumn *unitsColumn(const char *pName) const;

    // operations (zlcpackagesviewactions.cpp)
    void runPackageDialog(quint32 nPackageID);
    bool confirm(const QString &sText);
    bool confirmClosePackage();
    void writePackageStatus(const QString &sStatus);
    bool releaseAndDeletePackage();
    bool defectHasPictures(quint32 nUnitID, const QString &sCode, int nAudit) const;

    // pictures (zlcpackagesviewpictures.cpp)
    void setupPictureLabels();
    void loadPictures();
    void drawPictures();
    void setPicture(int nSlot, const QPixmap &picture);
    void fitPictureLabels();
    void markOnly(int nSlot);
    void editPicture(int nSlot);
    void storeEditedPicture(int nEditSlot, const QByteArray &baFile, const QPixmap &picture);
    void saveShowPictures();

    QString m_sTabParams;
    int m_nLotFilter = 0;
    quint32 m_nCurrentPackage = 0;
    QString m_sCurrentType;
    int m_nCurrentNumber = 0;
    bool m_bCurrentOpen = false;
    quint32 m_nCurrentUnit = 0;
    bool m_bFilterGuard = false;
    bool m_bShowPictures = false;
    bool m_bDoubleAuditing = false;

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    Grid *m_pPackagesGrid = nullptr;
    GridTableView *m_pPackagesView = nullptr;
    Grid *m_pUnitsGrid = nullptr;
    GridTableView *m_pUnitsView = nullptr;
    QSqlQueryModel *m_pPackagesModel = nullptr;
    ZlcUnitsModel *m_pUnitsModel = nullptr;
    QSqlQueryModel *m_pLotsList = nullptr;
    QSqlQueryModel *m_pOpenPackageList = nullptr;

    PictureSlot m_slots[kPictureSlots];
    ZlcPictureEditCycle *m_pEditCycle = nullptr;
    QTimer *m_pResizeTimer = nullptr;

    // form
    QCheckBox *chk_ShowOpen = nullptr;
    QCheckBox *chk_ShowClosed = nullptr;
    QComboBox *cmb_Lots = nullptr;
    QPushButton *btn_AddPck = nullptr;
    QPushButton *btn_EdtPck = nullptr;
    QPushButton *btn_DelPck = nullptr;
    QPushButton *btn_TglStatusPck = nullptr;
    QPushButton *btn_PrtPck = nullptr;
    QPushButton *btn_ExpPck = nullptr;
    QPushButton *btn_RefreshPackages = nullptr;
    QCheckBox *chk_ShowPictures = nullptr;
    QSplitter *spl_Horizontal = nullptr;
    QSplitter *spl_Main = nullptr;
    QFrame *frm_TblPackages = nullptr;
    QFrame *frm_TblUnits = nullptr;
    QPushButton *btn_RemUnit = nullptr;
    QPushButton *btn_RefreshUnits = nullptr;
    QFrame *frm_Pictures = nullptr;
};
