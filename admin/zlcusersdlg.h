#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSqlQueryModel;
class Grid;
class GridTableView;
class RowClickEventArgs;
class ZlcUsers;
class ZlcUsrCheckModel;
class ZlcUsrFormatsModel;
class ZlcUsrOwnersModel;
class ZlxQtitanGridCfg;

// The program's users (the Users table): the list of names on the left; the
// chosen user's names and e-mail, kind, seven rights, lot owners and formats
// on the right. Add and Edit open the form, Save checks it and writes through
// ZlcUsers, Delete removes a user after a question. The only place where
// users are created, edited and deleted.
//
// Passwords never show: while a stored user is on screen the two password
// fields hold placeholders, and a save that leaves both in place keeps the
// stored password untouched (and runs no password rule on them).
class ZlcUsersDlg : public QDialog
{
    Q_OBJECT
public:
    enum State { NoSelection, Viewing, Editing, Adding };

    explicit ZlcUsersDlg(QWidget *pParent);
    ~ZlcUsersDlg() override;

    // The user-name rule: 1 to 16 of A-Z, a-z, 0-9, "_" and "-".
    static bool isValidUserName(const QString &sUserName);

signals:
    // After a user was inserted (false) or deleted (true); not after an update.
    void OnAddRemUser(QString sUsername, bool bRemoved);

public slots:
    void OnSetGridStyles();
    void OnSelectUser(int oldRow, int newRow);
    void OnRowClick(RowClickEventArgs *args);
    void OnLoadDetailTables(QStringList lLotsOwners, QStringList lFormats);
    void OnAdminFlagsChanged(bool toggleOn);
    void OnAddUser();
    void OnEditUser();
    void OnDeleteUser();
    void OnCancel();
    void OnSave();

private:
    struct Form;
    // the form
    void buildForm();
    QWidget *buildListColumn(QWidget *pParent);
    QGroupBox *buildKindBox(QWidget *pParent);
    QGroupBox *buildRightsBox(QWidget *pParent);
    QWidget *buildDetailColumn(QWidget *pParent);
    QGroupBox *buildBasicBox(QWidget *pParent);
    QWidget *buildListPart(QWidget *pParent, const char *pFrameName, const char *pLabelName,
                           const QString &sLabel, const char *pGridFrameName, const char *pGridName, Grid *&pGrid);
    void setTabOrders();
    void connectSignals();

    // the grids
    void setupGrids();
    void setupOwnersGrid();
    void setupFormatsGrid();
    void setupCheckColumn(GridTableView *pView);
    void finishCheckList(GridTableView *pView);
    void loadUserList();

    // the state
    void clearForm();
    void updateControls();
    bool isSoleMasterAdminSelf() const;
    QList<QCheckBox *> rightBoxes() const;
    static void checkEveryRow(ZlcUsrCheckModel *pModel);

    // saving
    bool saveNewUser();
    bool saveEditedUser();
    bool refuse(const QString &sMessage, QLineEdit *pFocus);
    bool passesLengthAndWord(const QString &sPassword, const QString &sWordMessage);
    bool passwordChanged() const;
    int chosenKind() const;
    QString checkedText(ZlcUsrCheckModel *pModel) const;

    State m_state = NoSelection;
    QString m_sLoggedInUser;
    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    ZlcUsers *m_pUsers = nullptr;

    Grid *m_pUsersGrid = nullptr;
    Grid *m_pOwnersGrid = nullptr;
    Grid *m_pFormatsGrid = nullptr;
    GridTableView *m_pUsersView = nullptr;
    GridTableView *m_pOwnersView = nullptr;
    GridTableView *m_pFormatsView = nullptr;
    QSqlQueryModel *m_pUsersModel = nullptr;
    ZlcUsrOwnersModel *m_pOwnersModel = nullptr;
    ZlcUsrFormatsModel *m_pFormatsModel = nullptr;

    std::unique_ptr<Form> m_pForm;
};
