/*
 * Edits a report's data sources through a table with one row per source and one column per
 * property; a cell in ItemColumn ties each row to its source object. The constructor fills the
 * rows, a widget mapper shows the current row in the form, and leaving a row writes the form back
 * into it. Values reach the sources in applyChanges(), which empties the report's source table and
 * adds the rows' sources again, while removing a stored source acts on the report at once. The SQL
 * test runs on a source of its own, so a trial leaves the edited ones unchanged.
 */
#include "report/designer/pxddatasourcedialog.h"

#include "report/designer/pxdcustomdatasource.h"
#include "report/designer/pxddatasourcedialogui.h"
#include "report/designer/pxddatasourcetypedialog.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdsqleditorhighlighter.h"
#include "report/designer/pxdtexteditkeypresseater.h"

#include "report/engine/pagrexcustomsourcecreators.h"
#include "report/engine/pagrexdatafieldinfo.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexitemmodeldatasource.h"
#include "report/engine/pagrexsourceappearance.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourcenotes.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexsqldatasource.h"
#include "report/engine/pagrexstringlistdatasource.h"
#include "report/engine/pagrextextdatasource.h"
#include "report/engine/pagrexutils.h"
#include "report/engine/pagrexxmldatasource.h"
#include "report/program/zlbprogramdatasource.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDataWidgetMapper>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

namespace {

// Holds an enumeration as an int beside the text of the same number. Neither role follows the
// other, so code that writes one must write both, as loadRow() and the delegate do.
constexpr int kNumberRole = Qt::UserRole + 1;
// The entry of both delimiter boxes at which the typed character counts. The sources'
// delimiterType() uses the same number, so the order of the entries is fixed.
constexpr int kCustomDelimiter = 5;
constexpr int kQueryTestTab = 2;
const char kTestConnection[] = "external_test";
const char kTransformOption[] = " Transform = $P{TransformID}";

// The program's own sources by the type dialog's choice.
struct ProgramSourceKind
{
    int selectedType;
    const char *id;
};
// The id is the name under which createSource() asks for a program source, and it becomes the new
// source's id too. The numbers must differ from the PagrexDataSource types, which createSource()
// tests first.
const ProgramSourceKind kProgramSources[] = {
    {6, "ErasureData"},  {7, "TestData"},        {8, "ExpCodesData"},
    {9, "WDErasureData"}, {10, "ErasureDataNew"}, {11, "TestDataNew"},
};
constexpr int kDefectCodesType = 8;

// Gives the same words as QVariant does for a bool, so a cell filled at loading and one written by
// a check box both suit flag().
QString boolText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// Columns that hold an enumeration as its number in text, with the number
// also under kNumberRole.
bool isNumberTextColumn(int column)
{
    return column == PxdDataSourceDialog::TypeColumn || column == PxdDataSourceDialog::LocationColumn
        || column == PxdDataSourceDialog::RoleColumn;
}

} // namespace

// --- row item and delegate -------------------------------------------------------

PxdDataSourceItem::PxdDataSourceItem(PagrexDataSource *source, bool isNew)
    : m_source(source)
    , m_isNew(isNew)
{
}

// The dialog is the parent and so the owner; a mapper does not take over its delegate.
PxdDataSourceItemDelegate::PxdDataSourceItemDelegate(PxdDataSourceDialog *dialog)
    : QItemDelegate(dialog)
    , m_dialog(dialog)
{
}

QWidget *PxdDataSourceItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                 const QModelIndex &index) const
{
    // The driver's combo box is bound by index too, but is no editor of its own.
    QComboBox *box = m_dialog->comboOfColumn(index.column());
    if (box && index.column() != PxdDataSourceDialog::DriverColumn)
        return box;
    return QItemDelegate::createEditor(parent, option, index);
}

void PxdDataSourceItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // These boxes are bound by position. The base class would go through the box's text: a cell
    // with 3 would look for an entry reading 3 instead of choosing the fourth one.
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        if (m_dialog->comboOfColumn(index.column()) == box) {
            box->setCurrentIndex(index.data(Qt::EditRole).toInt());
            return;
        }
    }
    QItemDelegate::setEditorData(editor, index);
}

void PxdDataSourceItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                             const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        if (m_dialog->comboOfColumn(index.column()) == box) {
            const int value = box->currentIndex();
            // Entry 2 of the role box is stored as the text 2 and as the int 2 under kNumberRole,
            // entry 2 of the driver box as the int alone. Without the second write, kNumberRole
            // would keep the value from loading.
            if (isNumberTextColumn(index.column())) {
                model->setData(index, QString::number(value), Qt::EditRole);
                model->setData(index, value, kNumberRole);
            } else {
                model->setData(index, value, Qt::EditRole);
            }
            return;
        }
    }
    QItemDelegate::setModelData(editor, model, index);
}

// --- construction ------------------------------------------------------------------

PxdDataSourceDialog::PxdDataSourceDialog(PxdDocument *document, QWidget *parent)
    : QDialog(parent)
    , m_form(new PxdDataSourceDialogUi)
    , m_document(document)
{
    m_form->setupUi(this);
    m_form->comboDsType->setEnabled(false);

    m_mapper = new QDataWidgetMapper(this);
    const PagrexDataSources::DataSourceTable &sources = m_document->definition()->sources().dataSources();
    m_rows = new QStandardItemModel(0, ColumnCount, this);
    m_columns = new QStandardItemModel(this);
    m_form->columnView->setModel(m_columns);
    for (PagrexDataSource *source : sources) {
        if (!source)
            continue;
        const int row = m_rows->rowCount();
        m_rows->insertRow(row);
        loadRow(source, row, false);
    }
    // Sorting moves whole rows, so each source's item stays beside its values. It is done once;
    // rows added later stay at the end.
    m_rows->sort(IdColumn, Qt::AscendingOrder);

    m_form->listDS->setModel(m_rows);
    m_form->listDS->setModelColumn(IdColumn);
    auto *completer = new QCompleter(m_rows, this);
    completer->setCompletionColumn(IdColumn);
    m_form->wParentDataSource->setCompleter(completer);

    // A mapper drops its mappings when it gets a new model, so the model is set before
    // buildMappings() runs.
    m_mapper->setModel(m_rows);
    m_mapper->setItemDelegate(new PxdDataSourceItemDelegate(this));
    buildMappings();

    m_testModel = new QSqlQueryModel(this);
    m_form->sqlTestView->setModel(m_testModel);
    m_form->sqlTestView->setAlternatingRowColors(true);
    m_form->sqlTestView->horizontalHeader()->setHighlightSections(false);
    m_testSource = new PagrexSQLDataSource(this);
    m_form->tabWidget->setTabEnabled(kQueryTestTab, false);

    // Connected before the first row is chosen below, because that choice reaches the form only
    // through slotItemChanged().
    connect(m_form->listDS->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PxdDataSourceDialog::slotItemChanged);
    connect(m_form->btnAdd, &QPushButton::clicked, this, &PxdDataSourceDialog::add);
    connect(m_form->btnRemove, &QPushButton::clicked, this, &PxdDataSourceDialog::remove);
    connect(m_form->btnTestConn, &QPushButton::clicked, this, &PxdDataSourceDialog::testExternalConnection);
    for (QComboBox *box : {m_form->comboLocation, m_form->comboRole, m_form->comboTxtColumnSep, m_form->comboSlColumnSep})
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, &PxdDataSourceDialog::updateEnable);
    // This signal comes from the user's clicks, not from the mapper setting the box, so
    // slotItemChanged() has to call updateEnable() itself after loading a row.
    connect(m_form->cbPrivateConn, &QCheckBox::clicked, this, &PxdDataSourceDialog::updateEnable);
    connect(m_form->btnTestQuery, &QPushButton::clicked, this, &PxdDataSourceDialog::runSqlTest);

    setupEditors();

    PxdFormGeometry::keep(this, m_form->splitter);

    m_form->listDS->setCurrentIndex(m_rows->index(0, IdColumn));
    updateEnable();
}

PxdDataSourceDialog::~PxdDataSourceDialog() = default;

// A mapped widget is read and written through its user property, such as a line edit's text,
// except for the combo boxes that the delegate handles. The fields of all source kinds are mapped
// together, so a submit also fills cells the row's kind has no use for; applyRow() reads only
// those that fit the source.
void PxdDataSourceDialog::buildMappings()
{
    const QList<QPair<QWidget *, int>> mappings = {
        {m_form->dsID, IdColumn},
        {m_form->comboDsType, TypeColumn},
        {m_form->comboLocation, LocationColumn},
        {m_form->filenameurl, TargetColumn},
        {m_form->cbPrivateConn, ExternalColumn},
        {m_form->cHost, HostColumn},
        {m_form->cDatabase, DatabaseColumn},
        {m_form->cUsername, UserColumn},
        {m_form->cPassword, PasswordColumn},
        {m_form->cPort, PortColumn},
        {m_form->cDriver, DriverColumn},
        {m_form->queryEditor, QueryColumn},
        {m_form->wStaticText, StaticTextColumn},
        {m_form->staticXML, StaticXmlColumn},
        {m_form->stringListID, ListIdColumn},
        {m_form->modelID, ModelIdColumn},
        {m_form->customID, CustomSpecColumn},
        {m_form->customDescr, BriefColumn},
        {m_form->comboTxtColumnSep, TextDelimiterColumn},
        {m_form->delimCharTxt, TextDelimCharColumn},
        {m_form->comboSlColumnSep, ListDelimiterColumn},
        {m_form->delimCharSl, ListDelimCharColumn},
        {m_form->connID, ConnectionIdColumn},
        {m_form->cbEmpty, AllowEmptyColumn},
        {m_form->wParentDataSource, ParentIdColumn},
        {m_form->comboRole, RoleColumn},
        {m_form->cbColumnHeader, HeaderColumn},
        {m_form->cbFwOnly, ForwardOnlyColumn},
        {m_form->connectOpt, ConnectOptionsColumn},
        {m_form->spPKColIndex, PrimaryKeyColumn},
        {m_form->wItemModelSpec, RelationSpecColumn},
        {m_form->wEncoding, EncodingColumn},
        {m_form->cbUseModelAppearance, FormatRolesColumn},
        {m_form->cbForceUpdateStepBackRel, StepBackColumn},
        {m_form->cbEnabled, EnabledColumn},
    };
    for (const auto &mapping : mappings)
        m_mapper->addMapping(mapping.first, mapping.second);
}

void PxdDataSourceDialog::setupEditors()
{
    // A fixed-width font keeps columns aligned in queries and static data.
    const QFont font(QStringLiteral("Courier New"), 10);
    for (QPlainTextEdit *editor : {m_form->queryEditor, m_form->staticXML, m_form->wStaticText})
        editor->setFont(font);
    new PxdSqlEditorHighlighter(m_form->queryEditor->document());
    new PxdSqlEditorHighlighter(m_form->staticXML->document());
    m_form->queryEditor->installEventFilter(new PxdTextEditKeyPressEater(m_form->queryEditor, QStringLiteral("    ")));
    m_form->staticXML->installEventFilter(new PxdTextEditKeyPressEater(m_form->staticXML, QStringLiteral("    ")));
    m_form->wStaticText->installEventFilter(new PxdTextEditKeyPressEater(m_form->wStaticText, QStringLiteral("\t")));
}

// Names the columns whose box is bound by position. The delegate compares the result with its
// editor, so a mapped box missing here would be bound by its text.
QComboBox *PxdDataSourceDialog::comboOfColumn(int column) const
{
    switch (column) {
    case TypeColumn: return m_form->comboDsType;
    case LocationColumn: return m_form->comboLocation;
    case DriverColumn: return m_form->cDriver;
    case TextDelimiterColumn: return m_form->comboTxtColumnSep;
    case ListDelimiterColumn: return m_form->comboSlColumnSep;
    case RoleColumn: return m_form->comboRole;
    default: return nullptr;
    }
}

// --- rows --------------------------------------------------------------------------

QString PxdDataSourceDialog::text(int row, int column) const
{
    return m_rows->index(row, column).data(Qt::EditRole).toString();
}

bool PxdDataSourceDialog::flag(int row, int column) const
{
    // Only the exact word counts, so a cell that was never filled is false.
    return text(row, column) == QLatin1String("true");
}

int PxdDataSourceDialog::number(int row, int column) const
{
    // A cell without a number gives 0, which in a combo column means the first entry. Where that
    // matters, the caller must check that the cell is set.
    return m_rows->index(row, column).data(Qt::EditRole).toInt();
}

PxdDataSourceItem *PxdDataSourceDialog::sourceItem(int row) const
{
    // The result is null for a row that does not exist, such as -1, and for a cell holding no
    // PxdDataSourceItem, so callers test it.
    return dynamic_cast<PxdDataSourceItem *>(m_rows->item(row, ItemColumn));
}

int PxdDataSourceDialog::currentRow() const
{
    // The mapper's row and not the list's: it is the row whose values the form shows, or -1 when
    // none is loaded.
    return m_mapper->currentIndex();
}

// The row must already exist, since setData() needs a valid index. RecordFilterColumn has no
// widget; its value only travels through the row until applyRow() writes it back. The isNew mark
// later decides whether the dialog may delete the source itself.
void PxdDataSourceDialog::loadRow(PagrexDataSource *source, int row, bool isNew)
{
    const auto set = [this, row](int column, const QVariant &value) {
        m_rows->setData(m_rows->index(row, column), value, Qt::EditRole);
    };
    const auto setNumber = [this, row](int column, int value) {
        m_rows->setData(m_rows->index(row, column), QString::number(value), Qt::EditRole);
        m_rows->setData(m_rows->index(row, column), value, kNumberRole);
    };
    set(IdColumn, source->id());
    setNumber(TypeColumn, source->type());
    setNumber(RoleColumn, source->link().openRole);
    setNumber(LocationColumn, source->origin().kind);
    set(TargetColumn, source->origin().location);
    set(RecordFilterColumn, source->origin().recordFilter);
    set(AllowEmptyColumn, boolText(source->link().allowEmpty));
    set(EnabledColumn, boolText(source->isEnabled()));
    set(ParentIdColumn, source->link().parentId);
    set(PrimaryKeyColumn, source->link().primaryKeyColumn);
    loadKindColumns(source, row);
    // The model owns the item and deletes it with the row. The source is deleted separately, as
    // remove() does for a new one.
    m_rows->setItem(row, ItemColumn, new PxdDataSourceItem(source, isNew));
}

// Fills only the columns of the source's own kind and leaves the others unset. applyRow() and
// applySqlSettings() are the way back, so a property added here needs its counterpart there and,
// to be editable, a widget in buildMappings().
void PxdDataSourceDialog::loadKindColumns(PagrexDataSource *source, int row)
{
    const auto set = [this, row](int column, const QVariant &value) {
        m_rows->setData(m_rows->index(row, column), value, Qt::EditRole);
    };
    // The character is shown only for the custom kind: kind 5 with a semicolon fills the cell with
    // it, while kind 1 leaves the cell empty whatever character the source reports.
    const auto delimiterText = [](int kind, QChar delimiter) {
        return kind == kCustomDelimiter ? QString(delimiter) : QString();
    };
    switch (source->type()) {
    case PagrexDataSource::SqlType:
        if (auto *sql = qobject_cast<PagrexSQLDataSource *>(source)) {
            set(ConnectionIdColumn, sql->origin().connectionId);
            set(ExternalColumn, boolText(sql->origin().connectionKind == PagrexDataSource::ExternalConnection));
            set(HostColumn, sql->hostName());
            set(DatabaseColumn, sql->databaseName());
            set(UserColumn, sql->userName());
            set(PasswordColumn, sql->password());
            set(PortColumn, sql->port());
            set(ForwardOnlyColumn, boolText(sql->forwardOnly()));
            set(ConnectOptionsColumn, sql->connectionOptions());
            set(StepBackColumn, boolText(sql->forceUpdateOnStepBackRel()));
            set(DriverColumn, m_form->cDriver->findText(sql->driverName(), Qt::MatchExactly | Qt::MatchCaseSensitive));
            set(QueryColumn, sql->origin().spec);
        }
        break;
    case PagrexDataSource::TextType:
        if (auto *txt = qobject_cast<PagrexTextDataSource *>(source)) {
            set(StaticTextColumn, txt->origin().spec);
            set(TextDelimiterColumn, txt->delimiterType());
            set(TextDelimCharColumn, delimiterText(txt->delimiterType(), txt->delimiter()));
            set(EncodingColumn, txt->origin().encoding);
            set(HeaderColumn, boolText(txt->hasColumnHeader()));
        }
        break;
    case PagrexDataSource::XmlType:
        if (qobject_cast<PagrexXMLDataSource *>(source))
            set(StaticXmlColumn, source->origin().spec);
        break;
    case PagrexDataSource::ListType:
        if (auto *list = qobject_cast<PagrexStringListDataSource *>(source)) {
            set(ListIdColumn, list->listId());
            set(ListDelimiterColumn, list->delimiterType());
            set(ListDelimCharColumn, delimiterText(list->delimiterType(), list->delimiter()));
        }
        break;
    case PagrexDataSource::ModelType:
        if (auto *model = qobject_cast<PagrexItemModelDataSource *>(source)) {
            set(ModelIdColumn, model->modelId());
            set(RelationSpecColumn, model->origin().spec);
            set(FormatRolesColumn, boolText(model->appearance().useFormatRoles));
        }
        break;
    default:
        set(CustomSpecColumn, source->origin().spec);
        set(BriefColumn, source->notes().briefDescription);
        break;
    }
}

void PxdDataSourceDialog::selectDataSource(const QString &id)
{
    // An empty table has no valid index from which match() could start.
    if (id.isEmpty() || m_rows->rowCount() == 0)
        return;
    // Compares the whole id, case included, and stops at the first hit. Making it current loads
    // the form through slotItemChanged(); an unknown id leaves the selection as it is.
    const QModelIndexList hits =
        m_rows->match(m_rows->index(0, IdColumn), Qt::EditRole, id, 1, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!hits.isEmpty())
        m_form->listDS->setCurrentIndex(hits.first());
}

void PxdDataSourceDialog::slotItemChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The form still shows the row being left: its edits go there first.
    if (previous.isValid() && !m_removing)
        m_mapper->submit();
    // An invalid current index has row -1, which the mapper ignores, so it stays on its former
    // row.
    m_mapper->setCurrentIndex(current.row());
    if (current.isValid()) {
        // The type's number is used as the page number, so the pages of stackW must stand in the
        // order of the PagrexDataSource types.
        m_form->stackW->setCurrentIndex(m_rows->index(current.row(), TypeColumn).data(kNumberRole).toInt());
        PxdDataSourceItem *item = sourceItem(current.row());
        if (item && item->source() && item->source()->type() == PagrexDataSource::CustomType)
            updateCustomColumns();
    }
    updateEnable();
}

void PxdDataSourceDialog::textEditorContentChanged()
{
}

// --- adding and removing -------------------------------------------------------------

// The first "DataSource<n>" from the row count on that no row uses: a taken
// id would make OK drop the earlier source of that id.
QString PxdDataSourceDialog::newSourceId() const
{
    QStringList taken;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        taken << text(row, IdColumn);
    // With the rows DataSource1 and DataSource3 the search starts at 3, finds it taken and returns
    // DataSource4. Starting from the count usually hits a free number at once, and the loop ends
    // because the taken ids are finite.
    for (int n = m_rows->rowCount() + 1;; ++n) {
        const QString id = tr("DataSource%1").arg(n);
        if (!taken.contains(id))
            return id;
    }
}

QString PxdDataSourceDialog::templateQuery() const
{
    // Kind 1 selects by one unit id, kinds 2, 3 and 5 by a list of them. Any other value, such as
    // 0 or 4, gets the query by lot.
    switch (m_document->definition()->programContext().showInKind) {
    case 1:
        return QStringLiteral("SELECT * FROM Units WHERE UnitID = $P{UnitID}");
    case 2:
    case 3:
    case 5:
        return QStringLiteral("SELECT * FROM Units WHERE UnitID IN ( $P{UnitIDList} )");
    default:
        return QStringLiteral("SELECT * FROM Units WHERE LotID = $P{LotID}");
    }
}

// The general kinds get a free id from newSourceId(); a program kind returns early with its fixed
// id and a ready query. A choice that matches neither gives null, and add() then leaves the table
// as it is.
PagrexDataSource *PxdDataSourceDialog::createSource(int selectedType)
{
    PagrexDef *definition = m_document->definition();
    PagrexDataSource *source = nullptr;
    switch (selectedType) {
    case PagrexDataSource::SqlType: {
        auto *sql = new PagrexSQLDataSource(definition);
        sql->origin().connectionId = QLatin1String(ZlbProgramDataSource::kDefaultConnection);
        source = sql;
        break;
    }
    case PagrexDataSource::TextType: source = new PagrexTextDataSource(definition); break;
    case PagrexDataSource::XmlType: source = new PagrexXMLDataSource(definition); break;
    case PagrexDataSource::ListType: source = new PagrexStringListDataSource(definition); break;
    case PagrexDataSource::ModelType: source = new PagrexItemModelDataSource(definition); break;
    case PagrexDataSource::CustomType: source = new PxdCustomDataSource(definition); break;
    default:
        for (const ProgramSourceKind &kind : kProgramSources) {
            if (kind.selectedType != selectedType)
                continue;
            const QString id = QLatin1String(kind.id);
            source = PagrexCustomSourceCreators::create(id, definition);
            // A kind whose source the program does not serve yet keeps its
            // place in the template.
            if (!source)
                source = new PxdCustomDataSource(definition);
            source->setId(id);
            // For choice 8 and a showInKind of 1 the text ends in WHERE UnitID = $P{UnitID}
            // Transform = $P{TransformID}. The leading space of the option keeps the two parts
            // apart.
            QString spec = templateQuery();
            if (selectedType == kDefectCodesType)
                spec += QLatin1String(kTransformOption);
            source->origin().spec = spec;
            return source;
        }
        return nullptr;
    }
    source->setId(newSourceId());
    return source;
}

void PxdDataSourceDialog::add()
{
    PxdDataSourceTypeDialog typeDialog(this);
    if (typeDialog.exec() != QDialog::Accepted)
        return;
    PagrexDataSource *source = createSource(typeDialog.selectedType());
    if (!source)
        return;
    // Removing the last row clears the model together with its columns. Without them the new row
    // would have no valid index, and loadRow() could store nothing.
    if (m_rows->columnCount() < ColumnCount)
        m_rows->setColumnCount(ColumnCount);
    const int row = m_rows->rowCount();
    m_rows->insertRow(row);
    loadRow(source, row, true);
    // This submits the row being left and loads the new one into the form, so the new row has to
    // be filled by now.
    m_form->listDS->setCurrentIndex(m_rows->index(row, IdColumn));
    updateEnable();
    m_form->dsID->setFocus(Qt::OtherFocusReason);
    m_form->dsID->selectAll();
}

void PxdDataSourceDialog::remove()
{
    if (m_rows->rowCount() == 0)
        return;
    const int row = currentRow();
    PxdDataSourceItem *item = sourceItem(row);
    if (!item)
        return;
    PagrexDataSource *source = item->source();
    // A source added in this dialog is deleted without a question. A stored one needs a Yes and is
    // taken out through the definition, without waiting for applyChanges().
    if (item->isNew()) {
        delete source;
    } else {
        const QMessageBox::StandardButton answer = QMessageBox::warning(
            this, tr("Remove warning"), tr("Are you sure to remove datasource %1?").arg(source->id()),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        m_document->definition()->sources().removeDataSource(source);
    }
    // Removing a row makes the list choose a neighbour, which calls slotItemChanged() while the
    // mapper still stands on the row going away. The flag keeps that call from submitting the form
    // into it.
    m_removing = true;
    // clear() resets the model, and the list's selection is then reset without a signal. The form
    // is switched off only by the direct call of updateEnable() below.
    if (m_rows->rowCount() == 1)
        m_rows->clear();
    else
        m_rows->removeRow(row);
    m_removing = false;
    updateEnable();
}

// --- applying ------------------------------------------------------------------------

void PxdDataSourceDialog::applyChanges()
{
    // The widget being edited may hold a value the mapper has not written yet; without this it
    // would be missing from the rows read below.
    m_mapper->submit();
    PxdDef *definition = m_document->definition();
    // Emptied first, since applyRow() adds each row's source again, under an id that may have been
    // edited. The rows still point to the source objects, so these must survive this call.
    definition->sources().clearDataSources();
    for (int row = 0; row < m_rows->rowCount(); ++row)
        applyRow(row);
    m_document->setDocumentModified();
    if (PxdMainWindow *window = definition->mainWindow())
        m_document->updateDataSourceTree(window->dataSourceTree(), true, false, false, true);
}

// Writes one row into its source, first the common properties, then those of its kind. The class
// of the source decides which kind columns are read, because the shared form may have filled the
// others as well. A row without a source is skipped.
void PxdDataSourceDialog::applyRow(int row)
{
    PxdDataSourceItem *item = sourceItem(row);
    PagrexDataSource *source = item ? item->source() : nullptr;
    if (!source)
        return;
    PagrexDef *definition = m_document->definition();
    const QString id = text(row, IdColumn);
    if (!id.isEmpty() && id == text(row, ParentIdColumn))
        QMessageBox::warning(this, tr("Error"), tr("Invalid parent ID: %1").arg(id), QMessageBox::Ok);
    source->setId(id);
    source->origin().kind = number(row, LocationColumn);
    source->link().openRole = number(row, RoleColumn);
    source->origin().location = text(row, TargetColumn);
    source->origin().recordFilter = text(row, RecordFilterColumn);
    source->link().allowEmpty = flag(row, AllowEmptyColumn);
    source->link().parentId = text(row, ParentIdColumn);
    source->setEnabled(flag(row, EnabledColumn));
    source->link().primaryKeyColumn = number(row, PrimaryKeyColumn);

    // An empty custom delimiter is the character 0, as stored templates have it.
    const auto customDelimiter = [this, row](int column) { return PagrexUtils::firstLatin1Char(text(row, column)); };
    if (auto *sql = qobject_cast<PagrexSQLDataSource *>(source)) {
        applySqlSettings(row, sql);
    } else if (auto *txt = qobject_cast<PagrexTextDataSource *>(source)) {
        txt->origin().spec = text(row, StaticTextColumn);
        txt->setDelimiterType(number(row, TextDelimiterColumn));
        if (number(row, TextDelimiterColumn) == kCustomDelimiter)
            txt->setDelimiter(customDelimiter(TextDelimCharColumn));
        txt->setHasColumnHeader(flag(row, HeaderColumn));
        txt->origin().encoding = text(row, EncodingColumn);
    } else if (qobject_cast<PagrexXMLDataSource *>(source)) {
        source->origin().spec = text(row, StaticXmlColumn);
    } else if (auto *list = qobject_cast<PagrexStringListDataSource *>(source)) {
        list->setListId(text(row, ListIdColumn));
        list->setDelimiterType(number(row, ListDelimiterColumn));
        if (number(row, ListDelimiterColumn) == kCustomDelimiter)
            list->setDelimiter(customDelimiter(ListDelimCharColumn));
        // For an id without rows the lookup is empty, and the source keeps the list it had.
        const QStringList rows = definition->lookups().stringList(list->listId());
        if (!rows.isEmpty())
            list->setStringList(rows);
    } else if (auto *model = qobject_cast<PagrexItemModelDataSource *>(source)) {
        model->setModelId(text(row, ModelIdColumn));
        model->origin().spec = text(row, RelationSpecColumn);
        model->appearance().useFormatRoles = flag(row, FormatRolesColumn);
        // Unlike the string list above, an id without a model sets null, so no former model is
        // kept.
        model->setModel(definition->lookups().itemModels().value(model->modelId(), nullptr));
    } else {
        source->origin().spec = text(row, CustomSpecColumn);
        source->notes().briefDescription = text(row, BriefColumn);
    }
    // Added last, so that the definition receives the source with its new id and settings.
    definition->sources().addDataSource(source);
}

// Serves applyRow() with the report's source and runSqlTest() with the test source. The latter
// gets nothing from applyRow(), so the id and parent id are set here too.
void PxdDataSourceDialog::applySqlSettings(int row, PagrexSQLDataSource *target)
{
    target->setId(text(row, IdColumn));
    target->origin().connectionId = text(row, ConnectionIdColumn);
    target->origin().connectionKind = flag(row, ExternalColumn) ? PagrexDataSource::ExternalConnection
                                                        : PagrexDataSource::InternalConnection;
    target->setHostName(text(row, HostColumn));
    target->setDatabaseName(text(row, DatabaseColumn));
    target->setUserName(text(row, UserColumn));
    target->setPassword(text(row, PasswordColumn));
    // The spin box shows no port as 0; the source keeps no port as none.
    const QString port = text(row, PortColumn);
    target->setPort(port == QLatin1String("0") ? QString() : port);
    // An unset cell would read as 0 and name the first driver, so it counts as -1. With the
    // entries A, B and C a cell of 1 gives B, while -1, which loading stores for a name the box
    // lacks, gives an empty name.
    const int driver = m_rows->index(row, DriverColumn).data(Qt::EditRole).isValid() ? number(row, DriverColumn) : -1;
    target->setDriverName(driver >= 0 ? m_form->cDriver->itemText(driver) : QString());
    target->origin().spec = text(row, QueryColumn);
    target->link().parentId = text(row, ParentIdColumn);
    target->setForwardOnly(flag(row, ForwardOnlyColumn));
    target->setConnectionOptions(text(row, ConnectOptionsColumn));
    target->setForceUpdateOnStepBackRel(flag(row, StepBackColumn));
}

// Meant for leaving the dialog without applying: applyRow() does not take away the new mark, so
// after applyChanges() this would delete sources the definition has just received. The rows keep
// their pointers and must not be used for their sources afterwards.
void PxdDataSourceDialog::deleteTemporarySources()
{
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        PxdDataSourceItem *item = sourceItem(row);
        if (item && item->isNew())
            delete item->source();
    }
}

// --- form rules --------------------------------------------------------------------

void PxdDataSourceDialog::updateEnable()
{
    // Without rows the form is switched off, and the rules below, which read the current row, are
    // skipped.
    const bool hasRows = m_rows->rowCount() > 0;
    m_form->gbDS->setEnabled(hasRows);
    m_form->stackW->setEnabled(hasRows);
    if (!hasRows) {
        m_form->filenameurl->hide();
        m_form->lblFilename->hide();
        return;
    }
    // The boxes are read directly because the row may still hold the older choice until the mapper
    // submits. The type comes from the row, as the user cannot change it.
    const int location = m_form->comboLocation->currentIndex();
    const int role = m_form->comboRole->currentIndex();
    static const char *const kTargetLabels[] = {"", QT_TR_NOOP("File name"), QT_TR_NOOP("Http URL"),
                                                QT_TR_NOOP("Ftp URL"), QT_TR_NOOP("Parameter ID")};
    // The bounds keep the index inside the five labels: 1 gives File name and 4 gives Parameter
    // ID, while 0 and -1, for no choice, leave the label empty.
    m_form->lblFilename->setText(location > 0 && location < 5 ? tr(kTargetLabels[location]) : QString());
    m_form->lblParentID->setText(role == PagrexDataSource::OpenWithGroup ? tr("Group ID") : tr("Parent datasource ID"));
    const int type = number(currentRow(), TypeColumn);
    // Only SQL, text and XML sources can take their content from a target. For a list source the
    // location box changes nothing here: the target field stays hidden.
    const bool fromTarget = location != PagrexDataSource::StaticSource
        && (type == PagrexDataSource::SqlType || type == PagrexDataSource::TextType
            || type == PagrexDataSource::XmlType);
    m_form->filenameurl->setVisible(fromTarget);
    m_form->lblFilename->setVisible(fromTarget);
    // The content comes either from the target or from the editor, so the editors are locked while
    // a target is in use.
    for (QPlainTextEdit *editor : {m_form->queryEditor, m_form->wStaticText, m_form->staticXML})
        editor->setEnabled(!fromTarget);
    // Disabling a field does not empty it: a host name or parent id entered earlier stays in the
    // row, and applyRow() still writes it.
    m_form->gbConnection->setEnabled(m_form->cbPrivateConn->isChecked());
    m_form->delimCharTxt->setEnabled(m_form->comboTxtColumnSep->currentIndex() == kCustomDelimiter);
    m_form->delimCharSl->setEnabled(m_form->comboSlColumnSep->currentIndex() == kCustomDelimiter);
    m_form->wParentDataSource->setEnabled(role != PagrexDataSource::OpenAtBegin);
}

void PxdDataSourceDialog::updateCustomColumns()
{
    PxdDataSourceItem *item = sourceItem(currentRow());
    if (!item || !item->source())
        return;
    // clear() also removes the columns and their labels, so both are set again for each source.
    m_columns->clear();
    m_columns->setColumnCount(2);
    m_columns->setHorizontalHeaderLabels({tr("Column id"), tr("Description")});
    const QList<PagrexDataFieldInfo> infos = item->source()->fieldInfos();
    for (const PagrexDataFieldInfo &info : infos) {
        auto *name = new QStandardItem(info.name());
        auto *description = new QStandardItem(info.description());
        name->setEditable(false);
        description->setEditable(false);
        m_columns->appendRow({name, description});
    }
}

// --- tests from the dialog -----------------------------------------------------------

void PxdDataSourceDialog::runSqlTest()
{
    // The query is taken as it stands in the editor; an empty one, or a table without rows, ends
    // the test silently.
    const QString query = m_form->queryEditor->toPlainText();
    if (query.isEmpty() || m_rows->rowCount() == 0)
        return;
    // applySqlSettings() reads the row and not the form, so the edits have to be there first. A
    // test source still open from the last run is closed before it gets new settings.
    m_mapper->submit();
    if (m_testSource->cursor().opened)
        m_testSource->close();
    PagrexDef *definition = m_document->definition();
    applySqlSettings(currentRow(), m_testSource);
    // Errors of the test go to the definition's error object, from which the message at the end is
    // taken.
    m_testSource->setErrorSink(&definition->error());
    m_testSource->origin().spec = query;
    // The evaluator works on the definition, so values for marks such as $P{LotID} must be in it
    // before evaluateSpec() runs. Without a main window, only parameters already there can be
    // used.
    if (PxdMainWindow *window = m_document->definition()->mainWindow()) {
        const QVariantMap &parameters = window->reportParameters();
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            definition->addParameter(it.key(), it.value());
    }
    PagrexEvaluator evaluator;
    evaluator.setReportDef(definition);
    m_testSource->evaluateSpec(&evaluator);
    if (m_testSource->open()) {
        // A copied QSqlQuery shares its result with the original, so the test source is left open
        // while the view shows the rows; the next test closes it.
        m_testModel->setQuery(*m_testSource->query());
        m_form->sqlTestView->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
        m_form->tabWidget->setTabEnabled(kQueryTestTab, true);
        m_form->tabWidget->setCurrentIndex(kQueryTestTab);
        return;
    }
    const QString message = definition->error().message();
    QApplication::clipboard()->setText(message);
    QMessageBox::warning(this, tr("SQL Error %1").arg(definition->error().code()), message, QMessageBox::Ok);
}

void PxdDataSourceDialog::testExternalConnection()
{
    // The values come straight from the widgets, so the test needs no submit and leaves the row
    // alone.
    const QString driver = m_form->cDriver->currentText();
    QString error;
    bool connected = false;
    {
        // The test uses a connection name of its own, because addDatabase() without one would
        // replace the program's default connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, QLatin1String(kTestConnection));
        // An invalid object means that Qt could not load the driver. No connection is tried then,
        // so the message is made here instead of being read from the database.
        if (db.isValid()) {
            db.setHostName(m_form->cHost->text());
            db.setDatabaseName(m_form->cDatabase->text());
            db.setUserName(m_form->cUsername->text());
            db.setPassword(m_form->cPassword->text());
            if (m_form->cPort->value() != 0)
                db.setPort(m_form->cPort->value());
            connected = db.open();
            if (connected)
                db.close();
            else
                error = db.lastError().databaseText().isEmpty() ? db.lastError().text() : db.lastError().databaseText();
        } else {
            error = tr("Could not load %1 database driver.").arg(driver);
        }
    }
    // Qt requires that no QSqlDatabase object still uses a connection being removed, which is why
    // db lives in the inner block. Removal follows a failed test too and frees the name for the
    // next one.
    QSqlDatabase::removeDatabase(QLatin1String(kTestConnection));
    if (connected)
        QMessageBox::information(this, tr("Connection OK"), tr("Connection succeded!"), QMessageBox::Ok);
    else
        QMessageBox::warning(this, tr("Connection error"), error, QMessageBox::Ok);
}
