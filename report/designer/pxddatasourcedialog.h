#pragma once

#include <QDialog>
#include <QItemDelegate>
#include <QModelIndex>
#include <QStandardItem>
#include <QString>

#include <memory>

class QComboBox;
class QDataWidgetMapper;
class QSqlQueryModel;
class QStandardItemModel;
class PagrexDataSource;
class PagrexSQLDataSource;
class PxdDataSourceDialog;
struct PxdDataSourceDialogUi;
class PxdDocument;

// The list entry of one row: the source object the row describes and
// whether this dialog created it. The definition owns the object.
class PxdDataSourceItem : public QStandardItem
{
public:
    PxdDataSourceItem(PagrexDataSource *source, bool isNew);

    PagrexDataSource *source() const { return m_source; }
    bool isNew() const { return m_isNew; }

private:
    PagrexDataSource *m_source;
    bool m_isNew;
};

// Moves the combo boxes' indexes between the form and the rows.
class PxdDataSourceItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit PxdDataSourceItemDelegate(PxdDataSourceDialog *dialog);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    PxdDataSourceDialog *m_dialog;
};

// "Data source settings": edits the data sources of a document's definition
// as rows, one per source, and writes them back only on OK (applyChanges).
// Sources added here exist from the start but join the definition only
// then; Cancel deletes them (deleteTemporarySources). Removing a source
// that was in the definition takes effect at once. From the SQL page the
// current query can be run against the designer's parameter values, and a
// private connection tried.
class PxdDataSourceDialog : public QDialog
{
    Q_OBJECT

public:
    // Columns of the row model.
    enum Column {
        IdColumn = 0,
        TypeColumn = 1,
        LocationColumn = 2,
        TargetColumn = 3,
        RecordFilterColumn = 5,
        ExternalColumn = 6,
        HostColumn = 7,
        DatabaseColumn = 8,
        UserColumn = 9,
        PasswordColumn = 10,
        PortColumn = 11,
        DriverColumn = 12,
        QueryColumn = 13,
        StaticTextColumn = 14,
        StaticXmlColumn = 15,
        ListIdColumn = 16,
        ModelIdColumn = 17,
        CustomSpecColumn = 18,
        BriefColumn = 19,
        TextDelimiterColumn = 20,
        TextDelimCharColumn = 21,
        ListDelimiterColumn = 22,
        ListDelimCharColumn = 23,
        ConnectionIdColumn = 24,
        ItemColumn = 25,
        AllowEmptyColumn = 26,
        ParentIdColumn = 27,
        RoleColumn = 28,
        HeaderColumn = 29,
        ForwardOnlyColumn = 30,
        ConnectOptionsColumn = 31,
        PrimaryKeyColumn = 32,
        RelationSpecColumn = 33,
        EncodingColumn = 34,
        FormatRolesColumn = 35,
        StepBackColumn = 36,
        EnabledColumn = 37,
        ColumnCount = 38
    };

    PxdDataSourceDialog(PxdDocument *document, QWidget *parent = nullptr);
    ~PxdDataSourceDialog() override;

    // Makes the row of exactly that id current; nothing for an empty or unknown id.
    void selectDataSource(const QString &id);
    void applyChanges();
    void deleteTemporarySources();

    QStandardItemModel *rowModel() const { return m_rows; }
    // The combo box that edits a column, for the delegate; null for others.
    QComboBox *comboOfColumn(int column) const;

public slots:
    void add();
    void remove();
    void slotItemChanged(const QModelIndex &current, const QModelIndex &previous);
    void updateEnable();
    void textEditorContentChanged();
    void testExternalConnection();
    void runSqlTest();

private:
    void buildMappings();
    void setupEditors();
    void loadRow(PagrexDataSource *source, int row, bool isNew);
    void loadKindColumns(PagrexDataSource *source, int row);
    PagrexDataSource *createSource(int selectedType);
    QString newSourceId() const;
    QString templateQuery() const;
    void applyRow(int row);
    void applySqlSettings(int row, PagrexSQLDataSource *target);
    void updateCustomColumns();
    int currentRow() const;
    QString text(int row, int column) const;
    bool flag(int row, int column) const;
    int number(int row, int column) const;
    PxdDataSourceItem *sourceItem(int row) const;

    std::unique_ptr<PxdDataSourceDialogUi> m_form;
    QStandardItemModel *m_rows = nullptr;
    QStandardItemModel *m_columns = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
    PxdDocument *m_document;
    QSqlQueryModel *m_testModel = nullptr;
    PagrexSQLDataSource *m_testSource = nullptr;
    // A removed row's form is not written anywhere.
    bool m_removing = false;
};
