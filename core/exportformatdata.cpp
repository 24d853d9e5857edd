/*
 * Converts between an export format's stored blobs and their definition text, head and usage kind.
 * The field helpers consume a byte array from its front, so fields must be taken in stored order
 * and each reader works on its own copy. A caller can pass the head it read back to the packer to
 * keep a row's flag, tag and kind.
 */
#include "core/exportformatdata.h"

#include <QObject>

#include "bounded/boundedinflater.h"
#include "net/fieldcodec.h"

namespace {

// The length prefix of the definition field.
constexpr int kMaxDefinitionBytes = 0xffff;

} // namespace

QString unpackExportFormatData(const QByteArray &data)
{
    QByteArray record = data;
    const quint32 packed = takeUInt32(record);
    takeString16(record); // the tag ("COMMON"); nothing depends on it
    takeUInt32(record);   // the format kind, known from the row's Type
    QByteArray definition = takeBytes16(record);
    // Any non-zero flag means compressed; the cap limits how far a stored stream may expand.
    if (packed != 0)
        definition = boundedUncompress(definition, InflateCap::kExportDefinition);
    // The text ends at the first NUL byte, if there is one; whatever follows it is dropped.
    const int end = definition.indexOf('\0');
    if (end >= 0)
        definition.truncate(end);
    return QString::fromUtf8(definition);
}

ExportFormatDataHead exportFormatDataHead(const QByteArray &data)
{
    QByteArray record = data;
    ExportFormatDataHead head;
    head.packingFlag = takeUInt32(record);
    head.tag = takeString16(record);
    head.formatKind = takeUInt32(record);
    return head;
}

bool packExportFormatData(const QString &sDefinition, QByteArray &data, const ExportFormatDataHead &head)
{
    // The size limit applies to the bytes as stored, so a text above 65,535 bytes can still fit
    // once compressed.
    const QByteArray text = sDefinition.toUtf8();
    const QByteArray definition = head.packingFlag != 0 ? qCompress(text) : text;
    // The field codec would cut the field at its limit and leave a stream
    // that no longer uncompresses.
    if (definition.size() > kMaxDefinitionBytes)
        return false;
    // Assigned only after the size check, so a refusal leaves the caller's blob untouched.
    data = packUInt32(head.packingFlag) + packString16(head.tag) + packUInt32(head.formatKind)
           + packBytes16(definition);
    return true;
}

QString exportFormatTooLargeText()
{
    return QObject::tr("The export format is too large to be stored.");
}

QByteArray packExportFormatParams(kUsageType usage)
{
    const bool bOffered = usage != kUsageType::NewUnits && int(usage) >= int(kUsageType::Lots)
                          && int(usage) <= int(kUsageType::OptionsMenu);
    const quint32 kind = bOffered ? quint32(usage) : quint32(kUsageType::Lots);
    return packUInt32(0) + packUInt32(kind) + packUInt32(0);
}

kUsageType exportFormatUsageKind(const QByteArray &params)
{
    QByteArray record = params;
    takeUInt32(record);
    // Compared while still unsigned, so a huge stored number cannot turn negative and pass; only
    // the upper end is checked.
    const quint32 kind = takeUInt32(record);
    return kind <= quint32(kUsageType::OptionsMenu) ? kUsageType(kind) : kUsageType::Lots;
}
