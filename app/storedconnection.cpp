/*
 * Turns a stored setting into an opened MySQL connection. The setting's hexadecimal text is
 * unpacked and deciphered with the blob count and key that ZlcGlobal supplies, then split into the
 * fields that the Qt connection is set up with.
 */
#include "app/storedconnection.h"

#include "core/zlcglobal.h"
#include "net/blowfishcipher.h"
#include "net/fieldcodec.h"
#include "net/hiddenblob.h"
#include "platform/zlcsettings.h"

namespace {

// Four texts with their 16-bit lengths and the 32-bit port.
const int kShortestRecord = 4 * 2 + 4;

} // namespace

QByteArray decipherHiddenBlob(const QByteArray &baHexBlob, int nBlobCount, const QByteArray &baKey)
{
    const QByteArray packed = unpackHiddenBlob(QByteArray::fromHex(baHexBlob), nBlobCount, InflateCap::kSettingsBlob);
    if (packed.isEmpty())
        return QByteArray();
    return BlowfishCipher(baKey).decrypt(packed);
}

bool readStoredConnection(const QString &sKey, const QString &sDefault, const ZlcGlobal *pGlobal,
                          StoredConnection &record)
{
    const QByteArray blob = ZlcSettings::value(sKey, sDefault).toString().toLatin1();
    QByteArray fields = decipherHiddenBlob(blob, pGlobal->blobCount(), pGlobal->cipherKey());
    // Twelve bytes, four empty texts and the port, is the least that passes. An empty result from
    // a failed decipher also stops here, before record is touched.
    if (fields.size() < kShortestRecord)
        return false;
    record.host = takeString16(fields);
    record.port = takeUInt32(fields);
    record.database = takeString16(fields);
    record.user = takeString16(fields);
    record.password = takeString16(fields);
    return true;
}

QSqlDatabase openStoredConnection(const StoredConnection &record, const QString &sName)
{
    // addDatabase replaces a connection already registered under sName, so the name must differ
    // from those still in use.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), sName);
    db.setHostName(record.host);
    db.setPort(static_cast<int>(record.port));
    db.setDatabaseName(record.database);
    db.setUserName(record.user);
    db.setPassword(record.password);
    db.open();
    return db;
}
