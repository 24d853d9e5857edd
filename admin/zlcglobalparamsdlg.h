#pragma once

#include <QDialog>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

class QFrame;
class QShortcut;
class QSqlTableModel;
class QStandardItemModel;
class Grid;
class GridTableView;
class ZlxQtitanGridCfg;

// The server-wide parameters (Clients_Params) and the field edition modes
// (Clients_Config), for all users of the system at once. The parameters
// list shows names only; the focused one is edited in the boxes beside it
// (on/off, a number in its range, the auto-login user). Edits stay in the
// two table models until Save, which writes both tables in one transaction
// and emits OnUpdsParams; Cancel forgets them.
//
// Two more entries act on the database at once: the double-auditing button
// (the one-way switch, ZlcDoubleAuditing) and the unlabelled Ctrl+A, which
// opens the advanced commands over the report views.
class ZlcGlobalParamsDLg : public QDialog
{
    Q_OBJECT
public:
    explicit ZlcGlobalParamsDLg(QWidget *pParent);
    ~ZlcGlobalParamsDLg() override;

signals:
    // After a successful save, before the dialog closes.
    void OnUpdsParams();

public slots:
    void OnLoadParam(int oldRowIndex, int newRowIndex);
    void OnEnabledSet(bool bToggleOn);
    void OnValueSet();
    void OnUserSet();
    void OnSetParamDoubleAudit();
    void OnAdvShortcutActivated();
    void OnSave();

private:
    struct Form;
    // the form and the lists
    void buildForm();
    QFrame *buildParamsPart(QWidget *pParent);
    QFrame *buildFieldsPart(QWidget *pParent);
    void setupParamsGrid();
    void setupFieldsGrid();
    void fillUserList();
    void connectEditors(bool bConnect);

    // the focused parameter
    int focusedModelRow() const;
    QString paramName(int nModelRow) const;
    QVariant paramValue(int nModelRow, int nColumn) const;
    void setParamValue(int nModelRow, int nColumn, const QVariant &value);
    void updateParamControls();
    bool ensureParamRow(const QString &sName, int nType, const QString &sData, const QString &sClients);
    bool isParamEnabled(const QString &sName) const;
    bool hasSharedPasswords();
    bool checkAutoLoginUser();
    void tell(const QString &sText);

    // saving
    // Type and Data of every parameter row, by ID.
    using ParamValues = QHash<qlonglong, QPair<QVariant, QVariant>>;
    ParamValues paramValues() const;
    bool saveBoth(QString *pError);
    void restoreParamEdits(const ParamValues &edits);

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    Grid *m_pParamsGrid = nullptr;
    GridTableView *m_pParamsView = nullptr;
    Grid *m_pFieldsGrid = nullptr;
    GridTableView *m_pFieldsView = nullptr;
    QSqlTableModel *m_pParamsModel = nullptr;
    QSqlTableModel *m_pFieldsModel = nullptr;
    QStandardItemModel *m_pModeList = nullptr;
    QShortcut *m_pAdvShortcut = nullptr;

    std::unique_ptr<Form> m_pForm;
};
