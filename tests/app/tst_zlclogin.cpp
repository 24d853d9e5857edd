/*
 * Exercises the login screen, the profile editor and the container that slides between them much
 * as a user would: widgets are found by object name, typed into and clicked, then labels, focus,
 * signals and the settings file are checked. Profiles live in that file as a comma-separated name
 * list plus one group of values per profile, so it is the state that tests and widgets share, and
 * init() empties it before each test and data row. The login() cases also need a database server,
 * whose users database is created once in initTestCase(). The other tests work on settings and
 * widgets alone.
 */
#include "core/loginprofiles.h"
#include "core/zlcglobal.h"
#include "app/zlcloginmain.h"
#include "app/zlcloginprof.h"
#include "app/zlcloginview.h"
#include "secrets/zlcsecrets.h"
#include "widgets/zlxstackedwidget.h"

#include "support/usersdb.h"
#include "platform/zlcsettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QtTest>

namespace {
// Searches the whole widget tree below the parent. A wrong name or type aborts the test program
// through qFatal, so callers can use the result without a null check.
template <typename T>
T *child(QWidget &parent, const char *pName)
{
    T *found = parent.findChild<T *>(QLatin1String(pName));
    if (!found)
        qFatal("no child %s", pName);
    return found;
}

// Asks the window for its own focus widget, which works even when the window is not the active
// one. Composite widgets count as focused when an inner part has the focus, such as the line edit
// inside an editable combo box, or when the focused widget names the target as its focus proxy.
bool hasFocusIn(QWidget &window, QWidget *target)
{
    QWidget *focus = window.focusWidget();
    return focus && (focus == target || target->isAncestorOf(focus) || focus->focusProxy() == target);
}

// Writes a profile straight to the settings, without the editor. The name joins the list only if
// it is not there yet, so saving P0, then P1, then P1 again leaves "P0,P1". Tests call it before
// they build the widget that is to show the profile.
void saveProfile(const QString &sName, const QString &sAddress, int nPort, const QString &sUser)
{
    ZlcSettings::setValue(sName + QStringLiteral("/Address"), sAddress);
    ZlcSettings::setValue(sName + QStringLiteral("/Port"), nPort);
    ZlcSettings::setValue(sName + QStringLiteral("/Username"), sUser);
    QStringList names = LoginProfiles::names();
    if (!names.contains(sName))
        names << sName;
    ZlcSettings::setValue(QStringLiteral("Profiles/List"), names.join(QLatin1Char(',')));
}

void clearSettings()
{
    QSettings ini = programIni();
    ini.clear();
    ini.sync();
}

void fillEditor(ZlcLoginProf &editor, const QString &sName, const QString &sAddress, const QString &sPort,
                const QString &sUser)
{
    child<QComboBox>(editor, "cmb_ProfileName")->setEditText(sName);
    child<QLineEdit>(editor, "lne_DBSAddress")->setText(sAddress);
    // The port goes in as key presses so that the field's input filter applies, which setText()
    // would bypass. The field starts out filled, so it is cleared first or the digits would be
    // added to the old ones. An empty sPort sends no keys and leaves the field empty.
    child<QLineEdit>(editor, "lne_DBSPort")->clear();
    QTest::keyClicks(child<QLineEdit>(editor, "lne_DBSPort"), sPort);
    child<QLineEdit>(editor, "lne_User")->setText(sUser);
}

// Lets the system choose a free port by listening without naming one. The server is destroyed on
// return, which closes the socket again, so the caller gets a port number that nothing here is
// listening on.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}
} // namespace

class tst_ZlcLogin : public QObject
{
    Q_OBJECT
private:
    // Stays empty when no test server is available.
    QString m_sDatabase;

private slots:
    void initTestCase()
    {
        // Without a server the fixture still succeeds, so the tests that need only settings and
        // widgets can run; login() makes its own check. The override is in place before the first
        // login is attempted.
        if (TestDb::available()) {
            m_sDatabase = createUsersDatabase();
            QVERIFY(!m_sDatabase.isEmpty());
            ZlcGlobal::setDatabaseNameOverrideForTests(m_sDatabase);
        }
    }
    // Qt Test calls this before every data row as well, so a profile or a last-used entry written
    // by one row cannot influence the next.
    void init() { clearSettings(); }

    void login_data()
    {
        QTest::addColumn<QString>("profile");   // empty: none picked
        QTest::addColumn<QString>("user");      // the profile's user
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("closedPort");
        QTest::addColumn<QString>("managerPassword"); // empty: the default
        QTest::addColumn<QString>("status");    // empty: logged in
        QTest::addColumn<QString>("storedUser");
        QTest::addColumn<bool>("obsolete");

        const QString bad = QStringLiteral("Incorrect user/password");
        // Logging in as ADMIN must leave the stored spelling, Admin, in the global state, not the
        // one from the profile.
        QTest::newRow("name in other case") << "P1" << "ADMIN" << "secret" << false << "" << "" << "Admin" << false;
        // This row and the next two expect the same text, so the message does not tell an unknown
        // user from a wrong password. The password comparison is case-sensitive: "Secret" is
        // refused where "secret" logs in.
        QTest::newRow("unknown user") << "P1" << "Nobody" << "secret" << false << "" << bad << "" << false;
        QTest::newRow("wrong password") << "P1" << "Admin" << "Secret" << false << "" << bad << "" << false;
        QTest::newRow("lower-case stored hash") << "P1" << "Lower" << "secret" << false << "" << bad << "" << false;
        QTest::newRow("refused manager account")
            << "P1" << "Admin" << "secret" << false << "not-the-password"
            << "ERROR: 1000\nPlease contact Kelvaro support" << "" << false;
        QTest::newRow("closed port") << "P1" << "Admin" << "secret" << true << ""
                                     << "Incorrect MySQL Server IP Address and/or Port" << "" << false;
        QTest::newRow("no profile") << "" << "Admin" << "secret" << false << ""
                                    << "Please select a profile and enter a password." << "" << false;
        QTest::newRow("no password") << "P1" << "Admin" << "" << false << ""
                                     << "Please select a profile and enter a password." << "" << false;
        // This row and the next both log in, but only this one raises the flag. Ignoring case,
        // myQuInTeL9 contains "quintel", while quinte1x has the digit 1 in place of the letter l.
        QTest::newRow("obsolete word") << "P1" << "quin" << "myQuInTeL9" << false << "" << "" << "Quin" << true;
        QTest::newRow("look-alike word") << "P1" << "Quin1" << "quinte1x" << false << "" << "" << "Quin1" << false;
    }
    void login()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, profile);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, closedPort);
        QFETCH(QString, managerPassword);
        QFETCH(QString, status);
        QFETCH(QString, storedUser);
        QFETCH(bool, obsolete);

        // The leading :: is needed because the local bool of the same name hides the helper
        // function.
        saveProfile(QStringLiteral("P1"), QStringLiteral("127.0.0.1"),
                    closedPort ? ::closedPort() : TestDb::server().port, user);
        // Written before the login is attempted. When the row leaves it empty the key stays unset,
        // and the default applies.
        if (!managerPassword.isEmpty())
            ZlcSettings::setValue(QLatin1String(ZlcSecrets::kManagerPasswordKey), managerPassword);
        // Declared before the view, so it is destroyed after it.
        ZlcGlobal g;
        // A flag left by an earlier login must not survive this one.
        g.setObsoletePassword(true);

        ZlcLoginView view;
        view.show();
        auto *combo = child<QComboBox>(view, "cmb_ProfileName");
        auto *pass = child<QLineEdit>(view, "lne_PassWord");
        auto *label = child<QLabel>(view, "lbl_Status");
        // With no profile the combo box stays as the view opened it. No last-used profile can be
        // preselected, since init() cleared the settings.
        if (!profile.isEmpty())
            combo->setCurrentIndex(combo->findText(profile));
        QTest::keyClicks(pass, password);
        // The spy has to be connected before Return is pressed. The key event is delivered
        // synchronously and the counts below are read without waiting, so the login must succeed
        // or fail within that one key press.
        QSignalSpy finished(&view, &ZlcLoginView::OnFinished);
        QTest::keyClick(pass, Qt::Key_Return);

        if (status.isEmpty()) {
            QCOMPARE(finished.count(), 1);
            QVERIFY(label->isHidden());
            QCOMPARE(g.userName(), storedUser);
            QCOMPARE(g.serverAddress(), QStringLiteral("127.0.0.1"));
            QCOMPARE(g.obsoletePassword(), obsolete);
            QCOMPARE(programIni().value(QStringLiteral("Profiles/LastUsed")).toString(), QStringLiteral("P1"));
            // Passing false keeps QSqlDatabase::database() from opening the connection itself,
            // which would make the check meaningless.
            QVERIFY(QSqlDatabase::database(g.connectionName(), false).isOpen());
            // The connection outlives the login, so it is closed here; otherwise the next row
            // would start with it still open.
            QVERIFY(g.closeDatabase(g.connectionName()));
            return;
        }
        QCOMPARE(finished.count(), 0);
        QVERIFY(!label->isHidden());
        QCOMPARE(label->text(), status);
        // A refused login must leave nothing behind: no user name, no registered connection and no
        // last-used profile.
        QVERIFY(g.userName().isEmpty());
        QVERIFY(!QSqlDatabase::contains(g.connectionName()));
        QVERIFY(!programIni().contains(QStringLiteral("Profiles/LastUsed")));
        // Only an attempt with both a profile and a password clears the password field and moves
        // the focus to the profile box. The two rows with missing input are left out.
        if (!password.isEmpty() && !profile.isEmpty()) {
            QVERIFY(pass->text().isEmpty());
            QVERIFY(hasFocusIn(view, combo));
        }
    }

    void nextStartShowsTheLastUsedProfile()
    {
        // P0 is listed first, so P1 can only be selected because of the LastUsed entry, not by its
        // position.
        saveProfile(QStringLiteral("P0"), QStringLiteral("10.9.9.9"), 3306, QStringLiteral("other"));
        saveProfile(QStringLiteral("P1"), QStringLiteral("10.0.0.7"), 3307, QStringLiteral("admin"));
        ZlcSettings::setValue(QStringLiteral("Profiles/LastUsed"), QStringLiteral("P1"));
        ZlcGlobal g;
        ZlcLoginView view;
        view.show();
        auto *combo = child<QComboBox>(view, "cmb_ProfileName");
        QCOMPARE(combo->currentText(), QStringLiteral("P1"));
        QCOMPARE(child<QLabel>(view, "lbl_ServerIP")->text(), QStringLiteral("Server IP: 10.0.0.7"));
        QCOMPARE(child<QLabel>(view, "lbl_User")->text(), QStringLiteral("User: admin"));
        // lineEdit() is non-null only for an editable combo box, so the box is editable in kind
        // but its text cannot be typed over.
        QVERIFY(combo->lineEdit()->isReadOnly());
        QCOMPARE(combo->itemText(0), QString());
        // The focus may arrive through the event loop after show(), hence the retrying check.
        QTRY_VERIFY(hasFocusIn(view, child<QLineEdit>(view, "lne_PassWord")));
    }

    void noProfilesGivesOnlyTheEmptyEntry()
    {
        ZlcGlobal g;
        ZlcLoginView view;
        auto *combo = child<QComboBox>(view, "cmb_ProfileName");
        // The single entry is the empty one, so the click below is a login with no profile
        // selected. It must give the same refusal through the button as Return gives in login().
        QCOMPARE(combo->count(), 1);
        QCOMPARE(child<QLabel>(view, "lbl_ServerIP")->text(), QStringLiteral("Server IP: -"));
        QTest::mouseClick(child<QPushButton>(view, "btn_Login"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(view, "lbl_Status")->text(),
                 QStringLiteral("Please select a profile and enter a password."));
    }

    void emptyFieldsAreRefused_data()
    {
        // The number is an index into the values list in the test below, which blanks that one
        // field and keeps the other three valid.
        QTest::addColumn<int>("empty"); // 0 name, 1 address, 2 port, 3 user
        QTest::addColumn<QString>("focused");
        QTest::newRow("name") << 0 << "cmb_ProfileName";
        QTest::newRow("address") << 1 << "lne_DBSAddress";
        QTest::newRow("port") << 2 << "lne_DBSPort";
        QTest::newRow("user") << 3 << "lne_User";
    }
    void emptyFieldsAreRefused()
    {
        QFETCH(int, empty);
        QFETCH(QString, focused);
        ZlcGlobal g;
        ZlcLoginProf editor;
        editor.show();
        QStringList values{QStringLiteral("P1"), QStringLiteral("10.0.0.1"), QStringLiteral("3306"),
                           QStringLiteral("bob")};
        values[empty].clear();
        fillEditor(editor, values[0], values[1], values[2], values[3]);
        QSignalSpy back(&editor, &ZlcLoginProf::OnGotoLogin);
        QTest::mouseClick(child<QPushButton>(editor, "btn_Save"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(editor, "lbl_Status")->text(), QStringLiteral("Please fill in all the fields"));
        // Looked up as a plain QWidget because the expected field is a combo box in one row and a
        // line edit in the others.
        QVERIFY(hasFocusIn(editor, editor.findChild<QWidget *>(focused)));
        // A refused save neither leaves the editor nor writes a profile.
        QCOMPARE(back.count(), 0);
        QVERIFY(LoginProfiles::names().isEmpty());
    }

    void portTakesDigitsOnly()
    {
        ZlcGlobal g;
        ZlcLoginProf editor;
        auto *port = child<QLineEdit>(editor, "lne_DBSPort");
        QCOMPARE(port->text(), QStringLiteral("3306"));
        port->clear();
        // The keys arrive one at a time, and a and x are dropped: 3, 3, 0, 7 remain. The field was
        // cleared first because it opens with 3306.
        QTest::keyClicks(port, QStringLiteral("33a0x7"));
        QCOMPARE(port->text(), QStringLiteral("3307"));
    }

    void savingTwiceKeepsOneEntry()
    {
        ZlcGlobal g;
        ZlcLoginProf editor;
        editor.show();
        QSignalSpy back(&editor, &ZlcLoginProf::OnGotoLogin);
        fillEditor(editor, QStringLiteral("P1"), QStringLiteral("10.0.0.1"), QStringLiteral("3306"),
                   QStringLiteral("bob"));
        QTest::mouseClick(child<QPushButton>(editor, "btn_Save"), Qt::LeftButton);
        fillEditor(editor, QStringLiteral("P1"), QStringLiteral("  10.0.0.2 "), QStringLiteral("3307"),
                   QStringLiteral(" Carl "));
        QTest::mouseClick(child<QPushButton>(editor, "btn_Save"), Qt::LeftButton);
        QCOMPARE(back.count(), 2);

        QSettings ini = programIni();
        QCOMPARE(ini.value(QStringLiteral("Profiles/List")).toString(), QStringLiteral("P1"));
        QCOMPARE(ini.value(QStringLiteral("P1/Address")).toString(), QStringLiteral("10.0.0.2"));
        QCOMPARE(ini.value(QStringLiteral("P1/Port")).toInt(), 3307);
        QCOMPARE(ini.value(QStringLiteral("P1/Username")).toString(), QStringLiteral(" Carl "));
        // The form is reset after a save.
        QCOMPARE(child<QComboBox>(editor, "cmb_ProfileName")->currentText(), QString());
        QCOMPARE(child<QLineEdit>(editor, "lne_DBSPort")->text(), QStringLiteral("3306"));
        QVERIFY(child<QLineEdit>(editor, "lne_User")->text().isEmpty());

        // Picking a profile fills the fields.
        auto *combo = child<QComboBox>(editor, "cmb_ProfileName");
        // The list held no P1 when the editor was built, so finding it now shows that a save also
        // refreshes the combo box. Selecting an entry loads its values, unlike the setEditText()
        // used by fillEditor().
        combo->setCurrentIndex(combo->findText(QStringLiteral("P1")));
        QCOMPARE(child<QLineEdit>(editor, "lne_DBSAddress")->text(), QStringLiteral("10.0.0.2"));
        QCOMPARE(child<QLineEdit>(editor, "lne_DBSPort")->text(), QStringLiteral("3307"));
    }

    void nameWithACommaReadsBackAsTwo()
    {
        ZlcGlobal g;
        ZlcLoginProf editor;
        fillEditor(editor, QStringLiteral("East,West"), QStringLiteral("10.0.0.1"), QStringLiteral("3306"),
                   QStringLiteral("bob"));
        QTest::mouseClick(child<QPushButton>(editor, "btn_Save"), Qt::LeftButton);
        // The comma is the separator of the stored list, so one save under this name yields two
        // entries.
        QCOMPARE(LoginProfiles::names(), QStringList({QStringLiteral("East"), QStringLiteral("West")}));
    }

    void deleteProfile()
    {
        saveProfile(QStringLiteral("P1"), QStringLiteral("10.0.0.1"), 3306, QStringLiteral("bob"));
        saveProfile(QStringLiteral("P2"), QStringLiteral("10.0.0.2"), 3306, QStringLiteral("ann"));
        ZlcGlobal g;
        ZlcLoginProf editor;
        QSignalSpy back(&editor, &ZlcLoginProf::OnGotoLogin);
        auto *link = child<QLabel>(editor, "lbl_del_prof");
        auto *status = child<QLabel>(editor, "lbl_Status");
        // Emitting the label's signal stands in for a click on its link. No profile is selected
        // yet, so nothing may be removed although two exist.
        emit link->linkActivated(QStringLiteral("delete_profile"));
        QCOMPARE(status->text(), QStringLiteral("Nothing to delete"));

        auto *combo = child<QComboBox>(editor, "cmb_ProfileName");
        combo->setCurrentIndex(combo->findText(QStringLiteral("P1")));
        emit link->linkActivated(QStringLiteral("delete_profile"));
        QCOMPARE(status->text(), QStringLiteral("The profile has been deleted"));
        QSettings ini = programIni();
        // Both traces of the profile must go: its group of values and its name in the list.
        QVERIFY(!ini.childGroups().contains(QStringLiteral("P1")));
        QCOMPARE(ini.value(QStringLiteral("Profiles/List")).toString(), QStringLiteral("P2"));
        // The empty entry and P2. The editor stays open after a delete, so no return signal is
        // expected.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(back.count(), 0);
    }

    void saveAndCancelSlideBackToTheLogin_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("cancel") << false;
    }
    void saveAndCancelSlideBackToTheLogin()
    {
        QFETCH(bool, save);
        saveProfile(QStringLiteral("P0"), QStringLiteral("10.0.0.1"), 3306, QStringLiteral("bob"));
        ZlcGlobal g;
        ZlcLoginMain login;
        login.resize(652, 479);
        login.show();
        auto *stack = child<ZlxStackedWidget>(login, "wgt_MainArea");
        // The pages are addressed by position: 0 is the login view, 1 the editor.
        auto *view = qobject_cast<ZlcLoginView *>(stack->widget(0));
        auto *editor = qobject_cast<ZlcLoginProf *>(stack->widget(1));
        QVERIFY(view && editor);
        QCOMPARE(stack->currentIndex(), 0);

        // One spy serves both slides, as each wait() returns on the next emission. The index is
        // read only after the animation has reported its end.
        QSignalSpy slid(stack, &ZlxStackedWidget::animationFinished);
        emit child<QLabel>(*view, "lbl_profiles")->linkActivated(QStringLiteral("profiles"));
        QVERIFY(slid.wait(3000));
        QCOMPARE(stack->currentIndex(), 1);

        // The form is filled in for the cancel row too, so cancelling has to discard real input.
        fillEditor(*editor, QStringLiteral("P1"), QStringLiteral("10.0.0.5"), QStringLiteral("3306"),
                   QStringLiteral("carl"));
        QTest::mouseClick(child<QPushButton>(*editor, save ? "btn_Save" : "btn_Cancel"), Qt::LeftButton);
        QVERIFY(slid.wait(3000));
        QCOMPARE(stack->currentIndex(), 0);

        auto *combo = child<QComboBox>(*view, "cmb_ProfileName");
        QStringList listed;
        for (int i = 0; i < combo->count(); ++i)
            listed << combo->itemText(i);
        // The login view must reread the profiles when it slides back: the empty entry comes
        // first, then the names in saved order. P0 is the current entry either way, so a newly
        // saved profile is not selected by itself.
        QStringList expected{QString(), QStringLiteral("P0")};
        if (save)
            expected << QStringLiteral("P1");
        QCOMPARE(listed, expected);
        QCOMPARE(combo->currentText(), QStringLiteral("P0"));
    }

    void settingsAndProfileNames()
    {
        // Empty parts between or after commas are skipped when the names are read, while the
        // stored string itself stays untouched.
        ZlcSettings::setValue(QStringLiteral("Profiles/List"), QStringLiteral("A,,B,"));
        QCOMPARE(LoginProfiles::names(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
        // Written through at once: the file already holds it.
        QCOMPARE(programIni().value(QStringLiteral("Profiles/List")).toString(), QStringLiteral("A,,B,"));
        QVERIFY(ZlcSettings::contains(QStringLiteral("Profiles/List")));
        // Removing a group name also removes the keys below it, here Profiles/List.
        ZlcSettings::remove(QStringLiteral("Profiles"));
        QVERIFY(!ZlcSettings::contains(QStringLiteral("Profiles/List")));
        QVERIFY(LoginProfiles::names().isEmpty());
        QCOMPARE(ZlcSettings::value(QStringLiteral("Missing/Key"), 7).toInt(), 7);
    }
};

QTEST_MAIN(tst_ZlcLogin)
#include "tst_zlclogin.moc"
