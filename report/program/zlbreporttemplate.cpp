/*
 * Translates report templates between Clients_Formats rows and plain values. Loading turns the
 * hexadecimal column text into blobs, which a bounded reader then takes apart field by field;
 * storing runs the same path backwards, always in the current layout. Two lookups serve different
 * needs: a run takes the newest row the database matches, while storing first collects the IDs of
 * exact matches and then inserts or updates.
 */
#include "report/program/zlbreporttemplate.h"

#include "core/sqlerrortext.h"
#include "net/fieldcodec.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>

namespace {

// Bound only by the INSERT; the SELECT statements spell the same value as a literal, so the two
// must change together.
constexpr quint32 kReportType = 1;
// The first word of a definition blob selects its layout. Layout 3 has 32-bit lengths, layouts 0
// and 1 have 16-bit ones.
constexpr quint32 kLayoutCurrent = 3;
constexpr quint32 kLayoutSingle = 0;
constexpr quint32 kLayoutChunked = 1;
const char kContentTag[] = "COMMON";
constexpr quint32 kSecondWord = 1;

// Reads fields from the front of a blob and refuses any field that the
// blob is too short to hold; once refused, every later read fails too.
class BoundedReader
{
public:
    explicit BoundedReader(const QByteArray &blob) : m_blob(blob) {}

    bool ok() const { return m_ok; }

    // A refused read also gives 0, so only ok() tells it from a stored 0.
    quint32 uint32()
    {
        const QByteArray bytes = take(4);
        return bytes.size() == 4 ? qFromBigEndian<quint32>(bytes.constData()) : 0;
    }

    // The bytes 00 03 41 42 43 give "ABC" and move the position by five.
    QByteArray bytes16()
    {
        const QByteArray prefix = take(2);
        return prefix.size() == 2 ? take(qFromBigEndian<quint16>(prefix.constData())) : QByteArray();
    }

    QByteArray bytes32() { return take(qint64(uint32())); }

private:
    // The size is 64 bits wide so that a huge 32-bit length stays positive and is refused instead
    // of turning negative. With 10 bytes and position 4, a size of 6 is accepted and 7 is refused.
    QByteArray take(qint64 size)
    {
        if (!m_ok || size > m_blob.size() - m_position) {
            m_ok = false;
            return QByteArray();
        }
        const QByteArray part = m_blob.mid(m_position, int(size));
        m_position += int(size);
        return part;
    }

    QByteArray m_blob;
    int m_position = 0;
    bool m_ok = true;
};

QByteArray upToZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// Expects the reader just behind the layout word. The tag and second word are read only to move
// past them.
QByteArray olderLayoutDefinition(quint32 layout, BoundedReader &reader)
{
    reader.bytes16(); // content tag
    reader.uint32();  // second word
    QByteArray definition;
    if (layout == kLayoutSingle) {
        definition = reader.bytes16();
    } else {
        const quint32 chunks = reader.uint32();
        // Checking ok() ends the loop at the first missing chunk, however large the stored count
        // is.
        for (quint32 i = 0; i < chunks && reader.ok(); ++i)
            definition += reader.bytes16();
    }
    // The cut comes after joining, so a zero byte in one chunk also drops every later chunk: "AB",
    // "C\0D" and "E" give "ABC".
    return reader.ok() ? upToZero(definition) : QByteArray();
}

// Always returns false, so a caller can report the error and leave in one statement.
bool fail(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = sqlErrorText(query.lastError());
    return false;
}

} // namespace

QByteArray encodeReportParams(quint32 showInKind, quint32 descriptionTransform)
{
    // Kind 2 with transform 5 becomes the words 0, 2, 5; decodeReportParams() skips the first.
    return packUInt32(0) + packUInt32(showInKind) + packUInt32(descriptionTransform);
}

ReportTemplateParams decodeReportParams(const QByteArray &blob)
{
    BoundedReader reader(blob);
    reader.uint32();
    ReportTemplateParams params;
    params.showInKind = reader.uint32();
    params.descriptionTransform = reader.uint32();
    // An 8-byte blob still yields a kind, but it is discarded so that both values come from a
    // complete blob or neither does.
    return reader.ok() ? params : ReportTemplateParams();
}

QByteArray encodeReportDefinition(const QString &definitionXml)
{
    // The field order must match what reportDefinitionBytes() reads for this layout.
    return packUInt32(kLayoutCurrent) + packBytes32(QByteArray(kContentTag)) + packUInt32(kSecondWord)
           + packBytes32(definitionXml.toUtf8());
}

QString decodeReportDefinition(const QByteArray &blob)
{
    return QString::fromUtf8(reportDefinitionBytes(blob));
}

QByteArray reportDefinitionBytes(const QByteArray &blob)
{
    BoundedReader reader(blob);
    // A failed read gives 0, which is also the number of a valid layout, so ok() is tested before
    // the value is used.
    const quint32 layout = reader.uint32();
    if (!reader.ok())
        return QByteArray();
    if (layout == kLayoutCurrent) {
        reader.bytes32(); // content tag
        reader.uint32();  // second word
        const QByteArray definition = reader.bytes32();
        return reader.ok() ? definition : QByteArray();
    }
    if (layout == kLayoutSingle || layout == kLayoutChunked)
        return olderLayoutDefinition(layout, reader);
    return QByteArray();
}

bool findReportTemplates(const QString &connectionName, const QString &name, QVariantList *ids, QString *error)
{
    // The collation matches names without regard to case; only a row whose
    // name is exactly this one is that template.
    QSqlQuery find(QSqlDatabase::database(connectionName));
    find.prepare(QStringLiteral("SELECT ID, Name FROM Clients_Formats WHERE Type = 1 AND Name = :Name"));
    find.bindValue(QStringLiteral(":Name"), name);
    if (!find.exec())
        return fail(find, error);
    // Cleared only after the query succeeded, so a failed lookup leaves the caller's list alone.
    ids->clear();
    while (find.next()) {
        if (find.value(1).toString() == name)
            *ids << find.value(0);
    }
    return true;
}

bool findRunTemplate(const QString &connectionName, const QString &name, StoredReportTemplate *found,
                     QString *error)
{
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    // The last row in stored order, without reading the templates before it.
    query.prepare(QStringLiteral("SELECT ID, Params, Data FROM Clients_Formats WHERE Type = 1 AND Name = :Name "
                                 "ORDER BY ID DESC LIMIT 1"));
    query.bindValue(QStringLiteral(":Name"), name);
    if (!query.exec())
        return fail(query, error);
    // No match leaves *error untouched, which separates it from a failed query.
    if (!query.next())
        return false;
    found->id = query.value(0).toInt();
    found->params = QByteArray::fromHex(query.value(1).toString().toLatin1());
    found->data = QByteArray::fromHex(query.value(2).toString().toLatin1());
    return true;
}

bool storeReportTemplate(const QString &connectionName, const QString &name, quint32 showInKind,
                         quint32 descriptionTransform, const QString &definitionXml, QString *error)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName);
    QVariantList exactIds;
    if (!findReportTemplates(connectionName, name, &exactIds, error))
        return false;

    const QString data = QString::fromLatin1(encodeReportDefinition(definitionXml).toHex());
    // Storing "Cert" when only "cert" exists comes here and adds a second row; findRunTemplate()
    // then returns the row with the higher ID for either spelling.
    if (exactIds.isEmpty()) {
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO Clients_Formats (ID, Name, Type, Params, Data) "
                                      "VALUES (0, :Name, :Type, :Params, :Data)"));
        insert.bindValue(QStringLiteral(":Name"), name);
        insert.bindValue(QStringLiteral(":Type"), kReportType);
        insert.bindValue(QStringLiteral(":Params"),
                         QString::fromLatin1(encodeReportParams(showInKind, descriptionTransform).toHex()));
        insert.bindValue(QStringLiteral(":Data"), data);
        return insert.exec() || fail(insert, error);
    }
    // A rename may have left several rows of exactly this name; all of them
    // are this template, as before, and Params stays as it was created.
    QSqlQuery update(db);
    // Updating by ID keeps the change off rows whose names differ only in letter case, which a
    // condition on Name would also match.
    update.prepare(QStringLiteral("UPDATE Clients_Formats SET Data = :Data WHERE ID = :ID"));
    for (const QVariant &id : qAsConst(exactIds)) {
        update.bindValue(QStringLiteral(":Data"), data);
        update.bindValue(QStringLiteral(":ID"), id);
        // Stops at the first failing row; the rows before it have already been given the new Data.
        if (!update.exec())
            return fail(update, error);
    }
    return true;
}
