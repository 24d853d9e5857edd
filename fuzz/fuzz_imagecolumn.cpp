// A picture column as an image item reads it: the first byte picks the
// format (packed picture, packed Base64 of a packed picture, SVG), the
// rest is the column's text.

#include "fuzztarget.h"

#include "report/items/pagreximagedata.h"
#include "report/items/pagreximageitem.h"

#include <QImage>
#include <QPainter>

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    PagrexImageItem item(nullptr);
    PagrexImageData *data = item.imageData();
    data->resource = PagrexDataSourceResource;
    data->format = pData[0] % 3;
    data->setValue(QString::fromLatin1(FuzzTarget::bytes(pData + 1, nSize - 1)), 0);
    item.loadImage(nullptr);
    item.toHtml();
    QImage canvas(64, 64, QImage::Format_RGB32);
    QPainter painter(&canvas);
    item.setSceneSize(QSizeF(64, 64));
    item.paint(&painter, nullptr, nullptr);
    return 0;
}
