// Unit labels from the units pane: the stored label template run once per
// selected unit on the real report engine into the harness's CUPS label
// queue, stopping at the first failing run; and the messages that stop
// label printing before anything is printed.
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QtTest>

#include "core/zlcglobal.h"
#include "lots/zlcclientview.h"
#include "lots/zlcunitlabels.h"
#include "lots/zlcunitsview.h"
#include "net/fieldcodec.h"
#include "report/engine/run/runsupport.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbreporttemplate.h"
#include "print/zlcprintdlg.h"
#include "support/testenv.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"

#include "lots/lotsfixture.h"
#include "support/modalanswerer.h"
#include "lots/unitsfixture.h"
#include "lots/unitspane.h"
#include "platform/zlcsettings.h"


namespace {

// Prints unit labels from the units pane and checks the job files that reach the print queues, or
// the message that stops the run; it also checks how the template records are decoded and what the
// unit report emits for a PDF. The set-up stores the templates and builds the tables they read. A
// label test writes the format and printer settings, opens a Pane, selects units and starts the
// print, then compares the job folder with its state before. The audit tests also rely on a
// session variable of the shared database connection, which the label query reads through a view.
const char kQueue[] = "stalwen-label";

// One small page per unit; unit 105 has two names, so that its run fails.
QString labelXml()
{
    // The inner SELECT may return only one row. Table L holds two rows for unit 105, so the
    // database refuses the query and the run for that unit fails, while the others print their
    // name.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Pagrex version=\"2.20.1\" name=\"label\" type=\"report\">"
        "<options><orientation>portrait</orientation><pagesize width=\"60\" height=\"30\">CUSTOM</pagesize>"
        "<topmargin>2</topmargin><bottommargin>2</bottommargin><leftmargin>2</leftmargin>"
        "<rightmargin>2</rightmargin></options>"
        "<datasources><datasource id=\"ds\" type=\"sql\" connection=\"internal\">"
        "SELECT (SELECT Name FROM L WHERE UnitID = $P{UnitID}) AS Name</datasource></datasources>"
        "<details><detail datasource=\"ds\" height=\"10\"><items>"
        "<field id=\"f\" posX=\"0\" posY=\"0\" width=\"50\" height=\"8\">$D{ds.Name}</field>"
        "</items></detail></details></Pagrex>");
}

// Each label shows "<UnitID>=<its storage sizes>"; the sizes come through a
// view joined on the audit fRefurb() returns, as the report views are after
// the double-audit switch.
QString auditLabelXml()
{
    // COALESCE prints '-' when the view has no disk for the unit. Unit 101 thus gives "101=250GB"
    // for its first audit and "101=-" if the audit asked for does not exist.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Pagrex version=\"2.20.1\" name=\"audit\" type=\"report\">"
        "<options><orientation>portrait</orientation><pagesize width=\"60\" height=\"30\">CUSTOM</pagesize>"
        "<topmargin>2</topmargin><bottommargin>2</bottommargin><leftmargin>2</leftmargin>"
        "<rightmargin>2</rightmargin></options>"
        "<datasources><datasource id=\"ds\" type=\"sql\" connection=\"internal\">"
        "SELECT CONCAT('$P{UnitID}', '=', COALESCE((SELECT "
        "GROUP_CONCAT(Size ORDER BY Size) FROM Label_Disks WHERE UnitID = '$P{UnitID}'), '-')) AS L"
        "</datasource></datasources>"
        "<details><detail datasource=\"ds\" height=\"10\"><items>"
        "<field id=\"f\" posX=\"0\" posY=\"0\" width=\"50\" height=\"8\" ftype=\"tpl\">$D{ds.L}</field>"
        "</items></detail></details></Pagrex>");
}

// Hex digits can stand between SQL quotes without escaping. The Params and Data columns of
// Clients_Formats are filled in this form.
QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// Label runs read the pane once the reload the lot starts has surely ended.
struct Pane : UnitsPane {
    explicit Pane(quint32 nLotId) : UnitsPane(nLotId, 100) {}
};

} // namespace

// The database and the job folder serve the whole run, so the tests compare with the jobs found
// beforehand instead of expecting an empty folder.
class tst_ZlcUnitsViewPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void labelStops_data();
    void labelStops();
    void labelsGoOneJobPerUnit_data();
    void labelsGoOneJobPerUnit();
    void templateRecord_data();
    void templateRecord();
    void labelAuditSelection_data();
    void labelAuditSelection();
    void unitReportWithoutFocusDoesNothing();
    void unitReportToPdf_data();
    void unitReportToPdf();

private:
    // Runs on the shared connection, because a user variable such as @pRefurb belongs to one
    // connection and would read as NULL on another. A failed query or an empty result gives
    // "failed", which matches none of the values the callers expect.
    QString sharedValue(const QString &sSql) const
    {
        QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
        return query.exec(sSql) && query.next() ? query.value(0).toString() : QStringLiteral("failed");
    }
    // Names of the job files of both queues, sorted. A test takes the list before and after a
    // print and looks at the difference.
    QStringList jobs() const
    {
        return QDir(m_sJobs).entryList({QLatin1String(kQueue) + QStringLiteral("-*.prn"),
                                        QStringLiteral("stalwen-test-*.prn")},
                                       QDir::Files, QDir::Name);
    }
    UnitsFixture::Session m_session;
    QString m_sDatabase;
    // Folder where the print jobs end up as files; the tests are skipped if the harness supplies
    // none.
    QString m_sJobs;
};

void tst_ZlcUnitsViewPrint::initTestCase()
{
    TESTDB_REQUIRE();
    // A home of our own, so that the documents folder the pane proposes exists.
    qputenv("HOME", TestEnv::outputPath(QStringLiteral("home")).toUtf8());
    // Must come after HOME is changed, since the documents location is derived from it.
    QVERIFY(QDir().mkpath(QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0)));
    Grid::initResources();
    registerPagrexItems();
    qRegisterMetaType<kUsageType>();
    m_sJobs = TestEnv::cupsJobsFolder();
    // A skip in initTestCase() skips all the tests, and here it happens before the database is
    // opened.
    if (m_sJobs.isEmpty())
        QSKIP("no test CUPS server (run the test through ctest)");
    QVERIFY(m_session.open());
    m_sDatabase = m_session.databaseName();
    // This is the first row for unit 105; the loop below adds a second, and that pair makes its
    // label fail.
    QString sql = QStringLiteral("CREATE TABLE L (UnitID INT, Name VARCHAR(20)); INSERT INTO L VALUES (105, 'twice');");
    for (int unit : {101, 102, 104, 105, 106, 107})
        sql += QStringLiteral("INSERT INTO L VALUES (%1, 'unit %1');").arg(unit);
    QVERIFY(TestDb::rootExec(sql, m_sDatabase));
    m_session.login("admin");
    QString sError;
    QVERIFY2(storeReportTemplate(TestDb::sharedConnection(), QStringLiteral("Label"), 5, 4, labelXml(), &sError),
             qPrintable(sError));
    QVERIFY2(storeReportTemplate(TestDb::sharedConnection(), QStringLiteral("Audit label"), 5, 0, auditLabelXml(),
                                 &sError),
             qPrintable(sError));
    // An empty report will do, because the unit report tests stop at the signal and render
    // nothing.
    QVERIFY2(storeReportTemplate(TestDb::sharedConnection(), QStringLiteral("Unit report"), 1, 0,
                                 QStringLiteral("<Pagrex/>"), &sError),
             qPrintable(sError));
    // The unit report is offered to a user who may use every format.
    QVERIFY(TestDb::rootExec(QStringLiteral("UPDATE Users SET Formats = '0' WHERE UserName = 'admin'"), m_sDatabase));
    // Unit 101 gets a second audit with a disk of its own; 102 keeps only
    // its first audit, whatever its devices say.
    QVERIFY(TestDb::rootExec(
        QStringLiteral("DELIMITER //\nCREATE FUNCTION fRefurb() RETURNS int(11) NO SQL DETERMINISTIC "
                       "IF @pRefurb IS NULL THEN RETURN 0; ELSE RETURN @pRefurb; END IF //\nDELIMITER ;\n"
                       "CREATE VIEW Label_Disks AS SELECT UnitID, Size FROM Units_Devices "
                       "WHERE Category = 'STORAGE' AND Refurbished = fRefurb();"
                       "UPDATE Units SET RAudited = '2024-03-01 10:00:00' WHERE UnitID = 101;"
                       "INSERT INTO Units_Devices (UnitID, Category, Didx, Size, Refurbished) VALUES "
                       "(101, 'STORAGE', 0, '250GB', 0), (101, 'STORAGE', 0, '2TB', 1);"),
        m_sDatabase));
    // Stored by hand to get a record with layout tag 2. It holds a valid label, so the tag alone
    // is the reason why this template cannot be loaded.
    QVERIFY(TestDb::rootExec(QStringLiteral("INSERT INTO Clients_Formats (Name, Type, Params, Data) VALUES "
                                            "('Tag two', 1, '%1', '%2')")
                                 .arg(hexOf(encodeReportParams(5, 0)),
                                      hexOf(packUInt32(2) + packString16(QStringLiteral("COMMON")) + packUInt32(1)
                                            + packBytes16(labelXml().toUtf8()))),
                             m_sDatabase));
}

void tst_ZlcUnitsViewPrint::init()
{
    // Runs before every row. Several rows count on a missing setting, such as "no label format"
    // and "default printer", and would otherwise pick up what an earlier row stored.
    for (const char *pKey :
         {"LabelFormat/Name", "LabelPrinter/Name", "LabelPrinter/Audit", "UnitsExpanded", "LastIndvPdfFolder"})
        ZlcSettings::remove(QLatin1String(pKey));
}

void tst_ZlcUnitsViewPrint::cleanupTestCase()
{
    m_session.close();
}

void tst_ZlcUnitsViewPrint::labelStops_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("printer");     // "LabelPrinter/Name"
    QTest::addColumn<QString>("userDefault"); // the user's default printer (LPDEST), empty: the harness's
    QTest::addColumn<QString>("message");
    // A unit is selected and the printer is left to the default, so only the missing format can
    // stop the run.
    QTest::newRow("no label format") << QString() << true << QString() << QString()
                                     << "No default label format selected";
    // The record exists, but its XML loads as empty; the user sees the same message as for a name
    // that is not stored at all.
    QTest::newRow("layout tag 2") << "Tag two" << true << QString() << QString() << "The report datasource is missing";
    QTest::newRow("no such template") << "Nothing" << true << QString() << QString()
                                      << "The report datasource is missing";
    // The text is compared character by character, so the closing bracket belongs to the expected
    // message.
    QTest::newRow("no selection") << "Label" << false << QString() << QString()
                                  << "No selected units\nPlease select a units)";
    QTest::newRow("label printer not installed") << "Label" << true << "gone-queue" << QString()
                                                 << "The label printer \"gone-queue\" is not installed";
    // A default that names no installed printer leaves none.
    QTest::newRow("no label printer, no default") << "Label" << true << QString() << "no-such-default"
                                                  << "No label printer selected and no default printer set";
}

void tst_ZlcUnitsViewPrint::labelStops()
{
    QFETCH(QString, format);
    QFETCH(bool, selection);
    QFETCH(QString, printer);
    QFETCH(QString, userDefault);
    QFETCH(QString, message);
    if (!format.isEmpty())
        ZlcSettings::setValue(QStringLiteral("LabelFormat/Name"), format);
    if (!printer.isEmpty())
        ZlcSettings::setValue(QStringLiteral("LabelPrinter/Name"), printer);
    // CUPS takes the user's default printer from LPDEST, so it has to be set before the print
    // starts.
    if (!userDefault.isEmpty())
        qputenv("LPDEST", userDefault.toLocal8Bit());
    Pane pane(1001);
    // An empty list leaves no unit selected.
    pane.select(selection ? QList<uint>{101} : QList<uint>{});
    const int before = jobs().size();
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(pane.pUnits->findChild<QPushButton *>(QStringLiteral("btn_PrtLabel")), Qt::LeftButton);
    // Removed before the first check, since a failing check returns at once and would leave the
    // variable set for later rows.
    qunsetenv("LPDEST");
    // Compares the whole list, so a second box after the expected one would fail too.
    QTRY_COMPARE(boxes.texts(), QStringList{message});
    // A job sent in spite of the message needs a moment to show up in the folder.
    QTest::qWait(300);
    QCOMPARE(jobs().size(), before);
}

void tst_ZlcUnitsViewPrint::labelsGoOneJobPerUnit_data()
{
    // An empty printer leaves the setting out, so that the default queue is used. "boxes" is the
    // number of messages expected.
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QList<uint>>("units");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<int>("boxes");
    QTest::newRow("three units") << QString(kQueue) << QList<uint>{101, 102, 104}
                                 << QStringList{"unit 101", "unit 102", "unit 104"} << 0;
    // Units 101 and 102 are printed before 105 fails; 106 and 107 must not be tried, though they
    // would print well. That makes two jobs and one message.
    QTest::newRow("third of five fails") << QString(kQueue) << QList<uint>{101, 102, 105, 106, 107}
                                         << QStringList{"unit 101", "unit 102"} << 1;
    QTest::newRow("default printer") << QString() << QList<uint>{106} << QStringList{"unit 106"} << 0;
}

void tst_ZlcUnitsViewPrint::labelsGoOneJobPerUnit()
{
    QFETCH(QString, printer);
    QFETCH(QList<uint>, units);
    QFETCH(QStringList, printed);
    QFETCH(int, boxes);
    ZlcSettings::setValue(QStringLiteral("LabelFormat/Name"), QStringLiteral("Label"));
    if (!printer.isEmpty())
        ZlcSettings::setValue(QStringLiteral("LabelPrinter/Name"), printer);
    Pane pane(1001);
    pane.select(units);
    // Checks that the selection was taken up, so that a missing job below points to the printing.
    QCOMPARE(pane.pUnits->selectedUnitIds().size(), units.size());
    const QStringList before = jobs();
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    pane.pUnits->OnPrtLabel();
    // If the jobs do not arrive in time, the failure shows the texts of the boxes that came up.
    QTRY_VERIFY2(jobs().size() == before.size() + printed.size(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
    // Waits on after the expected number is reached, to catch surplus jobs: when the third of five
    // units fails, the count must stay at two.
    QTest::qWait(500);
    QCOMPARE(jobs().size(), before.size() + printed.size());
    QCOMPARE(answerer.texts().size(), boxes);
    // The database's own error about the subquery has to reach the user.
    if (boxes)
        QVERIFY2(answerer.texts().first().contains(QStringLiteral("more than 1 row")), qPrintable(answerer.texts().first()));
    // The default printer of the harness is the other queue.
    const QString queue = printer.isEmpty() ? QStringLiteral("stalwen-test") : printer;
    // What is left after taking out the earlier names are the jobs of this run.
    QStringList added = jobs();
    for (const QString &old : before)
        added.removeOne(old);
    // A job file starts with the name of its queue, which shows which printer got the label.
    for (const QString &job : qAsConst(added))
        QVERIFY2(job.startsWith(queue + QLatin1Char('-')), qPrintable(job));
}

void tst_ZlcUnitsViewPrint::templateRecord_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("xml");
    // The accented letter takes two bytes in UTF-8, at offsets 8 and 9, so this text shows whether
    // the bytes are decoded correctly.
    const QByteArray xml("<Pagrex>é</Pagrex>");
    // The part between tag and content, shared by the rows for tags 0, 1, 2 and 4.
    const QByteArray head = packString16(QStringLiteral("COMMON")) + packUInt32(1);
    QTest::newRow("tag 0") << packUInt32(0) + head + packBytes16(xml) << QString::fromUtf8(xml);
    // Tag 1 stores a chunk count and then the chunks. The second cut falls at offset 9, in the
    // middle of the accented letter, so the chunks must be joined as bytes before they are
    // decoded; decoding each one alone would spoil the letter.
    QTest::newRow("tag 1, three chunks") << packUInt32(1) + head + packUInt32(3) + packBytes16(xml.left(4))
                                                + packBytes16(xml.mid(4, 5)) + packBytes16(xml.mid(9))
                                         << QString::fromUtf8(xml);
    // Tag 3 has the same order of parts as tag 0 but uses the 32-bit forms for the string and the
    // content.
    QTest::newRow("tag 3") << packUInt32(3) + packString32(QStringLiteral("COMMON")) + packUInt32(1)
                                  + packBytes32(xml)
                           << QString::fromUtf8(xml);
    // The content equals that of tag 0, yet a tag the loader does not accept must give an empty
    // text instead of a guess at the layout.
    QTest::newRow("tag 2") << packUInt32(2) + head + packBytes16(xml) << QString();
    QTest::newRow("tag 4") << packUInt32(4) + head + packBytes16(xml) << QString();
}

void tst_ZlcUnitsViewPrint::templateRecord()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, xml);
    // Each row stores its record under the same name, so the one from the row before is deleted
    // first.
    QVERIFY(TestDb::rootExec(QStringLiteral("DELETE FROM Clients_Formats WHERE Name = 'Record';"
                                            "INSERT INTO Clients_Formats (Name, Type, Params, Data) VALUES "
                                            "('Record', 1, '%1', '%2')")
                                 .arg(hexOf(encodeReportParams(5, 7)), hexOf(data)),
                             m_sDatabase));
    // Neither start value is expected by a row, so the checks can tell a value that was written
    // from one left untouched.
    QString sXml = QStringLiteral("unchanged");
    quint32 nTransform = 99;
    loadReportFormat(QStringLiteral("Record"), sXml, nTransform);
    QCOMPARE(sXml, xml);
    // The number comes from Params, not from Data, so it is read even for tags 2 and 4, whose XML
    // is empty.
    QCOMPARE(nTransform, 7u);
    // No template of that name leaves both as they were.
    sXml = QStringLiteral("unchanged");
    nTransform = 99;
    loadReportFormat(QStringLiteral("Absent"), sXml, nTransform);
    QCOMPARE(sXml, QStringLiteral("unchanged"));
    QCOMPARE(nTransform, 99u);
}

void tst_ZlcUnitsViewPrint::labelAuditSelection_data()
{
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<QString>("audit"); // "LabelPrinter/Audit"
    QTest::addColumn<QString>("labels");
    // @pRefurb holds a value no audit has before the print: only a
    // selection made for the run itself finds disks.
    QTest::newRow("first audit") << true << "1" << "101=250GB;102=500GB";
    // Both units have a disk recorded with Refurbished = 1, and the setting alone decides that
    // these are shown.
    QTest::newRow("second audit") << true << "2" << "101=2TB;102=1TB";
    // Chosen per unit: 101 has a second audit date and shows 2TB, while 102 has none and stays
    // with 500GB, even though a 1TB disk is recorded for a second audit.
    QTest::newRow("each unit's latest") << true << "0" << "101=2TB;102=500GB";
    // Without double auditing the run does not set the variable. It keeps the value 7, the view
    // finds no disk, and both labels show '-'.
    QTest::newRow("single audit") << false << "0" << "101=-;102=-";
}

void tst_ZlcUnitsViewPrint::labelAuditSelection()
{
    QFETCH(bool, doubleAuditing);
    QFETCH(QString, audit);
    QFETCH(QString, labels);
    ZlcSettings::setValue(QStringLiteral("LabelFormat/Name"), QStringLiteral("Audit label"));
    ZlcSettings::setValue(QStringLiteral("LabelPrinter/Name"), QLatin1String(kQueue));
    ZlcSettings::setValue(QStringLiteral("LabelPrinter/Audit"), audit);
    // The switch belongs to the session shared by the tests, so it is set back right after the
    // print, before a failing check could leave it on.
    m_session.global()->setDoubleAuditing(doubleAuditing);
    Pane pane(1001);
    pane.select({101, 102});
    // The statement assigns the variable and returns it, so the check confirms that 7 is in place
    // on the shared connection. No device row has that value.
    QCOMPARE(sharedValue(QStringLiteral("SELECT @pRefurb := 7")), QStringLiteral("7"));
    // Also serves below as the number of older jobs to leave out when the label texts are read.
    const int before = RunSupport::jobFiles(m_sJobs, QLatin1String(kQueue)).size();
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    pane.pUnits->OnPrtLabel();
    m_session.global()->setDoubleAuditing(false);
    QCOMPARE(answerer.texts(), QStringList());
    QTRY_COMPARE(RunSupport::jobFiles(m_sJobs, QLatin1String(kQueue)).size(), before + 2);
    // The texts are joined in job order, which must follow the units: 101 first, then 102.
    QCOMPARE(RunSupport::jobTexts(m_sJobs, QLatin1String(kQueue), before).join(QLatin1Char(';')), labels);
    // A single-audit print has to leave the variable alone. What it holds after a double-audit
    // print is not checked.
    if (!doubleAuditing)
        QCOMPARE(sharedValue(QStringLiteral("SELECT @pRefurb")), QStringLiteral("7"));
}

void tst_ZlcUnitsViewPrint::unitReportWithoutFocusDoesNothing()
{
    Pane pane(1001);
    // With no unit selected or focused, there is nothing the report could be made for.
    pane.select({});
    QSignalSpy printed(pane.pUnits, &ZlcUnitsView::OnPrint);
    QSignalSpy pdf(pane.pUnits, &ZlcUnitsView::OnPrintPdf);
    QSignalSpy preview(pane.pUnits, &ZlcUnitsView::OnPreview);
    pane.pUnits->OnPrtUnit();
    QTest::qWait(200);
    // A print dialog would be a visible top-level window. Hidden ones are let through, so that a
    // leftover from elsewhere does not fail the test.
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<ZlcPrintDlg *>(pWidget) || !pWidget->isVisible());
    QCOMPARE(printed.count() + pdf.count() + preview.count(), 0);
}

void tst_ZlcUnitsViewPrint::unitReportToPdf_data()
{
    QTest::addColumn<QString>("lastFolder"); // "LastIndvPdfFolder" before, under the temporary folder
    QTest::addColumn<bool>("cancel");
    QTest::newRow("documents, chosen") << QString() << false;
    QTest::newRow("last folder, chosen") << QStringLiteral("last") << false;
    QTest::newRow("last folder, cancelled") << QStringLiteral("last") << true;
    QTest::newRow("documents, cancelled") << QString() << true;
}

// The unit report of the focused unit written to a PDF file the user picks.
void tst_ZlcUnitsViewPrint::unitReportToPdf()
{
    QFETCH(QString, lastFolder);
    QFETCH(bool, cancel);
    // A new folder for each row, so a "last" or "chosen" folder from another row cannot influence
    // the result.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString last = lastFolder.isEmpty() ? QString() : dir.filePath(lastFolder);
    if (!last.isEmpty()) {
        QVERIFY(QDir().mkpath(last));
        ZlcSettings::setValue(QStringLiteral("LastIndvPdfFolder"), last);
    }
    const QString chosenFolder = dir.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(chosenFolder));
    const QString chosen = chosenFolder + QStringLiteral("/unit.pdf");

    Pane pane(1001);
    // The report is made for the focused row, not for the selection, so no unit is selected here.
    pane.pView->setFocusedRow(pane.rowOf(102));
    QTest::qWait(30);
    QSignalSpy pdf(pane.pUnits, &ZlcUnitsView::OnPrintPdf);
    QSignalSpy printed(pane.pUnits, &ZlcUnitsView::OnPrint);
    ModalAnswerer driver;
    driver.then<ZlcPrintDlg>([](ZlcPrintDlg *pDialog) {
        auto *pFormats = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_format"));
        pFormats->setCurrentIndex(pFormats->findText(QStringLiteral("Unit report")));
        pDialog->findChild<QRadioButton *>(QStringLiteral("rbt_pdf"))->click();
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_print"))->click();
        if (pDialog->isVisible())
            pDialog->reject(); // refused: fail below rather than wait forever
    }, ModalAnswerer::Match::AnyWindow);
    // Queued as a second step, because the file dialog follows the confirmed print dialog. An
    // empty name stands for Cancel.
    driver.thenPickFile(QStringLiteral("Save Pdf file as"), cancel ? QString() : chosen);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    pane.pUnits->OnPrtUnit();
    QTRY_VERIFY(driver.finished());
    QTest::qWait(50);

    QCOMPARE(answerer.texts(), QStringList());
    // Choosing PDF must not send the report to a printer as well.
    QCOMPARE(printed.count(), 0);
    const QString folder =
        last.isEmpty() ? QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0) : last;
    // The proposal is the unit id as file name, in the last folder or else in the documents
    // folder, for example last/102.pdf.
    QCOMPARE(driver.proposals, QStringList{folder + QStringLiteral("/102.pdf")});
    const QString remembered = ZlcSettings::value(QStringLiteral("LastIndvPdfFolder"), QString()).toString();
    if (cancel) {
        QCOMPARE(pdf.count(), 0);
        // Cancelling keeps the setting: the old folder if there was one, otherwise still nothing.
        QCOMPARE(remembered, last);
        return;
    }
    QCOMPARE(pdf.count(), 1);
    const QList<QVariant> args = pdf.first();
    QCOMPARE(args.at(0).toString(), QStringLiteral("Unit report"));
    QCOMPARE(args.at(1).value<kUsageType>(), kUsageType::Units);
    QCOMPARE(args.at(2).toString(), QStringLiteral("102"));
    QCOMPARE(args.at(3).toString(), chosen);
    // Only the folder of the chosen file is kept, as the starting point of the next proposal.
    QCOMPARE(remembered, chosenFolder);
}

QTEST_MAIN(tst_ZlcUnitsViewPrint)
#include "tst_zlcunitsviewprint.moc"
