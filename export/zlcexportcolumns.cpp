/*
 * Turns a unit number or a query row into the value of one export column. Test and erasure columns
 * share a path: the item's name picks rows of Units_Devices, the stored text becomes bytes, its
 * wrapper comes off, the rest is decrypted and a decoder returns readable fields. Defect-code
 * columns go through the registry instead, where the unit's kind, the code and its owner select
 * the entry and the item's transform selects the text. Erasure texts stay in a cache the caller
 * supplies, so several columns about one disk cost one read.
 */
#include "export/zlcexportcolumns.h"

#include "core/zlcglobal.h"
#include "defects/obscodes.h"
#include "devices/zlcdevicedecoders.h"
#include "export/exportnumbers.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportrun.h"
#include "export/zlxerrorcodes.h"
#include "net/blowfishcipher.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

// Registry kind of units without a HwID. It is also the second place expandedCodes looks and the
// kind under which valuesTotal prices codes that begin with GEN.
const QString kDetachedKind = QStringLiteral("HWX-DET");

bool isMobileProduct(const QString &sProductType)
{
    return sProductType == QLatin1String("SMARTPHONE") || sProductType == QLatin1String("TABLET");
}

// The device-row conditions of each test column.
const QHash<QString, QString> &testConditions()
{
    // The key is the item's exact name and the value goes verbatim to the end of the WHERE clause
    // in testQueryFor, so a value may carry its own ORDER BY, as TStorage does. A name that is not
    // listed here gives no statement and so an empty column.
    static const QHash<QString, QString> conditions = {
        {QStringLiteral("TCmos"), QStringLiteral("Category = 'BOARD'")},
        {QStringLiteral("TSpeakers"), QStringLiteral("Category = 'AUDIO'")},
        {QStringLiteral("TUsbports"), QStringLiteral("Category = 'PORT' AND Info1 = 'USB'")},
        {QStringLiteral("TLanport"), QStringLiteral("Category = 'NETWORK' AND Info1 = 'LAN'")},
        {QStringLiteral("TOptical"), QStringLiteral("Category = 'OPTICAL'")},
        {QStringLiteral("TLcd"), QStringLiteral("Category = 'LCD'")},
        {QStringLiteral("TKeyb"), QStringLiteral("Category = 'KEYBOARD'")},
        {QStringLiteral("TTouchpad"), QStringLiteral("Category = 'TOUCHPAD'")},
        {QStringLiteral("TWifi"), QStringLiteral("Category = 'NETWORK' AND Info1 = 'WIFI'")},
        {QStringLiteral("TBattery"), QStringLiteral("Category = 'BATTERY' AND Didx = 0")},
        {QStringLiteral("TBattery2"), QStringLiteral("Category = 'BATTERY' AND Didx = 1")},
        {QStringLiteral("TWebcam"), QStringLiteral("Category = 'WEBCAM' AND Didx = 0")},
        {QStringLiteral("TWebcam2"), QStringLiteral("Category = 'WEBCAM' AND Didx = 1")},
        {QStringLiteral("TTouchscrs"), QStringLiteral("Category = 'TOUCHSCREEN'")},
        {QStringLiteral("TMicrophone"), QStringLiteral("Category = 'MICROPHONE'")},
        {QStringLiteral("TStorage"), QStringLiteral("Category = 'STORAGE' ORDER BY Didx")},
        {QStringLiteral("MTBattery"), QStringLiteral("Category = 'BATTERY'")},
        {QStringLiteral("MTTouchScreen"), QStringLiteral("Category = 'TOUCHSCREEN'")},
        {QStringLiteral("MTScreenColors"), QStringLiteral("Category = 'LCD'")},
        {QStringLiteral("MTTelephony"), QStringLiteral("Category = 'TELEPHONY'")},
        {QStringLiteral("MTMicrophone"), QStringLiteral("Category = 'MICROPHONE'")},
        {QStringLiteral("MTSpeaker"), QStringLiteral("Category = 'SPEAKERS'")},
        {QStringLiteral("MTHeadphones"), QStringLiteral("Category = 'HEADPHONES'")},
        {QStringLiteral("MTButtons"), QStringLiteral("Category = 'BUTTONS'")},
        {QStringLiteral("MTVibration"), QStringLiteral("Category = 'VIBRATION'")},
        {QStringLiteral("MTFrontCamera"), QStringLiteral("Category = 'FCAMERA'")},
        {QStringLiteral("MTBackCamera"), QStringLiteral("Category = 'BCAMERA'")},
        {QStringLiteral("MTFlashlight"), QStringLiteral("Category = 'FLASHLIGHT'")},
        {QStringLiteral("MTProximity"), QStringLiteral("Category = 'PROXIMITY'")},
        {QStringLiteral("MTAccelerometer"), QStringLiteral("Category = 'ACCELEROM'")},
        {QStringLiteral("MTWiFi"), QStringLiteral("Category = 'WIFI'")},
    };
    return conditions;
}

} // namespace

ZlcExportColumns::ZlcExportColumns(ZlcExportRun &run)
    : m_run(run)
{
}

// The value that every Units_Devices query here compares with Refurbished: 1 when the run is
// limited to the second audit, otherwise 0.
int ZlcExportColumns::audit() const
{
    return m_run.secondAuditOnly ? 1 : 0;
}

QString ZlcExportColumns::clientKindOfUnit(uint nUnitId) const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    QString sHwId;
    QString sProductType;
    if (query.exec(QStringLiteral("SELECT HwID, ProductType FROM Units WHERE UnitID = %1").arg(nUnitId))) {
        while (query.next()) {
            sHwId = query.value(0).toString();
            sProductType = query.value(1).toString();
            // The export's own rule: a unit without HwID is a detached device.
            if (sHwId.isEmpty())
                return kDetachedKind;
        }
    }
    // No such unit reads as a PC, as moduleForUnit gives for empty texts.
    return ObsCodes::moduleForUnit(sHwId, sProductType);
}

// Returns 0 when the query fails or finds no unit; codeOwner passes that on to lotOwner like any
// other lot number.
uint ZlcExportColumns::lotOfUnit(uint nUnitId) const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (query.exec(QStringLiteral("SELECT LotID FROM Units Where UnitID = %1").arg(nUnitId)) && query.next())
        return query.value(0).toUInt();
    return 0;
}

QString ZlcExportColumns::lotOwner(uint nLotId)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (query.exec(QStringLiteral("SELECT Owner FROM Lots Where LotID = %1").arg(nLotId)) && query.next())
        return query.value(0).toString();
    return QString();
}

QString ZlcExportColumns::testQueryFor(uint nUnitId, const ZlcExportItem &item) const
{
    const QString sCondition = testConditions().value(item.name());
    // An unknown name must stop here: without a condition the statement would end in a bare AND.
    if (sCondition.isEmpty())
        return QString();
    // The condition has to stay the last part, because an ORDER BY inside it may not be followed
    // by further conditions.
    return QStringLiteral("SELECT Type, Data FROM Units_Devices WHERE UnitID = %1 AND Refurbished = %2 AND "
                          "(Type = 6 OR Type = 7 OR Type = 9) AND %3")
        .arg(nUnitId)
        .arg(audit())
        .arg(sCondition);
}

// Type 9 rows hold their data as Base64, the other types as hexadecimal digits. Tests and erasures
// both decode through here, so a new type with another text form belongs in this choice.
QByteArray ZlcExportColumns::storedBytes(int nType, const QByteArray &text)
{
    return nType == 9 ? QByteArray::fromBase64(text) : QByteArray::fromHex(text);
}

// Finds out whether the unit is mobile, drops columns meant for the other sort of product, then
// decodes each matching row. Except for units with several disks the last row's value is the
// result; no rows give an empty text.
QString ZlcExportColumns::testColumnValue(uint nUnitId, const ZlcExportItem &item) const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    QString sProductType;
    if (query.exec(QStringLiteral("SELECT ProductType FROM Units WHERE UnitID = %1").arg(nUnitId))) {
        while (query.next())
            sProductType = query.value(0).toString();
    }
    const bool bMobile = isMobileProduct(sProductType);
    const QString sName = item.name();
    // Mobile units fill only MT columns. The other test is for a leading T alone, which an MT name
    // fails, so on a laptop MTBattery stays empty while TBattery is read.
    if (bMobile ? !sName.startsWith(QLatin1String("MT")) : !sName.startsWith(QLatin1Char('T')))
        return QString();

    // Stays 0 for every column but TStorage, because the name check comes first in the condition.
    // That is what keeps the other columns on the single-value result at the end.
    int nStorageCount = 0;
    if (sName == QLatin1String("TStorage")
        && query.exec(QStringLiteral("SELECT COUNT(*) FROM Units_Devices WHERE UnitID = %1 AND Category = "
                                     "'STORAGE' AND Refurbished = %2")
                          .arg(nUnitId)
                          .arg(audit()))
        && query.next())
        nStorageCount = query.value(0).toInt();

    // The query object is used again from here on, so whatever is needed from the product type and
    // the count has been copied out before.
    const QString sStatement = testQueryFor(nUnitId, item);
    if (sStatement.isEmpty() || !query.exec(sStatement))
        return QString();
    QString sValue;
    QString sDisks;
    for (int k = 0; query.next(); ++k) {
        const int nType = query.value(0).toInt();
        sValue = decodeTestResult(nType, storedBytes(nType, query.value(1).toByteArray()), bMobile, k);
        // Disks are numbered from 1 in the order of the rows, while the decoder gets the row
        // number from 0. Two rows give "DISK 1: a DISK 2: b " with a closing space.
        sDisks += QStringLiteral("DISK %1: %2 ").arg(k + 1).arg(sValue);
    }
    // The count covers storage rows of any Type, whereas the loop sees only types 6, 7 and 9. A
    // unit with two storage rows of which one is readable therefore still gets the "DISK 1: "
    // form.
    return nStorageCount >= 2 ? sDisks : sValue;
}

// Unwraps, decrypts and decodes one row, then puts the tester's remarks in brackets after the
// result. The result "Failed" with the comment "left\nside" becomes "Failed (left side)"; without
// remarks the result stands alone.
QString ZlcExportColumns::decodeTestResult(int nType, const QByteArray &data, bool bMobile, int nRow) const
{
    // The type decides both how the wrapper is removed and how the plain bytes are read, so the
    // same nType must go to both calls.
    const QByteArray part = unwrapTestData(nType, data);
    if (part.isEmpty())
        return QString();
    const QByteArray plain = BlowfishCipher(ZlcGlobal::instance()->cipherKey()).decrypt(part);
    const ZlcTestInfo info = decodeTestData(nType, plain, bMobile, nRow);
    QString sRemarks = info.comments;
    sRemarks.replace(QLatin1Char('\n'), QLatin1Char(' '));
    sRemarks = sRemarks.simplified();
    return sRemarks.isEmpty() ? info.result : QStringLiteral("%1 (%2)").arg(info.result, sRemarks);
}

// ErsETime12 gives 12 from its last two characters. For ErsETime3 these are "e3", which is no
// number, so the last character alone gives 3.
int ZlcExportColumns::storageNumberOf(const QString &sName)
{
    bool bOk = false;
    const int nTwo = sName.size() >= 2 ? sName.right(2).toUInt(&bOk) : 0;
    if (bOk)
        return nTwo;
    const int nOne = sName.right(1).toUInt(&bOk);
    return bOk ? nOne : 0;
}

// The name carries two facts: its ending says which disk, its beginning which text. The cache does
// not record the unit it belongs to, so the caller must pass fresh entries for each unit or the
// former unit's texts would be returned.
QString ZlcExportColumns::erasureColumnValue(uint nUnitId, const ZlcExportItem &item, ErasureCache &cache) const
{
    const int n = storageNumberOf(item.name());
    // The caller sets the highest disk number through the size of the cache; 0, for a name without
    // a number, is refused here too. The check must come before the index n - 1 is used.
    if (n < 1 || n > cache.size())
        return QString();
    ErasureCacheEntry &entry = cache[n - 1];
    if (!entry.loaded) {
        loadErasureInfo(nUnitId, cache, n - 1);
        // Set whether or not anything was found, so a disk without readable data is not queried
        // again by the next column of the same unit.
        entry.loaded = true;
    }
    const QString sName = item.name();
    const QPair<const char *, const QString *> prefixes[] = {
        {"ErsStorageType", &entry.kind},  {"ErsStorageSize", &entry.size},     {"ErsStorageModel", &entry.model},
        {"ErsStorageSerial", &entry.serial}, {"ErsEMethod", &entry.method},    {"ErsEResult", &entry.result},
        {"ErsETime", &entry.time},        {"ErsEUser", &entry.user},           {"ErsEID", &entry.id},
    };
    // Comparing only the beginning leaves the disk number out: ErsEUser2 matches ErsEUser and
    // takes the user of the entry chosen above. A new prefix must not be the beginning of another
    // one, since the first match wins.
    for (const auto &prefix : prefixes) {
        if (sName.startsWith(QLatin1String(prefix.first)))
            return *prefix.second;
    }
    return QString();
}

// Fills the entry at nIndex, which is also the Didx of the storage row: column number 1 reads Didx
// 0. On a failed query or empty data the entry keeps its empty texts. It does not set the loaded
// mark; erasureColumnValue does.
void ZlcExportColumns::loadErasureInfo(uint nUnitId, ErasureCache &cache, int nIndex) const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("select Type, Data from Units_Devices where UnitID = %1 and Category = "
                                   "'STORAGE' and Didx = %2 and Refurbished = %3")
                        .arg(nUnitId)
                        .arg(nIndex)
                        .arg(audit())))
        return;
    int nType = 0;
    QByteArray text;
    // When several rows match, the last one read is used, with its type and text taken together.
    while (query.next()) {
        nType = query.value(0).toInt();
        text = query.value(1).toByteArray();
    }
    const QByteArray part = unwrapErasureData(nType, storedBytes(nType, text));
    if (part.isEmpty())
        return;
    const QByteArray plain = BlowfishCipher(ZlcGlobal::instance()->cipherKey()).decrypt(part);
    const ZlcErasureInfo info = decodeErasureData(nType, plain);
    ErasureCacheEntry &entry = cache[nIndex];
    entry.kind = info.kind;
    entry.model = info.model;
    entry.serial = info.serial;
    entry.size = info.size;
    entry.result = info.result;
    entry.method = info.method;
    entry.time = info.time;
    entry.user = info.user;
    entry.id = info.uid;
}

// Settles whose code definitions apply, taking the given owner or, if that is empty, the owner of
// the unit's lot, and loads them once into the registry. Both callers run this before they read
// m_run.errorCodes; keep that order, as the lookup needs the owner's codes loaded.
QString ZlcExportColumns::codeOwner(const QSqlRecord &record, const QString &sOwner) const
{
    QString sCodeOwner = sOwner;
    if (sCodeOwner.isEmpty())
        sCodeOwner = lotOwner(lotOfUnit(record.value(QStringLiteral("UnitID")).toUInt()));
    ZlxErrorCodes *pCodes = m_run.errorCodesRegistry();
    if (!pCodes->isLoaded(sCodeOwner))
        pCodes->load(sCodeOwner);
    return sCodeOwner;
}

// A transform that mentions "2nd audit" reads RObservCodes, any other ObservCodes. The split keeps
// empty parts, so an empty field gives one empty code and two spaces in a row give an empty code
// between them.
QStringList ZlcExportColumns::codesOf(const QSqlRecord &record, const ZlcExportItem &item)
{
    const bool bSecond = item.transform().contains(QLatin1String("2nd audit"));
    const QString sCodes = record.value(bSecond ? QStringLiteral("RObservCodes") : QStringLiteral("ObservCodes")).toString();
    return sCodes.split(QLatin1Char(' '));
}

// Replaces each code by its text or value from the registry and joins the results with spaces in
// the order of the codes. A code found under neither kind still adds an empty part, so its
// separator remains.
QString ZlcExportColumns::expandedCodes(const QSqlRecord &record, const ZlcExportItem &item,
                                        const QString &sOwner) const
{
    const QString sTransform = item.transform();
    const QStringList codes = codesOf(record, item);
    // Joining the split parts with the same separator gives back the field exactly as the query
    // delivered it.
    if (sTransform.isEmpty())
        return codes.join(QLatin1Char(' '));
    const QString sCodeOwner = codeOwner(record, sOwner);
    const QString sKind = clientKindOfUnit(record.value(QStringLiteral("UnitID")).toUInt());
    const ZlxErrorCodes *pCodes = m_run.errorCodes;
    const bool bValue = sTransform.startsWith(QLatin1String("Value"));
    // The column number is the start of the transform: "3 x" gives 3 and "12 x" gives 12. A
    // transform that begins with Value reads as 0 here, which does not matter because that branch
    // does not use the number.
    const int nColumn = sTransform.left(2).trimmed().toInt();
    QStringList texts;
    for (const QString &sCode : codes) {
        QString sText = bValue ? pCodes->value(sKind, sCode, sCodeOwner)
                               : pCodes->translate(sKind, sCode, nColumn, sCodeOwner);
        // Codes not defined for the unit's own kind are looked up once more among those of
        // detached devices.
        if (sText.isEmpty())
            sText = bValue ? pCodes->value(kDetachedKind, sCode, sCodeOwner)
                           : pCodes->translate(kDetachedKind, sCode, nColumn, sCodeOwner);
        texts.append(sText);
    }
    return texts.join(QLatin1Char(' '));
}

// Adds up the registry values of the row's codes; a transform without "Values total" gives 0.
double ZlcExportColumns::valuesTotal(const QSqlRecord &record, const ZlcExportItem &item, const QString &sOwner) const
{
    if (!item.transform().contains(QLatin1String("Values total")))
        return 0.0;
    const QString sCodeOwner = codeOwner(record, sOwner);
    const QString sKind = clientKindOfUnit(record.value(QStringLiteral("UnitID")).toUInt());
    double total = 0.0;
    for (const QString &sCode : codesOf(record, item)) {
        // Here the kind is chosen by the code's beginning and there is no second lookup, unlike in
        // expandedCodes. Both choices are existing strings, so the reference copies nothing.
        const QString &sCodeKind = sCode.startsWith(QLatin1String("GEN")) ? kDetachedKind : sKind;
        total += exportNumberValue(m_run.errorCodes->value(sCodeKind, sCode, sCodeOwner));
    }
    return total;
}

// Removes characters below 0x20, tabs and line breaks included, without putting a space in their
// place: "A\tB" becomes "AB".
QString ZlcExportColumns::stripControlCharacters(const QString &sText)
{
    const auto isControl = [](QChar c) { return c.unicode() < 0x20; };
    const QChar *pBegin = sText.constData();
    const QChar *pEnd = pBegin + sText.size();
    const QChar *pFirst = std::find_if(pBegin, pEnd, isControl);
    // Text without such characters is returned as it is, sharing its data, so the usual case
    // builds no new string.
    if (pFirst == pEnd)
        return sText;
    QString sStripped;
    // At least one character has been found and will be dropped, so one less than the old length
    // is enough.
    sStripped.reserve(sText.size() - 1);
    sStripped.append(pBegin, int(pFirst - pBegin));
    for (const QChar *p = pFirst + 1; p != pEnd; ++p) {
        if (!isControl(*p))
            sStripped.append(*p);
    }
    return sStripped;
}
