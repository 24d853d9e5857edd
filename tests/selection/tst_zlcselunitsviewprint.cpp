// The "Selected units" tab's reports, exports and labels: the real print
// and export dialogs driven offscreen, the requests the tab sends, PDF
// files moved aside on disk, and labels run on the real report engine into
// the harness's CUPS label queue.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "export/zlcexportdlg.h"
#include "net/fieldcodec.h"
#include "report/engine/run/runsupport.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbreporttemplate.h"
#include "print/zlcprintdlg.h"
#include "support/modalanswerer.h"
#include "support/testenv.h"

#include "support/modalanswerer.h"
#include "selunitsfixture.h"
#include "platform/zlcsettings.h"

using namespace SelUnitsFixture;

namespace {

// CUPS queue that receives the label jobs. The same text is stored as the label printer's name and
// used as the file name prefix in jobs(), so both have to change together.
const char kQueue[] = "stalwen-label";

// Builds a one-field label template around sQuery, which becomes the SQL of datasource ds. The
// field prints $D{ds.L}, so the query has to return a column named L. sQuery goes into the XML
// unescaped: a query containing < or & would break the document.
QString labelXml(const QString &sQuery)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<Pagrex version=\"2.20.1\" name=\"label\" type=\"report\">"
               "<options><orientation>portrait</orientation><pagesize width=\"60\" height=\"30\">CUSTOM</pagesize>"
               "<topmargin>2</topmargin><bottommargin>2</bottommargin><leftmargin>2</leftmargin>"
               "<rightmargin>2</rightmargin></options>"
               "<datasources><datasource id=\"ds\" type=\"sql\" connection=\"internal\">%1</datasource></datasources>"
               "<details><detail datasource=\"ds\" height=\"10\"><items>"
               "<field id=\"f\" posX=\"0\" posY=\"0\" width=\"50\" height=\"8\" ftype=\"tpl\">$D{ds.L}</field>"
               "</items></detail></details></Pagrex>")
        .arg(sQuery);
}

// Export formats: version, usage kind, one more word; a definition record.
QString exportParams(quint32 nUsage)
{
    // The packed bytes are written as hex so that they can stand inside a quoted SQL literal in
    // initTestCase().
    return QString::fromLatin1((packUInt32(0) + packUInt32(nUsage) + packUInt32(0)).toHex());
}

QString exportData()
{
    // The definition goes through qCompress(), which puts a four-byte length before the zlib data,
    // so a reader has to unpack it with qUncompress() rather than plain zlib.
    return QString::fromLatin1((packUInt32(1) + packString16(QStringLiteral("COMMON")) + packUInt32(2)
                                + packBytes16(qCompress(QByteArray("<Export/>"))))
                                   .toHex());
}

// Selects a format by its visible text. When the text is not offered, findText() gives -1 and the
// combo box ends up with no selection. Nothing fails here; the mistake only shows in the signal
// checks of the calling test.
void chooseFormat(ZlcPrintDlg *pDialog, const QString &sFormat)
{
    auto *pFormats = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_format"));
    pFormats->setCurrentIndex(pFormats->findText(sFormat));
}

} // namespace

// The tests share one session, one database and one job folder, all set up once in initTestCase();
// init() resets the settings and the login before each test and each data row. Most tests queue
// the dialog answers on a ModalAnswerer, trigger the tab, then check the signals it sent. The
// label tests instead check the jobs that reached the queue, counted from the number present when
// the test began, because jobs of earlier tests stay in the folder.
class tst_ZlcSelUnitsViewPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void perUnitPdfMovesOlderFilesAside();
    void perUnitPreviewShowsTheFirstUnit();
    void allUnitsInOneJob();
    void allUnitsToOnePdf_data();
    void allUnitsToOnePdf();
    void exportWithoutRows();
    void labelStops_data();
    void labelStops();
    void labelsForEveryUnitInListOrder();
    void failingLabelStopsTheLoop();
    void labelsOfALimitedUser();

private:
    // Finished label jobs, sorted by file name. Label tests take the size before printing and
    // compare against it afterwards.
    QStringList jobs() const
    {
        return QDir(m_sJobs).entryList({QLatin1String(kQueue) + QStringLiteral("-*.prn")}, QDir::Files, QDir::Name);
    }
    Session m_session;
    QString m_sJobs;
};

void tst_ZlcSelUnitsViewPrint::initTestCase()
{
    TESTDB_REQUIRE();
    // HOME has to be redirected before the first use of QStandardPaths, so that the documents
    // folder resolves below the test's output folder and not in the real home. allUnitsToOnePdf()
    // expects that folder as the default place to save.
    qputenv("HOME", TestEnv::outputPath(QStringLiteral("home")).toUtf8());
    QVERIFY(QDir().mkpath(QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0)));
    Grid::initResources();
    registerPagrexItems();
    // QSignalSpy can only record arguments of types known to the meta-object system. Without this
    // registration, the value<kUsageType>() checks would have nothing to read.
    qRegisterMetaType<kUsageType>();
    qRegisterMetaType<kExpFileType>();
    // A skip inside initTestCase() skips the whole class, including the report tests that print no
    // label.
    m_sJobs = TestEnv::cupsJobsFolder();
    if (m_sJobs.isEmpty())
        QSKIP("no test CUPS server (run the test through ctest)");
    QVERIFY(m_session.open());
    // Units 1234 and 1235 belong to lot 1000: the per-unit PDF test prints them, and
    // labelsOfALimitedUser() expects 1234 to be left out. Table L names unit 1002 twice on
    // purpose, so a subquery fetching its name fails while those for 1001 and 1003 give one row.
    QVERIFY(TestDb::rootExec(
        QStringLiteral("INSERT INTO Units (UnitID, LotID, Audited) VALUES (1234, 1000, NOW()), (1235, 1000, NOW());"
                       "CREATE TABLE L (UnitID INT, Name VARCHAR(20));"
                       "INSERT INTO L VALUES (1001, 'a'), (1002, 'b'), (1002, 'twice'), (1003, 'c');"
                       "INSERT INTO Clients_Formats (Name, Type, Params, Data) VALUES ('Unit list', 2, '%1', '%2');")
            .arg(exportParams(2), exportData()),
        m_session.databaseName()));
    QString sError;
    const QString sConnection = TestDb::sharedConnection();
    // The number after the name decides where a template is offered. The one stored with 2 is
    // chosen for a single job over all units, the one stored with 1 once a job per unit is ticked,
    // and those with 5 serve as label formats. The empty <Pagrex/> body is enough for the two
    // reports, as their tests only look at the requests sent.
    QVERIFY2(storeReportTemplate(sConnection, QStringLiteral("Units report"), 2, 0, QStringLiteral("<Pagrex/>"),
                                 &sError),
             qPrintable(sError));
    QVERIFY2(storeReportTemplate(sConnection, QStringLiteral("Unit report"), 1, 0, QStringLiteral("<Pagrex/>"),
                                 &sError),
             qPrintable(sError));
    // Needs no table: the id is pasted into a string literal, so unit 1003 prints "unit 1003" and
    // even an id unknown to the database, such as 99999, gives a label.
    QVERIFY2(storeReportTemplate(sConnection, QStringLiteral("Id label"), 5, 0,
                                 labelXml(QStringLiteral("SELECT CONCAT('unit ', '$P{UnitID}') AS L")), &sError),
             qPrintable(sError));
    // The name comes from a scalar subquery, which the server refuses when it finds two rows. Unit
    // 1001 prints "a", unit 1002 makes the query fail; failingLabelStopsTheLoop() is built on
    // that.
    QVERIFY2(storeReportTemplate(sConnection, QStringLiteral("Label"), 5, 0,
                                 labelXml(QStringLiteral("SELECT (SELECT Name FROM L WHERE UnitID = $P{UnitID}) AS L")),
                                 &sError),
             qPrintable(sError));
}

void tst_ZlcSelUnitsViewPrint::init()
{
    // Stored settings outlive a test. The "no label format" and "documents" rows only hold when no
    // earlier test's value is left.
    for (const char *pKey : {"LabelFormat/Name", "LabelPrinter/Name", "LabelPrinter/Audit", "LastIndvPdfFolder"})
        ZlcSettings::remove(QLatin1String(pKey));
    Session::forgetSettings();
    // Logging in each time also undoes the clerk login made by labelsOfALimitedUser().
    m_session.login("admin");
}

void tst_ZlcSelUnitsViewPrint::cleanupTestCase()
{
    m_session.close();
}

// ---- reports ----------------------------------------------------------------

void tst_ZlcSelUnitsViewPrint::perUnitPdfMovesOlderFilesAside()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Only 1234 has a file in the way, so one run covers both a name already taken and a free one
    // (1235).
    QFile older(dir.filePath(QStringLiteral("1234.pdf")));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    Tab tab;
    tab.add({"1234", "1235"});
    QSignalSpy pdf(tab.pView.get(), &ZlcSelUnitsView::OnPrintPdf);
    ModalAnswerer driver;
    const QString sFolder = dir.path();
    // The answer is queued before the click because the dialog is handled while it is open. The
    // folder is captured by value, so the handler does not depend on locals of the test.
    driver.then<ZlcPrintDlg>([sFolder](ZlcPrintDlg *pDialog) {
        // One job per unit offers the unit reports.
        pDialog->findChild<QCheckBox *>(QStringLiteral("cbx_print_per_unit"))->setChecked(true);
        // Has to follow the tick above: until then "Unit report" is not in the list and the choice
        // would come to nothing.
        chooseFormat(pDialog, QStringLiteral("Unit report"));
        pDialog->findChild<QRadioButton *>(QStringLiteral("rbt_pdf"))->click();
        pDialog->findChild<QLineEdit *>(QStringLiteral("lne_dest_folder"))->setText(sFolder);
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_print"))->click();
        // Closes a dialog that refused to print, so that the test fails on its checks instead of
        // hanging in an open dialog.
        if (pDialog->isVisible())
            pDialog->reject();
    }, ModalAnswerer::Match::AnyWindow);
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(tab.button("btn_PrtUnits"), Qt::LeftButton);
    QTRY_VERIFY(driver.finished());
    QTRY_COMPARE(boxes.texts(), QStringList{"Process completed."});
    QCOMPARE(pdf.count(), 2);
    // Joins id and target path of each request, for instance "1234=<folder>/1234.pdf", so that one
    // comparison covers pairs, count and order.
    QStringList sent;
    for (const QList<QVariant> &args : qAsConst(pdf)) {
        QCOMPARE(args.at(0).toString(), QStringLiteral("Unit report"));
        QCOMPARE(args.at(1).value<kUsageType>(), kUsageType::Units);
        sent << args.at(2).toString() + QLatin1Char('=') + args.at(3).toString();
    }
    QCOMPARE(sent, (QStringList{QStringLiteral("1234=%1/1234.pdf").arg(sFolder),
                                QStringLiteral("1235=%1/1235.pdf").arg(sFolder)}));
    // The old content now sits under the name with _1 added. That 1234.pdf itself is gone shows
    // the file was renamed and not copied; the tab only asks for the new PDF, and nothing here
    // writes it.
    QFile moved(dir.filePath(QStringLiteral("1234_1.pdf")));
    QVERIFY(moved.open(QIODevice::ReadOnly));
    QCOMPARE(moved.readAll(), QByteArray("older"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("1234.pdf"))));
}

void tst_ZlcSelUnitsViewPrint::perUnitPreviewShowsTheFirstUnit()
{
    Tab tab;
    tab.add({"1001", "1002", "1003"});
    QSignalSpy preview(tab.pView.get(), &ZlcSelUnitsView::OnPreview);
    ModalAnswerer driver;
    driver.then<ZlcPrintDlg>([](ZlcPrintDlg *pDialog) {
        // One job per unit offers the unit reports.
        pDialog->findChild<QCheckBox *>(QStringLiteral("cbx_print_per_unit"))->setChecked(true);
        chooseFormat(pDialog, QStringLiteral("Unit report"));
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_Preview"))->click();
        if (pDialog->isVisible())
            pDialog->reject();
    }, ModalAnswerer::Match::AnyWindow);
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    tab.pView->OnPrtUnit();
    QTRY_VERIFY(driver.finished());
    QCOMPARE(boxes.texts(), QStringList());
    // Three units are listed, yet a preview is requested once.
    QCOMPARE(preview.count(), 1);
    QCOMPARE(preview.first().at(0).toString(), QStringLiteral("Unit report"));
    QCOMPARE(preview.first().at(1).value<kUsageType>(), kUsageType::Units);
    // Compared with the first unit the grid shows rather than a fixed id, so the check follows the
    // grid's order and not the order of add().
    QCOMPARE(preview.first().at(2).toString(), tab.shownUnits().first());
}

void tst_ZlcSelUnitsViewPrint::allUnitsInOneJob()
{
    Tab tab;
    tab.add({"1003", "1001", "1002"});
    QSignalSpy printed(tab.pView.get(), &ZlcSelUnitsView::OnPrint);
    // Filled by the handler, hence the capture by reference. The printers offered depend on the
    // machine, so the expected name is read from the dialog instead of being written down here.
    QString sPrinter;
    ModalAnswerer driver;
    driver.then<ZlcPrintDlg>([&](ZlcPrintDlg *pDialog) {
        chooseFormat(pDialog, QStringLiteral("Units report"));
        pDialog->findChild<QRadioButton *>(QStringLiteral("rbt_printer"))->click();
        sPrinter = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_printers"))->currentText();
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_print"))->click();
        if (pDialog->isVisible())
            pDialog->reject();
    }, ModalAnswerer::Match::AnyWindow);
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    tab.pView->OnPrtUnit();
    QTRY_VERIFY(driver.finished());
    // Leaves time for a late message box or a second request to turn up before the checks that
    // there is none.
    QTest::qWait(50);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(printed.count(), 1);
    QCOMPARE(printed.first().at(1).value<kUsageType>(), kUsageType::SelectedUnits);
    // One request carries all ids, joined by commas. Added as 1003, 1001, 1002, they arrive in
    // ascending order, whereas labels keep the order in which units were added.
    QCOMPARE(printed.first().at(2).toString(), QStringLiteral("1001,1002,1003"));
    QCOMPARE(printed.first().at(3).toString(), sPrinter);
}

void tst_ZlcSelUnitsViewPrint::allUnitsToOnePdf_data()
{
    QTest::addColumn<bool>("lastFolder");
    QTest::newRow("documents") << false;
    QTest::newRow("last folder") << true;
}

void tst_ZlcSelUnitsViewPrint::allUnitsToOnePdf()
{
    QFETCH(bool, lastFolder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sLast = dir.filePath(QStringLiteral("last"));
    QVERIFY(QDir().mkpath(sLast));
    if (lastFolder)
        ZlcSettings::setValue(QStringLiteral("LastIndvPdfFolder"), sLast);
    // Differs from both possible start folders, so the last check can tell a newly stored folder
    // from the one set beforehand.
    const QString sChosenFolder = dir.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(sChosenFolder));
    Tab tab;
    tab.add({"1001", "1002"});
    QSignalSpy pdf(tab.pView.get(), &ZlcSelUnitsView::OnPrintPdf);
    ModalAnswerer driver;
    driver.then<ZlcPrintDlg>([](ZlcPrintDlg *pDialog) {
        chooseFormat(pDialog, QStringLiteral("Units report"));
        pDialog->findChild<QRadioButton *>(QStringLiteral("rbt_pdf"))->click();
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_print"))->click();
        if (pDialog->isVisible())
            pDialog->reject();
    }, ModalAnswerer::Match::AnyWindow);
    // Queued second because the file dialog only comes up once printing to PDF has been confirmed
    // in the print dialog.
    driver.thenPickFile(QStringLiteral("Save Pdf file as"), sChosenFolder + QStringLiteral("/all.pdf"));
    tab.pView->OnPrtUnit();
    QTRY_VERIFY(driver.finished());
    const QString sStart = lastFolder ? sLast : QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
    // The proposal joins the start folder with a fixed file name: the remembered folder when there
    // is one, otherwise the documents folder.
    QCOMPARE(driver.proposals, QStringList{sStart + QStringLiteral("/SelectedUnits.pdf")});
    QCOMPARE(pdf.count(), 1);
    QCOMPARE(pdf.first().at(1).value<kUsageType>(), kUsageType::SelectedUnits);
    QCOMPARE(pdf.first().at(2).toString(), QStringLiteral("1001,1002"));
    QCOMPARE(pdf.first().at(3).toString(), sChosenFolder + QStringLiteral("/all.pdf"));
    // Only the folder is remembered, without all.pdf, ready to start the next save dialog.
    QCOMPARE(ZlcSettings::value(QStringLiteral("LastIndvPdfFolder")).toString(), sChosenFolder);
}

// An empty tab does not block the export: the request still goes out once, with an empty id list.
// Comparing with QString() accepts a null as well as an empty string.
void tst_ZlcSelUnitsViewPrint::exportWithoutRows()
{
    Tab tab;
    QSignalSpy exported(tab.pView.get(), &ZlcSelUnitsView::OnExport);
    ModalAnswerer driver;
    driver.then<ZlcExportDlg>([](ZlcExportDlg *pDialog) {
        auto *pFormats = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_format"));
        pFormats->setCurrentIndex(pFormats->findText(QStringLiteral("Unit list")));
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_export"))->click();
        if (pDialog->isVisible())
            pDialog->reject();
    }, ModalAnswerer::Match::AnyWindow);
    tab.pView->OnExpUnit();
    QTRY_VERIFY(driver.finished());
    QCOMPARE(exported.count(), 1);
    QCOMPARE(exported.first().at(0).toString(), QStringLiteral("Unit list"));
    QCOMPARE(exported.first().at(1).value<kUsageType>(), kUsageType::SelectedUnits);
    QCOMPARE(exported.first().at(2).toString(), QString());
}

// ---- labels -----------------------------------------------------------------

void tst_ZlcSelUnitsViewPrint::labelStops_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("message");
    QTest::newRow("no label format") << QString() << true << "No default label format selected";
    QTest::newRow("no such format") << "Nothing" << true << "The report datasource is missing";
    QTest::newRow("no selected row") << "Id label" << false << "No selected units\nPlease select a units)";
}

void tst_ZlcSelUnitsViewPrint::labelStops()
{
    QFETCH(QString, format);
    QFETCH(bool, selection);
    QFETCH(QString, message);
    if (!format.isEmpty())
        ZlcSettings::setValue(QStringLiteral("LabelFormat/Name"), format);
    // Set for every row, so that a missing printer cannot be what stops the labels.
    ZlcSettings::setValue(QStringLiteral("LabelPrinter/Name"), QLatin1String(kQueue));
    Tab tab;
    tab.add({"1001", "1002"});
    // Starts from a known state, whatever selection adding the units left behind.
    tab.pGrid->clearSelection();
    if (selection)
        tab.pGrid->selectRow(tab.rowOf(1002), GridSelectMode::Replace);
    const int before = jobs().size();
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(tab.button("btn_PrtLabels"), Qt::LeftButton);
    QTRY_COMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(boxes.titles(), QStringList{"Stalwen Manager"});
    // A job that must not appear cannot be polled for, so the test waits a while before comparing
    // the count.
    QTest::qWait(300);
    QCOMPARE(jobs().size(), before);
}

void tst_ZlcSelUnitsViewPrint::labelsForEveryUnitInListOrder()
{
    ZlcSettings::setValue(QStringLiteral("LabelFormat/Name"), QStringLiteral("Id label"));
    ZlcSettings::setValue(QStringLiteral("LabelPrinter/Name"), QLatin1String(kQueue));
    Tab tab;
    // 99999 has no row in the grid and still gets its label.
    tab.add({"1003", "1001", "99999", "1002"});
    // One row is selected because printing stops without a selection (see labelStops()). The
    // selection does not narrow the run: four labels are expected, not one.
    tab.pGrid->selectRow(tab.rowOf(1001), GridSelectMode::Replace);
    QCOMPARE(tab.pView->selectedUnitIds(), QStringList{"1001"});
    const int before = jobs().size();
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    tab.pView->OnPrtLabels();
    QCOMPARE(boxes.texts(), QStringList());
    QTRY_COMPARE(jobs().size(), before + 4);
    // Each label is a job of its own, printed in the order of the list.
    QCOMPARE(RunSupport::jobTexts(m_sJobs, QLatin1String(kQueue), before),
             (QStringList{"unit 1003", "unit 1001", "unit 99999", "unit 1002"}));
}

void tst_ZlcSelUnitsViewPrint::failingLabelStopsTheLoop()
{
    ZlcSettings::setValue(QStringLiteral("LabelFormat/Name"), QStringLiteral("Label"));
    ZlcSettings::setValue(QStringLiteral("LabelPrinter/Name"), QLatin1String(kQueue));
    Tab tab;
    // In list order, 1001 prints "a", 1002 fails on its double name and 1003 is not reached. That
    // makes one new job and one message.
    tab.add({"1001", "1002", "1003"});
    tab.pGrid->selectRow(tab.rowOf(1003), GridSelectMode::Replace);
    const int before = jobs().size();
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    tab.pView->OnPrtLabels();
    QTRY_COMPARE(boxes.texts().size(), 1);
    // Looks only for part of the database server's own error text, so wording around it may
    // change.
    QVERIFY2(boxes.texts().first().contains(QStringLiteral("more than 1 row")), qPrintable(boxes.texts().first()));
    QTRY_COMPARE(jobs().size(), before + 1);
    // Time for a label of 1003 or a second message to show up, had the loop gone on after the
    // failure.
    QTest::qWait(500);
    QCOMPARE(jobs().size(), before + 1);
    QCOMPARE(boxes.texts().size(), 1);
}

// A user limited to owner 3 prints the labels of the tab's units of his
// own lots only.
void tst_ZlcSelUnitsViewPrint::labelsOfALimitedUser()
{
    // Replaces the admin login made by init(); the tab has to be created after it to work for this
    // user.
    m_session.login("clerk");
    ZlcSettings::setValue(QStringLiteral("LabelFormat/Name"), QStringLiteral("Id label"));
    ZlcSettings::setValue(QStringLiteral("LabelPrinter/Name"), QLatin1String(kQueue));
    Tab tab;
    // Of the five, 1005 and 1003 are printed, in list order. 1001 and 1234 belong to lots outside
    // the clerk's reach, and 99999 has no unit behind it and so no lot, although an admin does get
    // a label for it.
    tab.add({"1005", "1001", "99999", "1003", "1234"});
    tab.pGrid->selectRow(tab.rowOf(1003), GridSelectMode::Replace);
    const int before = jobs().size();
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(tab.button("btn_PrtLabels"), Qt::LeftButton);
    QTRY_COMPARE(jobs().size(), before + 2);
    QCOMPARE(RunSupport::jobTexts(m_sJobs, QLatin1String(kQueue), before), (QStringList{"unit 1005", "unit 1003"}));
    QCOMPARE(boxes.texts(), QStringList());
}

// The class is declared in a .cpp file, so its moc output has to be included below for Q_OBJECT
// and the private test slots to work.
QTEST_MAIN(tst_ZlcSelUnitsViewPrint)
#include "tst_zlcselunitsviewprint.moc"
