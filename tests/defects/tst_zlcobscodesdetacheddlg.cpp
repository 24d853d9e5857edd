// The codes editor of a detached device, with real widgets on the private
// database: the owner's table, typed codes, the no-defects choice, Save with
// the removed-code question, phone capture through a second connection, and
// which pending rows a cancelled run takes back.
#include <QtTest>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QScopeGuard>
#include <memory>

#include "core/zlcglobal.h"
#include "defects/zlcobscodesdetacheddlg.h"
#include "defectsfixture.h"
#include "editorfixture.h"

using namespace DefectsFixture;
using namespace EditorDriver;

namespace {

// Name of the second connection. It points at the same database as the shared one, so a picture
// written through it reaches the editor only by way of the tables.
const char kPhone[] = "phone";
// The device that open() passes to the dialog and that addPending() uses by default. Rows under
// another HwID stand for a different device.
const char kHwId[] = "DT20250102030405678";

// Puts the whole table into one string so a test can compare all rows at once. CONCAT_WS keeps
// empty strings, so a row without a picture ends in a bare '|', as in "0|<HwID>|DZ1|". There is no
// filter on HwID, so rows of other devices show up too, and an empty table gives an empty string.
QString pendingRows()
{
    return scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', UnitID, HwID, ObservCode, P1Data) "
                                 "ORDER BY ObservCode) FROM Units_Pictures"))
        .toString();
}

// Inserts a row with UnitID 0 in which only picture 1 can be filled. A null sPicture is stored as
// '' and not as NULL. The values are pasted into the SQL text, so they must not contain a single
// quote.
bool addPending(const QString &sCode, const QString &sPicture, const QString &sHwId = QLatin1String(kHwId))
{
    return exec(QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
                               "VALUES (0, '%1', '%2', '%3', '', '')")
                    .arg(sHwId, sCode, sPicture));
}

} // namespace

// QtTest runs the private slots: initTestCase() once, init() before each test function and again
// before each of its data rows, cleanupTestCase() at the end. A slot ending in _data supplies the
// rows for the test of the same name.
class tst_ZlcObsCodesDetachedDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void codesOfTheLotOwner_data();
    void codesOfTheLotOwner();
    void initialCodesSkipEmptyPieces();
    void typedCode_data();
    void typedCode();
    void noDefectsDeletesSelectedCodeRow();
    void saveWithRemovedCode_data();
    void saveWithRemovedCode();
    void cancelledRunKeepsEarlierPictures();
    void secondAuditRowsUntouched();

private:
    std::unique_ptr<ZlcObsCodesDetachedDlg> open(quint32 nLotID, const QString &sCodes = QString(),
                                                 const QString &sComments = QString());
    void capture(ZlcObsCodesDetachedDlg *pDialog, const QString &sCode, const QString &sPicture);

    // Has to exist while dialogs are open. Its double auditing flag is shared by the tests, so a
    // test that changes it must set it back.
    std::unique_ptr<ZlcGlobal> m_pGlobal;
    // Database behind both the shared and the phone connection, reset before every test.
    QString m_sDatabase;
    // Used by secondAuditRowsUntouched() alone, which resets it itself and points the shared
    // connection at it for its duration.
    QString m_sDoubleDatabase;
};

// QVERIFY returns from the function on failure, and a failed initTestCase() makes QtTest skip the
// test functions, so no test runs on a half-filled database.
void tst_ZlcObsCodesDetachedDlg::initTestCase()
{
    TESTDB_REQUIRE();
    m_sDatabase = TestDb::createDatabase();
    QVERIFY(!m_sDatabase.isEmpty());
    QVERIFY(fillDatabase(m_sDatabase, false));
    m_sDoubleDatabase = TestDb::createDatabase({}, QStringLiteral("_da"));
    QVERIFY(!m_sDoubleDatabase.isEmpty());
    QVERIFY(fillDatabase(m_sDoubleDatabase, true));
    m_pGlobal = std::make_unique<ZlcGlobal>();
    QVERIFY(TestDb::open(TestDb::sharedConnection(), m_sDatabase).isOpen());
    QVERIFY(TestDb::open(QLatin1String(kPhone), m_sDatabase).isOpen());
}

// QtTest calls this even after a failed initTestCase(), when m_pGlobal may still be null; reset()
// accepts that.
void tst_ZlcObsCodesDetachedDlg::cleanupTestCase()
{
    TestDb::close(TestDb::sharedConnection());
    TestDb::close(QLatin1String(kPhone));
    m_pGlobal.reset();
}

// Covers m_sDatabase only. Pending rows and captures left by one data row would otherwise show up
// in the next, since several queries read whole tables.
void tst_ZlcObsCodesDetachedDlg::init()
{
    QVERIFY(resetData(m_sDatabase));
}

// Shows the dialog with show() and not exec(), so control returns to the test, which can click on
// and still read result() and codes() after the dialog has closed. Returns null if the window does
// not appear in time, so callers check the pointer first.
std::unique_ptr<ZlcObsCodesDetachedDlg> tst_ZlcObsCodesDetachedDlg::open(quint32 nLotID, const QString &sCodes,
                                                                         const QString &sComments)
{
    auto pDialog = std::make_unique<ZlcObsCodesDetachedDlg>(nullptr, QLatin1String(kHwId), nLotID, sCodes, sComments);
    pDialog->show();
    if (!QTest::qWaitForWindowExposed(pDialog.get()))
        return nullptr;
    return pDialog;
}

// Selects the code, captures, lets the phone write picture 1 and waits for
// the editor to store it; the capture is stopped again.
void tst_ZlcObsCodesDetachedDlg::capture(ZlcObsCodesDetachedDlg *pDialog, const QString &sCode,
                                         const QString &sPicture)
{
    // A failing check in this helper leaves only the helper. The calling test carries on, though
    // QtTest still counts it as failed.
    QVERIFY(clickEntry(list(pDialog, "lst_Codes"), sCode));
    QCOMPARE(pDialog->selectedCode(), sCode);
    click(button(pDialog, "btn_Capture"));
    QVERIFY(pDialog->isCapturing());
    // Read without a WHERE clause, which relies on the capture just started being the only row in
    // the table.
    const QString sCaptureId = scalar(QStringLiteral("SELECT ID FROM Clients_Data")).toString();
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', HwID, Type1, Type2, Type3) FROM Clients_Data")).toString(),
             QStringLiteral("%1|5|5|5").arg(QLatin1String(kHwId)));
    // The ID on screen must be that of the row, because the phone's UPDATE below finds its row by
    // this ID.
    QCOMPARE(label(pDialog, "lbl_CaptIDVal")->text(), sCaptureId);
    QSqlQuery phone(QSqlDatabase::database(QLatin1String(kPhone)));
    phone.prepare(QStringLiteral("UPDATE Clients_Data SET Data1 = :picture WHERE ID = :id"));
    phone.bindValue(QStringLiteral(":picture"), sPicture);
    phone.bindValue(QStringLiteral(":id"), sCaptureId);
    QVERIFY(phone.exec());
    // The wait runs the event loop, so the dialog's polling can go on meanwhile. The limit is
    // three poll intervals plus 4 seconds of slack for slow machines.
    QTRY_COMPARE_WITH_TIMEOUT(pDialog->storedPicture(1), sPicture.toLatin1(),
                              3 * ZlcObsCodesDetachedDlg::kPollInterval + 4000);
    QVERIFY(!pDialog->thumbnail(1)->pixmap(Qt::ReturnByValue).isNull());
    // The same button stops a running capture. Stopping must also delete the Clients_Data row, or
    // the next call of this helper could read the wrong ID.
    click(button(pDialog, "btn_Capture"));
    QVERIFY(!pDialog->isCapturing());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Data")).toInt(), 0);
}

// ---- codes ----------------------------------------------------------------

void tst_ZlcObsCodesDetachedDlg::codesOfTheLotOwner_data()
{
    QTest::addColumn<quint32>("lot");
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<QString>("description");
    // Lot 1 sees only its own table: one area and its own wording for description 1.
    QTest::newRow("own codes") << 1u << QStringList{"D - Detached"} << QStringLiteral("1 - acme detached");
    QTest::newRow("common owner") << 2u << QStringList{"D - Detached", "GEN - General"}
                                  << QStringLiteral("1 - detached one");
    // Lot 3 must give exactly what lot 2 gives, so a lot without an owner entry falls back to the
    // common codes.
    QTest::newRow("no owner row") << 3u << QStringList{"D - Detached", "GEN - General"}
                                  << QStringLiteral("1 - detached one");
}

// Walks the lists in the order a user does, area, then type, then description, where picking a
// description adds the code.
void tst_ZlcObsCodesDetachedDlg::codesOfTheLotOwner()
{
    QFETCH(quint32, lot);
    QFETCH(QStringList, areas);
    QFETCH(QString, description);
    auto pDialog = open(lot);
    QVERIFY(pDialog);
    QCOMPARE(pDialog->windowTitle(), QStringLiteral("Edit observation codes for detached device"));
    QVERIFY(!pDialog->findChild<QComboBox *>());
    QCOMPARE(texts(list(pDialog.get(), "lst_Area")), areas);
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Area"), QStringLiteral("D - ")));
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Type"), QStringLiteral("Z - ")));
    QCOMPARE(texts(list(pDialog.get(), "lst_Desc")), QStringList{description});
    // The same description twice adds its code once.
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Desc"), QStringLiteral("1 - ")));
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Type"), QStringLiteral("Z - ")));
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Desc"), QStringLiteral("1 - ")));
    // The code is put together from the three picks: area "D", type "Z" and description "1" give
    // "DZ1".
    QCOMPARE(texts(list(pDialog.get(), "lst_Codes")), QStringList{"DZ1"});
    // Adding a code does not select it, and without a selected code there is nothing to attach a
    // picture to, so Capture stays disabled until the click below.
    QVERIFY(!button(pDialog.get(), "btn_Capture")->isEnabled());
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Codes"), QStringLiteral("DZ1")));
    QVERIFY(button(pDialog.get(), "btn_Capture")->isEnabled());
    QVERIFY(label(pDialog.get(), "lbl_RemPic")->text().contains(QLatin1String("#0063B1")));
}

// Two blanks in a row give no empty, selectable code; order is kept until
// Save sorts.
void tst_ZlcObsCodesDetachedDlg::initialCodesSkipEmptyPieces()
{
    auto pDialog = open(2, QStringLiteral("GENQ1  DZ1"), QStringLiteral("  dusty  "));
    QVERIFY(pDialog);
    QCOMPARE(texts(list(pDialog.get(), "lst_Codes")), (QStringList{"GENQ1", "DZ1"}));
    QCOMPARE(pDialog->findChild<QLineEdit *>(QStringLiteral("lne_Comments"))->text(), QStringLiteral("  dusty  "));
    // No ModalAnswerer is needed here: no code was removed, so Save must finish without a
    // question.
    click(button(pDialog.get(), "btn_Save"));
    QCOMPARE(pDialog->result(), int(QDialog::Accepted));
    QCOMPARE(pDialog->codes(), QStringLiteral("DZ1 GENQ1"));
    // The comment is shown as passed in and trimmed only on the way out, so "  dusty  " comes back
    // as "dusty".
    QCOMPARE(pDialog->comments(), QStringLiteral("dusty"));
    QVERIFY(!pDialog->noObservations());
}

// "shown" is the text left in the field after Return, "error" the message beside it, and "codes"
// the resulting code list.
void tst_ZlcObsCodesDetachedDlg::typedCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("unknown") << "zz9" << "ZZ9" << "Wrong code" << QStringList{"DZ1"};
    QTest::newRow("other module") << "ax1" << "AX1" << "Wrong code" << QStringList{"DZ1"};
    // A code already in the list is neither an error nor added twice. Its text stays in the field,
    // whereas a newly accepted code clears it.
    QTest::newRow("listed") << "dz1" << "DZ1" << "" << QStringList{"DZ1"};
    QTest::newRow("new") << "genq1" << "" << "" << QStringList{"DZ1", "GENQ1"};
}

void tst_ZlcObsCodesDetachedDlg::typedCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    QFETCH(QStringList, codes);
    auto pDialog = open(2, QStringLiteral("DZ1"));
    QVERIFY(pDialog);
    auto *pField = pDialog->findChild<QLineEdit *>(QStringLiteral("lne_ManObsCode"));
    QLabel *pError = label(pDialog.get(), "lbl_ManObsCodeError");
    QTest::keyClicks(pField, typed);
    // Upper case is applied while typing, before Return: "zz9" already reads "ZZ9" here.
    QCOMPARE(pField->text(), typed.toUpper());
    QTest::keyClick(pField, Qt::Key_Return);
    // Return in a dialog can trigger its default button. Here it must only submit the code and
    // leave the editor open.
    QVERIFY(pDialog->isVisible());
    QCOMPARE(pField->text(), shown);
    QCOMPARE(pError->text(), error);
    QCOMPARE(texts(list(pDialog.get(), "lst_Codes")), codes);
    if (!error.isEmpty()) {
        // Started a little after the message appeared, so the measured time falls slightly short
        // of the real one. The 500 ms taken off the lower bound below allows for that.
        QElapsedTimer shownFor;
        shownFor.start();
        QTRY_VERIFY_WITH_TIMEOUT(pError->text().isEmpty(), ZlcObsCodesDetachedDlg::kErrorShown + 5000);
        QVERIFY(shownFor.elapsed() >= ZlcObsCodesDetachedDlg::kErrorShown - 500);
        // Only the message times out; the rejected text stays so it can be corrected.
        QCOMPARE(pField->text(), shown);
    }
}

// Both codes start with a stored picture. Ticking the box deletes the row of the selected code at
// once, while the other row goes only with Save, after the question.
void tst_ZlcObsCodesDetachedDlg::noDefectsDeletesSelectedCodeRow()
{
    QVERIFY(addPending(QStringLiteral("DZ1"), storedJpeg(Qt::red)));
    QVERIFY(addPending(QStringLiteral("GENQ1"), storedJpeg(Qt::blue)));
    auto pDialog = open(2, QStringLiteral("DZ1 GENQ1"));
    QVERIFY(pDialog);
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Codes"), QStringLiteral("DZ1")));
    QVERIFY(!pDialog->thumbnail(1)->pixmap(Qt::ReturnByValue).isNull());
    auto *pNone = pDialog->findChild<QCheckBox *>(QStringLiteral("cbx_NoObservations"));
    QCOMPARE(pNone->text(), QStringLiteral("This unit has been inspected and no defects were found"));
    click(pNone);
    QVERIFY(pNone->isChecked());
    for (const char *pList : {"lst_Area", "lst_Type", "lst_Desc", "lst_Codes"}) {
        // Passing the list's name as the message shows which of the four failed.
        QVERIFY2(list(pDialog.get(), pList)->count() == 0, pList);
        QVERIFY2(!list(pDialog.get(), pList)->isEnabled(), pList);
    }
    QVERIFY(!button(pDialog.get(), "btn_Capture")->isEnabled());
    // At once, before any Save; the other initial code waits for Save.
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(ObservCode) FROM Units_Pictures")).toString(),
             QStringLiteral("GENQ1"));

    // Must be set up before the click on Save: the message box runs its own event loop, so click()
    // does not return until something answers it.
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    click(button(pDialog.get(), "btn_Save"));
    QCOMPARE(pDialog->result(), int(QDialog::Accepted));
    // One box in all, caused by the GENQ1 row that is still stored.
    QCOMPARE(answerer.texts().size(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures")).toInt(), 0);
    QCOMPARE(pDialog->codes(), QString());
    QVERIFY(pDialog->noObservations());

    // Unchecking refills only the area list.
    auto pAgain = open(2);
    QVERIFY(pAgain);
    auto *pBox = pAgain->findChild<QCheckBox *>(QStringLiteral("cbx_NoObservations"));
    click(pBox);
    click(pBox);
    QCOMPARE(texts(list(pAgain.get(), "lst_Area")), (QStringList{"D - Detached", "GEN - General"}));
    QVERIFY(list(pAgain.get(), "lst_Area")->isEnabled());
}

// ---- saving ---------------------------------------------------------------

void tst_ZlcObsCodesDetachedDlg::saveWithRemovedCode_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

// Removes a code that has a picture and answers the question both ways. The three rows cover the
// removed code, a kept code without a picture, and the removed code on another device.
void tst_ZlcObsCodesDetachedDlg::saveWithRemovedCode()
{
    QFETCH(bool, agree);
    const QString sRed = storedJpeg(Qt::red);
    QVERIFY(addPending(QStringLiteral("GENQ1"), sRed));
    QVERIFY(addPending(QStringLiteral("DZ1"), QString()));
    QVERIFY(addPending(QStringLiteral("GENQ1"), sRed, QStringLiteral("DT20240101000000000")));
    const QString sBefore = pendingRows();
    auto pDialog = open(2, QStringLiteral("GENQ1 DZ1"), QStringLiteral(" scuffed lid "));
    QVERIFY(pDialog);
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Codes"), QStringLiteral("GENQ1")));
    // Changes the list only. The rows are untouched until the question at Save is answered with
    // Yes.
    click(button(pDialog.get(), "btn_RemCode"));
    QCOMPARE(texts(list(pDialog.get(), "lst_Codes")), QStringList{"DZ1"});

    ModalAnswerer answerer;
    answerer.pressOnEveryBox(agree ? QMessageBox::Yes : QMessageBox::No);
    click(button(pDialog.get(), "btn_Save"));
    QCOMPARE(answerer.titles(), QStringList{"Stalwen Manager"});
    QCOMPARE(answerer.texts(),
             QStringList{"There are pictures in the database linked to the code(s) that have been removed. They will "
                         "be deleted. Do you want to proceed?"});
    // After No the editor stays open with the code still off the list. A dialog that has not
    // finished also reports Rejected, so isVisible() is what proves it was not closed.
    if (!agree) {
        QVERIFY(pDialog->isVisible());
        QCOMPARE(pDialog->result(), int(QDialog::Rejected));
        QCOMPARE(pendingRows(), sBefore);
        QCOMPARE(texts(list(pDialog.get(), "lst_Codes")), QStringList{"DZ1"});
        return;
    }
    QCOMPARE(pDialog->result(), int(QDialog::Accepted));
    // The removed code's pictures and the row without pictures go; another
    // device's row stays.
    QCOMPARE(pendingRows(), QStringLiteral("0|DT20240101000000000|GENQ1|%1").arg(sRed));
    // DZ1 remains a code of the device although its empty row was deleted.
    QCOMPARE(pDialog->codes(), QStringLiteral("DZ1"));
    QCOMPARE(pDialog->comments(), QStringLiteral("scuffed lid"));
}

// ---- runs -----------------------------------------------------------------

void tst_ZlcObsCodesDetachedDlg::cancelledRunKeepsEarlierPictures()
{
    const QString sRed = storedJpeg(Qt::red);
    const QString sBlue = storedJpeg(Qt::blue);
    {
        // The block destroys the first dialog before the second opens, so the second can know the
        // picture only from the database.
        auto pFirst = open(2, QStringLiteral("DZ1"));
        QVERIFY(pFirst);
        capture(pFirst.get(), QStringLiteral("DZ1"), sRed);
        QCOMPARE(pendingRows(), QStringLiteral("0|%1|DZ1|%2").arg(QLatin1String(kHwId), sRed));
        click(button(pFirst.get(), "btn_Save"));
        QCOMPARE(pFirst->result(), int(QDialog::Accepted));
        QCOMPARE(pFirst->codes(), QStringLiteral("DZ1"));
    }
    auto pSecond = open(2, QStringLiteral("DZ1"));
    QVERIFY(pSecond);
    QVERIFY(clickEntry(list(pSecond.get(), "lst_Codes"), QStringLiteral("DZ1")));
    QVERIFY(!pSecond->thumbnail(1)->pixmap(Qt::ReturnByValue).isNull());
    auto *pField = pSecond->findChild<QLineEdit *>(QStringLiteral("lne_ManObsCode"));
    QTest::keyClicks(pField, QStringLiteral("genq1"));
    QTest::keyClick(pField, Qt::Key_Return);
    capture(pSecond.get(), QStringLiteral("GENQ1"), sBlue);
    // Both runs' rows carry UnitID 0, so Cancel cannot tell them apart by that column. It must
    // drop GENQ1, captured in this run, and keep DZ1 from the saved one.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures WHERE UnitID = 0")).toInt(), 2);
    click(button(pSecond.get(), "btn_Cancel"));
    QCOMPARE(pSecond->result(), int(QDialog::Rejected));
    QCOMPARE(pendingRows(), QStringLiteral("0|%1|DZ1|%2").arg(QLatin1String(kHwId), sRed));
}

// With double auditing the editor sees only the 1st audit's rows; Cancel and
// the clean-up of empty rows do not look at the audit.
void tst_ZlcObsCodesDetachedDlg::secondAuditRowsUntouched()
{
    QVERIFY(resetData(m_sDoubleDatabase));
    // The shared connection moves to the other database, but the phone connection stays on
    // m_sDatabase. capture() would therefore not work in this test, which clicks the button
    // directly.
    TestDb::close(TestDb::sharedConnection());
    QVERIFY(TestDb::open(TestDb::sharedConnection(), m_sDoubleDatabase).isOpen());
    m_pGlobal->setDoubleAuditing(true);
    // Runs on every way out from here on, including a failed QVERIFY, so later tests get the flag
    // and the connection back. It is declared before pDialog and so fires after the dialog is
    // destroyed.
    auto restore = qScopeGuard([this] {
        m_pGlobal->setDoubleAuditing(false);
        TestDb::close(TestDb::sharedConnection());
        TestDb::open(TestDb::sharedConnection(), m_sDatabase);
    });
    const QString sRed = storedJpeg(Qt::red);
    const QString sBlue = storedJpeg(Qt::blue);
    // Two DZ1 rows differ in Refurbished: red under 1, blue under 0. The third row, GENQ1, is
    // empty and under 1.
    QVERIFY(exec(QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data, "
                                "Refurbished) VALUES (0, '%1', 'DZ1', '%2', '', '', 1), (0, '%1', 'DZ1', '%3', '', '', 0),"
                                " (0, '%1', 'GENQ1', '', '', '', 1)")
                     .arg(QLatin1String(kHwId), sRed, sBlue)));
    auto pDialog = open(2, QStringLiteral("DZ1"));
    QVERIFY(pDialog);
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Codes"), QStringLiteral("DZ1")));
    // Blue shows that the editor picked the row with Refurbished 0.
    QCOMPARE(pDialog->storedPicture(1), sBlue.toLatin1());
    // Removing all pictures deletes the editor's own row outright and leaves both rows with
    // Refurbished 1.
    clickLink(label(pDialog.get(), "lbl_RemAll"));
    QCOMPARE(pDialog->storedPicture(1), QByteArray());
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', ObservCode, Refurbished) ORDER BY ObservCode) "
                                   "FROM Units_Pictures"))
                 .toString(),
             QStringLiteral("DZ1|1,GENQ1|1"));
    // A capture row of this run gets the column's default, the 1st audit.
    click(button(pDialog.get(), "btn_Capture"));
    // Stopping before any picture arrives leaves an empty row behind. The P1Data = '' condition
    // below separates it from the red DZ1 row.
    click(button(pDialog.get(), "btn_Capture"));
    QCOMPARE(scalar(QStringLiteral("SELECT Refurbished FROM Units_Pictures WHERE ObservCode = 'DZ1' AND P1Data = ''"))
                 .toInt(),
             0);
    // In the result checked below, the last field is the comparison with the red picture:
    // "DZ1|1|1" means code DZ1, Refurbished 1, picture unchanged.
    click(button(pDialog.get(), "btn_Save"));
    QCOMPARE(pDialog->result(), int(QDialog::Accepted));
    // The empty rows go whatever their audit; the 2nd audit's picture stays.
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', ObservCode, Refurbished, P1Data = '%1')) "
                                   "FROM Units_Pictures")
                        .arg(sRed))
                 .toString(),
             QStringLiteral("DZ1|1|1"));
}

// Generates a main() with the QApplication that widgets need. Since the class is declared in a
// .cpp file, its moc output has to be included after it.
QTEST_MAIN(tst_ZlcObsCodesDetachedDlg)
#include "tst_zlcobscodesdetacheddlg.moc"
