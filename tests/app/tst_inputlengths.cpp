// Every input whose text is stored in a column of limited length holds no
// more than that column: its maximum length is the one the private MariaDB
// reports for the column (information_schema), so a user cannot type what
// the server would refuse as too long.
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

#include "admin/zlccustfieldchoicedlg.h"
#include "admin/zlccustfieldsview.h"
#include "admin/zlctablesview.h"
#include "admin/zlcusersdlg.h"
#include "core/zlcglobal.h"
#include "lots/zlcownersdlg.h"
#include "defects/zlcadddefectcodedlg.h"
#include "export/zlcexpdsgndlg.h"
#include "lots/zlcaddlotdlg.h"
#include "lots/zlcaddpackagedlg.h"
#include "lots/zlcaddpredefvalsunitsdlg.h"
#include "lots/zlcauditsaveddlg.h"
#include "lots/zlcdetacheddevsview.h"
#include "selection/zlcadvsearchsavedlg.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/plaintextlimit.h"

#include "support/mainwindowfixture.h"

using WidgetFactory = std::function<QWidget *()>;
// QTest::addColumn and QFETCH carry their values as Qt metatypes, so the std::function has to be
// declared as one. The macro specialises a Qt template and so has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(WidgetFactory)

namespace {

// The input of that name; an editable combo box answers with its line.
QLineEdit *findInput(QWidget *pForm, const QString &sName)
{
    // The combo box is tried first because the line inside it does not carry the combo's name. A
    // combo that is not editable has no line and gives null, which the caller reports with the
    // input's name.
    if (auto *pCombo = pForm->findChild<QComboBox *>(sName))
        return pCombo->lineEdit();
    return pForm->findChild<QLineEdit *>(sName);
}

} // namespace

// Qt Test runs each test once for every row of its _data partner. All three tests follow one path:
// columnLength() reads the limit from the database that initTestCase() made, the widget's own
// limit is compared with it, and then more text than fits is entered to see that the rest is
// refused.
class tst_InputLengths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void inputsTakeTheColumnLength_data();
    void inputsTakeTheColumnLength();
    void multiLineInputsHoldNoMore_data();
    void multiLineInputsHoldNoMore();
    void gridCellEditorsTakeTheColumnLength_data();
    void gridCellEditorsTakeTheColumnLength();

private:
    int columnLength(const QString &sTable, const QString &sColumn) const;

    // Made before the shared connection opens and released after it closes.
    std::unique_ptr<ZlcGlobal> m_pGlobal;
    // Name of the database made for this run; columnLength() looks for columns only in this
    // schema.
    QString m_sDatabase;
};

void tst_InputLengths::initTestCase()
{
    TESTDB_REQUIRE();
    m_sDatabase = MainWindowFixture::createDatabase();
    // A failed check here ends the whole run, since Qt Test runs no test function after a failed
    // initTestCase().
    QVERIFY(!m_sDatabase.isEmpty());
    QVERIFY(MainWindowFixture::addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0")));
    m_pGlobal = std::make_unique<ZlcGlobal>();
    QVERIFY(MainWindowFixture::openShared(m_sDatabase));
    // The same name as the user row added above.
    m_pGlobal->setUserName(QStringLiteral("boss"));
}

// Qt Test calls this even when initTestCase() failed early, so m_pGlobal may still be null;
// reset() accepts that.
void tst_InputLengths::cleanupTestCase()
{
    TestDb::close(TestDb::sharedConnection());
    m_pGlobal.reset();
}

// Asks the server instead of repeating the numbers here, so a changed schema needs no change in
// the tests. For a VARCHAR(50) column the result is 50, counted in characters and not in bytes.
int tst_InputLengths::columnLength(const QString &sTable, const QString &sColumn) const
{
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    // The schema is part of the condition because information_schema covers every database the
    // account can see, and another one may hold a table of the same name.
    query.prepare(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                                 "WHERE TABLE_SCHEMA = :db AND TABLE_NAME = :table AND COLUMN_NAME = :column"));
    query.bindValue(QStringLiteral(":db"), m_sDatabase);
    query.bindValue(QStringLiteral(":table"), sTable);
    query.bindValue(QStringLiteral(":column"), sColumn);
    // A failed query or an unknown column gives -1. A column that is not text has NULL here, which
    // toInt() turns into 0. Both fail the callers' check for a length above 0.
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// A row holds a function that makes the form, not the form itself, because all rows are built
// before the first one runs. Each row so gets a new form that no earlier row has typed into.
void tst_InputLengths::inputsTakeTheColumnLength_data()
{
    QTest::addColumn<WidgetFactory>("make");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");

    // The forms are made without a parent, which leaves the test's unique_ptr as their only owner.
    const WidgetFactory owners([] { return new ZlcOwnersDlg(nullptr); });
    QTest::newRow("owner name") << owners << "lne_OwnerName" << "Lots_Owners" << "Name";

    const WidgetFactory users([] { return new ZlcUsersDlg(nullptr); });
    QTest::newRow("user's full name") << users << "lne_FullName" << "Users" << "Name";
    QTest::newRow("user's e-mail") << users << "lne_Email" << "Users" << "Email";

    const WidgetFactory lot([] { return new ZlcAddLotDlg(nullptr, 0); });
    QTest::newRow("lot number") << lot << "lne_Lotnum" << "Lots" << "Number";
    QTest::newRow("lot customer") << lot << "cmb_Custsup" << "Lots" << "Customer";

    const WidgetFactory package([] { return new ZlcAddPackageDlg(nullptr, 0); });
    QTest::newRow("package type") << package << "cmb_PGType" << "Units_Packaging" << "PackGroupType";
    QTest::newRow("package location") << package << "lne_Location" << "Units_Packaging" << "WarehLocation";

    const WidgetFactory units([] { return new ZlcAddPredefValsUnitsDlg(nullptr); });
    QTest::newRow("new units' model") << units << "lne_Model" << "Units" << "Model";
    QTest::newRow("new units' part number") << units << "lne_PartNumber" << "Units" << "PartNumber";
    QTest::newRow("new units' asset tag") << units << "lne_AssetTag" << "Units" << "AssetTag";
    QTest::newRow("new units' location") << units << "lne_WhLoc" << "Units" << "WarehLocation";

    const WidgetFactory detached([] { return new ZlcDetachedDevsView(nullptr); });
    // Each entry is input, table, column. Several inputs share one column: lne_RamSize,
    // lne_DiskSize and lne_LCDSize are all measured against Units_Devices.Size, for example.
    const QList<QStringList> detachedInputs = {
        {"cmb_ProductType", "Units", "ProductType"}, {"cmb_Manufacturer", "Units", "Manufacturer"},
        {"lne_Model", "Units", "Model"},             {"lne_PartNumber", "Units", "PartNumber"},
        {"lne_SerialNumber", "Units", "SerialNumber"}, {"cmb_Chassis", "Units", "Chassis"},
        {"lne_AssetTag", "Units", "AssetTag"},       {"cmb_Grade", "Units", "Grade"},
        {"cmb_COA", "Units", "OSRestored"},          {"lne_Processor", "Units_Devices", "Model"},
        {"lne_RamSize", "Units_Devices", "Size"},    {"lne_DiskSize", "Units_Devices", "Size"},
        {"lne_HDSerial", "Units_Devices", "Serial"}, {"lne_VideoCard", "Units_Devices", "Model"},
        {"lne_LCDSize", "Units_Devices", "Size"},    {"lne_Resolution", "Units_Devices", "Info1"},
        {"cmb_Keyboard", "Units_Devices", "Info1"},  {"cmb_Optical", "Units_Devices", "Info1"}};
    // The input's name is part of the row's name, so a failure tells which input is wrong.
    // newRow() copies the text, so the temporary behind qPrintable() need not outlive the
    // statement.
    for (const QStringList &row : detachedInputs)
        QTest::newRow(qPrintable(QStringLiteral("detached device, %1").arg(row.at(0))))
            << detached << row.at(0) << row.at(1) << row.at(2);

    QTest::newRow("saved search name") << WidgetFactory([] { return new ZlcAdvSearchSaveDlg(nullptr); })
                                       << "lne_SearchName" << "Clients_Advs" << "Name";
    QTest::newRow("export format name") << WidgetFactory([] { return new ZlcExpDsgnDlg(nullptr); })
                                        << "lne_FormatName" << "Clients_Formats" << "Name";
    QTest::newRow("defect description") << WidgetFactory([] { return new ZlcAddDefectCodeDlg(nullptr, QString()); })
                                        << "lne_Desc" << "Clients_Errors" << "Description";
    QTest::newRow("audit saved, location") << WidgetFactory([] { return new ZlcAuditSavedDlg(nullptr, 1, false); })
                                           << "lne_WarehouseLocation" << "Units" << "WarehLocation";
    const WidgetFactory fields([] { return new ZlcCustFieldsView(nullptr); });
    QTest::newRow("custom field label") << fields << "lne_FieldLabel" << "Clients_Custom" << "Label";
    QTest::newRow("custom field category") << fields << "lne_DeviceCategory" << "Clients_Custom" << "Category";
    const WidgetFactory choice([] { return new ZlcCustFieldChoiceDlg(nullptr, 1, 0, 999, false, TestDb::sharedConnection()); });
    QTest::newRow("custom choice label") << choice << "lne_Label" << "Clients_CustomData" << "VLabel";
    QTest::newRow("custom choice value") << choice << "lne_Value" << "Clients_CustomData" << "Value";
}

void tst_InputLengths::inputsTakeTheColumnLength()
{
    QFETCH(WidgetFactory, make);
    QFETCH(QString, input);
    QFETCH(QString, table);
    QFETCH(QString, column);
    const int length = columnLength(table, column);
    // A mistyped table or column in the data stops here under its own name, for example
    // "Units.Model", and not as a puzzling length mismatch below.
    QVERIFY2(length > 0, qPrintable(QStringLiteral("%1.%2").arg(table, column)));
    // The check macros return from the function when they fail; the unique_ptr deletes the form on
    // those paths too.
    std::unique_ptr<QWidget> pForm(make());
    QLineEdit *pInput = findInput(pForm.get(), input);
    QVERIFY2(pInput, qPrintable(input));
    // For an input that is disabled or read-only at first, this comparison is the whole test.
    QCOMPARE(pInput->maxLength(), length);
    // Typed as a user types, where the form takes typing at once (others
    // wait for Add or Edit): what passes the column is refused.
    pForm->show();
    if (pInput->isEnabled() && !pInput->isReadOnly()) {
        pInput->clear();
        // With a column of 50, 55 keys are sent and 50 characters must remain.
        QTest::keyClicks(pInput, QString(length + 5, QLatin1Char('x')));
        QCOMPARE(pInput->text().size(), length);
    }
}

// QPlainTextEdit has no maximum length of its own, so these inputs are asked through
// PlainTextLimit and have a test apart from the single-line ones.
void tst_InputLengths::multiLineInputsHoldNoMore_data()
{
    QTest::addColumn<WidgetFactory>("make");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("formLimit"); // what the form allows where it is less than the column, else 0
    QTest::newRow("lot description") << WidgetFactory([] { return new ZlcAddLotDlg(nullptr, 0); }) << "edt_Desc"
                                     << "Lots" << "Description" << 0;
    // The form stops at 200 here, whatever greater length the column has.
    QTest::newRow("package comments") << WidgetFactory([] { return new ZlcAddPackageDlg(nullptr, 0); })
                                      << "edt_Comments" << "Units_Packaging" << "Comments" << 200;
}

// Typed to the end and then pasted into the middle: what passes the limit
// is refused, and what stood after the cursor stays.
void tst_InputLengths::multiLineInputsHoldNoMore()
{
    QFETCH(WidgetFactory, make);
    QFETCH(QString, input);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, formLimit);
    const int length = columnLength(table, column);
    QVERIFY2(length > 0, qPrintable(QStringLiteral("%1.%2").arg(table, column)));
    // A formLimit of 200 with a column of 255 gives 200; a formLimit of 0 gives 255.
    const int limit = formLimit > 0 ? formLimit : length;
    // A form limit above the column's length would let through text that the server refuses.
    QVERIFY(limit <= length);
    std::unique_ptr<QWidget> pForm(make());
    auto *pEdit = pForm->findChild<QPlainTextEdit *>(input);
    QVERIFY2(pEdit, qPrintable(input));
    QCOMPARE(PlainTextLimit::maxLength(pEdit), limit);
    pForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(pForm.get()));
    pEdit->setFocus();
    pEdit->clear();
    // With a limit of 200 this types 199 x, then y as character 200, then z, which is one too many
    // and must be dropped.
    QTest::keyClicks(pEdit, QString(limit - 1, QLatin1Char('x')) + QStringLiteral("yz"));
    QCOMPARE(pEdit->toPlainText(), QString(limit - 1, QLatin1Char('x')) + QLatin1Char('y'));
    // Ctrl+Home puts the cursor at the start, and the two deletions remove two x. That leaves 198
    // of 200 characters and exactly two free places.
    QTest::keyClick(pEdit, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(pEdit, Qt::Key_Delete);
    QTest::keyClick(pEdit, Qt::Key_Delete);
    // Three characters for two places: "ab" must go in and "c" must be cut off.
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(pEdit, Qt::Key_V, Qt::ControlModifier);
    // For 200 this is 2 + 197 + 1 characters. The y at the end shows that the paste did not push
    // out the text behind the cursor.
    QCOMPARE(pEdit->toPlainText(), QStringLiteral("ab") + QString(limit - 3, QLatin1Char('x')) + QLatin1Char('y'));
}

// "shown" is the entry in the view's list of tables, which differs from the name of the database
// table behind it.
void tst_InputLengths::gridCellEditorsTakeTheColumnLength_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("audit grades, name") << "Audit grades" << "Clients_Grade" << "Name";
    QTest::newRow("localizations, code") << "Localizations" << "Clients_Localizations" << "Code";
    QTest::newRow("manufacturers, name") << "Manufacturers" << "Clients_Manufacturers" << "Name";
    QTest::newRow("Apple devices, model") << "Apple devices" << "Clients_Mbxapl" << "Model";
}

// Admin > Tables: a cell opened by a double click holds no more than its
// column, however much is typed.
void tst_InputLengths::gridCellEditorsTakeTheColumnLength()
{
    QFETCH(QString, shown);
    QFETCH(QString, table);
    QFETCH(QString, column);
    const int length = columnLength(table, column);
    QVERIFY2(length > 0, qPrintable(QStringLiteral("%1.%2").arg(table, column)));
    // Leaves exactly one row, so row 0 is the cell to open and a row count of 1 tells that the
    // table has been filled. Table and column names cannot be bound as values, so they are put
    // into the text; arg() replaces both places of %1.
    QVERIFY(MainWindowFixture::exec(m_sDatabase, QStringLiteral("DELETE FROM %1; INSERT INTO %1 (%2) VALUES ('x')")
                                                     .arg(table, column)));
    ZlcTablesView tables(nullptr);
    tables.resize(900, 600);
    tables.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tables));
    auto *pChoice = tables.findChild<QComboBox *>(QStringLiteral("cmb_TableName"));
    // findText() gives -1 for an entry that is not listed, and setting that index would merely
    // clear the choice.
    QVERIFY(pChoice && pChoice->findText(shown) >= 0);
    pChoice->setCurrentIndex(pChoice->findText(shown));
    GridTableView *pView = tables.findChild<Grid *>(QStringLiteral("grd_Table"))->view();
    QTRY_COMPARE(pView->rowCount(), 1);
    GridTableColumn *pColumn = pView->columnByName(column);
    QVERIFY(pColumn);
    // An item view takes its mouse events on the viewport, not on the view widget itself.
    QWidget *pViewport = pView->grid()->findChild<QTableView *>()->viewport();
    pView->scrollToRow(0);
    // cellRect() is used in the coordinates of grid(), so its centre is mapped into the viewport
    // before the click.
    QTest::mouseDClick(pViewport, Qt::LeftButton, {},
                       pViewport->mapFrom(pView->grid(), pView->cellRect(0, pColumn).center()));
    QLineEdit *pEditor = nullptr;
    // The editor may appear only after some event processing. The assignment stands inside the
    // condition so that every retry searches again instead of testing a stale null.
    QTRY_VERIFY((pEditor = pViewport->parentWidget()->findChild<QLineEdit *>()) != nullptr && pEditor->isVisible());
    QCOMPARE(pEditor->maxLength(), length);
    // The typing has to replace the stored x; otherwise it would take one of the places and the
    // text would not be all w.
    pEditor->selectAll();
    QTest::keyClicks(pEditor, QString(length + 5, QLatin1Char('w')));
    QCOMPARE(pEditor->text(), QString(length, QLatin1Char('w')));
}

QTEST_MAIN(tst_InputLengths)
#include "tst_inputlengths.moc"
