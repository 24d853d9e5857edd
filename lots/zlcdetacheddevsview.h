#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QSortFilterProxyModel;
class QSqlQueryModel;
class Grid;
class GridTableView;
class ZlcCustFieldsDlg;
class ZlcCustomField;
class ZlcDetachedAuditSave;
class ZlcDetachedCustomFields;
class ZlcDetachedModelPicture;
class ZlcDetachedUnitsList;
struct ZlcDetachedAudit;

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
    Grid *unitsGrid() const;
    GridTableView *unitsTableView() const;
    QSqlQueryModel *unitsModel() const;
    const QList<ZlcCustomField *> &customFields() const;
    ZlcCustFieldsDlg *customFieldsForm() const;
    quint32 savedUnitId() const;
    quint32 pictureId() const;

signals:
    void OnUnitCreated(quint32 nUnitID, quint32 nLotID, QString sUser);
    // Asks the server whether a unit about to be overwritten is in use; the
    // answer comes back through OnUnitInUseAnswer.
    void OnCheckDeleteUnit(quint32 nUnitID);

public slots:
    void OnFilterUnits();
    void OnFilterLast100Toggle(bool bToggleOn);
    void OnLotSelected();
    void OnCopyData();
    void OnEditObservCodes();
    void OnEditCustomFields();
    void OnSetStyles();
    // The inputs the product type calls for are marked.
    void OnSetStylesForProductType();
    // The custom-field values the saved unit holds go into the entry form.
    void OnCopyCustomFieldValues(quint32 nUnitID);
    void OnSaveAudit();
    // The server's in-use answer for the unit of a waiting overwrite: 0 when
    // it is free.
    void OnUnitInUseAnswer(quint32 nUnitID);
    void OnLoadPicture();
    void OnModelPictureClicked();

private:
    struct Form;

    void initialize();
    // The tab's custom fields, read once.
    void loadCustomFields();
    void loadLots();
    void loadChoiceLists();
    void connectSignals();
    void newHwId();
    void updateListControls();
    void updateObservationStatus();
    void readLotRequirements(const QString &sParams);
    bool hasEnteredData() const;
    void clearForm();
    void clearAfterSave();
    bool checkMandatoryFields();
    ZlcDetachedAudit audit() const;
    void releaseAudit();

    std::unique_ptr<Form> m_form;
    QString m_sHwId;
    quint32 m_nLotId = 0;
    bool m_bObservationsRequired = false;
    bool m_bMainPictureRequired = false;
    bool m_bPackOrLocRequired = false;
    bool m_bAssetTagRequired = false;
    bool m_bObservationsDone = false;

    QSqlQueryModel *m_pLotsModel = nullptr;
    QSortFilterProxyModel *m_pLotsProxy = nullptr;
    ZlcDetachedUnitsList *m_pList = nullptr;
    ZlcDetachedCustomFields *m_pCustomFields = nullptr;
    ZlcDetachedModelPicture *m_pModelPicture = nullptr;
    ZlcDetachedAuditSave *m_pSave = nullptr;
};
