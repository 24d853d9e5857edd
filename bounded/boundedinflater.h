#pragma once

// The one way the program opens packed data that came from outside: the
// form qCompress writes (a 4-byte big-endian length, then a zlib stream),
// inflated under a cap on the output. The length in front is only a hint:
// it is never trusted for more than the first buffer, and the buffer never
// grows past the cap, whatever the stream really inflates to. A stream that
// passes the cap, ends early or is damaged gives nothing, never a part.

#include <QByteArray>

namespace InflateCap {
// Largest packet of the server link, the same bound as its frames.
constexpr int kLinkPacket = 64 * 1024 * 1024;
// A channel key in its stored form: a few dozen bytes.
constexpr int kChannelKey = 4 * 1024;
// A device's stored test or erasure data: drive logs included, a few MiB.
constexpr int kDeviceData = 64 * 1024 * 1024;
// A picture: one JPEG of a defect, a package or a model.
constexpr int kPicture = 32 * 1024 * 1024;
// An export format's definition XML.
constexpr int kExportDefinition = 16 * 1024 * 1024;
// A format exchange file: one stored format with its definition.
constexpr int kFormatExchange = 64 * 1024 * 1024;
// A settings blob (administration records, keys): small text records.
constexpr int kSettingsBlob = 1024 * 1024;
// The document of a lot exchange file: a whole lot with its devices' data
// and its pictures as text, read from its ZIP entry in one piece.
constexpr int kLotExchange = 512 * 1024 * 1024;
} // namespace InflateCap

// The inflated bytes of a qCompress stream, at most nCap of them. Empty,
// and *pOk false, when the stream is shorter than its length field, is not
// a complete zlib stream, or inflates to more than nCap bytes.
QByteArray boundedUncompress(const QByteArray &packed, int nCap, bool *pOk = nullptr);
