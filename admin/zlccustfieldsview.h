#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "core/ownconnection.h"

class QGroupBox;
class QSqlQueryModel;
class Grid;
class GridTableView;
class ZlcCustFieldsPreview;

// The "Custom fields" tab: for each client kind, the extra inputs of the
// audit screen, kept in Clients_Custom (one row per field, in Position order)
// and Clients_CustomData (the choices). An administrator adds, edits, deletes
// and reorders fields and edits their choices; the right-hand pane is a
// mock-up of the station's "Fields" page, built from what is stored.
//
// Everything done while a field is open (added or edited) runs in one
// transaction on a connection of the view's own, committed by Save and rolled
// back by Cancel or by closing the tab, so other tabs' statements on the
// shared connection are never part of it. Opening the tab creates the two
// tables where they are missing.
class ZlcCustFieldsView : public QWidget
{
    Q_OBJECT
public:
    // 0 idle (no field), 1 viewing a saved field, 2 editing it, 3 adding one.
    enum Mode { Idle = 0, Viewing = 1, Editing = 2, Adding = 3 };

    explicit ZlcCustFieldsView(QWidget *pParent);
    ~ZlcCustFieldsView() override;

    int mode() const { return m_nMode; }
    quint32 currentFieldId() const { return m_nFieldId; }
    QString currentClient() const { return m_sClient; }
    int previewLabelWidth() const;
    // The Type code of a field-type caption, 0 for anything else.
    static int fieldTypeIndex(const QString &sFieldType);

public slots:
    void OnClientsChanged(int nIdx);
    void OnRowChanged(int nOldRow, int nNewRow);
    void OnSelUnselProdTypes(bool bChecked);
    void OnFieldTypeChanged(QString sFieldType);
    void OnUpperCase(QString sText);
    void OnAddField();
    void OnEditField();
    void OnDelField();
    void OnMoveUp();
    void OnMoveDown();
    void OnAddChoice();
    void OnEditChoice();
    void OnDelChoice();
    void OnSave();
    void OnCancel();

private:
    struct Form;
    // construction
    void buildForm();
    QWidget *buildEditorPane();
    QWidget *buildFieldsFrame(QWidget *pParent);
    QGroupBox *buildAttributesBox(QWidget *pParent);
    QWidget *buildChoicesFrame(QWidget *pParent);
    QWidget *buildProductTypesFrame(QWidget *pParent);
    QWidget *buildFieldsPage();
    void connectSignals();
    void widenCustomFieldsParameter();
    void checkTables();
    void createCustomFieldTables();
    void fillClients();
    void fillReservedCategories();
    void createGrids();
    void setupFieldColumns();
    void setupChoiceColumns();
    static void rebind(GridTableView *pView, QSqlQueryModel *pModel);

    // the list and the editor
    void loadFields();
    void loadFieldAttributes();
    void loadChoices();
    void updateControls();
    void focusFieldRow(int nRow);
    bool validateField();
    bool categoryExists();
    void setCheckBoxChoices();
    void removeCheckBoxChoices();
    void removeAllChoices();
    bool runChoiceStatement(const QString &sSql, quint32 nId);
    void setStoreInIndex(int nIndex);
    bool runChoiceDialog(quint32 nChoiceId, bool bLabelReadOnly);
    bool choiceButtonsReady();
    int fieldPositionAt(int nRow) const;
    quint32 fieldIdAt(int nRow) const;
    int choiceCount() const;
    void moveField(int nStep);

    // transactions of the view's own connection
    QSqlDatabase workDatabase() const;
    bool beginTransaction();
    void endTransaction(bool bCommit);
    // Runs the statements in one transaction, bound with the given values
    // in order; the first failure rolls back and is shown.
    bool runInTransaction(const QList<QPair<QString, QVariantList>> &lStatements);
    void showDatabaseError(const QString &sText);

    int m_nMode = Idle;
    QString m_sClient;
    quint32 m_nFieldId = 0;
    QStringList m_lReserved;
    bool m_bLoadingAttributes = false;
    bool m_bInTransaction = false;
    ZlcOwnConnection m_own;

    QSqlQueryModel *m_pFieldsModel = nullptr;
    QSqlQueryModel *m_pChoicesModel = nullptr;
    Grid *m_pFieldsGrid = nullptr;
    Grid *m_pChoicesGrid = nullptr;
    GridTableView *m_pFieldsView = nullptr;
    GridTableView *m_pChoicesView = nullptr;

    ZlcCustFieldsPreview *m_pPreview = nullptr;

    std::unique_ptr<Form> m_pForm;
};
