#pragma once

// The one binary record format of the program: stored blobs and every packet
// of the server link are fields packed one after the other and taken back in
// the same order. Integers and length prefixes are big-endian; no tags, no
// padding. Takes read from the front of a working copy and remove what they
// read; a short or empty array gives 0, false or an empty value and is left
// empty, never read beyond its end.

#include <QByteArray>
#include <QString>

// One byte: the low 8 bits of the value.
QByteArray packUInt8(int value);
QByteArray packUInt32(quint32 value);
// 16-bit length prefix; longer data is cut to 65,535 bytes so that the
// record stays readable.
QByteArray packBytes16(const QByteArray &data);
QByteArray packBytes32(const QByteArray &data);
// Latin-1, one byte per character ("?" for what Latin-1 cannot hold), at
// most 65,535 characters.
QByteArray packString16(const QString &text);
// UTF-8; the length counts bytes, not characters.
QByteArray packString32(const QString &text);

// True when the byte is non-zero.
bool takeBool(QByteArray &record);
quint32 takeUInt32(QByteArray &record);
QByteArray takeBytes16(QByteArray &record);
// A length of 2^31 or more gives an empty value and consumes only the prefix.
QByteArray takeBytes32(QByteArray &record);
// Texts end at their first NUL; the whole field is consumed all the same.
QString takeString16(QByteArray &record);
QString takeString32(QByteArray &record);
