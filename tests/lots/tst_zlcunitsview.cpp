// The units model and the units pane over the test database, through the
// real tab and grid offscreen: lots set, boxes clicked, rows selected,
// editors opened and committed, boxes answered.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "defects/zlceditobscodesdlg.h"
#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"
#include "lots/zlcclientview.h"
#include "lots/zlcdevicesview.h"
#include "widgets/grid/cellbuttonclickeventargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "lots/zlcunitsmodel.h"
#include "lots/zlcunitsview.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"

#include "support/testdb.h"

#include "lotsfixture.h"
#include "unitsfixture.h"
#include "defectdialogseen.h"
#include "support/modalanswerer.h"
#include "unitspane.h"
#include "platform/zlcsettings.h"


namespace {

using UnitsFixture::db;
using UnitsFixture::scalar;

// Changes stored rows behind the pane's back. A test that wants to see the change in the grid has
// to call OnRefreshUnits(), as deviceColumnsFollowLatestAudit() does.
void exec(const QString &sSql) { TestDb::exec(sSql, TestDb::sharedConnection()); }

// The units pane with what these tests read and click in it.
struct Pane : UnitsPane {
    explicit Pane(quint32 nLotId) : UnitsPane(nLotId, 60) {}
    // Gives the shown units in ascending order whatever the grid's sorting. Group rows are left
    // out by isDataRow(), and column 0 is the UnitID, read with the edit role to get the number.
    QList<uint> unitIds() const
    {
        QList<uint> ids;
        for (int row = 0; row < pView->rowCount(); ++row)
            if (pView->isDataRow(row))
                ids << pView->modelIndex(row, 0).data(Qt::EditRole).toUInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Finds the row by its unit, so the expected values hold however the rows are sorted.
    QString cell(uint nUnitId, int column, int role = Qt::DisplayRole) const
    {
        return pView->modelIndex(rowOf(nUnitId), column).data(role).toString();
    }
    void focusUnit(uint nUnitId) const
    {
        // The selection goes first: with several rows selected the pane reports unit 0 as focused,
        // as selection() shows.
        pView->clearSelection();
        pView->setFocusedRow(rowOf(nUnitId));
        QTest::qWait(30);
    }
    GridTableColumn *column(const char *pName) const { return pView->columnByName(QLatin1String(pName)); }
    // Opens the cell's editor and returns it.
    template <typename T> T *openEditor(uint nUnitId, const char *pColumn) const
    {
        // The row comes before the column and the editor, because whether a column can be edited
        // depends on the focused unit.
        focusUnit(nUnitId);
        pView->setFocusedColumn(column(pColumn));
        pView->showEditor();
        // A cell that may not be edited opens no editor, and the caller gets null.
        if (!pView->isEditing())
            return nullptr;
        // The focus may be on the editor itself or on a widget inside it. In the second case the
        // editor is looked up by its type below the grid.
        return qobject_cast<T *>(QApplication::focusWidget()) ? qobject_cast<T *>(QApplication::focusWidget())
                                                              : pUnits->unitsGrid()->findChild<T *>();
    }
    QCheckBox *box(const char *pName) const { return pUnits->findChild<QCheckBox *>(QLatin1String(pName)); }
    void setBoxes(bool bAudited, bool bPending) const
    {
        const QPair<const char *, bool> boxes[] = {{"chk_ShowAudited", bAudited}, {"chk_Show_Pending", bPending}};
        for (const auto &wanted : boxes) {
            QCheckBox *pBox = box(wanted.first);
            // A click toggles the box, so only a box in the wrong state is clicked. The point 8
            // pixels from the left lies on the indicator, while the middle of a wide box could be
            // outside the area that takes clicks.
            if (pBox->isChecked() != wanted.second)
                QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(8, pBox->height() / 2));
        }
        QTest::qWait(40);
    }
};

// A 34-column row in the units layout, for the model's own rules.
QString literalUnit(const QString &sCodes, const QString &sRCodes, const QString &sRGrade, const QString &sRAudited)
{
    QStringList cells;
    // Every column starts as an empty string, so the row has the full width the model expects, and
    // the lines below fill in only what the rules look at. The arguments go into the SQL unescaped
    // and must not contain quotes.
    for (int column = 0; column < ZlcUnitsModel::ColumnCount; ++column)
        cells << QStringLiteral("''");
    cells[ZlcUnitsModel::ColUnitId] = QStringLiteral("1001");
    cells[ZlcUnitsModel::ColHwId] = QStringLiteral("'AB12'");
    cells[ZlcUnitsModel::ColObservCodes] = QStringLiteral("'%1'").arg(sCodes);
    cells[ZlcUnitsModel::ColRObservCodes] = QStringLiteral("'%1'").arg(sRCodes);
    cells[ZlcUnitsModel::ColRGrade] = QStringLiteral("'%1'").arg(sRGrade);
    cells[ZlcUnitsModel::ColAudited] = QStringLiteral("CAST('2001-01-01 00:00:00' AS DATETIME)");
    // The cast makes the column a date and time as in the real table. A plain literal would reach
    // the model as text.
    cells[ZlcUnitsModel::ColRAudited] = QStringLiteral("CAST('%1' AS DATETIME)").arg(sRAudited);
    return QStringLiteral("SELECT ") + cells.join(QLatin1Char(','));
}

// Builds the exact markup expected from the model for one code. The colour tells the two kinds
// apart: #0063B1 for a code with pictures, #000000 for one without.
QString link(const QString &sCode, const char *pColour)
{
    return QStringLiteral("<a href='%1' style=\"color:%2; text-decoration:none\" >%1</a>")
        .arg(sCode, QLatin1String(pColour));
}

// The stored date that stands for "not audited". The model shows it as empty text and does not
// count it as a second audit.
const QString kNever = QStringLiteral("2001-01-01 00:00:00");

} // namespace

// The tests share one session and its database. The usual path is to log in, build a Pane on a
// lot, focus a unit and then look at the grid, at the columns' edit rights or at the stored row.
// The login comes before the pane wherever a test names its user, and global modes are set before
// it too. Tests that would disturb others by changing a unit write the old values back at their
// end.
class tst_ZlcUnitsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void modelRules_data();
    void modelRules();
    void modelRefusesComputedColumns();
    void queryLayout();
    void deviceColumnsFollowLatestAudit();
    void filters_data();
    void filters();
    void recycleBin();
    void writeBackThroughEditors();
    void gradeListsAndChassis();
    void packNumberWritesType();
    void editRights_data();
    void editRights();
    void closedLot();
    void selection();
    void sortingLimit();
    void groupingByObservations();
    void codeLinks_data();
    void codeLinks();
    void observationEditor_data();
    void observationEditor();
    void cellButtonFocusesItsRow();
    void foldAndReopen_data();
    void foldAndReopen();
    void userColumns_data();
    void userColumns();

private:
    void login(const char *pUser, bool bDoubleAuditing = false) const { m_session.login(pUser, bDoubleAuditing); }
    ZlcGlobal *global() const { return m_session.global(); }
    UnitsFixture::Session m_session;
};

void tst_ZlcUnitsView::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    qRegisterMetaType<kUsageType>();
    QVERIFY(m_session.open());
}

void tst_ZlcUnitsView::init()
{
    m_session.startTest("client_tbl_units");
}

void tst_ZlcUnitsView::cleanupTestCase()
{
    m_session.close();
}

// ---- model ----------------------------------------------------------------

void tst_ZlcUnitsView::modelRules_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("rgrade");
    QTest::addColumn<QString>("raudited");
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<int>("plain"); // 0 links, 1 sorting, 2 grouped by observations
    QTest::addColumn<QString>("shownCodes");
    QTest::addColumn<QString>("shownRCodes");
    QTest::addColumn<bool>("green");

    const QString xBlue = link("X", "#0063B1");
    const QString xBlack = link("X", "#000000");
    QTest::newRow("key colours first audit only") << "X" << "" << kNever << false << 0 << xBlue << xBlack << false;
    // The codes are separated by two spaces here. They must give two links with one space between
    // them and no empty link for the gap.
    QTest::newRow("two spaces, two links") << "A  B" << "" << kNever << false << 0
                                           << link("A", "#000000") + " " + link("B", "#000000") << link("A", "#000000") + " " + link("B", "#000000") << false;
    QTest::newRow("sorting gives plain text") << "X Y" << "" << kNever << false << 1 << "X Y" << "X Y" << false;
    QTest::newRow("grouped gives plain text") << "X Y" << "" << kNever << false << 2 << "X Y" << "X Y" << false;
    QTest::newRow("no double auditing, no green") << "X" << "B" << "2024-01-01 00:00:00" << false << 0 << xBlue
                                                 << xBlack << false;
    // With double auditing one sign of a second audit is enough for green: here RGrade is set
    // while the date still says never, and the next row has it the other way round.
    QTest::newRow("RGrade set is green") << "X" << "B" << kNever << true << 0 << xBlue << xBlack << true;
    QTest::newRow("RAudited set is green") << "X" << "" << "2024-01-01 00:00:00" << true << 0 << xBlue << xBlack
                                           << true;
    QTest::newRow("first audit only is not green") << "X" << "" << kNever << true << 0 << xBlue << xBlack << false;
}

void tst_ZlcUnitsView::modelRules()
{
    QFETCH(QString, codes);
    QFETCH(QString, rgrade);
    QFETCH(QString, raudited);
    QFETCH(bool, doubleAuditing);
    QFETCH(int, plain);
    QFETCH(QString, shownCodes);
    QFETCH(QString, shownRCodes);
    QFETCH(bool, green);

    ZlcUnitsModel model(nullptr, doubleAuditing);
    // The key joins unit 1001, hardware id AB12, code X and audit 0. It therefore colours X in
    // ObservCodes, while the same X in RObservCodes, which belongs to the second audit, stays
    // black.
    model.setDefectPictureKeys({QStringLiteral("1001AB12X0")});
    model.setSorting(plain == 1);
    model.setGroupedByObservations(plain == 2);
    // Both code columns get the same text, so a difference between the two shown values can come
    // only from the audit.
    model.setQuery(literalUnit(codes, codes, rgrade, raudited), db());
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, ZlcUnitsModel::ColObservCodes).data().toString(), shownCodes);
    QCOMPARE(model.index(0, ZlcUnitsModel::ColRObservCodes).data().toString(), shownRCodes);
    const QColor second(76, 153, 0);
    const QVariant foreground = model.index(0, ZlcUnitsModel::ColGrade).data(Qt::ForegroundRole);
    // A cell without a colour of its own gives an empty variant, whose brush is black and so does
    // not count as green.
    QCOMPARE(foreground.value<QBrush>().color() == second, green);
    // The UnitID keeps its link colour whether or not the row is green.
    QCOMPARE(model.index(0, ZlcUnitsModel::ColUnitId).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(0x00, 0x63, 0xB1));
    QCOMPARE(model.index(0, ZlcUnitsModel::ColAudited).data().toString(), QString());
}

void tst_ZlcUnitsView::modelRefusesComputedColumns()
{
    ZlcUnitsModel model(nullptr, false);
    model.setQuery(literalUnit("", "", "", kNever), db());
    // Column 0 is the UnitID, and 27 to 33 run from DiskSize to IMEI, the values that come from
    // the devices and not from the unit's own row.
    for (int column : {0, 27, 28, 29, 30, 31, 32, 33}) {
        // Refusing in flags() stops the editors, but code can call setData() directly, so that has
        // to refuse by itself.
        QVERIFY(!model.setData(model.index(0, column), QStringLiteral("1"), Qt::EditRole));
        QVERIFY(!model.flags(model.index(0, column)).testFlag(Qt::ItemIsEditable));
    }
    QVERIFY(model.flags(model.index(0, ZlcUnitsModel::ColGrade)).testFlag(Qt::ItemIsEditable));
}

// ---- loading --------------------------------------------------------------

void tst_ZlcUnitsView::queryLayout()
{
    Pane pane(1001);
    // The model addresses its columns by number, so the order counts as much as the names: a field
    // put in the middle would shift all the columns after it.
    const QStringList expected = {
        "UnitID", "LotID", "ProductType", "Manufacturer", "Model", "PartNumber", "SerialNumber", "Chassis",
        "Exported", "PictureID", "AssetTag", "Grade", "ObservCodes", "ObservNotes", "OSRestored", "RGrade",
        "RObservCodes", "RObservNotes", "WarehLocation", "PackGroupType", "PackGroupNumber", "User", "RUser", "HwID",
        "Created", "Audited", "RAudited", "DiskSize", "RAM", "Optical", "Processor", "Videocard1", "Videocard2", "IMEI"};
    QStringList names;
    const QSqlRecord record = pane.pUnits->unitsModel()->record();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    QCOMPARE(names, expected);
    QCOMPARE(pane.cell(101, ZlcUnitsModel::ColManufacturer), QStringLiteral("HP"));
    QCOMPARE(pane.cell(104, ZlcUnitsModel::ColImei), QStringLiteral("356000"));
    QCOMPARE(pane.cell(105, ZlcUnitsModel::ColImei), QString());
    QCOMPARE(pane.cell(105, ZlcUnitsModel::ColRam), QStringLiteral("8GB"));
    QCOMPARE(pane.column("UnitID")->caption(), QStringLiteral("Unit ID"));
    // The hidden columns are still part of the query. RGrade is hidden here because double
    // auditing is off.
    QVERIFY(!pane.column("HwID")->isVisible());
    QVERIFY(!pane.column("RGrade")->isVisible());
    // The footer must count the units shown, not the group rows or the rows of the table.
    QCOMPARE(pane.pView->footerText(pane.column("UnitID")), QStringLiteral("Count: %1").arg(pane.unitIds().size()));
}

void tst_ZlcUnitsView::deviceColumnsFollowLatestAudit()
{
    Pane pane(1001);
    // Unit 103 is pending and would be missing from the grid without the second box.
    pane.setBoxes(true, true);
    // Unit 102 has devices from two audits. As long as RAudited says never, those of the first are
    // shown: 500GB and no optical drive.
    QCOMPARE(pane.cell(102, ZlcUnitsModel::ColDiskSize), QStringLiteral("500GB"));
    QCOMPARE(pane.cell(102, ZlcUnitsModel::ColOptical), QString());
    QCOMPARE(pane.cell(103, ZlcUnitsModel::ColAudited), QString());
    QCOMPARE(pane.cell(103, ZlcUnitsModel::ColRAudited), QString());
    exec("UPDATE Units SET RAudited = '2024-05-05 10:00:00' WHERE UnitID = 102");
    pane.pUnits->OnRefreshUnits();
    // The refresh does its work after the call returns, so the new values can only be read after a
    // pause.
    QTest::qWait(250);
    // A real date in RAudited makes the second audit the latest, and the columns change to its
    // devices.
    QCOMPARE(pane.cell(102, ZlcUnitsModel::ColDiskSize), QStringLiteral("1TB"));
    QCOMPARE(pane.cell(102, ZlcUnitsModel::ColOptical), QStringLiteral("DVD-RW"));
    // Puts the second audit back to never, because other tests rely on 102 having only a first
    // one.
    exec("UPDATE Units SET RAudited = '2001-01-01 00:00:00' WHERE UnitID = 102");
}

void tst_ZlcUnitsView::filters_data()
{
    QTest::addColumn<bool>("audited");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("duplicates");
    QTest::addColumn<QList<uint>>("units");
    // Unit 103 is the only pending one in lot 1001. The audited and the pending units together
    // make up all seven.
    const QList<uint> audited = {101, 102, 104, 105, 106, 107};
    QTest::newRow("both") << true << true << false << QList<uint>{101, 102, 103, 104, 105, 106, 107};
    QTest::newRow("audited") << true << false << false << audited;
    QTest::newRow("pending") << false << true << false << QList<uint>{103};
    QTest::newRow("none") << false << false << false << QList<uint>{};
    // In duplicate deletion mode the two boxes have no say: 107 is shown with both off and with
    // both on.
    QTest::newRow("duplicates, none checked") << false << false << true << QList<uint>{107};
    QTest::newRow("duplicates, both checked") << true << true << true << QList<uint>{107};
}

void tst_ZlcUnitsView::filters()
{
    QFETCH(bool, audited);
    QFETCH(bool, pending);
    QFETCH(bool, duplicates);
    QFETCH(QList<uint>, units);
    // Set before the pane is built, so that its first load already follows the mode.
    global()->setDuplicateDeletionMode(duplicates);
    Pane pane(1001);
    QSignalSpy spy(pane.pUnits, &ZlcUnitsView::OnUnitClicked);
    pane.setBoxes(audited, pending);
    QCOMPARE(pane.unitIds(), units);
    // With nothing left to show, the pane has to announce unit 0, so that whatever follows the
    // focused unit lets go of the old one.
    if (units.isEmpty())
        QCOMPARE(spy.last().at(0).toUInt(), 0u);
    else
        QTRY_VERIFY(units.contains(pane.pUnits->focusedUnitId()));
}

void tst_ZlcUnitsView::recycleBin()
{
    global()->setRecycleBinMode(true);
    Pane pane(1001);
    // The same lot number, but read from the bin: only the removed unit 201 appears, and none of
    // the live ones.
    QCOMPARE(pane.unitIds(), QList<uint>{201});
    QCOMPARE(pane.cell(201, ZlcUnitsModel::ColDiskSize), QStringLiteral("2TB"));
    QCOMPARE(pane.cell(201, ZlcUnitsModel::ColObservCodes), link("Q", "#000000"));
    // The two buttons swap roles in the bin: units can be restored there but not removed once
    // more.
    QVERIFY(pane.pUnits->findChild<QPushButton *>(QStringLiteral("btn_Restore"))->isEnabled());
    QVERIFY(!pane.pUnits->findChild<QPushButton *>(QStringLiteral("btn_RemUnits"))->isEnabled());
}

// ---- editing --------------------------------------------------------------

void tst_ZlcUnitsView::writeBackThroughEditors()
{
    // A quote and a backslash, the two characters that break a value pasted into SQL. The grade
    // must arrive in the table unchanged.
    const QString sGrade = QStringLiteral("O'Brien \\ 1");
    QSqlQuery insert(db());
    insert.prepare(QStringLiteral("INSERT INTO Clients_Grade (Name) VALUES (:name)"));
    // Bound instead of written into the statement, so the test's own insert does not depend on the
    // escaping it is about to check.
    insert.bindValue(QStringLiteral(":name"), sGrade);
    QVERIFY(insert.exec());

    Pane pane(1001);
    auto *pCombo = pane.openEditor<QComboBox>(107, "Grade");
    QVERIFY(pCombo);
    pCombo->setCurrentIndex(pCombo->findText(sGrade));
    QVERIFY(pCombo->currentIndex() >= 0);
    // Posting the editor writes straight to the database. The stored value is read back, not the
    // one the grid shows.
    pane.pView->postEditor();
    QCOMPARE(scalar("SELECT Grade FROM Units WHERE UnitID = 107").toString(), sGrade);

    auto *pTime = pane.openEditor<QDateTimeEdit>(107, "Created");
    QVERIFY(pTime);
    const QDateTime when(QDate(2023, 7, 8), QTime(9, 10, 11));
    pTime->setDateTime(when);
    pane.pView->postEditor();
    QCOMPARE(scalar("SELECT Created FROM Units WHERE UnitID = 107").toDateTime(), when);

    pCombo = pane.openEditor<QComboBox>(107, "LotID");
    QVERIFY(pCombo);
    QVERIFY(pCombo->findText("1002") < 0); // closed lots are not offered
    pCombo->setCurrentIndex(pCombo->findText("1003"));
    pane.pView->postEditor();
    QCOMPARE(scalar("SELECT LotID FROM Units WHERE UnitID = 107").toUInt(), 1003u);
    // Brings 107 back into lot 1001, where other tests expect to find it.
    exec("UPDATE Units SET LotID = 1001, Grade = 'A' WHERE UnitID = 107");
}

void tst_ZlcUnitsView::gradeListsAndChassis()
{
    Pane pane(1001);
    // Unit 105 holds a grade that is no longer administered. It still has to be shown.
    QCOMPARE(pane.cell(105, ZlcUnitsModel::ColGrade), QStringLiteral("OLDG"));
    // The resting list holds every stored grade, the editing list only the administered ones.
    QAbstractItemModel *pGrades = pane.column("Grade")->comboList();
    QVERIFY(!pGrades->match(pGrades->index(0, 0), Qt::DisplayRole, QStringLiteral("OLDG"), 1, Qt::MatchExactly).isEmpty());
    auto *pCombo = pane.openEditor<QComboBox>(105, "Grade");
    QVERIFY(pCombo);
    QVERIFY(pCombo->findText("A") >= 0);
    // The removed grade is only shown as the value the unit holds, never
    // offered a second time, and leaving the editor writes nothing.
    QCOMPARE(pCombo->findText("OLDG"), 0);
    QCOMPARE(pCombo->currentIndex(), 0);
    int nOffered = 0;
    // Starts at 1 because row 0 is the unit's own value. A find from that row on would mean the
    // removed grade is offered as a choice.
    for (int i = 1; i < pCombo->count(); ++i)
        nOffered += pCombo->itemText(i) == QLatin1String("OLDG");
    QCOMPARE(nOffered, 0);
    pane.pView->postEditor();
    // Opening and leaving the editor without a choice must keep the old grade, not replace it with
    // the first administered one.
    QCOMPARE(scalar("SELECT Grade FROM Units WHERE UnitID = 105").toString(), QStringLiteral("OLDG"));

    pCombo = pane.openEditor<QComboBox>(105, "Chassis");
    QVERIFY(pCombo);
    QCOMPARE(pCombo->count(), 15);
    // Unlike a fixed list, the chassis can be typed. The text goes in through the line edit and
    // has to be stored as it was entered.
    QVERIFY(pCombo->isEditable());
    pCombo->lineEdit()->clear();
    QTest::keyClicks(pCombo->lineEdit(), QStringLiteral("BARN DOOR"));
    pane.pView->postEditor();
    QCOMPARE(scalar("SELECT Chassis FROM Units WHERE UnitID = 105").toString(), QStringLiteral("BARN DOOR"));
}

void tst_ZlcUnitsView::packNumberWritesType()
{
    login("ann");
    Pane pane(1001);
    // The right to change the package number depends on the unit, so the unit is focused before
    // the column is asked.
    pane.focusUnit(101);
    QVERIFY(pane.column("PackGroupNumber")->isEditable());
    ZlcUnitsModel *pModel = pane.pUnits->unitsModel();
    // Writing the number also writes the type: the unit was in Box 7, and 8 turns that into
    // Pallet/8 in one step, so the two columns stay consistent.
    QVERIFY(pModel->setData(pModel->index(pane.rowOf(101), ZlcUnitsModel::ColPackGroupNumber), 8, Qt::EditRole));
    QCOMPARE(scalar("SELECT CONCAT(PackGroupType, '/', PackGroupNumber) FROM Units WHERE UnitID = 101").toString(),
             QStringLiteral("Pallet/8"));
    // 0 takes the unit out of its package and so has to empty the type too. The brackets in the
    // query make the empty type visible in the result.
    QVERIFY(pModel->setData(pModel->index(pane.rowOf(101), ZlcUnitsModel::ColPackGroupNumber), 0, Qt::EditRole));
    QCOMPARE(scalar("SELECT CONCAT('[', PackGroupType, ']', PackGroupNumber) FROM Units WHERE UnitID = 101").toString(),
             QStringLiteral("[]0"));
    // Restores the open package, which the rows for unit 101 in editRights() depend on.
    exec("UPDATE Units SET PackGroupType = 'Box', PackGroupNumber = 7 WHERE UnitID = 101");
}

void tst_ZlcUnitsView::editRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<uint>("unit");
    QTest::addColumn<QStringList>("editable");
    // 101: ann's, package open; 102: bob's, package closed; 106: ann first, bob second, no package.
    const QStringList adminCols = {"Grade", "Model", "Exported", "User", "HwID", "Created", "Audited"};
    // PackGroupNumber is missing from this list although it is probed, so for the administrator it
    // has to be read-only.
    QTest::newRow("admin, 101") << "admin" << false << 101u << adminCols;
    QTest::newRow("admin, DA, 101 no RGrade") << "admin" << true << 101u << adminCols;
    // The second audit's columns open only when double auditing is on and the unit has a second
    // audit. 101 fails the second condition and the next row the first.
    QTest::newRow("admin, DA, 106") << "admin" << true << 106u
                                    << adminCols + QStringList{"RGrade", "RObservNotes", "RUser", "RAudited"};
    QTest::newRow("admin, 106 without DA") << "admin" << false << 106u << adminCols;
    QTest::newRow("ann, own, open package") << "ann" << false << 101u
                                            << QStringList{"Grade", "Model", "PackGroupNumber"};
    QTest::newRow("ann, bob's, closed package") << "ann" << false << 102u << QStringList{};
    // The closed package locks only the package number. The unit's own fields stay open to its
    // auditor.
    QTest::newRow("bob, own, closed package") << "bob" << false << 102u << QStringList{"Grade", "Model"};
    QTest::newRow("bob, DA, second audit his") << "bob" << true << 106u
                                               << QStringList{"Grade", "Model", "RGrade", "RObservNotes",
                                                              "PackGroupNumber"};
    // The second audit by another user takes the first auditor's fields away. The number stays
    // editable because 106 is in no package.
    QTest::newRow("ann, DA, second audit bob's") << "ann" << true << 106u << QStringList{"PackGroupNumber"};
    QTest::newRow("reader") << "reader" << false << 101u << QStringList{};
}

void tst_ZlcUnitsView::editRights()
{
    QFETCH(QString, user);
    QFETCH(bool, doubleAuditing);
    QFETCH(uint, unit);
    QFETCH(QStringList, editable);
    login(qPrintable(user), doubleAuditing);
    Pane pane(1001);
    pane.focusUnit(unit);
    QCOMPARE(pane.pUnits->focusedUnitId(), unit);
    // Holds more columns than a row of the table expects. UnitID, ObservCodes, DiskSize and IMEI
    // are in none of the expected lists, so they must be read-only for each user.
    const QStringList probes = {"UnitID", "Grade", "Model", "Exported", "User", "HwID", "Created", "Audited",
                                "RGrade", "RObservNotes", "RUser", "RAudited", "PackGroupNumber", "ObservCodes",
                                "DiskSize", "IMEI"};
    QStringList actual;
    for (const QString &sName : probes)
        if (pane.column(qPrintable(sName))->isEditable())
            actual << sName;
    // Only the set of columns matters. The expected lists and the probes name them in different
    // orders.
    std::sort(editable.begin(), editable.end());
    std::sort(actual.begin(), actual.end());
    QCOMPARE(actual, editable);
}

void tst_ZlcUnitsView::closedLot()
{
    login("ann");
    Pane pane(1002);
    QSignalSpy permit(pane.pUnits, &ZlcUnitsView::OnPermitEditClosedLot);
    pane.focusUnit(121);
    // The lot is closed, so the unit starts locked even for a user with edit rights.
    QVERIFY(!pane.column("Grade")->isEditable());
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        // The double click is what raises the question, and Yes opens the unit for editing.
        pane.pUnits->OnRowDblClicked(nullptr);
        QCOMPARE(answerer.texts(),
                 QStringList{"This unit belongs to a closed lot. Do you want to edit it anyway?"});
        pane.pView->postEditor();
        pane.pUnits->OnRowDblClicked(nullptr); // asks only once
        QCOMPARE(answerer.texts().size(), 1);
    }
    // The signal is sent when the permission is given, not again by the second double click.
    QCOMPARE(permit.count(), 1);
    QVERIFY(pane.column("Grade")->isEditable());
    // The tab handed the permission to the devices pane as well.
    QVERIFY(pane.pTab->devicesView()->devicesTableView()->columnByName("Model")->isEditable());
    // The permission is for unit 121 alone. Moving to another unit of the same lot finds it
    // locked.
    pane.focusUnit(122);
    QVERIFY(!pane.column("Grade")->isEditable());
}

void tst_ZlcUnitsView::selection()
{
    Pane pane(1001);
    // The pane chooses its first unit shortly after loading, hence the retry.
    QTRY_VERIFY(pane.pUnits->focusedUnitId() != 0);
    auto *pPrint = pane.pUnits->findChild<QPushButton *>(QStringLiteral("btn_PrtUnits"));
    QVERIFY(pPrint->isEnabled());
    QSignalSpy spy(pane.pUnits, &ZlcUnitsView::OnUnitClicked);
    pane.pView->selectRow(pane.rowOf(101), GridSelectMode::Replace);
    pane.pView->selectRow(pane.rowOf(102), GridSelectMode::Add);
    QTest::qWait(30);
    // Two selected rows leave no single unit in focus, so the pane reports 0 and disables
    // printing, although both units are still in the selection.
    QCOMPARE(pane.pUnits->focusedUnitId(), 0u);
    QVERIFY(!pPrint->isEnabled());
    QCOMPARE(pane.pUnits->selectedUnitIds().size(), 2);
    QCOMPARE(spy.last().at(0).toUInt(), 0u);

    pane.focusUnit(101);
    QCOMPARE(pane.pUnits->focusedUnitId(), 101u);
    // The devices pane has to follow the focused unit, or it would show another unit's devices.
    QCOMPARE(pane.pTab->devicesView()->unitId(), 101u);
    spy.clear();
    pane.pUnits->OnRefreshUnits();
    QTest::qWait(300);
    // A refresh reloads the rows and focuses again, yet it may announce the unit only once.
    // Further signals would reload the devices for nothing.
    QCOMPARE(spy.count(), 1);
}

void tst_ZlcUnitsView::sortingLimit()
{
    Pane pane(1005);
    QVERIFY(pane.pView->isSortingEnabled());
    // Only the hidden state is saved. Showing the column again afterwards makes the grid differ
    // from the saved layout, so the checks below can tell when that layout is applied.
    pane.column("Model")->setVisible(false);
    pane.pUnits->OnSaveGridSettings();
    pane.column("Model")->setVisible(true);
    pane.pUnits->setLot(1004);
    QTest::qWait(30);
    QCOMPARE(pane.pUnits->unitsModel()->rowCount(), 5000);
    // With the 5000 rows of lot 1004 sorting is switched off, and the saved layout is not applied
    // either: Model stays visible.
    QVERIFY(!pane.pView->isSortingEnabled());
    QVERIFY(pane.column("Model")->isVisible());
    pane.pUnits->setLot(1005);
    QTest::qWait(30);
    QVERIFY(pane.pView->isSortingEnabled());
    // Back in the small lot, sorting returns together with the saved layout, which hides Model.
    QVERIFY(!pane.column("Model")->isVisible());
}

void tst_ZlcUnitsView::groupingByObservations()
{
    Pane pane(1001);
    ZlcUnitsModel *pModel = pane.pUnits->unitsModel();
    pane.column("Grade")->setGroupIndex(0);
    // Grouping by another column must leave the links alone. Only ObservCodes among the group
    // columns changes the text.
    QVERIFY(!pModel->isGroupedByObservations());
    pane.column("ObservCodes")->setGroupIndex(0);
    QVERIFY(pModel->isGroupedByObservations());
    // Grouped, the codes are the group keys themselves.
    QCOMPARE(pane.cell(101, ZlcUnitsModel::ColObservCodes), QStringLiteral("X  Y"));
    // A group index of -1 ungroups the column. The links return, and the two stored spaces become
    // one between them.
    pane.column("ObservCodes")->setGroupIndex(-1);
    QVERIFY(!pModel->isGroupedByObservations());
    QCOMPARE(pane.cell(101, ZlcUnitsModel::ColObservCodes),
             link("X", "#0063B1") + " " + link("Y", "#000000"));
}

void tst_ZlcUnitsView::codeLinks_data()
{
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("picturesAudit"); // -1: the description dialog
    QTest::newRow("code with pictures") << false << "ObservCodes" << "X" << 0;
    QTest::newRow("code without pictures") << false << "ObservCodes" << "Y" << -1;
    // Without double auditing a picture from either audit is enough for a ref. code, and the
    // dialog is opened for audit 1. With it only the second audit's pictures count, so in the next
    // row the same code leads to the description.
    QTest::newRow("ref. code, any audit") << false << "RObservCodes" << "X" << 1;
    QTest::newRow("ref. code, second audit only") << true << "RObservCodes" << "X" << -1;
}

void tst_ZlcUnitsView::codeLinks()
{
    QFETCH(bool, doubleAuditing);
    QFETCH(QString, column);
    QFETCH(QString, code);
    QFETCH(int, picturesAudit);
    // This user may not edit anything, yet the links must still open.
    login("reader", doubleAuditing);
    Pane pane(1001);
    pane.focusUnit(101);
    EditorLinkEventArgs args(pane.rowOf(101), pane.rowOf(101), pane.column(qPrintable(column)), code, code);
    DefectDialogSeen seen;
    ModalAnswerer catcher;
    // In place before the signal is sent, because the dialog it opens is modal and has to be read
    // and closed from inside.
    catchDefectDialogs(catcher, seen);
    // Sends the signal the grid gives for a clicked link, so the test does not depend on where the
    // link is drawn.
    emit pane.pView->editorLinkActivated(&args);
    QCOMPARE(catcher.dialogs.size(), 1);
    QCOMPARE(seen.nUnit, 101u);
    QCOMPARE(seen.sCode, code);
    if (picturesAudit >= 0) {
        QCOMPARE(seen.sTitle, QStringLiteral("Unit defect pictures"));
        QCOMPARE(seen.nAudit, picturesAudit);
    } else {
        QCOMPARE(seen.sTitle, QStringLiteral("Error code description"));
    }
}

void tst_ZlcUnitsView::observationEditor_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<uint>("lot");
    QTest::addColumn<uint>("unit");
    QTest::addColumn<bool>("secondAudit");
    QTest::addColumn<bool>("opens");
    QTest::newRow("own unit") << "ann" << 1001u << 101u << false << true;
    QTest::newRow("someone else's unit") << "ann" << 1001u << 102u << false << false;
    QTest::newRow("no edit right") << "reader" << 1001u << 101u << false << false;
    // Even the administrator gets no editor for the second audit of a unit that has no RGrade yet.
    // 106 in the next row has one.
    QTest::newRow("second audit without RGrade") << "admin" << 1001u << 101u << true << false;
    QTest::newRow("second audit with RGrade") << "admin" << 1001u << 106u << true << true;
    // A closed lot stops the administrator too, as long as no permission was given by a double
    // click.
    QTest::newRow("closed lot") << "admin" << 1002u << 121u << false << false;
}

void tst_ZlcUnitsView::observationEditor()
{
    QFETCH(QString, user);
    QFETCH(uint, lot);
    QFETCH(uint, unit);
    QFETCH(bool, secondAudit);
    QFETCH(bool, opens);
    // Double auditing is on in all rows, so a refused second audit is due to the unit and not to
    // the mode.
    login(qPrintable(user), true);
    Pane pane(lot);
    pane.focusUnit(unit);
    quint32 nUnit = 0;
    bool bSecondAudit = false;
    QString sTitle;
    ModalAnswerer catcher;
    // The values are copied while the dialog is open, since it may be gone once the call returns.
    // Rejecting it lets the pane's call come back without a change.
    catcher.onEveryDialog("QDialog", [&](QDialog *pDialog) {
        if (auto *pEditor = qobject_cast<ZlcEditObsCodesDlg *>(pDialog)) {
            nUnit = pEditor->unitId();
            bSecondAudit = pEditor->isSecondAudit();
            sTitle = pEditor->windowTitle();
        }
        pDialog->reject();
    });
    if (secondAudit)
        pane.pUnits->OnEditRObservCodes();
    else
        pane.pUnits->OnEditObservCodes();
    // A refusal must open no dialog at all.
    QCOMPARE(catcher.dialogs.size(), opens ? 1 : 0);
    if (opens) {
        QCOMPARE(nUnit, unit);
        QCOMPARE(bSecondAudit, secondAudit);
        QCOMPARE(sTitle, QStringLiteral("Edit observation codes for unit %1").arg(unit));
    }
}

void tst_ZlcUnitsView::cellButtonFocusesItsRow()
{
    Pane pane(1001);
    pane.focusUnit(101);
    GridTableColumn *pCodes = pane.column("ObservCodes");
    // The button is drawn in the focused row only.
    QCOMPARE(pCodes->cellButton(), GridCellButton::FocusedRow);
    QCOMPARE(pane.column("RObservCodes")->cellButton(), GridCellButton::None); // no double auditing
    CellButtonClickEventArgs args(pane.rowOf(104), pane.rowOf(104), pCodes);
    // The click is reported for 104 while 101 has the focus. The pane must move to the clicked row
    // first, or the editor would work on the wrong unit.
    emit pCodes->buttonClicked(&args);
    QTest::qWait(30);
    QCOMPARE(pane.pUnits->focusedUnitId(), 104u);
}

// ---- folding to the header line --------------------------------------------

void tst_ZlcUnitsView::foldAndReopen_data()
{
    QTest::addColumn<bool>("devices");
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QString>("key");
    QTest::newRow("units pane") << false << "btn_ExpandUnits" << "UnitsExpanded";
    QTest::newRow("devices pane") << true << "btn_ExpandDevices" << "DevicesExpanded";
}

void tst_ZlcUnitsView::foldAndReopen()
{
    QFETCH(bool, devices);
    QFETCH(QString, toggle);
    QFETCH(QString, key);
    // Lets one test body serve both panes. The cast gives the two branches a common type.
    const auto paneOf = [devices](const Pane &pane) -> QWidget * {
        return devices ? static_cast<QWidget *>(pane.pTab->devicesView()) : pane.pUnits;
    };
    // Folded means all of this together: the arrow points right, both frames are hidden and the
    // height is capped at the header line plus 2 pixels, so the other panes get the space.
    const auto folded = [](QWidget *pPane, QToolButton *pToggle) {
        return !pToggle->isChecked() && pToggle->arrowType() == Qt::RightArrow
               && !pPane->findChild<QFrame *>("frm_Main")->isVisible()
               && !pPane->findChild<QFrame *>("frm_Ctrls")->isVisible()
               && pPane->maximumHeight() == pPane->findChild<QFrame *>("frm_Thdr")->height() + 2;
    };
    {
        // This tab lives only to the end of the block, so the state is stored and the tab gone
        // before a second one is opened.
        Pane pane(1001);
        QWidget *pPane = paneOf(pane);
        auto *pToggle = pPane->findChild<QToolButton *>(toggle);
        QVERIFY(pToggle->isChecked());
        QTest::mouseClick(pToggle, Qt::LeftButton);
        QVERIFY(folded(pPane, pToggle));
        // One of the three panes is folded, and the tab's count has to follow each toggle.
        QCOMPARE(pane.pTab->expandedPaneCount(), 2);

        QTest::mouseClick(pToggle, Qt::LeftButton);
        QVERIFY(pToggle->isChecked());
        QCOMPARE(pToggle->arrowType(), Qt::DownArrow);
        QVERIFY(pPane->findChild<QFrame *>("frm_Main")->isVisible());
        // The cap has to be lifted on opening, or the pane would show its content squeezed into
        // the header's height.
        QCOMPARE(pPane->maximumHeight(), 1000);
        QCOMPARE(pane.pTab->expandedPaneCount(), 3);
        // Folded once more, so that the tab closes in the state the second one must come up with.
        QTest::mouseClick(pToggle, Qt::LeftButton);
    }
    // Closed folded, the pane opens folded again.
    QCOMPARE(ZlcSettings::value(key).toBool(), false);
    Pane pane(1001);
    QWidget *pPane = paneOf(pane);
    QVERIFY(folded(pPane, pPane->findChild<QToolButton *>(toggle)));
    QCOMPARE(pane.pTab->expandedPaneCount(), 2);
}

void tst_ZlcUnitsView::userColumns_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("keyBefore");
    QTest::addColumn<bool>("hidden");
    // The key is absent at first and has to be written as the columns are hidden. For the
    // administrator it is the reverse: the key exists, and must be removed as the columns are
    // shown.
    QTest::newRow("ordinary user, KORVAL") << "ann" << false << true;
    QTest::newRow("administrator, key set") << "admin" << true << false;
}

void tst_ZlcUnitsView::userColumns()
{
    QFETCH(QString, user);
    QFETCH(bool, keyBefore);
    QFETCH(bool, hidden);
    login(qPrintable(user), true);
    const QString sKey = QStringLiteral("UserColHidden/%1").arg(user);
    if (keyBefore)
        ZlcSettings::setValue(sKey, true);
    // The id has to be in place before OnRecvSID(), which makes the pane act on it.
    global()->setMainServerId(QStringLiteral("SITE-KORVAL-1"));
    Pane pane(1001);
    pane.pTab->OnRecvSID();
    QCOMPARE(!pane.column("User")->isVisible(), hidden);
    QCOMPARE(!pane.column("RUser")->isVisible(), hidden);
    pane.pUnits->OnRefreshUnits();
    QTest::qWait(250);
    // A refresh loads the rows anew and must not bring hidden columns back or hide shown ones.
    QCOMPARE(!pane.column("User")->isVisible(), hidden);
    QCOMPARE(ZlcSettings::contains(sKey), hidden);
    // The global object outlives the test, so the id is cleared for the tests that follow.
    global()->setMainServerId(QString());
}

QTEST_MAIN(tst_ZlcUnitsView)
#include "tst_zlcunitsview.moc"
