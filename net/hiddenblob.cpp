/*
 * Cuts the first bytes off a compressed stream and later puts table bytes in their place, with the
 * count that was cut also choosing the position in the table.
 */
#include "net/hiddenblob.h"

#include "bounded/boundedinflater.h"
#include "secrets/zlcsecrets.h"

namespace {

// Table bytes [from, from + length).
QByteArray tableBytes(int from, int length)
{
    return QByteArray(reinterpret_cast<const char *>(ZlcSecrets::kHiddenHeaderTable) + from, length);
}

} // namespace

QByteArray packHiddenBlob(const QByteArray &data, int n)
{
    return qCompress(data).mid(n).toHex();
}

QByteArray unpackHiddenBlob(const QByteArray &blob, int n, int nCap)
{
    if (blob.isEmpty() || n < 0)
        return QByteArray();
    // A count whose bytes would run past the table cannot be rebuilt.
    const int from = n * ZlcSecrets::kHiddenHeaderStep;
    if (from + n > ZlcSecrets::kHiddenHeaderSize)
        return QByteArray();
    return boundedUncompress(tableBytes(from, n) + blob, nCap);
}

QByteArray hiddenHeaderBytes(int n)
{
    const int from = n * ZlcSecrets::kHiddenHeaderStep;
    // The slice runs to the end of the table whatever n is, so only its start needs checking, not
    // start plus n.
    if (n < 0 || from >= ZlcSecrets::kHiddenHeaderSize)
        return QByteArray();
    return tableBytes(from, ZlcSecrets::kHiddenHeaderSize - from);
}
