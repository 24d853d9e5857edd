// The custom-fields tab: the tables it creates, the list and the editor with
// its modes, validation, type changes, deleting and moving, the field's own
// transaction, the preview, and a field defined here filled in the entry form.
#include "admin/zlccustfieldsview.h"

#include "admin/zlccustfieldchoicedlg.h"
#include "support/custfieldsfixture.h"
#include "support/modalanswerer.h"
#include "lots/zlccustfieldsdlg.h"
#include "core/zlccustomfield.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// Records the label of every progress dialog that is shown.
class ProgressWatcher : public QObject
{
public:
    // Installed on the application object, the filter sees events on their way to other objects of
    // the main thread, so a dialog created deep inside the view is caught without a pointer to it.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }
    QStringList labels;

protected:
    // The Show event is delivered to the dialog itself, so the cast on the watched object picks
    // out progress dialogs. A dialog that is shown twice is recorded twice.
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::Show)
            if (auto *pProgress = qobject_cast<QProgressDialog *>(pWatched))
                labels << pProgress->labelText();
        // False passes the event on to its receiver. Returning true would swallow it for the whole
        // application.
        return false;
    }
};

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after every test and
// every data row. The fixture brings the database helpers. The view under test is held in a member
// and not in a local variable, so cleanup() can close it even after a failed check has left the
// test early.
class TstZlcCustFieldsView : public QObject, public CustFieldsFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tables_data();
    void tables();
    void widening_data();
    void widening();

    void basics();
    void emptyKindIsIdle();
    void addThenCancel();
    void addThenSave();
    void editThenSave();
    void otherKindsStoreNoProductTypes();
    void validation_data();
    void validation();
    void typeChanges();
    void radioLimit();
    void choiceButtonsNeedStoreIn();
    void deleteField();
    void moveFields();
    void ownConnection();
    void closingDiscardsOpenField();
    void failedSaveKeepsFieldOpen();
    void failedDeleteRollsBack();

    void previewShowsStoredFields();
    void previewInputs();
    void previewRadioButtons();
    void previewFrame();

    void viewToForm();

private:
    std::unique_ptr<ZlcCustFieldsView> openView();
    // Searches all levels below the view by object name and class. A wrong name or a class that
    // does not match gives null, and the warning says which name was asked for. Needs an open
    // view.
    template <class W>
    W *child(const char *pName) const
    {
        W *pWidget = m_pView->findChild<W *>(QLatin1String(pName));
        if (!pWidget)
            qWarning() << "no" << pName;
        return pWidget;
    }
    // The connected slots run before the click returns, and a modal box opened by them blocks
    // inside it. Answers must therefore be queued in the ModalAnswerer before this is called. A
    // disabled button does not react.
    void click(const char *pName) { QTest::mouseClick(child<QPushButton>(pName), Qt::LeftButton); }
    GridTableView *fieldsView() const { return m_pView->findChild<Grid *>(QStringLiteral("grd_Fields"))->tableView(); }
    GridTableView *choicesView() const { return m_pView->findChild<Grid *>(QStringLiteral("grd_Choices"))->tableView(); }
    QStringList listed(int nColumn) const;
    QStringList shownChoices() const;
    void chooseClient(const QString &sCode);
    // Selects by the visible text, so the spelling must match the entry of the combo box exactly.
    void chooseType(const QString &sType) { child<QComboBox>("cmb_FieldTypes")->setCurrentText(sType); }
    void fillField(const QString &sType, const QString &sLabel, const QString &sCategory, int nStoreIn);
    QStringList positions(const QString &sClients);
    QList<QLabel *> previewLabels() const;
    bool hasFocus(QWidget *pWidget) const;

    std::unique_ptr<ZlcCustFieldsView> m_pView;
};

// A skip in initTestCase() skips all tests of the class, so a machine without a database server
// reports a skip and not a row of failures.
void TstZlcCustFieldsView::initTestCase()
{
    if (!openSharedDatabase(this))
        QSKIP("no test database server (run the test through ctest)");
}

void TstZlcCustFieldsView::init()
{
    // tables() moves the shared connection to a database of its own. The next test has to be
    // brought back to the common one, or it would work on tables that were dropped and rebuilt
    // there.
    if (!db().isOpen() || db().databaseName() != m_sDatabase)
        QVERIFY(reopenShared(m_sDatabase));
    // Many tests count the rows of a whole table, so they depend on starting without leftover
    // definitions.
    clearFields();
}

// Closing the view also discards a field that is still open after a failed check, so its
// transaction has ended before the next init() clears the tables.
void TstZlcCustFieldsView::cleanup()
{
    m_pView.reset();
}

// The caller owns the view, which has no parent. It is really shown, because isVisible() on a
// child, as used in previewFrame(), is true only when its ancestors are visible too.
std::unique_ptr<ZlcCustFieldsView> TstZlcCustFieldsView::openView()
{
    auto pView = std::make_unique<ZlcCustFieldsView>(nullptr);
    pView->resize(1400, 900);
    pView->show();
    return pView;
}

// Reads the cells as displayed, row by row from the top. Column 2 holds the label and column 3 the
// name of the type.
QStringList TstZlcCustFieldsView::listed(int nColumn) const
{
    QStringList list;
    GridTableView *pView = fieldsView();
    for (int nRow = 0; nRow < pView->rowCount(); ++nRow)
        list << pView->modelIndex(nRow, nColumn).data().toString();
    return list;
}

// Gives one string per choice as label, value and default flag, for example "Spanish|ES|1". The
// three texts are filled in by one arg() call, so a percent sign in a label is not taken for a
// place marker.
QStringList TstZlcCustFieldsView::shownChoices() const
{
    QStringList list;
    GridTableView *pView = choicesView();
    for (int nRow = 0; nRow < pView->rowCount(); ++nRow)
        list << QStringLiteral("%1|%2|%3")
                    .arg(pView->modelIndex(nRow, 1).data().toString(), pView->modelIndex(nRow, 2).data().toString(),
                         pView->modelIndex(nRow, 3).data().toString());
    return list;
}

// Looks for the code kept as item data, not for the caption. An unknown code gives index -1 and
// fails the comparison. That failure leaves only this helper: the calling test is marked as failed
// but runs on.
void TstZlcCustFieldsView::chooseClient(const QString &sCode)
{
    auto *pClients = child<QComboBox>("cmb_Clients");
    pClients->setCurrentIndex(pClients->findData(sCode));
    QCOMPARE(m_pView->currentClient(), sCode);
}

// The texts are typed key by key, so they pass through whatever the line edits do to input, such
// as upper case for the category. Typing adds to the text that is there, so this is meant for a
// newly opened field. nStoreIn is the index in the combo box, which is also the number stored; 0
// means nothing chosen.
void TstZlcCustFieldsView::fillField(const QString &sType, const QString &sLabel, const QString &sCategory,
                                     int nStoreIn)
{
    chooseType(sType);
    QTest::keyClicks(child<QLineEdit>("lne_FieldLabel"), sLabel);
    QTest::keyClicks(child<QLineEdit>("lne_DeviceCategory"), sCategory);
    child<QComboBox>("cmb_StoreIn")->setCurrentIndex(nStoreIn);
}

// Returns "label:position" pairs such as "First:1". Sorting by label after position keeps the
// result stable even if two fields were to share a position.
QStringList TstZlcCustFieldsView::positions(const QString &sClients)
{
    return column(QStringLiteral("SELECT CONCAT(Label, ':', Position) FROM Clients_Custom WHERE Clients = ? "
                                 "ORDER BY Position, Label"),
                  {sClients});
}

// The search is limited to the preview frame, since the editor around it has labels of its own.
QList<QLabel *> TstZlcCustFieldsView::previewLabels() const
{
    return m_pView->findChild<QFrame *>(QStringLiteral("frm_Fields"))->findChildren<QLabel *>();
}

// Asks the view for its focus widget and not the application, so the answer does not depend on the
// window being active. The ancestor test covers composite widgets such as the grid, where an inner
// widget may hold the focus.
bool TstZlcCustFieldsView::hasFocus(QWidget *pWidget) const
{
    QWidget *pFocus = m_pView->focusWidget();
    return pFocus && (pFocus == pWidget || pWidget->isAncestorOf(pFocus));
}

// ---- tables ---------------------------------------------------------------

void TstZlcCustFieldsView::tables_data()
{
    // The tables in "dropped" are removed before the view opens, and "progress" tells whether the
    // progress dialog is expected. A row is named after the tables that are missing or left, so
    // "only Clients_Custom" drops the other one.
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<bool>("progress");
    QTest::newRow("both missing") << QStringList{"Clients_Custom", "Clients_CustomData"} << true;
    QTest::newRow("only Clients_Custom") << QStringList{"Clients_CustomData"} << true;
    QTest::newRow("complete") << QStringList() << false;
}

void TstZlcCustFieldsView::tables()
{
    QFETCH(QStringList, dropped);
    QFETCH(bool, progress);
    // A separate database is used because the test drops tables that the other tests rely on.
    const QString sName = TestDb::createDatabase(QStringList(), QStringLiteral("_tables"));
    QVERIFY(!sName.isEmpty());
    QVERIFY(reopenShared(sName));
    // Inserted before the drop. Where Clients_Custom survives, this row must still be there after
    // the missing table is created; where it is dropped, the row goes with it and the new table
    // must be empty.
    insertField(QStringLiteral("PCX"), QStringLiteral("Kept"), 1, 1);
    for (const QString &sTable : dropped)
        QVERIFY(exec(QStringLiteral("DROP TABLE %1").arg(sTable)));
    // Packs the whole table into one string, so a single comparison finds any added, removed or
    // changed row. If the table was dropped the value is empty, and it is then not compared.
    const QString sBefore = scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', FieldID, Clients, Label, Type, Position) ORDER BY FieldID) FROM Clients_Custom")).toString();

    {
        // The watcher must exist before the view is built, because the dialog comes and goes
        // during the opening. One label is expected whether one or two tables are missing.
        ProgressWatcher watcher;
        m_pView = openView();
        QCOMPARE(watcher.labels, progress ? QStringList{"Please wait, checking tables..."} : QStringList());
    }
    // Describes a column as name, type, nullable, default, extra and key. CONCAT_WS leaves out
    // NULL arguments, so a column without a default gets '-' to keep the parts in place.
    // "Length|int(4)|NO|0||" thus means default 0, no extra and no key.
    const QString sColumns = QStringLiteral(
        "SELECT CONCAT_WS('|', COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, '-'), EXTRA, "
        "COLUMN_KEY) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY "
        "ORDINAL_POSITION");
    if (dropped.contains(QLatin1String("Clients_Custom"))) {
        // The display widths, as in int(4), are part of the expected text, so the server must
        // report them.
        QCOMPARE(column(sColumns, {sName, QStringLiteral("Clients_Custom")}),
                 (QStringList{"FieldID|int(11)|NO|-|auto_increment|PRI", "Clients|varchar(30)|NO|-||",
                              "Label|varchar(30)|NO|-||",  "Type|int(1)|NO|-||", "Position|int(4)|NO|-||",
                              "Length|int(4)|NO|0||",      "Mandatory|int(1)|NO|0||", "Category|varchar(30)|NO|-||",
                              "StoreIn|int(1)|NO|-||",     "Laptop|int(1)|NO|1||", "Desktop|int(1)|NO|1||",
                              "AllInOne|int(1)|NO|1||",    "Workstation|int(1)|NO|1||", "TabletPC|int(1)|NO|1||",
                              "Server|int(1)|NO|1||"}));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Custom")).toInt(), 0);
    } else {
        // The definitions that were there are kept.
        QCOMPARE(positions(QStringLiteral("PCX")), QStringList{QStringLiteral("Kept:1")});
    }
    if (dropped.contains(QLatin1String("Clients_CustomData")))
        QCOMPARE(column(sColumns, {sName, QStringLiteral("Clients_CustomData")}),
                 (QStringList{"ID|int(4)|NO|-|auto_increment|PRI", "FieldID|int(11)|NO|-||",
                              "VLabel|varchar(30)|NO|-||", "Value|varchar(60)|NO|-||", "Def|int(1)|NO|0||"}));
    // The engine matters because adding, cancelling and deleting rely on transactions. In a table
    // without them a rollback would leave the changes behind.
    for (const QString &sTable : dropped)
        QCOMPARE(scalar(QStringLiteral("SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND "
                                       "TABLE_NAME = ?"),
                        {sName, sTable})
                     .toString(),
                 QStringLiteral("InnoDB"));

    // A second opening finds both and changes nothing.
    const QString sAfter = scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', FieldID, Clients, Label, Type, Position) ORDER BY FieldID) FROM Clients_Custom")).toString();
    // The strings can be compared only where the table was there from the start. Otherwise the one
    // taken before is empty.
    if (!dropped.contains(QLatin1String("Clients_Custom")))
        QCOMPARE(sAfter, sBefore);
    // The first view is closed before the new watcher starts, so whatever is recorded from here on
    // belongs to the second opening.
    m_pView.reset();
    ProgressWatcher watcher;
    m_pView = openView();
    QVERIFY(watcher.labels.isEmpty());
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', FieldID, Clients, Label, Type, Position) ORDER BY FieldID) FROM Clients_Custom")).toString(), sAfter);
}

// "before" is the stored client list of the CustomFields parameter and "after" what it must be
// once the view has opened. Of these values only the exact "PCX" is widened. A list that already
// names HWX, one for another client and "pcx," stay as they are.
void TstZlcCustFieldsView::widening_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("PCX") << "PCX" << "PCX,HWX,MBX";
    QTest::newRow("already wide") << "PCX,HWX" << "PCX,HWX";
    QTest::newRow("other") << "MBX" << "MBX";
    QTest::newRow("lower case") << "pcx," << "pcx,";
}

void TstZlcCustFieldsView::widening()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    // Any existing row is removed first, so that the one inserted next is the only one and the
    // query below has a single result.
    QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Params WHERE Name = 'CustomFields'")));
    QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data, Clients) VALUES ('CustomFields', 1, "
                                "'1', ?)"),
                 {before}));
    ModalAnswerer script;
    // The first opening may widen the list and the second must leave the result alone:
    // "PCX,HWX,MBX" may not grow again.
    for (int nOpening = 0; nOpening < 2; ++nOpening) {
        m_pView = openView();
        QCOMPARE(scalar(QStringLiteral("SELECT Clients FROM Clients_Params WHERE Name = 'CustomFields'")).toString(),
                 after);
        m_pView.reset();
    }
    // The change is made silently. No answer was queued, and no box may have been recorded.
    QVERIFY(script.boxes.isEmpty());
}

// ---- the list and the editor ----------------------------------------------

void TstZlcCustFieldsView::basics()
{
    // The fields are inserted out of order, with positions 3, 1 and 2, so the order in the list
    // must come from Position and not from FieldID. The third argument is the type: 1 text edit, 2
    // combo box, 3 checkbox, 4 radio buttons.
    insertField(QStringLiteral("PCX"), QStringLiteral("Third"), 4, 3);
    insertField(QStringLiteral("PCX"), QStringLiteral("First"), 3, 1);
    insertField(QStringLiteral("PCX"), QStringLiteral("Second"), 1, 2);
    insertField(QStringLiteral("MBX"), QStringLiteral("Mobile"), 2, 1);
    m_pView = openView();
    QCOMPARE(m_pView->windowTitle(), QStringLiteral("Custom fields"));
    auto *pClients = child<QComboBox>("cmb_Clients");
    QStringList captions;
    for (int nIndex = 0; nIndex < pClients->count(); ++nIndex)
        captions << pClients->itemText(nIndex);
    QCOMPARE(captions, (QStringList{"PC Vettor", "Mobile Vettor", "HW Vettor Monitors", "HW Vettor Printers",
                                    "HW Vettor Detached Devices"}));
    QCOMPARE(listed(2), (QStringList{"First", "Second", "Third"}));
    QCOMPARE(listed(3), (QStringList{"Checbox", "Text edit", "Radio buttons"}));
    // Equal minimum, maximum and current width mean that the user can't resize this column.
    GridTableColumn *pPosition = fieldsView()->columnByName(QStringLiteral("Position"));
    QCOMPARE(pPosition->width(), 80);
    QCOMPARE(pPosition->minWidth(), 80);
    QCOMPARE(pPosition->maxWidth(), 80);
    // The id stays in the model and is merely hidden from the user.
    QVERIFY(!fieldsView()->columnByName(QStringLiteral("FieldID"))->isVisible());
    // With at least one field the first row is focused on opening, and the editor shows that field
    // read-only.
    QCOMPARE(m_pView->mode(), int(ZlcCustFieldsView::Viewing));
    QCOMPARE(child<QLineEdit>("lne_FieldLabel")->text(), QStringLiteral("First"));
    QCOMPARE(child<QComboBox>("cmb_FieldTypes")->currentText(), QStringLiteral("Checkbox"));
    // isHidden() reports whether the widget itself was hidden, whatever the state of its parents.
    // The product types belong to PCX and must disappear for MBX below.
    QVERIFY(!child<QLabel>("lblProdTypes")->isHidden());

    chooseClient(QStringLiteral("MBX"));
    QCOMPARE(listed(2), QStringList{QStringLiteral("Mobile")});
    QVERIFY(child<QLabel>("lblProdTypes")->isHidden());
    QVERIFY(child<QFrame>("frm_EnableProdTypes")->isHidden());
}

// The view opens on PCX, and the only field belongs to MBX. The list must therefore stay empty
// although the table is not.
void TstZlcCustFieldsView::emptyKindIsIdle()
{
    insertField(QStringLiteral("MBX"), QStringLiteral("Mobile"), 2, 1);
    m_pView = openView();
    QCOMPARE(m_pView->mode(), int(ZlcCustFieldsView::Idle));
    // Id 0 stands for no field.
    QCOMPARE(m_pView->currentFieldId(), 0u);
    QCOMPARE(fieldsView()->rowCount(), 0);
    QVERIFY(previewLabels().isEmpty());
    // The loop checks both directions: the two names here must be enabled and all others in it
    // disabled. The widget name is the failure message, which tells the cases apart.
    const QStringList enabled{"cmb_Clients", "btn_NewField"};
    for (const char *pName : {"cmb_Clients", "btn_NewField", "btn_EditField", "btn_DelField", "btn_FieldUp",
                              "btn_FieldDown", "btn_NewChoice", "btn_EditChoice", "btn_DelChoice", "btn_Save",
                              "btn_Cancel", "cmb_FieldTypes", "sbx_FieldLength", "lne_FieldLabel",
                              "lne_DeviceCategory", "cmb_StoreIn", "cbx_Mandatory", "cbx_SelUnselAll",
                              "cbx_EnblLaptop"}) {
        QWidget *pWidget = child<QWidget>(pName);
        QVERIFY2(pWidget->isEnabled() == enabled.contains(QLatin1String(pName)), pName);
    }
    // Even when idle, the position label shows where the next field would go, and without fields
    // that is 1.
    QCOMPARE(child<QLabel>("lbl_PositionVal")->text(), QStringLiteral("1"));
}

void TstZlcCustFieldsView::addThenCancel()
{
    const quint32 nFirst = insertField(QStringLiteral("PCX"), QStringLiteral("First"), 1, 1);
    insertField(QStringLiteral("PCX"), QStringLiteral("Second"), 1, 2);
    m_pView = openView();
    // The second row is focused on purpose. After Cancel the first field is current, which shows
    // that the view returns to the top and not to the earlier row.
    fieldsView()->setFocusedRow(1);
    click("btn_NewField");
    QCOMPARE(m_pView->mode(), int(ZlcCustFieldsView::Adding));
    // Two fields exist, so the new one gets position 2 + 1 = 3.
    QCOMPARE(child<QLabel>("lbl_PositionVal")->text(), QStringLiteral("3"));
    // While a field is open neither the kind nor the row can be changed, so the editor can't lose
    // the field it is working on.
    QVERIFY(!child<QComboBox>("cmb_Clients")->isEnabled());
    QVERIFY(!fieldsView()->grid()->isEnabled());
    fillField(QStringLiteral("Text edit"), QStringLiteral("Draft"), QStringLiteral("DRAFT"), 2);
    click("btn_Cancel");
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Custom")).toInt(), 2);
    QCOMPARE(m_pView->mode(), int(ZlcCustFieldsView::Viewing));
    QCOMPARE(m_pView->currentFieldId(), nFirst);
    QCOMPARE(child<QLineEdit>("lne_FieldLabel")->text(), QStringLiteral("First"));

    // Without fields the editor goes back to idle.
    clearFields();
    // The new view is built before the assignment destroys the old one, so for a moment both
    // exist. The old one has no open field by then.
    m_pView = openView();
    click("btn_NewField");
    click("btn_Cancel");
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Custom")).toInt(), 0);
    QCOMPARE(m_pView->mode(), int(ZlcCustFieldsView::Idle));
}

void TstZlcCustFieldsView::addThenSave()
{
    insertField(QStringLiteral("PCX"), QStringLiteral("First"), 1, 1);
    insertField(QStringLiteral("PCX"), QStringLiteral("Second"), 1, 2);
    m_pView = openView();
    click("btn_NewField");
    // The label is typed with spaces around it, and the stored "Owner" shows that they are removed
    // on saving. The category is checked before Save because it turns to upper case while it is
    // typed.
    fillField(QStringLiteral("Text edit"), QStringLiteral("  Owner  "), QStringLiteral("owner"), 6);
    QCOMPARE(child<QLineEdit>("lne_DeviceCategory")->text(), QStringLiteral("OWNER"));
    child<QSpinBox>("sbx_FieldLength")->setValue(25);
    child<QCheckBox>("cbx_Mandatory")->setChecked(true);
    child<QCheckBox>("cbx_EnblServer")->setChecked(false);
    click("btn_Save");
    QCOMPARE(positions(QStringLiteral("PCX")), (QStringList{"First:1", "Second:2", "Owner:3"}));
    // The expected string reads as type 1, length 25, mandatory, category OWNER, store-in 6, then
    // five product types on and Server off.
    QCOMPARE(column(QStringLiteral("SELECT CONCAT_WS(',', Type, Length, Mandatory, Category, StoreIn, Laptop, "
                                   "Desktop, AllInOne, Workstation, TabletPC, Server) FROM Clients_Custom WHERE "
                                   "Label = 'Owner'")),
             QStringList{QStringLiteral("1,25,1,OWNER,6,1,1,1,1,1,0")});
    const quint32 nNew = scalar(QStringLiteral("SELECT FieldID FROM Clients_Custom WHERE Label = 'Owner'")).toUInt();
    QCOMPARE(m_pView->mode(), int(ZlcCustFieldsView::Viewing));
    // After adding, the new field becomes the current one. It is the third, so its row counted
    // from zero is 2.
    QCOMPARE(m_pView->currentFieldId(), nNew);
    QCOMPARE(fieldsView()->focusedRow(), 2);
    QCOMPARE(listed(2), (QStringList{"First", "Second", "Owner"}));
}

void TstZlcCustFieldsView::editThenSave()
{
    const quint32 nFirst = insertField(QStringLiteral("PCX"), QStringLiteral("First"), 1, 1);
    const quint32 nSecond = insertField(QStringLiteral("PCX"), QStringLiteral("Second"), 1, 2);
    m_pView = openView();
    fieldsView()->setFocusedRow(1);
    QCOMPARE(m_pView->currentFieldId(), nSecond);
    click("btn_EditField");
    QCOMPARE(m_pView->mode(), int(ZlcCustFieldsView::Editing));
    // setText() replaces the old label, where typed keys would be added to it.
    child<QLineEdit>("lne_FieldLabel")->setText(QStringLiteral("Renamed"));
    click("btn_Save");
    QCOMPARE(positions(QStringLiteral("PCX")), (QStringList{"First:1", "Renamed:2"}));
    QCOMPARE(listed(2), (QStringList{"First", "Renamed"}));
    // Unlike after adding, saving an edited field returns to the first row, although the second
    // was edited.
    QCOMPARE(m_pView->currentFieldId(), nFirst);
    QCOMPARE(m_pView->mode(), int(ZlcCustFieldsView::Viewing));
}

void TstZlcCustFieldsView::otherKindsStoreNoProductTypes()
{
    m_pView = openView();
    chooseClient(QStringLiteral("HWX-MON"));
    click("btn_NewField");
    fillField(QStringLiteral("Text edit"), QStringLiteral("Stand"), QStringLiteral("STAND"), 6);
    // The hidden boxes show what a new field starts with: all on.
    QVERIFY(child<QCheckBox>("cbx_EnblLaptop")->isChecked());
    click("btn_Save");
    // All six product types are stored as 0 although the hidden boxes are checked, since they
    // apply to PCX only. The position is 1 because it is counted within the kind.
    QCOMPARE(column(QStringLiteral("SELECT CONCAT_WS(',', Clients, Position, Laptop, Desktop, AllInOne, "
                                   "Workstation, TabletPC, Server) FROM Clients_Custom")),
             QStringList{QStringLiteral("HWX-MON,1,0,0,0,0,0,0")});
}

// Each case opens a field, fills it in and saves: the first failing check
// names its message and where the focus goes.
void TstZlcCustFieldsView::validation_data()
{
    // Where "edit" is set, the type, label, category and store-in columns are not used; the stored
    // field supplies them.
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("edit"); // a stored field to edit, else a new one
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("storeIn");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("focus");

    // Everything is empty here, yet only the type is reported: the type is checked first and the
    // first failure ends the checks. The later rows fill in what comes earlier, so that each one
    // reaches its own check.
    QTest::newRow("no type") << "PCX" << "" << "" << "" << "" << 0 << "Please choose a field type."
                             << "cmb_FieldTypes";
    // Spaces alone count as an empty label, and the next row asks the same of the category.
    QTest::newRow("label of spaces") << "PCX" << "" << "Text edit" << "   " << "CAT" << 1
                                     << "Please choose a label for the field." << "lne_FieldLabel";
    QTest::newRow("no category") << "PCX" << "" << "Text edit" << "Label" << "  " << 1
                                 << "Please choose a device category." << "lne_DeviceCategory";
    // None of the fields that validation() inserts has this category, so the refusal can't come
    // from the table of custom fields.
    QTest::newRow("reserved category") << "PCX" << "" << "Text edit" << "Label" << "BATTERY" << 1
                                       << "This device category already exists.\nPlease choose another."
                                       << "lne_DeviceCategory";
    // LAYOUT is taken by the stored Layout field of PCX.
    QTest::newRow("category of another field") << "PCX" << "" << "Text edit" << "Label" << "LAYOUT" << 1
                                               << "This device category already exists.\nPlease choose another."
                                               << "lne_DeviceCategory";
    // A category must be unique within its kind only, so MBX may use the one that PCX already has.
    QTest::newRow("same category, another kind") << "MBX" << "" << "Text edit" << "Label" << "LAYOUT" << 1 << ""
                                                 << "";
    // The field's own category must not count as taken, or no stored field could be saved again.
    QTest::newRow("own category when editing") << "PCX" << "Layout" << "Combobox" << "" << "" << 2 << "" << "";
    QTest::newRow("no store-in") << "PCX" << "" << "Text edit" << "Label" << "NEWCAT" << 0
                                 << "Please choose a store-value-in field." << "cmb_StoreIn";
    QTest::newRow("combobox without choices") << "PCX" << "" << "Combobox" << "Label" << "NEWCAT" << 2
                                              << "Please add at least one choice value for the combobox."
                                              << "grd_Choices";
    // The stored Radio field has a single choice, one less than the minimum.
    QTest::newRow("radio buttons with one choice")
        << "PCX" << "Radio" << "Radio buttons" << "" << "" << 2
        << "Please add at least two choice values for the radiobuttons." << "grd_Choices";
}

void TstZlcCustFieldsView::validation()
{
    QFETCH(QString, client);
    QFETCH(QString, edit);
    QFETCH(QString, type);
    QFETCH(QString, label);
    QFETCH(QString, category);
    QFETCH(int, storeIn);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // Layout is at position 1 and Radio at position 2, which gives rows 0 and 1 in the list; the
    // row choice further down depends on this. The arguments after the position are length,
    // mandatory, category and store-in.
    const quint32 nLayout = insertField(QStringLiteral("PCX"), QStringLiteral("Layout"), 2, 1, 10, false,
                                        QStringLiteral("LAYOUT"), 2);
    insertChoice(nLayout, QStringLiteral("Spanish"), QStringLiteral("ES"));
    const quint32 nRadio = insertField(QStringLiteral("PCX"), QStringLiteral("Radio"), 4, 2, 10, false,
                                       QStringLiteral("RADIO"), 2);
    insertChoice(nRadio, QStringLiteral("Only"), QStringLiteral("1"));
    m_pView = openView();
    chooseClient(client);
    if (edit.isEmpty()) {
        click("btn_NewField");
        fillField(type, label, category, storeIn);
    } else {
        fieldsView()->setFocusedRow(edit == QLatin1String("Layout") ? 0 : 1);
        click("btn_EditField");
    }
    // Counted once the field is open, just before Save. Rows of type 0 are left out here and in
    // the later count, so the difference comes from a field saved with a real type.
    const int nFieldsBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Custom WHERE Type <> 0")).toInt();
    ModalAnswerer script;
    // An answer is queued only if a message is expected. Without one the script is finished at
    // once.
    if (!message.isEmpty())
        script.thenAnswer();
    click("btn_Save");
    // Keeps processing events until the queued answer has been used or the time runs out.
    QTRY_VERIFY(script.finished());
    if (message.isEmpty()) {
        QVERIFY(script.boxes.isEmpty());
        QCOMPARE(m_pView->mode(), int(ZlcCustFieldsView::Viewing));
        if (edit.isEmpty())
            QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Custom WHERE Type <> 0")).toInt(),
                     nFieldsBefore + 1);
        return;
    }
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.first().title, QStringLiteral("Stalwen Manager"));
    QCOMPARE(script.boxes.first().text, message);
    // A refused save must leave the field open, so that the user can correct it.
    QVERIFY(m_pView->mode() == ZlcCustFieldsView::Adding || m_pView->mode() == ZlcCustFieldsView::Editing);
    // On failure the message names the widget that has the focus instead.
    QVERIFY2(hasFocus(child<QWidget>(focus.toLatin1().constData())),
             qPrintable(m_pView->focusWidget() ? m_pView->focusWidget()->objectName() : QStringLiteral("none")));
    click("btn_Cancel");
}

void TstZlcCustFieldsView::typeChanges()
{
    const quint32 nCombo = insertField(QStringLiteral("PCX"), QStringLiteral("Layout"), 2, 1, 10, false,
                                       QStringLiteral("LAYOUT"), 2);
    insertChoice(nCombo, QStringLiteral("Spanish"), QStringLiteral("ES"), 1);
    insertChoice(nCombo, QStringLiteral("US"), QStringLiteral("US"));
    m_pView = openView();
    QCOMPARE(shownChoices(), (QStringList{"Spanish|ES|1", "US|US|0"}));

    click("btn_NewField");
    fillField(QStringLiteral("Checkbox"), QStringLiteral("Boxed"), QStringLiteral("BOXED"), 6);
    // Choosing the checkbox type creates its two choices by itself, with the unchecked one as
    // default.
    QCOMPARE(shownChoices(), (QStringList{"(Unchecked)|0|1", "(Checked)|1|0"}));
    QVERIFY(choicesView()->columnByName(QStringLiteral("Def"))->editorKind() == GridEditorKind::CheckBox);
    QCOMPARE(choicesView()->columnByName(QStringLiteral("Def"))->caption(), QStringLiteral("Default"));
    // The choices made for the checkbox don't fit a combo box, so the change of type removes them.
    chooseType(QStringLiteral("Combobox"));
    QVERIFY(shownChoices().isEmpty());
    click("btn_Cancel");
    // The two rows are the stored choices of Layout; nothing from the cancelled field remains.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_CustomData")).toInt(), 2);

    // Combobox to text edit takes every choice; Cancel brings them back.
    click("btn_EditField");
    chooseType(QStringLiteral("Text edit"));
    QVERIFY(shownChoices().isEmpty());
    // A text edit has no choices, so none can be added.
    QVERIFY(!child<QPushButton>("btn_NewChoice")->isEnabled());
    chooseType(QStringLiteral("Checkbox"));
    QCOMPARE(shownChoices(), (QStringList{"(Unchecked)|0|1", "(Checked)|1|0"}));
    click("btn_Cancel");
    QCOMPARE(shownChoices(), (QStringList{"Spanish|ES|1", "US|US|0"}));
    // Reads the table as well as the grid: the choices must be back in the database and not just
    // on the screen.
    QCOMPARE(column(QStringLiteral("SELECT VLabel FROM Clients_CustomData ORDER BY ID")),
             (QStringList{"Spanish", "US"}));
}

void TstZlcCustFieldsView::radioLimit()
{
    const quint32 nRadio = insertField(QStringLiteral("PCX"), QStringLiteral("Radio"), 4, 1, 10, false,
                                       QStringLiteral("RADIO"), 2);
    // Eight choices are exactly the maximum, so the next one must be refused.
    for (int nChoice = 1; nChoice <= 8; ++nChoice)
        insertChoice(nRadio, QStringLiteral("R%1").arg(nChoice), QString::number(nChoice));
    m_pView = openView();
    click("btn_EditField");
    ModalAnswerer script;
    script.thenAnswer();
    click("btn_NewChoice");
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.first().text,
             QStringLiteral("Radio buttons are limited to a maximum of 8 options. Please use a Combobox instead."));

    // A combo box takes a ninth through the dialog, inside the field's transaction.
    chooseType(QStringLiteral("Combobox"));
    // Runs while the dialog is open, and its click on Save is what closes it. A failed comparison
    // in here leaves only the lambda, not the test.
    script.then<ZlcCustFieldChoiceDlg>([](ZlcCustFieldChoiceDlg *pDlg) {
        QCOMPARE(pDlg->windowTitle(), QStringLiteral("Add custom field choice"));
        QTest::keyClicks(pDlg->findChild<QLineEdit *>(QStringLiteral("lne_Label")), QStringLiteral("R9"));
        QTest::keyClicks(pDlg->findChild<QLineEdit *>(QStringLiteral("lne_Value")), QStringLiteral("9"));
        QTest::mouseClick(pDlg->findChild<QPushButton *>(QStringLiteral("btn_Save")), Qt::LeftButton);
    });
    click("btn_NewChoice");
    QTRY_VERIFY(script.finished());
    // The grid shows nine choices from the field's transaction, while the shared connection still
    // sees eight until Save commits.
    QCOMPARE(choicesView()->rowCount(), 9);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_CustomData")).toInt(), 8);
    click("btn_Save");
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_CustomData")).toInt(), 9);
    // Clients_Custom has a single row here, so no condition is needed. Type 2 is the combo box.
    QCOMPARE(scalar(QStringLiteral("SELECT Type FROM Clients_Custom")).toInt(), 2);
}

void TstZlcCustFieldsView::choiceButtonsNeedStoreIn()
{
    const quint32 nCombo = insertField(QStringLiteral("PCX"), QStringLiteral("Layout"), 2, 1);
    insertChoice(nCombo, QStringLiteral("Spanish"), QStringLiteral("ES"));
    m_pView = openView();
    click("btn_NewField");
    // Index 0 leaves the store-in column unchosen, which is what the choice buttons must object
    // to.
    fillField(QStringLiteral("Combobox"), QStringLiteral("Label"), QStringLiteral("CAT"), 0);
    ModalAnswerer script;
    script.thenAnswer();
    click("btn_NewChoice");
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.first().text, QStringLiteral("Please choose a 'Store value in' destination column first."));
    QVERIFY(hasFocus(child<QComboBox>("cmb_StoreIn")));
    click("btn_Cancel");

    click("btn_EditField");
    // The stored field is treated the same way: taking the column away in the editor is enough to
    // block editing a choice.
    child<QComboBox>("cmb_StoreIn")->setCurrentIndex(0);
    script.thenAnswer();
    click("btn_EditChoice");
    QTRY_VERIFY(script.finished());
    // The script keeps the boxes of the whole test, so the newest is the last and not the first.
    QCOMPARE(script.boxes.last().text, QStringLiteral("Please choose a 'Store value in' destination column first."));
    click("btn_Cancel");
}

void TstZlcCustFieldsView::deleteField()
{
    QList<quint32> ids;
    // The positions follow from the size of the list before each insert and run from 1 to 4.
    for (const char *pLabel : {"A", "B", "C", "D"})
        ids << insertField(QStringLiteral("PCX"), QLatin1String(pLabel), 2, ids.size() + 1);
    for (quint32 nId : ids)
        insertChoice(nId, QStringLiteral("x"), QStringLiteral("1"));
    // This field of another kind sits behind the position that gets free. It must stay at 3, which
    // shows that closing the gap affects PCX only.
    insertField(QStringLiteral("MBX"), QStringLiteral("M"), 1, 3);
    m_pView = openView();
    fieldsView()->setFocusedRow(1);
    ModalAnswerer script;
    script.thenAnswer(QMessageBox::No);
    click("btn_DelField");
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.first().text, QStringLiteral("Delete this field, are you sure?"));
    QCOMPARE(positions(QStringLiteral("PCX")).size(), 4);

    script.thenAnswer(QMessageBox::Yes);
    click("btn_DelField");
    QTRY_VERIFY(script.finished());
    // B had position 2, so C moves from 3 to 2 and D from 4 to 3.
    QCOMPARE(positions(QStringLiteral("PCX")), (QStringList{"A:1", "C:2", "D:3"}));
    QCOMPARE(positions(QStringLiteral("MBX")), QStringList{QStringLiteral("M:3")});
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_CustomData WHERE FieldID = ?"), {ids[1]}).toInt(), 0);
    // Each of the four fields had one choice, and just the one of B is gone.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_CustomData")).toInt(), 3);
    QCOMPARE(listed(2), (QStringList{"A", "C", "D"}));
    QCOMPARE(m_pView->currentFieldId(), ids[0]);
}

void TstZlcCustFieldsView::moveFields()
{
    QList<quint32> ids;
    for (const char *pLabel : {"A", "B", "C"})
        ids << insertField(QStringLiteral("PCX"), QLatin1String(pLabel), 1, ids.size() + 1);
    m_pView = openView();
    // The first row is focused after opening, and it has nothing above it.
    QVERIFY(!child<QPushButton>("btn_FieldUp")->isEnabled());
    QVERIFY(child<QPushButton>("btn_FieldDown")->isEnabled());
    // A and B swap their positions. The focus moves along with A, so further clicks go on moving
    // the same field.
    click("btn_FieldDown");
    QCOMPARE(positions(QStringLiteral("PCX")), (QStringList{"B:1", "A:2", "C:3"}));
    QCOMPARE(fieldsView()->focusedRow(), 1);
    QCOMPARE(m_pView->currentFieldId(), ids[0]);
    click("btn_FieldDown");
    QCOMPARE(positions(QStringLiteral("PCX")), (QStringList{"B:1", "C:2", "A:3"}));
    // A is now last, so it can only go up.
    QVERIFY(!child<QPushButton>("btn_FieldDown")->isEnabled());
    QVERIFY(child<QPushButton>("btn_FieldUp")->isEnabled());
    click("btn_FieldUp");
    QCOMPARE(positions(QStringLiteral("PCX")), (QStringList{"B:1", "A:2", "C:3"}));
    QCOMPARE(listed(2), (QStringList{"B", "A", "C"}));
    QCOMPARE(m_pView->currentFieldId(), ids[0]);
    // Moving is blocked while a field is open.
    click("btn_EditField");
    QVERIFY(!child<QPushButton>("btn_FieldUp")->isEnabled());
    QVERIFY(!child<QPushButton>("btn_FieldDown")->isEnabled());
    click("btn_Cancel");
}

// ---- the field's own connection -------------------------------------------

void TstZlcCustFieldsView::ownConnection()
{
    m_pView = openView();
    click("btn_NewField");
    // The checkbox type makes two choices at once, so the open field has rows waiting in its own
    // transaction.
    fillField(QStringLiteral("Checkbox"), QStringLiteral("Boxed"), QStringLiteral("BOXED"), 6);
    // Another tab writes on the shared connection while the field is open.
    QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data, Clients) VALUES ('OtherTab', 0, "
                                "'x', 'PCX')")));
    // The shared connection must not see those rows before they are committed.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_CustomData")).toInt(), 0);
    // Cancel rolls back the field's work. If the view shared its connection with the other tab,
    // that tab's row could be lost with it.
    click("btn_Cancel");
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Params WHERE Name = 'OtherTab'")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Custom")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_CustomData")).toInt(), 0);
    // Leaves no row of this test behind in the parameters table.
    exec(QStringLiteral("DELETE FROM Clients_Params WHERE Name = 'OtherTab'"));
}

void TstZlcCustFieldsView::closingDiscardsOpenField()
{
    const quint32 nId = insertField(QStringLiteral("PCX"), QStringLiteral("Layout"), 2, 1, 10, false,
                                    QStringLiteral("LAYOUT"), 2);
    insertChoice(nId, QStringLiteral("Spanish"), QStringLiteral("ES"));
    m_pView = openView();
    click("btn_EditField");
    // Takes the stored choice away inside the field's transaction, so there is something to undo
    // when the view closes.
    chooseType(QStringLiteral("Text edit"));
    // The other tab has a transaction of its own open, with a change not yet committed, when the
    // view is destroyed. Closing may neither commit nor roll back that one.
    QVERIFY(db().transaction());
    QVERIFY(exec(QStringLiteral("UPDATE Clients_Params SET Data = 'other tab' WHERE Name = 'CustomFields'")));
    m_pView.reset();
    QVERIFY(db().commit());
    // The choice removed in the editor is back, and the type is still that of a combo box.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_CustomData")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT Type FROM Clients_Custom")).toInt(), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT Data FROM Clients_Params WHERE Name = 'CustomFields'")).toString(),
             QStringLiteral("other tab"));
}

void TstZlcCustFieldsView::failedSaveKeepsFieldOpen()
{
    m_pView = openView();
    click("btn_NewField");
    fillField(QStringLiteral("Text edit"), QStringLiteral("Owner"), QStringLiteral("OWNER"), 6);
    // The field's connection is lost under it: the newest one of this database.
    const QVariant id = scalar(QStringLiteral("SELECT MAX(ID) FROM information_schema.PROCESSLIST WHERE DB = ? AND "
                                              "ID <> CONNECTION_ID()"),
                               {m_sDatabase});
    QVERIFY(id.isValid());
    QVERIFY(exec(QStringLiteral("KILL CONNECTION %1").arg(id.toULongLong())));
    ModalAnswerer script;
    script.thenAnswer();
    click("btn_Save");
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.size(), 1);
    // The text comes from the failure itself, so the test asks just that there is one.
    QVERIFY(!script.boxes.first().text.isEmpty());
    // The editor keeps what was typed and stays in the same mode, so the user can still decide
    // what to do with it.
    QCOMPARE(m_pView->mode(), int(ZlcCustFieldsView::Adding));
    QVERIFY(child<QPushButton>("btn_Save")->isEnabled());
    // The server rolls back the work of a killed connection, so no half-saved row remains.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Custom")).toInt(), 0);
    // Cancel must also work when the connection to roll back is already gone.
    click("btn_Cancel");
    QCOMPARE(m_pView->mode(), int(ZlcCustFieldsView::Idle));

    // The next field opens a new connection of its own and is saved.
    click("btn_NewField");
    fillField(QStringLiteral("Text edit"), QStringLiteral("Owner"), QStringLiteral("OWNER"), 6);
    click("btn_Save");
    QCOMPARE(positions(QStringLiteral("PCX")), QStringList{QStringLiteral("Owner:1")});
}

void TstZlcCustFieldsView::failedDeleteRollsBack()
{
    insertField(QStringLiteral("PCX"), QStringLiteral("A"), 1, 1);
    insertField(QStringLiteral("PCX"), QStringLiteral("B"), 1, 2);
    m_pView = openView();
    // With the table of choices renamed, deleting the field's choices fails and the whole deletion
    // must be given up.
    QVERIFY(exec(QStringLiteral("RENAME TABLE Clients_CustomData TO Clients_CustomData_away")));
    ModalAnswerer script;
    // Two boxes are expected in this order: the question whether to delete, then the error.
    script.thenAnswer(QMessageBox::Yes);
    script.thenAnswer();
    click("btn_DelField");
    QTRY_VERIFY(script.finished());
    // Renamed back before the remaining checks, since a failure there would leave the test and
    // later tests need the table.
    QVERIFY(exec(QStringLiteral("RENAME TABLE Clients_CustomData_away TO Clients_CustomData")));
    QCOMPARE(script.boxes.size(), 2);
    QVERIFY2(script.boxes.last().text.contains(QLatin1String("Clients_CustomData")), qPrintable(script.boxes.last().text));
    // Both fields and their positions are unchanged, so nothing of the failed deletion was kept.
    QCOMPARE(positions(QStringLiteral("PCX")), (QStringList{"A:1", "B:2"}));
}

// ---- the preview ----------------------------------------------------------

void TstZlcCustFieldsView::previewShowsStoredFields()
{
    m_pView = openView();
    QVERIFY(previewLabels().isEmpty());
    // Without any field the label width falls back to 20.
    QCOMPARE(m_pView->previewLabelWidth(), 20);
    m_pView.reset();

    insertField(QStringLiteral("PCX"), QStringLiteral("Ten chars!"), 1, 1, 25);
    insertField(QStringLiteral("PCX"), QStringLiteral("Short"), 1, 2);
    // Type 0 is a blank row. It gets neither a label nor an input, so two of each are expected
    // although PCX has three fields.
    insertField(QStringLiteral("PCX"), QStringLiteral("Blank row"), 0, 3);
    // This label is longer than those of PCX, but the width is worked out per kind and must not be
    // affected by it.
    insertField(QStringLiteral("MBX"), QStringLiteral("A longer label of MBX"), 1, 1);
    m_pView = openView();
    QCOMPARE(m_pView->previewLabelWidth(), 70);
    QStringList texts;
    const QList<QLabel *> labels = previewLabels();
    for (const QLabel *pLabel : labels) {
        texts << pLabel->text();
        // The kind's width, or wider where the font needs it; one width for all.
        QVERIFY(pLabel->width() >= 70 && pLabel->height() >= 23);
        QVERIFY(pLabel->width() >= pLabel->sizeHint().width());
        QVERIFY(pLabel->height() >= pLabel->sizeHint().height());
        QCOMPARE(pLabel->size(), labels.first()->size());
    }
    QCOMPARE(texts, (QStringList{"Ten chars!", "Short"}));
    const QList<QLineEdit *> edits =
        m_pView->findChild<QFrame *>(QStringLiteral("frm_Fields"))->findChildren<QLineEdit *>();
    QCOMPARE(edits.size(), 2);
    // A length of 25 gives a width of 200, and in previewInputs() a length of 15 gives 120: 8
    // pixels for each character.
    QCOMPARE(edits[0]->size(), QSize(200, 23));
    QCOMPARE(edits[0]->maxLength(), 25);
    // Thirty characters are typed and the input stops at 25, so the length of the field is a real
    // limit in the preview too.
    QTest::keyClicks(edits[0], QString(30, QLatin1Char('x')));
    QCOMPARE(edits[0]->text().size(), 25);

    // What the editor holds before Save is not shown.
    click("btn_EditField");
    child<QLineEdit>("lne_FieldLabel")->setText(QStringLiteral("Unsaved"));
    QCOMPARE(previewLabels().first()->text(), QStringLiteral("Ten chars!"));
    click("btn_Cancel");
}

void TstZlcCustFieldsView::previewInputs()
{
    // Colour has no default choice, so its combo box starts on an empty entry. Together with the
    // two choices that makes three entries.
    const quint32 nCombo = insertField(QStringLiteral("PCX"), QStringLiteral("Colour"), 2, 1, 15);
    insertChoice(nCombo, QStringLiteral("Black"), QStringLiteral("B"));
    insertChoice(nCombo, QStringLiteral("White"), QStringLiteral("W"));
    const quint32 nDefault = insertField(QStringLiteral("PCX"), QStringLiteral("Layout"), 2, 2, 12);
    insertChoice(nDefault, QStringLiteral("Spanish"), QStringLiteral("ES"), 1);
    insertChoice(nDefault, QStringLiteral("US"), QStringLiteral("US"));
    // For a checkbox the default flag decides the state. Here it is on the choice with value 1, so
    // the box is checked; for Sticker it is on value 0, so it is not.
    const quint32 nChecked = insertField(QStringLiteral("PCX"), QStringLiteral("Boxed"), 3, 3);
    insertChoice(nChecked, QStringLiteral("(Unchecked)"), QStringLiteral("0"), 0);
    insertChoice(nChecked, QStringLiteral("(Checked)"), QStringLiteral("1"), 1);
    const quint32 nUnchecked = insertField(QStringLiteral("PCX"), QStringLiteral("Sticker"), 3, 4);
    insertChoice(nUnchecked, QStringLiteral("(Unchecked)"), QStringLiteral("0"), 1);
    insertChoice(nUnchecked, QStringLiteral("(Checked)"), QStringLiteral("1"), 0);
    m_pView = openView();
    auto *pFields = m_pView->findChild<QFrame *>(QStringLiteral("frm_Fields"));
    const QList<QComboBox *> combos = pFields->findChildren<QComboBox *>();
    QCOMPARE(combos.size(), 2);
    QCOMPARE(combos[0]->size(), QSize(120, 23));
    QCOMPARE(combos[0]->count(), 3);
    QCOMPARE(combos[0]->currentIndex(), 0);
    QCOMPARE(combos[0]->currentText(), QString());
    QCOMPARE(combos[1]->currentText(), QStringLiteral("Spanish"));
    const QList<QCheckBox *> boxes = pFields->findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes[0]->isChecked());
    QVERIFY(!boxes[1]->isChecked());
    // The name of the field is shown by its label, so the box has no text of its own.
    QVERIFY(boxes[0]->text().isEmpty());
}

void TstZlcCustFieldsView::previewRadioButtons()
{
    const quint32 nRadio = insertField(QStringLiteral("PCX"), QStringLiteral("Cond"), 4, 1);
    insertChoice(nRadio, QStringLiteral("New"), QStringLiteral("N"), 1);
    insertChoice(nRadio, QStringLiteral("Used"), QStringLiteral("U"));
    m_pView = openView();
    const QList<QRadioButton *> buttons =
        m_pView->findChild<QFrame *>(QStringLiteral("frm_Fields"))->findChildren<QRadioButton *>();
    QCOMPARE(buttons.size(), 2);
    QVERIFY(buttons[0]->isChecked() && !buttons[1]->isChecked());
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QVERIFY(!buttons[0]->isChecked() && buttons[1]->isChecked());
    // Clicking the button that is already on switches it off. Plain exclusive radio buttons don't
    // allow this; the preview does, so that a field can be left without a value.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QVERIFY(!buttons[0]->isChecked() && !buttons[1]->isChecked());
}

void TstZlcCustFieldsView::previewFrame()
{
    m_pView = openView();
    auto *pTabs = child<QTabWidget>("tab_PCX");
    auto *pContent = child<QFrame>("frm_Content");
    // Searched anew on every call, because the band comes and goes with the chosen kind.
    auto bands = [pContent] { return pContent->findChildren<QFrame *>(QStringLiteral("frm_Band")).size(); };
    QCOMPARE(pTabs->tabText(pTabs->currentIndex()), QStringLiteral("Fields"));
    QCOMPARE(pTabs->count(), 6);
    // The tab bar of PCX is there for its looks: just the tab at index 3 can be used, and it is
    // the current one.
    for (int nIndex = 0; nIndex < pTabs->count(); ++nIndex)
        QCOMPARE(pTabs->isTabEnabled(nIndex), nIndex == 3);
    QVERIFY(pTabs->tabBar()->isVisible());
    QCOMPARE(bands(), 0);

    // The detached devices have no tabs. The tab bar and the lower part disappear, and one band
    // takes its place at the top.
    chooseClient(QStringLiteral("HWX-DET"));
    QVERIFY(!pTabs->tabBar()->isVisible());
    QVERIFY(!child<QFrame>("frm_Bottom")->isVisible());
    QVERIFY(child<QFrame>("frm_Top")->isVisible());
    QCOMPARE(bands(), 1);
    auto *pBand = pContent->findChild<QFrame *>(QStringLiteral("frm_Band"));
    QVERIFY(pBand->isVisible());
    QVERIFY(pBand->height() >= 42);
    QCOMPARE(pContent->layout()->indexOf(pBand), 0);
    // The style is bound to the object name, so it does not spread to the widgets inside the band.
    QVERIFY(pBand->styleSheet().contains(QLatin1String("QFrame#frm_Band")));
    QVERIFY(pContent->styleSheet().contains(QLatin1String("url(:/logo/HWX-DET.png)")));
    // A style sheet with a wrong image path shows nothing and reports no error at run time, so the
    // resource is checked separately.
    QVERIFY(QFile::exists(QStringLiteral(":/logo/HWX-DET.png")));

    // Going from one kind without tabs to the next must not add a second band.
    for (const char *pCode : {"MBX", "HWX-MON", "HWX-PRN", "HWX-DET"}) {
        chooseClient(QLatin1String(pCode));
        QCOMPARE(bands(), 1);
        QVERIFY(QFile::exists(QStringLiteral(":/logo/%1.png").arg(QLatin1String(pCode))));
    }
    chooseClient(QStringLiteral("PCX"));
    QCOMPARE(bands(), 0);
    QVERIFY(pTabs->tabBar()->isVisible());
    QVERIFY(child<QFrame>("frm_Bottom")->isVisible());
    QVERIFY(pContent->styleSheet().contains(QLatin1String("url(:/logo/PCX.png)")));
    QVERIFY(QFile::exists(QStringLiteral(":/logo/PCX.png")));
}

// ---- from the view to the entry form --------------------------------------

void TstZlcCustFieldsView::viewToForm()
{
    m_pView = openView();
    chooseClient(QStringLiteral("HWX-DET"));
    click("btn_NewField");
    // The category is typed in lower case and is expected as CONDITION at the end, after the way
    // through editor, table and form.
    fillField(QStringLiteral("Combobox"), QStringLiteral("Condition"), QStringLiteral("condition"), 7);
    child<QCheckBox>("cbx_Mandatory")->setChecked(true);
    ModalAnswerer script;
    for (const char *pChoice : {"New", "Used"}) {
        // Each choice gets its dialog step just before the click that opens it. The value is the
        // label in upper case, for example "New" and "NEW", so the two can be told apart later.
        script.then<ZlcCustFieldChoiceDlg>([pChoice](ZlcCustFieldChoiceDlg *pDlg) {
            QTest::keyClicks(pDlg->findChild<QLineEdit *>(QStringLiteral("lne_Label")), QLatin1String(pChoice));
            QTest::keyClicks(pDlg->findChild<QLineEdit *>(QStringLiteral("lne_Value")),
                             QString::fromLatin1(pChoice).toUpper());
            QTest::mouseClick(pDlg->findChild<QPushButton *>(QStringLiteral("btn_Save")), Qt::LeftButton);
        });
        click("btn_NewChoice");
        QTRY_VERIFY(script.finished());
    }
    click("btn_Save");
    QCOMPARE(m_pView->mode(), int(ZlcCustFieldsView::Viewing));
    // With the view closed, what follows can rely only on what was committed.
    m_pView.reset();

    // The detached-devices tab's records: the HWX-DET fields by Position.
    QSqlQuery query(db());
    QVERIFY(query.exec(QStringLiteral("select * from Clients_Custom where Clients = 'HWX-DET' order by Position")));
    QVERIFY(query.next());
    // Copies the stored row into the object the form works on. It is declared before the form, so
    // it is destroyed after it and the form's pointer stays valid.
    ZlcCustomField field;
    field.setFieldId(query.value(QStringLiteral("FieldID")).toUInt());
    field.setLabel(query.value(QStringLiteral("Label")).toString());
    field.setType(query.value(QStringLiteral("Type")).toUInt());
    field.setLength(query.value(QStringLiteral("Length")).toUInt());
    field.setMandatory(query.value(QStringLiteral("Mandatory")).toInt() == 1);
    field.setCategory(query.value(QStringLiteral("Category")).toString());
    field.setStoreIn(query.value(QStringLiteral("StoreIn")).toUInt());
    ZlcCustFieldsDlg form({&field}, nullptr);
    // The form has created the input for the field by now, and type 2 must have become a combo box
    // with an empty entry plus New and Used.
    auto *pCombo = qobject_cast<QComboBox *>(field.input());
    QVERIFY(pCombo);
    QCOMPARE(pCombo->count(), 3);

    // exec() blocks, so all steps are queued beforehand. The first OK comes with no value chosen,
    // the mandatory message is answered, and the form stays open for the second step.
    script.then<ZlcCustFieldsDlg>([](ZlcCustFieldsDlg *pDlg) {
        QTest::mouseClick(pDlg->findChild<QPushButton *>(QStringLiteral("btn_OK")), Qt::LeftButton);
    });
    script.thenAnswer();
    script.then<ZlcCustFieldsDlg>([pCombo](ZlcCustFieldsDlg *pDlg) {
        pCombo->setCurrentIndex(pCombo->findText(QStringLiteral("Used")));
        QTest::mouseClick(pDlg->findChild<QPushButton *>(QStringLiteral("btn_OK")), Qt::LeftButton);
    });
    QCOMPARE(form.exec(), int(QDialog::Accepted));
    QVERIFY(script.finished());
    // Two choice dialogs and the form went through the same script, but the list counts message
    // boxes, so there is just the one about the mandatory field.
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.last().text, QStringLiteral("Custom field Condition is mandatory. Please select a value"));
    QCOMPARE(field.category(), QStringLiteral("CONDITION"));
    QCOMPARE(field.storeIn(), 7u);
    // The result is the value of the choice and not its label "Used".
    QCOMPARE(customFieldValue(&field), QStringLiteral("USED"));
}

// The class with Q_OBJECT is defined in a source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TstZlcCustFieldsView)
#include "tst_zlccustfieldsview.moc"
