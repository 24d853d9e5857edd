/*
 * Turns the parameters of a lot into the text of a database column and back. On the way out,
 * entries are gathered with appendLotParam, wrapped into a JSON document and packed by toColumn
 * behind a format number, as hex. On the way in, takeFormat has to come first, since its result
 * decides whether takeDocument and lotParamsFromJson or legacyEntries read the remaining bytes.
 * Both ways in end in the same kind of entry array, which lotParamValue searches.
 */
#include "lots/lotparams.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "bounded/boundedjson.h"
#include "net/fieldcodec.h"

namespace {

const char kData[] = "data";
const char kName[] = "name";
const char kEntries[] = "lotprms";
const char kVersion[] = "version";
const int kDocumentVersion = 1;

// The flags of the legacy record in stored order; null marks a flag that
// no longer means anything and is skipped.
const char *const kLegacyFlags[] = {
    "chk_EErase", "chk_ERestore", "chk_EObservs", "chk_EPicture", "chk_EPackgel",
    "chk_TCmos", "chk_TSpeakers", "chk_TUsbports", "chk_TLanport", "chk_TOptical", "chk_TLcd",
    "chk_TKeyboard", "chk_TTouchpad", "chk_TWifi", "chk_TBattery", "chk_TWebcam", "chk_TTouchscreen",
    "chk_TMicrophone", "chk_MTBluetooth", "chk_TBluetooth",
    nullptr, nullptr, nullptr, nullptr, nullptr,
    "chk_EAssettag",
    "chk_MTBattery", "chk_MTTouchscreen", "chk_MTScreencolors", "chk_MTTelephony", "chk_MTMicrophone",
    "chk_MTSpeakers", "chk_MTHeadphones", "chk_MTButtons", "chk_MTVibration", "chk_MTFrontcam",
    "chk_MTBackcam", "chk_MTFlashlight", "chk_MTProximity", "chk_MTAccelerometer", "chk_MTWifi",
};

// These texts follow the flags in the legacy record. The null entry is a text that is read and
// dropped, so cmb_DImgsession gets the sixth text, not the fifth.
const char *const kLegacyTexts[] = {
    "cmb_DUser", "cmb_DKeyboard", "cmb_DOscoa", "cmb_DWipemtd", nullptr, "cmb_DImgsession",
};

} // namespace

void appendLotParam(QJsonArray &entries, const QString &sName, const QJsonValue &value)
{
    QJsonObject entry;
    entry.insert(QLatin1String(kName), sName);
    entry.insert(QLatin1String(kData), value);
    entries.append(entry);
}

QByteArray lotParamsToJson(const QJsonArray &entries)
{
    // QJsonObject keeps its keys sorted, which is the member order the
    // stations' reader was written against.
    QJsonObject document;
    document.insert(QLatin1String(kVersion), kDocumentVersion);
    document.insert(QLatin1String(kEntries), entries);
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

bool lotParamsFromJson(const QByteArray &baDocument, QJsonArray &entries)
{
    // Emptied first, so that a refused document leaves none of the caller's earlier entries
    // behind.
    entries = QJsonArray();
    const QJsonObject document = readBoundedJson(baDocument, JsonCap::kLotParams).object();
    // A missing or non-numeric version reads as 0 and is refused like a wrong one.
    if (document.value(QLatin1String(kVersion)).toInt(0) != kDocumentVersion)
        return false;
    // A "lotprms" that is no array gives an empty list, yet the document still counts as read.
    entries = document.value(QLatin1String(kEntries)).toArray();
    return true;
}

// The first match wins when a name occurs twice. A matching entry without "data" gives an
// undefined value, not null.
QJsonValue lotParamValue(const QJsonArray &entries, const QString &sName)
{
    for (const QJsonValue &element : entries) {
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        const QJsonValue name = entry.value(QLatin1String(kName));
        if (name.isString() && name.toString() == sName)
            return entry.value(QLatin1String(kData));
    }
    return QJsonValue(QJsonValue::Null);
}

QString LotParams::toColumn(const QByteArray &baDocument)
{
    const QByteArray record = packUInt32(kFormat) + packBytes32(baDocument);
    return QString::fromLatin1(record.toHex());
}

// In a legacy record the field taken here is its first flag, chk_EErase. Its values 0 and 1 both
// lie below 2, which is how isLegacy tells the forms apart, and the number then goes to
// legacyEntries as nFirst.
quint32 LotParams::takeFormat(const QString &sColumn, QByteArray &baRest)
{
    baRest = QByteArray::fromHex(sColumn.toLatin1());
    return takeUInt32(baRest);
}

QByteArray LotParams::takeDocument(QByteArray &baRest)
{
    return takeBytes32(baRest);
}

QJsonArray LotParams::legacyEntries(quint32 nFirst, QByteArray baRest)
{
    QJsonArray entries;
    bool bFirst = true;
    for (const char *pName : kLegacyFlags) {
        // Flags without a name are taken off the record too, otherwise every later field would be
        // read from the wrong position.
        const quint32 flag = bFirst ? nFirst : takeUInt32(baRest);
        bFirst = false;
        if (pName)
            appendLotParam(entries, QLatin1String(pName), flag == 1);
    }
    for (const char *pName : kLegacyTexts) {
        const QString text = takeString16(baRest);
        if (!pName)
            continue;
        const QString name = QLatin1String(pName);
        appendLotParam(entries, name, name == QLatin1String("cmb_DWipemtd") ? legacyWipeMethod(text) : text);
    }
    return entries;
}

// The old records named the overwrite pattern; any overwrite is what the
// stations now call "Clear", everything else has no counterpart.
QString LotParams::legacyWipeMethod(const QString &sText)
{
    // For example "Random data" gives "Clear", while a text with neither word gives an empty
    // value.
    if (sText.contains(QLatin1String("zeros"), Qt::CaseInsensitive)
        || sText.contains(QLatin1String("random"), Qt::CaseInsensitive))
        return QStringLiteral("Clear");
    return QString();
}
