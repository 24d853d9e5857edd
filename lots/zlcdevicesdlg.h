#pragma once

#include <memory>

#include <QDialog>

class Grid;
class GridTableView;
class ZlcDevicesModel;
class ZlxEraseDelegate;
class ZlxQtitanGridCfg;
class ZlxTestsDelegate;

// "Devices": every device row of one unit. Under double auditing, when the
// unit has a second audit, one audit at a time with the devices that differ
// from or are missing in the other audit in green. When the opener allows
// it, the text columns can be corrected; each change is stored at once.
class ZlcDevicesDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcDevicesDlg(QWidget *parent, quint32 nUnitID, bool bEditable);
    ~ZlcDevicesDlg() override;

    GridTableView *devicesTableView() const { return m_pView; }
    ZlcDevicesModel *devicesModel() const { return m_pModel; }

public slots:
    void OnSetStyles();
    void OnResetGrid();
    void OnSaveGridSettings();
    void OnRestoreDefaultGridSettings();
    void OnRefurbToggled(bool bToggleOn);

private:
    struct Form;

    void buildForm();
    void initDialog();
    void checkSecondAudit();
    void setupGrid();
    void setupDeviceColumns();
    void loadDevices();

    std::unique_ptr<Form> m_form;
    quint32 m_nUnitId;
    bool m_bEditable;
    bool m_bDoubleAuditing = false;
    bool m_bSecondAudit = false;
    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    ZlcDevicesModel *m_pModel = nullptr;
    ZlxEraseDelegate *m_pEraseDelegate = nullptr;
    ZlxTestsDelegate *m_pTestsDelegate = nullptr;

};
