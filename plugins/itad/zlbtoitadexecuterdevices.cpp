// What a unit's devices give the ITAD unit row (its summaries), and the
// device records converted for the ITAD database: the enciphered pieces
// are deciphered by the host, which alone holds the key.

#include "plugins/itad/zlbtoitadexecuter.h"

#include "net/fieldcodec.h"
#include "net/hiddenblob.h"
#include "platform/zlcsecrets.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// Record tag whose two fields carry 32-bit lengths; every other tag 16-bit.
const quint32 kWideRecordTag = 3;
const int kStorageSummaryDevices = 4;

} // namespace

// pColumn and pCategory are this file's own fixed names.
QString ZlbToITADExecuter::deviceText(const char *pColumn, const char *pCategory)
{
    QSqlQuery query(mainDb());
    query.prepare(QStringLiteral("SELECT %1 FROM Units_Devices WHERE UnitID = :UnitID AND Category = :Category "
                                 "AND Didx = 0")
                      .arg(QLatin1String(pColumn)));
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    query.bindValue(QStringLiteral(":Category"), QLatin1String(pCategory));
    if (query.exec() && query.next())
        return query.value(0).toString();
    return QString();
}

quint32 ZlbToITADExecuter::webCamCount()
{
    QSqlQuery query(mainDb());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Units_Devices WHERE UnitID = :UnitID AND Category = 'WEBCAM' "
                                 "AND Model IS NOT NULL"));
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    if (query.exec() && query.next())
        return query.value(0).toUInt();
    return 0;
}

// "256GB SSD + 1TB HDD": each drive's size and the second word of its
// description, up to the first index without a drive.
QString ZlbToITADExecuter::storageSummary()
{
    QStringList words;
    for (int didx = 0; didx < kStorageSummaryDevices; ++didx) {
        QSqlQuery query(mainDb());
        query.prepare(QStringLiteral(
            "SELECT Size, Info1 FROM Units_Devices WHERE UnitID = :UnitID AND Category = 'STORAGE' AND Didx = :Didx"));
        query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
        query.bindValue(QStringLiteral(":Didx"), didx);
        if (!query.exec())
            continue;
        QString size, info;
        while (query.next()) {
            size = query.value(0).toString();
            info = query.value(1).toString();
        }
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

quint32 ZlbToITADExecuter::batteryDuration()
{
    QSqlQuery query(mainDb());
    query.prepare(QStringLiteral(
        "SELECT Size FROM Units_Devices WHERE UnitID = :UnitID AND Category = 'BATTERY' AND Didx = 0"));
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    if (!query.exec())
        return 0;
    while (query.next()) {
        QString value = query.value(0).toString().trimmed();
        if (value.endsWith(QLatin1Char('%'))) {
            value.chop(1);
            value = value.trimmed();
        }
        if (!value.isEmpty())
            return value.toUInt();
    }
    return 0;
}

QByteArray ZlbToITADExecuter::convertDeviceData(quint32 nType, QByteArray baData)
{
    switch (nType) {
    case 5:
    case 6:
        return convertHiddenBlob(baData);
    case 7:
        return convertRecord(baData).toHex();
    case 9:
        return decipher(baData).toBase64();
    default:
        return QByteArray();
    }
}

// The packed text of the deciphered content; empty when the blob does not
// unpack or the host cannot decipher it.
QByteArray ZlbToITADExecuter::convertHiddenBlob(const QByteArray &baData)
{
    const QByteArray content = unpackHiddenBlob(baData, ZlcSecrets::kDeviceBlobCount, InflateCap::kDeviceData);
    if (content.isEmpty())
        return QByteArray();
    const QByteArray plain = decipher(content);
    if (plain.isEmpty())
        return QByteArray();
    return packHiddenBlob(plain, ZlcSecrets::kDeviceBlobCount);
}

// A field that cannot be converted stays in the record as an empty field
// with its length prefix, so that the record keeps its framing.
QByteArray ZlbToITADExecuter::convertRecord(QByteArray baData)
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

QByteArray ZlbToITADExecuter::decipher(const QByteArray &baData)
{
    if (baData.isEmpty() || canceled())
        return QByteArray();
    m_baRequest = baData;
    m_baAnswer.clear();
    if (!waitForBAData())
        return QByteArray();
    return m_baAnswer;
}
