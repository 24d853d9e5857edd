// The package dialog over the test database: numbers proposed and checked,
// measures and comments as typed, and units moved with a renumbered package.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

#include "lots/zlcaddpackagedlg.h"
#include "support/sessionfixture.h"
#include "support/testdb.h"

#include "packagesfixture.h"


namespace {


// Hands out the connection registered under the shared name. scalar() and exec() below use that
// same name, so rows written by setPackages() and rows read back by the checks go through one
// connection.
QSqlDatabase db()
{
    return QSqlDatabase::database(TestDb::sharedConnection());
}

QVariant scalar(const QString &sSql) { return TestDb::scalar(sSql, TestDb::sharedConnection()); }

bool exec(const QString &sSql) { return TestDb::exec(sSql, TestDb::sharedConnection()); }

// The packages and units a test starts from; each row "ID:Type/Number".
bool setPackages(const QStringList &lPackages, const QStringList &lUnits = QStringList())
{
    // Both tables are emptied first, so a test depends on no rows left by the one before. It also
    // makes a COUNT(*) or a query without WHERE exact later on.
    if (!exec(QStringLiteral("DELETE FROM Units_Packaging")) || !exec(QStringLiteral("DELETE FROM Units")))
        return false;
    for (const QString &sRow : lPackages) {
        // Either mark splits, so "1:Box/5" gives "1", "Box" and "5". Empty parts are kept:
        // "301:/0" gives "301", "" and "0", a unit in no package. The parts are pasted into the
        // SQL text, so a row must not hold a quote.
        const QStringList parts = sRow.split(QRegularExpression(QStringLiteral("[:/]")));
        if (!exec(QStringLiteral("INSERT INTO Units_Packaging (ID, PackGroupType, PackGroupNumber, WarehLocation, "
                                 "Status) VALUES (%1, '%2', %3, 'old', 'Open')")
                      .arg(parts[0], parts[1], parts[2])))
            return false;
    }
    for (const QString &sRow : lUnits) {
        const QStringList parts = sRow.split(QRegularExpression(QStringLiteral("[:/]")));
        if (!exec(QStringLiteral("INSERT INTO Units (UnitID, LotID, PackGroupType, PackGroupNumber) VALUES "
                                 "(%1, 1, '%2', %3)")
                      .arg(parts[0], parts[1], parts[2])))
            return false;
    }
    return true;
}

// Gives the units back in the "ID:Type/Number" form that setPackages() takes, so start and
// expected lists can be written alike. The order by UnitID makes a plain list comparison possible.
// A failing query gives an empty list.
QStringList unitsNow()
{
    QStringList rows;
    QSqlQuery query(db());
    query.exec(QStringLiteral("SELECT UnitID, PackGroupType, PackGroupNumber FROM Units ORDER BY UnitID"));
    while (query.next())
        rows << QStringLiteral("%1:%2/%3").arg(query.value(0).toString(), query.value(1).toString(),
                                                query.value(2).toString());
    return rows;
}

// Owns one shown dialog for the length of a test. An id of 0 opens it for a new package, another
// id for editing the package with that ID. The window is awaited because the tests send it real
// clicks and keys and look at its focus.
struct Dialog {
    std::unique_ptr<ZlcAddPackageDlg> pDlg;
    explicit Dialog(quint32 nId) : pDlg(new ZlcAddPackageDlg(nullptr, nId))
    {
        pDlg->show();
        if (!QTest::qWaitForWindowExposed(pDlg.get()))
            qWarning("the dialog was not exposed");
    }
    // Looks a widget up by type and object name, and gives null when no child fits both. The names
    // used in the tests must therefore follow the names in the form.
    template <typename T> T *child(const char *pName) const { return pDlg->findChild<T *>(QLatin1String(pName)); }
    QComboBox *type() const { return child<QComboBox>("cmb_PGType"); }
    QLineEdit *edit(const char *pName) const { return child<QLineEdit>(pName); }
    // A text that is not in the list gives index -1, which leaves nothing selected. An empty text
    // thus ends with no type chosen, whether or not the list has a blank item.
    void setType(const QString &sType) const { type()->setCurrentIndex(type()->findText(sType)); }
    // Types key by key, so the field's own input limits apply as they do for a user; setText()
    // would pass them by. The old text is cleared first because the keys would otherwise be added
    // to it.
    void retype(const char *pName, const QString &sText) const
    {
        edit(pName)->clear();
        QTest::keyClicks(edit(pName), sText);
    }
    // Clicks Save; true when the dialog accepted.
    bool save() const
    {
        // A modal box opened by the click may hold this call until it is answered, so a test that
        // expects one prepares its answer before calling save().
        QTest::mouseClick(child<QPushButton>("btn_Save"), Qt::LeftButton);
        QTest::qWait(30);
        // Both conditions are needed: an untouched dialog has result 0, and a refused save must
        // leave it visible.
        return pDlg->result() == QDialog::Accepted && !pDlg->isVisible();
    }
};

} // namespace

class tst_ZlcAddPackageDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void newPackageProposal_data();
    void newPackageProposal();
    void refusedInput_data();
    void refusedInput();
    void editWithoutNewNumberSaves();
    void measuresAndComments();
    void renumberingMovesUnits_data();
    void renumberingMovesUnits();
    void failingUnitsUpdateRollsBack();
    void unloadedPackageMovesNoUnit();

private:
    SessionFixture m_session;
    QString m_sDatabase;
};

void tst_ZlcAddPackageDlg::initTestCase()
{
    TESTDB_REQUIRE();
    QVERIFY(m_session.open({}));
    m_sDatabase = m_session.databaseName();
}

void tst_ZlcAddPackageDlg::cleanupTestCase()
{
    m_session.close();
}

void tst_ZlcAddPackageDlg::newPackageProposal_data()
{
    QTest::addColumn<QStringList>("packages");
    QTest::addColumn<QString>("proposed");
    // The proposal is the highest number over all types plus one: 9 + 1 = 10. Counting within Box
    // alone would give 6. With an empty table the proposal is 0, not 1.
    QTest::newRow("numbers 5 and 9") << QStringList{"1:Box/5", "2:Pallet/9"} << "10";
    QTest::newRow("no package") << QStringList() << "0";
}

void tst_ZlcAddPackageDlg::newPackageProposal()
{
    QFETCH(QStringList, packages);
    QFETCH(QString, proposed);
    QVERIFY(setPackages(packages));
    Dialog dialog(0);
    QCOMPARE(dialog.pDlg->windowTitle(), QStringLiteral("Add new package"));
    QCOMPARE(dialog.edit("lne_PGNumber")->text(), proposed);
    QCOMPARE(dialog.child<QLabel>("lbl_StatusValue")->text(), QStringLiteral("Open"));
    for (const char *pName : {"lne_Weight", "lne_Length", "lne_Width", "lne_Height"})
        QCOMPARE(dialog.edit(pName)->text(), QStringLiteral("0.00"));
    QCOMPARE(dialog.type()->currentText(), QString());
}

void tst_ZlcAddPackageDlg::refusedInput_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    // Each row breaks one rule only. Here 20 is free, so just the missing type can be refused. In
    // the next row Box 9 does not exist, but Pallet 9 does: a number may be used once over all
    // types.
    QTest::newRow("no type") << "" << "20" << "Please choose a type." << "cmb_PGType";
    QTest::newRow("number of a package of another type")
        << "Box" << "9" << "There is already a package with this number. Please choose another."
        << "lne_PGNumber";
    QTest::newRow("no number") << "Box" << "" << "Please enter a package number." << "lne_PGNumber";
}

void tst_ZlcAddPackageDlg::refusedInput()
{
    QFETCH(QString, type);
    QFETCH(QString, number);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    QVERIFY(setPackages({"1:Box/5", "2:Pallet/9"}));
    Dialog dialog(0);
    dialog.setType(type);
    dialog.retype("lne_PGNumber", number);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    QVERIFY(!dialog.save());
    // Comparing the whole list also proves that a refused save shows one box and not a second for
    // another rule.
    QCOMPARE(answerer.texts(), QStringList{message});
    QCOMPARE(answerer.titles(), QStringList{"Kelvaro ZQM"});
    QVERIFY(dialog.pDlg->isVisible());
    // The focus has to land on the field to be corrected. Without a focus widget the name is empty
    // and the comparison fails, where a direct call would crash.
    QCOMPARE(dialog.pDlg->focusWidget() ? dialog.pDlg->focusWidget()->objectName() : QString(), focused);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Packaging")).toInt(), 2);
}

// Package 1 keeps its number 5, which is already in the table in its own row. The check for taken
// numbers must leave that row out, or no package could be edited without a new number.
void tst_ZlcAddPackageDlg::editWithoutNewNumberSaves()
{
    QVERIFY(setPackages({"1:Box/5", "2:Pallet/9"}));
    Dialog dialog(1);
    QCOMPARE(dialog.pDlg->windowTitle(), QStringLiteral("Edit package"));
    QCOMPARE(dialog.edit("lne_PGNumber")->text(), QStringLiteral("5"));
    // The quotes must reach the table as typed, so this also checks how the dialog passes text to
    // the database. The value replaces the 'old' that setPackages() stored.
    dialog.retype("lne_Location", QStringLiteral("Bay 'A'"));
    QVERIFY(dialog.save());
    QCOMPARE(scalar(QStringLiteral("SELECT WarehLocation FROM Units_Packaging WHERE ID = 1")).toString(),
             QStringLiteral("Bay 'A'"));
    QCOMPARE(scalar(QStringLiteral("SELECT PackGroupNumber FROM Units_Packaging WHERE ID = 1")).toInt(), 5);
}

// No number is typed here: with an empty table the proposed 0 stays in the field, and the save has
// to accept it.
void tst_ZlcAddPackageDlg::measuresAndComments()
{
    QVERIFY(setPackages({}));
    Dialog dialog(0);
    dialog.setType(QStringLiteral("Pallet"));
    // An emptied measure is no error; it is stored as 0, as the first value read back shows.
    dialog.edit("lne_Weight")->clear();
    // The minus sign is refused while typing and the 5 after it is taken. In the same way the
    // third decimal of 1.234 is dropped, leaving 1.23 without rounding at save time.
    dialog.retype("lne_Length", QStringLiteral("-5"));
    QCOMPARE(dialog.edit("lne_Length")->text(), QStringLiteral("5"));
    dialog.retype("lne_Width", QStringLiteral("1.234"));
    QCOMPARE(dialog.edit("lne_Width")->text(), QStringLiteral("1.23"));

    auto *pComments = dialog.child<QPlainTextEdit>("edt_Comments");
    // Fills the comment to its limit of 200 characters. The "b" that follows is the 201st and must
    // be dropped, leaving the earlier text as it was.
    QTest::keyClicks(pComments, QString(200, QLatin1Char('a')));
    QTest::keyClicks(pComments, QStringLiteral("b"));
    QCOMPARE(pComments->toPlainText(), QString(200, QLatin1Char('a')));
    // On saving, the line break with its three spaces and the double space each become one space,
    // and the space at the end goes. The stored comment is "first line second line".
    pComments->setPlainText(QStringLiteral("first line\n   second  line "));
    QVERIFY(dialog.save());

    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("SELECT Weight, Length, Width, Comments, Status FROM Units_Packaging")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toDouble(), 0.0);
    QCOMPARE(query.value(1).toDouble(), 5.0);
    QCOMPARE(query.value(2).toDouble(), 1.23);
    QCOMPARE(query.value(3).toString(), QStringLiteral("first line second line"));
    QCOMPARE(query.value(4).toString(), QStringLiteral("Open"));
}

void tst_ZlcAddPackageDlg::renumberingMovesUnits_data()
{
    // The column type must match both the 1u of the rows and the QFETCH(uint) of the test, since
    // Qt Test checks these types exactly.
    QTest::addColumn<uint>("package");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("units");
    const QStringList start{"301:Pallet/7", "302:Pallet/7", "303:Box/7", "311:Box/3", "312:Box/4"};
    // Units belong to a package by type and number together. Units 301 and 302 move from Pallet 7
    // to Pallet 8, while 303 has the same number under Box and must stay.
    QTest::newRow("Pallet 7 to 8") << 1u << "Pallet" << "8"
                                   << QStringList{"301:Pallet/8", "302:Pallet/8", "303:Box/7", "311:Box/3",
                                                  "312:Box/4"};
    // Here only the type changes. Unit 311 follows from Box 3 to Pallet 3, and the package's own
    // number 3, typed again, must not count as taken.
    QTest::newRow("Box 3 to Pallet 3") << 2u << "Pallet" << "3"
                                       << QStringList{"301:Pallet/7", "302:Pallet/7", "303:Box/7",
                                                      "311:Pallet/3", "312:Box/4"};
}

void tst_ZlcAddPackageDlg::renumberingMovesUnits()
{
    QFETCH(uint, package);
    QFETCH(QString, type);
    QFETCH(QString, number);
    QFETCH(QStringList, units);
    QVERIFY(setPackages({"1:Pallet/7", "2:Box/3"},
                        {"301:Pallet/7", "302:Pallet/7", "303:Box/7", "311:Box/3", "312:Box/4"}));
    Dialog dialog(package);
    dialog.setType(type);
    dialog.retype("lne_PGNumber", number);
    QVERIFY(dialog.save());
    // The full list is compared, so a unit moved by mistake fails the test just as one left behind
    // does.
    QCOMPARE(unitsNow(), units);
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(PackGroupType, '/', PackGroupNumber) FROM Units_Packaging "
                                   "WHERE ID = %1").arg(package)).toString(),
             type + QLatin1Char('/') + number);
}

void tst_ZlcAddPackageDlg::failingUnitsUpdateRollsBack()
{
    QVERIFY(setPackages({"1:Pallet/7"}, {"301:Pallet/7"}));
    // The trigger makes every UPDATE that touches a row of Units fail, while the package row
    // itself can still be updated. That gives the half-done save the dialog has to undo.
    QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TRIGGER refuse_units BEFORE UPDATE ON Units FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused';"),
                             m_sDatabase));
    Dialog dialog(1);
    dialog.retype("lne_PGNumber", QStringLiteral("8"));
    // The result is only kept here, and the trigger is dropped before it is checked. A failing
    // QVERIFY leaves the function at once and would otherwise leave the trigger in place for the
    // next test.
    const bool bSaved = dialog.save();
    QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER refuse_units;"), m_sDatabase));
    QVERIFY(!bSaved);
    QVERIFY(dialog.pDlg->isVisible());
    // The number is 7 again, not 8: the package and its units change together or not at all.
    QCOMPARE(scalar(QStringLiteral("SELECT PackGroupNumber FROM Units_Packaging WHERE ID = 1")).toInt(), 7);
    QCOMPARE(unitsNow(), QStringList{"301:Pallet/7"});
}

void tst_ZlcAddPackageDlg::unloadedPackageMovesNoUnit()
{
    // Unit 301 has an empty type and number 0, the values a dialog without a loaded package could
    // take for the old ones. It would be moved to Box 50 if the save went on with them.
    QVERIFY(setPackages({"1:Pallet/7"}, {"301:/0", "302:Pallet/7"}));
    // No package has ID 999. The number field stays empty, so this case is not treated as a new
    // package, which would get a proposal.
    Dialog dialog(999);
    QCOMPARE(dialog.edit("lne_PGNumber")->text(), QString());
    dialog.setType(QStringLiteral("Box"));
    dialog.retype("lne_PGNumber", QStringLiteral("50"));
    // The result is left unchecked on purpose of the test's scope: what counts is that no unit
    // moved and no package was added.
    dialog.save();
    QCOMPARE(unitsNow(), (QStringList{"301:/0", "302:Pallet/7"}));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Packaging")).toInt(), 1);
}

// Builds a main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_ZlcAddPackageDlg)
#include "tst_zlcaddpackagedlg.moc"
