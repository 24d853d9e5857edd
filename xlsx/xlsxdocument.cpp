/*
 * Writes a workbook of one sheet through libxlsxwriter, first into a temporary folder and, on
 * save(), from there to the file asked for. Callers count rows and columns from 1 and the library
 * from 0, so one is subtracted wherever a cell is handed over. A write checks the cell, finds the
 * library's format and passes the value on; a failure returns false and leaves its message in
 * errorString(). save() closes the workbook for good: nothing can be added afterwards, but the
 * finished file can be saved again under another name.
 */
#include "xlsx/xlsxdocument.h"

#include "xlsx/xlsxserialdate.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QVector>

#include <xlsxwriter.h>

#include <cmath>

namespace {

// Used when the caller's format has no number format. A date is stored as a plain number, and
// without one of these it would be shown as that number.
const char *const kDateFormat = "yyyy-mm-dd";
const char *const kDateTimeFormat = "yyyy-mm-dd hh:mm:ss";
const char *const kTimeFormat = "hh:mm:ss";
// 96 dpi, so that libxlsxwriter places an image at its pixel size.
constexpr int kScreenDotsPerMeter = 3780;
// The finished workbook is copied in pieces of 1 MiB, so a large one is not held in memory whole.
constexpr qint64 kCopyChunk = 1024 * 1024;

lxw_color_t lxwColor(const QColor &color)
{
    // QColor puts the alpha value in the top byte and the library wants only red, green and blue:
    // 0xffff0000 becomes 0xff0000.
    const lxw_color_t rgb = lxw_color_t(color.rgb() & 0xffffff);
    // libxlsxwriter reads 0 as "no colour"; black has a code of its own.
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
}

uint8_t lxwAlignment(XlsxFormat::HorizontalAlignment alignment)
{
    switch (alignment) {
    case XlsxFormat::AlignLeft:
        return LXW_ALIGN_LEFT;
    case XlsxFormat::AlignHCenter:
        return LXW_ALIGN_CENTER;
    case XlsxFormat::AlignRight:
        return LXW_ALIGN_RIGHT;
    case XlsxFormat::AlignGeneral:
        break;
    }
    return LXW_ALIGN_NONE;
}

} // namespace

// Holds the library's workbook, the folder it is written in and the tables that lead to its
// formats. The sheet and the formats belong to the workbook and are freed with it, so pointers to
// them are good only until closeWorkbook().
class XlsxDocument::Private
{
public:
    explicit Private(Mode mode);
    ~Private();

    bool fail(const QString &sError);
    // The checks every cell goes through keep their common case inline:
    // an export passes them two million times; what they say on a
    // failure is worked out apart.
    bool result(lxw_error error, int row, int column)
    {
        // A successful write wipes the message of an earlier failure. The test for an empty string
        // spares the usual case the call.
        if (Q_LIKELY(error == LXW_NO_ERROR)) {
            if (!sError.isEmpty())
                sError.clear();
            return true;
        }
        return failWrite(error, row, column);
    }
    bool failWrite(lxw_error error, int row, int column);
    bool failEarlyDate(int row, int column);
    bool checkOpen();
    bool checkCell(int row, int column)
    {
        // In ConstantMemory mode a finished row cannot be reached again: after row 7, row 6 is
        // refused, while row 7 stays open for more cells in any column order.
        if (Q_LIKELY(!bClosed && pSheet && column >= 1 && column <= kMaxColumn && row >= 1 && row <= kMaxRow
                     && (mode != ConstantMemory || row >= lastRow))) {
            // The row counts as reached once the check passes, even if the write after it fails.
            lastRow = qMax(lastRow, row);
            return true;
        }
        return failCell(row, column);
    }
    bool failCell(int row, int column);
    bool checkColumn(int column);
    bool formatFor(const XlsxFormat &format, lxw_format **ppFormat);
    bool formatById(int nFormatId, lxw_format **ppFormat)
    {
        // Numbers come from formatId(), which gives -1 on failure. That -1 is refused here, so a
        // failed format is reported and not written as a plain cell.
        if (Q_UNLIKELY(nFormatId < 0 || nFormatId >= formatsById.size()))
            return fail(QStringLiteral("No cell format %1").arg(nFormatId));
        *ppFormat = formatsById.at(nFormatId);
        return true;
    }
    bool writeNumber(int row, int column, double value, const XlsxFormat &format);
    bool writeNumber(int row, int column, double value, lxw_format *pFormat);
    bool writeText(int row, int column, const QString &sText, lxw_format *pFormat);
    bool writeBlank(int row, int column, lxw_format *pFormat);
    bool writeDate(int row, int column, const QVariant &value, const XlsxFormat &format);
    bool writeText(int row, int column, const QString &sText, const XlsxFormat &format);
    bool writeLink(int row, int column, const QByteArray &url, const QString &sText, const XlsxFormat &format);
    bool closeWorkbook();
    bool copyWorkbookTo(const QString &sFileName);

    Mode mode;
    // Removed with its contents when this object goes, so the finished workbook can be copied out
    // until then.
    QTemporaryDir tempDir;
    QByteArray tempDirPath;
    QString sWorkbookPath;
    lxw_workbook *pWorkbook = nullptr;
    lxw_worksheet *pSheet = nullptr;
    bool bClosed = false;
    // Kept apart from sError, which later calls overwrite, so that every further save() can report
    // why closing failed.
    QString sCloseError;
    QString sError;
    int lastRow = 0;
    // Finds the library format already made for an equal XlsxFormat.
    QHash<XlsxFormat, lxw_format *> formats;
    // The formats handed out by number; null for the empty format.
    QVector<lxw_format *> formatsById;
    // libxlsxwriter may read image buffers only when the workbook is written.
    QList<QByteArray> images;
};

XlsxDocument::Private::Private(Mode mode_)
    : mode(mode_)
    , tempDir(QDir::temp().filePath(QStringLiteral("stalwen-xlsx-XXXXXX")))
{
    // Any failure in this constructor leaves pSheet null and the reason in sError; checkOpen()
    // then refuses each use without replacing that reason.
    if (!tempDir.isValid()) {
        sError = QStringLiteral("Cannot create a temporary folder for the workbook: %1").arg(tempDir.errorString());
        return;
    }
    tempDirPath = QFile::encodeName(tempDir.path());
    sWorkbookPath = tempDir.filePath(QStringLiteral("workbook.xlsx"));
    lxw_workbook_options options = {};
    // In this mode the library writes each row out when the next one begins, which keeps memory
    // low but demands rows in ascending order.
    options.constant_memory = mode == ConstantMemory ? LXW_TRUE : LXW_FALSE;
    // The option is a bare pointer, so the bytes sit in a member and not in a temporary that would
    // be gone before the library reads them.
    options.tmpdir = tempDirPath.data();
    // ZIP64 lets the file and the parts inside it grow past 4 GB.
    options.use_zip64 = LXW_TRUE;
    pWorkbook = workbook_new_opt(QFile::encodeName(sWorkbookPath).constData(), &options);
    // A null name lets the library choose its default sheet name.
    if (pWorkbook)
        pSheet = workbook_add_worksheet(pWorkbook, nullptr);
    if (!pSheet)
        sError = QStringLiteral("Cannot create a workbook");
}

XlsxDocument::Private::~Private()
{
    // Reached with a workbook only when it was never closed; nothing is written then. The members
    // are destroyed after this body, so the library lets go of its files before the temporary
    // folder is removed.
    if (pWorkbook)
        lxw_workbook_free(pWorkbook);
}

// Gives false so that a caller can record the message and leave in one statement.
bool XlsxDocument::Private::fail(const QString &sText)
{
    sError = sText;
    return false;
}

bool XlsxDocument::Private::failWrite(lxw_error error, int row, int column)
{
    return fail(QStringLiteral("Cannot write cell (%1, %2): %3")
                    .arg(row)
                    .arg(column)
                    .arg(QString::fromUtf8(lxw_strerror(error))));
}

bool XlsxDocument::Private::failEarlyDate(int row, int column)
{
    return fail(QStringLiteral("Cell (%1, %2): dates before 1900 cannot be stored in a workbook").arg(row).arg(column));
}

// The closed state is tested first: closing also sets pSheet to null, and the second test alone
// would return false without saying why.
bool XlsxDocument::Private::checkOpen()
{
    if (bClosed)
        return fail(QStringLiteral("The workbook has been saved; nothing more can be added"));
    if (!pSheet)
        return false;  // the constructor's error stays
    return true;
}

bool XlsxDocument::Private::checkColumn(int column)
{
    if (column < 1 || column > kMaxColumn)
        return fail(QStringLiteral("Column %1 is outside 1 to %2").arg(column).arg(kMaxColumn));
    return true;
}

// Works out why checkCell() said no by going through its conditions again. Once the open state,
// column and row range have passed, only the row order is left.
bool XlsxDocument::Private::failCell(int row, int column)
{
    if (!checkOpen() || !checkColumn(column))
        return false;
    if (row < 1 || row > kMaxRow)
        return fail(QStringLiteral("Row %1 is outside 1 to %2").arg(row).arg(kMaxRow));
    // libxlsxwriter drops cells of rows it has already flushed without a
    // word; say so instead.
    return fail(QStringLiteral("Row %1 comes after row %2; rows must be written in order").arg(row).arg(lastRow));
}

// Equal formats share one libxlsxwriter format: it keeps every format it is
// given until the workbook is written.
bool XlsxDocument::Private::formatFor(const XlsxFormat &format, lxw_format **ppFormat)
{
    *ppFormat = nullptr;
    // A null format is the library's own default, so an empty format needs no entry in the
    // workbook.
    if (format.isEmpty())
        return true;
    const auto found = formats.constFind(format);
    if (found != formats.constEnd()) {
        *ppFormat = found.value();
        return true;
    }
    const QByteArray numberFormat = format.numberFormat().toUtf8();
    // The limit counts UTF-8 bytes, not characters, and includes the closing zero, so a size equal
    // to it is already too long. Checked before the format is created, so a refused one leaves
    // nothing behind in the workbook.
    if (numberFormat.size() >= LXW_FORMAT_FIELD_LEN)
        return fail(QStringLiteral("Number format \"%1\" is too long").arg(format.numberFormat()));
    lxw_format *pFormat = workbook_add_format(pWorkbook);
    if (!pFormat)
        return fail(QStringLiteral("Cannot create a cell format"));
    if (format.horizontalAlignment() != XlsxFormat::AlignGeneral)
        format_set_align(pFormat, lxwAlignment(format.horizontalAlignment()));
    if (!numberFormat.isEmpty())
        format_set_num_format(pFormat, numberFormat.constData());
    if (format.patternBackgroundColor().isValid()) {
        // A solid pattern is what makes the background colour fill the cell.
        format_set_pattern(pFormat, LXW_PATTERN_SOLID);
        format_set_bg_color(pFormat, lxwColor(format.patternBackgroundColor()));
    }
    if (format.fontColor().isValid())
        format_set_font_color(pFormat, lxwColor(format.fontColor()));
    if (format.fontUnderline())
        format_set_underline(pFormat, LXW_UNDERLINE_SINGLE);
    // Stored only once all properties are set, so that a later hit gets the complete format.
    formats.insert(format, pFormat);
    *ppFormat = pFormat;
    return true;
}

bool XlsxDocument::Private::writeNumber(int row, int column, double value, const XlsxFormat &format)
{
    // A workbook cell has no way to hold infinity or NaN. The overload below tests again for
    // callers that bring a format number; testing here too keeps a refused value from creating a
    // format.
    if (!std::isfinite(value))
        return fail(QStringLiteral("Cell (%1, %2): %3 cannot be stored in a workbook").arg(row).arg(column).arg(value));
    lxw_format *pFormat = nullptr;
    if (!formatFor(format, &pFormat))
        return false;
    return writeNumber(row, column, value, pFormat);
}

bool XlsxDocument::Private::writeNumber(int row, int column, double value, lxw_format *pFormat)
{
    if (!std::isfinite(value))
        return fail(QStringLiteral("Cell (%1, %2): %3 cannot be stored in a workbook").arg(row).arg(column).arg(value));
    return result(worksheet_write_number(pSheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value, pFormat),
                  row, column);
}

// Stores the value as a serial number. write() calls this for dates, date-times and times only, so
// whatever is not one of the first two is taken as a time.
bool XlsxDocument::Private::writeDate(int row, int column, const QVariant &value, const XlsxFormat &format)
{
    double serial = 0.0;
    const char *pDefaultFormat = kTimeFormat;
    bool ok = true;
    if (value.userType() == QMetaType::QDate) {
        ok = XlsxSerialDate::fromDate(value.toDate(), &serial);
        pDefaultFormat = kDateFormat;
    } else if (value.userType() == QMetaType::QDateTime) {
        ok = XlsxSerialDate::fromDateTime(value.toDateTime(), &serial);
        pDefaultFormat = kDateTimeFormat;
    } else {
        serial = XlsxSerialDate::fromTime(value.toTime());
    }
    if (!ok)
        return failEarlyDate(row, column);
    // Changed in a copy, so the caller's format stays as it is. A number format the caller has set
    // wins; otherwise a QDate gets yyyy-mm-dd.
    XlsxFormat dateFormat = format;
    if (dateFormat.numberFormat().isEmpty())
        dateFormat.setNumberFormat(QString::fromLatin1(pDefaultFormat));
    return writeNumber(row, column, serial, dateFormat);
}

bool XlsxDocument::Private::writeText(int row, int column, const QString &sText, const XlsxFormat &format)
{
    lxw_format *pFormat = nullptr;
    if (!formatFor(format, &pFormat))
        return false;
    return writeText(row, column, sText, pFormat);
}

bool XlsxDocument::Private::writeText(int row, int column, const QString &sText, lxw_format *pFormat)
{
    // The UTF-8 bytes are a temporary that lives until the whole statement ends, so the pointer
    // holds for the call. A text beyond the library's length limit comes back as an error, which
    // result() reports.
    return result(worksheet_write_string(pSheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                         sText.toUtf8().constData(), pFormat),
                  row, column);
}

bool XlsxDocument::Private::writeBlank(int row, int column, lxw_format *pFormat)
{
    // Without a format there is nothing to store: a cell that is absent from the file already
    // looks blank.
    if (!pFormat)
        return true;
    return result(worksheet_write_blank(pSheet, lxw_row_t(row - 1), lxw_col_t(column - 1), pFormat), row, column);
}

bool XlsxDocument::Private::writeLink(int row, int column, const QByteArray &url, const QString &sText,
                                      const XlsxFormat &format)
{
    // Both public link methods rely on this check and make none of their own for the cell.
    if (!checkCell(row, column))
        return false;
    lxw_format *pFormat = nullptr;
    if (!formatFor(format, &pFormat))
        return false;
    const QByteArray text = sText.toUtf8();
    // With a null text the library shows the address itself in the cell.
    return result(worksheet_write_url_opt(pSheet, lxw_row_t(row - 1), lxw_col_t(column - 1), url.constData(),
                                          pFormat, sText.isEmpty() ? nullptr : text.constData(), nullptr),
                  row, column);
}

bool XlsxDocument::Private::closeWorkbook()
{
    // A second save() ends here with the result of the first closing, since the workbook can be
    // written only once.
    if (bClosed)
        return sCloseError.isEmpty() || fail(sCloseError);
    // The workbook was never created; the constructor's message is still in sError.
    if (!pWorkbook)
        return false;
    // This is where the library assembles the file at sWorkbookPath. It frees the workbook even
    // when that fails, so the pointers are dropped in either case.
    const lxw_error error = workbook_close(pWorkbook);  // frees the workbook and its formats
    pWorkbook = nullptr;
    pSheet = nullptr;
    // Both tables point at formats that have just been freed.
    formats.clear();
    formatsById.clear();
    // The image bytes had to last until here, as closing may still read them.
    images.clear();
    bClosed = true;
    if (error != LXW_NO_ERROR)
        sCloseError = QStringLiteral("Cannot write the workbook: %1").arg(QString::fromUtf8(lxw_strerror(error)));
    return sCloseError.isEmpty() || fail(sCloseError);
}

bool XlsxDocument::Private::copyWorkbookTo(const QString &sFileName)
{
    QFile source(sWorkbookPath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read the written workbook: %1").arg(source.errorString()));
    // QSaveFile writes beside the target and replaces it only on commit(), so a copy that fails
    // halfway leaves an existing file untouched.
    QSaveFile target(sFileName);
    if (!target.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Cannot write %1: %2").arg(sFileName, target.errorString()));
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kCopyChunk);
        // An empty chunk before the end means that reading failed, and a short write counts as a
        // failure too; going on after either would produce a damaged workbook.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return fail(QStringLiteral("Cannot write %1: %2").arg(sFileName, target.errorString()));
        }
    }
    if (!target.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(sFileName, target.errorString()));
    sError.clear();
    return true;
}

XlsxDocument::XlsxDocument(Mode mode)
    : d(new Private(mode))
{
}

XlsxDocument::~XlsxDocument() = default;

XlsxDocument::Mode XlsxDocument::mode() const
{
    return d->mode;
}

QString XlsxDocument::errorString() const
{
    return d->sError;
}

bool XlsxDocument::write(int row, int column, const QVariant &value, const XlsxFormat &format)
{
    if (!d->checkCell(row, column))
        return false;
    // Tested before the type, so a null variant declared as int becomes a blank cell and not a 0.
    if (value.isNull()) {
        lxw_format *pFormat = nullptr;
        return d->formatFor(format, &pFormat) && d->writeBlank(row, column, pFormat);
    }
    switch (value.userType()) {
    case QMetaType::Bool: {
        lxw_format *pFormat = nullptr;
        if (!d->formatFor(format, &pFormat))
            return false;
        return d->result(worksheet_write_boolean(d->pSheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                                 value.toBool() ? 1 : 0, pFormat),
                         row, column);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        // Every number is stored as a double, which is exact for whole numbers up to 2^53:
        // 9007199254740993 would be stored as 9007199254740992.
        return d->writeNumber(row, column, value.toDouble(), format);
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return d->writeDate(row, column, value, format);
    default:
        break;
    }
    // Types without a case above are written as text if Qt can convert them, and refused by name
    // if not.
    if (!value.canConvert<QString>())
        return d->fail(QStringLiteral("Cell (%1, %2): a value of type %3 cannot be written")
                           .arg(row)
                           .arg(column)
                           .arg(QString::fromLatin1(value.typeName())));
    return d->writeText(row, column, value.toString(), format);
}

// Gives a format a number, so that an export can look it up once and then write many cells without
// hashing it each time. Equal formats reach the same pointer through formatFor() and so share a
// number: two different formats get 0 and 1, and the first one asked for again gets 0. The empty
// format has a number as well, standing for a null pointer. Failure gives -1.
int XlsxDocument::formatId(const XlsxFormat &format)
{
    if (!d->checkOpen())
        return -1;
    lxw_format *pFormat = nullptr;
    if (!d->formatFor(format, &pFormat))
        return -1;
    // A linear search, which suits a handful of formats fetched before the cells are written.
    const int nFound = d->formatsById.indexOf(pFormat);
    if (nFound >= 0)
        return nFound;
    d->formatsById.append(pFormat);
    return d->formatsById.size() - 1;
}

// The counterpart of the default that writeDate() applies, for callers that write by format
// number. Any type other than QDate and QDateTime gets the time format.
int XlsxDocument::dateFormatId(const XlsxFormat &format, QMetaType::Type dateType)
{
    if (!format.numberFormat().isEmpty())
        return formatId(format);
    XlsxFormat dateFormat = format;
    dateFormat.setNumberFormat(QString::fromLatin1(dateType == QMetaType::QDate       ? kDateFormat
                                                   : dateType == QMetaType::QDateTime ? kDateTimeFormat
                                                                                      : kTimeFormat));
    return formatId(dateFormat);
}

bool XlsxDocument::writeNumber(int row, int column, double value, int nFormatId)
{
    lxw_format *pFormat = nullptr;
    // The cell is checked before the format number, and the first step to fail stops the rest and
    // leaves its own message.
    return d->checkCell(row, column) && d->formatById(nFormatId, &pFormat) && d->writeNumber(row, column, value, pFormat);
}

bool XlsxDocument::writeText(int row, int column, const QString &sText, int nFormatId)
{
    lxw_format *pFormat = nullptr;
    if (!d->checkCell(row, column) || !d->formatById(nFormatId, &pFormat))
        return false;
    // A null string makes a blank cell, which keeps its format; an empty string that is not null
    // is passed on as text.
    return sText.isNull() ? d->writeBlank(row, column, pFormat) : d->writeText(row, column, sText, pFormat);
}

// Converts the date and leaves the cell and format checks to writeNumber(). The format must bring
// a date number format, as one from dateFormatId() does, or the cell shows the bare serial number.
bool XlsxDocument::writeDate(int row, int column, const QDate &date, int nFormatId)
{
    double serial = 0.0;
    if (!XlsxSerialDate::fromDate(date, &serial))
        return d->failEarlyDate(row, column);
    return writeNumber(row, column, serial, nFormatId);
}

bool XlsxDocument::writeDateTime(int row, int column, const QDateTime &dateTime, int nFormatId)
{
    double serial = 0.0;
    if (!XlsxSerialDate::fromDateTime(dateTime, &serial))
        return d->failEarlyDate(row, column);
    return writeNumber(row, column, serial, nFormatId);
}

bool XlsxDocument::writeBlank(int row, int column, int nFormatId)
{
    lxw_format *pFormat = nullptr;
    return d->checkCell(row, column) && d->formatById(nFormatId, &pFormat) && d->writeBlank(row, column, pFormat);
}

bool XlsxDocument::writeHyperlink(int row, int column, const QUrl &url, const QString &sText,
                                  const XlsxFormat &format)
{
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                        QStringLiteral("mailto")};
    // Only these schemes become web links, compared in lower case; a path on disk goes through
    // writeFileLink() instead.
    if (!url.isValid() || !schemes.contains(url.scheme().toLower()))
        return d->fail(QStringLiteral("Cell (%1, %2): \"%3\" is no web or mail address")
                           .arg(row)
                           .arg(column)
                           .arg(url.toString()));
    return d->writeLink(row, column, url.toEncoded(), sText, format);
}

bool XlsxDocument::writeFileLink(int row, int column, const QString &sFilePath, const QString &sText,
                                 const XlsxFormat &format)
{
    if (sFilePath.isEmpty())
        return d->fail(QStringLiteral("Cell (%1, %2): a file link needs a file").arg(row).arg(column));
    // libxlsxwriter takes "#" as the start of a place inside the target and
    // leaves %xx escapes alone, so both are escaped to keep the name whole.
    QString path = sFilePath;
    // The percent sign goes first; the other way round, the %23 made from "#" would turn into
    // %2523. "a#1%.pdf" becomes "a%231%25.pdf".
    path.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char('#'), QLatin1String("%23"));
    // The library recognises a link to a file by the prefix "external:".
    return d->writeLink(row, column, "external:" + path.toUtf8(), sText, format);
}

bool XlsxDocument::setColumnWidth(int column, double width)
{
    return setColumnWidth(column, column, width);
}

bool XlsxDocument::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    if (!d->checkOpen() || !d->checkColumn(firstColumn) || !d->checkColumn(lastColumn))
        return false;
    if (lastColumn < firstColumn)
        return d->fail(QStringLiteral("Column range %1 to %2 is empty").arg(firstColumn).arg(lastColumn));
    // NaN is neither below 0 nor above 255, so the comparisons alone would let it through.
    if (!std::isfinite(width) || width < 0.0 || width > 255.0)
        return d->fail(QStringLiteral("Column width %1 is outside 0 to 255").arg(width));
    const lxw_error error = worksheet_set_column(d->pSheet, lxw_col_t(firstColumn - 1), lxw_col_t(lastColumn - 1),
                                                 width, nullptr);
    if (error != LXW_NO_ERROR)
        return d->fail(QStringLiteral("Cannot set the width of columns %1 to %2: %3")
                           .arg(firstColumn)
                           .arg(lastColumn)
                           .arg(QString::fromUtf8(lxw_strerror(error))));
    d->sError.clear();
    return true;
}

// Does not use checkCell(): an image lies over the sheet and is no part of a row, so it may go to
// a row already written and leaves lastRow as it is.
bool XlsxDocument::insertImage(int row, int column, const QImage &image)
{
    if (!d->checkOpen() || !d->checkColumn(column))
        return false;
    if (row < 1 || row > kMaxRow)
        return d->fail(QStringLiteral("Row %1 is outside 1 to %2").arg(row).arg(kMaxRow));
    if (image.isNull())
        return d->fail(QStringLiteral("The image is empty"));
    QImage copy = image;
    // Set on a copy, so the caller's image keeps its resolution. 96 / 0.0254 is 3779.5, rounded to
    // 3780 dots per metre.
    copy.setDotsPerMeterX(kScreenDotsPerMeter);
    copy.setDotsPerMeterY(kScreenDotsPerMeter);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !copy.save(&buffer, "PNG"))
        return d->fail(QStringLiteral("The image cannot be stored as PNG"));
    // Stored before the library gets the pointer. The list shares the bytes of png, and they stay
    // where they are when the list grows, because only the small QByteArray objects move.
    d->images.append(png);
    const lxw_error error = worksheet_insert_image_buffer(
        d->pSheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
        reinterpret_cast<const unsigned char *>(d->images.last().constData()), size_t(png.size()));
    if (error != LXW_NO_ERROR) {
        // The image was not taken, so its bytes need not be kept until closing.
        d->images.removeLast();
        return d->fail(QStringLiteral("Cannot insert the image: %1").arg(QString::fromUtf8(lxw_strerror(error))));
    }
    d->sError.clear();
    return true;
}

bool XlsxDocument::save(const QString &sFileName)
{
    // Tested before closing, so that a missing name does not end the workbook and cells can still
    // be added.
    if (sFileName.isEmpty())
        return d->fail(QStringLiteral("The workbook needs a file name"));
    if (!d->closeWorkbook())
        return false;
    // If only the copy fails, save() can be called again with another name, as the closed workbook
    // remains in the temporary folder.
    return d->copyWorkbookTo(sFileName);
}
