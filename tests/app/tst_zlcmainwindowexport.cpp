// The main window's export run on the test database: stored formats written
// by the real writers and read back by outside readers, the ids and the
// audit filled into their queries, the refusals; the export plug-ins that
// take a run over and the tool plug-ins of the options menu, loaded from
// this test's program folder.

#include "support/mainwindowfixture.h"
#include "support/plugincalls.h"

#include "support/exportdefinitions.h"
#include "app/zlcpluginpart.h"
#include "core/exportformatdata.h"
#include "plugin/zqmplugininterface.h"
#include "export/exportfixture.h"
#include "net/blowfishcipher.h"
#include "platform/zlcplatform.h"
#include "platform/zlcsettings.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace MainWindowFixture;

namespace {

// initTestCase() gives this key to the application, and the plug-in test encrypts with it. The
// relay can decipher the test's request only if both use the same key.
const QByteArray kCipherKey = QByteArrayLiteral("export-test-key");
// Title and text joined by a bar, the form in which runExport() returns the boxes it saw.
const char kSuccess[] = "Stalwen Manager|Export completed successfully";

// applicationDirPath() needs a running application object, so the path is worked out on each call
// and not kept in a constant of this namespace.
QString pluginFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/kelvaro");
}

// Stands in for the desktop: it notes each path it is asked to open and starts no program. The
// tests read the list to see whether, and with what, the export opened a file.
class RecordingPlatform : public ZlcPlatform
{
public:
    QStringList opened;

protected:
    int doOpenFile(const QString &sPath) override
    {
        opened << sPath;
        return 42;
    }
};

// Runs an outside program and returns its standard output. A failure comes back as text with the
// program's error output, so a failed comparison shows the reason instead of an empty list.
QString runReader(const QString &sProgram, const QStringList &args)
{
    QProcess process;
    process.start(sProgram, args);
    // The exit code is read only once the program has finished. The wait also ends with false if
    // the program could not be started or runs longer than a minute.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("reader failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The data rows of an exported file, "first|second", as outside readers see
// them: openpyxl for workbooks, Python's csv for CSV, xmllint for
// SpreadsheetML. The header row is left out.
QStringList exportedRows(const QString &sPath, kExpFileType type)
{
    QStringList rows;
    if (type == kExpFileType::ExcelWorkbook) {
        // The cells come as an object keyed by cell name, such as "A2", each holding an array
        // whose first entry is the value.
        const QJsonObject cells = ExportFixture::readWorkbook(sPath).value(QStringLiteral("cells")).toObject();
        // Row 1 is the header, so reading starts at row 2 and ends at the first row without a cell
        // in column A.
        for (int row = 2; cells.contains(QStringLiteral("A%1").arg(row)); ++row) {
            // Going through QVariant turns numbers and texts alike into strings: the number 1001
            // and the text SN-1 become "1001|SN-1".
            rows << cells.value(QStringLiteral("A%1").arg(row)).toArray().at(0).toVariant().toString() + "|"
                        + cells.value(QStringLiteral("B%1").arg(row)).toArray().at(0).toVariant().toString();
        }
    } else if (type == kExpFileType::Csv) {
        // The script skips the header with [1:] and prints the first two fields of each record.
        // Python's reader undoes the quoting, so the test does not depend on how the writer
        // quotes.
        const QString sOut = runReader(QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral("-c"),
                                        QStringLiteral("import csv, sys\n"
                                                       "for r in list(csv.reader(open(sys.argv[1], newline='')))[1:]:\n"
                                                       "    print('|'.join(r[:2]))\n"),
                                        sPath});
        // print() ends each row with a line break, which would otherwise leave an empty last
        // entry.
        rows = sOut.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    } else {
        // local-name() matches the elements whatever their namespace, and position()>1 leaves out
        // the header row.
        const QString sCells = runReader(
            QStringLiteral("xmllint"),
            {QStringLiteral("--xpath"),
             QStringLiteral("//*[local-name()='Row'][position()>1]/*[local-name()='Cell']/*[local-name()='Data']"),
             sPath});
        QStringList values;
        // xmllint returns the matching elements as markup, so the expression takes out the text
        // between the tags and passes over the attributes.
        const QRegularExpression data(QStringLiteral("<Data[^>]*>([^<]*)</Data>"));
        for (auto it = data.globalMatch(sCells); it.hasNext();)
            values << it.next().captured(1);
        // The values come as one flat list and are paired again by two columns: 2001, P-1, 2003,
        // P-3 become "2001|P-1" and "2003|P-3".
        for (int i = 0; i + 1 < values.size(); i += 2)
            rows << values.at(i) + "|" + values.at(i + 1);
    }
    return rows;
}

} // namespace

// One database, one window and one set of plug-ins serve the whole class. Tests store a format,
// run it through runExport(), which calls the window's OnExport() and answers its dialogs, and
// then look at the boxes, the file, the session's audit variable or the calls the plug-ins
// recorded. Formats stay in the table between tests, so each test uses names of its own.
class tst_ZlcMainWindowExport : public QObject
{
    Q_OBJECT
private:
    QString m_sDatabase;
    QMenuBar *m_pMenuBar = nullptr;
    ZlcMainWindow *m_pWindow = nullptr;
    // Registered with ZlcPlatform by address, so it has to stay alive until cleanupTestCase()
    // withdraws it.
    RecordingPlatform m_platform;
    // Collects the files of most runs and is removed together with the test object.
    QTemporaryDir m_dir;

    // The false keeps this call from opening a closed connection: a statement on it then fails
    // instead of quietly starting a new session.
    QSqlDatabase shared() const { return QSqlDatabase::database(TestDb::sharedConnection(), false); }

    // Runs on the shared connection, which matters for @pRefurb: a MySQL user variable belongs to
    // one session and cannot be seen from another connection.
    bool sharedExec(const QString &sStatement) const
    {
        QSqlQuery q(shared());
        if (!q.exec(sStatement))
            qWarning() << q.lastError().text();
        return q.lastError().type() == QSqlError::NoError;
    }

    // A stored export format through the record's own packers.
    bool storeFormat(const QString &sName, kUsageType usage, const QString &sQuery) const
    {
        QByteArray data;
        // If packing fails, nothing is written to the table.
        if (!packExportFormatData(ExportDefinitions::text(sName, sQuery,
                                                          {{QStringLiteral("UnitID"), QStringLiteral("Unit")},
                                                           {QStringLiteral("Second"), QStringLiteral("Second")}}),
                                  data))
            return false;
        // The row is added and never replaces another, so storing a name twice leaves two formats
        // with that name.
        QSqlQuery q(shared());
        q.prepare(QStringLiteral("INSERT INTO Clients_Formats (ID, Name, Type, Params, Data) VALUES (0, :n, 2, :p, :d)"));
        q.bindValue(QStringLiteral(":n"), sName);
        // Params and Data are stored as hex text, not as raw bytes.
        q.bindValue(QStringLiteral(":p"), QString::fromLatin1(packExportFormatParams(usage).toHex()));
        q.bindValue(QStringLiteral(":d"), QString::fromLatin1(data.toHex()));
        return q.exec();
    }

    // Tells three states apart: "NULL" if the variable is unset, its value as text otherwise, and
    // "failed" if it could not be read.
    QString sessionAudit() const
    {
        QSqlQuery q(shared());
        if (!q.exec(QStringLiteral("SELECT @pRefurb")) || !q.next())
            return QStringLiteral("failed");
        return q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString();
    }

    QList<ZqmPluginInterface *> testPlugins() const { return m_pWindow->pluginPart()->plugins(); }
    // Looks plug-ins up by their internal name, such as "TwinB", not by the title under which a
    // run finds them. Returns null if there is none.
    ZqmPluginInterface *pluginNamed(const QString &sName) const
    {
        for (ZqmPluginInterface *pPlugin : testPlugins()) {
            if (pPlugin->name() == sName)
                return pPlugin;
        }
        return nullptr;
    }
    // The leading :: selects the helper from the support header. Without it the member of the same
    // name would hide the helper.
    void forgetCalls() { ::forgetCalls(testPlugins()); }
    QStringList allCalls() const { return ::allCalls(testPlugins()); }

    // Runs the export with every save dialog answered by sPath (cancelled
    // for an empty one); the boxes seen, "title|text".
    QStringList runExport(const QString &sFormat, kUsageType usage, const QString &sParams, bool bZip,
                          bool bOpen, kExpFileType type, bool bOnly2ndAudit, const QString &sPath,
                          QStringList *pDialogs = nullptr)
    {
        // Must exist before OnExport(), which does not return until its dialogs and boxes have
        // been answered.
        ExportFixture::ExportAnswers driver;
        driver.path = sPath;
        // The last two flags are opposites here: a run reads either the first audit or the second,
        // never both.
        m_pWindow->OnExport(sFormat, usage, sParams, bZip, bOpen, type, !bOnly2ndAudit, bOnly2ndAudit);
        // The save dialogs are handed out on request, for tests that need to show that none
        // appeared.
        if (pDialogs)
            *pDialogs = driver.dialogs;
        return driver.boxes;
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        QVERIFY(m_dir.isValid());
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(addUser(m_sDatabase, QStringLiteral("clerk"), 0, QStringLiteral("0")));
        QVERIFY(ExportFixture::fillDatabase(m_sDatabase));
        // The second audit's grades, and a report view that reads the audit
        // the session selects, as the double-auditing views do.
        QVERIFY(exec(m_sDatabase,
                     QStringLiteral("UPDATE Units SET Grade = CONCAT('G-', UnitID), RGrade = CONCAT('R-', UnitID)")));

        // QFile::copy() does not overwrite, so files left by an earlier run would make the copying
        // below fail.
        QDir(pluginFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(pluginFolder()));
        // The new names set the alphabetical order. The two twins share a title, and B is copied
        // as c_twin.so, after A as b_twin.so; the test of the later of two expects B.
        const QPair<const char *, const char *> files[] = {{TP_EXP_DIALOG, "a_dialog.so"},
                                                           {TP_EXP_TWIN_B, "c_twin.so"},
                                                           {TP_EXP_TWIN_A, "b_twin.so"},
                                                           {TP_EXP_PLAIN, "d_plain.so"},
                                                           {TP_EXP_TOOL, "e_tool.so"}};
        for (const auto &file : files)
            QVERIFY(QFile::copy(QLatin1String(file.first), pluginFolder() + QLatin1Char('/') + QLatin1String(file.second)));

        // The menu bar is made first, because the window is opened with it.
        m_pMenuBar = new QMenuBar;
        m_pWindow = openOfflineWindow(m_pMenuBar);
        QVERIFY(openShared(m_sDatabase));
        // A MySQL view may not refer to user variables directly, so this function reads @pRefurb
        // for the view. An unset variable counts as 0, the first audit.
        QVERIFY(sharedExec(QStringLiteral("CREATE FUNCTION fRefurb() RETURNS int(11) NO SQL DETERMINISTIC "
                                          "IF @pRefurb IS NULL THEN RETURN 0; ELSE RETURN @pRefurb; END IF")));
        // Shows RGrade as Grade while the session's variable is 1 and the plain Grade otherwise.
        // The same query can thus give either audit, depending on the session.
        QVERIFY(sharedExec(QStringLiteral("CREATE OR REPLACE SQL SECURITY INVOKER VIEW Units_Reports AS "
                                          "SELECT UnitID, LotID, IF(fRefurb() = 1, RGrade, Grade) AS Grade FROM Units")));
        QVERIFY(login(*m_pWindow, m_sDatabase, QStringLiteral("clerk")));
        // The count matches the five files copied above. It is polled, as the plug-ins need not be
        // ready when login() returns.
        QTRY_COMPARE(testPlugins().size(), 5);
        ZlcGlobal::instance()->setCipherKey(kCipherKey);
        // The window is offline, so no server hands out an id. The plug-in tests expect this value
        // as pMainServerID.
        ZlcGlobal::instance()->setMainServerId(QStringLiteral("MS-9"));
        ZlcPlatform::setImplementation(&m_platform);
    }

    void cleanupTestCase()
    {
        // Withdrawn first, so that nothing reaches the recorder while the rest is taken down.
        ZlcPlatform::setImplementation(nullptr);
        // The window goes before the menu bar it was opened with, and the shared connection is
        // closed only after both.
        delete m_pWindow;
        delete m_pMenuBar;
        TestDb::close(TestDb::sharedConnection());
        // Removes the whole plugins folder, one level above pluginFolder().
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins")).removeRecursively();
    }

    void init()
    {
        TESTDB_REQUIRE();
        // Some tests switch double auditing on, and the setting is global, so it is put back
        // before each data row.
        ZlcGlobal::instance()->setDoubleAuditing(false);
        m_platform.opened.clear();
        // NULL marks a session no run has touched. Afterwards "NULL" means the run left the
        // variable alone, while "0" means it was set by the run.
        QVERIFY(sharedExec(QStringLiteral("SET @pRefurb = NULL")));
    }

    void builtInRun_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("usage");
        QTest::addColumn<QString>("params");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("doubleAuditing");
        QTest::addColumn<bool>("only2nd");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("audit"); // @pRefurb after the run

        // The run replaces $P{LotID} with its parameter; here 501 selects the units 1001 and 1002.
        const QString lotSerials = "SELECT UnitID, SerialNumber AS Second FROM Units WHERE LotID=$P{LotID} ORDER BY UnitID";
        const QStringList lot501 = {"1001|SN-1", "1002|SN-2"};
        const int xlsx = int(kExpFileType::ExcelWorkbook);
        const int xml = int(kExpFileType::ExcelXml);
        const int csv = int(kExpFileType::Csv);
        QTest::newRow("lots, xlsx") << lotSerials << 0 << "501" << xlsx << false << false << lot501 << "NULL";
        // Usage 3 fills the same lot placeholder as usage 0, so the query and the expected rows
        // are the same.
        QTest::newRow("erasable devices, csv") << lotSerials << 3 << "501" << csv << false << false << lot501 << "NULL";
        QTest::newRow("units, csv") << "SELECT UnitID, SerialNumber AS Second FROM Units WHERE UnitID=$P{UnitID}" << 1
                                    << "1002" << csv << false << false << QStringList{"1002|SN-2"} << "NULL";
        // The whole list goes into the IN clause. The xml row passes "2001,2003", and unit 2002
        // must be missing from its result.
        const QString list = "SELECT UnitID, SerialNumber AS Second FROM Units WHERE UnitID IN($P{UnitIDList}) ORDER BY UnitID";
        QTest::newRow("selected units, spreadsheetml") << list << 2 << "2001,2003" << xml << false << false
                                                       << QStringList{"2001|P-1", "2003|P-3"} << "NULL";
        QTest::newRow("new units, xlsx") << list << 5 << "2002" << xlsx << false << false << QStringList{"2002|P-2"}
                                         << "NULL";
        QTest::newRow("packages, xlsx")
            << "SELECT UnitID, SerialNumber AS Second FROM Units WHERE PackGroupNumber=$P{PackageID} ORDER BY UnitID"
            << 4 << "77" << xlsx << false << false << QStringList{"2001|P-1", "2002|P-2", "2003|P-3"} << "NULL";
        // This usage passes no ids, so the query names its lot itself.
        QTest::newRow("options menu, no ids")
            << "SELECT UnitID, SerialNumber AS Second FROM Units WHERE LotID = 501 ORDER BY UnitID" << 6 << ""
            << csv << false << false << lot501 << "NULL";

        // This query has no placeholder for the audit, so the choice can reach it only through the
        // session variable that the view reads.
        const QString grades = "SELECT UnitID, Grade AS Second FROM Units_Reports WHERE LotID=$P{LotID} ORDER BY UnitID";
        QTest::newRow("second audit through the session") << grades << 0 << "501" << xlsx << true << true
                                                           << QStringList{"1001|R-1001", "1002|R-1002"} << "0";
        // The first audit also leaves "0" and not "NULL": with double auditing on, the run sets
        // the variable for either choice.
        QTest::newRow("first audit through the session") << grades << 0 << "501" << xlsx << true << false
                                                         << QStringList{"1001|G-1001", "1002|G-1002"} << "0";
        // Here the audit is written into the query text as 0 or 1. The session is not needed, and
        // its variable stays NULL.
        const QString refurbished = "SELECT UnitID, $P{Refurbished} AS Second FROM Units WHERE LotID=$P{LotID} ORDER BY UnitID";
        QTest::newRow("second audit by the placeholder") << refurbished << 0 << "501" << csv << true << true
                                                         << QStringList{"1001|1", "1002|1"} << "NULL";
        // With double auditing off, the request for the second audit has no effect and the
        // placeholder becomes 0.
        QTest::newRow("single audit ignores the flag") << refurbished << 0 << "501" << csv << false << true
                                                       << QStringList{"1001|0", "1002|0"} << "NULL";
    }
    void builtInRun()
    {
        QFETCH(QString, query);
        QFETCH(int, usage);
        QFETCH(QString, params);
        QFETCH(int, type);
        QFETCH(bool, doubleAuditing);
        QFETCH(bool, only2nd);
        QFETCH(QStringList, rows);
        QFETCH(QString, audit);
        // The row's tag makes the name unique, so formats stored by earlier rows cannot be picked
        // up.
        const QString sFormat = QStringLiteral("Run %1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(storeFormat(sFormat, kUsageType(usage), query));
        ZlcGlobal::instance()->setDoubleAuditing(doubleAuditing);
        // Static, so the count goes on from one data row to the next and each run gets its own
        // file, such as run-1.xlsx.
        static int nRun = 0;
        // Indexed by the numeric value of the file type. The order must match the enumeration, and
        // the empty entry fills index 0.
        const char *const extensions[] = {"", ".xlsx", ".xml", ".csv"};
        const QString sPath = m_dir.filePath(QStringLiteral("run-%1%2").arg(++nRun).arg(QLatin1String(extensions[type])));
        // Removes the remembered choices, so the values checked at the end must come from this
        // run.
        for (const char *pKey : {"Location", "OpenFile", "DefectPics", "FileFormat"})
            ZlcSettings::remove(QStringLiteral("LastExpDir/") + QLatin1String(pKey));

        const QStringList boxes = runExport(sFormat, kUsageType(usage), params, false, false, kExpFileType(type),
                                            only2nd, sPath);
        // Exactly one box, the success message. A second box or a different text fails the test.
        QCOMPARE(boxes, QStringList{QLatin1String(kSuccess)});
        QCOMPARE(exportedRows(sPath, kExpFileType(type)), rows);
        // Read on the connection the export used, as the variable does not exist in other
        // sessions.
        QCOMPARE(sessionAudit(), audit);
        // The run was asked not to open the file, so the platform must not have been called.
        QCOMPARE(m_platform.opened, QStringList());
        // The run remembers the folder of the chosen path without the file name, along with the
        // options and the file type.
        QCOMPARE(ZlcSettings::value(QStringLiteral("LastExpDir/Location")).toString(), m_dir.path());
        QCOMPARE(ZlcSettings::value(QStringLiteral("LastExpDir/OpenFile")).toBool(), false);
        QCOMPARE(ZlcSettings::value(QStringLiteral("LastExpDir/DefectPics")).toBool(), false);
        QCOMPARE(ZlcSettings::value(QStringLiteral("LastExpDir/FileFormat")).toInt(), type);
    }

    // A query the lots run did not fill reaches the server as written; the
    // writer says what the server answered and nothing is written.
    void optionsMenuLeavesLotPlaceholder()
    {
        QVERIFY(storeFormat(QStringLiteral("General with lot"), kUsageType::OptionsMenu,
                            QStringLiteral("SELECT UnitID, SerialNumber AS Second FROM Units WHERE LotID=$P{LotID}")));
        const QString sPath = m_dir.filePath(QStringLiteral("general.csv"));
        const QStringList boxes = runExport(QStringLiteral("General with lot"), kUsageType::OptionsMenu, QString(),
                                            false, false, kExpFileType::Csv, false, sPath);
        QCOMPARE(boxes.size(), 1);
        // MySQL accepts $P as a name and stops at the brace after it, so its error message quotes
        // the text from '{LotID}' on. This shows that the placeholder arrived unchanged.
        QVERIFY2(boxes.first().contains(QLatin1String("near '{LotID}'")), qPrintable(boxes.first()));
        QVERIFY(!QFile::exists(sPath));
    }

    // Opened through the platform instead of the success box; a ZIP run
    // opens its archive and leaves no temporary folder behind.
    void openAfterExport_data()
    {
        QTest::addColumn<bool>("zip");
        QTest::newRow("file") << false;
        QTest::newRow("zip") << true;
    }
    void openAfterExport()
    {
        QFETCH(bool, zip);
        const QString sFormat = QStringLiteral("Opened %1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(storeFormat(sFormat, kUsageType::Lots,
                            QStringLiteral("SELECT UnitID, SerialNumber AS Second FROM Units WHERE LotID=$P{LotID}")));
        // A folder of its own, so whatever is found in it was left by this run.
        QTemporaryDir folder;
        const QString sPath = folder.filePath(zip ? QStringLiteral("lot.zip") : QStringLiteral("lot.xlsx"));
        const QStringList boxes =
            runExport(sFormat, kUsageType::Lots, QStringLiteral("501"), zip, true, kExpFileType::ExcelWorkbook, false, sPath);
        QCOMPARE(boxes, QStringList());
        // The complete list is compared: one call, with the path the user chose. For a ZIP run
        // that is the archive, not the workbook inside.
        QCOMPARE(m_platform.opened, QStringList{sPath});
        QVERIFY(QFile::exists(sPath));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("TovikOutput"))));
        if (zip) {
            // Lists the archive's entries with Python. The workbook inside takes the archive's
            // base name: lot.zip holds lot.xlsx.
            const QString sList = runReader(QStringLiteral("/usr/bin/python3"),
                                            {QStringLiteral("-c"),
                                             QStringLiteral("import sys, zipfile\nprint(zipfile.ZipFile(sys.argv[1]).namelist())"),
                                             sPath});
            QVERIFY2(sList.contains(QLatin1String("lot.xlsx")), qPrintable(sList));
        } else {
            QCOMPARE(exportedRows(sPath, kExpFileType::ExcelWorkbook), (QStringList{"1001|SN-1", "1002|SN-2"}));
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("definition"); // stored as it stands; empty: nothing stored
        QTest::addColumn<int>("usage");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("box");
        const QString sQuery = QStringLiteral("SELECT UnitID, SerialNumber AS Second FROM Units WHERE LotID=$P{LotID}");
        // With the empty definition nothing is stored, so the lookup by name finds no format.
        QTest::newRow("no such format") << "Nowhere" << "" << 0 << "501"
                                        << "The format source could not be loaded from the Database.";
        // The format exists, but the query in its definition is empty.
        QTest::newRow("no query") << "Without query" << ExportDefinitions::text(QStringLiteral("Without query"), QString())
                                  << 0 << "501" << "The export query is missing";
        // The usages 0 to 6 are run elsewhere in this class; 7 is the first value beyond them.
        QTest::newRow("usage 7") << "Usage seven" << ExportDefinitions::text(QStringLiteral("Usage seven"), sQuery) << 7
                                 << "501" << "This usage is still not implemented";
        // The ids become part of the SQL text, so a parameter that is more than a list of numbers
        // must stop the run before the query is sent.
        QTest::newRow("not an id") << "Bad ids" << ExportDefinitions::text(QStringLiteral("Bad ids"), sQuery) << 0
                                   << "501 OR 1=1" << "The export was not run: \"501 OR 1=1\" is not a list of ids.";
        // A trailing line break is a case of its own, because $ in a regular expression also
        // matches just before a final one.
        QTest::newRow("id and a line break") << "Line break" << ExportDefinitions::text(QStringLiteral("Line break"), sQuery)
                                             << 1 << "501\n" << "The export was not run: \"501\n\" is not a list of ids.";
        // An empty list would leave IN() without values. Only the options menu usage runs without
        // ids.
        QTest::newRow("empty id list") << "Empty ids" << ExportDefinitions::text(QStringLiteral("Empty ids"), sQuery)
                                       << 2 << "" << "The export was not run: \"\" is not a list of ids.";
    }
    void refusals()
    {
        QFETCH(QString, format);
        QFETCH(QString, definition);
        QFETCH(int, usage);
        QFETCH(QString, params);
        QFETCH(QString, box);
        if (!definition.isEmpty()) {
            QByteArray data;
            // Packs the definition as the row gives it. storeFormat() always builds one from a
            // query and two columns, so it is no use for the broken cases.
            QVERIFY(packExportFormatData(definition, data));
            QSqlQuery q(shared());
            q.prepare(QStringLiteral("INSERT INTO Clients_Formats (ID, Name, Type, Params, Data) VALUES (0, :n, 2, :p, :d)"));
            q.bindValue(QStringLiteral(":n"), format);
            // Stored as a lots format in every row. The usage being tested is the one passed to
            // the run.
            q.bindValue(QStringLiteral(":p"), QString::fromLatin1(packExportFormatParams(kUsageType::Lots).toHex()));
            q.bindValue(QStringLiteral(":d"), QString::fromLatin1(data.toHex()));
            QVERIFY(q.exec());
        }
        QStringList dialogs;
        const QStringList boxes = runExport(format, kUsageType(usage), params, false, false, kExpFileType::Csv, false,
                                            m_dir.filePath(QStringLiteral("refused.csv")), &dialogs);
        QCOMPARE(boxes, QStringList{QStringLiteral("Stalwen Manager|") + box});
        // The refusal comes before the save dialog, so the user is not asked for a file name in
        // vain.
        QCOMPARE(dialogs, QStringList());
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("refused.csv"))));
    }

    // Once the session reads the second audit, every way out of the run
    // sets it back to the first.
    void auditSetBackOnEveryWayOut_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("boxes");
        // The empty path makes runExport() cancel the save dialog. Cancelling is no error, so no
        // box is expected.
        QTest::newRow("save dialog cancelled")
            << "SELECT UnitID, Grade AS Second FROM Units_Reports WHERE LotID=$P{LotID}" << "" << 0;
        // The unknown column lets the run get past the save dialog and fail when the writer
        // executes the query, which brings up one box.
        QTest::newRow("writer fails")
            << "SELECT UnitID, Grade AS Second FROM Units_Reports WHERE LotID=$P{LotID} ORDER BY NoSuchColumn"
            << "failing.xlsx" << 1;
    }
    void auditSetBackOnEveryWayOut()
    {
        QFETCH(QString, query);
        QFETCH(QString, path);
        QFETCH(int, boxes);
        const QString sFormat = QStringLiteral("Audit %1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(storeFormat(sFormat, kUsageType::Lots, query));
        ZlcGlobal::instance()->setDoubleAuditing(true);
        // An empty path must stay empty to count as cancelled; filePath() would turn it into the
        // folder's own path.
        const QString sPath = path.isEmpty() ? QString() : m_dir.filePath(path);
        const QStringList seen = runExport(sFormat, kUsageType::Lots, QStringLiteral("501"), false, false,
                                           kExpFileType::ExcelWorkbook, true, sPath);
        QCOMPARE(seen.size(), boxes);
        // With a cancelled dialog there is no file to look for, so the check applies to the
        // failing writer.
        QVERIFY(sPath.isEmpty() || !QFile::exists(sPath));
        // init() left the variable at NULL. The "0" therefore shows that the run changed the
        // session and then returned it to the first audit.
        QCOMPARE(sessionAudit(), QStringLiteral("0"));
    }

    void lastOfSameNamedFormatsIsUsed()
    {
        // Both formats have the same name and differ in a fixed word in their second column, so
        // the exported rows tell which one ran.
        QVERIFY(storeFormat(QStringLiteral("Twice"), kUsageType::Lots,
                            QStringLiteral("SELECT UnitID, 'first' AS Second FROM Units WHERE LotID=$P{LotID}")));
        QVERIFY(storeFormat(QStringLiteral("Twice"), kUsageType::Lots,
                            QStringLiteral("SELECT UnitID, 'second' AS Second FROM Units WHERE LotID=$P{LotID} ORDER BY UnitID")));
        const QString sPath = m_dir.filePath(QStringLiteral("twice.csv"));
        QCOMPARE(runExport(QStringLiteral("Twice"), kUsageType::Lots, QStringLiteral("501"), false, false,
                           kExpFileType::Csv, false, sPath),
                 QStringList{QLatin1String(kSuccess)});
        QCOMPARE(exportedRows(sPath, kExpFileType::Csv), (QStringList{"1001|second", "1002|second"}));
    }

    // The plug-in of the format's name takes the run: the shared database,
    // the run's parameters, "Execute", its dialog run modally with the
    // decipher relay open; no file, no box.
    void exportPluginTakesTheRun_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<int>("usage");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QVariantList>("values");
        // A lots run passes the lot as an unsigned number besides the four common values. The
        // expected flag is true because the test asks for the document to be opened.
        QTest::newRow("lots") << "Plug export" << "PlugExp" << 0 << "pMainServerID:QString,pOpenDocAfterExport:bool,"
                                                                    "pDb:QString,pUser:QString,pLotID:uint"
                              << QVariantList{"MS-9", true, TestDb::sharedConnection(), "clerk", 501u};
        // The parameter is 501 here too, but with the units usage it is not handed over as a lot.
        QTest::newRow("units: no lot") << "Plug export" << "PlugExp" << 1
                                       << "pMainServerID:QString,pOpenDocAfterExport:bool,pDb:QString,pUser:QString"
                                       << QVariantList{"MS-9", true, TestDb::sharedConnection(), "clerk"};
        // TwinA and TwinB share the title "Twin export"; the one whose file comes later in the
        // alphabet is to run.
        QTest::newRow("the later of two") << "Twin export" << "TwinB" << 4
                                          << "pMainServerID:QString,pOpenDocAfterExport:bool,pDb:QString,pUser:QString"
                                          << QVariantList{"MS-9", true, TestDb::sharedConnection(), "clerk"};
    }
    void exportPluginTakesTheRun()
    {
        QFETCH(QString, format);
        QFETCH(QString, plugin);
        QFETCH(int, usage);
        QFETCH(QString, params);
        QFETCH(QVariantList, values);
        // A stored format of the same name is not what runs.
        QVERIFY(storeFormat(format, kUsageType(usage), QStringLiteral("SELECT UnitID, 1 AS Second FROM Units")));
        // Clears what loading and earlier tests recorded, so the complete lists can be compared
        // below.
        forgetCalls();
        ZqmPluginInterface *pTarget = pluginNamed(plugin);
        QVERIFY(pTarget);
        // The plug-in sends this encrypted request through the relay while its dialog is open. The
        // clear text must come back to it, which the last expected call records.
        pTarget->setProperty("baRequest", BlowfishCipher(kCipherKey).encrypt(QByteArrayLiteral("plain-secret")));

        ModalAnswerer closer;
        bool bWasModal = false;
        // Set up before the run, since OnExport() waits in the plug-in's dialog. The flag is
        // filled in while the dialog is open and read after the run.
        acceptPluginDialog(closer, &bWasModal, pTarget);
        QStringList dialogs;
        const QStringList boxes = runExport(format, kUsageType(usage), QStringLiteral("501"), false, true,
                                            kExpFileType::Csv, false, m_dir.filePath(QStringLiteral("plugin.csv")),
                                            &dialogs);
        QCOMPARE(boxes, QStringList());
        QCOMPARE(dialogs, QStringList());
        // The run was started with the option to open the file, yet the application opens nothing,
        // since the plug-in has taken over that task as well.
        QCOMPARE(m_platform.opened, QStringList());
        QCOMPARE(closer.dialogs.size(), 1);
        QVERIFY(bWasModal);
        // The order is part of the check: database and parameters come before the widget is
        // created, and "Execute" only after that. The shared connection must already be open when
        // it is handed over.
        const QStringList expected = {QStringLiteral("setDatabase %1 open").arg(TestDb::sharedConnection()), QStringLiteral("setParams ") + params,
                                      QStringLiteral("createWidget"),
                                      QStringLiteral("OnSlotParams 1 %1 Execute").arg(plugin),
                                      QStringLiteral("OnSetBAData req-1 plain-secret")};
        QCOMPARE(calls(pTarget), expected);
        QCOMPARE(pTarget->property("paramValues").toList(), values);
        QCOMPARE(allCalls().size(), expected.size()); // no other plug-in was touched

        // The connections of the run are gone and its dialog was released.
        QSignalSpy answers(m_pWindow->pluginPart(), &ZlcPluginPart::OnSetBAData);
        emit m_pWindow->pluginPart()->OnSendToPlugin(1, plugin, QStringLiteral("Execute"));
        emit pTarget->OnGetBAData(QStringLiteral("late"), BlowfishCipher(kCipherKey).encrypt("late"));
        QCOMPARE(answers.size(), 0);
        QCOMPARE(calls(pTarget), expected);
        // Polled, so that a dialog deleted later through the event loop passes too.
        QTRY_VERIFY(!m_pWindow->findChild<QDialog *>(QStringLiteral("dlg_TestUpload")));
    }

    void pluginWithoutDialogCountsAsDone()
    {
        forgetCalls();
        ZqmPluginInterface *pPlain = pluginNamed(QStringLiteral("PlainExp"));
        QVERIFY(pPlain);
        QStringList dialogs;
        const QStringList boxes = runExport(QStringLiteral("Plain export"), kUsageType::Units, QStringLiteral("1001"),
                                            false, false, kExpFileType::Csv, false, m_dir.filePath("plain.csv"), &dialogs);
        QCOMPARE(boxes, QStringList());
        QCOMPARE(dialogs, QStringList());
        // The calls end with createWidget: without a dialog, no "Execute" is sent. The units usage
        // again leaves out the lot.
        QCOMPARE(calls(pPlain), (QStringList{QStringLiteral("setDatabase %1 open").arg(TestDb::sharedConnection()),
                                             QStringLiteral("setParams pMainServerID:QString,pOpenDocAfterExport:bool,"
                                                            "pDb:QString,pUser:QString"),
                                             QStringLiteral("createWidget")}));
        // The plug-in's widget is a plain one, not a dialog. It stays as a hidden child of the
        // window, so the test deletes it itself.
        auto *pWidget = m_pWindow->findChild<QWidget *>(QStringLiteral("wgt_TestPlain"));
        QVERIFY(pWidget);
        QVERIFY(!pWidget->isVisible());
        delete pWidget;
    }

    void toolPluginRunsFromItsMenuEntry()
    {
        forgetCalls();
        ZqmPluginInterface *pTool = pluginNamed(QStringLiteral("BenchTool"));
        QVERIFY(pTool);
        QAction *pEntry = nullptr;
        // The menu entry is found by its visible text, which is the tool's title and not its
        // internal name BenchTool.
        for (QAction *pAction : m_pWindow->findChildren<QAction *>()) {
            if (pAction->text() == QLatin1String("Bench tool"))
                pEntry = pAction;
        }
        QVERIFY(pEntry);
        ModalAnswerer closer;
        bool bWasModal = false;
        // Without a third argument, as a tool run has no decipher request to start.
        acceptPluginDialog(closer, &bWasModal);
        // Returns after the tool's dialog has been closed, so the results can be checked straight
        // away.
        pEntry->trigger();
        QCOMPARE(closer.dialogs.size(), 1);
        QVERIFY(bWasModal);
        // Unlike an export plug-in, a tool gets neither parameters nor an "Execute".
        QCOMPARE(calls(pTool), (QStringList{QStringLiteral("setDatabase %1 open").arg(TestDb::sharedConnection()), QStringLiteral("createWidget")}));
        QCOMPARE(allCalls().size(), 2);
        QTRY_VERIFY(!m_pWindow->findChild<QDialog *>(QStringLiteral("dlg_TestUpload")));

        // Cleared again, so the final count covers the direct calls: two from the tool that ran
        // and none from the two refused titles.
        forgetCalls();
        QVERIFY(m_pWindow->pluginPart()->runToolPlugin(QStringLiteral("Bench tool")));
        // An export plug-in's title is no tool's, nor is an unknown one.
        QVERIFY(!m_pWindow->pluginPart()->runToolPlugin(QStringLiteral("Plug export")));
        QVERIFY(!m_pWindow->pluginPart()->runToolPlugin(QStringLiteral("No such tool")));
        QCOMPARE(allCalls().size(), 2);
    }
};

QTEST_MAIN(tst_ZlcMainWindowExport)
#include "tst_zlcmainwindowexport.moc"
