// The users dialog, shown offscreen over the real tables: showing stored
// users of every kind, adding with its checks in order, editing with and
// without a new password, the kinds and what they lock, deleting, the
// MySQL account of "manager", and the two check-list grids.
#include "admin/zlcusersdlg.h"

#include "admin/usersadminfixture.h"
#include "admin/zlcemailcheck.h"
#include "core/zlcusers.h"
#include "support/modalanswerer.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// Title expected on the message boxes of the dialog.
const char kBoxTitle[] = "Stalwen Manager";
// The right boxes in the order of the stored record.
const char *const kRightBoxes[] = {"cbx_LotCreate", "cbx_UnitCreate", "cbx_LotEdit", "cbx_UnitEdit",
                                   "cbx_LotUpld",   "cbx_ViewServerCons", "cbx_ViewSorvelMon"};

} // namespace

// Apart from the two validator tests, each test opens its own dialog over freshly reset rows,
// drives it with real mouse and key events, and then compares the form with the row in Users. The
// helpers find widgets by object name, so renaming one in the dialog breaks them at run time, not
// at compile time.
class tst_ZlcUsersDlg : public QObject, public UsersAdminFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!openUsersDatabase(this))
            QSKIP("no test database server (run the test through ctest)");
    }
    void init() { QVERIFY(resetRows()); }
    // Runs after failed tests too, so a test may change or drop the MySQL account of manager and
    // leave at its first failed check; the account is put back here for the next one.
    void cleanup()
    {
        m_pDialog.reset();
        restoreManagerAccount();
    }
    void cleanupTestCase() { TestDb::close(m_pGlobal->connectionName()); }

    void userNames_data();
    void userNames();
    void isValidEmail_data();
    void isValidEmail();
    void showsStoredUsers_data();
    void showsStoredUsers();
    void checkListGrids();
    void addUser();
    void newUserChecks_data();
    void newUserChecks();
    void editUser_data();
    void editUser();
    void adminKindsLockRights();
    void soleMasterAdminKeepsHisKind();
    void deleteRefusals_data();
    void deleteRefusals();
    void deleteUser_data();
    void deleteUser();
    void cancel();
    void managerAccount_data();
    void managerAccount();
    void refusedAccountKeepsPassword();

private:
    // Has to come before every other widget helper, since they all search in m_pDialog. Clicks are
    // sent to cell coordinates, so the dialog is given a fixed size and awaited until exposed; if
    // that fails there is only a warning.
    ZlcUsersDlg *openDialog()
    {
        m_pDialog = std::make_unique<ZlcUsersDlg>(nullptr);
        m_pDialog->resize(1000, 900);
        m_pDialog->show();
        if (!QTest::qWaitForWindowExposed(m_pDialog.get()))
            qWarning() << "users dialog not exposed";
        return m_pDialog.get();
    }
    template <class W>
    W *child(const char *pName) const
    {
        // The warning names the object that was not found, or was found with another type than W.
        W *pWidget = m_pDialog->findChild<W *>(QLatin1String(pName));
        if (!pWidget)
            qWarning() << "no" << pName;
        return pWidget;
    }
    QLineEdit *edit(const char *pName) const { return child<QLineEdit>(pName); }
    QCheckBox *box(const char *pName) const { return child<QCheckBox>(pName); }
    QRadioButton *radio(const char *pName) const { return child<QRadioButton>(pName); }
    Grid *grid(const char *pName) const { return child<Grid>(pName); }
    GridTableView *view(const char *pName) const { return grid(pName)->tableView(); }
    void click(const char *pButton) const { QTest::mouseClick(child<QPushButton>(pButton), Qt::LeftButton); }

    // Compares the displayed text and returns -1 when no row matches, which deleteUser() uses to
    // show that a user has left the list. Names are in column 0 of the users grid, IDs in column 1
    // of the two check lists.
    int rowOf(const char *pGrid, int nColumn, const QString &sText) const
    {
        GridTableView *pView = view(pGrid);
        for (int nRow = 0; nRow < pView->rowCount(); ++nRow)
            if (pView->modelIndex(nRow, nColumn).data().toString() == sText)
                return nRow;
        return -1;
    }
    void clickCell(const char *pGridName, int nRow, const char *pColumn) const
    {
        // An item view takes its mouse events on the viewport, not on the view widget. The cell
        // rectangle is in the coordinates of the grid, hence the mapping from pGrid before the
        // click is sent.
        Grid *pGrid = grid(pGridName);
        GridTableView *pView = pGrid->tableView();
        QWidget *pViewport = pGrid->findChild<QTableView *>()->viewport();
        const QRect rect = pView->cellRect(nRow, pView->columnByName(QLatin1String(pColumn)));
        QTest::mouseClick(pViewport, Qt::LeftButton, {}, pViewport->mapFrom(pGrid, rect.center()));
    }
    // Callers wait with QTRY_COMPARE until the name appears in the form before they go on, so that
    // they do not act on the user shown before.
    void clickUser(const QString &sUser) const { clickCell("grd_Users", rowOf("grd_Users", 0, sUser), "UserName"); }
    // Ticks or unticks an owner or format by clicking its tick cell.
    void clickTick(const char *pGrid, const QString &sId) const { clickCell(pGrid, rowOf(pGrid, 1, sId), "Chk"); }
    // Reads the tick from column 0 and the ID from column 1, which works although the ID column is
    // hidden. The result follows the row order of the grid, such as 3, 12, 20, whereas the stored
    // text is sorted as text: "12,20,3".
    QStringList ticked(const char *pGrid) const
    {
        QStringList ids;
        GridTableView *pView = view(pGrid);
        for (int nRow = 0; nRow < pView->rowCount(); ++nRow)
            if (pView->modelIndex(nRow, 0).data().toBool())
                ids << pView->modelIndex(nRow, 1).data().toString();
        return ids;
    }
    // Gives one digit for each box in the order of kRightBoxes. "1010001" means that
    // cbx_LotCreate, cbx_UnitCreate's neighbour cbx_LotEdit, and cbx_ViewSorvelMon are ticked.
    QString rightsShown() const
    {
        QString rights;
        for (const char *pName : kRightBoxes)
            rights += box(pName)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return rights;
    }
    // False means that at least one box is locked. The boxes are expected to be locked and freed
    // together, so a mixture is reported with a warning.
    bool rightsEnabled() const
    {
        bool bAll = true, bAny = false;
        for (const char *pName : kRightBoxes) {
            bAll = bAll && box(pName)->isEnabled();
            bAny = bAny || box(pName)->isEnabled();
        }
        if (bAll != bAny)
            qWarning() << "right boxes disagree";
        return bAll;
    }
    // Returns the object name of the checked button, or an empty string when no kind is chosen.
    QString kindShown() const
    {
        for (const char *pName : {"rbt_user", "rbt_admin", "rbt_master_admin"})
            if (radio(pName)->isChecked())
                return QLatin1String(pName);
        return QString();
    }
    // Replaces the content key by key, so the field handles it as input from a user and not as a
    // programmatic setText(). An empty text just clears the field.
    void type(const char *pEdit, const QString &sText) const
    {
        QLineEdit *pLine = edit(pEdit);
        pLine->clear();
        // keyClicks takes ASCII only; other letters come as the text of a key.
        for (const QChar character : sText) {
            // 0x80 is the first code beyond ASCII. The "é" in the accented user name is 0xE9, so
            // it takes the second branch and arrives as the text of an otherwise unknown key.
            if (character.unicode() < 0x80)
                QTest::keyClick(pLine, character.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, pLine, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }
    // A click on the box or radio button itself, at its indicator.
    static void tick(QAbstractButton *pButton)
    {
        // Check boxes and radio buttons react only to clicks on their indicator or label. In a
        // wide layout the centre of the widget can lie beyond both, so the click goes 8 pixels
        // from the left edge at half height.
        QTest::mouseClick(pButton, Qt::LeftButton, {}, QPoint(8, pButton->height() / 2));
    }
    // The valid new user every check of the add form starts from.
    void fillNewUser(const QString &sName, const QString &sPassword = QStringLiteral("op-pw1")) const
    {
        // Both password fields get the same text, so the form passes as it stands. The double and
        // trailing spaces in the full name are there for addUser(), which expects them to be
        // reduced to "Olga Operator" in the table.
        type("lne_UserName", sName);
        type("lne_FullName", QStringLiteral("Olga  Operator "));
        type("lne_Email", QStringLiteral("olga@example.com"));
        type("lne_Password", sPassword);
        type("lne_ConfirmPassword", sPassword);
    }
    // Clicks Save and answers the message boxes that follow.
    QList<Box> save(int nBoxes = 1) const
    {
        // The answers are set up before the click because a modal box runs its own event loop: the
        // click does not return until the box has been closed.
        ModalAnswerer script;
        QList<Box> boxes;
        for (int nBox = 0; nBox < nBoxes; ++nBox)
            readBox(script, boxes);
        click("btn_save");
        // A box that did not appear only gives a warning here. The caller notices it through the
        // size of the list, or through value(0), which is then an empty Box.
        if (!script.finished())
            qWarning() << "fewer boxes than expected:" << boxes.size();
        return boxes;
    }
    // Works like save(), but gives every box the same answer: Yes or No to the question, Ok to a
    // refusal.
    QList<Box> deleteShown(QMessageBox::StandardButton answer, int nBoxes = 1) const
    {
        ModalAnswerer script;
        QList<Box> boxes;
        for (int nBox = 0; nBox < nBoxes; ++nBox)
            readBox(script, boxes, answer);
        click("btn_delete");
        if (!script.finished())
            qWarning() << "fewer boxes than expected:" << boxes.size();
        return boxes;
    }
    // Asks the dialog for its own focus widget, not the application. That works even where the
    // offscreen window is not the active one.
    QString focusName() const { return m_pDialog->focusWidget() ? m_pDialog->focusWidget()->objectName() : QString(); }

    // Owned by the test object so that cleanup() can destroy the dialog even when a failed check
    // has left the test early.
    std::unique_ptr<ZlcUsersDlg> m_pDialog;
};

void tst_ZlcUsersDlg::userNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    // Two letters, an underscore, a digit, a hyphen and the eleven letters from c to m make
    // exactly 16. The invalid row below adds an n to reach 17.
    QTest::newRow("16 characters") << "Ab_9-cdefghijklm" << true;
    QTest::newRow("one character") << "x" << true;
    QTest::newRow("17 characters") << "Ab_9-cdefghijklmn" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a space") << "op 1" << false;
    QTest::newRow("a dot") << "op.1" << false;
    // Letters here means ASCII letters; an accented one is refused although Unicode classes it as
    // a letter.
    QTest::newRow("an accented letter") << QStringLiteral("op\u00e91") << false;
    QTest::newRow("a quote") << "op'1" << false;
}

void tst_ZlcUsersDlg::userNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    // Called on the class, so this test needs neither a dialog nor the database.
    QCOMPARE(ZlcUsersDlg::isValidUserName(name), valid);
}

void tst_ZlcUsersDlg::isValidEmail_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << "" << false;
    // This row and the next mark the limit: an ending of one letter is refused, one of two letters
    // is accepted.
    QTest::newRow("one-letter ending") << "anna@example.c" << false;
    QTest::newRow("two-letter ending") << "anna@example.it" << true;
    QTest::newRow("dotted name") << "anna.b+x@mail.example.com" << true;
    QTest::newRow("no at sign") << "anna.example.com" << false;
    // The address must be the whole text. A check that merely searched for an address would accept
    // this one.
    QTest::newRow("trailing text") << "anna@example.it is mine" << false;
}

void tst_ZlcUsersDlg::isValidEmail()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // The leading :: is needed because the test slot has the same name and would hide the free
    // function inside this class.
    QCOMPARE(::isValidEmail(text), valid);
}

void tst_ZlcUsersDlg::showsStoredUsers_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QStringList>("owners");
    QTest::addColumn<QStringList>("formats");
    // These lists follow the row order of the grids, where the IDs go up by number and not as
    // text.
    const QStringList allOwners{"1", "3", "12", "20", "100"};
    const QStringList allFormats{"1", "2", "3", "4"};
    // boss is the first row, which has the focus from the start: his click
    // moves no focus.
    QTest::newRow("master administrator, first row")
        << "boss" << "rbt_master_admin" << "1111111" << allOwners << allFormats;
    QTest::newRow("administrator without the view rights")
        << "chief" << "rbt_admin" << "1111111" << allOwners << allFormats;
    // The digits 1010001 stand for cbx_LotCreate, cbx_LotEdit and cbx_ViewSorvelMon.
    QTest::newRow("user") << "clerk" << "rbt_user" << "1010001" << QStringList{"3", "12"} << QStringList{"1", "4"};
    QTest::newRow("user of an old record") << "oldhand" << "rbt_user" << "0101000" << QStringList{"1"}
                                           << QStringList{};
    // The owners grid shows no ticks for this user although the kind is master administrator,
    // while all four formats are ticked.
    QTest::newRow("manager, no owners listed")
        << "manager" << "rbt_master_admin" << "1111111" << QStringList{} << allFormats;
}

void tst_ZlcUsersDlg::showsStoredUsers()
{
    TESTDB_REQUIRE();
    QFETCH(QString, user);
    QFETCH(QString, kind);
    QFETCH(QString, rights);
    QFETCH(QStringList, owners);
    QFETCH(QStringList, formats);
    openDialog();
    QCOMPARE(m_pDialog->windowTitle(), QStringLiteral("Users"));
    // Nothing is shown until a user is chosen.
    QVERIFY(edit("lne_UserName")->text().isEmpty());
    QVERIFY(!child<QPushButton>("btn_edit")->isEnabled());
    // The five stored users are the ones named in the data rows: boss, chief, clerk, oldhand and
    // manager.
    QCOMPARE(view("grd_Users")->rowCount(), 5);

    clickUser(user);
    QTRY_COMPARE(edit("lne_UserName")->text(), user);
    // The row is used by position throughout: 1 is the password hash, 2 the kind and rights, 3 the
    // full name, 4 the e-mail, 5 the owners, 6 the formats and 8 the time of the last write.
    const QStringList stored = userRow(user);
    QCOMPARE(edit("lne_FullName")->text(), stored.value(3));
    QCOMPARE(edit("lne_Email")->text(), stored.value(4));
    QCOMPARE(kindShown(), kind);
    QCOMPARE(rightsShown(), rights);
    QCOMPARE(ticked("grd_Owners"), owners);
    QCOMPARE(ticked("grd_Formats"), formats);
    // The password never shows: masked placeholders stand in for it.
    for (const char *pName : {"lne_Password", "lne_ConfirmPassword"}) {
        QCOMPARE(edit(pName)->echoMode(), QLineEdit::Password);
        QVERIFY(!edit(pName)->text().isEmpty());
        // Hashing the placeholder must not give the stored hash, otherwise the field would hold
        // the real password.
        QVERIFY(ZlcUsers::passwordHash(edit(pName)->text()) != stored.value(1));
    }
    // The two placeholders differ from each other, so the dialog cannot rely on comparing the
    // fields to accept an untouched password. The first rows of editUser() check that saving them
    // works all the same.
    QVERIFY(edit("lne_Password")->text() != edit("lne_ConfirmPassword")->text());
    // Viewing: Edit and Delete, nothing editable.
    QVERIFY(child<QPushButton>("btn_edit")->isEnabled());
    QVERIFY(child<QPushButton>("btn_delete")->isEnabled());
    QVERIFY(!child<QPushButton>("btn_save")->isEnabled());
    QVERIFY(!edit("lne_FullName")->isEnabled());
    // True as soon as one right box is locked; a mixture would show up as a warning from
    // rightsEnabled().
    QVERIFY(!rightsEnabled());
    QVERIFY(!grid("grd_Formats")->isEnabled());
}

void tst_ZlcUsersDlg::checkListGrids()
{
    TESTDB_REQUIRE();
    openDialog();
    GridTableView *pOwners = view("grd_Owners");
    QCOMPARE(pOwners->columnByName(QStringLiteral("Chk"))->caption(), QStringLiteral("Selected"));
    // Hidden from the user, yet ticked() and clickTick() still reach the ID through the model.
    QVERIFY(!pOwners->columnByName(QStringLiteral("ID"))->isVisible());
    QCOMPARE(pOwners->columnByName(QStringLiteral("Name"))->caption(), QStringLiteral("Name"));
    QVERIFY(!pOwners->isCellEditable(0, pOwners->columnByName(QStringLiteral("Name"))));
    GridTableView *pFormats = view("grd_Formats");
    QStringList types;
    // Column 3 holds the type as a word. The fourth format has a type the dialog does not know,
    // and it has to be listed as "Unknown", not left out.
    for (int nRow = 0; nRow < pFormats->rowCount(); ++nRow)
        types << pFormats->modelIndex(nRow, 3).data().toString();
    QCOMPARE(types, (QStringList{"Report", "Export", "Binary plugin", "Unknown"}));
    QCOMPARE(pFormats->columnByName(QStringLiteral("Type"))->caption(), QStringLiteral("Type"));
    QVERIFY(!pFormats->columnByName(QStringLiteral("ID"))->isVisible());
    // The users list is read-only.
    QVERIFY(!view("grd_Users")->isCellEditable(0, view("grd_Users")->columnByName(QStringLiteral("UserName"))));
    QCOMPARE(view("grd_Users")->columnByName(QStringLiteral("UserName"))->caption(), QStringLiteral("User"));

    // One click on a tick cell toggles it while editing a user.
    clickUser(QStringLiteral("clerk"));
    QTRY_COMPARE(edit("lne_UserName")->text(), QStringLiteral("clerk"));
    click("btn_edit");
    // clerk starts with the formats 1 and 4, so this click adds 2. The next two remove format 1
    // and add owner 20 to his 3 and 12.
    clickTick("grd_Formats", QStringLiteral("2"));
    QCOMPARE(ticked("grd_Formats"), (QStringList{"1", "2", "4"}));
    clickTick("grd_Formats", QStringLiteral("1"));
    clickTick("grd_Owners", QStringLiteral("20"));
    QCOMPARE(ticked("grd_Formats"), (QStringList{"2", "4"}));
    QCOMPARE(ticked("grd_Owners"), (QStringList{"3", "12", "20"}));
    const QList<Box> boxes = save();
    QCOMPARE(boxes.value(0).text, QStringLiteral("Successfully updated user: clerk"));
    // Sorted as text, "12" and "20" come before "3".
    QCOMPARE(userRow(QStringLiteral("clerk")).value(5), QStringLiteral("12,20,3"));
    QCOMPARE(userRow(QStringLiteral("clerk")).value(6), QStringLiteral("2,4"));
}

void tst_ZlcUsersDlg::addUser()
{
    TESTDB_REQUIRE();
    openDialog();
    // The signal carries the user name and a flag that is false for an added user and true for a
    // removed one, as deleteUser() checks.
    QSignalSpy announced(m_pDialog.get(), &ZlcUsersDlg::OnAddRemUser);
    click("btn_add");
    // A new user starts as a user without rights, with every owner and format.
    QCOMPARE(kindShown(), QStringLiteral("rbt_user"));
    QCOMPARE(rightsShown(), QStringLiteral("0000000"));
    QCOMPARE(ticked("grd_Owners"), (QStringList{"1", "3", "12", "20", "100"}));
    QCOMPARE(ticked("grd_Formats"), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(focusName(), QStringLiteral("lne_UserName"));
    // The list is locked while the form is open, so another user cannot be chosen until the entry
    // is saved or cancelled.
    QVERIFY(!grid("grd_Users")->isEnabled());
    QVERIFY(edit("lne_UserName")->isEnabled());
    QVERIFY(rightsEnabled());

    fillNewUser(QStringLiteral("op_1"));
    // With cbx_UnitEdit below, these are the first and fourth right boxes, which gives "1001000"
    // once the user is shown again.
    tick(box("cbx_LotCreate"));
    tick(box("cbx_UnitEdit"));
    // All five owners start ticked, so clicking these three leaves 3 and 12.
    for (const char *pId : {"1", "20", "100"})
        clickTick("grd_Owners", QLatin1String(pId));
    QCOMPARE(ticked("grd_Owners"), (QStringList{"3", "12"}));
    // Two seconds of slack on either side of the save absorb fractions cut from the stored time
    // and small differences between the clocks.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);

    const QList<Box> boxes = save();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QLatin1String(kBoxTitle));
    QCOMPARE(boxes.first().text, QStringLiteral("Successfully created user: op_1"));
    QCOMPARE(boxes.first().icon, QMessageBox::Information);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().at(0).toString(), QStringLiteral("op_1"));
    QCOMPARE(announced.first().at(1).toBool(), false);

    const QStringList stored = userRow(QStringLiteral("op_1"));
    QCOMPARE(stored.value(1), ZlcUsers::passwordHash(QStringLiteral("op-pw1")));
    // Read it in groups of eight digits. The second group is the kind, 1 for a plain user, and the
    // seven after it follow kRightBoxes: 1, 0, 0, 1, 0, 0, 0 for cbx_LotCreate and cbx_UnitEdit.
    QCOMPARE(stored.value(2),
             QStringLiteral("000000000000000100000001000000000000000000000001000000000000000000000000"));
    // Typed as "Olga  Operator " with a double and a trailing space.
    QCOMPARE(stored.value(3), QStringLiteral("Olga Operator"));
    QCOMPARE(stored.value(4), QStringLiteral("olga@example.com"));
    QCOMPARE(stored.value(5), QStringLiteral("12,3"));
    // With every format ticked a single "0" is stored in place of the list "1,2,3,4". Owners work
    // the same way, as adminKindsLockRights() shows.
    QCOMPARE(stored.value(6), QStringLiteral("0"));
    QCOMPARE(stored.value(7), QStringLiteral("0"));
    const QDateTime created = QDateTime::fromString(stored.value(8), Qt::ISODate);
    QVERIFY2(created >= before && created <= QDateTime::currentDateTime().addSecs(2), qPrintable(stored.value(8)));

    // The list is read again and its last row, the new user, is shown.
    GridTableView *pUsers = view("grd_Users");
    QCOMPARE(pUsers->rowCount(), 6);
    // Rows count from 0, so the sixth user is row 5.
    QCOMPARE(pUsers->focusedRow(), 5);
    QCOMPARE(edit("lne_UserName")->text(), QStringLiteral("op_1"));
    QCOMPARE(rightsShown(), QStringLiteral("1001000"));
    QVERIFY(grid("grd_Users")->isEnabled());
    QVERIFY(child<QPushButton>("btn_edit")->isEnabled());
}

void tst_ZlcUsersDlg::newUserChecks_data()
{
    // Each row spoils one field of an otherwise valid form and names the message, the field that
    // gets the focus and the icon. Just one box may come up, so a row that breaks two rules also
    // fixes which check runs first.
    QTest::addColumn<QString>("field");  // the field typed over the valid user
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("quickLogin");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("critical");

    QTest::newRow("no user name") << "lne_UserName" << "" << "0" << "0"
                                  << "User is missing !\nPlease set user name" << "lne_UserName" << false;
    const QString word = QStringLiteral("User must be one single word of maximum 16 characters, only contaning "
                                        "letters, numbers, underscores and hyphens.");
    QTest::newRow("a space in the name") << "lne_UserName" << "op 1" << "0" << "0" << word << "lne_UserName" << false;
    QTest::newRow("a dot in the name") << "lne_UserName" << "op.1" << "0" << "0" << word << "lne_UserName" << false;
    QTest::newRow("an accented name") << "lne_UserName" << QStringLiteral("op\u00e9") << "0" << "0" << word
                                      << "lne_UserName" << false;
    QTest::newRow("a taken name") << "lne_UserName" << "clerk" << "0" << "0"
                                  << "User is not unique. Please choose different one." << "lne_UserName" << true;
    // Uniqueness ignores case: "CLERK" collides with the stored clerk.
    QTest::newRow("a taken name in other case") << "lne_UserName" << "CLERK" << "0" << "0"
                                                << "User is not unique. Please choose different one."
                                                << "lne_UserName" << true;
    QTest::newRow("no full name") << "lne_FullName" << "" << "0" << "0"
                                  << "Full Name is missing !\nPlease enter full name" << "lne_FullName" << false;
    QTest::newRow("no e-mail") << "lne_Email" << "" << "0" << "0" << "E-Mail is missing !\nPlease set e-mail"
                               << "lne_Email" << false;
    QTest::newRow("a bad e-mail") << "lne_Email" << "olga.example.com" << "0" << "0"
                                  << "E-Mail is in invalid e-mail format !\nPlease use proper e-mail format"
                                  << "lne_Email" << false;
    QTest::newRow("no password") << "lne_Password" << "" << "0" << "0" << "Password is missing !\nPlease set Password"
                                 << "lne_Password" << false;
    // Seven characters are typed, yet the minimum of 6 refuses them, so the surrounding spaces do
    // not count and 3 remain. The confirmation still holds "op-pw1", which shows that the length
    // is checked before the two fields are compared.
    QTest::newRow("a short password") << "lne_Password" << "  abc  " << "6" << "0"
                                      << "The password must be at least 6 characters long" << "lne_Password"
                                      << false;
    // The word is found in any case and anywhere in the password. As in the row above, the
    // confirmation does not match either, so this check too comes before the comparison.
    QTest::newRow("the word") << "lne_Password" << "xManagerx" << "0" << "0"
                              << "The new password must not contain the word 'manager'.\nPlease Type a different "
                                 "password"
                              << "lne_Password" << false;
    QTest::newRow("another confirmation") << "lne_ConfirmPassword" << "op-pw2" << "0" << "0"
                                          << "Passwords do not match\nPlease re-enter" << "lne_ConfirmPassword"
                                          << false;
    // The confirmation is checked before the uniqueness.
    QTest::newRow("a taken password, not confirmed") << "lne_Password" << "chief-pw1" << "0" << "1"
                                                     << "Passwords do not match\nPlease re-enter"
                                                     << "lne_ConfirmPassword" << false;
    // "both" is not a widget name; newUserChecks() takes it to mean that the text goes into both
    // password fields. The password is one already in use, and it is refused with QuickLogin set
    // to 1.
    QTest::newRow("a taken password") << "both" << "chief-pw1" << "0" << "1"
                                      << "This password is not available, please choose another." << "lne_Password"
                                      << false;
    // The name has exactly 16 characters. An empty focus column marks the row in which saving
    // succeeds.
    QTest::newRow("16 characters pass") << "lne_UserName" << "Op_16-characters" << "0" << "0"
                                        << "Successfully created user: Op_16-characters" << "" << false;
}

void tst_ZlcUsersDlg::newUserChecks()
{
    TESTDB_REQUIRE();
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, minimum);
    QFETCH(QString, quickLogin);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, critical);
    // The parameters are written before the dialog opens, so the test does not depend on when the
    // dialog reads them.
    QVERIFY(setParameter(QStringLiteral("MinPwdLength"), minimum));
    QVERIFY(setParameter(QStringLiteral("QuickLogin"), quickLogin));
    openDialog();
    click("btn_add");
    fillNewUser(QStringLiteral("op_1"));
    if (field == QLatin1String("both")) {
        type("lne_Password", text);
        type("lne_ConfirmPassword", text);
    } else {
        type(field.toLatin1().constData(), text);
    }
    // Puts the focus on the last field first. Where another field is expected afterwards, it must
    // be the dialog that moved it there.
    edit("lne_ConfirmPassword")->setFocus();
    QSignalSpy announced(m_pDialog.get(), &ZlcUsersDlg::OnAddRemUser);
    const QList<Box> boxes = save();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QLatin1String(kBoxTitle));
    QCOMPARE(boxes.first().text, message);
    QCOMPARE(boxes.first().icon, critical ? QMessageBox::Critical : QMessageBox::Information);
    // The successful row ends here, because the checks below expect that nothing was written.
    if (focus.isEmpty()) {
        QCOMPARE(announced.count(), 1);
        return;
    }
    QCOMPARE(focusName(), focus);
    QCOMPARE(announced.count(), 0);
    // Nothing written; the form stays open with what was typed.
    QCOMPARE(view("grd_Users")->rowCount(), 5);
    QVERIFY(userRow(QStringLiteral("op_1")).isEmpty());
    QVERIFY(child<QPushButton>("btn_save")->isEnabled());
    // The spaces must still be there as typed: a refused save may not tidy up the form.
    QCOMPARE(edit("lne_FullName")->text(),
             field == QLatin1String("lne_FullName") ? text : QStringLiteral("Olga  Operator "));
}

void tst_ZlcUsersDlg::editUser_data()
{
    // A "-" leaves the field untouched, which is not the same as an empty text: that one clears
    // the field.
    QTest::addColumn<QString>("fullName"); // "-": left as shown
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("storedPassword"); // "-": unchanged

    const QString keep = QStringLiteral("-");
    const QString updated = QStringLiteral("Successfully updated user: clerk");
    QTest::newRow("placeholders keep the password") << "Carl  Q. Clerk" << keep << keep << keep << "0" << updated
                                                    << "" << keep;
    // No length applies to an untouched password, so even a minimum of 30 characters does not
    // block the save.
    QTest::newRow("placeholders pass any minimum") << keep << keep << keep << keep << "30" << updated << "" << keep;
    QTest::newRow("a new password in both") << keep << keep << "new-pw2" << "new-pw2" << "4" << updated << ""
                                            << "new-pw2";
    // The password field still holds its placeholder, so the new confirmation has nothing to match
    // and the save is refused.
    QTest::newRow("only the confirmation changed")
        << keep << keep << keep << "new-pw2" << "0" << "Passwords do not match\nPlease re-enter"
        << "lne_ConfirmPassword" << keep;
    // The edit form has its own wording, different from that of the add form for the same rule.
    // The texts are compared letter by letter, so these strings cannot be shared between the two
    // tests.
    QTest::newRow("an empty e-mail") << keep << "" << keep << keep << "0"
                                     << "E-Mail is in ivalid e-mail format !\nPlease use correct e-mail format"
                                     << "lne_Email" << keep;
    // Unlike the add form, which refuses an empty full name, editing accepts it.
    QTest::newRow("an empty full name is kept empty") << "" << keep << keep << keep << "0" << updated << "" << keep;
    // Clearing both fields does not mean "keep the old password"; only the untouched placeholders
    // do.
    QTest::newRow("an emptied password") << keep << keep << "" << "" << "0" << "Password is empty" << "lne_Password"
                                         << keep;
    QTest::newRow("a short new password") << keep << keep << "abc" << "abc" << "4"
                                          << "The password must be at least 4 characters long" << "lne_Password"
                                          << keep;
    QTest::newRow("the word in a new password")
        << keep << keep << "MANAGER!" << "MANAGER!" << "0"
        << "The new password must not contain the word 'manager'.\nPlease type a different password"
        << "lne_Password" << keep;
}

void tst_ZlcUsersDlg::editUser()
{
    TESTDB_REQUIRE();
    QFETCH(QString, fullName);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, minimum);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, storedPassword);
    QVERIFY(setParameter(QStringLiteral("MinPwdLength"), minimum));
    const QStringList before = userRow(QStringLiteral("clerk"));
    openDialog();
    QSignalSpy announced(m_pDialog.get(), &ZlcUsersDlg::OnAddRemUser);
    clickUser(QStringLiteral("clerk"));
    QTRY_COMPARE(edit("lne_UserName")->text(), QStringLiteral("clerk"));
    click("btn_edit");
    QCOMPARE(focusName(), QStringLiteral("lne_FullName"));
    // The name identifies the stored row and cannot be changed by editing.
    QVERIFY(!edit("lne_UserName")->isEnabled());
    QVERIFY(!grid("grd_Users")->isEnabled());
    const QString keep = QStringLiteral("-");
    const struct {
        const char *pEdit;
        QString sText;
    } fields[] = {{"lne_FullName", fullName}, {"lne_Email", email}, {"lne_Password", password},
                  {"lne_ConfirmPassword", confirm}};
    // Fields marked "-" must not be typed into at all, since any typing would replace the
    // placeholder that the dialog recognises.
    for (const auto &entry : fields)
        if (entry.sText != keep)
            type(entry.pEdit, entry.sText);
    const QList<Box> boxes = save();
    QCOMPARE(boxes.value(0).text, message);
    QCOMPARE(boxes.value(0).title, QLatin1String(kBoxTitle));
    // The signal is for added and removed users; an edit stays silent, whether it succeeds or is
    // refused.
    QCOMPARE(announced.count(), 0);

    const QStringList after = userRow(QStringLiteral("clerk"));
    QCOMPARE(after.value(1), storedPassword == keep ? before.value(1) : ZlcUsers::passwordHash(storedPassword));
    if (!focus.isEmpty()) {
        QCOMPARE(focusName(), focus);
        // The whole row is compared, including the time of writing, so a refused save may not
        // touch any column.
        QCOMPARE(after, before);
        QVERIFY(child<QPushButton>("btn_save")->isEnabled());
        return;
    }
    // "Carl  Q. Clerk" is stored as "Carl Q. Clerk", and an empty name stays empty.
    QCOMPARE(after.value(3), fullName == keep ? before.value(3) : fullName.simplified());
    // Every column is written again, the owners and formats sorted.
    QCOMPARE(after.value(5), QStringLiteral("12,3"));
    QCOMPARE(after.value(6), QStringLiteral("1,4"));
    QCOMPARE(after.value(2), before.value(2));
    // The time has to be recent, which shows that an edit renews it.
    QVERIFY2(QDateTime::fromString(after.value(8), Qt::ISODate) > QDateTime::currentDateTime().addSecs(-60),
             qPrintable(after.value(8)));
    QVERIFY(!child<QPushButton>("btn_save")->isEnabled());
    QVERIFY(child<QPushButton>("btn_edit")->isEnabled());
}

void tst_ZlcUsersDlg::adminKindsLockRights()
{
    TESTDB_REQUIRE();
    openDialog();
    click("btn_add");
    // One owner and one format are unticked first, so that the full lists below can only come from
    // choosing the administrator kind.
    clickTick("grd_Owners", QStringLiteral("3"));
    clickTick("grd_Formats", QStringLiteral("2"));
    tick(radio("rbt_admin"));
    QVERIFY(radio("rbt_admin")->isChecked());
    QCOMPARE(rightsShown(), QStringLiteral("1111111"));
    QVERIFY(!rightsEnabled());
    QVERIFY(!grid("grd_Owners")->isEnabled());
    // Only the owners are locked for an administrator. The formats are all ticked as well but can
    // still be changed.
    QVERIFY(grid("grd_Formats")->isEnabled());
    QCOMPARE(ticked("grd_Owners"), (QStringList{"1", "3", "12", "20", "100"}));
    QCOMPARE(ticked("grd_Formats"), (QStringList{"1", "2", "3", "4"}));

    tick(radio("rbt_user"));
    // Going back to a plain user unlocks the boxes but does not restore the earlier choice: the
    // rights and owners ticked for the administrator stay.
    QCOMPARE(rightsShown(), QStringLiteral("1111111"));
    QVERIFY(rightsEnabled());
    QVERIFY(grid("grd_Owners")->isEnabled());
    QCOMPARE(ticked("grd_Owners"), (QStringList{"1", "3", "12", "20", "100"}));
    // Unticks the fifth box, so the fifth digit turns to 0.
    tick(box("cbx_LotUpld"));
    QCOMPARE(rightsShown(), QStringLiteral("1111011"));

    // Master admin locks the same way, and is what gets stored.
    tick(radio("rbt_master_admin"));
    // The one right removed above does not matter any more: the stored record below has all seven
    // set.
    QVERIFY(!rightsEnabled());
    fillNewUser(QStringLiteral("op_2"));
    const QList<Box> boxes = save();
    QCOMPARE(boxes.value(0).text, QStringLiteral("Successfully created user: op_2"));
    const QStringList stored = userRow(QStringLiteral("op_2"));
    // The second group of eight is 3, the master administrator, and the seven groups after it are
    // all 1.
    QCOMPARE(stored.value(2),
             QStringLiteral("000000000000000300000001000000010000000100000001000000010000000100000001"));
    // All owners are ticked, so "0" is stored in place of the five IDs.
    QCOMPARE(stored.value(5), QStringLiteral("0"));
    QCOMPARE(stored.value(6), QStringLiteral("0"));
}

void tst_ZlcUsersDlg::soleMasterAdminKeepsHisKind()
{
    TESTDB_REQUIRE();
    // boss is the only master administrator.
    QVERIFY(exec(QStringLiteral("UPDATE Users SET `Type` = ? WHERE UserName = 'manager'"),
                 {QStringLiteral("000000000000000200000001000000010000000100000001000000010000000100000001")}));
    // The test has just set the kind of manager to 2, an ordinary administrator. This comes before
    // the dialog opens, so the dialog meets boss as the last master administrator.
    openDialog();
    clickUser(QStringLiteral("clerk"));
    QTRY_COMPARE(edit("lne_UserName")->text(), QStringLiteral("clerk"));
    click("btn_edit");
    // The lock depends on the user being edited: the kind of clerk stays free, because changing it
    // cannot remove the last master administrator.
    QVERIFY(radio("rbt_user")->isEnabled());
    // Leaves the edit mode, in which the users list is locked, so that boss can be clicked next.
    click("btn_cancel");

    clickUser(QStringLiteral("boss"));
    QTRY_COMPARE(edit("lne_UserName")->text(), QStringLiteral("boss"));
    click("btn_edit");
    // All three buttons are locked, including the one that is checked.
    for (const char *pName : {"rbt_user", "rbt_admin", "rbt_master_admin"})
        QVERIFY2(!radio(pName)->isEnabled(), pName);
    click("btn_cancel");

    // A second master administrator frees the kind.
    click("btn_add");
    // Saving op_3 makes two master administrators, so boss can then be given another kind.
    tick(radio("rbt_master_admin"));
    fillNewUser(QStringLiteral("op_3"));
    QCOMPARE(save().value(0).text, QStringLiteral("Successfully created user: op_3"));
    clickUser(QStringLiteral("boss"));
    QTRY_COMPARE(edit("lne_UserName")->text(), QStringLiteral("boss"));
    click("btn_edit");
    QVERIFY(radio("rbt_admin")->isEnabled());
}

void tst_ZlcUsersDlg::deleteRefusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("message");
    // The tests run with boss as the logged-in user.
    QTest::newRow("the logged-in user") << "boss" << "You cannot delete the current user.";
    QTest::newRow("manager") << "manager" << "You cannot delete the manager user.";
}

void tst_ZlcUsersDlg::deleteRefusals()
{
    TESTDB_REQUIRE();
    QFETCH(QString, user);
    QFETCH(QString, message);
    openDialog();
    QSignalSpy announced(m_pDialog.get(), &ZlcUsersDlg::OnAddRemUser);
    clickUser(user);
    QTRY_COMPARE(edit("lne_UserName")->text(), user);
    // The refusal comes in place of the question, so there is a single box and nothing to confirm.
    const QList<Box> boxes = deleteShown(QMessageBox::Ok);
    QCOMPARE(boxes.value(0).text, message);
    QCOMPARE(boxes.value(0).icon, QMessageBox::Information);
    QCOMPARE(announced.count(), 0);
    QVERIFY(!userRow(user).isEmpty());
    // The form keeps showing the user, as nothing was removed.
    QCOMPARE(edit("lne_UserName")->text(), user);
}

void tst_ZlcUsersDlg::deleteUser_data()
{
    QTest::addColumn<bool>("removedElsewhere");
    QTest::newRow("a stored user") << false;
    // The row disappears between showing the user and deleting him, as when a second workstation
    // is faster. The dialog has to treat this as a normal removal.
    QTest::newRow("a user already removed elsewhere") << true;
}

void tst_ZlcUsersDlg::deleteUser()
{
    TESTDB_REQUIRE();
    QFETCH(bool, removedElsewhere);
    openDialog();
    QSignalSpy announced(m_pDialog.get(), &ZlcUsersDlg::OnAddRemUser);
    clickUser(QStringLiteral("clerk"));
    QTRY_COMPARE(edit("lne_UserName")->text(), QStringLiteral("clerk"));

    // No keeps him.
    QList<Box> boxes = deleteShown(QMessageBox::No);
    QCOMPARE(boxes.value(0).text, QStringLiteral("Delete user clerk, are you sure?"));
    QCOMPARE(boxes.value(0).icon, QMessageBox::Question);
    QVERIFY(!userRow(QStringLiteral("clerk")).isEmpty());
    QCOMPARE(announced.count(), 0);

    // Done after the refused deletion, while the dialog still shows clerk from its earlier
    // reading.
    if (removedElsewhere)
        QVERIFY(exec(QStringLiteral("DELETE FROM Users WHERE UserName = 'clerk'")));
    boxes = deleteShown(QMessageBox::Yes);
    QCOMPARE(boxes.size(), 1); // the question only: no error
    QVERIFY(userRow(QStringLiteral("clerk")).isEmpty());
    // Announced in both cases, even when the DELETE of the dialog finds no row.
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().at(0).toString(), QStringLiteral("clerk"));
    QCOMPARE(announced.first().at(1).toBool(), true);
    // Five users less clerk.
    QCOMPARE(view("grd_Users")->rowCount(), 4);
    QCOMPARE(rowOf("grd_Users", 0, QStringLiteral("clerk")), -1);
    // The form is cleared, nothing selected.
    QVERIFY(edit("lne_UserName")->text().isEmpty());
    // The placeholders must go too, otherwise the form would seem to hold a password for no user.
    QVERIFY(edit("lne_Password")->text().isEmpty());
    QVERIFY(!child<QPushButton>("btn_edit")->isEnabled());
    QVERIFY(!child<QPushButton>("btn_delete")->isEnabled());
    QVERIFY(child<QPushButton>("btn_add")->isEnabled());
}

void tst_ZlcUsersDlg::cancel()
{
    TESTDB_REQUIRE();
    openDialog();
    clickUser(QStringLiteral("clerk"));
    QTRY_COMPARE(edit("lne_UserName")->text(), QStringLiteral("clerk"));
    click("btn_edit");
    type("lne_FullName", QStringLiteral("Someone Else"));
    // This box is unticked for clerk, so the click turns 1010001 into 1010101, and cancelling has
    // to undo it along with the name.
    tick(box("cbx_LotUpld"));
    click("btn_cancel");
    QCOMPARE(edit("lne_FullName")->text(), QStringLiteral("Carl Clerk"));
    QCOMPARE(rightsShown(), QStringLiteral("1010001"));
    QVERIFY(child<QPushButton>("btn_edit")->isEnabled());
    // Showing the old name is not enough; the table must not have been written either.
    QCOMPARE(userRow(QStringLiteral("clerk")).value(3), QStringLiteral("Carl Clerk"));

    // Cancelling an add shows the first user.
    click("btn_add");
    // A complete and valid form, so that nothing but the cancel keeps op_4 out of the table.
    fillNewUser(QStringLiteral("op_4"));
    click("btn_cancel");
    QCOMPARE(edit("lne_UserName")->text(), QStringLiteral("boss"));
    QCOMPARE(view("grd_Users")->focusedRow(), 0);
    QVERIFY(userRow(QStringLiteral("op_4")).isEmpty());
}

void tst_ZlcUsersDlg::managerAccount_data()
{
    QTest::addColumn<int>("capability");
    QTest::addColumn<bool>("accountChanged");
    // With capability 1 the new password goes to the Users table alone; with 2 the MySQL account
    // of the same name has to follow.
    QTest::newRow("capability 1: Users only") << 1 << false;
    QTest::newRow("capability 2: the account too") << 2 << true;
}

void tst_ZlcUsersDlg::managerAccount()
{
    TESTDB_REQUIRE();
    QFETCH(int, capability);
    QFETCH(bool, accountChanged);
    // A precondition: unless the start password works now, a failed login later would prove
    // nothing.
    QVERIFY(managerLogsIn(managerStartPassword()));
    m_pGlobal->setServerCapability(capability);
    openDialog();
    clickUser(QStringLiteral("manager"));
    QTRY_COMPARE(edit("lne_UserName")->text(), QStringLiteral("manager"));
    click("btn_edit");
    // The quote and the backslash both have a meaning inside an SQL string literal, so the
    // password only works afterwards if it was escaped or bound correctly on the way to the
    // account.
    const QString newPassword = QStringLiteral("Acc'ount\\3");
    type("lne_Password", newPassword);
    type("lne_ConfirmPassword", newPassword);
    const QList<Box> boxes = save();
    // Both logins are tried before the first comparison, since a failed QCOMPARE would leave the
    // function at once.
    const bool newWorks = managerLogsIn(newPassword);
    const bool oldWorks = managerLogsIn(managerStartPassword());
    QCOMPARE(boxes.value(0).text, QStringLiteral("Successfully updated user: manager"));
    QCOMPARE(storedHash(QStringLiteral("manager")), ZlcUsers::passwordHash(newPassword));
    // Exactly one of the two passwords may open the account: the new one after a change, the old
    // one without it.
    QCOMPARE(newWorks, accountChanged);
    QCOMPARE(oldWorks, !accountChanged);
}

void tst_ZlcUsersDlg::refusedAccountKeepsPassword()
{
    TESTDB_REQUIRE();
    m_pGlobal->setServerCapability(2);
    const QString before = storedHash(QStringLiteral("manager"));
    // Without the account the password change on the server must fail, while the Users row could
    // still be written.
    QVERIFY(dropManagerAccount());
    openDialog();
    clickUser(QStringLiteral("manager"));
    QTRY_COMPARE(edit("lne_UserName")->text(), QStringLiteral("manager"));
    click("btn_edit");
    type("lne_Password", QStringLiteral("next-pw3"));
    type("lne_ConfirmPassword", QStringLiteral("next-pw3"));
    const QList<Box> boxes = save();
    QCOMPARE(boxes.value(0).text, QStringLiteral("Error updating user: Unable to change password on MySQL user"));
    // The table keeps the old hash, so the two passwords cannot drift apart when the account
    // refuses the change.
    QCOMPARE(storedHash(QStringLiteral("manager")), before);
    // Still editing, with the form as typed.
    QVERIFY(child<QPushButton>("btn_save")->isEnabled());
    // What was typed is kept, not replaced by a placeholder, so the save can be tried again.
    QCOMPARE(edit("lne_Password")->text(), QStringLiteral("next-pw3"));
}

QTEST_MAIN(tst_ZlcUsersDlg)
#include "tst_zlcusersdlg.moc"
