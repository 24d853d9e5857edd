// The tables tab: the table list, the defect-code filters and owner choice,
// adding, editing and removing rows, the product-type lock, the site
// tables, and the defect-code workbook export and import.
#include "admin/zlctablesview.h"

#include "core/sqltransaction.h"
#include "defects/zlcadddefectcodedlg.h"
#include "xlsx/xlsxdocument.h"
#include "xlsx/xlsxreader.h"

#include "admin/tablesfixture.h"
#include "support/modalanswerer.h"
#include "support/testenv.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QSqlTableModel>
#include <QTemporaryDir>

namespace {

// The 18 captions in sheet order, columns A to R. exportWorkbook() compares entry i with the cell
// in row 1 of column 'A' + i, and headerRow() builds the import headers from the same list, so a
// change of order here moves both expectations.
const QStringList kHeader = {"Clients",    "Area",       "AreaName",   "Type",       "TypeName",   "Grade",
                             "Description", "Transform1", "Transform2", "Transform3", "Transform4", "Transform5",
                             "Transform6", "Transform7", "Transform8", "Transform9", "Transform10", "Value"};

// A workbook of rows of cells from row 1; an empty text leaves the cell empty.
using Rows = QList<QVariantList>;
// Indexes are zero-based and the sheet's are one-based, hence the + 1 on both. An empty inner list
// writes nothing but still uses up a row number: {headerRow(), {}, codeRow(...)} puts the header
// in row 1 and the code in row 3.
bool writeWorkbook(const QString &sPath, const Rows &rows)
{
    XlsxDocument workbook;
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows.at(row).size(); ++column) {
            const QVariant value = rows.at(row).at(column);
            // Only an empty string counts as "no cell". A number goes through even when it is 0,
            // and other texts are written as texts, which lets a case put "many" where a number
            // belongs.
            if (!(value.type() == QVariant::String && value.toString().isEmpty()))
                workbook.write(row + 1, column + 1, value);
        }
    return workbook.save(sPath);
}

// Takes the first 17 captions from kHeader and lets the caller choose the last, so a case can
// break just that caption, for instance with "value" in lower case.
QVariantList headerRow(const QString &sLast = QStringLiteral("Value"))
{
    QVariantList row;
    for (int i = 0; i < 17; ++i)
        row << kHeader.at(i);
    row << sLast;
    return row;
}

// Seven leading fields, ten transforms t1 to t10 and the value: 7 + 10 + 1 = 18 cells in the order
// of kHeader. The grade sits at index 5, which the "refused row" case relies on. The value is a
// QVariant so that it can be a number, a word or an empty text.
QVariantList codeRow(const QString &sClients, int nGrade, const QString &sDescription, const QVariant &value)
{
    QVariantList row = {sClients, "Z", "Zone", "Q", "Quirk", nGrade, sDescription};
    for (int i = 1; i <= 10; ++i)
        row << QStringLiteral("t%1").arg(i);
    row << value;
    return row;
}

// The sheet as openpyxl reads it: cells by coordinate, fills and widths.
QJsonObject readWorkbook(const QString &sPath)
{
    // Cells without a value are left out of "cells", so contains() on a coordinate tells whether
    // the cell is filled. A header cell without a solid fill yields an empty text in "fills", and
    // "plain" samples A3, the first cell below the header and the blank row.
    const char *pScript =
        "import json, sys, openpyxl\n"
        "from openpyxl.utils import get_column_letter\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "cells = {}\n"
        "for row in ws.iter_rows():\n"
        "    for c in row:\n"
        "        if c.value is not None: cells[c.coordinate] = c.value\n"
        "fills = [ws.cell(1, i).fill.fgColor.rgb if ws.cell(1, i).fill.fill_type == 'solid' else '' for i in range(1, 19)]\n"
        "plain = ws.cell(3, 1).fill.fill_type or ''\n"
        "widths = [ws.column_dimensions[get_column_letter(i)].width for i in range(1, 19)]\n"
        "print(json.dumps({'cells': cells, 'fills': fills, 'plain': plain, 'widths': widths, 'maxRow': ws.max_row}))\n";
    QProcess python;
    // With -c, Python puts the arguments after the script text into sys.argv from index 1, which
    // is where the script picks up the path.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(pScript), sPath});
    // A failed start, a run of more than 60 seconds and a non-zero exit code all give an object
    // with the key "error". Its text may be empty when Python never ran, so callers have to test
    // for the key and not for the text.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return QJsonObject({{"error", QString::fromUtf8(python.readAllStandardError())}});
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

// Makes the type behind Rows a metatype, since importCases_data() uses it as a column type and
// QTest hands column values over by metatype. The macro specialises a Qt template and therefore
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<QVariantList>)

class tst_ZlcTablesView : public QObject, private TablesFixture
{
    Q_OBJECT

private slots:
    // QTest runs initTestCase() once, and init() and cleanup() around each test function and
    // around each row of its _data function. Tables created in the first are therefore shared,
    // while the view is new for each row.
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void optionalTables_data();
    void optionalTables();
    void emptyEntryUnloads();
    void filters_data();
    void filters();
    void ownerChoice();
    void noOwnTablesNoOwnerCombo();
    void addDefectCode_data();
    void addDefectCode();
    void newManufacturerRowAndPendingRemove();
    void editedCellIsStored();
    void productTypes_data();
    void productTypes();
    void siteTables();

    void exportWorkbook_data();
    void exportWorkbook();
    void exportThenImport();
    void importCases_data();
    void importCases();
    void importCancelled();

private:
    // COMMON is not chosen explicitly because it is already the current owner once the defect
    // codes are shown. That also lets noOwnTablesNoOwnerCombo() use this helper while the owner
    // combo is hidden.
    void showCodes(const QString &sOwner = QStringLiteral("COMMON"))
    {
        // The table comes first: the owner combo is hidden until the defect codes are loaded.
        choose("cmb_TableName", QStringLiteral("Defect codes"));
        if (sOwner != QLatin1String("COMMON"))
            choose("cmb_Owners", sOwner);
    }
    // Exports to sPath and returns the texts of the boxes shown, joined by line breaks, or a
    // "<caption ...>" text if the file picker had an unexpected title.
    QString exportTo(const QString &sPath);
    // Runs the import of sPath, answering its question with Yes, and
    // returns the texts of every box it showed.
    QStringList importFrom(const QString &sPath, int nExtraBoxes);

    // One folder for the whole run, deleted with the test object. Files in it outlive a single
    // test, so the helpers and tests remove a file before they write it again.
    QTemporaryDir m_folder;
};

void tst_ZlcTablesView::initTestCase()
{
    // Without a server the whole class is skipped rather than failed; the tests below all assume
    // an open database.
    if (!openSharedDatabase(this))
        QSKIP("no test database server (run the test through ctest)");
    QString error;
    QVERIFY2(TestDb::rootRunFile(QStringLiteral("db/agentlog.sql"), db().databaseName(), &error), qPrintable(error));
    // One column for each rule that siteTables() checks: Code is the key, Price has three
    // decimals, and Label is an ordinary text column that may be NULL.
    QVERIFY(exec(QStringLiteral("CREATE TABLE Cust_Prices (Code VARCHAR(10) NOT NULL, Price DECIMAL(10,3) NOT NULL "
                                "DEFAULT 0, Label VARCHAR(40) NULL DEFAULT '', PRIMARY KEY (Code))")));
    QVERIFY(exec(QStringLiteral("INSERT INTO Cust_Prices VALUES ('P1', 12.345, 'Dock'), ('P2', 0.5, 'Cable')")));
    // A same-named site table elsewhere on the server, keyed on another column.
    const QString other = TestDb::databaseName(QStringLiteral("_other"));
    // The two definitions contradict each other on purpose. Over there Label is the key and Price
    // is text, here Code is the key and Price a decimal, so column facts taken from the wrong
    // database would show up in siteTables() as a locked Label or a text editor for Price.
    QVERIFY2(TestDb::rootExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1`; CREATE TABLE `%1`.Cust_Prices "
                                             "(Label VARCHAR(40) NOT NULL, Price VARCHAR(10), PRIMARY KEY (Label))")
                                  .arg(other),
                              QString(), &error),
             qPrintable(error));
    // Inserted as middle, newest, oldest, so neither the insertion order nor its reverse equals
    // the newest-first order that siteTables() expects.
    QVERIFY(exec(QStringLiteral("INSERT INTO Cust_UVKLog (Time, Status, ErrorMessage) VALUES "
                                "('2026-01-02 10:00:00', 'ERROR', 'middle'), ('2026-03-01 08:00:00', 'OK', 'newest'), "
                                "('2025-12-31 23:00:00', 'OK', 'oldest')")));
    // ID 14 is the unlocked product type of productTypes(), which deletes the row and inserts it
    // again.
    QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Products (ID, Name, Clients) VALUES (14, 'DOCK', 'HWX')")));
    QVERIFY(m_folder.isValid());
}

void tst_ZlcTablesView::init()
{
    // The data has to be in place before the view opens, because the view builds its table list at
    // that moment.
    resetData();
    openView();
}

void tst_ZlcTablesView::cleanup()
{
    // QTest calls this even when a check made the test return early, so it is the reliable place
    // to drop the statement hook. The hook of importCancelled() holds a plain pointer to this view
    // and must not survive into the next test.
    m_pView.reset();
    SqlTransaction::setStatementHook(SqlTransaction::StatementHook());
}

void tst_ZlcTablesView::startState()
{
    QCOMPARE(m_pView->windowTitle(), QStringLiteral("Tables"));
    auto *pTables = w<QComboBox>("cmb_TableName");
    QCOMPARE(pTables->currentText(), QString());
    // lineEdit() is null for a combo that is not editable, so this needs an editable combo whose
    // text cannot be typed over.
    QVERIFY(pTables->lineEdit()->isReadOnly());
    QVERIFY(!view()->model());
    QVERIFY(!w<QPushButton>("btn_AddRow")->isEnabled());
    QVERIFY(!w<QPushButton>("btn_RemRow")->isEnabled());
    for (const char *pHidden : {"frm_ErrCodeCombos", "cmb_Owners", "btn_SyncOrvane", "btn_ImpErrCodes", "btn_ExpErrCodes"})
        QVERIFY2(!w<QWidget>(pHidden)->isVisible(), pHidden);
    QStringList listed;
    for (int i = 0; i < pTables->count(); ++i)
        listed << pTables->itemText(i);
    // Order and number matter as well as the names: the blank entry comes first and the two Cust_
    // site tables created in initTestCase() come last.
    const QStringList expected = {"",           "Defect codes",   "Audit grades",      "Localizations",
                                  "Manufacturers", "Android devices", "Apple devices", "Apple colors",
                                  "Operating systems", "Product types", "Display size conversion",
                                  "Display size & resolution", "Clients_Mbxpis", "Custom product types",
                                  "Cust_Prices", "Cust_UVKLog"};
    QCOMPARE(listed, expected);
}

void tst_ZlcTablesView::optionalTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("before"); // the entry that then follows "Apple devices"
    QTest::newRow("no colours") << "Clients_Mbxcolors" << "Apple colors" << "Operating systems";
    // The Clients_Mbxpis entry sits further down the list, so without it "Apple devices" is still
    // followed by "Apple colors". The case shows that one missing table leaves its neighbours
    // alone.
    QTest::newRow("no prices") << "Clients_Mbxpis" << "Clients_Mbxpis" << "Apple colors";
}

void tst_ZlcTablesView::optionalTables()
{
    QFETCH(QString, table);
    QFETCH(QString, entry);
    QFETCH(QString, before);
    // The view opened by init() already has its list, so it is dropped and a new one is opened
    // while the table is renamed away.
    m_pView.reset();
    QVERIFY(exec(QStringLiteral("RENAME TABLE %1 TO %1_away").arg(table)));
    openView();
    // Renamed back before the checks on the list, since a failing QCOMPARE returns at once and
    // would leave later tests without the table. arg() replaces both %1, giving for example
    // Clients_Mbxcolors_away TO Clients_Mbxcolors.
    QVERIFY(exec(QStringLiteral("RENAME TABLE %1_away TO %1").arg(table)));
    auto *pTables = w<QComboBox>("cmb_TableName");
    QCOMPARE(pTables->findText(entry), -1);
    QCOMPARE(pTables->itemText(pTables->findText(QStringLiteral("Apple devices")) + 1), before);
}

void tst_ZlcTablesView::emptyEntryUnloads()
{
    choose("cmb_TableName", QStringLiteral("Audit grades"));
    QVERIFY(view()->model());
    QVERIFY(w<QPushButton>("btn_AddRow")->isEnabled());
    // Going back to the blank entry must restore the start state: no model, and neither row button
    // enabled.
    choose("cmb_TableName", QString());
    QVERIFY(!view()->model());
    QVERIFY(!w<QPushButton>("btn_AddRow")->isEnabled());
    QVERIFY(!w<QPushButton>("btn_RemRow")->isEnabled());
}

void tst_ZlcTablesView::filters_data()
{
    QTest::addColumn<QString>("client"); // caption
    QTest::addColumn<QString>("area");   // area name
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("descriptions");
    // The combos show captions but the filter uses codes: "PC Vettor" becomes PCX and "Case"
    // becomes A. Clients holds a comma-separated list, so it is matched with LIKE, and '%PCX%'
    // also finds "PCX,MBX".
    QTest::newRow("client and area") << "PC Vettor" << "Case" << "Area = 'A' AND Clients LIKE '%PCX%'"
                                     << QStringList{"Light scratch"};
    QTest::newRow("area only") << "" << "Case" << "Area = 'A'" << QStringList{"Light scratch", "Cracked case"};
    QTest::newRow("client only") << "Mobile Vettor" << "" << "Clients LIKE '%MBX%'"
                                 << QStringList{"Dent", "Cracked case"};
    // The area code is O'B, and its quote has to be doubled inside the SQL text. Undoubled, it
    // would end the literal early and break the statement.
    QTest::newRow("quoted area") << "" << "Odd's area" << "Area = 'O''B'" << QStringList{"Quoted area"};
    QTest::newRow("none") << "" << "" << ""
                          << QStringList{"Light scratch", "Dent", "Cracked case", "Quoted area"};
}

void tst_ZlcTablesView::filters()
{
    QFETCH(QString, client);
    QFETCH(QString, area);
    QFETCH(QString, filter);
    QFETCH(QStringList, descriptions);
    showCodes();
    QVERIFY(w<QWidget>("frm_ErrCodeCombos")->isVisible());
    // From a filter on both, so that clearing one shows what stays.
    choose("cmb_Client", QStringLiteral("HW Vettor \u2013 Monitors"));
    choose("cmb_Area", QStringLiteral("Body"));
    // Both combos move away from a set value here, one after the other. With two blank values the
    // filter text must end up empty, with no leftover condition and no dangling AND.
    choose("cmb_Area", area);
    choose("cmb_Client", client);
    QCOMPARE(m_pView->filterText(), filter);
    QStringList shown;
    // The column is looked up by field name and then mapped to its model column, so the check does
    // not depend on the order in which the grid shows its columns.
    GridTableColumn *pColumn = view()->columnByName(QStringLiteral("Description"));
    for (int row = 0; row < view()->rowCount(); ++row)
        shown << view()->modelIndex(row, pColumn->modelColumn()).data().toString();
    // The table is shown in the order the server reads it, which depends on
    // its plan (an index on Area or the whole table): compare the rows only.
    shown.sort();
    // Sorted the same way as the shown rows, which turns the comparison into one of contents,
    // duplicates included.
    descriptions.sort();
    QCOMPARE(shown, descriptions);
}

void tst_ZlcTablesView::ownerChoice()
{
    showCodes();
    auto *pOwners = w<QComboBox>("cmb_Owners");
    QVERIFY(pOwners->isVisible());
    QStringList owners;
    for (int i = 0; i < pOwners->count(); ++i)
        owners << pOwners->itemText(i);
    // COMMON stands for the shared table Clients_Errors; another owner has a table of its own
    // named Clients_Errors_ plus the owner, as the next steps check.
    QCOMPARE(owners, (QStringList{"COMMON", "ACME_2", "LEASE_S"}));
    QCOMPARE(m_pView->defectCodeTable(), QStringLiteral("Clients_Errors"));
    QVERIFY(w<QPushButton>("btn_ImpErrCodes")->isVisible());
    QVERIFY(view()->isCellEditable(0, view()->columnByName(QStringLiteral("Description"))));

    choose("cmb_Owners", QStringLiteral("ACME_2"));
    QCOMPARE(m_pView->defectCodeTable(), QStringLiteral("Clients_Errors_ACME_2"));
    QVERIFY(!m_pView->ownerReadOnly());
    QVERIFY(w<QPushButton>("btn_AddRow")->isEnabled());

    // A client filter is set here so that the refresh further down has something to clear besides
    // the owner.
    choose("cmb_Client", QStringLiteral("PC Vettor"));
    choose("cmb_Owners", QStringLiteral("LEASE_S"));
    QVERIFY(m_pView->ownerReadOnly());
    // The model is given the name already in backticks, so the comparison has to include them.
    QCOMPARE(qobject_cast<QSqlTableModel *>(view()->model())->tableName(), QStringLiteral("`Clients_Errors_LEASE_S`"));
    // Read-only must hold for the whole row, so the columns are tried one by one and a failure
    // names the field.
    for (GridTableColumn *pColumn : view()->columns())
        QVERIFY2(!view()->isCellEditable(0, pColumn), qPrintable(pColumn->fieldName()));
    QVERIFY(!w<QPushButton>("btn_AddRow")->isEnabled());
    QVERIFY(!w<QPushButton>("btn_RemRow")->isEnabled());
    QVERIFY(!w<QPushButton>("btn_ImpErrCodes")->isVisible());
    // Reading stays possible for a read-only owner: export remains visible while import
    // disappears, and the synchronise button shows up.
    QVERIFY(w<QPushButton>("btn_ExpErrCodes")->isVisible());
    QVERIFY(w<QPushButton>("btn_SyncOrvane")->isVisible());

    // Refresh goes back to the defaults instead of reloading the current choice: owner COMMON, no
    // client, no filter. The four rows at the end are the complete common table.
    click("btn_Refresh");
    QCOMPARE(pOwners->currentText(), QStringLiteral("COMMON"));
    QCOMPARE(w<QComboBox>("cmb_Client")->currentIndex(), 0);
    QCOMPARE(m_pView->filterText(), QString());
    QVERIFY(!m_pView->ownerReadOnly());
    QVERIFY(!w<QPushButton>("btn_SyncOrvane")->isVisible());
    QVERIFY(w<QPushButton>("btn_ImpErrCodes")->isVisible());
    QCOMPARE(view()->rowCount(), 4);
}

void tst_ZlcTablesView::noOwnTablesNoOwnerCombo()
{
    // Marks each owner as using the common codes. The view is already open at this point, so the
    // test also requires the owners to be read when the defect codes are chosen and not when the
    // view opens.
    QVERIFY(exec(QStringLiteral("UPDATE Lots_Owners SET Common = 1")));
    showCodes();
    QVERIFY(!w<QComboBox>("cmb_Owners")->isVisible());
    QVERIFY(!w<QWidget>("lbl_Owner")->isVisible());
    QCOMPARE(m_pView->defectCodeTable(), QStringLiteral("Clients_Errors"));
}

void tst_ZlcTablesView::addDefectCode_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("untouched");
    // Each row names the table that must receive the new code and the one that must stay as it
    // was, so a write to the wrong table fails on both sides.
    QTest::newRow("common") << "COMMON" << "Clients_Errors" << "Clients_Errors_ACME_2";
    QTest::newRow("own table") << "ACME_2" << "Clients_Errors_ACME_2" << "Clients_Errors";
}

void tst_ZlcTablesView::addDefectCode()
{
    QFETCH(QString, owner);
    QFETCH(QString, target);
    QFETCH(QString, untouched);
    showCodes(owner);
    // A snapshot of the other table, compared after the dialog has closed.
    const QString before = codes(untouched);
    // The steps are queued before the click on btn_AddRow, because the dialog has to be filled in
    // while it is open.
    ModalAnswerer script;
    script.then<ZlcAddDefectCodeDlg>([](ZlcAddDefectCodeDlg *pDialog) {
        const QList<QPair<const char *, QString>> choices = {
            {"cmb_Client", "PC Vettor"}, {"cmb_Area", "Case"}, {"cmb_Type", "Scratch"}, {"cmb_Grade", "2"}};
        for (const auto &choice : choices) {
            // Entries are picked by their visible text. A text that is missing gives -1 from
            // findText() and so clears the combo, which leaves the dialog without that choice.
            auto *pBox = pDialog->findChild<QComboBox *>(QLatin1String(choice.first));
            pBox->setCurrentIndex(pBox->findText(choice.second));
        }
        QTest::keyClicks(pDialog->findChild<QLineEdit *>(QStringLiteral("lne_Desc")), QStringLiteral("Added here"));
        QTest::mouseClick(pDialog->findChild<QPushButton *>(QStringLiteral("btn_Ok")), Qt::LeftButton);
        // A refusal would leave it open: never hang on it.
        if (pDialog->isVisible())
            pDialog->reject();
    });
    click("btn_AddRow");
    QTRY_VERIFY(script.finished());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Description = 'Added here'").arg(target)).toInt(), 1);
    QCOMPARE(codes(untouched), before);
    // Four codes from the reset data plus the new one. The code is in the database by now, yet the
    // view still reports its row as pending.
    QCOMPARE(view()->rowCount(), 5);
    QVERIFY(m_pView->rowPending());
}

void tst_ZlcTablesView::newManufacturerRowAndPendingRemove()
{
    // Replaced by two known rows, so that the new row is certain to be the third, at index 2.
    QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Manufacturers")));
    QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Manufacturers (Name, Frequent) VALUES ('ACER', 1), ('HP', 1)")));
    choose("cmb_TableName", QStringLiteral("Manufacturers"));
    QCOMPARE(view()->rowCount(), 2);
    click("btn_AddRow");
    QCOMPARE(view()->rowCount(), 3);
    QVERIFY(m_pView->rowPending());
    const QModelIndex frequent = view()->modelIndex(2, view()->columnByName(QStringLiteral("Frequent"))->modelColumn());
    // The new row must start with a real 0 in Frequent. The type is checked separately because
    // comparing QVariants may convert, and a text "0" could pass for the number.
    QCOMPARE(frequent.data(Qt::EditRole), QVariant(0));
    QCOMPARE(frequent.data(Qt::EditRole).type(), QVariant::Int);

    // Removes the row that was just added. The count in the database then shows that the two
    // stored manufacturers were not touched.
    click("btn_RemRow");
    QCOMPARE(view()->rowCount(), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Manufacturers")).toInt(), 2);
}

void tst_ZlcTablesView::editedCellIsStored()
{
    choose("cmb_TableName", QStringLiteral("Audit grades"));
    // The rows are swapped behind the open table, and the refresh that follows is what brings A
    // and B into the grid.
    QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Grade")));
    QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Grade (Name) VALUES ('A'), ('B')")));
    click("btn_Refresh");
    // Looked up by value, since the position of B depends on the order in which the server returns
    // the rows.
    const int row = rowOf(QStringLiteral("Name"), QStringLiteral("B"));
    QVERIFY(row >= 0);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, cellPoint(row, QStringLiteral("Name")));
    QLineEdit *pEditor = nullptr;
    // The editor is created in response to the double-click, so it is polled for. It is searched
    // for from the viewport's parent, which covers the viewport and its siblings.
    QTRY_VERIFY((pEditor = viewport()->parentWidget()->findChild<QLineEdit *>()) != nullptr && pEditor->isVisible());
    // Selecting the old text makes the typing replace it; otherwise the result could be "BB+".
    pEditor->selectAll();
    QTest::keyClicks(pEditor, QStringLiteral("B+"));
    QTest::keyClick(pEditor, Qt::Key_Return);
    QTRY_COMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Grade WHERE Name = 'B+'")).toInt(), 1);
    // Still two rows: the edit changed B in place and did not insert another grade.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Grade")).toInt(), 2);
}

void tst_ZlcTablesView::productTypes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("locked");
    // The cases 13 and 14 stand on either side of the border between locked and removable types,
    // and 5 lies well inside the locked range.
    QTest::newRow("built-in 5") << 5 << true;
    QTest::newRow("built-in 13") << 13 << true;
    QTest::newRow("own 14") << 14 << false;
}

void tst_ZlcTablesView::productTypes()
{
    QFETCH(int, id);
    QFETCH(bool, locked);
    choose("cmb_TableName", QStringLiteral("Product types"));
    const int row = rowOf(QStringLiteral("ID"), id);
    QVERIFY(row >= 0);
    // The click focuses the row, and btn_RemRow acts on the focused row.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, cellPoint(row, QStringLiteral("ID")));
    QCOMPARE(view()->focusedRow(), row);
    for (const char *pColumn : {"Name", "Clients"})
        QCOMPARE(view()->isCellEditable(row, view()->columnByName(QLatin1String(pColumn))), !locked);

    ModalAnswerer script;
    // Only a locked type brings up a box to answer. For the other one the script has no steps, so
    // it is finished at once and an empty queue is what the test expects.
    if (locked)
        script.thenAnswer();
    click("btn_RemRow");
    QTRY_VERIFY(script.finished());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Products WHERE ID = %1").arg(id)).toInt(),
             locked ? 1 : 0);
    if (locked) {
        QCOMPARE(script.boxes.at(0).title, QStringLiteral("Stalwen manager"));
        QCOMPARE(script.boxes.at(0).text, QStringLiteral("This product type cannot be deleted."));
    } else {
        // Puts back the row from initTestCase(), which inserts it only once for the whole run.
        QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Products (ID, Name, Clients) VALUES (14, 'DOCK', 'HWX')")));
    }
}

void tst_ZlcTablesView::siteTables()
{
    choose("cmb_TableName", QStringLiteral("Cust_UVKLog"));
    QCOMPARE(view()->rowCount(), 3);
    GridTableColumn *pMessage = view()->columnByName(QStringLiteral("ErrorMessage"));
    // Newest first by Time: 2026-03-01 is at index 0 and 2025-12-31 at index 2.
    QCOMPARE(view()->modelIndex(0, pMessage->modelColumn()).data().toString(), QStringLiteral("newest"));
    QCOMPARE(view()->modelIndex(2, pMessage->modelColumn()).data().toString(), QStringLiteral("oldest"));
    QCOMPARE(view()->columnByName(QStringLiteral("Time"))->editorKind(), GridEditorKind::DateTime);
    QCOMPARE(view()->columnByName(QStringLiteral("ErrorCode"))->editorKind(), GridEditorKind::Text);
    for (GridTableColumn *pColumn : view()->columns())
        QVERIFY2(!view()->isCellEditable(0, pColumn), qPrintable(pColumn->fieldName()));

    choose("cmb_TableName", QStringLiteral("Cust_Prices"));
    QCOMPARE(view()->columns().size(), 3);
    // The key column is locked while the other two can be edited.
    QVERIFY(!view()->isCellEditable(0, view()->columnByName(QStringLiteral("Code"))));
    GridTableColumn *pPrice = view()->columnByName(QStringLiteral("Price"));
    QVERIFY(view()->isCellEditable(0, pPrice));
    QCOMPARE(pPrice->editorKind(), GridEditorKind::Numeric);
    // Follows from the column type DECIMAL(10,3): a value such as 12.345 needs its three places.
    QCOMPARE(pPrice->decimals(), 3);
    // Label is the key of the table with the same name in the other database. It being editable
    // here shows that the key was read from the right one.
    QVERIFY(view()->isCellEditable(0, view()->columnByName(QStringLiteral("Label"))));
}

// ---- workbook -----------------------------------------------------------------

QString tst_ZlcTablesView::exportTo(const QString &sPath)
{
    // A file left by an earlier export could otherwise pass for a new one. The result is ignored
    // because the file may not exist yet.
    QFile::remove(sPath);
    ModalAnswerer picker;
    picker.pickEveryFile(m_folder.path(), sPath);
    const QStringList texts = clickAnswering("btn_ExpErrCodes", {QMessageBox::Ok});
    // The QTest macros contain a plain return and cannot be used in a function with a result, so a
    // wrong caption comes back as the text and fails the caller's comparison, which then prints
    // it.
    if (picker.pickerCaption != QLatin1String("Save Excel Workbook"))
        return QStringLiteral("<caption %1>").arg(picker.pickerCaption);
    return texts.join(QLatin1Char('\n'));
}

void tst_ZlcTablesView::exportWorkbook_data()
{
    QTest::addColumn<QString>("owner");
    QTest::newRow("common codes") << "COMMON";
    QTest::newRow("read-only owner codes") << "LEASE_S";
}

void tst_ZlcTablesView::exportWorkbook()
{
    QFETCH(QString, owner);
    // Gives the owner's codes of grade 1 a text of their own, so that cell G3 tells which table
    // was exported.
    if (owner != QLatin1String("COMMON"))
        QVERIFY(exec(QStringLiteral("UPDATE Clients_Errors_%1 SET Description = 'Leased' WHERE Grade = 1").arg(owner)));
    showCodes(owner);
    // The filter does not narrow the export.
    choose("cmb_Client", QStringLiteral("PC Vettor"));
    const QString path = m_folder.filePath(QStringLiteral("codes.xlsx"));
    QCOMPARE(exportTo(path), QStringLiteral("Export completed successfully"));

    const QJsonObject book = readWorkbook(path);
    QVERIFY2(!book.contains(QStringLiteral("error")), qPrintable(book.value(QStringLiteral("error")).toString()));
    const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
    // Column letters run from 'A' for index 0 to 'R' for index 17. Row 1 holds the coloured
    // captions and row 2 has to be blank.
    for (int i = 0; i < 18; ++i) {
        const QString column = QString(QChar('A' + i));
        QCOMPARE(cells.value(column + QLatin1Char('1')).toString(), kHeader.at(i));
        QVERIFY2(!cells.contains(column + QLatin1Char('2')), qPrintable(column));
        QCOMPARE(book.value(QStringLiteral("fills")).toArray().at(i).toString(), QStringLiteral("FF99CCFF"));
    }
    QCOMPARE(book.value(QStringLiteral("plain")).toString(), QString());
    // Header, blank row and four codes in rows 3 to 6. With the client filter applied there would
    // be fewer rows.
    QCOMPARE(book.value(QStringLiteral("maxRow")).toInt(), 6);
    const QString table = owner == QLatin1String("COMMON") ? QStringLiteral("Clients_Errors")
                                                           : QStringLiteral("Clients_Errors_%1").arg(owner);
    QCOMPARE(cells.value(QStringLiteral("G3")).toString(), owner == QLatin1String("COMMON") ? "Light scratch" : "Leased");
    QCOMPARE(cells.value(QStringLiteral("A4")).toString(), QStringLiteral("PCX,MBX"));
    // H and Q are indexes 7 and 16, the first and the last of the ten transforms, so a shift at
    // either end of that block is noticed.
    QCOMPARE(cells.value(QStringLiteral("H3")).toString(), QStringLiteral("Kratzer"));
    QCOMPARE(cells.value(QStringLiteral("Q3")).toString(), QStringLiteral("T10"));
    QCOMPARE(cells.value(QStringLiteral("R4")).toDouble(), 2.25);
    // R6 and B6 cover a negative value and a code with a quote, which must arrive in the sheet as
    // a single O'B without the doubling used in SQL.
    QCOMPARE(cells.value(QStringLiteral("R6")).toDouble(), -4.0);
    QCOMPARE(cells.value(QStringLiteral("B6")).toString(), QStringLiteral("O'B"));
    QVERIFY(!table.isEmpty());

    const QJsonArray widths = book.value(QStringLiteral("widths")).toArray();
    const QList<double> expected = {20, 10, 20, 10, 20, 10, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 10};
    // Widths are compared with a tolerance of less than one unit, because the width stored in a
    // workbook may differ slightly from the one that was set.
    for (int i = 0; i < 18; ++i)
        QVERIFY2(qAbs(widths.at(i).toDouble() - expected.at(i)) < 1.0,
                 qPrintable(QStringLiteral("column %1: %2").arg(i + 1).arg(widths.at(i).toDouble())));
}

QStringList tst_ZlcTablesView::importFrom(const QString &sPath, int nExtraBoxes)
{
    ModalAnswerer picker;
    picker.pickEveryFile(m_folder.path(), sPath);
    // Answers are used in order: Yes for the question whether to replace the codes, then OK for
    // each box that follows. nExtraBoxes therefore has to match the number of messages the case
    // expects.
    QList<QMessageBox::StandardButton> answers = {QMessageBox::Yes};
    for (int i = 0; i < nExtraBoxes; ++i)
        answers << QMessageBox::Ok;
    return clickAnswering("btn_ImpErrCodes", answers);
}

void tst_ZlcTablesView::exportThenImport()
{
    showCodes(QStringLiteral("ACME_2"));
    const QString path = m_folder.filePath(QStringLiteral("roundtrip.xlsx"));
    QCOMPARE(exportTo(path), QStringLiteral("Export completed successfully"));
    const QString before = codes(QStringLiteral("Clients_Errors_ACME_2"));
    // Changes each row after the export, so the snapshot can only match again if the import really
    // replaced the contents.
    QVERIFY(exec(QStringLiteral("UPDATE Clients_Errors_ACME_2 SET Description = 'changed', Value = 99")));
    const QStringList texts = importFrom(path, 1);
    QCOMPARE(texts, (QStringList{"This will replace all the current error codes with the contents of the Excel file. "
                                 "Continue? ",
                                 "Import completed successfully"}));
    QCOMPARE(codes(QStringLiteral("Clients_Errors_ACME_2")), before);
    QCOMPARE(view()->rowCount(), 4);
}

void tst_ZlcTablesView::importCases_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("messages"); // after the question
    QTest::addColumn<QString>("codes");        // empty: the previous codes stay

    // The ten transforms as codes() prints them, with the fields separated by bars and the rows by
    // line breaks. The bar at the end lets a case append just the value.
    const QString tail = QStringLiteral("|t1|t2|t3|t4|t5|t6|t7|t8|t9|t10|");
    // The header check is case-sensitive: "value" in place of "Value" is enough to reject the
    // workbook.
    QTest::newRow("lower-case header")
        << Rows{headerRow(QStringLiteral("value")), {}, codeRow("PCX", 1, "x", 1.0)}
        << QStringList{"This file does not contain a valid format"} << QString();
    // The captions are all present but the first two have changed places, which must be rejected
    // too, as the columns are read by position.
    QTest::newRow("columns swapped")
        << Rows{[] { QVariantList row = headerRow(); row.swapItemsAt(0, 1); return row; }(), {}, codeRow("PCX", 1, "x", 1.0)}
        << QStringList{"This file does not contain a valid format"} << QString();
    // The blank row that the export leaves under the header is optional: codes that start right in
    // row 2 are not skipped.
    QTest::newRow("codes from row 2")
        << Rows{headerRow(), codeRow("PCX", 4, "second", 2.5), codeRow("MBX", 5, "third", 3.0)}
        << QStringList{"Import completed successfully"}
        << "PCX|Z|Zone|Q|Quirk|4|second" + tail + "2.5\nMBX|Z|Zone|Q|Quirk|5|third" + tail + "3";
    // After the blank row 2, an empty Clients cell marks the end. "end" in row 4 is not imported,
    // and neither is "lost" in row 5, although that row is complete.
    QTest::newRow("empty first cell ends the codes")
        << Rows{headerRow(), {}, codeRow("PCX", 4, "kept", 1.0), codeRow("", 5, "end", 1.0), codeRow("MBX", 6, "lost", 1.0)}
        << QStringList{"Import completed successfully"}
        << "PCX|Z|Zone|Q|Quirk|4|kept" + tail + "1";
    // A missing value and the word "many" are both stored as 0, and neither stops the import.
    QTest::newRow("empty and non-numeric values")
        << Rows{headerRow(), {}, codeRow("PCX", 4, "blank", ""), codeRow("MBX", 5, "word", "many")}
        << QStringList{"Import completed successfully"}
        << "PCX|Z|Zone|Q|Quirk|4|blank" + tail + "0\nMBX|Z|Zone|Q|Quirk|5|word" + tail + "0";
    // A workbook without codes is valid and empties the table. Since an empty expectation means
    // "unchanged", that result needs the marker "<empty>".
    QTest::newRow("header only") << Rows{headerRow()} << QStringList{"Import completed successfully"}
                                 << QStringLiteral("<empty>");
    QVariantList refused = codeRow("MBX", 5, "refused", 1.0);
    // Sheet row 4 here: header, blank row, "fine", "refused". The code in row 3 is accepted first,
    // so the unchanged table at the end shows that it was rolled back too.
    refused[5] = QString(); // an empty grade is no number
    QTest::newRow("refused row")
        << Rows{headerRow(), {}, codeRow("PCX", 4, "fine", 1.0), refused}
        << QStringList{"Row 4 produced SQL Error: ", "Import could not be completed"} << QString();
    // The reader refuses the workbook: its reason is shown, and nothing changes.
    Rows tooMany{headerRow()};
    // Adds full rows of 18 cells until their number first exceeds the bound. With a bound of 100,
    // five rows make 90 and a sixth is added, giving 108. The product is taken in 64 bits so that
    // it cannot overflow an int.
    while (qint64(tooMany.size()) * kHeader.size() <= XlsxReader::kMaxCells)
        tooMany << codeRow("PCX", 4, "many", 1.0);
    // The path is only known in importCases(), which replaces {path}. %L1 writes the number with
    // the group separators of the default locale.
    QTest::newRow("past the reader's cell bound")
        << tooMany
        << QStringList{QStringLiteral("{path} is too large to read: its sheet holds more than %L1 cells")
                           .arg(XlsxReader::kMaxCells)}
        << QString();
}

void tst_ZlcTablesView::importCases()
{
    QFETCH(Rows, rows);
    QFETCH(QStringList, messages);
    QFETCH(QString, codes);
    const QString path = m_folder.filePath(QStringLiteral("import.xlsx"));
    QFile::remove(path);
    QVERIFY(writeWorkbook(path, rows));
    showCodes();
    // The fetched column named codes hides the fixture's method of the same name, hence this->.
    const QString before = this->codes(QStringLiteral("Clients_Errors"));
    const QStringList texts = importFrom(path, messages.size());
    // One more than the expected messages, for the question at the start; that is also why the
    // loop below looks at i + 1.
    QCOMPARE(texts.size(), messages.size() + 1);
    // Only the beginning is compared, because the server's own error text follows "SQL Error: ".
    // The QString copy is needed since replace() changes its object and the list is const.
    for (int i = 0; i < messages.size(); ++i)
        QVERIFY2(texts.at(i + 1).startsWith(QString(messages.at(i)).replace(QLatin1String("{path}"), path)),
                 qPrintable(texts.at(i + 1)));
    const QString after = this->codes(QStringLiteral("Clients_Errors"));
    if (codes.isEmpty())
        QCOMPARE(after, before);
    else
        QCOMPARE(after.isEmpty() ? QStringLiteral("<empty>") : after, codes);
    // Whether the import succeeded or not, the grid must show as many rows as the table now holds.
    QCOMPARE(view()->rowCount(), int(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Errors")).toInt()));
}

void tst_ZlcTablesView::importCancelled()
{
    Rows rows = {headerRow(), {}};
    // Twenty codes with grades 10 to 29, far more than the five statements after which the import
    // is cancelled, so it is stopped with work still to do.
    for (int i = 0; i < 20; ++i)
        rows << codeRow("PCX", 10 + i, QStringLiteral("new %1").arg(i), 1.0);
    const QString path = m_folder.filePath(QStringLiteral("cancel.xlsx"));
    QFile::remove(path);
    QVERIFY(writeWorkbook(path, rows));
    showCodes();
    const QString before = codes(QStringLiteral("Clients_Errors"));
    // Cancel pressed while the fifth code is written.
    ZlcTablesView *pView = m_pView.get();
    // The hook runs inside the import at each statement of its transaction, which makes the moment
    // of the cancel exact and independent of timing.
    SqlTransaction::setStatementHook([pView](const QSqlDatabase &, int nStatement) {
        if (nStatement != 5)
            return;
        // The progress dialog is searched for at the moment of the call, because it exists only
        // during the import. If it or its button is not found, nothing is clicked, the import
        // completes and the text check below fails.
        auto *pProgress = pView->findChild<QProgressDialog *>();
        if (auto *pCancel = pProgress ? pProgress->findChild<QPushButton *>() : nullptr)
            pCancel->click();
    });
    const QStringList texts = importFrom(path, 1);
    // value(1) gives an empty text when the second box never appeared, so the test fails normally
    // where at(1) would abort.
    QCOMPARE(texts.value(1), QStringLiteral("Import could not be completed"));
    // Statements had already run when the cancel came, so unchanged codes mean that the whole
    // transaction was rolled back.
    QCOMPARE(codes(QStringLiteral("Clients_Errors")), before);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_ZlcTablesView)
#include "tst_zlctablesview.moc"
