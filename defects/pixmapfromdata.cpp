/*
 * Turns picture bytes into a pixmap by handing them to boundedPixmap.
 */
#include "defects/pixmapfromdata.h"

#include "bounded/boundedimage.h"

QPixmap pixmapFromData(const QByteArray &baData)
{
    return boundedPixmap(baData);
}
