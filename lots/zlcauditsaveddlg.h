#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Shown right after a hand audit has been saved: confirms the unit's number
// and puts the unit into an open package or gives it a warehouse location.
// When the lot requires one of the two, the dialog cannot be closed without
// saving it. Accepted means the unit's row was updated.
class ZlcAuditSavedDlg : public QDialog
{
    Q_OBJECT
public:
    ZlcAuditSavedDlg(QWidget *parent, quint32 nUnitID, bool bRequired);
    ~ZlcAuditSavedDlg() override;

public slots:
    void reject() override;
    void OnModeToggled(bool bPackage);
    void OnClose();
    void OnSave();

private:
    void buildForm();
    void loadPackages();
    void loadMode();
    bool storeChoice();

    quint32 m_nUnitID;
    bool m_bRequired;
    bool m_bPackageMode = false;

    QFrame *frm_Main = nullptr;
    QLabel *lbl_AuditSaved = nullptr;
    QLabel *lbl_UnitID = nullptr;
    QFrame *grb_Package = nullptr;
    QRadioButton *rbt_PackageNumber = nullptr;
    QComboBox *cmb_PackageNumber = nullptr;
    QRadioButton *rbt_WarehouseLocation = nullptr;
    QLineEdit *lne_WarehouseLocation = nullptr;
    QPushButton *btn_Save = nullptr;
    QLabel *lbl_Status = nullptr;
    QPushButton *btn_Close = nullptr;
};
