// Pictures from outside, the way each reaches the shared decode: the first
// byte picks the bytes themselves, the stored form of the database (hex of
// a packed file), or a file on disk. Whatever decodes stays within the
// pixel bound; nothing else may come out.

#include "fuzztarget.h"

#include "core/storedpicture.h"
#include "bounded/boundedimage.h"

FUZZ_TARGET_APPLICATION

namespace {

void checkBound(const QSize &size)
{
    if (qint64(size.width()) * size.height() > PictureBound::kMaxPixels)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    const QByteArray file = FuzzTarget::bytes(pData + 1, nSize - 1);
    switch (pData[0] % 3) {
    case 0:
        checkBound(boundedImage(file).size());
        checkBound(boundedPixmap(file).size());
        break;
    case 1:
        checkBound(boundedPixmap(unpackStoredPicture(file)).size());
        break;
    default:
        checkBound(boundedImageFile(FuzzTarget::inputFile(pData + 1, nSize - 1, ".img")).size());
        break;
    }
    return 0;
}
