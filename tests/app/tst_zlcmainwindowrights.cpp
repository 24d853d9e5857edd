/*
 * Checks which menu actions a user can use in the main window before login, after login and after
 * logout. The test database gets three owners and six users of kinds 0 to 2, and each row of the
 * rights table logs one of them in under its own custom-fields type, agent log table and server
 * capability. The resulting actions are compared with a list built from what everyone has, what
 * each login adds and the row's extras. The later tests leave the menus aside and ask ZlcMenuSet
 * directly whether a user's owner list covers the rows of Lots_Owners.
 */
#include "support/mainwindowfixture.h"

#include "app/zlcmenuset.h"
#include "core/userentry.h"
#include "core/zlcusers.h"

#include <QtTest>

using namespace MainWindowFixture;

namespace {

// Every action of the menus in menu order; the expected lists are this
// order filtered, so that a wrong order shows as well as a wrong set.
const QStringList kMenuOrder = {
    QStringLiteral("Log&out"), QStringLiteral("&Exit"), QStringLiteral("Lots And Units"),
    QStringLiteral("Selected Units"), QStringLiteral("Erasable devices"), QStringLiteral("Packages"),
    QStringLiteral("Detached devices"), QStringLiteral("Run export"), QStringLiteral("&Configuration"),
    QStringLiteral("Change Password"), QStringLiteral("Report designer"), QStringLiteral("Export designer"),
    QStringLiteral("Import Formats"), QStringLiteral("Export Formats"), QStringLiteral("Edit Pictures"),
    QStringLiteral("Server console"), QStringLiteral("Sorvel monitoring"), QStringLiteral("Users"),
    QStringLiteral("Owners"), QStringLiteral("&Tables"), QStringLiteral("&Custom fields"),
    QStringLiteral("&Parameters"), QStringLiteral("Software updates"), QStringLiteral("Install plugins"),
    QStringLiteral("&About"), QStringLiteral("About &Qt"), QStringLiteral("About &Plugins")};

// Expected in two situations: before a login and again after a logout. An unknown user stays at
// this list as well.
const QStringList kBeforeLogin = {QStringLiteral("&Exit"), QStringLiteral("&About"), QStringLiteral("About &Qt"),
                                  QStringLiteral("About &Plugins")};

// Added to kBeforeLogin for each row of rights(), whatever the user's kind; what depends on the
// kind goes into the row's extras.
const QStringList kEveryUser = {QStringLiteral("Log&out"), QStringLiteral("Lots And Units"),
                                QStringLiteral("Selected Units"), QStringLiteral("Erasable devices"),
                                QStringLiteral("Run export"), QStringLiteral("&Configuration"),
                                QStringLiteral("Change Password"), QStringLiteral("Software updates")};

// Sorts by walking kMenuOrder, so callers can join lists in any order and a text given twice comes
// out once. A text that kMenuOrder lacks drops out of the result, so a new menu action has to be
// entered there first.
QStringList inMenuOrder(const QStringList &texts)
{
    QStringList ordered;
    for (const QString &text : kMenuOrder) {
        if (texts.contains(text))
            ordered << text;
    }
    return ordered;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and this class relies on it: rights()
// needs the three owners from initTestCase(), which seesAllOwners() later deletes and replaces.
class tst_ZlcMainWindowRights : public QObject
{
    Q_OBJECT
private:
    QString m_sDatabase;

    void setCustomFields(const QString &sType)
    {
        // The row of the previous data set goes first, so that at most one CustomFields row
        // exists. sType is put into the SQL as a bare number, and an empty one leaves the table
        // without the row.
        exec(m_sDatabase, QStringLiteral("DELETE FROM Clients_Params WHERE Name = 'CustomFields'"));
        if (!sType.isEmpty())
            QVERIFY(exec(m_sDatabase, QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data) VALUES "
                                                     "('CustomFields', %1, '')").arg(sType)));
    }

    void setAgentLog(bool bPresent)
    {
        // Dropping first makes the result independent of the row that ran before; the script then
        // creates the table anew.
        exec(m_sDatabase, QStringLiteral("DROP TABLE IF EXISTS Cust_UVKLog"));
        if (bPresent)
            QVERIFY(TestDb::rootRunFile(QStringLiteral("db/agentlog.sql"), m_sDatabase));
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Users; DELETE FROM Lots_Owners;"
                                                 "INSERT INTO Lots_Owners (ID, Name) VALUES (3, 'A'), (5, 'B'), (7, 'C');")));
        // The arguments are name, kind, owner list and, where given, the agent right. Within each
        // kind the two users differ in owner list and agent right, so the rows can tell these
        // apart from the kind.
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0"), true));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("manager"), 0, QString()));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("admin"), 1, QStringLiteral("3,5,7"), true));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("admin2"), 1, QStringLiteral("3,5")));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("clerk"), 2, QStringLiteral("3,5"), true));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("clerk2"), 2, QString()));
    }

    // Runs after each data row as well, so the next login starts without the shared connection of
    // the last one.
    void cleanup()
    {
        TestDb::close(TestDb::sharedConnection());
    }

    void beforeLoginOnlyExitAndAbout()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QCOMPARE(usableActions(menuBar), kBeforeLogin);
        QVERIFY(!action(menuBar, "act_CustFields")->isVisible());
    }

    void unknownUserKeepsTheLock()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        // The fixture's login() succeeds even for a name that is not in Users; what shows the
        // missing user is that the menus stay as they were.
        QVERIFY(login(window, m_sDatabase, QStringLiteral("ghost")));
        QCOMPARE(usableActions(menuBar), kBeforeLogin);
    }

    // The columns vary independently. Custom fields show for type 1 but not for 0, 2 or a missing
    // row; detached devices come with capability 2 and 3 but not with 0 and 1; Sorvel monitoring
    // takes both the agent right and the log table.
    void rights_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("customFieldsType"); // empty: no row
        QTest::addColumn<bool>("agentLog");
        QTest::addColumn<int>("capability");
        QTest::addColumn<QStringList>("extras");
        QTest::addColumn<bool>("customFieldsShown");

        const QStringList designers = {QStringLiteral("Report designer"), QStringLiteral("Export designer"),
                                       QStringLiteral("Import Formats"), QStringLiteral("Export Formats"),
                                       QStringLiteral("Edit Pictures")};
        const QStringList master = {QStringLiteral("Users"), QStringLiteral("Owners"), QStringLiteral("&Tables"),
                                    QStringLiteral("&Parameters"), QStringLiteral("Install plugins")};
        const QString packages = QStringLiteral("Packages");
        const QString detached = QStringLiteral("Detached devices");
        const QString sorvel = QStringLiteral("Sorvel monitoring");
        const QString custom = QStringLiteral("&Custom fields");

        QTest::newRow("kind 0, all on") << "boss" << "1" << true << 2
                                        << (QStringList{packages, detached, sorvel, custom} + designers + master)
                                        << true;
        QTest::newRow("kind 0, all off") << "boss" << "" << false << 0
                                         << (QStringList{packages} + designers + master) << false;
        QTest::newRow("manager, no owners") << "manager" << "0" << true << 1
                                            << (QStringList{packages} + designers + master) << false;
        // "admin" holds 3,5,7, which is each owner in the table, and so gets Packages. "admin2" in
        // the next row holds only 3,5 and does not.
        QTest::newRow("kind 1 owning all") << "admin" << "" << false << 1 << (QStringList{packages} + designers)
                                           << false;
        // Shown and usable are separate here: type 1 makes the custom fields action visible to
        // kind 1, yet it is missing from the extras because only kind 0 can use it.
        QTest::newRow("kind 1, custom fields on") << "admin2" << "1" << true << 2
                                                  << (QStringList{detached} + designers) << true;
        QTest::newRow("kind 2 with agent right") << "clerk" << "1" << true << 0 << QStringList{sorvel} << true;
        QTest::newRow("kind 2 without agent table") << "clerk" << "" << false << 3 << QStringList{detached}
                                                    << false;
        QTest::newRow("kind 2, nothing") << "clerk2" << "2" << true << 1 << QStringList() << false;
    }

    void rights()
    {
        QFETCH(QString, user);
        QFETCH(QString, customFieldsType);
        QFETCH(bool, agentLog);
        QFETCH(int, capability);
        QFETCH(QStringList, extras);
        QFETCH(bool, customFieldsShown);
        setCustomFields(customFieldsType);
        setAgentLog(agentLog);

        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        // Has to be in place before login(), because the actions are compared right after it.
        ZlcGlobal::instance()->setServerCapability(capability);
        QVERIFY(login(window, m_sDatabase, user));
        QCOMPARE(usableActions(menuBar), inMenuOrder(kBeforeLogin + kEveryUser + extras));
        QCOMPARE(action(menuBar, "act_CustFields")->isVisible(), customFieldsShown);
        // The server link alone switches the console on.
        QVERIFY(!action(menuBar, "act_Server")->isEnabled());

        // Logging out locks the menus again.
        window.OnViewLogin();
        QCOMPARE(usableActions(menuBar), kBeforeLogin);
    }

    void seesAllOwners_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("owners"); // rows of Lots_Owners
        QTest::addColumn<bool>("expected");
        QTest::newRow("manager, empty list") << "manager" << "3,5,7" << true;
        QTest::newRow("3,5 against 3,5,7") << "admin2" << "3,5,7" << false;
        QTest::newRow("3,5,7 against 3,5,7") << "admin" << "3,5,7" << true;
        QTest::newRow("0 first") << "boss" << "3,5,7" << true;
        // An empty owner list means different things by kind: "manager" of kind 0 sees all owners
        // with it, while "clerk2" of kind 2 sees all only when the table has no rows, as in the
        // next row.
        QTest::newRow("empty list against rows") << "clerk2" << "3" << false;
        QTest::newRow("no owners at all") << "clerk2" << "" << true;
        // Owners the user has beyond the table do no harm: 3,5 covers the single row 5.
        QTest::newRow("3,5 against 5") << "clerk" << "5" << true;
    }

    void seesAllOwners()
    {
        QFETCH(QString, user);
        QFETCH(QString, owners);
        QFETCH(bool, expected);
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Lots_Owners")));
        // SkipEmptyParts turns the empty string of "no owners at all" into no pass of the loop
        // instead of one insert with an empty ID.
        for (const QString &id : owners.split(QLatin1Char(','), Qt::SkipEmptyParts))
            QVERIFY(exec(m_sDatabase, QStringLiteral("INSERT INTO Lots_Owners (ID, Name) VALUES (%1, 'O%1')").arg(id)));
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        // No login takes place here; the shared connection is opened directly so that the users
        // can be loaded.
        QVERIFY(openShared(m_sDatabase));
        ZlcUsers users;
        QVERIFY(users.load());
        QCOMPARE(ZlcMenuSet::userSeesAllOwners(users.user(user)), expected);
    }

    void unreadableOwnersGrantNothing()
    {
        // The table is emptied before it is renamed away. "clerk2" would see all owners of an
        // empty table, so a false result can only come from the table being unreadable.
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Lots_Owners; RENAME TABLE Lots_Owners TO Lots_Owners_gone")));
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(openShared(m_sDatabase));
        ZlcUsers users;
        QVERIFY(users.load());
        const bool seen = ZlcMenuSet::userSeesAllOwners(users.user(QStringLiteral("clerk2")));
        // The table gets its name back before the result is checked, because a failing QVERIFY
        // leaves the function at once.
        QVERIFY(exec(m_sDatabase, QStringLiteral("RENAME TABLE Lots_Owners_gone TO Lots_Owners")));
        QVERIFY(!seen);
        // "manager" and the "0" list need no look-up.
        QVERIFY(ZlcMenuSet::userSeesAllOwners(users.user(QStringLiteral("manager"))));
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included below it.
QTEST_MAIN(tst_ZlcMainWindowRights)
#include "tst_zlcmainwindowrights.moc"
