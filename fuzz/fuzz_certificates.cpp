// A device's JSON envelope as the certificate builder and the report
// sources read it once deciphered: the input is the envelope's JSON, so that
// every input reaches the parser instead of failing the cipher.

#include "fuzztarget.h"

#include "devices/zlccertificatebuilder.h"
#include "devices/zlcdevicecodes.h"
#include "net/blowfishcipher.h"
#include "report/program/zlbsourcehelpers.h"

FUZZ_TARGET_APPLICATION

namespace {

const QByteArray kKey = QByteArrayLiteral("fuzz-certificate-key");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    using namespace ZlcDeviceCodes;
    const QByteArray cipherText = BlowfishCipher(kKey).encrypt(FuzzTarget::bytes(pData, nSize));

    ZlcCertificateBuilder::Device device;
    device.type = kTypeEnvelope;
    device.payload = cipherText;
    device.serial = QStringLiteral("SN-1");
    ZlcCertificateBuilder::Signing signing;
    signing.erasedCode = 5;
    signing.localTime = QStringLiteral("2024-01-02 03:04:05");
    ZlcCertificateBuilder(kKey).build(device, signing);

    for (int part = 1; part <= kPartBoth; ++part)
        envelopePart(kKey, cipherText, part, kKeyWipe);
    return 0;
}
