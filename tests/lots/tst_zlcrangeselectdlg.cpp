// The UnitID range selector and range editor on the test database: what
// is listed for whom, what OK hands back or refuses, the first list
// detected from the units, and the list the editor and delete write back.
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <tuple>

#include "core/zlcglobal.h"
#include "lots/zlcaddunitdlg.h"
#include "lots/zlcrangeeditdlg.h"
#include "lots/zlcrangeselectdlg.h"
#include "lots/zlcunitidrange.h"
#include "net/fieldcodec.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

#include "lots/lotsfixture.h"
#include "support/modalanswerer.h"
#include "support/sessionfixture.h"


// The data tables hold lists of ranges in a column, and addColumn and QFETCH can carry such a type
// only once Qt's meta type system knows it. The macro has to stand at global scope, so it comes
// before the unnamed namespace.
Q_DECLARE_METATYPE(QList<ZlcUnitIdRange>)

namespace {

// okChecksRoom compares this with the text of the box as a whole, so a change of wording in the
// dialog has to be made here too.
const char kNotEnough[] =
    "There are not enough available Units in the selected range. Please select another range.";

// description, start, end, default, hide
using RangeRow = std::tuple<const char *, quint32, quint32, quint32, quint32>;

// Builds the text of the Data column without encodeList, so the dialog tests start from a list
// that the code under test did not write. It is the count, then for each range the description and
// its four numbers, as hex. Nothing is corrected on the way: a list without a default is stored
// without one.
QString rangesRecord(const QList<RangeRow> &ranges)
{
    QByteArray record = packUInt32(quint32(ranges.size()));
    for (const RangeRow &r : ranges)
        record += packString16(QLatin1String(std::get<0>(r))) + packUInt32(std::get<1>(r))
                  + packUInt32(std::get<2>(r)) + packUInt32(std::get<3>(r)) + packUInt32(std::get<4>(r));
    return QString::fromLatin1(record.toHex());
}

// "A 1000-1999 d" style: description, bounds, flags as the test reads them.
QStringList describe(const QList<ZlcUnitIdRange> &ranges)
{
    // A non-zero flag becomes its letter and zero a dash, so main with 1000, 1999, 1, 0 reads
    // "main 1000-1999 d-". An empty description leaves the leading blank seen in " 3000-3000 --".
    // Comparing lines of text makes a failed QCOMPARE readable.
    QStringList lines;
    for (const ZlcUnitIdRange &r : ranges)
        lines << QStringLiteral("%1 %2-%3 %4%5")
                     .arg(r.sDescription)
                     .arg(r.nStart)
                     .arg(r.nEnd)
                     .arg(r.nDefault ? QStringLiteral("d") : QStringLiteral("-"))
                     .arg(r.nHide ? QStringLiteral("h") : QStringLiteral("-"));
    return lines;
}

// The tests rely on the order and the gaps here. The positions 0, 1 and 2 serve as grid rows, only
// "main" is the default and only "secret" is hidden. The ranges do not touch: 200-999 and
// 2000-4999 are free for new ranges such as 300-399.
const QList<RangeRow> kThreeRanges{
    RangeRow{"low", 100, 199, 0, 0}, RangeRow{"main", 1000, 1999, 1, 0}, RangeRow{"secret", 5000, 5099, 0, 1}};

// The widgets are looked up by object name, here and in button(), so these names have to match the
// ones the dialogs give their children.
GridTableView *rangesView(QWidget *pDialog)
{
    return pDialog->findChild<Grid *>(QStringLiteral("grd_Ranges"))->tableView();
}

QPushButton *button(QWidget *pDialog, const char *pName)
{
    return pDialog->findChild<QPushButton *>(QLatin1String(pName));
}

// The descriptions in the order the grid shows them.
QStringList listed(QWidget *pDialog)
{
    // Reads the texts from the view's model index and not from the stored list, so a range that is
    // stored but withheld from the user is missing here. Column 0 holds the description.
    GridTableView *pView = rangesView(pDialog);
    QStringList texts;
    for (int row = 0; row < pView->rowCount(); ++row)
        texts << pView->modelIndex(row, 0).data().toString();
    return texts;
}

} // namespace

// One session and one database serve the whole run. The tests set up their rows with reset(), and
// where the user matters they call setUserName() before they build the dialog. Results are checked
// twice where it counts: in the grid through listed(), and in the database through stored().
class tst_ZlcRangeSelectDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordBlob_data();
    void recordBlob();
    void shortBlobStopsAtItsEnd();
    void listsRangesByRights_data();
    void listsRangesByRights();
    void detectsFirstList_data();
    void detectsFirstList();
    void okChecksRoom_data();
    void okChecksRoom();
    void editorRefuses_data();
    void editorRefuses();
    void addThroughSelectorWritesList();
    void editWithoutBoundsChangeAsksNothing();
    void oneUnitIdRangeSaves_data();
    void oneUnitIdRangeSaves();
    void deleteSparesAuditedUnits_data();
    void deleteSparesAuditedUnits();
    void blankUnitDialogTakesChosenRange();

private:
    // Replaces both tables' contents, so no rows carry over from the test before. sUnits is a
    // ready list of SQL tuples, sRanges the hex from rangesRecord(). An empty sRanges leaves no
    // UnitIDRanges row, the state in which detectsFirstList expects the selector to write a list;
    // a record with zero ranges would be a row and is a different case.
    bool reset(const QString &sUnits, const QString &sRanges)
    {
        QString sql = QStringLiteral("DELETE FROM Units; DELETE FROM Clients_Params;");
        if (!sUnits.isEmpty())
            sql += QStringLiteral("INSERT INTO Units (UnitID, Audited) VALUES %1;").arg(sUnits);
        if (!sRanges.isEmpty())
            sql += QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data, Clients) VALUES "
                                  "('UnitIDRanges', 4, '%1', 'PCX');")
                       .arg(sRanges);
        return TestDb::rootExec(sql, m_sDatabase);
    }
    // Every stored row, decoded; and the raw text of the first.
    QList<ZlcUnitIdRange> stored(QString *pHex = nullptr) const
    {
        // Reads the table itself, so the checks see what was written and not what a dialog still
        // holds in memory. Without a row the list is empty and *pHex keeps the value it came with.
        QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
        QList<ZlcUnitIdRange> ranges;
        if (query.exec(QStringLiteral("SELECT Data FROM Clients_Params WHERE Name = 'UnitIDRanges'")))
            while (query.next()) {
                if (pHex)
                    *pHex = query.value(0).toString();
                // The rows add up: if a save inserted a second UnitIDRanges row instead of
                // replacing the first, its ranges would appear twice and the comparison would
                // fail.
                ranges += ZlcUnitIdRange::decodeList(QByteArray::fromHex(query.value(0).toString().toLatin1()));
            }
        return ranges;
    }
    SessionFixture m_session;
    ZlcGlobal *m_pGlobal = nullptr;
    QString m_sDatabase;
};

void tst_ZlcRangeSelectDlg::initTestCase()
{
    TESTDB_REQUIRE();
    // Every kind, each with every right of lots and units.
    SessionFixture::Rights all;
    all.bUploadLots = true;
    // The three users share the same rights and differ in the second field, 0, 1 or 2. What
    // listsRangesByRights sees differ between them therefore comes from that field and not from a
    // right.
    QVERIFY(m_session.open({{"master", 0, "", all, "", "x"}, {"admin", 1, "", all, "", "x"},
                            {"clerk", 2, "", all, "", "x"}}));
    m_sDatabase = m_session.databaseName();
    m_pGlobal = m_session.global();
}

void tst_ZlcRangeSelectDlg::recordBlob_data()
{
    // hex is the exact stored text, compared only when it is given. readBack is what must come out
    // after encoding and decoding, in the form of describe().
    QTest::addColumn<QList<ZlcUnitIdRange>>("ranges");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QStringList>("readBack");
    auto range = [](const QString &sText, quint32 nStart, quint32 nEnd, qint32 nDefault, qint32 nHide) {
        ZlcUnitIdRange r;
        r.sDescription = sText;
        r.nStart = nStart;
        r.nEnd = nEnd;
        r.nDefault = nDefault;
        r.nHide = nHide;
        return r;
    };
    // Fixed text pins the stored format itself. The rows without it check only the round trip,
    // which a change made alike in encodeList and decodeList would still pass.
    QTest::newRow("one default range")
        << QList<ZlcUnitIdRange>{range(QStringLiteral("abc"), 1000, 1999, 1, 0)}
        << "000000010003616263000003e8000007cf0000000100000000" << QStringList{"abc 1000-1999 d-"};
    QTest::newRow("empty list") << QList<ZlcUnitIdRange>() << "00000000" << QStringList();
    // Neither range is marked, yet "b" comes back with the d. Encoding a list thus settles the
    // default, and a caller who clears the last mark gets the last range. The hide flag of "b"
    // does not keep it from being chosen.
    QTest::newRow("no default: the last one is stored as it")
        << QList<ZlcUnitIdRange>{range(QStringLiteral("a"), 1, 9, 0, 0), range(QStringLiteral("b"), 10, 19, 0, 1)}
        << QString() << QStringList{"a 1-9 --", "b 10-19 dh"};
    // The counterpart: with "a" marked, the last range must not become a second default.
    QTest::newRow("a default before the last") << QList<ZlcUnitIdRange>{range(QStringLiteral("a"), 1, 9, 1, 0),
                                                                        range(QStringLiteral("b"), 10, 19, 0, 0)}
                                               << QString() << QStringList{"a 1-9 d-", "b 10-19 --"};
    // The description comes back with a question mark for the euro sign, while the bounds after it
    // stay right: the replacement must not shift the numbers that follow the text.
    QTest::newRow("outside Latin-1 is not kept")
        << QList<ZlcUnitIdRange>{range(QStringLiteral("\u20ac"), 5, 6, 1, 0)} << QString() << QStringList{"? 5-6 d-"};
}

void tst_ZlcRangeSelectDlg::recordBlob()
{
    QFETCH(QList<ZlcUnitIdRange>, ranges);
    QFETCH(QString, hex);
    QFETCH(QStringList, readBack);
    const QString sEncoded = ZlcUnitIdRange::encodeList(ranges);
    if (!hex.isEmpty())
        QCOMPARE(sEncoded, hex);
    // Upper-casing the text first shows that reading does not depend on the case of the hex
    // digits, although encodeList writes the lower-case form compared above.
    QCOMPARE(describe(ZlcUnitIdRange::decodeList(QByteArray::fromHex(sEncoded.toUpper().toLatin1()))), readBack);
}

void tst_ZlcRangeSelectDlg::shortBlobStopsAtItsEnd()
{
    // Claims three ranges, holds one and a half.
    const QByteArray full = QByteArray::fromHex("000000030003616263000003e8000007cf0000000100000000");
    // The tail is a description and a single number, the start. The end and both flags of the
    // second range are absent, so decoding runs out of bytes in the middle of a range.
    const QByteArray blob = full + packString16(QStringLiteral("xy")) + packUInt32(7);
    const QList<ZlcUnitIdRange> ranges = ZlcUnitIdRange::decodeList(blob);
    // Whether the half range is dropped or kept with gaps is left open; what counts is that the
    // count of three is not believed. value(0) gives an empty string for an empty list, so that
    // case fails the comparison instead of reading out of bounds.
    QVERIFY(ranges.size() <= 2);
    QCOMPARE(describe(ranges).value(0), QStringLiteral("abc 1000-1999 d-"));
}

void tst_ZlcRangeSelectDlg::listsRangesByRights_data()
{
    // mayChange covers two things in the grid and below it: the two flag columns are shown, and
    // the add, edit and delete buttons are enabled.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("mayChange");
    QTest::newRow("master administrator") << "master" << QStringList{"low", "main", "secret"} << true;
    QTest::newRow("administrator") << "admin" << QStringList{"low", "main"} << false;
    QTest::newRow("user") << "clerk" << QStringList{"low", "main"} << false;
}

void tst_ZlcRangeSelectDlg::listsRangesByRights()
{
    QFETCH(QString, user);
    QFETCH(QStringList, rows);
    QFETCH(bool, mayChange);
    QVERIFY(reset(QString(), rangesRecord(kThreeRanges)));
    m_pGlobal->setUserName(user);
    ZlcRangeSelectDlg dialog(nullptr, 0);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Unit ID range selector"));
    QCOMPARE(listed(&dialog), rows);
    GridTableView *pView = rangesView(&dialog);
    // "main" is at row 1 in both lists, because the hidden "secret" comes after it. The same
    // number therefore holds for all three users.
    QCOMPARE(pView->focusedRow(), 1); // the default range
    QCOMPARE(pView->column(0)->caption(), QStringLiteral("Description"));
    QCOMPARE(pView->column(1)->caption(), QStringLiteral("Range start"));
    QCOMPARE(pView->column(3)->isVisible(), mayChange);
    QCOMPARE(pView->column(4)->isVisible(), mayChange);
    for (const char *pName : {"btn_AddRange", "btn_EditRange", "btn_DelRange"})
        QCOMPARE(button(&dialog, pName)->isEnabled(), mayChange);
    // The headers show whole ("Range start", "Range end", "Default").
    QHeaderView *pHeader = dialog.findChild<QTableView *>()->horizontalHeader();
    for (int column = 0; column < 5; ++column) {
        // A hidden section measures 0 in Qt and would fail the width check, so columns that this
        // user does not see are left out.
        if (!pView->column(column)->isVisible())
            continue;
        const QString sCaption = pView->column(column)->caption();
        QVERIFY2(pHeader->sectionSize(column) >= pHeader->fontMetrics().horizontalAdvance(sCaption),
                 qPrintable(QStringLiteral("%1: %2").arg(sCaption).arg(pHeader->sectionSize(column))));
    }
}

void tst_ZlcRangeSelectDlg::detectsFirstList_data()
{
    QTest::addColumn<QString>("units");
    QTest::addColumn<QStringList>("ranges");
    QTest::addColumn<QString>("hex"); // empty: not compared
    // From 50 to 2000 is 1950, so a new run starts there, while 1 to 50 and 2000 to 2010 stay
    // together. The last run is the default and is left open up to 4294967295, the largest 32-bit
    // number, instead of ending at 2010.
    QTest::newRow("two runs") << "(1,'2001-01-01 00:00:00'),(50,'2001-01-01 00:00:00'),(2000,'2001-01-01 00:00:00'),"
                                 "(2010,'2001-01-01 00:00:00')"
                              << QStringList{"Detected range 1-50 --", "Default range 2000-4294967295 d-"}
                              << QString();
    // This row and the next pin the limit from both sides. 1899 - 900 = 999 keeps the run going,
    // 1900 - 900 = 1000 starts a new one. The distance counts from the previous unit and not from
    // the start of the run: 1899 is 1894 away from 5.
    QTest::newRow("999 apart stays one run")
        << "(5,'2001-01-01 00:00:00'),(900,'2001-01-01 00:00:00'),(1899,'2001-01-01 00:00:00')"
        << QStringList{"Default range 5-4294967295 d-"} << QString();
    QTest::newRow("1000 apart splits")
        << "(5,'2001-01-01 00:00:00'),(900,'2001-01-01 00:00:00'),(1900,'2001-01-01 00:00:00')"
        << QStringList{"Detected range 5-900 --", "Default range 1900-4294967295 d-"} << QString();
    // An empty list is still written. The fixed hex tells it from no row at all, which stored()
    // would also report as no ranges.
    QTest::newRow("no units") << QString() << QStringList() << "00000000";
}

void tst_ZlcRangeSelectDlg::detectsFirstList()
{
    QFETCH(QString, units);
    QFETCH(QStringList, ranges);
    QFETCH(QString, hex);
    QVERIFY(reset(units, QString()));
    m_pGlobal->setUserName(QStringLiteral("master"));
    // Building the dialog is enough: it is not shown here, and the list must already be in the
    // table when the constructor returns.
    ZlcRangeSelectDlg dialog(nullptr, 0);
    QString sHex;
    QCOMPARE(describe(stored(&sHex)), ranges);
    if (!hex.isEmpty())
        QCOMPARE(sHex, hex);
    QCOMPARE(listed(&dialog).size(), ranges.size());
    // Type and Clients must be the same as in the row that reset() inserts, so a detected list and
    // a prepared one are the same kind of record.
    QCOMPARE(TestDb::scalar(QStringLiteral("SELECT CONCAT(Type, Clients) FROM Clients_Params "
                                           "WHERE Name = 'UnitIDRanges'"),
                            TestDb::sharedConnection())
                 .toString(),
             QStringLiteral("4PCX"));
}

void tst_ZlcRangeSelectDlg::okChecksRoom_data()
{
    QTest::addColumn<QString>("units");
    QTest::addColumn<int>("row"); // -1: nothing selected
    QTest::addColumn<int>("needed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<uint>("next"); // with the range start, when accepted

    // The highest UnitID in "main" decides, not the latest date: 1500 has the older date and 1200
    // the newer one, and the next free UnitID is still 1501.
    const QString inMain = QStringLiteral("(1500,'2001-01-01 00:00:00'),(1200,'2024-01-01 00:00:00')");
    const QString lowFull = QStringLiteral("(150,'2001-01-01 00:00:00'),(199,'2001-01-01 00:00:00')");
    QTest::newRow("no selection") << inMain << -1 << 0 << "Please select a range." << 0u;
    QTest::newRow("empty range starts at its start") << inMain << 0 << 5 << QString() << 100u;
    QTest::newRow("above the highest unit") << inMain << 1 << 0 << QString() << 1501u;
    // From 1501 to 1999 there are 499 UnitIDs, so 499 fit exactly and the 500 of the next row do
    // not.
    QTest::newRow("fits to the last UnitID") << inMain << 1 << 499 << QString() << 1501u;
    QTest::newRow("one too many") << inMain << 1 << 500 << kNotEnough << 0u;
    // Unit 199 is the end of "low", so the next UnitID is 200, outside the range. With nothing
    // needed that is accepted and handed back as it is; with one needed the room of 0 is too
    // small.
    QTest::newRow("full range, nothing needed") << lowFull << 0 << 0 << QString() << 200u;
    QTest::newRow("full range, one needed") << lowFull << 0 << 1 << kNotEnough << 0u;
}

void tst_ZlcRangeSelectDlg::okChecksRoom()
{
    QFETCH(QString, units);
    QFETCH(int, row);
    QFETCH(int, needed);
    QFETCH(QString, message);
    QFETCH(uint, next);
    QVERIFY(reset(units, rangesRecord(kThreeRanges)));
    m_pGlobal->setUserName(QStringLiteral("clerk"));
    ZlcRangeSelectDlg dialog(nullptr, needed);
    dialog.show();
    GridTableView *pView = rangesView(&dialog);
    // The dialog opens with the default range focused, so the case without a choice has to clear
    // the selection first.
    if (row < 0)
        pView->clearSelection();
    else
        pView->setFocusedRow(row);
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(button(&dialog, "btn_Ok"), Qt::LeftButton);
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // A refusal leaves the selector open for another choice. Its result is then still QDialog's
    // initial value, which equals Rejected, so the visibility is what tells a refusal from a
    // closed dialog.
    QCOMPARE(dialog.isVisible(), !message.isEmpty());
    QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (message.isEmpty()) {
        // rangeStart() is the start of the chosen range whatever units it holds, while
        // nextUnitId() depends on them: row 1 gives 1000 and 1501.
        QCOMPARE(dialog.rangeStart(), row == 0 ? 100u : 1000u);
        QCOMPARE(dialog.nextUnitId(), next);
    }
}

void tst_ZlcRangeSelectDlg::editorRefuses_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    const QString overlap = QStringLiteral("The range is overlapping another range.");
    QTest::newRow("start above end") << "3000" << "2999" << "The range start must be less than the range end.";
    // One UnitID is a range, refused here only for where it lies.
    QTest::newRow("start equals end, inside another") << "1500" << "1500" << overlap;
    // A cleared end field has to count as lying below the start, not as a range without an end.
    QTest::newRow("empty end") << "3000" << "" << "The range start must be less than the range end.";
    // The bounds belong to the range. 1999 is the last UnitID of "main", and in the next row 100
    // is the first of "low": one shared UnitID is enough to overlap.
    QTest::newRow("start inside another") << "1999" << "2500" << overlap;
    QTest::newRow("end inside another") << "50" << "100" << overlap;
    // Neither 4000 nor 6000 lies in another range, but "secret" lies between them. Testing the two
    // bounds alone would let this through.
    QTest::newRow("encloses another") << "4000" << "6000" << overlap;
}

void tst_ZlcRangeSelectDlg::editorRefuses()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    const QString sRanges = rangesRecord(kThreeRanges);
    QVERIFY(reset(QString(), sRanges));
    // Opened for a new range: the first argument is 1, and 0 stands where an edit passes the start
    // of the range it changes.
    ZlcRangeEditDlg editor(1, 0, nullptr);
    editor.show();
    editor.findChild<QLineEdit *>(QStringLiteral("lne_RangeStart"))->setText(start);
    editor.findChild<QLineEdit *>(QStringLiteral("lne_RangeEnd"))->setText(end);
    ModalAnswerer boxes;
    // Yes would also confirm the question about creating the range. As one text is expected, the
    // refusal has to come before that question and not after it.
    boxes.pressOnEveryBox(QMessageBox::Yes);
    QTest::mouseClick(button(&editor, "btn_Save"), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{message});
    QVERIFY(editor.isVisible());
    QString sHex;
    stored(&sHex);
    // The raw text is compared, so even writing the same list again in another form would show.
    QCOMPARE(sHex, sRanges);
}

void tst_ZlcRangeSelectDlg::addThroughSelectorWritesList()
{
    QVERIFY(reset(QString(), rangesRecord(kThreeRanges)));
    m_pGlobal->setUserName(QStringLiteral("master"));
    ZlcRangeSelectDlg dialog(nullptr, 0);
    dialog.show();
    QStringList proposal;
    ModalAnswerer driver;
    // The step is queued before the click, because the click on btn_AddRange does not return until
    // the editor is closed. The lambda runs while the editor is open.
    driver.then<ZlcRangeEditDlg>([&proposal](ZlcRangeEditDlg *pEditor) {
        auto *pStart = pEditor->findChild<QLineEdit *>(QStringLiteral("lne_RangeStart"));
        auto *pEnd = pEditor->findChild<QLineEdit *>(QStringLiteral("lne_RangeEnd"));
        proposal << pStart->text() << pEnd->text();
        pEditor->findChild<QLineEdit *>(QStringLiteral("lne_Description"))->setText(QStringLiteral("new"));
        pStart->setText(QStringLiteral("300"));
        pEnd->setText(QStringLiteral("399"));
        pEditor->findChild<QCheckBox *>(QStringLiteral("cbx_Default"))->setChecked(true);
        pEditor->OnSave();
    }, ModalAnswerer::Match::AnyWindow);
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Yes);
    QTest::mouseClick(button(&dialog, "btn_AddRange"), Qt::LeftButton);
    QVERIFY(driver.finished());
    // The last range ends at 5099: the proposal follows it.
    QCOMPARE(proposal, (QStringList{"5100", "6099"}));
    // Both bounds count: 399 - 300 + 1 = 100.
    QCOMPARE(boxes.texts(),
             QStringList{"Your are about to create a range for a maximum of 100 units. Continue?"});
    // Saving does more than append. The new range takes its place by start, and as it was saved as
    // the default, "main" loses its mark, so one default remains.
    QCOMPARE(describe(stored()),
             (QStringList{"low 100-199 --", "new 300-399 d-", "main 1000-1999 --", "secret 5000-5099 -h"}));
    QCOMPARE(listed(&dialog), (QStringList{"low", "new", "main", "secret"}));
}

void tst_ZlcRangeSelectDlg::editWithoutBoundsChangeAsksNothing()
{
    QVERIFY(reset(QString(), rangesRecord(kThreeRanges)));
    // Unchecking the only default leaves the stored list to name its last
    // range as the default.
    ZlcRangeEditDlg editor(0, 1000, nullptr);
    // The editor was opened with 1000, the start of "main", and the fields below show that this
    // number finds the range to edit.
    editor.show();
    QCOMPARE(editor.findChild<QLineEdit *>(QStringLiteral("lne_Description"))->text(), QStringLiteral("main"));
    auto *pDefault = editor.findChild<QCheckBox *>(QStringLiteral("cbx_Default"));
    QVERIFY(pDefault->isChecked());
    pDefault->setChecked(false);
    editor.findChild<QLineEdit *>(QStringLiteral("lne_Description"))->setText(QStringLiteral("main site"));
    ModalAnswerer boxes;
    // Answering No to everything makes an unexpected question visible in boxes.texts() and keeps
    // it from being confirmed by accident.
    boxes.pressOnEveryBox(QMessageBox::No);
    QTest::mouseClick(button(&editor, "btn_Save"), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(describe(stored()), (QStringList{"low 100-199 --", "main site 1000-1999 --", "secret 5000-5099 dh"}));
}

void tst_ZlcRangeSelectDlg::oneUnitIdRangeSaves_data()
{
    QTest::addColumn<bool>("newRange");
    QTest::addColumn<QString>("bound"); // start and end typed; empty: left as shown
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("ranges");
    const QStringList detected{"Detected range 1-50 --", "Detected range 5000-5000 --",
                               "Default range 7000-4294967295 d-"};
    // Opening and saving without a change must work for a range whose start equals its end,
    // 5000-5000, or a list the program detected itself could not be edited.
    QTest::newRow("detected one-UnitID range, unchanged") << false << QString() << QStringList() << detected;
    // 3000 - 3000 + 1 = 1 unit, and the question is asked in the same words as for many. The
    // description stays empty, and the range is put between its neighbours by start.
    QTest::newRow("new one-UnitID range")
        << true << "3000" << QStringList{"Your are about to create a range for a maximum of 1 units. Continue?"}
        << QStringList{"Detected range 1-50 --", " 3000-3000 --", "Detected range 5000-5000 --",
                       "Default range 7000-4294967295 d-"};
}

void tst_ZlcRangeSelectDlg::oneUnitIdRangeSaves()
{
    QFETCH(bool, newRange);
    QFETCH(QString, bound);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, ranges);
    // The units are inserted out of order on purpose, so detection has to sort them: 1, 50, 5000,
    // 7000, 7010. The steps 50 to 5000 and 5000 to 7000 are both 1000 or more, which leaves 5000
    // alone.
    QVERIFY(reset(QStringLiteral("(5000,'2001-01-01 00:00:00'),(7000,'2001-01-01 00:00:00'),"
                                 "(7010,'2001-01-01 00:00:00'),(1,'2001-01-01 00:00:00'),"
                                 "(50,'2001-01-01 00:00:00')"),
                  QString()));
    m_pGlobal->setUserName(QStringLiteral("master"));
    ZlcRangeSelectDlg dialog(nullptr, 0);
    dialog.show();
    // The isolated UnitID 5000 was detected as a range of its own.
    QCOMPARE(describe(stored()), (QStringList{"Detected range 1-50 --", "Detected range 5000-5000 --",
                                              "Default range 7000-4294967295 d-"}));
    ModalAnswerer driver;
    QStringList shown;
    driver.then<ZlcRangeEditDlg>([&](ZlcRangeEditDlg *pEditor) {
        auto *pStart = pEditor->findChild<QLineEdit *>(QStringLiteral("lne_RangeStart"));
        auto *pEnd = pEditor->findChild<QLineEdit *>(QStringLiteral("lne_RangeEnd"));
        shown << pStart->text() << pEnd->text();
        if (!bound.isEmpty()) {
            pStart->setText(bound);
            pEnd->setText(bound);
        }
        QTest::mouseClick(button(pEditor, "btn_Save"), Qt::LeftButton);
        // A refused save leaves the editor open: closed here, so the test
        // fails on the message instead of waiting.
        if (pEditor->isVisible())
            pEditor->reject();
    }, ModalAnswerer::Match::AnyWindow);
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Yes);
    // Both ways run the same queued step. For an edit the bounds shown must be those of row 1; for
    // a new range the proposal is not checked here, since the step types over it.
    if (newRange) {
        QTest::mouseClick(button(&dialog, "btn_AddRange"), Qt::LeftButton);
    } else {
        rangesView(&dialog)->setFocusedRow(1);
        QTest::mouseClick(button(&dialog, "btn_EditRange"), Qt::LeftButton);
        QCOMPARE(shown, (QStringList{"5000", "5000"}));
    }
    QVERIFY(driver.finished());
    QCOMPARE(boxes.texts(), questions);
    QCOMPARE(describe(stored()), ranges);
    QCOMPARE(listed(&dialog).size(), ranges.size());
}

void tst_ZlcRangeSelectDlg::deleteSparesAuditedUnits_data()
{
    QTest::addColumn<QString>("audited");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("left");
    // The date 2001-01-01 00:00:00 marks a unit as not audited. Units in the range do not prevent
    // the delete as such, and the default mark stays on "main".
    QTest::newRow("units not audited") << "2001-01-01 00:00:00" << QStringList{"Delete the selected range?"}
                                       << QStringList{"main 1000-1999 d-", "secret 5000-5099 -h"};
    // Unit 150 alone is audited. The user is asked first and refused afterwards, so both texts
    // appear in this order and the list stays whole.
    QTest::newRow("one audited unit")
        << "2024-05-01 10:00:00"
        << QStringList{"Delete the selected range?",
                       "This range contains audited units and cannot be deleted. Please delete the units first."}
        << QStringList{"low 100-199 --", "main 1000-1999 d-", "secret 5000-5099 -h"};
}

void tst_ZlcRangeSelectDlg::deleteSparesAuditedUnits()
{
    QFETCH(QString, audited);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, left);
    QVERIFY(reset(QStringLiteral("(120,'2001-01-01 00:00:00'),(150,'%1')").arg(audited), rangesRecord(kThreeRanges)));
    m_pGlobal->setUserName(QStringLiteral("master"));
    ZlcRangeSelectDlg dialog(nullptr, 0);
    dialog.show();
    rangesView(&dialog)->setFocusedRow(0);
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Yes);
    QTest::mouseClick(button(&dialog, "btn_DelRange"), Qt::LeftButton);
    QCOMPARE(boxes.texts(), messages);
    QCOMPARE(describe(stored()), left);
    QCOMPARE(listed(&dialog).size(), left.size());
}

// Follows a chosen range from the selector back into the dialog that opened it: the start number
// must become the next free UnitID of that range.
void tst_ZlcRangeSelectDlg::blankUnitDialogTakesChosenRange()
{
    QVERIFY(reset(QStringLiteral("(1500,'2001-01-01 00:00:00'),(130,'2001-01-01 00:00:00')"),
                  rangesRecord(kThreeRanges)));
    m_pGlobal->setUserName(QStringLiteral("clerk"));
    ZlcAddUnitDlg dialog(nullptr);
    dialog.setLotId(1001);
    dialog.show();
    QTest::qWait(100);
    auto *pStart = dialog.findChild<QLineEdit *>(QStringLiteral("lne_StartNumber"));
    QCOMPARE(pStart->text(), QStringLiteral("1501")); // the default range's
    ModalAnswerer driver;
    driver.then<ZlcRangeSelectDlg>([](ZlcRangeSelectDlg *pSelector) {
        // Row 0 is "low", where 130 is the highest unit, hence the 131 expected below.
        rangesView(pSelector)->setFocusedRow(0);
        QTest::mouseClick(button(pSelector, "btn_Ok"), Qt::LeftButton);
    }, ModalAnswerer::Match::AnyWindow);
    QTest::mouseClick(button(&dialog, "btn_SelRange"), Qt::LeftButton);
    QVERIFY(driver.finished());
    QCOMPARE(pStart->text(), QStringLiteral("131"));
}

QTEST_MAIN(tst_ZlcRangeSelectDlg)
#include "tst_zlcrangeselectdlg.moc"
