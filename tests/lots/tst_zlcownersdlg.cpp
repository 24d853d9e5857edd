// The owners dialog: the name rules, adding with and without an own code
// table, the three upload targets and what they store, the remembered
// texts of "Other", deleting, and the lot dialog picking up a new owner.
#include "lots/zlcownersdlg.h"

#include "core/zlcusers.h"
#include "lots/zlcaddlotdlg.h"
#include "net/fieldcodec.h"

#include "support/modalanswerer.h"
#include "support/shareddbfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Drives the owners dialog through real widget events and checks each outcome twice, in the dialog
// and in the database. Before every test, init() resets the shared tables and opens a fresh
// dialog; the helpers then find widgets by object name, click and type, and read results back with
// scalar() and listed(). Modal questions are met by a ModalAnswerer, which must be set up before
// the click that raises them. The tests follow the dialog through mode(): 0 with no owner shown, 1
// showing a stored owner, 2 editing one, 3 adding one.
class tst_ZlcOwnersDlg : public QObject, private SharedDbFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nameAndCodesQuestion();
    void addWithOwnTableThenDrop();
    void validation_data();
    void validation();
    void secondOwnerOfNameRefused();
    void leasingTarget();
    void otherTextsComeBack();
    void deleting_data();
    void deleting();
    void lotDialogSelectsNewOwner();

private:
    // Looks a child widget up by type and object name. The callers use the result without a check,
    // so the warning tells which name was not found before a null pointer is used.
    template <class W>
    W *w(const char *pName) const
    {
        W *pWidget = m_pDlg->findChild<W *>(QLatin1String(pName));
        if (!pWidget)
            qWarning() << "no" << pName;
        return pWidget;
    }
    // Sends a mouse event instead of calling click() on the button, so a disabled button does not
    // react, just as for a user.
    void click(const char *pName) { QTest::mouseClick(w<QPushButton>(pName), Qt::LeftButton); }
    // Replaces the text by sending one key event per character, so whatever the dialog does while
    // typing happens here too. An empty sText only clears the field. editingFinished() is not
    // emitted; enter() is for that.
    void type(const char *pName, const QString &sText)
    {
        QLineEdit *pEdit = w<QLineEdit>(pName);
        pEdit->clear();
        QTest::keyClicks(pEdit, sText);
    }
    // Types and finishes the edit, as leaving the field would.
    void enter(const char *pName, const QString &sText)
    {
        type(pName, sText);
        // QLineEdit emits this only on Return or when it loses the focus, and key clicks cause
        // neither, so it is emitted by hand.
        emit w<QLineEdit>(pName)->editingFinished();
    }
    // Gives the first column of the first row. A failed query or an empty result gives an invalid
    // QVariant, which toInt() turns into 0 and toString() into an empty string.
    QVariant scalar(const QString &sSql) const
    {
        QSqlQuery query(db());
        return query.exec(sSql) && query.next() ? query.value(0) : QVariant();
    }
    // Returns the result instead of verifying it, so that the calling test can wrap it in QVERIFY
    // and stop at its own line; the SQL and the error are logged here.
    bool exec(const QString &sSql) const
    {
        QSqlQuery query(db());
        const bool ok = query.exec(sSql);
        if (!ok)
            qWarning() << sSql << query.lastError().text();
        return ok;
    }
    // Keeps the row order of the list, so comparisons with the result check the order as well.
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < w<QListWidget>("lst_Owners")->count(); ++i)
            names << w<QListWidget>("lst_Owners")->item(i)->text();
        return names;
    }
    void clickOwner(const QString &sName)
    {
        auto *pList = w<QListWidget>("lst_Owners");
        const QList<QListWidgetItem *> items = pList->findItems(sName, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and
        // not to the list widget itself.
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, pList->visualItemRect(items.first()).center());
    }
    // Saves while a script answers what the save asks.
    void saveWith(ModalAnswerer &script)
    {
        click("btn_Accept");
        QTRY_VERIFY(script.finished());
    }

    // Built by init() and destroyed by cleanup(). A test may replace it to see what a new dialog
    // loads, or reset it to work without one.
    std::unique_ptr<ZlcOwnersDlg> m_pDlg;
};

void tst_ZlcOwnersDlg::initTestCase()
{
    // A skip in initTestCase() skips all the tests of the class, so a missing server does not
    // count as a failure.
    if (!openSharedDatabase(this))
        QSKIP("no test database server (run the test through ctest)");
}

// The database is shared by the tests, so leftovers of the previous one are removed first. This
// comes before the dialog is built, which therefore starts with no owners stored.
void tst_ZlcOwnersDlg::init()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM Lots_Owners")));
    QVERIFY(exec(QStringLiteral("DELETE FROM Lots")));
    QVERIFY(exec(QStringLiteral("DELETE FROM Zap_Lots")));
    QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Errors")));
    // Owner tables are named by this prefix plus the owner name, for example
    // Clients_Errors_ACME_1. The trailing underscore keeps the common table Clients_Errors out of
    // the match.
    for (const QString &table : db().tables())
        if (table.startsWith(QLatin1String("Clients_Errors_")))
            QVERIFY(exec(QStringLiteral("DROP TABLE %1").arg(table)));
    // The rows differ in client, grade, description and value, so a copy that loses or mixes up
    // rows shows in addWithOwnTableThenDrop().
    QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Errors (Clients, Area, AreaName, Type, TypeName, Grade, "
                                "Description, Value) VALUES ('PCX', 'A', 'Case', 'S', 'Scratch', 1, 'Light', 1.5), "
                                "('PCX', 'A', 'Case', 'S', 'Scratch', 2, 'Deep', 2), "
                                "('MBX', 'D', 'Display', 'C', 'Crack', 1, 'Cracked', 0)")));
    m_pDlg = std::make_unique<ZlcOwnersDlg>(nullptr);
    m_pDlg->show();
    // Mouse events and item positions need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_pDlg.get()));
}

void tst_ZlcOwnersDlg::cleanup()
{
    m_pDlg.reset();
}

void tst_ZlcOwnersDlg::nameAndCodesQuestion()
{
    QCOMPARE(m_pDlg->windowTitle(), QStringLiteral("Owners"));
    QCOMPARE(m_pDlg->mode(), 0);
    QVERIFY(!w<QPushButton>("btn_Accept")->isEnabled());
    click("btn_AddOwner");
    QCOMPARE(m_pDlg->mode(), 3);
    // Typed in lower case on purpose: the field itself has to turn it into ACME_1.
    type("lne_OwnerName", QStringLiteral("acme_1"));
    QCOMPARE(w<QLineEdit>("lne_OwnerName")->text(), QStringLiteral("ACME_1"));

    const QString question = QStringLiteral("This will create a specific error code table for this owner when changes "
                                            "are saved.\nContinue?");
    ModalAnswerer script;
    script.thenAnswer(QMessageBox::No);
    script.thenAnswer(QMessageBox::Yes);
    auto *pBox = w<QCheckBox>("chk_SpecDefCodes");
    // A check box reacts only on its indicator and label. The default click position is the centre
    // of the widget, which can lie beyond the label, so the click goes 5 pixels from the left
    // edge.
    QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(5, pBox->height() / 2));
    // Waits until the first question is answered with No and the box is unchecked again; otherwise
    // the second click could meet the wrong state or the wrong answer.
    QTRY_COMPARE(script.boxes.size(), 1);
    QTRY_VERIFY(!pBox->isChecked());
    QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(5, pBox->height() / 2));
    QTRY_VERIFY(script.finished());
    QVERIFY(pBox->isChecked());
    QCOMPARE(script.boxes.at(0).text, question);
    QCOMPARE(script.boxes.at(0).title, QStringLiteral("Stalwen Manager"));
    QCOMPARE(script.boxes.at(1).text, question);
}

void tst_ZlcOwnersDlg::addWithOwnTableThenDrop()
{
    // The count is checked again at the end of the test: it stays 1, because saving an edited
    // owner does not announce it as created.
    QSignalSpy created(m_pDlg.get(), &ZlcOwnersDlg::OnOwnerCreated);
    click("btn_AddOwner");
    type("lne_OwnerName", QStringLiteral("acme_1"));
    {
        ModalAnswerer script;
        script.thenAnswer(QMessageBox::Yes);
        w<QCheckBox>("chk_SpecDefCodes")->click();
        QTRY_VERIFY(script.finished());
    }
    {
        // An empty script: the question was already answered when the box was checked, so the save
        // should not ask again.
        ModalAnswerer script;
        saveWith(script);
    }
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).toString(), QStringLiteral("ACME_1"));
    // Joins two columns into one value for scalar(). Common is 0 for an owner with its own code
    // table, and Itad is 0 when no upload is chosen.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(Common, '/', Itad) FROM Lots_Owners WHERE Name = 'ACME_1'")),
             QVariant(QStringLiteral("0/0")));
    // Folds a whole table into one string, rows in ID order, so two tables can be compared at
    // once. The first row begins with "PCX|A|1|Light|". The %1 takes the table name.
    const QString copy = QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', Clients, Area, Grade, Description, Value) "
                                        "ORDER BY ID) FROM %1");
    QCOMPARE(scalar(copy.arg(QStringLiteral("Clients_Errors_ACME_1"))).toString(),
             scalar(copy.arg(QStringLiteral("Clients_Errors"))).toString());
    QCOMPARE(listed(), QStringList{QStringLiteral("ACME_1")});
    QCOMPARE(m_pDlg->mode(), 1);

    // Back to the common codes: asked, then dropped on Save.
    click("btn_EdtOwner");
    QCOMPARE(m_pDlg->mode(), 2);
    // The name is fixed once the owner is stored; the edit mode leaves only the other settings
    // open.
    QVERIFY(!w<QLineEdit>("lne_OwnerName")->isEnabled());
    {
        ModalAnswerer script;
        script.thenAnswer(QMessageBox::Yes);
        w<QCheckBox>("chk_SpecDefCodes")->click();
        QTRY_VERIFY(script.finished());
        QVERIFY(script.boxes.at(0).text.startsWith(QStringLiteral("This owner has specific error codes in use.")));
    }
    click("btn_Accept");
    QTRY_COMPARE(m_pDlg->mode(), 1);
    QVERIFY(!db().tables().contains(QStringLiteral("Clients_Errors_ACME_1")));
    QCOMPARE(scalar(QStringLiteral("SELECT Common FROM Lots_Owners WHERE Name = 'ACME_1'")).toInt(), 1);
    QCOMPARE(created.count(), 1);
}

// Qt Test runs validation() once per row. The target column holds the object name of a radio
// button, and user and database are typed only when that is not rbt_UpldNo.
void tst_ZlcOwnersDlg::validation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target"); // radio button
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("focus");

    const QString manager = QStringLiteral("Stalwen Manager");
    QTest::newRow("empty name") << "" << "rbt_UpldNo" << "" << "" << manager
                                << "Owner Name is missing !\nPlease enter owner name" << "lne_OwnerName";
    // The title has a small "m" here and in the next row, unlike the other messages. Titles are
    // compared exactly, so the difference matters.
    QTest::newRow("hyphen") << "A-1" << "rbt_UpldNo" << "" << "" << "Stalwen manager"
                            << "Owner name should consist only of upper-case letters, numbers and underscores."
                            << "lne_OwnerName";
    QTest::newRow("space") << "A 1" << "rbt_UpldNo" << "" << "" << "Stalwen manager"
                           << "Owner name should consist only of upper-case letters, numbers and underscores."
                           << "lne_OwnerName";
    // Typed in lower case, so the check has to work on the upper-cased name.
    QTest::newRow("reserved") << "common" << "rbt_UpldNo" << "" << "" << manager << "COMMON is a reserved name."
                              << "lne_OwnerName";
    // The database name is a valid one, as leasingTarget() shows by saving it, so only the empty
    // ID can cause the refusal.
    QTest::newRow("no vettor id") << "LEASE" << "rbt_UpldItad" << "" << "spain" << manager
                                  << "The Vettor Entity ID is missing.\nPlease contact Kelvaro to check the correct "
                                     "value."
                                  << "lne_User";
    // The blank at the end must not be trimmed away: "SPAIN " is refused although "spain" is
    // accepted.
    QTest::newRow("site with a blank") << "LEASE" << "rbt_UpldItad" << "42" << "SPAIN " << manager
                                       << "The Database name is not valid for Orvane.\nPlease contact Kelvaro to "
                                          "check the valid names."
                                       << "lne_Database";
    // Beginning with a valid name is not enough; the E too many makes it invalid.
    QTest::newRow("misspelt site") << "LEASE" << "rbt_UpldItad" << "42" << "SPAINE" << manager
                                   << "The Database name is not valid for Orvane.\nPlease contact Kelvaro to "
                                      "check the valid names."
                                   << "lne_Database";
    // This row and the next are saved although neither is an ordinary site name. "__SbX_it" also
    // shows that mixed case is accepted.
    QTest::newRow("test site") << "LEASE" << "rbt_UpldItad" << "42" << "__test_x" << "" << "" << "";
    QTest::newRow("sandbox site") << "LEASE" << "rbt_UpldItad" << "7" << "__SbX_it" << "" << "" << "";
    QTest::newRow("other without plug-in") << "PLUG" << "rbt_UpldOther" << "u" << "d" << manager
                                           << "Plugin name is missing !\nPlease enter a plugin name" << "lne_Plugin";
}

void tst_ZlcOwnersDlg::validation()
{
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(QString, user);
    QFETCH(QString, database);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    QSignalSpy created(m_pDlg.get(), &ZlcOwnersDlg::OnOwnerCreated);
    click("btn_AddOwner");
    type("lne_OwnerName", name);
    // The target is chosen before the fields are filled, because switching it can clear, fill or
    // disable them, as leasingTarget() shows.
    w<QRadioButton>(qPrintable(target))->click();
    if (target != QLatin1String("rbt_UpldNo")) {
        type("lne_User", user);
        type("lne_Database", database);
    }
    ModalAnswerer script;
    // Only a refused row expects a box. For a saved row the script stays empty, and the size check
    // below proves that nothing was asked.
    if (!message.isEmpty())
        script.thenAnswer();
    saveWith(script);
    if (message.isEmpty()) {
        QCOMPARE(script.boxes.size(), 0);
        QCOMPARE(created.count(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Lots_Owners")).toInt(), 1);
        return;
    }
    QCOMPARE(script.boxes.at(0).title, title);
    QCOMPARE(script.boxes.at(0).text, message);
    // A refusal must leave the dialog in the adding mode, with no signal sent and no row written,
    // so the user can correct the entry.
    QCOMPARE(m_pDlg->mode(), 3);
    QCOMPARE(created.count(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Lots_Owners")).toInt(), 0);
    // focusWidget() of the dialog names the child holding the focus even if the window is not
    // active. The check retries because the focus may move only after the box has closed.
    QTRY_COMPARE(m_pDlg->focusWidget(), w<QWidget>(qPrintable(focus)));
}

void tst_ZlcOwnersDlg::secondOwnerOfNameRefused()
{
    // Inserted directly and without a reload of the dialog. The refusal is then the error of the
    // database, recognised by its "Duplicate entry" text.
    QVERIFY(exec(QStringLiteral("INSERT INTO Lots_Owners (Name, Common) VALUES ('ACME_1', 1)")));
    QSignalSpy created(m_pDlg.get(), &ZlcOwnersDlg::OnOwnerCreated);
    click("btn_AddOwner");
    type("lne_OwnerName", QStringLiteral("ACME_1"));
    ModalAnswerer script;
    script.thenAnswer();
    saveWith(script);
    QVERIFY2(script.boxes.at(0).text.contains(QStringLiteral("Duplicate entry")), qPrintable(script.boxes.at(0).text));
    QCOMPARE(m_pDlg->mode(), 3);
    QCOMPARE(w<QLineEdit>("lne_OwnerName")->text(), QStringLiteral("ACME_1"));
    QCOMPARE(created.count(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Lots_Owners")).toInt(), 1);
}

void tst_ZlcOwnersDlg::leasingTarget()
{
    click("btn_AddOwner");
    type("lne_OwnerName", QStringLiteral("LEASE"));
    // Fills the fields of the other target first, so that the switch to rbt_UpldItad has texts to
    // clear.
    w<QRadioButton>("rbt_UpldOther")->click();
    enter("lne_IP", QStringLiteral("db.example"));
    enter("lne_Port", QStringLiteral("3307"));
    enter("lne_Password", QStringLiteral("secret"));
    w<QRadioButton>("rbt_UpldItad")->click();
    auto *pBox = w<QCheckBox>("chk_SpecDefCodes");
    // This target forces an own code table: the box is checked and locked. No script is running
    // yet, so this has to happen without the question that checking the box by hand raises.
    QVERIFY(pBox->isChecked());
    QVERIFY(!pBox->isEnabled());
    QCOMPARE(w<QLineEdit>("lne_Plugin")->text(), QStringLiteral("ZLBtoITAD"));
    for (const char *pField : {"lne_IP", "lne_Port", "lne_Password"}) {
        QCOMPARE(w<QLineEdit>(pField)->text(), QString());
        QVERIFY(!w<QLineEdit>(pField)->isEnabled());
    }
    QCOMPARE(w<QLabel>("lbl_User")->text(), QStringLiteral("Vettor ID:"));
    type("lne_User", QStringLiteral("42"));
    type("lne_Database", QStringLiteral("spain"));
    ModalAnswerer script;
    saveWith(script);
    QCOMPARE(m_pDlg->mode(), 1);

    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(Common, '/', Itad) FROM Lots_Owners WHERE Name = 'LEASE'")),
             QVariant(QStringLiteral("0/1")));
    // Data is stored as hex text. Each take call removes what it reads from the front of the
    // record, so the order of the calls is the order of storage: the third text is the user, the
    // fifth the database and the sixth the plug-in.
    QByteArray record =
        QByteArray::fromHex(scalar(QStringLiteral("SELECT Data FROM Lots_Owners WHERE Name = 'LEASE'")).toByteArray());
    QStringList texts;
    for (int i = 0; i < 6; ++i)
        texts << takeString16(record);
    QCOMPARE(texts, (QStringList{QString(), QString(), QStringLiteral("42"), QString(), QStringLiteral("spain"),
                                 QStringLiteral("ZLBtoITAD")}));
    // After the six texts exactly one 32-bit number may be left. The size is checked before it is
    // taken, so extra or missing bytes are noticed.
    QCOMPARE(record.size(), 4);
    QCOMPARE(takeUInt32(record), 0u);
    QVERIFY(db().tables().contains(QStringLiteral("Clients_Errors_LEASE")));
    // Shown again as stored.
    QCOMPARE(w<QLineEdit>("lne_User")->text(), QStringLiteral("42"));
    QVERIFY(w<QRadioButton>("rbt_UpldItad")->isChecked());
}

void tst_ZlcOwnersDlg::otherTextsComeBack()
{
    click("btn_AddOwner");
    type("lne_OwnerName", QStringLiteral("PLUG"));
    w<QRadioButton>("rbt_UpldOther")->click();
    QCOMPARE(w<QLineEdit>("lne_Plugin")->text(), QString());
    QCOMPARE(w<QLabel>("lbl_User")->text(), QStringLiteral("User:"));
    const QStringList fields = {QStringLiteral("lne_IP"),       QStringLiteral("lne_Port"),
                                QStringLiteral("lne_User"),     QStringLiteral("lne_Password"),
                                QStringLiteral("lne_Database"), QStringLiteral("lne_Plugin")};
    // Matches the fields list index by index; the loop below relies on both having the same order
    // and length.
    const QStringList finished = {QStringLiteral("10.0.0.5"), QStringLiteral("3306"), QStringLiteral("up"),
                                  QStringLiteral("P@ss w0rd"), QStringLiteral("updb"), QStringLiteral("MyPlug")};
    for (int i = 0; i < fields.size(); ++i)
        enter(qPrintable(fields.at(i)), finished.at(i));
    // Typed but not finished: not what comes back.
    type("lne_IP", QStringLiteral("half-typed"));
    w<QRadioButton>("rbt_UpldItad")->click();
    w<QRadioButton>("rbt_UpldOther")->click();
    QStringList shown;
    for (const QString &field : fields)
        shown << w<QLineEdit>(qPrintable(field))->text();
    QStringList expected = finished;
    // The plug-in is the exception: rbt_UpldItad puts its own name into that field, and on return
    // it is empty. It has to be entered again below, as a save without it is refused.
    expected.last().clear();
    QCOMPARE(shown, expected);

    enter("lne_Plugin", QStringLiteral("MyPlug"));
    ModalAnswerer script;
    saveWith(script);
    // Completes the values of Itad: 0 for no upload, 1 for rbt_UpldItad, 2 for rbt_UpldOther.
    QCOMPARE(scalar(QStringLiteral("SELECT Itad FROM Lots_Owners WHERE Name = 'PLUG'")).toInt(), 2);
    // The stored record never holds the password as typed.
    QVERIFY(!QByteArray::fromHex(scalar(QStringLiteral("SELECT Data FROM Lots_Owners WHERE Name = 'PLUG'")).toByteArray())
                 .contains("P@ss w0rd"));

    // A new dialog has none of the texts remembered by the old one, so what it shows comes from
    // the database. The password must come back exactly as typed, though the stored record does
    // not contain it in that form.
    m_pDlg = std::make_unique<ZlcOwnersDlg>(nullptr);
    m_pDlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pDlg.get()));
    clickOwner(QStringLiteral("PLUG"));
    QCOMPARE(m_pDlg->mode(), 1);
    QCOMPARE(w<QLineEdit>("lne_Password")->text(), QStringLiteral("P@ss w0rd"));
    QCOMPARE(w<QLineEdit>("lne_Password")->echoMode(), QLineEdit::Password);
    QCOMPARE(w<QLineEdit>("lne_Plugin")->text(), QStringLiteral("MyPlug"));
}

// lotTable is the table that gets a lot of the owner, empty for none. Only a lot in Lots blocks
// the deletion; one in Zap_Lots does not.
void tst_ZlcOwnersDlg::deleting_data()
{
    QTest::addColumn<QString>("lotTable");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("live lot") << "Lots" << false;
    QTest::newRow("lot in the recycle bin") << "Zap_Lots" << true;
    QTest::newRow("no lot") << "" << true;
}

void tst_ZlcOwnersDlg::deleting()
{
    QFETCH(QString, lotTable);
    QFETCH(bool, deleted);
    QVERIFY(exec(QStringLiteral("INSERT INTO Lots_Owners (Name, Common) VALUES ('GONE_1', 0)")));
    // LIKE copies the structure without rows. Together with Common = 0 this gives the owner a code
    // table of its own without going through the dialog.
    QVERIFY(exec(QStringLiteral("CREATE TABLE Clients_Errors_GONE_1 LIKE Clients_Errors")));
    if (!lotTable.isEmpty())
        QVERIFY(exec(QStringLiteral("INSERT INTO %1 (LotID, Number, Owner) VALUES (1, 'L1', 'GONE_1')").arg(lotTable)));
    // The dialog was built in init(), before this owner existed, so the list must be reloaded
    // before the owner can be clicked.
    m_pDlg->OnReloadOwners();
    clickOwner(QStringLiteral("GONE_1"));

    ModalAnswerer script;
    script.thenAnswer(QMessageBox::Yes);
    // The lots are checked after the confirmation, so a blocked deletion shows two boxes: the
    // question, then the refusal.
    if (!deleted)
        script.thenAnswer();
    click("btn_DelOwner");
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.at(0).text, QStringLiteral("Delete GONE_1, are you sure?"));
    // The owner row and its code table go or stay together; a refused deletion must leave both in
    // place.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Lots_Owners")).toInt(), deleted ? 0 : 1);
    QCOMPARE(db().tables().contains(QStringLiteral("Clients_Errors_GONE_1")), !deleted);
    if (deleted) {
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(m_pDlg->mode(), 0);
        QCOMPARE(listed(), QStringList());
    } else {
        QCOMPARE(script.boxes.at(1).text, QStringLiteral("One or more lots are owned by \"GONE_1\"\nYou must change "
                                                        "the owner in the lots before deleting \"GONE_1\""));
        QCOMPARE(listed(), QStringList{QStringLiteral("GONE_1")});
    }
}

void tst_ZlcOwnersDlg::lotDialogSelectsNewOwner()
{
    // Leaves the owners dialog opened by the lot dialog as the only one.
    m_pDlg.reset();
    // init() does not empty this table, so a user of an earlier run could still be in it.
    QVERIFY(exec(QStringLiteral("DELETE FROM Users")));
    // BETA_2 sorts between these two, and ZULU is selected below. The final selection is therefore
    // neither the old one nor simply an end of a sorted list.
    QVERIFY(exec(QStringLiteral("INSERT INTO Lots_Owners (Name) VALUES ('ALPHA'), ('ZULU')")));
    {
        ZlcUsers users;
        QString error;
        QVERIFY2(users.addUser(QStringLiteral("manager"), QStringLiteral("pw"), 0, QStringLiteral("M"), QString(),
                               QStringLiteral("0"), QStringLiteral("0"), 0, QDateTime::currentDateTime(), true, true,
                               true, true, true, true, true, error),
                 qPrintable(error));
    }
    // Has to be the name of the user just added, so that the lot dialog runs under an account that
    // exists.
    m_pGlobal->setUserName(QStringLiteral("manager"));
    ZlcAddLotDlg lotDialog(nullptr, 0);
    lotDialog.show();
    auto *pOwner = lotDialog.findChild<QComboBox *>(QStringLiteral("cmb_Lotowner"));
    pOwner->setCurrentIndex(pOwner->findText(QStringLiteral("ZULU")));

    ModalAnswerer script;
    // Runs once the owners dialog is open and plays the whole visit: add, type, save, close.
    // Closing it is part of the script, since the selection is checked after control is back in
    // the lot dialog.
    script.then<ZlcOwnersDlg>([](ZlcOwnersDlg *pOwners) {
        QTest::mouseClick(pOwners->findChild<QPushButton *>(QStringLiteral("btn_AddOwner")), Qt::LeftButton);
        QTest::keyClicks(pOwners->findChild<QLineEdit *>(QStringLiteral("lne_OwnerName")), QStringLiteral("beta_2"));
        QTest::mouseClick(pOwners->findChild<QPushButton *>(QStringLiteral("btn_Accept")), Qt::LeftButton);
        QTest::mouseClick(pOwners->findChild<QPushButton *>(QStringLiteral("btn_Close")), Qt::LeftButton);
    });
    QTest::mouseClick(lotDialog.findChild<QPushButton *>(QStringLiteral("btn_Owners")), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    QCOMPARE(pOwner->currentText(), QStringLiteral("BETA_2"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Lots_Owners WHERE Name = 'BETA_2'")).toInt(), 1);
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_ZlcOwnersDlg)
#include "tst_zlcownersdlg.moc"
