#include "app/exportformatdata.h"

#include "net/boundedinflater.h"
#include "net/fieldcodec.h"

QString unpackExportFormatData(const QByteArray &data)
{
    QByteArray record = data;
    const quint32 packed = takeUInt32(record);
    takeString16(record); // the tag ("COMMON"); nothing depends on it
    takeUInt32(record);   // the format kind, known from the row's Type
    QByteArray definition = takeBytes16(record);
    if (packed != 0)
        definition = boundedUncompress(definition, InflateCap::kExportDefinition);
    const int end = definition.indexOf('\0');
    if (end >= 0)
        definition.truncate(end);
    return QString::fromUtf8(definition);
}
