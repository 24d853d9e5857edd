// The field codec's takes over a hostile record. The first byte says how
// many of the following bytes choose the takes, which then run in turn until
// the record is used up. A take may only ever shorten the record.

#include "fuzztarget.h"

#include "net/fieldcodec.h"

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    const size_t nOps = std::min<size_t>(pData[0] % 16 + 1, nSize - 1);
    const uint8_t *pOps = pData + 1;
    QByteArray record = FuzzTarget::bytes(pData + 1 + nOps, nSize - 1 - nOps);
    if (nOps == 0)
        return 0;
    for (size_t nStep = 0; !record.isEmpty() && nStep < 4096; ++nStep) {
        const int nBefore = record.size();
        switch (pOps[nStep % nOps] % 6) {
        case 0:
            takeBool(record);
            break;
        case 1:
            takeUInt32(record);
            break;
        case 2:
            takeBytes16(record);
            break;
        case 3:
            takeBytes32(record);
            break;
        case 4:
            takeString16(record);
            break;
        default:
            takeString32(record);
            break;
        }
        if (record.size() > nBefore)
            abort();
    }
    return 0;
}
