// A lot exchange file as the import reads it: the archive, its document's
// checks, and every value of the lot, its units, devices and pictures taken
// as the import binds them.

#include "fuzztarget.h"

#include "lots/zlclotexchangefile.h"

#include <QJsonArray>

FUZZ_TARGET_APPLICATION

namespace {

void bindAll(const QJsonObject &object, const QVector<ZlcLotExchangeFile::Column> &columns)
{
    for (const ZlcLotExchangeFile::Column &column : columns)
        ZlcLotExchangeFile::bindValue(object, column);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    const QString sPath = FuzzTarget::inputFile(pData, nSize, ".bsdx");
    for (const bool bDoubleAuditing : {false, true}) {
        QJsonObject root;
        if (ZlcLotExchangeFile::read(sPath, bDoubleAuditing, root) != ZlcLotExchangeFile::Read)
            continue;
        const QJsonObject lot = root.value(QStringLiteral("Lot")).toObject();
        bindAll(lot, ZlcLotExchangeFile::lotColumns());
        for (const QJsonValue &unitValue : lot.value(QStringLiteral("Units")).toArray()) {
            const QJsonObject unit = unitValue.toObject();
            bindAll(unit, ZlcLotExchangeFile::unitColumns());
            for (const QJsonValue &device : unit.value(QStringLiteral("Units_Devices")).toArray())
                bindAll(device.toObject(), ZlcLotExchangeFile::deviceColumns());
            for (const QJsonValue &picture : unit.value(QStringLiteral("Units_Pictures")).toArray())
                bindAll(picture.toObject(), ZlcLotExchangeFile::pictureColumns(bDoubleAuditing));
        }
    }
    return 0;
}
