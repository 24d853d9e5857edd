/*
 * Drives the SQL connection dialog as a user would, by typing and clicking, and checks its
 * widgets, Qt's connection registry and the main window's connection table. Some tests build the
 * dialog directly on the window. Those that check what OK or Cancel does to the table go through
 * connectDB(), so the handler that works the modal dialog has to be queued with onNextModal()
 * first. init() gives each test a new window, while one database and one in-memory credential
 * store serve the whole run. Qt's connections are process-wide, so tests that try one remove it by
 * name.
 */
#include "designertestsupport.h"

#include "report/designer/pxdconnectiondialog.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbprogramsources.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QtTest>

#include <memory>

using namespace DesignerTest;

class tst_PxdConnectionDialog : public QObject
{
    Q_OBJECT

    QString m_sDatabase;
    // Installed as the current store for the whole run but owned here, so cleanupTestCase() sets
    // the current store back to null before this member is destroyed.
    ZlcMemoryCredentialStore m_store;
    std::unique_ptr<PxdMainWindow> m_pWindow;

    template <typename T>
    static T *child(QWidget *dialog, const char *name)
    {
        // Matches on type as well as name, so a widget that keeps its name but changes class also
        // gives null.
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        if (!widget)
            qWarning("no widget %s", name);
        return widget;
    }

    static PxdSqlConnection record(const QString &name, const QString &host)
    {
        PxdSqlConnection r;
        r.name = name;
        // A driver is held as its row in the driver combo; form() shows that row 2 is QMYSQL.
        r.driver = 2;
        r.host = host;
        return r;
    }

    // Types the test database's login into the dialog's widgets.
    void typeLogin(QWidget *dialog, const QString &name, const QString &password)
    {
        const TestDb::Server server = TestDb::server();
        child<QComboBox>(dialog, "comboDriver")->setCurrentIndex(2);
        // Clears first because the field may already hold text, such as the name given by Add or
        // the login from an earlier call, and keyClicks() would add to it. Typed keys also emit
        // textEdited(), which setText() does not.
        const auto type = [dialog](const char *field, const QString &text) {
            QLineEdit *edit = child<QLineEdit>(dialog, field);
            edit->clear();
            QTest::keyClicks(edit, text);
        };
        type("connName", name);
        type("host", server.host);
        type("dbname", m_sDatabase);
        type("username", QLatin1String(ZlcSecrets::kManagerAccount));
        type("password", password);
        child<QSpinBox>(dialog, "wPort")->setValue(server.port);
    }

private slots:
    void initTestCase()
    {
        registerPagrexItems();
        registerProgramDataSources();
        ZlcCredentialStore::setCurrent(&m_store);
        TESTDB_REQUIRE();
        m_sDatabase = TestDb::createDatabase();
        // When initTestCase() fails, Qt Test runs none of the test functions, so they can rely on
        // a database name being there.
        QVERIFY(!m_sDatabase.isEmpty());
    }

    void init()
    {
        // Must come before the window is built, so that its constructor cannot see settings left
        // by an earlier test.
        clearSettings();
        m_pWindow = std::make_unique<PxdMainWindow>();
    }

    void cleanup()
    {
        // The directly built dialogs are locals of the tests, so they are already gone when the
        // window they were given is destroyed.
        m_pWindow.reset();
    }

    void cleanupTestCase()
    {
        ZlcCredentialStore::setCurrent(nullptr);
    }

    void form()
    {
        // Inserted before the dialog is constructed, so that it opens with this entry as its
        // current row.
        m_pWindow->sqlConnections().insert(QStringLiteral("stock"), record(QStringLiteral("stock"), "h"));
        PxdConnectionDialog dialog(m_pWindow.get(), m_pWindow.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Database connections"));
        QVERIFY(dialog.width() >= 758 && dialog.height() >= 452);
        auto *combo = child<QComboBox>(&dialog, "comboDriver");
        // Records refer to drivers by row, so the number and order of the entries matter: a driver
        // inserted above QMYSQL would make records with driver 2 mean something else.
        QCOMPARE(combo->count(), 10);
        QCOMPARE(combo->itemText(2), QStringLiteral("QMYSQL"));
        QCOMPARE(combo->itemText(9), QStringLiteral("QSYMSQL"));
        QCOMPARE(child<QLineEdit>(&dialog, "password")->echoMode(), QLineEdit::Password);
        // Port 0 is the driver's default.
        dialog.show();
        QCOMPARE(child<QSpinBox>(&dialog, "wPort")->value(), 0);
        QCOMPARE(child<QSpinBox>(&dialog, "wPort")->text(), QStringLiteral("Default"));
        QCOMPARE(child<QLineEdit>(&dialog, "connName")->text(), QStringLiteral("stock"));
        QVERIFY(child<QLabel>(&dialog, "lblStatus")->text().contains(QStringLiteral("Disconnected")));
    }

    void addNamesRows()
    {
        // With an empty table there is no row to edit, so the group box stays disabled until Add
        // makes one. The new name is "db" plus a number that here equals the rows already present:
        // db0 for none, db2 after a and b.
        PxdConnectionDialog empty(m_pWindow.get(), m_pWindow.get());
        QVERIFY(!child<QWidget>(&empty, "gbConn")->isEnabled());
        QTest::mouseClick(child<QPushButton>(&empty, "btnAdd"), Qt::LeftButton);
        QVERIFY(child<QWidget>(&empty, "gbConn")->isEnabled());
        QCOMPARE(child<QLineEdit>(&empty, "connName")->text(), QStringLiteral("db0"));

        m_pWindow->sqlConnections().insert(QStringLiteral("a"), record(QStringLiteral("a"), "h1"));
        m_pWindow->sqlConnections().insert(QStringLiteral("b"), record(QStringLiteral("b"), "h2"));
        PxdConnectionDialog two(m_pWindow.get(), m_pWindow.get());
        QTest::mouseClick(child<QPushButton>(&two, "btnAdd"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(&two, "connName")->text(), QStringLiteral("db2"));
        auto *list = child<QListView>(&two, "listConns");
        // The rows are a, b and db2. The db0 row of the first dialog is not among them, because
        // that dialog was never accepted and so did not write to the window's table.
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("db2"));
    }

    void connectAndRefuse()
    {
        TESTDB_REQUIRE();
        PxdConnectionDialog dialog(m_pWindow.get(), m_pWindow.get());
        dialog.show();
        QTest::mouseClick(child<QPushButton>(&dialog, "btnAdd"), Qt::LeftButton);
        typeLogin(&dialog, QStringLiteral("designer_try"), QLatin1String(ZlcSecrets::kManagerPasswordDefault));
        // The button is a toggle: the first click connects, the second disconnects and drops the
        // connection, and the third is refused and has to leave it unchecked.
        auto *button = child<QPushButton>(&dialog, "btnConnect");
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());
        const QString status = child<QLabel>(&dialog, "lblStatus")->text();
        QVERIFY(status.contains(QStringLiteral("Connected")));
        QVERIFY(status.contains(QStringLiteral("#00FF00")));
        // The false argument stops database() from opening the connection itself, which would make
        // the check pass whatever the dialog did.
        QVERIFY(QSqlDatabase::database(QStringLiteral("designer_try"), false).isOpen());
        QTest::mouseClick(button, Qt::LeftButton); // off again
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("designer_try")));

        typeLogin(&dialog, QStringLiteral("designer_try"), QStringLiteral("not-the-password"));
        QString title, text;
        // Queued before the click because the error box runs its own event loop inside
        // mouseClick(), which returns only after the box is answered. By then title and text are
        // filled.
        onNextModal([&](QWidget *box) { answerBox(box, QMessageBox::Ok, &title, &text); });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Connection error"));
        QVERIFY2(text.contains(QStringLiteral("Access denied")), qPrintable(text));
        QVERIFY(!button->isChecked());
        QVERIFY(child<QLabel>(&dialog, "lblStatus")->text().contains(QStringLiteral("Disconnected")));
        QSqlDatabase::removeDatabase(QStringLiteral("designer_try"));
    }

    void missingDriver_data()
    {
        QTest::addColumn<int>("driver");
        QTest::addColumn<QString>("name");
        // Each row pairs a driver combo row with the name expected in the message. The test holds
        // only where Qt cannot load these plugins.
        QTest::newRow("QSYMSQL") << 9 << QStringLiteral("QSYMSQL");
        QTest::newRow("QODBC") << 4 << QStringLiteral("QODBC");
        QTest::newRow("QOCI") << 3 << QStringLiteral("QOCI");
    }

    void missingDriver()
    {
        QFETCH(int, driver);
        QFETCH(QString, name);
        PxdConnectionDialog dialog(m_pWindow.get(), m_pWindow.get());
        dialog.show();
        QTest::mouseClick(child<QPushButton>(&dialog, "btnAdd"), Qt::LeftButton);
        child<QComboBox>(&dialog, "comboDriver")->setCurrentIndex(driver);
        QString title, text;
        onNextModal([&](QWidget *box) { answerBox(box, QMessageBox::Ok, &title, &text); });
        QTest::mouseClick(child<QPushButton>(&dialog, "btnConnect"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Connection error"));
        QCOMPARE(text, QStringLiteral("Could not load %1 database driver.").arg(name));
        QVERIFY(!child<QPushButton>(&dialog, "btnConnect")->isChecked());
        // The table was empty, so Add named the row db0, and the attempt was made under that name.
        QSqlDatabase::removeDatabase(QStringLiteral("db0"));
    }

    void removalConfirmedOnOk_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Yes removes") << int(QMessageBox::Yes) << false;
        QTest::newRow("No keeps") << int(QMessageBox::No) << true;
    }

    void removalConfirmedOnOk()
    {
        QFETCH(int, answer);
        QFETCH(bool, kept);
        m_pWindow->sqlConnections().insert(QStringLiteral("alpha"), record(QStringLiteral("alpha"), "h1"));
        m_pWindow->sqlConnections().insert(QStringLiteral("beta"), record(QStringLiteral("beta"), "h2"));
        QString question, boxTitle;
        bool askedBeforeOk = false;
        // The handlers nest. The outer one works the dialog opened by connectDB(); the inner one
        // is queued just before OK is clicked, so that it meets the warning box and not the
        // dialog. The locals captured by reference outlive both, since both run inside
        // connectDB().
        onNextModal([&](QWidget *modal) {
            auto *list = child<QListView>(modal, "listConns");
            list->setCurrentIndex(list->model()->index(0, 0)); // rows are sorted: alpha first
            QTest::mouseClick(child<QPushButton>(modal, "btnRemove"), Qt::LeftButton);
            // Remove takes the row out of the list at once, from two rows to one, without asking.
            // A question box would now be the active modal widget in place of the dialog.
            askedBeforeOk = QApplication::activeModalWidget() != modal;
            QCOMPARE(list->model()->rowCount(), 1);
            onNextModal([&](QWidget *box) {
                answerBox(box, QMessageBox::StandardButton(answer), &boxTitle, &question);
            });
            QTest::mouseClick(modal->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        m_pWindow->connectDB();
        QVERIFY(!askedBeforeOk);
        QCOMPARE(boxTitle, QStringLiteral("Remove warning"));
        QCOMPARE(question, QStringLiteral("Are you sure to remove SQL connection alpha?"));
        // Only the answer given after OK decides: Yes deletes alpha from the table, No leaves it
        // there although its row had gone from the list.
        QCOMPARE(m_pWindow->sqlConnections().contains(QStringLiteral("alpha")), kept);
        QVERIFY(m_pWindow->sqlConnections().contains(QStringLiteral("beta")));
    }

    void editAndRenameOnOk()
    {
        m_pWindow->sqlConnections().insert(QStringLiteral("alpha"), record(QStringLiteral("alpha"), "h1"));
        onNextModal([](QWidget *modal) {
            QLineEdit *host = child<QLineEdit>(modal, "host");
            host->clear();
            QTest::keyClicks(host, QStringLiteral("db.example"));
            QLineEdit *name = child<QLineEdit>(modal, "connName");
            name->clear();
            QTest::keyClicks(name, QStringLiteral("renamed"));
            child<QSpinBox>(modal, "wPort")->setValue(3310);
            QTest::mouseClick(modal->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        m_pWindow->connectDB();
        const auto &table = m_pWindow->sqlConnections();
        QVERIFY(table.contains(QStringLiteral("alpha"))); // a renamed entry keeps the old one
        QCOMPARE(table.value(QStringLiteral("renamed")).host, QStringLiteral("db.example"));
        QCOMPARE(table.value(QStringLiteral("renamed")).port, 3310);
        // The handler never touches the driver combo, so the 2 shows that fields left alone are
        // carried over from alpha to the renamed entry.
        QCOMPARE(table.value(QStringLiteral("renamed")).driver, 2);
    }

    void cancelLeavesTheTable()
    {
        TESTDB_REQUIRE();
        m_pWindow->sqlConnections().insert(QStringLiteral("alpha"), record(QStringLiteral("alpha"), "h1"));
        // Makes three kinds of change before Cancel: a row removed, a row added and a connection
        // opened. No handler for a warning box is queued, as the removal question belongs to OK.
        onNextModal([this](QWidget *modal) {
            QTest::mouseClick(child<QPushButton>(modal, "btnRemove"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(modal, "btnAdd"), Qt::LeftButton);
            typeLogin(modal, QStringLiteral("designer_kept"), QLatin1String(ZlcSecrets::kManagerPasswordDefault));
            QTest::mouseClick(child<QPushButton>(modal, "btnConnect"), Qt::LeftButton);
            QTest::mouseClick(modal->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        });
        m_pWindow->connectDB();
        QCOMPARE(m_pWindow->sqlConnections().keys(), QStringList{QStringLiteral("alpha")});
        QCOMPARE(m_pWindow->sqlConnections().value(QStringLiteral("alpha")).host, QStringLiteral("h1"));
        // Cancel drops the table changes but not the live connection, which stays open in Qt's
        // registry under the typed name until it is removed here.
        QVERIFY(QSqlDatabase::database(QStringLiteral("designer_kept"), false).isOpen());
        QSqlDatabase::removeDatabase(QStringLiteral("designer_kept"));
    }
};

QTEST_MAIN(tst_PxdConnectionDialog)
#include "tst_pxdconnectiondialog.moc"
