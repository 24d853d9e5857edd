// A lot's Params column, read as the lot dialog reads it (format field, then
// the document or the legacy record), and the input as a document itself.

#include "fuzztarget.h"

#include "lots/lotparams.h"

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    const QByteArray bytes = FuzzTarget::bytes(pData, nSize);
    QJsonArray entries;
    lotParamsFromJson(bytes, entries);
    lotParamValue(entries, QStringLiteral("ChkTest"));

    QByteArray rest;
    const quint32 nFormat = LotParams::takeFormat(QString::fromLatin1(bytes), rest);
    if (LotParams::isLegacy(nFormat)) {
        LotParams::legacyEntries(nFormat, rest);
    } else {
        QJsonArray stored;
        lotParamsFromJson(LotParams::takeDocument(rest), stored);
    }
    return 0;
}
