// A device row's Type and Data through the readers of the exports and the
// certificates: the first byte picks the Type, the second the test table;
// the rest is read both as a stored payload and as deciphered data.

#include "fuzztarget.h"

#include "devices/zlcdevicedecoders.h"

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    if (nSize < 2)
        return 0;
    const int nType = pData[0] % 10;
    const bool bMobile = pData[1] & 1;
    const int nDeviceIndex = (pData[1] >> 1) % 8;
    const QByteArray payload = FuzzTarget::bytes(pData + 2, nSize - 2);

    unpackDeviceBlob(payload);
    decodeErasureData(nType, unwrapErasureData(nType, payload));
    decodeTestData(nType, unwrapTestData(nType, payload), bMobile, nDeviceIndex);
    decodeErasureData(nType, payload);
    decodeTestData(nType, payload, bMobile, nDeviceIndex);
    return 0;
}
