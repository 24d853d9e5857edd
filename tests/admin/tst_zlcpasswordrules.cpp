// The password rules over the real parameter rows and users: the minimum
// length, quick login, passwords in use, and failing reads that never block.
#include "admin/zlcpasswordrules.h"

#include "admin/usersadminfixture.h"

#include <QtTest>

// The rules are plain calls without a dialog. They read the tables anew each time, so a test can
// change a row or move a table between two calls and see the effect at once.
class tst_ZlcPasswordRules : public QObject, public UsersAdminFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!openUsersDatabase(this))
            QSKIP("no test database server (run the test through ctest)");
        // Sites without the unique key may hold a parameter twice.
        QVERIFY(TestDb::rootExec(QStringLiteral("ALTER TABLE Clients_Params DROP INDEX ux_params_name"), m_sDatabase));
    }
    void init() { QVERIFY(resetRows()); }
    // Normally neither table is away, and IF EXISTS turns both statements into nothing. The tables
    // must be back before the next init() fills their rows.
    void cleanup()
    {
        // A failed check must not leave the tables away for the next test.
        exec(QStringLiteral("RENAME TABLE IF EXISTS Params_Away TO Clients_Params"));
        exec(QStringLiteral("RENAME TABLE IF EXISTS Users_Away TO Users"));
    }
    void cleanupTestCase() { TestDb::close(m_pGlobal->connectionName()); }

    // In every row, taken is true just when quick and inUse are both true. A password somebody
    // else has is thus a fact of its own, and it refuses the password only while quick login is
    // on.
    void rules_data()
    {
        QTest::addColumn<QStringList>("minimumRows"); // Data of the MinPwdLength rows, in ID order
        QTest::addColumn<QString>("quickLogin");      // Data of QuickLogin; "-" for no row
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QString>("lengthMessage");
        QTest::addColumn<bool>("bannedWord");
        QTest::addColumn<bool>("quick");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("taken");

        // An empty message means that the length is accepted.
        const QString none;
        const QString four = QStringLiteral("The password must be at least 4 characters long");
        // "abc" cannot be read as a number and counts as 0, so even the two characters of "ab"
        // pass.
        QTest::newRow("no number, no minimum") << QStringList{"abc"} << "0" << "ab" << "clerk" << 0 << none << false
                                               << false << false << false;
        QTest::newRow("no row, no minimum") << QStringList{} << "0" << "ab" << "clerk" << 0 << none << false << false
                                            << false << false;
        // The rows hold 9 and then 4, and the minimum is 4. The four characters of "abcd"
        // therefore pass, while the first row would have refused them.
        QTest::newRow("the last row wins") << QStringList{"9", "4"} << "0" << "abcd" << "clerk" << 4 << none
                                           << false << false << false << false;
        // The text has six characters but only two once the outer spaces are cut off, which is
        // below 4.
        QTest::newRow("outer spaces do not count")
            << QStringList{"4"} << "0" << "  ab  " << "clerk" << 4 << four << false << false << false << false;
        // Cutting the outer spaces leaves "a  b", four characters with the two inner spaces, which
        // just meets the minimum.
        QTest::newRow("inner spaces count") << QStringList{"4"} << "0" << " a  b " << "clerk" << 4 << none << false
                                            << false << false << false;
        // The word is found inside a longer text and whatever the case of its letters.
        QTest::newRow("the word in mixed case") << QStringList{"0"} << "0" << "xMaNaGeRx" << "clerk" << 0 << none
                                                << true << false << false << false;
        QTest::newRow("the word in capitals") << QStringList{"0"} << "0" << "MANAGER" << "clerk" << 0 << none
                                              << true << false << false << false;
        // Only the plain spelling is looked for: a 4 in place of the a is not recognised.
        QTest::newRow("a digit for a letter") << QStringList{"0"} << "0" << "m4nager" << "clerk" << 0 << none
                                              << false << false << false << false;
        QTest::newRow("quick login off: shared passwords")
            << QStringList{"0"} << "0" << "chief-pw1" << "clerk" << 0 << none << false << false << true << false;
        QTest::newRow("quick login on: another user's password")
            << QStringList{"0"} << "1" << "chief-pw1" << "clerk" << 0 << none << false << true << true << true;
        // The named user is left out of the search, so keeping one's own password never counts as
        // in use.
        QTest::newRow("quick login on: one's own password")
            << QStringList{"0"} << "1" << "clerk-pw1" << "clerk" << 0 << none << false << true << false << false;
        QTest::newRow("quick login on: a fresh password")
            << QStringList{"0"} << "1" << "fresh-pw1" << "clerk" << 0 << none << false << true << false << false;
        // Only 1 switches quick login on. A 2 counts as off and not as any number other than 0.
        QTest::newRow("quick login 2 is off")
            << QStringList{"0"} << "2" << "chief-pw1" << "clerk" << 0 << none << false << false << true << false;
        QTest::newRow("no quick login row")
            << QStringList{"0"} << "-" << "chief-pw1" << "clerk" << 0 << none << false << false << true << false;
    }
    void rules()
    {
        TESTDB_REQUIRE();
        QFETCH(QStringList, minimumRows);
        QFETCH(QString, quickLogin);
        QFETCH(QString, password);
        QFETCH(QString, user);
        QFETCH(int, minimum);
        QFETCH(QString, lengthMessage);
        QFETCH(bool, bannedWord);
        QFETCH(bool, quick);
        QFETCH(bool, inUse);
        QFETCH(bool, taken);
        // Starts from an empty table, so that the cases without a row really have none.
        QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Params")));
        // Inserted one after the other, so the list order becomes the ID order on which the rule
        // for double rows depends.
        for (const QString &sData : minimumRows)
            QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Params (Name, Data) VALUES ('MinPwdLength', ?)"),
                         {sData}));
        if (quickLogin != QLatin1String("-"))
            QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Params (Name, Data) VALUES ('QuickLogin', ?)"),
                         {quickLogin}));

        QCOMPARE(minPasswordLength(), minimum);
        QCOMPARE(passwordLengthMessage(password), lengthMessage);
        QCOMPARE(passwordHasBannedWord(password), bannedWord);
        QCOMPARE(quickLoginEnabled(), quick);
        QCOMPARE(passwordInUse(password, user), inUse);
        QCOMPARE(passwordTakenByOther(password, user), taken);
    }

    // A failing read gives no minimum, quick login off and "not in use".
    void failingReadsNeverBlock()
    {
        TESTDB_REQUIRE();
        // The starting values are the opposite of what failing reads give: a minimum of 30 and a
        // password that is taken. Each later answer can then only come from the failure.
        QVERIFY(setParameter(QStringLiteral("MinPwdLength"), QStringLiteral("30")));
        QVERIFY(setParameter(QStringLiteral("QuickLogin"), QStringLiteral("1")));
        QVERIFY(passwordTakenByOther(QStringLiteral("chief-pw1"), QStringLiteral("clerk")));
        // Users goes first, while the parameters can still be read. Quick login stays on, so the
        // "not in use" that follows is due to the failed read of the users.
        QVERIFY(exec(QStringLiteral("RENAME TABLE Users TO Users_Away")));
        QVERIFY(quickLoginEnabled());
        QVERIFY(!passwordInUse(QStringLiteral("chief-pw1"), QStringLiteral("clerk")));
        QVERIFY(!passwordTakenByOther(QStringLiteral("chief-pw1"), QStringLiteral("clerk")));
        // Now the parameters cannot be read either: the minimum drops from 30 to 0, and a single
        // character is long enough.
        QVERIFY(exec(QStringLiteral("RENAME TABLE Clients_Params TO Params_Away")));
        QCOMPARE(minPasswordLength(), 0);
        QCOMPARE(passwordLengthMessage(QStringLiteral("a")), QString());
        QVERIFY(!quickLoginEnabled());
    }
};

QTEST_MAIN(tst_ZlcPasswordRules)
#include "tst_zlcpasswordrules.moc"
