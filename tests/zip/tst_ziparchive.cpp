/*
 * Exercises ZipArchive and ZipEntryDevice by writing real archives under TestEnv's output path and
 * reading them back, with Python's zipfile as an independent judge of what was written. Helper
 * functions build known content, write a one-entry archive, patch its bytes and turn an outside
 * listing into comparable lines. The tests then cover round trips, damaged input, size limits,
 * streaming, failed writes and folder entries. They share no member state, but several reuse a
 * file name between data rows and so rely on New mode replacing the previous file. An archive
 * opened as New reaches the disk at close(), so a test closes it before looking at the result.
 */
#include "support/testenv.h"
#include "zip/ziparchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// Lists an archive with Python's zipfile: "name<TAB>size<TAB>sha1" per entry,
// after testzip() has checked every CRC.
const char *const kPythonLister = R"(
import hashlib, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    if bad is not None:
        sys.exit('bad entry ' + bad)
    for info in z.infolist():
        data = z.read(info.filename)
        print('%s\t%d\t%s' % (info.filename, len(data), hashlib.sha1(data).hexdigest()))
)";

// Returns one line per entry in directory order, or an empty list on failure. An archive without
// entries also gives an empty list, so callers look at the error text as well. pError is written
// on failure only and must start out empty.
QStringList pythonListing(const QString &sArchive, QString *pError)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QString::fromLatin1(kPythonLister), sArchive});
    // waitForFinished() is also false when the interpreter cannot be started or runs past 30
    // seconds. A CRC mismatch arrives here as a non-zero exit code, because sys.exit() with a
    // string prints it to stderr and exits with 1.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        *pError = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    // The output ends with a newline, which would otherwise leave an empty last element and break
    // the comparison with the expected list.
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Must match the print format in kPythonLister exactly: name, tab, byte count, tab, lower-case hex
// SHA-1. The arg() calls are chained, so a name must not itself contain a marker such as %2, or
// the next call would fill it in.
QString listingLine(const QString &sName, const QByteArray &data)
{
    return QStringLiteral("%1\t%2\t%3")
        .arg(sName)
        .arg(data.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex()));
}

// Deterministic, so a test can call it again with the same size instead of keeping the original.
// Bytes 0, 7, 14 and so on come from a linear congruential generator; the others follow the letter
// pattern, for instance 'b', 'c', 'd', 'e', 'a', 'b' at 1 to 6. The data therefore compresses, but
// not down to almost nothing.
QByteArray sampleBytes(int size)
{
    QByteArray data;
    data.reserve(size);
    quint32 x = 12345;
    for (int i = 0; i < size; ++i) {
        // Relies on quint32 wrapping modulo 2^32, which is well defined for unsigned arithmetic.
        // The generator advances for the letter bytes too, so a byte depends on its index alone
        // and a shorter sample is a prefix of a longer one.
        x = x * 1103515245u + 12345u;
        data.append(char((i % 7 == 0) ? (x >> 16) : 'a' + i % 5));
    }
    return data;
}

// Replaces existing content. Empty data counts as success, since write() then returns 0, and the
// file is closed on return so the next reader sees the bytes.
bool writeFile(const QString &sPath, const QByteArray &data)
{
    QFile file(sPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// about the difference check QFile::exists() as well.
QByteArray readFile(const QString &sPath)
{
    QFile file(sPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fresh archive with one stored entry, ready to be damaged by a test.
QString writeSingleEntryArchive(const QString &sName, const QByteArray &data)
{
    // The entry is named "Lot.json" whatever the archive is called;
    // damagedEntryIsReportedNotReturned() counts on that length to find the data. An empty return
    // value means that opening, adding or closing failed.
    const QString path = TestEnv::outputPath(sName);
    ZipArchive zip;
    if (!zip.open(path, ZipArchive::New) || !zip.addData(QStringLiteral("Lot.json"), data) || !zip.close())
        return QString();
    return path;
}

// Makes the single entry's local header and directory record claim an
// uncompressed size of 10 bytes.
bool claimTenBytes(const QString &sPath)
{
    QByteArray bytes = readFile(sPath);
    // The first directory signature is taken as the record to patch, which suits an archive with
    // one entry. Zero or -1 is rejected because a local header has to come first.
    const int central = bytes.indexOf("PK\x01\x02");
    if (!bytes.startsWith("PK\x03\x04") || central <= 0)
        return false;
    // In the ZIP format the uncompressed size is a 4-byte little-endian field, at offset 22 of the
    // local header and 24 of the directory record. Ten becomes 0a 00 00 00. Both copies are
    // changed so that they agree with each other.
    for (int offset : {22, central + 24})
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((10u >> (8 * i)) & 0xff);
    return writeFile(sPath, bytes);
}

} // namespace

// Qt Test calls the private slots by name. A slot ending in _data fills the table for the slot
// with the same stem, which then runs once per row, so the two must be renamed together.
class tst_ZipArchive : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void newModeReplacesExistingFile();
    void emptyArchiveIsWritten();
    void destroyedWithoutCloseWritesNothing();
    void lookUpIsExactAndCaseSensitive();
    void unreadableArchives_data();
    void unreadableArchives();
    void damagedEntryIsReportedNotReturned();
    void entrySizeIsBounded_data();
    void entrySizeIsBounded();
    void forgedSizeCannotExceedBound();
    void entryDeviceReadsWhatReadEntryReads();
    void entryDeviceStopsAtBound_data();
    void entryDeviceStopsAtBound();
    void entryDeviceEndsWithItsArchive();
    void writeFailures();
    void folderEntries_data();
    void folderEntries();
};

void tst_ZipArchive::roundTrip_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("sizes");

    // names and sizes are parallel lists and must have equal length, since roundTrip() indexes
    // both with the same counter. Rows with one entry use addData() alone; in the last row the
    // entries at index 1 and 3, including the one over 3 MiB, go through addFile().
    QTest::newRow("one json entry") << QStringList{QStringLiteral("Lot.json")} << QList<int>{300};
    QTest::newRow("empty entry") << QStringList{QStringLiteral("empty.txt")} << QList<int>{0};
    QTest::newRow("several, large, non-ASCII names")
        << QStringList{QStringLiteral("report.xlsx"), QStringLiteral("1001_A1B_2.jpg"),
                       QStringLiteral("Prüfung_ÆØÅ.txt"), QStringLiteral("folder/inner.bin")}
        << QList<int>{5000, 3 * 1024 * 1024 + 17, 10, 70000};
}

// Half the entries go in from buffers, half from files; both our reader and
// Python's must see the same names and bytes.
void tst_ZipArchive::roundTrip()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, sizes);

    // The row's tag becomes part of the file name, so rows do not overwrite each other: "one json
    // entry" gives roundtrip-one_json_entry.zip.
    const QString path = TestEnv::outputPath(QStringLiteral("roundtrip-%1.zip").arg(QTest::currentDataTag()).replace(' ', '_'));
    QDir sourceDir(TestEnv::outputPath(QStringLiteral("sources")));
    QVERIFY(sourceDir.mkpath(QStringLiteral(".")));
    QStringList expected;
    {
        ZipArchive zip;
        QVERIFY2(zip.open(path, ZipArchive::New), qPrintable(zip.errorString()));
        for (int i = 0; i < names.size(); ++i) {
            const QByteArray data = sampleBytes(sizes.at(i));
            if (i % 2 == 0) {
                QVERIFY2(zip.addData(names.at(i), data), qPrintable(zip.errorString()));
            } else {
                // A separate source file per index keeps the earlier ones unchanged until close(),
                // so the result does not depend on whether addFile() reads at once or later.
                const QString source = sourceDir.filePath(QStringLiteral("source%1.bin").arg(i));
                QVERIFY(writeFile(source, data));
                QVERIFY2(zip.addFile(names.at(i), source), qPrintable(zip.errorString()));
            }
            expected << listingLine(names.at(i), data);
        }
        QVERIFY2(zip.close(), qPrintable(zip.errorString()));
        QVERIFY(!zip.isOpen());
    }

    QString error;
    QCOMPARE(pythonListing(path, &error), expected);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    ZipArchive zip;
    QVERIFY2(zip.open(path, ZipArchive::ReadOnly), qPrintable(zip.errorString()));
    // Compares order as well as names: entries must come back in the order they were added.
    QCOMPARE(zip.entryNames(), names);
    for (int i = 0; i < names.size(); ++i) {
        bool ok = false;
        const QByteArray data = zip.readEntry(names.at(i), &ok);
        QVERIFY2(ok, qPrintable(zip.errorString()));
        QCOMPARE(data, sampleBytes(sizes.at(i)));
    }
    QVERIFY(zip.close());
}

void tst_ZipArchive::newModeReplacesExistingFile()
{
    const QString path = TestEnv::outputPath(QStringLiteral("replaced.zip"));
    // The old content is not a ZIP file, so open() in New mode can only succeed if it does not
    // insist on parsing what is already there.
    QVERIFY(writeFile(path, "this is not an archive at all"));

    ZipArchive zip;
    QVERIFY2(zip.open(path, ZipArchive::New), qPrintable(zip.errorString()));
    QVERIFY(zip.addData(QStringLiteral("Lot.json"), "{}"));
    QVERIFY2(zip.close(), qPrintable(zip.errorString()));

    QString error;
    QCOMPARE(pythonListing(path, &error), QStringList{listingLine(QStringLiteral("Lot.json"), "{}")});

    // unzip, a second outside reader, must agree there is one entry.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), path});
    QVERIFY(unzip.waitForFinished(30000));
    QCOMPARE(unzip.exitCode(), 0);
    QVERIFY(QString::fromUtf8(unzip.readAllStandardOutput()).contains(QStringLiteral("1 file")));
}

void tst_ZipArchive::emptyArchiveIsWritten()
{
    const QString path = TestEnv::outputPath(QStringLiteral("empty.zip"));
    QVERIFY(writeFile(path, "old content"));

    ZipArchive zip;
    QVERIFY(zip.open(path, ZipArchive::New));
    // By default libzip's zip_close() removes a file that would have no entries, so this case
    // needs its own check. Existence alone would prove little, because the old content was there
    // before; the listing shows that it became a valid empty archive.
    QVERIFY2(zip.close(), qPrintable(zip.errorString()));

    QVERIFY(QFile::exists(path));
    QString error;
    QCOMPARE(pythonListing(path, &error), QStringList());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(zip.open(path, ZipArchive::ReadOnly), qPrintable(zip.errorString()));
    QVERIFY(zip.entryNames().isEmpty());
}

void tst_ZipArchive::destroyedWithoutCloseWritesNothing()
{
    const QString fresh = TestEnv::outputPath(QStringLiteral("never-written.zip"));
    // A leftover from an earlier run would make the final existence check fail for the wrong
    // reason.
    QFile::remove(fresh);
    const QString existing = TestEnv::outputPath(QStringLiteral("kept.zip"));
    QVERIFY(writeFile(existing, "previous export"));
    {
        // Both archives go out of scope with an entry pending and no close(). One target did not
        // exist and must not appear; the other must keep its previous bytes.
        ZipArchive a;
        QVERIFY(a.open(fresh, ZipArchive::New));
        QVERIFY(a.addData(QStringLiteral("x.txt"), "x"));
        ZipArchive b;
        QVERIFY(b.open(existing, ZipArchive::New));
        QVERIFY(b.addData(QStringLiteral("x.txt"), "x"));
    }
    QVERIFY(!QFile::exists(fresh));
    QCOMPARE(readFile(existing), QByteArray("previous export"));
}

void tst_ZipArchive::lookUpIsExactAndCaseSensitive()
{
    const QString path = writeSingleEntryArchive(QStringLiteral("lookup.zip"), "{\"Lot\":{}}");
    QVERIFY(!path.isEmpty());

    ZipArchive zip;
    QVERIFY(zip.open(path, ZipArchive::ReadOnly));
    QVERIFY(zip.hasEntry(QStringLiteral("Lot.json")));
    QVERIFY(!zip.hasEntry(QStringLiteral("lot.json")));
    QVERIFY(!zip.hasEntry(QStringLiteral("Lot.jso")));

    // ok starts as the opposite of the expected result, so the check also proves that readEntry()
    // wrote to it. Other tests do the same.
    bool ok = true;
    QVERIFY(zip.readEntry(QStringLiteral("LOT.JSON"), &ok).isEmpty());
    QVERIFY(!ok);
    QVERIFY(zip.errorString().contains(QStringLiteral("LOT.JSON")));

    QCOMPARE(zip.readEntry(QStringLiteral("Lot.json"), &ok), QByteArray("{\"Lot\":{}}"));
    QVERIFY(ok);
    // A successful read must clear the message left by the failed look-up above.
    QVERIFY(zip.errorString().isEmpty());
}

void tst_ZipArchive::unreadableArchives_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("not an archive") << "text";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("truncated to half") << "half";
    QTest::newRow("last bytes cut") << "tail";
}

void tst_ZipArchive::unreadableArchives()
{
    QFETCH(QString, damage);
    // Starts from a valid archive so that the two truncated rows differ from a readable file only
    // in their length.
    const QString path = writeSingleEntryArchive(QStringLiteral("damaged-%1.zip").arg(damage), sampleBytes(20000));
    QVERIFY(!path.isEmpty());
    const QByteArray good = readFile(path);
    if (damage == QLatin1String("missing"))
        QVERIFY(QFile::remove(path));
    else if (damage == QLatin1String("text"))
        QVERIFY(writeFile(path, "Lot.json is not here, this is plain text\n"));
    else if (damage == QLatin1String("empty"))
        QVERIFY(writeFile(path, QByteArray()));
    else if (damage == QLatin1String("half"))
        QVERIFY(writeFile(path, good.left(good.size() / 2)));
    else
        QVERIFY(writeFile(path, good.left(good.size() - 5)));

    // Both truncations hit the end-of-directory record, which takes at least 22 bytes at the end
    // of the file and is what a reader looks for first. After the failed open() the object must
    // still answer calls: no names, and a read that reports failure.
    ZipArchive zip;
    QVERIFY(!zip.open(path, ZipArchive::ReadOnly));
    QVERIFY(!zip.isOpen());
    QVERIFY(zip.errorString().contains(path));
    QVERIFY(zip.entryNames().isEmpty());
    bool ok = true;
    QVERIFY(zip.readEntry(QStringLiteral("Lot.json"), &ok).isEmpty());
    QVERIFY(!ok);
}

// The directory is intact but the compressed bytes are not: the reader must
// say so instead of handing back wrong data.
void tst_ZipArchive::damagedEntryIsReportedNotReturned()
{
    const QByteArray original = sampleBytes(50000);
    const QString path = writeSingleEntryArchive(QStringLiteral("corrupt-data.zip"), original);
    QVERIFY(!path.isEmpty());
    QByteArray bytes = readFile(path);
    // A local header has 30 fixed bytes followed by the name, here 30 + 8 = 38, so bytes 138 to
    // 177 are changed. About 7,100 of the 50,000 sample bytes are pseudo-random, which keeps the
    // compressed data far longer than that, so headers and directory stay intact and open() still
    // succeeds.
    const int dataStart = 30 + int(qstrlen("Lot.json"));
    for (int i = dataStart + 100; i < dataStart + 140; ++i)
        bytes[i] = char(bytes.at(i) ^ 0x5a);
    QVERIFY(writeFile(path, bytes));

    ZipArchive zip;
    QVERIFY2(zip.open(path, ZipArchive::ReadOnly), qPrintable(zip.errorString()));
    bool ok = true;
    const QByteArray data = zip.readEntry(QStringLiteral("Lot.json"), &ok);
    QVERIFY(!ok);
    QVERIFY(data.isEmpty());
    QVERIFY(!zip.errorString().isEmpty());
}

void tst_ZipArchive::entrySizeIsBounded_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("accepted");
    // The limit is inclusive: 1000 bytes pass and 1001 are refused.
    QTest::newRow("at the limit") << 1000 << true;
    QTest::newRow("one byte over") << 1001 << false;
    QTest::newRow("far over") << 200000 << false;
}

void tst_ZipArchive::entrySizeIsBounded()
{
    QFETCH(int, size);
    QFETCH(bool, accepted);
    const QString path = writeSingleEntryArchive(QStringLiteral("bounded.zip"), QByteArray(size, 'z'));
    QVERIFY(!path.isEmpty());

    ZipArchive zip;
    QCOMPARE(zip.maxEntrySize(), ZipArchive::kDefaultMaxEntrySize);
    zip.setMaxEntrySize(1000);
    QVERIFY(zip.open(path, ZipArchive::ReadOnly));
    bool ok = !accepted;
    const QByteArray data = zip.readEntry(QStringLiteral("Lot.json"), &ok);
    QCOMPARE(ok, accepted);
    // A refused entry yields no bytes at all rather than the first 1000.
    QCOMPARE(data.size(), accepted ? size : 0);
    QCOMPARE(zip.errorString().isEmpty(), accepted);
}

// A hostile archive may claim a tiny size for an entry that inflates to a
// large one. Whatever libzip makes of the lie, no more than the bound may
// come back.
void tst_ZipArchive::forgedSizeCannotExceedBound()
{
    const QString path = writeSingleEntryArchive(QStringLiteral("forged.zip"), QByteArray(100000, 'z'));
    QVERIFY(!path.isEmpty());
    QVERIFY(claimTenBytes(path));

    ZipArchive zip;
    // The claimed size of 10 is below this limit, so a check of the declared size lets the entry
    // through. The bound then has to hold against the bytes that are really produced, up to
    // 100000.
    zip.setMaxEntrySize(1000);
    if (!zip.open(path, ZipArchive::ReadOnly))
        return;  // refusing the whole archive is also safe
    bool ok = false;
    const QByteArray data = zip.readEntry(QStringLiteral("Lot.json"), &ok);
    QVERIFY(data.size() <= 1000);
    if (!ok)
        QVERIFY(!zip.errorString().isEmpty());
}

// Read in pieces much smaller than the entry, as a streaming parser does.
static QByteArray readInPieces(QIODevice &device, qint64 *pLastResult)
{
    // Returns what was read before the end or the error, and leaves the final read() result in
    // pLastResult: 0 for a normal end, -1 for a failure. With full reads, 300000 bytes arrive as
    // 386 pieces of 777, one of 78, and then 0.
    QByteArray data;
    char buffer[777];
    for (;;) {
        const qint64 n = device.read(buffer, sizeof buffer);
        *pLastResult = n;
        if (n <= 0)
            return data;
        data.append(buffer, int(n));
    }
}

void tst_ZipArchive::entryDeviceReadsWhatReadEntryReads()
{
    const QByteArray original = sampleBytes(300000);
    const QString path = writeSingleEntryArchive(QStringLiteral("stream.zip"), original);
    QVERIFY(!path.isEmpty());
    ZipArchive zip;
    QVERIFY(zip.open(path, ZipArchive::ReadOnly));
    qint64 declared = 0;
    std::unique_ptr<ZipEntryDevice> pEntry = zip.openEntry(QStringLiteral("Lot.json"), &declared);
    QVERIFY2(pEntry, qPrintable(zip.errorString()));
    QCOMPARE(declared, qint64(original.size()));
    QVERIFY(pEntry->isSequential());
    // Neither the normal end nor the error value, so the later comparison with 0 shows that the
    // loop stored a result.
    qint64 last = -2;
    QCOMPARE(readInPieces(*pEntry, &last), original);
    QCOMPARE(last, qint64(0));
    QVERIFY(pEntry->atEnd());
    QVERIFY(!pEntry->hasFailed());
    // Runs while the entry device still exists: streaming an entry must not disturb a whole read
    // of it from the same archive.
    QCOMPARE(zip.readEntry(QStringLiteral("Lot.json")), original);

    QVERIFY(!zip.openEntry(QStringLiteral("lot.json")));
    QVERIFY(zip.errorString().contains(QLatin1String("lot.json")));
}

// The bound holds for a streamed entry too, also when the directory lies
// about the size.
void tst_ZipArchive::entryDeviceStopsAtBound_data()
{
    QTest::addColumn<bool>("forged");
    QTest::newRow("declared size too large") << false;
    QTest::newRow("forged small size") << true;
}

void tst_ZipArchive::entryDeviceStopsAtBound()
{
    QFETCH(bool, forged);
    const QString path = writeSingleEntryArchive(QStringLiteral("stream-bound.zip"), QByteArray(100000, 'z'));
    QVERIFY(!path.isEmpty());
    if (forged)
        QVERIFY(claimTenBytes(path));
    ZipArchive zip;
    zip.setMaxEntrySize(1000);
    if (!zip.open(path, ZipArchive::ReadOnly))
        return;  // refusing the whole archive is also safe
    std::unique_ptr<ZipEntryDevice> pEntry = zip.openEntry(QStringLiteral("Lot.json"));
    if (!forged) {
        // The declared 100000 bytes already exceed the limit, so openEntry() refuses before a
        // device exists.
        QVERIFY(!pEntry);
        QVERIFY(zip.errorString().contains(QLatin1String("larger than 1000")));
        return;
    }
    if (!pEntry)
        return;  // libzip may see through the lie
    qint64 last = 0;
    const QByteArray data = readInPieces(*pEntry, &last);
    QVERIFY(data.size() <= 1000);
    // Going over the limit must end in -1, not 0, or a parser would take the cut-off data for a
    // complete entry.
    QCOMPARE(last, qint64(-1));
    QVERIFY(pEntry->hasFailed());
    QVERIFY(!pEntry->errorString().isEmpty());
}

void tst_ZipArchive::entryDeviceEndsWithItsArchive()
{
    const QString path = writeSingleEntryArchive(QStringLiteral("stream-closed.zip"), sampleBytes(300000));
    QVERIFY(!path.isEmpty());
    // Held by pointer so that the archive can be destroyed while the entry device lives on.
    auto pZip = std::make_unique<ZipArchive>();
    QVERIFY(pZip->open(path, ZipArchive::ReadOnly));
    std::unique_ptr<ZipEntryDevice> pEntry = pZip->openEntry(QStringLiteral("Lot.json"));
    QVERIFY(pEntry);
    char buffer[100];
    QCOMPARE(pEntry->read(buffer, sizeof buffer), qint64(sizeof buffer));
    pZip.reset();
    // Just 100 of 300000 bytes have been read, so this cannot be the normal end of the entry. It
    // also means that no bytes read ahead into a QIODevice buffer may be handed out once the
    // archive is gone.
    QCOMPARE(pEntry->read(buffer, sizeof buffer), qint64(-1));
    QVERIFY(pEntry->hasFailed());
    QVERIFY(pEntry->errorString().contains(QLatin1String("closed")));
}

void tst_ZipArchive::writeFailures()
{
    ZipArchive zip;
    // Without an open archive both adding and closing must fail. The same object is then reused
    // for the following cases, so a failure must not stop a later open().
    QVERIFY(!zip.addData(QStringLiteral("a.txt"), "a"));
    QVERIFY(!zip.errorString().isEmpty());
    QVERIFY(!zip.close());

    const QString readable = writeSingleEntryArchive(QStringLiteral("readonly.zip"), "x");
    QVERIFY(zip.open(readable, ZipArchive::ReadOnly));
    QVERIFY(!zip.addData(QStringLiteral("b.txt"), "b"));
    // Closing a read-only archive succeeds even after a refused addData(), and leaves the file in
    // place.
    QVERIFY(zip.close());
    QCOMPARE(readFile(readable).isEmpty(), false);

    QVERIFY(zip.open(TestEnv::outputPath(QStringLiteral("failures.zip")), ZipArchive::New));
    QVERIFY(!zip.addData(QString(), "nameless"));
    // A source file that does not exist is reported when it is added, with its path in the
    // message, not first at close().
    QVERIFY(!zip.addFile(QStringLiteral("gone.jpg"), TestEnv::outputPath(QStringLiteral("no-such-picture.jpg"))));
    QVERIFY(zip.errorString().contains(QStringLiteral("no-such-picture.jpg")));
    zip.discard();

    const QString nowhere = TestEnv::outputPath(QStringLiteral("no-such-folder/out.zip"));
    // The parent folder does not exist. The error may surface in open() or as late as close();
    // either way a message must remain and no file may appear.
    if (zip.open(nowhere, ZipArchive::New)) {
        QVERIFY(zip.addData(QStringLiteral("a.txt"), "a"));
        QVERIFY(!zip.close());
    }
    QVERIFY(!zip.errorString().isEmpty());
    QVERIFY(!QFile::exists(nowhere));
}

void tst_ZipArchive::folderEntries_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("stored");
    // A slash is added when absent and not doubled when present: "pkg" becomes "pkg/", while
    // "pkg/bin/" stays as it is.
    QTest::newRow("without a slash") << "pkg" << "pkg/";
    QTest::newRow("with a slash") << "pkg/bin/" << "pkg/bin/";
}

// A folder entry is stored with its trailing "/", as Python's zipfile sees
// it too, and reads back as an empty entry beside the files.
void tst_ZipArchive::folderEntries()
{
    QFETCH(QString, folder);
    QFETCH(QString, stored);
    const QByteArray data = sampleBytes(3000);
    const QString path = TestEnv::outputPath(QStringLiteral("folders.zip"));
    {
        ZipArchive zip;
        QVERIFY(zip.open(path, ZipArchive::New));
        QVERIFY(zip.addFolder(folder));
        QVERIFY(zip.addData(stored + QStringLiteral("tool"), data));
        QVERIFY(zip.close());
    }
    QString error;
    const QStringList listing = pythonListing(path, &error);
    QVERIFY2(!listing.isEmpty(), qPrintable(error));
    // Exactly two entries are expected, so adding "pkg/bin/" must not create a separate "pkg/"
    // entry for the parent.
    QCOMPARE(listing, QStringList({listingLine(stored, QByteArray()), listingLine(stored + "tool", data)}));

    ZipArchive zip;
    QVERIFY(zip.open(path, ZipArchive::ReadOnly));
    QCOMPARE(zip.entryNames(), QStringList({stored, stored + "tool"}));
    bool ok = false;
    QCOMPARE(zip.readEntry(stored, &ok), QByteArray());
    QVERIFY(ok);
    // This archive is open for reading, so adding a folder is refused just as addData() is in
    // writeFailures().
    QVERIFY(!zip.addFolder(QStringLiteral("more")));
}

// Supplies main() with a QCoreApplication, so no display is needed. Because the Q_OBJECT class is
// defined in a .cpp file, its moc output has to be included after the class definition.
QTEST_GUILESS_MAIN(tst_ZipArchive)
#include "tst_ziparchive.moc"
