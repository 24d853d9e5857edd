/*
 * Checks how users, their rights and their password hashes are stored, and when the password of
 * the user "manager" is carried over to the MySQL account of that name. ZlcUsers writes straight
 * to the Users table and leaves its loaded list alone, so the tests read rows back with row() and
 * call load() before they look at entries. init() empties the table and sets the server capability
 * to 0; the manager tests raise it themselves. Those that may alter the account put it back before
 * the first check on the outcome, since a failing check ends the test.
 */
#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"

#include "support/testdb.h"
#include "support/usersdb.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// The hexadecimal text of 32-bit big-endian fields, built by hand.
QString record(const QList<quint32> &fields)
{
    // Each field takes eight lower-case digits, so {0, 2} becomes 0000000000000002. The packing
    // code under test isn't used, so an error in it can't cancel itself out.
    QString text;
    for (const quint32 field : fields)
        text += QString::asprintf("%08x", field);
    return text;
}

// One digit per right, in the order in which packRights takes them: 1010000 means the right to
// create lots and to edit lots.
QString rightsOf(const UserEntry *e)
{
    QString text;
    for (const bool right : {e->canCreateLots(), e->canCreateUnits(), e->canEditLots(), e->canEditUnits(),
                             e->canUploadLots(), e->canViewServerConsole(), e->canViewAgentMonitoring()})
        text += right ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

} // namespace

class tst_ZlcUsers : public QObject
{
    Q_OBJECT
private:
    ZlcGlobal *m_pGlobal = nullptr;
    QString m_sDatabase;

    // The false keeps Qt from opening the connection on its own; the caller gets it in the state
    // it is in.
    QSqlDatabase db() const { return QSqlDatabase::database(m_pGlobal->connectionName(), false); }

    // The tests address the values by position: 1 is the password hash, 2 the rights record, 3 the
    // name, 8 the creation time. An unknown user, like a failing statement, gives an empty list.
    QStringList row(const QString &sUserName) const
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT UserName, Password, `Type`, Name, Email, Owners, Formats, Luid, "
                                 "Created FROM Users WHERE UserName = :u"));
        q.bindValue(QStringLiteral(":u"), sUserName);
        QStringList values;
        if (q.exec() && q.next()) {
            for (int i = 0; i < 9; ++i)
                values << q.value(i).toString();
        }
        return values;
    }

    bool exec(const QString &sSql) const
    {
        QSqlQuery q(db());
        return q.exec(sSql);
    }

    // The names carry surplus blanks to be tidied, and the seven rights alternate, so two
    // neighbours swapped on the way to the table would show.
    bool addAnn(ZlcUsers &users, QString &error)
    {
        return users.addUser(QStringLiteral("  Ann   Lee "), QStringLiteral("pw-1"), 1,
                             QStringLiteral(" Ann  Marie   Lee"), QStringLiteral("ann@example.com"),
                             QStringLiteral("1,,3"), QString(), 0,
                             QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)), true, false, true, false, true,
                             false, true, error);
    }

    // The last flag asks for the password to be changed along with the other fields.
    bool updateManager(ZlcUsers &users, const QString &sPassword, QString &error)
    {
        return users.updateUser(QStringLiteral("manager"), sPassword, 0, QStringLiteral("The Manager"),
                                QString(), QString(), QStringLiteral("0"), 0, QDateTime::currentDateTime(),
                                true, true, true, true, true, true, true, true, error);
    }

private slots:
    void initTestCase()
    {
        // Made even without a database, because init() sets the capability on it in either case.
        m_pGlobal = new ZlcGlobal(this);
        if (!TestDb::available())
            return;
        m_sDatabase = TestDb::createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(TestDb::open(m_pGlobal->connectionName(), m_sDatabase).isOpen());
    }
    void init()
    {
        if (TestDb::available())
            QVERIFY(exec(QStringLiteral("DELETE FROM Users")));
        // A capability raised by the test before would let the next one reach the MySQL account.
        m_pGlobal->setServerCapability(0);
    }
    // After a test that renamed nothing the statement fails, which is why its result isn't
    // checked. This has to run before the next init(), which deletes from Users.
    void cleanup()
    {
        // A failed check must not leave the table renamed for the next test.
        if (TestDb::available())
            exec(QStringLiteral("RENAME TABLE Users_Away TO Users"));
    }
    void cleanupTestCase() { TestDb::close(m_pGlobal->connectionName()); }

    void readsRights_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("rights"); // the seven rights in table order
        // Seven fields are a version, a kind code and five rights. The last two rights aren't
        // stored and follow from the kind: an administrator has both, hence 10101 and then 11.
        QTest::newRow("v0, seven fields, administrator")
            << record({0, 2, 1, 0, 1, 0, 1}) << 1 << "1010111";
        QTest::newRow("v0, seven fields, master administrator")
            << record({0, 3, 0, 0, 0, 0, 0}) << 0 << "0000011";
        // For a plain user the two rights that aren't stored are off.
        QTest::newRow("v0, seven fields, user") << record({0, 1, 1, 1, 1, 1, 1}) << 2 << "1111100";
        // With nine fields all seven rights are stored, so this administrator has the sixth one
        // off and the kind adds nothing.
        QTest::newRow("v0, nine fields, administrator")
            << record({0, 2, 0, 1, 0, 1, 0, 0, 1}) << 1 << "0101001";
        QTest::newRow("v1, master administrator")
            << record({1, 3, 1, 1, 0, 0, 0, 1, 0}) << 0 << "1100010";
        // A right counts as granted for the value 1 alone: 2, 0xffffffff and 7 are read as not
        // granted, which gives 0101101.
        QTest::newRow("only 1 grants") << record({0, 1, 2, 1, 0xffffffff, 1, 1, 7, 1}) << 2 << "0101101";
        // Kind code 9 falls back to plain user, but the rights stored behind it still count.
        QTest::newRow("unknown kind code") << record({0, 9, 1, 1, 1, 1, 1, 1, 1}) << 2 << "1111111";
        QTest::newRow("empty") << "" << 2 << "0000000";
        // With a version that isn't known the whole record is ignored, including the code 3 that
        // would otherwise make a master administrator.
        QTest::newRow("version 7") << record({7, 3, 1, 1, 1, 1, 1, 1, 1}) << 2 << "0000000";
        QTest::newRow("not hexadecimal") << "zz" << 2 << "0000000";
        // Three bytes don't fill the version field, so the user has no rights, as with an empty
        // text.
        QTest::newRow("short version") << "000000" << 2 << "0000000";
        QTest::newRow("upper-case hex") << record({0, 3, 1, 1, 1, 1, 1, 1, 1}).toUpper() << 0 << "1111111";
    }
    void readsRights()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, type);
        QFETCH(int, kind);
        QFETCH(QString, rights);
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO Users (UserName, `Type`) VALUES ('R', :t)"));
        q.bindValue(QStringLiteral(":t"), type);
        QVERIFY(q.exec());
        ZlcUsers users;
        QVERIFY(users.load());
        const UserEntry *entry = users.user(QStringLiteral("R"));
        QVERIFY(entry);
        QCOMPARE(entry->kind(), kind);
        QCOMPARE(rightsOf(entry), rights);
    }

    void packRights_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("expected");
        // Written out in full, so that the layout doesn't rest on record() alone. Kind and stored
        // code run in opposite directions: kind 0 is stored as 3, 1 as 2 and 2 as 1.
        QTest::newRow("administrator, lot edit only")
            << 1 << "0010000" << "000000000000000200000000000000000000000100000000000000000000000000000000";
        QTest::newRow("master administrator, all")
            << 0 << "1111111" << "000000000000000300000001000000010000000100000001000000010000000100000001";
        QTest::newRow("user, last right") << 2 << "0000001" << record({0, 1, 0, 0, 0, 0, 0, 0, 1});
        // A kind outside 0 to 2 gets the code 1, the one with the least standing.
        QTest::newRow("unknown kind is a user") << 5 << "1000000" << record({0, 1, 1, 0, 0, 0, 0, 0, 0});
    }
    void packRights()
    {
        QFETCH(int, kind);
        QFETCH(QString, rights);
        QFETCH(QString, expected);
        auto r = [&](int i) { return rights.at(i) == QLatin1Char('1'); };
        QCOMPARE(ZlcUsers::packRights(kind, r(0), r(1), r(2), r(3), r(4), r(5), r(6)), expected);
    }

    void addUser()
    {
        TESTDB_REQUIRE();
        ZlcUsers users;
        QString error = QStringLiteral("old");
        QVERIFY2(addAnn(users, error), qPrintable(error));
        QVERIFY(users.userNames().isEmpty()); // writes do not change the list

        // Found under the tidied name: blanks at both ends are removed and a run inside shrinks to
        // one, so "  Ann   Lee " is stored as "Ann Lee".
        const QStringList stored = row(QStringLiteral("Ann Lee"));
        QCOMPARE(stored.value(0), QStringLiteral("Ann Lee"));
        QCOMPARE(stored.value(1), ZlcUsers::passwordHash(QStringLiteral("pw-1")));
        QSqlQuery q(db());
        // Compares with the server's own function as well, so the stored hash isn't merely
        // consistent with passwordHash().
        QVERIFY(q.exec(QStringLiteral("SELECT PASSWORD('pw-1')")) && q.next());
        QCOMPARE(stored.value(1), q.value(0).toString());
        QCOMPARE(stored.value(2), ZlcUsers::packRights(1, true, false, true, false, true, false, true));
        QCOMPARE(stored.value(3), QStringLiteral("Ann Marie Lee"));
        QCOMPARE(stored.value(4), QStringLiteral("ann@example.com"));
        // The list is stored as given, with its empty middle entry.
        QCOMPARE(stored.value(5), QStringLiteral("1,,3"));

        QVERIFY(users.load());
        QCOMPARE(users.rowCount(), 1);
        // The loaded list is searched by the exact stored name: neither another letter case nor
        // the untidied form finds the user.
        QVERIFY(!users.user(QStringLiteral("ann lee")));
        QVERIFY(!users.user(QStringLiteral("  Ann   Lee ")));
        const UserEntry *ann = users.user(QStringLiteral("Ann Lee"));
        QVERIFY(ann);
        QCOMPARE(ann->kind(), 1);
        QCOMPARE(rightsOf(ann), QStringLiteral("1010101"));
        // Splitting keeps the empty place between the commas, so later entries hold their
        // position. An empty text, as in Formats, gives an empty list and not a list with one
        // empty entry.
        QCOMPARE(ann->owners(), QStringList({"1", "", "3"}));
        QCOMPARE(ann->formats(), QStringList());
        QCOMPARE(ann->created(), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
        QCOMPARE(ann->passwordHash(), ZlcUsers::passwordHash(QStringLiteral("pw-1")));

        // The name is taken now, whatever its letter case.
        QVERIFY(!users.isUserNameFree(QStringLiteral("Ann Lee"), error));
        // Stricter than the lookup above: "ANN LEE" finds no entry in the list but still counts as
        // taken.
        QVERIFY(!users.isUserNameFree(QStringLiteral("ANN LEE"), error));
        QVERIFY(users.isUserNameFree(QStringLiteral("Bob"), error));

        // A second user of that name is the server's duplicate-key error.
        error.clear();
        QVERIFY(!addAnn(users, error));
        QVERIFY2(error.contains(QLatin1String("Duplicate entry")), qPrintable(error));
    }

    void updateUser()
    {
        TESTDB_REQUIRE();
        ZlcUsers users;
        QString error;
        QVERIFY(addAnn(users, error));
        // Kept to show that the next update leaves the password alone.
        const QString hash = row(QStringLiteral("Ann Lee")).value(1);

        error = QStringLiteral("old");
        // The last argument is false, so the password "ignored" must not be stored, while kind,
        // rights and the remaining fields are.
        QVERIFY(users.updateUser(QStringLiteral("Ann Lee"), QStringLiteral("ignored"), 2, QStringLiteral("  Ann  L "),
                                 QStringLiteral("a@b.c"), QStringLiteral("4"), QStringLiteral("0"), 3,
                                 QDateTime(QDate(2022, 1, 2), QTime(3, 4, 5)), false, true, false, false,
                                 false, false, false, false, error));
        // Success empties the error text, so a message from an earlier call can't be mistaken for
        // a new one.
        QVERIFY(error.isEmpty());
        QStringList stored = row(QStringLiteral("Ann Lee"));
        QCOMPARE(stored.value(1), hash);
        QCOMPARE(stored.value(2), ZlcUsers::packRights(2, false, true, false, false, false, false, false));
        // From position 3 on these are name, email, owners, formats, Luid and creation time. The
        // name "  Ann  L " has been tidied here too.
        QCOMPARE(stored.mid(3).join(QLatin1Char('|')), QStringLiteral("Ann L|a@b.c|4|0|3|2022-01-02T03:04:05.000"));

        // Now the last flag is true and the same call does replace the hash.
        QVERIFY(users.updateUser(QStringLiteral("Ann Lee"), QStringLiteral("pw-2"), 2, QString(), QString(),
                                 QString(), QString(), 0, QDateTime::currentDateTime(), false, false, false,
                                 false, false, false, false, true, error));
        QCOMPARE(row(QStringLiteral("Ann Lee")).value(1), ZlcUsers::passwordHash(QStringLiteral("pw-2")));
    }

    void deleteUser()
    {
        TESTDB_REQUIRE();
        ZlcUsers users;
        QString error;
        QVERIFY(addAnn(users, error));
        error = QStringLiteral("old");
        QVERIFY(users.deleteUser(QStringLiteral("Ann Lee"), error));
        QVERIFY(error.isEmpty());
        QVERIFY(row(QStringLiteral("Ann Lee")).isEmpty());
    }

    void failingStatements()
    {
        TESTDB_REQUIRE();
        // cleanup() renames the table back, so the checks may fail here without harm to the tests
        // that follow.
        QVERIFY(exec(QStringLiteral("RENAME TABLE Users TO Users_Away")));
        ZlcUsers users;
        QString error;
        // Part of the server's own message, which the methods are expected to pass on to the
        // caller.
        const QString missing = QStringLiteral("Users' doesn't exist");
        QVERIFY(!users.load());
        // When the question can't be answered the name counts as not free, and the error text
        // tells why.
        QVERIFY(!users.isUserNameFree(QStringLiteral("Bob"), error));
        QVERIFY2(error.contains(missing), qPrintable(error));
        // Cleared before each call, otherwise the message of the previous one would satisfy the
        // check.
        error.clear();
        QVERIFY(!addAnn(users, error));
        QVERIFY2(error.contains(missing), qPrintable(error));
        error.clear();
        QVERIFY(!users.updateUser(QStringLiteral("Bob"), QString(), 2, QString(), QString(), QString(), QString(),
                                  0, QDateTime(), false, false, false, false, false, false, false, false, error));
        QVERIFY2(error.contains(missing), qPrintable(error));
        error.clear();
        QVERIFY(!users.deleteUser(QStringLiteral("Bob"), error));
        QVERIFY2(error.contains(missing), qPrintable(error));
    }

    void severalMasterAdmins()
    {
        TESTDB_REQUIRE();
        const QString master = record({0, 3, 1, 1, 1, 1, 1, 1, 1});
        // A is a master administrator, B an administrator and C has no rights record and reads as
        // a plain user. One master among the three isn't several yet.
        QVERIFY(exec(QStringLiteral("INSERT INTO Users (UserName, `Type`) VALUES ('A', '%1'), ('B', '%2'), ('C', '')")
                         .arg(master, record({0, 2, 1, 1, 1, 1, 1, 1, 1}))));
        ZlcUsers users;
        QVERIFY(users.load());
        QCOMPARE(users.userNames().size(), 3);
        QVERIFY(!users.hasSeveralMasterAdmins());
        QVERIFY(exec(QStringLiteral("INSERT INTO Users (UserName, `Type`) VALUES ('D', '%1')").arg(master)));
        // The answer comes from the loaded list, so the row just added counts only after another
        // load().
        QVERIFY(users.load());
        QVERIFY(users.hasSeveralMasterAdmins());
    }

    void managerAccount_data()
    {
        QTest::addColumn<int>("capability");
        QTest::addColumn<bool>("changePassword");
        QTest::addColumn<bool>("accountChanged");
        // The account follows when both conditions hold: capability 2 and the flag for a password
        // change. The three rows take away one condition at a time.
        QTest::newRow("capability 1") << 1 << true << false;
        QTest::newRow("capability 2") << 2 << true << true;
        QTest::newRow("capability 2, password kept") << 2 << false << false;
    }
    void managerAccount()
    {
        TESTDB_REQUIRE();
        QFETCH(int, capability);
        QFETCH(bool, changePassword);
        QFETCH(bool, accountChanged);
        const QString startPassword = managerStartPassword();
        // Makes sure that the account opens with the start password now; otherwise the two logins
        // tried below would say nothing about the update.
        QVERIFY(managerLogsIn(startPassword));
        QVERIFY(exec(QStringLiteral("INSERT INTO Users (UserName) VALUES ('manager')")));
        m_pGlobal->setServerCapability(capability);
        // Quotes and a backslash: the driver's escaping must keep them as typed.
        const QString newPassword = QStringLiteral("N3w'pa\\ss\" -- ;");
        ZlcUsers users;
        QString error;
        const bool ok = users.updateUser(QStringLiteral("manager"), newPassword, 0, QStringLiteral("M"), QString(),
                                         QString(), QString(), 0, QDateTime::currentDateTime(), true, true,
                                         true, true, true, true, true, changePassword, error);
        // Both passwords are tried before the account is reset, and the checks wait until after
        // it, so a failed check can't leave the account with the new password.
        const bool newWorks = managerLogsIn(newPassword), oldWorks = managerLogsIn(startPassword);
        resetManagerAccount();
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(newWorks, accountChanged);
        // Exactly one of the two passwords may open the account.
        QCOMPARE(oldWorks, !accountChanged);
    }

    // The account and the user always open with the same password: when the
    // account refuses, the user gets his previous one back.
    void managerAccountFailure_data()
    {
        QTest::addColumn<bool>("wholeUser");
        QTest::newRow("updateUser") << true;
        QTest::newRow("changePassword") << false;
    }
    void managerAccountFailure()
    {
        TESTDB_REQUIRE();
        QFETCH(bool, wholeUser);
        // The row starts with the hash of pw-8, the password that has to be back in place after
        // the failure.
        QVERIFY(exec(QStringLiteral("INSERT INTO Users (UserName, Password, Name) VALUES ('manager', '%1', 'M')")
                         .arg(ZlcUsers::passwordHash(QStringLiteral("pw-8")))));
        // With the account gone, changing its password must fail although the row in Users can be
        // written.
        QVERIFY(dropManagerAccount());
        m_pGlobal->setServerCapability(2);
        ZlcUsers users;
        QString error;
        // Both ways of changing a password share the rule: updateUser as part of a whole update,
        // and changePassword on its own.
        const bool ok = wholeUser ? updateManager(users, QStringLiteral("pw-9"), error)
                                  : users.changePassword(QStringLiteral("manager"), QStringLiteral("pw-9"), error);
        QVERIFY(restoreManagerAccount());
        QVERIFY(!ok);
        QCOMPARE(error, QStringLiteral("Unable to change password on MySQL user"));
        const QStringList stored = row(QStringLiteral("manager"));
        // The hash of pw-9 would mean that user and account had parted.
        QCOMPARE(stored.value(1), ZlcUsers::passwordHash(QStringLiteral("pw-8")));
        // The rest of an update stays written.
        QCOMPARE(stored.value(3), wholeUser ? QStringLiteral("The Manager") : QStringLiteral("M"));
        QVERIFY(managerLogsIn(managerStartPassword()));
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("capability");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("accountChanged");
        QTest::newRow("a user") << "Ann" << 2 << true << false;
        // Below capability 2 the new password is stored for the user and the account keeps its
        // own.
        QTest::newRow("manager, capability 1") << "manager" << 1 << true << false;
        QTest::newRow("manager, capability 2") << "manager" << 2 << true << true;
        // Without a row the call fails, and the account must stay as it is even though the
        // capability would allow the change.
        QTest::newRow("manager without a row") << "manager" << 2 << false << false;
    }
    void changePassword()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, user);
        QFETCH(int, capability);
        QFETCH(bool, stored);
        QFETCH(bool, accountChanged);
        if (stored)
            QVERIFY(exec(QStringLiteral("INSERT INTO Users (UserName, Password, Name) VALUES ('%1', '', 'N')").arg(user)));
        // A bystander whose empty password has to survive: it shows that the update is limited to
        // the one user.
        QVERIFY(exec(QStringLiteral("INSERT INTO Users (UserName, Password) VALUES ('Other', '')")));
        m_pGlobal->setServerCapability(capability);
        ZlcUsers users;
        QString error = QStringLiteral("old");
        const QString newPassword = QStringLiteral("Fr3sh'one");
        const bool ok = users.changePassword(user, newPassword, error);
        // Tried for ordinary users too: changing Ann's password must not open the manager account.
        // The account is reset before the first check.
        const bool newWorks = managerLogsIn(newPassword);
        resetManagerAccount();
        QCOMPARE(ok, stored);
        QCOMPARE(newWorks, accountChanged);
        if (stored) {
            QVERIFY(error.isEmpty());
            QCOMPARE(row(user).value(1), ZlcUsers::passwordHash(newPassword));
            // Only the password is replaced; the name in the same row stays.
            QCOMPARE(row(user).value(3), QStringLiteral("N"));
        } else {
            QCOMPARE(error, QStringLiteral("Your user was not found in the database."));
            // The failed call must not create the missing user.
            QVERIFY(row(user).isEmpty());
        }
        QCOMPARE(row(QStringLiteral("Other")).value(1), QString());
    }

    void onlyTheManagerIsAnAccount()
    {
        TESTDB_REQUIRE();
        // "Manager" is another application user: only the exact name is the account.
        QVERIFY(exec(QStringLiteral("INSERT INTO Users (UserName) VALUES ('Manager2')")));
        m_pGlobal->setServerCapability(2);
        ZlcUsers users;
        QString error;
        // Capability 2 and the password flag are both given, so the name alone decides that the
        // account isn't touched.
        QVERIFY(users.updateUser(QStringLiteral("Manager2"), QStringLiteral("x-1"), 0, QString(), QString(),
                                 QString(), QString(), 0, QDateTime::currentDateTime(), true, true, true, true,
                                 true, true, true, true, error));
        QVERIFY(managerLogsIn(managerStartPassword()));
    }

    void passwordHashMatchesMariaDb_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sameAs"); // what MariaDB is given (Latin-1)
        QTest::newRow("empty") << "" << "";
        QTest::newRow("secret") << "secret" << "secret";
        QTest::newRow("latin-1") << QString::fromUtf8("caf\u00e9!") << QString::fromUtf8("caf\u00e9!");
        // The euro sign has no place in Latin-1 and is hashed as a question mark, so this password
        // has the same hash as "a?b".
        QTest::newRow("outside latin-1") << QString::fromUtf8("a\u20acb") << "a?b";
    }
    void passwordHashMatchesMariaDb()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, password);
        QFETCH(QString, sameAs);
        QString native, formula;
        {
            // The block drops the query and the connection handle before close() removes the
            // connection below.
            QSqlDatabase db = TestDb::open(QStringLiteral("hash"), QString());
            QSqlQuery q(db);
            // Asks for the server's function and for the formula behind it, SHA1 applied twice.
            // UNHEX is essential, as the second round has to run over the 20 raw bytes and not
            // over their 40 hexadecimal digits.
            q.prepare(QStringLiteral("SELECT PASSWORD(CONVERT(:p USING latin1)), "
                                     "CONCAT('*', UPPER(SHA1(UNHEX(SHA1(CONVERT(:q USING latin1))))))"));
            q.bindValue(QStringLiteral(":p"), sameAs);
            q.bindValue(QStringLiteral(":q"), sameAs);
            QVERIFY(q.exec() && q.next());
            native = q.value(0).toString();
            formula = q.value(1).toString();
        }
        TestDb::close(QStringLiteral("hash"));
        const QString hash = ZlcUsers::passwordHash(password);
        // A star and 40 hexadecimal digits, for the empty password as well.
        QCOMPARE(hash.size(), 41);
        QCOMPARE(hash, formula);
        // PASSWORD('') is '' on the server; every other password hashes alike.
        if (!sameAs.isEmpty())
            QCOMPARE(hash, native);
    }
};

QTEST_MAIN(tst_ZlcUsers)
#include "tst_zlcusers.moc"
