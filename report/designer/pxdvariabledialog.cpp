/*
 * Edits a report's variables as rows of text and writes them back only on request. The constructor
 * builds the widgets, fills a QStandardItemModel with one row for each variable and ties table and
 * form to it, the form through a QDataWidgetMapper that follows the table's current row. Adding
 * and removing change only the model and the list of removed variables; applyChanges then rebuilds
 * the definition's variables from the rows. A hidden cell in each row carries the variable's
 * pointer and a flag for whether the dialog made it, which decides who deletes it. The destructor
 * frees no variables, so applyChanges or deleteTemporaryVariables has to run first.
 */
#include "report/designer/pxdvariabledialog.h"

#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdicons.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdvariableitem.h"
#include "report/designer/pxdvariableitemdelegate.h"
#include "report/engine/pagrexvariable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kExpressionWidth = 200;

// Looks the string up under a fixed translation context, not the class name that tr() would use.
QString text(const char *source)
{
    return QCoreApplication::translate("PxdVariableDialogUI", source);
}

// Gives six significant digits: 0.1 reads "0.1" and 1234567 reads "1.23457e+06". variableFromRow
// calls it again to tell an edited cell from an untouched one, so filling and comparing must use
// the same format.
QString initialValueText(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// The pointers own nothing: the widgets belong to their Qt parents. They stay null until buildForm
// has run.
struct PxdVariableDialog::Form
{
    QTableView *tableView = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    QGroupBox *gbProp = nullptr;
    QLineEdit *variableID = nullptr;
    QLineEdit *expression = nullptr;
    QComboBox *comboFunc = nullptr;
    QComboBox *comboScope = nullptr;
    QLineEdit *initValue = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

PxdVariableDialog::PxdVariableDialog(PxdDocument *document, QWidget *parent)
    : QDialog(parent)
    , m_form(new Form)
    , m_pDocument(document)
{
    buildForm();
    Form &f = *m_form;
    f.tableView->setAlternatingRowColors(true);
    loadVariables();
    f.tableView->setModel(m_pModel);
    // Hidden columns are still in the model, so the mapper can edit the initial value and
    // variableCell can reach the pointer.
    f.tableView->hideColumn(InitialValueColumn);
    f.tableView->hideColumn(VariableColumn);
    f.tableView->setColumnWidth(ExpressionColumn, kExpressionWidth);
    f.tableView->setItemDelegate(new PxdVariableItemDelegate(true, this));

    m_pMapper = new QDataWidgetMapper(this);
    m_pMapper->setModel(m_pModel);
    m_pMapper->setItemDelegate(new PxdVariableItemDelegate(false, this));
    m_pMapper->addMapping(f.variableID, IdColumn);
    m_pMapper->addMapping(f.expression, ExpressionColumn);
    m_pMapper->addMapping(f.comboFunc, FunctionColumn);
    m_pMapper->addMapping(f.comboScope, ScopeColumn);
    m_pMapper->addMapping(f.initValue, InitialValueColumn);

    // The selection model comes into being with setModel, so this connection has to follow it;
    // setting another model later would leave it on the old selection model.
    connect(f.tableView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PxdVariableDialog::slotItemChanged);
    connect(f.btnAdd, &QPushButton::clicked, this, &PxdVariableDialog::add);
    connect(f.btnRemove, &QPushButton::clicked, this, &PxdVariableDialog::remove);
    // A choice in a combo box reaches the row at once, not only when the
    // focus leaves it.
    for (QComboBox *combo : {f.comboFunc, f.comboScope})
        connect(combo, QOverload<int>::of(&QComboBox::activated), m_pMapper, &QDataWidgetMapper::submit);
    // Puts the form on row 0 without giving the table a current cell. With no rows the mapper
    // stays on none.
    m_pMapper->toFirst();
    f.gbProp->setEnabled(m_pModel->rowCount() > 0);

    PxdFormGeometry::keep(this);
}

PxdVariableDialog::~PxdVariableDialog() = default;

// Reads neither the model nor the document, so it can run before loadVariables.
void PxdVariableDialog::buildForm()
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdVariableDialogUI"));
    resize(680, 493);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(text("Variable settings"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    f.tableView = new QTableView(this);
    f.tableView->setObjectName(QStringLiteral("tableView"));
    top->addWidget(f.tableView, 1);
    auto *buttons = new QVBoxLayout;
    const auto iconButton = [this](const char *name, const char *icon) {
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(pxdIcon(icon));
        button->setIconSize(QSize(24, 24));
        return button;
    };
    f.btnAdd = iconButton("btnAdd", "add");
    f.btnRemove = iconButton("btnRemove", "delete");
    buttons->addWidget(f.btnAdd);
    buttons->addWidget(f.btnRemove);
    buttons->addStretch(1);
    top->addLayout(buttons);
    layout->addLayout(top, 1);

    f.gbProp = new QGroupBox(text("Variable properties"), this);
    f.gbProp->setObjectName(QStringLiteral("gbProp"));
    auto *fields = new QFormLayout(f.gbProp);
    const auto row = [&f, fields](const char *labelName, const char *caption, QWidget *field) {
        auto *label = new QLabel(text(caption), f.gbProp);
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(field);
        fields->addRow(label, field);
    };
    f.variableID = new QLineEdit(f.gbProp);
    f.variableID->setObjectName(QStringLiteral("variableID"));
    f.variableID->setMaximumWidth(150);
    f.expression = new QLineEdit(f.gbProp);
    f.expression->setObjectName(QStringLiteral("expression"));
    f.comboFunc = new QComboBox(f.gbProp);
    f.comboFunc->setObjectName(QStringLiteral("comboFunc"));
    // These names stay untranslated: the delegate finds the entry by its exact text and writes
    // that text to the cell, from where it goes to setFunctionType.
    f.comboFunc->addItems({QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("AVERAGE"),
                           QStringLiteral("STD"), QStringLiteral("MIN"), QStringLiteral("MAX")});
    f.comboFunc->setMaximumWidth(140);
    f.comboScope = new QComboBox(f.gbProp);
    f.comboScope->setObjectName(QStringLiteral("comboScope"));
    f.comboScope->addItems({text("Report"), text("Page"), text("Group")});
    f.comboScope->setMaximumWidth(140);
    f.initValue = new QLineEdit(f.gbProp);
    f.initValue->setObjectName(QStringLiteral("initValue"));
    // Seen only while the mapper has no row; after that the row's own value replaces it.
    f.initValue->setText(QStringLiteral("0"));
    f.initValue->setMaximumWidth(120);
    f.initValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row("label_2", "Variable ID", f.variableID);
    row("label_6", "Variable expression", f.expression);
    row("label_3", "Function type", f.comboFunc);
    row("label_4", "Reset scope", f.comboScope);
    row("label_5", "Initial value", f.initValue);
    layout->addWidget(f.gbProp);

    f.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    f.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(f.buttonBox);
    connect(f.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(f.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PxdVariableDialog::loadVariables()
{
    const PagrexDef::VariableTable &variables = m_pDocument->definition()->variables();
    m_pModel = new QStandardItemModel(variables.size(), ColumnCount, this);
    m_pModel->setHorizontalHeaderLabels(
        {text("ID"), text("Expression"), text("Function"), text("Scope"), text("Init.val."), QString()});
    int row = 0;
    for (PagrexVariable *variable : variables)
        setVariableRow(variable, row++, false);
    // Sorting moves whole rows, so each hidden pointer stays with its texts. Ids compare as text,
    // which puts "var10" before "var2". It happens once: rows added later stay at the end.
    m_pModel->sort(IdColumn, Qt::AscendingOrder);
}

// Fills a row with text copies of the variable. A row just past the end makes the model grow,
// which is how add() appends. setItem deletes a cell it replaces, but never the variable that cell
// points to.
void PxdVariableDialog::setVariableRow(PagrexVariable *variable, int row, bool isNew)
{
    if (m_pModel->rowCount() <= row)
        m_pModel->setRowCount(row + 1);
    const auto set = [this, row](int column, const QString &value) {
        m_pModel->setItem(row, column, new QStandardItem(value));
    };
    set(IdColumn, variable->id());
    set(ExpressionColumn, variable->expression());
    set(FunctionColumn, variable->functionTypeName());
    set(ScopeColumn, variable->scopeName());
    set(InitialValueColumn, initialValueText(variable->initialValue()));
    m_pModel->setItem(row, VariableColumn, new PxdVariableItem(variable, isNew));
}

// The cast holds because setVariableRow alone fills this column, always with a PxdVariableItem.
// Callers use the result unchecked, so each row has to be made there.
PxdVariableItem *PxdVariableDialog::variableCell(int row) const
{
    return static_cast<PxdVariableItem *>(m_pModel->item(row, VariableColumn));
}

// Goes through the index and not the item, so a cell without an item reads as an empty string.
QString PxdVariableDialog::cellText(int row, int column) const
{
    return m_pModel->index(row, column).data(Qt::EditRole).toString();
}

// Looks at the rows, not the definition, so unsaved renames count as taken and the ids of removed
// rows are free again. With "var0" and "var2" in the rows it returns "var1". A translation of the
// pattern must keep %1: without it each n gives the same text, and the loop would not end once
// that id is taken.
QString PxdVariableDialog::firstFreeId() const
{
    QStringList taken;
    for (int row = 0; row < m_pModel->rowCount(); ++row)
        taken << cellText(row, IdColumn);
    for (int n = 0;; ++n) {
        const QString id = tr("var%1").arg(n);
        if (!taken.contains(id))
            return id;
    }
}

void PxdVariableDialog::add()
{
    Form &f = *m_form;
    // The shown row keeps an edit still open in the form.
    m_pMapper->submit();
    auto *variable = new PagrexVariable;
    // The id has to be set before setVariableRow copies it into the cells. Until applyChanges, the
    // hidden cell of the new row is what keeps hold of this variable.
    variable->setId(firstFreeId());
    const int row = m_pModel->rowCount();
    setVariableRow(variable, row, true);
    f.gbProp->setEnabled(true);
    // Moves the form as well, through slotItemChanged; the mapper call after it sets the same row
    // directly.
    f.tableView->setCurrentIndex(m_pModel->index(row, IdColumn));
    m_pMapper->setCurrentIndex(row);
    f.variableID->setFocus();
    // With the proposed id selected, typing replaces it at once.
    f.variableID->selectAll();
}

void PxdVariableDialog::remove()
{
    if (m_pModel->rowCount() == 0)
        return;
    // The mapper is asked, not the table, because right after opening the form shows row 0 while
    // the table may have no current cell. It gives -1 when it stands on no row.
    const int row = m_pMapper->currentIndex();
    if (row < 0 || row >= m_pModel->rowCount())
        return;
    PxdVariableItem *cell = variableCell(row);
    // A new variable is known only to the dialog and can go now. An existing one is just noted,
    // since Cancel must leave the definition as it was.
    if (cell->isNew())
        delete cell->variable();
    else
        m_removedVariables.append(cell->variable());
    // Deletes the hidden cell too, so its pointer and flag have to be read before.
    m_pModel->removeRow(row);
    m_form->gbProp->setEnabled(m_pModel->rowCount() > 0);
    // Rows below the removed one have moved up by one, so the mapper takes its row afresh from the
    // table.
    const QModelIndex current = m_form->tableView->currentIndex();
    m_pMapper->setCurrentIndex(current.isValid() ? current.row() : -1);
}

// Keeps the form on the table's current row. When the table loses its current cell, the mapper is
// left alone.
void PxdVariableDialog::slotItemChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    if (current.isValid())
        m_pMapper->setCurrentIndex(current.row());
}

void PxdVariableDialog::selectVariable(const QString &id)
{
    if (id.isEmpty())
        return;
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        if (cellText(row, IdColumn) == id) {
            // The form follows through currentChanged. The match is exact and case-sensitive, and
            // the first row with the id wins.
            m_form->tableView->setCurrentIndex(m_pModel->index(row, IdColumn));
            return;
        }
    }
}

// Copies the variable behind the row first, so whatever the columns don't show carries over, then
// lays the cell texts over it. The caller owns the result.
PagrexVariable *PxdVariableDialog::variableFromRow(int row) const
{
    const PagrexVariable *source = variableCell(row)->variable();
    auto *variable = new PagrexVariable(*source);
    variable->setId(cellText(row, IdColumn));
    variable->setExpression(cellText(row, ExpressionColumn));
    variable->setFunctionType(cellText(row, FunctionColumn));
    variable->setScope(cellText(row, ScopeColumn));
    // The cell holds six significant digits: an untouched value keeps all of its own.
    const QString shown = cellText(row, InitialValueColumn);
    double value = source->initialValue();
    if (shown != initialValueText(value)) {
        bool ok = false;
        value = shown.toDouble(&ok);
        if (!ok)
            value = 0;
    }
    variable->setInitialValue(value);
    return variable;
}

void PxdVariableDialog::applyChanges()
{
    // An edit whose field still has the focus counts too.
    m_pMapper->submit();
    PagrexDef *definition = m_pDocument->definition();
    // The table is keyed by id: every variable of the rows goes in again
    // under the id its row gives, so renamed ones are found by their new id.
    QList<PagrexVariable *> written;
    // All copies are made before any old variable goes, because variableFromRow reads the one
    // behind the row.
    for (int row = 0; row < m_pModel->rowCount(); ++row)
        written << variableFromRow(row);
    // All old variables leave before a new one enters, so two rows that swap the ids "a" and "b"
    // don't collide. The pointers in the cells must not be used again until the last loop replaces
    // them.
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        PxdVariableItem *cell = variableCell(row);
        // A new variable was never in the definition, so it is deleted here directly.
        if (cell->isNew())
            delete cell->variable();
        else
            definition->removeVariable(cell->variable());
    }
    for (PagrexVariable *variable : qAsConst(m_removedVariables))
        definition->removeVariable(variable);
    m_removedVariables.clear();
    // No row is added, removed or sorted since the copies were made, so entry n of the list still
    // belongs to row n.
    for (int row = 0; row < written.size(); ++row) {
        PagrexVariable *variable = written.at(row);
        if (!definition->addVariable(variable)) {
            // An earlier row had this id: it takes these values, this object goes.
            const QString id = variable->id();
            delete variable;
            variable = definition->variables().value(id);
        }
        // Rows that share an id end up pointing to the same variable.
        variableCell(row)->setVariable(variable);
        // The definition holds the variable now. With the flag cleared, neither remove nor
        // deleteTemporaryVariables will delete it behind the definition's back.
        variableCell(row)->setNew(false);
    }
    // Set even when no text was edited, since the variables have been replaced by new objects.
    m_pDocument->setDocumentModified();
    if (PxdMainWindow *window = m_pDocument->definition()->mainWindow())
        m_pDocument->updateDataSourceTree(window->dataSourceTree(), false, true, false, true);
}

void PxdVariableDialog::deleteTemporaryVariables()
{
    // Runs from the last row up, so removing one doesn't shift those still to be visited.
    for (int row = m_pModel->rowCount() - 1; row >= 0; --row) {
        PxdVariableItem *cell = variableCell(row);
        if (!cell->isNew())
            continue;
        delete cell->variable();
        m_pModel->removeRow(row);
    }
    // Only the list is emptied: these variables were never taken out of the definition, so after
    // Cancel they are simply still there.
    m_removedVariables.clear();
}
