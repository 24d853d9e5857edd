/*
 * Saves report definitions through a source and loads them again, with the document kept as text,
 * in a file or in a database row. Loading passes the document through a reader into a definition,
 * and saving passes the definition through a writer back to the source, so reader, writer and
 * source must be bound to the same definition. The round trips compare written documents or option
 * values, and the failure cases check the message left in the definition's error. initTestCase()
 * registers the item and source kinds first, as the definitions read later may need them.
 */
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsource.h"
#include "report/engine/pagrexxmldefreader.h"
#include "report/engine/pagrexxmldefwriter.h"

#include "sourcestestsupport.h"
#include "support/report/pagrextestdatasource.h"
#include "support/testdb.h"
#include "support/testenv.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

namespace {


// An unreadable file gives an empty text, which initTestCase() turns into a failure.
QString fixture()
{
    QFile file(TestEnv::sourcePath(QStringLiteral("tests/report/engine/sources/data/roundtrip.xml")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Two definitions count as equal in these tests when this gives the same text for both.
QString writtenToText(PagrexDef *definition)
{
    QString text;
    PagrexXMLDefWriter writer(&text);
    writer.setDefinition(definition);
    writer.writeReport();
    return text;
}

// The definition saved to the file as a file source saves it.
bool savedToFile(PagrexDef *definition, const QString &path)
{
    // Removes what an earlier run left, so a file found afterwards comes from this save. A missing
    // file is no error here.
    QFile::remove(path);
    // No source type is set, here or in loadedFromFile(): a new source works on files until told
    // otherwise.
    PagrexSource source;
    source.setReportDef(definition);
    source.setFileName(path);
    PagrexXMLDefWriter writer;
    writer.setDefinition(definition);
    return source.save(&writer);
}

// The file loaded into the definition as a file source loads it; the
// definition's error tells why when it fails.
bool loadedFromFile(PagrexDef *loaded, const QString &path)
{
    PagrexSource source;
    source.setReportDef(loaded);
    source.setFileName(path);
    PagrexXMLDefReader reader(loaded);
    return source.load(&reader);
}

// A failed query and a missing row both give "<no row>", which cannot pass for a stored document
// in the comparisons.
QString storedData(int id)
{
    QSqlQuery query(QSqlDatabase::database(TestDb::privateConnection()));
    query.prepare(QStringLiteral("SELECT Data FROM Clients_Formats WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    return query.exec() && query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
}

} // namespace

class TestPagrexSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void saveXmlTextGivesWrittenDocument();
    void saveXmlTextKeepsOtherEncodings();
    void saveFileThenLoadFile();
    void unicodeFilesMarkTheirByteOrder_data();
    void unicodeFilesMarkTheirByteOrder();
    void saveFailures_data();
    void saveFailures();
    void saveDatabaseRow();

private:
    QString m_fixture;
    // Set only once the private connection is open, so that cleanup closes nothing it did not get.
    bool m_haveDatabase = false;
};

void TestPagrexSource::initTestCase()
{
    // Both registrations come before the early return below, since the tests that need no database
    // read definitions too.
    PagrexWritableTestItem::registerKind();
    PagrexTestDataSource::registerSource(QStringLiteral("MemRows"), {QStringLiteral("v")}, {{1}});
    m_fixture = fixture();
    QVERIFY(!m_fixture.isEmpty());
    // No database is not a failure: setup ends here and the remaining tests still run.
    if (!TestDb::available())
        return;
    const QString database = TestDb::createDatabase();
    QVERIFY(!database.isEmpty());
    QVERIFY(TestDb::open(TestDb::privateConnection(), database).isOpen());
    m_haveDatabase = true;
}

void TestPagrexSource::cleanupTestCase()
{
    if (m_haveDatabase)
        TestDb::close(TestDb::privateConnection());
}

void TestPagrexSource::saveXmlTextGivesWrittenDocument()
{
    PagrexDef definition;
    PagrexSource source;
    source.setReportDef(&definition);
    // With this type the source's own text is both what load() reads and what save() replaces.
    source.setSourceType(PagrexSource::XmlTextSource);
    source.setXmlText(m_fixture);
    PagrexXMLDefReader reader(&definition);
    QVERIFY(source.load(&reader));

    PagrexXMLDefWriter writer;
    writer.setDefinition(&definition);
    QVERIFY(source.save(&writer));
    const QString saved = source.xmlText();
    QVERIFY(saved.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pagrex version=\"2.20.1\"")));
    // The same document as a writer into text gives, apart from the declaration.
    QString expected = writtenToText(&definition);
    // A writer into a string names no encoding in its declaration, while the saved text names
    // UTF-8. Only that difference is evened out, so any other one fails the comparison.
    expected.replace(QLatin1String("<?xml version=\"1.0\"?>"), QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QCOMPARE(saved, expected);
}

void TestPagrexSource::saveXmlTextKeepsOtherEncodings()
{
    PagrexDef definition;
    definition.options().setEncoding(QStringLiteral("ISO-8859-1"));
    // Both accented letters exist in ISO-8859-1, so this first save can succeed.
    definition.options().setName(QStringLiteral("Préparé"));
    PagrexSource source;
    source.setReportDef(&definition);
    source.setSourceType(PagrexSource::XmlTextSource);
    PagrexXMLDefWriter writer;
    writer.setDefinition(&definition);
    QVERIFY(source.saveXmlText(&writer));
    // The text is held as Unicode, yet its declaration names the encoding set in the options.
    QVERIFY(source.xmlText().startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")));
    QVERIFY(source.xmlText().contains(QStringLiteral("name=\"Préparé\"")));
    // A fresh definition, so the name can only come from the saved text.
    PagrexDef reread;
    PagrexXMLDefReader reader(&reread);
    QVERIFY(reader.read(nullptr, source.xmlText()));
    QCOMPARE(reread.options().name(), QStringLiteral("Préparé"));

    // A character the encoding has no code for fails the save; the text stays.
    const QString before = source.xmlText();
    // Omega is U+03A9, or 937, while ISO-8859-1 ends at 255.
    definition.options().setName(QStringLiteral("Ω"));
    PagrexXMLDefWriter second;
    second.setDefinition(&definition);
    QVERIFY(!source.saveXmlText(&second));
    QCOMPARE(source.xmlText(), before);
    QCOMPARE(definition.error().message(),
             QStringLiteral("The report definition cannot be written in the encoding ISO-8859-1."));

    // The same failure with a file as the target: what the file held before must survive, so the
    // save may not empty it before the encoding is known to work.
    const QString path = TestEnv::outputPath(QStringLiteral("kept.xml"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous");
    // Closed before the save, so the old bytes are on disk and the same object can be opened again
    // for the check.
    old.close();
    // The source is switched from text to file, while the definition still has the name that
    // cannot be encoded.
    source.setSourceType(PagrexSource::FileSource);
    source.setFileName(path);
    PagrexXMLDefWriter third;
    third.setDefinition(&definition);
    QVERIFY(!source.save(&third));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("previous"));
}

void TestPagrexSource::saveFileThenLoadFile()
{
    PagrexDef definition;
    PagrexXMLDefReader reader(&definition);
    // Reads the fixture straight from text, without a source, so only the save and the load below
    // go through one.
    QVERIFY(reader.read(nullptr, m_fixture));
    const QString path = TestEnv::outputPath(QStringLiteral("saved.xml"));
    QVERIFY(savedToFile(&definition, path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString bytes = QString::fromUtf8(file.readAll());
    QVERIFY(bytes.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));

    PagrexDef loaded;
    QVERIFY2(loadedFromFile(&loaded, path), qPrintable(loaded.error().message()));
    // Both sides go through the same writer, so anything it writes that was lost on the way to or
    // from the file shows as a difference.
    QCOMPARE(writtenToText(&loaded), writtenToText(&definition));
}

void TestPagrexSource::unicodeFilesMarkTheirByteOrder_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("unitSize"); // bytes of one character of the declaration
    QTest::addColumn<bool>("marked");
    // A plain "UTF-16" or "UTF-32" leaves the byte order open, so the file has to tell it by a
    // mark.
    QTest::newRow("UTF-16") << "UTF-16" << 2 << true;
    QTest::newRow("UTF-32") << "UTF-32" << 4 << true;
    QTest::newRow("UTF-16LE names its order") << "UTF-16LE" << 2 << false;
    QTest::newRow("UTF-16BE names its order") << "UTF-16BE" << 2 << false;
    QTest::newRow("UTF-8") << "UTF-8" << 1 << false;
}

// A file in UTF-16 or UTF-32 of no named byte order begins with the mark,
// in the order of the characters that follow; the file reads back, and so
// does the same file without its mark, as older saves wrote it.
void TestPagrexSource::unicodeFilesMarkTheirByteOrder()
{
    QFETCH(QString, encoding);
    QFETCH(int, unitSize);
    QFETCH(bool, marked);
    PagrexDef definition;
    definition.options().setEncoding(encoding);
    // Letters outside ASCII, one of them outside Latin-1 as well, so that a wrong guess at
    // encoding or byte order garbles the name.
    definition.options().setName(QStringLiteral("Préparé Ω"));
    const QString path = TestEnv::outputPath(QStringLiteral("unicode-%1.xml").arg(encoding));
    QVERIFY(savedToFile(&definition, path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // "<" as one character of the encoding, in either order.
    const QByteArray lessLittle = QByteArray("<") + QByteArray(unitSize - 1, '\0');
    // For two-byte units this is 00 3C, for four-byte units 00 00 00 3C. For UTF-8 no zeros are
    // added and both forms are just "<".
    const QByteArray lessBig = QByteArray(unitSize - 1, '\0') + QByteArray("<");
    // The four-byte marks need their length given: they contain zero bytes, and a byte array made
    // from the bare literal would end at the first one. The big-endian mark would then be empty
    // and match any file.
    const QByteArray markLittle = unitSize == 2 ? QByteArray("\xff\xfe") : QByteArray("\xff\xfe\0\0", 4);
    const QByteArray markBig = unitSize == 2 ? QByteArray("\xfe\xff") : QByteArray("\0\0\xfe\xff", 4);
    if (marked) {
        // The mark is exactly one unit long, 2 or 4 bytes, so skipping unitSize bytes leads to the
        // first character. Mark and character are tested in pairs, so a mark of one order before
        // text of the other fails.
        const bool little = bytes.startsWith(markLittle) && bytes.mid(unitSize).startsWith(lessLittle);
        const bool big = bytes.startsWith(markBig) && bytes.mid(unitSize).startsWith(lessBig);
        // The dump of eight bytes covers the mark and at least one character, even with four-byte
        // units.
        QVERIFY2(little || big, bytes.left(8).toHex(' ').constData());
    } else {
        QVERIFY2(bytes.startsWith(lessLittle) || bytes.startsWith(lessBig), bytes.left(8).toHex(' ').constData());
    }

    // A marked encoding is read back twice, with and without its mark; the others have one form
    // only.
    QList<QByteArray> forms{bytes};
    if (marked)
        forms << bytes.mid(unitSize);
    for (const QByteArray &form : qAsConst(forms)) {
        // The form without its mark is shorter by one unit, so the old content has to go or its
        // last bytes would stay behind.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(form);
        // Closing flushes the bytes before the source opens the same path.
        file.close();
        PagrexDef loaded;
        QVERIFY2(loadedFromFile(&loaded, path), qPrintable(loaded.error().message()));
        QCOMPARE(loaded.options().name(), QStringLiteral("Préparé Ω"));
    }
}

void TestPagrexSource::saveFailures_data()
{
    // The source type as its number: the rows use 1 for a database and 0 for a file.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");

    const QString table = QStringLiteral("Clients_Formats");
    // The table is valid here, so the empty document alone has to stop the save.
    QTest::newRow("database, never loaded") << 1 << QString() << table << QString()
                                            << QStringLiteral("Report definition is empty!");
    // A document is present, so the save gets past the check for an empty one and fails on the
    // table.
    QTest::newRow("database, no table") << 1 << QStringLiteral("<Pagrex/>") << QString() << QString()
                                        << QStringLiteral("Report save sql query is undefined.");
    // The table name becomes part of the statement and cannot be bound like a value. Text that is
    // more than a name is therefore refused, with the same message as no table at all.
    QTest::newRow("database, table is not a name") << 1 << QStringLiteral("<Pagrex/>")
                                                   << QStringLiteral("Clients_Formats SET Name = 'x' --")
                                                   << QString() << QStringLiteral("Report save sql query is undefined.");
    // The message carries both the path and the system's reason.
    QTest::newRow("file in a missing folder") << 0 << QString() << QString()
                                              << QStringLiteral("/nonexistent-folder/report.xml")
                                              << QStringLiteral("Cannot write file /nonexistent-folder/report.xml:\nNo such file or directory.");
}

void TestPagrexSource::saveFailures()
{
    QFETCH(int, type);
    QFETCH(QString, stored);
    QFETCH(QString, table);
    QFETCH(QString, fileName);
    QFETCH(QString, message);

    PagrexDef definition;
    PagrexSource source;
    source.setReportDef(&definition);
    source.setSourceType(type);
    // Stands in for a document loaded earlier; an empty text means nothing was loaded.
    source.setXmlText(stored);
    source.setTable(table);
    // Column, key and connection are filled in for all rows, so that a failure comes from what the
    // row itself varies.
    source.setColumn(QStringLiteral("Data"));
    source.setKeyColumn(QStringLiteral("ID"));
    source.setKeyValue(QStringLiteral("1"));
    source.setConnectionName(TestDb::privateConnection());
    source.setFileName(fileName);
    PagrexXMLDefWriter writer;
    writer.setDefinition(&definition);
    QVERIFY(!source.save(&writer));
    QCOMPARE(definition.error().message(), message);
    QCOMPARE(definition.error().code(), -1);
}

void TestPagrexSource::saveDatabaseRow()
{
    TESTDB_REQUIRE();
    QSqlQuery insert(QSqlDatabase::database(TestDb::privateConnection()));
    // Empties the table, so the fixed keys 1 and 2 cannot collide with rows already there.
    QVERIFY(insert.exec(QStringLiteral("DELETE FROM Clients_Formats")));
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO Clients_Formats (ID, Name, Type, Data) VALUES (:id, :name, 1, :data)")));
    // Both rows start with the same document. Only row 1 is saved to; row 2 shows whether the save
    // touched anything else.
    for (int id : {1, 2}) {
        insert.bindValue(QStringLiteral(":id"), id);
        insert.bindValue(QStringLiteral(":name"), QStringLiteral("Format %1").arg(id));
        insert.bindValue(QStringLiteral(":data"), m_fixture);
        QVERIFY(insert.exec());
    }

    PagrexDef definition;
    PagrexSource source;
    source.setReportDef(&definition);
    source.setSourceType(PagrexSource::DatabaseSource);
    source.setConnectionName(TestDb::privateConnection());
    source.setTable(QStringLiteral("Clients_Formats"));
    source.setColumn(QStringLiteral("Data"));
    source.setKeyColumn(QStringLiteral("ID"));
    source.setKeyValue(QStringLiteral("1"));
    PagrexXMLDefReader reader(&definition);
    QVERIFY2(source.load(&reader), qPrintable(definition.error().message()));
    // The single quotes would end a string literal early if the document were pasted into the
    // statement.
    definition.options().setName(QStringLiteral("Renamed 'quoted'"));

    PagrexXMLDefWriter writer;
    writer.setDefinition(&definition);
    QVERIFY2(source.save(&writer), qPrintable(definition.error().message()));
    const QString stored = storedData(1);
    QVERIFY(stored.contains(QLatin1String("name=\"Renamed 'quoted'\"")));
    QCOMPARE(storedData(2), m_fixture);

    // The key is a value, never statement text.
    source.setKeyValue(QStringLiteral("2 OR 1 = 1"));
    definition.options().setName(QStringLiteral("Other"));
    PagrexXMLDefWriter second;
    second.setDefinition(&definition);
    // The result is left unchecked, since only the rows matter. Pasted into the statement, the
    // condition would read ID = 2 OR 1 = 1 and hold for both rows, and each would then be named
    // "Other".
    source.save(&second);
    QCOMPARE(storedData(1), stored);
    QCOMPARE(storedData(2), m_fixture);

    // What was saved loads back into the same definition.
    PagrexDef loaded;
    PagrexSource loadSource;
    // The copy brings the connection, table and column along. The key has to be set again, as the
    // source still has the odd one from the step above.
    loadSource.copy(source);
    loadSource.setReportDef(&loaded);
    loadSource.setKeyValue(QStringLiteral("1"));
    PagrexXMLDefReader loadReader(&loaded);
    QVERIFY(loadSource.load(&loadReader));
    // The name from the first save, not "Other", which never reached row 1.
    QCOMPARE(loaded.options().name(), QStringLiteral("Renamed 'quoted'"));
}

QTEST_MAIN(TestPagrexSource)
#include "tst_pagrexsource.moc"
