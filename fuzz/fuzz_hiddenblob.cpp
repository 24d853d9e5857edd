// A hidden blob as the settings and the device rows store it, read with
// every count the program uses and with none (a stream kept whole).

#include "fuzztarget.h"

#include "bounded/boundedinflater.h"
#include "net/hiddenblob.h"
#include "secrets/zlcsecrets.h"

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    const QByteArray blob = FuzzTarget::bytes(pData, nSize);
    const struct {
        int count;
        int cap;
    } uses[] = {
        {0, InflateCap::kSettingsBlob},
        {ZlcSecrets::kBlobCount, InflateCap::kSettingsBlob},
        {ZlcSecrets::kDeviceBlobCount, InflateCap::kDeviceData},
    };
    for (const auto &use : uses) {
        if (unpackHiddenBlob(blob, use.count, use.cap).size() > use.cap)
            abort();
    }
    return 0;
}
