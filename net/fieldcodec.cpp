/*
 * Turns values into byte arrays and takes them back off the front of a record. The pack functions
 * return a fresh array for the caller to join to others; the take functions shorten the record
 * they are given, so each call starts where the last one stopped, and fields must be taken in the
 * order they were packed. Variable-length takes read their prefix through takeFixed and the value
 * through takeValue; the text takes then cut at the first NUL and decode.
 */
#include "net/fieldcodec.h"

#include <QtEndian>

namespace {

constexpr int kMax16 = 0xFFFF;

QByteArray packLength16(int length)
{
    char bytes[2];
    qToBigEndian<quint16>(quint16(length), bytes);
    return QByteArray(bytes, 2);
}

// Removes and returns the fixed-size front of the record; a record shorter
// than that is emptied and gives nothing.
QByteArray takeFixed(QByteArray &record, int size)
{
    // Clearing the leftover bytes keeps a later, shorter take from reading them as a field of its
    // own.
    if (record.size() < size) {
        record.clear();
        return QByteArray();
    }
    const QByteArray front = record.left(size);
    record.remove(0, size);
    return front;
}

// A length larger than what is left yields the rest.
QByteArray takeValue(QByteArray &record, qint64 length)
{
    // With a prefix of 10 and 4 bytes left, size is 4. The length must not be negative;
    // takeBytes32 filters that out before it calls.
    const int size = int(qMin<qint64>(length, record.size()));
    const QByteArray value = record.left(size);
    record.remove(0, size);
    return value;
}

QByteArray textPart(const QByteArray &value)
{
    const int nul = value.indexOf('\0');
    return nul < 0 ? value : value.left(nul);
}

} // namespace

QByteArray packUInt8(int value)
{
    return QByteArray(1, char(value & 0xFF));
}

QByteArray packUInt32(quint32 value)
{
    char bytes[4];
    qToBigEndian<quint32>(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray packBytes16(const QByteArray &data)
{
    // The cut comes before the prefix is written so that both agree: 70,000 bytes would otherwise
    // be announced as 4,464, and the rest would be read as the following fields.
    const QByteArray kept = data.left(kMax16);
    return packLength16(kept.size()) + kept;
}

QByteArray packBytes32(const QByteArray &data)
{
    return packUInt32(quint32(data.size())) + data;
}

QByteArray packString16(const QString &text)
{
    const QByteArray latin1 = text.left(kMax16).toLatin1();
    return packLength16(latin1.size()) + latin1;
}

QByteArray packString32(const QString &text)
{
    return packBytes32(text.toUtf8());
}

bool takeBool(QByteArray &record)
{
    const QByteArray front = takeFixed(record, 1);
    return !front.isEmpty() && front.at(0) != '\0';
}

quint32 takeUInt32(QByteArray &record)
{
    const QByteArray front = takeFixed(record, 4);
    // A result of 0 can be a stored 0 or a record that ran out; the caller cannot tell which.
    return front.isEmpty() ? 0 : qFromBigEndian<quint32>(front.constData());
}

QByteArray takeBytes16(QByteArray &record)
{
    const QByteArray front = takeFixed(record, 2);
    if (front.isEmpty())
        return QByteArray();
    return takeValue(record, qFromBigEndian<quint16>(front.constData()));
}

QByteArray takeBytes32(QByteArray &record)
{
    const QByteArray front = takeFixed(record, 4);
    if (front.isEmpty())
        return QByteArray();
    // Stations read this length as a signed number; a "negative" one is
    // an empty field, with only the prefix consumed.
    const qint32 length = qFromBigEndian<qint32>(front.constData());
    if (length < 0)
        return QByteArray();
    return takeValue(record, length);
}

QString takeString16(QByteArray &record)
{
    return QString::fromLatin1(textPart(takeBytes16(record)));
}

QString takeString32(QByteArray &record)
{
    return QString::fromUtf8(textPart(takeBytes32(record)));
}
