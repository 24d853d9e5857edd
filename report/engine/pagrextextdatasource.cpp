/*
 * Reads delimited lines from a fixed text, a file or a download and hands out their fields as
 * columns. openInput() sets up the stream, readHeader() settles the column names and fetches the
 * first data line, and next() fetches the others one at a time. Lines read are kept in m_lines,
 * which the cursor's row indexes, so the cursor can go back although the stream only runs forward.
 * Column names can also be asked for while the source is closed; the input is then opened briefly
 * and released.
 */
#include "report/engine/pagrextextdatasource.h"

#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexhttpclient.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"

#include <QFile>
#include <QTextCodec>
#include <QTextStream>

namespace {

// The position in this list is the kind's number, so the order must match the kinds and the
// characters in delimiterOfKind().
const QStringList &delimiterNames()
{
    static const QStringList kNames = {
        QStringLiteral("tab"), QStringLiteral("comma"), QStringLiteral("semicolon"),
        QStringLiteral("space"), QStringLiteral("vbar"), QStringLiteral("custom")};
    return kNames;
}

} // namespace

// Columns count from 0: "col2" and "2" both give 2. The string list source resolves its column
// names here too.
int pagrexPlainColumnIndex(const QString &name)
{
    if (name.startsWith(QLatin1String("col")))
        return name.mid(3).toInt();
    return name.toInt();
}

PagrexTextDataSource::PagrexTextDataSource(QObject *parent)
    : PagrexDataSource(TextType, parent)
{
}

PagrexTextDataSource::~PagrexTextDataSource() = default;

QString PagrexTextDataSource::delimiterKindName(int kind)
{
    return delimiterNames().value(kind);
}

int PagrexTextDataSource::delimiterKindFromName(const QString &name)
{
    return delimiterNames().indexOf(name);
}

QChar PagrexTextDataSource::delimiterOfKind(int kind)
{
    static const QString kSeparators = QStringLiteral("\t,; |");
    // Characters stand in the order of the kinds. A custom or unknown kind has no fixed character
    // and gives a null QChar.
    return kind >= Tab && kind < Custom ? kSeparators.at(kind) : QChar();
}

// Definition attributes.

bool PagrexTextDataSource::readXml(PagrexXMLReader *reader)
{
    m_columnDelimiter.readXml(reader);
    m_hasColumnHeader = reader->attributeBool(QStringLiteral("hasColumnHeader"));
    // Without the attribute, an encoding set earlier stays in force.
    if (reader->hasAttribute(QStringLiteral("encoding")))
        origin().encoding = reader->attributeString(QStringLiteral("encoding"));
    return true;
}

bool PagrexTextDataSource::writeXml(PagrexXMLWriter *writer)
{
    m_columnDelimiter.writeXml(writer);
    if (m_hasColumnHeader)
        writer->writeAttribute(QStringLiteral("hasColumnHeader"), QStringLiteral("true"));
    if (!origin().encoding.isEmpty())
        writer->writeAttribute(QStringLiteral("encoding"), origin().encoding);
    return true;
}

// Writes the resolved location back into the origin. A download uses origin().location directly,
// so this must run before open() if the location holds parameters.
void PagrexTextDataSource::evaluateSpec(PagrexEvaluator *evaluator)
{
    QString location = origin().expandedLocation();
    if (evaluator)
        evaluator->replaceTokens(location, PagrexEvaluator::ParameterToken);
    origin().location = location;
}

// Input.

bool PagrexTextDataSource::openInput()
{
    releaseInput();
    // Every input starts afresh; lines kept from an earlier input would come twice.
    m_lines.clear();
    cursor().row = 0;
    switch (origin().kind) {
    case StaticSource:
    case ParameterSource:
        m_inputText = origin().spec;
        break;
    case FileSource: {
        const QString path = origin().expandedLocation();
        m_file.reset(new QFile(path));
        // On failure no stream is left behind, so atStreamEnd() and next() treat the source as
        // exhausted.
        if (!m_file->open(QIODevice::ReadOnly)) {
            reportError(tr("Cannot open file %1").arg(path));
            m_file.reset();
            return false;
        }
        m_stream.reset(new QTextStream(m_file.get()));
        // An encoding name that Qt does not know leaves the stream's default codec. The codec is
        // set before the first line is read.
        if (QTextCodec *codec = QTextCodec::codecForName(origin().encoding.toLatin1()))
            m_stream->setCodec(codec);
        return true;
    }
    case HttpSource: {
        PagrexHttpClient client;
        client.download(origin().location);
        // Downloaded bytes are decoded as UTF-8 whatever origin().encoding says, and the text
        // replaces the origin's spec.
        origin().spec = QString::fromUtf8(client.data());
        client.clearData();
        m_inputText = origin().spec;
        break;
    }
    default:
        return false;
    }
    // The stream reads through a pointer to m_inputText, so that string must stay alive and
    // unchanged until releaseInput().
    m_stream.reset(new QTextStream(&m_inputText, QIODevice::ReadOnly));
    return true;
}

void PagrexTextDataSource::releaseInput()
{
    // The stream goes first because it still points to the file.
    m_stream.reset();
    m_file.reset();
}

bool PagrexTextDataSource::atStreamEnd() const
{
    return !m_stream || m_stream->atEnd();
}

void PagrexTextDataSource::readHeader()
{
    m_columnNames.clear();
    if (atStreamEnd())
        return;
    if (m_hasColumnHeader) {
        m_columnNames = m_stream->readLine().split(delimiter(), Qt::KeepEmptyParts);
        // Keeps the first data line as row 0 but moves the cursor on to 1, so first() or seek(0)
        // must follow open() before value() finds that line. The header line itself never becomes
        // a row.
        next();
        return;
    }
    next();
    if (m_lines.isEmpty())
        return;
    // The first line serves as a pattern and stays a data row: "a,b,c" split at commas has two
    // delimiters and gives col0, col1 and col2, the names pagrexPlainColumnIndex() understands.
    const int delimiters = m_lines.first().count(delimiter());
    for (int column = 0; column <= delimiters; ++column)
        m_columnNames << QStringLiteral("col%1").arg(column);
}

void PagrexTextDataSource::readColumnNamesClosed()
{
    // While a run reads the source, its input is not touched.
    if (cursor().opened)
        return;
    if (openInput())
        readHeader();
    // The names stay after the input is released; the line fetched along with them is dropped by
    // the next openInput().
    releaseInput();
}

bool PagrexTextDataSource::open()
{
    if (!openInput())
        return false;
    readHeader();
    cursor().opened = true;
    return true;
}

bool PagrexTextDataSource::close()
{
    releaseInput();
    cursor().opened = false;
    cursor().atEnd = false;
    m_columnNames.clear();
    m_lines.clear();
    cursor().row = 0;
    return true;
}

// Navigation.

bool PagrexTextDataSource::next()
{
    if (!m_stream)
        return false;
    // Once the stream is used up, next() can still walk through the kept lines after a move back:
    // with three lines it goes from row 1 to row 2, then returns false.
    if (m_stream->atEnd()) {
        if (cursor().row >= m_lines.size() - 1)
            return false;
        ++cursor().row;
        return true;
    }
    // One more line is fetched even if the cursor had been moved back. Rows still match their
    // lines, because lines are appended in input order and the cursor counts through them.
    ++cursor().row;
    m_lines << m_stream->readLine();
    return true;
}

bool PagrexTextDataSource::first()
{
    cursor().row = 0;
    return true;
}

bool PagrexTextDataSource::last()
{
    // Last of the lines read so far; the rest of the stream is not fetched. An empty final line is
    // passed over: "a", "b", "" gives row 1. With no lines the row becomes -1.
    int row = m_lines.size() - 1;
    if (row > 0 && m_lines.at(row).isEmpty())
        --row;
    cursor().row = row;
    return true;
}

bool PagrexTextDataSource::seek(int row)
{
    if (!cursor().opened)
        return false;
    // Row -1 is a valid place before the first line, from which next() goes to row 0. Anything
    // lower leaves the cursor where it is and still returns true.
    if (row < -1)
        return true;
    // Seeking does not read ahead: with three lines kept, seek(5) stops at row 2 and returns false
    // even if the stream holds more.
    if (row != -1 && row >= m_lines.size()) {
        cursor().row = m_lines.size() - 1;
        return false;
    }
    cursor().row = row;
    return true;
}

bool PagrexTextDataSource::hasNext()
{
    // The end needs both: the cursor on the last kept line and nothing left in the stream.
    return !(cursor().row == m_lines.size() - 1 && atStreamEnd());
}

bool PagrexTextDataSource::isValid()
{
    return !m_lines.isEmpty() && cursor().row >= 0 && cursor().row < m_lines.size();
}

int PagrexTextDataSource::rowCount() const
{
    // Lines are fetched only on demand, so no total is known; callers must not take -1 for a
    // count.
    return -1;
}

int PagrexTextDataSource::size()
{
    return -1;
}

// Columns and values.

int PagrexTextDataSource::columnCount() const
{
    return m_columnNames.size();
}

QString PagrexTextDataSource::columnName(int column) const
{
    return m_columnNames.value(column);
}

QStringList PagrexTextDataSource::columnNames() const
{
    // The designer asks for the names of a closed source; reading them means
    // opening the input, which is state of this source.
    if (m_columnNames.isEmpty())
        const_cast<PagrexTextDataSource *>(this)->readColumnNamesClosed();
    return m_columnNames;
}

QStringList PagrexTextDataSource::qualifiedColumnNames() const
{
    // On a closed source this reads the input again at each call, unlike columnNames(), which
    // reuses names it already has.
    const_cast<PagrexTextDataSource *>(this)->readColumnNamesClosed();
    QStringList names;
    for (const QString &name : m_columnNames)
        names << name << id() + QLatin1Char('.') + name;
    return names;
}

int PagrexTextDataSource::indexOfColumn(const QString &name) const
{
    // Header names must match exactly, and an unknown one gives -1, which value() reports as not
    // found.
    if (m_hasColumnHeader)
        return m_columnNames.indexOf(name);
    return pagrexPlainColumnIndex(name);
}

QVariant PagrexTextDataSource::value(int column, bool *found, int)
{
    if (found)
        *found = true;
    if (!isValid()) {
        if (found)
            *found = false;
        return QVariant();
    }
    // isValid() has checked the row, so at() stays in range. Empty fields are kept: in "a,,c"
    // column 2 is still "c". A column past the end of a short line gives an empty string with
    // found left true.
    const QStringList fields = m_lines.at(cursor().row).split(delimiter(), Qt::KeepEmptyParts);
    return fields.value(column);
}

QVariant PagrexTextDataSource::value(const QString &column, bool *found, int role)
{
    const int index = indexOfColumn(column);
    if (index == -1) {
        if (found)
            *found = false;
        return QVariant();
    }
    return value(index, found, role);
}
