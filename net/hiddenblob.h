#pragma once

// Blobs stored without a recognisable compression header: the qCompress
// stream loses its first n bytes when packed and gets them back from the
// built-in hidden-header table (platform/zlcsecrets.h) when unpacked. The
// rebuilt bytes need not equal the dropped ones; the size bytes are only a
// first buffer size for qUncompress. Packing and unpacking one kind of blob
// always use the same count.

#include <QByteArray>

// Lower-case hexadecimal text of qCompress(data) without its first n bytes.
QByteArray packHiddenBlob(const QByteArray &data, int n);
// The raw bytes of a packed blob (callers decode the hexadecimal text);
// empty when the data do not uncompress.
QByteArray unpackHiddenBlob(const QByteArray &blob, int n);
// The hidden-header table from position n * step to its end; the server
// link builds its channel keys on it.
QByteArray hiddenHeaderBytes(int n);
