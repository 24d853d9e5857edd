// An erasure certificate from its stored template to the PDF: the Type 1
// Clients_Formats row is read back, decoded and run through the report
// object with the program's own items, source and globals.

#include "report/program/zlbprogramsources.h"
#include "report/program/zlbreporttemplate.h"

#include "report/engine/pagrex.h"
#include "report/items/pagrexitemsregistration.h"

#include "core/zlcglobal.h"
#include "erasurefixture.h"
#include "report/engine/run/runsupport.h"
#include "support/testdb.h"
#include "support/testenv.h"

#include <QSqlQuery>
#include <QtTest>

using namespace ErasureFixture;

namespace {

// Both the store call and the SELECT in storedDefinition() look the template up by this name, so
// the two stay in step through the constant.
const char kTemplate[] = "Erasure certificate";

// The columns a certificate row shows, in the order they are printed.
const QStringList kColumns = {"UnitID", "AssetTag", "SerialNumber", "ecStorType", "ecStorModel",
                              "ecStorSize", "ecStorSerial", "ecStorResult", "ecStorMethod",
                              "ecStorTime", "ecStorPass", "ecStorUser", "ecStorFullUser",
                              "ecStorUID", "ServerID"};

// A landscape certificate: a label as page header and one template field
// per device row holding every column between "|" marks.
QString certificateXml(const QString &spec)
{
    // One token per column, such as $D{ErasureData.UnitID}. Joined with bars and framed by the
    // bars in the field text, a printed row splits back into exactly kColumns.size() cells.
    QStringList tokens;
    for (const QString &column : kColumns)
        tokens << QStringLiteral("$D{ErasureData.%1}").arg(column);
    // The specification becomes XML element text, so it is escaped first; a "<" in a WHERE clause
    // would otherwise break the markup. Passing both strings to one arg() call fills %1 and %2 in
    // a single pass, so a percent sign inside the specification is not taken for a placeholder.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<Pagrex version=\"2.20.1\" name=\"certificate\" type=\"report\">"
               "<options><orientation>landscape</orientation><pagesize>A4</pagesize>"
               "<topmargin>10</topmargin><bottommargin>10</bottommargin>"
               "<leftmargin>5</leftmargin><rightmargin>5</rightmargin></options>"
               "<datasources><datasource id=\"ErasureData\" type=\"custom\">%1</datasource></datasources>"
               "<pageheader height=\"12\">"
               "<label id=\"title\" posX=\"0\" posY=\"0\" width=\"200\" height=\"8\" "
               "fontName=\"Liberation Sans\" fontSize=\"14\">Certificate of erasure</label>"
               "</pageheader>"
               "<details><detail datasource=\"ErasureData\" height=\"6\"><items>"
               "<field id=\"row\" posX=\"0\" posY=\"0\" width=\"285\" height=\"5\" ftype=\"tpl\" "
               "fontName=\"Liberation Sans\" fontSize=\"7\">| %2 |</field>"
               "</items></detail></details></Pagrex>")
        .arg(spec.toHtmlEscaped(), tokens.join(QStringLiteral(" | ")));
}

} // namespace

// Both tests store a definition for each data row, read it back and print it through a fresh
// Pagrex. The database rows they print are inserted once and shared, and neither test changes
// them.
class tst_ZlbErsCertificateRun : public QObject
{
    Q_OBJECT

private:
    // Set in initTestCase() before its early return, because cleanupTestCase() dereferences it
    // even when there is no database.
    ZlcGlobal *m_pGlobal = nullptr;

    // The false argument fetches the connection without trying to open it.
    QSqlDatabase db() const { return QSqlDatabase::database(m_pGlobal->connectionName(), false); }

    // The definition as a run gets it: stored, read back from the row, decoded.
    QString storedDefinition(const QString &spec)
    {
        QString error;
        if (!storeReportTemplate(m_pGlobal->connectionName(), QLatin1String(kTemplate), 3, 0,
                                 certificateXml(spec), &error)) {
            // The caller only sees a null string, so the reason for a failed store has to go to
            // the test log.
            qWarning() << error;
            return QString();
        }
        QSqlQuery query(db());
        query.prepare(QStringLiteral("SELECT Data FROM Clients_Formats WHERE Type = 1 AND Name = :n"));
        query.bindValue(QStringLiteral(":n"), QLatin1String(kTemplate));
        if (!query.exec() || !query.next())
            return QString();
        // The column holds hex text. It is turned back into bytes before decoding, and the result
        // is the XML that certificateXml() built.
        return decodeReportDefinition(QByteArray::fromHex(query.value(0).toString().toLatin1()));
    }

    // Kept out of the private slots, since Qt Test would run it there as a test of its own.
    void insertUnits();

private slots:
    void initTestCase();
    void cleanupTestCase() { TestDb::close(m_pGlobal->connectionName()); }

    void certificateToPdf_data();
    void certificateToPdf();
    void failedOpenFailsRun_data();
    void failedOpenFailsRun();
};

// The items and data sources are registered before any definition is read, and the global gets its
// server ID and key before a test hands them to a report. Without a database the setup ends early
// and without a failure, which is why both test bodies begin with TESTDB_REQUIRE().
void tst_ZlbErsCertificateRun::initTestCase()
{
    registerPagrexItems();
    registerProgramDataSources();
    m_pGlobal = new ZlcGlobal(this);
    m_pGlobal->setMainServerId(QLatin1String(kServerId));
    m_pGlobal->setCipherKey(Fixture::key());
    if (!TestDb::available())
        return;
    const QString name = TestDb::createDatabase();
    QVERIFY(!name.isEmpty());
    QVERIFY(TestDb::open(m_pGlobal->connectionName(), name).isOpen());
    QVERIFY(prepareDatabase(db()));
    // A user variable lives in one database session, so it is set on the same connection the
    // report will query. The value 0 selects the first audit, the one the devices below are
    // inserted with.
    QVERIFY(exec(db(), QStringLiteral("SET @pRefurb=0")));
    insertUnits();
}

// Two units of the lot, one with two listed and one unlisted (failed)
// device, one the certificate builder signed as destroyed; and a unit of
// another lot that no certificate of this lot may show.
void tst_ZlbErsCertificateRun::insertUnits()
{
    using Fixture::erasureRecord;
    QVERIFY(insertUnit(db(), kUnit, kLot, QStringLiteral("AT-5001")));
    // The operator is stored with two blanks and expected in print as "a b" with one. Method code
    // 34 comes out as "sanitize overwrite" and the 3 after it as the number of passes.
    const QByteArray v1 = erasureRecord(1, 8, 34u, 3, 1, strings("WD-1234", "2024-03-05 14:07:09", "a  b"));
    const QByteArray v2 = erasureRecord(2, 3, QStringLiteral("Vendor wipe 2.1"), 1, 2,
                                        strings("SSD-77", "2024-03-06 09:00:00", "nobody"));
    QVERIFY(insertDevice(db(), kUnit, 0, 0, 3, 5, Fixture::packedPart(v1)));
    QVERIFY(insertDevice(db(), kUnit, 1, 0, 4, 7,
                         Fixture::tagged(3, QByteArray(), Fixture::packedPart(v2)).toHex()));
    // The record itself is complete and readable, with a serial number of its own. If FAILED-1 is
    // missing from the PDF, the device's state 2 kept it out and not a blob that failed to decode.
    QVERIFY(insertDevice(db(), kUnit, 2, 0, 2, 5,
                         Fixture::packedPart(erasureRecord(1, 8, 34u, 1, 1,
                                                           strings("FAILED-1", "2024-03-05 15:00:00", "")))));

    QVERIFY(insertDestroyedUnit(db()));
    QVERIFY(insertOtherLotUnit(db()));
}

void tst_ZlbErsCertificateRun::certificateToPdf_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("serials");

    QTest::newRow("one unit") << QStringLiteral("SELECT * FROM Units WHERE UnitID = 5001")
                              << QStringList{"WD-1234", "SSD-77"};
    // The test compares serial numbers in printed order, so ORDER BY matters here: the two devices
    // of unit 5001 come first, then the one of unit 5002.
    QTest::newRow("every unit of the lot parameter")
        << QStringLiteral("SELECT * FROM Units WHERE LotID = $P{LotID} ORDER BY UnitID")
        << QStringList{"WD-1234", "SSD-77", "DESTROYED-1"};
}

// Checks the printed text in stages: title, serial numbers in order, then every cell. The earlier
// checks make the later indexed access valid.
void tst_ZlbErsCertificateRun::certificateToPdf()
{
    TESTDB_REQUIRE();
    QFETCH(QString, spec);
    QFETCH(QStringList, serials);
    const QString xml = storedDefinition(spec);
    QVERIFY(xml.contains(QLatin1String("id=\"ErasureData\"")));

    Pagrex pagrex;
    pagrex.addParameter(QStringLiteral("LotID"), kLot);
    // Supplies the server ID printed in the last column, the key for the device blobs and the
    // connection the specification runs on.
    pagrex.setProgramContext(m_pGlobal->mainServerId(), m_pGlobal->cipherKey(), m_pGlobal->connectionName());
    pagrex.setReportXml(xml);
    const QString file = TestEnv::outputPath(QStringLiteral("certificate-%1.pdf").arg(QTest::currentDataTag()));
    // A PDF left by an earlier run would otherwise let the text checks pass without new output.
    QFile::remove(file);
    pagrex.runReportToPdf(file);
    QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));

    const QString text = RunSupport::pdfText(file);
    QVERIFY2(text.contains(QLatin1String("Certificate of erasure")), qPrintable(text));
    // Keyed by device serial, with the cells in kColumns order. An empty "" is not null and
    // demands an empty cell, while QString() is null and skips the comparison, so exchanging one
    // for the other changes what is tested.
    const QMap<QString, QStringList> expected = {
        {"WD-1234", {"5001", "AT-5001", "HOST-1", "HDD", "Model WD-1234", "500 GB", "WD-1234", "Erased",
                     "sanitize overwrite", "2024-03-05 14:07:09", "3", "a b", "Alice Bee", "3528218550",
                     kServerId}},
        {"SSD-77", {"5001", "AT-5001", "HOST-1", "SSD", "Model SSD-77", "500 GB", "SSD-77", "Erased",
                    "Vendor wipe 2.1", "2024-03-06 09:00:00", "1", "nobody", "", QString(), kServerId}},
        {"DESTROYED-1", {"5002", "AT-5002", "HOST-2", QString(), "Old Disk", QString(), "DESTROYED-1", "Destroyed",
                         "Destroyed", "2024-05-01 12:00:00", QString(), "a b", "Alice Bee", QString(), kServerId}},
    };
    const QList<QStringList> rows = RunSupport::barredRows(text);
    QStringList printedSerials;
    // value() gives an empty string for a row that is too short, where at() would assert, so a
    // broken row shows up as a serial mismatch below.
    for (const QStringList &row : rows)
        printedSerials << row.value(kColumns.indexOf(QStringLiteral("ecStorSerial")));
    // Once this holds, every printed serial is a key of the expected map, and the lookup below
    // cannot return an empty list.
    QVERIFY2(printedSerials == serials, qPrintable(text));
    for (const QStringList &row : rows) {
        QCOMPARE(row.size(), kColumns.size());
        const QStringList want = expected.value(row.at(kColumns.indexOf(QStringLiteral("ecStorSerial"))));
        // A null entry is a value the fixture does not fix (a builder's default);
        // it still has to be printed in its own cell.
        for (int column = 0; column < kColumns.size(); ++column) {
            if (want.at(column).isNull())
                continue;
            QVERIFY2(row.at(column) == want.at(column),
                     qPrintable(kColumns.at(column) + ": " + row.at(column) + " != " + want.at(column)));
        }
    }
    // Searches the whole text, so a stray serial is found even outside a barred row.
    QVERIFY(!text.contains(QLatin1String("FAILED-1")));
    QVERIFY(!text.contains(QLatin1String("OTHER-LOT")));
}

void tst_ZlbErsCertificateRun::failedOpenFailsRun_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("message");
    // The database's own words, which name the missing table.
    QTest::newRow("sql error") << QStringLiteral("SELECT * FROM NoSuchTable") << QStringLiteral("NoSuchTable");
    // The option is taken off the specification before it runs. Nothing remains of "AuditNum = 1",
    // so there is no SQL to execute.
    QTest::newRow("options only") << QStringLiteral("AuditNum = 1")
                                  << QStringLiteral("Custom specification is empty");
}

// A certificate whose source cannot open is no certificate: the run fails
// and says why instead of printing a page without devices.
void tst_ZlbErsCertificateRun::failedOpenFailsRun()
{
    TESTDB_REQUIRE();
    QFETCH(QString, spec);
    QFETCH(QString, message);
    Pagrex pagrex;
    pagrex.setProgramContext(m_pGlobal->mainServerId(), m_pGlobal->cipherKey(), m_pGlobal->connectionName());
    pagrex.setReportXml(storedDefinition(spec));
    pagrex.runReportToPdf(TestEnv::outputPath(QStringLiteral("failed-%1.pdf").arg(QTest::currentDataTag())));
    QVERIFY(!pagrex.lastRunSucceeded());
    // The engine puts the name of the source in front and the source's own message after "Error:
    // ". The prefix is compared exactly, the rest only for the expected words.
    QVERIFY2(pagrex.lastErrorMessage().startsWith(QLatin1String("Cannot open datasource \"ErasureData\"\nError: ")),
             qPrintable(pagrex.lastErrorMessage()));
    QVERIFY2(pagrex.lastErrorMessage().contains(message), qPrintable(pagrex.lastErrorMessage()));
}

QTEST_MAIN(tst_ZlbErsCertificateRun)
#include "tst_zlberscertificaterun.moc"
