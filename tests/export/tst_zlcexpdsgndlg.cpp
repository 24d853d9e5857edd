// The export format designer on the test database, driven through its
// widgets: the format list, showing a format and discovering its fields,
// adding, saving with its checks, editing, copying, deleting, the XML file
// of one format, the header colour, the control states and the two column
// lists with their computed columns.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "support/modalanswerer.h"
#include "support/shareddbfixture.h"
#include "export/expdsgnfixture.h"
#include "export/zlceditsqlquerydlg.h"
#include "export/zlcexportcolumnlists.h"
#include "export/zlcexpersseldlg.h"
#include "export/zlcexportitemmodel.h"
#include "export/zlcexportxmlreader.h"
#include "export/zlcexptestseldlg.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqtitangridcfg.h"

using namespace ExpDsgnFixture;

// Makes the column list usable in addColumn and QFETCH. The macro specializes a Qt template, so it
// has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(QList<ExpDsgnFixture::Column>)

namespace {

// Reads the fixture table made in initTestCase. Nothing puts rows into that table, so the designer
// has to find the fields from the columns of an empty result.
const char kFixtureQuery[] = "SELECT UnitID, SerialNumber, ObservCodes FROM ExpFixture";

// The canonical form of an XML text as xmllint gives it, so that two
// documents compare by content and not by how their declaration is spelt.
QByteArray canonicalXml(const QString &sText)
{
    // With "-" xmllint reads its standard input up to the end, so the write channel must be closed
    // or it would wait until the timeout. A failure gives an empty array; a caller has to check
    // for that, or two failures would compare as equal.
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), QStringLiteral("-")});
    lint.write(sText.toUtf8());
    lint.closeWriteChannel();
    if (!lint.waitForFinished(30000) || lint.exitCode() != 0)
        return QByteArray();
    return lint.readAllStandardOutput();
}

} // namespace

// Tests the dialog through its widgets, found by object name, and through the rows it leaves in
// Clients_Formats. The tests lean on the dialog's mode: 0 with nothing shown, 1 while a format is
// shown, 2 while a stored format is edited and 3 while a new one is being made. All tests share
// one database, and init brings it back to a known state before each of them. Modal windows are
// answered by a ModalAnswerer set up before the click that opens them.
class tst_ZlcExpDsgnDlg : public QObject, private SharedDbFixture
{
    Q_OBJECT
private:
    // Holds the XML files for import and export; QTemporaryDir removes the folder with its
    // contents when the test object goes.
    QTemporaryDir m_dir;

    // Copy through its button for the first format of the list, answered
    // Yes; the texts of the boxes it showed.
    QStringList copyFirstFormat(ZlcExpDsgnDlg &dialog)
    {
        open(dialog);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Yes);
        clickRow(grid(&dialog, "grd_Formats"), 0);
        // The QTRY macros contain a plain return and do not compile in a function with a result,
        // hence qWaitFor. On a timeout the returned text matches no expected list, so the caller's
        // comparison fails and shows the reason.
        if (!QTest::qWaitFor([&dialog] { return dialog.mode() == 1; }))
            return {QStringLiteral("no format shown")};
        click(&dialog, "btn_CopyFrmt");
        return boxes.texts();
    }

    // Stores a format whose row name and definition name are the same. The returned ID is checked
    // by callers as a truth value, so 0 stands for a failed insert.
    uint store(const QString &sName, const QString &sQuery, const QList<Column> &columns,
               kUsageType usage = kUsageType::Units)
    {
        return storeFormat(db(), sName, usage, definition(sName, sQuery, columns));
    }

    // Prints the server's message on failure, because the QVERIFY around a call would only show
    // that the result was false.
    bool exec(const QString &sStatement)
    {
        QSqlQuery q(db());
        if (!q.exec(sStatement))
            qWarning() << q.lastError().text();
        return q.lastError().type() == QSqlError::NoError;
    }

    // The server's count of statements sent in this session, or -1 if it cannot be read. Reading
    // it is a statement too, so two readings in a row already differ; a test has to measure that
    // difference first and compare against it. Only work on the connection of db() is counted.
    qlonglong statements()
    {
        QSqlQuery q(db());
        if (!q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'")) || !q.next())
            return -1;
        return q.value(1).toLongLong();
    }

    // Clicks are sent to positions inside the widgets, so the window has to be laid out and
    // exposed before a test goes on.
    static void open(ZlcExpDsgnDlg &dialog)
    {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }

    static GridTableView *formats(QWidget *pDialog) { return view(pDialog, "grd_Formats"); }
    static GridTableView *available(QWidget *pDialog) { return view(pDialog, "grd_AvailFields"); }
    static GridTableView *selected(QWidget *pDialog) { return view(pDialog, "grd_SelFields"); }
    static QLineEdit *nameEdit(QWidget *pDialog) { return child<QLineEdit>(pDialog, "lne_FormatName"); }
    static QString query(QWidget *pDialog) { return child<QPlainTextEdit>(pDialog, "edt_SqlQuery")->toPlainText(); }
    static QString colour(QWidget *pDialog) { return child<QLineEdit>(pDialog, "lne_BackgroundColor")->text(); }

    // Gives nullptr for a row outside the list, since value() falls back to a default, and also
    // when the grid has some other model.
    static ZlcExportItem *selectedItem(QWidget *pDialog, int row)
    {
        auto *pModel = qobject_cast<ZlcExportItemModel *>(selected(pDialog)->model());
        return pModel ? pModel->items().value(row) : nullptr;
    }

    // "Name|Desc|Type|Width|Alignment|HasDecimals|Transform|test|erasure" of every row.
    static QStringList entries(GridTableView *pView)
    {
        // Empty parts keep their place, so the tail shows what kind of column it is: a plain one
        // ends in "|||", a test column in "||test|" and an erasure column in "|||erasure". A
        // transform stands just before the last two parts, as in "No|3||".
        QStringList rows;
        auto *pModel = qobject_cast<ZlcExportItemModel *>(pView->model());
        const QList<ZlcExportItem *> items = pModel->items();
        for (const ZlcExportItem *pItem : items)
            rows << QStringList{pItem->name(), pItem->desc(), pItem->type(), pItem->width(), pItem->alignment(),
                                pItem->hasDecimals(), pItem->transform(),
                                pItem->isTest() ? QStringLiteral("test") : QString(),
                                pItem->isErasure() ? QStringLiteral("erasure") : QString()}
                        .join(QLatin1Char('|'));
        return rows;
    }

    static QStringList names(GridTableView *pView) { return rowTexts(pView, 0); }

    // Shows the format of the list row and starts editing it.
    static void showAndEdit(ZlcExpDsgnDlg &dialog, int row)
    {
        // Showing a format may happen after the click has returned, so mode 1 is waited for.
        // Editing must begin within the click on the button, so mode 2 is compared at once.
        clickRow(grid(&dialog, "grd_Formats"), row);
        QTRY_COMPARE(dialog.mode(), 1);
        click(&dialog, "btn_EdtFrmt");
        QCOMPARE(dialog.mode(), 2);
    }

    // Opens the SQL editor, types the statement and confirms it.
    static void editQuery(ZlcExpDsgnDlg &dialog, const QString &sQuery)
    {
        // The click on the button returns only after the editor has closed, so the answer has to
        // be in place before it. The statement is confirmed without a test run, which lets a test
        // hand the designer a statement the server will refuse.
        ModalAnswerer script;
        script.then<ZlcEditSqlQueryDlg>([sQuery](ZlcEditSqlQueryDlg *pEditor) {
            pEditor->findChild<QPlainTextEdit *>(QStringLiteral("edt_SqlQuery"))->setPlainText(sQuery);
            pEditor->findChild<QPushButton *>(QStringLiteral("btn_Ok"))->click();
        });
        click(&dialog, "btn_EditSql");
        QTRY_VERIFY(script.finished());
    }

    static void chooseExpandedCode(ZlcExpDsgnDlg &dialog, const QString &sChoice)
    {
        // findText gives -1 for an unknown choice. Setting that index would clear the box, and the
        // click would then test the empty choice, so the index is checked first.
        auto *pCombo = child<QComboBox>(&dialog, "cmb_InsertExpCodeField");
        const int index = pCombo->findText(sChoice);
        QVERIFY2(index >= 0, qPrintable(sChoice));
        pCombo->setCurrentIndex(index);
        click(&dialog, "btn_InsertExpCodeField");
    }

    // Runs the erasure picker with the boxes ticked in the given order.
    static void insertErasure(ZlcExpDsgnDlg &dialog, const QStringList &lBoxes, int nDisks)
    {
        // nDisks is a number of disks counted from 1: with 2, each ticked box gives a column for
        // disk 1 and one for disk 2. The list of boxes is captured by value, since the handler
        // runs later, inside the click.
        ModalAnswerer script;
        script.then<ZlcExpErsSelDlg>([lBoxes, nDisks](ZlcExpErsSelDlg *pPicker) {
            for (const QString &sBox : lBoxes)
                pPicker->findChild<QCheckBox *>(sBox)->setChecked(true);
            pPicker->findChild<QSpinBox *>(QStringLiteral("spn_NumDisks"))->setValue(nDisks);
            QTest::mouseClick(pPicker->findChild<QPushButton *>(QStringLiteral("btn_Ok")), Qt::LeftButton);
        });
        click(&dialog, "btn_InsertErasure");
        QTRY_VERIFY(script.finished());
    }

    // Returns the full path, or an empty string if the file cannot be written. The file is opened
    // without text mode, so the UTF-8 bytes land on disk exactly as given.
    QString writeFile(const QString &sName, const QString &sText)
    {
        const QString sPath = m_dir.filePath(sName);
        QFile file(sPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(sText.toUtf8());
        return sPath;
    }

    // Answers the next file dialog with a path.
    static void answerFileDialog(ModalAnswerer &script, const QString &sPath, QString *pTitle = nullptr)
    {
        // "fileNameEdit" is the line edit inside Qt's own file dialog. accept is called by name
        // because QFileDialog declares it protected. The handler runs later, so the path is
        // captured by value, and whatever pTitle points to must live until the script has
        // finished.
        script.then<QFileDialog>([sPath, pTitle](QFileDialog *pDialog) {
            if (pTitle)
                *pTitle = pDialog->windowTitle() + QLatin1Char('|') + pDialog->nameFilters().join(QLatin1Char(';'));
            pDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(sPath);
            QMetaObject::invokeMethod(pDialog, "accept");
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (!openSharedDatabase(this))
            return;
        // The columns cover the types the designer tells apart: whole numbers in two sizes, a
        // double, a date, a date with time, and text. fieldDiscovery checks the default width and
        // alignment each of them gets.
        QVERIFY(exec(QStringLiteral(
            "CREATE TABLE ExpFixture (UnitID INT, Qty INT, Big BIGINT, Price DOUBLE, Made DATE, Stamp DATETIME, "
            "Note VARCHAR(40), Grade VARCHAR(5), SerialNumber VARCHAR(40), ObservCodes VARCHAR(100), "
            "RObservCodes VARCHAR(100))")));
        QVERIFY(exec(QStringLiteral("INSERT INTO Lots (LotID, Number) VALUES (5, 'L5')")));
        QVERIFY(exec(QStringLiteral("INSERT INTO Units (UnitID, LotID, SerialNumber) VALUES (11, 5, 'A')")));
    }
    void cleanupTestCase() { closeSharedDatabase(); }

    // Runs before each test function and each of its data rows. Without it the formats of one test
    // would show up in the list of the next, and row numbers such as "the first format" would no
    // longer hold.
    void init()
    {
        if (!TestDb::available())
            QSKIP("no test database server (run the test through ctest)");
        QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Formats")));
        // secondAuditChoices turns this setting on and leaves it on, so it is reset here and not
        // at the end of that test, which a failing check could skip.
        m_pGlobal->setDoubleAuditing(false);
        // A stored grid layout outlives the dialog that saved it. A width left by an earlier run
        // would upset the checks on default widths.
        ZlxQtitanGridCfg::removeLayout(QStringLiteral("exportcfg_tbl_selected"));
    }

    // The picture buttons have no text and show a picture each, this
    // library's own or the ones every view shares, with the dialog opened
    // alone.
    void pictureButtonsShowPictures()
    {
        ZlcExpDsgnDlg dialog(nullptr);
        for (const char *pName : {"btn_CopyFrmt", "btn_ColorSample", "btn_AddFrmt", "btn_EdtFrmt", "btn_RemFrmt",
                                  "btn_SelectField", "btn_UnselectField", "btn_MoveFieldUp", "btn_MoveFieldDown"}) {
            auto *pButton = dialog.findChild<QPushButton *>(QLatin1String(pName));
            QVERIFY2(pButton && pButton->text().isEmpty(), pName);
            // The pixmap is asked for because an icon made from a missing picture is not null
            // itself; only rendering it shows that nothing is there.
            QVERIFY2(!pButton->icon().pixmap(16, 16).isNull(), pName);
        }
    }

    // ---- list and show --------------------------------------------------

    void listShowsExportFormatsAndReadsOnlyWhenAsked()
    {
        // Zeta is stored before Alpha, so the expected order of the list can come only from
        // sorting by name.
        QVERIFY(store(QStringLiteral("Zeta"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}}));
        QVERIFY(store(QStringLiteral("Alpha"), QLatin1String(kFixtureQuery), {{QStringLiteral("SerialNumber")}}));
        // A row of type 1, while the formats saved by the designer have type 2. Its name would
        // sort first, so it could not go unnoticed if the list took it in.
        QVERIFY(insertFormat(900, QStringLiteral("A report"), 1, QStringLiteral("000000000000000100000000")));
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Export designer"));
        GridTableView *pList = formats(&dialog);
        QCOMPARE(rowTexts(pList, 1), (QStringList{"Alpha", "Zeta"}));
        QVERIFY(!pList->columnByName(QStringLiteral("ID"))->isVisible());
        QVERIFY(pList->columnByName(QStringLiteral("Name"))->isVisible());
        QVERIFY(pList->isReadOnly());
        // Nothing shown yet, though the list has its first row focused.
        QCOMPARE(dialog.mode(), 0);
        // Having a focused row is not enough to show a format; it takes a click or a change of
        // row. The ID stays 0 until then.
        QCOMPARE(dialog.currentFormatId(), 0u);
        QVERIFY(nameEdit(&dialog)->text().isEmpty());
        QCOMPARE(pList->focusedRow(), 0);

        // The first row, clicked while the focus stays there.
        clickRow(grid(&dialog, "grd_Formats"), 0);
        QTRY_COMPARE(nameEdit(&dialog)->text(), QStringLiteral("Alpha"));
        QCOMPARE(dialog.mode(), 1);
        QCOMPARE(names(selected(&dialog)), QStringList{"SerialNumber"});
        // The available fields are those of the query without the selected ones, in the order of
        // the query.
        QCOMPARE(names(available(&dialog)), (QStringList{"UnitID", "ObservCodes"}));

        // The shown row again: not one statement.
        const qlonglong nIdleStart = statements();
        const qlonglong nIdle = statements() - nIdleStart;
        const qlonglong nBefore = statements();
        clickRow(grid(&dialog, "grd_Formats"), 0);
        // Calls the handler directly as well, with the same row as old and new, so the check does
        // not depend on whether the grid reports a click on the focused row.
        dialog.OnFormatFocusRowChanged(0, 0);
        QCOMPARE(statements() - nBefore, nIdle);
        // Another row is read.
        const qlonglong nBeforeOther = statements();
        clickRow(grid(&dialog, "grd_Formats"), 1);
        QTRY_COMPARE(nameEdit(&dialog)->text(), QStringLiteral("Zeta"));
        // Showing another format must read it from the database, so the difference has to be
        // larger than the cost of measuring alone.
        QVERIFY(statements() - nBeforeOther > nIdle);
        QVERIFY(boxes.boxes.isEmpty());
    }

    // The comparison is case-sensitive, and a text it does not know gives 0, the same code as
    // "Lots". A misspelt usage is therefore not reported but turns into a lot format. No row here
    // expects code 5.
    void usageCodes_data()
    {
        QTest::addColumn<QString>("usage");
        QTest::addColumn<int>("code");
        QTest::newRow("lots") << "Lots" << 0;
        QTest::newRow("units") << "Units" << 1;
        QTest::newRow("selected") << "Selected units" << 2;
        QTest::newRow("erasable") << "Erasable devices" << 3;
        QTest::newRow("packages") << "Packages" << 4;
        QTest::newRow("options") << "Options menu" << 6;
        QTest::newRow("other case") << "units" << 0;
        QTest::newRow("new units") << "New units" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void usageCodes()
    {
        QFETCH(QString, usage);
        QFETCH(int, code);
        QCOMPARE(ZlcExpDsgnDlg::usageCode(usage), code);
    }

    void usageShownFromParams()
    {
        // The usage is stored beside the definition and not in it. "Options menu" is used because
        // "Lots" is what the form falls back to and would pass without being read.
        QVERIFY(store(QStringLiteral("General"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}},
                      kUsageType::OptionsMenu));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        auto *pUsage = child<QComboBox>(&dialog, "cmb_Usage");
        QCOMPARE(pUsage->count(), 6);
        // The box is editable, but its line edit is read-only, so the user can pick one of the six
        // texts and cannot type another that usageCode would not know.
        QVERIFY(pUsage->isEditable());
        QVERIFY(pUsage->lineEdit()->isReadOnly());
        clickRow(grid(&dialog, "grd_Formats"), 0);
        QTRY_COMPARE(pUsage->currentText(), QStringLiteral("Options menu"));
    }

    // ---- field discovery ------------------------------------------------

    void fieldDiscovery_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<Column>>("columns");
        QTest::addColumn<QStringList>("availableFields");
        // Names are compared without regard to case here, so a definition that spells the field
        // differently does not offer it a second time.
        QTest::newRow("selected lower-case unitid covers UnitID")
            << "SELECT UnitID, Grade FROM ExpFixture" << QList<Column>{{QStringLiteral("unitid")}}
            << QStringList{"Grade|Grade|String|100|Left|No|||"};
        // A selected entry with a transform is a computed column and not the field itself, so the
        // field of the same name stays available when a format is shown.
        QTest::newRow("expanded-code Grade covers nothing")
            << "SELECT UnitID, Grade FROM ExpFixture"
            << QList<Column>{{QStringLiteral("Grade"), QStringLiteral("1")}}
            << QStringList{"UnitID|UnitID|Int|80|Right|No|||", "Grade|Grade|String|100|Left|No|||"};
        // A BIGINT is treated as text, left aligned and 100 wide, while an INT is a right-aligned
        // number of width 80. The DOUBLE is the one type that starts with decimals.
        QTest::newRow("defaults by type")
            << "SELECT Big, Price, Stamp, Made, Qty, Note FROM ExpFixture" << QList<Column>{}
            << QStringList{"Big|Big|String|100|Left|No|||", "Price|Price|Double|9|Right|Yes|||",
                           "Stamp|Stamp|Datetime|80|Center|No|||", "Made|Made|Date|80|Center|No|||",
                           "Qty|Qty|Int|80|Right|No|||", "Note|Note|String|100|Left|No|||"};
        // The parameters are replaced by values that match nothing of interest but keep the
        // statement valid: the list becomes 0,1 and the audit 0. Left as written, $P{...} would be
        // a syntax error for the server.
        QTest::newRow("unit list and audit tried with neutral values")
            << "SELECT Qty FROM ExpFixture WHERE UnitID IN($P{UnitIDList}) AND Qty <> $P{Refurbished}"
            << QList<Column>{} << QStringList{"Qty|Qty|Int|80|Right|No|||"};
        // A query's own closing limit, in each form the server takes.
        const QStringList grade{"Grade|Grade|String|100|Left|No|||"};
        // A statement can have only one closing LIMIT, so this row and the two after it would fail
        // if discovery simply appended one of its own. They also vary the letter case and end in a
        // line break or a semicolon.
        QTest::newRow("ending in LIMIT n") << "SELECT UnitID, Grade FROM ExpFixture ORDER BY UnitID LIMIT 3"
                                           << QList<Column>{{QStringLiteral("UnitID")}} << grade;
        QTest::newRow("ending in LIMIT n OFFSET m")
            << "SELECT UnitID, Grade FROM ExpFixture limit 3 offset 1\n" << QList<Column>{{QStringLiteral("UnitID")}}
            << grade;
        QTest::newRow("ending in LIMIT m, n") << "SELECT UnitID, Grade FROM ExpFixture LIMIT 1, 3;"
                                              << QList<Column>{{QStringLiteral("UnitID")}} << grade;
        // A LIMIT inside brackets must not be taken for a closing one. The extra derived table is
        // there because the server does not accept LIMIT directly in an IN subquery.
        QTest::newRow("limit inside, none at the end")
            << "SELECT UnitID, Grade FROM ExpFixture WHERE UnitID IN (SELECT * FROM (SELECT UnitID FROM ExpFixture LIMIT 2) AS f)"
            << QList<Column>{{QStringLiteral("UnitID")}} << grade;
    }
    void fieldDiscovery()
    {
        QFETCH(QString, sql);
        QFETCH(QList<Column>, columns);
        QFETCH(QStringList, availableFields);
        QVERIFY(store(QStringLiteral("Found"), sql, columns));
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        clickRow(grid(&dialog, "grd_Formats"), 0);
        QTRY_COMPARE(dialog.mode(), 1);
        QCOMPARE(entries(available(&dialog)), availableFields);
        // The stored columns are shown as they are, whatever the query returns; only the list of
        // available fields depends on it.
        QCOMPARE(names(selected(&dialog)).size(), columns.size());
        QVERIFY(boxes.boxes.isEmpty());
    }

    void failingDiscoveryShowsOneBox()
    {
        // A query the server refuses must not make the format unusable: its stored columns are
        // still listed and can be edited, while the available list stays empty.
        QVERIFY(store(QStringLiteral("Broken"), QStringLiteral("SELECT Nothing FROM NoSuchTable"),
                      {{QStringLiteral("UnitID")}}));
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        clickRow(grid(&dialog, "grd_Formats"), 0);
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(boxes.boxes.first().title, QStringLiteral("Stalwen Manager"));
        QVERIFY2(boxes.boxes.first().text.contains(QLatin1String("NoSuchTable")), qPrintable(boxes.boxes.first().text));
        QVERIFY(names(available(&dialog)).isEmpty());
        QCOMPARE(names(selected(&dialog)), QStringList{"UnitID"});
        // Gives a second box time to appear, since showing a format can finish after the click.
        // Without the wait the count would be checked too early to notice it.
        QTest::qWait(50);
        QCOMPARE(boxes.boxes.size(), 1);
    }

    void discoveryHelpers()
    {
        // Each occurrence of LotID and Refurbished becomes 0. UnitID is left untouched by this
        // helper, so a statement that holds it comes back with the parameter still inside.
        QCOMPARE(ZlcExportColumnLists::sampleQuery(QStringLiteral("a $P{LotID} $P{UnitID} $P{LotID} $P{Refurbished}")),
                 QStringLiteral("a 0 $P{UnitID} 0 0"));
        // Two values and not one, so the result is a true list. The closing brace is part of the
        // match, which keeps UnitID from being found inside UnitIDList.
        QCOMPARE(ZlcExportColumnLists::sampleQuery(QStringLiteral("IN($P{UnitIDList})")), QStringLiteral("IN(0,1)"));
        QCOMPARE(ZlcExportColumnLists::columnTypeName(QVariant::LongLong), QStringLiteral("String"));
        QCOMPARE(ZlcExportColumnLists::columnTypeName(QVariant::UInt), QStringLiteral("String"));
        ZlcExportItem lower;
        lower.setName(QStringLiteral("unitid"));
        // The two lookups differ on purpose: hasItemNamed compares names exactly,
        // isQueryFieldSelected ignores case. Using one for the other would either offer a field
        // twice or treat two spellings as one entry.
        QVERIFY(!ZlcExportColumnLists::hasItemNamed(QStringLiteral("UnitID"), {&lower}));
        QVERIFY(ZlcExportColumnLists::isQueryFieldSelected(QStringLiteral("UnitID"), {&lower}));
    }

    // ---- add and save ---------------------------------------------------

    void addClearsTheFormAndSaveInserts()
    {
        QVERIFY(store(QStringLiteral("Existing"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}}));
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        // Qt reports a focus widget only for the active window, so the focus check further down
        // needs this.
        dialog.activateWindow();
        clickRow(grid(&dialog, "grd_Formats"), 0);
        QTRY_COMPARE(nameEdit(&dialog)->text(), QStringLiteral("Existing"));
        // Moves the usage away from its first entry, so that finding "Lots" after Add proves a
        // reset and not an untouched box.
        child<QComboBox>(&dialog, "cmb_Usage")->setCurrentIndex(2);

        click(&dialog, "btn_AddFrmt");
        QCOMPARE(dialog.mode(), 3);
        QVERIFY(nameEdit(&dialog)->text().isEmpty());
        QVERIFY(query(&dialog).isEmpty());
        QVERIFY(child<QCheckBox>(&dialog, "chk_HeaderVisible")->isChecked());
        QCOMPARE(colour(&dialog), QStringLiteral("#fffb7b"));
        QCOMPARE(child<QComboBox>(&dialog, "cmb_Usage")->currentText(), QStringLiteral("Lots"));
        QVERIFY(names(selected(&dialog)).isEmpty());
        // The list loses its focused row, so no stored format appears to be the one being edited.
        QCOMPARE(formats(&dialog)->focusedRow(), -1);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(nameEdit(&dialog)));

        QTest::keyClicks(nameEdit(&dialog), QStringLiteral("Brand new"));
        child<QComboBox>(&dialog, "cmb_Usage")->setCurrentIndex(1);
        child<QLineEdit>(&dialog, "lne_BackgroundColor")->setText(QStringLiteral("#123456"));
        editQuery(dialog, QLatin1String(kFixtureQuery));
        QCOMPARE(names(available(&dialog)), (QStringList{"UnitID", "SerialNumber", "ObservCodes"}));
        available(&dialog)->selectRow(0);
        click(&dialog, "btn_SelectField");
        click(&dialog, "btn_Save");

        // The row is read straight from the table, so the check does not lean on the designer
        // showing its own work.
        QSqlQuery row(db());
        QVERIFY(row.exec(QStringLiteral("SELECT ID, Type, Params, Data FROM Clients_Formats WHERE Name = 'Brand new'")));
        QVERIFY(row.next());
        const uint nId = row.value(0).toUInt();
        QCOMPARE(row.value(1).toInt(), 2);
        QCOMPARE(row.value(2).toString(), QStringLiteral("000000000000000100000000"));
        QVERIFY(row.value(3).toString().startsWith(QLatin1String("000000010006434f4d4d4f4e00000002")));
        // The stored definition goes through the same reader the program uses. The items it hands
        // out are not freed by the reader here, so the test deletes them.
        ZlcExportXMLReader reader;
        QVERIFY(reader.read(nullptr, storedDefinition(db(), nId)));
        QCOMPARE(reader.name(), QStringLiteral("Brand new"));
        QCOMPARE(reader.query(), QLatin1String(kFixtureQuery));
        QVERIFY(reader.headerVisible());
        // The stored colour is #ffffff, neither the #fffb7b the form started with nor the #123456
        // typed above. The form shows the same value after the save.
        QCOMPARE(reader.headerColor(), QStringLiteral("#ffffff"));
        QCOMPARE(reader.items().size(), 1);
        QCOMPARE(reader.items().first()->name(), QStringLiteral("UnitID"));
        qDeleteAll(reader.items());

        // The new row is focused and shown.
        QCOMPARE(dialog.mode(), 1);
        // The dialog must take over the ID the database gave the row. With the old value of 0 the
        // next save or delete would not reach the new format.
        QCOMPARE(dialog.currentFormatId(), nId);
        QCOMPARE(rowTexts(formats(&dialog), 1).value(formats(&dialog)->focusedRow()), QStringLiteral("Brand new"));
        QCOMPARE(colour(&dialog), QStringLiteral("#ffffff"));
        QVERIFY(boxes.boxes.isEmpty());
    }

    void refusedInsertKeepsTheInput()
    {
        // The trigger makes the server itself refuse the insert with a known message, which has to
        // reach the user unchanged. It is created through rootExec and not through the connection
        // the designer uses.
        QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TRIGGER refuse_format BEFORE INSERT ON Clients_Formats FOR "
                                                "EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'formats are frozen'"),
                                 db().databaseName()));
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        click(&dialog, "btn_AddFrmt");
        nameEdit(&dialog)->setText(QStringLiteral("Refused"));
        editQuery(dialog, QLatin1String(kFixtureQuery));
        available(&dialog)->selectRow(1);
        click(&dialog, "btn_SelectField");
        click(&dialog, "btn_Save");
        // Dropped right after the click and before the first check. A failing check returns at
        // once, and a trigger left behind would refuse the inserts of the tests that follow.
        QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER refuse_format"), db().databaseName()));

        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(boxes.boxes.first().text, QStringLiteral("formats are frozen"));
        // Still adding, with name, query and selected field in place, so the user can try again
        // without typing them a second time.
        QCOMPARE(dialog.mode(), 3);
        QCOMPARE(nameEdit(&dialog)->text(), QStringLiteral("Refused"));
        QCOMPARE(query(&dialog), QLatin1String(kFixtureQuery));
        QCOMPARE(names(selected(&dialog)), QStringList{"SerialNumber"});
        QVERIFY(child<QCheckBox>(&dialog, "chk_HeaderVisible")->isChecked());
        QCOMPARE(colour(&dialog), QStringLiteral("#ffffff"));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Formats"), db().connectionName()).toInt(),
                 0);
    }

    // ---- save checks ----------------------------------------------------

    void saveChecks_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<Column>>("columns");
        QTest::addColumn<QString>("message");
        const QString sInvalid = QStringLiteral("Unable to save the format. A valid SQL sentence is required.");
        const QString sTests = QStringLiteral(
            "UnitID must be a field selected by the query when the format contains Test or Erasure fields.");
        const QString sTransforms = QStringLiteral(
            "UnitID must be a field selected by the query when using transform codes or value/value total fields");
        const QString sUpdated = QStringLiteral("Format updated.");
        // The plain column used by the rows whose query has no UnitID.
        const Column serial{QStringLiteral("SerialNumber")};
        QTest::newRow("empty query") << "" << QList<Column>{serial} << sInvalid;
        QTest::newRow("failing query") << "SELECT Nothing FROM Units" << QList<Column>{serial} << sInvalid;
        // Both parameters have to be replaced for the trial run; one left as written would make
        // the server refuse the statement and the save with it.
        QTest::newRow("lot and unit parameters together")
            << "SELECT UnitID FROM Units WHERE LotID=$P{LotID} OR UnitID=$P{UnitID}"
            << QList<Column>{{QStringLiteral("UnitID")}} << sUpdated;
        // The query ends in a blank, as it does after the parameter button of the SQL editor has
        // inserted its text.
        QTest::newRow("unit list") << "SELECT UnitID FROM Units WHERE UnitID IN($P{UnitIDList}) "
                                   << QList<Column>{{QStringLiteral("UnitID")}} << sUpdated;
        QTest::newRow("ending in LIMIT n") << "SELECT UnitID FROM Units LIMIT 3"
                                           << QList<Column>{{QStringLiteral("UnitID")}} << sUpdated;
        QTest::newRow("ending in LIMIT n OFFSET m") << "SELECT UnitID FROM Units LIMIT 3 OFFSET 2"
                                                    << QList<Column>{{QStringLiteral("UnitID")}} << sUpdated;
        QTest::newRow("ending in LIMIT m, n") << "SELECT UnitID FROM Units LIMIT 2, 3"
                                              << QList<Column>{{QStringLiteral("UnitID")}} << sUpdated;
        // Test and erasure results are looked up by unit, so such a column needs UnitID in the
        // query. The message names both kinds whichever of them is present.
        QTest::newRow("test column without UnitID")
            << "SELECT SerialNumber FROM Units"
            << QList<Column>{serial, {QStringLiteral("TCmos"), QString(), true}} << sTests;
        QTest::newRow("erasure column without UnitID")
            << "SELECT SerialNumber FROM Units"
            << QList<Column>{serial, {QStringLiteral("ErsEID1"), QString(), false, true}} << sTests;
        QTest::newRow("value transform without UnitID")
            << "SELECT SerialNumber, ObservCodes FROM Units"
            << QList<Column>{serial, {QStringLiteral("Values"), QStringLiteral("Value")}} << sTransforms;
        // A transform with two digits and the lower-case name the designer gives these entries, so
        // neither one-digit matching nor an exact "ObservCodes" would do.
        QTest::newRow("transform 10 without UnitID")
            << "SELECT SerialNumber, ObservCodes FROM Units"
            << QList<Column>{serial, {QStringLiteral("observcodes"), QStringLiteral("10")}} << sTransforms;
        // The check on transforms looks at the first audit only: a column with a second-audit
        // transform is saved although the query has no UnitID.
        QTest::newRow("second-audit transform only")
            << "SELECT SerialNumber, RObservCodes FROM Units"
            << QList<Column>{serial, {QStringLiteral("robservcodes"), QStringLiteral("1 2nd audit")}} << sUpdated;
        // UnitID has to be returned by the query but need not be a column of the export. It is
        // enough that it is among the available fields.
        QTest::newRow("UnitID left among the available fields")
            << "SELECT UnitID, SerialNumber FROM Units"
            << QList<Column>{serial, {QStringLiteral("TCmos"), QString(), true}} << sUpdated;
        // A CALL is refused in general, but the procedure ZLBDATA is accepted by its name. The row
        // after this one shows the refusal.
        QTest::newRow("stored export procedure")
            << "CALL ZLBDATA(0, '', 0, 0, 0)" << QList<Column>{{QStringLiteral("UnitID")}} << sUpdated;
        QTest::newRow("other procedure") << "CALL OTHERPROC(1)" << QList<Column>{{QStringLiteral("UnitID")}}
                                         << sInvalid;
    }
    void saveChecks()
    {
        QFETCH(QString, sql);
        QFETCH(QList<Column>, columns);
        QFETCH(QString, message);
        // Both procedures exist and return the same column, so the name is the only thing that can
        // decide between saved and refused. OR REPLACE lets this run again for each data row.
        QVERIFY(TestDb::rootExec(QStringLiteral("CREATE OR REPLACE PROCEDURE ZLBDATA(IN a INT, IN b TEXT, IN c INT, "
                                                "IN d INT, IN e INT) SELECT UnitID FROM Units"),
                                 db().databaseName()));
        QVERIFY(TestDb::rootExec(QStringLiteral("CREATE OR REPLACE PROCEDURE OTHERPROC(IN a INT) SELECT UnitID FROM Units"),
                                 db().databaseName()));
        const uint nId = store(QStringLiteral("Checked"), sql, columns);
        QVERIFY(nId);
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        showAndEdit(dialog, 0);
        // Showing it may already say that the trial run failed.
        const int nShown = boxes.boxes.size();
        // The new name serves as a marker: reading the stored definition afterwards tells whether
        // the save wrote anything.
        nameEdit(&dialog)->setText(QStringLiteral("Checked again"));
        click(&dialog, "btn_Save");
        // A saved format is shown again, which may repeat that message.
        QTRY_VERIFY(boxes.boxes.size() > nShown);
        // The box raised by the save is the first one after those counted before it. For the
        // failing query, showing the format can bring one box, at index 0, and the message of the
        // save then stands at index 1.
        QCOMPARE(boxes.boxes.at(nShown).text, message);
        QCOMPARE(boxes.boxes.at(nShown).title, QStringLiteral("Stalwen Manager"));
        const bool bSaved = message == QLatin1String("Format updated.");
        ZlcExportXMLReader reader;
        QVERIFY(reader.read(nullptr, storedDefinition(db(), nId)));
        QCOMPARE(reader.name(), bSaved ? QStringLiteral("Checked again") : QStringLiteral("Checked"));
        qDeleteAll(reader.items());
        // A refused save stays in edit mode so the input is not lost; a successful one goes back
        // to showing the format.
        QCOMPARE(dialog.mode(), bSaved ? 1 : 2);
    }

    // ---- edit, copy, delete ---------------------------------------------

    void editSavesAndRenameShowsTheFirstFormat()
    {
        QVERIFY(store(QStringLiteral("Beta"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}}));
        const uint nGamma = store(QStringLiteral("Gamma"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}});
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        // Row 1 is Gamma, the second by name. Saving without a change of name must keep this
        // format shown and not jump to the first.
        showAndEdit(dialog, 1);
        QCOMPARE(nameEdit(&dialog)->text(), QStringLiteral("Gamma"));
        child<QCheckBox>(&dialog, "chk_CompanyLogo")->setChecked(true);
        click(&dialog, "btn_Save");
        QCOMPARE(boxes.texts(), QStringList{"Format updated."});
        QCOMPARE(dialog.mode(), 1);
        QCOMPARE(dialog.currentFormatId(), nGamma);
        QVERIFY(storedDefinition(db(), nGamma).contains(QLatin1String("ShowCompanyLogo")));

        // Renamed: the list is read again and its first format shown.
        click(&dialog, "btn_EdtFrmt");
        nameEdit(&dialog)->setText(QStringLiteral("Alpha"));
        click(&dialog, "btn_Save");
        QCOMPARE(boxes.texts(), (QStringList{"Format updated.", "Format updated."}));
        // The new name sorts before Beta, so the renamed format moves from the second row to the
        // first, and the list has to be read again to show that.
        QCOMPARE(rowTexts(formats(&dialog), 1), (QStringList{"Alpha", "Beta"}));
        QCOMPARE(nameEdit(&dialog)->text(), QStringLiteral("Alpha"));
        QCOMPARE(formats(&dialog)->focusedRow(), 0);
        QCOMPARE(dialog.mode(), 1);
    }

    void vanishedRowIsNeverUpdated()
    {
        const uint nId = store(QStringLiteral("Doomed"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}});
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        showAndEdit(dialog, 0);
        nameEdit(&dialog)->setText(QStringLiteral("Doomed edited"));
        // Another station deletes the row meanwhile.
        QVERIFY(TestDb::rootExec(QStringLiteral("DELETE FROM Clients_Formats WHERE ID = %1").arg(nId),
                                 db().databaseName()));
        // The UPDATE finds no row, which is no error for the server. The save has to notice it by
        // itself, or the user would be told that the format was updated.
        click(&dialog, "btn_Save");
        QCOMPARE(boxes.texts(), QStringList{"The format no longer exists in the database."});
        QCOMPARE(boxes.boxes.first().icon, QMessageBox::Critical);
        // The form stays in edit mode with the typed name, so the work can still be exported or
        // copied by hand.
        QCOMPARE(dialog.mode(), 2);
        QCOMPARE(nameEdit(&dialog)->text(), QStringLiteral("Doomed edited"));
    }

    void copyRenamesOnlyTheDefinition()
    {
        // The name of the format also occurs in the query, as table and as alias, and in the
        // column. Replacing the text throughout the definition would break the query; only the
        // name itself may change.
        const QString sQuery = QStringLiteral("SELECT UnitID AS Units FROM Units");
        QVERIFY(store(QStringLiteral("Units"), sQuery, {{QStringLiteral("Units")}}));
        ZlcExpDsgnDlg dialog(nullptr);
        QCOMPARE(copyFirstFormat(dialog), (QStringList{"Do you want to make a copy of Units", "Copy created successfully"}));
        QSqlQuery row(db());
        QVERIFY(row.exec(QStringLiteral("SELECT ID, Type, Params FROM Clients_Formats WHERE Name = 'Copy of Units'")));
        QVERIFY(row.next());
        QCOMPARE(row.value(1).toInt(), 2);
        // The parameters are carried over as they are, so the copy has the usage of the original.
        QCOMPARE(row.value(2).toString(), QStringLiteral("000000000000000100000000"));
        ZlcExportXMLReader reader;
        QVERIFY(reader.read(nullptr, storedDefinition(db(), row.value(0).toUInt())));
        QCOMPARE(reader.name(), QStringLiteral("Copy of Units"));
        QCOMPARE(reader.query(), sQuery);
        QCOMPARE(reader.items().size(), 1);
        qDeleteAll(reader.items());
        // "Copy of Units" sorts before "Units", so the copy is now the first row, and it is the
        // format shown.
        QCOMPARE(rowTexts(formats(&dialog), 1), (QStringList{"Copy of Units", "Units"}));
        QCOMPARE(nameEdit(&dialog)->text(), QStringLiteral("Copy of Units"));
    }

    // A hand-written definition carries what the designer's writer never
    // writes (linked lists, fixed texts, elements of other names): the copy
    // keeps all of it, and only the Config name differs.
    void copyKeepsWhatTheWriterLeavesOut()
    {
        const QString sOriginal = QStringLiteral(
            "<?xml version=\"1.0\"?>\n"
            "<TovikExport version=\"1.0\">\n"
            "  <Items>\n"
            "    <Item Name=\"UnitID\" Desc=\"Unit\" Type=\"String\" Width=\"80\" LinkedList=\"A;B;C\" "
            "LinkedListSeparator=\";\" IsTest=\"0\" IsErasure=\"0\">Fixed &amp; kept</Item>\n"
            "    <Item Name=\"SerialNumber\" Transform=\"UPPER\" Site=\"north\"/>\n"
            "  </Items>\n"
            "  <Config>\n"
            "    <Query>SELECT UnitID, SerialNumber FROM ExpFixture WHERE SerialNumber &lt;&gt; 'Linked'</Query>\n"
            "    <Name>Linked</Name>\n"
            "    <Extra><Note>left as it is</Note></Extra>\n"
            "  </Config>\n"
            "</TovikExport>\n");
        QVERIFY(storeFormat(db(), QStringLiteral("Linked"), kUsageType::Units, sOriginal));
        ZlcExpDsgnDlg dialog(nullptr);
        QCOMPARE(copyFirstFormat(dialog), (QStringList{"Do you want to make a copy of Linked", "Copy created successfully"}));
        QSqlQuery row(db());
        QVERIFY(row.exec(QStringLiteral("SELECT ID FROM Clients_Formats WHERE Name = 'Copy of Linked'")));
        QVERIFY(row.next());
        const QByteArray copy = canonicalXml(storedDefinition(db(), row.value(0).toUInt()));
        // canonicalXml gives an empty array on failure, and two empty arrays would be equal, so an
        // empty one is ruled out before the comparison.
        QVERIFY(!copy.isEmpty());
        QString sExpected = sOriginal;
        // Only the Name element changes. "Linked" also occurs in the query text and in the
        // attribute names, and the canonical form keeps text and white space, so a wider
        // replacement or a reformatted copy would show as a difference.
        sExpected.replace(QStringLiteral("<Name>Linked</Name>"), QStringLiteral("<Name>Copy of Linked</Name>"));
        QCOMPARE(QString::fromUtf8(copy), QString::fromUtf8(canonicalXml(sExpected)));
    }

    void deleteAsksAndTheLastLeavesNothing()
    {
        QVERIFY(store(QStringLiteral("Keep"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}}));
        QVERIFY(store(QStringLiteral("Drop"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}}));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Yes);
        // Row 0 is Drop, since the list is sorted by name and not by the order of storing.
        clickRow(grid(&dialog, "grd_Formats"), 0);
        QTRY_COMPARE(nameEdit(&dialog)->text(), QStringLiteral("Drop"));
        click(&dialog, "btn_RemFrmt");
        QCOMPARE(boxes.texts(), (QStringList{"Delete format.", "Format deleted."}));
        QVERIFY(boxes.boxes.first().title.isEmpty());
        QCOMPARE(boxes.boxes.first().informativeText, QStringLiteral("Permamently delete Drop?"));
        // No is the default, so pressing Return by habit does not delete anything.
        QCOMPARE(boxes.boxes.first().defaultButton, QMessageBox::No);
        QCOMPARE(rowTexts(formats(&dialog), 1), QStringList{"Keep"});
        // After a delete the next remaining format is shown at once, which is why the button can
        // be pressed again below without another click in the list.
        QCOMPARE(nameEdit(&dialog)->text(), QStringLiteral("Keep"));

        // No keeps it.
        boxes.boxButton = QMessageBox::No;
        click(&dialog, "btn_RemFrmt");
        QCOMPARE(rowTexts(formats(&dialog), 1), QStringList{"Keep"});

        boxes.boxButton = QMessageBox::Yes;
        click(&dialog, "btn_RemFrmt");
        QCOMPARE(boxes.texts().last(), QStringLiteral("Format deleted."));
        QCOMPARE(formats(&dialog)->rowCount(), 0);
        QVERIFY(nameEdit(&dialog)->text().isEmpty());
        QVERIFY(query(&dialog).isEmpty());
        QVERIFY(names(selected(&dialog)).isEmpty());
        // With nothing shown the dialog is back in mode 0, where these three have no format to
        // work on. Adding has to stay possible, or an empty list would be a dead end.
        for (const char *pButton : {"btn_EdtFrmt", "btn_CopyFrmt", "btn_RemFrmt"})
            QVERIFY2(!child<QPushButton>(&dialog, pButton)->isEnabled(), pButton);
        QVERIFY(child<QPushButton>(&dialog, "btn_AddFrmt")->isEnabled());
    }

    // ---- files and colour -----------------------------------------------

    void exportWritesTheDefinitionAsLastRead()
    {
        const QString sStored = definition(QStringLiteral("Filed"), QLatin1String(kFixtureQuery),
                                           {{QStringLiteral("UnitID")}});
        QVERIFY(storeFormat(db(), QStringLiteral("Filed"), kUsageType::Lots, sStored));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        showAndEdit(dialog, 0);
        // An edit that is not saved. The file must hold the definition as it was read from the
        // database, so this name may not appear in it.
        nameEdit(&dialog)->setText(QStringLiteral("Unsaved edit"));
        const QString sPath = m_dir.filePath(QStringLiteral("exported.xml"));
        // A second answerer for the file dialog alone. The first one keeps watching for message
        // boxes, and the test ends by checking that none came.
        ModalAnswerer script;
        QString sTitle;
        answerFileDialog(script, sPath, &sTitle);
        QTest::keyClick(&dialog, Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(script.finished());
        QCOMPARE(sTitle, QStringLiteral("Save to xml file|xml (*.xml)"));
        QFile file(sPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared character by character and not as canonical XML: the export passes the stored
        // text through and does not write it anew.
        QCOMPARE(QString::fromUtf8(file.readAll()), sStored);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void importReplacesTheShownFormat()
    {
        // The usage is Packages and the file carries none, so finding Packages after the import
        // shows that it was kept from the format being replaced.
        const uint nId = store(QStringLiteral("Target"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}},
                               kUsageType::Packages);
        QString sImported = definition(QStringLiteral("Imported ü"), QStringLiteral("SELECT UnitID, Grade FROM ExpFixture"),
                                       {{QStringLiteral("Grade")}, {QStringLiteral("UnitID")}});
        // Adds attributes that the designer's own writer does not write. The check that follows
        // guards against the replacement finding nothing, which would make the later check for
        // their absence empty.
        sImported.replace(QLatin1String("Name=\"Grade\""),
                          QLatin1String("Name=\"Grade\" LinkedList=\"a;b\" LinkedListSeparator=\";\""));
        QVERIFY(sImported.contains(QLatin1String("LinkedList=")));
        const QString sPath = writeFile(QStringLiteral("import.xml"), sImported);
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        clickRow(grid(&dialog, "grd_Formats"), 0);
        QTRY_COMPARE(dialog.mode(), 1);
        ModalAnswerer script;
        QString sTitle;
        answerFileDialog(script, sPath, &sTitle);
        QTest::keyClick(&dialog, Qt::Key_I, Qt::ControlModifier);
        QTRY_VERIFY(script.finished());
        QCOMPARE(sTitle, QStringLiteral("Open xml file|Xml file (*.xml)"));
        // Importing over a shown format goes straight into edit mode; the row in the database
        // changes only with Save.
        QCOMPARE(dialog.mode(), 2);
        QCOMPARE(nameEdit(&dialog)->text(), QStringLiteral("Imported ü"));
        QCOMPARE(names(selected(&dialog)), (QStringList{"Grade", "UnitID"}));
        QCOMPARE(child<QComboBox>(&dialog, "cmb_Usage")->currentText(), QStringLiteral("Packages"));
        click(&dialog, "btn_Save");
        QCOMPARE(boxes.texts(), QStringList{"Format updated."});
        const QString sStored = storedDefinition(db(), nId);
        QVERIFY(sStored.contains(QStringLiteral("Imported ü")));
        // Saving writes the definition anew from the form, so the linked list is dropped. Copying,
        // in contrast, keeps it, because it works on the stored text.
        QVERIFY(!sStored.contains(QLatin1String("LinkedList")));
        // The name is stored twice, in the definition and in the row. The list reads the row, so
        // both have to follow the import.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT Name FROM Clients_Formats WHERE ID = %1").arg(nId),
                                db().connectionName())
                     .toString(),
                 QStringLiteral("Imported ü"));
    }

    void importWithNothingShownStartsANewFormat()
    {
        const QString sPath = writeFile(QStringLiteral("fresh.xml"),
                                        definition(QStringLiteral("Fresh"), QLatin1String(kFixtureQuery),
                                                   {{QStringLiteral("UnitID")}}));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        ModalAnswerer script;
        answerFileDialog(script, sPath);
        QTest::keyClick(&dialog, Qt::Key_I, Qt::ControlModifier);
        QTRY_VERIFY(script.finished());
        // With no format to replace, the import starts a new one. Nothing is in the database until
        // Save, which then inserts a row.
        QCOMPARE(dialog.mode(), 3);
        QCOMPARE(nameEdit(&dialog)->text(), QStringLiteral("Fresh"));
        QCOMPARE(names(available(&dialog)), (QStringList{"SerialNumber", "ObservCodes"}));
        click(&dialog, "btn_Save");
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(rowTexts(formats(&dialog), 1), QStringList{"Fresh"});
        QCOMPARE(dialog.mode(), 1);
    }

    void unreadableImportChangesNothing()
    {
        QVERIFY(store(QStringLiteral("Stays"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}}));
        // The content does not matter, as it is never read; the file only has to exist while it is
        // being chosen.
        const QString sPath = writeFile(QStringLiteral("locked.xml"), QStringLiteral("<TovikExport/>"));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        clickRow(grid(&dialog, "grd_Formats"), 0);
        QTRY_COMPARE(dialog.mode(), 1);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        ModalAnswerer script;
        // The file goes once it has been chosen.
        script.then<QFileDialog>([sPath](QFileDialog *pDialog) {
            // The dialog accepts only a file that exists, so it may be removed only after accept.
            // That still comes before the designer opens it, because the handler runs while the
            // file dialog is being executed.
            pDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(sPath);
            QMetaObject::invokeMethod(pDialog, "accept");
            QFile::remove(sPath);
        });
        QTest::keyClick(&dialog, Qt::Key_I, Qt::ControlModifier);
        QTRY_VERIFY(script.finished());
        QCOMPARE(boxes.texts(), QStringList{"Unable to open file"});
        // The failure is noticed before the form is touched, so the dialog is still showing the
        // format and has not gone into edit mode.
        QCOMPARE(dialog.mode(), 1);
        QCOMPARE(nameEdit(&dialog)->text(), QStringLiteral("Stays"));
    }

    void headerColourChooser()
    {
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        click(&dialog, "btn_AddFrmt");
        // Mixed letter case on purpose: the chooser must open with this colour, while the colour
        // it returns is written in lower case.
        child<QLineEdit>(&dialog, "lne_BackgroundColor")->setText(QStringLiteral("#A0b0C0"));
        ModalAnswerer script;
        QColor shown;
        script.then<QColorDialog>([&shown](QColorDialog *pChooser) {
            shown = pChooser->currentColor();
            pChooser->setCurrentColor(QColor(0x1a, 0x2b, 0x3c));
            pChooser->accept();
        });
        click(&dialog, "btn_ColorSample");
        QTRY_VERIFY(script.finished());
        QCOMPARE(shown, QColor(0xa0, 0xb0, 0xc0));
        QCOMPARE(colour(&dialog), QStringLiteral("#1a2b3c"));
        // The sample label is coloured through its style sheet, so the text is what there is to
        // compare.
        QCOMPARE(child<QLabel>(&dialog, "lbl_ColorSample")->styleSheet(),
                 QStringLiteral("QLabel {background-color:#1a2b3c;margin:2px;}"));

        // An empty text opens black.
        child<QLineEdit>(&dialog, "lne_BackgroundColor")->clear();
        // The first answerer has used up its one step, so the second chooser needs its own.
        ModalAnswerer again;
        again.then<QColorDialog>([&shown](QColorDialog *pChooser) {
            shown = pChooser->currentColor();
            // Cancelling must leave the text empty. Writing back the black that the chooser had
            // opened with would turn "no colour" into a colour.
            pChooser->reject();
        });
        click(&dialog, "btn_ColorSample");
        QTRY_VERIFY(again.finished());
        QCOMPARE(shown, QColor(Qt::black));
        QVERIFY(colour(&dialog).isEmpty());
    }

    // ---- control states -------------------------------------------------

    void controlStates_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("selectedCount");
        // Four modes with 0, 1 and 2 selected fields give 12 rows, which covers the limits at one
        // and at two fields in each mode.
        for (int mode = 0; mode <= 3; ++mode) {
            for (int count = 0; count <= 2; ++count)
                QTest::addRow("mode %d, %d selected", mode, count) << mode << count;
        }
    }
    void controlStates()
    {
        QFETCH(int, mode);
        QFETCH(int, selectedCount);
        const QList<Column> all{{QStringLiteral("UnitID")}, {QStringLiteral("SerialNumber")}};
        const QList<Column> columns = all.mid(0, selectedCount);
        // One field always stays available.
        QVERIFY(store(QStringLiteral("States"), QLatin1String(kFixtureQuery), columns));
        // Mode 3 is reached by importing this file and not through Add, since Add empties the
        // lists and would leave no way to start with a given number of selected fields.
        const QString sPath = writeFile(QStringLiteral("states.xml"),
                                        definition(QStringLiteral("States"), QLatin1String(kFixtureQuery), columns));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        // Mode 0 takes no step at all, and mode 2 needs both clicks, since a format must be shown
        // before it can be edited.
        if (mode == 1 || mode == 2)
            clickRow(grid(&dialog, "grd_Formats"), 0);
        if (mode == 2)
            click(&dialog, "btn_EdtFrmt");
        if (mode == 3) {
            ModalAnswerer script;
            answerFileDialog(script, sPath);
            QTest::keyClick(&dialog, Qt::Key_I, Qt::ControlModifier);
            QTRY_VERIFY(script.finished());
        }
        QTRY_COMPARE(dialog.mode(), mode);
        // In mode 0 nothing is shown, so the list is empty even when the stored format has
        // columns.
        QCOMPARE(names(selected(&dialog)).size(), mode == 0 ? 0 : selectedCount);

        const bool bBrowse = mode <= 1;
        const bool bEdit = mode >= 2;
        // Most controls follow the mode alone. Moving also needs two selected fields and removing
        // needs one. The box of expanded codes is enabled only while a stored format is edited,
        // not for a new one. The query text cannot be edited here in any mode, since changes go
        // through the SQL editor, and Close works in all modes.
        const struct {
            const char *pName;
            bool bEnabled;
        } expected[] = {
            {"grd_Formats", bBrowse},
            {"btn_AddFrmt", bBrowse},
            {"btn_EdtFrmt", mode == 1},
            {"btn_CopyFrmt", mode == 1},
            {"btn_RemFrmt", mode == 1},
            {"lne_FormatName", bEdit},
            {"cmb_Usage", bEdit},
            {"chk_HeaderVisible", bEdit},
            {"lne_BackgroundColor", bEdit},
            {"btn_ColorSample", bEdit},
            {"chk_CompanyLogo", bEdit},
            {"btn_EditSql", bEdit},
            {"btn_InsertExpCodeField", bEdit},
            {"btn_InsertTests", bEdit},
            {"btn_InsertErasure", bEdit},
            {"btn_Save", bEdit},
            {"btn_Cancel", bEdit},
            {"cmb_InsertExpCodeField", mode == 2},
            {"edt_SqlQuery", false},
            {"btn_MoveFieldUp", bEdit && selectedCount >= 2},
            {"btn_MoveFieldDown", bEdit && selectedCount >= 2},
            {"btn_SelectField", bEdit},
            {"btn_UnselectField", bEdit && selectedCount >= 1},
            {"btn_Close", true},
        };
        for (const auto &control : expected) {
            auto *pWidget = dialog.findChild<QWidget *>(QLatin1String(control.pName));
            QVERIFY2(pWidget, control.pName);
            QVERIFY2(pWidget->isEnabled() == control.bEnabled, control.pName);
        }
        // The grid follows the mode cell by cell. In mode 0 it has no row 0 at all, and the
        // expected answer is still "not editable". The name is fixed in each mode, because it ties
        // the entry to its field in the query.
        if (selectedCount > 0) {
            GridTableView *pSel = selected(&dialog);
            for (const char *pField : {"Desc", "Width", "Alignment", "HasDecimals", "Transform"})
                QVERIFY2(pSel->isCellEditable(0, pSel->columnByName(QLatin1String(pField))) == bEdit, pField);
            QVERIFY(!pSel->isCellEditable(0, pSel->columnByName(QStringLiteral("Name"))));
        }
    }

    // ---- column lists ---------------------------------------------------

    void selectAndUnselect()
    {
        // The format starts with a test column and no plain field, so all four fields of the query
        // are available and the row numbers below follow the query.
        QVERIFY(store(QStringLiteral("Lists"), QStringLiteral("SELECT UnitID, Qty, Note, Grade FROM ExpFixture"),
                      {{QStringLiteral("TCmos"), QString(), true}}));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        showAndEdit(dialog, 0);
        QCOMPARE(names(available(&dialog)), (QStringList{"UnitID", "Qty", "Note", "Grade"}));

        // Several rows, in the order they were picked.
        Grid *pAvail = grid(&dialog, "grd_AvailFields");
        // The rows are picked as Note, UnitID, Grade. They must be appended in that order, behind
        // the TCmos already there, and not in the order of the list.
        clickRow(pAvail, 2);
        clickRow(pAvail, 0, Qt::ControlModifier);
        clickRow(pAvail, 3, Qt::ControlModifier);
        click(&dialog, "btn_SelectField");
        QCOMPARE(names(selected(&dialog)), (QStringList{"TCmos", "Note", "UnitID", "Grade"}));
        QCOMPARE(names(available(&dialog)), QStringList{"Qty"});
        QCOMPARE(entries(selected(&dialog)).value(2), QStringLiteral("UnitID|UnitID|Int|80|Right|No|||"));

        // With no row marked, the button must ask for a choice and leave both lists alone.
        available(&dialog)->clearSelection();
        click(&dialog, "btn_SelectField");
        QCOMPARE(boxes.texts(), QStringList{"Please select a field to select."});

        // The test column moved back is a plain field.
        clickRow(grid(&dialog, "grd_SelFields"), 0);
        click(&dialog, "btn_UnselectField");
        // The entry goes to the end of the available list and loses its test mark, while its
        // description stays.
        QCOMPARE(entries(available(&dialog)).last(), QStringLiteral("TCmos|TCmos caption|String|100|Left|No|||"));
        QCOMPARE(names(selected(&dialog)), (QStringList{"Note", "UnitID", "Grade"}));

        // Removing and moving go by the focused row, not by the marked ones, so it is the focus
        // that has to be cleared.
        selected(&dialog)->clearFocusedRow();
        click(&dialog, "btn_UnselectField");
        click(&dialog, "btn_MoveFieldUp");
        QCOMPARE(boxes.texts().mid(1),
                 (QStringList{"Please select a field to unselect.", "Please select a field to move."}));
    }

    void moveSelected()
    {
        QVERIFY(store(QStringLiteral("Moves"), QLatin1String(kFixtureQuery),
                      {{QStringLiteral("UnitID")}, {QStringLiteral("SerialNumber")}, {QStringLiteral("ObservCodes")}}));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        showAndEdit(dialog, 0);
        GridTableView *pSel = selected(&dialog);
        // Starts on the last row, where moving down must change neither the order nor the focus.
        clickRow(grid(&dialog, "grd_SelFields"), 2);
        click(&dialog, "btn_MoveFieldDown");
        QCOMPARE(names(pSel), (QStringList{"UnitID", "SerialNumber", "ObservCodes"}));
        QCOMPARE(pSel->focusedRow(), 2);
        click(&dialog, "btn_MoveFieldUp");
        QCOMPARE(names(pSel), (QStringList{"UnitID", "ObservCodes", "SerialNumber"}));
        // The focus goes along with the moved entry, so repeated clicks carry the same field
        // further: ObservCodes goes from row 2 to 1 and then to 0.
        QCOMPARE(pSel->focusedRow(), 1);
        click(&dialog, "btn_MoveFieldUp");
        QCOMPARE(names(pSel), (QStringList{"ObservCodes", "UnitID", "SerialNumber"}));
        QCOMPARE(pSel->focusedRow(), 0);
        // At the top another move up does nothing; it neither wraps round to the end nor shows a
        // box.
        click(&dialog, "btn_MoveFieldUp");
        QCOMPARE(names(pSel), (QStringList{"ObservCodes", "UnitID", "SerialNumber"}));
        click(&dialog, "btn_MoveFieldDown");
        QCOMPARE(names(pSel), (QStringList{"UnitID", "ObservCodes", "SerialNumber"}));
        QCOMPARE(pSel->focusedRow(), 1);
    }

    void expandedCodes()
    {
        QVERIFY(store(QStringLiteral("Codes"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}}));
        QVERIFY(store(QStringLiteral("No codes"), QStringLiteral("SELECT UnitID FROM ExpFixture"),
                      {{QStringLiteral("UnitID")}}));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        showAndEdit(dialog, 0);
        QCOMPARE(nameEdit(&dialog)->text(), QStringLiteral("Codes"));
        auto *pCombo = child<QComboBox>(&dialog, "cmb_InsertExpCodeField");
        // The empty first entry counts too, so there are 12 real choices.
        QCOMPARE(pCombo->count(), 13);
        QVERIFY(pCombo->itemText(0).isEmpty());
        // The empty entry is no choice and brings the first of the two messages expected below.
        pCombo->setCurrentIndex(0);
        click(&dialog, "btn_InsertExpCodeField");
        chooseExpandedCode(dialog, QStringLiteral("Transform 3"));
        // The same transform a second time is refused. The entries share the name observcodes, so
        // they are told apart by the transform: 3 and then 4 are both accepted.
        chooseExpandedCode(dialog, QStringLiteral("Transform 3"));
        chooseExpandedCode(dialog, QStringLiteral("Transform 4"));
        chooseExpandedCode(dialog, QStringLiteral("Value"));
        chooseExpandedCode(dialog, QStringLiteral("Values total"));
        QCOMPARE(boxes.texts(), (QStringList{"Please choose a transform value from the dropdown.",
                                             "The chosen tranform value is already present in this format."}));
        QCOMPARE(boxes.boxes.last().icon, QMessageBox::Warning);
        // mid(1) leaves out the UnitID the format was stored with. A transform keeps just its
        // number, while the two value columns use their own text both as name and as transform.
        QCOMPARE(entries(selected(&dialog)).mid(1),
                 (QStringList{"observcodes|Expanded Codes|String|80|Left|No|3||",
                              "observcodes|Expanded Codes|String|80|Left|No|4||",
                              "Values|Values|String|80|Left|No|Value||",
                              "Values total|Values total|Double|80|Left|No|Values total||"}));

        // The list is disabled while a format is edited, so the edit has to be given up before
        // another row can be clicked.
        click(&dialog, "btn_Cancel");
        clickRow(grid(&dialog, "grd_Formats"), 1);
        QTRY_COMPARE(nameEdit(&dialog)->text(), QStringLiteral("No codes"));
        click(&dialog, "btn_EdtFrmt");
        chooseExpandedCode(dialog, QStringLiteral("Transform 1"));
        // The query returns UnitID alone, and without ObservCodes there is nothing to expand. The
        // selected list therefore stays as it was.
        QCOMPARE(boxes.texts().last(),
                 QStringLiteral("ObservCodes must be present in the SQL query in order to add an Expanded Codes field."));
        QCOMPARE(names(selected(&dialog)), QStringList{"UnitID"});
    }

    void secondAuditChoices_data()
    {
        QTest::addColumn<bool>("doubleAuditing");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("choices");
        QTest::addColumn<int>("transforms");
        // The two counts depend on different things. The box for inserting offers second-audit
        // choices only if double auditing is on and the query returns RObservCodes; the Transform
        // list of the grid needs the setting alone. 25 is the empty entry plus 12 choices for each
        // audit.
        QTest::newRow("single auditing") << false << "SELECT UnitID, ObservCodes, RObservCodes FROM ExpFixture" << 13
                                         << 13;
        QTest::newRow("double auditing without RObservCodes") << true << "SELECT UnitID, ObservCodes FROM ExpFixture"
                                                              << 13 << 25;
        QTest::newRow("double auditing with RObservCodes")
            << true << "SELECT UnitID, ObservCodes, RObservCodes FROM ExpFixture" << 25 << 25;
    }
    void secondAuditChoices()
    {
        QFETCH(bool, doubleAuditing);
        QFETCH(QString, sql);
        QFETCH(int, choices);
        QFETCH(int, transforms);
        // Set before the dialog is built, so that it is in force when the choice lists are filled.
        m_pGlobal->setDoubleAuditing(doubleAuditing);
        QVERIFY(store(QStringLiteral("Audits"), sql, {{QStringLiteral("UnitID")}}));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        showAndEdit(dialog, 0);
        auto *pCombo = child<QComboBox>(&dialog, "cmb_InsertExpCodeField");
        QCOMPARE(pCombo->count(), choices);
        QCOMPARE(selected(&dialog)->columnByName(QStringLiteral("Transform"))->comboList()->rowCount(), transforms);
        if (choices == 25) {
            // A second-audit entry has its own name and a transform with a suffix, "2 2nd audit",
            // so it does not collide with transform 2 of the first audit.
            chooseExpandedCode(dialog, QStringLiteral("Transform 2 2nd audit"));
            chooseExpandedCode(dialog, QStringLiteral("Values total 2nd audit"));
            QCOMPARE(entries(selected(&dialog)).mid(1),
                     (QStringList{"robservcodes|Expanded Codes 2nd audit|String|80|Left|No|2 2nd audit||",
                                  "Values total 2nd audit|Values total 2nd audit|Double|80|Left|No|Values total 2nd "
                                  "audit||"}));
            QVERIFY(boxes.boxes.isEmpty());
        }
    }

    void testAndErasureColumns()
    {
        QVERIFY(store(QStringLiteral("Computed"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}}));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        showAndEdit(dialog, 0);

        ModalAnswerer script;
        script.then<ZlcExpTestSelDlg>([](ZlcExpTestSelDlg *pPicker) {
            // Storage is ticked before CMOS, yet the columns come out the other way round: their
            // order is that of the picker and not of the clicks.
            pPicker->findChild<QCheckBox *>(QStringLiteral("chk_TStorage"))->setChecked(true);
            pPicker->findChild<QCheckBox *>(QStringLiteral("chk_TCmos"))->setChecked(true);
            QTest::mouseClick(pPicker->findChild<QPushButton *>(QStringLiteral("btn_Ok")), Qt::LeftButton);
        });
        click(&dialog, "btn_InsertTests");
        QTRY_VERIFY(script.finished());
        QCOMPARE(entries(selected(&dialog)).mid(1),
                 (QStringList{"TCmos|CMOS test result|String|200|Left|No||test|",
                              "TStorage|Storage test result(s)|String|200|Left|No||test|"}));

        // Ticked in reverse; columns still come disk by disk in table order.
        insertErasure(dialog, {QStringLiteral("chk_ErsMethod"), QStringLiteral("chk_StorageSize")}, 2);
        // Two boxes for two disks give four columns, with the disk number at the end of each name.
        // The first disk is complete before the second begins.
        QCOMPARE(entries(selected(&dialog)).mid(3),
                 (QStringList{"ErsStorageSize1|Storage size 1|String|200|Left|No|||erasure",
                              "ErsEMethod1|Erasure method 1|String|200|Left|No|||erasure",
                              "ErsStorageSize2|Storage size 2|String|200|Left|No|||erasure",
                              "ErsEMethod2|Erasure method 2|String|200|Left|No|||erasure"}));
        // Three disks would make six columns, but the four of disks 1 and 2 are already there and
        // are skipped without a message. Only the two of disk 3 are added, which makes 1 + 2 + 4 +
        // 2 = 9.
        insertErasure(dialog, {QStringLiteral("chk_StorageSize"), QStringLiteral("chk_ErsMethod")}, 3);
        QCOMPARE(names(selected(&dialog)).mid(7), (QStringList{"ErsStorageSize3", "ErsEMethod3"}));
        QCOMPARE(names(selected(&dialog)).size(), 9);
    }

    void editedQueryRecomputesTheLists()
    {
        QVERIFY(store(QStringLiteral("Requery"), QLatin1String(kFixtureQuery),
                      {{QStringLiteral("UnitID")},
                       {QStringLiteral("SerialNumber")},
                       {QStringLiteral("observcodes"), QStringLiteral("2")},
                       {QStringLiteral("TCmos"), QString(), true}}));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        showAndEdit(dialog, 0);
        // When a format is shown, the entry observcodes with transform 2 does not cover the field,
        // so ObservCodes is offered. After the query has been edited it does cover it, as checked
        // further down.
        QCOMPARE(names(available(&dialog)), QStringList{"ObservCodes"});

        editQuery(dialog, QStringLiteral("SELECT unitid, Grade, ObservCodes FROM ExpFixture WHERE LotID=$P{LotID}"));
        // LotID is no column of the fixture: the server says so.
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes.first().text.startsWith(QLatin1String("Invalid SQL query:\n")),
                 qPrintable(boxes.boxes.first().text));
        QVERIFY(boxes.boxes.first().text.contains(QLatin1String("LotID")));
        // The refused text is kept, so it can be corrected in the editor, and the selected columns
        // are not thrown away because of it.
        QCOMPARE(query(&dialog), QStringLiteral("SELECT unitid, Grade, ObservCodes FROM ExpFixture WHERE LotID=$P{LotID}"));
        QCOMPARE(names(selected(&dialog)), (QStringList{"UnitID", "SerialNumber", "observcodes", "TCmos"}));

        editQuery(dialog, QStringLiteral("SELECT unitid, Grade, ObservCodes FROM ExpFixture WHERE Qty <> $P{Refurbished}"));
        QCOMPARE(boxes.boxes.size(), 1);
        // SerialNumber goes because the new query does not return it. UnitID stays although the
        // query spells it unitid, and TCmos stays because a test column does not come from the
        // query.
        QCOMPARE(names(selected(&dialog)), (QStringList{"UnitID", "observcodes", "TCmos"}));
        QCOMPARE(entries(selected(&dialog)).value(1), QStringLiteral("observcodes|observcodes caption|String|100|Left|No|2||"));
        // The kept expanded-code entry covers the query's ObservCodes.
        QCOMPARE(names(available(&dialog)), QStringList{"Grade"});

        // A query of its own limit gives its columns the same way.
        editQuery(dialog, QStringLiteral("SELECT unitid, Grade, ObservCodes, Qty FROM ExpFixture LIMIT 2 OFFSET 1"));
        QCOMPARE(boxes.boxes.size(), 1);
        // Qty is new in this query and appears among the available fields; ObservCodes is still
        // covered by the kept entry.
        QCOMPARE(names(available(&dialog)), (QStringList{"Grade", "Qty"}));
    }

    // ---- the selected-fields grid ---------------------------------------

    void selectedGridColumns()
    {
        QVERIFY(store(QStringLiteral("Grid"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}}));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        GridTableView *pSel = selected(&dialog);
        // The expected columns with their field, caption, smallest width and kind of editor. Type
        // is not among them, since it is hidden and checked on its own.
        const struct {
            const char *pField;
            const char *pCaption;
            int nWidth;
            GridEditorKind kind;
        } columns[] = {
            {"Name", "Name", 130, GridEditorKind::Text},
            {"Desc", "Description", 150, GridEditorKind::Text},
            {"Width", "Width", 70, GridEditorKind::Numeric},
            {"Alignment", "Alignment", 80, GridEditorKind::ComboBox},
            {"HasDecimals", "Decimals", 80, GridEditorKind::ComboBox},
            {"Transform", "Transform", 80, GridEditorKind::ComboBox},
        };
        for (const auto &column : columns) {
            GridTableColumn *pColumn = pSel->columnByName(QLatin1String(column.pField));
            QVERIFY2(pColumn && pColumn->isVisible(), column.pField);
            QCOMPARE(pColumn->caption(), QLatin1String(column.pCaption));
            // The given width is a minimum: a caption that needs more gets it.
            QVERIFY2(pColumn->width() >= column.nWidth, column.pField);
            QVERIFY2(pColumn->editorKind() == column.kind, column.pField);
        }
        QVERIFY(!pSel->columnByName(QStringLiteral("Type"))->isVisible());
        GridTableColumn *pWidth = pSel->columnByName(QStringLiteral("Width"));
        // The editor limits a width to whole numbers from 0 to 9999.
        QCOMPARE(pWidth->numericMinimum(), 0.0);
        QCOMPARE(pWidth->numericMaximum(), 9999.0);
        QCOMPARE(pWidth->decimals(), 0);
        QCOMPARE(pSel->columnByName(QStringLiteral("Alignment"))->comboList()->rowCount(), 3);
        QCOMPARE(pSel->columnByName(QStringLiteral("HasDecimals"))->comboList()->rowCount(), 2);
        QCOMPARE(pSel->columnByName(QStringLiteral("HasDecimals"))->comboListColumn(), 0);

        // Edits in the grid go into the entries.
        showAndEdit(dialog, 0);
        // Row and column must both be focused before showEditor, which opens the editor on the
        // focused cell.
        pSel->setFocusedRow(0);
        pSel->setFocusedColumn(pSel->columnByName(QStringLiteral("Desc")));
        pSel->showEditor();
        QTRY_VERIFY(pSel->isEditing());
        // The inline editor is a child of the viewport of the table inside the grid, so it is
        // searched for there and not in the dialog, which has line edits of its own.
        auto *pEditor = grid(&dialog, "grd_SelFields")->findChild<QTableView *>()->viewport()->findChild<QLineEdit *>();
        QVERIFY(pEditor);
        pEditor->selectAll();
        QTest::keyClicks(pEditor, QStringLiteral("Unit number"));
        // Closes the editor and writes its text to the model. The check then looks at the entry
        // itself, since a save takes its values from there.
        pSel->postEditor();
        QCOMPARE(selectedItem(&dialog, 0)->desc(), QStringLiteral("Unit number"));
        // Not in browse mode.
        click(&dialog, "btn_Cancel");
        // The same cell is tried again after Cancel, so the only difference from the attempt above
        // is the mode.
        pSel->setFocusedColumn(pSel->columnByName(QStringLiteral("Desc")));
        pSel->showEditor();
        QVERIFY(!pSel->isEditing());
    }

    void selectedGridLayoutIsKept()
    {
        QVERIFY(store(QStringLiteral("Layout"), QLatin1String(kFixtureQuery), {{QStringLiteral("UnitID")}}));
        {
            // The block ends the first dialog before the second is built, so the width of 222 can
            // reach the second one only through the stored layout.
            ZlcExpDsgnDlg dialog(nullptr);
            open(dialog);
            selected(&dialog)->columnByName(QStringLiteral("Desc"))->setWidth(222);
            auto *pReset = grid(&dialog, "grd_SelFields")->findChild<ZlxGridResetBtn *>();
            QVERIFY(pReset);
            // The signal is emitted directly in place of going through the button's menu; what is
            // tested is the dialog's answer to it.
            emit pReset->saveMySettings();
        }
        QVERIFY(ZlxQtitanGridCfg::layoutExists(QStringLiteral("exportcfg_tbl_selected")));
        ZlcExpDsgnDlg dialog(nullptr);
        open(dialog);
        QCOMPARE(selected(&dialog)->columnByName(QStringLiteral("Desc"))->width(), 222);
        // Restoring has two effects that are both checked: the stored layout is removed, and the
        // open grid goes back to 150 at once, without a new dialog.
        emit grid(&dialog, "grd_SelFields")->findChild<ZlxGridResetBtn *>()->restoreDefaults();
        QVERIFY(!ZlxQtitanGridCfg::layoutExists(QStringLiteral("exportcfg_tbl_selected")));
        QCOMPARE(selected(&dialog)->columnByName(QStringLiteral("Desc"))->width(), 150);
        QCOMPARE(selected(&dialog)->columnByName(QStringLiteral("Desc"))->caption(), QStringLiteral("Description"));
    }
};

// Builds a main with a QApplication, which the widgets need. The moc file is included below
// because the class is declared in this source file and not in a header.
QTEST_MAIN(tst_ZlcExpDsgnDlg)
#include "tst_zlcexpdsgndlg.moc"
