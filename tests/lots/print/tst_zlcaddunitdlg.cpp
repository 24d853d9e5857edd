// The blank-unit dialog on the test database: the proposed start number
// with and without UnitID ranges, and the units it creates.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "lots/zlcaddunitdlg.h"
#include "net/fieldcodec.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbreporttemplate.h"
#include "support/sessionfixture.h"
#include "support/testdb.h"

#include "lots/lotsfixture.h"
#include "lots/print/unitcreation.h"
#include "support/modalanswerer.h"

using UnitCreation::listKeepingLabelXml;
using UnitCreation::rangesRecord;

namespace {


} // namespace

// Every test here empties Units and Clients_Params itself, because all of them share the one
// database opened in initTestCase. The dialog is driven through its widgets, found by object name,
// while a ModalAnswerer built beforehand presses the buttons of message boxes and records their
// texts. Renaming a widget in the dialog makes findChild return null here.
class tst_ZlcAddUnitDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void proposal_data();
    void proposal();
    void createsBlankUnits();
    void manyUnitsAsk_data();
    void manyUnitsAsk();
    void unitInsertedMeanwhileIsSkipped();
    void otherErrorStopsAndKeepsRows();
    void runStopsAtRangeEnd();
    void labelPreviewGetsTheNewUnits();

private:
    // Runs whole scripts, not just single statements: the tests pass several statements in one
    // string, and otherErrorStopsAndKeepsRows adds DELIMITER lines, which the MySQL client
    // interprets and the server itself does not.
    bool exec(const QString &sql) { return TestDb::rootExec(sql, m_sDatabase); }
    // The UnitIDs from nFrom on, in order.
    QList<uint> unitsFrom(uint nFrom) const
    {
        QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
        query.prepare(QStringLiteral("SELECT UnitID FROM Units WHERE UnitID >= :f ORDER BY UnitID"));
        query.bindValue(QStringLiteral(":f"), nFrom);
        QList<uint> ids;
        // A query that fails gives an empty list, the same result as no matching units.
        if (query.exec())
            while (query.next())
                ids << query.value(0).toUInt();
        return ids;
    }
    // Fills the dialog's start and count and presses "Add units".
    static void pressAddUnits(ZlcAddUnitDlg &dialog, const QString &sStart, const QString &sCount)
    {
        dialog.findChild<QLineEdit *>(QStringLiteral("lne_StartNumber"))->setText(sStart);
        dialog.findChild<QLineEdit *>(QStringLiteral("lne_NumberOfUnits"))->setText(sCount);
        // setText emits neither textEdited nor editingFinished as typing would, so the block is
        // recalculated by a direct call. The state of btn_Ok follows from that calculation, and a
        // disabled button ignores the click below.
        dialog.OnCalcLastNumber();
        // The click is handled synchronously: the tests read the result, the rows and the recorded
        // box texts right after it. The answerer therefore has to exist before this helper is
        // called.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btn_Ok")), Qt::LeftButton);
    }
    SessionFixture m_session;
    // Set once in initTestCase; exec() and the OtherStation objects reach the same database
    // through it.
    QString m_sDatabase;
};

void tst_ZlcAddUnitDlg::initTestCase()
{
    TESTDB_REQUIRE();
    QVERIFY(m_session.open({}));
    m_sDatabase = m_session.databaseName();
    // The name matters: createsBlankUnits expects it in the User column of the new rows.
    m_session.login("ann");
}

void tst_ZlcAddUnitDlg::proposal_data()
{
    // Holds the text that follows VALUES in the INSERT, so "(1),(234)" makes two units. An empty
    // string skips the INSERT and leaves the table empty.
    QTest::addColumn<QString>("units");  // UnitIDs present
    QTest::addColumn<QString>("ranges"); // empty: no UnitIDRanges row
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("message");
    // Without ranges the proposal is one above the highest UnitID: 234 + 1 = 235. The gap after 1
    // is not used.
    QTest::newRow("no ranges") << "(1),(234)" << QString() << "235" << QString();
    // With nothing to count from, the start field stays empty and no message appears.
    QTest::newRow("no ranges, no units") << QString() << QString() << QString() << QString();
    // Units 300 and 399 leave 301 to 398 unused, yet the range counts as full: the number after
    // its highest unit would be 400, past the end at 399. The free range 100 to 199 is not taken
    // instead, since it is not the default.
    QTest::newRow("default range full") << "(300),(399)" << rangesRecord({{100, 199, 0, 0}, {300, 399, 1, 0}})
                                        << QString()
                                        << "There are no more available UnitID's in the default range. Please "
                                           "choose another range.";
    // Unit 1000 lies outside the range and is not counted, so the proposal is the range's first
    // number and not 1001.
    QTest::newRow("default range empty") << "(1000)" << rangesRecord({{300, 399, 1, 0}}) << "300" << QString();
    // A hidden range is not chosen even when it is the default: no proposal, and no message
    // either.
    QTest::newRow("default range hidden") << "(1000)" << rangesRecord({{300, 399, 1, 1}}) << QString() << QString();
}

void tst_ZlcAddUnitDlg::proposal()
{
    QFETCH(QString, units);
    QFETCH(QString, ranges);
    QFETCH(QString, start);
    QFETCH(QString, message);
    QString sql = QStringLiteral("DELETE FROM Units; DELETE FROM Clients_Params;");
    if (!units.isEmpty())
        sql += QStringLiteral("INSERT INTO Units (UnitID) VALUES %1;").arg(units);
    if (!ranges.isEmpty())
        sql += QStringLiteral("INSERT INTO Clients_Params (Name, Data) VALUES ('UnitIDRanges', '%1');").arg(ranges);
    QVERIFY(exec(sql));
    ModalAnswerer boxes;
    // Set up before the dialog is shown, because the "no more available" message comes without any
    // button being pressed.
    boxes.pressOnEveryBox(QMessageBox::Ok);
    ZlcAddUnitDlg dialog(nullptr);
    dialog.setLotId(1001);
    dialog.show();
    QTest::qWait(150);
    auto *pStart = dialog.findChild<QLineEdit *>(QStringLiteral("lne_StartNumber"));
    QCOMPARE(pStart->text(), start);
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Only the rows that have ranges but no proposal go on: the full default range and the hidden
    // one.
    if (ranges.isEmpty() || !start.isEmpty())
        return;
    // Without a chosen range every block is outside it.
    pStart->setText(QStringLiteral("300"));
    dialog.findChild<QLineEdit *>(QStringLiteral("lne_NumberOfUnits"))->setText(QStringLiteral("1"));
    dialog.OnCalcLastNumber();
    auto *pError = dialog.findChild<QLabel *>(QStringLiteral("lbl_ErrMsg"));
    // Narrows the check to the hidden range. Unit 300 lies numerically within 300 to 399, but as
    // that range was not chosen the block is still reported as outside and the button stays off.
    if (message.isEmpty()) {
        QCOMPARE(pError->text(), QStringLiteral("One or more units are outside the chosen range."));
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("btn_Ok"))->isEnabled());
    }
}

void tst_ZlcAddUnitDlg::createsBlankUnits()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM Units; DELETE FROM Clients_Params;"
                                "INSERT INTO Units (UnitID) VALUES (505), (701);")));
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Yes);
    ZlcAddUnitDlg dialog(nullptr);
    dialog.setLotId(1001);
    dialog.show();
    QTest::qWait(100);
    auto *pStart = dialog.findChild<QLineEdit *>(QStringLiteral("lne_StartNumber"));
    auto *pCount = dialog.findChild<QLineEdit *>(QStringLiteral("lne_NumberOfUnits"));
    auto *pOk = dialog.findChild<QPushButton *>(QStringLiteral("btn_Ok"));
    auto *pError = dialog.findChild<QLabel *>(QStringLiteral("lbl_ErrMsg"));

    // 500 with a count of 10 covers 500 to 509 and hits the existing 505. A count of 5 ends at
    // 504, just before it, and is accepted.
    pStart->setText(QStringLiteral("500"));
    pCount->setText(QStringLiteral("10"));
    dialog.OnCalcLastNumber();
    QCOMPARE(pError->text(), QStringLiteral("One or more unit(s) within the range already exist(s)."));
    QVERIFY(!pOk->isEnabled());
    pCount->setText(QStringLiteral("5"));
    dialog.OnCalcLastNumber();
    QVERIFY(pOk->isEnabled());
    // The second argument is a count, not a last number: six units from 500 reach 505, which is
    // taken.
    QVERIFY(!dialog.isUnitIdBlockFree(500, 6));

    pCount->setText(QStringLiteral("0"));
    // Calling OnAccept directly bypasses btn_Ok, so the checks made on accepting are exercised
    // whatever state the button is in.
    dialog.OnAccept();
    QTRY_COMPARE(boxes.texts(), QStringList{"Number of units must be greater that zero"});

    // 701 exists, so the block 700..702 is refused as a whole.
    pStart->setText(QStringLiteral("700"));
    pCount->setText(QStringLiteral("3"));
    dialog.OnAccept();
    // The answerer keeps adding to its list, so the second box is recognised by the size and then
    // read with last().
    QTRY_COMPARE(boxes.texts().size(), 2);
    QVERIFY(boxes.texts().last().startsWith(QStringLiteral("No new units were added")));
    QVERIFY(exec(QStringLiteral("DELETE FROM Units WHERE UnitID = 701")));
    // The fields still hold 700 and 3; with 701 gone the same request now succeeds.
    dialog.OnAccept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    // The age is computed by the server from its own clock, so a different clock or time zone on
    // the client cannot disturb it. Starting at 700 leaves out the 505 inserted at the beginning.
    QVERIFY(query.exec(QStringLiteral("SELECT UnitID, LotID, User, Audited, ProductType, Exported, "
                                      "TIMESTAMPDIFF(SECOND, Created, NOW()) FROM Units WHERE UnitID >= 700 "
                                      "ORDER BY UnitID")));
    QList<uint> ids;
    while (query.next()) {
        ids << query.value(0).toUInt();
        QCOMPARE(query.value(1).toUInt(), 1001u);
        QCOMPARE(query.value(2).toString(), QStringLiteral("ann"));
        QCOMPARE(query.value(3).toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                 QStringLiteral("2001-01-01 00:00:00"));
        // An SQL NULL and an empty string both pass here, as toString() gives an empty string for
        // either.
        QCOMPARE(query.value(4).toString(), QString());
        QCOMPARE(query.value(5).toInt(), 0);
        QVERIFY(query.value(6).toInt() < 60);
    }
    QCOMPARE(ids, (QList<uint>{700, 701, 702}));
}

void tst_ZlcAddUnitDlg::manyUnitsAsk_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("created"); // answered No
    // The question starts above ten units: 11 asks and, answered No, creates nothing, while 10
    // goes straight through.
    QTest::newRow("eleven") << "11" << QStringList{"You are about to add 11 units. Are you sure?"} << 0;
    QTest::newRow("ten") << "10" << QStringList() << 10;
}

void tst_ZlcAddUnitDlg::manyUnitsAsk()
{
    QFETCH(QString, count);
    QFETCH(QStringList, boxes);
    QFETCH(int, created);
    QVERIFY(exec(QStringLiteral("DELETE FROM Units; DELETE FROM Clients_Params;")));
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::No);
    ZlcAddUnitDlg dialog(nullptr);
    dialog.setLotId(1001);
    dialog.show();
    QTest::qWait(100);
    pressAddUnits(dialog, QStringLiteral("600"), count);
    QCOMPARE(answerer.texts(), boxes);
    QCOMPARE(unitsFrom(600).size(), created);
    // Rejected is also the result a QDialog has before it is closed, so the eleven row does not
    // prove that the dialog closed.
    QCOMPARE(dialog.result(), int(created ? QDialog::Accepted : QDialog::Rejected));
}

void tst_ZlcAddUnitDlg::unitInsertedMeanwhileIsSkipped()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM Units; DELETE FROM Clients_Params;")));
    // Plays a second client that takes 801 while the dialog is creating its block. Had 801 existed
    // beforehand, the whole block would be refused, as in createsBlankUnits.
    UnitCreation::OtherStation other(m_sDatabase, 801);
    QVERIFY(other.isOpen());
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    ZlcAddUnitDlg dialog(nullptr);
    dialog.setLotId(1001);
    dialog.show();
    QTest::qWait(100);
    pressAddUnits(dialog, QStringLiteral("800"), QStringLiteral("3"));
    QVERIFY(other.hasInserted());
    // A number taken in the meantime is passed over without a message, and the run continues until
    // the requested three exist: 800, 802 and 803.
    QCOMPARE(answerer.texts(), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(unitsFrom(800), (QList<uint>{800, 801, 802, 803}));
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    // The lot number tells the dialog's own rows from the one the other station inserted.
    QVERIFY(query.exec(QStringLiteral("SELECT UnitID FROM Units WHERE LotID = 1001 ORDER BY UnitID")));
    QList<uint> ours;
    while (query.next())
        ours << query.value(0).toUInt();
    QCOMPARE(ours, (QList<uint>{800, 802, 803}));
}

void tst_ZlcAddUnitDlg::otherErrorStopsAndKeepsRows()
{
    // The trigger's body has its own ";", so the client gets another delimiter.
    QVERIFY(exec(QStringLiteral("DELETE FROM Units; DELETE FROM Clients_Params;\nDELIMITER //\n"
                                "CREATE TRIGGER no_902 BEFORE INSERT ON Units FOR EACH ROW "
                                "IF NEW.UnitID = 902 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'shelf 902 "
                                "is closed'; END IF //\nDELIMITER ;\n")));
    // SQLSTATE 45000 is the general code for user-raised errors, not a duplicate key, so this
    // failure must not be treated like a number that is already taken.
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    ZlcAddUnitDlg dialog(nullptr);
    dialog.setLotId(1001);
    dialog.show();
    QTest::qWait(100);
    pressAddUnits(dialog, QStringLiteral("900"), QStringLiteral("5"));
    // Dropped before the comparisons: a failing QCOMPARE leaves the function at once, and the
    // trigger would remain for the tests that follow.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER no_902")));
    QCOMPARE(answerer.texts(), QStringList{"Units could not be created: shelf 902 is closed"});
    // The error at 902 ends the run: 900 and 901 are not rolled back, and 903 and 904 are not
    // created.
    QCOMPARE(unitsFrom(900), (QList<uint>{900, 901}));
    QVERIFY(dialog.result() != int(QDialog::Accepted));
}

void tst_ZlcAddUnitDlg::runStopsAtRangeEnd()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM Units; DELETE FROM Clients_Params;"
                                "INSERT INTO Clients_Params (Name, Data) VALUES ('UnitIDRanges', '%1');")
                     .arg(rangesRecord({{950, 954, 1, 0}, {2000, 2999, 0, 0}}))));
    // The block 952 to 954 fits the range when it is requested, but the other station takes its
    // last number. Replacing it would need 955, which is outside, and the run does not move on to
    // the range at 2000.
    UnitCreation::OtherStation other(m_sDatabase, 954);
    QVERIFY(other.isOpen());
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    ZlcAddUnitDlg dialog(nullptr);
    dialog.setLotId(1001);
    dialog.show();
    auto *pStart = dialog.findChild<QLineEdit *>(QStringLiteral("lne_StartNumber"));
    // The proposal has to be in the field first; arriving later, it could overwrite the 952 set
    // below.
    QTRY_COMPARE(pStart->text(), QStringLiteral("950"));
    pressAddUnits(dialog, QStringLiteral("952"), QStringLiteral("3"));
    QVERIFY(other.hasInserted());
    // The range ends at 954: the run keeps the two it made and goes no further.
    QCOMPARE(answerer.texts(),
             QStringList{"There are no more available UnitID's in this range. Please choose another range."});
    QCOMPARE(unitsFrom(950), (QList<uint>{952, 953, 954}));
    // Ending early at the range's end still accepts the dialog, unlike the database error in
    // otherErrorStopsAndKeepsRows.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void tst_ZlcAddUnitDlg::labelPreviewGetsTheNewUnits()
{
    registerPagrexItems();
    QVERIFY(exec(QStringLiteral("DELETE FROM Units; DELETE FROM Clients_Params;")));
    QVERIFY(exec(UnitCreation::listKeepingFunction()));
    QString sError;
    QVERIFY2(storeReportTemplate(TestDb::sharedConnection(), QStringLiteral("New labels"), 5, 0,
                                 listKeepingLabelXml(), &sError),
             qPrintable(sError));
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    // User variables belong to one MySQL connection, so the label must be run on this shared
    // connection for its list to be readable here. Clearing it first keeps an older value from
    // passing the last check.
    QVERIFY(query.exec(QStringLiteral("SET @unitIdList = NULL")));
    UnitCreation::PreviewCloser previews;
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    ZlcAddUnitDlg dialog(nullptr);
    dialog.setLotId(1001);
    dialog.show();
    QTest::qWait(100);
    auto *pFormats = dialog.findChild<QComboBox *>(QStringLiteral("cmb_Formats"));
    QVERIFY(pFormats);
    pFormats->setCurrentIndex(pFormats->findText(QStringLiteral("New labels")));
    // findText gives -1 for a missing name, which would leave nothing selected; this check catches
    // that before any unit is created.
    QCOMPARE(pFormats->currentText(), QStringLiteral("New labels"));
    pressAddUnits(dialog, QStringLiteral("700"), QStringLiteral("3"));
    QCOMPARE(answerer.texts(), QStringList());
    // One preview covers all three units, which the label receives as a single comma-separated
    // list.
    QCOMPARE(previews.count, 1);
    QCOMPARE(unitsFrom(700), (QList<uint>{700, 701, 702}));
    QVERIFY(query.exec(QStringLiteral("SELECT @unitIdList")) && query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("700,701,702"));
}

// The test class with its Q_OBJECT is defined in this .cpp, so the moc output has to be included
// after it.
QTEST_MAIN(tst_ZlcAddUnitDlg)
#include "tst_zlcaddunitdlg.moc"
