#include "plugins/itad/zlbtoitaddevicedata.h"

#include "plugins/itad/zlbtoitadexecuter.h"

#include "net/fieldcodec.h"
#include "net/hiddenblob.h"
#include "secrets/zlcsecrets.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace {

// Record tag whose two fields carry 32-bit lengths; every other tag 16-bit.
const quint32 kWideRecordTag = 3;
const int kStorageSummaryDevices = 4;

// The rows of one kind and index, in the order a look-up of them by unit,
// category and index returned them: by Refurbished, then ID.
QVector<const QVector<QVariant> *> devicesOf(const ZlbToITADLotReader::Rows &devices, int kind, int didx)
{
    QVector<const QVector<QVariant> *> found;
    for (const QVector<QVariant> &row : devices) {
        if (row.at(ZlbToITADLotReader::DevKind).toInt() == kind
            && (didx < 0 || row.at(ZlbToITADLotReader::DevDidx).toUInt() == uint(didx)))
            found << &row;
    }
    std::stable_sort(found.begin(), found.end(), [](const QVector<QVariant> *a, const QVector<QVariant> *b) {
        return a->at(ZlbToITADLotReader::DevRefurbished).toInt() < b->at(ZlbToITADLotReader::DevRefurbished).toInt();
    });
    return found;
}

} // namespace

ZlbToITADDeviceData::ZlbToITADDeviceData(ZlbToITADExecuter &run)
    : m_run(run)
{
}

QString ZlbToITADDeviceData::deviceText(const Rows &devices, int column, int kind)
{
    const QVector<const QVector<QVariant> *> found = devicesOf(devices, kind, 0);
    return found.isEmpty() ? QString() : found.first()->at(column).toString();
}

quint32 ZlbToITADDeviceData::webCamCount(const Rows &devices)
{
    quint32 count = 0;
    for (const QVector<QVariant> *row : devicesOf(devices, ZlbToITADLotReader::KindWebcam, -1))
        count += row->at(ZlbToITADLotReader::DevModel).isNull() ? 0 : 1;
    return count;
}

// "256GB SSD + 1TB HDD": each drive's size and the second word of its
// description, up to the first index without a drive; of several drives at
// one index the last counts.
QString ZlbToITADDeviceData::storageSummary(const Rows &devices)
{
    QStringList words;
    for (int didx = 0; didx < kStorageSummaryDevices; ++didx) {
        const QVector<const QVector<QVariant> *> found = devicesOf(devices, ZlbToITADLotReader::KindStorage, didx);
        const QString size = found.isEmpty() ? QString() : found.last()->at(ZlbToITADLotReader::DevSize).toString();
        const QString info = found.isEmpty() ? QString() : found.last()->at(ZlbToITADLotReader::DevInfo1).toString();
        if (size.isEmpty())
            break;
        if (didx > 0)
            words << QStringLiteral("+");
        words << size;
        const QStringList parts = info.split(QLatin1Char(' '), Qt::KeepEmptyParts);
        if (parts.size() > 1)
            words << parts.at(1);
    }
    return words.join(QLatin1Char(' '));
}

quint32 ZlbToITADDeviceData::batteryDuration(const Rows &devices)
{
    for (const QVector<QVariant> *row : devicesOf(devices, ZlbToITADLotReader::KindBattery, 0)) {
        QString value = row->at(ZlbToITADLotReader::DevSize).toString().trimmed();
        if (value.endsWith(QLatin1Char('%'))) {
            value.chop(1);
            value = value.trimmed();
        }
        if (!value.isEmpty())
            return value.toUInt();
    }
    return 0;
}

QByteArray ZlbToITADDeviceData::convert(quint32 nType, QByteArray baData)
{
    switch (nType) {
    case 5:
    case 6:
        return convertHiddenBlob(baData);
    case 7:
        return convertRecord(baData).toHex();
    case 9:
        return m_run.decipher(baData).toBase64();
    default:
        return QByteArray();
    }
}

// The packed text of the deciphered content; empty when the blob does not
// unpack or the host cannot decipher it.
QByteArray ZlbToITADDeviceData::convertHiddenBlob(const QByteArray &baData)
{
    const QByteArray content = unpackHiddenBlob(baData, ZlcSecrets::kDeviceBlobCount, InflateCap::kDeviceData);
    if (content.isEmpty())
        return QByteArray();
    const QByteArray plain = m_run.decipher(content);
    if (plain.isEmpty())
        return QByteArray();
    return packHiddenBlob(plain, ZlcSecrets::kDeviceBlobCount);
}

// A field that cannot be converted stays in the record as an empty field
// with its length prefix, so that the record keeps its framing.
QByteArray ZlbToITADDeviceData::convertRecord(QByteArray baData)
{
    const quint32 tag = takeUInt32(baData);
    const bool wide = tag == kWideRecordTag;
    QByteArray result = packUInt32(tag);
    const QByteArray fields[] = {wide ? takeBytes32(baData) : takeBytes16(baData),
                                 wide ? takeBytes32(baData) : takeBytes16(baData)};
    for (const QByteArray &field : fields) {
        const QByteArray converted = convertHiddenBlob(QByteArray::fromHex(field));
        result += wide ? packBytes32(converted) : packBytes16(converted);
    }
    return result;
}
