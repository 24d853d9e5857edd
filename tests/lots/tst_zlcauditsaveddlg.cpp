// The dialog after a hand audit was saved, offscreen over the test
// database: what it shows, the required choice that keeps it open, the
// package and location it stores for the unit, and a failing update that
// keeps it open with the server's words.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "lots/zlcauditsaveddlg.h"

#include "support/modalanswerer.h"
#include "support/namedchild.h"
#include "support/sessionfixture.h"
#include "support/testdb.h"

namespace {

// The unit each dialog here is opened for. It must match the row inserted in initTestCase() and
// the 4100 written out in the queries and in the expected label.
const quint32 kUnit = 4100;

QVariant scalar(const QString &sSql)
{
    return TestDb::scalar(sSql, TestDb::sharedConnection());
}

bool exec(const QString &sSql)
{
    return TestDb::exec(sSql, TestDb::sharedConnection());
}

// Holds the dialog by value, so it goes away at the end of the test's scope. Only the required
// flag varies; the unit is fixed. Showing it and waiting for the window matters because
// isVisible() and the simulated input depend on it.
struct Dialog {
    ZlcAuditSavedDlg dialog;
    explicit Dialog(bool bRequired) : dialog(nullptr, kUnit, bRequired)
    {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            qWarning("the dialog was not exposed");
    }
    template <class T> T *child(const char *pName) { return namedChild<T>(&dialog, pName); }
    QComboBox *packages() { return child<QComboBox>("cmb_PackageNumber"); }
    QLineEdit *location() { return child<QLineEdit>("lne_WarehouseLocation"); }
    void click(const char *pName)
    {
        QWidget *pWidget = child<QWidget>(pName);
        // Clicks near the left edge, at half height. A radio button reacts on its mark and text
        // only, so the centre of one stretched wide by the layout could miss. Push buttons take
        // the click there as well.
        QTest::mouseClick(pWidget, Qt::LeftButton, {}, QPoint(6, pWidget->height() / 2));
    }
};

} // namespace

class tst_ZlcAuditSavedDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs this before each test function and before each data row, so every row starts
    // from the same unit and parameter state.
    void init();

    void shows_data();
    void shows();
    void requiredStaysUntilSaved();
    void notRequiredCloses();
    void missingChoice_data();
    void missingChoice();
    void storesChoice_data();
    void storesChoice();
    void failingUpdateKeepsTheDialog();

private:
    SessionFixture m_session;
    QString m_sDatabase;
};

void tst_ZlcAuditSavedDlg::initTestCase()
{
    TESTDB_REQUIRE();
    QVERIFY(m_session.open({}));
    m_sDatabase = m_session.databaseName();
    // Inserted once for all tests. The packages cover the cases of the list: an open one with a
    // comment, one without, a closed one, and number 3 inserted last to show the sorting. Unit
    // 4101 is there to prove that saving leaves other units alone. Since init() does not restore
    // packages, tests must not change them.
    QVERIFY(TestDb::rootExec(
        QStringLiteral("INSERT INTO Units_Packaging (PackGroupType, PackGroupNumber, Status, Comments) VALUES"
                       " ('Box', 7, 'Open', 'blue shelf'), ('Pallet', 8, 'Open', ''), ('Other', 9, 'Closed', 'gone'),"
                       " ('Pallet', 3, 'Open', 'first');"
                       "INSERT INTO Units (UnitID, LotID, HwID) VALUES (4100, 1, 'DT1'), (4101, 1, 'DT2');"),
        m_sDatabase));
}

void tst_ZlcAuditSavedDlg::cleanupTestCase()
{
    m_session.close();
}

void tst_ZlcAuditSavedDlg::init()
{
    // Takes both units out of any package and location. The expected "0|" and "0||" of the later
    // checks are these values, unchanged.
    QVERIFY(exec(QStringLiteral("UPDATE Units SET PackGroupNumber = 0, PackGroupType = '', WarehLocation = ''")));
    // Without this a mode set by one row of shows() would still hold for the next test. Tests that
    // choose no mode rely on the missing row.
    QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Params WHERE Name = 'PackOrLoc'")));
}

void tst_ZlcAuditSavedDlg::shows_data()
{
    QTest::addColumn<QString>("packOrLoc"); // empty: no row
    QTest::addColumn<bool>("required");
    QTest::addColumn<bool>("packageMode");
    // A missing row must act like "0": the location is the active choice. Only "1" opens the
    // dialog in package mode.
    QTest::newRow("no row, not required") << QString() << false << false;
    QTest::newRow("package mode, required") << "1" << true << true;
    QTest::newRow("location mode") << "0" << false << false;
}

void tst_ZlcAuditSavedDlg::shows()
{
    QFETCH(QString, packOrLoc);
    QFETCH(bool, required);
    QFETCH(bool, packageMode);
    // The parameter has to be stored before the dialog is built, so that the dialog can find it
    // when it sets its starting mode.
    if (!packOrLoc.isEmpty())
        QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Params (Name, Data) VALUES ('PackOrLoc', '%1')").arg(packOrLoc)));
    Dialog d(required);
    QCOMPARE(d.dialog.windowTitle(), QStringLiteral("Audit saved"));
    QCOMPARE(d.child<QLabel>("lbl_AuditSaved")->text(), QStringLiteral("Audit saved"));
    QCOMPARE(d.child<QLabel>("lbl_UnitID")->text(), QStringLiteral("Unit number: 4100"));
    QCOMPARE(d.child<QLabel>("lbl_Status")->isVisible(), required);
    QCOMPARE(d.child<QLabel>("lbl_Status")->text(), QStringLiteral("Package or location is required"));
    // A required choice closes this way out: the button is disabled and the status line shown.
    // Without the requirement it is the other way round.
    QCOMPARE(d.child<QPushButton>("btn_Close")->isEnabled(), !required);
    QCOMPARE(d.child<QRadioButton>("rbt_PackageNumber")->isChecked(), packageMode);
    QCOMPARE(d.child<QRadioButton>("rbt_WarehouseLocation")->isChecked(), !packageMode);
    // Only the field of the checked radio button can be used, so the two choices exclude each
    // other on screen too.
    QCOMPARE(d.packages()->isEnabled(), packageMode);
    QCOMPARE(d.location()->isEnabled(), !packageMode);
    QStringList items;
    for (int n = 0; n < d.packages()->count(); ++n)
        items << d.packages()->itemText(n);
    // A blank item comes first, then the open packages by number, with " - " and the comment where
    // there is one. Package 8 has none and stands alone; package 9 is closed and left out.
    QCOMPARE(items, (QStringList{QString(), "3 - first", "7 - blue shelf", "8"}));
    // The blank item is selected at the start, so a package is never chosen without the user doing
    // it.
    QCOMPARE(d.packages()->currentIndex(), 0);
    // No text of the form is cut.
    for (QLabel *pLabel : d.dialog.findChildren<QLabel *>())
        if (pLabel->isVisible())
            QVERIFY2(pLabel->width() >= pLabel->sizeHint().width(), qPrintable(pLabel->objectName()));
}

void tst_ZlcAuditSavedDlg::requiredStaysUntilSaved()
{
    Dialog d(true);
    ModalAnswerer script;
    // The answer is arranged before the key is sent, because the message box may keep the key
    // event from returning until it is closed.
    script.thenAnswer();
    QTest::keyClick(&d.dialog, Qt::Key_Escape);
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.first().title, QStringLiteral("Stalwen Manager"));
    QCOMPARE(script.boxes.first().text, QStringLiteral("Please choose a package or a warehouse location and click Save."));
    QVERIFY(d.dialog.isVisible());
    // The title bar's close takes the same way.
    script.thenAnswer();
    d.dialog.close();
    QTRY_VERIFY(script.finished());
    // The list of boxes keeps growing over the test: one from Escape, one from close(). Each needs
    // its own thenAnswer().
    QCOMPARE(script.boxes.size(), 2);
    QVERIFY(d.dialog.isVisible());

    // No radio button is clicked first: init() removed the parameter, so the location field is
    // already the active one.
    QTest::keyClicks(d.location(), QStringLiteral("R-2"));
    // The spy must exist before the click, as it records only signals sent after it was made. One
    // signal shows that the save ends the dialog once.
    QSignalSpy accepted(&d.dialog, &QDialog::accepted);
    d.click("btn_Save");
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(scalar(QStringLiteral("SELECT WarehLocation FROM Units WHERE UnitID = 4100")).toString(),
             QStringLiteral("R-2"));
}

void tst_ZlcAuditSavedDlg::notRequiredCloses()
{
    Dialog d(false);
    QSignalSpy rejected(&d.dialog, &QDialog::rejected);
    // The text is typed to show that Close drops it. The unit must still read "0|", number 0 and
    // no location.
    QTest::keyClicks(d.location(), QStringLiteral("typed, not saved"));
    d.click("btn_Close");
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(PackGroupNumber, '|', WarehLocation) FROM Units WHERE UnitID = 4100"))
                 .toString(),
             QStringLiteral("0|"));
}

void tst_ZlcAuditSavedDlg::missingChoice_data()
{
    QTest::addColumn<bool>("package");
    QTest::addColumn<QString>("location");
    // The dialog opens with the blank item selected, so switching to package mode and saving gives
    // no package. Blanks typed as a location count as empty because the text is trimmed first.
    QTest::newRow("blank package") << true << QString();
    QTest::newRow("empty location") << false << QString();
    QTest::newRow("blanks only") << false << "   ";
}

void tst_ZlcAuditSavedDlg::missingChoice()
{
    QFETCH(bool, package);
    QFETCH(QString, location);
    Dialog d(true);
    d.click(package ? "rbt_PackageNumber" : "rbt_WarehouseLocation");
    // In the package row the location field is disabled, but the text is empty there and no key is
    // sent.
    QTest::keyClicks(d.location(), location);
    ModalAnswerer script;
    script.thenAnswer();
    d.click("btn_Save");
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.first().text, QStringLiteral("Please choose a package or a warehouse location."));
    QVERIFY(d.dialog.isVisible());
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(PackGroupNumber, '|', WarehLocation) FROM Units WHERE UnitID = 4100"))
                 .toString(),
             QStringLiteral("0|"));
}

void tst_ZlcAuditSavedDlg::storesChoice_data()
{
    QTest::addColumn<QString>("package"); // the item chosen, empty for a location
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("stored"); // PackGroupNumber|PackGroupType|WarehLocation
    // The list shows no type, yet "Box" must be stored: it comes from the row of package 7. The
    // location stays empty, since one choice is stored and not both.
    QTest::newRow("package with a comment") << "7 - blue shelf" << QString() << "7|Box|";
    QTest::newRow("package without") << "8" << QString() << "8|Pallet|";
    QTest::newRow("location trimmed") << QString() << "  A-1 " << "0||A-1";
    // The location holds one quote and one backslash, the doubled backslash being C++ spelling.
    // Both must be stored as typed and not be read as part of the SQL.
    QTest::newRow("location with a quote") << QString() << "O'Brien's \\shelf" << "0||O'Brien's \\shelf";
}

void tst_ZlcAuditSavedDlg::storesChoice()
{
    QFETCH(QString, package);
    QFETCH(QString, location);
    QFETCH(QString, stored);
    Dialog d(true);
    if (package.isEmpty()) {
        d.click("rbt_WarehouseLocation");
        QTest::keyClicks(d.location(), location);
    } else {
        d.click("rbt_PackageNumber");
        d.packages()->setCurrentIndex(d.packages()->findText(package));
        // A text not found gives index -1 and an empty current text. The check stops such a row
        // here, before it could look like a failing save.
        QCOMPARE(d.packages()->currentText(), package);
    }
    d.click("btn_Save");
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    // CONCAT_WS leaves NULL values out together with their separator, so a NULL type would give
    // "0|A-1" and not "0||A-1". The comparison thus also shows that unused fields are empty and
    // not NULL.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', PackGroupNumber, PackGroupType, WarehLocation) FROM Units "
                                   "WHERE UnitID = 4100"))
                 .toString(),
             stored);
    // Only the saved unit changes.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', PackGroupNumber, PackGroupType, WarehLocation) FROM Units "
                                   "WHERE UnitID = 4101"))
                 .toString(),
             QStringLiteral("0||"));
}

void tst_ZlcAuditSavedDlg::failingUpdateKeepsTheDialog()
{
    // Lets every update of a row in Units fail with a known text. It is made after init() has run,
    // as the UPDATE there would be refused too.
    QVERIFY(TestDb::rootExec(QStringLiteral("DELIMITER //\nCREATE TRIGGER refuse_update BEFORE UPDATE ON Units FOR EACH "
                                            "ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test' //\n"
                                            "DELIMITER ;\n"),
                             m_sDatabase));
    {
        Dialog d(true);
        d.click("rbt_WarehouseLocation");
        QTest::keyClicks(d.location(), QStringLiteral("B-9"));
        ModalAnswerer script;
        script.thenAnswer();
        d.click("btn_Save");
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.boxes.size(), 1);
        // The box shows the server's message alone, without a prefix from the driver or the
        // dialog.
        QCOMPARE(script.boxes.first().text, QStringLiteral("refused by test"));
        QVERIFY(d.dialog.isVisible());
        // The result is still 0 and the window visible, so the user can try again or choose
        // something else.
        QCOMPARE(d.dialog.result(), 0);
    }
    // The trigger has to be gone before init() runs again, because that starts with an update of
    // Units.
    QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER refuse_update"), m_sDatabase));
}

QTEST_MAIN(tst_ZlcAuditSavedDlg)
#include "tst_zlcauditsaveddlg.moc"
