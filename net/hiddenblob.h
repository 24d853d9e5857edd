#pragma once

// Blobs stored without a recognisable compression header: the qCompress
// stream loses its first n bytes when packed and gets them back from the
// built-in hidden-header table (platform/zlcsecrets.h) when unpacked. The
// rebuilt bytes need not equal the dropped ones; the size bytes are only a
// first buffer size for the inflater. Packing and unpacking one kind of blob
// always use the same count.

#include <QByteArray>

#include "bounded/boundedinflater.h"

// Lower-case hexadecimal text of qCompress(data) without its first n bytes.
QByteArray packHiddenBlob(const QByteArray &data, int n);
// The raw bytes of a packed blob (callers decode the hexadecimal text), at
// most nCap of them (an InflateCap); empty when the data do not uncompress
// or would pass the cap.
QByteArray unpackHiddenBlob(const QByteArray &blob, int n, int nCap);
// The hidden-header table from position n * step to its end; the server
// link builds its channel keys on it.
QByteArray hiddenHeaderBytes(int n);
