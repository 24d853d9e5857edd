/*
 * Runs one reading statement from a report definition and walks its rows, scrollable or
 * forward-only. evaluateSpec() turns the spec into a marked statement and its values, open() picks
 * or creates the connection, and execute() examines, binds and runs; update() calls execute()
 * again with the parent's current key. Navigation shares m_query with the forward-reading fields,
 * which track what a forward-only result cannot give back: the previous row and the position. When
 * a run's forward reading cannot answer a request, rereadScrollable() runs the statement again and
 * clears both reading flags, so later calls take the plain scrollable branches.
 */
#include "report/engine/pagrexsqldatasource.h"

#include "report/engine/pagrexboundquery.h"
#include "report/engine/pagrexdatasourcetypecreators.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexreadonlyquery.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexsqlexaminer.h"
#include "report/engine/pagrexxmlreader.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QtDebug>

namespace {

// Markers in the held statement: a token's value and the parent's key go
// there as bound values. Private-use characters never occur in SQL text.
const QChar kValueMarker(PagrexBoundQuery::kValueMarker);
// Has to differ from kValueMarker: execute() tells a token's value from the parent's key by the
// character alone.
const QChar kKeyMarker(0xE001);

// With this role value() answers with the column's name instead of its content, so it needs an
// open query but no current row.
constexpr int kHeaderRole = -5;

} // namespace

PagrexSQLDataSource::PagrexSQLDataSource(QObject *parent)
    : PagrexDataSource(SqlType, parent)
{
    // With another kind of parent the id stays as the origin has it; if it is still empty at
    // opening, chooseConnection() takes Qt's default connection.
    if (auto *definition = qobject_cast<PagrexDef *>(parent))
        origin().connectionId = definition->defaultConnectionId();
}

PagrexSQLDataSource::~PagrexSQLDataSource()
{
    // The query goes before its connection: Qt expects no open queries on a connection that
    // removeDatabase() takes away.
    m_query.reset();
    removeExternalConnection();
}

bool PagrexSQLDataSource::readXml(PagrexXMLReader *reader)
{
    // A text other than these two leaves the connection kind as it was.
    const QString kind = reader->attributeString(QStringLiteral("connection"));
    if (kind == QLatin1String("internal"))
        origin().connectionKind = InternalConnection;
    else if (kind == QLatin1String("external"))
        origin().connectionKind = ExternalConnection;
    // Read only when present, so that a definition without it keeps the id taken over in the
    // constructor.
    if (reader->hasAttribute(QStringLiteral("connID")))
        origin().connectionId = reader->attributeString(QStringLiteral("connID"));
    m_driver = reader->attributeString(QStringLiteral("driver"));
    m_host = reader->attributeString(QStringLiteral("host"));
    m_database = reader->attributeString(QStringLiteral("database"));
    m_user = reader->attributeString(QStringLiteral("user"));
    m_password = reader->attributeString(QStringLiteral("password"));
    m_port = reader->attributeString(QStringLiteral("port"));
    m_connectionOptions = reader->attributeString(QStringLiteral("connOpt"));
    m_forwardOnly = reader->attributeBool(QStringLiteral("fwOnly"));
    link().forceUpdateOnStepBack = reader->attributeBool(QStringLiteral("forceUpdateOnStepBackRel"));
    if (reader->hasAttribute(QStringLiteral("recordFilter")))
        origin().recordFilter = reader->attributeString(QStringLiteral("recordFilter"));
    return true;
}

// Statement and bound values.

void PagrexSQLDataSource::evaluateSpec(PagrexEvaluator *evaluator)
{
    // Values are stored in the order of their markers; execute() pairs the two by position alone,
    // so statement and list must be replaced together.
    const PagrexBoundQuery bound = PagrexBoundQuery::bind(origin().spec, evaluator);
    m_statement = bound.statement;
    m_tokenValues = bound.values;
    origin().connectionId = connectionIdWithParameters(evaluator);
}

QString PagrexSQLDataSource::connectionIdWithParameters(PagrexEvaluator *evaluator) const
{
    // The id names a connection, so its tokens go in as text.
    QString id = origin().connectionId;
    evaluator->replaceTokens(id, PagrexEvaluator::ParameterToken);
    return id;
}

QString PagrexSQLDataSource::workingStatement() const
{
    // {ID} and {PK} stay in this text as written. Examination and error messages both use it, so
    // they show "?" and not the bound values.
    QString text = m_statement;
    text.replace(kValueMarker, QLatin1Char('?'));
    return text;
}

// Opening.

bool PagrexSQLDataSource::open()
{
    // An open source or an empty spec fails here without a report; update() is the call that runs
    // an open source again.
    if (m_query || origin().spec.isEmpty())
        return false;
    QSqlDatabase database;
    if (!chooseConnection(database))
        return false;
    if (!database.isValid() || !database.isOpen()) {
        reportError(tr("Database is not connected or invalid in \"%1\" data source.").arg(id()));
        removeExternalConnection();
        return false;
    }
    m_query.reset(new QSqlQuery(database));
    // Qt needs the direction set before the statement runs, so changing m_forwardOnly later does
    // not reach this query.
    m_query->setForwardOnly(m_forwardOnly);
    // Without evaluateSpec() the spec runs as written. A statement already held is kept, so a
    // changed spec takes effect only through evaluateSpec().
    if (m_statement.isEmpty())
        m_statement = origin().spec;
    if (!execute()) {
        failOpen();
        return false;
    }
    restartForwardReading();
    cursor().opened = true;
    return true;
}

void PagrexSQLDataSource::restartForwardReading()
{
    // Belongs after a fresh execution, when the query stands before its first row. Emptying
    // m_buffered also makes stepForwardOnly() size it anew for the new result's columns.
    m_state = NoRowRead;
    m_hasBuffered = false;
    m_firstRowAhead = false;
    m_pastEnd = false;
    m_rowsRead = 0;
    m_buffered.clear();
}

void PagrexSQLDataSource::setReadForwardForRun(bool on)
{
    // To be set before opening: navigation follows these flags at once, but the query learns its
    // direction only in open().
    m_forwardOnly = on;
    m_readForRun = on;
}

// Something asked for a row that forward reading has let go of. The rows
// are read again, all of them kept this time; a statement that reads is
// safe to run twice.
bool PagrexSQLDataSource::rereadScrollable()
{
    // Taken first, because restartForwardReading() wipes the state it is worked out from.
    const int row = scrollableRow();
    // The source keeps no database handle, so the new query is made from the driver, which belongs
    // to the connection and outlives the old query. The old result is released before the
    // statement runs again.
    const QSqlDriver *driver = m_query->driver();
    m_query.reset();
    m_query.reset(new QSqlQuery(driver->createResult()));
    // With both flags off, a caller that goes on to previous() or hasNext() reaches the scrollable
    // branch and cannot come back here.
    m_forwardOnly = false;
    m_readForRun = false;
    restartForwardReading();
    if (!execute()) {
        failOpen();
        return false;
    }
    // Row -1 needs no move, since a new result already stands before its first row.
    if (row >= 0)
        m_query->seek(row);
    return true;
}

int PagrexSQLDataSource::scrollableRow() const
{
    // m_rowsRead counts the query's own rows, while the source may stand on the buffered one.
    // After three rows the source is on row 2; previous() puts it on row 1 (3 - 2). If instead a
    // fourth step finds the end, the buffer holds the third row itself, so the answer is row 2 (3
    // - 1).
    switch (m_state) {
    case Reading: return m_rowsRead - 1;
    case SteppedBack: return m_pastEnd ? m_rowsRead - 1 : m_rowsRead - 2;
    default: return -1;
    }
}

bool PagrexSQLDataSource::chooseConnection(QSqlDatabase &database)
{
    if (origin().connectionKind == ExternalConnection)
        return openExternalConnection(database);
    // A connection named by the program's context wins over the id in the definition.
    const auto *definition = qobject_cast<const PagrexDef *>(parent());
    QString name = definition ? definition->programContext().connectionName : QString();
    if (name.isEmpty())
        name = origin().connectionId;
    // Qt opens a registered connection that is still closed. Failure shows only in the handle,
    // which open() checks, so this path returns true.
    database = name.isEmpty() ? QSqlDatabase::database() : QSqlDatabase::database(name, true);
    return true;
}

bool PagrexSQLDataSource::openExternalConnection(QSqlDatabase &database)
{
    // The source's id is added so that sources sharing a connection id register separate
    // connections: "main" and "orders" give "main_orders".
    const QString name = origin().connectionId + QLatin1Char('_') + id();
    if (QSqlDatabase::contains(name)) {
        reportError(tr("Database connection ID %1 is already used.").arg(name));
        return false;
    }
    database = QSqlDatabase::addDatabase(m_driver, name);
    // Recorded only after the check for a name in use, so that cleanup never removes a connection
    // registered by someone else.
    m_externalName = name;
    if (!database.isValid()) {
        reportError(tr("Could not load database driver: %1").arg(m_driver));
        // The handle is dropped before the removal, as Qt wants no copy of a connection in use
        // when it is removed.
        database = QSqlDatabase();
        removeExternalConnection();
        return false;
    }
    database.setHostName(m_host);
    QString databaseName = m_database;
    // The rest of the name is a file path, made absolute against the current directory: in
    // /srv/app, "{FILE}data/a.db" becomes /srv/app/data/a.db.
    if (databaseName.contains(QLatin1String("{FILE}")))
        databaseName = QFileInfo(databaseName.remove(QLatin1String("{FILE}"))).absoluteFilePath();
    database.setDatabaseName(databaseName);
    database.setUserName(m_user);
    database.setPassword(m_password);
    if (!m_port.isEmpty())
        database.setPort(m_port.toInt());
    // Options take effect when the connection opens, so they are set first;
    // the program's shared connection is never reconfigured by a template.
    if (!m_connectionOptions.isEmpty())
        database.setConnectOptions(m_connectionOptions);
    if (!database.open()) {
        reportError(database.lastError().databaseText());
        database = QSqlDatabase();
        removeExternalConnection();
        return false;
    }
    return true;
}

// Only a statement that reads is run: a stored template runs as every user
// who prints with it, and the server refuses what the examination misses.
bool PagrexSQLDataSource::checkStatement()
{
    const QString refusal = PagrexSqlExaminer::readRefusal(workingStatement());
    if (!refusal.isEmpty())
        reportError(tr("Not a valid SQL statement: %1").arg(workingStatement()) + QLatin1Char('\n') + refusal);
    return refusal.isEmpty();
}

bool PagrexSQLDataSource::execute()
{
    // Examined on every execution, so update() and a second reading pass the same test as the
    // first opening.
    if (!checkStatement())
        return false;
    QString statement = m_statement;
    statement.replace(QLatin1String("{ID}"), kKeyMarker);
    statement.replace(QLatin1String("{PK}"), kKeyMarker);
    QVariantList values;
    int token = 0;
    // One pass from left to right builds the values in the order of the placeholders, whichever
    // kind comes first. With a token's value 7 and key 42, "a = token AND b = {ID}" becomes "a = ?
    // AND b = ?" with the values 7, 42. A marker beyond the end of m_tokenValues binds an invalid
    // QVariant.
    for (QChar &c : statement) {
        if (c == kValueMarker)
            values << m_tokenValues.value(token++);
        else if (c == kKeyMarker)
            values << link().foreignKeyValue;
        else
            continue;
        c = QLatin1Char('?');
    }
    QSqlError error;
    const bool ok = PagrexReadOnlyQuery::exec(*m_query, statement, values, &error);
    if (!ok)
        reportError(error.databaseText() + QLatin1Char('\n') + workingStatement(), error.type());
    return ok;
}

void PagrexSQLDataSource::failOpen()
{
    // Leaves the source as closed, so that the next update() goes through open() again.
    m_query.reset();
    removeExternalConnection();
    cursor().opened = false;
}

void PagrexSQLDataSource::removeExternalConnection()
{
    // Empty for a source on the program's connection, which therefore stays registered; clearing
    // the name makes a repeated call harmless.
    if (m_externalName.isEmpty())
        return;
    const QString name = m_externalName;
    m_externalName.clear();
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
}

bool PagrexSQLDataSource::update()
{
    if (!m_query)
        return open();
    m_firstRowAhead = false;
    if (!execute()) {
        failOpen();
        return false;
    }
    // A scrollable query run again stands before its first row.
    if (m_readForRun)
        restartForwardReading();
    return true;
}

bool PagrexSQLDataSource::close()
{
    // The statement and its token values are kept, so the source can be opened again without
    // another evaluateSpec(); open() resets the reading state.
    m_query.reset();
    removeExternalConnection();
    cursor().opened = false;
    return true;
}

// Navigation.

bool PagrexSQLDataSource::first()
{
    if (!m_query)
        return false;
    if (m_readForRun)
        return firstForRun();
    // A plain forward-only source can reach its first row only while no row has been handed out.
    if (m_forwardOnly)
        return m_state == NoRowRead && next();
    return m_query->first();
}

bool PagrexSQLDataSource::firstForRun()
{
    if (m_state == NoRowRead)
        return next();
    // Already on row 0, either directly or stepped back onto it, so a second execution is spared.
    if (scrollableRow() == 0)
        return true;
    return rereadScrollable() && m_query->first();
}

bool PagrexSQLDataSource::last()
{
    if (!m_query)
        return false;
    if (m_readForRun) {
        // Past the end the source stands on the last row, as a scrollable
        // one would after last(); an empty result has none.
        if (m_pastEnd)
            return m_state != NoRowRead;
        return rereadScrollable() && m_query->last();
    }
    if (m_forwardOnly) {
        if (!m_query->isValid())
            previous();
        return true;
    }
    return m_query->last();
}

bool PagrexSQLDataSource::next()
{
    if (!m_query)
        return false;
    // A scrollable query that has passed its last row stays on it.
    if (m_readForRun && m_pastEnd)
        return false;
    if (m_forwardOnly)
        return stepForwardOnly();
    if (m_query->next())
        return true;
    // next() returns false for a failure as well as for the end; only the real end moves the query
    // back onto its last row.
    const QSqlError error = m_query->lastError();
    if (error.type() != QSqlError::NoError) {
        reportError(error.text(), error.type());
        return false;
    }
    m_query->last();
    return false;
}

bool PagrexSQLDataSource::stepForwardOnly()
{
    // After previous() the query is still on the row ahead, so stepping on changes the state and
    // fetches nothing.
    if (m_state == SteppedBack) {
        m_state = Reading;
        return true;
    }
    // The row was fetched and counted by readFirstRowAhead(); it is handed out here without
    // raising m_rowsRead again.
    if (m_firstRowAhead) {
        m_firstRowAhead = false;
        if (m_query->isValid()) {
            m_state = Reading;
            return true;
        }
    }
    // The current row is copied before the query leaves it, since it cannot be fetched again. For
    // rows A, B, C the third step leaves B in the buffer and the query on C; the fourth copies C
    // and finds the end. On the first step there is no row to copy, which is how previous() knows
    // it is on the first row.
    m_hasBuffered = m_query->isValid();
    if (m_hasBuffered) {
        if (m_buffered.isEmpty())
            m_buffered.resize(m_query->record().count());
        for (int column = 0; column < m_buffered.size(); ++column)
            m_buffered[column] = m_query->value(column);
    }
    if (m_query->next()) {
        ++m_rowsRead;
        m_state = Reading;
        return true;
    }
    const QSqlError error = m_query->lastError();
    if (error.type() != QSqlError::NoError) {
        reportError(error.text(), error.type());
        return false;
    }
    m_pastEnd = true;
    // The query is now on no row, so the source moves to the buffered copy, which is the last row.
    // An empty result stays at NoRowRead.
    if (m_state == Reading && m_hasBuffered)
        m_state = SteppedBack;
    return false;
}

bool PagrexSQLDataSource::previous()
{
    if (!m_query)
        return false;
    if (m_readForRun)
        return previousForRun();
    if (m_forwardOnly) {
        if (m_state != Reading || !m_hasBuffered)
            return false;
        m_state = SteppedBack;
        return true;
    }
    if (m_query->previous())
        return true;
    // A failed step leaves the query before its first row; this puts it back on that row.
    m_query->first();
    return false;
}

// A scrollable query steps back onto its first row when it has none
// before, and says false all the same; one row back from the row after the
// buffered one is only that row again.
bool PagrexSQLDataSource::previousForRun()
{
    switch (m_state) {
    case NoRowRead:
        next();
        return false;
    case Reading:
        if (!m_hasBuffered)
            return false;
        m_state = SteppedBack;
        return true;
    // The single buffered row is already in use, so an earlier one needs the second reading,
    // unless this is row 0.
    default:
        if (scrollableRow() == 0)
            return false;
        return rereadScrollable() && previous();
    }
}

bool PagrexSQLDataSource::hasNext()
{
    if (!m_query)
        return false;
    if (m_readForRun)
        return hasNextForRun();
    bool ahead = false;
    if (m_forwardOnly) {
        // A forward-only result cannot peek: a stepped-back source has the
        // query's row ahead, otherwise the driver's row count tells, and
        // without one the next step finds out. Before the first row, that
        // row is read ahead and kept, so that an empty result is seen as one.
        if (m_state == NoRowRead) {
            readFirstRowAhead();
            ahead = m_query->isValid();
        } else {
            const int count = m_query->size();
            ahead = m_state == SteppedBack || count < 0 || m_query->at() + 1 < count
                || m_query->at() == QSql::BeforeFirstRow;
        }
    } else if (m_query->next()) {
        // Undoes the look ahead. From before the first row, the step to row 0 and back ends before
        // the first row again.
        m_query->previous();
        ahead = true;
    } else {
        m_query->last();
    }
    // A child out of rows passes the question on, and so still says true while its parent has a
    // row to come.
    if (!ahead && link().parent)
        return link().parent->hasNext();
    return ahead;
}

// Only the driver's row count tells without reading ahead; where it has
// none, the rows are read again scrollable to see.
bool PagrexSQLDataSource::hasNextForRun()
{
    // Tested before SteppedBack, because a source past its end is in that state too but has
    // nothing ahead.
    if (m_pastEnd)
        return false;
    if (m_state == SteppedBack)
        return true;
    const int count = m_query->size();
    if (m_state == Reading && count >= 0)
        return m_rowsRead < count;
    if (m_state == NoRowRead) {
        readFirstRowAhead();
        return m_query->isValid();
    }
    return rereadScrollable() && hasNext();
}

void PagrexSQLDataSource::readFirstRowAhead()
{
    // Fetches at most once per execution. m_state stays NoRowRead, so first() and next() still
    // deliver this row as the first.
    if (m_firstRowAhead || m_query->at() != QSql::BeforeFirstRow)
        return;
    if (m_query->next())
        ++m_rowsRead;
    else
        m_pastEnd = true;
    m_firstRowAhead = true;
}

bool PagrexSQLDataSource::seek(int row)
{
    if (row < -1)
        return true;
    if (!m_query)
        return false;
    if (m_readForRun) {
        // Only the row the source stands on is answered in place; other rows, later ones included,
        // need the scrollable reading.
        if (row >= 0 && row == scrollableRow())
            return true;
        return rereadScrollable() && m_query->seek(row);
    }
    return m_query->seek(row);
}

int PagrexSQLDataSource::size()
{
    // Qt gives -1 for an open query whose driver reports no row count, so a negative size does not
    // mean an empty result; 0 is also the answer while closed.
    return m_query ? m_query->size() : 0;
}

int PagrexSQLDataSource::rowCount() const
{
    return m_query ? m_query->size() : 0;
}

bool PagrexSQLDataSource::isValid()
{
    if (m_query && m_readForRun)
        return m_state == Reading ? m_query->isValid() : m_state == SteppedBack && m_hasBuffered;
    // A row read ahead is valid for the query but not yet the source's current row.
    return m_query && m_query->isValid() && !m_firstRowAhead;
}

// Values.

QVariant PagrexSQLDataSource::recordValue(const QSqlRecord &record, int column, bool *found, int role) const
{
    if (role == kHeaderRole) {
        if (found)
            *found = column >= 0 && column < record.count();
        return record.fieldName(column);
    }
    if (found)
        *found = column >= 0 && column < record.count();
    return record.value(column);
}

QVariant PagrexSQLDataSource::value(int column, bool *found, int role)
{
    if (found)
        *found = false;
    if (!m_query)
        return QVariant();
    if (role == kHeaderRole)
        return recordValue(m_query->record(), column, found, role);
    if (m_readForRun)
        return valueForRun(column, found);
    if (!m_forwardOnly) {
        // A scrollable query on no row still counts the column as found and gives an empty value;
        // the plain forward-only branches below leave found false there.
        if (!m_query->isValid()) {
            if (found)
                *found = true;
            return QVariant();
        }
        if (found)
            *found = true;
        return m_query->value(column);
    }
    switch (m_state) {
    case Reading:
        if (!m_query->isValid())
            return QVariant();
        if (found)
            *found = true;
        return m_query->value(column);
    case SteppedBack:
        if (!m_hasBuffered || column < 0 || column >= m_buffered.size())
            return QVariant();
        if (found)
            *found = true;
        return m_buffered.at(column);
    default:
        return QVariant();
    }
}

// As a scrollable query answers: found wherever there is a query, empty
// where it stands on no row.
QVariant PagrexSQLDataSource::valueForRun(int column, bool *found)
{
    if (found)
        *found = true;
    if (m_state == Reading)
        return m_query->isValid() ? m_query->value(column) : QVariant();
    if (m_state == SteppedBack && m_hasBuffered && column >= 0 && column < m_buffered.size())
        return m_buffered.at(column);
    return QVariant();
}

QVariant PagrexSQLDataSource::value(const QString &column, bool *found, int role)
{
    if (column == QLatin1String("0") || column == QLatin1String("1")) {
        if (found)
            *found = true;
        return QStringLiteral("0");
    }
    if (found)
        *found = false;
    if (!m_query)
        return QVariant();
    // QSqlRecord compares names without regard to case. An unknown name leaves found at false and
    // logs a warning.
    const int index = m_query->record().indexOf(column);
    if (index < 0) {
        qWarning("Column '%s' not found in %s", qPrintable(column), qPrintable(id()));
        return QVariant();
    }
    return value(index, found, role);
}

int PagrexSQLDataSource::columnCount() const
{
    // -1 marks a closed source, apart from a result with no columns.
    return m_query ? m_query->record().count() : -1;
}

int PagrexSQLDataSource::indexOfColumn(const QString &name) const
{
    return m_query ? m_query->record().indexOf(name) : -1;
}

QString PagrexSQLDataSource::columnName(int column) const
{
    return m_query ? m_query->record().fieldName(column) : QString();
}

bool PagrexSQLDataSource::hasColumn(const QString &name) const
{
    return m_query && m_query->record().contains(name);
}

bool PagrexSQLDataSource::isValidColumn(int column) const
{
    return m_query && column >= 0 && column < m_query->record().count();
}

QStringList PagrexSQLDataSource::columnNames() const
{
    if (m_query)
        return PagrexDataSource::columnNames();
    // Uses the spec as written, so names are available before evaluation and without a connection.
    return selectListWords(origin().spec);
}

QStringList PagrexSQLDataSource::selectListWords(const QString &statement)
{
    // Splitting at non-word characters also yields table aliases and function names: "SELECT a.id,
    // b.name AS title, 2020 FROM t" gives a, id, b, name, title. Reading stops at the first
    // "from"; repeats are dropped whatever their case, as are words of two or more characters that
    // start with a digit.
    static const QRegularExpression kNonWord(QStringLiteral("\\W+"));
    static const QRegularExpression kDigitStart(QStringLiteral("^\\d\\w+$"));
    QStringList words;
    const QStringList parts = statement.split(kNonWord, Qt::SkipEmptyParts);
    for (const QString &word : parts) {
        if (word.compare(QLatin1String("from"), Qt::CaseInsensitive) == 0)
            break;
        const bool keyword = word.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String("as"), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String("show"), Qt::CaseInsensitive) == 0;
        if (keyword || words.contains(word, Qt::CaseInsensitive) || kDigitStart.match(word).hasMatch())
            continue;
        words << word;
    }
    return words;
}
