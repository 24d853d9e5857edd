/*
 * Opens a workbook from a ZIP archive and keeps the cells of one sheet at a time. open() finds the
 * workbook part through the package relationships, reads the sheet list, then the shared strings
 * and cell styles, and at last the active sheet; selectSheet() later runs only that last step,
 * with the shared tables kept from open(). Failures pass through fail() or refuse(), which store
 * the message and return false, so each step can hand the result straight up. Only refuse() raises
 * the flag behind wasRefused().
 */
#include "xlsx/xlsxreader.h"

#include "xlsx/xlsxbudget_p.h"
#include "xlsx/xlsxpartparser_p.h"
#include "xlsx/xlsxrundevice_p.h"
#include "xlsx/xlsxsheetparser_p.h"
#include "zip/ziparchive.h"

#include <QHash>

#include <new>

namespace {

const char *const kDefaultWorkbookPart = "xl/workbook.xml";
const int kCopyBufferSize = 64 * 1024;

} // namespace

// The shared strings, style kinds and date system are filled once per open() and then used by each
// sheet load; cells and range belong to the current sheet alone.
class XlsxReader::Private
{
public:
    struct Sheet
    {
        QString sName;
        QString sPart;  // empty when the workbook names no part for it
    };

    bool fail(const QString &sError);
    bool refuse(const QString &sReason);
    bool openWorkbook();
    bool loadSheetBounded(int index);
    bool readPart(const QString &sPart, QByteArray *pData);
    std::unique_ptr<ZipEntryDevice> openPart(const QString &sPart);
    bool failedPart(const ZipEntryDevice &part, const QString &sDamaged);
    bool readRelationships(const QString &sPart, QList<XlsxRelationship> *pOut);
    bool locateWorkbook(QString *pWorkbookPart);
    bool readWorkbook(const QString &sWorkbookPart, int *pActiveTab);
    bool readSharedParts(const QString &sWorkbookPart, const QList<XlsxRelationship> &relationships);
    bool loadSheet(int index);
    void reset();

    ZipArchive zip;
    qint64 maxPartSize = ZipArchive::kDefaultMaxEntrySize;
    QString sFileName;
    QString sError;
    QList<Sheet> sheets;
    // Index into sheets, or -1 while no workbook is open; it is set only when a sheet has loaded
    // completely.
    int current = -1;
    bool bDate1904 = false;
    bool bRefused = false;
    QStringList sharedStrings;
    // The characters the shared strings hold, charged to every sheet read.
    qint64 nSharedChars = 0;
    QVector<XlsxSerialDate::Kind> styleKinds;
    XlsxSheetParser::Cells cells;
    Range range;
};

bool XlsxReader::Private::fail(const QString &sText)
{
    sError = sText;
    return false;
}

bool XlsxReader::Private::refuse(const QString &sReason)
{
    bRefused = true;
    return fail(QStringLiteral("%1 is too large to read: %2").arg(sFileName, sReason));
}

// The small parts are read whole, but never past their own bound, whatever
// the archive claims for them.
bool XlsxReader::Private::readPart(const QString &sPart, QByteArray *pData)
{
    pData->clear();
    const std::unique_ptr<ZipEntryDevice> pPart = openPart(sPart);
    if (!pPart)
        return false;
    XlsxBudget budget;
    char buffer[kCopyBufferSize];
    for (;;) {
        const qint64 nRead = pPart->read(buffer, sizeof buffer);
        if (nRead <= 0)
            break;
        pData->append(buffer, int(nRead));
        // Tested after each piece, so at most one buffer more than the bound is held before the
        // refusal.
        if (!budget.takePart(pData->size(), sPart)) {
            pData->clear();
            return refuse(budget.reason());
        }
    }
    // The loop ends in the same way at the end of the data and on an error; only hasFailed() tells
    // them apart.
    if (pPart->hasFailed())
        return fail(QStringLiteral("%1 is no readable workbook: %2").arg(sFileName, pPart->errorString()));
    return true;
}

std::unique_ptr<ZipEntryDevice> XlsxReader::Private::openPart(const QString &sPart)
{
    std::unique_ptr<ZipEntryDevice> pPart = zip.openEntry(sPart);
    if (!pPart)
        fail(QStringLiteral("%1 is no readable workbook: %2").arg(sFileName, zip.errorString()));
    return pPart;
}

// A part that could not be read whole is reported as the archive's fault,
// one whose XML breaks off as damaged.
bool XlsxReader::Private::failedPart(const ZipEntryDevice &part, const QString &sDamaged)
{
    if (part.hasFailed())
        return fail(QStringLiteral("%1 is no readable workbook: %2").arg(sFileName, part.errorString()));
    return fail(sDamaged);
}

bool XlsxReader::Private::readRelationships(const QString &sPart, QList<XlsxRelationship> *pOut)
{
    const QString path = XlsxPartParser::relationshipsPath(sPart);
    if (!zip.hasEntry(path))
        return true;  // a part without relationships simply has none
    QByteArray data;
    QString error;
    if (!readPart(path, &data))
        return false;
    if (!XlsxPartParser::parseRelationships(data, pOut, &error))
        return fail(QStringLiteral("%1: %2 is damaged: %3").arg(sFileName, path, error));
    return true;
}

bool XlsxReader::Private::locateWorkbook(QString *pWorkbookPart)
{
    QList<XlsxRelationship> relationships;
    // An empty part name stands for the package itself, whose list is "_rels/.rels".
    if (!readRelationships(QString(), &relationships))
        return false;
    const XlsxRelationship office = XlsxPartParser::findByType(relationships, QStringLiteral("officeDocument"));
    *pWorkbookPart = office.sTarget.isEmpty() ? QString::fromLatin1(kDefaultWorkbookPart)
                                              : XlsxPartParser::resolveTarget(QString(), office.sTarget);
    if (pWorkbookPart->isEmpty() || !zip.hasEntry(*pWorkbookPart))
        return fail(QStringLiteral("%1 is no workbook").arg(sFileName));
    return true;
}

// Fills sheets in workbook order and the date system, then goes on to the shared parts with the
// same relationship list. Sheets point to their part by relationship id; an unknown id gives an
// empty part name, and that sheet later loads without cells. An active tab outside the list, such
// as 5 with two sheets, falls back to 0.
bool XlsxReader::Private::readWorkbook(const QString &sWorkbookPart, int *pActiveTab)
{
    QByteArray data;
    if (!readPart(sWorkbookPart, &data))
        return false;
    XlsxWorkbookInfo info;
    QString error;
    if (!XlsxPartParser::parseWorkbook(data, &info, &error))
        return fail(QStringLiteral("%1: %2 is damaged: %3").arg(sFileName, sWorkbookPart, error));
    if (info.sheets.isEmpty())
        return fail(QStringLiteral("%1 has no sheets").arg(sFileName));

    QList<XlsxRelationship> relationships;
    if (!readRelationships(sWorkbookPart, &relationships))
        return false;
    QHash<QString, QString> targets;
    for (const XlsxRelationship &relationship : qAsConst(relationships))
        targets.insert(relationship.sId, XlsxPartParser::resolveTarget(sWorkbookPart, relationship.sTarget));
    for (const XlsxWorkbookInfo::Sheet &entry : qAsConst(info.sheets))
        sheets.append({entry.sName, targets.value(entry.sRelationshipId)});
    bDate1904 = info.bDate1904;
    *pActiveTab = info.activeTab >= 0 && info.activeTab < sheets.size() ? info.activeTab : 0;
    return readSharedParts(sWorkbookPart, relationships);
}

// Shared strings and styles are optional parts; one that is named must read.
bool XlsxReader::Private::readSharedParts(const QString &sWorkbookPart, const QList<XlsxRelationship> &relationships)
{
    // With no such relationship findByType() returns an empty target and resolveTarget() an empty
    // path, so the part is skipped as missing.
    const QString stringsPart = XlsxPartParser::resolveTarget(
        sWorkbookPart, XlsxPartParser::findByType(relationships, QStringLiteral("sharedStrings")).sTarget);
    const QString stylesPart = XlsxPartParser::resolveTarget(
        sWorkbookPart, XlsxPartParser::findByType(relationships, QStringLiteral("styles")).sTarget);
    QByteArray data;
    QString error;
    if (!stringsPart.isEmpty()) {
        const std::unique_ptr<ZipEntryDevice> pStrings = openPart(stringsPart);
        if (!pStrings)
            return false;
        XlsxBudget budget;
        XlsxRunDevice strings(pStrings.get(), &budget);
        const bool bParsed = XlsxPartParser::parseSharedStrings(&strings, &sharedStrings, &error, &budget);
        // The refusal is tested first, because it also stops the XML reader with an error and
        // would otherwise be reported as damage. The strings read so far are dropped.
        if (budget.isRefused()) {
            sharedStrings.clear();
            return refuse(budget.reason());
        }
        if (!bParsed || pStrings->hasFailed())
            return failedPart(*pStrings, QStringLiteral("%1: %2 is damaged: %3").arg(sFileName, stringsPart, error));
        nSharedChars = budget.textChars();
    }
    if (!stylesPart.isEmpty()) {
        if (!readPart(stylesPart, &data))
            return false;
        if (!XlsxPartParser::parseStyles(data, &styleKinds, &error))
            return fail(QStringLiteral("%1: %2 is damaged: %3").arg(sFileName, stylesPart, error));
    }
    return true;
}

// Memory that runs out while a sheet is built refuses the workbook like a
// bound it passed.
bool XlsxReader::Private::loadSheet(int index)
{
    // Clears the mark of an earlier refusal, since selectSheet() can be called again on the same
    // workbook.
    bRefused = false;
    try {
        return loadSheetBounded(index);
    } catch (const std::bad_alloc &) {
        return refuse(QStringLiteral("there is not enough memory for it"));
    }
}

// Parses into a local parser and takes over its result only at the end, so a refused or damaged
// sheet leaves the current sheet, its cells and its range as they were. One budget, given to both
// the device and the parser, covers the whole load.
bool XlsxReader::Private::loadSheetBounded(int index)
{
    const Sheet &sheet = sheets.at(index);
    XlsxBudget budget(nSharedChars);
    XlsxSheetParser parser(sharedStrings, styleKinds, bDate1904, &budget);
    if (!sheet.sPart.isEmpty()) {
        const std::unique_ptr<ZipEntryDevice> pSheet = openPart(sheet.sPart);
        if (!pSheet)
            return false;
        QString error;
        XlsxRunDevice xml(pSheet.get(), &budget);
        const bool bParsed = parser.parse(&xml, &error);
        if (budget.isRefused())
            return refuse(budget.reason());
        if (!bParsed || pSheet->hasFailed())
            return failedPart(*pSheet,
                              QStringLiteral("%1: sheet %2 is damaged: %3").arg(sFileName, sheet.sName, error));
    }
    cells = parser.cells();
    range = Range();
    if (!cells.isEmpty())
        range = {parser.firstRow(), parser.firstColumn(), parser.lastRow(), parser.lastColumn()};
    current = index;
    sError.clear();
    return true;
}

// Drops what belongs to the open workbook. The file name, the error, the refusal mark and the part
// size limit stay: a failed open() still has to report its reason and whether it was a refusal,
// and the limit applies to later files too.
void XlsxReader::Private::reset()
{
    zip.discard();
    sheets.clear();
    current = -1;
    bDate1904 = false;
    sharedStrings.clear();
    nSharedChars = 0;
    styleKinds.clear();
    cells.clear();
    range = Range();
}

XlsxReader::XlsxReader()
    : d(new Private)
{
}

XlsxReader::~XlsxReader() = default;

// Closes what was open before trying the new file, so a failed open() leaves no workbook rather
// than the earlier one. Running out of memory during the steps is turned into a refusal.
bool XlsxReader::open(const QString &sFileName)
{
    d->reset();
    d->sFileName = sFileName;
    d->sError.clear();
    d->bRefused = false;
    bool bOpened = false;
    try {
        bOpened = d->openWorkbook();
    } catch (const std::bad_alloc &) {
        bOpened = d->refuse(QStringLiteral("there is not enough memory for it"));
    }
    if (!bOpened) {
        const QString error = d->sError;
        d->reset();
        d->sError = error;
    }
    return bOpened;
}

bool XlsxReader::Private::openWorkbook()
{
    zip.setMaxEntrySize(maxPartSize);
    if (!zip.open(sFileName, ZipArchive::ReadOnly))
        return fail(QStringLiteral("%1 is no readable workbook: %2").arg(sFileName, zip.errorString()));
    QString workbookPart;
    int activeTab = 0;
    // The order matters: loadSheet() needs the sheet list, shared strings, styles and date system
    // that readWorkbook() fills in, and && stops at the first failure.
    return locateWorkbook(&workbookPart) && readWorkbook(workbookPart, &activeTab) && loadSheet(activeTab);
}

void XlsxReader::close()
{
    d->reset();
    d->sError.clear();
    d->bRefused = false;
}

bool XlsxReader::isOpen() const
{
    return d->current >= 0;
}

QString XlsxReader::errorString() const
{
    return d->sError;
}

bool XlsxReader::wasRefused() const
{
    return d->bRefused;
}

// Kept in maxPartSize as well as set on the archive, because openWorkbook() applies it anew for
// each file.
void XlsxReader::setMaxPartSize(qint64 maxBytes)
{
    d->maxPartSize = maxBytes;
    d->zip.setMaxEntrySize(maxBytes);
}

QStringList XlsxReader::sheetNames() const
{
    QStringList names;
    for (const Private::Sheet &sheet : qAsConst(d->sheets))
        names.append(sheet.sName);
    return names;
}

QString XlsxReader::currentSheetName() const
{
    return d->current >= 0 ? d->sheets.at(d->current).sName : QString();
}

// Loads the first sheet whose name matches exactly, case included. If none matches or the load
// fails, the sheet that was current stays so.
bool XlsxReader::selectSheet(const QString &sName)
{
    if (!isOpen())
        return d->fail(QStringLiteral("No workbook is open"));
    for (int i = 0; i < d->sheets.size(); ++i) {
        if (d->sheets.at(i).sName == sName)
            return d->loadSheet(i);
    }
    return d->fail(QStringLiteral("%1 has no sheet \"%2\"").arg(d->sFileName, sName));
}

// Looks only in the cells of the current sheet; row and column are joined into one key for the
// search.
QVariant XlsxReader::read(int row, int column) const
{
    return XlsxSheetParser::find(d->cells, XlsxSheetParser::key(row, column));
}

// Gives the default Range when no workbook is open or the sheet holds no cells.
XlsxReader::Range XlsxReader::dimension() const
{
    return d->range;
}
