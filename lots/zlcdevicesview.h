/*
 * Declares a widget that tracks one unit by its ID and exposes the grid, its view and its model
 * through plain pointers. A unit comes in through setUnit, while the slots receive the focus,
 * audit, picture, resize and deletion events. Form and the collapser are owned through unique_ptr;
 * the grid objects are raw pointers that start out null.
 */
#pragma once

#include <memory>

#include <QWidget>

class QResizeEvent;
class QTimer;
class Grid;
class GridTableView;
class ZlcClientView;
class ZlcDevicesModel;
class ZlcPaneCollapser;
class ZlxEraseDelegate;
class ZlxQLabel;
class ZlxQtitanGridCfg;
class ZlxTestsDelegate;

// The lowest pane of the "Lots && Units" tab: the devices of the unit the
// units pane focused, per audit under double auditing, editable within the
// user's rights, with the unit's model picture beside the grid. In the
// duplicate device deletion mode selected rows can be deleted.
class ZlcDevicesView : public QWidget
{
    Q_OBJECT

public:
    explicit ZlcDevicesView(ZlcClientView *pTab);
    // Defined out of line because unique_ptr needs the complete Form and ZlcPaneCollapser to
    // delete them, and both are only forward declared here.
    ~ZlcDevicesView() override;

    void setUnit(quint32 nUnitID);
    quint32 unitId() const { return m_nUnitId; }
    void permitEditClosedLot();
    bool duplicateModeNoticed() const { return m_bDuplicateMode; }

    // This getter and the two below return the stored pointers as they are, so they give null
    // until those members are assigned.
    GridTableView *devicesTableView() const { return m_pView; }
    Grid *devicesGrid() const { return m_pGrid; }
    ZlcDevicesModel *devicesModel() const { return m_pModel; }
    ZlxQLabel *pictureLabel() const;
    quint32 modelPictureId() const { return m_nPictureId; }

public slots:
    void OnDuplicateMode();
    void OnSetStyles();
    void OnResetDevsGrid();
    void OnInitializeDevsGrid();
    void OnSaveGridSettings();
    void OnRestoreDefaultGridSettings();
    void OnDeviceFocused(int oldRow, int newRow);
    void OnToggleClicked(bool bChecked);
    void OnShowPictures(bool toggleOn);
    void OnRefurbToggled(bool bToggleOn);
    void OnUpdatePictureView();
    void OnResizeEnds();
    void OnRemoveDevices();
    void OnShowPictureDialog();

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    // Incomplete here, so its contents can change without recompiling the code that includes this
    // header.
    struct Form;

    void createDevicesGrid();
    void createPictureLabel();
    void setupColumns();
    void restoreViewSettings();
    void saveViewSettings();
    void connectRadioButtons(bool bConnect);
    void reloadDevices();
    // pFound defaults to null for callers that need only the bytes, so it has to be tested before
    // anything is written through it.
    QByteArray modelPictureBytes(bool *pFound = nullptr) const;
    void showModelPicture();
    void applyEditRights();
    bool isLastAuditUser(const QString &sUserName) const;
    void makeReadOnly();

    std::unique_ptr<Form> m_form;
    ZlcClientView *m_pTab;
    quint32 m_nUnitId = 0;
    quint32 m_nPictureId = 0;
    bool m_bClosedLotEditPermitted = false;
    bool m_bShowPictures = false;
    bool m_bDoubleAuditing = false;
    bool m_bHasSecondAudit = false;
    bool m_bDuplicateMode = false;
    bool m_bRadiosConnected = false;
    std::unique_ptr<ZlcPaneCollapser> m_pCollapser;
    QTimer *m_pResizeTimer = nullptr;

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    ZlcDevicesModel *m_pModel = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    ZlxEraseDelegate *m_pEraseDelegate = nullptr;
    ZlxTestsDelegate *m_pTestsDelegate = nullptr;
};
