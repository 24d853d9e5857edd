#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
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

    GridTableView *devicesTableView() const { return m_pView; }
    ZlcDevicesModel *devicesModel() const { return m_pModel; }

public slots:
    void OnSetStyles();
    void OnResetGrid();
    void OnSaveGridSettings();
    void OnRestoreDefaultGridSettings();
    void OnRefurbToggled(bool bToggleOn);

private:
    void buildForm();
    void initDialog();
    void checkSecondAudit();
    void setupGrid();
    void setupDeviceColumns();
    void loadDevices();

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

    QFrame *frm_Main = nullptr;
    QLabel *lbl_unit = nullptr;
    QFrame *frm_Rbtns = nullptr;
    QRadioButton *rbt_1stAudit = nullptr;
    QRadioButton *rbt_2ndAudit = nullptr;
    QFrame *frm_TblDevices = nullptr;
    QPushButton *btn_close = nullptr;
};
