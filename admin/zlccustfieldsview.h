#pragma once

#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>

#include "core/ownconnection.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QSqlQueryModel;
class QTabWidget;
class QVBoxLayout;
class Grid;
class GridTableView;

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
    int previewLabelWidth() const { return m_nLabelWidth; }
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
    void OnSetTabs();
    void OnBtnGroupToggled(QAbstractButton *pBtn, bool bOn);

private:
    // construction
    void buildForm();
    QWidget *buildEditorPane();
    QWidget *buildFieldsFrame(QWidget *pParent);
    QGroupBox *buildAttributesBox(QWidget *pParent);
    QWidget *buildChoicesFrame(QWidget *pParent);
    QWidget *buildProductTypesFrame(QWidget *pParent);
    QWidget *buildPreviewPane();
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

    // the preview
    void buildPreview();
    void clearPreview();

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

    int m_nLabelWidth = 20;
    QString m_sPreviewStyle;
    QVBoxLayout *m_pPreviewLayout = nullptr;
    QPointer<QFrame> m_pBand;

    QSplitter *spl_Main = nullptr;
    QComboBox *cmb_Clients = nullptr;
    QFrame *frm_TblFields = nullptr;
    QPushButton *btn_NewField = nullptr;
    QPushButton *btn_EditField = nullptr;
    QPushButton *btn_DelField = nullptr;
    QPushButton *btn_FieldUp = nullptr;
    QPushButton *btn_FieldDown = nullptr;
    QLabel *lbl_PositionVal = nullptr;
    QComboBox *cmb_FieldTypes = nullptr;
    QSpinBox *sbx_FieldLength = nullptr;
    QLineEdit *lne_FieldLabel = nullptr;
    QLineEdit *lne_DeviceCategory = nullptr;
    QComboBox *cmb_StoreIn = nullptr;
    QCheckBox *cbx_Mandatory = nullptr;
    QFrame *frm_TblChoices = nullptr;
    QPushButton *btn_NewChoice = nullptr;
    QPushButton *btn_EditChoice = nullptr;
    QPushButton *btn_DelChoice = nullptr;
    QLabel *lblProdTypes = nullptr;
    QFrame *frm_EnableProdTypes = nullptr;
    QCheckBox *cbx_SelUnselAll = nullptr;
    QCheckBox *cbx_EnblDesktop = nullptr;
    QCheckBox *cbx_EnblWorkst = nullptr;
    QCheckBox *cbx_EnblAllInOne = nullptr;
    QCheckBox *cbx_EnblTabletPC = nullptr;
    QCheckBox *cbx_EnblLaptop = nullptr;
    QCheckBox *cbx_EnblServer = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QFrame *frm_Content = nullptr;
    QTabWidget *tab_PCX = nullptr;
    QFrame *frm_Top = nullptr;
    QFrame *frm_Fields = nullptr;
    QFrame *frm_Bottom = nullptr;
};
