/*
 * Checks workbook writing and reading from three sides: files written by XlsxDocument are
 * inspected with openpyxl or read back with XlsxReader, and files made by openpyxl are read with
 * XlsxReader. Python runs as a child process and hands its findings back as JSON or plain lines.
 * Damaged packages come from a good workbook in which one zip entry is replaced or dropped.
 * Further cases fix the rules for refused cells, row order in constant-memory mode, the size limit
 * for parts and saving. Files are named after the case and often the data row, so rows of one case
 * do not overwrite each other's results.
 */
#include "support/testenv.h"
#include "xlsx/xlsxdocument.h"
#include "xlsx/xlsxreader.h"
#include "zip/ziparchive.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest>

#include <cmath>

namespace {

// Dumps the active sheet of a workbook as openpyxl sees it: per cell its
// value, number format, solid fill, font colour, underline and alignment;
// the column widths; the link targets (percent-decoded); and, read straight
// from the package, the anchors of the pictures and their PNG sizes.
const char *const kDumpScript = R"(
import json, re, struct, sys, zipfile, datetime, urllib.parse
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
cells = {}
links = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        v = c.value
        if isinstance(v, (datetime.datetime, datetime.date)):
            v = v.isoformat()
        fill = c.fill.fgColor.rgb if c.fill.patternType == 'solid' else None
        font = c.font.color.rgb if c.font.color is not None and c.font.color.type == 'rgb' else None
        if c.hyperlink is not None and c.hyperlink.target:
            links[c.coordinate] = urllib.parse.unquote(c.hyperlink.target)
        cells[c.coordinate] = {'v': v, 'type': type(c.value).__name__, 'nf': c.number_format, 'fill': fill,
                               'font': font, 'u': c.font.underline, 'h': c.alignment.horizontal}
widths = {k: d.width for k, d in ws.column_dimensions.items()}
images = []
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in z.namelist():
        if name.startswith('xl/drawings/drawing') and name.endswith('.xml'):
            for col, row in re.findall(r'<xdr:from><xdr:col>(\d+)</xdr:col>.*?<xdr:row>(\d+)</xdr:row>', z.read(name).decode()):
                images.append({'col': int(col), 'row': int(row)})
        if name.startswith('xl/media/') and name.endswith('.png'):
            w, h = struct.unpack('>II', z.read(name)[16:24])
            images.append({'w': w, 'h': h})
print(json.dumps({'sheet': ws.title, 'cells': cells, 'widths': widths, 'links': links, 'images': images}))
)";

// Writes a workbook with openpyxl: two sheets, the second active; shared
// strings, numbers, a boolean, dates and a formula without a cached value;
// then adds inline-string cells to the active sheet's XML, which openpyxl
// itself never writes.
const char *const kMakeScript = R"(
import sys, zipfile, datetime, openpyxl
path, epoch = sys.argv[1], sys.argv[2]
wb = openpyxl.Workbook()
if epoch == '1904':
    wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
first = wb.active
first.title = 'Codes'
first['A1'] = 'first sheet'
data = wb.create_sheet('Data')
data['A1'] = 'Clients'
data['B1'] = 'Prüfung ÆØÅ'
data['A2'] = 7
data['B2'] = 2.5
data['C2'] = True
data['D2'] = datetime.date(2024, 3, 5)
data['E2'] = datetime.datetime(2024, 3, 5, 13, 45, 30)
data['F2'] = '=1+1'
data['A3'] = 'Clients'
data['C5'] = -1234.125
wb.active = 1
wb.save(path)
with zipfile.ZipFile(path) as z:
    entries = [(i, z.read(i.filename)) for i in z.infolist()]
inline = ('<row r="20"><c r="A20" t="inlineStr"><is><t>inline text</t></is></c>'
          '<c r="B20" t="inlineStr"><is><r><t>rich </t></r><r><rPr><b/></rPr><t>run</t></r>'
          '<rPh><t>hint</t></rPh></is></c></row></sheetData>').encode()
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    for info, content in entries:
        if info.filename == 'xl/worksheets/sheet2.xml':
            content = content.replace(b'</sheetData>', inline, 1)
        z.writestr(info, content)
)";

// Runs a script given as text; since it is passed with -c, the first of args is sys.argv[1] in the
// script. Returns standard output on success and leaves *pError untouched, so callers start with
// an empty string. On a failed start, a run over 60 seconds, a crash or a non-zero exit code it
// returns an empty array and stores what the script wrote to standard error.
QByteArray runPython(const char *pScript, const QStringList &args, QString *pError)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(pScript)} + args);
    // The wait must come first, because exit status and exit code mean something only once the
    // process has ended.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *pError = QString::fromUtf8(process.readAllStandardError());
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// Gives the dump script's JSON object with the keys sheet, cells, widths, links and images. When
// the script fails it logs the Python error and returns an empty object, so the caller's
// comparisons fail on absent values.
QJsonObject openpyxlDump(const QString &sPath)
{
    QString error;
    const QByteArray json = runPython(kDumpScript, {sPath}, &error);
    if (!error.isEmpty())
        qWarning("openpyxl: %s", qPrintable(error));
    return QJsonDocument::fromJson(json).object();
}

// Turns a case name into a flat file name in the test output folder: any character other than a
// letter, digit or dot becomes an underscore. "written-constant memory.xlsx" becomes
// "written_constant_memory.xlsx". A slash is replaced too, so a subfolder cannot be asked for
// here.
QString outputFile(const QString &sBase)
{
    QString name = sBase;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]")), QStringLiteral("_"));
    return TestEnv::outputPath(name);
}

// The link look is set explicitly, and the openpyxl case checks all three parts of it: "center",
// "FF0000FF" and "single".
XlsxFormat linkFormat()
{
    XlsxFormat format;
    format.setHorizontalAlignment(XlsxFormat::AlignHCenter);
    format.setFontColor(QColor(Qt::blue));
    format.setFontUnderline(true);
    return format;
}

// Copies a package with one entry replaced (or dropped when sReplacement
// is null), for damaged-workbook cases.
bool repack(const QString &sFrom, const QString &sTo, const QString &sEntry, const QByteArray &replacement)
{
    ZipArchive in;
    ZipArchive out;
    if (!in.open(sFrom, ZipArchive::ReadOnly) || !out.open(sTo, ZipArchive::New))
        return false;
    const QStringList names = in.entryNames();
    for (const QString &name : names) {
        QByteArray data = in.readEntry(name);
        if (name == sEntry) {
            // Null and empty differ here: a null array leaves the entry out, while an empty but
            // non-null one would store an entry without content.
            if (replacement.isNull())
                continue;
            data = replacement;
        }
        if (!out.addData(name, data))
            return false;
    }
    // Closing belongs to writing the archive, so its result decides whether the copy counts as
    // made.
    return out.close();
}

// Reads the number of cell styles from the style part, for example 4 from <cellXfs count="4".
// Returns -1 if the package cannot be opened or the pattern is not found. The pattern expects
// count as the first attribute, in double quotes.
int cellStyleCount(const QString &sPath)
{
    ZipArchive zip;
    if (!zip.open(sPath, ZipArchive::ReadOnly))
        return -1;
    const QString styles = QString::fromUtf8(zip.readEntry(QStringLiteral("xl/styles.xml")));
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("<cellXfs count=\"(\\d+)\"")).match(styles);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// Needed so that the mode can travel through the test data table, which stores its values as
// QVariant. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(XlsxDocument::Mode)

class tst_Xlsx : public QObject
{
    Q_OBJECT

private slots:
    void writtenFileAsOpenpyxlSeesIt_data();
    void writtenFileAsOpenpyxlSeesIt();
    void writeThenReadBack_data();
    void writeThenReadBack();
    void formatsMapToDistinctStyles();
    void columnWritesMatchCellWrites_data();
    void columnWritesMatchCellWrites();
    void readsWorkbookWrittenByOpenpyxl_data();
    void readsWorkbookWrittenByOpenpyxl();
    void damagedWorkbooksFailCleanly_data();
    void damagedWorkbooksFailCleanly();
    void partSizeIsBounded();
    void refusedWrites_data();
    void refusedWrites();
    void constantMemoryRowsComeInOrder();
    void saveFailureKeepsWorkbook();
};

// Two other _data slots call this one, so a mode added here is tested in all three cases.
void tst_Xlsx::writtenFileAsOpenpyxlSeesIt_data()
{
    QTest::addColumn<XlsxDocument::Mode>("mode");
    QTest::newRow("normal") << XlsxDocument::Normal;
    QTest::newRow("constant memory") << XlsxDocument::ConstantMemory;
}

// The layout the exports and the defect-code workbook need, checked by an
// outside reader.
void tst_Xlsx::writtenFileAsOpenpyxlSeesIt()
{
    QFETCH(XlsxDocument::Mode, mode);
    const QString path = outputFile(QStringLiteral("written-%1.xlsx").arg(QTest::currentDataTag()));

    XlsxDocument doc(mode);
    // The sides differ, so swapping width and height would show up in the PNG size the script
    // reports.
    QImage logo(48, 70, QImage::Format_ARGB32);
    logo.fill(Qt::darkGreen);
    QVERIFY2(doc.insertImage(1, 1, logo), qPrintable(doc.errorString()));

    XlsxFormat header;
    header.setPatternBackgroundColor(QColor(QStringLiteral("#99ccff")));
    QVERIFY(doc.setColumnWidth(1, 20));
    // The range form covers columns 2 to 4, that is B to D; only its first column is checked
    // below.
    QVERIFY(doc.setColumnWidth(2, 4, 50));
    // A width of 0 must be stored as such and not be taken for "no width given".
    QVERIFY(doc.setColumnWidth(5, 0));
    // From here on cells are written with ascending rows, 4, then 5, then 6. Constant-memory mode
    // accepts no other order, and the same calls serve both modes.
    QVERIFY(doc.write(4, 1, QStringLiteral("Clients"), header));
    QVERIFY(doc.write(4, 2, QStringLiteral("Prüfung ÆØÅ"), header));

    XlsxFormat left;
    left.setHorizontalAlignment(XlsxFormat::AlignLeft);
    XlsxFormat decimals;
    decimals.setHorizontalAlignment(XlsxFormat::AlignRight);
    decimals.setNumberFormat(QStringLiteral("#,##0.00"));
    XlsxFormat whole;
    whole.setNumberFormat(QStringLiteral("#,##0"));
    QVERIFY(doc.write(5, 1, QStringLiteral("HWX-DET"), left));
    QVERIFY(doc.write(5, 2, 42));
    QVERIFY(doc.write(5, 3, 1234.5, decimals));
    // This value is above 4294967296, the range of 32 bits, so it shows that 64-bit integers
    // arrive uncut.
    QVERIFY(doc.write(5, 4, qlonglong(9876543210LL), whole));
    // No format is given for the date and the date-time, so the default number formats apply. They
    // are checked below as "yyyy-mm-dd" and "yyyy-mm-dd hh:mm:ss".
    QVERIFY(doc.write(5, 5, QDate(2024, 3, 5)));
    QVERIFY(doc.write(5, 6, QDateTime(QDate(2024, 3, 5), QTime(13, 45, 30))));
    QVERIFY(doc.write(5, 7, true));
    QVERIFY2(doc.writeFileLink(5, 8, QStringLiteral("1001_A1B_2.jpg"), QStringLiteral("A1B_2"), linkFormat()),
             qPrintable(doc.errorString()));
    // In a link target a bare "#" would start a fragment and cut the file name short. The script
    // decodes percent escapes, so the full name with space and "#" must come back.
    QVERIFY(doc.writeFileLink(5, 9, QStringLiteral("1001_A #1_3.jpg"), QStringLiteral("A #1_3"), linkFormat()));
    QVERIFY(doc.writeHyperlink(6, 1, QUrl(QStringLiteral("https://example.com/lots?id=7")), QStringLiteral("web")));
    QVERIFY2(doc.save(path), qPrintable(doc.errorString()));

    const QJsonObject dump = openpyxlDump(path);
    QCOMPARE(dump.value("sheet").toString(), QStringLiteral("Sheet1"));
    const QJsonObject cells = dump.value("cells").toObject();
    // For an absent cell this yields an empty object, and the comparisons then fail instead of
    // stopping the program.
    auto cell = [&cells](const char *pRef) { return cells.value(QLatin1String(pRef)).toObject(); };

    QCOMPARE(cell("A4").value("v").toString(), QStringLiteral("Clients"));
    // openpyxl reports colours with the alpha byte first, so #99ccff reads as FF99CCFF.
    QCOMPARE(cell("A4").value("fill").toString(), QStringLiteral("FF99CCFF"));
    QCOMPARE(cell("B4").value("v").toString(), QStringLiteral("Prüfung ÆØÅ"));
    QCOMPARE(cell("A5").value("h").toString(), QStringLiteral("left"));
    // Python's None arrives as JSON null. If the cell were absent the value would be undefined,
    // for which isNull() is false, so this cannot pass by accident.
    QVERIFY(cell("A5").value("fill").isNull());
    QCOMPARE(cell("B5").value("type").toString(), QStringLiteral("int"));
    QCOMPARE(cell("B5").value("v").toInt(), 42);
    QCOMPARE(cell("C5").value("v").toDouble(), 1234.5);
    QCOMPARE(cell("C5").value("nf").toString(), QStringLiteral("#,##0.00"));
    QCOMPARE(cell("C5").value("h").toString(), QStringLiteral("right"));
    QCOMPARE(cell("D5").value("v").toDouble(), 9876543210.0);
    QCOMPARE(cell("D5").value("nf").toString(), QStringLiteral("#,##0"));
    QCOMPARE(cell("E5").value("type").toString(), QStringLiteral("datetime"));
    // openpyxl turns a number with a date format into a datetime, hence midnight for a plain date.
    QCOMPARE(cell("E5").value("v").toString(), QStringLiteral("2024-03-05T00:00:00"));
    QCOMPARE(cell("E5").value("nf").toString(), QStringLiteral("yyyy-mm-dd"));
    QCOMPARE(cell("F5").value("v").toString(), QStringLiteral("2024-03-05T13:45:30"));
    QCOMPARE(cell("F5").value("nf").toString(), QStringLiteral("yyyy-mm-dd hh:mm:ss"));
    QCOMPARE(cell("G5").value("type").toString(), QStringLiteral("bool"));
    QCOMPARE(cell("H5").value("v").toString(), QStringLiteral("A1B_2"));
    QCOMPARE(cell("H5").value("h").toString(), QStringLiteral("center"));
    QCOMPARE(cell("H5").value("font").toString(), QStringLiteral("FF0000FF"));
    QCOMPARE(cell("H5").value("u").toString(), QStringLiteral("single"));

    const QJsonObject links = dump.value("links").toObject();
    QCOMPARE(links.value("H5").toString(), QStringLiteral("1001_A1B_2.jpg"));
    QCOMPARE(links.value("I5").toString(), QStringLiteral("1001_A #1_3.jpg"));
    QCOMPARE(links.value("A6").toString(), QStringLiteral("https://example.com/lots?id=7"));

    const QJsonObject widths = dump.value("widths").toObject();
    // Stored widths may differ slightly from the requested ones, so a difference below 1 is
    // accepted.
    QVERIFY(std::abs(widths.value("A").toDouble() - 20) < 1);
    QVERIFY(std::abs(widths.value("B").toDouble() - 50) < 1);
    // The default of -1 tells an absent entry from a stored 0; with the usual default of 0 an
    // absent column would pass.
    QCOMPARE(widths.value("E").toDouble(-1), 0.0);

    const QVariantList images = dump.value("images").toVariant().toList();
    // The list mixes two kinds of entries, anchors and PNG sizes, so each is looked up on its own.
    // Anchors count from zero: cell (1, 1) appears as column 0, row 0.
    QVERIFY(images.contains(QVariantMap{{"col", 0}, {"row", 0}}));
    QVERIFY(images.contains(QVariantMap{{"w", 48}, {"h", 70}}));
}

void tst_Xlsx::writeThenReadBack_data()
{
    writtenFileAsOpenpyxlSeesIt_data();
}

// Puts 11 values into column 3, rows 2 to 12, saves, and expects the reader to return the same
// values and types, apart from numbers. The cells around them fix the used range and what an
// unwritten cell reads as.
void tst_Xlsx::writeThenReadBack()
{
    QFETCH(XlsxDocument::Mode, mode);
    const QString path = outputFile(QStringLiteral("roundtrip-%1.xlsx").arg(QTest::currentDataTag()));
    // 28 February 1900 has serial number 59, just before the 29 February that the 1900 date system
    // counts although it never existed; the other dates lie behind that gap. The padded text
    // checks that blanks at both ends survive the XML.
    const QVariantList values = {QStringLiteral("Clients"), QString::fromUtf8("Zürich – 東京"), 42, -0.125,
                                 1e15, true, false, QDate(1900, 2, 28), QDate(2024, 3, 5),
                                 QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), QStringLiteral("  padded  ")};
    // Every other cell has a format of its own; dates still get the default
    // date formats, since it names no number format.
    XlsxFormat right;
    right.setHorizontalAlignment(XlsxFormat::AlignRight);
    {
        // The block ends the document's life before the reader opens the file.
        XlsxDocument doc(mode);
        for (int i = 0; i < values.size(); ++i)
            QVERIFY2(doc.write(2 + i, 3, values.at(i), i % 2 ? right : XlsxFormat()), qPrintable(doc.errorString()));
        QVERIFY(doc.write(2 + values.size(), 4, QVariant(QVariant::String)));  // nothing, not even a blank
        // E20 lies apart from the other cells and stretches the used range to row 20 and column 5,
        // which the checks of the dimension rely on.
        QVERIFY(doc.writeFileLink(20, 5, QStringLiteral("1001_A1B_2.jpg"), QStringLiteral("A1B_2"), linkFormat()));
        QVERIFY2(doc.save(path), qPrintable(doc.errorString()));
    }

    XlsxReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.sheetNames(), QStringList{QStringLiteral("Sheet1")});
    for (int i = 0; i < values.size(); ++i) {
        const QVariant read = reader.read(2 + i, 3);
        const QVariant &written = values.at(i);
        // A cell stores just a number, so the int 42 comes back as the double 42.0. Type and value
        // are therefore checked separately here, and strictly as one QVariant for everything else.
        if (written.userType() == QMetaType::Int || written.userType() == QMetaType::Double) {
            QCOMPARE(read.userType(), int(QMetaType::Double));
            QCOMPARE(read.toDouble(), written.toDouble());
        } else {
            QCOMPARE(read, written);
        }
    }
    QCOMPARE(reader.read(20, 5), QVariant(QStringLiteral("A1B_2")));
    // Row 13, column 4 was given a null string, which must leave no cell behind. An untouched cell
    // and the impossible cell (0, 0) also read as an invalid QVariant, without an error.
    QVERIFY(!reader.read(2 + values.size(), 4).isValid());
    QVERIFY(!reader.read(1, 1).isValid());
    QVERIFY(!reader.read(0, 0).isValid());
    // The range spans the cells that hold something, from C2 to E20, and does not start at A1.
    const XlsxReader::Range range = reader.dimension();
    QCOMPARE(range.firstRow, 2);
    QCOMPARE(range.firstColumn, 3);
    QCOMPARE(range.lastRow, 20);
    QCOMPARE(range.lastColumn, 5);
}

void tst_Xlsx::columnWritesMatchCellWrites_data()
{
    writtenFileAsOpenpyxlSeesIt_data();
}

// A column written with formats looked up once gives the very sheet and
// styles that the same cells written one by one give: blanks, default date
// formats and the empty format included.
void tst_Xlsx::columnWritesMatchCellWrites()
{
    QFETCH(XlsxDocument::Mode, mode);
    XlsxFormat right;
    right.setHorizontalAlignment(XlsxFormat::AlignRight);
    XlsxFormat decimals = right;
    decimals.setNumberFormat(QStringLiteral("#,##0.00"));
    XlsxFormat ownDate;
    ownDate.setNumberFormat(QStringLiteral("dd.mm.yyyy"));
    const QDate date(2024, 3, 5);
    const QDateTime dateTime(date, QTime(13, 45, 30));

    // The reference file: every cell goes through the general write() with its format object. The
    // second half must repeat the same content column for column.
    const QString byCell = outputFile(QStringLiteral("cells-%1.xlsx").arg(QTest::currentDataTag()));
    {
        XlsxDocument doc(mode);
        for (int row = 1; row <= 3; ++row) {
            QVERIFY(doc.write(row, 1, QStringLiteral("unit %1").arg(row), right));
            QVERIFY(doc.write(row, 2, QVariant(QVariant::String), right));
            QVERIFY(doc.write(row, 3, QString()));
            QVERIFY(doc.write(row, 4, 1234.5 * row, decimals));
            QVERIFY(doc.write(row, 5, row, XlsxFormat()));
            QVERIFY(doc.write(row, 6, date.addDays(row), right));
            QVERIFY(doc.write(row, 7, dateTime.addDays(row), right));
            QVERIFY(doc.write(row, 8, date, ownDate));
            QVERIFY(doc.write(row, 9, QVariant(), right));
        }
        QVERIFY2(doc.save(byCell), qPrintable(doc.errorString()));
    }
    const QString byColumn = outputFile(QStringLiteral("columns-%1.xlsx").arg(QTest::currentDataTag()));
    {
        XlsxDocument doc(mode);
        // The ids are taken from this document and used for its cells. They are looked up in the
        // order in which the first half meets the formats: right, decimals, the two default date
        // formats, own date. That matters because the style parts are compared byte for byte.
        const int nRight = doc.formatId(right);
        const int nDecimals = doc.formatId(decimals);
        const int nPlain = doc.formatId(XlsxFormat());
        // Combines the right alignment, which names no number format, with the default format for
        // the given type. For ownDate below, its own "dd.mm.yyyy" has to stay.
        const int nDate = doc.dateFormatId(right, QMetaType::QDate);
        const int nDateTime = doc.dateFormatId(right, QMetaType::QDateTime);
        const int nOwnDate = doc.dateFormatId(ownDate, QMetaType::QDate);
        // Asking again for a known format gives the same id and adds no style.
        QCOMPARE(doc.formatId(right), nRight);
        // A negative id means that the lookup failed and the error text says why.
        for (int id : {nRight, nDecimals, nPlain, nDate, nDateTime, nOwnDate})
            QVERIFY2(id >= 0, qPrintable(doc.errorString()));
        for (int row = 1; row <= 3; ++row) {
            QVERIFY(doc.writeText(row, 1, QStringLiteral("unit %1").arg(row), nRight));
            // A null text with a format must match the null QVariant written in the first half,
            // just as writeBlank() must match an invalid QVariant.
            QVERIFY(doc.writeText(row, 2, QString(), nRight));
            QVERIFY(doc.writeText(row, 3, QString(), nPlain));
            QVERIFY(doc.writeNumber(row, 4, 1234.5 * row, nDecimals));
            QVERIFY(doc.writeNumber(row, 5, row, nPlain));
            QVERIFY(doc.writeDate(row, 6, date.addDays(row), nDate));
            QVERIFY(doc.writeDateTime(row, 7, dateTime.addDays(row), nDateTime));
            QVERIFY(doc.writeDate(row, 8, date, nOwnDate));
            QVERIFY(doc.writeBlank(row, 9, nRight));
        }
        // The attempts from here to the save must all be refused without leaving a trace: an id
        // above the last one handed out, a date before 1900, and a row already passed. The
        // reference file never saw them, so any residue would break the comparison.
        QVERIFY(!doc.writeNumber(4, 1, 1, nOwnDate + 1));
        QVERIFY(!doc.writeDate(4, 2, QDate(1899, 12, 1), nDate));
        QVERIFY(doc.errorString().contains(QLatin1String("1900")));
        // Tried only in constant-memory mode, where rows up to 3 have begun and row 2 can no
        // longer be changed.
        if (mode == XlsxDocument::ConstantMemory)
            QVERIFY(!doc.writeText(2, 1, QStringLiteral("late"), nRight));
        QVERIFY2(doc.save(byColumn), qPrintable(doc.errorString()));
        // A successful save closes the workbook for further cells.
        QVERIFY(!doc.writeText(5, 1, QStringLiteral("after save"), nRight));
    }
    QString sError;
    // Prints two lines per file: the summed length of sheet and style parts, then whether both
    // parts equal those of the first file.
    const QByteArray parts =
        runPython("import sys, zipfile\n"
                  "for f in sys.argv[1:]:\n"
                  "    z = zipfile.ZipFile(f)\n"
                  "    print(len(z.read('xl/worksheets/sheet1.xml') + z.read('xl/styles.xml')))\n"
                  "    print(z.read('xl/worksheets/sheet1.xml') == zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml') "
                  "and z.read('xl/styles.xml') == zipfile.ZipFile(sys.argv[1]).read('xl/styles.xml'))\n",
                  {byCell, byColumn}, &sError);
    QVERIFY2(!parts.isEmpty(), qPrintable(sError));
    const QList<QByteArray> lines = parts.trimmed().split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(3).trimmed(), QByteArray("True"));
}

// Formats made afresh per cell, as an export does, must map onto one style
// per distinct look: two alignments of one number format and the default
// date format give three styles beside the default one, for 2 rows or 5000.
void tst_Xlsx::formatsMapToDistinctStyles()
{
    // Writes a workbook with the given number of rows, building a new format object in each one,
    // and gives up at the first refused cell.
    auto write = [](const QString &sPath, int rows) {
        XlsxDocument doc(XlsxDocument::ConstantMemory);
        for (int row = 1; row <= rows; ++row) {
            XlsxFormat format;
            format.setHorizontalAlignment(row % 2 ? XlsxFormat::AlignLeft : XlsxFormat::AlignRight);
            format.setNumberFormat(QStringLiteral("#,##0.00"));
            // The day is 1 plus the remainder by 28, so it runs from 1 to 28 and is valid for any
            // row: row 27 gives the 28th, row 28 the 1st again.
            if (!doc.write(row, 1, row * 1.5, format) || !doc.write(row, 2, QDate(2024, 1, 1 + row % 28)))
                return false;
        }
        return doc.save(sPath);
    };
    const QString few = outputFile(QStringLiteral("formats-few.xlsx"));
    const QString many = outputFile(QStringLiteral("formats-many.xlsx"));
    // Two rows are enough to use both alignments and the date format, so the small file already
    // needs every style the large one does.
    QVERIFY(write(few, 2));
    QVERIFY(write(many, 5000));
    QCOMPARE(cellStyleCount(few), 4);
    QCOMPARE(cellStyleCount(many), 4);
}

void tst_Xlsx::readsWorkbookWrittenByOpenpyxl_data()
{
    QTest::addColumn<QString>("epoch");
    // The two date systems count from different days, so one date has serial numbers 1462 apart.
    // The expected values below are the same for both rows, which means the reader must honour the
    // workbook's setting.
    QTest::newRow("1900 dates") << "1900";
    QTest::newRow("1904 dates") << "1904";
}

void tst_Xlsx::readsWorkbookWrittenByOpenpyxl()
{
    QFETCH(QString, epoch);
    const QString path = outputFile(QStringLiteral("openpyxl-%1.xlsx").arg(epoch));
    QString error;
    runPython(kMakeScript, {path, epoch}, &error);
    // The script prints nothing on success, so the error text, not the output, tells whether it
    // worked.
    QVERIFY2(error.isEmpty(), qPrintable(error));

    XlsxReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.sheetNames(), (QStringList{QStringLiteral("Codes"), QStringLiteral("Data")}));
    // The reader starts on the sheet the workbook marks as active, here the second, not on the
    // first one.
    QCOMPARE(reader.currentSheetName(), QStringLiteral("Data"));
    QCOMPARE(reader.read(1, 1), QVariant(QStringLiteral("Clients")));
    QCOMPARE(reader.read(1, 2), QVariant(QStringLiteral("Prüfung ÆØÅ")));
    // Same text as A1, so both cells can refer to one entry of the shared string table.
    QCOMPARE(reader.read(3, 1), QVariant(QStringLiteral("Clients")));
    QCOMPARE(reader.read(2, 1).toDouble(), 7.0);
    QCOMPARE(reader.read(2, 2).toDouble(), 2.5);
    QCOMPARE(reader.read(2, 3), QVariant(true));
    // Compared through toDate(), so a date-time at midnight would be accepted as well.
    QCOMPARE(reader.read(2, 4).toDate(), QDate(2024, 3, 5));
    QCOMPARE(reader.read(2, 5), QVariant(QDateTime(QDate(2024, 3, 5), QTime(13, 45, 30))));
    QVERIFY(!reader.read(2, 6).isValid());  // a formula without a stored result
    QCOMPARE(reader.read(5, 3).toDouble(), -1234.125);
    QCOMPARE(reader.read(20, 1), QVariant(QStringLiteral("inline text")));
    // The two formatted runs are joined to one text, while the phonetic hint "hint" in the same
    // cell is left out.
    QCOMPARE(reader.read(20, 2), QVariant(QStringLiteral("rich run")));
    QCOMPARE(reader.dimension().lastRow, 20);

    QVERIFY(reader.selectSheet(QStringLiteral("Codes")));
    QCOMPARE(reader.read(1, 1), QVariant(QStringLiteral("first sheet")));
    // Row 20 exists only on "Data"; a value here would mean that cells of the previous sheet were
    // kept after switching.
    QVERIFY(!reader.read(20, 1).isValid());
    // Sheet names are matched with case. A failed selection sets the error text and leaves the
    // current sheet and its cells in place.
    QVERIFY(!reader.selectSheet(QStringLiteral("codes")));
    QVERIFY(!reader.errorString().isEmpty());
    QCOMPARE(reader.currentSheetName(), QStringLiteral("Codes"));
    QCOMPARE(reader.read(1, 1), QVariant(QStringLiteral("first sheet")));
}

// A row with an entry name damages that part of a good package. Without one, the replacement is
// the whole file, and if that is null too, no file exists at all.
void tst_Xlsx::damagedWorkbooksFailCleanly_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<bool>("opens");

    QTest::newRow("not a zip") << QString() << QByteArray("plain text, no workbook") << false;
    QTest::newRow("missing file") << QString() << QByteArray() << false;
    QTest::newRow("workbook part missing") << "xl/workbook.xml" << QByteArray() << false;
    QTest::newRow("workbook part garbage") << "xl/workbook.xml" << QByteArray("<workbook><sheets><sheet") << false;
    // The first cell is complete, yet a sheet that breaks off must be refused as a whole and not
    // be read up to the break.
    QTest::newRow("sheet truncated") << "xl/worksheets/sheet1.xml"
                                     << QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c>") << false;
    QTest::newRow("shared strings missing") << "xl/sharedStrings.xml" << QByteArray() << false;
    // Here the XML is sound and only single cells are bad, so the workbook opens and those cells
    // are skipped: string indexes 999999 and -1, a column past the grid, row 0, and a number that
    // is none. Only E1 with the value 3 remains.
    QTest::newRow("string index out of range")
        << "xl/worksheets/sheet1.xml"
        << QByteArray("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>999999</v></c><c r=\"B1\" t=\"s\"><v>-1</v></c>"
                      "<c r=\"ZZZZ1\"><v>5</v></c><c r=\"C0\"><v>5</v></c><c r=\"D1\"><v>x</v></c>"
                      "<c r=\"E1\"><v>3</v></c></row></sheetData></worksheet>")
        << true;
}

void tst_Xlsx::damagedWorkbooksFailCleanly()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, replacement);
    QFETCH(bool, opens);

    const QString good = outputFile(QStringLiteral("good.xlsx"));
    {
        // One text and one number, so the package to be damaged holds both a shared string and a
        // plain value.
        XlsxDocument doc;
        QVERIFY(doc.write(1, 1, QStringLiteral("Clients")));
        QVERIFY(doc.write(1, 2, 3));
        QVERIFY(doc.save(good));
    }
    const QString path = outputFile(QStringLiteral("damaged-%1.xlsx").arg(QTest::currentDataTag()));
    // Clears what an earlier run left behind; the "missing file" row needs the path to be really
    // absent.
    QFile::remove(path);
    if (!entry.isEmpty()) {
        QVERIFY(repack(good, path, entry, replacement));
    } else if (!replacement.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(replacement);
    }

    XlsxReader reader;
    QCOMPARE(reader.open(path), opens);
    // The error text is empty exactly when opening succeeded.
    QCOMPARE(reader.errorString().isEmpty(), opens);
    // Holds for every row: after a failed open nothing is loaded, and in the row that opens A1 is
    // rejected and B1 too. Reading without an open workbook is allowed and gives an invalid value.
    QVERIFY(!reader.read(1, 1).isValid());
    QVERIFY(!reader.read(1, 2).isValid());
    if (opens) {
        QCOMPARE(reader.read(1, 5).toDouble(), 3.0);
        // Rejected cells do not widen the used range, so it begins at column 5, the E of E1.
        QCOMPARE(reader.dimension().firstColumn, 5);
    } else {
        // A failed open leaves the reader empty: not open, no sheet names, no valid range.
        QVERIFY(!reader.isOpen());
        QVERIFY(reader.sheetNames().isEmpty());
        QVERIFY(!reader.dimension().isValid());
    }
}

// The 200 texts have 27 to 29 characters each, more than 5000 together, so a limit of 2000 must
// stop the reader. The limit is set before open(), and the same reader can open the file once it
// is raised again.
void tst_Xlsx::partSizeIsBounded()
{
    const QString path = outputFile(QStringLiteral("bounded.xlsx"));
    {
        XlsxDocument doc;
        for (int row = 1; row <= 200; ++row)
            QVERIFY(doc.write(row, 1, QStringLiteral("a fairly long text in row %1").arg(row)));
        QVERIFY(doc.save(path));
    }
    XlsxReader reader;
    reader.setMaxPartSize(2000);
    QVERIFY(!reader.open(path));
    QVERIFY2(reader.errorString().contains(QStringLiteral("larger than 2000")), qPrintable(reader.errorString()));
    reader.setMaxPartSize(ZipArchive::kDefaultMaxEntrySize);
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.read(200, 1), QVariant(QStringLiteral("a fairly long text in row 200")));
}

void tst_Xlsx::refusedWrites_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("row 0") << 0 << 1 << QVariant(1);
    QTest::newRow("column 0") << 1 << 0 << QVariant(1);
    // One past the last allowed index, so this and the next row test the exact edge of the grid.
    QTest::newRow("row past the grid") << XlsxDocument::kMaxRow + 1 << 1 << QVariant(1);
    QTest::newRow("column past the grid") << 1 << XlsxDocument::kMaxColumn + 1 << QVariant(1);
    QTest::newRow("not a number") << 1 << 1 << QVariant(std::nan(""));
    QTest::newRow("infinite") << 1 << 1 << QVariant(HUGE_VAL);
    QTest::newRow("date before 1900") << 1 << 1 << QVariant(QDate(1899, 12, 31));
    // 32768 characters are one more than the limit of 32767.
    QTest::newRow("text over 32767 characters") << 1 << 1 << QVariant(QString(32768, QLatin1Char('x')));
    // A QVariant holding an image cannot be converted to text, and a cell has no other use for it.
    QTest::newRow("no text form") << 1 << 1 << QVariant::fromValue(QImage(1, 1, QImage::Format_RGB32));
}

void tst_Xlsx::refusedWrites()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, value);

    XlsxDocument doc;
    QVERIFY(!doc.write(row, column, value));
    QVERIFY(!doc.errorString().isEmpty());
    // The refusal spoils nothing: the workbook still saves with what it has.
    QVERIFY(doc.write(2, 2, QStringLiteral("kept")));
    const QString path = outputFile(QStringLiteral("refused-%1.xlsx").arg(QTest::currentDataTag()));
    QVERIFY2(doc.save(path), qPrintable(doc.errorString()));
    XlsxReader reader;
    QVERIFY(reader.open(path));
    QCOMPARE(reader.read(2, 2), QVariant(QStringLiteral("kept")));
    // A refused cell must not count towards the used range either; for the row past the grid, the
    // last row would otherwise lie far beyond 2.
    QCOMPARE(reader.dimension().lastRow, 2);
}

void tst_Xlsx::constantMemoryRowsComeInOrder()
{
    XlsxDocument doc(XlsxDocument::ConstantMemory);
    QVERIFY(doc.write(3, 1, 1));
    QVERIFY(doc.write(3, 2, 2));
    // Skipping row 4 is allowed, but once row 5 has begun the document does not go back, as the
    // next write shows.
    QVERIFY(doc.write(5, 1, 3));
    QVERIFY(!doc.write(4, 1, 4));
    QVERIFY(doc.errorString().contains(QStringLiteral("order")));
    // Links follow the same row order as plain values, even for a free cell in row 3.
    QVERIFY(!doc.writeFileLink(3, 3, QStringLiteral("late.jpg")));
    QVERIFY(doc.setColumnWidth(1, 30));  // widths may come at any time

    const QString path = outputFile(QStringLiteral("constant-order.xlsx"));
    QVERIFY(doc.save(path));
    XlsxReader reader;
    QVERIFY(reader.open(path));
    QCOMPARE(reader.read(5, 1).toDouble(), 3.0);
    // The refused value must not turn up in the skipped row.
    QVERIFY(!reader.read(4, 1).isValid());
    QVERIFY(std::abs(openpyxlDump(path).value("widths").toObject().value("A").toDouble() - 30) < 1);
}

void tst_Xlsx::saveFailureKeepsWorkbook()
{
    const QString path = outputFile(QStringLiteral("kept.xlsx"));
    {
        // Puts a file that is no workbook at the target path, so the successful save further down
        // has to replace existing content.
        QFile previous(path);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous file");
    }
    XlsxDocument doc;
    QVERIFY(doc.write(1, 1, QStringLiteral("Value")));
    // The slash and file name are added after outputFile(), which would turn the slash into an
    // underscore. The folder does not exist, so the save must fail, as it must for an empty path.
    // Neither failure may cost the document its cells, since the later save still has to store A1.
    QVERIFY(!doc.save(outputFile(QStringLiteral("no-such-folder")) + QStringLiteral("/x.xlsx")));
    QVERIFY(!doc.errorString().isEmpty());
    QVERIFY(!doc.save(QString()));

    // Saved once, the workbook can be stored again but takes no more cells.
    QVERIFY2(doc.save(path), qPrintable(doc.errorString()));
    QVERIFY(!doc.write(2, 1, 1));
    QVERIFY(!doc.errorString().isEmpty());
    XlsxReader reader;
    QVERIFY(reader.open(path));
    QCOMPARE(reader.read(1, 1), QVariant(QStringLiteral("Value")));
}

// A core application is enough, because QImage and QColor work without a GUI.
QTEST_GUILESS_MAIN(tst_Xlsx)
#include "tst_xlsx.moc"
