#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QGroupBox;
class QSqlQueryModel;
class ZlcCustFieldEditor;
class ZlcCustFieldsTransaction;

// The "Custom fields" tab: for each client kind, the extra inputs of the
// audit screen, kept in Clients_Custom (one row per field, in Position order)
// and Clients_CustomData (the choices). An administrator adds, edits, deletes
// and reorders fields and edits their choices; the right-hand pane is a
// mock-up of the station's "Fields" page, built from what is stored. The
// view keeps the list and the mode; its field editor works on the field
// attributes box.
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
    // The tab's widgets, which its field editor shares (zlccustfieldsview_p.h).
    struct Form;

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
    void OnAddField();
    void OnEditField();
    void OnDelField();
    void OnMoveUp();
    void OnMoveDown();
    void OnSave();
    void OnCancel();
    // Frames the mock-up for the current client kind.
    void OnSetTabs();

private:
    // construction
    void buildForm();
    QWidget *buildEditorPane();
    QWidget *buildFieldsFrame(QWidget *pParent);
    QGroupBox *buildAttributesBox(QWidget *pParent);
    QWidget *buildChoicesFrame(QWidget *pParent);
    QWidget *buildProductTypesFrame(QWidget *pParent);
    void connectSignals();
    void widenCustomFieldsParameter();
    void checkTables();
    void createCustomFieldTables();
    void fillClients();
    void createGrids();
    void setupFieldColumns();

    // the list and the mode
    void loadFields();
    void buildPreview();
    void fillReservedCategories();
    void loadFieldAttributes();
    bool validateField();
    void updateControls();
    void focusFieldRow(int nRow);
    int fieldPositionAt(int nRow) const;
    quint32 fieldIdAt(int nRow) const;
    void moveField(int nStep);

    int m_nMode = Idle;
    QString m_sClient;
    quint32 m_nFieldId = 0;

    QSqlQueryModel *m_pFieldsModel = nullptr;
    std::unique_ptr<Form> m_pForm;
    std::unique_ptr<ZlcCustFieldsTransaction> m_pTransaction;
    // Destroyed before the transaction: its model holds a query on the connection.
    std::unique_ptr<ZlcCustFieldEditor> m_pEditor;
};
