/*
 * Loads a report definition through a reader and saves it through a writer, with the place chosen
 * by the source type. load() and save() dispatch to virtual methods, and both a database row and
 * held text end in the same text-parsing step. A database load fills m_xmlText, and a database
 * save refuses to run while it is empty. The file name, or the names and key of the row, must be
 * set beforehand. Failures return false and put a message into the linked definition.
 */
#include "report/engine/pagrexsource.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexutils.h"
#include "report/engine/pagrexxmldefreader.h"
#include "report/engine/pagrexxmldefwriter.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextCodec>

namespace {

const char *const kReportPathProperty = "REPORT_PATH";

// An unknown or empty name gives a null codec, so UTF-8 stands in; callers can then hand the
// result to a writer without checking it.
QTextCodec *codecFor(const QString &name)
{
    QTextCodec *codec = QTextCodec::codecForName(name.toLatin1());
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

// Letters, digits and underscores, not starting with a digit: report_1 matches, while 1report, a
// quoted name or a schema-qualified one such as main.report does not.
bool isPlainName(const QString &name)
{
    static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return kPlain.match(name).hasMatch();
}

} // namespace

PagrexSource::PagrexSource() = default;

PagrexSource::~PagrexSource() = default;

void PagrexSource::setFileName(const QString &name)
{
    m_fileName = name;
    PagrexUtils::setApplicationPathProperty(kReportPathProperty, name);
}

void PagrexSource::setParameter(const QString &name, const QString &text)
{
    m_parameters.insert(name, text);
}

void PagrexSource::copy(const PagrexSource &other)
{
    // Only the pointer is copied, so afterwards both sources report errors to the same definition.
    m_definition = other.m_definition;
    m_xmlText = other.m_xmlText;
    m_type = other.m_type;
    // Goes through the setter, so that copying a source updates the application path property as
    // well.
    setFileName(other.m_fileName);
    m_connectionName = other.m_connectionName;
    m_column = other.m_column;
    m_table = other.m_table;
    m_keyColumn = other.m_keyColumn;
    m_keyValue = other.m_keyValue;
}

// Without a linked definition the message is dropped, and the caller's false return is the only
// sign of failure.
void PagrexSource::setError(const QString &message)
{
    if (m_definition)
        m_definition->error().setError(message, -1);
}

void PagrexSource::setParseError(const PagrexXMLDefReader *reader)
{
    setError(tr("Parse error in file %1 at line %2, column %3:\n%4")
                 .arg(m_fileName)
                 .arg(reader->lineNumber())
                 .arg(reader->columnNumber())
                 .arg(reader->errorString()));
}

// Loading.

bool PagrexSource::load(PagrexXMLDefReader *reader)
{
    bool loaded = true;
    if (m_type == XmlTextSource) {
        if (m_xmlText.isEmpty()) {
            setError(tr("Report definition XML string is undefined."));
            return false;
        }
        loaded = loadXmlText(reader);
    } else {
        // Dropped first, so that a load which fails before fetching a row leaves no old text that
        // saveDatabase() would take for a loaded definition.
        m_xmlText.clear();
        switch (m_type) {
        case FileSource: loaded = loadFile(reader); break;
        case DatabaseSource: loaded = loadDatabase(reader); break;
        case 2: loaded = loadReserved2(reader); break;
        case 3: loaded = loadReserved3(reader); break;
        case 4: loaded = loadReserved4(reader); break;
        default: break;
        }
    }
    if (loaded)
        substituteParameters();
    return loaded;
}

bool PagrexSource::loadFile(PagrexXMLDefReader *reader)
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(tr("Cannot open file %1").arg(m_fileName));
        return false;
    }
    if (!reader->read(&file)) {
        setParseError(reader);
        return false;
    }
    return true;
}

bool PagrexSource::loadXmlText(PagrexXMLDefReader *reader)
{
    // With no device, the document comes from the held text. loadDatabase() ends here too, once it
    // has fetched that text.
    if (!reader->read(nullptr, m_xmlText)) {
        setParseError(reader);
        return false;
    }
    return true;
}

bool PagrexSource::loadDatabase(PagrexXMLDefReader *reader)
{
    const QString statement = loadQuery();
    if (statement.isEmpty()) {
        setError(tr("Report load sql query is undefined."));
        return false;
    }
    QString connection = m_connectionName;
    // The source's own connection name wins; the definition's program context fills in only when
    // it is empty.
    if (connection.isEmpty() && m_definition)
        connection = m_definition->programContext().connectionName;
    QSqlQuery query(QSqlDatabase::database(connection, true));
    query.prepare(statement);
    // Bound rather than pasted in, so a key may hold quotes without changing the statement.
    query.bindValue(QStringLiteral(":key"), m_keyValue);
    if (!query.exec()) {
        setError(query.lastError().text());
        return false;
    }
    // The driver's row count, as the stored rows are read; a forward-only
    // driver that cannot count still finds its first row.
    if (query.size() == 0 || !query.next()) {
        setError(tr("No report definition found!"));
        return false;
    }
    m_xmlText = query.value(0).toString();
    if (m_xmlText.isEmpty()) {
        setError(tr("Report definition is empty!"));
        return false;
    }
    return loadXmlText(reader);
}

bool PagrexSource::loadReserved2(PagrexXMLDefReader *)
{
    return true;
}

bool PagrexSource::loadReserved3(PagrexXMLDefReader *)
{
    return true;
}

bool PagrexSource::loadReserved4(PagrexXMLDefReader *)
{
    return true;
}

void PagrexSource::substituteParameters()
{
    // The map is walked in ascending key order, and each pass sees the results of earlier ones.
    // With a set to {{b}} and b set to x, {{a}} ends as x; the other way round, an {{a}} brought
    // in by b stays.
    for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it) {
        // Escaped: a value with "<" or "&" would break the next load of the text.
        const QString text = it.value().toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&apos;"));
        m_xmlText.replace(QStringLiteral("{{") + it.key() + QStringLiteral("}}"), text);
        m_xmlText.replace(QStringLiteral("$P{") + it.key() + QLatin1Char('}'), text);
    }
}

// Saving.

bool PagrexSource::save(PagrexXMLDefWriter *writer)
{
    switch (m_type) {
    case FileSource: return saveFile(writer);
    case DatabaseSource: return saveDatabase(writer);
    case 2: return saveReserved2(writer);
    case 3: return saveReserved3(writer);
    case 4: return saveReserved4(writer);
    case XmlTextSource: return saveXmlText(writer);
    default: return true;
    }
}

void PagrexSource::setWriterCodec(PagrexXMLDefWriter *writer) const
{
    const QString encoding = m_definition ? m_definition->options().encoding() : QString();
    writer->setCodec(codecFor(encoding));
}

bool PagrexSource::saveFile(PagrexXMLDefWriter *writer)
{
    // Written aside and put in place only when complete, so that a failed
    // save leaves the previous file as it was.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        setError(tr("Cannot write file %1:\n%2.").arg(m_fileName, file.errorString()));
        return false;
    }
    // Has to come before writeReport(), because the text is encoded while it is being written.
    setWriterCodec(writer);
    const bool written = writer->writeReport(&file);
    // Returning before commit() makes QSaveFile discard what was written, so the old file stays.
    if (!checkEncoded(writer))
        return false;
    // Replaces the target in one step, and also fails when an earlier write to the temporary file
    // failed.
    if (!file.commit()) {
        setError(tr("Cannot write file %1:\n%2.").arg(m_fileName, file.errorString()));
        return false;
    }
    return written;
}

bool PagrexSource::checkEncoded(const PagrexXMLDefWriter *writer)
{
    // The stream stops writing at the first character its codec cannot
    // encode; what it wrote up to there is not the definition.
    if (!writer->hasError())
        return true;
    setError(tr("The report definition cannot be written in the encoding %1.")
                 .arg(QString::fromLatin1(writer->codec() ? writer->codec()->name() : QByteArray())));
    return false;
}

bool PagrexSource::writeToText(PagrexXMLDefWriter *writer, QString &text)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    setWriterCodec(writer);
    const bool written = writer->writeReport(&buffer);
    if (!checkEncoded(writer))
        return false;
    // Decoded with the codec it was written with: a template saved in
    // another encoding would otherwise lose every non-ASCII character.
    QTextCodec *codec = writer->codec() ? writer->codec() : QTextCodec::codecForName("UTF-8");
    text = codec->toUnicode(buffer.data());
    return written;
}

bool PagrexSource::saveXmlText(PagrexXMLDefWriter *writer)
{
    // Written to a local first: when the writer fails, the held text keeps its previous value.
    QString text;
    if (!writeToText(writer, text))
        return false;
    m_xmlText = text;
    return true;
}

bool PagrexSource::saveDatabase(PagrexXMLDefWriter *writer)
{
    // The stored text tells whether a definition was ever loaded here.
    if (m_xmlText.isEmpty()) {
        setError(tr("Report definition is empty!"));
        return false;
    }
    const QString statement = saveQuery();
    if (statement.isEmpty()) {
        setError(tr("Report save sql query is undefined."));
        return false;
    }
    QString text;
    if (!writeToText(writer, text))
        return false;
    QSqlQuery query(m_connectionName.isEmpty() ? QSqlDatabase::database()
                                               : QSqlDatabase::database(m_connectionName, true));
    query.prepare(statement);
    // Bound by name, so the order of these calls need not follow the statement, and markup or
    // quotes in the document need no escaping.
    query.bindValue(QStringLiteral(":value"), text);
    query.bindValue(QStringLiteral(":key"), m_keyValue);
    if (!query.exec()) {
        setError(query.lastError().text());
        return false;
    }
    return true;
}

bool PagrexSource::saveReserved2(PagrexXMLDefWriter *)
{
    return true;
}

bool PagrexSource::saveReserved3(PagrexXMLDefWriter *)
{
    return true;
}

bool PagrexSource::saveReserved4(PagrexXMLDefWriter *)
{
    return true;
}

// Statements.

bool PagrexSource::hasPlainNames() const
{
    // The names go into the statement text, so anything but a plain
    // identifier is refused rather than passed on.
    return isPlainName(m_column) && isPlainName(m_table) && isPlainName(m_keyColumn);
}

// Column body, table reports and key column id give SELECT body FROM reports WHERE id = :key. An
// empty result is the refusal that loadDatabase() reports as an undefined query.
QString PagrexSource::loadQuery() const
{
    if (m_column.isEmpty() || m_table.isEmpty() || !hasPlainNames())
        return QString();
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :key").arg(m_column, m_table, m_keyColumn);
}

QString PagrexSource::saveQuery() const
{
    if (m_column.isEmpty() || m_table.isEmpty() || !hasPlainNames())
        return QString();
    // Unlike in loadQuery(), the table comes first: the same names give UPDATE reports SET body =
    // :value WHERE id = :key. The marks must keep the names :value and :key that saveDatabase()
    // binds.
    return QStringLiteral("UPDATE %1 SET %2 = :value WHERE %3 = :key").arg(m_table, m_column, m_keyColumn);
}
