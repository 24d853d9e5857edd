// The main window's report runs, driven through its slots and through the
// lots pane's signal: stored templates run to PDF files, to the private
// CUPS queues and to the preview window, on the program's own items and
// sources, with the audit chosen through the shared connection's session.

#include "support/mainwindowfixture.h"
#include "support/modalanswerer.h"

#include "app/zlcreportruns.h"
#include "devices/fixtures.h"
#include "lots/zlclotsview.h"
#include "net/fieldcodec.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbprogramsources.h"
#include "report/program/zlbreporttemplate.h"
#include "report/engine/run/runsupport.h"
#include "support/testenv.h"
#include "platform/zlcsettings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace MainWindowFixture;

namespace {

// This id and the user name below go into the program in initTestCase and must come back as the
// last two cells of the printed row in reportParameters.
const char kServerId[] = "SRV-0042";
const char kUser[] = "clerk";
// Template names are the lookup keys: insertFixtureRows stores under them and the runs ask for
// them by the same text.
const char kParamsTemplate[] = "Run parameters";
const char kCertificate[] = "Lot certificate";
const char kFailing[] = "Broken template";
const char kTestCertificate[] = "Lot test certificate";
const char kOldLayout[] = "Layout two";
// Both fixture units belong to this lot. The data rows repeat it as the literal "1234", so the two
// have to change together.
constexpr uint kLot = 1234;

// The order is part of the test: reportParameters compares cells 0 to 4 with the data row and
// cells 5 to 8 with the settings, server id and user. A new column has to be added to those checks
// as well.
const QStringList kParamColumns = {"LotID", "UnitID", "UnitIDList", "PackageID", "TransformID",
                                   "CompanyName", "CompanyLogo", "ServerID", "UserName"};

// One detail row over the shared connection, printing between "|" marks
// what each parameter resolved to in the SQL ("none" for one not passed).
QString parametersXml()
{
    // Both lists are filled in one loop, so cell n of the printed row shows column n of the
    // SELECT.
    QStringList selects;
    QStringList cells;
    for (const QString &column : kParamColumns) {
        // A parameter not passed is bound as NULL, an empty one as ''. A bare
        // bound value has no column width the driver could fetch into.
        selects << QStringLiteral("COALESCE(CAST('$P{%1}' AS CHAR(60)), 'none') AS %1").arg(column);
        // The cell refers to the column by the alias given in the SELECT above, which is the
        // parameter's own name.
        cells << QStringLiteral("$D{ds.%1}").arg(column);
    }
    // The two-argument arg() fills %1 and %2 in a single pass, so the inserted SQL and cells are
    // not searched for place markers again.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<Pagrex version=\"2.20.1\" name=\"params\" type=\"report\">"
               "<options><orientation>landscape</orientation><pagesize>A4</pagesize></options>"
               "<datasources><datasource id=\"ds\" type=\"sql\" connection=\"internal\">SELECT %1</datasource>"
               "</datasources>"
               "<details><detail datasource=\"ds\" height=\"6\"><items>"
               "<field id=\"row\" posX=\"0\" posY=\"0\" width=\"270\" height=\"5\" ftype=\"tpl\" "
               "fontName=\"Liberation Sans\" fontSize=\"8\">| %2 |</field>"
               "</items></detail></details></Pagrex>")
        .arg(selects.join(QStringLiteral(", ")), cells.join(QStringLiteral(" | ")));
}

// The erasure certificate of a lot: one row per listed storage device.
QString certificateXml()
{
    // The bars around the cells are what RunSupport::barredRows picks rows out by; printedSerials
    // then reads the serial as the second cell. The title has no bars, so it stays out of the rows
    // and is checked on its own.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Pagrex version=\"2.20.1\" name=\"certificate\" type=\"report\">"
        "<options><pagesize>A4</pagesize></options>"
        "<datasources><datasource id=\"ErasureData\" type=\"custom\">"
        "SELECT * FROM Units WHERE LotID = $P{LotID} ORDER BY UnitID</datasource></datasources>"
        "<pageheader height=\"12\"><label id=\"title\" posX=\"0\" posY=\"0\" width=\"150\" height=\"8\" "
        "fontName=\"Liberation Sans\" fontSize=\"14\">Certificate of erasure</label></pageheader>"
        "<details><detail datasource=\"ErasureData\" height=\"6\"><items>"
        "<field id=\"row\" posX=\"0\" posY=\"0\" width=\"180\" height=\"5\" ftype=\"tpl\" "
        "fontName=\"Liberation Sans\" fontSize=\"8\">| $D{ErasureData.UnitID} | $D{ErasureData.ecStorSerial} |</field>"
        "</items></detail></details></Pagrex>");
}

// The test certificate of a lot: one row per device with a test record.
QString testCertificateXml()
{
    // Its three barred cells are unit, serial and result, in the order in which
    // testCertificateOfLot expects them.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Pagrex version=\"2.20.1\" name=\"tests\" type=\"report\">"
        "<options><pagesize>A4</pagesize></options>"
        "<datasources><datasource id=\"TestDataNew\" type=\"custom\">"
        "SELECT * FROM Units WHERE LotID = $P{LotID} ORDER BY UnitID</datasource></datasources>"
        "<pageheader height=\"12\"><label id=\"title\" posX=\"0\" posY=\"0\" width=\"150\" height=\"8\" "
        "fontName=\"Liberation Sans\" fontSize=\"14\">Certificate of testing</label></pageheader>"
        "<details><detail datasource=\"TestDataNew\" height=\"6\"><items>"
        "<field id=\"row\" posX=\"0\" posY=\"0\" width=\"180\" height=\"5\" ftype=\"tpl\" "
        "fontName=\"Liberation Sans\" fontSize=\"8\">| $D{TestDataNew.ftrGUnitID} | $D{TestDataNew.ftrDSerial} | "
        "$D{TestDataNew.ftrTResult} |</field>"
        "</items></detail></details></Pagrex>");
}

QString failingXml()
{
    // The template is well formed and names a table that does not exist, so the run gets past
    // loading and stops at the query. failures() looks for this table name in the box text.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Pagrex version=\"2.20.1\" name=\"broken\" type=\"report\"><options><pagesize>A4</pagesize></options>"
        "<datasources><datasource id=\"ds\" type=\"sql\" connection=\"internal\">SELECT * FROM NoSuchTable"
        "</datasource></datasources><details><detail datasource=\"ds\" height=\"6\"><items>"
        "<field id=\"f\" posX=\"0\" posY=\"0\" width=\"50\" height=\"5\" ftype=\"tpl\">$D{ds.x}</field>"
        "</items></detail></details></Pagrex>");
}

// The serial column of the certificate rows.
QStringList printedSerials(const QString &file)
{
    // Cell 0 is the unit and cell 1 the serial. value(1) yields an empty string for a short row,
    // so a malformed line turns up as a comparison mismatch instead of an assertion.
    QStringList serials;
    const QList<QStringList> rows = RunSupport::barredRows(RunSupport::pdfText(file));
    for (const QStringList &row : rows)
        serials << row.value(1);
    return serials;
}

// Selects which report slot run() calls. The failures table carries it as an int, and the test
// casts it back.
enum Slot { PreviewSlot, PrintSlot, PdfSlot };

} // namespace

// One window, one login and one database serve all the tests, so what a test changes outlives it.
// init() therefore resets the settings, the double auditing flag and the session variable before
// each data row, while the stored rows are written once and only read afterwards.
class tst_ZlcMainWindowReports : public QObject
{
    Q_OBJECT

private:
    QString m_sDatabase;
    // Empty when no test CUPS server is running, in which case printerChoice skips itself.
    QString m_sJobs;
    // Created before the window, which receives it in its constructor, and deleted after it.
    QMenuBar *m_pMenuBar = nullptr;
    ZlcMainWindow *m_pWindow = nullptr;

    // Passing false keeps Qt from reopening a closed connection. A silent reconnect would start a
    // new session without @pRefurb, and the audit checks would then read a value the run never
    // left behind.
    QSqlDatabase shared() const { return QSqlDatabase::database(TestDb::sharedConnection(), false); }

    // Logs the statement with the database's message and returns false, so that callers can wrap
    // it in QVERIFY.
    bool sharedExec(const QString &sql)
    {
        QSqlQuery query(shared());
        if (!query.exec(sql)) {
            qWarning() << sql << query.lastError().text();
            return false;
        }
        return true;
    }

    // "NULL" when the session variable is unset.
    QString sessionAudit()
    {
        // User variables belong to one database session, so this has to ask over the same
        // connection the runs use. A failed query gives "failed", which cannot be mistaken for an
        // unset variable.
        QSqlQuery query(shared());
        if (!query.exec(QStringLiteral("SELECT @pRefurb")) || !query.next())
            return QStringLiteral("failed");
        return query.value(0).isNull() ? QStringLiteral("NULL") : query.value(0).toString();
    }

    // The transform number is stored with the template and comes back as its TransformID
    // parameter: the one stored with 7 prints 7.
    bool storeTemplate(const char *pName, quint32 nTransform, const QString &xml)
    {
        QString error;
        const bool stored = storeReportTemplate(TestDb::sharedConnection(), QLatin1String(pName), 0, nTransform, xml, &error);
        if (!stored)
            qWarning() << error;
        return stored;
    }

    // Refurbished tells the audits apart: 0 marks a first-audit record and 1 a second-audit one.
    // The same unit and Didx may therefore be inserted twice.
    bool insertDevice(uint unit, int didx, int refurbished, const QString &serial)
    {
        // The strings are positional in the packed record. The serial is the third and the only
        // one that varies, since it is what the certificate prints.
        const QStringList strings = {QStringLiteral("2024-03-05 14:07:09"), QStringLiteral("Model"), serial,
                                     QStringLiteral("HOST"), QStringLiteral("500 GB"), QStringLiteral("op")};
        QSqlQuery query(shared());
        query.prepare(QStringLiteral("INSERT INTO Units_Devices (UnitID, Category, Didx, Refurbished, Erased, "
                                     "Type, Data) VALUES (:u, 'STORAGE', :d, :r, 3, 5, :data)"));
        query.bindValue(QStringLiteral(":u"), unit);
        query.bindValue(QStringLiteral(":d"), didx);
        query.bindValue(QStringLiteral(":r"), refurbished);
        query.bindValue(QStringLiteral(":data"),
                        QString::fromLatin1(Fixture::packedPart(Fixture::erasureRecord(1, 8, 34u, 3, 1, strings))));
        if (!query.exec())
            qWarning() << query.lastError().text();
        return query.lastError().type() == QSqlError::NoError;
    }

    // A JSON test record of a device; without a result of its own the
    // certificate shows the name of the Tested state.
    bool insertTest(uint unit, int didx, int refurbished, int tested, const QString &serial, const QString &result)
    {
        // The result key is left out when empty, not stored as an empty text, so that the fallback
        // to the Tested state applies. T-FIRST-2 is stored with Tested 3 and no result, and the
        // certificate is expected to show "Fail".
        QJsonObject test{{"ftrDSerial", serial}};
        if (!result.isEmpty())
            test.insert(QStringLiteral("ftrTResult"), result);
        const QJsonObject envelope{{"vers", 1}, {"type", 1}, {"test", test}};
        QSqlQuery query(shared());
        query.prepare(QStringLiteral("INSERT INTO Units_Devices (UnitID, Category, Didx, Refurbished, Tested, "
                                     "Type, Data) VALUES (:u, 'BATTERY', :d, :r, :t, 9, :data)"));
        query.bindValue(QStringLiteral(":u"), unit);
        query.bindValue(QStringLiteral(":d"), didx);
        query.bindValue(QStringLiteral(":r"), refurbished);
        query.bindValue(QStringLiteral(":t"), tested);
        query.bindValue(QStringLiteral(":data"), QString::fromLatin1(Fixture::envelopeText(envelope)));
        if (!query.exec())
            qWarning() << query.lastError().text();
        return query.lastError().type() == QSqlError::NoError;
    }

    // Deletes a file left by an earlier run, so that a later existence or content check can only
    // be met by the run under test.
    QString output(const QString &sName) const
    {
        const QString file = TestEnv::outputPath(sName);
        QFile::remove(file);
        return file;
    }


    // The target is a file for PDF, a printer name for print, and unused for the preview. The last
    // two slot arguments are always opposites, so exactly one audit is asked for.
    void run(Slot slot, const QString &sFormat, const QString &sTarget, bool bOnly1stAudit = true)
    {
        const QString lot = QString::number(kLot);
        switch (slot) {
        case PreviewSlot:
            m_pWindow->reportRuns()->OnPreview(sFormat, kUsageType::Lots, lot, bOnly1stAudit, !bOnly1stAudit);
            break;
        case PrintSlot:
            m_pWindow->reportRuns()->OnPrint(sFormat, kUsageType::Lots, lot, sTarget, bOnly1stAudit, !bOnly1stAudit);
            break;
        case PdfSlot:
            m_pWindow->reportRuns()->OnPrintPdf(sFormat, kUsageType::Lots, lot, sTarget, bOnly1stAudit, !bOnly1stAudit);
            break;
        }
    }

    // Kept out of the slots section because QtTest would otherwise run it as a test of its own. It
    // returns void because QVERIFY leaves the function with a plain return.
    void insertFixtureRows();

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void reportParameters_data();
    void reportParameters();
    void failures_data();
    void failures();
    void printerChoice_data();
    void printerChoice();
    void certificateFromLotsPane_data();
    void certificateFromLotsPane();
    void previewReRunKeepsAudit();
    void testCertificateOfLot_data();
    void testCertificateOfLot();
};

void tst_ZlcMainWindowReports::initTestCase()
{
    TESTDB_REQUIRE();
    // The templates use field and label items and custom datasources, so both registrations come
    // before any run.
    registerPagrexItems();
    registerProgramDataSources();
    m_sDatabase = createDatabase();
    QVERIFY(!m_sDatabase.isEmpty());
    // The user has to exist in the new database before the window can log in as that user.
    QVERIFY(addUser(m_sDatabase, QLatin1String(kUser), 2, QStringLiteral("0")));
    m_pMenuBar = new QMenuBar;
    m_pWindow = new ZlcMainWindow(m_pMenuBar);
    QVERIFY(login(*m_pWindow, m_sDatabase, QLatin1String(kUser)));
    ZlcGlobal::instance()->setMainServerId(QLatin1String(kServerId));
    // The global key is set to the fixture's own key before the packed device records are stored
    // and read.
    ZlcGlobal::instance()->setCipherKey(Fixture::key());
    // An unset @pRefurb counts as 0, the first audit, so a session nobody has touched reads the
    // same rows as one set to 0. A value of 1 is returned as it is.
    QVERIFY(sharedExec(QStringLiteral("CREATE FUNCTION fRefurb() RETURNS int(11) NO SQL DETERMINISTIC "
                                      "IF @pRefurb IS NULL THEN RETURN 0; ELSE RETURN @pRefurb; END IF")));
    insertFixtureRows();

    m_sJobs = TestEnv::cupsJobsFolder();
}

// Two units of the lot, each with a first-audit and a second-audit disk;
// the templates: parameters under transforms 0 and 7, a certificate, one
// that fails, and one stored in a layout no run can read.
void tst_ZlcMainWindowReports::insertFixtureRows()
{
    // arg() replaces both occurrences of %1, so the two units land in the same lot.
    QVERIFY(sharedExec(QStringLiteral("INSERT INTO Units (UnitID, LotID, ProductType) VALUES "
                                      "(5001, %1, 'LAPTOP'), (5002, %1, 'LAPTOP')")
                           .arg(kLot)));
    // The disks of a unit share Didx 0 and differ only in the Refurbished flag and the serial, so
    // a certificate that ignored the audit would list four serials instead of two.
    QVERIFY(insertDevice(5001, 0, 0, QStringLiteral("FIRST-1")));
    QVERIFY(insertDevice(5001, 0, 1, QStringLiteral("SECOND-1")));
    QVERIFY(insertDevice(5002, 0, 0, QStringLiteral("FIRST-2")));
    QVERIFY(insertDevice(5002, 0, 1, QStringLiteral("SECOND-2")));

    QVERIFY(storeTemplate(kParamsTemplate, 0, parametersXml()));
    QVERIFY(storeTemplate("Run parameters T7", 7, parametersXml()));
    QVERIFY(storeTemplate(kCertificate, 0, certificateXml()));
    QVERIFY(storeTemplate(kFailing, 0, failingXml()));
    QVERIFY(storeTemplate(kTestCertificate, 0, testCertificateXml()));
    // The test records use Didx 1 and 2, apart from the disks at 0. Only unit 5002 has a
    // second-audit test, so the second audit's certificate has a single row.
    QVERIFY(insertTest(5001, 1, 0, 2, QStringLiteral("T-FIRST-1"), QStringLiteral("Pass")));
    QVERIFY(insertTest(5002, 1, 0, 3, QStringLiteral("T-FIRST-2"), QString()));
    QVERIFY(insertTest(5002, 2, 1, 2, QStringLiteral("T-SECOND-2"), QStringLiteral("Good")));
    // Starts from a valid encoded definition and overwrites just its first four bytes with the
    // number 2, so the leading number is the only reason for the run to refuse it.
    QByteArray layoutTwo = encodeReportDefinition(parametersXml());
    layoutTwo.replace(0, 4, packUInt32(2));
    QSqlQuery query(shared());
    // Inserted by hand because storeReportTemplate takes XML and offers no way to pass altered
    // bytes. Params and Data are written as hex text.
    query.prepare(QStringLiteral("INSERT INTO Clients_Formats (Name, Type, Params, Data) "
                                 "VALUES (:n, 1, :p, :d)"));
    query.bindValue(QStringLiteral(":n"), QLatin1String(kOldLayout));
    query.bindValue(QStringLiteral(":p"), QString::fromLatin1(encodeReportParams(0, 0).toHex()));
    query.bindValue(QStringLiteral(":d"), QString::fromLatin1(layoutTwo.toHex()));
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

void tst_ZlcMainWindowReports::cleanupTestCase()
{
    // The window goes first because it was given the menu bar. Both pointers are still null if the
    // set-up stopped early, and deleting null does nothing.
    delete m_pWindow;
    delete m_pMenuBar;
}

void tst_ZlcMainWindowReports::init()
{
    TESTDB_REQUIRE();
    ZlcGlobal::instance()->setDoubleAuditing(false);
    // printerChoice leaves a printer name in the settings, and the failure case without any
    // printer depends on there being none.
    ZlcSettings::remove(QStringLiteral("Printer"));
    // These two values are expected in cells 5 and 6 of every parameters row.
    ZlcSettings::setValue(QStringLiteral("parameters/CompanyName"), QStringLiteral("Kelvaro Recycling"));
    ZlcSettings::setValue(QStringLiteral("parameters/CompanyLogo"), QStringLiteral("/srv/logo.png"));
    // Starting from unset lets a test tell a run that never touched the session, which leaves
    // "NULL", from one that ended by setting it back to "0".
    QVERIFY(sharedExec(QStringLiteral("SET @pRefurb = NULL")));
}

void tst_ZlcMainWindowReports::reportParameters_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<kUsageType>("usage");
    QTest::addColumn<QString>("params");
    // LotID, UnitID, UnitIDList, PackageID, TransformID as printed.
    QTest::addColumn<QStringList>("expected");

    const QString na = QStringLiteral("none");
    const QString t0 = QLatin1String(kParamsTemplate);
    // The usage decides which parameter the single params text lands in: "5001" with Units fills
    // UnitID, and "5001,5002" with SelectedUnits fills UnitIDList. The other id parameters must
    // stay unpassed, not empty.
    QTest::newRow("lots") << t0 << kUsageType::Lots << "1234" << QStringList{"1234", na, na, na, "0"};
    QTest::newRow("units") << t0 << kUsageType::Units << "5001" << QStringList{na, "5001", na, na, "0"};
    QTest::newRow("selected units") << t0 << kUsageType::SelectedUnits << "5001,5002"
                                    << QStringList{na, na, "5001,5002", na, "0"};
    QTest::newRow("erasable devices") << t0 << kUsageType::ErasableDevices << "1234"
                                      << QStringList{"1234", na, na, na, "0"};
    QTest::newRow("packages") << t0 << kUsageType::Packages << "88" << QStringList{na, na, na, "88", "0"};
    QTest::newRow("new units") << t0 << kUsageType::NewUnits << "7,8" << QStringList{na, na, "7,8", na, "0"};
    QTest::newRow("options menu") << t0 << kUsageType::OptionsMenu << "1234" << QStringList{na, na, na, na, "0"};
    // The number 9 is cast in directly. As with OptionsMenu, the params text must reach no
    // parameter, and the run still succeeds with TransformID filled.
    QTest::newRow("above options menu") << t0 << kUsageType(9) << "1234" << QStringList{na, na, na, na, "0"};
    // The empty LotID cell, as opposed to "none", shows that an empty text is bound as '' and not
    // as NULL.
    QTest::newRow("empty params still passed") << t0 << kUsageType::Lots << "" << QStringList{"", na, na, na, "0"};
    QTest::newRow("stored transform") << "Run parameters T7" << kUsageType::Lots << "1234"
                                      << QStringList{"1234", na, na, na, "7"};
}

void tst_ZlcMainWindowReports::reportParameters()
{
    QFETCH(QString, format);
    QFETCH(kUsageType, usage);
    QFETCH(QString, params);
    QFETCH(QStringList, expected);
    // A message box would block the slot until somebody answered it. The answerer closes each one
    // and records it, so the test can assert afterwards that none appeared.
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    // The row name goes into the file name with its spaces turned into dashes: "selected units"
    // gives params-selected-units.pdf, so rows do not overwrite each other's output.
    const QString file = output(QStringLiteral("params-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '-'));
    m_pWindow->reportRuns()->OnPrintPdf(format, usage, params, file, true, false);
    // value(0) and not first(), because the macro may build its message even when the check holds
    // and the list is empty.
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));

    const QList<QStringList> rows = RunSupport::barredRows(RunSupport::pdfText(file));
    QCOMPARE(rows.size(), 1);
    // Checked before the slices, so that a missing cell is reported as a wrong count and not as a
    // confusing shift of values.
    QCOMPARE(rows.first().size(), kParamColumns.size());
    QCOMPARE(rows.first().mid(0, 5), expected);
    QCOMPARE(rows.first().mid(5), (QStringList{"Kelvaro Recycling", "/srv/logo.png", kServerId, kUser}));
}

void tst_ZlcMainWindowReports::failures_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    // The session variable afterwards, with double auditing on.
    QTest::addColumn<QString>("audit");

    // An unknown name and an unreadable layout are expected to give the same message.
    const QString missing = QStringLiteral("The report datasource is missing");
    const QString pdf = QStringLiteral("failure.pdf");
    QTest::newRow("pdf without destination") << int(PdfSlot) << QString(kCertificate) << QString()
                                             << "No destination file name specified" << "NULL";
    QTest::newRow("print without any printer") << int(PrintSlot) << QString(kCertificate) << QString()
                                               << "No default printer specified" << "NULL";
    QTest::newRow("pdf of an unknown name") << int(PdfSlot) << "No such template" << pdf << missing << "NULL";
    QTest::newRow("preview of an unknown name") << int(PreviewSlot) << "No such template" << QString() << missing
                                                << "NULL";
    QTest::newRow("pdf of layout 2") << int(PdfSlot) << QString(kOldLayout) << pdf << missing << "NULL";
    // The cases above are refused before any audit is chosen, so the session stays unset. A
    // failing template gets as far as running, and the session must be back on the first audit
    // afterwards, hence "0".
    QTest::newRow("pdf that fails") << int(PdfSlot) << QString(kFailing) << pdf << "Error on report generation: "
                                    << "0";
    QTest::newRow("print that fails") << int(PrintSlot) << QString(kFailing) << "stalwen-test"
                                      << "Error on report generation: " << "0";
    // The empty text matches any beginning. What counts for the preview are the checks in
    // failures(): the box names the missing table and does not carry the prefix used for print and
    // PDF.
    QTest::newRow("preview that fails") << int(PreviewSlot) << QString(kFailing) << QString() << "" << "0";
}

// Each failure is one critical box and stops the run; the database's words
// of a failing template reach the box.
void tst_ZlcMainWindowReports::failures()
{
    QFETCH(int, slot);
    QFETCH(QString, format);
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(QString, audit);
    ZlcGlobal::instance()->setDoubleAuditing(true);
    // Only file names are turned into output paths; a printer name has to reach the slot
    // unchanged.
    if (target.endsWith(QLatin1String(".pdf")))
        target = output(target);
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    // Asks for the second audit, so a run that failed without setting the session back would leave
    // something other than "0".
    run(Slot(slot), format, target, false);

    QCOMPARE(boxes.boxes.size(), 1);
    const ModalAnswerer::Box box = boxes.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Stalwen Manager"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    if (format == QLatin1String(kFailing)) {
        QVERIFY2(box.text.startsWith(text), qPrintable(box.text));
        QVERIFY2(box.text.contains(QLatin1String("NoSuchTable")), qPrintable(box.text));
        if (slot == PreviewSlot)
            QVERIFY2(!box.text.startsWith(QLatin1String("Error on report generation")), qPrintable(box.text));
    } else {
        QCOMPARE(box.text, text);
    }
    QCOMPARE(sessionAudit(), audit);
    // A refused PDF run must leave no file behind. For the template that fails while running,
    // either outcome is accepted.
    if (!target.isEmpty() && slot == PdfSlot)
        QVERIFY(!QFile::exists(target) || format == QLatin1String(kFailing));
    // A preview window may still exist after a failure, but none may be left visible.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<PagrexPreviewWindow *>(widget) || !widget->isVisible());
}

void tst_ZlcMainWindowReports::printerChoice_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("queue");
    // Both a printer and a setting are given, with different queues, so the result shows which one
    // takes precedence.
    QTest::newRow("named printer wins") << "stalwen-label" << "stalwen-test" << "stalwen-label";
    QTest::newRow("setting when none named") << "" << "stalwen-label" << "stalwen-label";
    QTest::newRow("named without setting") << "stalwen-test" << "" << "stalwen-test";
}

// No print dialog opens: the job reaches the chosen queue's back-end.
void tst_ZlcMainWindowReports::printerChoice()
{
    if (m_sJobs.isEmpty())
        QSKIP("no test CUPS server (run the test through ctest)");
    QFETCH(QString, printer);
    QFETCH(QString, setting);
    QFETCH(QString, queue);
    if (!setting.isEmpty())
        ZlcSettings::setValue(QStringLiteral("Printer/Name"), setting);
    const QString other = queue == QLatin1String("stalwen-test") ? QStringLiteral("stalwen-label")
                                                                 : QStringLiteral("stalwen-test");
    // Jobs of earlier rows stay in the folder, so new ones are recognised by the count going up.
    const int before = RunSupport::jobFiles(m_sJobs, queue).size();
    const int otherBefore = RunSupport::jobFiles(m_sJobs, other).size();
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    // This second answerer exists only to catch a print dialog. It would reject the dialog, so the
    // test would fail below instead of hanging.
    ModalAnswerer dialogs;
    dialogs.pressOnEveryBox(QMessageBox::Ok);
    dialogs.onEveryDialog("QPrintDialog", QDialog::Rejected, ModalAnswerer::Match::AnyWindow);
    run(PrintSlot, QLatin1String(kCertificate), printer);
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));
    QVERIFY(dialogs.dialogs.isEmpty());

    const QString job = RunSupport::waitForJob(m_sJobs, queue, before);
    QVERIFY(!job.isEmpty());
    // run() asks for the first audit by default, so only the first-audit disks are expected on
    // paper.
    QCOMPARE(printedSerials(job), (QStringList{"FIRST-1", "FIRST-2"}));
    // Gives a stray job time to arrive in the other queue before its count is compared.
    QTest::qWait(200);
    QCOMPARE(RunSupport::jobFiles(m_sJobs, other).size(), otherBefore);
}

void tst_ZlcMainWindowReports::certificateFromLotsPane_data()
{
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<bool>("only1stAudit");
    QTest::addColumn<QStringList>("serials");
    QTest::addColumn<QString>("audit");
    QTest::newRow("double auditing, 2nd audit") << true << false << QStringList{"SECOND-1", "SECOND-2"} << "0";
    QTest::newRow("double auditing, 1st audit") << true << true << QStringList{"FIRST-1", "FIRST-2"} << "0";
    // With double auditing off, the request for the second audit has no effect: the first-audit
    // disks are printed and the session variable is never set.
    QTest::newRow("single audit") << false << false << QStringList{"FIRST-1", "FIRST-2"} << "NULL";
}

// The lots pane asks, the "Lots && Units" tab relays, the main window runs
// the certificate and leaves the session on the first audit (or untouched).
void tst_ZlcMainWindowReports::certificateFromLotsPane()
{
    QFETCH(bool, doubleAuditing);
    QFETCH(bool, only1stAudit);
    QFETCH(QStringList, serials);
    QFETCH(QString, audit);
    ZlcGlobal::instance()->setDoubleAuditing(doubleAuditing);
    auto *lots = m_pWindow->findChild<ZlcLotsView *>();
    QVERIFY(lots);
    const QString file = output(QStringLiteral("certificate-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '-'));
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    // Emitting the pane's own signal exercises the real connections up to the main window. The
    // file is read straight afterwards, so the run has to finish within the emit.
    emit lots->OnPrintPdf(QLatin1String(kCertificate), kUsageType::Lots, QString::number(kLot), file, only1stAudit,
                          !only1stAudit);
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));

    const QString text = RunSupport::pdfText(file);
    QVERIFY2(text.contains(QLatin1String("Certificate of erasure")), qPrintable(text));
    QCOMPARE(printedSerials(file), serials);
    QCOMPARE(sessionAudit(), audit);
}

// The preview's own PDF runs the report again after the first run's end set
// the first audit back; it still shows the audit the preview was asked for.
void tst_ZlcMainWindowReports::previewReRunKeepsAudit()
{
    ZlcGlobal::instance()->setDoubleAuditing(true);
    const QString file = output(QStringLiteral("preview-rerun.pdf"));
    // Stays at -1 if no preview window is ever found, which makes the page count check fail.
    int shownPages = -1;
    QString auditWhileShown;
    // The preview is worked from a timer because the test itself is held inside run() while the
    // window is open. The lambda's references stay valid, since these locals outlive that call.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&]() {
        auto *window = qobject_cast<PagrexPreviewWindow *>(QApplication::activeWindow());
        // The active window may be another one or none at all, so any visible preview is accepted
        // as a fallback.
        if (!window) {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *candidate = qobject_cast<PagrexPreviewWindow *>(widget); candidate && candidate->isVisible())
                    window = candidate;
        }
        if (!window)
            return;
        // Stopped before anything else: the file dialog opened below runs its own event loop, in
        // which another timeout would enter this handler again.
        poll.stop();
        shownPages = window->output() ? window->output()->pageCount() : -1;
        auditWhileShown = sessionAudit();
        // Queued before the action is triggered, because the trigger does not return while the
        // file dialog is open. The zero timer then fires inside the dialog's event loop and fills
        // in the name.
        QTimer::singleShot(0, [file]() {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // This is the object name of the line edit in Qt's own file dialog; a native dialog
            // would offer no such child.
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            edit->setText(file);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // The action is found by its visible text, so renaming it in the preview window breaks
        // this test.
        for (QAction *action : window->findChildren<QAction *>()) {
            if (action->text() == QLatin1String("Print report to PDF file")) {
                action->trigger();
                break;
            }
        }
        // Closing the window lets the preview run, and with it the call to run() below, come to an
        // end.
        window->close();
    });
    poll.start(20);
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    run(PreviewSlot, QLatin1String(kCertificate), QString(), false);
    // Needed when no window ever appeared, since the timer would then still be running.
    poll.stop();
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));

    QCOMPARE(shownPages, 1);
    // The session is already back on the first audit while the preview is shown. The second-audit
    // serials in the file below therefore prove that the second run chose its audit anew.
    QCOMPARE(auditWhileShown, QStringLiteral("0"));
    QVERIFY(QFile::exists(file));
    QCOMPARE(printedSerials(file), (QStringList{"SECOND-1", "SECOND-2"}));
    QCOMPARE(sessionAudit(), QStringLiteral("0"));
}

void tst_ZlcMainWindowReports::testCertificateOfLot_data()
{
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<bool>("only1stAudit");
    QTest::addColumn<QList<QStringList>>("rows");
    const QList<QStringList> first{{"5001", "T-FIRST-1", "Pass"}, {"5002", "T-FIRST-2", "Fail"}};
    QTest::newRow("single audit") << false << false << first;
    QTest::newRow("double auditing, 1st audit") << true << true << first;
    // Unit 5001 has no second-audit test, so it must be absent here and not fall back to its
    // first-audit record.
    QTest::newRow("double auditing, 2nd audit") << true << false << QList<QStringList>{{"5002", "T-SECOND-2", "Good"}};
}

// The stored test certificate printed for a lot lists every tested device
// of the audit chosen, with its serial and result.
void tst_ZlcMainWindowReports::testCertificateOfLot()
{
    QFETCH(bool, doubleAuditing);
    QFETCH(bool, only1stAudit);
    ZlcGlobal::instance()->setDoubleAuditing(doubleAuditing);
    const QString file = output(QStringLiteral("tests-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '-'));
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    run(PdfSlot, QLatin1String(kTestCertificate), file, only1stAudit);
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));
    const QString text = RunSupport::pdfText(file);
    QVERIFY2(text.contains(QLatin1String("Certificate of testing")), qPrintable(text));
    // QTEST compares directly with the "rows" column of the current data row, which is why that
    // column is not fetched above.
    QTEST(RunSupport::barredRows(text), "rows");
}

// The test class is declared in this source file, so its moc output has to be included at the end.
QTEST_MAIN(tst_ZlcMainWindowReports)
#include "tst_zlcmainwindowreports.moc"
