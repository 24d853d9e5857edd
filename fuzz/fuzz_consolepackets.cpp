// The server console's readers of the server's status and function
// packets, over hostile payloads: the first byte's low bit chooses which
// reader gets the rest. A payload either reads whole or leaves the record
// untouched; the states fit a status line, and the picture (within the
// pixel bound) and the boot flags come out of whatever was read.

#include "fuzztarget.h"

#include "bounded/boundedimage.h"
#include "bounded/servertext.h"
#include "server/zlbconsolemessages.h"

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    const QByteArray payload = FuzzTarget::bytes(pData + 1, nSize - 1);
    if (pData[0] & 1) {
        ZlbConsoleMessages::Ufunc packet;
        packet.imageId = 7;
        if (!ZlbConsoleMessages::readUfunc(payload, packet) && packet.imageId != 7)
            abort();
        return 0;
    }
    ZlbConsoleMessages::Ustat packet;
    packet.clientKind = 99;
    if (!ZlbConsoleMessages::readUstat(payload, packet)) {
        if (packet.clientKind != 99)
            abort();
        return 0;
    }
    if ((packet.subCode == 1 || packet.subCode == 3) && packet.states.size() != 4)
        abort();
    if (packet.bootBlock.size() >= payload.size() && !packet.bootBlock.isEmpty())
        abort();
    for (const QString &state : packet.states) {
        if (state.size() > ServerTextBound::kStatusLine)
            abort();
    }
    const QPixmap picture = ZlbConsoleMessages::remoteSupportPicture(packet.picture);
    if (qint64(picture.width()) * picture.height() > PictureBound::kMaxPixels)
        abort();
    if (ZlbConsoleMessages::bootFlags(packet.bootBlock).size() != ZlbConsoleMessages::kBootFlagCount)
        abort();
    return 0;
}
