// The dialog that creates units with predefined values, on the test
// database: the start it proposes and its live check, the refusals in
// their order, the audited units a run makes, the UnitIDs it skips, the
// range end it stops at, the labels it previews, the observation-codes
// editor, and the units pane that opens it.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "defects/zlceditobscodesdlg.h"
#include "lots/zlcaddpredefvalsunitsdlg.h"
#include "lots/zlcrangeselectdlg.h"
#include "lots/zlcunitsmodel.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbreporttemplate.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"

#include "lots/lotsfixture.h"
#include "support/modalanswerer.h"
#include "lots/print/unitcreation.h"
#include "lots/unitsfixture.h"
#include "lots/tabfixture.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "lots/zlcunitsview.h"

using UnitCreation::rangesRecord;

namespace {

// The lot openDialog() gives the dialog. The SQL in ourUnits() and in createsAuditedUnits() spells
// the same number as 1001, so change them together. Units that belong to someone else are put into
// lot 1002.
const quint32 kLot = 1001;
// These texts are compared letter by letter with what the dialog shows. The first is expected when
// a run reaches the end of its range, the second when the default range has no further start to
// propose.
const char kInThisRange[] = "There are no more available UnitID's in this range. Please choose another range.";
const char kInDefaultRange[] =
    "There are no more available UnitID's in the default range. Please choose another range.";
const char kSuccess[] = "Units successfully added.";
// The name initTestCase() stores the label template under. Tests choose it in cmb_Formats when a
// run should preview labels.
const char kLabels[] = "New labels";
// UnitIDs 1 to 50 and 2000 to 2010, in another lot.
const char kLowAndMain[] = "INSERT INTO Units (UnitID, LotID) SELECT seq, 1002 FROM seq_1_to_50;"
                           "INSERT INTO Units (UnitID, LotID) SELECT seq, 1002 FROM seq_2000_to_2010;";

// Looks a widget up by object name and by type, and both must match: lne_LastNumber, for one, is a
// QLabel and is not found as a QLineEdit. Callers use the result without a check, so the warning
// is what tells which name failed.
template <typename T> T *child(const QWidget *pDialog, const char *pName)
{
    T *pChild = pDialog->findChild<T *>(QLatin1String(pName));
    if (!pChild)
        qWarning("no child %s", pName);
    return pChild;
}

QLineEdit *field(const QWidget *pDialog, const char *pName)
{
    return child<QLineEdit>(pDialog, pName);
}

// Types into a field as a user does; Tab finishes the edit.
void type(QLineEdit *pEdit, const QString &sText)
{
    // Focus changes reach only the active window, and this platform
    // activates a window when it is shown, not when asked to: a message box
    // that closed, or a dialog just opened, leaves another one active.
    QApplication::setActiveWindow(pEdit->window());
    // The widget must hold the focus before the keys arrive, so that the Tab at the end leaves
    // this field and ends its edit.
    pEdit->setFocus();
    pEdit->clear();
    // Key events make QLineEdit emit textEdited, which setText() does not. An empty text sends no
    // key, so the field just stays cleared.
    QTest::keyClicks(pEdit, sText);
    QTest::keyClick(pEdit, Qt::Key_Tab);
}

// findText() compares exactly, including case, and gives -1 for an unknown entry. The box is then
// left without a selection and nothing is reported here, so a misspelt entry shows up later as a
// refusal or a failed comparison.
void choose(const QWidget *pDialog, const char *pName, const QString &sText)
{
    auto *pBox = child<QComboBox>(pDialog, pName);
    pBox->setCurrentIndex(pBox->findText(sText));
}

// The values every unit of a run needs, chosen and typed.
void fillValues(const QWidget *pDialog)
{
    // The four values OnAccept() asks for, in the order refusalsInOrder() checks them. The
    // manufacturer must be one of the two that initTestCase() inserts.
    choose(pDialog, "cmb_ProdType", QStringLiteral("LAPTOP"));
    choose(pDialog, "cmb_Manufacturer", QStringLiteral("dell"));
    // The blanks around the model are deliberate: createsAuditedUnits() expects the value stored
    // without them.
    type(field(pDialog, "lne_Model"), QStringLiteral(" Latitude 5490 "));
    choose(pDialog, "cmb_Grade", QStringLiteral("B"));
}

// Start and count typed; the live check has run.
void setBlock(const QWidget *pDialog, const QString &sStart, const QString &sCount)
{
    // Both fields are finished with Tab, the count last, so the check a caller looks at afterwards
    // has seen the new start together with the new count.
    type(field(pDialog, "lne_StartNumber"), sStart);
    type(field(pDialog, "lne_NumberOfUnits"), sCount);
}

} // namespace

// One session and one database serve the whole run. Each test calls reset() first for the units
// and ranges it needs and then opens its own dialog, so no test builds on rows an earlier one
// left. Packages, manufacturers and the label template are set up once in initTestCase() and are
// not reset.
class tst_ZlcAddPredefValsUnitsDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void startNumber_data();
    void startNumber();
    void liveCheck_data();
    void liveCheck();
    void packageOrLocation();
    void refusalsInOrder_data();
    void refusalsInOrder();
    void questionAndTakenBlock_data();
    void questionAndTakenBlock();
    void createsAuditedUnits_data();
    void createsAuditedUnits();
    void unitTakenMeanwhileIsSkipped();
    void runStopsAtRangeEnd_data();
    void runStopsAtRangeEnd();
    void otherErrorKeepsRowsAndShowsNothing();
    void chosenRangeRunThenDefaultAgain();
    void observationsThroughCodesEditor();
    void openedThroughUnitsPane();

private:
    // Works on the database whose name initTestCase() puts into m_sDatabase, so it must not be
    // called before that.
    bool exec(const QString &sSql) { return TestDb::rootExec(sSql, m_sDatabase); }
    // Units and the stored range list (empty: none stored) replaced.
    bool reset(const QString &sUnits, const QString &sRanges)
    {
        // Both deletes run whatever the arguments are, so reset(QString(), QString()) leaves no
        // units and no range list. They come before sUnits, which may then reuse any UnitID of an
        // earlier test.
        QString sql = QStringLiteral("DELETE FROM Units; DELETE FROM Clients_Params WHERE Name = 'UnitIDRanges';")
                      + sUnits;
        // arg() applies to this second literal alone, so a percent sign in sUnits is left as it
        // is. The record goes between single quotes unescaped and must not contain one.
        if (!sRanges.isEmpty())
            sql += QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data, Clients) VALUES "
                                  "('UnitIDRanges', 4, '%1', 'PCX');")
                       .arg(sRanges);
        return exec(sql);
    }
    // The dialog on the lot, shown, once its start calculation has run.
    std::unique_ptr<ZlcAddPredefValsUnitsDlg> openDialog() const
    {
        // The caller owns the dialog, which is destroyed at the end of the test. A message box
        // raised by the start calculation opens while this method waits, so a test that expects
        // one must create its ModalAnswerer before calling it, as startNumber() does.
        auto pDialog = std::make_unique<ZlcAddPredefValsUnitsDlg>(nullptr);
        pDialog->setLotId(kLot);
        pDialog->show();
        // Queued after the dialog's own 10 ms start calculation.
        bool bSettled = false;
        // A timer is needed because the calculation runs from the event loop after show(). Reading
        // the fields right away would show them before the proposal is in.
        QTimer::singleShot(30, [&bSettled]() { bSettled = true; });
        if (!QTest::qWaitFor([&bSettled]() { return bSettled; }))
            qWarning("the start calculation did not run");
        return pDialog;
    }
    // The UnitIDs in the tested lot in ascending order, so a test can compare them with a literal
    // list. Rows put into lot 1002 by a test or by another station stay out of it.
    static QList<uint> ourUnits()
    {
        QSqlQuery query(UnitsFixture::db());
        QList<uint> ids;
        if (query.exec(QStringLiteral("SELECT UnitID FROM Units WHERE LotID = 1001 ORDER BY UnitID")))
            while (query.next())
                ids << query.value(0).toUInt();
        return ids;
    }
    // A user variable belongs to one server connection, so this sees the list only if the label's
    // query ran on the connection scalar() reads from. After init() it is NULL, which gives an
    // empty text until a label is previewed.
    static QString labelList()
    {
        return UnitsFixture::scalar(QStringLiteral("SELECT @unitIdList")).toString();
    }

    UnitsFixture::Session m_session;
    QString m_sDatabase;
};

void tst_ZlcAddPredefValsUnitsDlg::initTestCase()
{
    TESTDB_REQUIRE();
    registerPagrexItems();
    QVERIFY(m_session.open());
    m_sDatabase = m_session.databaseName();
    QVERIFY(m_session.addUsers({{"master", 0}}));
    // The manufacturers are what choose() needs later, and the open pallet 3 is the package used
    // in packageOrLocation() and createsAuditedUnits(). The UPDATE has no WHERE and reaches just
    // the users that exist by now, so it has to follow addUsers().
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO Clients_Manufacturers (Name) VALUES ('hp'), ('dell');"
        "INSERT INTO Units_Packaging (PackGroupType, PackGroupNumber, Status) VALUES ('Pallet', 3, 'Open');"
        "UPDATE Users SET Formats = '0';")));
    // Together with the template stored below, this is how labelList() can tell which units a
    // preview was made for.
    QVERIFY(exec(UnitCreation::listKeepingFunction()));
    QString sError;
    QVERIFY2(storeReportTemplate(TestDb::sharedConnection(), QLatin1String(kLabels), 5, 0,
                                 UnitCreation::listKeepingLabelXml(), &sError),
             qPrintable(sError));
}

// QtTest calls this before every data row as well, so each row starts with the same user and an
// empty label list.
void tst_ZlcAddPredefValsUnitsDlg::init()
{
    // createsAuditedUnits() expects this name in the User column of the new units.
    m_session.login("ann");
    QSqlQuery query(UnitsFixture::db());
    // Without this, the list from an earlier preview could satisfy a test whose own run printed
    // nothing.
    QVERIFY(query.exec(QStringLiteral("SET @unitIdList = NULL")));
}

void tst_ZlcAddPredefValsUnitsDlg::cleanupTestCase()
{
    m_session.close();
}

void tst_ZlcAddPredefValsUnitsDlg::startNumber_data()
{
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("checked"); // the live check ran on the proposal
    // Units 1 to 50 and 2000 to 2010 exist in most rows below. A range is given as first UnitID,
    // last UnitID, default flag and hidden flag, so {2000, 2999, 1, 0} is a visible default range.
    const QString lowAndMain = QLatin1String(kLowAndMain);
    // The highest unit inside the range is 2010, so 2011 is proposed. The range's end is the
    // largest 32-bit value.
    QTest::newRow("default range: after its highest unit")
        << lowAndMain << rangesRecord({{1, 50, 0, 0}, {2000, 4294967295u, 1, 0}}) << "2011" << QStringList() << true;
    // The proposal looks at units inside the range: 2010 exists elsewhere, yet the empty range
    // 3000 to 3999 starts at 3000.
    QTest::newRow("default range without units: its start")
        << lowAndMain << rangesRecord({{1, 50, 0, 0}, {3000, 3999, 1, 0}}) << "3000" << QStringList() << true;
    // All fifty UnitIDs of the default range are taken. The result is an empty start with a
    // message, not a change to the other range, which still has room.
    QTest::newRow("full default range") << lowAndMain << rangesRecord({{1, 50, 1, 0}, {2000, 2999, 0, 0}})
                                        << QString() << QStringList{kInDefaultRange} << false;
    // With a list stored there is no fallback to the highest unit: a hidden default gives an empty
    // start and, unlike a full one, no message.
    QTest::newRow("hidden default range is never proposed")
        << lowAndMain << rangesRecord({{1, 50, 0, 0}, {3000, 3999, 1, 1}}) << QString() << QStringList() << false;
    // Without a list the highest UnitID in the table counts, whichever lot it is in: 2010 gives
    // 2011.
    QTest::newRow("no list: after the highest unit")
        << lowAndMain << QString() << "2011" << QStringList() << false;
    QTest::newRow("no list, no units") << QString() << QString() << QString() << QStringList() << false;
}

void tst_ZlcAddPredefValsUnitsDlg::startNumber()
{
    QFETCH(QString, units);
    QFETCH(QString, ranges);
    QFETCH(QString, start);
    QFETCH(QStringList, messages);
    QFETCH(bool, checked);
    QVERIFY(reset(units, ranges));
    // Must exist before openDialog(), because the box about a full default range appears during
    // the wait in there.
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    const auto pDialog = openDialog();
    QCOMPARE(pDialog->windowTitle(), QStringLiteral("Add units with predefined values"));
    QCOMPARE(child<QLabel>(pDialog.get(), "lbl_SelectedLotIDInfo")->text(), QStringLiteral("1001"));
    QCOMPARE(field(pDialog.get(), "lne_StartNumber")->text(), start);
    // With a count of 1 the final number equals the start, which is why the check below compares
    // it with the start itself.
    QCOMPARE(field(pDialog.get(), "lne_NumberOfUnits")->text(), QStringLiteral("1"));
    QCOMPARE(boxes.texts(), messages);
    // A start from a range is checked at once; without a list it is not.
    QCOMPARE(child<QLabel>(pDialog.get(), "lne_LastNumber")->text(), checked ? start : QString());
    QCOMPARE(child<QPushButton>(pDialog.get(), "btn_Ok")->isEnabled(), checked);
}

void tst_ZlcAddPredefValsUnitsDlg::liveCheck_data()
{
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("error"); // empty: hidden, "Add units" enabled
    // The default range is 2000 to 2999 and 2000 to 2010 are taken. The final number is start +
    // count - 1.
    const QString ranges = rangesRecord({{1, 50, 0, 0}, {2000, 2999, 1, 0}});
    const QString taken = QStringLiteral("One or more unit(s) within the range already exist(s).");
    const QString outside = QStringLiteral("One or more units are outside the chosen range.");
    // Fills the range exactly: 2011 + 989 - 1 = 2999, the last UnitID still allowed.
    QTest::newRow("free block inside the range") << ranges << "2011" << "989" << "2999" << QString();
    // 2008 + 5 - 1 = 2012. The block runs past the taken units into free ones, and an overlap of
    // 2008 to 2010 is enough for the error.
    QTest::newRow("block holding a unit") << ranges << "2008" << "5" << "2012" << taken;
    QTest::newRow("one unit, taken") << ranges << "2010" << "1" << "2010" << taken;
    // 2995 + 10 - 1 = 3004. The block starts inside the range and only its end is beyond 2999.
    QTest::newRow("block leaving the range") << ranges << "2995" << "10" << "3004" << outside;
    // 1500 to 1502 are free, so the error comes from the range's lower end and not from a taken
    // unit.
    QTest::newRow("block below the range") << ranges << "1500" << "3" << "1502" << outside;
    // The same block as in the row that leaves the range, accepted here because no list is stored.
    QTest::newRow("no list: no range to leave") << QString() << "2995" << "10" << "3004" << QString();
}

void tst_ZlcAddPredefValsUnitsDlg::liveCheck()
{
    QFETCH(QString, ranges);
    QFETCH(QString, start);
    QFETCH(QString, count);
    QFETCH(QString, last);
    QFETCH(QString, error);
    QVERIFY(reset(QLatin1String(kLowAndMain), ranges));
    const auto pDialog = openDialog();
    setBlock(pDialog.get(), start, count);
    QCOMPARE(child<QLabel>(pDialog.get(), "lne_LastNumber")->text(), last);
    auto *pError = child<QLabel>(pDialog.get(), "lbl_ErrMsg");
    // isVisible() is true only while the parents are visible too, so this relies on openDialog()
    // having shown the dialog.
    QCOMPARE(pError->isVisible(), !error.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(pError->text(), error);
    QCOMPARE(child<QPushButton>(pDialog.get(), "btn_Ok")->isEnabled(), error.isEmpty());
    // A count of 0 clears the final number and leaves the rest.
    type(field(pDialog.get(), "lne_NumberOfUnits"), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(pDialog.get(), "lne_LastNumber")->text(), QString());
    // The button keeps the state of the last complete check. After a free block it therefore stays
    // enabled with a count of 0, and it is OnAccept() that refuses, as the "count zero" row of
    // refusalsInOrder() shows.
    QCOMPARE(child<QPushButton>(pDialog.get(), "btn_Ok")->isEnabled(), error.isEmpty());
}

void tst_ZlcAddPredefValsUnitsDlg::packageOrLocation()
{
    QVERIFY(reset(QString(), QString()));
    const auto pDialog = openDialog();
    auto *pPackage = child<QComboBox>(pDialog.get(), "cmb_Package");
    QStringList entries;
    // Each entry is written as number/type. The blank first entry, which stands for no package,
    // becomes a lone slash.
    for (int i = 0; i < pPackage->count(); ++i)
        entries << pPackage->itemText(i) + QLatin1Char('/') + pPackage->itemData(i).toString();
    // Open packages only, by number, each with its type.
    QCOMPARE(entries, (QStringList{"/", "3/Pallet", "7/Box"}));
    QLineEdit *pLocation = field(pDialog.get(), "lne_WhLoc");
    type(pLocation, QStringLiteral("Shelf 4"));
    // setCurrentIndex() emits currentIndexChanged but not activated, so the dialog has to clear
    // the location on a change made by code as well.
    choose(pDialog.get(), "cmb_Package", QStringLiteral("7"));
    QCOMPARE(pLocation->text(), QString());
    type(pLocation, QStringLiteral("Shelf 5"));
    // Index 0 is the blank entry: typing a location takes the package back.
    QCOMPARE(pPackage->currentIndex(), 0);
    // Setting the package back to blank is itself an index change. It must not clear the location
    // that caused it.
    QCOMPARE(pLocation->text(), QStringLiteral("Shelf 5"));
}

void tst_ZlcAddPredefValsUnitsDlg::refusalsInOrder_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("count");
    // The values are filled cumulatively from the left: 2 means that product type and manufacturer
    // are set and model and grade are not.
    QTest::addColumn<int>("valuesSet"); // product type, manufacturer, model, grade: how many
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Everything is missing here and one message is expected, which shows that the start is asked
    // for first and that a refusal ends the checks.
    QTest::newRow("start missing") << "" << "" << 0 << "Start Number is missing" << "lne_StartNumber";
    QTest::newRow("start zero") << "0" << "" << 0 << "Start Number must be greater that zero" << "lne_StartNumber";
    QTest::newRow("count missing") << "3000" << "" << 0 << "Number of units is missing" << "lne_NumberOfUnits";
    QTest::newRow("count zero") << "3000" << "0" << 4 << "Number of units must be greater that zero"
                                << "lne_NumberOfUnits";
    QTest::newRow("product type") << "3000" << "2" << 0 << "Please choose a Product type" << "cmb_ProdType";
    QTest::newRow("manufacturer") << "3000" << "2" << 1 << "Please choose a Manufacturer" << "cmb_Manufacturer";
    QTest::newRow("model") << "3000" << "2" << 2 << "Please choose a Model" << "lne_Model";
    QTest::newRow("grade") << "3000" << "2" << 3 << "Please choose a Grade" << "cmb_Grade";
}

void tst_ZlcAddPredefValsUnitsDlg::refusalsInOrder()
{
    QFETCH(QString, start);
    QFETCH(QString, count);
    QFETCH(int, valuesSet);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QVERIFY(reset(QString(), QString()));
    const auto pDialog = openDialog();
    // setText() sends no key and ends no edit, so values a user could not confirm still get as far
    // as OnAccept().
    field(pDialog.get(), "lne_StartNumber")->setText(start);
    field(pDialog.get(), "lne_NumberOfUnits")->setText(count);
    if (valuesSet > 0)
        choose(pDialog.get(), "cmb_ProdType", QStringLiteral("DESKTOP"));
    if (valuesSet > 1)
        choose(pDialog.get(), "cmb_Manufacturer", QStringLiteral("hp"));
    if (valuesSet > 2)
        field(pDialog.get(), "lne_Model")->setText(QStringLiteral("EliteDesk"));
    if (valuesSet > 3)
        choose(pDialog.get(), "cmb_Grade", QStringLiteral("A"));
    // The asset tag is no target of any refusal. Parking the focus here makes sure the check at
    // the end sees a move made by the dialog.
    field(pDialog.get(), "lne_AssetTag")->setFocus();
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    // Called directly, because the button can be disabled with such values, as startNumber() shows
    // for an empty start, and a click on a disabled button does nothing.
    pDialog->OnAccept();
    QCOMPARE(boxes.texts(), QStringList{message});
    // The focus is on the field named (or inside it, for a choice box).
    QWidget *pFocus = pDialog->focusWidget();
    // Climbs from the inner widget that may hold the focus to the named field. It stops at the
    // dialog itself, so a focus elsewhere ends with a wrong name and fails the comparison below.
    while (pFocus && pFocus->objectName() != focus && pFocus != pDialog.get())
        pFocus = pFocus->parentWidget();
    QVERIFY(pFocus);
    QCOMPARE(pFocus->objectName(), focus);
    QCOMPARE(ourUnits(), QList<uint>());
}

void tst_ZlcAddPredefValsUnitsDlg::questionAndTakenBlock_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("taken"); // a UnitID another lot has, or empty
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("created"); // the question answered No
    const QString question = QStringLiteral("You are about to add 11 units. Are you sure?");
    const QString takenText = QStringLiteral("No new units were added because one or more unit(s) within the range "
                                             "already exist(s).\nPlease check the UnitIDs and repeat the operation");
    // The question starts above ten units. Answered with No, it leaves the lot empty.
    QTest::newRow("eleven ask") << "11" << QString() << QStringList{question} << 0;
    QTest::newRow("ten do not") << "10" << QString() << QStringList{kSuccess} << 10;
    // The block is 3000 to 3002 and just its last UnitID is taken. The whole block is refused, so
    // 3000 and 3001 are not created either.
    QTest::newRow("taken meanwhile") << "3" << "3002" << QStringList{takenText} << 0;
}

void tst_ZlcAddPredefValsUnitsDlg::questionAndTakenBlock()
{
    QFETCH(QString, count);
    QFETCH(QString, taken);
    QFETCH(QStringList, messages);
    QFETCH(int, created);
    QVERIFY(reset(QString(), QString()));
    const auto pDialog = openDialog();
    fillValues(pDialog.get());
    // The live check must pass on free UnitIDs to enable the button. Inserting the foreign unit
    // before this point would disable it, and the check made on the click would not be reached.
    setBlock(pDialog.get(), QStringLiteral("3000"), count);
    // Taken after the live check let the block through.
    if (!taken.isEmpty())
        QVERIFY(exec(QStringLiteral("INSERT INTO Units (UnitID, LotID) VALUES (%1, 1002)").arg(taken)));
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::No);
    QTest::mouseClick(child<QPushButton>(pDialog.get(), "btn_Ok"), Qt::LeftButton);
    QCOMPARE(boxes.texts(), messages);
    QCOMPARE(ourUnits().size(), created);
    // After this refusal the user has to pick another start, so the focus is expected there.
    if (!taken.isEmpty())
        QCOMPARE(pDialog->focusWidget(), field(pDialog.get(), "lne_StartNumber"));
    QVERIFY(pDialog->isVisible());
}

void tst_ZlcAddPredefValsUnitsDlg::createsAuditedUnits_data()
{
    // Package and location clear each other in the dialog, so each row sets one of them and
    // expects the other at its empty value: no location text, or an empty type with number 0.
    QTest::addColumn<QString>("package"); // chosen entry, or empty
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("storedLocation");
    QTest::addColumn<QString>("packType");
    QTest::addColumn<uint>("packNumber");
    QTest::newRow("in a package") << "3" << QString() << QString() << "Pallet" << 3u;
    QTest::newRow("on a location") << QString() << " Shelf 4 " << "Shelf 4" << QString() << 0u;
}

void tst_ZlcAddPredefValsUnitsDlg::createsAuditedUnits()
{
    QFETCH(QString, package);
    QFETCH(QString, location);
    QFETCH(QString, storedLocation);
    QFETCH(QString, packType);
    QFETCH(uint, packNumber);
    QVERIFY(reset(QLatin1String(kLowAndMain), QString()));
    const auto pDialog = openDialog();
    fillValues(pDialog.get());
    type(field(pDialog.get(), "lne_PartNumber"), QStringLiteral(" PN-7 "));
    choose(pDialog.get(), "cmb_Chassis", QStringLiteral("MINI TOWER"));
    type(field(pDialog.get(), "lne_Observations"), QStringLiteral(" A1 B2 "));
    type(field(pDialog.get(), "lne_Comments"), QStringLiteral(" scratched lid "));
    type(field(pDialog.get(), "lne_AssetTag"), QStringLiteral(" AT-1 "));
    if (!location.isEmpty())
        type(field(pDialog.get(), "lne_WhLoc"), location);
    if (!package.isEmpty())
        choose(pDialog.get(), "cmb_Package", package);
    // The start is left as proposed, one above the highest existing unit 2010, so the run below
    // uses the dialog's own number.
    QCOMPARE(field(pDialog.get(), "lne_StartNumber")->text(), QStringLiteral("2011"));
    type(field(pDialog.get(), "lne_NumberOfUnits"), QStringLiteral("3"));
    QSignalSpy created(pDialog.get(), &ZlcAddPredefValsUnitsDlg::OnUnitsCreated);
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(child<QPushButton>(pDialog.get(), "btn_Ok"), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{kSuccess});
    // The signal comes once for the run, not once for each of the three units.
    QCOMPARE(created.count(), 1);
    QCOMPARE(ourUnits(), (QList<uint>{2011, 2012, 2013}));
    // The dialog stays open with the next start.
    QVERIFY(pDialog->isVisible());
    // 2011 to 2013 now exist, so the next free start is 2014.
    QCOMPARE(field(pDialog.get(), "lne_StartNumber")->text(), QStringLiteral("2014"));

    QSqlQuery query(UnitsFixture::db());
    // Ages are computed on the server, so a difference between its clock and this machine's does
    // not matter. Created may be up to a minute old, and Audited may differ from it by one second
    // at most. RAudited is fetched as text to compare it without any date conversion.
    QVERIFY(query.exec(QStringLiteral(
        "SELECT LotID, AssetTag, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, Exported, "
        "PictureID, Grade, ObservCodes, ObservNotes, OSRestored, RGrade, RObservCodes, RObservNotes, WarehLocation, "
        "PackGroupType, PackGroupNumber, User, RUser, HwID, "
        "ABS(TIMESTAMPDIFF(SECOND, Created, NOW())) < 60 AS CreatedNow, "
        "ABS(TIMESTAMPDIFF(SECOND, Created, Audited)) <= 1 AS AuditedThen, "
        "DATE_FORMAT(RAudited, '%Y-%m-%d %H:%i:%s') AS RAuditedText "
        "FROM Units WHERE LotID = 1001 ORDER BY UnitID")));
    const QRegularExpression hwId(QStringLiteral("^ZQM\\d{17}$"));
    int nRows = 0;
    while (query.next()) {
        ++nRows;
        const QSqlRecord row = query.record();
        // Turns NULL into a visible marker, since toString() would make it an empty text and a
        // NULL column would pass as an empty one. A column name missing from the query gives an
        // invalid value and so the same marker.
        auto text = [&row](const char *pName) {
            const QVariant value = row.value(QLatin1String(pName));
            return value.isNull() ? QStringLiteral("<NULL>") : value.toString();
        };
        QCOMPARE(row.value(QStringLiteral("LotID")).toUInt(), kLot);
        QCOMPARE(text("AssetTag"), QStringLiteral("AT-1"));
        QCOMPARE(text("ProductType"), QStringLiteral("LAPTOP"));
        QCOMPARE(text("Manufacturer"), QStringLiteral("dell"));
        QCOMPARE(text("Model"), QStringLiteral("Latitude 5490"));
        QCOMPARE(text("PartNumber"), QStringLiteral("PN-7"));
        QCOMPARE(text("Chassis"), QStringLiteral("MINI TOWER"));
        QCOMPARE(text("Grade"), QStringLiteral("B"));
        QCOMPARE(text("ObservCodes"), QStringLiteral("A1 B2"));
        QCOMPARE(text("ObservNotes"), QStringLiteral("scratched lid"));
        // What a new unit does not have yet is stored as an empty text and not as NULL.
        for (const char *pEmpty : {"SerialNumber", "OSRestored", "RGrade", "RObservCodes", "RObservNotes", "RUser"})
            QCOMPARE(text(pEmpty), QString());
        QCOMPARE(row.value(QStringLiteral("Exported")).toInt(), 0);
        QCOMPARE(row.value(QStringLiteral("PictureID")).toInt(), 0);
        QCOMPARE(text("WarehLocation"), storedLocation);
        QCOMPARE(text("PackGroupType"), packType);
        QCOMPARE(row.value(QStringLiteral("PackGroupNumber")).toUInt(), packNumber);
        QCOMPARE(text("User"), QStringLiteral("ann"));
        QVERIFY2(hwId.match(text("HwID")).hasMatch(), qPrintable(text("HwID")));
        QCOMPARE(row.value(QStringLiteral("CreatedNow")).toInt(), 1);
        QCOMPARE(row.value(QStringLiteral("AuditedThen")).toInt(), 1);
        // The not-audited mark: the run sets the first audit and leaves the second one open.
        QCOMPARE(text("RAuditedText"), QStringLiteral("2001-01-01 00:00:00"));
    }
    // The comparisons above sit inside the loop and would be skipped if the query returned no
    // rows.
    QCOMPARE(nRows, 3);
    // Audited by the server's clock, not left at the not-audited mark.
    QCOMPARE(UnitsFixture::scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = 1001 AND "
                                                 "Audited <> '2001-01-01 00:00:00'"))
                 .toInt(),
             3);
}

void tst_ZlcAddPredefValsUnitsDlg::unitTakenMeanwhileIsSkipped()
{
    QVERIFY(reset(QString(), QString()));
    // Takes UnitID 801 while the run is under way. Had the check before the run seen it, the whole
    // block would have been refused, as questionAndTakenBlock() shows.
    UnitCreation::OtherStation other(m_sDatabase, 801);
    QVERIFY(other.isOpen());
    const auto pDialog = openDialog();
    fillValues(pDialog.get());
    setBlock(pDialog.get(), QStringLiteral("800"), QStringLiteral("3"));
    QSignalSpy created(pDialog.get(), &ZlcAddPredefValsUnitsDlg::OnUnitsCreated);
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(child<QPushButton>(pDialog.get(), "btn_Ok"), Qt::LeftButton);
    QVERIFY(other.hasInserted());
    QCOMPARE(boxes.texts(), QStringList{kSuccess});
    // Three units are still made: 801 is passed over and the run goes on beyond the requested
    // block to 803. The success message is the usual one.
    QCOMPARE(ourUnits(), (QList<uint>{800, 802, 803}));
    QCOMPARE(created.count(), 1);
}

void tst_ZlcAddPredefValsUnitsDlg::runStopsAtRangeEnd_data()
{
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("end");
    QTest::newRow("range's last UnitID taken meanwhile") << 2000u << 2005u;
    // One step past 4294967295 is 0 in 32 bits, so a comparison with the range's end after the
    // increment would not stop this run.
    QTest::newRow("range ending at the highest UnitID") << 4294967290u << 4294967295u;
}

void tst_ZlcAddPredefValsUnitsDlg::runStopsAtRangeEnd()
{
    QFETCH(uint, first);
    QFETCH(uint, end);
    QVERIFY(reset(QString(), rangesRecord({{first, end, 1, 0}})));
    UnitCreation::OtherStation other(m_sDatabase, end);
    QVERIFY(other.isOpen());
    const auto pDialog = openDialog();
    // The range has no units yet, so its first UnitID is proposed. The other station inserts its
    // unit later, during the run.
    QCOMPARE(field(pDialog.get(), "lne_StartNumber")->text(), QString::number(first));
    fillValues(pDialog.get());
    choose(pDialog.get(), "cmb_Formats", QLatin1String(kLabels));
    // The last three UnitIDs of the range: free when the block is checked.
    field(pDialog.get(), "lne_StartNumber")->setText(QString::number(end - 2));
    // The start above was set without an edit. Typing the count is what makes the live check look
    // at the new block.
    type(field(pDialog.get(), "lne_NumberOfUnits"), QStringLiteral("3"));
    QVERIFY(child<QPushButton>(pDialog.get(), "btn_Ok")->isEnabled());
    QSignalSpy created(pDialog.get(), &ZlcAddPredefValsUnitsDlg::OnUnitsCreated);
    UnitCreation::PreviewCloser previews;
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(child<QPushButton>(pDialog.get(), "btn_Ok"), Qt::LeftButton);
    QVERIFY(other.hasInserted());
    // Stopped at the range's end, never wrapping round to UnitID 0; then
    // the default range is full.
    QCOMPARE(boxes.texts(), (QStringList{kInThisRange, kInDefaultRange}));
    // For the range 2000 to 2005 the block is 2003 to 2005. 2003 and 2004 are created, 2005
    // belongs to the other station and 2006 is outside. The default range then counts as full
    // although 2000 to 2002 are free, because proposals continue after its highest unit.
    QCOMPARE(ourUnits(), (QList<uint>{end - 2, end - 1}));
    // Two units of this run and the one from the other station.
    QCOMPARE(UnitsFixture::scalar(QStringLiteral("SELECT COUNT(*) FROM Units")).toInt(), 3);
    // What was made is a finished run: labels and the opener told.
    QCOMPARE(previews.count, 1);
    QCOMPARE(labelList(), QStringLiteral("%1,%2").arg(end - 2).arg(end - 1));
    QCOMPARE(created.count(), 1);
}

void tst_ZlcAddPredefValsUnitsDlg::otherErrorKeepsRowsAndShowsNothing()
{
    // The trigger's body has its own ";", so the client gets another delimiter.
    QVERIFY(reset(QString(), QString()));
    // SQLSTATE 45000 is the general state for errors raised by SQL code, not a duplicate key. The
    // run must stop on it instead of skipping to the next UnitID as it does for a taken one.
    QVERIFY(exec(QStringLiteral("DELIMITER //\nCREATE TRIGGER no_902 BEFORE INSERT ON Units FOR EACH ROW "
                                "IF NEW.UnitID = 902 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'shelf 902 "
                                "is closed'; END IF //\nDELIMITER ;\n")));
    const auto pDialog = openDialog();
    fillValues(pDialog.get());
    choose(pDialog.get(), "cmb_Formats", QLatin1String(kLabels));
    setBlock(pDialog.get(), QStringLiteral("900"), QStringLiteral("5"));
    QSignalSpy created(pDialog.get(), &ZlcAddPredefValsUnitsDlg::OnUnitsCreated);
    UnitCreation::PreviewCloser previews;
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(child<QPushButton>(pDialog.get(), "btn_Ok"), Qt::LeftButton);
    // Dropped before the comparisons, since a failed one leaves the function at once and the
    // trigger would stay on the table for the tests that follow.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER no_902")));
    QCOMPARE(boxes.texts(), QStringList{"Units could not be created: shelf 902 is closed"});
    // The block was 900 to 904. The two rows written before the error remain, and 903 and 904 are
    // not tried.
    QCOMPARE(ourUnits(), (QList<uint>{900, 901}));
    QCOMPARE(previews.count, 0);
    // The opener is not told about the two units that stayed, in contrast to a run that stops at
    // the range's end.
    QCOMPARE(created.count(), 0);
    // The start is computed again: after the units that stayed.
    QCOMPARE(field(pDialog.get(), "lne_StartNumber")->text(), QStringLiteral("902"));
}

void tst_ZlcAddPredefValsUnitsDlg::chosenRangeRunThenDefaultAgain()
{
    QVERIFY(reset(QLatin1String(kLowAndMain), rangesRecord({{100, 199, 0, 0}, {2000, 2999, 1, 0}})));
    const auto pDialog = openDialog();
    QLineEdit *pStart = field(pDialog.get(), "lne_StartNumber");
    QCOMPARE(pStart->text(), QStringLiteral("2011"));
    ModalAnswerer driver;
    // The reaction is queued before the click, because the click returns only after the range
    // selector has closed.
    driver.then<ZlcRangeSelectDlg>([](ZlcRangeSelectDlg *pSelector) {
        // Row 0 is the range 100 to 199. It has no units, so its first UnitID becomes the start.
        pSelector->findChild<Grid *>(QStringLiteral("grd_Ranges"))->tableView()->setFocusedRow(0);
        QTest::mouseClick(pSelector->findChild<QPushButton *>(QStringLiteral("btn_Ok")), Qt::LeftButton);
    }, ModalAnswerer::Match::AnyWindow);
    QTest::mouseClick(child<QPushButton>(pDialog.get(), "btn_SelectRange"), Qt::LeftButton);
    QVERIFY(driver.finished());
    QCOMPARE(pStart->text(), QStringLiteral("100"));

    fillValues(pDialog.get());
    choose(pDialog.get(), "cmb_Formats", QLatin1String(kLabels));
    type(field(pDialog.get(), "lne_NumberOfUnits"), QStringLiteral("3"));
    QSignalSpy created(pDialog.get(), &ZlcAddPredefValsUnitsDlg::OnUnitsCreated);
    UnitCreation::PreviewCloser previews;
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(child<QPushButton>(pDialog.get(), "btn_Ok"), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{kSuccess});
    QCOMPARE(ourUnits(), (QList<uint>{100, 101, 102}));
    QCOMPARE(previews.count, 1);
    QCOMPARE(labelList(), QStringLiteral("100,101,102"));
    QCOMPARE(created.count(), 1);
    // Back in the default range for the next batch, and checked against it.
    QCOMPARE(pStart->text(), QStringLiteral("2011"));
    // 150 lies in the range chosen before but not in 2000 to 2999. The error shows that a chosen
    // range holds for one run and that the limits, not just the start, are back to the default.
    setBlock(pDialog.get(), QStringLiteral("150"), QStringLiteral("1"));
    QCOMPARE(child<QLabel>(pDialog.get(), "lbl_ErrMsg")->text(),
             QStringLiteral("One or more units are outside the chosen range."));
}

void tst_ZlcAddPredefValsUnitsDlg::observationsThroughCodesEditor()
{
    QVERIFY(reset(QString(), QString()));
    const auto pDialog = openDialog();
    QLineEdit *pCodes = field(pDialog.get(), "lne_Observations");
    type(pCodes, QStringLiteral("B2 A1 C3"));
    auto *pButton = child<QToolButton>(pDialog.get(), "btn_Observations");
    QCOMPARE(pButton->text(), QStringLiteral("..."));
    QCOMPARE(pButton->toolTip(), QStringLiteral("Edit observations"));
    QString sTitle;
    QStringList listed;
    ModalAnswerer driver;
    // The handler just collects values and the comparisons follow after it, since a failed
    // QCOMPARE in here would leave the lambda and not the test.
    driver.then<ZlcEditObsCodesDlg>([&](ZlcEditObsCodesDlg *pEditor) {
        sTitle = pEditor->windowTitle();
        auto *pList = pEditor->findChild<QListWidget *>(QStringLiteral("lst_Codes"));
        for (int i = 0; i < pList->count(); ++i)
            listed << pList->item(i)->text();
        // Removes the first code, B2, so the text that returns to the field must be "A1 C3".
        pList->setCurrentRow(0);
        pEditor->OnRemoveSelectedCode();
        pEditor->OnSave();
    }, ModalAnswerer::Match::AnyWindow);
    QTest::mouseClick(pButton, Qt::LeftButton);
    QVERIFY(driver.finished());
    // The units do not exist yet, so the editor is opened with the number 0.
    QCOMPARE(sTitle, QStringLiteral("Edit observation codes for unit 0"));
    // The codes are listed in the order typed, not sorted.
    QCOMPARE(listed, (QStringList{"B2", "A1", "C3"}));
    QCOMPARE(pCodes->text(), QStringLiteral("A1 C3"));
}

void tst_ZlcAddPredefValsUnitsDlg::openedThroughUnitsPane()
{
    QVERIFY(reset(QString(), QString()));
    m_session.startTest("client_tbl_units");
    // The tab with its open lots listed; the lot is focused in the lots
    // pane, as the reload after a run focuses it again.
    QWidget window;
    auto *pTab = TabFixture::showTab<ZlcClientView>(window, QSize(1400, 800),
                                                    QStringLiteral("Open:1;Closed:0;Pending:0"));
    GridTableView *pLots = pTab->lotsView()->lotsTableView();
    // The lots arrive through the event loop, so the row is waited for before it can be focused.
    QTRY_VERIFY(TabFixture::rowOf(pLots, kLot) >= 0);
    pLots->setFocusedRow(TabFixture::rowOf(pLots, kLot));
    ZlcUnitsView *pUnits = pTab->unitsView();
    // Focusing the lot is what hands its number to the units pane. The button below is tried after
    // that, as the dialog must open for this lot.
    QTRY_COMPARE(pUnits->lotId(), kLot);
    auto *pAdd = pUnits->findChild<QPushButton *>(QStringLiteral("btn_AddPredefUnits"));
    QTRY_VERIFY(pAdd->isEnabled());
    QCOMPARE(pAdd->toolTip(), QStringLiteral("Add units with predefined values to the lot selected above"));
    QSignalSpy reloads(pUnits, &ZlcUnitsView::OnUnitsAddRem);
    QString sLot;
    int nRunsShown = 0;
    ModalAnswerer driver;
    // Everything done inside the dialog has to be queued here, because the click on the button
    // returns only when the dialog has closed. Results go out through the captured variables.
    driver.then<ZlcAddPredefValsUnitsDlg>([&](ZlcAddPredefValsUnitsDlg *pDialog) {
        sLot = child<QLabel>(pDialog, "lbl_SelectedLotIDInfo")->text();
        fillValues(pDialog);
        setBlock(pDialog, QStringLiteral("5000"), QStringLiteral("2"));
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        QTest::mouseClick(child<QPushButton>(pDialog, "btn_Ok"), Qt::LeftButton);
        // Two batches in one opening.
        setBlock(pDialog, QStringLiteral("6000"), QStringLiteral("1"));
        // The first run left the dialog open with a newly computed start. The typed 6000 replaces
        // it before this second click.
        QTest::mouseClick(child<QPushButton>(pDialog, "btn_Ok"), Qt::LeftButton);
        nRunsShown = boxes.texts().count(QLatin1String(kSuccess));
        // Closes the dialog, which stays open after a run. Without it the click that opened it
        // would not return.
        QTest::mouseClick(child<QPushButton>(pDialog, "btn_Cancel"), Qt::LeftButton);
    }, ModalAnswerer::Match::AnyWindow);
    QTest::mouseClick(pAdd, Qt::LeftButton);
    QVERIFY(driver.finished());
    QCOMPARE(sLot, QStringLiteral("1001"));
    QCOMPARE(nRunsShown, 2);
    QCOMPARE(ourUnits(), (QList<uint>{5000, 5001, 6000}));
    // One signal for each batch, although the dialog was opened once.
    QCOMPARE(reloads.count(), 2);
    GridTableView *pUnitRows = pUnits->unitsTableView();
    // The pane reloads through the event loop. 6000 was created last, so a list that shows it was
    // read after 5000 and 5001 existed, and these need no wait of their own.
    QTRY_VERIFY(TabFixture::rowOf(pUnitRows, 6000) >= 0);
    QVERIFY(TabFixture::rowOf(pUnitRows, 5000) >= 0 && TabFixture::rowOf(pUnitRows, 5001) >= 0);
}

// The test class with its Q_OBJECT is declared in this .cpp, so the moc output has to be included
// below it.
QTEST_MAIN(tst_ZlcAddPredefValsUnitsDlg)
#include "tst_zlcaddpredefvalsunitsdlg.moc"
