#pragma once

#include <QByteArray>
#include <QPixmap>

// The picture in a stored picture file's bytes, whatever format the bytes are
// in (the loader recognises it from the content). Empty or undecodable bytes
// give a null pixmap, and so do bytes whose header claims more pixels than
// the bound: the pictures come from the database, which anyone who can write
// a row fills.
QPixmap pixmapFromData(const QByteArray &baData);
