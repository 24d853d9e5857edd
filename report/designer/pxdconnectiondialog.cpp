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

PxdConnectionDialog::PxdConnectionDialog(PxdMainWindow *window, QWidget *parent)
    : QDialog(parent), m_pWindow(window)
{
    setupForm();
    m_pLblStatus->setText(disconnectedText());

    const QHash<QString, PxdSqlConnection> &table = m_pWindow->sqlConnections();
    m_pModel = new QStandardItemModel(table.size(), ColumnCount, this);
    int row = 0;
    for (const PxdSqlConnection &record : table)
        fillRow(record, row++, false);
    m_pModel->sort(NameColumn, Qt::AscendingOrder);

    m_pListConns->setModel(m_pModel);
    m_pListConns->setModelColumn(NameColumn);
    m_pMapper = new QDataWidgetMapper(this);
    m_pMapper->setModel(m_pModel);
    m_pMapper->setItemDelegate(new PxdConnectionItemDelegate(this));
    m_pMapper->addMapping(m_pConnName, NameColumn);
    m_pMapper->addMapping(m_pComboDriver, DriverColumn);
    m_pMapper->addMapping(m_pHost, HostColumn);
    m_pMapper->addMapping(m_pUserName, UserColumn);
    m_pMapper->addMapping(m_pPassword, PasswordColumn);
    m_pMapper->addMapping(m_pDbName, DatabaseColumn);
    m_pMapper->addMapping(m_pPort, PortColumn);
    m_pMapper->addMapping(m_pBtnConnect, ConnectedColumn, "checked");
    m_pMapper->addMapping(m_pOptions, OptionsColumn);

    connect(m_pListConns->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PxdConnectionDialog::slotItemChanged);
    connect(m_pBtnAdd, &QPushButton::clicked, this, &PxdConnectionDialog::add);
    connect(m_pBtnRemove, &QPushButton::clicked, this, &PxdConnectionDialog::remove);
    connect(m_pBtnConnect, &QPushButton::clicked, this, &PxdConnectionDialog::connectDB);

    m_pMapper->toFirst();
    if (m_pModel->rowCount() > 0)
        m_pListConns->setCurrentIndex(m_pModel->index(0, NameColumn));
    m_pGbConn->setEnabled(m_pModel->rowCount() > 0);

    PxdFormGeometry::keep(this, m_pSplitter, objectName());
}

void PxdConnectionDialog::setupForm()
{
    setObjectName(QStringLiteral("PxdSqlConnectionDialogUI"));
    setWindowTitle(tr("Database connections"));
    resize(758, 452);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pSplitter->setObjectName(QStringLiteral("splitter"));
    m_pSplitter->addWidget(createListSide());
    m_pSplitter->addWidget(createPropertiesSide());
    layout->addWidget(m_pSplitter);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_pButtonBox);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QWidget *order[] = {m_pListConns, m_pBtnAdd, m_pBtnRemove, m_pComboDriver, m_pConnName, m_pHost, m_pDbName,
                        m_pUserName, m_pPassword, m_pPort, m_pOptions, m_pBtnConnect, m_pButtonBox};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QWidget *PxdConnectionDialog::createListSide()
{
    auto *box = new QGroupBox(tr("Connections"), this);
    box->setObjectName(QStringLiteral("groupBox"));
    auto *layout = new QVBoxLayout(box);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_pListConns = new QListView(box);
    m_pListConns->setObjectName(QStringLiteral("listConns"));
    layout->addWidget(m_pListConns);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("layBtn"));
    m_pBtnAdd = new QPushButton(pxdIcon("add"), tr("Add"), box);
    m_pBtnAdd->setObjectName(QStringLiteral("btnAdd"));
    m_pBtnRemove = new QPushButton(pxdIcon("delete"), tr("Remove"), box);
    m_pBtnRemove->setObjectName(QStringLiteral("btnRemove"));
    buttons->addWidget(m_pBtnAdd);
    buttons->addWidget(m_pBtnRemove);
    buttons->addStretch();
    layout->addLayout(buttons);
    return box;
}

QWidget *PxdConnectionDialog::createPropertiesSide()
{
    m_pGbConn = new QGroupBox(tr("Connection properties"), this);
    m_pGbConn->setObjectName(QStringLiteral("gbConn"));
    auto *form = new QFormLayout(m_pGbConn);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_pComboDriver = new QComboBox(m_pGbConn);
    m_pComboDriver->setObjectName(QStringLiteral("comboDriver"));
    for (int i = 0; i < PxdSqlConnection::kDriverCount; ++i)
        m_pComboDriver->addItem(PxdSqlConnection::driverName(i));
    m_pConnName = lineEdit("connName", m_pGbConn);
    m_pHost = lineEdit("host", m_pGbConn);
    m_pDbName = lineEdit("dbname", m_pGbConn);
    m_pUserName = lineEdit("username", m_pGbConn);
    m_pPassword = lineEdit("password", m_pGbConn);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pPort = new QSpinBox(m_pGbConn);
    m_pPort->setObjectName(QStringLiteral("wPort"));
    m_pPort->setRange(0, kMaxPort);
    m_pPort->setSpecialValueText(tr("Default"));
    m_pOptions = lineEdit("options", m_pGbConn);
    m_pLblStatus = new QLabel(m_pGbConn);
    m_pLblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_pBtnConnect = new QPushButton(pxdIcon("database_connected"), tr("Connect"), m_pGbConn);
    m_pBtnConnect->setObjectName(QStringLiteral("btnConnect"));
    m_pBtnConnect->setCheckable(true);
    m_pBtnConnect->setAutoDefault(false);

    form->addRow(formLabel("label_2", tr("Database driver"), m_pGbConn), m_pComboDriver);
    form->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    form->addRow(formLabel("label_10", tr("Connection name"), m_pGbConn), m_pConnName);
    form->addRow(formLabel("label_4", tr("Host name (IP address)"), m_pGbConn), m_pHost);
    form->addRow(formLabel("label_3", tr("Database name"), m_pGbConn), m_pDbName);
    form->addRow(formLabel("label_5", tr("Username"), m_pGbConn), m_pUserName);
    form->addRow(formLabel("label_6", tr("Password"), m_pGbConn), m_pPassword);
    form->addRow(formLabel("label_7", tr("Port"), m_pGbConn), m_pPort);
    form->addRow(formLabel("label", tr("Options"), m_pGbConn), m_pOptions);
    form->addRow(formLabel("label_8", tr("Status"), m_pGbConn), m_pLblStatus);
    form->addRow(QString(), m_pBtnConnect);
    form->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return m_pGbConn;
}

QString PxdConnectionDialog::connectedText()
{
    return QStringLiteral("<font color=\"#00FF00\">%1</font>").arg(tr("Connected"));
}

QString PxdConnectionDialog::disconnectedText()
{
    return QStringLiteral("<font color=\"#FF0000\">%1</font>").arg(tr("Disconnected"));
}

void PxdConnectionDialog::fillRow(const PxdSqlConnection &record, int row, bool newRecord)
{
    const QVariant values[ColumnCount] = {record.name,     record.driver,   record.host, record.user,
                                          record.password, record.database, record.port, record.connected,
                                          newRecord,       record.options};
    for (int column = 0; column < ColumnCount; ++column)
        m_pModel->setData(m_pModel->index(row, column), values[column], Qt::EditRole);
}

void PxdConnectionDialog::add()
{
    const int row = m_pModel->rowCount();
    m_pModel->insertRow(row);
    PxdSqlConnection record;
    record.name = tr("db%1").arg(row);
    fillRow(record, row, true);
    m_pGbConn->setEnabled(true);
    m_pListConns->setCurrentIndex(m_pModel->index(row, NameColumn));
    m_pMapper->setCurrentIndex(row);
    m_pComboDriver->setFocus();
}

void PxdConnectionDialog::remove()
{
    const int row = m_pMapper->currentIndex();
    if (m_pModel->rowCount() == 0 || row < 0)
        return;
    if (!m_pModel->index(row, NewRecordColumn).data().toBool())
        m_removedNames << m_pModel->index(row, NameColumn).data().toString();
    m_pModel->removeRow(row);
    m_pGbConn->setEnabled(m_pModel->rowCount() > 0);
}

void PxdConnectionDialog::slotItemChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    m_pMapper->setCurrentModelIndex(current);
    m_pLblStatus->setText(m_pBtnConnect->isChecked() ? connectedText() : disconnectedText());
}

PxdSqlConnection PxdConnectionDialog::recordFromWidgets() const
{
    PxdSqlConnection record;
    record.name = m_pConnName->text();
    record.driver = m_pComboDriver->currentIndex();
    record.host = m_pHost->text();
    record.database = m_pDbName->text();
    record.user = m_pUserName->text();
    record.password = m_pPassword->text();
    record.port = m_pPort->value();
    record.options = m_pOptions->text();
    return record;
}

bool PxdConnectionDialog::connectDB(bool on)
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const PxdSqlConnection record = recordFromWidgets();
    if (!on) {
        QSqlDatabase::removeDatabase(record.name);
        m_pLblStatus->setText(disconnectedText());
        QApplication::restoreOverrideCursor();
        return true;
    }
    QString error;
    if (openSqlConnection(record, &error)) {
        m_pLblStatus->setText(connectedText());
        QApplication::restoreOverrideCursor();
        return true;
    }
    m_pBtnConnect->setChecked(false);
    m_pLblStatus->setText(disconnectedText());
    QApplication::restoreOverrideCursor();
    QMessageBox::warning(this, tr("Connection error"), error, QMessageBox::Ok);
    return false;
}

bool PxdConnectionDialog::openSqlConnection(const PxdSqlConnection &record, QString *error)
{
    if (QSqlDatabase::contains(record.name))
        QSqlDatabase::removeDatabase(record.name);
    const QString driver = PxdSqlConnection::driverName(record.driver);
    bool opened = false;
    QString text;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, record.name);
        if (!db.isValid()) {
            text = tr("Could not load %1 database driver.").arg(driver);
        } else {
            db.setHostName(record.host);
            db.setDatabaseName(record.database);
            db.setUserName(record.user);
            db.setPassword(record.password);
            if (record.port != 0)
                db.setPort(record.port);
            if (!record.options.isEmpty())
                db.setConnectOptions(record.options);
            opened = db.open();
            if (!opened)
                text = db.lastError().databaseText();
        }
    }
    if (error)
        *error = text;
    return opened;
}

bool PxdConnectionDialog::closeSqlConnection(const QString &name)
{
    QSqlDatabase::removeDatabase(name);
    return true;
}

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
    QHash<QString, PxdSqlConnection> &table = m_pWindow->sqlConnections();
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        const PxdSqlConnection record = recordFromRow(row);
        table.insert(record.name, record);
    }
    for (const QString &name : qAsConst(m_removedNames)) {
        const auto answer = QMessageBox::warning(this, tr("Remove warning"),
                                                 tr("Are you sure to remove SQL connection %1?").arg(name),
                                                 QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            table.remove(name);
    }
}
