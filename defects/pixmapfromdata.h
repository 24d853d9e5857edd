#pragma once

#include <QByteArray>
#include <QPixmap>

// The picture in a picture file's bytes, whatever format the bytes are in
// (the loader recognises it from the content). Empty or undecodable bytes
// give a null pixmap.
QPixmap pixmapFromData(const QByteArray &baData);
