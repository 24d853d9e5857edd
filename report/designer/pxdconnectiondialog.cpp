/*
 * Edits the SQL connections on a working copy and opens or closes them on request. The constructor
 * copies the window's table into a model with one row per connection, and a data widget mapper
 * ties the current row to the form fields. Adding and removing change just the model, and
 * applyChanges carries the result into the window's table. The Connect button works at once: it
 * opens or removes the named Qt connection from what the fields show, and cancelling the dialog
 * does not undo that.
 */
#include "report/designer/pxdconnectiondialog.h"

#include "report/designer/pxdconnectionitemdelegate.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdicons.h"
#include "report/designer/pxdmainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kMaxPort = 99999;

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QLabel *formLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

// Plain pointers to widgets that Qt deletes through their parents. setupForm fills them all before
// the rest of the constructor uses them.
struct PxdConnectionDialog::Form
{
    QSplitter *splitter = nullptr;
    QListView *listConns = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    QGroupBox *gbConn = nullptr;
    QComboBox *comboDriver = nullptr;
    QLineEdit *connName = nullptr;
    QLineEdit *host = nullptr;
    QLineEdit *dbName = nullptr;
    QLineEdit *userName = nullptr;
    QLineEdit *password = nullptr;
    QSpinBox *port = nullptr;
    QLineEdit *options = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *btnConnect = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

PxdConnectionDialog::PxdConnectionDialog(PxdMainWindow *window, QWidget *parent)
    : QDialog(parent), m_pWindow(window), m_form(new Form)
{
    setupForm();
    m_form->lblStatus->setText(disconnectedText());

    // A reference to the window's own table; the loop below copies from it, so later edits in the
    // model leave it alone until applyChanges.
    const QHash<QString, PxdSqlConnection> &table = m_pWindow->sqlConnections();
    // The rows exist from the start because fillRow writes to existing rows and does not insert
    // any.
    m_pModel = new QStandardItemModel(table.size(), ColumnCount, this);
    int row = 0;
    for (const PxdSqlConnection &record : table)
        fillRow(record, row++, false);
    // A QHash iterates in no defined order, so the rows are sorted by name. This happens once,
    // before the list and the mapper are attached; rows added later stay at the end.
    m_pModel->sort(NameColumn, Qt::AscendingOrder);

    m_form->listConns->setModel(m_pModel);
    m_form->listConns->setModelColumn(NameColumn);
    // The mapper keeps its default auto-submit policy: a field's text reaches the model when the
    // field loses focus or Enter is pressed, not at each keystroke.
    m_pMapper = new QDataWidgetMapper(this);
    m_pMapper->setModel(m_pModel);
    m_pMapper->setItemDelegate(new PxdConnectionItemDelegate(this));
    m_pMapper->addMapping(m_form->connName, NameColumn);
    m_pMapper->addMapping(m_form->comboDriver, DriverColumn);
    m_pMapper->addMapping(m_form->host, HostColumn);
    m_pMapper->addMapping(m_form->userName, UserColumn);
    m_pMapper->addMapping(m_form->password, PasswordColumn);
    m_pMapper->addMapping(m_form->dbName, DatabaseColumn);
    m_pMapper->addMapping(m_form->port, PortColumn);
    // The button's checked state doubles as the row's connected flag, which lets slotItemChanged
    // read the button once the mapper has moved.
    m_pMapper->addMapping(m_form->btnConnect, ConnectedColumn, "checked");
    m_pMapper->addMapping(m_form->options, OptionsColumn);

    // Must follow setModel, which gives the list a new selection model. It also comes before the
    // first selection below, so that choosing row 0 already updates the status label.
    connect(m_form->listConns->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PxdConnectionDialog::slotItemChanged);
    connect(m_form->btnAdd, &QPushButton::clicked, this, &PxdConnectionDialog::add);
    connect(m_form->btnRemove, &QPushButton::clicked, this, &PxdConnectionDialog::remove);
    connect(m_form->btnConnect, &QPushButton::clicked, this, &PxdConnectionDialog::connectDB);

    // With an empty model this leaves the mapper without a current row, and its index stays -1,
    // which remove tests for.
    m_pMapper->toFirst();
    if (m_pModel->rowCount() > 0)
        m_form->listConns->setCurrentIndex(m_pModel->index(0, NameColumn));
    // Without a row the fields would have nothing to write to, so the whole group is disabled
    // until add makes one.
    m_form->gbConn->setEnabled(m_pModel->rowCount() > 0);

    // setupForm has to run earlier, as it creates the splitter and sets the object name passed
    // here.
    PxdFormGeometry::keep(this, m_form->splitter, objectName());
}

PxdConnectionDialog::~PxdConnectionDialog() = default;

QComboBox *PxdConnectionDialog::driverCombo() const
{
    return m_form->comboDriver;
}

// Builds the list side and the properties side first, because the tab order at the end needs every
// widget to exist.
void PxdConnectionDialog::setupForm()
{
    setObjectName(QStringLiteral("PxdSqlConnectionDialogUI"));
    setWindowTitle(tr("Database connections"));
    resize(758, 452);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_form->splitter = new QSplitter(Qt::Horizontal, this);
    m_form->splitter->setObjectName(QStringLiteral("splitter"));
    m_form->splitter->addWidget(createListSide());
    m_form->splitter->addWidget(createPropertiesSide());
    layout->addWidget(m_form->splitter);
    m_form->buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_form->buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_form->buttonBox);
    connect(m_form->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_form->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QWidget *order[] = {m_form->listConns, m_form->btnAdd, m_form->btnRemove, m_form->comboDriver, m_form->connName, m_form->host, m_form->dbName,
                        m_form->userName, m_form->password, m_form->port, m_form->options, m_form->btnConnect, m_form->buttonBox};
    // Each step links a widget to the one before it, so the 13 entries give 12 links, from the
    // list to the button box.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QWidget *PxdConnectionDialog::createListSide()
{
    auto *box = new QGroupBox(tr("Connections"), this);
    box->setObjectName(QStringLiteral("groupBox"));
    auto *layout = new QVBoxLayout(box);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_form->listConns = new QListView(box);
    m_form->listConns->setObjectName(QStringLiteral("listConns"));
    layout->addWidget(m_form->listConns);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("layBtn"));
    m_form->btnAdd = new QPushButton(pxdIcon("add"), tr("Add"), box);
    m_form->btnAdd->setObjectName(QStringLiteral("btnAdd"));
    m_form->btnRemove = new QPushButton(pxdIcon("delete"), tr("Remove"), box);
    m_form->btnRemove->setObjectName(QStringLiteral("btnRemove"));
    buttons->addWidget(m_form->btnAdd);
    buttons->addWidget(m_form->btnRemove);
    buttons->addStretch();
    layout->addLayout(buttons);
    return box;
}

QWidget *PxdConnectionDialog::createPropertiesSide()
{
    m_form->gbConn = new QGroupBox(tr("Connection properties"), this);
    m_form->gbConn->setObjectName(QStringLiteral("gbConn"));
    auto *form = new QFormLayout(m_form->gbConn);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_form->comboDriver = new QComboBox(m_form->gbConn);
    m_form->comboDriver->setObjectName(QStringLiteral("comboDriver"));
    // The entries are added in driver-number order, so the combo's index is the number stored in
    // the record. recordFromWidgets and openSqlConnection depend on this match.
    for (int i = 0; i < PxdSqlConnection::kDriverCount; ++i)
        m_form->comboDriver->addItem(PxdSqlConnection::driverName(i));
    m_form->connName = lineEdit("connName", m_form->gbConn);
    m_form->host = lineEdit("host", m_form->gbConn);
    m_form->dbName = lineEdit("dbname", m_form->gbConn);
    m_form->userName = lineEdit("username", m_form->gbConn);
    m_form->password = lineEdit("password", m_form->gbConn);
    m_form->password->setEchoMode(QLineEdit::Password);
    m_form->port = new QSpinBox(m_form->gbConn);
    m_form->port->setObjectName(QStringLiteral("wPort"));
    m_form->port->setRange(0, kMaxPort);
    // The special text appears at the minimum, 0. openSqlConnection sets no port for 0, so the
    // driver uses its own default, whereas 5432 is shown as a number and passed on.
    m_form->port->setSpecialValueText(tr("Default"));
    m_form->options = lineEdit("options", m_form->gbConn);
    m_form->lblStatus = new QLabel(m_form->gbConn);
    m_form->lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_form->btnConnect = new QPushButton(pxdIcon("database_connected"), tr("Connect"), m_form->gbConn);
    m_form->btnConnect->setObjectName(QStringLiteral("btnConnect"));
    // A checkable button toggles before it emits clicked, so connectDB receives the new state:
    // true to connect, false to disconnect.
    m_form->btnConnect->setCheckable(true);
    // Push buttons in a dialog are auto-default; without this, Enter could press the button and
    // open or drop a connection.
    m_form->btnConnect->setAutoDefault(false);

    form->addRow(formLabel("label_2", tr("Database driver"), m_form->gbConn), m_form->comboDriver);
    form->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    form->addRow(formLabel("label_10", tr("Connection name"), m_form->gbConn), m_form->connName);
    form->addRow(formLabel("label_4", tr("Host name (IP address)"), m_form->gbConn), m_form->host);
    form->addRow(formLabel("label_3", tr("Database name"), m_form->gbConn), m_form->dbName);
    form->addRow(formLabel("label_5", tr("Username"), m_form->gbConn), m_form->userName);
    form->addRow(formLabel("label_6", tr("Password"), m_form->gbConn), m_form->password);
    form->addRow(formLabel("label_7", tr("Port"), m_form->gbConn), m_form->port);
    form->addRow(formLabel("label", tr("Options"), m_form->gbConn), m_form->options);
    form->addRow(formLabel("label_8", tr("Status"), m_form->gbConn), m_form->lblStatus);
    form->addRow(QString(), m_form->btnConnect);
    form->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return m_form->gbConn;
}

QString PxdConnectionDialog::connectedText()
{
    // QLabel recognises the tag and renders the text as rich text, so the colour travels with the
    // string.
    return QStringLiteral("<font color=\"#00FF00\">%1</font>").arg(tr("Connected"));
}

QString PxdConnectionDialog::disconnectedText()
{
    return QStringLiteral("<font color=\"#FF0000\">%1</font>").arg(tr("Disconnected"));
}

// Writes one record into an existing row. The newRecord flag is kept in the row alone and tells
// remove whether the window's table may hold this connection.
void PxdConnectionDialog::fillRow(const PxdSqlConnection &record, int row, bool newRecord)
{
    // The array position is used as the column number, so the values must stand in the order of
    // the column constants. A new column needs its value at the matching place here and a line in
    // recordFromRow.
    const QVariant values[ColumnCount] = {record.name,     record.driver,   record.host, record.user,
                                          record.password, record.database, record.port, record.connected,
                                          newRecord,       record.options};
    for (int column = 0; column < ColumnCount; ++column)
        m_pModel->setData(m_pModel->index(row, column), values[column], Qt::EditRole);
}

void PxdConnectionDialog::add()
{
    // The row count is the index of the row to be appended, and it also numbers the suggested
    // name: with two rows present the new one has index 2 and is called "db2".
    const int row = m_pModel->rowCount();
    m_pModel->insertRow(row);
    PxdSqlConnection record;
    record.name = tr("db%1").arg(row);
    fillRow(record, row, true);
    // Enabled before the focus call at the end, because a disabled widget does not accept focus.
    m_form->gbConn->setEnabled(true);
    // Changing the list's current row runs slotItemChanged, which moves the mapper and refreshes
    // the status for the new record.
    m_form->listConns->setCurrentIndex(m_pModel->index(row, NameColumn));
    m_pMapper->setCurrentIndex(row);
    m_form->comboDriver->setFocus();
}

// Takes the row out of the model and leaves the window's table as it is; the name is remembered so
// that applyChanges can ask about it.
void PxdConnectionDialog::remove()
{
    const int row = m_pMapper->currentIndex();
    if (m_pModel->rowCount() == 0 || row < 0)
        return;
    // Rows made by add are not in the table yet, so they vanish without a question. The name has
    // to be read before removeRow, while the row still exists.
    if (!m_pModel->index(row, NewRecordColumn).data().toBool())
        m_removedNames << m_pModel->index(row, NameColumn).data().toString();
    m_pModel->removeRow(row);
    m_form->gbConn->setEnabled(m_pModel->rowCount() > 0);
}

void PxdConnectionDialog::slotItemChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    m_pMapper->setCurrentModelIndex(current);
    // The mapper must have moved first: it loads the row's connected flag into the button, and the
    // label is derived from the button. In the reverse order the label would show the previous
    // row's state.
    m_form->lblStatus->setText(m_form->btnConnect->isChecked() ? connectedText() : disconnectedText());
}

// Reads the fields instead of the model row, because the latest edit may not have been submitted
// yet. The connected flag is not filled in and keeps the record's default.
PxdSqlConnection PxdConnectionDialog::recordFromWidgets() const
{
    PxdSqlConnection record;
    record.name = m_form->connName->text();
    record.driver = m_form->comboDriver->currentIndex();
    record.host = m_form->host->text();
    record.database = m_form->dbName->text();
    record.user = m_form->userName->text();
    record.password = m_form->password->text();
    record.port = m_form->port->value();
    record.options = m_form->options->text();
    return record;
}

// Opens or removes the connection described by the fields and reports whether that worked. Each
// path restores the override cursor exactly once, since Qt stacks these cursors and a missed
// restore would leave the busy cursor on.
bool PxdConnectionDialog::connectDB(bool on)
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const PxdSqlConnection record = recordFromWidgets();
    if (!on) {
        // Closes the connection and drops it from Qt's list; a name that is not registered is
        // ignored.
        QSqlDatabase::removeDatabase(record.name);
        m_form->lblStatus->setText(disconnectedText());
        QApplication::restoreOverrideCursor();
        return true;
    }
    QString error;
    if (openSqlConnection(record, &error)) {
        m_form->lblStatus->setText(connectedText());
        QApplication::restoreOverrideCursor();
        return true;
    }
    // Takes back the toggle that the click made. setChecked does not emit clicked, so this does
    // not run connectDB again.
    m_form->btnConnect->setChecked(false);
    m_form->lblStatus->setText(disconnectedText());
    // Restored before the message box, which would otherwise run under the busy cursor.
    QApplication::restoreOverrideCursor();
    QMessageBox::warning(this, tr("Connection error"), error, QMessageBox::Ok);
    return false;
}

// Registers a Qt connection under the record's name and opens it. On failure the name stays
// registered with a closed connection, and the next attempt removes it first.
bool PxdConnectionDialog::openSqlConnection(const PxdSqlConnection &record, QString *error)
{
    // Starts afresh, so options or a port set by an earlier attempt do not carry over.
    if (QSqlDatabase::contains(record.name))
        QSqlDatabase::removeDatabase(record.name);
    const QString driver = PxdSqlConnection::driverName(record.driver);
    bool opened = false;
    QString text;
    {
        // The handle lives in its own block and is gone before the function returns. The open
        // connection stays registered under its name, while a leftover handle would make a later
        // removeDatabase warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, record.name);
        // An invalid handle means that Qt could not load the driver, so there is nothing to
        // configure or open.
        if (!db.isValid()) {
            text = tr("Could not load %1 database driver.").arg(driver);
        } else {
            db.setHostName(record.host);
            db.setDatabaseName(record.database);
            db.setUserName(record.user);
            db.setPassword(record.password);
            // Port 0 stands for "Default" in the form and is left unset, so the driver picks its
            // own.
            if (record.port != 0)
                db.setPort(record.port);
            if (!record.options.isEmpty())
                db.setConnectOptions(record.options);
            opened = db.open();
            if (!opened)
                text = db.lastError().databaseText();
        }
    }
    // The caller may pass null if it does not want the text. After a successful open the text is
    // empty and overwrites what the string held.
    if (error)
        *error = text;
    return opened;
}

// The result is true even for an unknown name, because removeDatabase reports no outcome.
bool PxdConnectionDialog::closeSqlConnection(const QString &name)
{
    QSqlDatabase::removeDatabase(name);
    return true;
}

// The reverse of fillRow, without the new-record flag, which has no place in the record. An empty
// cell becomes an empty string, 0 or false.
PxdSqlConnection PxdConnectionDialog::recordFromRow(int row) const
{
    const auto cell = [this, row](int column) { return m_pModel->index(row, column).data(Qt::EditRole); };
    PxdSqlConnection record;
    record.name = cell(NameColumn).toString();
    record.driver = cell(DriverColumn).toInt();
    record.host = cell(HostColumn).toString();
    record.database = cell(DatabaseColumn).toString();
    record.user = cell(UserColumn).toString();
    record.password = cell(PasswordColumn).toString();
    record.port = cell(PortColumn).toInt();
    record.connected = cell(ConnectedColumn).toBool();
    record.options = cell(OptionsColumn).toString();
    return record;
}

void PxdConnectionDialog::applyChanges()
{
    // The widget being edited may not have reached its row yet.
    m_pMapper->submit();
    // A reference, so the inserts and removals below act directly on the window's table.
    QHash<QString, PxdSqlConnection> &table = m_pWindow->sqlConnections();
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        const PxdSqlConnection record = recordFromRow(row);
        // Replaces the record already stored under that name. If two rows share a name, the later
        // row's record is the one that stays.
        table.insert(record.name, record);
    }
    // The table still holds these records, because removing a row touched just the model.
    // Answering No therefore needs no action to keep the connection.
    for (const QString &name : qAsConst(m_removedNames)) {
        const auto answer = QMessageBox::warning(this, tr("Remove warning"),
                                                 tr("Are you sure to remove SQL connection %1?").arg(name),
                                                 QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            table.remove(name);
    }
}
