#pragma once

// The Type 7 payload: a tag, then the packed test part and the packed
// erasure part (each hexadecimal text, possibly empty). Tag 3 gives both
// parts u32 lengths, every other tag u16 lengths.

#include <QByteArray>
#include <QtGlobal>

struct ZlcTaggedRecord
{
    quint32 tag = 1;
    QByteArray testPart;
    QByteArray erasurePart;

    // A part cut short by the end of the data is what is left of it.
    static ZlcTaggedRecord read(QByteArray bytes);
    // The tag the record is written with: its own, or 3 when a part is too
    // long for u16 lengths (cutting it would lose the device's data).
    quint32 writtenTag() const;
    QByteArray write() const;
};
