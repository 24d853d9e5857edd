#pragma once

#include <memory>

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidgetItem;
class ZlcOwners;

// "Owners": the lot owners of Lots_Owners. For each owner a master
// administrator sets whether its lots use the common defect codes or a
// table of its own (Clients_Errors_<NAME>, created as a copy and dropped
// again), and where its lots are uploaded: nowhere, to the leasing server
// through "ZLBtoITAD", or through another plug-in with its own connection.
// All reading and writing goes through the dialog's own ZlcOwners; the only
// statement of its own is the lots check before a delete. It sits in app/
// because the main window and the lot dialog both open it.
class ZlcOwnersDlg : public QDialog
{
    Q_OBJECT
public:
    // 0 nothing selected, 1 viewing, 2 editing, 3 adding.
    enum Mode { NoSelection = 0, Viewing = 1, Editing = 2, Adding = 3 };

    explicit ZlcOwnersDlg(QWidget *parent);
    ~ZlcOwnersDlg() override;

    int mode() const { return m_nMode; }

    // Whether a leasing-server site name is one the leasing server knows.
    static bool isValidLeasingSite(const QString &sSite);

signals:
    // After each owner added and saved, with its name in capitals.
    void OnOwnerCreated(QString sOwner);

public slots:
    void OnItemClicked(QListWidgetItem *item);
    void OnAddOwner();
    void OnEditOwner();
    void OnDelOwner();
    void OnAccept();
    void OnCancel();
    void OnClose();
    void OnCopyTablesCheckToggled(bool bToggleOn);
    void OnUploadCheckToggled(bool bToggleOn);
    void OnUpldFieldsEditingFinished();
    void OnOwnerTextChanged(QString text);
    void OnReloadOwners();

private:
    struct Form;

    void buildForm();
    QWidget *buildListColumn(QWidget *pParent);
    QWidget *buildDetailColumn(QWidget *pParent);
    void connectSignals();
    void fillList();
    void updateControls();
    void showOwner(const QString &sName);
    void selectByName(const QString &sName);
    void clearForm();
    void clearUploadFields();
    void setUploadFields(const QStringList &lTexts);
    QStringList uploadTexts() const;
    QList<QLineEdit *> uploadFields() const;
    void setCheckedQuietly(bool bChecked);
    bool validate();
    bool refuse(const QString &sTitle, const QString &sText, QLineEdit *pFocus);
    int chosenKind() const;
    bool addOwner(const QString &sName);
    bool updateOwner(const QString &sName);
    bool ownerHasLots(const QString &sName);

    std::unique_ptr<Form> m_form;
    int m_nMode = NoSelection;
    QString m_sSelected;
    QStringList m_lRemembered; // host, port, user, password, database, plug-in
    ZlcOwners *m_pOwners = nullptr;

};
