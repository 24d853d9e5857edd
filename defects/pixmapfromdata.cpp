#include "defects/pixmapfromdata.h"

QPixmap pixmapFromData(const QByteArray &baData)
{
    QPixmap picture;
    picture.loadFromData(baData);
    return picture;
}
