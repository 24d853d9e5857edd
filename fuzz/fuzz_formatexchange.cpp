// A format exchange file as the import reads it.

#include "fuzztarget.h"

#include "export/zlcformatexchange.h"

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    ZlcFormatRecord record;
    ZlcFormatExchange::decodeFile(FuzzTarget::bytes(pData, nSize), record);
    return 0;
}
