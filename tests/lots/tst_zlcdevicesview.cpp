// The devices model and the devices pane over the test database, through
// the real tab offscreen: units set, audits switched, editors committed,
// rows deleted, the picture shown, resized and opened in the viewer.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

#include "lots/zlcclientview.h"
#include "lots/zlcdevicesmodel.h"
#include "lots/zlcdevicesview.h"
#include "lots/zlcimgviewerdlg.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqlabel.h"
#include "widgets/zlxqtitangridcfg.h"

#include "support/modalanswerer.h"
#include "support/testdb.h"

#include "lotsfixture.h"
#include "tabfixture.h"
#include "unitsfixture.h"
#include "platform/zlcsettings.h"


namespace {

using UnitsFixture::db;
using UnitsFixture::scalar;

// Opens the client tab in a window of its own and gives the tests short ways to drive its devices
// pane. Members are initialised in the order they are declared: the window first, then the tab
// shown in it, then the pane taken from the tab and the grid view taken from the pane. Keep that
// order, or a later member is built from an unset one.
struct Pane {
    QWidget window;
    ZlcClientView *pTab;
    ZlcDevicesView *pDevices;
    GridTableView *pView;

    Pane()
        : pTab(TabFixture::showTab<ZlcClientView>(window, QSize(1400, 800), QStringLiteral("Open:0;Closed:0;Pending:0")))
        , pDevices(pTab->devicesView())
        , pView(pDevices->devicesTableView())
    {
        // Runs the event loop for a while, so that work queued while the tab opened is done before
        // a test touches the pane.
        QTest::qWait(200);
    }
    void setUnit(quint32 nUnitId) const
    {
        pDevices->setUnit(nUnitId);
        QTest::qWait(20);
    }
    // Reads the IDs as numbers from column 0 and sorts them, so that a comparison does not depend
    // on the order in which the grid shows the rows.
    QList<uint> ids() const
    {
        QList<uint> list;
        for (int row = 0; row < pView->rowCount(); ++row)
            list << pView->modelIndex(row, 0).data(Qt::EditRole).toUInt();
        std::sort(list.begin(), list.end());
        return list;
    }
    int rowOf(uint nId) const { return TabFixture::rowOf(pView, nId); }
    // Tests the text colour of the Model cell. When the model returns no brush, the variant yields
    // a default brush, which is black, so an uncoloured row counts as not green.
    bool green(uint nId) const
    {
        const QVariant brush = pView->modelIndex(rowOf(nId), ZlcDevicesModel::ColModel).data(Qt::ForegroundRole);
        return brush.value<QBrush>().color() == QColor(76, 153, 0);
    }
    bool editable(const char *pColumn) const { return pView->columnByName(QLatin1String(pColumn))->isEditable(); }
    QRadioButton *radio(const char *pName) const { return pDevices->findChild<QRadioButton *>(QLatin1String(pName)); }
};

// Builds a one-row SELECT of constants, so the colour rules can be tested without any device in a
// table. The short form has 13 columns; the full form adds RefMod and RefOrigExists as columns 14
// and 15.
QString literalDevice(int refMod, int refOrig, bool bShort)
{
    QString sql = QStringLiteral("SELECT 1 AS ID, 'CPU', 0, 'm', 'x', 's', '', '', '', '', '', 0, 0");
    if (!bShort)
        sql += QStringLiteral(", %1 AS RefMod, %2 AS RefOrigExists").arg(refMod).arg(refOrig);
    return sql;
}

} // namespace

// QtTest runs the private slots in declaration order: initTestCase once at the start, init before
// each test and each of its data rows, cleanupTestCase at the end. A slot ending in _data fills
// the rows for the slot of the same name. The tests share one database, so those that change live
// device rows put them back.
class tst_ZlcDevicesView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void modelColours_data();
    void modelColours();
    void modelWriteBack();
    void auditChoice();
    void editRights_data();
    void editRights();
    void closedLot();
    void duplicateDelete_data();
    void duplicateDelete();
    void picture();

private:
    void login(const char *pUser, bool bDoubleAuditing = false) const { m_session.login(pUser, bDoubleAuditing); }
    ZlcGlobal *global() const { return m_session.global(); }
    UnitsFixture::Session m_session;
};

void tst_ZlcDevicesView::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    // Resources linked in from a static library are not registered by themselves, so icons and the
    // like need this call before a widget asks for them.
    Q_INIT_RESOURCE(zlcmain);
    qRegisterMetaType<kUsageType>();
    QVERIFY(m_session.open());
}

void tst_ZlcDevicesView::init()
{
    m_session.startTest("client_tbl_devs");
}

void tst_ZlcDevicesView::cleanupTestCase()
{
    m_session.close();
}

// The rows spell out the rule: refMod 1 is green whatever refOrig is, refMod 0 is green only when
// refOrig is 0, and refMod 2 stays plain.
void tst_ZlcDevicesView::modelColours_data()
{
    QTest::addColumn<bool>("colouring");
    QTest::addColumn<int>("refMod");
    QTest::addColumn<int>("refOrig");
    QTest::addColumn<bool>("shortQuery");
    QTest::addColumn<bool>("green");
    QTest::newRow("(1, 1)") << true << 1 << 1 << false << true;
    QTest::newRow("(1, 0)") << true << 1 << 0 << false << true;
    QTest::newRow("(0, 0)") << true << 0 << 0 << false << true;
    QTest::newRow("(0, 1)") << true << 0 << 1 << false << false;
    QTest::newRow("(2, 2)") << true << 2 << 2 << false << false;
    // Same pair as the green row (1, 0), so the colouring flag alone makes the difference.
    QTest::newRow("colouring off") << false << 1 << 0 << false << false;
    // With both columns present, (0, 0) would be green. Plain text here shows that missing columns
    // are not read as zeros.
    QTest::newRow("13 columns") << true << 0 << 0 << true << false;
}

void tst_ZlcDevicesView::modelColours()
{
    QFETCH(bool, colouring);
    QFETCH(int, refMod);
    QFETCH(int, refOrig);
    QFETCH(bool, shortQuery);
    QFETCH(bool, green);
    ZlcDevicesModel model(nullptr, colouring);
    model.setQuery(literalDevice(refMod, refOrig, shortQuery), db());
    QCOMPARE(model.rowCount(), 1);
    const QBrush brush = model.index(0, ZlcDevicesModel::ColModel).data(Qt::ForegroundRole).value<QBrush>();
    // The style is compared as well because a brush can carry the right colour and still paint
    // nothing.
    QCOMPARE(brush.color() == QColor(76, 153, 0) && brush.style() == Qt::SolidPattern, green);
}

// Types into the grid's own editor and follows the value to the table and back into the grid, then
// checks the columns that refuse edits.
void tst_ZlcDevicesView::modelWriteBack()
{
    Pane pane;
    pane.setUnit(102);
    const int row = pane.rowOf(3);
    pane.pView->setFocusedRow(row);
    pane.pView->setFocusedColumn(pane.pView->columnByName(QStringLiteral("Manufacturer")));
    pane.pView->showEditor();
    // The open editor holds the focus, so the focus widget is the line edit. Any other widget
    // makes the cast null and ends the test here.
    auto *pEdit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(pEdit);
    // An apostrophe, a backslash and double quotes: each would break or alter an SQL statement
    // that was put together without escaping.
    const QString sValue = QStringLiteral("Intel's \\ \"best\"");
    pEdit->setText(sValue);
    pane.pView->postEditor();
    QCOMPARE(scalar("SELECT Manufacturer FROM Units_Devices WHERE ID = 3").toString(), sValue);
    // The same row must still hold device 3 after the write, otherwise the next check would read
    // another device's manufacturer.
    QCOMPARE(pane.pView->modelIndex(row, 0).data(Qt::EditRole).toUInt(), 3u);
    QCOMPARE(pane.pView->modelIndex(row, ZlcDevicesModel::ColManufacturer).data().toString(), sValue);

    ZlcDevicesModel *pModel = pane.pDevices->devicesModel();
    for (int column : {ZlcDevicesModel::ColId, ZlcDevicesModel::ColErased, ZlcDevicesModel::ColTested}) {
        QVERIFY(!pModel->setData(pModel->index(0, column), 1, Qt::EditRole));
        QVERIFY(!pModel->flags(pModel->index(0, column)).testFlag(Qt::ItemIsEditable));
    }
    QVERIFY(!pane.editable("Category"));
    QVERIFY(!pane.editable("Didx"));
    // auditChoice expects device 3 to equal its twin in the other audit, so the manufacturer has
    // to go back to its earlier value.
    QSqlQuery(db()).exec(QStringLiteral("UPDATE Units_Devices SET Manufacturer = 'intel' WHERE ID = 3"));
}

// Under double auditing, unit 101 has one audit and unit 102 has two. The radio buttons follow the
// unit, and the checked one decides which audit's devices are listed.
void tst_ZlcDevicesView::auditChoice()
{
    login("admin", true);
    Pane pane;
    pane.setUnit(101);
    QCOMPARE(pane.ids(), QList<uint>{11});
    QVERIFY(!pane.radio("rbt_1stAudit")->isEnabled());
    QVERIFY(!pane.radio("rbt_2ndAudit")->isEnabled());
    QVERIFY(pane.radio("rbt_1stAudit")->isChecked());

    pane.setUnit(102);
    QVERIFY(pane.radio("rbt_2ndAudit")->isEnabled());
    QCOMPARE(pane.ids(), (QList<uint>{1, 3}));
    QVERIFY(pane.green(1));  // its twin differs in Size
    QVERIFY(!pane.green(3)); // an unchanged twin
    // A radio button reacts only on its indicator and text, so the click goes near the left edge,
    // not to the centre of a possibly wider widget.
    QTest::mouseClick(pane.radio("rbt_2ndAudit"), Qt::LeftButton, {}, QPoint(6, 10));
    QCOMPARE(pane.ids(), (QList<uint>{2, 4, 5}));
    QVERIFY(pane.green(5)); // no twin in the first audit

    // The second audit was still chosen for unit 102. A unit with a single audit must fall back to
    // the first, or its list would come up empty.
    pane.setUnit(101);
    QVERIFY(pane.radio("rbt_1stAudit")->isChecked());
    QVERIFY(!pane.radio("rbt_2ndAudit")->isEnabled());
}

void tst_ZlcDevicesView::editRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<uint>("unit");
    QTest::addColumn<bool>("editable");
    QTest::newRow("admin") << "admin" << 102u << true;
    QTest::newRow("ann, her unit") << "ann" << 101u << true;
    QTest::newRow("ann, bob's unit") << "ann" << 102u << false;
    QTest::newRow("reader") << "reader" << 101u << false;
}

void tst_ZlcDevicesView::editRights()
{
    QFETCH(QString, user);
    QFETCH(uint, unit);
    QFETCH(bool, editable);
    login(qPrintable(user));
    Pane pane;
    pane.setUnit(unit);
    QCOMPARE(pane.editable("Manufacturer"), editable);
    QCOMPARE(pane.editable("Info3"), editable);
    // These two stay closed even for an administrator. Didx opens only in duplicate deletion mode,
    // as duplicateDelete checks.
    QVERIFY(!pane.editable("Category"));
    QVERIFY(!pane.editable("Didx"));
}

// Unit 121 is read-only until editing is permitted explicitly, and that permission lasts only
// until the next setUnit.
void tst_ZlcDevicesView::closedLot()
{
    Pane pane;
    pane.setUnit(121);
    QVERIFY(!pane.editable("Manufacturer"));
    pane.pDevices->permitEditClosedLot();
    QVERIFY(pane.editable("Manufacturer"));
    pane.pView->setFocusedRow(0);
    pane.pView->setFocusedColumn(pane.pView->columnByName(QStringLiteral("Model")));
    pane.pView->showEditor();
    QVERIFY(pane.pView->isEditing());
    // Setting the same unit again is enough to close the open editor and withdraw the permission.
    pane.setUnit(121);
    QVERIFY(!pane.pView->isEditing());
    QVERIFY(!pane.editable("Manufacturer"));
}

void tst_ZlcDevicesView::duplicateDelete_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("bin");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("administrator") << "admin" << false << true;
    QTest::newRow("user without the right") << "reader" << false << false;
    QTest::newRow("recycle bin") << "admin" << true << false;
}

// Selects all three devices of a unit and presses Remove. The rows go only for an administrator
// outside the recycle bin; in the other cases nothing is deleted and no message appears.
void tst_ZlcDevicesView::duplicateDelete()
{
    QFETCH(QString, user);
    QFETCH(bool, bin);
    QFETCH(bool, deleted);
    login(qPrintable(user));
    // Both modes are set before the pane is built, since the Remove button is expected to be
    // visible as soon as it opens.
    global()->setDuplicateDeletionMode(true);
    global()->setRecycleBinMode(bin);
    // In the bin the grid lists Zap_ row IDs; these equal the IDs of unit 107's live rows.
    QVERIFY(QSqlQuery(db()).exec(QStringLiteral(
        "INSERT IGNORE INTO Zap_Units_Devices (ID, UnitID, Category) VALUES (8, 207, 'A'), (9, 207, 'B'), (10, 207, 'C')")));
    Pane pane;
    auto *pRemove = pane.pDevices->findChild<QPushButton *>(QStringLiteral("btn_Remove"));
    QVERIFY(pRemove->isVisible());
    pane.setUnit(bin ? 207 : 107);
    QCOMPARE(pane.ids(), (QList<uint>{8, 9, 10}));
    QCOMPARE(pane.editable("Didx"), user == QLatin1String("admin") && !bin);
    pane.pView->selectRow(0, GridSelectMode::Replace);
    pane.pView->selectRow(1, GridSelectMode::Add);
    pane.pView->selectRow(2, GridSelectMode::Add);
    ModalAnswerer answerer;
    // Must be in place before the click: a modal box holds up mouseClick until somebody closes it.
    answerer.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(pRemove, Qt::LeftButton);
    QTest::qWait(60);
    // Counts unit 107 in the bin case too. The bin rows carry the same IDs 8, 9 and 10, so a
    // delete aimed at the wrong table would show up here as fewer than 3.
    const int left = scalar("SELECT COUNT(*) FROM Units_Devices WHERE UnitID = 107").toInt();
    if (deleted) {
        QCOMPARE(answerer.texts(), QStringList{"3 device(s) deleted."});
        QCOMPARE(left, 0);
        QCOMPARE(pane.pView->rowCount(), 0);
        // Puts the three devices back under their old IDs, because the data rows that follow
        // expect to find 8, 9 and 10 again.
        QVERIFY(QSqlQuery(db()).exec(QStringLiteral(
            "INSERT INTO Units_Devices (ID, UnitID, Category, Didx, Manufacturer, Model, Serial, Size) VALUES"
            " (8, 107, 'STORAGE', 0, 'wd', 'm2', 's7', '250GB'), (9, 107, 'STORAGE', 0, 'wd', 'm2', 's7', '250GB'),"
            " (10, 107, 'CPU', 0, 'amd', 'r5', '', '')")));
    } else {
        QCOMPARE(answerer.texts(), QStringList{});
        QCOMPARE(left, 3);
    }
    global()->setRecycleBinMode(false);
}

void tst_ZlcDevicesView::picture()
{
    // Stored before the pane exists, so that the label is already visible when the pane opens.
    ZlcSettings::setValue(QStringLiteral("UnitShowPictures"), true);
    Pane pane;
    ZlxQLabel *pLabel = pane.pDevices->pictureLabel();
    QVERIFY(pLabel->isVisible());
    pane.setUnit(103);
    // Unit 103 supplies the image to compare against: it is not null, yet it must differ from the
    // picture of unit 101. ReturnByValue gives a copy that outlives the label's next change.
    const QImage none = pLabel->pixmap(Qt::ReturnByValue).toImage();
    QVERIFY(!none.isNull());
    pane.setUnit(101);
    QCOMPARE(pane.pDevices->modelPictureId(), 1u);
    QPixmap shown = pLabel->pixmap(Qt::ReturnByValue);
    QVERIFY(!shown.isNull());
    QVERIFY(shown.toImage() != none);
    QCOMPARE(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));

    // The picture follows a resize only once the resizing has settled.
    const QSize before = shown.size();
    // Two resizes in quick succession stand for a window being dragged.
    pane.pTab->resize(900, 800);
    pane.pTab->resize(800, 800);
    QTest::qWait(50);
    // After 50 ms the old size must still be there; the next line then polls until it changes. The
    // settling delay of the pane therefore has to stay above 50 ms.
    QCOMPARE(pLabel->pixmap(Qt::ReturnByValue).size(), before);
    QTRY_VERIFY(pLabel->pixmap(Qt::ReturnByValue).size() != before);

    QSize viewerPicture;
    ModalAnswerer answerer;
    // Runs while the viewer is open. It notes the size of the picture and accepts the dialog,
    // which lets the click below return.
    answerer.onEvery<ZlcImgViewerDlg>([&viewerPicture](ZlcImgViewerDlg *pViewer) {
        viewerPicture = pViewer->pictureLabel()->size();
        pViewer->accept();
    });
    QTest::mouseClick(pLabel, Qt::LeftButton);
    // If the viewer never opened, the size would still be the invalid default and the comparison
    // would fail.
    QCOMPARE(viewerPicture, QSize(40, 20));
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in this source file, not in a header.
QTEST_MAIN(tst_ZlcDevicesView)
#include "tst_zlcdevicesview.moc"
