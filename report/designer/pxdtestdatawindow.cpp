/*
 * Edits named test data tables in a main window: a list picks the table, mapped fields edit its
 * id, type and enabled flag, and a grid edits its content. The model holds the tables, but the
 * content of the current one lives in the grid until slotItemChanged or saveToFile writes it back
 * as text. setTableText fills the grid under m_bSuppress so that showing a table does not count as
 * an edit. Starting anew, loading a file and closing the window pass maybeSave first. The
 * constructor builds form, model, mapper and connections in this order, since later steps use what
 * earlier ones made.
 */
#include "report/designer/pxdtestdatawindow.h"

#include "report/designer/pxdicons.h"
#include "report/designer/pxdtestdataitemdelegate.h"

#include "platform/zlcsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The same column numbers are written out in PxdTestDataWriter and loadTestDataSources and
// repeated in the delegate, so a change here has to be made there too.
const int kIdColumn = 0;
const int kTypeColumn = 1;
const int kEnabledColumn = 2;
const int kContentColumn = 3;

const char kPosKey[] = "twpos";
const char kSizeKey[] = "twsize";
const char kStateKey[] = "testdatawindow_state";
// restoreState rejects a layout saved under a different version, so raising this number discards
// stored layouts.
const int kStateVersion = 0;

// Form texts are looked up in their own translation context, apart from the tr() texts of the
// window class.
QString text(const char *source)
{
    return QCoreApplication::translate("PxdTestDataWindowUI", source);
}

// The fields of one content line; empty fields count.
QStringList fieldsOf(const QString &line)
{
    // An empty line yields one empty field, and "a\t\tb" yields three.
    return line.split(QLatin1Char('\t'));
}

} // namespace

// Plain pointers to the parts of the form. The widgets and actions are created with Qt parents,
// which delete them; the struct owns none of them.
struct PxdTestDataWindow::Form
{
    QAction *actNew = nullptr;
    QAction *actOpen = nullptr;
    QAction *actSave = nullptr;
    QAction *actSaveAs = nullptr;
    QAction *actClose = nullptr;
    QAction *actAddRow = nullptr;
    QAction *actInsertRow = nullptr;
    QAction *actRemoveRow = nullptr;
    QAction *actAddColumn = nullptr;
    QAction *actInsertColumn = nullptr;
    QAction *actRemoveColumn = nullptr;
    QAction *actLoadContent = nullptr;
    QAction *actAddData = nullptr;
    QAction *actRemoveData = nullptr;
    QLineEdit *id = nullptr;
    QComboBox *comboType = nullptr;
    QComboBox *comboSeparator = nullptr;
    QCheckBox *cbEnabled = nullptr;
    QTableWidget *tableData = nullptr;
    QListView *listID = nullptr;
};

PxdTestDataWindow::PxdTestDataWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_form(new Form)
{
    buildForm();
    m_form->tableData->setAlternatingRowColors(true);
    // Four columns: id, type, enabled and content. Content has no mapped widget, because the grid
    // is filled and read back by hand.
    m_pModel = new QStandardItemModel(0, 4, this);
    m_form->listID->setModel(m_pModel);
    m_form->listID->setModelColumn(kIdColumn);
    // Model and delegate are set before the mappings: the mapper installs the delegate it has at
    // that moment on each widget it maps.
    m_pMapper = new QDataWidgetMapper(this);
    m_pMapper->setModel(m_pModel);
    m_pMapper->setItemDelegate(new PxdTestDataItemDelegate(m_form->comboType, m_pMapper));
    m_pMapper->addMapping(m_form->id, kIdColumn);
    m_pMapper->addMapping(m_form->comboType, kTypeColumn);
    m_pMapper->addMapping(m_form->cbEnabled, kEnabledColumn);
    // The list has its selection model only after setModel, so connecting earlier would fail.
    // Loading comes later still, because selecting the first table fills the fields through
    // slotItemChanged.
    connectForm();
    readSettings();
    loadFile(defaultFileName());
    // A failed load returns before it resets the state, so the title and the unmodified mark are
    // set here for that case as well.
    slotDataChanged(false);
}

PxdTestDataWindow::~PxdTestDataWindow() = default;

// --- form ------------------------------------------------------------------------

void PxdTestDataWindow::buildForm()
{
    // Object names are set along with the widgets; for the dock and the toolbars they are needed,
    // because saveState and restoreState identify them by name.
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdTestDataWindowUI"));
    // The size used until one has been stored by writeSettings.
    resize(932, 690);
    setWindowTitle(text("Test data editor"));
    setWindowIcon(pxdIcon("tableedit"));
    createActions();

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto *layout = new QVBoxLayout(central);
    auto *fields = new QGridLayout();
    // A null name leaves out the label, as for the check box, which carries its own caption.
    const auto addRow = [central, fields](int row, const char *name, const char *caption, QWidget *field) {
        if (name) {
            auto *label = new QLabel(text(caption), central);
            label->setObjectName(QLatin1String(name));
            label->setBuddy(field);
            fields->addWidget(label, row, 0);
        }
        fields->addWidget(field, row, 1);
    };
    f.id = new QLineEdit(central);
    f.id->setObjectName(QStringLiteral("id"));
    addRow(0, "label", "ID (name):", f.id);
    f.comboType = new QComboBox(central);
    f.comboType->setObjectName(QStringLiteral("comboType"));
    // The position of an entry is the type code the delegate stores, so the order must follow
    // PxdTestDataType: list 0, model 1, parameter 2.
    f.comboType->addItems({text("String list (QStringList)"), text("Item model (QStandardItemModel)"),
                           text("String parameter (QString)")});
    addRow(1, "label_2", "Datasource type:", f.comboType);
    f.comboSeparator = new QComboBox(central);
    f.comboSeparator->setObjectName(QStringLiteral("comboSeparator"));
    // Tab is the one separator the content format knows, so the combo shows it and stays disabled.
    f.comboSeparator->addItem(text("Tab"));
    f.comboSeparator->setEnabled(false);
    addRow(2, "label_5", "Column separator:", f.comboSeparator);
    f.cbEnabled = new QCheckBox(text("Enabled / Add to report"), central);
    f.cbEnabled->setObjectName(QStringLiteral("cbEnabled"));
    addRow(3, nullptr, nullptr, f.cbEnabled);
    fields->setColumnStretch(1, 1);
    // The stretch factors 1 and 10 give the grid nearly all the extra height.
    layout->addLayout(fields, 1);
    f.tableData = new QTableWidget(central);
    f.tableData->setObjectName(QStringLiteral("tableData"));
    layout->addWidget(f.tableData, 10);
    setCentralWidget(central);

    auto *dock = new QDockWidget(this);
    dock->setObjectName(QStringLiteral("dwList"));
    auto *dockContents = new QWidget(dock);
    auto *dockLayout = new QVBoxLayout(dockContents);
    auto *listLabel = new QLabel(text("Test data list:"), dockContents);
    listLabel->setObjectName(QStringLiteral("label_4"));
    dockLayout->addWidget(listLabel);
    f.listID = new QListView(dockContents);
    f.listID->setObjectName(QStringLiteral("listID"));
    // The list shows the id column but does not edit it; the id is changed in its line edit.
    f.listID->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dockLayout->addWidget(f.listID);
    dock->setWidget(dockContents);
    addDockWidget(Qt::LeftDockWidgetArea, dock);

    // The menus and toolbars use the actions that createActions made further up.
    createMenusAndToolBars();
    setTabOrder(f.listID, f.id);
    setTabOrder(f.id, f.comboType);
    setTabOrder(f.comboType, f.comboSeparator);
    setTabOrder(f.comboSeparator, f.cbEnabled);
    setTabOrder(f.cbEnabled, f.tableData);
}

void PxdTestDataWindow::createActions()
{
    Form &f = *m_form;
    // A null shortcut or icon leaves that property unset. The window is the parent of each action
    // and deletes it.
    const auto make = [this](const char *name, const char *caption, const char *shortcut, const char *icon) {
        auto *action = new QAction(text(caption), this);
        action->setObjectName(QLatin1String(name));
        if (shortcut)
            action->setShortcut(QKeySequence(QLatin1String(shortcut)));
        if (icon)
            action->setIcon(pxdIcon(icon));
        return action;
    };
    f.actNew = make("actNew", "&New", "Ctrl+N", "new");
    f.actOpen = make("actOpen", "&Open", "Ctrl+O", "open");
    f.actOpen->setToolTip(text("Open test data file"));
    f.actSave = make("actSave", "&Save", "Ctrl+S", "save");
    f.actSaveAs = make("actSaveAs", "Save as...", nullptr, nullptr);
    f.actClose = make("actClose", "Close", nullptr, nullptr);
    f.actAddRow = make("actAddRow", "Add row", "Ctrl+R", "tableaddrow");
    f.actInsertRow = make("actInsertRow", "Insert row", "Ctrl+Shift+R", "tableaddrow");
    f.actRemoveRow = make("actRemoveRow", "Remove row", "Ctrl+Del", "tabledeleterow");
    f.actAddColumn = make("actAddColumn", "Add column", "Ctrl+C", "tableaddcolumn");
    f.actInsertColumn = make("actInsertColumn", "Insert column", nullptr, nullptr);
    f.actRemoveColumn = make("actRemoveColumn", "Remove column", "Ctrl+Shift+Del", "tabledeletecolumn");
    f.actLoadContent = make("actLoadContent", "Load content from file...", nullptr, nullptr);
    f.actAddData = make("actAddData", "Add new data table", nullptr, "addtable");
    f.actRemoveData = make("actRemoveData", "Remove data table", nullptr, "removetable");
}

void PxdTestDataWindow::createMenusAndToolBars()
{
    Form &f = *m_form;
    QMenu *file = menuBar()->addMenu(text("File"));
    file->setObjectName(QStringLiteral("menuFile"));
    file->addActions({f.actNew, f.actOpen, f.actSave, f.actSaveAs});
    file->addSeparator();
    file->addAction(f.actClose);
    QMenu *operations = menuBar()->addMenu(text("Operations"));
    operations->setObjectName(QStringLiteral("menuOperations"));
    operations->addActions({f.actAddData, f.actRemoveData});
    operations->addSeparator();
    operations->addActions({f.actAddRow, f.actInsertRow, f.actRemoveRow});
    operations->addSeparator();
    operations->addActions({f.actAddColumn, f.actInsertColumn, f.actRemoveColumn});
    operations->addSeparator();
    operations->addAction(f.actLoadContent);

    QToolBar *fileBar = addToolBar(text("File toolbar"));
    fileBar->setObjectName(QStringLiteral("tbFile"));
    fileBar->addActions({f.actNew, f.actOpen, f.actSave});
    QToolBar *operationBar = addToolBar(text("Operations toolbar"));
    operationBar->setObjectName(QStringLiteral("tbOperation"));
    operationBar->addActions({f.actAddData, f.actRemoveData});
    operationBar->addSeparator();
    operationBar->addActions({f.actAddRow, f.actRemoveRow, f.actAddColumn, f.actRemoveColumn});
}

void PxdTestDataWindow::connectForm()
{
    Form &f = *m_form;
    connect(f.actNew, &QAction::triggered, this, &PxdTestDataWindow::newData);
    connect(f.actOpen, &QAction::triggered, this, &PxdTestDataWindow::openData);
    connect(f.actSave, &QAction::triggered, this, &PxdTestDataWindow::saveData);
    connect(f.actSaveAs, &QAction::triggered, this, &PxdTestDataWindow::saveAsData);
    connect(f.actClose, &QAction::triggered, this, &QWidget::close);
    connect(f.actAddRow, &QAction::triggered, this, &PxdTestDataWindow::addRow);
    connect(f.actInsertRow, &QAction::triggered, this, &PxdTestDataWindow::insertRow);
    connect(f.actRemoveRow, &QAction::triggered, this, &PxdTestDataWindow::removeRow);
    connect(f.actAddColumn, &QAction::triggered, this, &PxdTestDataWindow::addCol);
    connect(f.actInsertColumn, &QAction::triggered, this, &PxdTestDataWindow::insertCol);
    connect(f.actRemoveColumn, &QAction::triggered, this, &PxdTestDataWindow::removeCol);
    connect(f.actLoadContent, &QAction::triggered, this, &PxdTestDataWindow::loadTableFromTextFile);
    connect(f.actAddData, &QAction::triggered, this, &PxdTestDataWindow::addData);
    connect(f.actRemoveData, &QAction::triggered, this, &PxdTestDataWindow::removeData);
    // slotDataChanged is overloaded, and the cast picks the version without a parameter. With the
    // bool version, the checked state sent by QCheckBox::clicked would be taken for the modified
    // flag, and unchecking the box would mark the data as unmodified.
    const auto changed = static_cast<void (PxdTestDataWindow::*)()>(&PxdTestDataWindow::slotDataChanged);
    // textEdited, activated and clicked fire for user input only, so the mapper can fill these
    // widgets without marking a change. cellChanged also fires for cells set by code, which is why
    // setTableText raises m_bSuppress.
    connect(f.id, &QLineEdit::textEdited, this, changed);
    connect(f.comboType, QOverload<int>::of(&QComboBox::activated), this, changed);
    connect(f.comboSeparator, QOverload<int>::of(&QComboBox::activated), this, changed);
    connect(f.cbEnabled, &QCheckBox::clicked, this, changed);
    connect(f.tableData, &QTableWidget::cellChanged, this, changed);
    // The connection belongs to the current selection model; another setModel call on the list
    // would create a new one and need a new connection.
    connect(f.listID->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PxdTestDataWindow::slotItemChanged);
}

// --- state -------------------------------------------------------------------------

void PxdTestDataWindow::slotDataChanged(bool modified)
{
    // Set while setTableText fills the grid; neither the flag nor the title may change then.
    if (m_bSuppress)
        return;
    m_bModified = modified;
    // Both values go into one arg call, so a file name that contains "%2" is not expanded again. A
    // modified "a.xml" shows as "Test data editor [a.xml*]".
    setWindowTitle(tr("Test data editor") +
                   QStringLiteral(" [%1%2]").arg(m_sFileName, modified ? QStringLiteral("*") : QString()));
    // Without a file name the title ends in " [*]", which Qt takes for its
    // own mark: that shows the "*" only while the window is marked modified.
    setWindowModified(modified && m_sFileName.isEmpty());
}

void PxdTestDataWindow::slotDataChanged()
{
    slotDataChanged(true);
}

void PxdTestDataWindow::slotItemChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Field edits still in their widgets belong to the table being left.
    m_pMapper->submit();
    // The mapper moves on only after the submit above, which writes to the row the mapper is still
    // on.
    if (current.isValid())
        m_pMapper->setCurrentModelIndex(current);
    // The grid still shows the table being left, so its text has to be stored before setTableText
    // replaces it. Swapping the two steps would write the new table's content into the old row.
    if (previous.isValid())
        m_pModel->setData(m_pModel->index(previous.row(), kContentColumn), tableText());
    setTableText(current.isValid() ? m_pModel->index(current.row(), kContentColumn).data().toString() : QString());
}

void PxdTestDataWindow::enableEditors()
{
    Form &f = *m_form;
    // With no table there is no row to take the edits. The separator combo is left out because it
    // stays disabled in any case.
    const bool any = m_pModel->rowCount() > 0;
    for (QWidget *editor : {static_cast<QWidget *>(f.id), static_cast<QWidget *>(f.comboType),
                            static_cast<QWidget *>(f.cbEnabled), static_cast<QWidget *>(f.tableData)})
        editor->setEnabled(any);
    if (!any) {
        // Nothing is current: the fields must not go on showing a removed table.
        f.id->clear();
        f.comboType->setCurrentIndex(0);
        f.cbEnabled->setChecked(false);
    }
}

void PxdTestDataWindow::selectFirstTable()
{
    // Making the first row current runs slotItemChanged, which fills the fields and the grid. An
    // empty model offers no row to select, so the grid is emptied directly.
    if (m_pModel->rowCount() > 0)
        m_form->listID->setCurrentIndex(m_pModel->index(0, kIdColumn));
    else
        setTableText(QString());
}

void PxdTestDataWindow::clearTables()
{
    // Empties the model and the grid only; the file name and the modified flag are up to the
    // caller.
    m_pModel->removeRows(0, m_pModel->rowCount());
    setTableText(QString());
}

// --- grid --------------------------------------------------------------------------

void PxdTestDataWindow::updateHeaders()
{
    // Labels follow the column position, so inserting or removing a column calls for a fresh run:
    // three columns read col0, col1 and col2.
    QStringList labels;
    for (int column = 0; column < m_form->tableData->columnCount(); ++column)
        labels << tr("col%1").arg(column);
    m_form->tableData->setHorizontalHeaderLabels(labels);
}

void PxdTestDataWindow::setTableText(const QString &content)
{
    // Rebuilds the grid from text with one row per line. The rows and columns are dropped first,
    // because appendTextLine only adds rows and widens the grid. Empty lines become rows here,
    // whereas loadTestDataSources skips them.
    QTableWidget *grid = m_form->tableData;
    m_bSuppress = true;
    grid->setRowCount(0);
    grid->setColumnCount(0);
    // QTextStream needs a pointer to a modifiable string, and content is const.
    QString copy = content;
    QTextStream stream(&copy, QIODevice::ReadOnly);
    while (!stream.atEnd())
        appendTextLine(stream.readLine());
    m_bSuppress = false;
}

void PxdTestDataWindow::appendTextLine(const QString &line)
{
    QTableWidget *grid = m_form->tableData;
    const QStringList fields = fieldsOf(line);
    // The grid only grows: a line with fewer fields leaves its remaining cells without an item,
    // which tableText reads as empty.
    if (fields.size() > grid->columnCount()) {
        grid->setColumnCount(fields.size());
        updateHeaders();
    }
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int column = 0; column < fields.size(); ++column)
        grid->setItem(row, column, new QTableWidgetItem(fields.at(column)));
}

// The reverse of setTableText, except that each row is padded to the full column count:
// "a\tb\nc\n" comes back as "a\tb\nc\t\n". A grid without rows gives an empty string.
QString PxdTestDataWindow::tableText() const
{
    const QTableWidget *grid = m_form->tableData;
    QString content;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QTableWidgetItem *item = grid->item(row, column);
            // A cell that was never filled has no item and must still count as a field, or the
            // cells after it would move to the left.
            cells << (item ? item->text() : QString());
        }
        content += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return content;
}

void PxdTestDataWindow::addRow()
{
    QTableWidget *grid = m_form->tableData;
    grid->insertRow(grid->rowCount());
}

void PxdTestDataWindow::insertRow()
{
    QTableWidget *grid = m_form->tableData;
    // With rows present the new one goes above the current row, and nothing happens when no cell
    // is current. An empty grid has no current row, so it simply gets its first one.
    if (grid->rowCount() == 0)
        grid->insertRow(0);
    else if (grid->currentRow() >= 0)
        grid->insertRow(grid->currentRow());
}

void PxdTestDataWindow::removeRow()
{
    QTableWidget *grid = m_form->tableData;
    // currentRow is -1 when no cell is current.
    if (grid->currentRow() >= 0)
        grid->removeRow(grid->currentRow());
}

void PxdTestDataWindow::addCol()
{
    QTableWidget *grid = m_form->tableData;
    grid->insertColumn(grid->columnCount());
    updateHeaders();
}

void PxdTestDataWindow::insertCol()
{
    QTableWidget *grid = m_form->tableData;
    // Without a current column there is no place to insert at; unlike insertRow, an empty grid
    // gets no first column here.
    if (grid->currentColumn() < 0)
        return;
    // The new column takes the place of the current one, which moves to the right; the labels are
    // then numbered again.
    grid->insertColumn(grid->currentColumn());
    updateHeaders();
}

void PxdTestDataWindow::removeCol()
{
    QTableWidget *grid = m_form->tableData;
    if (grid->columnCount() == 0 || grid->currentColumn() < 0)
        return;
    grid->removeColumn(grid->currentColumn());
    updateHeaders();
}

// Widens the grid to columnno columns and never narrows it: with 3 columns, 5 gives 5 and 2
// changes nothing, so no cells are lost.
void PxdTestDataWindow::columnChange(int columnno)
{
    QTableWidget *grid = m_form->tableData;
    if (columnno < grid->columnCount())
        return;
    grid->setColumnCount(columnno);
    updateHeaders();
}

void PxdTestDataWindow::loadTableFromTextFile()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Select text file"), QDir::currentPath(),
                                                          QStringLiteral("Text files (*.txt)"));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // The lines are added below the existing rows, widening the grid where a line has more fields.
    // The text reaches the model later, when the table is left or saved.
    QTextStream stream(&file);
    while (!stream.atEnd())
        appendTextLine(stream.readLine());
    slotDataChanged(true);
}

// --- tables ------------------------------------------------------------------------

void PxdTestDataWindow::addData()
{
    PxdTestDataTable table;
    // The number is the row count before the append, so the first table in an empty editor is
    // "testdata0".
    table.id = QStringLiteral("testdata%1").arg(m_pModel->rowCount());
    table.type = PxdTestStringList;
    table.enabled = true;
    addDataRow(m_pModel, table);
    // The editors are enabled before the focus is set, as a disabled line edit does not take it.
    enableEditors();
    // Selecting the new row runs slotItemChanged, which stores the grid of the table being left
    // and then shows the new, empty one.
    m_form->listID->setCurrentIndex(m_pModel->index(m_pModel->rowCount() - 1, kIdColumn));
    m_form->id->setFocus();
    m_form->id->selectAll();
    slotDataChanged(true);
}

void PxdTestDataWindow::removeData()
{
    const QModelIndex current = m_form->listID->currentIndex();
    if (m_pModel->rowCount() == 0 || !current.isValid())
        return;
    // The id is read for the question while the row still exists.
    const QString id = m_pModel->index(current.row(), kIdColumn).data().toString();
    if (QMessageBox::warning(this, tr("Remove warning"), tr("Are you sure to remove test data %1?").arg(id),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_pModel->removeRow(current.row());
    // If the list has moved to a neighbouring table, slotItemChanged has already filled the grid;
    // otherwise the grid would go on showing the removed table.
    if (!m_form->listID->currentIndex().isValid())
        setTableText(QString());
    enableEditors();
    slotDataChanged(true);
}

// --- files -------------------------------------------------------------------------

void PxdTestDataWindow::newData()
{
    // Asking first and forgetting the file keeps a later Save from writing
    // the empty editor over the file that was open.
    if (!maybeSave())
        return;
    // The file name is cleared before slotDataChanged, which builds the title from it.
    clearTables();
    enableEditors();
    m_sFileName.clear();
    slotDataChanged(false);
}

void PxdTestDataWindow::openData()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open test data file"), QDir::currentPath(),
                                                          tr("Test data files (*.xml)"));
    if (!fileName.isEmpty())
        loadFile(fileName);
}

bool PxdTestDataWindow::loadFile(const QString &fileName)
{
    // The question comes before anything is cleared, so Cancel leaves the editor as it was.
    if (!maybeSave())
        return false;
    clearTables();
    PxdTestDataReader reader;
    reader.setModel(m_pModel);
    // A file that cannot be opened reads as one without tables, so on a first start without a
    // default file the editor comes up empty and takes that name, and Save then creates the file.
    const bool read = reader.read(fileName);
    // Sorting comes before the selection so that the first table by id is shown. The order is that
    // of text, which puts "testdata10" before "testdata2", and a later save writes the tables in
    // this order.
    if (read)
        m_pModel->sort(kIdColumn, Qt::AscendingOrder);
    selectFirstTable();
    enableEditors();
    if (!read) {
        QMessageBox::warning(this, tr("Open error"),
                             tr("An error occured while opening %1.").arg(fileName) + QLatin1Char('\n') +
                                 reader.errorString() + QLatin1Char('\n') +
                                 tr("Line: %1 Column: %2").arg(reader.lineNumber()).arg(reader.columnNumber()));
        return false;
    }
    m_sFileName = fileName;
    slotDataChanged(false);
    return true;
}

// True means that the caller may go on: nothing was modified, the changes were saved, or the user
// discarded them. Cancel, a cancelled file dialog or a failed save gives false.
bool PxdTestDataWindow::maybeSave()
{
    if (!m_bModified)
        return true;
    const QMessageBox::StandardButton answer =
        QMessageBox::warning(this, tr("Save warning"),
                             tr("'%1' has been modified.\nDo you want to save your changes?").arg(m_sFileName),
                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

bool PxdTestDataWindow::saveToFile(const QString &fileName)
{
    // Edits of the current table may still sit in the field widgets and the grid. Both are written
    // to the model first, because the writer sees nothing but the model.
    m_pMapper->submit();
    const QModelIndex current = m_form->listID->currentIndex();
    if (current.isValid())
        m_pModel->setData(m_pModel->index(current.row(), kContentColumn), tableText());
    PxdTestDataWriter writer;
    writer.setModel(m_pModel);
    // On failure the modified flag is left alone, so the changes still count as unsaved.
    if (!writer.write(fileName))
        return false;
    slotDataChanged(false);
    return true;
}

bool PxdTestDataWindow::save()
{
    // Without a file name, as after newData, the user is asked for one.
    if (m_sFileName.isEmpty())
        return saveAs();
    return saveToFile(m_sFileName);
}

bool PxdTestDataWindow::saveAs()
{
    QString fileName = QFileDialog::getSaveFileName(this, tr("Save As"), QDir::currentPath(),
                                                    tr("Test data files (*.xml)"));
    if (fileName.isEmpty())
        return false;
    // "data" becomes "data.xml", while "DATA.XML" is kept as it is.
    if (!fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        fileName += QLatin1String(".xml");
    if (!saveToFile(fileName))
        return false;
    // The name is taken over only once the file is written, so a failed attempt keeps the previous
    // one. saveToFile built the title with the old name, hence the second call below.
    m_sFileName = fileName;
    slotDataChanged(false);
    return true;
}

void PxdTestDataWindow::saveData()
{
    save();
}

void PxdTestDataWindow::saveAsData()
{
    saveAs();
}

// --- window ------------------------------------------------------------------------

void PxdTestDataWindow::closeEvent(QCloseEvent *event)
{
    // An ignored event keeps the window open, and the settings are written only when it really
    // closes.
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    writeSettings();
    event->accept();
}

void PxdTestDataWindow::readSettings()
{
    const QSettings settings = ZlcSettings::store();
    // Without a stored position the window goes to the top left corner, 0,0.
    move(settings.value(QLatin1String(kPosKey), QPoint(0, 0)).toPoint());
    // Without a stored size the window keeps its form size: this platform's
    // fonts are too wide for less.
    if (settings.contains(QLatin1String(kSizeKey)))
        resize(settings.value(QLatin1String(kSizeKey)).toSize());
    // Nothing is stored before the first close; the layout from buildForm then stays.
    const QByteArray state = settings.value(QLatin1String(kStateKey)).toByteArray();
    if (!state.isEmpty())
        restoreState(state, kStateVersion);
}

void PxdTestDataWindow::writeSettings() const
{
    // The counterpart of readSettings: the same keys, and the same state version that restoreState
    // checks.
    QSettings settings = ZlcSettings::store();
    settings.setValue(QLatin1String(kPosKey), pos());
    settings.setValue(QLatin1String(kSizeKey), size());
    settings.setValue(QLatin1String(kStateKey), saveState(kStateVersion));
}
