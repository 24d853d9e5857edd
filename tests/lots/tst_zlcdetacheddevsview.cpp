// The detached devices tab over the test database, offscreen: the lot's
// requirements in every layout, the lot popup, the choice lists, the list
// of saved audits with its filter, copying an audit into the form, the
// custom fields through the real entry form, the field styles by product
// type, and the codes editor run from the tab with its HwID.
#include <QtTest>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QTableView>

#include "lots/zlccustfieldsdlg.h"
#include "core/zlccustomfield.h"
#include "defects/zlcobscodesdetacheddlg.h"
#include "lots/zlcdetacheddevsview.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/zlxcmbboxtableview.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqtitangridcfg.h"

#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include "detachedfixture.h"
#include "support/sessionfixture.h"
#include "widgets/resetmenu.h"
#include "platform/zlcsettings.h"

using namespace DetachedFixture;

namespace {

// The tab under test inside a shown window, plus shortcuts that find its widgets by object name.
// The tab is a child of the window and dies with it, so each test gets a fresh tab by declaring a
// local Tab. The methods are const because they change the widgets, not this struct.
struct Tab {
    QWidget window;
    ZlcDetachedDevsView *pTab;

    Tab()
    {
        window.resize(1200, 900);
        pTab = new ZlcDetachedDevsView(&window);
        pTab->resize(1200, 900);
        window.show();
        // Only a warning: a window that is slow to appear does not by itself fail the test.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the tab was not exposed");
    }
    template <class T> T *child(const char *pName) const { return namedChild<T>(pTab, pName); }
    QComboBox *combo(const char *pName) const { return child<QComboBox>(pName); }
    QLineEdit *edit(const char *pName) const { return child<QLineEdit>(pName); }
    QPushButton *button(const char *pName) const { return child<QPushButton>(pName); }
    QLabel *status() const { return child<QLabel>("lbl_ObservationStatus"); }
    GridTableView *view() const { return pTab->unitsTableView(); }

    // Reads column 0, the unit ID, from top to bottom, so comparing the result checks the order of
    // the list as well as its content.
    QList<quint32> listedUnits() const
    {
        QList<quint32> ids;
        for (int row = 0; row < view()->rowCount(); ++row)
            ids << view()->modelIndex(row, 0).data().toUInt();
        return ids;
    }
    // Finds the row by column 1 of the combo's model, the lot ID, instead of by its text. Returns
    // false and leaves the selection alone when no row has that ID, so callers wrap it in QVERIFY.
    bool chooseLot(quint32 nLotID) const
    {
        QComboBox *pLots = combo("cmb_Lots");
        for (int row = 0; row < pLots->count(); ++row)
            if (pLots->model()->index(row, 1).data().toUInt() == nLotID) {
                pLots->setCurrentIndex(row);
                return true;
            }
        return false;
    }
    // Types into an editable combo and confirms with Return.
    static void type(QComboBox *pCombo, const QString &sText)
    {
        // Selecting everything lets the first key replace the old text. An empty sText sends no
        // keys, so the old text stays; it cannot be used to clear a combo.
        pCombo->lineEdit()->selectAll();
        QTest::keyClicks(pCombo->lineEdit(), sText);
        QTest::keyClick(pCombo->lineEdit(), Qt::Key_Return);
    }
    // Does nothing when the unit is not in the list. copyData() therefore checks that exactly one
    // row is selected before it goes on.
    void selectUnit(quint32 nUnitID) const
    {
        for (int row = 0; row < view()->rowCount(); ++row)
            if (view()->modelIndex(row, 0).data().toUInt() == nUnitID)
                view()->selectRow(row);
    }
};

QStringList items(const QComboBox *pCombo)
{
    QStringList lItems;
    for (int n = 0; n < pCombo->count(); ++n)
        lItems << pCombo->itemText(n);
    return lItems;
}

void click(QWidget *pWidget)
{
    QTest::mouseClick(pWidget, Qt::LeftButton, {}, pWidget->rect().center());
}

// Runs the codes editor that the tab opens: types the codes and the
// comment and saves, or cancels when there are no codes.
ModalAnswerer::ActOn<QDialog> codesAnswer(const QStringList &lCodes, const QString &sComment = QString())
{
    // Both arguments are captured by value, because the returned function runs later, when the
    // dialog opens, and the caller's temporaries are gone by then.
    return [lCodes, sComment](QDialog *pDialog) {
        if (lCodes.isEmpty()) {
            pDialog->reject();
            return;
        }
        auto *pField = pDialog->findChild<QLineEdit *>(QStringLiteral("lne_ManObsCode"));
        for (const QString &sCode : lCodes) {
            QTest::keyClicks(pField, sCode);
            // Return enters one code, so the codes go in one after the other instead of as one
            // long text.
            QTest::keyClick(pField, Qt::Key_Return);
        }
        auto *pComments = pDialog->findChild<QLineEdit *>(QStringLiteral("lne_Comments"));
        pComments->selectAll();
        QTest::keyClicks(pComments, sComment);
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_Save"))->click();
    };
}

// The inputs that at least one product type frames. fieldStyles() goes through all of them in
// every case, so it also notices a frame that should not be there. The prefix of a name tells the
// widget class.
const QStringList kStyled = {"cmb_Keyboard", "cbx_Webcam",   "cmb_Chassis",    "lne_Processor",
                             "lne_RamSize",  "lne_DiskSize", "lne_HDSerial",   "lne_VideoCard",
                             "lne_LCDSize",  "lne_Resolution", "cmb_Optical", "cmb_COA"};

} // namespace

// The session and its database are opened once and shared by all tests, while each test builds its
// own Tab. A test that changes shared rows other than those init() empties has to put them back.
class tst_ZlcDetachedDevsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void lotRequirements_data();
    void lotRequirements();
    void lotPopup();
    void choiceLists();
    void unitsList();
    void gridColumnsAndSettings();
    void filter_data();
    void filter();
    void copyNeedsASelection();
    void copyData_data();
    void copyData();
    void noCustomFields();
    void customFieldsKeepValues();
    void copyCustomFields();
    void fieldStyles_data();
    void fieldStyles();
    void codesEditorAndHwId();

private:
    SessionFixture m_session;
    QString m_sDatabase;
};

void tst_ZlcDetachedDevsView::initTestCase()
{
    TESTDB_REQUIRE();
    // The database is filled here once and not again between the tests.
    QVERIFY(m_session.open({}, fillDatabase));
    m_sDatabase = m_session.databaseName();
}

void tst_ZlcDetachedDevsView::cleanupTestCase()
{
    m_session.close();
}

void tst_ZlcDetachedDevsView::init()
{
    // Runs before every test function and every data row, so rows that an earlier case left in
    // these two tables cannot reach the next one.
    QVERIFY(exec(QStringLiteral("DELETE FROM Units_Pictures")));
    QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Data")));
}

// ---- the lot --------------------------------------------------------------

void tst_ZlcDetachedDevsView::lotRequirements_data()
{
    // The four flags after the lot are the expected requirements, in the order observations,
    // picture, pack or location, asset tag.
    QTest::addColumn<quint32>("lot");
    QTest::addColumn<bool>("observations");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("packOrLoc");
    QTest::addColumn<bool>("assetTag");
    QTest::newRow("golden tagged") << 1001u << false << false << false << true;
    QTest::newRow("tagged, all four") << 1002u << true << true << true << true;
    QTest::newRow("tagged, observations") << 1003u << true << false << false << false;
    // In the flat layout the third value chooses between two requirements: 1 asks for pack or
    // location, 2 for the asset tag. This row and the next differ in the other two flags as well.
    QTest::newRow("flat, value 3 = 1") << 1004u << true << false << true << false;
    QTest::newRow("flat, value 3 = 2") << 1005u << false << true << false << true;
    // From here on the lots hold nothing the tab can use: empty, an unsupported version, or text
    // that is not hex. Each must end with nothing required instead of keeping the flags of the lot
    // chosen before.
    QTest::newRow("empty") << 1006u << false << false << false << false;
    QTest::newRow("JSON version 2") << 1007u << false << false << false << false;
    QTest::newRow("not hex") << 1008u << false << false << false << false;
}

void tst_ZlcDetachedDevsView::lotRequirements()
{
    QFETCH(quint32, lot);
    QFETCH(bool, observations);
    QFETCH(bool, picture);
    QFETCH(bool, packOrLoc);
    QFETCH(bool, assetTag);
    Tab tab;
    // Before a lot is chosen nothing is required, and the status label says so.
    QCOMPARE(tab.status()->text(), QStringLiteral("Not required"));
    // Coming from a lot that requires everything, nothing is left over.
    QVERIFY(tab.chooseLot(1002));
    QVERIFY(tab.chooseLot(lot));
    QCOMPARE(tab.pTab->lotId(), lot);
    QCOMPARE(tab.pTab->observationsRequired(), observations);
    QCOMPARE(tab.pTab->mainPictureRequired(), picture);
    QCOMPARE(tab.pTab->packOrLocRequired(), packOrLoc);
    QCOMPARE(tab.pTab->assetTagRequired(), assetTag);
    QCOMPARE(tab.status()->text(), observations ? QStringLiteral("Required") : QStringLiteral("Not required"));
    // When observations are not required the style sheet is emptied, not set to another colour, so
    // the red from lot 1002 has to go.
    QCOMPARE(tab.status()->styleSheet(),
             observations ? QStringLiteral(" QLabel#lbl_ObservationStatus { Color: #DF0101; }") : QString());
}

void tst_ZlcDetachedDevsView::lotPopup()
{
    Tab tab;
    QComboBox *pLots = tab.combo("cmb_Lots");
    // No lot is preselected; the operator has to choose one.
    QCOMPARE(pLots->currentIndex(), -1);
    QCOMPARE(pLots->currentText(), QString());
    QStringList lShown = items(pLots);
    // Sorted because only the content is compared here; the test makes no claim about the order of
    // the lots.
    lShown.sort();
    QCOMPARE(lShown, (QStringList{"1001 Golden", "1002 Tagged all", "1003 Tagged observs", "1004 Flat one",
                                  "1005 Flat two", "1006 Empty", "1007 Version two", "1008 Not hex",
                                  "1010 Own codes"}));
    auto *pPopup = qobject_cast<ZlxCmbBoxTableView *>(pLots->view());
    QVERIFY(pPopup);
    QCOMPARE(pPopup->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Lot ID"));
    pLots->showPopup();
    QTRY_VERIFY(pPopup->isVisible());
    QVERIFY(pPopup->isColumnHidden(0));
    QVERIFY(!pPopup->isColumnHidden(1));
    QVERIFY(pPopup->verticalHeader()->isHidden());
    // Every shown column and its header text fit in the popup, however
    // narrow the combo box.
    QHeaderView *pHeader = pPopup->horizontalHeader();
    // Polled because the popup may get its final width only after it is shown. Column 0 is hidden
    // and takes no part in the width needed.
    QTRY_VERIFY(pPopup->width() >= pHeader->length() - pHeader->sectionSize(0));
    for (int column = 1; column < pHeader->count(); ++column) {
        const QString sCaption = pPopup->model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(pHeader->sectionSize(column) >= pHeader->fontMetrics().horizontalAdvance(sCaption),
                 qPrintable(sCaption));
        // A strip one pixel high in place of the header section; its right end must lie inside the
        // viewport, or the column would be cut off.
        const QRect section(pHeader->sectionViewportPosition(column), 0, pHeader->sectionSize(column), 1);
        QVERIFY2(pPopup->viewport()->rect().contains(section.topRight()), qPrintable(sCaption));
    }
    // Looked up by lot ID, since the position of a lot in the popup is not fixed by this test.
    int nRow = -1;
    for (int row = 0; row < pPopup->model()->rowCount(); ++row)
        if (pPopup->model()->index(row, 1).data().toUInt() == 1003)
            nRow = row;
    QVERIFY(nRow >= 0);
    const QRect cell = pPopup->visualRect(pPopup->model()->index(nRow, 1));
    // Item views take mouse events on their viewport, and visualRect() gives viewport coordinates,
    // so the click goes there and not to the view itself.
    QTest::mouseClick(pPopup->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_VERIFY(!pPopup->isVisible());
    QCOMPARE(pLots->currentText(), QStringLiteral("1003 Tagged observs"));
    // The click in the popup has to act like any other choice: the tab takes over the lot and its
    // requirements, not just the text.
    QCOMPARE(tab.pTab->lotId(), 1003u);
    QCOMPARE(tab.status()->text(), QStringLiteral("Required"));
}

void tst_ZlcDetachedDevsView::choiceLists()
{
    Tab tab;
    // The blank first entry means no choice. The form's combo and the filter's combo must offer
    // the same list.
    const QStringList lProducts = {"", "DESKTOP", "LAPTOP", "MONITOR", "OTHER", "PRINTER", "STORAGE", "TABLET PC"};
    QCOMPARE(items(tab.combo("cmb_ProductType")), lProducts);
    QCOMPARE(items(tab.combo("cmb_FilterProdType")), lProducts);
    const QStringList lMakers = {"", "ACME", "DELL", "HP"};
    QCOMPARE(items(tab.combo("cmb_Manufacturer")), lMakers);
    QCOMPARE(items(tab.combo("cmb_FilterManufacturer")), lMakers);
    QCOMPARE(items(tab.combo("cmb_Keyboard")), (QStringList{"", "ES", "US"}));
    QCOMPARE(items(tab.combo("cmb_COA")), (QStringList{"", "Windows 10 Pro", "Windows 11 Pro"}));
    QCOMPARE(items(tab.combo("cmb_Grade")), (QStringList{"", "A", "B", "C"}));
    QCOMPARE(items(tab.combo("cmb_Chassis")).size(), 16);
    // value() gives an empty string when the list is shorter than eleven items, so a short list
    // fails the comparison instead of stopping the program.
    QCOMPARE(items(tab.combo("cmb_Optical")).value(10), QStringLiteral("BD-R"));
    for (const char *pName : {"cmb_ProductType", "cmb_Manufacturer", "cmb_Keyboard", "cmb_COA", "cmb_Chassis",
                              "cmb_Optical", "cmb_Grade"}) {
        QComboBox *pCombo = tab.combo(pName);
        QCOMPARE(pCombo->currentText(), QString());
        // The lists are suggestions only: any text is accepted. The text contains the combo's
        // name, so a mix-up between two combos would show.
        Tab::type(pCombo, QStringLiteral("TYPED %1").arg(QLatin1String(pName)));
        QCOMPARE(pCombo->currentText(), QStringLiteral("TYPED %1").arg(QLatin1String(pName)));
    }
    // The codes cannot be typed here; the field is filled from the codes editor, as
    // codesEditorAndHwId() shows.
    QVERIFY(!tab.edit("lne_SelectedCodes")->isEnabled());
    QVERIFY(tab.button("btn_SaveAudit")->isEnabled());
    QCOMPARE(tab.child<QLabel>("lbl_Photo")->text(), QStringLiteral("Main picture"));
}

// ---- the list of saved audits ---------------------------------------------

void tst_ZlcDetachedDevsView::unitsList()
{
    Tab tab;
    QList<quint32> newest;
    // Counts down from 5100 to 5001, which gives the 100 newest units, newest first. That is also
    // the list's limit.
    for (quint32 nUnit = 5100; nUnit > 5000; --nUnit)
        newest << nUnit;
    QCOMPARE(tab.listedUnits(), newest);
    QVERIFY(tab.view()->selection()->modelRows().isEmpty());
    QVERIFY(tab.button("btn_CopyData")->isEnabled());
    auto *pLast = tab.child<QRadioButton>("rbt_FilterLastAudits");
    auto *pFilter = tab.child<QRadioButton>("rbt_FilterAdv");
    QVERIFY(pLast->isChecked());
    QVERIFY(!tab.combo("cmb_FilterProdType")->isEnabled());
    QVERIFY(!tab.combo("cmb_FilterManufacturer")->isEnabled());

    click(pFilter);
    QVERIFY(tab.combo("cmb_FilterProdType")->isEnabled());
    QVERIFY(tab.combo("cmb_FilterManufacturer")->isEnabled());
    Tab::type(tab.combo("cmb_FilterProdType"), QStringLiteral("O'NEIL"));
    // Typing into the filter changes nothing yet; the list is read again only on "Apply".
    QCOMPARE(tab.listedUnits(), newest);
    click(tab.button("btn_ApplyFilter"));
    // The apostrophe has to reach the query as part of the value for this one unit to be found.
    QCOMPARE(tab.listedUnits(), QList<quint32>{kQuoteUnit});

    // Back to the last audits: the combos empty and off, the list as it was
    // until "Apply".
    click(pLast);
    QCOMPARE(tab.combo("cmb_FilterProdType")->currentText(), QString());
    QVERIFY(!tab.combo("cmb_FilterProdType")->isEnabled());
    QCOMPARE(tab.listedUnits(), QList<quint32>{kQuoteUnit});
    click(tab.button("btn_ApplyFilter"));
    QCOMPARE(tab.listedUnits(), newest);
}

void tst_ZlcDetachedDevsView::gridColumnsAndSettings()
{
    // Written before the tab is built, because the tab takes its zoom from the settings while it
    // is being set up; the check for 1.5 below depends on this order.
    ZlcSettings::setValue(QStringLiteral("detached_tbl_units_zoomf"), 1.5);
    Tab tab;
    const QList<QPair<QString, int>> columns = {{"Unit ID", 100},      {"Lot ID", 100},        {"Product type", 200},
                                                {"Manufacturer", 200}, {"Model", 200},         {"Part number", 150},
                                                {"Serial number", 150}, {"Audited", 150}};
    for (int n = 0; n < columns.size(); ++n) {
        GridTableColumn *pColumn = tab.view()->column(n);
        QVERIFY(pColumn);
        QCOMPARE(pColumn->caption(), columns.at(n).first);
        // The listed widths are lower bounds: a column may come out wider, but not narrower.
        QVERIFY(pColumn->width() >= columns.at(n).second);
    }
    QCOMPARE(tab.view()->column(7)->editorKind(), GridEditorKind::DateTime);
    QCOMPARE(tab.view()->zoomFactor(), 1.5);
    auto *pReset = tab.pTab->unitsGrid()->findChild<ZlxGridResetBtn *>();
    QVERIFY(pReset);
    // Pinning is switched on and saved first, so that the restore further down has a layout, a pin
    // and a zoom to undo.
    QVERIFY(ResetMenu::choose(pReset, QStringLiteral("Toggle pinning")));
    QVERIFY(ResetMenu::choose(pReset, QStringLiteral("Save my settings")));
    // The layout name is also the start of the settings keys: "_pin" and "_zoomf" are added to it.
    // Renaming one without the others would split a user's saved state.
    QVERIFY(ZlxQtitanGridCfg::layoutExists(QStringLiteral("detached_tbl_units")));
    QCOMPARE(ZlcSettings::value(QStringLiteral("detached_tbl_units_pin")).toBool(), true);
    QVERIFY(ResetMenu::choose(pReset, QStringLiteral("Restore defaults")));
    QVERIFY(!ZlxQtitanGridCfg::layoutExists(QStringLiteral("detached_tbl_units")));
    // Restoring resets the zoom in two places, the stored setting and the open view, so both are
    // checked.
    QCOMPARE(ZlcSettings::value(QStringLiteral("detached_tbl_units_zoomf")).toDouble(), 1.0);
    QCOMPARE(tab.view()->zoomFactor(), 1.0);
    QVERIFY(!ZlxQtitanGridCfg::isPinned(tab.view()));
    QCOMPARE(tab.view()->column(0)->caption(), QStringLiteral("Unit ID"));
    // Restoring the layout must not lose the rows; the list is still filled up to its limit.
    QCOMPARE(tab.listedUnits().size(), ZlcDetachedDevsView::kListLimit);
}

void tst_ZlcDetachedDevsView::filter_data()
{
    // An empty product type or manufacturer means no condition on that column. When rows is 0 the
    // first ID is not looked at.
    QTest::addColumn<QString>("productType");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<int>("rows");
    QTest::addColumn<quint32>("first");
    QTest::newRow("quote") << "O'NEIL" << "" << 1 << kQuoteUnit;
    QTest::newRow("maker only") << "" << "ACME" << 1 << kQuoteUnit;
    // 35 laptops among the 101 hand audits; the station's laptop is not one.
    QTest::newRow("laptops") << "LAPTOP" << "" << 35 << kCopySource;
    // Both conditions apply together: 17 of the 35 laptops are from this maker.
    QTest::newRow("laptops by HP") << "LAPTOP" << "HP" << 17 << 5096u;
    // The filter takes the text as typed, so the leading blank keeps it from matching. The field
    // styles differ here: they ignore blanks around the product type.
    QTest::newRow("typed with blanks") << " LAPTOP" << "" << 0 << 0u;
    // The quotes and the OR are part of the value searched for, and no product type has that text,
    // so the list is empty.
    QTest::newRow("injection") << "x' OR '1'='1" << "" << 0 << 0u;
}

void tst_ZlcDetachedDevsView::filter()
{
    QFETCH(QString, productType);
    QFETCH(QString, manufacturer);
    QFETCH(int, rows);
    QFETCH(quint32, first);
    Tab tab;
    click(tab.child<QRadioButton>("rbt_FilterAdv"));
    Tab::type(tab.combo("cmb_FilterProdType"), productType);
    Tab::type(tab.combo("cmb_FilterManufacturer"), manufacturer);
    click(tab.button("btn_ApplyFilter"));
    const QList<quint32> ids = tab.listedUnits();
    QCOMPARE(ids.size(), rows);
    if (rows > 0)
        QCOMPARE(ids.first(), first);
    // With an empty list there is nothing to copy, and the button is switched off.
    QCOMPARE(tab.button("btn_CopyData")->isEnabled(), rows > 0);
    // Filtering only reads: whatever was typed, the table still has its 104 rows.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units")).toInt(), 104);
}

// ---- copying a saved audit ------------------------------------------------

void tst_ZlcDetachedDevsView::copyNeedsASelection()
{
    Tab tab;
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    click(tab.button("btn_CopyData"));
    // Titles are compared letter by letter. The copy messages use a small "manager", while those
    // about custom fields and codes use "Manager".
    QCOMPARE(answerer.titles(), QStringList{"Stalwen manager"});
    QCOMPARE(answerer.texts(), QStringList{"No item selected.\nPlease select an item from the list"});
    // The form is left as it was when there is nothing to copy.
    QCOMPARE(tab.combo("cmb_ProductType")->currentText(), QString());
}

void tst_ZlcDetachedDevsView::copyData_data()
{
    QTest::addColumn<QString>("assetTag");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("lcdSize");
    QTest::addColumn<int>("answer");
    // False in the one case where the operator answers No and the form must stay untouched.
    QTest::addColumn<bool>("copied");
    QTest::newRow("empty form") << "" << "" << "" << int(QMessageBox::Yes) << true;
    // An asset tag alone does not count as entered data, so the copy goes ahead without a question
    // and the tag stays in the form.
    QTest::newRow("asset tag only") << "KEEP-1" << "" << "" << int(QMessageBox::Yes) << true;
    QTest::newRow("typed, replaced") << "KEEP-2" << "Typed model" << "15.6" << int(QMessageBox::Yes) << true;
    QTest::newRow("typed, kept") << "KEEP-3" << "Typed model" << "15.6" << int(QMessageBox::No) << false;
}

void tst_ZlcDetachedDevsView::copyData()
{
    QFETCH(QString, assetTag);
    QFETCH(QString, model);
    QFETCH(QString, lcdSize);
    QFETCH(int, answer);
    QFETCH(bool, copied);
    Tab tab;
    QTest::keyClicks(tab.edit("lne_AssetTag"), assetTag);
    QTest::keyClicks(tab.edit("lne_Model"), model);
    QTest::keyClicks(tab.edit("lne_LCDSize"), lcdSize);
    // Typed only together with a model, so the first two cases really have no entered data besides
    // the asset tag.
    QTest::keyClicks(tab.edit("lne_SerialNumber"), model.isEmpty() ? QString() : QStringLiteral("MY-SERIAL"));
    tab.selectUnit(kCopySource);
    QCOMPARE(tab.view()->selection()->modelRows().size(), 1);

    ModalAnswerer answerer;
    answerer.pressOnEveryBox(static_cast<QMessageBox::StandardButton>(answer));
    click(tab.button("btn_CopyData"));
    // In these cases the model stands for entered data: the two with a model must bring exactly
    // one question, the two without it none.
    const bool bAsked = !model.isEmpty();
    QCOMPARE(answerer.texts().size(), bAsked ? 1 : 0);
    if (bAsked) {
        QCOMPARE(answerer.titles().first(), QStringLiteral("Stalwen manager"));
        QCOMPARE(answerer.texts().first(),
                 QStringLiteral("This action will replace all fields data with the currently selected item.\n"
                                "Are you sure you want to continue?"));
    }
    if (!copied) {
        QCOMPARE(tab.edit("lne_Model")->text(), model);
        QCOMPARE(tab.edit("lne_LCDSize")->text(), lcdSize);
        QCOMPARE(tab.edit("lne_AssetTag")->text(), assetTag);
        QCOMPARE(tab.combo("cmb_ProductType")->currentText(), QString());
        return;
    }
    QCOMPARE(tab.combo("cmb_ProductType")->currentText(), QStringLiteral("LAPTOP"));
    // Blank is 0, DESKTOP 1 and LAPTOP 2: the copy selects the entry of the list and does not
    // merely write its text into the combo.
    QCOMPARE(tab.combo("cmb_ProductType")->currentIndex(), 2);
    QCOMPARE(tab.combo("cmb_Manufacturer")->currentText(), QStringLiteral("DELL"));
    QCOMPARE(tab.edit("lne_Model")->text(), QStringLiteral("Latitude 5420"));
    QCOMPARE(tab.edit("lne_PartNumber")->text(), QStringLiteral("PN-5420"));
    QCOMPARE(tab.combo("cmb_Chassis")->currentText(), QStringLiteral("LAPTOP"));
    QCOMPARE(tab.combo("cmb_Keyboard")->currentText(), QStringLiteral("ES"));
    QVERIFY(tab.child<QCheckBox>("cbx_Webcam")->isChecked());
    QCOMPARE(tab.edit("lne_Processor")->text(), QStringLiteral("i5-1145G7"));
    QCOMPARE(tab.edit("lne_RamSize")->text(), QStringLiteral("16 GB"));
    QCOMPARE(tab.edit("lne_DiskSize")->text(), QStringLiteral("512 GB"));
    QCOMPARE(tab.edit("lne_VideoCard")->text(), QStringLiteral("NVIDIA MX450"));
    QCOMPARE(tab.combo("cmb_Optical")->currentText(), QStringLiteral("DVD/RW"));
    QCOMPARE(tab.combo("cmb_COA")->currentText(), QStringLiteral("Windows 11 Pro"));
    // No LCD rows: what the form held stays (emptied by a confirmed copy).
    QCOMPARE(tab.edit("lne_LCDSize")->text(), QString());
    QCOMPARE(tab.edit("lne_Resolution")->text(), QString());
    // Not copied: serial, HD S/N, asset tag, grade, codes, notes.
    QCOMPARE(tab.edit("lne_SerialNumber")->text(), QString());
    QCOMPARE(tab.edit("lne_HDSerial")->text(), QString());
    // A confirmed copy empties the whole form first, so "KEEP-2" disappears. Without a question
    // nothing is emptied and "KEEP-1" survives.
    QCOMPARE(tab.edit("lne_AssetTag")->text(), bAsked ? QString() : assetTag);
    QCOMPARE(tab.combo("cmb_Grade")->currentText(), QString());
    QCOMPARE(tab.edit("lne_SelectedCodes")->text(), QString());
    QCOMPARE(tab.edit("lne_ObservNotes")->text(), QString());
    // The selection is dropped after a copy, so a second copy needs a new choice in the list.
    QVERIFY(tab.view()->selection()->modelRows().isEmpty());
    // The copied product type frames its inputs.
    QCOMPARE(tab.edit("lne_Processor")->styleSheet(), QStringLiteral("QLineEdit#lne_Processor{border: 1px solid blue}"));
}

// ---- custom fields --------------------------------------------------------

void tst_ZlcDetachedDevsView::noCustomFields()
{
    // A temporary table belongs to its database connection, so these statements all have to run on
    // the same one.
    QVERIFY(exec(QStringLiteral("CREATE TEMPORARY TABLE KeptFields SELECT * FROM Clients_Custom")));
    // Has to come before the Tab is built, so that the tab starts without any definitions.
    QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Custom WHERE Clients = 'HWX-DET'")));
    {
        Tab tab;
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcCustFieldsDlg");
        click(tab.button("btn_CustomFields"));
        QCOMPARE(answerer.titles(), QStringList{"Stalwen Manager"});
        QCOMPARE(answerer.texts(), QStringList{"There are no custom fields defined."});
        // The message replaces the form; an empty entry form must not open after it.
        QCOMPARE(answerer.dialogs.size(), 0);
    }
    // Only the deleted kind goes back, although the whole table was copied; inserting everything
    // would double the rows of the other kinds. The next two tests rely on these definitions.
    QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Custom SELECT * FROM KeptFields WHERE Clients = 'HWX-DET'")));
    QVERIFY(exec(QStringLiteral("DROP TEMPORARY TABLE KeptFields")));
}

void tst_ZlcDetachedDevsView::customFieldsKeepValues()
{
    Tab tab;
    QCOMPARE(tab.pTab->customFields().size(), 5);
    QCOMPARE(tab.pTab->customFields().first()->label(), QStringLiteral("Bin"));
    // The records are loaded with the tab, but the form is built only when the operator first
    // opens it.
    QVERIFY(!tab.pTab->customFieldsForm());
    QStringList lSeen;
    // A reference, so the action below sees the tab's own records. Their inputs exist only once
    // the form does, which is why they are fetched inside the action.
    const QList<ZlcCustomField *> &fields = tab.pTab->customFields();
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcCustFieldsDlg", [&lSeen, &fields](QDialog *pDialog) {
        auto *pBin = qobject_cast<QLineEdit *>(fields.at(0)->input());
        QVERIFY(pBin && pBin->window() == pDialog);
        lSeen << pBin->text();
        // Types only on the first opening. The second then shows whether the text survived, and
        // lSeen ends up as "" followed by "SHELF 4".
        if (pBin->text().isEmpty())
            QTest::keyClicks(pBin, QStringLiteral("SHELF 4"));
        pDialog->accept();
    });
    click(tab.button("btn_CustomFields"));
    QTRY_COMPARE(answerer.dialogs.size(), 1);
    QVERIFY(tab.pTab->customFieldsForm());
    QCOMPARE(customFieldValue(tab.pTab->customFields().at(0)), QStringLiteral("SHELF 4"));
    click(tab.button("btn_CustomFields"));
    QTRY_COMPARE(answerer.dialogs.size(), 2);
    QCOMPARE(lSeen, (QStringList{"", "SHELF 4"}));
    // The defaults of the choices before any copy.
    QCOMPARE(customFieldValue(tab.pTab->customFields().at(1)), QStringLiteral("USED"));
    QCOMPARE(customFieldValue(tab.pTab->customFields().at(2)), QStringLiteral("Y"));
    QCOMPARE(customFieldValue(tab.pTab->customFields().at(3)), QStringLiteral("WHT"));
}

void tst_ZlcDetachedDevsView::copyCustomFields()
{
    Tab tab;
    const QList<ZlcCustomField *> &fields = tab.pTab->customFields();
    // A form that was opened counts as entered data: the copy asks first and
    // starts from a fresh form.
    {
        // This answerer lives only for the block, so it is gone before the one that answers Yes to
        // the copy is set up.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcCustFieldsDlg", [&fields](QDialog *pDialog) {
            // The values set here differ from the defaults and from what the copy should give
            // where possible: the text "typed" in the last field must not be found after the copy.
            auto *pSealed = qobject_cast<QCheckBox *>(fields.at(2)->input());
            if (pSealed)
                pSealed->setChecked(false);
            if (auto *pBin = qobject_cast<QLineEdit *>(fields.at(4)->input()))
                pBin->setText(QStringLiteral("typed"));
            pDialog->accept();
        });
        click(tab.button("btn_CustomFields"));
        QTRY_COMPARE(answerer.dialogs.size(), 1);
    }
    // A QPointer turns null by itself when its object is destroyed, which lets the test see the
    // old form go.
    QPointer<ZlcCustFieldsDlg> pOpened = tab.pTab->customFieldsForm();
    QCOMPARE(customFieldValue(fields.at(4)), QStringLiteral("typed"));
    tab.selectUnit(kCopySource);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    click(tab.button("btn_CopyData"));
    QCOMPARE(answerer.texts().size(), 1);
    QVERIFY(tab.pTab->customFieldsForm());
    QVERIFY(tab.pTab->customFieldsForm() != pOpened);
    // Polled because the old form may be deleted only once the event loop runs again.
    QTRY_VERIFY(!pOpened);
    // Of two rows the last wins.
    QCOMPARE(customFieldValue(fields.at(0)), QStringLiteral("B-2"));
    // A label that differs from its value selects by value.
    auto *pCondition = qobject_cast<QComboBox *>(fields.at(1)->input());
    QVERIFY(pCondition);
    QCOMPARE(pCondition->currentText(), QStringLiteral("Like new"));
    // The combo shows "Like new" while its stored value is "NEW"; matching the saved value against
    // the labels would find nothing.
    QCOMPARE(customFieldValue(fields.at(1)), QStringLiteral("NEW"));
    // Stored with its unchecked value: unticked, although checked by default.
    auto *pSealed = qobject_cast<QCheckBox *>(fields.at(2)->input());
    QVERIFY(pSealed);
    QVERIFY(!pSealed->isChecked());
    auto *pColour = qobject_cast<QButtonGroup *>(fields.at(3)->input());
    QVERIFY(pColour);
    QCOMPARE(customFieldValue(fields.at(3)), QStringLiteral("BLK"));
    // White is on by default, as customFieldsKeepValues() shows, so the copy has to switch it off
    // as well as switch Black on.
    for (QAbstractButton *pButton : pColour->buttons())
        QCOMPARE(pButton->isChecked(), pButton->text() == QLatin1String("Black"));
    // StoreIn 0 names no column: never copied.
    QCOMPARE(customFieldValue(fields.at(4)), QString());
}

// ---- field styles ---------------------------------------------------------

void tst_ZlcDetachedDevsView::fieldStyles_data()
{
    // The product types are entered one after the other; framed names the inputs that must carry
    // the blue border after the last one.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("framed");
    const QStringList lAllButChassis = {"cmb_Keyboard", "cbx_Webcam", "lne_Processor", "lne_RamSize",
                                        "lne_DiskSize", "lne_HDSerial", "lne_VideoCard", "lne_LCDSize",
                                        "lne_Resolution", "cmb_Optical", "cmb_COA"};
    QStringList lTablet = lAllButChassis;
    // A tablet is framed like a laptop except for the keyboard.
    lTablet.removeOne(QStringLiteral("cmb_Keyboard"));
    // Blanks around the type are ignored, but the next case shows that the letters must match in
    // case.
    QTest::newRow("LAPTOP with blanks") << QStringList{"  LAPTOP "} << lAllButChassis;
    QTest::newRow("laptop") << QStringList{"laptop"} << QStringList();
    QTest::newRow("TABLET PC") << QStringList{"TABLET PC"} << lTablet;
    QTest::newRow("DESKTOP") << QStringList{"DESKTOP"}
                             << QStringList{"cmb_Chassis", "lne_Processor", "lne_RamSize", "lne_DiskSize",
                                            "lne_HDSerial", "lne_VideoCard", "cmb_Optical", "cmb_COA"};
    QTest::newRow("MONITOR") << QStringList{"MONITOR"} << QStringList{"lne_LCDSize", "lne_Resolution"};
    // Going from one type to another has to take the old frames away: the processor, framed for a
    // laptop, must be plain again for a monitor.
    QTest::newRow("LAPTOP, then MONITOR") << QStringList{"LAPTOP", "MONITOR"}
                                          << QStringList{"lne_LCDSize", "lne_Resolution"};
    QTest::newRow("other") << QStringList{"PRINTER"} << QStringList();
}

void tst_ZlcDetachedDevsView::fieldStyles()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, framed);
    Tab tab;
    for (const QString &sType : typed)
        Tab::type(tab.combo("cmb_ProductType"), sType);
    for (const QString &sName : kStyled) {
        // The temporary byte array lives until the end of this statement, so its pointer stays
        // valid for the search by name.
        QWidget *pInput = tab.child<QWidget>(sName.toLatin1().constData());
        // The selector names the widget's class and object name. For "lne_Processor" the expected
        // text is "QLineEdit#lne_Processor{border: 1px solid blue}".
        const char *pKind = sName.startsWith(QLatin1String("cmb")) ? "QComboBox"
                            : sName.startsWith(QLatin1String("cbx")) ? "QCheckBox"
                                                                      : "QLineEdit";
        const QString sFrame = QStringLiteral("%1#%2{border: 1px solid blue}").arg(QLatin1String(pKind), sName);
        QCOMPARE(pInput->styleSheet(), framed.contains(sName) ? sFrame : QString());
    }
}

// ---- the codes editor from the tab ----------------------------------------

void tst_ZlcDetachedDevsView::codesEditorAndHwId()
{
    Tab tab;
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcObsCodesDetachedDlg");
        click(tab.button("btn_ObservCodes"));
        QCOMPARE(answerer.texts(), QStringList{"Please select a lot first"});
        QCOMPARE(answerer.titles(), QStringList{"Stalwen Manager"});
        // Without a lot the editor must not open at all, since the lot decides whose codes it
        // offers.
        QCOMPARE(answerer.dialogs.size(), 0);
    }
    // The editor reads the codes of the chosen lot's owner.
    QVERIFY(tab.chooseLot(1010));
    QStringList lAreas;
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcObsCodesDetachedDlg", [&lAreas](QDialog *pDialog) {
            // The areas are read while the editor is open, then it is cancelled, so this part
            // leaves no codes in the form.
            const auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("lst_Area"));
            for (int n = 0; n < pList->count(); ++n)
                lAreas << pList->item(n)->text();
            pDialog->reject();
        });
        click(tab.button("btn_ObservCodes"));
        QTRY_COMPARE(answerer.dialogs.size(), 1);
    }
    QCOMPARE(lAreas, QStringList{"K - Acme"});
    QVERIFY(tab.chooseLot(1003));
    QCOMPARE(tab.status()->text(), QStringLiteral("Required"));
    // Kept from before the editor runs, to compare with the ID the editor gets and with the tab's
    // ID after saving. It must be "DT" followed by exactly 17 digits.
    const QString sHwId = tab.pTab->hwId();
    QVERIFY(QRegularExpression(QStringLiteral("^DT\\d{17}$")).match(sHwId).hasMatch());

    QString sEditorHwId;
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcObsCodesDetachedDlg", [&sEditorHwId](QDialog *pDialog) {
            // The cast relies on the class name given to onEveryDialog(), which limits this action
            // to that kind of dialog.
            sEditorHwId = static_cast<ZlcObsCodesDetachedDlg *>(pDialog)->hwId();
            // An empty list of codes makes codesAnswer() cancel the editor.
            codesAnswer({})(pDialog);
        });
        click(tab.button("btn_ObservCodes"));
        QTRY_COMPARE(answerer.dialogs.size(), 1);
    }
    QCOMPARE(sEditorHwId, sHwId);
    // Cancelling does not count as done: the status stays at "Required" and no codes are taken
    // over.
    QCOMPARE(tab.status()->text(), QStringLiteral("Required"));
    QCOMPARE(tab.edit("lne_SelectedCodes")->text(), QString());

    {
        ModalAnswerer answerer;
        // The codes go in as lower case and out of order, and the comment with blanks around it.
        // The form must show "BY3 DZ1" and "bench check": upper case, sorted and trimmed.
        answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcObsCodesDetachedDlg", codesAnswer({"dz1", "by3"}, QStringLiteral("  bench check  ")));
        click(tab.button("btn_ObservCodes"));
        QTRY_COMPARE(answerer.dialogs.size(), 1);
    }
    // Saving must not give the tab a new ID, or the form and the codes saved in the editor would
    // no longer belong together.
    QCOMPARE(tab.pTab->hwId(), sHwId);
    QCOMPARE(tab.edit("lne_SelectedCodes")->text(), QStringLiteral("BY3 DZ1"));
    QCOMPARE(tab.edit("lne_ObservNotes")->text(), QStringLiteral("bench check"));
    QVERIFY(tab.pTab->observationsDone());
    QCOMPARE(tab.status()->text(), QStringLiteral("Completed"));
    QCOMPARE(tab.status()->styleSheet(), QStringLiteral(" QLabel#lbl_ObservationStatus { Color: green; }"));
    // Once the observations are done, changing the lot does not undo them: "Completed" stays both
    // for 1006, which requires nothing, and for 1002, which requires them.
    for (quint32 nLot : {1006u, 1002u}) {
        QVERIFY(tab.chooseLot(nLot));
        QCOMPARE(tab.status()->text(), QStringLiteral("Completed"));
    }
}

QTEST_MAIN(tst_ZlcDetachedDevsView)
#include "tst_zlcdetacheddevsview.moc"
