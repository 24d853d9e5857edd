// The outside eraser's record as the WipeDrive certificate reads it once
// deciphered, and its JSON report, from hostile bytes.

#include "fuzztarget.h"

#include "report/program/zlcersdatadds.h"

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    const QByteArray bytes = FuzzTarget::bytes(pData, nSize);
    ZLCErsDatadDs::Row row(ZLCErsDatadDs::ColumnCount);
    QString serial;
    QByteArray report;
    if (ZLCErsDatadDs::readPlainRecord(bytes, &serial, &report))
        ZLCErsDatadDs::readWipeDriveReport(report, serial, row);
    ZLCErsDatadDs::readWipeDriveReport(bytes, QStringLiteral("DRV-1"), row);
    return 0;
}
