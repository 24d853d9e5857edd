#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "lots/zlcsafedeletewait.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QSqlQueryModel;
class Grid;
class GridTableView;
class QSqlError;
class QSqlQuery;
class SqlTransaction;
class ZlcCustFieldsDlg;
class ZlcModelPicsDlg;
class ZlcCustomField;
class ZlxQLabel;
class ZlxQtitanGridCfg;

// The "Detached devices" tab: the office's audit by hand of loose devices
// that no station has seen. The operator picks an open lot (whose
// parameters say what the audit requires), types the product data, chooses
// the device's observation codes (pictures kept in pending rows under the
// device's "DT" hardware id) and its custom fields of "HWX-DET". The upper
// grid lists the newest saved hand audits, optionally of one product type
// and manufacturer, and "Copy data" takes one of them into the form.
class ZlcDetachedDevsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kListLimit = 100;

    explicit ZlcDetachedDevsView(QWidget *parent);
    // Drops the pending pictures of a device that was never saved.
    ~ZlcDetachedDevsView() override;

    QString hwId() const { return m_sHwId; }
    quint32 lotId() const { return m_nLotId; }
    bool observationsRequired() const { return m_bObservationsRequired; }
    bool mainPictureRequired() const { return m_bMainPictureRequired; }
    bool packOrLocRequired() const { return m_bPackOrLocRequired; }
    bool assetTagRequired() const { return m_bAssetTagRequired; }
    bool observationsDone() const { return m_bObservationsDone; }
    Grid *unitsGrid() const { return m_pGrid; }
    GridTableView *unitsTableView() const { return m_pView; }
    QSqlQueryModel *unitsModel() const { return m_pUnitsModel; }
    const QList<ZlcCustomField *> &customFields() const { return m_lCustomFields; }
    ZlcCustFieldsDlg *customFieldsForm() const { return m_pCustFieldsDlg; }
    quint32 savedUnitId() const { return m_nSavedUnitId; }
    quint32 pictureId() const { return m_nPictureId; }

    // Test seam: runs between picking the lot's pending unit and taking it.
    using PendingUnitHook = std::function<void(quint32 nUnitID)>;
    static void setPendingUnitHook(const PendingUnitHook &hook);

signals:
    void OnUnitCreated(quint32 nUnitID, quint32 nLotID, QString sUser);
    // Asks the server whether a unit about to be overwritten is in use; the
    // answer comes back through OnUnitInUseAnswer.
    void OnCheckDeleteUnit(quint32 nUnitID);

public slots:
    void OnFilterUnits();
    void OnFilterLast100Toggle(bool bToggleOn);
    void OnInitializeUnitsTable();
    void OnInitializeUnitsTableColumns();
    void OnSetGridStyles();
    void OnResetUnitsGrid();
    void OnSaveUnitsGridSettings();
    void OnRestoreDefaultUnitsGridSettings();
    void OnLotSelected();
    void OnSetStylesForProductType();
    void OnCopyData();
    void OnCopyCustomFieldValues(quint32 nUnitID);
    void OnEditObservCodes();
    void OnEditCustomFields();
    void OnSetStyles();
    void OnSaveAudit();
    void OnShowAuditSaveDlg();
    // The server's in-use answer for the unit of a waiting overwrite: 0 when
    // it is free.
    void OnUnitInUseAnswer(quint32 nUnitID);
    void OnLoadPicture();
    void OnModelPictureClicked();

private:
    // form (zlcdetacheddevsviewform.cpp)
    void buildForm();
    QFrame *buildLotFrame();
    QFrame *buildListFrame();
    QFrame *buildInputFrame();
    QFrame *buildProductFrame(QWidget *pParent);
    QFrame *buildSaveFrame(QWidget *pParent);
    void setTabOrder();
    void limitToColumns();

    void initialize();
    void loadLots();
    void loadChoiceLists();
    void connectSignals();
    void newHwId();
    void updateListControls();
    void updateObservationStatus();
    void readLotRequirements(const QString &sParams);
    bool hasEnteredData() const;
    void clearForm();
    void clearGridSelection();
    void copyProductData(quint32 nUnitID);
    void releaseAudit();

    // saving an audit (zlcdetacheddevsviewsave.cpp)
    bool checkMandatoryFields();
    int checkDuplicateSerial(quint32 &nExistingUnitId);
    bool mayOverwrite(const QString &sAuditUser) const;
    void startOverwriteCheck(quint32 nExistingUnitId);
    void endOverwriteCheck();
    void OnOverwriteCheckTick();
    void saveAndClear(quint32 nExistingUnitId);
    bool saveAudit(quint32 nExistingUnitId);
    bool deleteExistingUnit(QWidget *pParent, quint32 nUnitID);
    bool saveUnit();
    quint32 nextUnitID(bool bAutoCreate);
    bool saveDevices();
    bool insertDevice(const QString &sCategory, const QString &sManufacturer, const QString &sModel,
                      const QString &sSerial, const QString &sSize, const QString &sSpeed, const QString &sInfo1,
                      const QString &sInfo2, const QString &sInfo3, quint32 nErased, quint32 nType,
                      const QString &sData);
    bool saveCustomFieldRows();
    bool bindPictures();
    bool execSaveStatement(QSqlQuery &query);
    void reportFailure(const QSqlError &error);
    bool isComputer() const;

    // the model's main picture (zlcdetacheddevsviewpicture.cpp)
    void insertModelPictureRow();
    void updateModelPicture(const QByteArray &baData, const char *pColumn);
    void dropModelPicsDlg();

    // custom fields and field styles (zlcdetacheddevsviewfields.cpp)
    void loadCustomFields();
    void ensureCustomFieldsForm();
    void dropCustomFieldsForm();

    QString m_sHwId;
    quint32 m_nPictureId = 0;
    quint32 m_nLotId = 0;
    quint32 m_nSavedUnitId = 0;
    bool m_bObservationsRequired = false;
    bool m_bMainPictureRequired = false;
    bool m_bPackOrLocRequired = false;
    bool m_bAssetTagRequired = false;
    bool m_bObservationsDone = false;

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    QSqlQueryModel *m_pUnitsModel = nullptr;
    QSqlQueryModel *m_pLotsModel = nullptr;
    QSortFilterProxyModel *m_pLotsProxy = nullptr;
    ZlcCustFieldsDlg *m_pCustFieldsDlg = nullptr;
    QList<ZlcCustomField *> m_lCustomFields;
    ZlxQLabel *m_pMainPicture = nullptr;
    ZlcModelPicsDlg *m_pModelPicsDlg = nullptr;
    // configured mandatory fields, read again at every save
    bool m_bProductTypeMandatory = false;
    bool m_bManufacturerMandatory = false;
    bool m_bModelMandatory = false;
    bool m_bGradeMandatory = false;
    // the open transaction and the device statement of a save that runs
    SqlTransaction *m_pTransaction = nullptr;
    QSqlQuery *m_pSaveStatement = nullptr;
    // an overwrite waiting for the server's in-use answer
    quint32 m_nCheckedUnitId = 0;
    ZlcSafeDeleteWait m_overwriteWait;

    // form
    QFrame *frm_ListTable = nullptr;
    QComboBox *cmb_Lots = nullptr;
    QRadioButton *rbt_FilterLastAudits = nullptr;
    QRadioButton *rbt_FilterAdv = nullptr;
    QComboBox *cmb_FilterProdType = nullptr;
    QComboBox *cmb_FilterManufacturer = nullptr;
    QPushButton *btn_ApplyFilter = nullptr;
    QPushButton *btn_CopyData = nullptr;
    QComboBox *cmb_ProductType = nullptr;
    QComboBox *cmb_Manufacturer = nullptr;
    QLineEdit *lne_Model = nullptr;
    QLineEdit *lne_PartNumber = nullptr;
    QLineEdit *lne_SerialNumber = nullptr;
    QComboBox *cmb_Keyboard = nullptr;
    QCheckBox *cbx_Webcam = nullptr;
    QComboBox *cmb_Chassis = nullptr;
    QLineEdit *lne_Processor = nullptr;
    QLineEdit *lne_RamSize = nullptr;
    QLineEdit *lne_DiskSize = nullptr;
    QLineEdit *lne_HDSerial = nullptr;
    QLineEdit *lne_VideoCard = nullptr;
    QLineEdit *lne_LCDSize = nullptr;
    QLineEdit *lne_Resolution = nullptr;
    QComboBox *cmb_Optical = nullptr;
    QComboBox *cmb_COA = nullptr;
    QLabel *lbl_Photo = nullptr;
    QLineEdit *lne_SelectedCodes = nullptr;
    QPushButton *btn_ObservCodes = nullptr;
    QLineEdit *lne_ObservNotes = nullptr;
    QLabel *lbl_ObservationStatus = nullptr;
    QLineEdit *lne_AssetTag = nullptr;
    QComboBox *cmb_Grade = nullptr;
    QPushButton *btn_CustomFields = nullptr;
    QPushButton *btn_SaveAudit = nullptr;
};
