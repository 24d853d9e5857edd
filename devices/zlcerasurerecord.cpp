/*
 * Converts an erasure record between its stored bytes and its fields. read() and write() walk the
 * same field order and ask the same version predicates, so a change to one needs the same change
 * in the other, or the fields behind it shift.
 */
#include "devices/zlcerasurerecord.h"

#include "net/fieldcodec.h"

namespace {

QByteArray takeField(QByteArray &bytes, bool bLong)
{
    return bLong ? takeBytes32(bytes) : takeBytes16(bytes);
}

QByteArray packField(const QByteArray &field, bool bLong)
{
    return bLong ? packBytes32(field) : packBytes16(field);
}

} // namespace

ZlcErasureRecord ZlcErasureRecord::read(QByteArray bytes)
{
    ZlcErasureRecord record;
    record.version = takeUInt32(bytes);
    record.result = takeUInt32(bytes);
    record.thirdCode = takeUInt32(bytes);
    // Version 1 or 3 takes a u32 here and version 2 a u16-length text; with version 0 or 4 nothing
    // is taken and passes comes straight after thirdCode.
    if (hasMethodCode(record.version))
        record.methodCode = takeUInt32(bytes);
    else if (hasMethodText(record.version))
        record.methodText = takeBytes16(bytes);
    record.passes = takeUInt32(bytes);
    record.kind = takeUInt32(bytes);
    const bool bLong = hasLongStrings(record.version);
    record.time = takeField(bytes, bLong);
    record.model = takeField(bytes, bLong);
    record.serial = takeField(bytes, bLong);
    record.hostSerial = takeField(bytes, bLong);
    record.size = takeField(bytes, bLong);
    record.user = takeField(bytes, bLong);
    return record;
}

QByteArray ZlcErasureRecord::write() const
{
    QByteArray bytes = packUInt32(version) + packUInt32(result) + packUInt32(thirdCode);
    if (hasMethodCode(version))
        bytes += packUInt32(methodCode);
    else if (hasMethodText(version))
        bytes += packBytes16(methodText);
    bytes += packUInt32(passes) + packUInt32(kind);
    const bool bLong = hasLongStrings(version);
    for (const QByteArray *field : {&time, &model, &serial, &hostSerial, &size, &user})
        bytes += packField(*field, bLong);
    return bytes;
}

QString ZlcErasureRecord::text(const QByteArray &field)
{
    const int nul = field.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? field : field.left(nul));
}

QByteArray ZlcErasureRecord::fieldBytes(const QString &text, quint32 version)
{
    // The cut to 65535 characters keeps the Latin-1 form, one byte per character, within a u16
    // length; the u32 layout needs no cut.
    return hasLongStrings(version) ? text.toUtf8() : text.left(0xFFFF).toLatin1();
}
