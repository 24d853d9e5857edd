// The change-password dialog, shown offscreen: its checks in their order
// with their messages and focus, the stored hash after a change, the MySQL
// account of "manager", and failures that keep the dialog open.
#include "admin/zlcpwddlg.h"

#include "admin/usersadminfixture.h"
#include "core/zlcusers.h"
#include "support/modalanswerer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The title of the refused checks and of a refused MySQL account. The result of storing the
// password, good or bad, comes under the other title.
const char kBoxTitle[] = "Stalwen Manager";
const char kChangeTitle[] = "KelvaroZQMM: Change User Password";

} // namespace

// Each test fills the three fields, presses Ok through pressOk() and checks three things: the one
// box that appeared, the state of the dialog, and the hash stored in Users.
class tst_ZlcPwdDlg : public QObject, public UsersAdminFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!openUsersDatabase(this))
            QSKIP("no test database server (run the test through ctest)");
    }
    // Clerk is the logged-in user by default. Tests for another user set the name afterwards,
    // before they open the dialog.
    void init() { QVERIFY(resetRows(QStringLiteral("clerk"))); }
    void cleanup()
    {
        m_pDialog.reset();
        TestDb::rootExec(QStringLiteral("DROP TRIGGER IF EXISTS users_frozen"), m_sDatabase);
        // Done after every test, because some change the password of the MySQL account or drop the
        // account, and that would reach into the tests that follow.
        restoreManagerAccount();
    }
    void cleanupTestCase() { TestDb::close(m_pGlobal->connectionName()); }

    void refusals_data();
    void refusals();
    void changes_data();
    void changes();
    void managerAccount_data();
    void managerAccount();
    void refusedAccountKeepsDialogOpen();
    void failedStoreKeepsDialogOpen();
    void cancelRejects();

private:
    // Does not wait for the window to become active. The tests ask the dialog for its
    // focusWidget(), which is kept even for an inactive window.
    ZlcPwdDlg *openDialog()
    {
        m_pDialog = std::make_unique<ZlcPwdDlg>(nullptr);
        m_pDialog->show();
        return m_pDialog.get();
    }
    QLineEdit *edit(const char *pName) const { return m_pDialog->findChild<QLineEdit *>(QLatin1String(pName)); }
    // The keys are sent straight to each field and do not move the focus. A test that checks the
    // focus therefore has to set it itself after filling.
    void fill(const QString &sCurrent, const QString &sNew, const QString &sConfirm)
    {
        const struct {
            const char *pName;
            QString sText;
        } fields[] = {{"lne_CurrPwd", sCurrent}, {"lne_NewPwd", sNew}, {"lne_ConfPwd", sConfirm}};
        for (const auto &field : fields) {
            edit(field.pName)->clear();
            QTest::keyClicks(edit(field.pName), field.sText);
        }
    }
    // Clicks Ok, or presses Enter in the confirmation (Ok is the default
    // button), answering the one message box that follows.
    Box pressOk(bool bClick = true)
    {
        ModalAnswerer script;
        QList<Box> boxes;
        // Must be set up before Ok is pressed: a modal box holds up the click or key press until
        // it is answered, so the list is filled while that call is still running.
        readBox(script, boxes);
        if (bClick)
            QTest::mouseClick(m_pDialog->findChild<QPushButton *>(QStringLiteral("btn_Ok")), Qt::LeftButton);
        else
            QTest::keyClick(edit("lne_ConfPwd"), Qt::Key_Return);
        // When no box came, a stand-alone text is returned in its place, so the comparison in the
        // test fails with "(no box)" and not with an empty value.
        if (!script.finished())
            return {QStringLiteral("(no box)"), QString(), QMessageBox::NoIcon};
        return boxes.value(0);
    }

    std::unique_ptr<ZlcPwdDlg> m_pDialog;
};

// Every row gives valid input to the checks it is not about, so that the message can only come
// from the intended one. Where two could apply, the row shows which comes first.
void tst_ZlcPwdDlg::refusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("quickLogin");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus"); // empty: the focus does not move

    const QString valid = QStringLiteral("new-pw2");
    QTest::newRow("current empty") << "clerk" << "0" << "0" << "" << valid << valid
                                   << "Current password is empty !\nPlease type in your current password"
                                   << "lne_CurrPwd";
    // The current password is compared with regard to case: "CLERK-PW1" is not "clerk-pw1".
    QTest::newRow("current in other case")
        << "clerk" << "0" << "0" << "CLERK-PW1" << valid << valid
        << "Current password does not match password you used to Login !\nPlease type in your current password"
        << "lne_CurrPwd";
    // Nor are spaces cut off: one space at the end is enough for a mismatch, although the length
    // rule for the new password ignores outer spaces.
    QTest::newRow("current with a space")
        << "clerk" << "0" << "0" << "clerk-pw1 " << valid << valid
        << "Current password does not match password you used to Login !\nPlease type in your current password"
        << "lne_CurrPwd";
    // An empty new password breaks two rules. With a minimum of 1 the length message wins, so that
    // check comes before the one for an empty field.
    QTest::newRow("new empty with a minimum") << "clerk" << "1" << "0" << "clerk-pw1" << "" << ""
                                              << "The password must be at least 1 characters long"
                                              << "lne_NewPwd";
    // Nine characters are typed, but only the five of "short" count towards the minimum of 8.
    QTest::newRow("new too short") << "clerk" << "8" << "0" << "clerk-pw1" << "  short  " << "  short  "
                                   << "The password must be at least 8 characters long" << "lne_NewPwd";
    QTest::newRow("the word") << "clerk" << "0" << "0" << "clerk-pw1" << "myManager1" << "myManager1"
                              << "The new password must not contain the word 'manager'.\nPlease Type a different password"
                              << "";
    // A minimum of 0 lets the empty text pass the length rule, so it gets a message of its own
    // here.
    QTest::newRow("new empty without a minimum") << "clerk" << "0" << "0" << "clerk-pw1" << "" << ""
                                                 << "New password is empty !\nPlease type new password" << "";
    // The only row with quick login on. With it off the same password is accepted, as the changes
    // test shows.
    QTest::newRow("another user's password")
        << "clerk" << "0" << "1" << "clerk-pw1" << "chief-pw1" << "chief-pw1"
        << "This password is not available, please choose another." << "";
    QTest::newRow("confirmation empty") << "clerk" << "0" << "0" << "clerk-pw1" << valid << ""
                                        << "Confirm password is empty !\nPlease type confirm password - same as new "
                                           "password"
                                        << "";
    // The two differ only in the case of their first letter, which is enough for a refusal.
    QTest::newRow("confirmation differs")
        << "clerk" << "0" << "0" << "clerk-pw1" << valid << "New-pw2"
        << "Confirm password does not match new password!\nPlease type correct confirm password" << "lne_ConfPwd";
    // All fields are valid for this user, so the missing row in Users is the only thing left to
    // refuse.
    QTest::newRow("user removed since the login") << "ghost" << "0" << "0" << "ghost-pw1" << valid << valid
                                                  << "Your user was not found in the database." << "";
}

void tst_ZlcPwdDlg::refusals()
{
    TESTDB_REQUIRE();
    QFETCH(QString, user);
    QFETCH(QString, minimum);
    QFETCH(QString, quickLogin);
    QFETCH(QString, current);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // Replaces the clerk set by init(). It has to happen before the dialog opens.
    m_pGlobal->setUserName(user);
    QVERIFY(setParameter(QStringLiteral("MinPwdLength"), minimum));
    QVERIFY(setParameter(QStringLiteral("QuickLogin"), quickLogin));
    const QString before = storedHash(QStringLiteral("clerk"));
    openDialog();
    fill(current, newPassword, confirm);
    // Puts the focus in a known place, so that "does not move" can be checked. Enter is then
    // pressed in the same field.
    edit("lne_ConfPwd")->setFocus();
    const Box box = pressOk(false);
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, QLatin1String(kBoxTitle));
    QCOMPARE(box.icon, QMessageBox::Information);
    const QString expectedFocus = focus.isEmpty() ? QStringLiteral("lne_ConfPwd") : focus;
    // focusWidget() may be null, and the next line would then end the whole test program instead
    // of failing one row.
    QVERIFY(m_pDialog->focusWidget());
    QCOMPARE(m_pDialog->focusWidget()->objectName(), expectedFocus);
    QVERIFY(m_pDialog->isVisible());
    // A QDialog starts out with the result Rejected, so this shows that the dialog was never
    // accepted. That it is still open is seen from isVisible() above.
    QCOMPARE(m_pDialog->result(), int(QDialog::Rejected));
    // The fields keep what was typed, and nothing is stored.
    QCOMPARE(edit("lne_NewPwd")->text(), newPassword);
    QCOMPARE(storedHash(QStringLiteral("clerk")), before);
}

void tst_ZlcPwdDlg::changes_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("quickLogin");
    QTest::addColumn<QString>("newPassword");
    // Seven characters count against the minimum of 4, but the password is stored with its outer
    // spaces: the hash is compared with that of the full text.
    QTest::newRow("a new password") << "4" << "0" << " new pw2 ";
    // Quick login is on, yet one's own password is not taken by somebody else and may be set
    // again.
    QTest::newRow("the same password again") << "0" << "1" << "clerk-pw1";
    QTest::newRow("shared while quick login is off") << "0" << "0" << "chief-pw1";
    // Quotes and a backslash have a meaning in SQL text, so this password would be stored wrongly
    // or fail if it were put into a statement unescaped.
    QTest::newRow("quotes and a backslash") << "0" << "1" << "it's \\ \"new\"";
}

void tst_ZlcPwdDlg::changes()
{
    TESTDB_REQUIRE();
    QFETCH(QString, minimum);
    QFETCH(QString, quickLogin);
    QFETCH(QString, newPassword);
    QVERIFY(setParameter(QStringLiteral("MinPwdLength"), minimum));
    QVERIFY(setParameter(QStringLiteral("QuickLogin"), quickLogin));
    // Kept to show that the update touches the row of the logged-in user and no other.
    const QString chiefBefore = storedHash(QStringLiteral("chief"));
    openDialog();
    fill(QStringLiteral("clerk-pw1"), newPassword, newPassword);
    const Box box = pressOk();
    QCOMPARE(box.title, QLatin1String(kChangeTitle));
    QCOMPARE(box.text, QStringLiteral("Password changed successfully"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(m_pDialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_pDialog->isVisible());
    QCOMPARE(storedHash(QStringLiteral("clerk")), ZlcUsers::passwordHash(newPassword));
    QCOMPARE(storedHash(QStringLiteral("chief")), chiefBefore);
    // The stored form is the server's own.
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = 'clerk' AND Password = PASSWORD(?)"));
    query.addBindValue(newPassword);
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    // Only the stored form: the text typed is nowhere in the table.
    QCOMPARE(userRow(QStringLiteral("clerk")).join(QLatin1Char('|')).contains(newPassword), false);
}

// The capability decides how far a change by "manager" reaches: with 1 only the row in Users is
// changed, with 2 the MySQL account of the same name follows.
void tst_ZlcPwdDlg::managerAccount_data()
{
    QTest::addColumn<int>("capability");
    QTest::addColumn<bool>("accountChanged");
    QTest::newRow("capability 1: Users only") << 1 << false;
    QTest::newRow("capability 2: the account too") << 2 << true;
}

void tst_ZlcPwdDlg::managerAccount()
{
    TESTDB_REQUIRE();
    QFETCH(int, capability);
    QFETCH(bool, accountChanged);
    // Shows that the account accepts its starting password at all. Without this, a later failed
    // login would say nothing about the change.
    QVERIFY(managerLogsIn(managerStartPassword()));
    m_pGlobal->setUserName(QStringLiteral("manager"));
    m_pGlobal->setServerCapability(capability);
    // Holds a quote and a backslash because with capability 2 the text also has to reach the MySQL
    // account unchanged, which the login below proves.
    const QString newPassword = QStringLiteral("Acc'ount\\2");
    openDialog();
    fill(QStringLiteral("manager-pw1"), newPassword, newPassword);
    const Box box = pressOk();
    const bool newWorks = managerLogsIn(newPassword);
    const bool oldWorks = managerLogsIn(managerStartPassword());
    QCOMPARE(box.text, QStringLiteral("Password changed successfully"));
    QCOMPARE(m_pDialog->result(), int(QDialog::Accepted));
    QCOMPARE(storedHash(QStringLiteral("manager")), ZlcUsers::passwordHash(newPassword));
    // Just one of the two passwords may open the account: the new one when it was changed,
    // otherwise the old one.
    QCOMPARE(newWorks, accountChanged);
    QCOMPARE(oldWorks, !accountChanged);
}

void tst_ZlcPwdDlg::refusedAccountKeepsDialogOpen()
{
    TESTDB_REQUIRE();
    m_pGlobal->setUserName(QStringLiteral("manager"));
    m_pGlobal->setServerCapability(2);
    const QString before = storedHash(QStringLiteral("manager"));
    // With the account gone the server cannot change its password. Capability 2 is needed for the
    // dialog to try it at all.
    QVERIFY(dropManagerAccount());
    openDialog();
    fill(QStringLiteral("manager-pw1"), QStringLiteral("next-pw2"), QStringLiteral("next-pw2"));
    Box box = pressOk();
    QCOMPARE(box.title, QLatin1String(kBoxTitle));
    QCOMPARE(box.text, QStringLiteral("Unable to change password on MySQL user"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QVERIFY(m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), int(QDialog::Rejected));
    // The hash in Users is still the old one, so the two passwords do not drift apart when the
    // account refuses.
    QCOMPARE(storedHash(QStringLiteral("manager")), before);

    // A second Ok tries the account again.
    QVERIFY(restoreManagerAccount());
    // The fields are not filled again: the dialog kept the text from the first attempt, and the
    // same input now succeeds.
    box = pressOk();
    const bool newWorks = managerLogsIn(QStringLiteral("next-pw2"));
    QCOMPARE(box.text, QStringLiteral("Password changed successfully"));
    QCOMPARE(m_pDialog->result(), int(QDialog::Accepted));
    QCOMPARE(storedHash(QStringLiteral("manager")), ZlcUsers::passwordHash(QStringLiteral("next-pw2")));
    QVERIFY(newWorks);
}

void tst_ZlcPwdDlg::failedStoreKeepsDialogOpen()
{
    TESTDB_REQUIRE();
    const QString before = storedHash(QStringLiteral("clerk"));
    // Lets every check pass and makes only the final update fail, with a text that can be
    // recognised in the box.
    QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TRIGGER users_frozen BEFORE UPDATE ON Users FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Users are frozen today'"),
                             m_sDatabase));
    openDialog();
    fill(QStringLiteral("clerk-pw1"), QStringLiteral("next-pw2"), QStringLiteral("next-pw2"));
    const Box box = pressOk();
    QCOMPARE(box.title, QLatin1String(kChangeTitle));
    // Looks for the text within the message, since the error may carry more around it. The whole
    // message is printed when it is missing.
    QVERIFY2(box.text.contains(QLatin1String("Users are frozen today")), qPrintable(box.text));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(m_pDialog->isVisible());
    QCOMPARE(m_pDialog->result(), int(QDialog::Rejected));
    QCOMPARE(storedHash(QStringLiteral("clerk")), before);
}

void tst_ZlcPwdDlg::cancelRejects()
{
    TESTDB_REQUIRE();
    openDialog();
    QCOMPARE(m_pDialog->windowTitle(), QStringLiteral("Change password"));
    // All three fields must hide what is typed.
    for (const char *pName : {"lne_CurrPwd", "lne_NewPwd", "lne_ConfPwd"})
        QCOMPARE(edit(pName)->echoMode(), QLineEdit::Password);
    fill(QStringLiteral("clerk-pw1"), QStringLiteral("next-pw2"), QStringLiteral("next-pw2"));
    QTest::mouseClick(m_pDialog->findChild<QPushButton *>(QStringLiteral("btn_Cancel")), Qt::LeftButton);
    QCOMPARE(m_pDialog->result(), int(QDialog::Rejected));
    QVERIFY(!m_pDialog->isVisible());
    // The fields held a valid change, so the unchanged hash shows that Cancel alone kept it from
    // being stored.
    QCOMPARE(storedHash(QStringLiteral("clerk")), ZlcUsers::passwordHash(QStringLiteral("clerk-pw1")));
}

QTEST_MAIN(tst_ZlcPwdDlg)
#include "tst_zlcpwddlg.moc"
