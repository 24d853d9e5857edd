// The binary erasure record and the tagged payload, read from hostile bytes
// and written back as their readers left them.

#include "fuzztarget.h"

#include "devices/zlcerasurerecord.h"
#include "devices/zlctaggedrecord.h"

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    const QByteArray bytes = FuzzTarget::bytes(pData, nSize);
    const ZlcErasureRecord erasure = ZlcErasureRecord::read(bytes);
    erasure.write();
    ZlcErasureRecord::text(erasure.serial);
    const ZlcTaggedRecord tagged = ZlcTaggedRecord::read(bytes);
    tagged.write();
    return 0;
}
