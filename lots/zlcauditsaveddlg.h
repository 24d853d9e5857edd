#pragma once

#include <memory>

#include <QDialog>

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
    struct Form;

    void buildForm();
    void loadPackages();
    void loadMode();
    bool storeChoice();

    std::unique_ptr<Form> m_form;
    quint32 m_nUnitID;
    bool m_bRequired;
    bool m_bPackageMode = false;

};
