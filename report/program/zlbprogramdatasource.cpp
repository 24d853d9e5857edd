/*
 * Runs a template's source query, passes its rows to the concrete source's loaders and moves a
 * cursor over the report rows these keep. evaluateSpec() has to come first: it makes the statement
 * and the bound values that open() and update() execute through loadRows(). The column table, the
 * row storage and the empty-result message come from virtual methods. Prepared statements and user
 * names are shared by the loaders during one load. Error texts travel up through the loaders'
 * error argument and are reported by fail().
 */
#include "report/program/zlbprogramdatasource.h"

#include "core/sqlerrortext.h"
#include "report/engine/pagrexboundquery.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexreadonlyquery.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexsqlexaminer.h"
#include "report/program/zlbsourcehelpers.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Translated in the context of the source class that reports it.
const char kEmptySpecMessage[] =
    "Custom specification is empty\nPlease type in a valid query in datasource custom specification";

const char kErasureCertificateMessage[] =
    "There is no erasure certificate data stored for this unit in the database, this would imply "
    "that the unit has not been erased.\nInformation about which devices have been erased can be "
    "found in the Erasable Devices tab in Stalwen Manager.";

const char kNoDataMessage[] = "No data in datasource\nPlease check your parameter value";

// A column the query lacks and a database NULL both give an empty text.
QString textOf(const QSqlRecord &record, const char *name)
{
    const int index = record.indexOf(QLatin1String(name));
    return index < 0 ? QString() : record.value(index).toString();
}

// Gives 0 for a missing column, a NULL or a text that is no number, so loaders must read 0 as no
// id.
uint unsignedOf(const QSqlRecord &record, const char *name)
{
    const int index = record.indexOf(QLatin1String(name));
    return index < 0 ? 0u : record.value(index).toUInt();
}

} // namespace

ZlbProgramDataSource::ZlbProgramDataSource(PagrexDef *definition)
    : PagrexDataSource(CustomType, definition)
{
    origin().kind = StaticSource;
    // The context is copied once, so later changes to the definition's context do not reach this
    // source. Without a definition the server id and the codec key stay empty and the default
    // connection is used.
    if (definition) {
        m_serverId = definition->programContext().serverId;
        m_codecKey = definition->programContext().codecKey;
        m_connectionName = definition->programContext().connectionName;
    }
    if (m_connectionName.isEmpty())
        m_connectionName = QLatin1String(kDefaultConnection);
    cursor().row = 0;
}

ZlbProgramDataSource::~ZlbProgramDataSource() = default;

int ZlbProgramDataSource::columnCount() const
{
    int count = 0;
    // The table ends at the entry whose name is null; a null table counts as no columns.
    for (const ColumnInfo *column = columnTable(); column && column->name; ++column)
        ++count;
    return count;
}

bool ZlbProgramDataSource::open()
{
    // Tested before the database is used. The text is empty until evaluateSpec() has filled it.
    if (m_preparedSpec.isEmpty()) {
        fail(translated(QLatin1String(kEmptySpecMessage)));
        return false;
    }
    // Fetched before the rows, since a loader can ask for auditNumber() while it builds them.
    currentRefurbishedNumber(m_connectionName, &m_auditNumber);
    QString error;
    if (!loadRows(&error)) {
        fail(error);
        return false;
    }
    // An empty result succeeds only if the source honours the setting and the link allows it.
    // ZLBExpCodesDs does not honour it, so there an empty result fails whatever the link says.
    if (rowCount() > 0 || (honoursAllowEmpty() && link().allowEmpty)) {
        cursor().row = 0;
        cursor().opened = true;
        return true;
    }
    fail(emptyResultMessage());
    return false;
}

// The source query, then the unit loader for each of its rows. A
// statement that fails stops the load: a certificate that silently lacks
// devices would be worse than no certificate.
bool ZlbProgramDataSource::loadRows(QString *error)
{
    // loadUnit() appends, so a reload without this would show the old rows and the new ones
    // together.
    clearRows();
    // The source's text is the template's SQL: a stored template runs as
    // every user who prints with it, so only a read is run.
    const QString refusal = PagrexSqlExaminer::readRefusal(m_preparedSpec);
    if (!refusal.isEmpty()) {
        *error = QCoreApplication::translate("ZlbProgramDataSource", "Not a valid SQL statement: %1")
                     .arg(m_preparedSpec)
            + QLatin1Char('\n') + refusal;
        return false;
    }
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    // Has to be set before the statement runs; it spares the driver from keeping rows already
    // passed.
    query.setForwardOnly(true);
    QSqlError failure;
    if (!PagrexReadOnlyQuery::exec(query, m_preparedSpec, m_boundValues, &failure)) {
        *error = sqlErrorText(failure);
        return false;
    }
    // Units are taken in batches so that a source can read their devices
    // in a few statements instead of one round trip per unit.
    bool loaded = true;
    QVector<UnitRow> batch;
    batch.reserve(kUnitBatch);
    bool more = true;
    while (loaded && more) {
        batch.clear();
        // The size is tested before next(), so a full batch never fetches a row it cannot hold.
        // 450 units give batches of 200, 200 and 50; with 400, the third round finds nothing and
        // leaves by the break.
        while (batch.size() < kUnitBatch && (more = query.next()))
            batch.append(unitRowOf(query.record()));
        if (batch.isEmpty())
            break;
        // The batch loader goes first so that loadUnit() can use what it read. A false from either
        // ends both loops and leaves its text in error.
        loaded = loadUnitBatch(batch, error);
        for (int i = 0; loaded && i < batch.size(); ++i)
            loaded = loadUnit(batch.at(i), error);
    }
    // The per-unit statements and remembered operators serve one load only.
    m_unitQueries.clear();
    m_users.clear();
    loadFinished();
    return loaded;
}

// Columns are found by name, so their order in the template's SELECT does not matter.
ZlbProgramDataSource::UnitRow ZlbProgramDataSource::unitRowOf(const QSqlRecord &record)
{
    UnitRow unit;
    unit.unitId = unsignedOf(record, "UnitID");
    unit.lotId = unsignedOf(record, "LotID");
    unit.assetTag = textOf(record, "AssetTag");
    unit.productType = textOf(record, "ProductType");
    unit.manufacturer = textOf(record, "Manufacturer");
    unit.model = textOf(record, "Model");
    unit.serialNumber = textOf(record, "SerialNumber");
    unit.hwId = textOf(record, "HwID");
    unit.observCodes = textOf(record, "ObservCodes");
    unit.rObservCodes = textOf(record, "RObservCodes");
    return unit;
}

// The cache key is the pointer, not the text, so a caller must pass the same constant each time to
// get the prepared query back. The reference holds until the load ends. A loop over the result
// must not run the same statement inside itself, as both would use one query object.
QSqlQuery &ZlbProgramDataSource::unitQuery(const char *statement)
{
    std::shared_ptr<QSqlQuery> &query = m_unitQueries[statement];
    if (!query) {
        query = std::make_shared<QSqlQuery>(QSqlDatabase::database(m_connectionName));
        query->setForwardOnly(true);
        query->prepare(QLatin1String(statement));
    }
    return *query;
}

bool ZlbProgramDataSource::loadUnitBatch(const QVector<UnitRow> &, QString *)
{
    return true;
}

// Shares its cache with unitQuery(), so one statement constant must not be passed to both.
QSqlQuery &ZlbProgramDataSource::unitBatchQuery(const char *statement, const QVector<UnitRow> &units)
{
    std::shared_ptr<QSqlQuery> &query = m_unitQueries[statement];
    if (!query) {
        QString placeholders = QStringLiteral("?");
        // Always makes the full number of placeholders, so that one prepared statement serves
        // short batches too.
        for (int i = 1; i < kUnitBatch; ++i)
            placeholders += QLatin1String(",?");
        query = std::make_shared<QSqlQuery>(QSqlDatabase::database(m_connectionName));
        query->setForwardOnly(true);
        query->prepare(QString::fromLatin1(statement).arg(placeholders));
    }
    // An empty batch has no last id to repeat, and the index below would become -1.
    if (!units.isEmpty()) {
        // Units 7, 8 and 9 bind 7, 8 and then 9 for the remaining 198 places; repeats add no rows
        // in an IN list.
        for (int i = 0; i < kUnitBatch; ++i)
            query->bindValue(i, units.at(qMin(i, units.size() - 1)).unitId);
    }
    return *query;
}

// Either output may be null. An empty user name returns false and leaves the outputs alone; a
// failed lookup returns false with them cleared.
bool ZlbProgramDataSource::lookupUser(const QString &userName, QString *fullName, QString *email)
{
    if (userName.isEmpty())
        return false;
    if (fullName)
        fullName->clear();
    if (email)
        email->clear();
    const auto known = m_users.constFind(userName);
    if (known != m_users.constEnd()) {
        if (fullName)
            *fullName = known->first;
        if (email)
            *email = known->second;
        return true;
    }
    // Both values are fetched even if the caller wants one, so that the remembered entry serves
    // later callers. A failed lookup is not remembered and is tried again.
    QString name, mail;
    if (!lookupUserNameAndEmail(m_connectionName, userName, &name, &mail))
        return false;
    m_users.insert(userName, qMakePair(name, mail));
    if (fullName)
        *fullName = name;
    if (email)
        *email = mail;
    return true;
}

QString ZlbProgramDataSource::translated(const QString &message) const
{
    // className() is that of the object's real class, so the same text can be translated
    // differently for each source.
    return QCoreApplication::translate(metaObject()->className(), message.toUtf8().constData());
}

void ZlbProgramDataSource::fail(const QString &message)
{
    reportError(message, -1);
}

// Resets the cursor only. The rows stay in memory until the next load clears them.
bool ZlbProgramDataSource::close()
{
    cursor().row = 0;
    cursor().opened = false;
    return true;
}

bool ZlbProgramDataSource::first()
{
    cursor().row = 0;
    return true;
}

bool ZlbProgramDataSource::last()
{
    // Gives -1 for an empty source, which isOnRow() rejects.
    cursor().row = rowCount() - 1;
    return true;
}

// At the end the cursor stays on the last row: with 3 rows, a call on row 2 sets atEnd and leaves
// row 2.
bool ZlbProgramDataSource::next()
{
    const int row = cursor().row + 1;
    if (row < rowCount()) {
        cursor().row = row;
        cursor().atBegin = false;
        return true;
    }
    cursor().atEnd = true;
    return false;
}

bool ZlbProgramDataSource::previous()
{
    if (cursor().row > 0) {
        --cursor().row;
        return true;
    }
    cursor().row = 0;
    cursor().atBegin = true;
    return false;
}

bool ZlbProgramDataSource::hasNext()
{
    return cursor().row < rowCount() - 1;
}

// Positions below -1 are refused and leave the cursor where it was, so that
// it never points before the rows.
bool ZlbProgramDataSource::seek(int row)
{
    // Here -1 means the start, not a position before it.
    if (row == -1) {
        cursor().row = 0;
        return true;
    }
    if (row < -1)
        return false;
    // Moves to the last row but still returns false: with 5 rows, seek(9) ends on row 4.
    if (row >= rowCount()) {
        cursor().row = rowCount() - 1;
        return false;
    }
    cursor().row = row;
    return true;
}

int ZlbProgramDataSource::size()
{
    return -1;
}

// Once open, a reload keeps the cursor's row and the audit number, and an empty result is no
// error, unlike in open().
bool ZlbProgramDataSource::update()
{
    if (!cursor().opened)
        return open();
    QString error;
    if (!loadRows(&error)) {
        fail(error);
        return false;
    }
    return true;
}

QVariant ZlbProgramDataSource::value(const QString &column, bool *found, int role)
{
    const int index = indexOfColumn(column);
    if (index < 0) {
        if (found)
            *found = false;
        return QVariant();
    }
    return value(index, found, role);
}

bool ZlbProgramDataSource::isValid()
{
    return true;
}

// The order matters: option tokens are resolved, the option is cut out and its number kept, and
// only then is the remaining text bound. Statement and values come from the same bind, so they
// belong together and must be replaced together.
void ZlbProgramDataSource::evaluateSpec(PagrexEvaluator *evaluator)
{
    // Values from parameters and other sources (user names, the server's
    // id, what stations wrote) are bound, never pasted into the SQL text.
    const QString stripped =
        stripCustomSpecOptions(resolveOptionTokens(origin().spec, evaluator), &m_optionValue, takesTransformOption());
    const PagrexBoundQuery bound = PagrexBoundQuery::bind(stripped, evaluator, boundTokens());
    m_preparedSpec = bound.placeholderStatement();
    m_boundValues = bound.values;
}

QList<PagrexDataFieldInfo> ZlbProgramDataSource::fieldInfos() const
{
    QList<PagrexDataFieldInfo> infos;
    for (const ColumnInfo *column = columnTable(); column && column->name; ++column)
        infos << PagrexDataFieldInfo(QLatin1String(column->name), QLatin1String(column->description));
    return infos;
}

QString ZlbProgramDataSource::columnName(int column) const
{
    if (column < 0 || column >= columnCount())
        return QString();
    return QLatin1String(columnTable()[column].name);
}

// The comparison respects letter case; an unknown name gives -1.
int ZlbProgramDataSource::indexOfColumn(const QString &name) const
{
    int index = 0;
    for (const ColumnInfo *column = columnTable(); column && column->name; ++column, ++index) {
        if (name == QLatin1String(column->name))
            return index;
    }
    return -1;
}

bool ZlbProgramDataSource::isOnRow() const
{
    // Both ends are tested, since last() can give -1 and a reload can leave fewer rows than the
    // cursor's position.
    return cursor().row >= 0 && cursor().row < rowCount();
}

QString ZlbProgramDataSource::erasureCertificateMessage()
{
    // Returned untranslated: a static method has no object whose class could supply the context
    // for translated().
    return QLatin1String(kErasureCertificateMessage);
}

QString ZlbProgramDataSource::noDataMessage()
{
    return QLatin1String(kNoDataMessage);
}
