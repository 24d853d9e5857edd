/*
 * Converts Data between column text and payload bytes; both directions choose the encoding by the
 * same Type test.
 */
#include "devices/zlcdevicecodes.h"

namespace ZlcDeviceCodes {

QByteArray payloadFromText(int nType, const QByteArray &text)
{
    return nType == kTypeEnvelope ? QByteArray::fromBase64(text) : QByteArray::fromHex(text);
}

QByteArray textFromPayload(int nType, const QByteArray &payload)
{
    return nType == kTypeEnvelope ? payload.toBase64() : payload.toHex();
}

} // namespace ZlcDeviceCodes
