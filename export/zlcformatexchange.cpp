/*
 * Moves stored formats between the Clients_Formats table and .bsfe files. On export a row is read
 * into a ZlcFormatRecord, packed field by field, compressed and written as hex text. On import
 * decodeFile() undoes these steps, and the record is stored under the file's name, as a new row or
 * over the one with the same name and type. Params and Data are raw bytes in the record but hex
 * text in the table.
 */
#include "export/zlcformatexchange.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtEndian>

#include <cctype>

#include "core/exportformatdata.h"
#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "bounded/boundedinflater.h"
#include "net/fieldcodec.h"
#include "platform/zlcsettings.h"

namespace {

const char kFolderKey[] = "LastExpDir/Location";
// The version encodeFile() writes. decodeFile() also reads 0 and 1, so a changed field layout
// needs a new number and a branch of its own there.
constexpr quint32 kCurrentVersion = 3;
// Only records of this type go through m_renamer on import.
constexpr quint32 kExportType = 2;

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

QString boldName(const QString &sName)
{
    return QStringLiteral("<font><p style='font-size: 13px;font-weight:bold'>%1</p></font>").arg(sName);
}

// Takes fields from the front and refuses any the record is too short for;
// once refused, every later take fails too.
class RecordReader
{
public:
    explicit RecordReader(const QByteArray &record) : m_record(record) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_position == m_record.size(); }

    // Most significant byte first: 00 00 00 03 gives 3. A refused read gives 0, which is a
    // possible value too, so the caller has to ask ok().
    quint32 uint32()
    {
        const QByteArray bytes = take(4);
        return m_ok ? qFromBigEndian<quint32>(bytes.constData()) : 0;
    }
    QByteArray bytes16()
    {
        const QByteArray prefix = take(2);
        return m_ok ? take(qFromBigEndian<quint16>(prefix.constData())) : QByteArray();
    }
    // The size goes to take() as a 64-bit number; as an int, a prefix above 2147483647 would turn
    // negative and pass the length check.
    QByteArray bytes32()
    {
        const quint32 size = uint32();
        return m_ok ? take(qint64(size)) : QByteArray();
    }

private:
    // With 10 bytes left, take(10) succeeds and take(11) is refused without moving the position. A
    // size that passes is no larger than the record, so the casts to int lose nothing.
    QByteArray take(qint64 size)
    {
        if (!m_ok || size > m_record.size() - m_position) {
            m_ok = false;
            return QByteArray();
        }
        const QByteArray part = m_record.mid(m_position, int(size));
        m_position += int(size);
        return part;
    }

    QByteArray m_record;
    int m_position = 0;
    bool m_ok = true;
};

// Text in the older records ends at its first zero byte, whatever follows in the field; without a
// zero the whole field counts.
QString upToZero(const QByteArray &bytes, bool bUtf8)
{
    const int zero = bytes.indexOf('\0');
    const QByteArray text = zero < 0 ? bytes : bytes.left(zero);
    return bUtf8 ? QString::fromUtf8(text) : QString::fromLatin1(text);
}

// Reads what follows the version, which the caller has already put into the record. The order of
// the reads is the file layout. One check at the end is enough, because a refused take makes all
// later ones fail.
bool readOlderRecord(RecordReader &reader, ZlcFormatRecord &record)
{
    record.tag = upToZero(reader.bytes16(), false);
    record.type = reader.uint32();
    record.storedName = upToZero(reader.bytes16(), true);
    record.params = reader.bytes16();
    // Version 0 has a single 16-bit length for the data and so ends at 65535 bytes; version 1
    // joins several such chunks. There the ok() test in the loop stops a chunk count larger than
    // the record can hold at the first missing chunk.
    if (record.version == 0) {
        record.data = reader.bytes16();
    } else {
        const quint32 chunks = reader.uint32();
        record.data.clear();
        for (quint32 i = 0; i < chunks && reader.ok(); ++i)
            record.data += reader.bytes16();
    }
    return reader.ok();
}

} // namespace

ZlcFormatExchange::ZlcFormatExchange(QWidget *pParent) : m_pParent(pParent) {}

// The field order has to match the current-version branch of decodeFile(). The constant is written
// and not record.version, so a record read from an older file would come out in the current
// layout.
QByteArray ZlcFormatExchange::encodeFile(const ZlcFormatRecord &record)
{
    const QByteArray fields = packUInt32(kCurrentVersion) + packString32(record.tag) + packUInt32(record.type)
                              + packString32(record.storedName) + packBytes32(record.params)
                              + packBytes32(record.data);
    return qCompress(fields).toHex();
}

// Fills the caller's record only when all fields were read; on false it is left as it was.
bool ZlcFormatExchange::decodeFile(const QByteArray &text, ZlcFormatRecord &record)
{
    const QByteArray trimmed = text.trimmed();
    // fromHex skips what is not a digit; such a file is not ours.
    if (trimmed.isEmpty() || trimmed.size() % 2 != 0)
        return false;
    for (const char c : trimmed) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    const QByteArray envelope = QByteArray::fromHex(trimmed);
    // qCompress() puts the unpacked length into the first four bytes, so up to 8 hex digits carry
    // no data at all.
    if (envelope.size() <= 4)
        return false;
    const QByteArray fields = boundedUncompress(envelope, InflateCap::kFormatExchange);
    if (fields.isEmpty())
        return false;

    RecordReader reader(fields);
    ZlcFormatRecord read;
    read.version = reader.uint32();
    if (!reader.ok())
        return false;
    if (read.version == kCurrentVersion) {
        read.tag = QString::fromUtf8(reader.bytes32());
        read.type = reader.uint32();
        read.storedName = QString::fromUtf8(reader.bytes32());
        read.params = reader.bytes32();
        read.data = reader.bytes32();
        if (!reader.ok())
            return false;
    } else if (read.version == 0 || read.version == 1) {
        if (!readOlderRecord(reader, read))
            return false;
    } else {
        // Version 2 and anything above 3 end here.
        return false;
    }
    record = read;
    return true;
}

QByteArray ZlcFormatExchange::repackExportFormatData(const QByteArray &oldData, const QString &text)
{
    // A definition the length field cannot hold leaves the data as it came.
    QByteArray data = oldData;
    packExportFormatData(text, data, exportFormatDataHead(oldData));
    return data;
}

// A failed query counts as a hit, so that importFile() asks the user before it goes on. The type
// is part of the test: a report template named "Stock" does not stand in the way of an export
// format "Stock".
bool ZlcFormatExchange::formatExists(const QString &sName, quint32 nType) const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Count(*) FROM Clients_Formats WHERE Name = :Name AND Type = '%1' ")
                      .arg(nType));
    query.bindValue(QStringLiteral(":Name"), sName);
    if (!query.exec() || !query.next())
        return true;
    return query.value(0).toLongLong() > 0;
}

// ---- export -----------------------------------------------------------------

// A report template and an export format may share a name; the type tells
// them apart.
bool ZlcFormatExchange::readStoredFormat(const QString &sName, quint32 nType, ZlcFormatRecord &record) const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Type, Params, Data FROM Clients_Formats WHERE Name = :Name AND Type = :Type"));
    query.bindValue(QStringLiteral(":Name"), sName);
    query.bindValue(QStringLiteral(":Type"), nType);
    if (!query.exec())
        return false;
    // With several matching rows the last one read wins.
    while (query.next()) {
        record.type = query.value(0).toUInt();
        record.params = QByteArray::fromHex(query.value(1).toString().toLatin1());
        record.data = QByteArray::fromHex(query.value(2).toString().toLatin1());
    }
    return true;
}

bool ZlcFormatExchange::exportFormat(const QString &sFormatName, quint32 nType)
{
    if (sFormatName.isEmpty())
        return false;
    ZlcFormatRecord record;
    record.storedName = sFormatName;
    readStoredFormat(sFormatName, nType, record);
    const QByteArray text = encodeFile(record);

    const QString sFileName = sFormatName + QStringLiteral(".bsfe");
    const QString sFile = QFileDialog::getSaveFileName(m_pParent, QObject::tr("Save As.."),
                                                       QStringLiteral("%1/%2").arg(lastFolder(), sFileName));
    if (sFile.isEmpty())
        return false;
    // Done before the file is opened, so the folder is kept even when the open fails.
    rememberFolderOf(sFile);

    QFile file(sFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QMessageBox::critical(m_pParent, boxTitle(), QObject::tr("Unable to open file"));
        return false;
    }
    file.write(text);
    file.close();
    QMessageBox::information(nullptr, boxTitle(), QObject::tr("\"%1\" \n\nsuccessfully saved").arg(sFileName));
    return true;
}

// ---- import -----------------------------------------------------------------

bool ZlcFormatExchange::importFormat()
{
    const QString sFile = QFileDialog::getOpenFileName(m_pParent, QObject::tr("Open Kelvaro Export/Report Files"),
                                                       lastFolder(), QObject::tr("Kelvaro Format Export (*.bsfe)"));
    if (sFile.isEmpty())
        return false;
    return importFile(sFile);
}

// Nothing is stored until the file has been decoded and, where the format exists, the user has
// agreed to the update.
bool ZlcFormatExchange::importFile(const QString &sFileName)
{
    rememberFolderOf(sFileName);
    QFile file(sFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::information(nullptr, boxTitle(), QObject::tr("Unable to open file"));
        return false;
    }
    ZlcFormatRecord record;
    if (!decodeFile(file.readAll(), record)) {
        QMessageBox::information(nullptr, boxTitle(),
                                 QObject::tr("The file \"%1\" is not a readable format file. Nothing was imported.")
                                     .arg(QFileInfo(sFileName).fileName()));
        return false;
    }
    // The file's name counts, not record.storedName, so renaming the file renames the format. Only
    // the last suffix is dropped: "Stock.v2.bsfe" becomes "Stock.v2".
    const QString sName = QFileInfo(sFileName).completeBaseName();
    const bool bExists = formatExists(sName, record.type);
    if (bExists
        && QMessageBox::question(m_pParent, boxTitle(),
                                 QObject::tr("A format with the name %1 already exists on the database. "
                                             "Do you want to update it?")
                                     .arg(boldName(sName)),
                                 QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    // Has to come before storeFormat(), which stores the data the renamer returns for the new
    // name.
    if (record.type == kExportType && m_renamer)
        record.data = m_renamer(record.data, sName);
    storeFormat(sName, record, bExists);
    return true;
}

// bExists has to be the answer of formatExists() for the same name and type. Both statements share
// the bindings below: in the update Name and Type select the row, in the insert they fill it.
bool ZlcFormatExchange::storeFormat(const QString &sName, const ZlcFormatRecord &record, bool bExists)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (bExists) {
        query.prepare(QStringLiteral("UPDATE Clients_Formats SET Params = :Params, Data = :Data "
                                     "WHERE Name = :Name AND Type = :Type"));
    } else {
        query.prepare(QStringLiteral("INSERT INTO Clients_Formats ( ID, Name, Type, Params, Data ) "
                                     "VALUES ( :ID, :Name, :Type, :Params, :Data )"));
        query.bindValue(QStringLiteral(":ID"), 0);
    }
    query.bindValue(QStringLiteral(":Name"), sName);
    query.bindValue(QStringLiteral(":Type"), record.type);
    // The counterpart of fromHex() in readStoredFormat(): the bytes 0A FF are stored as "0aff".
    query.bindValue(QStringLiteral(":Params"), QString::fromLatin1(record.params.toHex()));
    query.bindValue(QStringLiteral(":Data"), QString::fromLatin1(record.data.toHex()));
    if (!query.exec()) {
        // Said, so that the user does not take a failed import for done.
        QMessageBox::information(nullptr, boxTitle(),
                                 QObject::tr("MySql returned the following error: \n%1\nThe query that failed was:\n%2")
                                     .arg(sqlErrorText(query.lastError()), query.lastQuery()));
        return false;
    }
    QMessageBox::information(
        nullptr, boxTitle(),
        bExists ? QObject::tr("The format %1 has been successfully updated.").arg(boldName(sName))
                : QObject::tr("The format %1 has been successfully imported ").arg(boldName(sName)));
    return true;
}

// ---- the folder ---------------------------------------------------------------

QString ZlcFormatExchange::lastFolder()
{
    // value(0) gives an empty string when the system names no documents folder. The folder only
    // serves as the default until one has been remembered.
    const QString sDocuments = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
    QString sFolder = ZlcSettings::value(QLatin1String(kFolderKey), sDocuments).toString();
    return sFolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Drops the file name: "C:/Exports/Stock.bsfe" leaves "C:/Exports" for the next dialog.
void ZlcFormatExchange::rememberFolderOf(const QString &sFile)
{
    QString sFolder = QFileInfo(sFile).absolutePath();
    ZlcSettings::setValue(QLatin1String(kFolderKey), sFolder.replace(QLatin1Char('\\'), QLatin1Char('/')));
}
